// The browser version's figures, printed as one JSON object: what a first
// visit loads (compressed), navigation to the first picture, the browser's
// CPU at a still screen and while a level plays, wall against emulated time
// over the level (from the runtime's trace) and key to picture.
//
//   node bench/web_figures.mjs <site folder> [seconds of play] [awake]
//
// "awake" keeps the page's sound from resting, as it was before it rested.
import {readFileSync, readdirSync, readFileSync as read} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {answer, awaitProgram, awaitText, frontEndToName, magenta, openPage, sleep,
        startBrowser} from '../tests/web/browser.mjs';

const site = process.argv[2] ?? 'build-web/site';
const playSeconds = Number(process.argv[3] ?? 30);
const awake = process.argv[4] === 'awake';
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

// --- what a first visit loads
function siteSize() {
  const files = {};
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of readdirSync(site)) {
    const body = readFileSync(join(site, name));
    const sizes = {
      raw: body.length,
      gzip: gzipSync(body, {level: 9}).length,
      brotli: brotliCompressSync(body, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length,
    };
    files[name] = sizes;
    raw += sizes.raw;
    gzip += sizes.gzip;
    brotli += sizes.brotli;
  }
  return {files, raw, gzip, brotli};
}

// --- CPU of the browser: every process it started, from the scheduler's account
function descendants(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = read(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  const found = [root];
  for (let i = 0; i < found.length; ++i) {
    for (const [pid, parent] of parents) if (parent === found[i]) found.push(pid);
  }
  return found;
}

// Nanoseconds on a core by thread, named by the process's type and the
// thread's name ("renderer CrRendererMain"), so the figures say where it went.
function cpuNs(root) {
  const threads = new Map();
  for (const pid of descendants(root)) {
    try {
      const type = / --type=([a-z-]+)/.exec(read(`/proc/${pid}/cmdline`, 'utf8')
                                              .replaceAll('\0', ' '))?.[1] ?? 'browser';
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const name = `${type} ${read(`/proc/${pid}/task/${task}/comm`, 'utf8').trim()}`;
        const ns = Number(read(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
        threads.set(`${pid}/${task}`, {name, ns});
      }
    } catch { /* gone */ }
  }
  return threads;
}

// Percent of a core over `during`, in all and by thread name (the busiest,
// those over 0.05 %).
async function cpuShare(root, during) {
  const cpu0 = cpuNs(root), t0 = performance.now();
  await during();
  const cpu1 = cpuNs(root), t1 = performance.now();
  const percent = (ns) => (100 * ns / 1e6) / (t1 - t0);
  const byThread = {};
  let total = 0;
  for (const [id, {name, ns}] of cpu1) {
    const spent = ns - (cpu0.get(id)?.ns ?? 0);
    total += spent;
    byThread[name] = (byThread[name] ?? 0) + spent;
  }
  const busiest = Object.entries(byThread).map(([name, ns]) => [name, percent(ns)])
                      .filter(([, share]) => share >= 0.05).sort((a, b) => b[1] - a[1]);
  return {total: percent(total), byThread: Object.fromEntries(busiest)};
}

// What the page's sound did: how often it rested, its state now, and the
// delay from a tone's queueing after a silence to its first sample sounding,
// after a rest and on an awake context.
async function sound(page) {
  return page.evaluate(() => {
    const audio = Module.vextronPage.audio;
    const of = (rested) => audio.onsets.filter((o) => o.rested === rested).map((o) => o.ms);
    return {state: audio.context?.state ?? 'none', rests: audio.rests, rested: of(true),
            awake: of(false)};
  });
}
const spread = (values) => ({median: median(values), max: Math.max(...values),
                             samples: values.length});

async function trace(page) {
  const text = await page.evaluate(() => Module.FS.readFile('/trace.txt', {encoding: 'utf8'}));
  return text.split('\n').map((line) => line.split(' ')).filter((f) => f.length >= 3);
}

const figures = {size: siteSize()};
const {browser, url, close} = await startBrowser(site);
try {
  // Navigation to the first picture: the first visit, then visits again.
  const firsts = [];
  // The page's thread wakes for its timers (the program's sleeps, its waits
  // for input, the page's own), counted as they fire.
  const page = await openPage(browser, url, {before: (page) => page.evaluateOnNewDocument(() => {
    window.Module = {preRun: [() => { window.Module.ENV.VEXTRON_TRACE = '/trace.txt'; }]};
    const setTimeoutAsBefore = window.setTimeout;
    window.timersFired = 0;
    window.setTimeout = (callback, ...rest) => setTimeoutAsBefore((...args) => {
      ++window.timersFired;
      if (typeof callback === 'function') callback(...args);
    }, ...rest);
  })});
  for (let visit = 0; visit < 6; ++visit) {
    if (visit > 0) await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => Module.vextronPage?.pictures > 0, {timeout: 20000});
    firsts.push(await page.evaluate(() => Module.vextronPage.firstPictureAt));
  }
  figures.firstPictureMs = {firstVisit: firsts[0], again: median(firsts.slice(1))};
  if (awake) await page.evaluate(() => { Module.vextronPage.kRestAfterBuffers = Infinity; });

  // To the game's first question by the front end's.
  await frontEndToName(page, 'ace');
  await answer(page, 'n');
  await awaitText(page, 17, '  Level - 1 thru 6? ', 10, magenta);
  await page.keyboard.press('1');
  await awaitProgram(page, 'VTR', 20);
  await awaitText(page, 5, 'STARTING SCORE ?', 30);

  // Key to picture: a digit echoed and taken back at the question.
  await page.evaluate(() => { Module.vextronPage.keyToPicture = []; });
  for (let i = 0; i < 15; ++i) {
    await answer(page, '5');
    await answer(page, 'Backspace');
  }
  const latencies = await page.evaluate(() => Module.vextronPage.keyToPicture);
  figures.keyToPictureMs = {median: median(latencies), samples: latencies.length,
                            max: Math.max(...latencies)};

  // The screen stands still a while first: the seconds after typing still
  // carry the browser's own work (V8 compiling what got hot, collections).
  const root = browser.process().pid;
  await sleep(5000);
  const presents0 = await page.evaluate(() => Module.vextronPage.pictures);
  const waits0 = await page.evaluate(() => window.timersFired);
  const draws0 = await page.evaluate(() => Module.vextronPage.draws);
  const still = await cpuShare(root, () => sleep(5000));
  figures.stillCpu = still.total;
  figures.stillCpuByThread = still.byThread;
  figures.stillDraws = (await page.evaluate(() => Module.vextronPage.draws)) - draws0;
  figures.stillSound = await sound(page);
  figures.stillPresents = (await page.evaluate(() => Module.vextronPage.pictures)) - presents0;
  figures.stillWakesPerSecond = ((await page.evaluate(() => window.timersFired)) - waits0) / 5;

  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await awaitText(page, 1, ' High ', 10);
  await sleep(1500);
  const keys = ['ArrowLeft', 'F9', 'ArrowDown', 'ArrowRight', 'F9', 'ArrowDown'];
  // The counts and the last picture traced at one moment.
  const [levelDraws0, levelPresents0, levelWaits0, startWall] = await page.evaluate(() => {
    const text = Module.FS.readFile('/trace.txt', {encoding: 'utf8'});
    const last = text.slice(text.lastIndexOf('\npicture ') + 1).split(' ')[1];
    return [Module.vextronPage.draws, Module.vextronPage.pictures, window.timersFired, last];
  });
  const level = await cpuShare(root, async () => {
    for (let n = 0, until = Date.now() + playSeconds * 1000; Date.now() < until; ++n) {
      await page.keyboard.press(keys[n % keys.length]);
      await sleep(300);
    }
  });
  figures.levelCpu = level.total;
  figures.levelCpuByThread = level.byThread;
  // Pictures drawn and traced over the same stretch: up to this moment.
  const [levelDraws, levelPresents, levelWaits, endWall] = (await page.evaluate(
      () => [Module.vextronPage.draws, Module.vextronPage.pictures, window.timersFired,
             performance.now() * 1000]))
      .map((n, i) => n - [levelDraws0, levelPresents0, levelWaits0, 0][i]);
  figures.levelWakesPerSecond = levelWaits / playSeconds;
  figures.levelDraws = {drawn: levelDraws, handedOver: levelPresents};
  const levelSound = await sound(page);
  figures.firstToneAfterRestMs = spread(levelSound.rested);
  figures.firstToneAwakeMs = spread(levelSound.awake);
  figures.levelRests = levelSound.rests - figures.stillSound.rests;
  const pictures = (await trace(page)).filter((f) => f[0] === 'picture' &&
                                                     Number(f[1]) > Number(startWall) &&
                                                     Number(f[1]) <= endWall);
  const [wall0, emulated0] = [Number(pictures[0][1]), Number(pictures[0][2])];
  const wall = Number(pictures.at(-1)[1]) - wall0;
  const emulated = Number(pictures.at(-1)[2]) - emulated0;
  // How far a picture strayed from the first one's pace, early and late.
  const lags = pictures.map((f) => (Number(f[1]) - wall0) - (Number(f[2]) - emulated0));
  figures.levelDraws.programShowed = pictures.length;
  figures.level = {wallOverEmulated: wall / emulated, emulatedSeconds: emulated / 1e6,
                   presentsPerSecond: pictures.length / (wall / 1e6),
                   earlyMs: -Math.min(...lags) / 1000, lateMs: Math.max(...lags) / 1000};
} finally {
  await close();
}
console.log(JSON.stringify(figures, null, 1));
