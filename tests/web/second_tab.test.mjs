// One session per player folder, as on Linux: a second tab of the same
// address says VEXTRON is already running, on the screen and in the page's
// own readable words with what to do, and changes nothing; once the first
// tab is gone a key starts it for real.
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, fail, openPage, picture, sleep, startBrowser,
        storedFile, textRow} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';
const message = 'VEXTRON is already running here.';

async function awaitMessage(page) {
  for (let i = 0; i < 100; ++i) {
    const shot = await picture(page);
    for (let row = 1; row <= 25; ++row) if (textRow(shot, row).includes(message)) return;
    await sleep(100);
  }
  fail(`the second tab does not say '${message}'`);
}

test('a second tab of the same address does not play', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const first = await openPage(browser, url, {log});
    await awaitText(first, 17, 'Hit C/R to Continue.? ', 20);
    for (let i = 0; i < 50 && !(await storedFile(first, 'SCORES3.VEX')); ++i) await sleep(100);
    const scores = await storedFile(first, 'SCORES1.VEX');

    const second = await openPage(browser, url, {log});
    await awaitMessage(second);
    const note = await second.$eval('#elsewhere', (e) => ({
      shown: getComputedStyle(e).display !== 'none', text: e.textContent,
      size: parseFloat(getComputedStyle(e).fontSize)}));
    if (!note.shown || !/Close the other one/.test(note.text) || note.size < 16) {
      fail(`the second tab's own note: ${JSON.stringify(note)}`);
    }
    await answer(second, 'Enter');
    await second.waitForFunction(() => document.body.classList.contains('ended'), {timeout: 15000});
    if ((await storedFile(second, 'SCORES1.VEX')) !== scores) fail('SCORES1.VEX changed');
    // The first tab plays on.
    await first.bringToFront();
    await answer(first, 'Enter');
    await awaitText(first, 11, 'Press Any Key to Start', 20);

    await first.close();
    await second.waitForFunction(async () => (await navigator.locks.query()).held.length === 0,
                                 {timeout: 10000, polling: 100});
    await second.bringToFront();
    await answer(second, 'Enter');
    await awaitProgram(second, 'VTR1', 20);
    await awaitText(second, 17, 'Hit C/R to Continue.? ', 20);
    if (await second.$eval('#elsewhere', (e) => getComputedStyle(e).display !== 'none')) {
      fail('the note stays once the second tab plays');
    }
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
