// The browser build in headless Chromium on a landscape phone screen with touch: start the
// match from the menu, skip the introduction, steer with the on-screen joystick for two
// seconds, and check from the page's console (the match trace, asked for with ?trace, and the
// steering lines) that the footballer moved and the clock ran, and from a screenshot that the
// pitch fills the screen; another tab in front hides the page, which pauses the match.
// Then, each with a fresh profile: the bytes a first visit fetches against the download, an
// update that fetches only the changed file, sound at 15 frames a second without a gap, the
// same match time per second at 8 frames a second, the page's own work with the CPU slowed
// four times (a figure printed, not checked) and the crowd's numbers read from the navigation
// library's memory against its getters, the notices for unreadable and blocked storage, the usage for a bad argument and
// the controls inside a phone's safe area.
// Last, with the server gone and the browser offline: the service worker's cache alone starts
// the match, and the preferences kept in the browser's storage come back (the introduction,
// seen once, can be skipped at once instead of after its first-time delay).
//   node tests/web/browser_test.mjs SITE_DIR [SCREENSHOT.png]
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {siteServer} from '../../web/serve.mjs';
import {greenShare, readPng} from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const shotFile = process.argv[3] ?? join(site ?? '.', '..', 'browser-test.png');
if (!site) {
  console.error('usage: node tests/web/browser_test.mjs SITE_DIR [SCREENSHOT.png]');
  process.exit(2);
}
const VIEW = {width: 915, height: 412};
const MIN_GREEN = 0.30;
const MIN_MOVE = 1.0;                 // metres the steered footballer must cover in two seconds
const FIRST_SKIP_AFTER = 15;          // seconds a first-time player waits for the skip control (19 in the game)
const SEEN_SKIP_WITHIN = 8;           // seconds within which it shows once the introduction was seen
const MAX_WORK_MS = 4;                // the page's median work per frame with the CPU slowed four times

let passed = 0, failed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  ok ? passed++ : failed++;
}

function startServer(root) {
  const site = siteServer(root);
  return new Promise((resolve, reject) => {
    site.server.on('error', reject);
    site.server.listen(0, () => resolve({site, url: `http://localhost:${site.server.address().port}/`}));
  });
}
function stopServer(site) {
  site.server.closeAllConnections();
  site.server.close();
}

