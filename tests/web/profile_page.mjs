// Where the page's time goes in open play on a slow phone: headless Chromium at 915x412 with the
// CPU slowed four times, Chrome's sampling profiler over a few seconds of the match, and the
// samples split into the game's WebAssembly (the simulation and the renderer's own code, the
// mixer), the WebGL bindings' JavaScript and the WebGL calls they make, the navigation
// library, the rest of the page's JavaScript and the browser's own work. Prints the shares and
// the busiest functions, and the page's frame counter lines. With --no-profile only the frame
// counter lines (the page's own figures, without the profiler's cost). A tool to read, not a test.
//   node tests/web/profile_page.mjs SITE_DIR [SECONDS] [--no-profile | --thread-time]
// With PROFILE_OUT=FILE the raw profile is written there too, for reading call trees.
import puppeteer from 'puppeteer-core';

import {siteServer} from '../../web/serve.mjs';

const site = process.argv[2];
const seconds = +(process.argv[3] ?? 6);
const profiling = !process.argv.includes('--no-profile');
const threadTime = process.argv.includes('--thread-time');
if (!site) {
  console.error('usage: node tests/web/profile_page.mjs SITE_DIR [SECONDS]');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const served = siteServer(site);
await new Promise((r) => served.server.listen(0, r));
const url = `http://localhost:${served.server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
});
try {
  const page = await browser.newPage();
  await page.emulate({
    viewport: {width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/150.0 Mobile Safari/537.36',
  });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await page.goto(`${url}index.html?arg=--difficulty&arg=0`, {waitUntil: 'load'});
  const control = async (m) => {
    const s = await page.evaluate((n) => window.Module && Module.calledRun ? Module.ccall('football_control_at', 'string', ['string'], [n]) : '', m);
    return s ? s.split(' ').map(Number) : null;
  };
  const tap = async (m, limit) => {
    for (const end = Date.now() + limit * 1000; Date.now() < end; await sleep(200)) {
      const at = await control(m);
      if (at) return page.touchscreen.tap(at[0], at[1]);
    }
    throw new Error(`no ${m} control within ${limit} s`);
  };
  await tap('btn_start_game', 180);
  await tap('btn_skip_intro', 180);
  for (const end = Date.now() + 60000; !lines.some((l) => l.startsWith('frames ')) && Date.now() < end;) await sleep(200);

  if (threadTime) await threadTimeFor(page, lines);
  else if (profiling) await profileFor(cdp, lines);
  else {
    lines.length = 0;
    await sleep(seconds * 1000);
  }
  for (const l of lines.filter((t) => t.startsWith('frames '))) console.log(l);
} finally {
  await browser.close();
  served.server.closeAllConnections();
  served.server.close();
}

// The animation frames' durations from Chrome's own trace, on the wall clock and on the page
// thread's CPU clock: the second leaves out the time the machine gave other work (and the
// throttling's pauses), so it shows the page's own work on a loaded machine.
async function threadTimeFor(page, lines) {
  lines.length = 0;
  await page.tracing.start({categories: ['devtools.timeline']});
  await sleep(seconds * 1000);
  const events = JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X');
  const median = (v) => v.sort((a, b) => a - b)[v.length >> 1] / 1e3;
  console.log(`${events.length} animation frames: median ${median(events.map((e) => e.dur)).toFixed(2)} ms on the wall clock, ` +
              `${median(events.map((e) => e.tdur ?? NaN)).toFixed(2)} ms of the page thread's CPU time`);
}

async function profileFor(cdp, lines) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', {interval: 200});
  lines.length = 0;
  await cdp.send('Profiler.start');
  await sleep(seconds * 1000);
  const {profile} = await cdp.send('Profiler.stop');
  if (process.env.PROFILE_OUT) (await import('node:fs')).writeFileSync(process.env.PROFILE_OUT, JSON.stringify(profile));

  // Self time of every node, charged to the kind of code it is; native functions (the WebGL
  // calls) to the kind of their caller.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const self = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) self.set(profile.samples[i], (self.get(profile.samples[i]) ?? 0) + (dt[i + 1] ?? 0));
  const kindOf = (n) => {
    const f = n.callFrame, file = f.url.split('/').at(-1) ?? '';
    if (f.functionName.startsWith('(')) return f.functionName === '(idle)' ? 'idle' : 'browser ' + f.functionName;
    if (/recast/.test(f.url)) return 'navigation library';
    if (/^wasm/.test(f.url) || /\.wasm$/.test(file)) return 'game wasm';
    if (/football\.\w+\.js$/.test(file)) {
      if (/^_(gl|emscripten_gl|emscripten_webgl)|GL\.|webgl/i.test(f.functionName)) return 'WebGL bindings (JS)';
      if (/audio/i.test(f.functionName)) return 'sound glue (JS)';
      return 'game glue (JS)';
    }
    if (!f.url) {
      for (let p = parent.get(n.id); p !== undefined; p = parent.get(p)) {
        const k = kindOf(byId.get(p));
        if (k === 'WebGL bindings (JS)') return 'WebGL calls (native)';
        if (k !== 'native') return k === 'game wasm' ? 'native from wasm' : 'native from ' + k;
      }
      return 'native';
    }
    return 'page JS (' + file + ')';
  };
  const kinds = new Map(), funcs = new Map();
  let busy = 0;
  for (const [id, us] of self) {
    const n = byId.get(id), k = kindOf(n);
    kinds.set(k, (kinds.get(k) ?? 0) + us);
    if (k !== 'idle') busy += us;
    const name = `${n.callFrame.functionName || '(anonymous)'} [${k}]`;
    funcs.set(name, (funcs.get(name) ?? 0) + us);
  }
  console.log(`${seconds} s profiled with the CPU slowed four times; busy ${(busy / 1e3).toFixed(0)} ms`);
  for (const [k, us] of [...kinds].sort((a, b) => b[1] - a[1]))
    console.log(`  ${(us / 1e3).toFixed(0).padStart(7)} ms ${k === 'idle' ? '      ' : ((100 * us) / busy).toFixed(1).padStart(5) + '%'} ${k}`);
  console.log('busiest functions:');
  for (const [f, us] of [...funcs].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`  ${(us / 1e3).toFixed(1).padStart(7)} ms ${f}`);
}
