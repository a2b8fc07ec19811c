// The page's replays and the player's files carried as one bundle: a replay
// watched in the page's own canvas (the last game, a file opened or dropped,
// a shared link), its download and share link, a video of it, and the
// Export and Import buttons. The C++ side is web/main.cpp, web/page_watch.cpp
// and web/files_bundle.cpp, called straight as the module's
// exports: ccall would take a call made while the program sleeps for the
// end of that sleep.
mergeInto(LibraryManager.library, {
  $VextronReplays__deps: ['$FS'],
  $VextronReplays: {
    isReady: false,     // the player's folder is there
    pending: null,      // a replay asked for before that: {bytes, name}
    watching: false,
    stopped: false,     // the watcher ended the replay before its end
    speed: 1,
    paused: false,
    name: '',           // the replay watched, as the player knows it
    last: '',           // the player's last game, '' when none is kept
    video: null,        // a video recording while watching
    videoSaved: null,   // {name, bytes, type} of the last video saved
    downloads: [],      // what the page offered last: {name, blob}
    outcome: null,      // {played, matched, message} of the last watch
    importing: null,    // a checked bundle waiting for the player's yes
    kSharePrefix: '#replay=',

    init: function() {
      var r = VextronReplays;
      var on = function(id, handler) {
        var element = document.getElementById(id);
        if (!element) return;
        // Not the window's click, which starts the front end again after an ending.
        element.addEventListener('pointerdown', function(e) { e.stopPropagation(); });
        element.addEventListener('click', function(e) {
          e.currentTarget.blur();
          Module.vextronPage.onGesture();
          // The panel of a touch screen closes once a choice is made.
          if (element.closest('#more')) document.body.classList.remove('more');
          handler(e);
        });
      };
      on('watch-last', function() { r.watchLast(); });
      on('download-replay', function() { r.downloadLast(); });
      on('share-replay', function() { r.shareLast(); });
      on('open-replay', function() { document.getElementById('replay-file').click(); });
      on('export-files', function() { r.exportFiles(); });
      on('import-files', function() { document.getElementById('bundle-file').click(); });
      on('save-video', function() { r.video ? r.stopVideo() : r.startVideo(); });
      on('more-button', function() { document.body.classList.toggle('more'); });
      // A tap anywhere else closes the panel.
      document.addEventListener('pointerdown', function(e) {
        if (!e.target.closest || !e.target.closest('#more')) document.body.classList.remove('more');
      });
      Array.prototype.forEach.call(document.querySelectorAll('#watchbar [data-code]'),
                                   function(button) {
        on(button.id, function() {
          if (button.dataset.code === 'Escape') r.stopped = true;
          Module.vextronPage.key(button.dataset.code, button.dataset.key, 0);
        });
      });
      var picked = function(id, take) {
        var input = document.getElementById(id);
        if (!input) return;
        input.addEventListener('change', function() {
          var file = input.files && input.files[0];
          input.value = '';
          if (file) take(file);
        });
      };
      picked('replay-file', function(file) { r.openFile(file); });
      picked('bundle-file', function(file) { r.importFile(file); });
      // A file dropped on the page: a bundle is imported, anything else played as a replay.
      document.addEventListener('dragover', function(e) {
        if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0) {
          e.preventDefault();
        }
      });
      document.addEventListener('drop', function(e) {
        var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
        if (!file) return;
        e.preventDefault();
        if (/\.vxb$/i.test(file.name)) r.importFile(file); else r.openFile(file);
      });
      window.addEventListener('hashchange', function() { r.fromLink(); });
      r.fromLink();
      r.update();
    },

    // --- calls into the module
    call: function(name) {
      var pointers = Array.prototype.slice.call(arguments, 1).map(function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var pointer = Module._malloc(size);
        stringToUTF8(text, pointer, size);
        return pointer;
      });
      try {
        return Module['_' + name].apply(null, pointers);
      } finally {
        pointers.forEach(function(pointer) { Module._free(pointer); });
      }
    },

    inGame: function() {
      return document.body.dataset.program === 'VTR' &&
             !document.body.classList.contains('ended');
    },

    // The player's folder is there: a replay asked for before plays now.
    ready: function() {
      var r = VextronReplays;
      if (r.isReady) return;
      r.isReady = true;
      var pending = r.pending;
      r.pending = null;
      if (pending) r.watchBytes(pending.bytes, pending.name);
    },

    // The buttons as the moment allows: replays and imports not in the middle of a game.
    update: function() {
      var r = VextronReplays;
      if (typeof document === 'undefined' || !document.getElementById('watch-last')) return;
      var inGame = r.inGame();
      if (r.isReady && !inGame && !r.watching) r.last = UTF8ToString(_vextron_last_replay());
      var set = function(id, enabled, why) {
        var button = document.getElementById(id);
        button.disabled = !enabled;
        button.title = enabled ? '' : why;
      };
      var busy = !r.isReady ? 'Not yet' : r.watching ? 'While a replay plays, no' :
                 inGame ? 'After the game' : '';
      var kept = !!r.last && !busy;
      var none = busy || 'No game kept yet: play one';
      set('watch-last', kept, none);
      set('download-replay', kept, none);
      set('share-replay', kept, none);
      set('open-replay', !busy, busy);
      set('export-files', r.isReady && !r.watching, busy);
      set('import-files', !busy, busy);
      document.body.dataset.replay = r.last ? 'kept' : 'none';
    },

    // --- watching
    watch: function(path, name) {
      var r = VextronReplays;
      if (r.watching || r.inGame()) {
        r.say('A replay plays when no game is in play: finish or end this game first.', 'bad');
        return;
      }
      if (!r.call('vextron_watch', path, name)) return;
      r.name = name;
      var page = Module.vextronPage;
      // At an ending the page waits for a key: the watch comes first.
      if (page.restart) {
        var resolve = page.restart;
        page.restart = null;
        resolve(1);
      } else {
        page.inputArrived();
      }
    },

    watchBytes: function(bytes, name) {
      if (!VextronReplays.isReady) {
        VextronReplays.pending = {bytes: bytes, name: name};
        return;
      }
      // Under its own name, which the messages give.
      var folder = '/tmp/vextron-opened';
      try { FS.mkdir(folder); } catch (e) {}
      FS.readdir(folder).forEach(function(old) { if (old[0] !== '.') FS.unlink(folder + '/' + old); });
      var path = folder + '/' + (name.replace(/[\/\0]/g, '_') || 'replay.vxr');
      FS.writeFile(path, bytes);
      VextronReplays.watch(path, name);
    },

    watchLast: function() {
      var r = VextronReplays;
      r.update();
      if (r.last) r.watch(r.last, r.baseName(r.last));
    },

    openFile: function(file) {
      var r = VextronReplays;
      file.arrayBuffer().then(function(buffer) {
        r.watchBytes(new Uint8Array(buffer), file.name);
      }, function() {
        r.say('The file ' + file.name + ' could not be read.', 'bad');
      });
    },

    onWatching: function(watching) {
      var r = VextronReplays;
      r.watching = watching;
      document.body.classList.toggle('watching', watching);
      document.body.classList.remove('more');
      if (watching) {
        r.stopped = false;
        r.speed = 1;
        r.paused = false;
        r.hideNote();
        r.showTitle();
      } else {
        if (r.video) r.stopVideo();
        document.title = document.body.dataset.program || 'VTR1';
      }
      r.update();
    },

    onWatched: function(played, matched, message) {
      var r = VextronReplays;
      r.outcome = {played: played, matched: matched, message: message};
      document.body.dataset.watched = !played ? 'refused' : r.stopped ? 'stopped' :
                                      matched ? 'matched' : 'differs';
      if (played && r.stopped) {
        r.say('You ended the replay of ' + r.name + ' before its end.');
      } else {
        r.say(message, played && matched ? '' : 'bad');
      }
    },

    // "VTR replay x4", as the window's title, and the same beside the buttons.
    showTitle: function() {
      var r = VextronReplays;
      if (!r.watching) return;
      document.title = 'VTR replay x' + r.speed + (r.paused ? ' - paused' : '');
      var state = document.getElementById('replay-state');
      if (state) {
        state.textContent = 'Replay of ' + r.name + ' \u00b7 x' + r.speed +
                            (r.paused ? ' \u00b7 paused' : '');
      }
    },

    // --- the last game's file: download and share
    baseName: function(path) { return path.slice(path.lastIndexOf('/') + 1); },

    offer: function(name, blob) {
      var r = VextronReplays;
      r.downloads.push({name: name, blob: blob});
      if (r.downloads.length > 4) r.downloads.shift();
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    },

    downloadLast: function() {
      var r = VextronReplays;
      r.update();
      if (!r.last) return;
      r.offer(r.baseName(r.last), new Blob([FS.readFile(r.last)], {type: 'application/octet-stream'}));
    },

    // The replay in the address's fragment: the link needs no server.
    linkOf: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      var base64url = btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
      return location.href.split('#')[0] + VextronReplays.kSharePrefix + base64url;
    },

    shareLast: function() {
      var r = VextronReplays;
      r.update();
      if (!r.last) return;
      var link = r.linkOf(FS.readFile(r.last));
      var said = function(copied) {
        r.say((copied ? 'The link to this game is copied. ' : 'The link to this game: ') +
              'whoever opens it watches the game.', '', null, link);
      };
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).then(function() { said(true); },
                                                 function() { said(false); });
      } else {
        said(false);
      }
    },

    // A link opened with a replay in it plays it, once.
    fromLink: function() {
      var r = VextronReplays;
      if (location.hash.indexOf(r.kSharePrefix) !== 0) return;
      var text = location.hash.slice(r.kSharePrefix.length);
      history.replaceState(null, '', location.href.split('#')[0]);
      var bytes = null;
      try {
        var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
        bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      } catch (e) {
        r.say('This link carries no replay that can be read: it was cut short or changed.', 'bad');
        return;
      }
      r.watchBytes(bytes, 'shared.vxr');
    },

    // --- a video of the replay: the canvas and the sound as they play
    startVideo: function() {
      var r = VextronReplays, page = Module.vextronPage;
      if (!r.watching || r.video) return;
      if (typeof MediaRecorder === 'undefined' || !page.canvas ||
          !HTMLCanvasElement.prototype.captureStream) {
        r.say('This browser cannot record a video of the page.', 'bad');
        return;
      }
      var stream = page.startVideoCanvas().captureStream(30);
      var audio = page.audio, sound = null;
      // A context that never ran (no sound device) would hold the whole video back.
      var running = audio.context && (audio.context.state === 'running' || audio.resting);
      if (running && audio.node && audio.context.createMediaStreamDestination) {
        // Before the volume: a muted page still records the sound.
        sound = audio.context.createMediaStreamDestination();
        audio.node.connect(sound);
        sound.stream.getAudioTracks().forEach(function(track) { stream.addTrack(track); });
        if (audio.resting) page.soundQueued();
      }
      // Asked for a sound codec with no sound, Firefox records nothing at all.
      var codecs = sound ? ['vp9,opus', 'vp8,opus'] : ['vp9', 'vp8'];
      var type = codecs.map(function(c) { return 'video/webm;codecs=' + c; }).concat(['video/webm'])
          .filter(function(t) { return MediaRecorder.isTypeSupported(t); })[0];
      var recorder = new MediaRecorder(stream, type ? {mimeType: type} : {});
      var video = {recorder: recorder, chunks: [], name: r.name.replace(/\.vxr$/i, '') + '.webm'};
      recorder.ondataavailable = function(e) { if (e.data && e.data.size) video.chunks.push(e.data); };
      recorder.onstop = function() {
        page.stopVideoCanvas();
        if (sound) audio.node.disconnect(sound);
        stream.getTracks().forEach(function(track) { track.stop(); });
        var blob = new Blob(video.chunks, {type: recorder.mimeType || 'video/webm'});
        r.videoSaved = {name: video.name, bytes: blob.size, type: blob.type, sound: !!sound};
        r.offer(video.name, blob);
        if (!r.watching) {
          r.say((r.outcome ? r.outcome.message + ' ' : '') + 'The video ' + video.name +
                ' is saved (' + Math.ceil(blob.size / 1024) + ' KiB' +
                (sound ? '' : ', without sound: this browser plays none') + ').');
        }
      };
      recorder.start(1000);
      r.video = video;
      document.getElementById('save-video').textContent = 'Stop video';
    },

    stopVideo: function() {
      var r = VextronReplays, video = r.video;
      r.video = null;
      document.getElementById('save-video').textContent = 'Save video';
      if (video && video.recorder.state !== 'inactive') video.recorder.stop();
    },

    // --- Export and Import of the player's files
    exportFiles: function() {
      var r = VextronReplays, path = '/tmp/vextron-files.vxb';
      var ok = r.call('vextron_export_files', path) !== 0;
      var message = UTF8ToString(_vextron_files_message());
      if (ok) {
        var day = new Date().toISOString().slice(0, 10);
        r.offer('vextron-files-' + day + '.vxb',
                new Blob([FS.readFile(path)], {type: 'application/octet-stream'}));
        FS.unlink(path);
      }
      r.say(message, ok ? '' : 'bad');
    },

    // Checked whole before the player is asked; nothing changes before the yes.
    importFile: function(file) {
      var r = VextronReplays, path = '/tmp/vextron-import.vxb';
      if (r.watching || r.inGame()) {
        r.say('Files are imported when no game is in play: finish or end this game first.', 'bad');
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        FS.writeFile(path, new Uint8Array(buffer));
        if (!r.call('vextron_check_files', path, file.name)) {
          FS.unlink(path);
          r.say(UTF8ToString(_vextron_files_message()), 'bad');
          return;
        }
        r.say(UTF8ToString(_vextron_files_message()) + ' Import them?', '', [
          {label: 'Import', act: function() { r.confirmImport(path, file.name); }},
          {label: 'Keep my files', act: function() {
            FS.unlink(path);
            r.say('Nothing was imported.');
          }},
        ]);
      }, function() {
        r.say('The file ' + file.name + ' could not be read.', 'bad');
      });
    },

    confirmImport: function(path, name) {
      var r = VextronReplays;
      if (r.watching || r.inGame()) {
        r.say('Files are imported when no game is in play: finish or end this game first.', 'bad');
        return;
      }
      var ok = r.call('vextron_import_files', path, name) !== 0;
      FS.unlink(path);
      r.say(UTF8ToString(_vextron_files_message()), ok ? '' : 'bad');
      r.update();
    },

    // --- the page's word: a line, a link to copy, and choices
    say: function(text, kind, choices, link) {
      var note = document.getElementById('note');
      if (!note) return;
      note.hidden = false;
      note.className = kind || '';
      note.querySelector('.text').textContent = text;
      var field = note.querySelector('.link');
      field.hidden = !link;
      field.value = link || '';
      var box = note.querySelector('.choices');
      box.textContent = '';
      (choices || [{label: 'OK', act: function() {}}]).forEach(function(choice) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = choice.label;
        button.addEventListener('pointerdown', function(e) { e.stopPropagation(); });
        button.addEventListener('click', function(e) {
          e.stopPropagation();
          VextronReplays.hideNote();
          choice.act();
        });
        box.appendChild(button);
      });
      if (link) field.select();
    },

    hideNote: function() {
      var note = document.getElementById('note');
      if (note) note.hidden = true;
    },
  },
});
