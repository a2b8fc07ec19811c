// The page's side of the web platform: the canvas, Web Audio, the keyboard,
// the Gamepad API, full screen and the player's files in IndexedDB. The
// C++ side is web_platform.cpp; the page (site/index.html) uses
// Module.vextronPage for its buttons.
mergeInto(LibraryManager.library, {
  $VextronPage__deps: ['$FS', '$IDBFS'],
  $VextronPage__postset: 'VextronPage.init();',
  $VextronPage: {
    canvas: null,
    source: null,       // the canvas as composed: picture and border, 1:1
    width: 0,
    height: 0,
    shift: 0,           // the picture's offset in the canvas, in frame pixels
    restart: null,      // resolves the wait after a program's ending
    wake: null,         // ends the program's wait for input, when it waits
    // For the figures: when the first picture came (ms since the navigation),
    // how many came, how often the program slept, and each key's time to the
    // picture that followed it.
    firstPictureAt: 0,
    pictures: 0,
    waits: 0,
    keyAt: -1,
    keyToPicture: [],
    audio: {context: null, node: null, gain: null, playing: false, muted: false, gestured: false},
    tap: null,          // the last sound rendered (init)
    files: {folder: '', syncing: false, again: false, saves: 0},

    init: function() {
      // The last four seconds of sound as rendered, for the page's own checks.
      VextronPage.tap = {samples: new Float32Array(4 * 48000), written: 0};
      Module.vextronPage = VextronPage;
      Module.vextronFiles = VextronPage.files;
      Module.vextronAwaitRestart = function() {
        return new Promise(function(resolve) { VextronPage.restart = resolve; });
      };
      VextronPage.files.mount = VextronPage.mountFiles;
      VextronPage.files.lock = VextronPage.lockFiles;
      VextronPage.files.sync = VextronPage.syncFiles;
      if (typeof window === 'undefined') return;
      window.addEventListener('keydown', VextronPage.onKeyDown);
      window.addEventListener('pointerdown', VextronPage.onGesture);
      window.addEventListener('resize', function() { VextronPage.draw(); });
      document.addEventListener('fullscreenchange', function() { VextronPage.draw(); });
      document.addEventListener('visibilitychange', function() { VextronPage.draw(); });
    },

    // --- the picture
    // The canvas's rows in runs (runs[2i] the first row, runs[2i + 1] how
    // many): only those changed since the last picture.
    present: function(rgba, width, height, shift, runs) {
      var page = VextronPage;
      page.shift = shift;
      if (!page.canvas) {
        page.canvas = document.getElementById('canvas');
        page.source = document.createElement('canvas');
      }
      if (page.source.width !== width || page.source.height !== height) {
        page.source.width = width;
        page.source.height = height;
      }
      page.width = width;
      page.height = height;
      if (!page.pictures++) page.firstPictureAt = performance.now();
      if (page.keyAt >= 0) {
        page.keyToPicture.push(performance.now() - page.keyAt);
        page.keyAt = -1;
      }
      var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                 width, height);
      var source = page.source.getContext('2d');
      for (var i = 0; i < runs.length; i += 2) {
        source.putImageData(pixels, 0, 0, 0, runs[i], width, runs[i + 1]);
      }
      page.draw(runs);
    },

    // Whole-pixel copies into the canvas, which the page then scales once,
    // smoothly, to its 4:3 place, as the window draws: every row as tall as
    // its neighbours, only the edges between pixels blended. The last scale
    // is the compositor's (the GPU's where there is one).
    draw: function(runs) {
      var page = VextronPage;
      if (!page.canvas || !page.width || document.visibilityState !== 'visible') return;
      var box = page.canvas.parentElement;
      var ratio = window.devicePixelRatio || 1;
      var layout = _vextron_layout(Math.round(box.clientWidth * ratio),
                                   Math.round(box.clientHeight * ratio));
      if (!layout) return;
      var w = HEAP32[layout >> 2], h = HEAP32[(layout >> 2) + 1];
      var mw = page.width * HEAP32[(layout >> 2) + 2], mh = page.height * HEAP32[(layout >> 2) + 3];
      if (w <= 0 || h <= 0) return;
      if (page.canvas.width !== mw || page.canvas.height !== mh) {
        page.canvas.width = mw;
        page.canvas.height = mh;
        runs = null;  // a resized canvas is blank
      }
      var cssW = (w / ratio) + 'px', cssH = (h / ratio) + 'px';
      if (page.canvas.style.width !== cssW) page.canvas.style.width = cssW;
      if (page.canvas.style.height !== cssH) page.canvas.style.height = cssH;
      var shown = page.canvas.getContext('2d');
      shown.imageSmoothingEnabled = false;
      if (!runs) {
        shown.drawImage(page.source, 0, 0, mw, mh);
        return;
      }
      // Only the rows given, each copied by whole pixels as the rest was.
      var scaleY = mh / page.height;
      for (var i = 0; i < runs.length; i += 2) {
        shown.drawImage(page.source, 0, runs[i], page.width, runs[i + 1],
                        0, runs[i] * scaleY, mw, runs[i + 1] * scaleY);
      }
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

    // A key as the programs get it; true when it is one of theirs.
    key: function(code, key, flags) {
      var used = ccall('vextron_key', 'number', ['string', 'string', 'number'],
                       [code, key, flags]) !== 0;
      VextronPage.inputArrived();
      return used;
    },

    text: function(text) {
      ccall('vextron_text', null, ['string'], [text]);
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
      if (context && context.state !== 'running') context.resume().catch(function() {});
      if (page.restart && arguments.length && arguments[0].type === 'pointerdown') page.startAgain();
    },

    startAgain: function() {
      var resolve = VextronPage.restart;
      VextronPage.restart = null;
      document.body.classList.remove('ended');
      if (resolve) resolve();
    },

    // --- sound
    startAudio: function() {
      var audio = VextronPage.audio;
      audio.playing = true;
      if (audio.context || typeof AudioContext === 'undefined') return;
      try {
        audio.context = new AudioContext({sampleRate: 48000, latencyHint: 'interactive'});
      } catch (e) {
        return;  // no audio: the programs run silently at the same pace
      }
      var frames = 1024;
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
      if (audio.playing) {
        var context = audio.context;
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
    },

    setMuted: function(muted) {
      var audio = VextronPage.audio;
      audio.muted = muted;
      if (audio.gain) audio.gain.gain.value = muted ? 0 : 1;
    },

    // --- files
    mountFiles: function(folder) {
      var files = VextronPage.files;
      files.folder = folder;
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
      // A completed output file is renamed over its target: write it back then.
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var result = rename.apply(FS, arguments);
        if (String(to).indexOf(folder + '/') === 0) files.sync();
        return result;
      };
      return new Promise(function(resolve) {
        FS.syncfs(true, function(error) {
          if (error) console.error('VEXTRON: the saved files could not be read', error);
          resolve();
        });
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
    // every file as it was before, or as it is now.
    syncFiles: function() {
      var files = VextronPage.files;
      if (files.syncing) {
        files.again = true;
        return;
      }
      files.syncing = true;
      FS.syncfs(false, function(error) {
        files.syncing = false;
        if (error) {
          console.error('VEXTRON: the files could not be saved', error);
        } else {
          files.saves++;
        }
        if (files.again) {
          files.again = false;
          files.sync();
        }
      });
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

  vextron_page_present__deps: ['$VextronPage'],
  vextron_page_present: function(rgba, width, height, shift, rowRuns, runCount) {
    VextronPage.present(rgba, width, height, shift, HEAP32.slice(rowRuns >> 2, (rowRuns >> 2) + 2 * runCount));
  },

  vextron_page_audio_start__deps: ['$VextronPage'],
  vextron_page_audio_start: function() { VextronPage.startAudio(); },

  vextron_page_audio_stop__deps: ['$VextronPage'],
  vextron_page_audio_stop: function() { VextronPage.audio.playing = false; },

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
  },
});
