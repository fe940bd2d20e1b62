// The page's side of the web backend: the canvas, the mouse, the touches and
// the keyboard turned into the game's events, the loupe a finger aims
// through, the text field a phone types the name into, the lines under the
// picture, the browser's clock, the best-times file kept in local storage
// (and shared with the page's other tabs), and the end of the game.
mergeInto(LibraryManager.library, {
  $QV__deps: ['$FS'],
  $QV: {
    stage: null, canvas: null, ctx: null,
    source: null, sctx: null,        // the frame at its own size
    pageW: 640, pageH: 350,          // the mouse's page
    events: [], wake: null, timer: 0,
    settled: false,                  // waiting for input with nothing pending
    storeKey: 'quorvane.QV1.SAV',
    replaysKey: 'quorvane.replays',  // ?record: the kept replays, {name: text}
    replayFolder: 'replays',
    storedReplays: null,             // as last stored, in JSON
    buildKey: 'quorvane.build',     // the build the page last started
    storedText: null,                // the stored copy as last read or written
    fileText: null,                  // the file as last read from or stored there, in base64
    savePath: null,
    storageRefused: false,
    text: null, textOn: false,       // the name entry's text field
    textMirror: '',                  // the name as the game has it, by its rules
    touchId: null,                   // the finger that is the left button
    touchInput: false,               // the last input was a finger (the game's arrow is then not drawn)
    aimRows: 0,                      // the page's top rows that are a board waiting for a press
    aiming: null,                    // the finger's page point while it aims through the loupe
    loupe: null,
    askedWholeScreen: false,
    finished: false,
    fadeTimer: 0,
    LOUPE_PX: 132,                   // the loupe's diameter, in CSS pixels
    LOUPE_ZOOM: 2.5,                 // how much larger than the picture as shown
    LOUPE_GAP: 36,                   // between the finger's point and the loupe, past a fingertip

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
      QV.line('turn', QV.phone() && innerHeight > innerWidth ? 'Turn the phone on its side for a larger picture.' : null);
      // The bar under the picture shows while it holds anything; the stage
      // (otherwise clear of a home indicator) leaves it its height.
      var bar = document.getElementById('qv-below');
      if (bar) {
        bar.hidden = !bar.children.length;
        QV.stage.style.bottom = bar.hidden ? '' : bar.offsetHeight + 'px';
      }
      var sw = QV.stage.clientWidth, sh = QV.stage.clientHeight;
      var w = sw, h = Math.floor(sw * 3 / 4);
      if (h > sh) { h = sh; w = Math.floor(sh * 4 / 3); }
      w = Math.max(w, 1); h = Math.max(h, 1);
      QV.canvas.style.width = w + 'px';
      QV.canvas.style.height = h + 'px';
      QV.canvas.style.left = Math.floor((sw - w) / 2) + 'px';
      QV.canvas.style.top = Math.floor((sh - h) / 2) + 'px';
      QV.placeText();
      QV.placeFullscreen(sw, sh, w, h);
      var dpr = window.devicePixelRatio || 1;
      var kx = Math.min(8, Math.max(1, Math.ceil(w * dpr / QV.source.width)));
      var ky = Math.min(8, Math.max(1, Math.ceil(h * dpr / QV.source.height)));
      if (QV.canvas.width !== QV.source.width * kx) QV.canvas.width = QV.source.width * kx;
      if (QV.canvas.height !== QV.source.height * ky) QV.canvas.height = QV.source.height * ky;
      QV.draw();
    },

    // The name entry's text field over the name's box, (265,95)-(375,115):
    // where a phone scrolls to when its keyboard opens.
    placeText: function() {
      if (!QV.text) return;
      var r = QV.canvas.getBoundingClientRect();
      QV.text.style.left = (r.left + 265 * r.width / QV.pageW) + 'px';
      QV.text.style.top = (r.top + 95 * r.height / QV.pageH) + 'px';
      QV.text.style.width = Math.max(20, 110 * r.width / QV.pageW) + 'px';
    },

    // The fullscreen button in a bar beside or above the picture when one
    // is wide enough; otherwise over the picture's corner, faded out until
    // the pointer or a finger moves.
    placeFullscreen: function(sw, sh, w, h) {
      var b = document.getElementById('qv-fullscreen');
      if (!b || b.hidden) return;
      var side = Math.floor((sw - w) / 2), top = Math.floor((sh - h) / 2);
      QV.fadeButton = side < b.offsetWidth + 8 && top < b.offsetHeight + 8;
      QV.showButton();
    },

    showButton: function() {
      var b = document.getElementById('qv-fullscreen');
      if (!b) return;
      b.classList.remove('qv-faded');
      clearTimeout(QV.fadeTimer);
      if (QV.fadeButton) QV.fadeTimer = setTimeout(function() { b.classList.add('qv-faded'); }, 2500);
    },

    // A line under the picture, by name (text null: the line goes), ahead
    // of any link there.
    line: function(id, text) {
      var bar = document.getElementById('qv-below');
      if (!bar) return;
      var p = document.getElementById('qv-line-' + id);
      if (text === null) {
        if (p) p.remove();
        return;
      }
      if (!p) {
        p = document.createElement('p');
        p.id = 'qv-line-' + id;
        bar.insertBefore(p, bar.querySelector(':scope > :not(p)'));
      }
      p.textContent = text;
    },

    // The same, with the picture laid out again around the bar.
    say: function(id, text) {
      QV.line(id, text);
      QV.layout();
    },

    // A phone or a tablet: the finger is the pointer.
    phone: function() { return !!(window.matchMedia && matchMedia('(pointer: coarse)').matches); },

    standalone: function() {
      return !!(window.matchMedia && (matchMedia('(display-mode: fullscreen)').matches ||
                                      matchMedia('(display-mode: standalone)').matches));
    },

    // Held sideways, a phone's first tap asks for the whole screen,
    // turned that way for good where the browser lets a page lock it.
    wholeScreen: function() {
      if (QV.askedWholeScreen || innerWidth <= innerHeight || !QV.phone()) return;
      QV.askedWholeScreen = true;
      var root = document.documentElement;
      if (!root.requestFullscreen || document.fullscreenElement || QV.standalone()) return;
      root.requestFullscreen({ navigationUI: 'hide' }).then(function() {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function() {});
    },

    // The game's arrow is drawn for a mouse and left out for a finger.
    inputIs: function(touch) {
      if (QV.touchInput === touch) return;
      QV.touchInput = touch;
      QV.push(7, touch ? 1 : 0, 0);
    },

    // The finger now at this event aims at the page pixel under it: the
    // loupe shows the picture around it, enlarged, with a cross-hair on it.
    aimAt: function(ev) {
      var p = QV.pagePoint(ev);
      QV.aiming = { x: p[0], y: p[1], cx: ev.clientX, cy: ev.clientY };
      QV.drawLoupe();
    },

    stopAiming: function() {
      QV.aiming = null;
      if (QV.loupe) QV.loupe.hidden = true;
    },

    // Above the finger, or beside it (towards the middle) where there is no
    // room above.
    placeLoupe: function(cx, cy) {
      var d = QV.LOUPE_PX, gap = QV.LOUPE_GAP, left = cx - d / 2, top = cy - gap - d;
      if (top < 0) {
        top = Math.max(0, Math.min(innerHeight - d, cy - d / 2));
        left = cx < innerWidth / 2 ? cx + gap : cx - gap - d;
      }
      QV.loupe.style.left = Math.max(0, Math.min(innerWidth - d, left)) + 'px';
      QV.loupe.style.top = top + 'px';
    },

    drawLoupe: function() {
      var a = QV.aiming, l = QV.loupe;
      if (!a || !l) return;
      var d = QV.LOUPE_PX, n = Math.round(d * (window.devicePixelRatio || 1));
      if (l.width !== n) { l.width = n; l.height = n; }
      l.style.width = l.style.height = d + 'px';
      QV.placeLoupe(a.cx, a.cy);
      l.hidden = false;
      // The page pixels across the loupe, each way (they are not square).
      var r = QV.canvas.getBoundingClientRect();
      var across = d / (QV.LOUPE_ZOOM * r.width / QV.pageW), down = d / (QV.LOUPE_ZOOM * r.height / QV.pageH);
      var g = l.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.fillStyle = '#000';
      g.fillRect(0, 0, n, n);
      g.drawImage(QV.source, a.x + 0.5 - across / 2, a.y + 0.5 - down / 2, across, down, 0, 0, n, n);
      // The cross-hair leaves the pixel it marks in sight.
      var c = n / 2, arm = n * 0.2, gap = n * 0.05, w = Math.max(1, Math.round(n / 90));
      var lines = [[c - arm, c, c - gap, c], [c + gap, c, c + arm, c], [c, c - arm, c, c - gap], [c, c + gap, c, c + arm]];
      [['#000', 3 * w], ['#ff3030', w]].forEach(function(pen) {
        g.strokeStyle = pen[0];
        g.lineWidth = pen[1];
        g.beginPath();
        lines.forEach(function(s) { g.moveTo(s[0], s[1]); g.lineTo(s[2], s[3]); });
        g.stroke();
      });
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
    plain: { Enter: 13, Escape: 27, Backspace: 8 },

    // The keys of the page's own buttons and links stay theirs, and Tab
    // moves the page's focus, in and out of the picture, as on any page.
    forGame: function(ev) {
      if (ev.key === 'Tab' || QV.finished) return false;
      var f = document.activeElement;
      return !f || f === document.body || f === document.documentElement || f === QV.canvas || f === QV.text;
    },

    onKey: function(ev) {
      // The key that ended the game, held down, goes on repeating at the
      // page's "Play again", which has the focus now: Enter's and Space's
      // repeats would start a new game. A held key presses no button there.
      if (QV.finished && ev.repeat && (ev.key === 'Enter' || ev.key === ' ')) return ev.preventDefault();
      // DEPARTURE: Tab moves the page's focus (DEPARTURES.md, In a browser).
      if (!QV.forGame(ev)) return;
      // Shortcuts with Ctrl, Alt or Meta belong to the browser; a phone's
      // keyboard composing a word sends its characters as input instead.
      // DEPARTURE: keys with Ctrl, Alt or the system key are the browser's (DEPARTURES.md, In a browser).
      if (ev.ctrlKey || ev.altKey || ev.metaKey || ev.isComposing || ev.keyCode === 229) return;
      var code = 0, ext = false;
      if (QV.plain[ev.key] !== undefined) code = QV.plain[ev.key];
      else if (QV.extended[ev.key] !== undefined) { code = QV.extended[ev.key]; ext = true; }
      else if (ev.key.length === 1 && ev.key.charCodeAt(0) >= 32 && ev.key.charCodeAt(0) < 127) code = ev.key.charCodeAt(0);
      if (!code) return;
      ev.preventDefault();
      QV.push(ext ? 5 : 4, code, ev.repeat ? 1 : 0);  // 1: a held key's repeat
      if (QV.textOn && code !== 13 && code !== 27) QV.textKey(ext ? 0 : code);
    },

    // A key taken during the name entry: the text field keeps up with the
    // name as the game has it.
    textKey: function(code) {
      var m = QV.textMirror;
      QV.textMirror = code >= 32 && code <= 122 ? m + String.fromCharCode(code) : m.slice(0, -1);
      QV.text.value = QV.textMirror;
    },

    // The driver's buttons: 0 left, 1 right, 2 middle.
    button: function(ev) { return ev.button === 0 ? 0 : ev.button === 2 ? 1 : ev.button === 1 ? 2 : -1; },

    onControl: function(ev) { return ev.target && ev.target.closest && ev.target.closest('button'); },

    onMove: function(ev) {
      QV.showButton();
      if (!ev.pointerType || ev.pointerType === 'mouse') {
        QV.inputIs(false);
      } else {
        if (ev.pointerId !== QV.touchId) return;
        if (QV.aiming) return QV.aimAt(ev);  // the game hears of it when the finger lifts
      }
      var p = QV.pagePoint(ev);
      QV.push(1, p[0], p[1]);
    },

    // Mouse buttons come one event each from mousedown and mouseup (a
    // pointerdown comes only for the first of several held buttons).
    onMouseButton: function(ev) {
      if (QV.onControl(ev)) return;
      var b = QV.button(ev);
      if (b < 0) return;
      if (ev.type === 'mousedown') {
        ev.preventDefault();  // no text selection; the picture takes the keyboard's focus
        QV.canvas.focus({ preventScroll: true });
      }
      QV.onMove(ev);
      QV.push(ev.type === 'mousedown' ? 2 : 3, b, 0);
    },

    // The first finger (or a pen) is the left button, from its touch on the
    // stage until it lifts, wherever, or the browser takes it over; stopping
    // its default also stops the mouse events the browser would make up
    // from it. On a board waiting for a press the finger aims through the
    // loupe instead, and presses where it lifts (the release right after:
    // it was held all along); taken over by the browser, it presses
    // nothing. During the name entry a touch also brings the keyboard back.
    onTouch: function(ev) {
      if (ev.pointerType === 'mouse') return;
      if (ev.type === 'pointerdown') {
        if (QV.onControl(ev) || !ev.isPrimary || QV.touchId !== null) return;
        ev.preventDefault();
        QV.inputIs(true);
        if (QV.textOn) QV.text.focus({ preventScroll: true });
        else QV.canvas.focus({ preventScroll: true });
        QV.touchId = ev.pointerId;
        // DEPARTURE: a finger aims at a board through the loupe (DEPARTURES.md, In a browser).
        if (QV.pagePoint(ev)[1] < QV.aimRows) return QV.aimAt(ev);
        QV.onMove(ev);
        QV.push(2, 0, 0);
      } else if (ev.pointerId === QV.touchId) {
        if (ev.type === 'pointerup') QV.wholeScreen();  // a lift is what lets a page ask for it
        var a = QV.aiming;
        if (a) {
          QV.stopAiming();
          QV.touchId = null;
          if (ev.type !== 'pointerup') return;
          QV.push(1, a.x, a.y);
          QV.push(2, 0, 0);
          QV.push(3, 0, 1);
          return;
        }
        QV.onMove(ev);
        QV.touchId = null;
        QV.push(3, 0, 0);
      }
    },

    // What the text field gained or lost since the game last had its name,
    // as the keys a keyboard would send: a Backspace for each character
    // lost, then each printable character gained (the keyboard's rule, the
    // others are dropped). The field then holds the name as the game has
    // it: its "{", "|", "}" and "~" step back, as Backspace does.
    onTextInput: function() {
      var now = QV.text.value, old = QV.textMirror, p = 0;
      while (p < old.length && p < now.length && old[p] === now[p]) p++;
      for (var i = p; i < old.length; i++) QV.push(4, 8, 0);
      var mirror = old.slice(0, p);
      for (var j = p; j < now.length; j++) {
        var c = now.charCodeAt(j);
        if (c < 32 || c > 126) continue;
        QV.push(4, c, 0);
        mirror = c <= 122 ? mirror + now[j] : mirror.slice(0, -1);
      }
      QV.textMirror = mirror;
      if (QV.text.value !== mirror) QV.text.value = mirror;
    },

    // A stored copy another tab wrote, or one not yet seen, into the file,
    // so that the game's next save ranks its time into the table as it now
    // is. A copy that is not even base64 is left out, as at start-up.
    // DEPARTURE: tabs pass each other's saves on (DEPARTURES.md, In a browser).
    takeStored: function() {
      if (QV.savePath === null) return;
      var text;
      try { text = localStorage.getItem(QV.storeKey); } catch (e) { return; }
      if (text === QV.storedText) return;
      QV.storedText = text;
      if (text !== null) QV.writeFile(text);
    },

    writeFile: function(text) {
      var raw;
      try { raw = atob(text); } catch (e) { return; }
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      try {
        FS.writeFile(QV.savePath, bytes);
        QV.fileText = btoa(raw);
      } catch (e) {}
    },

    // DEPARTURE: the page says once that nothing is kept (DEPARTURES.md, In a browser).
    refused: function() {
      if (QV.storageRefused) return;
      QV.storageRefused = true;
      QV.say('storage', 'This browser keeps nothing for this page: the best times will last for this visit only.');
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

    // The first start of a new build says so, once, under the picture.
    tellUpdate: function() {
      var build = window.qvBuild, last = null;
      if (!build || build.charAt(0) === '@') return;  // a page not finished as a site is
      try {
        last = localStorage.getItem(QV.buildKey);
        localStorage.setItem(QV.buildKey, build);
      } catch (e) {}
      if (last === null || last === build) return;
      QV.line('updated', 'Updated to ' + window.qvVersion);
      setTimeout(function() { QV.say('updated', null); }, 20000);
    },

    // ?record: the replays the game keeps beside the times, stored beside
    // them, and offered under the picture one file each.
    // DEPARTURE: the page keeps the replays of the best times with ?record (DEPARTURES.md, Replays).
    wantsReplays: function() { return new URLSearchParams(location.search).has('record'); },
    replayFiles: function() {
      var files = {};
      try {
        FS.readdir(QV.replayFolder).forEach(function(name) {
          if (/^[a-z0-9]+-place[1-8]-.*\.txt$/.test(name))
            files[name] = FS.readFile(QV.replayFolder + '/' + name, { encoding: 'utf8' });
        });
      } catch (e) {}
      return files;
    },
    restoreReplays: function() {
      var files = {};
      try { files = JSON.parse(localStorage.getItem(QV.replaysKey) || '{}') || {}; } catch (e) {}
      try { FS.mkdir(QV.replayFolder); } catch (e) {}
      Object.keys(files).forEach(function(name) {
        if (/^[a-z0-9]+-place[1-8]-[^/]*\.txt$/.test(name)) FS.writeFile(QV.replayFolder + '/' + name, files[name]);
      });
      QV.storedReplays = JSON.stringify(QV.replayFiles());
      QV.offerReplays();
    },
    storeReplays: function() {
      if (!QV.wantsReplays() || QV.storageRefused) return;
      var text = JSON.stringify(QV.replayFiles());
      if (text === QV.storedReplays) return;
      try {
        localStorage.setItem(QV.replaysKey, text);
        QV.storedReplays = text;
      } catch (e) {
        QV.refused();
      }
      QV.offerReplays();
    },
    // "Replays" under the picture: it shows a link for each, which
    // downloads that replay as its file.
    offerReplays: function() {
      var bar = document.getElementById('qv-below');
      if (!bar) return;
      var files = QV.replayFiles(), names = Object.keys(files).sort();
      var link = document.getElementById('qv-replays'), list = document.getElementById('qv-replay-files');
      if (!names.length) {
        if (link) link.remove();
        if (list) list.remove();
        QV.layout();
        return;
      }
      if (!link) {
        link = document.createElement('a');
        link.id = 'qv-replays';
        link.href = '#';
        link.textContent = 'Replays';
        link.addEventListener('click', function(ev) {
          ev.preventDefault();
          var l = document.getElementById('qv-replay-files');
          if (l) { l.hidden = !l.hidden; QV.layout(); }
        });
        bar.appendChild(link);
      }
      if (!list) {
        list = document.createElement('span');
        list.id = 'qv-replay-files';
        list.hidden = true;
        bar.appendChild(list);
      }
      list.textContent = '';
      names.forEach(function(name) {
        var a = document.createElement('a');
        a.download = name;
        a.textContent = name;
        a.href = URL.createObjectURL(new Blob([files[name]], { type: 'text/plain' }));
        list.appendChild(document.createTextNode(' '));
        list.appendChild(a);
      });
      QV.layout();
    },

    // DEPARTURE: the best times live in local storage (DEPARTURES.md, In a browser).
    storeFile: function(path) {
      QV.storeReplays();
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { return; }  // not written yet
      var text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      text = btoa(text);
      // Only a save of the game's own is stored: a copy it could not read
      // stays as it is until then.
      if (text === QV.fileText || QV.storageRefused) return;
      try {
        localStorage.setItem(QV.storeKey, text);
        QV.storedText = text;
        QV.fileText = text;
      } catch (e) {
        QV.refused();  // storage full or refused: as a disk that cannot be written, said once
      }
    }
  },

  qv_js_open__deps: ['$QV'],
  qv_js_open: function(pageW, pageH) {
    var canvas = document.getElementById('qv-canvas');
    if (!canvas) return 0;
    QV.canvas = canvas;
    QV.stage = document.getElementById('qv-stage') || canvas.parentElement;
    QV.text = document.getElementById('qv-text');
    if (QV.text) QV.text.addEventListener('input', QV.onTextInput);
    QV.loupe = document.getElementById('qv-loupe');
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
    window.addEventListener('pointercancel', QV.onTouch);
    window.addEventListener('pointerdown', QV.showButton);
    window.addEventListener('blur', QV.onFocus);
    window.addEventListener('focus', QV.onFocus);
    document.addEventListener('visibilitychange', QV.onFocus);
    QV.stage.addEventListener('contextmenu', function(ev) { ev.preventDefault(); });
    QV.stage.addEventListener('wheel', function(ev) { ev.preventDefault(); }, { passive: false });
    // For tests: the game is waiting for input, everything it drew is on
    // the canvas, and no event is queued for it.
    Module['qvSettled'] = function() { return QV.settled && !QV.events.length; };
    QV.tellUpdate();
    QV.layout();
    canvas.focus({ preventScroll: true });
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
    if (QV.aiming) QV.drawLoupe();
  },

  // Every wait ends with the stored best times looked at again: another
  // tab may have saved a time whose storage event has not come yet.
  qv_js_wait__deps: ['$QV'],
  qv_js_wait: function(ms, settled) {
    return Asyncify.handleSleep(function(wakeUp) {
      // The game's end unwinds the program from inside a wait with an
      // ExitStatus: that ends the game, it is no error.
      var resume = function() {
        QV.settled = false;
        QV.takeStored();
        try {
          wakeUp();
        } catch (e) {
          if (!(e && e.name === 'ExitStatus')) throw e;
        }
      };
      if (QV.events.length) { setTimeout(resume, 0); return; }
      QV.settled = !!settled && ms > 0;
      QV.wake = resume;
      QV.timer = setTimeout(function() {
        if (QV.wake === resume) { QV.wake = null; resume(); }
      }, ms);
    });
  },

  // The name entry has begun or ended: the text field takes the focus, so
  // that a phone shows its keyboard, or gives it back to the picture.
  qv_js_text_entry__deps: ['$QV'],
  qv_js_text_entry: function(on) {
    QV.textOn = !!on;
    if (!QV.text) return;
    QV.textMirror = '';
    QV.text.value = '';
    // Out of the accessibility tree but while it takes the name.
    if (on) {
      QV.text.removeAttribute('aria-hidden');
      QV.placeText();
      QV.text.focus({ preventScroll: true });
    } else {
      QV.text.setAttribute('aria-hidden', 'true');
      if (document.activeElement === QV.text) QV.canvas.focus({ preventScroll: true });
    }
  },

  qv_js_aim__deps: ['$QV'],
  qv_js_aim: function(rows) { QV.aimRows = rows; },

  // A new build of the page waits while a puzzle is being played.
  qv_js_in_puzzle: function(on) {
    if (Module.qvFree) Module.qvFree(!on);
  },

  // "?no-splash": the page starts at the menu (the game skips a splash
  // picture that is not there).
  qv_js_before_start__deps: ['$FS'],
  qv_js_before_start: function() {
    if (Module.qvNoSplash) try { FS.unlink('/TARVELIN.PCX'); } catch (e) {}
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
    QV.savePath = path;
    try {
      text = localStorage.getItem(QV.storeKey);
      // A private window may read but refuse every write.
      localStorage.setItem('quorvane.probe', '1');
      localStorage.removeItem('quorvane.probe');
    } catch (e) {
      QV.refused();
    }
    QV.storedText = text;
    if (QV.wantsReplays()) QV.restoreReplays();
    window.addEventListener('pagehide', function() { QV.storeFile(path); });
    window.addEventListener('storage', function(ev) {
      if (ev.key === QV.storeKey || ev.key === null) QV.takeStored();
    });
    if (text !== null) QV.writeFile(text);
  },

  qv_js_persist_saved__deps: ['$QV'],
  qv_js_persist_saved: function(pathPtr) { QV.storeFile(UTF8ToString(pathPtr)); },

  qv_js_wants_replays__deps: ['$QV'],
  qv_js_wants_replays: function() { return QV.wantsReplays() ? 1 : 0; },

  qv_js_finished__deps: ['$QV'],
  qv_js_finished: function(status) {
    QV.finished = true;
    QV.stopAiming();
    document.body.classList.remove('qv-playing');
    var ended = document.getElementById('qv-ended');
    if (ended) ended.hidden = false;
    var again = document.getElementById('qv-again');
    if (again) again.focus({ preventScroll: true });
    if (Module.onGameEnded) Module.onGameEnded(status);
  }
});
