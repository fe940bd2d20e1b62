// The page in headless Chromium, opened from disk and played with real
// mouse and key events: the splash, the menu with the game's own pointer,
// the keyboard's focus on the picture and Tab moving it as on any page,
// the instruction pages, a Dizu 9 board solved and the name typed, a Vuzo 10
// turn and its "Quit", the game's "Quit", the farewell and the page's word
// that the game has ended, with nothing on the console; the best times kept
// in the browser's storage across visits, a damaged copy read as an empty
// board. Checks what the canvas shows and the stored QV1.SAV image.
//
//   node browser_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import {
  BLACK, BLUE_BG, STORE_KEY, WHITE, assert_letterboxed, button_fades, dizu9_targets, file_url, first_dizu9_row,
  first_row, image_entry, menu_drawn, menu_shown, quit_game, region, saved_image, stored_image, turn_to, win_dizu9,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
// The first visit shows the splash; the others start at the menu. What is
// shown matters here, not how long: the game's pauses are shortened.
const url = file_url(page_file, '?seed=4242&test-pause-scale=0.3');
const quick_url = file_url(page_file, '?seed=4242&no-splash&test-pause-scale=0.3');

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- A first visit: nothing stored.
  p = await browser.openPage(url);
  await p.until('the splash', async () => (await p.pixel(0, 0)) === BLACK && (await p.pixel(525, 327)) === BLACK);
  await menu_drawn(p);
  // From disk the page is no app: no manifest, no service worker.
  assert.equal(await p.eval(`document.querySelector('link[rel=manifest]')`), null);

  // 4:3 letterboxed in a wide viewport, the fullscreen button in a bar.
  let { box, over } = await assert_letterboxed(p, 1280, 720);
  assert.deepEqual([box.left, box.top, box.w, box.h], [160, 0, 960, 720]);
  assert.equal(over, false, 'the fullscreen button beside the picture');
  // A tall window: bars above and below, the picture as wide as the window.
  // A 4:3 one: the button over the picture's corner fades out.
  for (const [w, h] of [[600, 900], [800, 600]]) {
    await turn_to(p, { width: w, height: h });
    ({ over } = await assert_letterboxed(p, w, h));
    if (over) await button_fades(p);
    else assert.equal(w, 600, 'room for the button above the picture');
  }
  assert.equal(over, true, 'no room beside a 4:3 picture');
  await turn_to(p, { width: 1280, height: 720 });
  const empty_dizu9_row = await first_dizu9_row(p);

  // The picture has the keyboard's focus. Tab leaves it for the page's own
  // button and Shift+Tab comes back; keys show the focus ring round the
  // picture, a click does not.
  const focused = () => p.eval(`document.activeElement.id`);
  const ring = () => p.eval(`getComputedStyle(document.getElementById('qv-canvas')).outlineStyle`);
  assert.equal(await focused(), 'qv-canvas');
  await p.key('Tab');
  assert.equal(await focused(), 'qv-fullscreen', 'Tab leaves the picture');
  await p.key('Tab', 8);
  assert.equal(await focused(), 'qv-canvas', 'Shift+Tab comes back');
  assert.equal(await ring(), 'solid', 'a focus ring for whoever moves by keys');
  await p.click(20, 20);
  assert.equal(await ring(), 'none', 'none after a click');
  assert.equal(await focused(), 'qv-canvas', 'a click gives the picture the focus');

  // The game's own pointer follows the mouse.
  await p.moveTo(40, 290);
  await p.until('the pointer at (40,290)', async () => (await p.pixel(41, 293)) === WHITE);
  await p.moveTo(60, 290);
  await p.until('the pointer to move on', async () => (await p.pixel(41, 293)) === BLUE_BG);

  // Instructions: the panel, its second screen, back to the menu.
  await p.click(455, 333);
  await p.settle('the instruction panel', async () => (await p.pixel(300, 100)) === WHITE);
  const panel = await region(p, 130, 70, 510, 250);
  await p.click(300, 200);
  await p.settle('the second screen', async () => (await region(p, 130, 70, 510, 250)) !== panel);
  await p.click(300, 200);
  await p.until('the menu after the instructions', async () => (await p.pixel(300, 100)) !== WHITE);
  assert.ok(await menu_shown(p));

  // Dizu 9: every target marked, checked, and the name typed.
  await win_dizu9(p, dizu9_targets(runner), (x, y) => p.click(x, y));
  // Typed into the page, not its text field: the keys go to the game as ever.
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
  const entry = image_entry(saved, 0, 1);
  assert.equal(entry.name, 'Ada', 'row 0, the Dizu 9 name');
  assert.ok(entry.time > 0 && entry.time < 9999, 'row 0, the Dizu 9 time: ' + entry.time);

  // Vuzo 10: ring one turns a slot; "Quit" turns the rings home and waits.
  await p.click(480, 132);
  await p.settle('the dial', async () => (await p.pixel(85, 97)) !== BLUE_BG && !(await menu_shown(p)));
  const dial = await region(p, 160, 20, 480, 280);
  await p.click(85, 97);
  // The turn is drawn step by step, and a click meanwhile is not looked at:
  // the game waits for the next press once the dial stands still.
  await p.settle('ring one to turn', async () => (await region(p, 160, 20, 480, 280)) !== dial);
  await p.click(590, 335);
  await p.settle('the solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE, 20000);
  await p.click(300, 200);
  await menu_drawn(p);

  // "Quit": the farewell, closed by a key held down; the console stays
  // clean. The page's "Play again" then has the focus, and the held key's
  // repeats do not press it (each would start a new game); a new press
  // does. Tab is the page's again.
  await p.eval(`window.qvAgain = 0; window.addEventListener('click', (e) => {
    if (e.target.id === 'qv-again') { window.qvAgain++; e.stopPropagation(); }
  }, true)`);
  await quit_game(p, (x, y) => p.click(x, y), () => p.keyDown('Enter'));
  p.assertConsoleClean('after the farewell');
  assert.equal(await focused(), 'qv-again');
  for (let n = 0; n < 3; n++) await p.keyDown('Enter', 0, true);
  await p.keyUp('Enter');
  assert.equal(await p.eval(`window.qvAgain`), 0, 'a held key does not press "Play again"');
  await p.key('Enter');
  assert.equal(await p.eval(`window.qvAgain`), 1, 'a new press does');
  await p.key('Tab');
  assert.notEqual(await focused(), 'qv-again', 'Tab moves on after the farewell');

  // ---- The next visit shows the times stored, and leaves them as they were.
  p = await browser.openPage(quick_url);
  await menu_drawn(p);
  assert.notEqual(await first_dizu9_row(p), empty_dizu9_row, 'the stored name and time are on the board');
  assert.deepEqual(await stored_image(p), saved);
  // With no splash before it the menu is drawn on an empty page: its Dari 8
  // column is as an empty board shows it.
  const empty_row = await first_row(p);

  // ---- A stored copy made elsewhere shows too.
  await p.eval(`localStorage.setItem('${STORE_KEY}', '${saved_image()}')`);
  p = await browser.openPage(quick_url);
  await menu_drawn(p);
  assert.notEqual(await first_row(p), empty_row, 'the stored name and time are on the board');

  // ---- A damaged stored copy reads as an empty board, and is left alone.
  for (const copy of [saved_image(true), 'not base64 at all!', saved_image().slice(0, 100)]) {
    await p.eval(`localStorage.setItem('${STORE_KEY}', ${JSON.stringify(copy)})`);
    p = await browser.openPage(quick_url);
    await menu_drawn(p);
    assert.equal(await first_row(p), empty_row, 'a damaged copy shows an empty board: ' + copy.slice(0, 20));
    assert.equal(await p.eval(`localStorage.getItem('${STORE_KEY}')`), copy);
    p.assertConsoleClean('at the menu');
  }
  console.log('browser test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_test');
  throw e;
} finally {
  await browser.close();
}
