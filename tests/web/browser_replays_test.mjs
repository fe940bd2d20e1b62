// The page with ?record, in headless Chromium: a Dizu 9 time won keeps its
// game's replay in the page's storage beside the times; "Replays" under the
// picture shows a link for it that downloads it as its own file, and the
// native program's --verify proves the time from that file; the replay is
// still there on the next visit. Without ?record nothing is kept.
//
//   node browser_replays_test.mjs path/to/quorvane.html path/to/quorvane_node.js path/to/quorvane
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import { dizu9_targets, file_url, menu_drawn, win_dizu9 } from './game_page.mjs';

const [page_file, runner, native] = process.argv.slice(2);
skipWithoutChromium();
const targets = dizu9_targets(runner);
const stored = (p) => p.eval(`JSON.parse(localStorage.getItem('quorvane.replays') || '{}')`);

async function win_as(p, name) {
  await win_dizu9(p, targets, (x, y) => p.click(x, y));
  await p.type(name);
  await p.key('Enter');
  await menu_drawn(p);
}

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- Without ?record: the time is kept, its replay is not.
  p = await browser.openPage(file_url(page_file, '?seed=4242&no-splash&test-pause-scale=0.3'));
  await menu_drawn(p);
  await win_as(p, 'Ann');
  assert.deepEqual(await stored(p), {}, 'no replay kept without ?record');
  assert.equal(await p.eval(`document.getElementById('qv-replays')`), null);
  await p.eval(`localStorage.clear()`);

  // ---- With ?record, and the game's own pauses: --verify proves no time
  // made with them shortened.
  const url = file_url(page_file, '?seed=4242&no-splash&record');
  p = await browser.openPage(url);
  await menu_drawn(p);
  await win_as(p, 'Ann');
  await p.until('the replay stored', async () => Object.keys(await stored(p)).length === 1, 5000);
  const [name] = Object.keys(await stored(p));
  assert.match(name, /^dizu9-place1-0m\d\ds-Ann-\d{4}-\d\d-\d\d\.txt$/);

  // "Replays" shows one link each; the link's file is the stored replay.
  assert.equal(await p.eval(`document.getElementById('qv-replay-files').hidden`), true);
  await p.eval(`document.getElementById('qv-replays').click()`);
  assert.equal(await p.eval(`document.getElementById('qv-replay-files').hidden`), false);
  const links = await p.eval(`Array.from(document.querySelectorAll('#qv-replay-files a'), (a) => a.download)`);
  assert.deepEqual(links, [name]);
  const text = await p.eval(`fetch(document.querySelector('#qv-replay-files a').href).then((r) => r.text())`);
  assert.equal(text, (await stored(p))[name]);
  assert.match(text, /^ranked dizu9 \d+:\d\d Ann$/m);

  // The native program proves the time from the downloaded file.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-replays-'));
  try {
    fs.writeFileSync(path.join(dir, name), text);
    const said = execFileSync(native, ['--verify', name], { cwd: dir, encoding: 'utf8' });
    assert.match(said, new RegExp(`^${name.replace(/\./g, '\\.')}: Dizu 9, \\d+:\\d\\d, Ann: verified\\n$`));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }

  // The next visit has it still.
  p = await browser.openPage(url);
  await menu_drawn(p);
  assert.deepEqual(await p.eval(`Array.from(document.querySelectorAll('#qv-replay-files a'), (a) => a.download)`), [name]);
  p.assertConsoleClean('with ?record');
  console.log('PASS');
} catch (e) {
  await screenAtFailure(p, 'browser_replays_test');
  throw e;
} finally {
  await browser.close();
}
