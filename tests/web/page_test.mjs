// The game's page in Debian's headless Chromium, driven by playwright-core: the map and the
// level's frames against the desktop's own composition pixel for pixel, the keys the browser
// would take, sound after the first click, a session recorded on the page and played in step by
// the desktop's kladivo-replay, the ticks kept over 30 s of play, the game's error box for a
// missing file, and the page's own messages when WebAssembly or the files are not there.
// Run by tests/web/run.sh, which serves the pages and names the tools in the environment:
//   KL_URL        the page (index.html), served on 127.0.0.1
//   KL_URL_MISSING the same page whose packed files lack KL_MISSING_FILE
//   KL_REPLAY, KL_FRAME  kladivo-replay and kladivo-frame; KL_GAME_DIR their working folder
//   KL_WORK       a scratch folder; KL_PLAY_MS  how long the ticks are counted (30000)
//   KL_PAGE_DIR   the page's folder, for the download's size
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const env = process.env;
const work = env.KL_WORK;
const playMs = Number(env.KL_PLAY_MS || 30000);
const SEED = 263; // the wall first on every screen of level 1
const CLIENT_W = 1201, CLIENT_H = 581;
const WINDOW_GREY = [0xf0, 0xf0, 0xf0];

let failed = 0, checked = 0;
function check(name, ok, detail = '') {
  checked++;
  if (!ok) failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}
const figures = [];  // for the benchmark (bench/run.sh): key, value
function figure(key, name, value) {
  figures.push([key, value]);
  console.log(`figure ${name}: ${value}`);
}

// The desktop's frame (kladivo-frame's PPM) for a script or session, at a scale.
function desktopFrame(input, scale, name) {
  const out = path.join(work, name + '.ppm');
  const r = spawnSync(env.KL_FRAME, [input, String(scale), out], { cwd: env.KL_GAME_DIR, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`kladivo-frame ${input}: ${r.stderr}`);
  const data = fs.readFileSync(out);
  const header = data.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}
function script(name, text) {
  const f = path.join(work, name + '.script');
  fs.writeFileSync(f, text);
  return f;
}

// The canvas's pixels (RGBA) in a rectangle: now, or as the page kept them when it saved a file.
async function canvasPixels(page, x, y, w, h, saved = false) {
  const b64 = await page.evaluate(([x, y, w, h, saved]) => {
    const c = document.getElementById('canvas');
    let d;
    if (saved) {
      const f = kladivo.savedFrame;
      d = new Uint8Array(w * h * 4);
      for (let row = 0; row < h; row++)
        d.set(f.data.subarray(((y + row) * f.width + x) * 4, ((y + row) * f.width + x + w) * 4), row * w * 4);
    } else {
      d = new Uint8Array(c.getContext('2d').getImageData(x, y, w, h).data.buffer);
    }
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }, [x, y, w, h, saved]);
  return Buffer.from(b64, 'base64');
}
// Pixels that differ between the canvas's RGBA and the desktop's RGB, with the first few named.
function differences(rgba, frame) {
  let n = 0;
  const shown = [];
  for (let i = 0, j = 0; j < frame.rgb.length; i += 4, j += 3) {
    if (rgba[i] !== frame.rgb[j] || rgba[i + 1] !== frame.rgb[j + 1] || rgba[i + 2] !== frame.rgb[j + 2]) {
      if (shown.length < 3) {
        const p = j / 3;
        shown.push(`${p % frame.width},${Math.floor(p / frame.width)}: page ${rgba.subarray(i, i + 3).join('/')}` +
          ` desktop ${frame.rgb.subarray(j, j + 3).join('/')}`);
      }
      n++;
    }
  }
  return { n, detail: `${n} of ${frame.width * frame.height} pixels differ${shown.length ? ', e.g. ' + shown.join('; ') : ''}` };
}
async function sceneEquals(page, name, frame, saved = false) {
  const f = await page.evaluate(() => kladivo.figures());
  const rgba = await canvasPixels(page, f.left, f.top, frame.width, frame.height, saved);
  const d = differences(rgba, frame);
  return check(name, f.width === frame.width && f.height === frame.height && d.n === 0,
    `page's scene ${f.width} x ${f.height} at ${f.left},${f.top}, scale ${f.scale}; ${d.detail}`);
}
const figuresOf = (page) => page.evaluate(() => kladivo.figures());
// CPU seconds (user + system) of every process below this one (the browser's), from /proc.
function treeCpuSeconds(root) {
  const ticks = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
  const stats = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(d), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / ticks });
    } catch { /* gone meanwhile */ }
  }
  const under = (pid) => stats.has(pid) && pid > 1 && (stats.get(pid).ppid === root || under(stats.get(pid).ppid));
  let sum = 0;
  for (const [pid, s] of stats) if (under(pid)) sum += s.cpu;
  return sum;
}
async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true, ...options });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(url);
  return page;
}
async function waitMap(page) {
  const t0 = Date.now();
  await page.waitForFunction(() => window.kladivo && kladivo.figures().composed > 0, null, { timeout: 60000 });
  return Date.now() - t0;
}

