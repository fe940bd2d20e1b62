// The page's side of the web backend: the canvas, the mouse and keyboard
// turned into the game's events, the browser's clock, the best-times file
// kept in local storage, and the end of the game.
mergeInto(LibraryManager.library, {
  $QV__deps: ['$FS'],
  $QV: {
    stage: null, canvas: null, ctx: null,
    source: null, sctx: null,        // the frame at its own size
    pageW: 640, pageH: 350,          // the mouse's page
    events: [], wake: null, timer: 0,
    storeKey: 'quorvane.QV1.SAV',
    storedText: null,

    push: function(kind, a, b) {
      QV.events.push([kind, a, b]);
      if (QV.wake) {
        var w = QV.wake;
        QV.wake = null;
        clearTimeout(QV.timer);
        Promise.resolve().then(w);  // resume the game once this handler is done
      }
    },

    // The largest 4:3 box in the stage, drawn at a whole multiple of the
    // frame with nearest neighbour; the browser then only shrinks it a
    // little to the box, so pixels stay crisp at any size.
    layout: function() {
      if (!QV.canvas) return;
      var sw = QV.stage.clientWidth, sh = QV.stage.clientHeight;
      var w = sw, h = Math.floor(sw * 3 / 4);
      if (h > sh) { h = sh; w = Math.floor(sh * 4 / 3); }
      w = Math.max(w, 1); h = Math.max(h, 1);
      QV.canvas.style.width = w + 'px';
      QV.canvas.style.height = h + 'px';
      QV.canvas.style.left = Math.floor((sw - w) / 2) + 'px';
      QV.canvas.style.top = Math.floor((sh - h) / 2) + 'px';
      var dpr = window.devicePixelRatio || 1;
      var kx = Math.min(8, Math.max(1, Math.ceil(w * dpr / QV.source.width)));
      var ky = Math.min(8, Math.max(1, Math.ceil(h * dpr / QV.source.height)));
      if (QV.canvas.width !== QV.source.width * kx) QV.canvas.width = QV.source.width * kx;
      if (QV.canvas.height !== QV.source.height * ky) QV.canvas.height = QV.source.height * ky;
      QV.draw();
    },

    draw: function() {
      QV.ctx.imageSmoothingEnabled = false;
      QV.ctx.drawImage(QV.source, 0, 0, QV.canvas.width, QV.canvas.height);
    },

    // A client point to a page pixel; the bars map to the nearest edge.
    pagePoint: function(ev) {
      var r = QV.canvas.getBoundingClientRect();
      var x = Math.floor((ev.clientX - r.left) * QV.pageW / r.width);
      var y = Math.floor((ev.clientY - r.top) * QV.pageH / r.height);
      return [Math.min(QV.pageW - 1, Math.max(0, x)), Math.min(QV.pageH - 1, Math.max(0, y))];
    },

    // The second codes of keys that come as 0 followed by a code.
    extended: {
      ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
      PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
      F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68
    },
    plain: { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 },

    onKey: function(ev) {
      // Shortcuts with Ctrl, Alt or Meta belong to the browser.
      // DEPARTURE: keys with Ctrl, Alt or the system key are the browser's (DEPARTURES.md, In a browser).
      if (ev.ctrlKey || ev.altKey || ev.metaKey) return;
      var code = 0, ext = false;
      if (QV.plain[ev.key] !== undefined) code = QV.plain[ev.key];
      else if (QV.extended[ev.key] !== undefined) { code = QV.extended[ev.key]; ext = true; }
      else if (ev.key.length === 1 && ev.key.charCodeAt(0) >= 32 && ev.key.charCodeAt(0) < 127) code = ev.key.charCodeAt(0);
      if (!code) return;
      ev.preventDefault();
      QV.push(ext ? 5 : 4, code, 0);
    },

    // The driver's buttons: 0 left, 1 right, 2 middle.
    button: function(ev) { return ev.button === 0 ? 0 : ev.button === 2 ? 1 : ev.button === 1 ? 2 : -1; },

    onControl: function(ev) { return ev.target && ev.target.closest && ev.target.closest('button'); },

    onMove: function(ev) {
      var p = QV.pagePoint(ev);
      QV.push(1, p[0], p[1]);
    },

    // Mouse buttons come one event each from mousedown and mouseup (a
    // pointerdown comes only for the first of several held buttons).
    onMouseButton: function(ev) {
      if (QV.onControl(ev)) return;
      var b = QV.button(ev);
      if (b < 0) return;
      if (ev.type === 'mousedown') ev.preventDefault();  // no text selection, no focus change
      QV.onMove(ev);
      QV.push(ev.type === 'mousedown' ? 2 : 3, b, 0);
    },

    // A finger or a pen is the left button; stopping its default also stops
    // the mouse events the browser would make up from it.
    onTouch: function(ev) {
      if (ev.pointerType === 'mouse' || QV.onControl(ev)) return;
      ev.preventDefault();
      QV.onMove(ev);
      QV.push(ev.type === 'pointerdown' ? 2 : 3, 0, 0);
    },

    // Away while the page is hidden or has not the focus; told only on a
    // change.
    // DEPARTURE: the clock stops and the board is covered while away (DEPARTURES.md, Away and back).
    focused: true, away: false,
    onFocus: function(ev) {
      if (ev.type === 'blur' && ev.target === window) QV.focused = false;
      if (ev.type === 'focus' && ev.target === window) QV.focused = true;
      var away = document.hidden || !QV.focused;
      if (away === QV.away) return;
      QV.away = away;
      QV.push(6, away ? 1 : 0, 0);
    },

    // DEPARTURE: the best times live in local storage (DEPARTURES.md, In a browser).
    storeFile: function(path) {
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { return; }  // not written yet
      var text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      text = btoa(text);
      if (text === QV.storedText) return;
      try {
        localStorage.setItem(QV.storeKey, text);
        QV.storedText = text;
      } catch (e) {}  // storage full or refused: as a disk that cannot be written
    }
  },

  qv_js_open__deps: ['$QV'],
  qv_js_open: function(pageW, pageH) {
    var canvas = document.getElementById('qv-canvas');
    if (!canvas) return 0;
    QV.canvas = canvas;
    QV.stage = document.getElementById('qv-stage') || canvas.parentElement;
    QV.ctx = canvas.getContext('2d');
    QV.source = document.createElement('canvas');
    QV.source.width = pageW;
    QV.source.height = pageH;
    QV.sctx = QV.source.getContext('2d');
    QV.pageW = pageW;
    QV.pageH = pageH;
    document.body.classList.add('qv-playing');
    window.addEventListener('resize', QV.layout);
    document.addEventListener('fullscreenchange', QV.layout);
    window.addEventListener('keydown', QV.onKey);
    window.addEventListener('pointermove', QV.onMove);
    QV.stage.addEventListener('mousedown', QV.onMouseButton);
    window.addEventListener('mouseup', QV.onMouseButton);
    QV.stage.addEventListener('pointerdown', QV.onTouch);
    window.addEventListener('pointerup', QV.onTouch);
    window.addEventListener('blur', QV.onFocus);
    window.addEventListener('focus', QV.onFocus);
    document.addEventListener('visibilitychange', QV.onFocus);
    QV.stage.addEventListener('contextmenu', function(ev) { ev.preventDefault(); });
    QV.stage.addEventListener('wheel', function(ev) { ev.preventDefault(); }, { passive: false });
    QV.layout();
    return 1;
  },

  qv_js_present__deps: ['$QV'],
  qv_js_present: function(pixels, w, h) {
    if (QV.source.width !== w || QV.source.height !== h) {
      QV.source.width = w;
      QV.source.height = h;
      QV.layout();
    }
    var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4);
    QV.sctx.putImageData(new ImageData(new Uint8ClampedArray(data), w, h), 0, 0);
    QV.draw();
  },

  qv_js_wait__deps: ['$QV'],
  qv_js_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (QV.events.length) { setTimeout(wakeUp, 0); return; }
      QV.wake = wakeUp;
      QV.timer = setTimeout(function() {
        if (QV.wake === wakeUp) { QV.wake = null; wakeUp(); }
      }, ms);
    });
  },

  qv_js_next_event__deps: ['$QV'],
  qv_js_next_event: function(a, b) {
    var e = QV.events.shift();
    if (!e) return 0;
    HEAP32[a >> 2] = e[1];
    HEAP32[b >> 2] = e[2];
    return e[0];
  },

  qv_js_local_time: function(h, m, s, ms) {
    var d = new Date();
    HEAP32[h >> 2] = d.getHours();
    HEAP32[m >> 2] = d.getMinutes();
    HEAP32[s >> 2] = d.getSeconds();
    HEAP32[ms >> 2] = d.getMilliseconds();
  },

  qv_js_epoch_ms: function() { return Date.now(); },

  // A stored copy that is not even base64 gives no file: an empty board, as
  // a damaged file on disk does. Anything else goes into the file as it is
  // and the game's own check decides.
  qv_js_restore_saved__deps: ['$QV'],
  qv_js_restore_saved: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var text = null;
    try { text = localStorage.getItem(QV.storeKey); } catch (e) {}
    QV.storedText = text;
    window.addEventListener('pagehide', function() { QV.storeFile(path); });
    if (text === null) return;
    var raw;
    try { raw = atob(text); } catch (e) { return; }
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    try { FS.writeFile(path, bytes); } catch (e) {}
  },

  qv_js_persist_saved__deps: ['$QV'],
  qv_js_persist_saved: function(pathPtr) { QV.storeFile(UTF8ToString(pathPtr)); },

  qv_js_finished__deps: ['$QV'],
  qv_js_finished: function(status) {
    document.body.classList.remove('qv-playing');
    var ended = document.getElementById('qv-ended');
    if (ended) ended.hidden = false;
    if (Module.onGameEnded) Module.onGameEnded(status);
  }
});
