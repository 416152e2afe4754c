// Writes FILE.gz beside FILE, gzipped at the highest level: the page fetches
// its WebAssembly so and unpacks it itself, since most static servers send a
// .wasm uncompressed. The bytes depend on FILE's alone (no name or time in
// the header), so an unchanged build keeps its offline copy's hashes.
//   node frontends/web/compress.mjs FILE
import { readFile, writeFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

export async function writeGzipped(path) {
  await writeFile(`${path}.gz`, gzipSync(await readFile(path), { level: 9, memLevel: 9 }));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error('tapsum: usage: node frontends/web/compress.mjs FILE');
    process.exit(2);
  }
  try {
    await writeGzipped(process.argv[2]);
  } catch (e) {
    console.error(`tapsum: cannot gzip ${process.argv[2]}: ${e.message}`);
    process.exit(1);
  }
}
