// The page in headless Chromium, played with real mouse and key events:
// the splash, the menu with the game's own pointer, the instruction pages,
// "Quit", the farewell and the page's word that the game has ended; the
// best times kept in the browser's storage, a damaged copy read as an empty
// board. Checks what the canvas shows.
//
//   node browser_test.mjs path/to/quorvane.html
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import path from 'node:path';
import { findChromium, launch, sleep } from './chromium.mjs';

const page_file = process.argv[2];
if (!findChromium()) {
  console.log('skipped: chromium is not installed (make test installs it)');
  process.exit(77);
}
const url = 'file://' + path.resolve(page_file) + '?seed=4242';

// Colours as the page shows them (the game's palette after start-up).
const BLUE_BG = 0x0000aa, GREY = 0xaaaaaa, WHITE = 0xffffff, BLACK = 0x000000, TEXT_BLUE = 0x0000aa;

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

// The best-times table: row 0 of the Dari 8 column, as the canvas shows it.
async function first_row(p) {
  return p.eval(`(() => {
    const c = document.getElementById('qv-canvas'), k = c.width / 640, ky = c.height / 350;
    const out = [];
    for (let y = 160; y < 176; y++) for (let x = 82; x < 232; x++) {
      const d = c.getContext('2d').getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * ky), 1, 1).data;
      out.push(d[0] << 16 | d[1] << 8 | d[2]);
    }
    return out.join(',');
  })()`);
}

const browser = await launch({ width: 1280, height: 720 });
try {
  // ---- A first visit: nothing stored.
  let p = await browser.openPage(url);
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
  const empty_row = await first_row(p);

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

  // "Quit": the farewell text screen, 640 x 400, closed by a key.
  await p.click(575, 333);
  await p.until('the farewell', async () => (await p.eval(`document.getElementById('qv-canvas').height % 400 === 0`)));
  assert.equal(await p.pixel(320, 100, 640, 400), TEXT_BLUE, 'the farewell box is blue');
  assert.equal(await p.eval(`document.getElementById('qv-ended').hidden`), true, 'still showing the farewell');
  await sleep(800);  // the farewell's own half-second pause takes no keys
  await p.key('Enter');
  await p.until('the page to say the game has ended', () => p.eval(`!document.getElementById('qv-ended').hidden`), 3000);
  assert.match(await p.eval(`document.getElementById('qv-ended').textContent`), /The game has ended\./);
  assert.equal(await p.eval(`localStorage.getItem('quorvane.QV1.SAV')`), null, 'nothing ranked, nothing stored');

  // ---- Best times kept from an earlier visit show on the menu.
  await p.eval(`localStorage.setItem('quorvane.QV1.SAV', '${saved_image()}')`);
  p = await browser.openPage(url);
  await menu_drawn(p);
  const stored_row = await first_row(p);
  assert.notEqual(stored_row, empty_row, 'the stored name and time are on the board');

  // ---- A damaged stored copy reads as an empty board, and is left alone.
  for (const copy of [saved_image(true), 'not base64 at all!', saved_image().slice(0, 100)]) {
    await p.eval(`localStorage.setItem('quorvane.QV1.SAV', ${JSON.stringify(copy)})`);
    p = await browser.openPage(url);
    await menu_drawn(p);
    assert.equal(await first_row(p), empty_row, 'a damaged copy shows an empty board: ' + copy.slice(0, 20));
    assert.equal(await p.eval(`localStorage.getItem('quorvane.QV1.SAV')`), copy);
  }
  console.log('browser test passed');
} finally {
  await browser.close();
}
