// The page on a phone: headless Chromium with a phone's screen (390 x 844
// CSS pixels at 3 device pixels each, then turned to 844 x 390) and touch
// in place of the mouse. The picture letterboxed, crisp and still under the
// fingers, clear of a notch and a home indicator, the page otherwise
// zoomable, upright an invitation to turn the phone; the picture focusable and named, the name's field hidden from the
// accessibility tree but while it takes a name. The loupe: on a board, a
// finger sees the picture under it enlarged above it, with the point it
// will press in the middle, and presses only where it lifts (nothing when
// the browser takes it over); no arrow is drawn for a finger, the first
// mouse move brings it back; the buttons below the board, and the menu's,
// are pressed as a tap always pressed them. A Dizu 9 board won by touch;
// the name typed as a phone's keyboard commits text, no longer than the
// ten characters, a closed keyboard brought back by a tap, Enter; the time
// on the board after a reload; turned sideways, the first tap takes the
// whole screen; the farewell ended by a tap and "Play again" tapped; the
// console clean.
//
//   node browser_touch_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium, sleep } from './chromium.mjs';
import {
  BLUE_BG, GREY, MARKED, WHITE, aim_tap, assert_letterboxed, below, beside, check_dizu9, dizu9_targets, file_url, first_dizu9_row,
  image_entry, mark_square, menu_drawn, menu_shown, name_entry_up, open_dizu9, quit_game, region, square, stored_image, turn_to,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
// What is shown matters here, not how long: the game's pauses are shortened.
const url = file_url(page_file, '?seed=4242&no-splash&test-pause-scale=0.3');
const PORTRAIT = { width: 390, height: 844, scale: 3, mobile: true, touch: true };
const LANDSCAPE = { width: 844, height: 390, scale: 3, mobile: true, touch: true };

const focused_field = (p) => p.eval(`document.activeElement && document.activeElement.id`);
// One touch event of the first finger, at a point of the viewport.
const touch = (p, type, at = null) => p.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at[0], y: at[1] }] : [] });
// The loupe: shown or not, its box, and the colour at its middle.
const loupe = (p) => p.eval(`(() => {
  const l = document.getElementById('qv-loupe'), r = l.getBoundingClientRect();
  const d = l.getContext('2d').getImageData(l.width >> 1, l.height >> 1, 1, 1).data;
  return { shown: !l.hidden, left: r.left, top: r.top, bottom: r.bottom, width: r.width, middle: d[0] << 16 | d[1] << 8 | d[2] };
})()`);

