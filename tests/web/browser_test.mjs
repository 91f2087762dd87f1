// The browser build in headless Chromium on a landscape phone screen with touch: start the
// match from the menu, skip the introduction, steer with the on-screen joystick for two
// seconds, and check from the page's console (the match trace and the steering lines) that the
// footballer moved and the clock ran, and from a screenshot that the pitch fills the screen;
// another tab in front hides the page, which pauses the match.
// Then the same again with the server gone and the browser offline: the service worker's
// cache alone starts the match, and the preferences kept in the browser's storage come back
// (the introduction, seen once, can be skipped at once instead of after its first-time delay).
//   node tests/web/browser_test.mjs SITE_DIR [SCREENSHOT.png]
import {spawn} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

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

let passed = 0, failed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  ok ? passed++ : failed++;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [join(here, '..', '..', 'web', 'serve.mjs'), site, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.on('data', (d) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
      if (m) resolve({server, url: `http://localhost:${m[1]}/`});
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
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
  await sleep(300);
  const afterTap = await page.evaluate(() => ({
    audio: Module.footballAudio ? Module.footballAudio.ctx.state : 'none',
    played: Module.footballAudio ? Module.footballAudio.played : 0,
    fullscreen: !!document.fullscreenElement,
  }));
  const started = Date.now();
  await tapControl(page, 'btn_skip_intro', 60);
  const skipAfter = (Date.now() - started) / 1000;
  await waitFor('open play (steering lines)', () => lines.some((l) => l.startsWith('steer ')), 60);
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

const {server, url} = await startServer();
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         '--ignore-gpu-blocklist'],
});
let exitCode = 1;
try {
  const page = await browser.newPage();
  await page.emulate({
    viewport: {...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/150.0 Mobile Safari/537.36',
  });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));

  // On the easy level nobody closes the carrier down, so a tackle cannot cut the steering short.
  const first = await startMatch(page, `${url}index.html?arg=--difficulty&arg=0`, lines);
  check('a first-time player waits for the skip control', first.skipAfter >= FIRST_SKIP_AFTER, `${first.skipAfter.toFixed(1)} s`);
  check('sound starts with the first tap', first.beforeTap === 'suspended' && first.afterTap.audio === 'running' && first.played > 0,
        `audio ${first.beforeTap} before, ${first.afterTap.audio} after, ${first.played} frames played`);
  check('the first tap goes fullscreen', first.afterTap.fullscreen, first.afterTap.fullscreen ? 'fullscreen' : 'not fullscreen');
  // Steer right and up on the stick for two seconds, then two more with a second finger on RUN.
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
  const stored = await page.evaluate(() => localStorage.getItem('football.prefs') ?? '');
  check('the preferences are in the browser storage', /btnintro/.test(stored), JSON.stringify(stored.slice(0, 80)));

  server.kill();
  await page.setOfflineMode(true);
  lines.length = 0;
  const seenSkip = (await startMatch(page, url, lines)).skipAfter;
  check('offline, the match starts from the cache', steerLines(lines).length > 0, `${lines.length} console lines`);
  check('the stored preferences are read back', seenSkip <= SEEN_SKIP_WITHIN, `skip control after ${seenSkip.toFixed(1)} s`);
  exitCode = failed ? 1 : 0;
} catch (e) {
  console.log('FAIL ' + e.message);
  failed++;
} finally {
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : exitCode);
