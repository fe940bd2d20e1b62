// The page's figures for phone players, each beside an earlier build's
// (a folder of its site and of its source, if given), in headless Chromium:
// - what the first visit downloads from hosts that send no caching headers,
//   "no-cache" or "max-age=600" (the goal: each file once);
// - after a deploy, on a host that lets browsers keep files ten minutes,
//   the visit that first plays the new build (the goal: the second);
// - from the name entry's Enter to the menu's frame, after a word of 17
//   characters committed at once and after a short name (the goal: under
//   100 ms);
// - on a phone's screen, from a finger's lift on a Dizu 9 square to the
//   frame with the square marked (the goal: within 16 ms), and with the
//   loupe, from the touch to the loupe's first frame.
// Prints figures only.
//
//   node bench/phone_bench.mjs SITE RUNNER [EARLIER_SITE EARLIER_SOURCE]
// PHONE_BENCH=visit,deploy,name,tap (the default) chooses the figures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium, launch, sleep } from '../tests/web/chromium.mjs';
import { MARKED, beside, dizu9_targets, file_url, menu_drawn, open_dizu9, square, win_dizu9 } from '../tests/web/game_page.mjs';
import { serve } from '../tests/web/static_host.mjs';

const [site, runner, earlier_site, earlier_source] = process.argv.slice(2);
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
if (!findChromium()) {
  console.log('no chromium: the page\'s phone figures not measured');
  process.exit(0);
}
const builds = [{ label: 'now', site, source }];
if (earlier_site && earlier_source) builds.unshift({ label: 'before', site: earlier_site, source: earlier_source });
const parts = (process.env.PHONE_BENCH || 'visit,deploy,name,tap').split(',');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-phone-bench-'));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const ms = (all) => {
  const v = all.filter((t) => t >= 0), lost = all.length - v.length;
  if (!v.length) return `none within the limit (${all.length})`;
  return `median ${median(v).toFixed(1)} ms, range ${Math.min(...v).toFixed(1)} to ${Math.max(...v).toFixed(1)} ms (${v.length}` +
    (lost ? `, ${lost} more never` : '') + ')';
};
const row = (label, text) => console.log(`  ${label.padEnd(50)} ${text}`);

// Times from an event to the first frame the page draws on a canvas that
// passes a check, kept in the page: qvTime(event, canvas id, check, limit)
// gives the milliseconds, or -1 when no such frame came within the limit.
const TIMER = `(() => {
  const watchers = [];
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function(...args) {
    const r = draw.apply(this, args);
    for (const w of [...watchers]) w(this.canvas);
    return r;
  };
  window.qvTime = (event, id, check, limit = 5000) => new Promise((resolve) => {
    let from = 0;
    addEventListener(event, () => { from = performance.now(); }, { capture: true, once: true });
    const done = (v) => {
      const i = watchers.indexOf(watch);
      if (i < 0) return;
      watchers.splice(i, 1);
      resolve(v);
    };
    const watch = (canvas) => { if (from && canvas.id === id && check(canvas)) done(performance.now() - from); };
    watchers.push(watch);
    setTimeout(() => done(-1), limit);
  });
  // Page pixel (x, y) of the game's canvas, as 0xRRGGBB.
  window.qvPixel = (c, x, y) => {
    const d = c.getContext('2d').getImageData(Math.floor((x + 0.5) * c.width / 640), Math.floor((y + 0.5) * c.height / 350), 1, 1).data;
    return d[0] << 16 | d[1] << 8 | d[2];
  };
})();`;

// ---- The first visit, by what the host says about caching.
const FIRST_VISIT_HOSTS = [['no caching headers', {}], ['Cache-Control: no-cache', { 'Cache-Control': 'no-cache' }],
  ['Cache-Control: max-age=600', { 'Cache-Control': 'max-age=600' }]];
async function first_visit(folder, headers) {
  const host = await serve(folder, headers);
  const browser = await launch({ width: 1280, height: 720 });
  try {
    const p = await browser.openPage(host.base + 'quorvane.html');
    await menu_drawn(p, 30000);
    await p.until('the worker to keep the page', () => p.eval(`(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(navigator.serviceWorker.controller && reg && !reg.installing);
    })()`), 30000);
    await sleep(500);
    const names = host.served.map((s) => s.name);
    return { requests: names.length, bytes: host.served.reduce((n, s) => n + s.bytes, 0),
             twice: [...new Set(names.filter((n, i) => names.indexOf(n) !== i))] };
  } finally {
    await browser.close();
    await host.close();
  }
}
if (parts.includes('visit')) console.log('the first visit, served, until the worker keeps the page');
for (const [label, headers] of parts.includes('visit') ? FIRST_VISIT_HOSTS : []) {
  for (const b of builds) {
    const v = await first_visit(b.site, headers);
    row(`${b.label}, ${label}`, `${v.requests} requests, ${v.bytes} bytes, ` +
      (v.twice.length ? `fetched twice: ${v.twice.join(' ')}` : 'each file once'));
  }
}

