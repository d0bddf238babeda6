// The page around the game: checks for WebGL2 (and loads the game only where it is), turns the
// address's query into the game's command line, shows the download's progress, keeps the store in
// IndexedDB and registers the service worker that makes the game installable and playable offline.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');

  function showMessage(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    message.hidden = false;
    loading.hidden = true;
    document.body.dataset.ended = 'message';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    showMessage('Passing Lane needs WebGL2, which this browser does not offer. Open it in a current ' +
                'browser, with hardware acceleration (or WebGL) switched on.');
    return;  // the game's files are not even fetched
  }

  // Only names of shipped scripts, numbers and a date reach the command line.
  const args = [];
  const script = query.get('script');
  if (script !== null && /^[a-z0-9_]+$/.test(script)) args.push('--script', '/content/scripts/' + script + '.jsonl');
  if (query.has('steps')) args.push('--script', '/run/steps.jsonl');
  for (const name of ['dt', 'seed']) {
    const value = query.get(name);
    if (value !== null && /^[0-9.]+$/.test(value)) args.push('--' + name, value);
  }
  const now = query.get('now');
  if (now !== null && /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/.test(now)) args.push('--now', now);
  if (query.get('trace') === '1') args.push('--trace', '/run/trace.jsonl');

  let saving = false;
  let saveAgain = false;
  const storage = {
    // Copies the store out to IndexedDB; false while a copy is under way (the next frame retries).
    save() {
      if (saving) return false;
      saving = true;
      Module.FS.syncfs(false, function (error) {
        saving = false;
        if (error) console.error('passing-lane: saving the progress in the browser failed: ' + error);
        document.body.dataset.saved = String(Number(document.body.dataset.saved || 0) + 1);
        if (saveAgain) { saveAgain = false; storage.save(); }
      });
      return true;
    },
  };

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    storage: storage,
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir('/run');
      if (query.has('steps')) FS.writeFile('/run/steps.jsonl', query.get('steps'));
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('storage');
      FS.syncfs(true, function (error) {
        if (error) console.error('passing-lane: reading the saved progress failed; starting afresh: ' + error);
        Module.removeRunDependency('storage');
      });
    }],
    setStatus(text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress) fill.style.width = (100 * Number(progress[1]) / Number(progress[2])) + '%';
    },
    // The loading bar stays until the game has drawn; the page's clock starts at navigation.
    firstFrame() {
      loading.hidden = true;
      document.body.dataset.firstFrame = performance.now().toFixed(0);
    },
    noWebGl: showMessage,
    gameEnded(code, report) {
      document.getElementById('report').textContent = report;
      if (code !== 0 && !document.body.dataset.firstFrame) {
        showMessage('Passing Lane could not start: ' + report);
        return;
      }
      if (args.includes('/run/trace.jsonl')) {
        document.getElementById('trace').textContent = Module.FS.readFile('/run/trace.jsonl', { encoding: 'utf8' });
      }
      document.body.dataset.endedAt = performance.now().toFixed(0);
      document.body.dataset.ended = String(code);
    },
  };

  document.addEventListener('visibilitychange', function () {
    if (document.hidden && Module.FS && !storage.save()) saveAgain = true;
  });

  const game = document.createElement('script');
  game.src = 'passing-lane.js';
  document.body.appendChild(game);

  if ('serviceWorker' in navigator && query.get('offline') !== '0') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('passing-lane: no offline play: ' + error);
    });
  }
})();
