// The page side of the web platform layer (linked in front of the program with --pre-js):
// the data folder in IndexedDB, the journey named in the address, sound that waits for the first
// tap and stops while the page is hidden, the browser's back button as the back key, and the
// hooks the page and the browser test read.

Module.arguments = Module.arguments || [];
Module.preRun = Module.preRun || [];
Module.mb = Module.mb || {};

// Saves and preferences: $XDG_DATA_HOME/merge-brigade, with /persist kept in IndexedDB.
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/persist';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('mb-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      err('saves: IndexedDB could not be read (' + error + '); starting without them');
    }
    removeRunDependency('mb-saves');
  });
});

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

// One FS.syncfs at a time; a write made while one runs is carried by the next. A write asks for a
// sync at the end of the current task: a save journal's commit writes its journal, the records
// and then removes the journal within one frame, and a sync begun between those steps would look
// for files that are gone (IDBFS reads them after its asynchronous start) and fail. A failed sync
// is tried again twice before it waits for the next write. Hiding or leaving the page syncs at once.
(function () {
  var sync = { running: false, again: false, scheduled: false, retries: 0, done: 0, failed: 0 };
  Module.mbSyncSaves = function (now) {
    if (sync.running) {
      sync.again = true;
      return;
    }
    if (!now) {
      if (!sync.scheduled) {
        sync.scheduled = true;
        setTimeout(function () {
          sync.scheduled = false;
          Module.mbSyncSaves(true);
        }, 0);
      }
      return;
    }
    sync.running = true;
    FS.syncfs(false, function (error) {
      sync.running = false;
      if (error) {
        sync.failed++;
        err('saves: IndexedDB write failed: ' + error);
        if (sync.retries < 2) {
          sync.retries++;
          sync.again = true;
        }
      } else {
        sync.done++;
        sync.retries = 0;
      }
      if (sync.again) {
        sync.again = false;
        Module.mbSyncSaves(true);
      }
    });
  };
  Module.mb.saves = function () {
    return {
      settled: !sync.running && !sync.again && !sync.scheduled,
      synced: sync.done,
      failed: sync.failed
    };
  };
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
      // As a phone app in the background: no frames, no sound, saves carried over.
      contexts().forEach(function (audio) { audio.suspend(); });
      if (typeof Browser !== 'undefined' && Browser.mainLoop.func) {
        Browser.mainLoop.pause();
      }
      Module.mbSyncSaves(true);
    } else {
      if (typeof Browser !== 'undefined' && Browser.mainLoop.func) {
        Browser.mainLoop.resume();
      }
      resume();
    }
  });
  window.addEventListener('pagehide', function () { Module.mbSyncSaves(true); });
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
