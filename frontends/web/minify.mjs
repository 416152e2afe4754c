// Writes a page script smaller for a phone to fetch: white space and
// comments go, local names shorten, unused code inside functions goes.
// Names other scripts and the tests reach stay: nothing at the top level of a
// script is renamed and no property is.
//   node frontends/web/minify.mjs IN.js OUT.js          a hand-written script
//   node frontends/web/minify.mjs --glue IN.js OUT.js   emscripten's JavaScript
// The glue keeps its runtime in a function of its own, so its helpers shorten
// too; `Module` comes in from the page (page.js, icon.js) as before, and the
// EM_JS code inside it still sees UTF8ToString and the rest.
import { readFile, writeFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

export async function minify(source, { glue = false } = {}) {
  let terser;
  try {
    terser = await import('terser');
  } catch {
    throw new Error('terser is not installed: run npm ci in frontends/web (frontends/web/build.sh does)');
  }
  const code = glue ? `(function(Module){${source}\n})(typeof Module!="undefined"?Module:void 0);` : source;
  const out = await terser.minify(code, {
    compress: { passes: 2 },
    mangle: true,
    format: { comments: false },
  });
  return out.code + '\n';
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const glue = args[0] === '--glue';
  if (glue) args.shift();
  if (args.length !== 2) {
    console.error('tapsum: usage: node frontends/web/minify.mjs [--glue] IN.js OUT.js');
    process.exit(2);
  }
  const [input, output] = args;
  try {
    await writeFile(output, await minify(await readFile(input, 'utf8'), { glue }));
  } catch (e) {
    console.error(`tapsum: cannot minify ${input}: ${e.message}`);
    process.exit(1);
  }
}
