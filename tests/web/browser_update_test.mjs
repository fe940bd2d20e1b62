// New builds reaching a returning player, in headless Chromium, from a
// host that lets browsers keep every file for ten minutes (as many do):
// - the first visit downloads each file once, and not the desktop's small
//   icons: the service worker keeps what the page already loaded;
// - a deploy caught half done (the new worker, the old files) installs
//   nothing: the build before plays on;
// - after a deploy, the next visit still plays the build it has, while the
//   new one installs, fetched past the browser's cache (only what changed),
//   and takes over; the visit after plays it and says once, under the
//   picture, "Updated to" the game's version; the one after says nothing;
// - a build deployed while a puzzle is being played waits until the
//   puzzle is over: the page is never reloaded or taken over meanwhile.
//
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import { WHITE, below, mark_square, menu_drawn, open_dizu9 } from './game_page.mjs';
import { serve } from './static_host.mjs';

const page_file = process.argv[2];
const runner = process.argv[3];
skipWithoutChromium();
const site = path.dirname(path.resolve(page_file));
const web_source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../platform/web');
// "quorvane 1.1": the version the page must name.
const version = execFileSync(process.execPath, [runner, '--version']).toString().split('\n')[0].trim().split(' ').pop();

// The build as deployed, and two more: the same site with its page and
// script changed, finished again as the build finishes it.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-update-'));
const hosted = path.join(work, 'hosted');
fs.cpSync(site, hosted, { recursive: true });
function next_build(name) {
  const dir = path.join(work, name);
  fs.cpSync(site, dir, { recursive: true });
  const html = fs.readFileSync(path.join(dir, 'quorvane.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'quorvane.html'), html.replace('<head>', `<head>\n<meta name="qv-build" content="${name}">`));
  fs.appendFileSync(path.join(dir, 'quorvane.js'), `\nwindow.qvScriptOf = '${name}';\n`);
  execFileSync(process.execPath, [path.join(web_source, 'finish_site.mjs'), dir, path.join(web_source, 'service_worker.js'),
    path.join(web_source, 'quorvane.webmanifest'), version]);
  return dir;
}
const second = next_build('second'), third = next_build('third');

const host = await serve(hosted, { 'Cache-Control': 'max-age=600' });
const url = host.base + 'quorvane.html';
// Which build the page plays: its page and its script.
const build_shown = (p) => p.eval(`(() => { const m = document.querySelector('meta[name=qv-build]');
  return (m ? m.content : 'first') + '/' + (window.qvScriptOf || 'first'); })()`);
const updated_line = async (p) => (await below(p)).lines.filter((l) => l.id === 'qv-line-updated').map((l) => l.text);
// Requests for a file since `from`, by name.
const fetched = (from) => {
  const n = {};
  for (const { name } of host.served.slice(from)) n[name] = (n[name] || 0) + 1;
  return n;
};
// The worker's state: the builds kept, and whether a new one waits.
const workers = (p) => p.eval(`(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return { kept: (await caches.keys()).length, waiting: !!(reg && reg.waiting), installing: !!(reg && reg.installing),
           active: !!(reg && reg.active && reg.active.state === 'activated'), controlled: !!navigator.serviceWorker.controller };
})()`);
// A new build has taken over: the old one is gone. (A browser lets the
// worker it replaces finish what it is doing first, which can take a while.)
const taken_over = (p) => p.until('the new build to take over', async () => {
  const w = await workers(p);
  return w.kept === 1 && !w.waiting && !w.installing && w.active;
}, 60000);

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  // ---- The first visit: each file once.
  p = await browser.openPage(url);
  await menu_drawn(p);
  await p.until('the worker to keep the page', async () => (await workers(p)).controlled, 15000);
  await taken_over(p);
  const first = fetched(0);
  for (const [name, n] of Object.entries(first)) assert.equal(n, 1, `${name} fetched ${n} times: ${JSON.stringify(first)}`);
  for (const name of ['quorvane.html', 'quorvane.js', 'quorvane.wasm', 'sw.js', 'icons/quorvane-maskable-512.png'])
    assert.ok(first[name], `${name} fetched: ${JSON.stringify(first)}`);
  assert.ok(!Object.keys(first).some((n) => /\/(16x16|22x22|24x24)\//.test(n)), 'no icon of the desktop\'s smallest');
  assert.deepEqual(await updated_line(p), [], 'nothing to tell on a first visit');
  assert.equal(await build_shown(p), 'first/first');

  // ---- A deploy caught half done (the worker first, the rest still the
  // build before): the new build does not install, the page plays on.
  fs.copyFileSync(path.join(second, 'sw.js'), path.join(hosted, 'sw.js'));
  const from = host.served.length;
  await p.send('Page.reload', {});
  await menu_drawn(p);
  await p.until('the half deploy to be tried', async () => fetched(from)['quorvane.js'], 15000);
  await p.until('the install to fail', async () => {
    const w = await workers(p);
    return !w.installing && !w.waiting && w.kept === 1;
  }, 15000);
  assert.equal(await build_shown(p), 'first/first');

  // ---- The rest of the deploy: the next visit plays the build it has; the
  // new one installs past the browser's cache (only what changed) and
  // takes over.
  fs.cpSync(second, hosted, { recursive: true });
  const deployed_at = host.served.length;
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(await build_shown(p), 'first/first', 'the visit after the deploy still plays its build');
  await p.until('the new build to install', async () => fetched(deployed_at)['quorvane.html'], 15000);
  await taken_over(p);
  const update = fetched(deployed_at);
  for (const name of ['quorvane.html', 'quorvane.js', 'sw.js']) assert.ok(update[name], `${name} fetched anew: ${JSON.stringify(update)}`);
  assert.ok(!update['quorvane.wasm'], `the unchanged wasm was not: ${JSON.stringify(update)}`);
  assert.equal(await build_shown(p), 'first/first', 'still the same visit');

  // ---- The visit after: the new build, said once.
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(await build_shown(p), 'second/second');
  assert.deepEqual(await updated_line(p), [`Updated to ${version}`]);
  assert.ok((await below(p)).below, 'under the picture');
  p.assertConsoleClean('after the update');

  // ---- A build deployed in the middle of a puzzle waits for its end.
  await open_dizu9(p, (x, y) => p.click(x, y));
  fs.cpSync(third, hosted, { recursive: true });
  await p.eval(`window.qvSameVisit = true; navigator.serviceWorker.getRegistration().then((reg) => reg.update())`);
  await p.until('the third build to be installed', async () => (await workers(p)).waiting, 20000);
  await mark_square(p, [2, 3], (x, y) => p.click(x, y));
  let w = await workers(p);
  assert.ok(w.waiting && w.kept === 2, `the new build waits while the puzzle goes on: ${JSON.stringify(w)}`);
  assert.equal(await p.eval(`window.qvSameVisit === true`), true, 'the page is not reloaded');
  await p.click(590, 335);  // "Quit": the solution, then back to the menu
  await p.settle('the solution and its prompt', async () => (await p.pixel(240, 300)) === WHITE, 10000);
  await p.click(300, 200);
  await menu_drawn(p);
  await taken_over(p);
  assert.equal(await build_shown(p), 'second/second', 'still the same visit');
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(await build_shown(p), 'third/third');
  assert.deepEqual(await updated_line(p), [`Updated to ${version}`]);
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.deepEqual(await updated_line(p), [], 'said once only');
  p.assertConsoleClean('on the visit after');
  console.log('browser update test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_update_test');
  throw e;
} finally {
  await browser.close();
  await host.close();
  fs.rmSync(work, { recursive: true, force: true });
}
