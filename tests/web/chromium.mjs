// Headless Chromium driven over the DevTools protocol (through the pipe
// Chromium opens on file descriptors 3 and 4), with nothing but node's own
// modules: open the page, send real mouse, touch and key events, read the
// canvas, and keep what the console said.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

// A browser test without chromium skips itself: exit status 77.
// A key's virtual key code and the text it types ('' for none).
function keyCodes(k) {
  const special = { Enter: [13, '\r'], Backspace: [8, ''], Escape: [27, ''], Tab: [9, ''], ArrowLeft: [37, ''],
    ArrowUp: [38, ''], ArrowRight: [39, ''], ArrowDown: [40, ''] };
  return special[k] || [k.toUpperCase().charCodeAt(0), k];
}

export function skipWithoutChromium() {
  if (findChromium()) return;
  console.log('skipped: chromium is not installed (make test installs it)');
  process.exit(77);
}

// What the page showed when a test went wrong, for a look: NAME_failure.png.
export async function screenAtFailure(page, name) {
  const file = name + '_failure.png';
  try { await page.screenshot(file); console.log('screen at the failure: ' + file); } catch {}
}

export async function launch({ width = 1280, height = 960 } = {}) {
  const bin = findChromium();
  if (!bin) throw new Error('no chromium');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--remote-debugging-pipe', `--window-size=${width},${height}`, 'about:blank'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const proc = spawn(bin, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  proc.stdio[2].on('data', (d) => { stderr += d; });
  const toBrowser = proc.stdio[3], fromBrowser = proc.stdio[4];

  let nextId = 0;
  const pending = new Map();
  const listeners = new Set();
  let buf = Buffer.alloc(0);
  fromBrowser.on('data', (chunk) => {
    buf = Buffer.concat([buf, chunk]);
    let end;
    while ((end = buf.indexOf(0)) >= 0) {
      const msg = JSON.parse(buf.subarray(0, end).toString());
      buf = buf.subarray(end + 1);
      if (msg.id !== undefined && pending.has(msg.id)) {
        const { resolve, reject } = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error)));
        else resolve(msg.result);
      } else {
        for (const l of listeners) l(msg);
      }
    }
  });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  exited.then(() => {
    for (const { reject } of pending.values()) reject(new Error('chromium ended: ' + stderr.slice(-2000)));
    pending.clear();
  });

  function send(method, params = {}, sessionId) {
    const msg = { id: ++nextId, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      pending.set(msg.id, { resolve, reject });
      toBrowser.write(JSON.stringify(msg) + '\0');
    });
  }

  async function close() {
    try { await send('Browser.close'); } catch {}
    const timer = setTimeout(() => proc.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // One tab, its viewport exactly width x height CSS pixels (the browser's
  // unless view says otherwise: { width, height, scale, mobile, touch }, a
  // phone's screen with touch in place of the mouse). before: a script run
  // in every document the tab opens, ahead of the page's own.
  async function openPage(url, view = {}, before = null) {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const s = (method, params) => send(method, params, sessionId);
    const console = [], problems = [];
    listeners.add((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        console.push(text);
        if (['error', 'warning', 'assert'].includes(msg.params.type)) problems.push(msg.params.type + ': ' + text);
      }
      if (msg.method === 'Runtime.exceptionThrown') {
        const text = 'exception: ' + JSON.stringify(msg.params.exceptionDetails).slice(0, 500);
        console.push(text);
        problems.push(text);
      }
      if (msg.method === 'Log.entryAdded' && ['error', 'warning'].includes(msg.params.entry.level)) {
        const e = msg.params.entry;
        const text = `log ${e.level} (${e.source}): ${e.text}${e.url ? ' ' + e.url : ''}`;
        console.push(text);
        problems.push(text);
      }
    });
    await s('Runtime.enable');
    await s('Log.enable');
    await s('Page.enable');
    const page = new Page(s, console, targetId, proc.pid);
    page.problems = problems;
    await page.view({ width, height, ...view });
    if (before) await s('Page.addScriptToEvaluateOnNewDocument', { source: before });
    await s('Page.navigate', { url });
    return page;
  }

  return { send, close, openPage, pid: proc.pid };
}

export class Page {
  constructor(send, console, targetId, browserPid) {
    this.send = send;
    this.console = console;
    this.targetId = targetId;
    this.browserPid = browserPid;
  }

