// Keys on the page: one the programs do not take is left to the browser,
// even while the program sleeps, and a flood of keys neither speeds the
// game up nor makes the page draw more pictures than the program shows.
import {test} from 'node:test';

import {answer, awaitText, fail, frontEndToName, openPage, sleep, startBrowser,
        startLevelOne} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

// A key as the browser hands it to the page; true when the page kept the
// browser's own action from it.
const prevented = (page, init) => page.evaluate((init) => !window.dispatchEvent(
    new KeyboardEvent('keydown', {cancelable: true, bubbles: true, ...init})), init);

test('a key the programs do not take is left to the browser', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    // The notice waits for seconds: the program sleeps as the keys come.
    await sleep(500);
    const notTaken = [{key: 'Shift', code: 'ShiftLeft', shiftKey: true},
                      {key: 'AudioVolumeUp', code: 'AudioVolumeUp'},
                      {key: 'BrowserBack', code: 'BrowserBack'},
                      {key: 'ContextMenu', code: 'ContextMenu'}];
    for (const key of notTaken) {
      if (await prevented(page, key)) fail(`${key.key} was kept from the browser`);
    }
    if (!(await prevented(page, {key: 'Enter', code: 'Enter'}))) {
      fail('Enter was left to the browser as well');
    }
    await awaitText(page, 11, 'Press Any Key to Start', 20);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});

// Sends `key` at `rate` a second for `ms` from inside the page (a burst every
// 5 ms, each key when its moment has come), and says how many pictures the
// page was handed meanwhile and the wall and emulated time they spanned.
function flood(page, key, rate, ms) {
  return page.evaluate((key, rate, ms) => new Promise((resolve) => {
    const vextron = Module.vextronPage;
    const pictures = vextron.pictures, start = performance.now();
    let sent = 0;
    const burst = () => {
      const now = performance.now();
      for (; sent < Math.min(rate * ms, rate * (now - start)) / 1000; ++sent) {
        window.dispatchEvent(new KeyboardEvent('keydown', {key, code: key, cancelable: true}));
      }
      if (now - start < ms) {
        setTimeout(burst, 5);
        return;
      }
      resolve({sent, pictures: vextron.pictures - pictures, start, end: now});
    };
    burst();
  }), key, rate, ms);
}

// Wall over emulated time of the pictures traced between two moments of the page's clock.
async function pace(page, from, to) {
  const lines = await page.evaluate(() => Module.FS.readFile('/trace.txt', {encoding: 'utf8'}));
  const shown = lines.split('\n').map((line) => line.split(' '))
      .filter((f) => f[0] === 'picture' && Number(f[1]) >= from * 1000 &&
                     Number(f[1]) <= to * 1000);
  if (shown.length < 20) fail(`only ${shown.length} pictures traced`);
  const [first, last] = [shown[0], shown.at(-1)];
  return (Number(last[1]) - Number(first[1])) / (Number(last[2]) - Number(first[2]));
}

test('a thousand keys a second neither speed the game up nor draw more pictures', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log, before: (page) => page.evaluateOnNewDocument(() => {
      window.Module = {preRun: [() => { window.Module.ENV.VEXTRON_TRACE = '/trace.txt'; }]};
    })});
    await frontEndToName(page, 'ace');
    await answer(page, 'n');
    await startLevelOne(page);
    await sleep(1000);
    // The ship steered back and forth by a flood of keys, then by a player's rate.
    for (const rate of [1000, 30]) {
      const sent = [];
      for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowLeft']) {
        sent.push(await flood(page, key, rate, 700));
      }
      const [start, end] = [sent[0].start, sent.at(-1).end];
      const pictures = sent.reduce((sum, s) => sum + s.pictures, 0);
      const perSecond = pictures / ((end - start) / 1000);
      const wallOverEmulated = await pace(page, start, end);
      const keys = sent.reduce((sum, s) => sum + s.sent, 0);
      const what = `${keys} keys in ${Math.round(end - start)} ms`;
      if (perSecond > 65) fail(`${what}: ${perSecond.toFixed(0)} pictures a second`);
      if (Math.abs(wallOverEmulated - 1) > 0.03) {
        fail(`${what}: wall over emulated time ${wallOverEmulated.toFixed(3)}`);
      }
    }
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
