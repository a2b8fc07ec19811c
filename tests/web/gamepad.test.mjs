// A game controller through the Gamepad API, as the window reads an SDL
// controller: its buttons answer the front end's questions (Start is Enter,
// A and B are Y and N, Y is J, the left shoulder M), and in Momentum mode
// the left stick steers the ship and A fires. The page is given a stand-in
// pad of the standard layout.
import {test} from 'node:test';

import {answer, awaitText, expectShipMoves, expectShot, frontEndToReview, magenta, openPage, sleep,
        startBrowser, startLevelOne} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

const standard = {A: 0, B: 1, X: 2, Y: 3, LeftShoulder: 4, Start: 9};

// One button pressed and let go, and half a second before the next.
async function pressPad(page, name) {
  const set = (down) => page.evaluate((i, down) => {
    window.standInPad.buttons[i].pressed = down;
  }, standard[name], down);
  await set(true);
  await sleep(100);
  await set(false);
  await sleep(500);
}

async function setPad(page, x, fire) {
  await page.evaluate((x, fire) => {
    window.standInPad.axes = [x, 0, 0, 0];
    window.standInPad.buttons[0].pressed = fire;
  }, x, fire);
}

test('a controller answers the questions, its left stick steers and A fires', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log, before: (page) => page.evaluateOnNewDocument(() => {
      window.standInPad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard',
                           axes: [0, 0, 0, 0],
                           buttons: Array.from({length: 17}, () => ({pressed: false}))};
      navigator.getGamepads = () => [window.standInPad, null, null, null];
    })});
    await frontEndToReview(page, (key) => pressPad(page, {Enter: 'Start', Space: 'Start', y: 'A'}[key]));
    await pressPad(page, 'B');
    await awaitText(page, 9, '  Keyboard or Joystick     - K or J? ', 10, magenta);
    await pressPad(page, 'Y');
    await awaitText(page, 11, 'Momentum or Direct Mode  - M or D? ', 10, magenta);
    await pressPad(page, 'LeftShoulder');
    await awaitText(page, 13, '  Your Name: ? ', 10, magenta);
    await page.keyboard.type('pad', {delay: 200});
    await answer(page, 'Enter');
    await awaitText(page, 15, '  Personal Scores Recorded - Y or N? ', 10, magenta);
    await pressPad(page, 'B');
    await startLevelOne(page);

    // Full left for a moment, then the first button held as long as a
    // player's press: a page that runs late still sees it.
    await expectShipMoves(page, -1, async () => {
      await setPad(page, -1, false);
      await sleep(300);
      await setPad(page, 0, false);
      await sleep(300);
    }, 'the stick');
    await expectShot(page, async () => {
      await setPad(page, 0, true);
      await sleep(200);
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
