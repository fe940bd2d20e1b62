// A whole phone run, in headless Chromium with a phone's screen (390 x 844
// CSS pixels at 3 device pixels each, or turned, 844 x 390) and touch in
// place of the mouse: each puzzle won by a finger aiming through the loupe
// at the board (every hexagon of Dari 8's cheapest path, every Dizu 9
// target, Vuzo 10's rings turned home) and tapping the buttons below it;
// each name typed as a phone's keyboard commits text, ended by its Done
// key; the three times and names stored; the console clean.
//
//   node browser_phone_test.mjs path/to/quorvane.html path/to/quorvane_node.js portrait|landscape
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import {
  aim_tap, dari8_path, dizu9_targets, file_url, image_entry, menu_drawn, stored_image, vuzo10_offsets, win_dari8,
  win_dizu9, win_vuzo10,
} from './game_page.mjs';

const [page_file, runner, turned] = process.argv.slice(2);
skipWithoutChromium();
const SEED = 4242;
// What is shown matters here, not how long: the game's pauses are shortened.
const url = file_url(page_file, `?seed=${SEED}&no-splash&test-pause-scale=0.3`);
const view = turned === 'landscape' ? { width: 844, height: 390 } : { width: 390, height: 844 };

// Each puzzle as the first one after start-up, whose board the headless
// runner deals alike for the seed; its column of the best times; a name.
const games = [
  { name: 'Dari 8', column: 0, player: 'Hexa', win: (p, aim, tap) => win_dari8(p, dari8_path(runner, SEED), aim, tap) },
  { name: 'Dizu 9', column: 1, player: 'Nina', win: (p, aim, tap) => win_dizu9(p, dizu9_targets(runner, SEED), aim, tap) },
  { name: 'Vuzo 10', column: 2, player: 'Ringo', win: (p, aim, tap) => win_vuzo10(p, vuzo10_offsets(runner, SEED), aim, tap) },
];

const browser = await launch(view);
let p;
try {
  p = await browser.openPage(url, { ...view, scale: 3, mobile: true, touch: true });
  const aim = (x, y) => aim_tap(p, x, y), tap = (x, y) => p.tap(x, y);
  for (const game of games) {
    if (game !== games[0]) await p.send('Page.reload', {});
    await menu_drawn(p);
    await game.win(p, aim, tap);
    // A picked suggestion, committed whole, then the keyboard's Done.
    await p.insertText(game.player);
    await p.key('Enter');
    await menu_drawn(p);
    const entry = image_entry(await stored_image(p), 0, game.column);
    assert.equal(entry.name, game.player, `${game.name}: the name stored`);
    assert.ok(entry.time > 0 && entry.time < 9999, `${game.name}: the time stored: ${entry.time}`);
    p.assertConsoleClean(`after ${game.name}`);
  }
  console.log(`browser phone test (${turned}) passed`);
} catch (e) {
  await screenAtFailure(p, `browser_phone_test_${turned}`);
  throw e;
} finally {
  await browser.close();
}