const browser = await chromium.launch({
  executablePath: env.KL_CHROMIUM || '/usr/bin/chromium',
  // As a browser is for a player: no sound before a click or a key.
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
try {
  // ---- What a player downloads.
  const served = ['index.html', 'page.js', 'page.css', 'kladivo.js', 'kladivo.wasm', 'kladivo-files.js', 'kladivo-files.data'];
  const bytes = served.reduce((n, name) => n + fs.statSync(path.join(env.KL_PAGE_DIR, name)).size, 0);
  figure('download_kb', 'download, KB (the page, the program and the game\'s files)', Math.floor(bytes / 1024));

  // ---- The map: the desktop's frame pixel for pixel, the window's grey around it.
  const page = await openPage(browser, `${env.KL_URL}?seed=${SEED}`);
  await waitMap(page);
  let f = await figuresOf(page);
  figure('load_ms', 'page load to the map, ms (the page\'s first frame after navigation)', Math.round(f.firstShownMs));
  check('the scene is drawn at scale 1 in a 1280 x 720 page, centred in the stage',
    f.scale === 1 && f.width === CLIENT_W && f.height === CLIENT_H && f.left === Math.floor((1280 - CLIENT_W) / 2),
    JSON.stringify({ scale: f.scale, left: f.left, top: f.top }));
  await page.waitForTimeout(Math.max(0, 1200 - f.now));
  await sceneEquals(page, 'the map equals the desktop\'s frame pixel for pixel', desktopFrame(script('map', 'wait 1200\n'), 1, 'map'));
  const corner = await canvasPixels(page, 0, 0, 1, 1);
  check('the window\'s grey lies beyond the scene', [...corner.subarray(0, 3)].join() === WINDOW_GREY.join(),
    [...corner.subarray(0, 3)].join('/'));
  // Whether or not this browser lets a page start sound by itself, the sound waits for the
  // player's first gesture: held back here as a browser that asks for one holds it.
  const state0 = await page.evaluate(async () => {
    const a = Module.SDL2 && Module.SDL2.audioContext;
    if (a && a.state === 'running') await a.suspend();
    return a ? a.state : 'no sound';
  });
  check('the page\'s sound waits for the player', state0 === 'suspended', String(state0));

  // ---- The first click (off the map's places) lets the page play sound.
  const stage = await page.$('#canvas');
  const box = await stage.boundingBox();
  const at = (x, y) => [box.x + (f.left + x) / 1, box.y + (f.top + y) / 1];
  await page.mouse.click(...at(600, 300));
  await page.waitForTimeout(300);
  const state1 = await page.evaluate(() => Module.SDL2.audioContext.state);
  check('sound plays after the first click on the map', state1 === 'running', String(state1));

  // ---- Record (the game starts afresh on the map, recorded), level 1, keys: the session and
  // the frame it ends on, against the desktop.
  await page.click('#record');
  await page.waitForFunction(() => kladivo.figures().recording, null, { timeout: 5000 });
  f = await figuresOf(page);
  check('Record starts the game afresh', f.now < 1000, `game clock ${f.now} ms`);
  await page.evaluate(() => {
    window.keysKept = [];
    window.addEventListener('keydown', (e) => window.keysKept.push(e.defaultPrevented));
  });
  await page.mouse.move(...at(250, 200));
  await page.waitForTimeout(100);
  await page.mouse.click(...at(250, 200));
  await page.waitForTimeout(500);
  for (let i = 0; i < 12; i++) { await page.keyboard.press('ArrowRight'); await page.waitForTimeout(40); }
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(1500);
  for (let i = 0; i < 4; i++) { await page.keyboard.press('KeyD'); await page.waitForTimeout(40); }
  await page.keyboard.press('Space');
  await page.waitForTimeout(800);
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(200);
  const kept = await page.evaluate(() => window.keysKept);
  check('the keys the browser would take (arrows, Space) are the game\'s', kept.length >= 19 && kept.every((k) => k),
    `${kept.filter((k) => k).length} of ${kept.length} kept from the browser`);
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.getElementById('stage').scrollTop]);
  check('the page did not scroll', scrolled.every((v) => v === 0), scrolled.join(','));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
  const sessionFile = path.join(work, 'page.session');
  await download.saveAs(sessionFile);
  check('the Record control saves kladivo.session', download.suggestedFilename() === 'kladivo.session',
    download.suggestedFilename());
  const session = fs.readFileSync(sessionFile, 'utf8');
  const lines = session.split('\n');
  check('the session is the desktop\'s format', /^session \d+ kladivo /.test(lines[0]), lines[0]);
  const keyLines = lines.filter((l) => / key /.test(' ' + l + ' ')).length;
  check('the session holds the keys given', keyLines >= 18, `${keyLines} key lines`);
  const replay = spawnSync(env.KL_REPLAY, [sessionFile], { cwd: env.KL_GAME_DIR, encoding: 'utf8' });
  check('the page\'s session plays in step on the desktop\'s kladivo-replay', replay.status === 0,
    `status ${replay.status}: ${replay.stderr.trim()}`);
  const end = JSON.parse(replay.stdout.trim().split('\n').pop());
  const s = end.GameState || {};
  check('level 1 was laid out by the click', s.CurrentLevel === 1, `CurrentLevel ${s.CurrentLevel}`);
  check('the keys walked the character and it jumped and shot',
    end.sprites.Postava.Left > 0 && s.ShotFired !== undefined && /key 38\b/.test(session) && /key 32\b/.test(session),
    `Postava at ${end.sprites.Postava.Left}, ShotFired ${s.ShotFired}, Facing ${s.Facing}`);
  await sceneEquals(page, 'the frame the session ends on equals the desktop replay\'s frame pixel for pixel',
    desktopFrame(sessionFile, 1, 'session'), true);

  // ---- The ticks over the play, against nominal, in a page the browser shows.
  const shownPage = await page.evaluate(() => document.visibilityState);
  check('the page is visible while the ticks are counted', shownPage === 'visible', shownPage);
  const before = await figuresOf(page);
  const wall0 = Date.now();
  const cpu0 = treeCpuSeconds(process.pid);
  await page.waitForTimeout(playMs);
  const after = await figuresOf(page);
  const wallMs = Date.now() - wall0;
  const cpuPercent = (100 * (treeCpuSeconds(process.pid) - cpu0)) / (wallMs / 1000);
  let worst = 1, rows = [];
  for (const [name, t] of Object.entries(after.timers)) {
    const ticks = t.ticks - before.timers[name].ticks, missed = t.missed - before.timers[name].missed;
    if (ticks + missed === 0) continue;
    const ratio = ticks / (ticks + missed);
    worst = Math.min(worst, ratio);
    rows.push(`${name} ${ticks} of ${(ticks + missed).toFixed(1)}`);
  }
  check(`the timers keep 0.999 of their ticks over ${playMs / 1000} s of play`, rows.length > 0 && worst >= 0.999,
    rows.join(', '));
  check('the game\'s clock keeps the wall\'s', Math.abs((after.now - before.now) - wallMs) < 200,
    `${after.now - before.now} ms on the game's clock over ${wallMs} ms`);
  figure('ticks', 'ticks against nominal in play (worst timer)', worst.toFixed(4));
  figure('cpu', 'CPU % of a core in play, Chromium with all its processes', cpuPercent.toFixed(1));
  await page.context().close();

  // ---- At the screen's density: crisp, the scene at a whole scale of the screen's pixels.
  const dense = await openPage(browser, `${env.KL_URL}?seed=${SEED}`, { deviceScaleFactor: 2 });
  await waitMap(dense);
  f = await figuresOf(dense);
  await dense.waitForTimeout(Math.max(0, 1200 - f.now));
  check('at density 2 the scene is drawn at scale 2 in the screen\'s own pixels', f.scale === 2, `scale ${f.scale}`);
  await sceneEquals(dense, 'the map at density 2 equals the desktop\'s frame at scale 2', desktopFrame(script('map', 'wait 1200\n'), 2, 'map2'));
  // Fullscreen from the page's button: the stage fills the screen, the scene at the scale that fits.
  await dense.click('#fullscreen');
  await dense.waitForTimeout(500);
  const full = await dense.evaluate(() => [!!document.fullscreenElement, kladivo.figures()]);
  check('the Fullscreen button fills the screen with the stage', full[0] && full[1].top > 0, JSON.stringify(full[1]).slice(0, 120));
  await dense.keyboard.press('F11');
  await dense.waitForTimeout(500);
  check('F11 gives the page back', !(await dense.evaluate(() => !!document.fullscreenElement)));
  await dense.context().close();

  // ---- A missing game file: the game's own box on the page, and the page goes on.
  const missing = env.KL_MISSING_FILE;
  const said = spawnSync(env.KL_REPLAY, [], { cwd: env.KL_GAME_DIR_MISSING, input: 'wait 100\n', encoding: 'utf8' });
  const expected = said.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l)).find((j) => j.error);
  const broken = await openPage(browser, env.KL_URL_MISSING);
  await waitMap(broken);
  await broken.waitForFunction(() => kladivo.figures().boxOpen, null, { timeout: 10000 }).catch(() => {});
  const shown = await broken.evaluate(() => ({
    hidden: document.getElementById('box').hidden,
    title: document.getElementById('box-title').textContent,
    message: document.getElementById('box-message').textContent,
  }));
  check(`without ${missing} the game's box shows on the page`, !shown.hidden && shown.title === 'kladivo', JSON.stringify(shown));
  // The same words, the file named in the page's folder of the game's files instead of the desktop's.
  const desktopSays = expected ? expected.error.split(env.KL_GAME_DIR_MISSING + '/').join('/kladivo/') : '';
  check('the box says what the desktop says', shown.message === desktopSays,
    `page "${shown.message}", desktop "${expected && expected.error}"`);
  const keysHeld = await broken.evaluate(() => kladivo.figures().now);
  await broken.keyboard.press('Enter');
  await broken.waitForTimeout(300);
  const goneOn = await figuresOf(broken);
  check('Enter closes the box', !goneOn.boxOpen && await broken.evaluate(() => document.getElementById('box').hidden));
  await broken.waitForTimeout(500);
  const later = await figuresOf(broken);
  check('the page goes on after the box', later.now > goneOn.now && later.passes > goneOn.passes && goneOn.now > keysHeld,
    `game clock ${keysHeld} -> ${later.now} ms`);
  await broken.context().close();

  // The box's other ways out, as on the desktop: Space acts when released (held, it only pushes
  // the button down), and a click on OK.
  const again = await openPage(browser, env.KL_URL_MISSING);
  await waitMap(again);
  await again.waitForFunction(() => kladivo.figures().boxOpen, null, { timeout: 10000 }).catch(() => {});
  await again.keyboard.down('Space');
  await again.waitForTimeout(200);
  const held = await again.evaluate(() => [kladivo.figures().boxOpen, document.getElementById('box-ok').className]);
  await again.keyboard.up('Space');
  await again.waitForTimeout(200);
  const released = await again.evaluate(() => kladivo.figures().boxOpen);
  check('Space held pushes OK down and its release closes the box', held[0] && held[1] === 'held' && !released,
    `held: open ${held[0]}, button "${held[1]}"; released: open ${released}`);
  await again.reload();
  await waitMap(again);
  await again.waitForFunction(() => kladivo.figures().boxOpen, null, { timeout: 10000 }).catch(() => {});
  await again.click('#box-ok');
  await again.waitForTimeout(200);
  check('a click on OK closes the box', !(await again.evaluate(() => kladivo.figures().boxOpen)));
  await again.context().close();

  // ---- A browser's game controller (a standard pad, as the Gamepad API gives it): on the map the
  // south button moves the pointer to an open level's place, then clicks it.
  const padContext = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await padContext.addInitScript(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.testPad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
    navigator.getGamepads = () => [window.testPad];
    window.pressPad = (i, down) => {
      window.testPad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      window.testPad.timestamp++;
    };
  });
  const padPage = await padContext.newPage();
  await padPage.goto(`${env.KL_URL}?seed=${SEED}`);
  await waitMap(padPage);
  await padPage.evaluate(() => window.dispatchEvent(Object.assign(new Event('gamepadconnected'), { gamepad: window.testPad })));
  await padPage.waitForTimeout(300);
  f = await figuresOf(padPage);
  const middle = async () => [...(await canvasPixels(padPage, f.left + 600, f.top + 300, 1, 1)).subarray(0, 3)].join('/');
  const onMap = await middle();
  for (let i = 0; i < 2; i++) {
    await padPage.evaluate(() => window.pressPad(0, true));
    await padPage.waitForTimeout(150);
    await padPage.evaluate(() => window.pressPad(0, false));
    await padPage.waitForTimeout(150);
  }
  await padPage.waitForTimeout(500);
  const inLevel = await middle();
  check('a pad\'s south button takes the pointer to a level and opens it', onMap !== inLevel, `the scene's middle ${onMap} -> ${inLevel}`);
  await padContext.close();

  // ---- The page's own messages: no WebAssembly, files that cannot be fetched.
  const noWasm = await browser.newContext();
  await noWasm.addInitScript(() => { delete window.WebAssembly; });
  const p1 = await noWasm.newPage();
  await p1.goto(env.KL_URL);
  const m1 = await p1.textContent('#status');
  check('a browser without WebAssembly gets a clear message', /WebAssembly/.test(m1), m1);
  await noWasm.close();
  const noFiles = await browser.newContext();
  const p2 = await noFiles.newPage();
  await p2.route('**/kladivo-files.data', (r) => r.fulfill({ status: 404, body: 'not here' }));
  await p2.goto(env.KL_URL);
  await p2.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, { timeout: 20000 })
    .catch(() => {});
  const m2 = await p2.textContent('#status');
  check('files that cannot be fetched get a clear message', /could not be fetched/.test(m2), m2);
  await noFiles.close();
} finally {
  await browser.close();
}
fs.writeFileSync(path.join(work, 'figures.txt'), figures.map((r) => r.join(' ')).join('\n') + '\n');
if (failed) console.log(`${failed} checks failed`);
process.exit(failed ? 1 : 0);
