// The page side of platform/web_host.cpp (an emscripten JS library).
mergeInto(LibraryManager.library, {
  // Mounts the user files' folder on IndexedDB and starts loading what an earlier visit saved;
  // munchora_user_files_ready() turns 1 when that is done (or failed: the game then starts afresh).
  // SDL's audio and timers call autoResumeAudioContext and dynCall (emscripten's own SDL port would
  // pull them in); the game's page always mounts the user files, so they come along with it.
  munchora_mount_user_files__deps: ['$FS', '$autoResumeAudioContext', '$dynCall'],
  munchora_mount_user_files: function(dirPtr) {
    var dir = UTF8ToString(dirPtr).replace(/\/+$/, '');
    Module.muUserFilesReady = false;
    Module.muUserFilesSaved = 0;
    var saving = false;
    var again = false;
    Module.muSaveUserFiles = function() {
      if (!Module.muUserFilesReady) return;
      if (saving) { again = true; return; }
      saving = true;
      FS.syncfs(false, function(err) {
        saving = false;
        if (err) console.warn('munchora3d: the saved files could not be written to IndexedDB: ' + err);
        else Module.muUserFilesSaved++;
        if (again) { again = false; Module.muSaveUserFiles(); }
      });
    };
    try {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn('munchora3d: no IndexedDB folder for the saved files (' + e + '); they last this visit only');
      Module.muUserFilesReady = true;
      return;
    }
    // Ready once the files are loaded and the browser has said whether another tab of this site
    // holds the same folder (one copy of the game per profile, as the desktop's lock file).
    var waiting = 2;
    var oneDone = function() { if (--waiting === 0) Module.muUserFilesReady = true; };
    Module.muUserFilesBusy = false;
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      navigator.locks.request('munchora3d:' + dir, { ifAvailable: true }, function(lock) {
        Module.muUserFilesBusy = !lock;
        oneDone();
        // Held for the life of the page: the browser lets go of it when the tab closes.
        return lock ? new Promise(function() {}) : null;
      }).catch(function(e) {
        console.warn('munchora3d: no lock for the saved files (' + e + '); running without the one-copy check');
        oneDone();
      });
    } else {
      oneDone();
    }
    FS.syncfs(true, function(err) {
      if (err) console.warn('munchora3d: cannot read the saved files from IndexedDB (' + err + '); starting afresh');
      oneDone();
    });
    if (typeof document !== 'undefined') {
      // A hidden page may be closed without notice: write what we have.
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') Module.muSaveUserFiles();
      });
      window.addEventListener('pagehide', function() { Module.muSaveUserFiles(); });
      // Ask the browser not to evict the storage under pressure (it may say no).
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
    }
  },

  munchora_user_files_ready: function() { return Module.muUserFilesReady ? 1 : 0; },

  munchora_user_files_busy: function() { return Module.muUserFilesBusy ? 1 : 0; },

  // Copies the user files to IndexedDB; a copy asked for while one runs is made after it.
  munchora_save_user_files: function() { if (Module.muSaveUserFiles) Module.muSaveUserFiles(); },

  munchora_game_ended: function(code) {
    Module.muExitCode = code;
    if (Module.onGameEnded) Module.onGameEnded(code);
  },

  // A new tab for an http(s) or mailto URL the game has checked; 0 when the browser refused.
  munchora_open_url: function(urlPtr) {
    if (typeof window === 'undefined') return 0;
    var w = window.open(UTF8ToString(urlPtr), '_blank');
    if (!w) return 0;
    try { w.opener = null; } catch (e) {}
    return 1;
  },
});