const browser = await launch({ width: 390, height: 844 });
let p;
try {
  p = await browser.openPage(url, PORTRAIT);
  await menu_drawn(p);
  const tap = (x, y) => p.tap(x, y);

  // Both ways up: letterboxed, crisp, the fullscreen button in a bar;
  // upright, a line under the picture invites the player to turn the phone.
  for (const view of [PORTRAIT, LANDSCAPE, PORTRAIT]) {
    await turn_to(p, view);
    const { over } = await assert_letterboxed(p, view.width, view.height, view.scale);
    assert.equal(over, false, `the fullscreen button off the picture at ${view.width} x ${view.height}`);
    const turn = (await below(p)).lines.filter((l) => l.id === 'qv-line-turn').length;
    assert.equal(turn, view === LANDSCAPE ? 0 : 1, `the invitation to turn at ${view.width} x ${view.height}`);
  }
  // A notch at the side and a home indicator below, sideways, and the same
  // upright: the picture, the fullscreen button and the lines under the
  // picture keep clear of them. (A Chromium without the emulation says so.)
  const safe = async (insets) => p.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true, () => false);
  for (const [view, insets] of [[LANDSCAPE, { top: 0, left: 47, right: 47, bottom: 21 }], [PORTRAIT, { top: 47, left: 0, right: 0, bottom: 34 }]]) {
    if (!(await safe(insets))) {
      console.log('no safe-area emulation in this Chromium: the safe areas are not checked');
      break;
    }
    await p.view({ ...view, width: view.width - 1 });  // a resize, as a turn of the phone makes
    await p.view(view);
    const clear = { left: insets.left, top: insets.top, right: view.width - insets.right, bottom: view.height - insets.bottom };
    const inside = (r) => r.left >= clear.left - 0.5 && r.top >= clear.top - 0.5 && r.right <= clear.right + 0.5 && r.bottom <= clear.bottom + 0.5;
    await p.until(`the page clear of ${JSON.stringify(insets)}`, async () => {
      const boxes = await p.eval(`(() => { const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
        const b = document.getElementById('qv-fullscreen');
        return { canvas: box(document.getElementById('qv-canvas')), button: b.hidden ? null : box(b),
                 lines: Array.from(document.querySelectorAll('#qv-below p'), (l) => { const r = document.createRange(); r.selectNodeContents(l); return box(r); }) }; })()`);
      // As large as the room left: the whole height sideways, the width upright.
      const c = boxes.canvas, large = view === LANDSCAPE ? Math.abs(c.bottom - c.top - (clear.bottom - clear.top)) <= 1
        : Math.abs(c.right - c.left - (clear.right - clear.left)) <= 1;
      return large && inside(c) && (!boxes.button || inside(boxes.button)) && boxes.lines.every(inside);
    }, 3000);
  }
  await safe({ top: 0, left: 0, right: 0, bottom: 0 });
  await turn_to(p, PORTRAIT);

  // The page may be zoomed; the game's stage takes every touch itself (see
  // assert_letterboxed), so the game's own taps neither scroll nor zoom.
  assert.doesNotMatch(await p.eval(`document.querySelector('meta[name=viewport]').content`), /user-scalable|maximum-scale/);
  // The picture is what the keyboard's focus is on, and says what it is.
  assert.deepEqual(await p.eval(`(() => { const c = document.getElementById('qv-canvas'), t = document.getElementById('qv-text');
    return [c.getAttribute('role'), c.getAttribute('aria-label').length > 10, c.tabIndex, document.activeElement === c,
            t.getAttribute('aria-hidden'), t.maxLength]; })()`), ['application', true, 0, true, 'true', 10]);
  const empty_dizu9_row = await first_dizu9_row(p);

  // The menu's buttons are pressed as ever: no loupe there. A tap on
  // "Instructions" and one more on each page: back at the menu.
  const [ix, iy] = await p.clientPoint(455, 333);
  await touch(p, 'touchStart', [ix, iy]);
  await sleep(100);
  assert.equal((await loupe(p)).shown, false, 'no loupe on the menu');
  await touch(p, 'touchEnd');
  await p.settle('the instruction panel', async () => (await p.pixel(300, 100)) === WHITE);
  const panel = await region(p, 130, 70, 510, 250);
  await tap(300, 200);
  await p.settle('the second instruction page', async () => (await region(p, 130, 70, 510, 250)) !== panel);
  await tap(300, 200);
  await p.settle('the menu after the instructions', async () => (await p.pixel(300, 100)) !== WHITE && (await menu_shown(p)));

  // ---- The loupe on a Dizu 9 board.
  const targets = dizu9_targets(runner);
  await open_dizu9(p, tap);
  const [a, b] = targets;
  const at_a = await p.clientPoint(...square(...a)), at_b = await p.clientPoint(...square(...b));
  await touch(p, 'touchStart', at_a);
  await p.until('the loupe', async () => (await loupe(p)).shown, 3000);
  let l = await loupe(p);
  assert.ok(l.bottom < at_a[1], `above the finger: ${JSON.stringify(l)}`);
  assert.ok(l.width >= 100, 'large enough to see by');
  assert.equal(l.middle, WHITE, 'in its middle, the square under the finger');
  // Slid onto a square's digit: the loupe follows, and shows the digit.
  const [dx, dy] = await p.clientPoint(square(...b)[0] - 6, square(...b)[1]);
  await touch(p, 'touchMove', [dx, dy]);
  await p.until('the loupe to follow', async () => (await loupe(p)).left !== l.left, 3000);
  await p.until('the digit in the middle', async () => (await loupe(p)).middle !== WHITE, 3000);
  await touch(p, 'touchMove', at_b);
  await p.settle('nothing pressed while the finger is down');
  assert.equal(await p.pixel(...beside(...a)), WHITE, 'the square the finger landed on is not marked');
  // Lifted: pressed there at once, and the loupe goes.
  await touch(p, 'touchEnd');
  await p.until(`square ${b} marked`, async () => (await p.pixel(...beside(...b))) === MARKED, 3000);
  assert.equal((await loupe(p)).shown, false);
  assert.equal(await p.pixel(...beside(...a)), WHITE);
  // No arrow for a finger: the point pressed shows its square's fill.
  assert.equal(await p.pixel(...square(...b)), MARKED, 'no arrow over the square tapped');
  // Taken over by the browser: nothing is pressed.
  await touch(p, 'touchStart', at_a);
  await p.until('the loupe', async () => (await loupe(p)).shown, 3000);
  await touch(p, 'touchCancel');
  await p.settle('the loupe gone', async () => !(await loupe(p)).shown);
  assert.equal(await p.pixel(...beside(...a)), WHITE, 'a cancelled touch presses nothing');
  // A mouse moved: its arrow is back; a finger again: gone.
  await p.moveTo(...square(...b));
  await p.until('the arrow back', async () => (await p.pixel(...square(...b))) !== MARKED, 3000);
  await mark_square(p, a, (x, y) => aim_tap(p, x, y));
  assert.equal(await p.pixel(...square(...a)), MARKED, 'no arrow after a touch again');

  // "Help" below the board is pressed as ever: sunken while held, no loupe.
  const help = await region(p, 370, 325, 450, 345), under_help = await region(p, 130, 70, 510, 250);
  const [hx, hy] = await p.clientPoint(410, 335);
  await touch(p, 'touchStart', [hx, hy]);
  await p.until('"Help" held down', async () => (await region(p, 370, 325, 450, 345)) !== help, 3000);
  assert.equal((await loupe(p)).shown, false, 'no loupe over the buttons');
  await touch(p, 'touchEnd');
  await p.settle('the Dizu 9 instructions', async () => (await region(p, 130, 70, 510, 250)) !== under_help);
  const page9 = await region(p, 130, 70, 510, 250);
  await tap(300, 200);
  await p.settle('the second page', async () => (await region(p, 130, 70, 510, 250)) !== page9);
  await tap(300, 200);
  await p.settle('the board again, as it was', async () => (await region(p, 130, 70, 510, 250)) === under_help);

  // The other targets through the loupe, "Check" tapped: the name entry.
  for (const target of targets.slice(2)) await mark_square(p, target, (x, y) => aim_tap(p, x, y));
  await check_dizu9(p, tap);
  await name_entry_up(p);
  const field = await p.eval(`(() => { const t = document.getElementById('qv-text');
    return [t.enterKeyHint, t.autocapitalize, t.getAttribute('autocorrect'), t.spellcheck, t.autocomplete, t.getAttribute('aria-hidden')]; })()`);
  assert.deepEqual(field, ['done', 'none', 'off', false, 'off', null]);  // 'none' is how 'off' reads

  // The player closes the keyboard; a tap on the entry screen brings it back.
  await p.eval(`document.getElementById('qv-text').blur()`);
  assert.notEqual(await focused_field(p), 'qv-text');
  await tap(320, 250);
  assert.equal(await focused_field(p), 'qv-text', 'a tap gives the text field the focus again');

  // Text as a phone commits it, a Backspace, a long word picked whole: the
  // field takes no more than the ten characters, and Enter ends the name.
  await p.insertText('Adx');
  await p.key('Backspace');
  await p.insertText('abcdefghijklmnop');
  assert.equal(await p.eval(`document.getElementById('qv-text').value`), 'Adabcdefgh');
  await p.settle('the name typed');
  await p.key('Enter');
  await menu_drawn(p);
  assert.deepEqual(await p.eval(`[document.activeElement.id, document.getElementById('qv-text').getAttribute('aria-hidden')]`),
    ['qv-canvas', 'true'], 'the picture has the focus again, the field is hidden again');
  const saved = await stored_image(p);
  assert.ok(saved, 'the best times are stored');
  const entry = image_entry(saved, 0, 1);
  assert.equal(entry.name, 'Adabcdefgh', 'row 0, the Dizu 9 name');
  assert.ok(entry.time > 0 && entry.time < 9999, 'row 0, the Dizu 9 time: ' + entry.time);
  const board = await first_dizu9_row(p);
  assert.notEqual(board, empty_dizu9_row, 'the new time is on the board');

  // After a reload the board shows it still.
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(await first_dizu9_row(p), board, 'the stored name and time after a reload');

  // Turned sideways, the first tap asks for the whole screen.
  await turn_to(p, LANDSCAPE);
  assert.equal(await p.eval(`!!document.fullscreenElement`), false);
  await tap(160, 132);
  await p.settle('the Dari 8 board', async () => (await p.pixel(92, 45)) === WHITE && (await p.pixel(300, 330)) === GREY);
  await p.until('the whole screen', () => p.eval(`!!document.fullscreenElement`), 3000);
  await tap(590, 335);
  await p.settle('the Dari 8 solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE);
  await tap(300, 200);
  await menu_drawn(p);

  // "Quit" tapped, the farewell ended by a tap, "Play again" tapped.
  await quit_game(p, tap, () => p.tapClient(422, 100));
  p.assertConsoleClean('after the farewell');
  const again = await p.eval(`(() => { const r = document.getElementById('qv-again').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await p.tapClient(...again);
  // (While the page loads again its document may have no such line yet.)
  await p.until('the page to start again', async () => (await p.eval(`(() => { const e = document.getElementById('qv-ended'); return !!e && e.hidden; })()`)) &&
    (await p.pixel(320, 100)) === BLUE_BG, 10000);
  await menu_drawn(p);
  assert.equal(await first_dizu9_row(p), board, 'the stored name and time when played again');
  p.assertConsoleClean('after playing again');
  console.log('browser touch test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_touch_test');
  throw e;
} finally {
  await browser.close();
}
