// The best times in the browser's storage, in headless Chromium: two tabs of
// the page see each other's saves, their games' files kept as stored (by a
// storage event, or by the look the page takes at the stored copy after
// every wait when no event came), so that a save ranks its time into the
// table as it is stored and neither tab loses the other's; a browser that
// refuses to store anything has the page say so once, in a line of its own
// under the picture, and the game plays on for the visit.
//
//   node browser_storage_test.mjs path/to/quorvane.html path/to/quorvane_node.js
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import {
  below, dizu9_targets, file_image, file_url, first_dizu9_row, image_entry, menu_drawn, quit_game, stored_image, win_dizu9,
} from './game_page.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
// What is shown matters here, not how long: the game's pauses are shortened.
const url = file_url(page_file, '?seed=4242&no-splash&test-pause-scale=0.3');
const targets = dizu9_targets(runner);

async function win_as(p, name) {
  await p.front();
  await win_dizu9(p, targets, (x, y) => p.click(x, y));
  await p.type(name);
  await p.key('Enter');
  await menu_drawn(p);
}

const note = async (p) => {
  const bar = await below(p), line = bar.lines.find((l) => l.id === 'qv-line-storage');
  return { shown: !!line, text: line ? line.text : '', below: bar.below, lines: bar.height < 40,
           count: bar.lines.filter((l) => l.id === 'qv-line-storage').length };
};

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- Two tabs, and a third that is never told of a change.
  const a = p = await browser.openPage(url);
  await menu_drawn(a);
  const b = await browser.openPage(url);
  await menu_drawn(b);
  const deaf = await browser.openPage(url, {}, `{
    const listen = window.addEventListener;
    window.addEventListener = function(type, ...rest) { if (type !== 'storage') return listen.call(this, type, ...rest); };
  }`);
  await menu_drawn(deaf);
  assert.equal(await file_image(b), null, 'nothing stored yet');

  await win_as(a, 'Ann');
  const after_a = await stored_image(a);
  assert.equal(image_entry(after_a, 0, 1).name, 'Ann');
  // The others' files are the stored copy now, whatever tells them.
  for (const [tab, what] of [[b, 'the tab told by its storage event'], [deaf, 'the tab that looks after its waits']])
    await tab.until(what + ' to have the new file', async () => {
      const image = await file_image(tab);
      return image && image.equals(after_a);
    }, 5000);

  // The second tab's save ranks its time into the table as stored: both
  // tabs' times are kept, and the first tab's file has them too.
  p = b;
  await win_as(b, 'Bob');
  const after_b = await stored_image(b);
  const names = [image_entry(after_b, 0, 1).name, image_entry(after_b, 1, 1).name].sort();
  assert.deepEqual(names, ['Ann', 'Bob'], 'both tabs\' times');
  await a.until('the first tab to have the second tab\'s file', async () => {
    const image = await file_image(a);
    return image && image.equals(after_b);
  }, 5000);
  for (const tab of [a, b, deaf]) tab.assertConsoleClean('with three tabs');

  // ---- Storage refused: every write (a private window), or any use at all.
  for (const [what, refuse] of [
    ['writes refused', `Storage.prototype.setItem = function() { throw new DOMException('full', 'QuotaExceededError'); };`],
    ['no storage at all', `Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('no', 'SecurityError'); } });`],
  ]) {
    const fresh = await launch({ width: 1280, height: 720 });
    try {
      p = await fresh.openPage(url, {}, refuse);
      await menu_drawn(p);
      let n = await note(p);
      assert.ok(n.shown, what + ': the page says so');
      assert.match(n.text, /best times will last for this visit only/);
      assert.ok(n.below && n.lines, what + ': one line, under the picture: ' + JSON.stringify(n));
      const empty = await first_dizu9_row(p);
      await win_as(p, 'Cy');
      assert.notEqual(await first_dizu9_row(p), empty, what + ': the time is on the board for this visit');
      n = await note(p);
      assert.ok(n.shown && n.count === 1, what + ': said once');
      assert.match(n.text, /^This browser keeps nothing for this page: the best times will last for this visit only\.$/);
      await quit_game(p, (x, y) => p.click(x, y), () => p.key('Enter'));
      p.assertConsoleClean(what + ', after the farewell');
    } finally {
      await fresh.close();
    }
  }
  console.log('browser storage test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_storage_test');
  throw e;
} finally {
  await browser.close();
}
