// Browser smoke test of the web build: Chromium (headless, software WebGL 2) at a phone viewport
// with touch loads the page, reaches the first screen, taps into a match, steers by touch, reads the
// frame rate and the game's CPU time per frame, and saves screenshots; then it closes the browser,
// opens it again on the same browser profile and checks that the game's profile kept what the
// match wrote (IndexedDB). A second tab opened while the game runs must be refused (one copy of
// the game per profile). Each widget is found by name through the page's munchora_inspect().
//
// Usage: node tests/web/smoke.mjs --dir build/web/src --out build/web/smoke [--viewport 412x915]
// Environment: CHROMIUM (default: chromium on PATH), MUNCHORA_WEB_PLAY (the widget paths tapped on
// the way into a match, comma-separated, the first tappable one each time).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((acc, a, i, all) => (a.startsWith('--') ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const siteDir = path.resolve(args.dir || 'build/web/src');
const outDir = path.resolve(args.out || 'build/web/smoke');
const viewports = (args.viewport || '412x915,915x412').split(',').map((v) => v.split('x').map(Number));
// The way from start-up into a match as a player taps it, the first tappable widget of this list
// each time: close the start's advert once it may be closed, claim the first day's bonus, PLAY, a
// mode, close the first-game tutorial.
const playPaths = (process.env.MUNCHORA_WEB_PLAY ||
  'Advert/CloseButton,Menus/SafeArea/DailyBonusMenu/ClaimButton,Menus/Panels/TutorialPanel/CloseButton,' +
  'Menus/SafeArea/GameModeMenu/FFAButton,Menus/SafeArea/MainMenu/PlayButton')
  .split(',').map((s) => s.trim()).filter(Boolean);
const mainMenuPath = 'Menus/SafeArea/MainMenu/PlayButton';
fs.mkdirSync(outDir, { recursive: true });

function fail(message) {
  console.error(`web smoke: FAIL: ${message}`);
  process.exit(1);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  fail('no chromium on PATH (set CHROMIUM)');
}

// A static server for the build on a free loopback port.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const file = path.join(dir, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch(userDataDir) {
  const flags = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run', '--autoplay-policy=user-gesture-required', `--user-data-dir=${userDataDir}`,
  ];
  // Chromium will not start as root without this; as any other user its sandbox stays on.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags, protocolTimeout: 120000 });
}

async function openGame(browser, url, [w, h]) {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  await page.setViewport({ width: w, height: h, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  page.logs = logs;
  return page;
}

async function inspect(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._munchora_inspect) return null;
    const doc = JSON.parse(UTF8ToString(Module._munchora_inspect()));
    if (doc) doc.canvas = [Module.canvas.width, Module.canvas.height];
    return doc;
  });
}

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await inspect(page);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 250));
  }
  console.error((page.logs || []).slice(-30).join('\n'));
  fail(`${what} within ${seconds} s (last state: ${last ? last.state + ' / ' + last.menu : 'no game'})`);
}

// What covers the match, for failure messages: the menus and panels shown.
const shownMenus = (doc) => doc.widgets.filter((w) => w.active !== false && /^Menus\/(SafeArea|Panels)\/[^/]+$/.test(w.path)).map((w) => w.path);
const widget = (doc, p) => doc.widgets.find((w) => w.path === p && w.active !== false);
// A widget a thumb can reach: shown, not greyed out, its centre inside the canvas.
const tappable = (doc, p) => {
  const w = widget(doc, p);
  if (!w || w.interactable === false || !doc.canvas) return null;
  const [x, y] = [w.screen[0] + w.screen[2] / 2, w.screen[1] + w.screen[3] / 2];
  return x >= 0 && y >= 0 && x < doc.canvas[0] && y < doc.canvas[1] ? w : null;
};
// Canvas pixels to CSS pixels of the page (the drawing buffer can be larger than the CSS box).
async function toPage(page, [x, y]) {
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  return [x * scale, y * scale];
}
const centre = (w) => [w.screen[0] + w.screen[2] / 2, w.screen[1] + w.screen[3] / 2];

