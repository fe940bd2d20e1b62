// The browser build's figures: its file sizes, and the CPU that headless
// Chromium spends while the game waits (the menu, a Dizu 9 board with its
// clock running), beside what an empty page costs. Prints figures only.
//
//   node bench/web_bench.mjs [build/web] [seconds]
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { findChromium, launch, sleep } from '../tests/web/chromium.mjs';

const dir = process.argv[2] || 'build/web';
const seconds = Number(process.argv[3] || 10);
const page = path.resolve(dir, 'quorvane.html');

const kb = (n) => (n / 1024).toFixed(1).padStart(7) + ' KB';
const html = fs.readFileSync(page);
const text = html.toString('latin1');
const marker = 'data:application/octet-stream;base64,';
let wasm = 0, base64 = 0;
const at = text.indexOf(marker + 'AGFzbQ');  // the wasm's magic number, in base64
if (at >= 0) {
  const end = text.indexOf('"', at + marker.length);
  const b64 = text.slice(at + marker.length, end);
  base64 = b64.length;
  wasm = Buffer.from(b64, 'base64').length;
}
console.log('web build sizes');
console.log(`  quorvane.html, everything in one file ${kb(html.length)}  (gzip ${kb(zlib.gzipSync(html).length).trim()})`);
console.log(`    of which the wasm (base64 inside)   ${kb(wasm)}  (${kb(base64).trim()} as base64)`);
console.log(`    the script, page and splash          ${kb(html.length - base64)}`);
const runner = path.resolve(dir, 'quorvane_node.js');
if (fs.existsSync(runner)) console.log(`  quorvane_node.js, headless runner    ${kb(fs.statSync(runner).size)}`);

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