// What a first visit must fetch: every file of the site once, compressed where a copy is.
function downloadSize(root) {
  let n = 0;
  for (const name of readdirSync(root, {recursive: true})) {
    const f = join(root, name);
    if (name.endsWith('.gz') || statSync(f).isDirectory()) continue;
    n += statSync(existsSync(f + '.gz') ? f + '.gz' : f).size;
  }
  return n;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

// Where a showing control bound to `method` is, in CSS pixels; null while it is not showing.
async function control(page, method) {
  const s = await page.evaluate((m) => window.Module && Module.calledRun ? Module.ccall('football_control_at', 'string', ['string'], [m]) : '', method);
  if (!s) return null;
  const [x, y] = s.split(' ').map(Number);
  return {x, y};
}

async function tapControl(page, method, seconds) {
  const at = await waitFor(`the ${method} control`, () => control(page, method), seconds);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// Opens the page, starts the match and waits for open play; returns how many seconds the
// introduction's skip control took to show.
async function startMatch(page, url, lines) {
  await page.goto(url, {waitUntil: 'load'});
  await waitFor('the game to load', () => lines.some((l) => l === 'football: ready'), 120);
  const beforeTap = await page.evaluate(() => Module.footballAudio ? Module.footballAudio.ctx.state : 'none');
  await tapControl(page, 'btn_start_game', 60);
  // On a loaded machine a tap can land on a frame that drops it: tap again while the menu shows.
  for (let i = 0; i < 3; i++) {
    await sleep(1500);
    const still = await control(page, 'btn_start_game');
    if (!still) break;
    await page.touchscreen.tap(still.x, still.y);
  }
  const afterTap = await page.evaluate(() => ({
    audio: Module.footballAudio ? Module.footballAudio.ctx.state : 'none',
    played: Module.footballAudio ? Module.footballAudio.played : 0,
    fullscreen: !!document.fullscreenElement,
  }));
  const started = Date.now();
  await tapControl(page, 'btn_skip_intro', 120);
  const skipAfter = (Date.now() - started) / 1000;
  await waitFor('open play (the joystick showing)', () => control(page, 'stick'), 60);
  const played = await page.evaluate(() => Module.footballAudio ? Module.footballAudio.played : 0);
  return {skipAfter, beforeTap, afterTap, played};
}

function steerLines(lines) {
  return lines.filter((l) => l.startsWith('steer ')).map((l) => {
    const f = l.split(' ');
    return {name: f[1], x: +f[2], z: +f[4], h: +f[6], v: +f[7]};
  });
}

// Distance covered by the footballer `name` over consecutive steering lines.
function distance(steer, name) {
  let d = 0;
  for (let i = 1; i < steer.length; i++)
    if (steer[i].name === name && steer[i - 1].name === name) d += Math.hypot(steer[i].x - steer[i - 1].x, steer[i].z - steer[i - 1].z);
  return d;
}

// Median speed between consecutive steering lines (a quarter second apart) of one footballer.
function speed(steer) {
  const v = [];
  for (let i = 1; i < steer.length; i++)
    if (steer[i].name === steer[i - 1].name) v.push(Math.hypot(steer[i].x - steer[i - 1].x, steer[i].z - steer[i - 1].z) / 0.25);
  v.sort((a, b) => a - b);
  return v.length ? v[v.length >> 1] : 0;
}

function clockTimes(lines) {
  const times = [];
  for (const l of lines) {
    if (!l.startsWith('{')) continue;
    try {
      const j = JSON.parse(l);
      if (j.type === 'state' && j.changes && 'clock.currentTime' in j.changes) times.push(j.changes['clock.currentTime']);
    } catch { /* not a trace line */ }
  }
  return times;
}

// A landscape phone page with touch; with `fresh`, in a profile of its own (its own storage,
// cache and service worker).
// With `seen`, the profile starts with the main page's stored preferences (the introduction
// seen once), so its skip control comes at once.
async function phonePage(browser, {fresh = false, fps = 0, before = null, seen = false} = {}) {
  const context = fresh ? await browser.createBrowserContext() : browser.defaultBrowserContext();
  const page = await context.newPage();
  await page.bringToFront();  // a page behind another gets no animation frames
  await page.emulate({
    viewport: {...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/150.0 Mobile Safari/537.36',
  });
  // A slow phone: the browser offers a frame only `fps` times a second.
  if (fps) await page.evaluateOnNewDocument((rate) => {
    window.requestAnimationFrame = (cb) => setTimeout(() => cb(performance.now()), 1000 / rate);
  }, fps);
  if (before) await page.evaluateOnNewDocument(before);
  if (seen) await page.evaluateOnNewDocument((text) => {
    if (location.protocol.startsWith('http') && localStorage.getItem('football.prefs') === null) localStorage.setItem('football.prefs', text);
  }, seenPrefs);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  return {page, lines, context, close: () => (fresh ? context.close() : page.close())};
}

let seenPrefs = '';  // the main page's stored preferences, once it has played
// The match time played and the page clock's time (s) of the frame that played it, read together.
const played = (page) => page.evaluate(() => ({match: Module.ccall('football_played_seconds', 'number', [], []),
                                               clock: Module.ccall('football_played_at', 'number', [], []) / 1000}));
async function workerReady(page) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    for (let i = 0; i < 600 && !(reg.active && reg.active.state === 'activated'); i++) await new Promise((r) => setTimeout(r, 100));
  });
}

