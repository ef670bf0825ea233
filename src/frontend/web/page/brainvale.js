// The page's side of the game (put before the compiled game's own script). Module.bv is what
// the game asks of the page: the canvas's size, the back presses, the address's parameters,
// reachability and the share. The persistent folder /data lives in IndexedDB: it is read
// before the game starts and written back shortly after every change to it.
//
// This script runs in the game's worker threads too; only the page's own thread sets up.
if (typeof document !== 'undefined') (function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var base = new URL('.', location.href).href;
  var backPresses = 0;
  var online = navigator.onLine;
  var frameTimes = [];
  var started = performance.now();

  function canvas() { return document.getElementById('canvas'); }

  // A phone's back gesture walks the page's history: one entry is kept above the page's own,
  // so every back press stays in the game and reaches it as its back key.
  history.replaceState({ bv: 'page' }, '');
  history.pushState({ bv: 'game' }, '');
  addEventListener('popstate', function () {
    backPresses++;
    history.pushState({ bv: 'game' }, '');
  });

  addEventListener('online', function () { online = true; });
  addEventListener('offline', function () { online = false; });

  // Browsers start sound only from a gesture: the first touch, click or key resumes it.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) { addEventListener(type, resumeAudio, true); });

  // Touches go to the game, not to the page's scrolling, zoom or context menu.
  addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function download(bytes, name) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  Module.canvas = canvas();
  Module.bv = {
    canvasWidth: function () { return Math.round(visualViewport ? visualViewport.width : innerWidth); },
    canvasHeight: function () { return Math.round(visualViewport ? visualViewport.height : innerHeight); },
    takeBackPresses: function () { var n = backPresses; backPresses = 0; return n; },
    online: function () { return online ? 1 : 0; },
    pageText: function (what) {
      if (what === 'base') return base;
      var value = params.get(what) || '';
      // A service address may be given relative to the page ("../api/").
      if (what === 'service' && value) return new URL(value, location.href).href;
      return value;
    },
    firstFrame: function () {
      Module.bv.firstFrameMs = performance.now();
      console.log('Page : first frame at ' + Math.round(performance.now()) + ' ms');
      canvas().classList.remove('starting');
      var cover = document.getElementById('loading');
      if (cover) cover.remove();
      dispatchEvent(new Event('bv-first-frame'));
    },
    frameTime: function (ms) { if (frameTimes.length < 100000) frameTimes.push(ms); },
    frameTimes: function () { return frameTimes.slice(); },
    fatal: function (message) {
      var box = document.getElementById('fatal');
      if (box) { box.textContent = 'The game stopped: ' + message; box.hidden = false; }
    },
    sharePicture: function (bytes, name, subject, text) {
      var file = typeof File === 'function' ? new File([bytes], name, { type: 'image/png' }) : null;
      var data = { title: subject, text: text, files: file ? [file] : [] };
      if (file && navigator.canShare && navigator.canShare(data)) {
        navigator.share(data).then(function () { console.log('Share : shared'); },
                                   function (e) { console.log('Share : ' + e.name); });
        return 1;
      }
      download(bytes, name);
      return 0;
    },
    saved: 0,  // how many times the persistent folder was written back
    storageIdle: function () { return !timer && !syncing && !dirty; },
    // What the page's automation asks the game (frontend/web/page_probe.h).
    probe: {
      node: function (path) { return JSON.parse(ccall('bv_probe_node', 'string', ['string'], [path])); },
      buttons: function (path) { return JSON.parse(ccall('bv_probe_buttons', 'string', ['string'], [path])); },
      pref: function (key) { return JSON.parse(ccall('bv_probe_pref', 'string', ['string'], [key])); },
    },
  };

  // The persistent folder: read from IndexedDB before the game starts; written back 300 ms
  // after the last change (and at once when the page is hidden), one write at a time. The log
  // changes on every line and is left out of the trigger (it is still saved with the rest).
  var dirty = false, syncing = false, timer = 0;
  function sync() {
    timer = 0;
    if (syncing) { dirty = true; return; }
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('Storage : cannot save (' + err + ')');
      else { Module.bv.saved++; console.log('Storage : saved'); }
      if (dirty) sync();
    });
  }
  function changed(path) {
    if (!path || path.indexOf('/data/') !== 0 || /\.log(\.\d+)?$/.test(path)) return;
    if (timer) clearTimeout(timer);
    timer = setTimeout(sync, 300);
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && FS.syncfs) sync();
  });

  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('bv-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('Storage : cannot read (' + err + ')');
      // Watched from here on: reading the folder in is no change to write back.
      watch('write', function (stream) { return stream.path; });
      watch('truncate', function (path) { return typeof path === 'string' ? path : ''; });
      watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s ? s.path : ''; });
      watch('unlink', function (path) { return path; });
      watch('rename', function (from, to) { return to; });
      removeRunDependency('bv-data');
    });
    // Settings the page's host may put beside it (a game service's address, say).
    addRunDependency('bv-host-settings');
    fetch('web-settings.json', { cache: 'no-cache' })
      .then(function (r) { return r.ok ? r.text() : ''; }, function () { return ''; })
      .then(function (text) {
        try {
          var settings = text ? JSON.parse(text) : null;
          if (settings && typeof settings === 'object') {
            // A service address given relative to the page ("../api/") is made whole here.
            if (typeof settings.APILink === 'string' && settings.APILink) settings.APILink = new URL(settings.APILink, location.href).href;
            try { FS.mkdir('/app'); } catch (e) { /* made by the data package */ }
            FS.writeFile('/app/web-settings.json', JSON.stringify(settings));
          }
        } catch (e) { console.error('Page : web-settings.json is not JSON (' + e + ')'); }
        removeRunDependency('bv-host-settings');
      });
  }]);
  Module.onRuntimeInitialized = function () { Module.bv.runtimeMs = performance.now(); };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.log(text); };
  console.log('Page : script at ' + Math.round(started) + ' ms');
})();