async function touch(page, type, points) {
  await page._client().send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, [x, y]) {
  await touch(page, 'touchStart', [[x, y]]);
  await waitFrames(page, 2);
  await touch(page, 'touchEnd', []);
}

function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.round(p * (v.length - 1)))] : 0;
}

// Waits until the game has run `n` more frames (a loaded machine runs them slower than the clock).
async function waitFrames(page, n) {
  const start = await page.evaluate(() => Module.muStats.frames);
  await page.waitForFunction((s, k) => Module.muStats.frames >= s + k, { timeout: 60000, polling: 20 }, start, n);
}

// The state of the game's audio context ('none' when SDL opened no audio).
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

async function frameStats(page, seconds) {
  const before = await page.evaluate(() => ({ frames: Module.muStats.frames, t: performance.now() }));
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return page.evaluate((b) => {
    const s = Module.muStats;
    const frames = s.frames - b.frames;
    return { fps: (frames * 1000) / (performance.now() - b.t), cpu: s.cpuMs.slice(-Math.max(1, frames)) };
  }, before);
}

const server = await serve(siteDir);
const url = `http://127.0.0.1:${server.address().port}/munchora3d.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'munchora-web-'));
const results = {};
try {
  for (const [vi, viewport] of viewports.entries()) {
    const name = `${viewport[0]}x${viewport[1]}`;
    const browser = await launch(path.join(profile, name));
    const page = await openGame(browser, url, viewport);
    // Tap the way into a match; the main menu is photographed and timed on the way.
    let menuStats = null;
    let game = null;
    let audioBefore = null;
    const taps = [];
    const end = Date.now() + 120000;
    while (!game) {
      if (Date.now() > end) fail(`no match within 120 s (tapped ${taps.join(' > ')})`);
      const doc = await inspect(page);
      if (doc && doc.state === 'Game' && widget(doc, 'HUD/MoveJoystick')) {
        game = doc;
        break;
      }
      // While an advert covers the screen only its close button can be reached.
      const covered = doc && widget(doc, 'Advert');
      const next = doc && playPaths.find((p) => (!covered || p.startsWith('Advert/')) && tappable(doc, p));
      if (!next) {
        await new Promise((r) => setTimeout(r, 250));
        continue;
      }
      if (next === mainMenuPath && !menuStats) {
        await new Promise((r) => setTimeout(r, 700));  // the screen's fade-in
        await page.screenshot({ path: path.join(outDir, `menu-${name}.png`) });
        menuStats = await frameStats(page, 3);
      }
      if (!taps.length) audioBefore = await audioState(page);
      const fresh = await inspect(page);
      if (!fresh || !tappable(fresh, next) || (!next.startsWith('Advert/') && widget(fresh, 'Advert'))) continue;
      await tap(page, await toPage(page, centre(widget(fresh, next))));
      taps.push(next.split('/').slice(-2).join('/'));
      await new Promise((r) => setTimeout(r, 700));
    }
    if (!menuStats) fail(`the main menu was never shown on the way into a match (tapped ${taps.join(' > ')})`);
    // The match starts after the connecting screen: let it run a moment.
    await new Promise((r) => setTimeout(r, 1500));
    game = await inspect(page);
    if (game.state !== 'Game' || !widget(game, 'HUD/MoveJoystick')) fail(`the match did not go on (${game.state})`);

    // Browsers start sound only on a gesture: held before the first tap, playing after it.
    const audioAfter = await audioState(page);
    if (audioAfter !== 'running') fail(`the sound is not playing after the taps (${audioBefore} -> ${audioAfter})`);

    // The boost button takes a moment to be ready at the start of a match.
    const ready = await waitFor(page, 'the boost button ready', (d) => {
      const w = widget(d, 'HUD/ButtonsPanel/BoostButton');
      return d.state === 'Game' && w && w.interactable !== false;
    }, 30);

    // Steer: a thumb on the joystick, pushed up and right and held; the knob must follow it.
    const stick = widget(ready, 'HUD/MoveJoystick');
    const knobAtRest = widget(ready, 'HUD/MoveJoystick/Background/Knob');
    const [sx, sy] = await toPage(page, centre(stick));
    const reach = (await toPage(page, [stick.screen[2] * 0.4, 0]))[0];
    await touch(page, 'touchStart', [[sx, sy]]);
    for (let i = 1; i <= 10; ++i) {
      await touch(page, 'touchMove', [[sx + (reach * i) / 10, sy - (reach * i) / 10]]);
      await new Promise((r) => setTimeout(r, 30));
    }
    await waitFrames(page, 10);  // the knob eases after the thumb
    const held = await inspect(page);
    await page.screenshot({ path: path.join(outDir, `match-${name}.png`) });
    await touch(page, 'touchEnd', []);
    const knob = widget(held, 'HUD/MoveJoystick/Background/Knob');
    if (!knob || !knobAtRest) fail('no joystick knob in the match');
    const moved = [centre(knob)[0] - centre(knobAtRest)[0], centre(knob)[1] - centre(knobAtRest)[1]];
    if (!(moved[0] > 5 && moved[1] < -5))
      fail(`the joystick did not follow the touch (knob moved by ${moved}; stick ${stick.screen}, touched at ${[sx, sy]}, reach ${reach})`);
    if (held.state !== 'Game') fail(`the match ended while steering (${held.state})`);

    // A tap on boost: the button boosts (it cools down).
    const beforeBoost = await waitFor(page, 'the boost button ready again', (d) => {
      const w = widget(d, 'HUD/ButtonsPanel/BoostButton');
      return d.state === 'Game' && w && w.interactable !== false;
    }, 30);
    await tap(page, await toPage(page, centre(widget(beforeBoost, 'HUD/ButtonsPanel/BoostButton'))));
    // The HUD looks at the player five times a game second: the button greys out within that.
    await waitFor(page, 'a tap on boost to boost (the button cooling down)', (d) => {
      const w = widget(d, 'HUD/ButtonsPanel/BoostButton');
      return w && w.interactable === false;
    }, 5);
    // The frame rate and CPU time of the match as it goes on.
    const playStats = await frameStats(page, 3);

    // The match start is written to the profile; wait until it has reached IndexedDB.
    await page.waitForFunction(() => Module.muUserFilesSaved > 0, { timeout: 20000 });
    // A second tab of the game on the same browser profile is refused while this one runs.
    if (vi === 0) {
      const second = await openGame(browser, url, viewport);
      await second.waitForFunction(() => typeof Module !== 'undefined' && Module.muExitCode !== undefined,
        { timeout: 60000 }).catch(() => fail('a second tab of the game did not stop'));
      const said = await second.evaluate(() => document.getElementById('status').textContent);
      if (!/in use by another copy/.test(said)) fail(`a second tab did not say the profile is in use: "${said}"`);
      results.second_tab = said.slice(0, 60);
      await second.close();
    }
    const keys = Object.keys(held.prefs);
    results[name] = {
      menu_fps: +menuStats.fps.toFixed(1), match_fps: +playStats.fps.toFixed(1),
      match_cpu_ms_p50: +percentile(playStats.cpu, 0.5).toFixed(2), match_cpu_ms_p95: +percentile(playStats.cpu, 0.95).toFixed(2),
      knob_moved: moved.map((v) => Math.round(v)), audio: `${audioBefore} -> ${audioAfter}`,
    };
    await browser.close();

    // The same browser profile again: the game's profile must still hold what the match wrote.
    if (vi === 0) {
      const again = await launch(path.join(profile, name));
      const page2 = await openGame(again, url, viewport);
      const back = await waitFor(page2, 'the game after reopening the browser', (d) => d.prefs, 60);
      const lost = keys.filter((k) => !(k in back.prefs) || JSON.stringify(back.prefs[k]) !== JSON.stringify(held.prefs[k]));
      if (!('FirstPlay' in back.prefs) && lost.length) fail(`the profile did not survive reopening the browser: lost ${lost}`);
      if (lost.length) fail(`profile keys changed after reopening the browser: ${lost}`);
      results[name].profile_kept_keys = keys.length;
      await again.close();
    }
  }
} finally {
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`web smoke: ok ${JSON.stringify(results)}`);
console.log(`web smoke: screenshots in ${outDir}`);