// A rebuild that changes one file (the game's script) is fetched as that file and the page's
// own small files, nothing else; the page then runs the new script.
async function updateFetchesOnlyTheChange(browser) {
  const scratch = mkdtempSync(join(tmpdir(), 'football-update-'));
  try {
    cpSync(join(site, '..', 'compiled'), join(scratch, 'compiled'), {recursive: true});
    appendFileSync(join(scratch, 'compiled', 'football.js'), '\n// rebuilt\n');
    execFileSync(process.execPath, [join(here, '..', '..', 'web', 'package-site.mjs'), join(here, '..', '..'),
                                    join(scratch, 'compiled'), join(scratch, 'site')], {stdio: 'ignore'});
    const {site: served, url} = await startServer(site);
    const p = await phonePage(browser, {fresh: true});
    try {
      await p.page.goto(url, {waitUntil: 'load'});
      await waitFor('the game to load', () => p.lines.includes('football: ready'), 120);
      await workerReady(p.page);
      const oldScript = readdirSync(site).find((f) => /^football\.\w+\.js$/.test(f));
      const newScript = readdirSync(join(scratch, 'site')).find((f) => /^football\.\w+\.js$/.test(f));
      const version = /const VERSION = '(\w+)'/.exec(readFileSync(join(scratch, 'site', 'sw.js'), 'utf8'))[1];
      served.root = join(scratch, 'site');
      served.bytesSent = 0;
      served.requests.length = 0;
      await p.page.reload({waitUntil: 'load'});
      await waitFor('the new version in the cache', () => p.page.evaluate((v) => caches.has('football-' + v), version), 60);
      await workerReady(p.page);
      await sleep(500);
      const large = served.requests.filter((r) => /\.[0-9a-f]{12}\./.test(r));
      check('an update fetches only the changed file', large.length === 1 && large[0] === '/' + newScript && newScript !== oldScript,
            `${large.join(', ') || 'no file named by contents'}; ${(served.bytesSent / 1e3).toFixed(0)} kB in ${served.requests.length} requests`);
      p.lines.length = 0;
      await p.page.reload({waitUntil: 'load'});
      await waitFor('the new version to load', () => p.lines.includes('football: ready'), 120);
      const scripts = await p.page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      check('the updated page runs the new script', scripts.some((n) => n.endsWith('/' + newScript)), newScript);
    } finally {
      await p.close();
      stopServer(served);
    }
  } finally {
    rmSync(scratch, {recursive: true, force: true});
  }
}

// A tap between the game's sound and the speakers: it passes the sound on and counts the
// blocks (128 frames) that reach the speakers, and those that are silent once sound has begun.
const TAP_CODE = `class FootballTap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = 0; this.silent = 0; this.begun = false;
    this.port.onmessage = () => this.port.postMessage({blocks: this.blocks, silent: this.silent, begun: this.begun});
  }
  process(inputs, outputs) {
    const input = inputs[0], out = outputs[0];
    let sound = false;
    for (let c = 0; c < out.length; c++) {
      const x = input[c] || input[0];
      if (!x) { out[c].fill(0); continue; }
      out[c].set(x);
      for (let i = 0; i < x.length && !sound; i++) sound = x[i] !== 0;
    }
    this.blocks++;
    if (sound) this.begun = true;
    else if (this.begun) this.silent++;
    return true;
  }
}
registerProcessor('football-tap', FootballTap);`;

// Fifteen seconds of play at 15 frames a second: the crowd, always playing, never drops out of
// what reaches the speakers.
async function soundWithoutGaps(browser, url) {
  const p = await phonePage(browser, {fresh: true, fps: 15, seen: true});
  try {
    await startMatch(p.page, `${url}index.html?arg=--difficulty&arg=0`, p.lines);
    await p.page.evaluate(async (code) => {
      const a = Module.footballAudio;
      await a.ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
      const tap = new AudioWorkletNode(a.ctx, 'football-tap', {numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2]});
      a.node.disconnect();
      a.node.connect(tap);
      tap.connect(a.ctx.destination);
      window.footballTap = tap;
    }, TAP_CODE);
    await sleep(2000);
    const heard = () => p.page.evaluate(() => new Promise((done) => {
      footballTap.port.onmessage = (e) => done({...e.data, rate: Module.footballAudio.ctx.sampleRate,
                                               frames: Module.ccall('football_frames_drawn', 'number', [], [])});
      footballTap.port.postMessage(0);
    }));
    const a = await heard(), t0 = Date.now();
    await sleep(15000);
    const b = await heard(), wall = (Date.now() - t0) / 1000;
    const seconds = ((b.blocks - a.blocks) * 128) / b.rate, fps = (b.frames - a.frames) / wall;
    // Silence from the start would have no gaps either: the game's sound must have been heard.
    check('sound at 15 frames a second has no gaps', a.begun && b.silent === a.silent && seconds > 14 && fps <= 16,
          `${a.begun ? '' : 'no sound heard; '}${b.silent - a.silent} silent blocks in ${seconds.toFixed(1)} s of sound at ${fps.toFixed(1)} frames a second`);
  } finally {
    await p.close();
  }
}

