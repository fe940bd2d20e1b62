// The browser build's figures: what a player's browser downloads, today
// beside the page as it was (a folder of an earlier build, if given), how
// long the page takes to set up a Dari 8 board, and the CPU that headless
// Chromium spends while the game waits (the menu, a Dizu 9 board with its
// clock running), beside what an empty page costs. Prints figures only.
//
//   node bench/web_bench.mjs [build/web] [seconds] [earlier build's page folder]
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { findChromium, launch, sleep } from '../tests/web/chromium.mjs';

const dir = process.argv[2] || 'build/web';
const seconds = Number(process.argv[3] || 10);
const before_dir = process.argv[4] || null;
const page = path.resolve(dir, 'quorvane.html');

// A page's files as a player fetches them: served (the page, its script,
// its wasm) and from disk (the page, its script, the wasm as text); a page
// of one file is both.
function sizes(folder) {
  const at = (n) => path.join(folder, n);
  const read = (n) => (fs.existsSync(at(n)) ? fs.readFileSync(at(n)) : null);
  const html = read('quorvane.html'), js = read('quorvane.js'), wasm = read('quorvane.wasm'), text = read('quorvane.wasm.js');
  const gz = (b) => (b ? zlib.gzipSync(b, { level: 9 }).length : 0);
  const len = (b) => (b ? b.length : 0);
  let wasm_bytes = len(wasm);
  if (!wasm) {  // inside the page, in base64
    const t = html.toString('latin1'), marker = 'data:application/octet-stream;base64,';
    const i = t.indexOf(marker + 'AGFzbQ');
    if (i >= 0) wasm_bytes = Buffer.from(t.slice(i + marker.length, t.indexOf('"', i + marker.length)), 'base64').length;
  }
  return {
    served: len(html) + len(js) + len(wasm), served_gz: gz(html) + gz(js) + gz(wasm),
    disk: len(html) + len(js) + (text ? len(text) : len(wasm)), wasm: wasm_bytes,
    script: len(js), page: len(html),
  };
}
const row = (label, a, b, unit = 'bytes') => console.log(
  `  ${label.padEnd(38)} ${b === undefined ? '' : String(b).padStart(9) + ' ->'} ${String(a).padStart(9)} ${unit}` +
  (b ? `  (${(100 * a / b).toFixed(0)}%)` : ''));
const now = sizes(dir), was = before_dir ? sizes(before_dir) : {};
console.log(`web build sizes${before_dir ? ` (${before_dir} -> ${dir})` : ''}`);
row('served: page + script + wasm', now.served, was.served);
row('served, gzipped', now.served_gz, was.served_gz);
row('from disk: page + script + wasm text', now.disk, was.disk);
row('the wasm itself', now.wasm, was.wasm);
row('the page (its own file)', now.page, was.page);
const runner = path.resolve(dir, '..', 'emscripten', 'quorvane_node.js');
if (fs.existsSync(runner)) console.log(`  quorvane_node.js, headless runner      ${fs.statSync(runner).size} bytes`);

if (!findChromium()) {
  console.log('no chromium: idle CPU not measured');
  process.exit(0);
}

const hz = Number(execSync('getconf CLK_TCK').toString().trim()) || 100;
// CPU ticks of a process and everything below it.
function tree_ticks(root) {
  const parent = new Map(), ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(f[1]));
    ticks.set(Number(name), Number(f[11]) + Number(f[12]));
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === root) { sum += t; break; }
  }
  return sum;
}
async function measure(label, pid) {
  const t0 = tree_ticks(pid), w0 = Date.now();
  await sleep(seconds * 1000);
  const cpu = (tree_ticks(pid) - t0) / hz, wall = (Date.now() - w0) / 1000;
  console.log(`  ${label.padEnd(34)} ${wall.toFixed(2)} s wall  ${cpu.toFixed(3)} s CPU  ${(100 * cpu / wall).toFixed(2)}% of one core`);
}

// From a click on "Dari 8" to the board on the canvas (the set-up runs its
// path search, then draws): timed in the page, from the press to the first
// frame with the first and the last hex white where the menu is blue, and
// the board's "Clear" button.
async function dari8_setup_ms(folder, runs) {
  const times = [];
  const browser = await launch({ width: 1280, height: 960 });
  try {
    for (let i = 0; i < runs; i++) {
      const p = await browser.openPage('file://' + path.resolve(folder, 'quorvane.html') + `?seed=${1000 + i}`);
      await p.until('the menu', async () => (await p.pixel(525, 327)) === 0xaaaaaa && (await p.pixel(80, 200)) === 0xffff55, 20000);
      await sleep(500);
      await p.eval(`window.qvBench = new Promise((resolve) => {
        let pressed = 0;
        addEventListener('mousedown', () => { pressed = performance.now(); }, true);
        const c = document.getElementById('qv-canvas'), g = c.getContext('2d');
        const look = () => {
          const k = c.width / 640, ky = c.height / 350;
          const at = (x, y) => { const d = g.getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * ky), 1, 1).data;
                                 return d[0] << 16 | d[1] << 8 | d[2]; };
          if (pressed && at(92, 45) === 0xffffff && at(527, 244) === 0xffffff && at(300, 330) === 0xaaaaaa)
            resolve(performance.now() - pressed);
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }); 1`);
      await p.click(160, 132);
      times.push(await p.eval(`window.qvBench`));
    }
  } finally {
    await browser.close();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}
{
  const runs = 5;
  console.log(`Dari 8 set-up in the page, from the press to the board (median of ${runs}; press held 120 ms)`);
  const now_ms = await dari8_setup_ms(dir, runs);
  const was_ms = before_dir ? await dari8_setup_ms(before_dir, runs) : undefined;
  row('click to board', Math.round(now_ms), was_ms === undefined ? undefined : Math.round(was_ms), 'ms');
}

console.log(`idle CPU in headless Chromium, all its processes (${seconds} s each)`);
{
  const browser = await launch({ width: 1280, height: 960 });
  const p = await browser.openPage('about:blank');
  await sleep(2000);
  await measure('an empty page, for comparison', browser.pid);
  await browser.close();
}
{
  const browser = await launch({ width: 1280, height: 960 });
  const p = await browser.openPage('file://' + page + '?seed=1');
  await sleep(5000);  // the splash, then the menu
  await measure('the opening menu', browser.pid);
  await p.click(320, 132);  // Dizu 9
  await sleep(2000);
  await measure('a Dizu 9 board, clock running', browser.pid);
  await browser.close();
}