  // The viewport: width x height CSS pixels at scale device pixels each; a
  // phone (mobile: the page's viewport tag counts) and touch events.
  async view({ width, height, scale = 1, mobile = false, touch = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
    this.touch = touch;
  }

  // This tab in front: the browser sends input only to the tab in front.
  async front() {
    await this.send('Page.bringToFront', {});
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('page: ' + JSON.stringify(r.exceptionDetails).slice(0, 500));
    return r.result.value;
  }

  // Where page pixel (x, y) of the game's 640 x 350 page sits in the viewport.
  async clientPoint(x, y) {
    return this.eval(`(() => {
      const r = document.getElementById('qv-canvas').getBoundingClientRect();
      return [r.left + (${x} + 0.5) * r.width / 640, r.top + (${y} + 0.5) * r.height / 350];
    })()`);
  }

  async mouse(type, x, y, extra = {}) {
    await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', ...extra });
  }

  // A real click on page pixel (x, y): move there, press, hold, release.
  async click(x, y, holdMs = 120) {
    const [cx, cy] = await this.clientPoint(x, y);
    await this.mouse('mouseMoved', cx, cy, { button: 'none' });
    await sleep(60);
    await this.mouse('mousePressed', cx, cy, { clickCount: 1, buttons: 1 });
    await sleep(holdMs);
    await this.mouse('mouseReleased', cx, cy, { clickCount: 1, buttons: 0 });
  }

  // A finger's tap on page pixel (x, y): down, held, lifted.
  async tap(x, y, holdMs = 120) {
    const [cx, cy] = await this.clientPoint(x, y);
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: cx, y: cy }] });
    await sleep(holdMs);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A finger put down at the first point of the viewport (CSS pixels),
  // slid through the others, and lifted where it last was.
  async touchPath(points, stepMs = 40) {
    const [first, ...rest] = points;
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: first[0], y: first[1] }] });
    for (const [x, y] of rest) {
      await sleep(stepMs);
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    }
    await sleep(stepMs);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A tap at a point of the viewport (CSS pixels), wherever the game is.
  async tapClient(cx, cy, holdMs = 120) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: cx, y: cy }] });
    await sleep(holdMs);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // Text as a phone's keyboard commits it into the focused field: no key
  // events, only the text.
  async insertText(text) {
    await this.send('Input.insertText', { text });
  }

  async moveTo(x, y) {
    const [cx, cy] = await this.clientPoint(x, y);
    await this.mouse('mouseMoved', cx, cy, { button: 'none' });
  }

  // One key as a keyboard sends it: 'Enter', 'Backspace', an arrow or a
  // character; modifiers as the protocol counts them (8: Shift).
  async key(k, modifiers = 0) {
    await this.keyDown(k, modifiers);
    await this.keyUp(k, modifiers);
  }

  // A key going down, or (repeat) the keyboard sending it again while it
  // is held; and its release.
  async keyDown(k, modifiers = 0, repeat = false) {
    const [code, text] = keyCodes(k);
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key: k, text, modifiers,
      windowsVirtualKeyCode: code, nativeVirtualKeyCode: code, autoRepeat: repeat });
  }

  async keyUp(k, modifiers = 0) {
    const [code] = keyCodes(k);
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key: k, modifiers, windowsVirtualKeyCode: code,
      nativeVirtualKeyCode: code });
  }

  async type(text) {
    for (const ch of text) {
      await this.key(ch);
      await sleep(30);
    }
  }

  // The colour the canvas shows for page pixel (x, y) of a w x h frame, as
  // 0xRRGGBB, read at the centre of the pixel's enlarged block.
  async pixel(x, y, w = 640, h = 350) {
    return this.eval(`(() => {
      const c = document.getElementById('qv-canvas');
      if (!c) return -1;  // the page is still loading
      const kx = c.width / ${w}, ky = c.height / ${h};
      const d = c.getContext('2d').getImageData(Math.floor((${x} + 0.5) * kx), Math.floor((${y} + 0.5) * ky), 1, 1).data;
      return d[0] << 16 | d[1] << 8 | d[2];
    })()`);
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // Waits until the game waits for input with everything it drew on the
  // canvas and nothing queued for it (the page's Module.qvSettled), then
  // until check(), if given, holds as well.
  async settle(what = 'the game to wait for input', check = null, timeoutMs = 15000) {
    return this.until(what, async () => {
      if (!(await this.eval(`!!(window.Module && Module.qvSettled && Module.qvSettled())`))) return false;
      return check ? check() : true;
    }, timeoutMs);
  }

  // Fails when the console showed an error or a warning, or the page threw.
  // The tests' own many reads of the canvas make Chromium suggest another
  // kind of canvas: that one is the tests' doing, not the page's.
  assertConsoleClean(when) {
    const problems = this.problems.filter((t) => !/Multiple readback operations using getImageData/.test(t));
    if (problems.length) throw new Error(`the console was not clean ${when}:\n` + problems.join('\n'));
  }

  // Waits until check() gives a true value, or fails after timeoutMs.
  async until(what, check, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await check();
      if (v) return v;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what + '\nconsole:\n' + this.console.join('\n'));
      // Often enough that a wait ends within a frame or two of the change.
      await sleep(25);
    }
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