// Match time per wall second over a few seconds of open play, on the page's own clock at the
// frames that played it: how long the test waits for the page on a loaded machine, and where
// between two frames it asks, do not enter the figure.
async function matchRate(page) {
  const a = await played(page);
  await sleep(6000);
  const b = await played(page);
  return (b.match - a.match) / (b.clock - a.clock);
}

// At 8 frames a second the match runs as fast as at the browser's own rate.
async function noSlowMotion(browser, url) {
  const rates = [];
  for (const fps of [0, 8]) {
    const p = await phonePage(browser, {fresh: true, fps, seen: true});
    try {
      await startMatch(p.page, `${url}index.html?arg=--difficulty&arg=0`, p.lines);
      rates.push(await matchRate(p.page));
    } finally {
      await p.close();
    }
  }
  check('no slow motion at 8 frames a second', Math.abs(rates[1] - rates[0]) <= 0.05 * rates[0],
        `${rates[1].toFixed(3)} s of match a second at 8 fps, ${rates[0].toFixed(3)} at the browser's rate`);
}

// The page's own work per frame with the CPU slowed four times, from its frame counter: the
// median of its reports, and of each part (the match's steps, the sound, the drawing).
async function pageWork(browser, url) {
  const p = await phonePage(browser, {fresh: true, seen: true});
  try {
    const cdp = await p.page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    await startMatch(p.page, `${url}index.html?arg=--difficulty&arg=0`, p.lines);
    p.lines.length = 0;
    await sleep(8000);
    const reports = p.lines.map((l) => /^frames .*\((\S+) fps\) work median ([\d.]+) ms \(steps ([\d.]+), sound ([\d.]+), drawing ([\d.]+)\) at (\d+x\d+).* (\d+) GL calls/.exec(l))
      .filter(Boolean);
    const median = (i) => {
      const v = reports.map((r) => +r[i]).sort((a, b) => a - b);
      return v.length ? v[v.length >> 1] : Infinity;
    };
    const chatter = p.lines.filter((l) => l.startsWith('{') || l.startsWith('steer ')).length;
    check('without ?trace open play writes neither trace nor steering lines', chatter === 0 && reports.length > 0,
          `${chatter} such lines of ${p.lines.length}`);
    const crowd = await p.page.evaluate(crowdAgainstGetters);
    check('the crowd is read and written where the navigation library keeps it',
          crowd.found && crowd.agents > 0 && crowd.apart === 0,
          `${crowd.found ? 'found' : 'not found'}; ${crowd.apart} numbers of ${crowd.agents} agents differ from the library's getters`);
    // A figure to read, not a check: on a shared machine it follows the machine's load.
    console.log(`page work with the CPU slowed four times: median ${median(2)} ms over ${reports.length} reports ` +
                `(steps ${median(3)}, sound ${median(4)}, drawing ${median(5)} ms; ${median(1)} frames a second; ` +
                `drawn at ${reports.map((r) => r[6]).join(', ')}; ${median(7)} WebGL calls a frame; the aim is ${MAX_WORK_MS} ms)`);
  } finally {
    await p.close();
  }
}

// In the page: each agent's place, velocities, neighbour count and parameters as the page's
// crowd reads them from the navigation library's memory, against the library's own getters.
const crowdAgainstGetters = () => {
  const agent = footballNav.agentLayout, params = footballNav.paramsLayout, m = footballNav.memory();
  const out = {found: Boolean(agent && params), agents: 0, apart: 0};
  if (!out.found) return out;
  const numbers = ['radius', 'height', 'maxAcceleration', 'maxSpeed', 'collisionQueryRange', 'pathOptimizationRange', 'separationWeight'];
  for (const a of Object.values(footballNav.agents)) {
    out.agents += 1;
    const w = a.ptr >> 2;
    for (const v of ['npos', 'vel', 'dvel', 'nvel'])
      for (let i = 0; i < 3; i++) out.apart += m.HEAPF32[w + agent[v] + i] !== a['get_' + v](i);
    out.apart += m.HEAP32[w + agent.nneis] !== a.get_nneis();
    const p = a.get_params();
    numbers.forEach((n, i) => { out.apart += m.HEAPF32[(p.ptr >> 2) + params.floats[i]] !== p['get_' + n](); });
    out.apart += m.HEAPU8[p.ptr + params.flags[0]] !== p.get_updateFlags();
  }
  return out;
};

