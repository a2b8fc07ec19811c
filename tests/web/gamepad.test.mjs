// A game controller through the Gamepad API in Momentum mode: the left stick
// (first two axes) steers the ship and the first button fires, as the
// window reads an SDL controller. The page is given a stand-in pad.
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, energy, fail, magenta, openPage, picture, shipLeft, sleep,
        startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

async function setPad(page, x, fire) {
  await page.evaluate((x, fire) => {
    window.standInPad.axes = [x, 0, 0, 0];
    window.standInPad.buttons[0].pressed = fire;
  }, x, fire);
}

test('the left stick steers and the first button fires', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log, before: (page) => page.evaluateOnNewDocument(() => {
      window.standInPad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard',
                           axes: [0, 0, 0, 0], buttons: [{pressed: false}, {pressed: false}]};
      navigator.getGamepads = () => [window.standInPad, null, null, null];
    })});
    await awaitProgram(page, 'VTR1', 20);
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    await answer(page, 'Enter');
    await awaitText(page, 11, 'Press Any Key to Start', 20);
    await answer(page, 'Space');
    await awaitText(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 20, magenta);
    await answer(page, 'y');
    await awaitText(page, 7, '  Review Score History     - Y or N? ', 10, magenta);
    await answer(page, 'n', 'j');
    await awaitText(page, 11, 'Momentum or Direct Mode  - M or D? ', 10, magenta);
    await answer(page, 'm');
    await awaitText(page, 13, '  Your Name: ? ', 10, magenta);
    await page.keyboard.type('pad', {delay: 200});
    await answer(page, 'Enter');
    await awaitText(page, 15, '  Personal Scores Recorded - Y or N? ', 10, magenta);
    await answer(page, 'n');
    await awaitText(page, 17, '  Level - 1 thru 6? ', 10, magenta);
    await page.keyboard.press('1');
    await awaitProgram(page, 'VTR', 20);
    await awaitText(page, 5, 'STARTING SCORE ?', 30);
    await page.keyboard.type('0');
    await answer(page, 'Enter');
    await awaitText(page, 1, ' High ', 10);

    // Full left for a moment: the ship goes left (once it is there).
    let from = -1, to = -1;
    for (const until = Date.now() + 20000; Date.now() < until && !(from > 3 && to >= 0 && to < from);) {
      from = shipLeft(await picture(page));
      if (from < 0) {
        await sleep(100);
        continue;
      }
      await setPad(page, -1, false);
      await sleep(300);
      await setPad(page, 0, false);
      await sleep(300);
      to = shipLeft(await picture(page));
    }
    if (!(from > 3 && to >= 0 && to < from)) fail(`the stick did not move the ship (x ${from} to ${to})`);

    // The first button: a shot of two units of energy.
    let before = 0, after = 0;
    for (const until = Date.now() + 20000; Date.now() < until && after !== before - 2;) {
      before = energy(await picture(page));
      await setPad(page, 0, true);
      await sleep(60);
      await setPad(page, 0, false);
      await sleep(400);
      after = energy(await picture(page));
    }
    if (after !== before - 2) fail(`the button did not fire a shot (energy ${before} to ${after})`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
