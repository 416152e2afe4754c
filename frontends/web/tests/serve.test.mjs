// The page's server as ./play --web starts it: a flag it cannot use stops it
// with one line naming the flag, before it listens anywhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');

test('bad arguments name what is wrong and serve nothing', () => {
  const cases = [
    { args: ['site', '--port', '0x50'], says: "--port '0x50'" },
    { args: ['site', '--port', '1e3'], says: "--port '1e3'" },
    { args: ['site', '--port', '0'], says: "--port '0'" },
    { args: ['site', '--port', '65536'], says: "--port '65536'" },
    { args: ['site', '--port'], says: '--port needs a value' },
    { args: ['site', '--address', ''], says: '--address needs a value' },
    { args: ['site', '--adress', '0.0.0.0'], says: "unknown argument '--adress'" },
    { args: ['--port', '8080'], says: 'the folder to serve comes first' },
  ];
  for (const { args, says } of cases) {
    const run = spawnSync(process.execPath, [SERVE, ...args], { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 2, `${args.join(' ')}: ${run.stderr}`);
    assert.equal(run.stdout, '', args.join(' '));
    assert.equal(run.stderr.trim().split('\n').length, 1, args.join(' '));
    assert.ok(run.stderr.includes(says), `${args.join(' ')}: ${run.stderr}`);
  }
});
