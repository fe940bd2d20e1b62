// Away and back in the page, in headless Chromium: a second tab opened over
// the game hides its page (and takes the focus), closing it shows the page
// again. Dizu 9 is solved with such a time away in the middle, and the time
// stored in the browser's QV1.SAV image tells whether the clock ran:
// - by default a square is held when the page goes, which counts as a click
//   let go at once; the board is covered while away and after the return
//   until a click, which marks nothing; the time leaves out the time away;
// - with ?dos-clock the board stays in sight and the time away counts.
//
//   node browser_away_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { findChromium, launch, sleep } from './chromium.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
if (!findChromium()) {
  console.log('skipped: chromium is not installed (make test installs it)');
  process.exit(77);
}
const SEED = 4242;
const AWAY_MS = 6000;
const BLUE_BG = 0x0000aa, GREY = 0xaaaaaa, WHITE = 0xffffff, MARKED = 0x55ffff;

// The board the seed deals, from the headless runner (the same game in
// every build), and its targets, [column, row].
function dizu9_targets() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-board-'));
  try {
    fs.writeFileSync(path.join(dir, 'script'), 'wait 100\nclick 320 132\nwait 500\ndump board.json\n');
    execFileSync(process.execPath, [runner, '--headless', '--script', 'script', '--seed', String(SEED)],
      { cwd: dir, stdio: 'ignore' });
    const v = JSON.parse(fs.readFileSync(path.join(dir, 'board.json'), 'utf8')).dizu9.values;  // [row][column]
    const targets = [];
    for (let r = 1; r < 10; r++)
      for (let c = 1; c < 15; c++) {
        const block = new Set();
        for (let dr = -1; dr <= 1; dr++) for (let dc = -1; dc <= 1; dc++) block.add(v[r + dr][c + dc]);
        if (block.size === 9) targets.push([c, r]);
      }
    return targets;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
const square = (c, r) => [86 + 30 * c, 35 + 22 * r];  // away from its digit and outline
const beside = (c, r) => [square(c, r)[0] - 3, square(c, r)[1] - 3];  // not under the pointer's tip
const covered = async (p) => (await p.pixel(...square(0, 0))) === BLUE_BG && (await p.pixel(320, 175)) === WHITE;

// The Dizu 9 time ranked first in the stored image, in seconds.
async function stored_seconds(p) {
  const text = await p.eval(`localStorage.getItem('quorvane.QV1.SAV')`);
  assert.ok(text, 'a time is stored');
  const b = Buffer.from(text, 'base64');
  const t = b[4 + 38] | b[4 + 39] << 8;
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

async function open_dizu9(browser, query) {
  const p = await browser.openPage('file://' + path.resolve(page_file) + '?seed=' + SEED + query);
  await p.until('the menu', async () => (await p.pixel(525, 327)) === GREY && (await p.pixel(410, 327)) === GREY, 20000);
  await sleep(300);
  await p.click(320, 132);
  await p.until('the Dizu 9 board', async () => (await p.pixel(...square(15, 10))) === WHITE);
  return p;
}

async function mark(p, [c, r]) {
  await p.click(...square(c, r));
  await p.until(`square (${c},${r}) marked`, async () => (await p.pixel(...beside(c, r))) === MARKED);
}

async function check_and_rank(p) {
  await p.click(500, 335);
  await p.until('the name entry', async () => (await p.pixel(265, 105)) !== BLUE_BG && (await p.pixel(...square(0, 0))) === BLUE_BG, 10000);
  await sleep(300);
  await p.type('Away');
  await p.key('Enter');
  await p.until('the menu again', async () => (await p.pixel(525, 327)) === GREY, 10000);
}

const targets = dizu9_targets();
assert.ok(targets.length > 1, 'seed deals a board with targets');
const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- Pausing: the first target held when the page goes.
  p = await open_dizu9(browser, '');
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
  for (const t of targets.slice(1)) await mark(p, t);
  const check_at = Date.now();
  await check_and_rank(p);
  const t_pausing = await stored_seconds(p);
  const play_ms = away_at - board_at + check_at - back_at;
  console.log(`pausing: ${t_pausing} s stored for ${(play_ms / 1000).toFixed(1)} s of play, ${(away_ms / 1000).toFixed(1)} s away`);
  // The first reading is 00:01 at once, one second more or less for the pause.
  assert.ok(t_pausing <= Math.ceil(play_ms / 1000) + 2, `${t_pausing} s: the clock ran while the page was hidden`);

  // ---- The DOS clock: nothing covered, the time away counted.
  await p.eval(`localStorage.removeItem('quorvane.QV1.SAV')`);
  p = await open_dizu9(browser, '&dos-clock');
  const dos_board_at = Date.now();
  await sleep(1500);
  let seen_board = false;
  await away_and_back(browser, async () => { seen_board = (await p.pixel(...square(0, 0))) === WHITE; });
  assert.ok(seen_board, 'with the DOS clock the board stays in sight');
  await sleep(300);
  for (const t of targets) await mark(p, t);
  const dos_check_at = Date.now();
  await check_and_rank(p);
  const t_dos = await stored_seconds(p);
  console.log(`DOS clock: ${t_dos} s stored in ${((dos_check_at - dos_board_at) / 1000).toFixed(1)} s`);
  assert.ok(t_dos >= Math.floor((dos_check_at - dos_board_at) / 1000) - 2, `${t_dos} s: the time away was not counted`);
  console.log('browser away test passed');
} catch (e) {
  try { await p.screenshot('browser_away_test_failure.png'); console.log('screen at the failure: browser_away_test_failure.png'); } catch {}
  throw e;
} finally {
  await browser.close();
}