const noticeText = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.classList.contains('shown') ? n.textContent : '';
});

// An unreadable stored entry is kept beside the fresh one and the player is told; so is
// storage the browser blocks. Without ?trace nothing of the trace reaches the console.
async function storageNotices(browser, url) {
  const corrupt = 'football-prefs 1\ni btnintro 1\nthis is not a preferences file {{{';
  const p = await phonePage(browser, {fresh: true});
  try {
    await p.page.goto(url, {waitUntil: 'load'});
    await p.page.evaluate((t) => localStorage.setItem('football.prefs', t), corrupt);
    await p.page.reload({waitUntil: 'load'});
    await waitFor('the game to load', () => p.lines.includes('football: ready'), 120);
    const notice = await noticeText(p.page);
    const kept = await p.page.evaluate(() => [localStorage.getItem('football.prefs.corrupt'), localStorage.getItem('football.prefs')]);
    check('an unreadable stored preference is kept and the player told', /reset/.test(notice) && kept[0] === corrupt && kept[1] !== corrupt,
          `notice "${notice}", kept ${kept[0] === corrupt ? 'beside the new one' : JSON.stringify(kept[0])}`);
  } finally {
    await p.close();
  }
  const blocked = await phonePage(browser, {fresh: true, before: () => {
    Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('storage is blocked', 'SecurityError'); }});
  }});
  try {
    await blocked.page.goto(url, {waitUntil: 'load'});
    await waitFor('the game to load', () => blocked.lines.includes('football: ready'), 120);
    const notice = await noticeText(blocked.page);
    await sleep(2000);
    check('blocked storage is told to the player', /will not be kept/.test(notice), `notice "${notice}"`);
    const trace = blocked.lines.filter((l) => l.startsWith('{')).length;
    check('without ?trace the trace stays off the console', trace === 0, `${trace} trace lines of ${blocked.lines.length}`);
  } finally {
    await blocked.close();
  }
}

// A bad address argument shows the usage on the page.
async function badArgument(browser, url) {
  const p = await phonePage(browser, {fresh: true});
  try {
    await p.page.goto(`${url}index.html?arg=--nonsense`, {waitUntil: 'load'});
    const text = await waitFor('the usage on the page', () => p.page.evaluate(() => {
      const s = document.getElementById('status');
      return s.classList.contains('error') && getComputedStyle(s).display !== 'none' ? s.textContent : '';
    }), 120);
    check('a bad address argument shows the usage on the page', /--nonsense/.test(text) && /usage: football/.test(text),
          JSON.stringify(text.slice(0, 60)));
  } finally {
    await p.close();
  }
}

// With a notch on the left and the home bar below, Pause, the stick and RUN keep their places
// inside the safe area (their distance to its edge as to the screen's edge without insets).
async function safeArea(browser, url, plain) {
  const INSET = {left: 48, right: 24, top: 0, bottom: 20};
  const p = await phonePage(browser, {fresh: true, seen: true});
  try {
    const cdp = await p.page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: INSET});
    await startMatch(p.page, url, p.lines);
    const at = {pause: await control(p.page, 'btn_pause'), stick: await control(p.page, 'stick'), run: await control(p.page, 'RUN')};
    const right = VIEW.width - INSET.right, bottom = VIEW.height - INSET.bottom;
    const inside = (q, near) => q && near && q.x - INSET.left >= near.x * 0.9 - 2 && right - q.x >= (VIEW.width - near.x) * 0.9 - 2 &&
      bottom - q.y >= (VIEW.height - near.y) * 0.9 - 2;
    const ok = ['pause', 'stick', 'run'].every((k) => inside(at[k], plain[k]));
    const fmt = (q) => (q ? `${q.x.toFixed(0)},${q.y.toFixed(0)}` : 'none');
    check('Pause, the stick and RUN keep inside the safe area', ok,
          ['pause', 'stick', 'run'].map((k) => `${k} ${fmt(at[k])} (${fmt(plain[k])} without insets)`).join(', '));
  } finally {
    await p.close();
  }
}

