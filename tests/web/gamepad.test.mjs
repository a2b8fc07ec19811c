// A game controller through the Gamepad API in Momentum mode: the left stick
// (first two axes) steers the ship and the first button fires, as the
// window reads an SDL controller. The page is given a stand-in pad.
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, expectShipMoves, expectShot, frontEndToReview, magenta,
        openPage, sleep, startBrowser} from './browser.mjs';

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
    await frontEndToReview(page);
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

    // Full left for a moment, and the first button for a moment.
    await expectShipMoves(page, -1, async () => {
      await setPad(page, -1, false);
      await sleep(300);
      await setPad(page, 0, false);
      await sleep(300);
    }, 'the stick');
    await expectShot(page, async () => {
      await setPad(page, 0, true);
      await sleep(60);
      await setPad(page, 0, false);
      await sleep(400);
    }, 'the button');
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
