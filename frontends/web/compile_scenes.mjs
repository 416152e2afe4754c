// node frontends/web/compile_scenes.mjs SCENES_DIR OUT.h: writes a C++ header
// holding every file under the scenes folder, for the page, which has no
// files to read (frontends/web/compiled_scenes.cpp unpacks it). JSON loses
// the white space between its tokens and nothing else, so every value reads
// as from the folder; then all the files are packed together, since the
// boards repeat each other at length.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Every file below `dir`, named from `root` with '/'; hidden files (an
// editor's leftovers) stay behind.
function filesUnder(root, dir = '') {
  const names = [];
  for (const entry of readdirSync(join(root, dir), { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const name = dir ? `${dir}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...filesUnder(root, name));
    else if (entry.isFile()) names.push(name);
  }
  return names.sort();
}

// The text without white space outside strings.
export function minifyJson(text) {
  let out = '';
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') {
      let j = i + 1;
      while (j < text.length && text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
      out += text.slice(i, j + 1);
      i = j;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return out;
}

// The packing compiled_scenes.cpp unpacks: a byte c below 128 is followed by
// c + 1 bytes to copy; a byte c from 128 repeats c - 125 bytes from a
// distance back in the output, given after it in 7-bit groups, low first.
const MIN_MATCH = 3;
const MAX_MATCH = 127 + MIN_MATCH;
const CANDIDATES = 256;

export function pack(input) {
  const out = [];
  const heads = new Map();  // three bytes -> where they began, latest last
  let literals = [];
  const flush = () => {
    for (let i = 0; i < literals.length; i += 128) {
      const run = literals.slice(i, i + 128);
      out.push(run.length - 1, ...run);
    }
    literals = [];
  };
  const remember = (at) => {
    if (at + MIN_MATCH > input.length) return;
    const key = input[at] | (input[at + 1] << 8) | (input[at + 2] << 16);
    const list = heads.get(key);
    if (list) list.push(at); else heads.set(key, [at]);
  };
  let i = 0;
  while (i < input.length) {
    let bestLength = 0, bestFrom = 0;
    if (i + MIN_MATCH <= input.length) {
      const list = heads.get(input[i] | (input[i + 1] << 8) | (input[i + 2] << 16)) || [];
      for (let k = list.length - 1; k >= 0 && k >= list.length - CANDIDATES; k--) {
        const from = list[k];
        let length = 0;
        while (length < MAX_MATCH && i + length < input.length && input[from + length] === input[i + length]) length++;
        if (length > bestLength) { bestLength = length; bestFrom = from; }
      }
    }
    if (bestLength >= MIN_MATCH) {
      flush();
      out.push(128 + bestLength - MIN_MATCH);
      for (let distance = i - bestFrom; ; distance >>= 7) {
        if (distance < 128) { out.push(distance); break; }
        out.push((distance & 127) | 128);
      }
      for (let k = 0; k < bestLength; k++) remember(i + k);
      i += bestLength;
    } else {
      literals.push(input[i]);
      remember(i);
      i++;
    }
  }
  flush();
  return Buffer.from(out);
}

// The same unpacking as compiled_scenes.cpp, to check the packing here.
export function unpack(packed) {
  const out = [];
  for (let i = 0; i < packed.length;) {
    const c = packed[i++];
    if (c < 128) {
      for (let k = 0; k <= c; k++) out.push(packed[i++]);
    } else {
      let distance = 0;
      for (let shift = 0; ; shift += 7) {
        const b = packed[i++];
        distance += (b & 127) * 2 ** shift;
        if (b < 128) break;
      }
      const from = out.length - distance;
      for (let k = 0; k < c - 128 + MIN_MATCH; k++) out.push(out[from + k]);
    }
  }
  return Buffer.from(out);
}

// A C++ string literal of the bytes: printable ASCII as it is, the rest as
// three-digit octal escapes, which no following digit can lengthen.
function literal(bytes) {
  let out = '"';
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    if (c === '"' || c === '\\') out += '\\' + c;
    else if (b >= 0x20 && b < 0x7f) out += c;
    else out += '\\' + b.toString(8).padStart(3, '0');
  }
  return out + '"';
}

// The header for the files under `root`, written to `out`.
function main([root, out]) {
  if (!root || !out) {
    console.error('usage: node frontends/web/compile_scenes.mjs SCENES_DIR OUT.h');
    process.exit(2);
  }
  const names = filesUnder(root);
  if (names.length === 0) throw new Error(`no files in ${root}`);
  const texts = [];
  let offset = 0;
  const rows = names.map((name) => {
    let bytes = readFileSync(join(root, name));
    if (name.endsWith('.json')) bytes = Buffer.from(minifyJson(bytes.toString('utf8')), 'utf8');
    texts.push(bytes);
    const row = `    {${literal(Buffer.from(name))}, ${offset}, ${bytes.length}},`;
    offset += bytes.length;
    return row;
  });
  const all = Buffer.concat(texts);
  const packed = pack(all);
  if (!unpack(packed).equals(all)) throw new Error('the packed scenes do not unpack to the scenes');
  // Lines of a few hundred bytes keep the header readable in an editor.
  const lines = [];
  for (let i = 0; i < packed.length; i += 160) lines.push(`    ${literal(packed.subarray(i, i + 160))}`);
  writeFileSync(out, `// Made by frontends/web/compile_scenes.mjs from the scenes folder; not to edit.
// ${texts.length} files, ${all.length} bytes of text packed into ${packed.length}.
#pragma once
#include <cstddef>
#include <string_view>

namespace game::packed_scenes {

struct Entry {
  std::string_view name;
  std::size_t offset;
  std::size_t size;
};

inline constexpr Entry kFiles[] = {
${rows.join('\n')}
};

inline constexpr std::size_t kTextSize = ${all.length};

// Adjacent literals join; the array holds one NUL more than the packing.
inline constexpr char kPacked[] =
${lines.join('\n')};

}  // namespace game::packed_scenes
`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main(process.argv.slice(2));
}