const {site: served, url} = await startServer(site);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         '--ignore-gpu-blocklist'],
});
let exitCode = 1;
try {
  const {page, lines} = await phonePage(browser);
  const download = downloadSize(site);
  served.bytesSent = 0;

  // On the easy level nobody closes the carrier down, so a tackle cannot cut the steering short.
  const first = await startMatch(page, `${url}index.html?trace&arg=--difficulty&arg=0`, lines);
  const pauseAt = await control(page, 'btn_pause');
  const loading = await page.evaluate(() => document.getElementById('what').textContent);
  const progressShown = /^Loading ([\d.]+) of ([\d.]+) MB$/.exec(loading);
  check('the loading screen counts the bytes up to the total', progressShown && progressShown[1] === progressShown[2] && +progressShown[2] > 0.5, loading);
  check('the match trace goes to the console when asked for', lines.filter((l) => l.startsWith('{')).length > 20,
        `${lines.filter((l) => l.startsWith('{')).length} trace lines`);
  check('a first-time player waits for the skip control', first.skipAfter >= FIRST_SKIP_AFTER, `${first.skipAfter.toFixed(1)} s`);
  check('sound starts with the first tap', first.beforeTap === 'suspended' && first.afterTap.audio === 'running' && first.played > 0,
        `audio ${first.beforeTap} before, ${first.afterTap.audio} after, ${first.played} frames played`);
  check('the first tap goes fullscreen', first.afterTap.fullscreen, first.afterTap.fullscreen ? 'fullscreen' : 'not fullscreen');
  // Steer right and up on the stick for two seconds, then two more with a second finger on RUN.
  // The stick can show a moment before anyone is steered (the kick-off): wait for the first line.
  await waitFor('a steered footballer (steering lines)', () => steerLines(lines).length > 0, 60);
  const before = steerLines(lines).length;
  const clockBefore = clockTimes(lines);
  // The page names where its joystick and RUN button are: they sit at the screen's edges.
  const rest = await control(page, 'stick');
  const runAt = await control(page, 'RUN');
  if (!rest || !runAt) throw new Error('the joystick or the RUN button is not showing');
  const stick = await page.touchscreen.touchStart(rest.x, rest.y);
  async function drag(ms, t0) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const k = Math.min(1, (Date.now() - t0) / 300);
      await stick.move(rest.x + 45 * k, rest.y - 25 * k);
      await sleep(50);
    }
  }
  const t0 = Date.now();
  await drag(2000, t0);
  const walked = steerLines(lines).length;
  const run = await page.touchscreen.touchStart(runAt.x, runAt.y);
  await drag(2000, t0);
  await run.end();
  await stick.end();
  await sleep(500);
  const all = steerLines(lines);
  const walk = all.slice(before, walked), sprint = all.slice(walked + 2);
  const pushed = walk.filter((s) => Math.hypot(s.h, s.v) > 0.3);
  const name = pushed.length ? pushed[0].name : '';
  check('the joystick deflects the stick', pushed.length >= 4, `${pushed.length} of ${walk.length} steering lines pushed`);
  const moved = distance(walk, name);
  check('the controlled footballer moves', moved >= MIN_MOVE, `${name || '(none)'} moved ${moved.toFixed(2)} m in two seconds`);
  const walkSpeed = speed(walk), sprintSpeed = speed(sprint);
  check('a second finger on RUN sprints while the stick steers', sprintSpeed > walkSpeed * 1.15,
        `${walkSpeed.toFixed(2)} m/s walking, ${sprintSpeed.toFixed(2)} m/s with RUN held`);
  const clock = clockTimes(lines);
  const clockEnd = clock.at(-1) ?? 0, clockStart = clockBefore.at(-1) ?? 0;
  check('the match clock runs', clock.length > clockBefore.length && clockEnd > clockStart, `clock ${clockStart} -> ${clockEnd}`);

  const shot = await page.screenshot({type: 'png'});
  writeFileSync(shotFile, shot);
  const green = greenShare(readPng(shot));
  check('the screenshot is mostly pitch', green >= MIN_GREEN, `${(green * 100).toFixed(1)} % pitch green (${shotFile})`);
  const frames = lines.filter((l) => l.startsWith('frames '));
  if (frames.length) console.log('frame counter: ' + frames.at(-1));

  // Turned upright, the phone shows a request to turn it back and the match pauses; turned back,
  // Escape on a keyboard resumes it.
  const level = lines.length;
  await page.setViewport({width: VIEW.height, height: VIEW.width, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await sleep(700);
  const drawnUpright = await page.evaluate(() => Module.ccall('football_frames_drawn', 'number', [], []));
  await sleep(600);
  const drawnLater = await page.evaluate(() => Module.ccall('football_frames_drawn', 'number', [], []));
  const turnShown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  const uprightPaused = lines.slice(level).some((l) => l.includes('"type":"slot","slot":9,"active":true'));
  await page.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true});
  await sleep(300);
  await page.keyboard.press('Escape');
  const resumedAt = lines.length;
  await sleep(1200);
  const resumed = lines.slice(resumedAt).filter((l) => l.startsWith('steer ')).length;
  check('held upright, the page asks to turn and the match pauses', turnShown && uprightPaused,
        `request ${turnShown ? 'shown' : 'not shown'}, pause panel ${uprightPaused ? 'shown' : 'not shown'}`);
  check('nothing is drawn while the phone is upright', drawnLater === drawnUpright, `${drawnLater - drawnUpright} frames drawn in 0.6 s`);
  check('Escape resumes the match', resumed > 0, `${resumed} steering lines after Escape`);

  // Hidden behind another tab, the match stops on its pause panel and stays there.
  const shown = lines.length;
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(1000);
  await page.bringToFront();
  await sleep(300);
  const back = lines.length;
  await sleep(1500);
  const paused = lines.slice(shown).some((l) => l.includes('"type":"slot","slot":9,"active":true'));
  const steeredAfter = lines.slice(back).filter((l) => l.startsWith('steer ')).length;
  check('a hidden page pauses the match', paused && steeredAfter === 0,
        `pause panel ${paused ? 'shown' : 'not shown'}, ${steeredAfter} steering lines after coming back`);
  await other.close();

  // Offline: once every file is cached, the game starts with no server and no network.
  const cached = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    for (let i = 0; i < 600 && !(reg.active && reg.active.state === 'activated'); i++) await new Promise((r) => setTimeout(r, 100));
    const names = await caches.keys();
    let count = 0;
    for (const n of names) count += (await (await caches.open(n)).keys()).length;
    return {active: reg.active ? reg.active.state : 'none', count};
  });
  check('the service worker caches the site', cached.active === 'activated' && cached.count > 5, `${cached.count} files, worker ${cached.active}`);
  const firstVisit = served.bytesSent;
  check('a first visit fetches each file once', firstVisit <= download * 1.1,
        `${(firstVisit / 1e6).toFixed(2)} MB sent for a ${(download / 1e6).toFixed(2)} MB download (${served.requests.length} requests)`);
  check('the download is at most 3 MB', download <= 3e6, `${(download / 1e6).toFixed(2)} MB`);

  const stored = await page.evaluate(() => localStorage.getItem('football.prefs') ?? '');
  check('the preferences are in the browser storage', /btnintro/.test(stored), JSON.stringify(stored.slice(0, 80)));
  seenPrefs = stored;

  // The pages below each have a profile of their own; this one rests meanwhile.
  await page.goto('about:blank');
  await updateFetchesOnlyTheChange(browser);
  await soundWithoutGaps(browser, url);
  await noSlowMotion(browser, url, lines);
  await pageWork(browser, url);
  await storageNotices(browser, url);
  await badArgument(browser, url);
  await safeArea(browser, url, {pause: pauseAt, stick: rest, run: runAt});

  stopServer(served);
  await page.setOfflineMode(true);
  lines.length = 0;
  const seenSkip = (await startMatch(page, url, lines)).skipAfter;
  const drawn = await page.evaluate(() => Module.ccall('football_frames_drawn', 'number', [], []));
  check('offline, the match starts from the cache', drawn > 0, `${drawn} frames drawn, ${lines.length} console lines`);
  check('the stored preferences are read back', seenSkip <= SEEN_SKIP_WITHIN, `skip control after ${seenSkip.toFixed(1)} s`);
  exitCode = failed ? 1 : 0;
} catch (e) {
  console.log('FAIL ' + e.message);
  failed++;
} finally {
  await browser.close();
  stopServer(served);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : exitCode);
