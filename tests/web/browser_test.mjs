// The page in headless Chromium, played with real mouse and key events:
// the splash, the menu with the game's own pointer, the instruction pages,
// a Dizu 9 board solved and the name typed, a Vuzo 10 turn and its "Quit",
// the game's "Quit", the farewell and the page's word that the game has
// ended; the best times kept in the browser's storage across visits, a
// damaged copy read as an empty board. Checks what the canvas shows and the
// stored QV1.SAV image.
//
//   node browser_test.mjs path/to/quorvane.html path/to/quorvane_node.js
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
const url = 'file://' + path.resolve(page_file) + '?seed=4242';

// Colours as the page shows them (the game's palette after start-up).
const BLUE_BG = 0x0000aa, GREY = 0xaaaaaa, WHITE = 0xffffff, BLACK = 0x000000, TEXT_BLUE = 0x0000aa;
const MARKED = 0x55ffff;  // colour 11

// The Dizu 9 board seed 4242 deals, from the headless runner (the same game
// in every build), and its targets: interior squares whose 3x3 block holds
// nine different numbers.
function dizu9_targets() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-board-'));
  try {
    fs.writeFileSync(path.join(dir, 'script'), 'wait 100\nclick 320 132\nwait 500\ndump board.json\n');
    execFileSync(process.execPath, [runner, '--headless', '--script', 'script', '--seed', '4242'], { cwd: dir, stdio: 'ignore' });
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
// Square (c, r) of the Dizu 9 board, away from its digit and outline.
const square = (c, r) => [86 + 30 * c, 35 + 22 * r];

// A stored best-times image: "Q&V", version 1, ten rows of three names and
// three times, the sum of the 24 ranked times. Row 0 of Dari 8 holds ADA in
// 1:23; damaged, that time no longer matches the sum.
function saved_image(damaged = false) {
  const b = new Uint8Array(428);
  b.set([0x51, 0x26, 0x56, 1]);
  let sum = 0;
  for (let row = 0; row < 10; row++) {
    const at = 4 + row * 42;
    for (let j = 0; j < 3; j++) {
      const t = row === 0 && j === 0 ? 123 : 9999;
      if (row < 8) sum += t;
      b[at + 36 + 2 * j] = t & 0xff;
      b[at + 37 + 2 * j] = t >> 8;
    }
  }
  b.set([0x41, 0x44, 0x41], 4);  // "ADA", the rest of the name zero
  for (let k = 0; k < 4; k++) b[424 + k] = (sum >>> (8 * k)) & 0xff;
  if (damaged) b[40] ^= 0x10;
  return Buffer.from(b).toString('base64');
}

async function menu_shown(p) {
  return (await p.pixel(525, 327)) === GREY && (await p.pixel(410, 327)) === GREY;
}

async function menu_drawn(p) {
  await p.until('the menu', () => menu_shown(p), 20000);
  await sleep(300);  // the board is drawn a moment after the buttons
}

// Part of the canvas, as a string of colours.
async function region(p, x0, y0, x1, y1) {
  return p.eval(`(() => {
    const c = document.getElementById('qv-canvas'), k = c.width / 640, ky = c.height / 350;
    const out = [];
    for (let y = ${y0}; y < ${y1}; y++) for (let x = ${x0}; x < ${x1}; x++) {
      const d = c.getContext('2d').getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * ky), 1, 1).data;
      out.push(d[0] << 16 | d[1] << 8 | d[2]);
    }
    return out.join(',');
  })()`);
}
// Row 0 of the best-times table, the Dari 8 and the Dizu 9 column.
const first_row = (p) => region(p, 82, 160, 232, 176);
const first_dizu9_row = (p) => region(p, 242, 160, 392, 176);

async function stored_image(p) {
  const text = await p.eval(`localStorage.getItem('quorvane.QV1.SAV')`);
  return text === null ? null : Buffer.from(text, 'base64');
}

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- A first visit: nothing stored.
  p = await browser.openPage(url);
  await p.until('the splash', async () => (await p.pixel(0, 0)) === BLACK && (await p.pixel(525, 327)) === BLACK);
  await menu_drawn(p);

  // 4:3 letterboxed in a wide viewport, drawn at a whole multiple; no scrolling.
  const box = await p.eval(`(() => {
    const c = document.getElementById('qv-canvas'), r = c.getBoundingClientRect();
    const s = document.scrollingElement;
    return { left: r.left, top: r.top, w: r.width, h: r.height, cw: c.width, ch: c.height,
             scroll: s.scrollHeight > s.clientHeight || s.scrollWidth > s.clientWidth,
             select: getComputedStyle(document.getElementById('qv-stage')).userSelect };
  })()`);
  assert.deepEqual([box.left, box.top, box.w, box.h], [160, 0, 960, 720]);
  assert.equal(box.cw % 640, 0);
  assert.equal(box.ch % 350, 0);
  assert.ok(box.cw >= 960 && box.ch >= 720, 'enlarged at least to the shown size');
  assert.equal(box.scroll, false);
  assert.equal(box.select, 'none');
  // A tall window: bars above and below, the picture as wide as the window.
  await p.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 900, deviceScaleFactor: 1, mobile: false });
  await p.until('the page to fit a tall window', () => p.eval(`(() => {
    const r = document.getElementById('qv-canvas').getBoundingClientRect();
    return r.left === 0 && r.top === 225 && r.width === 600 && r.height === 450;
  })()`), 3000);
  await p.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await p.until('the page to fit the wide window again', () => p.eval(`document.getElementById('qv-canvas').getBoundingClientRect().width === 960`), 3000);
  const empty_row = await first_row(p);
  const empty_dizu9_row = await first_dizu9_row(p);

  // The game's own pointer follows the mouse.
  await p.moveTo(40, 290);
  await p.until('the pointer at (40,290)', async () => (await p.pixel(41, 293)) === WHITE);
  await p.moveTo(60, 290);
  await p.until('the pointer to move on', async () => (await p.pixel(41, 293)) === BLUE_BG);

  // Instructions: the panel, its second screen, back to the menu.
  await p.click(455, 333);
  await p.until('the instruction panel', async () => (await p.pixel(300, 100)) === WHITE);
  await p.click(300, 200);
  await sleep(400);
  await p.click(300, 200);
  await p.until('the menu after the instructions', async () => (await p.pixel(300, 100)) !== WHITE);
  assert.ok(await menu_shown(p));

  // Dizu 9: a mark, then every target marked, checked, and the name typed.
  const targets = dizu9_targets();
  assert.ok(targets.length > 0, 'seed 4242 deals a board with targets');
  await p.click(320, 132);
  await p.until('the Dizu 9 board', async () => (await p.pixel(...square(15, 10))) === WHITE);
  await sleep(500);
  for (const [c, r] of targets) {
    await p.click(...square(c, r));
    // Beside the click: the pointer's tip is on it.
    await p.until(`square (${c},${r}) marked`, async () => (await p.pixel(square(c, r)[0] - 3, square(c, r)[1] - 3)) === MARKED);
  }
  await p.click(500, 335);  // Check
  await p.until('the name entry', async () => (await p.pixel(265, 105)) !== BLUE_BG && (await p.pixel(...square(0, 0))) === BLUE_BG, 10000);
  await sleep(300);
  await p.type('Adx');
  await p.key('Backspace');  // any other key steps back
  await p.type('a');
  await p.key('Enter');
  await menu_drawn(p);
  assert.notEqual(await first_dizu9_row(p), empty_dizu9_row, 'the new time is on the board');
  // Stored at once, as the game wrote it: the 428-byte QV1.SAV image.
  const saved = await stored_image(p);
  assert.ok(saved, 'the best times are stored');
  assert.equal(saved.length, 428);
  assert.equal(saved.subarray(0, 4).toString('latin1'), 'Q&V\x01');
  assert.equal(saved.subarray(4 + 12, 4 + 12 + 4).toString('latin1'), 'Ada\0', 'row 0, the Dizu 9 name');
  const time = saved[4 + 38] | saved[4 + 39] << 8;
  assert.ok(time > 0 && time < 9999, 'row 0, the Dizu 9 time: ' + time);

  // Vuzo 10: ring one turns a slot; "Quit" turns the rings home and waits.
  await p.click(480, 132);
  await p.until('the dial', async () => (await p.pixel(85, 97)) !== BLUE_BG && !(await menu_shown(p)));
  await sleep(500);
  const dial = await region(p, 160, 20, 480, 280);
  await p.click(85, 97);
  await p.until('ring one to turn', async () => (await region(p, 160, 20, 480, 280)) !== dial);
  // The turn is drawn step by step, and a click meanwhile is not looked at:
  // wait until the dial stands still.
  let before = '';
  await p.until('the turn to end', async () => {
    const now = await region(p, 160, 20, 480, 280);
    const still = now === before;
    before = now;
    await sleep(300);
    return still;
  });
  await p.click(590, 335);
  await p.until('the solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE, 20000);
  await p.click(300, 200);
  await menu_drawn(p);

  // "Quit": the farewell text screen, 640 x 400, closed by a key.
  await p.click(575, 333);
  await p.until('the farewell', async () => (await p.eval(`document.getElementById('qv-canvas').height % 400 === 0`)));
  assert.equal(await p.pixel(320, 100, 640, 400), TEXT_BLUE, 'the farewell box is blue');
  assert.equal(await p.eval(`document.getElementById('qv-ended').hidden`), true, 'still showing the farewell');
  // A key during the farewell's own half-second pause is dropped: press
  // until one is taken (well before its five seconds run out on their own).
  const farewell_at = Date.now();
  await p.until('the page to say the game has ended', async () => {
    await p.key('Enter');
    return p.eval(`!document.getElementById('qv-ended').hidden`);
  }, 3000);
  assert.ok(Date.now() - farewell_at < 4000, 'a key ended the farewell');
  assert.match(await p.eval(`document.getElementById('qv-ended').textContent`), /The game has ended\./);

  // ---- The next visit shows the times stored, and leaves them as they were.
  p = await browser.openPage(url);
  await menu_drawn(p);
  assert.notEqual(await first_dizu9_row(p), empty_dizu9_row, 'the stored name and time are on the board');
  assert.deepEqual(await stored_image(p), saved);

  // ---- A stored copy made elsewhere shows too.
  await p.eval(`localStorage.setItem('quorvane.QV1.SAV', '${saved_image()}')`);
  p = await browser.openPage(url);
  await menu_drawn(p);
  assert.notEqual(await first_row(p), empty_row, 'the stored name and time are on the board');

  // ---- A damaged stored copy reads as an empty board, and is left alone.
  for (const copy of [saved_image(true), 'not base64 at all!', saved_image().slice(0, 100)]) {
    await p.eval(`localStorage.setItem('quorvane.QV1.SAV', ${JSON.stringify(copy)})`);
    p = await browser.openPage(url);
    await menu_drawn(p);
    assert.equal(await first_row(p), empty_row, 'a damaged copy shows an empty board: ' + copy.slice(0, 20));
    assert.equal(await p.eval(`localStorage.getItem('quorvane.QV1.SAV')`), copy);
  }
  console.log('browser test passed');
} catch (e) {
  // What the page showed when it went wrong, for a look.
  try { await p.screenshot('browser_test_failure.png'); console.log('screen at the failure: browser_test_failure.png'); } catch {}
  throw e;
} finally {
  await browser.close();
}
