// The page served by a plain static web server on the loopback address, in
// headless Chromium: the app manifest (name, icons for a phone's home
// screen, display, orientation), the wasm fetched as a file of its own, the
// service worker registered and keeping the page; then with the server
// gone and the network cut off, a reload still reaches the menu, and the
// game ends cleanly.
//
//   node browser_served_test.mjs path/to/site/quorvane.html
// Exit status 77 (skipped) when there is no chromium.
import assert from 'node:assert/strict';
import path from 'node:path';
import { launch, screenAtFailure, skipWithoutChromium } from './chromium.mjs';
import { menu_drawn, quit_game } from './game_page.mjs';
import { serve } from './static_host.mjs';

const page_file = process.argv[2];
skipWithoutChromium();
const host = await serve(path.dirname(path.resolve(page_file)));
const base = host.base;
const served = host.names;

const browser = await launch({ width: 1280, height: 720 });
let p;
try {
  p = await browser.openPage(base + 'quorvane.html?seed=4242&no-splash');
  await menu_drawn(p);

  // The manifest: installable, on the whole screen, landscape, our icons.
  const manifest = await p.eval(`(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const i of m.icons) {
      const r = await fetch(new URL(i.src, link.href));
      icons.push({ sizes: i.sizes, type: i.type, purpose: i.purpose || 'any', ok: r.ok, got: r.headers.get('content-type') });
    }
    return { name: m.name, display: m.display, orientation: m.orientation, start: m.start_url, icons };
  })()`);
  assert.equal(manifest.name, 'Quorvane');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
  assert.equal(manifest.orientation, 'landscape');
  assert.equal(manifest.start, 'quorvane.html');
  // A phone's home screen wants 192 and 512 pixels, and a maskable icon.
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
    assert.ok(manifest.icons.some((i) => i.sizes === size && i.type === 'image/png' && i.purpose === purpose),
      `a ${size} icon, ${purpose}: ${JSON.stringify(manifest.icons)}`);
  for (const i of manifest.icons) assert.ok(i.ok && i.got === i.type, `icon ${i.sizes}: ${JSON.stringify(i)}`);

  // The wasm came as a file of its own, not the text copy for disk.
  assert.ok(served().includes('quorvane.wasm'), 'the wasm fetched: ' + served().join(' '));
  assert.ok(!served().includes('quorvane.wasm.js'), 'not the copy for disk');

  // The service worker keeps the page: it controls it once installed.
  await p.until('the service worker to control the page', () => p.eval(`!!navigator.serviceWorker.controller`), 15000);
  const kept = await p.eval(`(async () => {
    const names = [];
    for (const key of await caches.keys()) for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname);
    return names;
  })()`);
  for (const name of ['/quorvane.html', '/quorvane.js', '/quorvane.wasm', '/quorvane.webmanifest'])
    assert.ok(kept.includes(name), `${name} kept: ${kept.join(' ')}`);

  // No server, no network: a reload still plays.
  await host.close();
  await p.send('Network.enable', {});
  await p.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  assert.equal(await p.eval(`fetch('${base}quorvane.html?no-cache=' + Math.random(), { cache: 'no-store' }).then(() => 'fetched', () => 'offline')`),
    'fetched', 'the worker answers for the page even offline');
  const said = p.problems.length;
  assert.equal(await p.eval(`fetch('${base}not-kept.txt').then(() => 'fetched', () => 'offline')`), 'offline', 'nothing else comes');
  // That failed fetch was the test's own: off the console's record.
  assert.ok(p.problems.slice(said).every((t) => t.includes('not-kept.txt')), p.problems.slice(said).join('\n'));
  p.problems.splice(said);
  const before = served().length;
  await p.send('Page.reload', {});
  await menu_drawn(p);
  assert.equal(served().length, before, 'nothing reached the server');
  await quit_game(p, (x, y) => p.click(x, y), () => p.key('Enter'));
  p.assertConsoleClean('after the farewell');
  console.log('browser served test passed');
} catch (e) {
  await screenAtFailure(p, 'browser_served_test');
  throw e;
} finally {
  await browser.close();
  await host.close();
}
