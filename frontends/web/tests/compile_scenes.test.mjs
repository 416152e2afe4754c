// The scenes as the page's build packs them: JSON loses only the white
// space between tokens, and every packing unpacks to what went in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { minifyJson, pack, unpack } from '../compile_scenes.mjs';

test('minified JSON keeps every string as written', () => {
  const cases = [
    ['{ "a" : [1, 2.0,\n\t-3e2] }', '{"a":[1,2.0,-3e2]}'],
    ['{"text": "two  spaces\\n and \\"quotes\\" "}', '{"text":"two  spaces\\n and \\"quotes\\" "}'],
    ['["a\\\\", " b "]', '["a\\\\"," b "]'],
    ['{"emblem": "×  ‹"}', '{"emblem":"×  ‹"}'],
  ];
  for (const [text, want] of cases) {
    assert.equal(minifyJson(text), want);
    assert.deepEqual(JSON.parse(minifyJson(text)), JSON.parse(text));
  }
});

test('a packing unpacks to its input: runs, repeats near and far, and long stretches of one byte', () => {
  const far = 'x'.repeat(20000);
  const inputs = ['', 'a', 'abcabcabcabc', `{"objects":[${'{"path":"Canvas/Panel/Button1"},'.repeat(50)}]}`,
                  `start${far}middle${'q'.repeat(300)}start`, Array.from({ length: 256 }, (_, i) => String.fromCharCode(i)).join('')];
  for (const text of inputs) {
    const bytes = Buffer.from(text, 'latin1');
    assert.ok(unpack(pack(bytes)).equals(bytes), `${text.length} bytes`);
  }
  const repeated = Buffer.from('{"look":{"fill":"#f4f1e8","radius":10}}'.repeat(40));
  assert.ok(pack(repeated).length < repeated.length / 10, 'repeats are packed');
});
