// The browser version's figures, printed as one JSON object: what a first
// visit loads (compressed), navigation to the first picture, the browser's
// CPU at a still screen and while a level plays, wall against emulated time
// over the level (from the runtime's trace) and key to picture.
//
//   node bench/web_figures.mjs <site folder> [seconds of play]
import {readFileSync, readdirSync, readFileSync as read} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {answer, awaitProgram, awaitText, frontEndToName, magenta, openPage, sleep,
        startBrowser} from '../tests/web/browser.mjs';

const site = process.argv[2] ?? 'build-web/site';
const playSeconds = Number(process.argv[3] ?? 30);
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

function cpuNs(root) {
  let total = 0;
  for (const pid of descendants(root)) {
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        total += Number(read(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch { /* gone */ }
  }
  return total;
}

async function cpuShare(root, during) {
  const cpu0 = cpuNs(root), t0 = performance.now();
  await during();
  const cpu1 = cpuNs(root), t1 = performance.now();
  return (100 * (cpu1 - cpu0) / 1e6) / (t1 - t0);
}

async function trace(page) {
  const text = await page.evaluate(() => Module.FS.readFile('/trace.txt', {encoding: 'utf8'}));
  return text.split('\n').map((line) => line.split(' ')).filter((f) => f.length >= 3);
}

const figures = {size: siteSize()};
const {browser, url, close} = await startBrowser(site);
try {
  // Navigation to the first picture: the first visit, then visits again.
  const firsts = [];
  const page = await openPage(browser, url, {before: (page) => page.evaluateOnNewDocument(() => {
    window.Module = {preRun: [() => { window.Module.ENV.VEXTRON_TRACE = '/trace.txt'; }]};
  })});
  for (let visit = 0; visit < 6; ++visit) {
    if (visit > 0) await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => Module.vextronPage?.pictures > 0, {timeout: 20000});
    firsts.push(await page.evaluate(() => Module.vextronPage.firstPictureAt));
  }
  figures.firstPictureMs = {firstVisit: firsts[0], again: median(firsts.slice(1))};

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

  const root = browser.process().pid;
  await sleep(1500);
  const presents0 = await page.evaluate(() => Module.vextronPage.pictures);
  const waits0 = await page.evaluate(() => Module.vextronPage.waits);
  figures.stillCpu = await cpuShare(root, () => sleep(5000));
  figures.stillPresents = (await page.evaluate(() => Module.vextronPage.pictures)) - presents0;
  figures.stillWakesPerSecond = ((await page.evaluate(() => Module.vextronPage.waits)) - waits0) / 5;

  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await awaitText(page, 1, ' High ', 10);
  await sleep(1500);
  const keys = ['ArrowLeft', 'F9', 'ArrowDown', 'ArrowRight', 'F9', 'ArrowDown'];
  const startWall = (await trace(page)).filter((f) => f[0] === 'picture').at(-1)[1];
  figures.levelCpu = await cpuShare(root, async () => {
    for (let n = 0, until = Date.now() + playSeconds * 1000; Date.now() < until; ++n) {
      await page.keyboard.press(keys[n % keys.length]);
      await sleep(300);
    }
  });
  const pictures = (await trace(page)).filter((f) => f[0] === 'picture' &&
                                                     Number(f[1]) >= Number(startWall));
  const [wall0, emulated0] = [Number(pictures[0][1]), Number(pictures[0][2])];
  const wall = Number(pictures.at(-1)[1]) - wall0;
  const emulated = Number(pictures.at(-1)[2]) - emulated0;
  // How far a picture strayed from the first one's pace, early and late.
  const lags = pictures.map((f) => (Number(f[1]) - wall0) - (Number(f[2]) - emulated0));
  figures.level = {wallOverEmulated: wall / emulated, emulatedSeconds: emulated / 1e6,
                   presentsPerSecond: pictures.length / (wall / 1e6),
                   earlyMs: -Math.min(...lags) / 1000, lateMs: Math.max(...lags) / 1000};
} finally {
  await close();
}
console.log(JSON.stringify(figures, null, 1));
