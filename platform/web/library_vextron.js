// The page's side of the web platform: the canvas, Web Audio, the keyboard,
// the Gamepad API, full screen and the player's files in IndexedDB. The
// C++ side is web_platform.cpp; the page (site/index.html) uses
// Module.vextronPage for its buttons.
mergeInto(LibraryManager.library, {
  $VextronPage__deps: ['$FS', '$IDBFS', '$PATH', '$VextronReplays'],
  $VextronPage__postset: 'VextronPage.init();',
  $VextronPage: {
    canvas: null,
    surface: null,      // what the canvas is drawn on (drawingSurface)
    context: null,
    videoCanvas: null,  // while a video is recorded: its copy of the pictures
    width: 0,           // the canvas as composed: picture and border, 1:1
    height: 0,
    shift: 0,           // the picture's offset in the canvas, in frame pixels
    restart: null,      // resolves the wait after a program's ending
    wake: null,         // ends the program's wait for input, when it waits
    // For the figures: when the first picture came (ms since the navigation),
    // how many came, how often the program slept, and each key's time to the
    // picture that followed it, and how many pictures the page drew.
    firstPictureAt: 0,
    pictures: 0,
    draws: 0,
    waits: 0,
    keyAt: -1,
    keyToPicture: [],
    // The sound rests (its context suspended) after a silence, as the
    // window's device does. For the figures: how often it rested, and each
    // tone's delay after a silence (`onsets`), from its queueing to its first
    // sample sounding, `rested` when the context had to wake for it.
    audio: {context: null, node: null, gain: null, playing: false, muted: false, gestured: false,
            silentBuffers: 0, resting: false, rests: 0, onset: null, onsets: []},
    tap: null,          // the last sound rendered (init)
    // The player's folder: `problem` is why files are not kept, `kept`
    // whether the browser keeps them persistently (null: not known yet).
    files: {folder: '', syncing: false, again: false, saves: 0, stored: false, problem: null,
            kept: null, asked: false, written: {}, damaged: null},
    // A finger as joystick A in the joystick modes (controls 2 and 3), in
    // picture pixels; Fire held is button 1.
    touch: {controls: 0, down: false, x: 160, startX: 160, fire: false, pointer: null},
    answers: null,      // the answers the screen's question takes, as last shown
    replays: null,      // watching, downloading and sharing replays (library_replays.js)
    questionTimer: null,

    init: function() {
      // The last four seconds of sound as rendered, for the page's own checks.
      VextronPage.tap = {samples: new Float32Array(4 * 48000), written: 0};
      Module.vextronPage = VextronPage;
      Module.vextronFiles = VextronPage.files;
      // 0: start again; 1: a replay to watch first.
      Module.vextronAwaitRestart = function() {
        return new Promise(function(resolve) {
          VextronPage.restart = resolve;
          VextronPage.replays.update();
        });
      };
      VextronPage.files.mount = VextronPage.mountFiles;
      VextronPage.files.lock = VextronPage.lockFiles;
      VextronPage.files.sync = VextronPage.syncFiles;
      VextronPage.replays = VextronReplays;
      if (typeof window === 'undefined') return;
      window.addEventListener('keydown', VextronPage.onKeyDown);
      window.addEventListener('pointerdown', VextronPage.onGesture);
      window.addEventListener('resize', function() { VextronPage.draw(); });
      document.addEventListener('fullscreenchange', function() { VextronPage.draw(); });
      document.addEventListener('visibilitychange', function() { VextronPage.draw(); });
      VextronPage.listenForTouchStick();
      VextronReplays.init();
      // The page's notes come and go above the picture: its place changes then too.
      var screen = document.getElementById('screen');
      if (screen && typeof ResizeObserver !== 'undefined') {
        new ResizeObserver(function() { VextronPage.draw(); }).observe(screen);
      }
    },

    // --- the picture
    // The picture comes scaled to its place in device pixels (pixels: the
    // whole of it, width x height); only the rectangles given (x, y, w, h
    // each) changed. The canvas is that size, so the compositor only copies
    // it: scaling there cost a software compositor most of a level's CPU.
    // canvasWidth x canvasHeight is the canvas as composed, picture and border.
    // `picture`: a new one, not the last one again at a new place.
    present: function(pixels, width, height, canvasWidth, canvasHeight, shift, rects, picture) {
      var page = VextronPage;
      page.shift = shift;
      page.width = canvasWidth;
      page.height = canvasHeight;
      if (!page.canvas) page.canvas = document.getElementById('canvas');
      if (picture && !page.pictures++) page.firstPictureAt = performance.now();
      if (picture && page.keyAt >= 0) {
        page.keyToPicture.push(performance.now() - page.keyAt);
        page.keyAt = -1;
      }
      var canvas = page.canvas, surface = page.drawingSurface();
      if (surface.width !== width || surface.height !== height) {
        surface.width = width;
        surface.height = height;
      }
      var ratio = window.devicePixelRatio || 1;
      var cssW = (width / ratio) + 'px', cssH = (height / ratio) + 'px';
      if (canvas.style.width !== cssW) canvas.style.width = cssW;
      if (canvas.style.height !== cssH) canvas.style.height = cssH;
      if (!page.context) page.context = surface.getContext('2d', {alpha: false});
      var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                width, height);
      for (var i = 0; i < rects.length; i += 4) {
        page.context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
      }
      if (page.videoCanvas) page.copyForVideo(image, rects);
      page.draws++;
      // The answers follow the question on the screen, looked at once the
      // pictures have settled a little.
      if (!page.questionTimer) page.questionTimer = setTimeout(page.showAnswers, 150);
    },

    // What the picture is drawn on: the canvas's own offscreen side where
    // the browser has one. Its pictures then go to the compositor straight
    // from the page's thread, with no frame of the page made for each: in
    // a level that halved what a picture cost the browser.
    drawingSurface: function() {
      var page = VextronPage;
      if (!page.surface) {
        page.surface = page.canvas.transferControlToOffscreen ?
            page.canvas.transferControlToOffscreen() : page.canvas;
      }
      return page.surface;
    },

    // While a video is recorded, the pictures go to a canvas of its own too:
    // a canvas whose control went to its offscreen side cannot be captured
    // in every browser (Firefox refuses).
    startVideoCanvas: function() {
      var page = VextronPage, surface = page.drawingSurface();
      var copy = document.createElement('canvas');
      copy.width = surface.width;
      copy.height = surface.height;
      copy.getContext('2d', {alpha: false}).drawImage(surface, 0, 0);
      page.videoCanvas = copy;
      return copy;
    },
    stopVideoCanvas: function() { VextronPage.videoCanvas = null; },
    copyForVideo: function(image, rects) {
      var page = VextronPage, copy = page.videoCanvas, surface = page.drawingSurface();
      var context = copy.getContext('2d', {alpha: false});
      if (copy.width !== surface.width || copy.height !== surface.height) {
        copy.width = surface.width;
        copy.height = surface.height;
        context.drawImage(surface, 0, 0);
        return;
      }
      for (var i = 0; i < rects.length; i += 4) {
        context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
      }
    },

    // The size of the picture's box in device pixels, or null where nothing
    // can be drawn.
    output: function() {
      var page = VextronPage;
      if (!page.canvas) page.canvas = document.getElementById('canvas');
      if (!page.canvas || document.visibilityState !== 'visible') return null;
      var box = page.canvas.parentElement;
      var ratio = window.devicePixelRatio || 1;
      return [Math.round(box.clientWidth * ratio), Math.round(box.clientHeight * ratio)];
    },

    // The box changed size, or the tab came back: the picture where its place changed.
    draw: function() {
      if (VextronPage.width) _vextron_redraw();
    },

    // For the page's checks: the canvas as composed, 1:1, as {width, height, data}.
    composed: function() {
      if (!VextronPage.width) return null;  // no picture yet
      var info = _vextron_composed();
      var width = HEAP32[(info >> 2) + 1], height = HEAP32[(info >> 2) + 2];
      if (!width) return null;
      var at = HEAPU32[info >> 2];
      return {width: width, height: height, data: HEAPU8.slice(at, at + width * height * 4)};
    },

    // For the page's checks: where the canvas shown differs from the picture
    // drawn whole at once (at most five places, as "(x, y)").
    shownDifferences: function() {
      var canvas = VextronPage.surface;
      var whole = _vextron_scaled_whole();
      if (!canvas || !whole) return ['nothing shown'];
      var shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      var wanted = HEAPU8.subarray(whole, whole + shown.length);
      var differences = [];
      for (var i = 0; i < shown.length && differences.length < 5; i += 4) {
        if (shown[i] !== wanted[i] || shown[i + 1] !== wanted[i + 1] ||
            shown[i + 2] !== wanted[i + 2]) {
          var x = (i / 4) % canvas.width, y = Math.floor(i / 4 / canvas.width);
          differences.push('(' + x + ', ' + y + ')');
          i += 4 * (canvas.width - 1 - x);  // one a row
        }
      }
      return differences;
    },

    showAnswers: function() {
      var page = VextronPage;
      page.questionTimer = null;
      var answers = UTF8ToString(_vextron_question());
      if (answers === page.answers) return;
      page.answers = answers;
      document.body.dataset.answers = answers;
      Array.prototype.forEach.call(document.querySelectorAll('[data-answer]'), function(button) {
        button.hidden = answers.indexOf(button.dataset.answer) < 0;
      });
    },

    // --- the touch stick: a finger on the picture
    listenForTouchStick: function() {
      var touch = VextronPage.touch;
      var screen = document.getElementById('screen');
      if (!screen) return;
      var place = function(e) {
        var page = VextronPage;
        var rect = page.canvas ? page.canvas.getBoundingClientRect() : null;
        if (!rect || !rect.width || !page.width) return touch.x;
        var frameWidth = page.width >= 640 ? 640 : 320;
        var composed = (e.clientX - rect.left) / rect.width * page.width;
        return (composed - 8 * (frameWidth / 320) - page.shift) * 320 / frameWidth;
      };
      var steering = function() {
        return touch.controls >= 2 && document.body.classList.contains('touch');
      };
      screen.addEventListener('pointerdown', function(e) {
        if (!steering() || VextronPage.restart) return;
        e.preventDefault();
        touch.pointer = e.pointerId;
        touch.down = true;
        touch.startX = touch.x = place(e);
        if (screen.setPointerCapture) screen.setPointerCapture(e.pointerId);
      });
      screen.addEventListener('pointermove', function(e) {
        if (touch.down && e.pointerId === touch.pointer) touch.x = place(e);
      });
      ['pointerup', 'pointercancel'].forEach(function(name) {
        screen.addEventListener(name, function(e) {
          if (e.pointerId === touch.pointer) touch.down = false;
        });
      });
    },

    toggleFullscreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else {
        var box = document.getElementById('screen') || document.documentElement;
        if (box.requestFullscreen) box.requestFullscreen().catch(function() {});
      }
    },

    // --- input
    flags: function(e, repeat) {
      var lock = function(name) { return e.getModifierState && e.getModifierState(name); };
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
             (e.metaKey ? 8 : 0) | (lock('CapsLock') ? 16 : 0) | (lock('NumLock') ? 32 : 0) |
             (repeat ? 64 : 0);
    },

    // Calls an export of the module at once with `texts` as C strings on
    // its stack, then the numbers `more`. ccall cannot be used while the
    // program sleeps: it then hands back a promise of the result, not the result.
    callWithTexts: function(exported, texts, more) {
      var stack = stackSave();
      try {
        var args = texts.map(function(text) {
          var size = lengthBytesUTF8(text) + 1;
          var at = stackAlloc(size);
          stringToUTF8(text, at, size);
          return at;
        });
        return exported.apply(null, args.concat(more || []));
      } finally {
        stackRestore(stack);
      }
    },

    // A key as the programs get it; true when it is one of theirs.
    key: function(code, key, flags) {
      var used = VextronPage.callWithTexts(_vextron_key, [code, key], [flags]) !== 0;
      VextronPage.inputArrived();
      return used;
    },

    text: function(text) {
      VextronPage.callWithTexts(_vextron_text, [text]);
      VextronPage.inputArrived();
    },

    // A program waiting for input runs again once the event's handler is
    // done: with no compiled code on the stack, and after the handler has
    // noted the key's time.
    inputArrived: function() {
      var wake = VextronPage.wake;
      VextronPage.wake = null;
      if (wake) Promise.resolve().then(wake);
    },

    onKeyDown: function(e) {
      var page = VextronPage;
      page.onGesture();
      if (e.defaultPrevented || e.target && e.target.dataset && e.target.dataset.ownKeys) return;
      if (e.code === 'F11' || (e.key === 'Enter' && e.altKey)) {
        e.preventDefault();
        if (!e.repeat) page.toggleFullscreen();
        return;
      }
      if (page.restart) {
        if (e.repeat || e.key === 'F12') return;
        e.preventDefault();
        page.startAgain();
        return;
      }
      if (page.replays.watching && e.key === 'Escape') page.replays.stopped = true;
      var used = page.key(e.code, e.key, page.flags(e, e.repeat));
      if (used) page.keyAt = e.timeStamp;
      // The browser keeps its own shortcuts (Ctrl+R, Ctrl+T, F12 ...).
      var browserShortcut = e.key === 'F12' ||
          ((e.ctrlKey || e.metaKey) && e.code !== 'KeyC' && e.code !== 'Pause');
      if (used && !browserShortcut) e.preventDefault();
    },

    // Browsers allow sound only after the first key or click.
    onGesture: function() {
      var page = VextronPage;
      var context = page.audio.context;
      page.audio.gestured = true;
      // A resting context wakes at its next tone, not at a key.
      if (context && context.state !== 'running' && !page.audio.resting) {
        context.resume().catch(function() {});
      }
      if (page.restart && arguments.length && arguments[0].type === 'pointerdown') page.startAgain();
    },

    startAgain: function() {
      var resolve = VextronPage.restart;
      VextronPage.restart = null;
      document.body.classList.remove('ended');
      if (resolve) resolve(0);
    },

    // --- sound
    // Buffers of exact silence, with nothing queued, before the context
    // rests: 85 ms, longer than a sound server holds (as the window's 80).
    kRestAfterBuffers: 8,

    startAudio: function() {
      var audio = VextronPage.audio;
      audio.playing = true;
      if (audio.context || typeof AudioContext === 'undefined') return;
      try {
        audio.context = new AudioContext({sampleRate: 48000, latencyHint: 'interactive'});
      } catch (e) {
        return;  // no audio: the programs run silently at the same pace
      }
      // Two buffers of 512 wait 21 ms for the output; 1024 waited 43.
      var frames = 512;
      audio.node = audio.context.createScriptProcessor(frames, 1, 1);
      audio.gain = audio.context.createGain();
      audio.gain.gain.value = audio.muted ? 0 : 1;
      audio.node.onaudioprocess = VextronPage.onAudio;
      audio.node.connect(audio.gain);
      audio.gain.connect(audio.context.destination);
      // Some browsers would play at once; every page starts at the first key or click.
      if (!audio.gestured) audio.context.suspend().catch(function() {});
    },

    onAudio: function(e) {
      var audio = VextronPage.audio;
      var out = e.outputBuffer.getChannelData(0);
      var rendered = 0;
      var context = audio.context;
      if (audio.playing) {
        // This buffer sounds after the one playing now, then through the device.
        var latency = (2 * out.length / context.sampleRate + (context.outputLatency || 0)) * 1e6;
        rendered = _vextron_render_audio(out.length, latency);
      }
      if (rendered) {
        out.set(HEAPF32.subarray(rendered >> 2, (rendered >> 2) + out.length));
      } else {
        out.fill(0);
      }
      var tap = VextronPage.tap;
      for (var i = 0; i < out.length; ++i) tap.samples[(tap.written + i) % tap.samples.length] = out[i];
      tap.written += out.length;
      if (audio.onset) VextronPage.noteOnset(e, out);
      if (rendered && !_vextron_audio_silent()) {
        audio.silentBuffers = 0;
      } else if (++audio.silentBuffers === VextronPage.kRestAfterBuffers) {
        VextronPage.rest();
      }
    },

    // Nothing sounds or is queued: the context stops calling back, and the
    // page's one thread and the audio thread sleep through the silence.
    rest: function() {
      var audio = VextronPage.audio;
      if (audio.resting || !audio.gestured || audio.context.state !== 'running') return;
      if (VextronPage.replays.video) return;  // a video records the silence too
      audio.resting = true;
      audio.rests++;
      audio.context.suspend().catch(function() {});
    },

    // The programs queued a tone: a resting context wakes for it.
    soundQueued: function() {
      var audio = VextronPage.audio;
      if (!audio.context) return;
      if (audio.silentBuffers > 0 && !audio.onset) {
        audio.onset = {at: performance.now(), rested: audio.resting};
      }
      if (!audio.resting) return;
      audio.resting = false;
      audio.silentBuffers = 0;
      audio.context.resume().catch(function() {});
    },

    // When the first sample of the tone awaited sounds, on the page's clock.
    noteOnset: function(e, out) {
      var audio = VextronPage.audio;
      var first = 0;
      while (first < out.length && out[first] === 0) ++first;
      if (first === out.length) return;
      var context = audio.context;
      var sounds = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
      var at = sounds && sounds.performanceTime
          ? sounds.performanceTime + (e.playbackTime + first / context.sampleRate -
                                      sounds.contextTime) * 1000
          : performance.now() + (2 * out.length + first) / context.sampleRate * 1000;
      audio.onsets.push({ms: at - audio.onset.at, rested: audio.onset.rested});
      if (audio.onsets.length > 1000) audio.onsets.shift();
      audio.onset = null;
    },

    setMuted: function(muted) {
      var audio = VextronPage.audio;
      audio.muted = muted;
      if (audio.gain) audio.gain.gain.value = muted ? 0 : 1;
    },

    // --- files
    // Why the player's files are not kept, in words for the player.
    problems: {
      none: 'This browser keeps no files for this page, so your scores last only until you ' +
            'close it. You can play on.',
      blocked: 'This browser blocks the data of this site, so your scores cannot be kept and ' +
               'last only until you close the page. Allow site data (cookies) for this address ' +
               'to keep them. You can play on.',
      quota: 'Your latest scores could not be saved: the storage of this browser is full. ' +
             'Free some space, and the next save keeps them. You can play on.',
      failed: 'Your latest scores could not be saved: the browser refused to write them. ' +
              'They stay until you close the page, and the next save tries again. You can play on.',
    },

    // What a failed IndexedDB request was about.
    problemOf: function(error, opening) {
      var name = error && (error.name || (error.target && error.target.error &&
                                          error.target.error.name)) || '';
      if (/Quota/.test(name)) return 'quota';
      return opening ? 'blocked' : 'failed';
    },

    reportFiles: function(problem, error) {
      var files = VextronPage.files;
      files.problem = problem;
      if (problem) console.error('VEXTRON: ' + VextronPage.problems[problem], error || '');
      VextronPage.showFiles();
    },

    // The page's word on the files: a problem at once, else whether the
    // scores are kept for good.
    showFiles: function() {
      if (typeof document === 'undefined') return;
      var files = VextronPage.files;
      var box = document.getElementById('files');
      if (box) {
        box.textContent = files.problem ? VextronPage.problems[files.problem] : '';
        box.hidden = !files.problem;
      }
      var kept = document.getElementById('kept');
      if (kept) {
        kept.textContent = files.problem ? 'Scores not kept' :
            files.kept === true ? 'Scores kept on this device' :
            files.kept === false ? 'Scores kept while the browser has room' : '';
      }
      document.body.dataset.files = files.problem || (files.kept ? 'persistent' : 'kept');
    },

    mountFiles: function(folder) {
      var files = VextronPage.files;
      files.folder = folder;
      FS.mkdir(folder);
      // A completed output file is renamed over its target, by whatever
      // name the program used: write it back then.
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var result = rename.apply(FS, arguments);
        var path = PATH.normalize(String(to).charAt(0) === '/' ? String(to) : FS.cwd() + '/' + to);
        if (path.indexOf(folder + '/') === 0) {
          // A score file a program saved, not the first ones the page provides.
          if (document.body.dataset.program && /SCORES[0-9]\.VEX$/.test(path)) {
            VextronPage.askToKeep();
          }
          files.written[path] = true;
          files.sync();
        }
        return result;
      };
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        VextronPage.reportFiles('none');
        return Promise.resolve();
      }
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (error) {
        VextronPage.reportFiles('none', error);
        return Promise.resolve();
      }
      if (navigator.storage && navigator.storage.persisted) {
        navigator.storage.persisted().then(function(persisted) {
          files.kept = persisted;
          VextronPage.showFiles();
        }).catch(function() {});
      }
      return new Promise(function(resolve) {
        try {
          FS.syncfs(true, function(error) {
            if (error) {
              VextronPage.reportFiles(VextronPage.problemOf(error, true), error);
            } else {
              files.stored = true;
              VextronPage.showFiles();
            }
            resolve();
          });
        } catch (error) {
          VextronPage.reportFiles(VextronPage.problemOf(error, true), error);
          resolve();
        }
      });
    },

    // The player's folder for this page alone while it lives (Web Locks);
    // resolves false when another page of the address holds it.
    lockFiles: function() {
      if (typeof navigator === 'undefined' || !navigator.locks) return Promise.resolve(true);
      return new Promise(function(resolve) {
        navigator.locks.request('vextron-player-folder', {ifAvailable: true}, function(lock) {
          resolve(lock !== null);
          if (lock !== null) return new Promise(function() {});  // held until the page goes
        }).catch(function() { resolve(true); });
      });
    },

    // One IndexedDB transaction per write-back: a tab closed meanwhile leaves
    // every file as it was before, or as it is now. Each file written is then
    // read back from IndexedDB and compared.
    syncFiles: function() {
      var files = VextronPage.files;
      if (!files.stored) return;  // nowhere to keep them: the page said so
      if (files.syncing) {
        files.again = true;
        return;
      }
      var written = Object.keys(files.written);
      files.written = {};
      files.syncing = true;
      var done = function(problem, error) {
        files.syncing = false;
        if (problem) {
          VextronPage.reportFiles(problem, error);
        } else {
          files.saves++;
          if (files.problem) VextronPage.reportFiles(null);
        }
        if (files.again) {
          files.again = false;
          files.sync();
        }
      };
      try {
        FS.syncfs(false, function(error) {
          if (error) return done(VextronPage.problemOf(error, false), error);
          VextronPage.checkStored(written, done);
        });
      } catch (error) {
        done(VextronPage.problemOf(error, false), error);
      }
    },

    // Calls done(null) when IndexedDB holds each of `paths` as the folder does.
    checkStored: function(paths, done) {
      var files = VextronPage.files;
      if (!paths.length) return done(null);
      IDBFS.getDB(files.folder, function(error, db) {
        if (error) return done(VextronPage.problemOf(error, false), error);
        var store;
        try {
          store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
        } catch (e) {
          return done('failed', e);
        }
        var left = paths.length, wrong = null;
        paths.forEach(function(path) {
          var request = store.get(path);
          request.onsuccess = function() {
            var entry = request.result, now = null;
            try { now = FS.readFile(path); } catch (e) { now = null; }
            // The stored bytes may be signed (an Int8Array, as a C++ stream wrote them).
            var same = now === null ? !entry : !!(entry && entry.contents &&
                entry.contents.length === now.length &&
                Array.prototype.every.call(now, function(b, i) {
                  return (entry.contents[i] & 0xFF) === b;
                }));
            // A file written again (or removed) since, as a replay is while its game
            // goes on, is checked by the write-back that follows.
            if (!same && !files.again) wrong = path;
            if (--left === 0) done(wrong ? 'failed' : null, wrong ? new Error(wrong + ' differs') : null);
          };
          request.onerror = function() {
            wrong = path;
            if (--left === 0) done('failed', request.error);
          };
        });
      });
    },

    // At the first score saved: the browser is asked to keep the files even
    // when space runs short (it may say no).
    askToKeep: function() {
      var files = VextronPage.files;
      if (files.asked || typeof navigator === 'undefined' || !navigator.storage ||
          !navigator.storage.persist) return;
      files.asked = true;
      navigator.storage.persist().then(function(persisted) {
        files.kept = persisted;
        VextronPage.showFiles();
      }).catch(function() {});
    },

    // A program's error report on the standard error names the file it read.
    onErrorText: function(text) {
      var match = /\b(SCORES[1-3]\.VEX)\b/.exec(String(text));
      if (match) VextronPage.files.damaged = match[1];
    },

    // After an ending that named a score file: offer a fresh one for that file alone.
    offerFreshFile: function() {
      var files = VextronPage.files, name = files.damaged;
      var box = document.getElementById('damaged');
      if (!box) return;
      box.hidden = !name;
      if (!name) return;
      files.damaged = null;
      var mode = {'SCORES1.VEX': 'the keyboard', 'SCORES2.VEX': 'the Momentum joystick',
                  'SCORES3.VEX': 'the Direct joystick'}[name];
      box.querySelector('.what').textContent = 'The score file ' + name + ' (the scores of ' +
          mode + ') is damaged or missing. A fresh one holds no personal scores; your other ' +
          'score files stay as they are.';
      var button = box.querySelector('button');
      button.textContent = 'Replace ' + name + ' with a fresh one';
      button.onpointerdown = function(e) { e.stopPropagation(); };
      button.onclick = function(e) {
        e.stopPropagation();
        VextronPage.replaceWithFresh(name);
        box.hidden = true;
        VextronPage.startAgain();
      };
    },

    // The shipped first score file in place of `name`, completed by a rename
    // as the programs' own files are.
    replaceWithFresh: function(name) {
      var folder = VextronPage.files.folder;
      var temporary = folder + '/.' + name + '.fresh';
      FS.writeFile(temporary, FS.readFile('/shipped/' + name));
      FS.rename(temporary, folder + '/' + name);
    },
  },

  vextron_page_visible__deps: ['$VextronPage'],
  vextron_page_visible: function() {
    return typeof document === 'undefined' || document.visibilityState === 'visible' ? 1 : 0;
  },

  // Sleeps for millis, or until a key or text arrives: 1 then, else 0.
  vextron_page_wait_for_input__deps: ['$VextronPage'],
  vextron_page_wait_for_input: function(millis) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = VextronPage;
      page.waits++;
      var timer = setTimeout(function() {
        page.wake = null;
        wakeUp(0);
      }, millis);
      page.wake = function() {
        clearTimeout(timer);
        wakeUp(1);
      };
    });
  },

  // Writes the picture box's size in device pixels to out; 0 when nothing can be drawn.
  vextron_page_output__deps: ['$VextronPage'],
  vextron_page_output: function(out) {
    var size = VextronPage.output();
    if (!size) return 0;
    HEAP32[out >> 2] = size[0];
    HEAP32[(out >> 2) + 1] = size[1];
    return 1;
  },

  // The browser polls the pads while the page may look at them (Chromium
  // every 4 ms on a thread of its own); with a listener of pads added and
  // taken away again it stops until the page next looks (getGamepads).
  vextron_page_rest_pads: function() {
    if (typeof window === 'undefined') return;
    var none = function() {};
    window.addEventListener('gamepadconnected', none);
    window.removeEventListener('gamepadconnected', none);
  },

  vextron_page_present__deps: ['$VextronPage'],
  vextron_page_present: function(pixels, width, height, canvasWidth, canvasHeight, shift, rects,
                                 rectCount, picture) {
    VextronPage.present(pixels, width, height, canvasWidth, canvasHeight, shift,
                        HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * rectCount), picture !== 0);
  },

  vextron_page_audio_start__deps: ['$VextronPage'],
  vextron_page_audio_start: function() { VextronPage.startAudio(); },

  vextron_page_audio_stop__deps: ['$VextronPage'],
  vextron_page_audio_stop: function() { VextronPage.audio.playing = false; },

  vextron_page_audio_resume__deps: ['$VextronPage'],
  vextron_page_audio_resume: function() { VextronPage.soundQueued(); },

  // Joystick A is the first pad connected, B the second: the left stick (or
  // first two axes) and the first two buttons, as the window reads them.
  vextron_page_gamepad: function(index, out) {
    if (typeof navigator === 'undefined' || !navigator.getGamepads) return 0;
    var pads = Array.prototype.filter.call(navigator.getGamepads(),
                                           function(pad) { return pad && pad.connected; });
    var pad = pads[index];
    if (!pad) return 0;
    var pressed = function(i) { return pad.buttons[i] && pad.buttons[i].pressed ? 1 : 0; };
    HEAPF64[out >> 3] = pad.axes.length > 0 ? pad.axes[0] : 0;
    HEAPF64[(out >> 3) + 1] = pad.axes.length > 1 ? pad.axes[1] : 0;
    HEAPF64[(out >> 3) + 2] = pressed(0);
    HEAPF64[(out >> 3) + 3] = pressed(1);
    return 1;
  },

  // The buttons of every pad with the standard layout, as bits in the order
  // of PadButton: A, B, X, Y, Back, Start, the shoulders, then the D-pad.
  vextron_page_pad_buttons: function() {
    if (typeof navigator === 'undefined' || !navigator.getGamepads) return 0;
    var standard = [0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15];
    var bits = 0;
    Array.prototype.forEach.call(navigator.getGamepads(), function(pad) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') return;
      standard.forEach(function(button, bit) {
        if (pad.buttons[button] && pad.buttons[button].pressed) bits |= 1 << bit;
      });
    });
    return bits;
  },

  vextron_page_program__deps: ['$VextronPage'],
  vextron_page_program: function(name, ended) {
    var program = UTF8ToString(name);
    document.title = program;
    document.body.dataset.program = program;
    document.body.classList.toggle('ended', ended !== 0);
    if (ended) VextronPage.offerFreshFile();
    if (!document.body.classList.contains('elsewhere')) VextronPage.replays.ready();
    VextronPage.replays.update();
  },

  // 0: the front end's questions, 1: the keyboard, 2 and 3: the joystick modes.
  vextron_page_controls__deps: ['$VextronPage'],
  vextron_page_controls: function(controls) {
    var touch = VextronPage.touch;
    touch.controls = controls;
    touch.down = touch.fire = false;
    touch.x = touch.startX = 160;
    document.body.dataset.controls = ['questions', 'keys', 'momentum', 'direct'][controls] || '';
  },

  // Joystick A from the finger: [down, x, start x, fire]; the controls, or
  // 0 when the touch screen is no joystick now.
  vextron_page_touch_stick__deps: ['$VextronPage'],
  vextron_page_touch_stick: function(out) {
    var touch = VextronPage.touch;
    if (touch.controls < 2 || !document.body.classList.contains('touch')) return 0;
    HEAPF64[out >> 3] = touch.down ? 1 : 0;
    HEAPF64[(out >> 3) + 1] = touch.x;
    HEAPF64[(out >> 3) + 2] = touch.startX;
    HEAPF64[(out >> 3) + 3] = touch.fire ? 1 : 0;
    return touch.controls;
  },

  vextron_page_paused__deps: ['$VextronPage'],
  vextron_page_paused: function(paused) {
    VextronPage.replays.paused = paused !== 0;
    VextronPage.replays.showTitle();
  },

  vextron_page_replay_speed__deps: ['$VextronPage'],
  vextron_page_replay_speed: function(speed) {
    VextronPage.replays.speed = speed;
    VextronPage.replays.showTitle();
  },

  vextron_page_watching__deps: ['$VextronPage'],
  vextron_page_watching: function(watching) { VextronPage.replays.onWatching(watching !== 0); },

  vextron_page_watched__deps: ['$VextronPage'],
  vextron_page_watched: function(played, matched, message) {
    VextronPage.replays.onWatched(played !== 0, matched !== 0, UTF8ToString(message));
  },

  // The second page of the address: said in the page's own words too.
  vextron_page_already_running: function(shown) {
    document.body.classList.toggle('elsewhere', shown !== 0);
  },
});
