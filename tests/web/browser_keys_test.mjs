// The page in headless Chromium played from the keyboard alone: Dizu 9 chosen
// with "2", its targets marked with the arrows and Space under the cursor,
// "C", the name typed, and the time stored under it; with ?dos the same
// keys do nothing on the menu or on the board.
//
//   node browser_keys_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium, sleep } from './chromium.mjs';
import {
  BLACK, BLUE_BG, MARKED, WHITE, beside, dizu9_targets, file_url, image_entry, menu_drawn, open_dizu9, square,
  stored_image,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
const SEED = 4242;
const CURSOR = 0xff5555;  // light red

// The arrows from the top-left square to each target in turn (row by row).
function moves(targets) {
  const keys = [];
  let c = 0, r = 0;
  for (const [tc, tr] of targets) {
    for (; r < tr; r++) keys.push('ArrowDown');
    for (; c < tc; c++) keys.push('ArrowRight');
    for (; c > tc; c--) keys.push('ArrowLeft');
    keys.push(' ');
  }
  return keys;
}

const targets = dizu9_targets(runner, SEED);
assert.ok(targets.length > 0, 'the seed deals a board with targets');
const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- Keys alone.
  p = await browser.openPage(file_url(page_file, `?seed=${SEED}&no-splash`));
  await menu_drawn(p);
  await p.key('2');
  await p.settle('the Dizu 9 board', async () => (await p.pixel(...square(15, 10))) === WHITE);
  await p.key('ArrowDown');
  await p.until('the cursor on the top-left square', async () => (await p.pixel(80, 30)) === CURSOR);
  for (const k of moves(targets)) await p.key(k);
  for (const t of targets)
    await p.until(`square (${t}) marked`, async () => (await p.pixel(...beside(...t))) === MARKED);
  await p.key('c');
  await p.settle('the name entry', async () => (await p.pixel(...square(0, 0))) === BLUE_BG &&
    (await p.pixel(265, 105)) !== BLUE_BG, 10000);
  await p.type('Keys');
  await p.key('Enter');
  await menu_drawn(p, 10000);
  const image = await stored_image(p);
  assert.ok(image, 'a time is stored');
  assert.equal(image_entry(image, 0, 1).name, 'Keys', 'the time stored under the name typed');
  p.assertConsoleClean('after a game played with the keys');

  // ---- ?dos: the menu and the board read no key.
  p = await browser.openPage(file_url(page_file, `?seed=${SEED}&no-splash&dos`));
  await menu_drawn(p);
  await p.key('2');
  await p.key('Tab');
  await sleep(1000);
  await p.settle('the menu, still');
  assert.equal(await p.pixel(...square(0, 0)), BLUE_BG, 'no board came');
  assert.equal(await p.pixel(102, 117), BLUE_BG, 'no focus shows');
  await open_dizu9(p, (x, y) => p.click(x, y));
  for (const k of ['ArrowDown', 'ArrowRight', ' ', 'Enter', 'c', 'q']) await p.key(k);
  await sleep(1000);
  await p.settle('the board, as it was');
  assert.equal(await p.pixel(80, 30), BLACK, 'no cursor');
  assert.equal(await p.pixel(...beside(1, 0)), WHITE, 'no mark');
  assert.equal(await p.pixel(...square(15, 10)), WHITE, 'still playing');
  p.assertConsoleClean('with ?dos');
  console.log('browser keys test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_keys_test');
  throw e;
} finally {
  await browser.close();
}
