// Runs before the game: the save folder lives in the browser's IndexedDB. It is read back
// before main starts; the game tells the page after a frame whose commit wrote something
// (Module.inkflowSaveChanged), and the page copies the folder out at most about once a
// second, and at once when the page is hidden (SQLite has already committed to the
// in-memory copy by then).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof document === 'undefined') return;  // node: the plain in-memory files do
  var root = '/save';
  var folder = root + '/inkflow';
  var leastGapMs = 1000;
  ENV.XDG_DATA_HOME = root;
  FS.mkdirTree(folder);

  // Said once, on the page and in the console; the game plays on from memory.
  var told = false;
  function cannotStore(why) {
    Module.inkflowSaveProblem = String(why);
    if (told) return;
    told = true;
    console.warn('inkflow: progress cannot be kept in this browser: ' + why);
    var notice = document.getElementById('notice');
    if (!notice) return;
    notice.textContent = 'Progress cannot be saved in this browser; the game plays on.';
    notice.hidden = false;
    // Shown for a while once the game can be seen, not while it loads.
    var hideLater = function () { setTimeout(function () { notice.hidden = true; }, 8000); };
    if (running) hideLater(); else Module.postRun.push(hideLater);
  }
  var running = false;
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { running = true; });

  var canStore = false;
  try {
    canStore = typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch (e) {
    cannotStore(e);  // some browsers throw on the very name when storage is off
  }
  if (!canStore) {
    cannotStore('no IndexedDB');
    Module.inkflowSaveChanged = function () {};
    return;
  }
  FS.mount(IDBFS, {}, folder);
  addRunDependency('inkflow-save');
  FS.syncfs(true, function (err) {
    if (err) cannotStore(err);
    removeRunDependency('inkflow-save');
  });

  // Module.inkflowSavesWritten counts finished copies, for tests that reload the page: the
  // first starts once main has returned, so it holds what a scripted attempt stored.
  Module.inkflowSavesWritten = 0;
  var changed = false, writing = false, timer = null, lastWrite = -Infinity;
  function writeOut() {
    if (timer !== null) { clearTimeout(timer); timer = null; }
    if (writing || !changed) return;
    changed = false;
    writing = true;
    lastWrite = performance.now();
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) { cannotStore(err); return; }
      Module.inkflowSavesWritten++;
      if (changed) soon();
    });
  }
  function soon() {
    if (timer !== null || writing) return;
    timer = setTimeout(writeOut, Math.max(0, lastWrite + leastGapMs - performance.now()));
  }
  Module.inkflowSaveChanged = function () {
    changed = true;
    soon();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeOut();
  });
  window.addEventListener('pagehide', writeOut);
});
