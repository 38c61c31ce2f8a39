// Runs before the game's main(): mounts the data directory /data on IndexedDB and loads what
// an earlier visit saved, so the preference store finds its file at start-up. Saving copies
// /data back (Module.lanerushPersist, called after each preference write); a copy asked for
// while one runs is made once more when that one ends, so the last write always lands.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mkdir('/cache');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lanerush-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('lanerush: saved data could not be loaded (' + error + '); starting from defaults');
    removeRunDependency('lanerush-data');
  });

  let running = false;
  let again = false;
  function persist() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('lanerush: saving to the browser storage failed (' + error + ')');
      if (again) {
        again = false;
        persist();
      } else if (Module.onPersisted) {
        Module.onPersisted();
      }
    });
  }
  Module.lanerushPersist = persist;
});
