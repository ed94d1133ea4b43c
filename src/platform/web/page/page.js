// The page around the game: loading and its messages, the canvas sized to the stage in the
// screen's own pixels, the controls (Record, Fullscreen), the error box, downloads, and the
// figures a test reads (kladivo.figures()). The program calls in through window.kladivo.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const box = document.getElementById('box');
  const okButton = document.getElementById('box-ok');
  const recordButton = document.getElementById('record');
  let sized = 0, boxClicked = 0, recordClicked = 0, figures = '{}', failed = false;
  const wake = () => { if (window.Module && Module._kl_page_wake) Module._kl_page_wake(); };

  function fail(why) {
    if (failed) return;
    failed = true;
    loading.hidden = false;
    loading.classList.add('failed');
    status.textContent = 'kladivo cannot start: ' + why + '.';
  }

  const kladivo = window.kladivo = {
    failed: fail,
    // The canvas as large as the stage, in the screen's pixels; its CSS size those pixels exactly.
    room() {
      const density = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.floor(stage.clientWidth * density));
      const h = Math.max(1, Math.floor(stage.clientHeight * density));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        sized++;
      }
      const cssW = (w / density) + 'px', cssH = (h / density) + 'px';
      if (canvas.style.width !== cssW || canvas.style.height !== cssH) {
        canvas.style.width = cssW;
        canvas.style.height = cssH;
      }
      return [w, h, Math.round(w / density), Math.round(h / density), sized];
    },
    put(buffer, at, w, h, parts) {
      const ctx = this.ctx || (this.ctx = canvas.getContext('2d', { alpha: false }));
      const image = new ImageData(new Uint8ClampedArray(buffer, at, w * h * 4), w, h);
      for (let i = 0; i < parts.length; i += 4)
        ctx.putImageData(image, 0, 0, parts[i], parts[i + 1], parts[i + 2] - parts[i], parts[i + 3] - parts[i + 1]);
    },
    hand(on) { canvas.style.cursor = on ? 'pointer' : 'default'; },
    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else stage.requestFullscreen().catch(() => {});
    },
    showBox(title, message) {
      document.getElementById('box-title').textContent = title;
      document.getElementById('box-message').textContent = message;
      okButton.classList.remove('held');
      box.hidden = false;
    },
    pressBox(on) { okButton.classList.toggle('held', on); },
    hideBox() { box.hidden = true; canvas.focus(); },
    takeBoxClick() { const c = boxClicked; boxClicked = 0; return c; },
    takeRecordClick() { const c = recordClicked; recordClicked = 0; return c; },
    showRecording(on) {
      recordButton.classList.toggle('on', on);
      recordButton.textContent = on ? 'Stop and save' : 'Record';
    },
    download(name, bytes) {
      // The frame the file ends on, as the canvas shows it now (a test compares the two).
      if (this.ctx) this.savedFrame = this.ctx.getImageData(0, 0, canvas.width, canvas.height);
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
    },
    ready() { loading.hidden = true; canvas.focus(); },
    setFigures(json) { figures = json; },
    figures() { return JSON.parse(figures); },
  };

  // The controls act in the game's next pass; their clicks give the canvas its focus back, so
  // that the keys stay the game's.
  okButton.addEventListener('click', () => { boxClicked = 1; canvas.focus(); wake(); });
  recordButton.addEventListener('click', () => { recordClicked = 1; canvas.focus(); wake(); });
  document.getElementById('fullscreen').addEventListener('click', () => { kladivo.toggleFullscreen(); canvas.focus(); });
  for (const b of document.querySelectorAll('#bar button'))
    b.addEventListener('keydown', (e) => { if (e.key === ' ' || e.key === 'Enter') e.preventDefault(); });
  // The game takes every key SDL sees from the browser (Space, the arrows...). The browser's own
  // keys stay the browser's: with Ctrl, Meta or Alt (Alt+Enter is the game's fullscreen), and the
  // function keys but F11. This listener comes before SDL's, which never sees them.
  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || (e.altKey && e.key !== 'Enter') || (/^F\d+$/.test(e.key) && e.key !== 'F11'))
      e.stopImmediatePropagation();
  }, true);
  window.addEventListener('resize', wake);
  document.addEventListener('fullscreenchange', wake);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('this browser runs no WebAssembly; kladivo needs a browser that does (any current one)');
    return;
  }
  // The test switches from the page's address: ?seed=N.
  const asked = new URLSearchParams(location.search);
  window.Module = {
    canvas,
    preRun: [() => {
      if (asked.has('seed')) ENV.KLADIVO_TEST_SEED = asked.get('seed');
      // The game runs in the folder of its files, as on the desktop (web.sh packs them there).
      try { FS.mkdir('/kladivo'); } catch (e) { /* there already */ }
      FS.chdir('/kladivo');
    }],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    // The files' download, as file_packager tells it: "Downloading data... (done/total)".
    setStatus(text) {
      if (failed || !text) return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) {
        progress.value = Number(m[1]) / Number(m[2]);
        status.textContent = 'Loading the game\'s files… ' + Math.round(100 * progress.value) + ' %';
      } else {
        status.textContent = text;
      }
    },
    monitorRunDependencies() {},
    onAbort: (what) => fail('the program stopped (' + what + ')'),
  };
  window.addEventListener('error', (e) => {
    const text = String(e.message || '');
    if (/NetworkError|Not Found|could not load|failed to fetch|both async and sync fetching/i.test(text))
      fail('the game\'s files could not be fetched (' + text.replace(/^Uncaught (Error: )?/, '') + ')');
  });
})();
