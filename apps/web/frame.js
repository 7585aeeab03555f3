// The page's side of the game's frame loop: after each frame the game waits for the next animation frame.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own JavaScript: autoResumeAudioContext starts the page's
  // audio at the first touch, click or key, as browsers require.
  zembrilo_wait_for_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  zembrilo_wait_for_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() {
        if (Module['onGameFrame']) Module['onGameFrame']();
        wakeUp();
      });
    });
  },

  // With Asyncify the system's fsync would wait for a write of the whole folder to IndexedDB, and
  // no wait may happen inside the game's frame but at its end. The file is whole in memory once
  // written; store.js writes the folder back to IndexedDB in the next frame.
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
    return 0;
  },
});
