// Runs before the game: the save folder lives in the browser's IndexedDB. It is read back
// before main starts and written out every few seconds and whenever the page is hidden
// (SQLite has already committed to the in-memory copy by then).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof indexedDB === 'undefined') return;  // node: the plain in-memory files do
  var root = '/save';
  var folder = root + '/inkflow';
  ENV.XDG_DATA_HOME = root;
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('inkflow-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('inkflow: the saved game could not be read: ' + err);
    removeRunDependency('inkflow-save');
  });
  var writing = false;
  function writeOut() {
    if (writing) return;
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('inkflow: the game could not be saved: ' + err);
    });
  }
  // Only once the game runs: there is nothing to write before, and a timer running while
  // the page loads would be one more thing for the browser to wake up for.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    setInterval(writeOut, 3000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') writeOut();
    });
    window.addEventListener('pagehide', writeOut);
  });
});
