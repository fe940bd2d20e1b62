// Away and back in the page, in headless Chromium: a second tab opened over
// the game hides its page (and takes the focus), closing it shows the page
// again. Dizu 9 is solved with such a time away in the middle, and the time
// stored in the browser's QV1.SAV image tells whether the clock ran:
// - by default a square is held when the page goes, which counts as a click
//   let go at once; the board is covered while away and after the return
//   until a click, which marks nothing; the time leaves out the time away;
// - with ?dos-clock the board stays in sight and the time away counts.
// The two run as two tests side by side; both keep real time.
//
//   node browser_away_test.mjs path/to/quorvane.html path/to/quorvane_node.js pausing|dos-clock
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium, sleep } from './chromium.mjs';
import {
  BLUE_BG, MARKED, WHITE, beside, check_dizu9, dizu9_targets, file_url, image_entry, mark_square, menu_drawn, open_dizu9,
  square, stored_image,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
const part = process.argv[4];
assert.ok(part === 'pausing' || part === 'dos-clock', 'the part to run: pausing or dos-clock');
skipWithoutChromium();
const SEED = 4242;
const AWAY_MS = 6000;
const covered = async (p) => (await p.pixel(...square(0, 0))) === BLUE_BG && (await p.pixel(320, 175)) === WHITE;

// The Dizu 9 time ranked first in the stored image, in seconds.
async function stored_seconds(p) {
  const image = await stored_image(p);
  assert.ok(image, 'a time is stored');
  const t = image_entry(image, 0, 1).time;
  return Math.floor(t / 100) * 60 + t % 100;
}

// The page hidden behind a second tab for AWAY_MS, then shown again.
async function away_and_back(browser, during) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const start = Date.now();
  await sleep(1000);
  if (during) await during();
  while (Date.now() - start < AWAY_MS) await sleep(100);
  await browser.send('Target.closeTarget', { targetId });
  return Date.now() - start;
}

// The press these steps play with: a click on the page.
const click = (p) => (x, y) => p.click(x, y);

async function open_board(browser, query) {
  const p = await browser.openPage(file_url(page_file, '?seed=' + SEED + query));
  await menu_drawn(p);
  await open_dizu9(p, click(p));
  return p;
}

async function check_and_rank(p) {
  await check_dizu9(p, click(p));
  await p.type('Away');
  await p.key('Enter');
  await menu_drawn(p, 10000);
}

const targets = dizu9_targets(runner, SEED);
assert.ok(targets.length > 1, 'seed deals a board with targets');
const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- Pausing: the first target held when the page goes.
  if (part === 'pausing') {
    p = await open_board(browser, '');
    const board_at = Date.now();
    await sleep(1500);
    const [hx, hy] = await p.clientPoint(...square(...targets[0]));
    await p.mouse('mouseMoved', hx, hy, { button: 'none' });
    await sleep(60);
    await p.mouse('mousePressed', hx, hy, { clickCount: 1, buttons: 1 });
    await sleep(300);
    const away_at = Date.now();
    let seen_away = false;
    const away_ms = await away_and_back(browser, async () => { seen_away = await covered(p); });
    const back_at = Date.now();
    assert.ok(seen_away, 'the board is covered while the page is hidden');
    await p.mouse('mouseReleased', hx, hy, { clickCount: 1, buttons: 0 });  // nothing: let go when the page went
    await sleep(1000);
    assert.ok(await covered(p), 'back, the cover waits for a click');
    // The click that ends the cover, on the second target: it marks nothing.
    await p.click(...square(...targets[1]));
    await p.until('the board again', async () => (await p.pixel(...square(0, 0))) === WHITE);
    await sleep(500);
    assert.equal(await p.pixel(...beside(...targets[0])), MARKED, 'the held press counted as a click');
    assert.equal(await p.pixel(...beside(...targets[1])), WHITE, 'the closing click marked nothing');
    for (const t of targets.slice(1)) await mark_square(p, t, click(p));
    const check_at = Date.now();
    await check_and_rank(p);
    const t_pausing = await stored_seconds(p);
    const play_ms = away_at - board_at + check_at - back_at;
    console.log(`pausing: ${t_pausing} s stored for ${(play_ms / 1000).toFixed(1)} s of play, ${(away_ms / 1000).toFixed(1)} s away`);
    // The first reading is 00:01 at once, one second more or less for the pause.
    assert.ok(t_pausing <= Math.ceil(play_ms / 1000) + 2, `${t_pausing} s: the clock ran while the page was hidden`);
  }

  // ---- The DOS clock: nothing covered, the time away counted.
  if (part === 'dos-clock') {
    p = await open_board(browser, '&dos-clock');
    const dos_board_at = Date.now();
    await sleep(1500);
    let seen_board = false;
    await away_and_back(browser, async () => { seen_board = (await p.pixel(...square(0, 0))) === WHITE; });
    assert.ok(seen_board, 'with the DOS clock the board stays in sight');
    await sleep(300);
    for (const t of targets) await mark_square(p, t, click(p));
    const dos_check_at = Date.now();
    await check_and_rank(p);
    const t_dos = await stored_seconds(p);
    console.log(`DOS clock: ${t_dos} s stored in ${((dos_check_at - dos_board_at) / 1000).toFixed(1)} s`);
    assert.ok(t_dos >= Math.floor((dos_check_at - dos_board_at) / 1000) - 2, `${t_dos} s: the time away was not counted`);
  }
  console.log(`browser away test (${part}) passed`);
} catch (e) {
  await screenAtFailure(p, 'browser_away_test');
  throw e;
} finally {
  await browser.close();
}
