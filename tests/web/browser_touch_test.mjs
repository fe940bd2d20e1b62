// The page on a phone: headless Chromium with a phone's screen (390 x 844
// CSS pixels at 3 device pixels each, then turned to 844 x 390) and touch
// in place of the mouse. The picture letterboxed, crisp and still under the
// fingers; the instruction pages and a Dizu 9 board won by taps alone; the
// name typed through the page's text field as a phone's keyboard commits
// text, a closed keyboard brought back by a tap, Enter; the time on the
// board after a reload; turned to landscape, Dari 8 and Vuzo 10 played and
// given up by taps; the farewell ended by a tap and "Play again" tapped;
// the console clean.
//
//   node browser_touch_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import {
  BLUE_BG, GREY, MARKED, WHITE, assert_letterboxed, dizu9_targets, file_url, first_dizu9_row, image_entry, menu_drawn, menu_shown, quit_game,
  region, stored_image, turn_to, win_dizu9,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
// What is shown matters here, not how long: the game's pauses are shortened.
const url = file_url(page_file, '?seed=4242&no-splash&test-pause-scale=0.3');
const PORTRAIT = { width: 390, height: 844, scale: 3, mobile: true, touch: true };
const LANDSCAPE = { width: 844, height: 390, scale: 3, mobile: true, touch: true };

const focused_field = (p) => p.eval(`document.activeElement && document.activeElement.id`);

const browser = await launch({ width: 390, height: 844 });
let p;
try {
  p = await browser.openPage(url, PORTRAIT);
  await menu_drawn(p);
  const tap = (x, y) => p.tap(x, y);

  // Both ways up: letterboxed, crisp, the fullscreen button in a bar.
  for (const view of [PORTRAIT, LANDSCAPE, PORTRAIT]) {
    await turn_to(p, view);
    const { over } = await assert_letterboxed(p, view.width, view.height, view.scale);
    assert.equal(over, false, `the fullscreen button off the picture at ${view.width} x ${view.height}`);
  }
  // The page cannot be zoomed: its viewport says so, and the game's stage
  // takes every touch itself.
  assert.match(await p.eval(`document.querySelector('meta[name=viewport]').content`), /user-scalable=no/);
  const empty_dizu9_row = await first_dizu9_row(p);

  // A tap on "Instructions" and one more on each page: back at the menu.
  await tap(455, 333);
  await p.settle('the instruction panel', async () => (await p.pixel(300, 100)) === WHITE);
  const panel = await region(p, 130, 70, 510, 250);
  await tap(300, 200);
  await p.settle('the second instruction page', async () => (await region(p, 130, 70, 510, 250)) !== panel);
  await tap(300, 200);
  await p.settle('the menu after the instructions', async () => (await p.pixel(300, 100)) !== WHITE && (await menu_shown(p)));

  // Dizu 9 by taps alone, up to the name entry: the text field has the
  // focus (a phone shows its keyboard), and is made for a name.
  await win_dizu9(p, dizu9_targets(runner), tap);
  await p.until('the text field to take the focus', async () => (await focused_field(p)) === 'qv-text', 3000);
  const field = await p.eval(`(() => { const t = document.getElementById('qv-text');
    return [t.enterKeyHint, t.autocapitalize, t.getAttribute('autocorrect'), t.spellcheck, t.autocomplete]; })()`);
  assert.deepEqual(field, ['done', 'none', 'off', false, 'off']);  // 'none' is how 'off' reads

  // The player closes the keyboard; a tap on the entry screen brings it back.
  await p.eval(`document.getElementById('qv-text').blur()`);
  assert.notEqual(await focused_field(p), 'qv-text');
  await tap(320, 250);
  assert.equal(await focused_field(p), 'qv-text', 'a tap gives the text field the focus again');

  // Text as a phone commits it, a Backspace, more text, Enter: "Ada".
  await p.insertText('Adx');
  await p.key('Backspace');
  await p.insertText('a');
  await p.settle('the name typed');
  await p.key('Enter');
  await menu_drawn(p);
  assert.notEqual(await focused_field(p), 'qv-text', 'the text field gives up the focus after the entry');
  const saved = await stored_image(p);
  assert.ok(saved, 'the best times are stored');
  const entry = image_entry(saved, 0, 1);
  assert.equal(entry.name, 'Ada', 'row 0, the Dizu 9 name');
  assert.ok(entry.time > 0 && entry.time < 9999, 'row 0, the Dizu 9 time: ' + entry.time);
  const board = await first_dizu9_row(p);
  assert.notEqual(board, empty_dizu9_row, 'the new time is on the board');

  // After a reload the board shows it still.
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(await first_dizu9_row(p), board, 'the stored name and time after a reload');

  // Turned to landscape: Dari 8 and Vuzo 10 by taps, each given up with
  // "Quit", its solution shown, a tap back to the menu.
  await turn_to(p, LANDSCAPE);
  await tap(160, 132);
  await p.settle('the Dari 8 board', async () => (await p.pixel(92, 45)) === WHITE && (await p.pixel(300, 330)) === GREY);
  await tap(92, 45);
  // Beside the tap: the pointer's tip is on it.
  await p.settle('the hex selected', async () => (await p.pixel(89, 42)) === MARKED);
  await tap(590, 335);
  await p.settle('the Dari 8 solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE);
  await tap(300, 200);
  await menu_drawn(p);
  await tap(480, 132);
  await p.settle('the dial', async () => (await p.pixel(85, 97)) !== BLUE_BG && !(await menu_shown(p)));
  const dial = await region(p, 160, 20, 480, 280);
  await tap(85, 97);
  await p.settle('ring one to turn', async () => (await region(p, 160, 20, 480, 280)) !== dial);
  await tap(590, 335);
  await p.settle('the Vuzo 10 solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE, 20000);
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
