// The page side of the web platform layer (linked in front of the program with --pre-js):
// the journey named in the address, the data folder in IndexedDB with a quick copy in
// localStorage, sound that waits for the first tap and stops while the page is hidden, the
// browser's back button as the back key, and the hooks the page and the browser test read.

Module.arguments = Module.arguments || [];
Module.preRun = Module.preRun || [];
Module.mb = Module.mb || {};

// index.html?script=journeys/first-battle.json plays that journey (README, "Journeys").
Module.preRun.push(function () {
  var script = new URLSearchParams(location.search).get('script');
  if (!script) {
    return;
  }
  addRunDependency('mb-script');
  fetch(script).then(function (answer) {
    if (!answer.ok) {
      throw new Error('HTTP ' + answer.status);
    }
    return answer.text();
  }).then(function (text) {
    FS.writeFile('/journey.json', text);
    Module.arguments.push('--script', '/journey.json');
    removeRunDependency('mb-script');
  }).catch(function (error) {
    err('journey ' + script + ' could not be fetched: ' + error);
    Module.mb.exitStatus = 2;
  });
});

// Saves and preferences: $XDG_DATA_HOME/merge-brigade, with /persist kept in IndexedDB and, for
// the moment a tab is closed, in a quick copy.
//
// IndexedDB is asynchronous: a tab closed or killed while FS.syncfs is under way loses what that
// sync carried. So every change is also written whole, at once, into localStorage (the quick
// copy, "merge-brigade/saves"), which the browser takes synchronously. Each change numbers the
// folder's state; the number goes into the folder as /persist/.saved-state (so IndexedDB holds the
// number of what it holds) and into the quick copy. At start, a quick copy with a higher number
// than IndexedDB's replaces the folder's contents: it is the newer whole state. The files are the
// same bytes in both; the quick copy is only ever the newest state or nothing newer.
//
// A change is carried at the end of the frame that made it (PageStorage::Flush), so a commit's
// files (journal, records, prefs, journal removed) travel as one state; a write outside a frame
// is carried at the end of its task. One FS.syncfs runs at a time; the changes made meanwhile go
// with the next. IDBFS reads the files only after its asynchronous start, so a sync can find a
// file gone that it listed; a failed sync is tried again twice before it waits for the next
// change. Hiding or leaving the page carries everything at once.
(function () {
  var folder = '/persist';
  var marker = folder + '/.saved-state';
  var quickKey = 'merge-brigade/saves';
  var saves = { state: 0, pending: false, scheduled: false, running: false, again: false,
                retries: 0, synced: 0, failed: 0, quickBytes: 0, quickFailed: 0, restored: 0 };

  function quickStore() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;  // storage switched off for this page
    }
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  // Every folder and file under /persist but the marker: { folders: [...], files: {path: b64} }.
  function snapshot() {
    var taken = { folders: [], files: {} };
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') {
          return;
        }
        var path = dir + '/' + name;
        if (path === marker) {
          return;
        }
        var mode = FS.stat(path).mode;
        if (FS.isDir(mode)) {
          taken.folders.push(path);
          walk(path);
        } else if (FS.isFile(mode)) {
          taken.files[path] = toBase64(FS.readFile(path));
        }
      });
    })(folder);
    return taken;
  }

  function heldState() {
    try {
      var number = parseInt(FS.readFile(marker, { encoding: 'utf8' }), 10);
      return number > 0 ? number : 0;
    } catch (e) {
      return 0;  // a folder from before the numbering, or none
    }
  }

  // Replaces everything under /persist with the quick copy's state.
  function restore(copy) {
    (function clear(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') {
          return;
        }
        var path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) {
          clear(path);
          FS.rmdir(path);
        } else {
          FS.unlink(path);
        }
      });
    })(folder);
    copy.folders.slice().sort().forEach(function (path) { FS.mkdirTree(path); });
    Object.keys(copy.files).forEach(function (path) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, fromBase64(copy.files[path]));
    });
    FS.writeFile(marker, String(copy.state));
  }

  // After IndexedDB was read: the quick copy wins when it holds a newer state.
  function recover() {
    saves.state = heldState();
    var store = quickStore();
    var text = store ? store.getItem(quickKey) : null;
    if (!text) {
      return;
    }
    var copy;
    try {
      copy = JSON.parse(text);
    } catch (e) {
      err('saves: the quick copy in localStorage is damaged (' + e + '); IndexedDB\'s is kept');
      return;
    }
    if (!copy || !(copy.state > saves.state) || typeof copy.files !== 'object' ||
        !Array.isArray(copy.folders)) {
      return;
    }
    try {
      restore(copy);
    } catch (e) {
      err('saves: the quick copy could not be restored (' + e + ')');
      return;
    }
    err('saves: IndexedDB held state ' + saves.state + ', the quick copy state ' + copy.state +
        ' (' + Object.keys(copy.files).length + ' files): restored from the quick copy');
    saves.restored = copy.state;
    saves.state = copy.state;
    saves.pending = false;
    sync();
  }

  function sync() {
    if (saves.running) {
      saves.again = true;
      return;
    }
    saves.running = true;
    FS.syncfs(false, function (error) {
      saves.running = false;
      if (error) {
        saves.failed++;
        err('saves: IndexedDB write failed: ' + error);
        if (saves.retries < 2) {
          saves.retries++;
          saves.again = true;
        }
      } else {
        saves.synced++;
        saves.retries = 0;
      }
      if (saves.again) {
        saves.again = false;
        sync();
      }
    });
  }

  // Carries the changes made so far: a new state number, the quick copy, then IndexedDB.
  function flush() {
    if (!saves.pending) {
      return;
    }
    saves.pending = false;
    saves.state++;
    try {
      FS.writeFile(marker, String(saves.state));
    } catch (e) {
      err('saves: cannot number the saved state (' + e + ')');
    }
    var store = quickStore();
    if (store) {
      var copy = snapshot();
      copy.state = saves.state;
      var text = JSON.stringify(copy);
      try {
        store.setItem(quickKey, text);
        saves.quickBytes = text.length;
      } catch (e) {
        // Over the page's quota: IndexedDB alone carries this state. An older quick copy left
        // behind holds a lower number than this state's, so it never replaces it.
        if (saves.quickFailed++ === 0) {
          err('saves: the quick copy did not fit in localStorage (' + e + ')');
        }
      }
    }
    sync();
  }

  // A file of the folder changed (SafeFile's after-write hook).
  Module.mbSavesChanged = function () {
    saves.pending = true;
    if (!saves.scheduled) {
      saves.scheduled = true;
      setTimeout(function () {
        saves.scheduled = false;
        flush();
      }, 0);
    }
  };
  Module.mbFlushSaves = flush;

  Module.mb.saves = function () {
    return {
      settled: !saves.pending && !saves.running && !saves.again,
      state: saves.state,
      synced: saves.synced,
      failed: saves.failed,
      quickBytes: saves.quickBytes,
      quickFailed: saves.quickFailed,
      restored: saves.restored
    };
  };

  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = folder;
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('mb-saves');
    FS.syncfs(true, function (error) {
      if (error) {
        err('saves: IndexedDB could not be read (' + error + '); starting without them');
      }
      recover();
      removeRunDependency('mb-saves');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      flush();
      sync();
    }
  });
  window.addEventListener('pagehide', function () {
    flush();
    sync();
  });
})();