// ---- A deploy: which visit after it plays the new build. Between visits
// the worker is given time (up to 40 s) to install and take over.
function next_build(b, dir) {
  fs.cpSync(b.site, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'quorvane.js'), `\nwindow.qvScriptOf = 'next';\n`);
  const web = path.join(b.source, 'platform/web');
  execFileSync(process.execPath, [path.join(web, 'finish_site.mjs'), dir, path.join(web, 'service_worker.js'),
    path.join(web, 'quorvane.webmanifest'), '1.1']);
}
async function visits_to_new_build(b) {
  const hosted = path.join(work, `hosted-${b.label}`), next = path.join(work, `next-${b.label}`);
  fs.cpSync(b.site, hosted, { recursive: true });
  next_build(b, next);
  const host = await serve(hosted, { 'Cache-Control': 'max-age=600' });
  const browser = await launch({ width: 1280, height: 720 });
  // The browser looks for a new worker at each visit; here it is awaited,
  // and then its install and its taking over.
  const settled = async (p) => {
    await p.eval(`navigator.serviceWorker.getRegistration().then((reg) => reg && reg.update()).catch(() => {})`);
    await p.until('the worker to settle', () => p.eval(`(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(navigator.serviceWorker.controller && reg && !reg.installing && !reg.waiting);
    })()`), 40000).catch(() => {});
  };
  try {
    const p = await browser.openPage(host.base + 'quorvane.html?no-splash');
    await menu_drawn(p, 30000);
    await settled(p);
    fs.cpSync(next, hosted, { recursive: true });
    for (let visit = 1; visit <= 5; visit++) {
      await p.send('Page.reload', {});
      await menu_drawn(p, 30000);
      if (await p.eval(`window.qvScriptOf === 'next'`)) return `the ${['', 'first', 'second', 'third', 'fourth', 'fifth'][visit]} visit`;
      await settled(p);
    }
    return 'not in five visits';
  } finally {
    await browser.close();
    await host.close();
  }
}
if (parts.includes('deploy')) {
  console.log('a deploy, on a host that lets browsers keep files 10 minutes: the new build first played');
  for (const b of builds) row(b.label, await visits_to_new_build(b));
}

// ---- The name entry: from Enter to the menu's frame.
const RUNS = 5;
async function enter_to_menu(b) {
  const targets = dizu9_targets(runner);
  const long = [], short = [];
  const browser = await launch({ width: 1280, height: 720 });
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const [typed, out] of [['Bartholomewsonian', long], ['Ada', short]]) {
        const p = await browser.openPage(file_url(path.join(b.site, 'quorvane.html'), '?seed=4242&no-splash'), {}, TIMER);
        await p.eval(`localStorage.clear()`);
        await p.send('Page.reload', {});
        await menu_drawn(p);
        await win_dizu9(p, targets, (x, y) => p.click(x, y));
        await p.insertText(typed);
        await sleep(300);
        await p.eval(`window.qvTimed = qvTime('keydown', 'qv-canvas', (c) => qvPixel(c, 160, 155) === 0xffff55, 30000); 1`);
        await p.key('Enter');
        out.push(await p.eval(`window.qvTimed`));
        await p.send('Target.closeTarget', { targetId: p.targetId });
      }
    }
  } finally {
    await browser.close();
  }
  return { long, short };
}
if (parts.includes('name')) console.log(`the name entry in the page: Enter to the menu's frame (${RUNS} runs each)`);
for (const b of parts.includes('name') ? builds : []) {
  const { long, short } = await enter_to_menu(b);
  row(`${b.label}, after 17 characters committed at once`, ms(long));
  row(`${b.label}, after a short name`, ms(short));
}

// ---- A finger on Dizu 9 squares, on a phone's screen.
async function taps(b) {
  const targets = dizu9_targets(runner).slice(0, 8);
  const lift = [], loupe = [];
  const browser = await launch({ width: 390, height: 844 });
  try {
    const p = await browser.openPage(file_url(path.join(b.site, 'quorvane.html'), '?seed=4242&no-splash'),
      { width: 390, height: 844, scale: 3, mobile: true, touch: true }, TIMER);
    await menu_drawn(p);
    await open_dizu9(p, (x, y) => p.tap(x, y));
    for (const [c, r] of targets) {
      const [x, y] = await p.clientPoint(...square(c, r));
      const [bx, by] = beside(c, r);
      await p.eval(`window.qvLifted = qvTime('pointerup', 'qv-canvas', (c) => qvPixel(c, ${bx}, ${by}) === ${MARKED});
        window.qvShown = qvTime('pointerdown', 'qv-loupe', () => true, 500); 1`);
      await p.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      const down = await p.eval(`window.qvShown`);
      if (down >= 0) loupe.push(down);
      await sleep(80);
      await p.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      lift.push(await p.eval(`window.qvLifted`));
      await p.settle('the square marked');
    }
  } finally {
    await browser.close();
  }
  return { lift, loupe };
}
if (parts.includes('tap')) console.log('a finger on Dizu 9 squares, 390 x 844 (the game\'s frame as the page draws it)');
for (const b of parts.includes('tap') ? builds : []) {
  const { lift, loupe } = await taps(b);
  row(`${b.label}, lift to the square marked`, ms(lift));
  row(`${b.label}, touch to the loupe`, loupe.length ? ms(loupe) : 'no loupe');
}
fs.rmSync(work, { recursive: true, force: true });
