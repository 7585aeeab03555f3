// The saved progress in the browser's IndexedDB: the store's folder is read from it before the game
// starts and written back to it in the frame after the store file changes (a flush replaces the file).
(function() {
  var folder = '/save';
  var file = folder + '/progress.store';
  var seen = '';
  var writing = false;
  var again = false;

  function stamp() {
    try {
      var st = FS.stat(file);
      return st.ino + ':' + st.mtime.getTime() + ':' + st.size;
    } catch (e) {
      return '';
    }
  }

  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    Module['storeWritten'] = false;
    FS.syncfs(false, function(err) {
      writing = false;
      if (err) console.error('zembrilo: the progress cannot be written to the browser storage: ' + err);
      if (again) {
        again = false;
        writeBack();
      } else {
        Module['storeWritten'] = !err;
      }
    });
  }

  Module['arguments'] = (Module['arguments'] || []).concat(['--store', file]);
  Module['storeWritten'] = true;
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('zembrilo-store');
    FS.syncfs(true, function(err) {
      // Unreadable storage starts the game with an empty store rather than not at all.
      if (err) console.error('zembrilo: the saved progress cannot be read from the browser storage: ' + err);
      seen = stamp();
      removeRunDependency('zembrilo-store');
    });
  });

  var frameHook = Module['onGameFrame'];
  Module['onGameFrame'] = function() {
    if (frameHook) frameHook();
    var now = stamp();
    if (now !== seen) {
      seen = now;
      writeBack();
    }
  };
  window.addEventListener('pagehide', function() {
    if (stamp() !== '') writeBack();
  });
})();
