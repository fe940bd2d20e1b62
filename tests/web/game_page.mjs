// What the browser tests know of the game's page: its colours, where the
// menu and the Dizu 9 board put things, the stored best times, and a few
// steps of play, each given the press to play with (a click or a tap).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Colours as the page shows them (the game's palette after start-up).
export const BLUE_BG = 0x0000aa, GREY = 0xaaaaaa, WHITE = 0xffffff, BLACK = 0x000000, TEXT_BLUE = 0x0000aa;
export const MARKED = 0x55ffff;  // colour 11
export const YELLOW = 0xffff55;

export const STORE_KEY = 'quorvane.QV1.SAV';

// The page's address: file:// for a path, with its query.
export function file_url(page_file, query = '') {
  return 'file://' + path.resolve(page_file) + query;
}

// The dump of a headless run of the runner (the same game in every build)
// from start-up with this seed through the script's lines.
export function headless_dump(runner, seed, lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-board-'));
  try {
    fs.writeFileSync(path.join(dir, 'script'), ['wait 100', ...lines, 'dump board.json', ''].join('\n'));
    execFileSync(process.execPath, [path.resolve(runner), '--headless', '--script', 'script', '--seed', String(seed)], { cwd: dir, stdio: 'ignore' });
    return JSON.parse(fs.readFileSync(path.join(dir, 'board.json'), 'utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The Dizu 9 board a seed deals first, and its targets: interior squares
// whose 3x3 block holds nine different numbers.
export function dizu9_targets(runner, seed = 4242) {
  const v = headless_dump(runner, seed, ['click 320 132', 'wait 500']).dizu9.values;  // [row][column]
  const targets = [];
  for (let r = 1; r < 10; r++)
    for (let c = 1; c < 15; c++) {
      const block = new Set();
      for (let dr = -1; dr <= 1; dr++) for (let dc = -1; dc <= 1; dc++) block.add(v[r + dr][c + dc]);
      if (block.size === 9) targets.push([c, r]);
    }
  return targets;
}

// The Dari 8 board a seed deals first: the hexes of its cheapest path, as
// its solution shows them selected.
export function dari8_path(runner, seed = 4242) {
  return headless_dump(runner, seed, ['click 160 132', 'wait 500', 'click 590 335', 'wait 5000']).dari8.selected;
}

// The Vuzo 10 dial a seed deals first: how far each ring is turned.
export function vuzo10_offsets(runner, seed = 4242) {
  return headless_dump(runner, seed, ['click 480 132', 'wait 500']).vuzo10.offsets;
}

// Square (c, r) of the Dizu 9 board, away from its digit and outline.
export const square = (c, r) => [86 + 30 * c, 35 + 22 * r];
// Beside it: off the pointer's tip, which stands on a square just pressed.
export const beside = (c, r) => [square(c, r)[0] - 3, square(c, r)[1] - 3];

// Hex i (1 to 187, row by row) of the Dari 8 board: a point inside it,
// left of its digit, and one beside that to look at its fill.
const hex_anchor = (i) => {
  const r = Math.floor((i - 1) / 17), c = (i - 1) % 17;
  return [85 + 27 * c, 40 + 20 * r + (c % 2 ? -5 : 5)];
};
export const hex_point = (i) => [hex_anchor(i)[0] + 8, hex_anchor(i)[1]];
export const hex_fill_point = (i) => [hex_anchor(i)[0] + 5, hex_anchor(i)[1]];

// The ring buttons of Vuzo 10: ring r turned one way (left-hand button) or
// the other.
export const ring_button = (r, left) => [[85, 97], [75, 132], [75, 167], [85, 202]][r - 1].map((v, k) => k === 0 && !left ? 640 - v : v);

// A stored best-times image: "Q&V", version 1, ten rows of three names and
// three times, the sum of the 24 ranked times. Row 0 of Dari 8 holds ADA in
// 1:23; damaged, that time no longer matches the sum.
export function saved_image(damaged = false) {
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

// Row `row` of a QV1.SAV image, one puzzle's column (0 Dari 8, 1 Dizu 9,
// 2 Vuzo 10): the name up to its zero, and the time.
export function image_entry(image, row, column) {
  const at = 4 + row * 42;
  const name = image.subarray(at + 12 * column, at + 12 * column + 12);
  const end = name.indexOf(0);
  return { name: name.subarray(0, end < 0 ? 12 : end).toString('latin1'),
           time: image[at + 36 + 2 * column] | image[at + 37 + 2 * column] << 8 };
}

// The menu's "Instructions" and "Quit" buttons, and the left edge of its
// best-times frame (a puzzle's screen has grey buttons there too).
export async function menu_shown(p) {
  return (await p.pixel(525, 327)) === GREY && (await p.pixel(410, 327)) === GREY && (await p.pixel(80, 200)) === YELLOW;
}

// The menu with its board drawn, the game waiting for a press.
export async function menu_drawn(p, timeoutMs = 20000) {
  await p.until('the menu', () => menu_shown(p), timeoutMs);
  await p.settle('the menu to be drawn', () => menu_shown(p));
}

// Part of the canvas, as a digest of its colours.
export async function region(p, x0, y0, x1, y1) {
  // One read of the canvas, each page pixel sampled at its centre, and a
  // digest of the colours: a few milliseconds where a read a pixel took
  // a tenth of a second for the dial.
  return p.eval(`(() => {
    const c = document.getElementById('qv-canvas'), k = c.width / 640, ky = c.height / 350;
    const left = Math.floor((${x0} + 0.5) * k), top = Math.floor((${y0} + 0.5) * ky);
    const w = Math.floor((${x1} - 0.5) * k) - left + 1, h = Math.floor((${y1} - 0.5) * ky) - top + 1;
    const d = c.getContext('2d').getImageData(left, top, Math.max(w, 1), Math.max(h, 1)).data;
    let hash = 0x811c9dc5;
    for (let y = ${y0}; y < ${y1}; y++) for (let x = ${x0}; x < ${x1}; x++) {
      const i = ((Math.floor((y + 0.5) * ky) - top) * w + (Math.floor((x + 0.5) * k) - left)) * 4;
      for (let j = 0; j < 3; j++) hash = Math.imul(hash ^ d[i + j], 16777619) >>> 0;
    }
    return '${x1 - x0}x${y1 - y0} ' + hash.toString(16);
  })()`);
}
// Row 0 of the best-times table, the Dari 8 and the Dizu 9 column, above
// where the menu puts the game's pointer, (320,175).
export const first_row = (p) => region(p, 82, 160, 232, 175);
export const first_dizu9_row = (p) => region(p, 242, 160, 392, 175);

export async function stored_image(p) {
  const text = await p.eval(`localStorage.getItem('${STORE_KEY}')`);
  return text === null ? null : Buffer.from(text, 'base64');
}

// The best-times file as the page's game has it now (its file system).
export async function file_image(p) {
  const text = await p.eval(`(() => {
    try { const b = FS.readFile('/QV1.SAV'); let s = ''; for (const x of b) s += String.fromCharCode(x); return btoa(s); }
    catch (e) { return null; }
  })()`);
  return text === null ? null : Buffer.from(text, 'base64');
}

// From the menu, the Dizu 9 board, by press(x, y) (a click or a tap) on
// its button.
export async function open_dizu9(p, press) {
  await press(320, 132);
  await p.settle('the Dizu 9 board', async () => (await p.pixel(...square(15, 10))) === WHITE);
}

// Square (c, r) pressed, and seen marked.
export async function mark_square(p, [c, r], press) {
  await press(...square(c, r));
  await p.until(`square (${c},${r}) marked`, async () => (await p.pixel(...beside(c, r))) === MARKED);
}

// "Check" pressed on a solved board, up to the name entry.
export async function check_dizu9(p, press) {
  await press(500, 335);
  await p.settle('the name entry', async () => (await p.pixel(265, 105)) !== BLUE_BG && (await p.pixel(...square(0, 0))) === BLUE_BG, 10000);
}

// From the menu, a Dizu 9 board solved with press(x, y) on every target
// and button(x, y) on "Check", up to the name entry.
export async function win_dizu9(p, targets, press, button = press) {
  assert.ok(targets.length > 0, 'the seed deals a board with targets');
  await open_dizu9(p, button);
  for (const target of targets) await mark_square(p, target, press);
  await check_dizu9(p, button);
}

// A finger's press through the loupe on page pixel (x, y): it lands 35
// pixels below, on another square, hexagon or ring button (where a plain
// press would go), slides onto it and lifts there.
export async function aim_tap(p, x, y) {
  const [cx, cy] = await p.clientPoint(x, y), [, ly] = await p.clientPoint(x, y + 35);
  await p.touchPath([[cx, ly], [cx, (cy + ly) / 2], [cx, cy]]);
}

// The name entry is up: the page's text field has the focus.
export async function name_entry_up(p, timeoutMs = 10000) {
  await p.settle('the name entry', async () => (await p.eval(`document.activeElement && document.activeElement.id`)) === 'qv-text',
    timeoutMs);
}

// From the menu, a Dari 8 board solved: press(x, y) on every hex of the
// path, button(x, y) on the puzzle's and the menu's buttons, up to the name
// entry.
export async function win_dari8(p, path, press, button = press) {
  await button(160, 132);
  await p.settle('the Dari 8 board', async () => (await p.pixel(92, 45)) === WHITE && (await p.pixel(300, 330)) === GREY);
  for (const hex of path) {
    await press(...hex_point(hex));
    await p.until(`hex ${hex} selected`, async () => (await p.pixel(...hex_fill_point(hex))) === MARKED);
  }
  await button(500, 335);
  await name_entry_up(p);
}

// From the menu, a Vuzo 10 dial solved: each ring turned home the shorter
// way by press(x, y) on its buttons, then "Check" by button(x, y), up to
// the name entry.
export async function win_vuzo10(p, offsets, press, button = press) {
  await button(480, 132);
  await p.settle('the dial', async () => (await p.pixel(85, 97)) !== BLUE_BG && !(await menu_shown(p)));
  for (let r = 1; r <= 4; r++) {
    const a = offsets[r - 1], left = a <= 2 * r;
    for (let n = 0; n < (left ? a : 4 * r - a); n++) {
      const dial = await region(p, 160, 20, 480, 280);
      await press(...ring_button(r, left));
      await p.settle(`ring ${r} to turn`, async () => (await region(p, 160, 20, 480, 280)) !== dial);
    }
  }
  await button(500, 335);
  await name_entry_up(p);
}

// From the menu: "Quit" pressed with press(x, y), the farewell (a text
// screen, 640 x 400), ended by end() (a key, a click, a tap); the page then
// says the game has ended. One during the farewell's own half-second pause
// is dropped: end() again until one is taken. The farewell stays five
// seconds, or their share where the page's address shortens the pauses.
export async function quit_game(p, press, end) {
  const scale = Number(await p.eval(`new URLSearchParams(location.search).get('test-pause-scale') || 1`));
  const farewell_ms = 5000 * scale;
  await press(575, 333);
  await p.until('the farewell', async () => (await p.eval(`document.getElementById('qv-canvas').height % 400 === 0`)));
  assert.equal(await p.pixel(320, 100, 640, 400), TEXT_BLUE, 'the farewell box is blue');
  assert.equal(await p.eval(`document.getElementById('qv-ended').hidden`), true, 'still showing the farewell');
  const farewell_at = Date.now();
  await p.until('the page to say the game has ended', async () => {
    await end();
    return p.eval(`!document.getElementById('qv-ended').hidden`);
  }, 3000);
  assert.ok(Date.now() - farewell_at < farewell_ms * 0.8, `the farewell ended before its ${farewell_ms} ms`);
  assert.match(await p.eval(`document.getElementById('qv-ended').textContent`), /The game has ended\./);
}

// A new viewport (see Page.view), once the page has laid the picture out
// for it: the largest 4:3 box.
export async function turn_to(p, view) {
  await p.view(view);
  const { width: w } = view;
  await p.until(`the page at ${w} x ${view.height}`, async () => {
    if ((await p.eval(`innerWidth`)) !== w) return false;
    const h = view.height - (await below(p)).height;
    return Math.abs((await p.eval(`document.getElementById('qv-canvas').getBoundingClientRect().width`)) - Math.min(w, h * 4 / 3)) <= 1 &&
      Math.abs((await p.eval(`document.getElementById('qv-canvas').getBoundingClientRect().height`)) - Math.min(h, w * 3 / 4)) <= 1;
  }, 3000);
}

// The bar under the picture: whether it shows, its lines (id and text),
// whether it lies wholly below the picture, and its height.
export async function below(p) {
  return p.eval(`(() => {
    const bar = document.getElementById('qv-below'), r = bar.getBoundingClientRect();
    const b = document.getElementById('qv-canvas').getBoundingClientRect();
    return { shown: !bar.hidden, below: bar.hidden || r.top >= b.bottom - 0.5, height: bar.hidden ? 0 : r.height,
             lines: Array.from(bar.querySelectorAll('p'), (l) => ({ id: l.id, text: l.textContent })) };
  })()`);
}

// The canvas's box in the viewport, the fullscreen button's, and what the
// page lets the browser do with it.
export async function page_box(p) {
  return p.eval(`(() => {
    const c = document.getElementById('qv-canvas'), r = c.getBoundingClientRect();
    const b = document.getElementById('qv-fullscreen'), br = b.getBoundingClientRect();
    const s = document.scrollingElement, stage = getComputedStyle(document.getElementById('qv-stage'));
    return { left: r.left, top: r.top, w: r.width, h: r.height, cw: c.width, ch: c.height,
             vw: innerWidth, vh: innerHeight,
             scroll: s.scrollHeight > s.clientHeight || s.scrollWidth > s.clientWidth,
             select: getComputedStyle(document.body).userSelect, touchAction: stage.touchAction,
             button: b.hidden ? null : { left: br.left, top: br.top, right: br.right, bottom: br.bottom,
                                         faded: b.classList.contains('qv-faded') } };
  })()`);
}

// The picture letterboxed: the largest 4:3 box, centred, drawn at a whole
// multiple of the frame at least as large as its device pixels; nothing
// scrolls or selects. Says whether the fullscreen button is over the
// picture (it must then fade out: see button_fades).
export async function assert_letterboxed(p, width, height, scale = 1) {
  const box = await page_box(p), bar = await below(p);
  // Above the bar under the picture, when it shows.
  const room = height - bar.height;
  const w = Math.min(width, Math.floor(room * 4 / 3)), h = Math.min(room, Math.floor(width * 3 / 4));
  assert.deepEqual([box.vw, box.vh], [width, height], 'the viewport');
  assert.ok(bar.below, 'the bar under the picture');
  assert.ok(Math.abs(box.w - w) <= 1 && Math.abs(box.h - h) <= 1, `a ${w} x ${h} box: ${box.w} x ${box.h}`);
  assert.ok(Math.abs(box.left - (width - box.w) / 2) <= 1 && Math.abs(box.top - (room - box.h) / 2) <= 1, 'centred');
  assert.equal(box.cw % 640, 0);
  assert.equal(box.ch % 350, 0);
  assert.ok(box.cw >= box.w * scale - 1 && box.ch >= box.h * scale - 1, 'drawn at least at the shown size');
  assert.equal(box.scroll, false, 'nothing scrolls');
  assert.equal(box.select, 'none', 'no text selection');
  assert.equal(box.touchAction, 'none', 'no zooming or panning by touch on the game');
  const b = box.button;
  const over = !!b && b.left < box.left + box.w && b.right > box.left && b.top < box.top + box.h && b.bottom > box.top;
  return { box, over };
}

// Over the picture, the fullscreen button fades out while not used.
export async function button_fades(p) {
  await p.until('the fullscreen button to fade out', async () => (await page_box(p)).button.faded, 6000);
}