// Sound: browsers start a page's audio only after a gesture; it stops while the page is hidden.
(function () {
  function contexts() {
    var list = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        if (AL.contexts[id] && AL.contexts[id].audioCtx) {
          list.push(AL.contexts[id].audioCtx);
        }
      }
    }
    return list;
  }
  function resume() {
    if (document.visibilityState === 'hidden') {
      return;
    }
    contexts().forEach(function (audio) {
      if (audio.state === 'suspended') {
        audio.resume();
      }
    });
  }
  ['pointerup', 'touchend', 'keydown', 'click'].forEach(function (name) {
    document.addEventListener(name, resume, true);
  });
  Module.mb.audio = function () {
    var list = contexts();
    return list.length ? list[0].state : 'none';
  };
  Module.mb.hidden = false;
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    Module.mb.hidden = hidden;
    if (hidden) {
      // As a phone app in the background: no frames, no sound (the saves are carried above).
      contexts().forEach(function (audio) { audio.suspend(); });
      if (typeof Browser !== 'undefined' && Browser.mainLoop.func) {
        Browser.mainLoop.pause();
      }
    } else {
      if (typeof Browser !== 'undefined' && Browser.mainLoop.func) {
        Browser.mainLoop.resume();
      }
      resume();
    }
  });
})();

// The browser's back button: one history entry of our own, stepped back onto as the back key.
(function () {
  history.pushState({ mergeBrigade: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ mergeBrigade: true }, '');
    if (Module._mb_web_back_key) {
      Module._mb_web_back_key();
    }
  });
})();

// Keeps the screen on while the game asks for it (where the Wake Lock API is offered).
Module.mbKeepAwake = function (on) {
  if (on && navigator.wakeLock && !Module.mb.wakeLock) {
    navigator.wakeLock.request('screen').then(function (lock) {
      Module.mb.wakeLock = lock;
    }).catch(function () {});
  } else if (!on && Module.mb.wakeLock) {
    Module.mb.wakeLock.release();
    Module.mb.wakeLock = null;
  }
};

Module.mbFirstFrame = function () {
  Module.mb.firstFrameMs = performance.now();
  if (typeof Module.onFirstFrame === 'function') {
    Module.onFirstFrame();
  }
};

Module.onExit = function (status) {
  Module.mb.exitStatus = status;
};
