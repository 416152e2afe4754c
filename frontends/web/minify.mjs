// Writes a page script smaller for a phone to fetch: white space and
// comments go, local names shorten, unused code inside functions goes.
// Names other scripts and the tests reach stay: nothing at the top level of a
// script is renamed and no property is.
//   node frontends/web/minify.mjs IN.js OUT.js          a hand-written script
//   node frontends/web/minify.mjs --glue IN.js OUT.js   emscripten's JavaScript
//   node frontends/web/minify.mjs --page IN.html OUT.html BUILT
// The glue keeps its runtime in a function of its own, so its helpers shorten
// too; `Module` comes in from the page (page.js, icon.js) as before, and the
// EM_JS code inside it still sees UTF8ToString and the rest.
// A page carries its scripts inside it, each in its own <script> in the
// order it names them, so a phone asks for one file where it asked for ten:
// a script beside IN.html is minified in, one the build wrote (the glue) is
// taken from the folder BUILT as it is.
import { readFile, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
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
    // inline_script: no "</script" in the output, so it may sit inside a page.
    format: { comments: false, inline_script: true },
  });
  return out.code + '\n';
}

const SCRIPT_TAG = /<script src="([^"]+)"( async)?><\/script>/g;

async function inlinePage(input, built) {
  const html = await readFile(input, 'utf8');
  const codes = await Promise.all([...html.matchAll(SCRIPT_TAG)].map(async ([, name]) => {
    const own = join(dirname(input), name);
    if (existsSync(own)) return minify(await readFile(own, 'utf8'));
    const made = join(built, name);
    if (existsSync(made)) return readFile(made, 'utf8');
    throw new Error(`it names ${name}, which is neither beside it nor in ${built}`);
  }));
  let i = 0;
  return html.replace(SCRIPT_TAG, () => `<script>${codes[i++].trimEnd()}</script>`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const mode = args[0] === '--glue' || args[0] === '--page' ? args.shift() : null;
  if (args.length !== (mode === '--page' ? 3 : 2)) {
    console.error('tapsum: usage: node frontends/web/minify.mjs [--glue] IN.js OUT.js | --page IN.html OUT.html BUILT');
    process.exit(2);
  }
  const [input, output, built] = args;
  try {
    const out = mode === '--page' ? await inlinePage(input, built)
                                  : await minify(await readFile(input, 'utf8'), { glue: mode === '--glue' });
    await writeFile(output, out);
  } catch (e) {
    console.error(`tapsum: cannot minify ${input}: ${e.message}`);
    process.exit(1);
  }
}
