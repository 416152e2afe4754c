// The page's text painting (site/render.js) without a browser: a text is
// shrunk to fit its box as the desktop does, and only a line that may not
// fit is measured.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const script = readFileSync(join(here, '..', 'site', 'render.js'), 'utf8');

// A context whose every character is 0.6 em wide, recording what it is asked.
function fakeContext() {
  const px = (font) => Number(/(\d+)px/.exec(font)[1]);
  return {
    measured: [],
    drawn: [],
    measureText(text) {
      this.measured.push(text);
      return { width: [...text].length * px(this.font) * 0.6 };
    },
    fillText(text) { this.drawn.push(`${px(this.font)}px ${text}`); },
  };
}

// One packed text command (frontends/web/page_frame.cpp's layout) per text,
// each in a box `width` wide at 20px.
function paint(texts, width) {
  const { tapsumRender } = vm.runInNewContext(`${script}; ({ tapsumRender })`, { TextDecoder });
  const ops = new Float32Array(16 * texts.length);
  const bytes = [];
  texts.forEach((text, n) => {
    const encoded = new TextEncoder().encode(text);
    ops.set([1, 0, 0, width, 40, 0, 0, 0, 255, 20, 1, 0, bytes.length, encoded.length], 16 * n);
    bytes.push(...encoded);
  });
  const ctx = fakeContext();
  tapsumRender(ctx, ops, new Uint8Array(bytes));
  return ctx;
}

test('a text is shrunk to fit its box, and only a line that may not fit is measured', () => {
  const cases = [
    { texts: ['Easy'], width: 200, drawn: ['20px Easy'], measured: [] },
    { texts: ['Make the numbers meet'], width: 200, drawn: ['15px Make the numbers meet'], measured: ['Make the numbers meet'] },
    { texts: ['Hi\nMuch longer line'], width: 100, drawn: ['10px Hi', '10px Much longer line'], measured: ['Much longer line'] },
    { texts: ['★ 0'], width: 200, drawn: ['20px ★ 0'], measured: ['★ 0'] },
    { texts: ['WWWWWWWW'], width: 199, drawn: ['20px WWWWWWWW'], measured: ['WWWWWWWW'] },
  ];
  for (const { texts, width, drawn, measured } of cases) {
    const ctx = paint(texts, width);
    assert.deepEqual(ctx.drawn, drawn, texts.join());
    assert.deepEqual(ctx.measured, measured, texts.join());
  }
});
