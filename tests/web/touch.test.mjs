// A phone: with touch emulated the on-screen buttons appear, and a player
// answers with them, types through the device's keyboard, steers with Left
// and fires with Fire.
import {test} from 'node:test';

import {awaitProgram, awaitText, expectShipMoves, expectShot, fail, frontEndToReview, magenta,
        openPage, sleep, startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

async function centre(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  if (!box) fail(`${selector} is not shown`);
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

// A finger on a button for `ms`, and half a second before the next touch.
async function touch(page, label, ms = 80) {
  const at = await centre(page, `#touch button[data-key="${label}"]`);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(ms);
  await page.touchscreen.touchEnd();
  await sleep(500);
}

// Typed through the device's keyboard into the page's text field.
async function typeOnDevice(page, text) {
  const at = await centre(page, '#typing');
  await page.touchscreen.tap(at.x, at.y);
  await page.keyboard.type(text, {delay: 200});
  await sleep(500);
}

test('on a touch screen the buttons play the game', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log, before: (page) => page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
      viewport: {width: 412, height: 860, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
    })});
    await awaitProgram(page, 'VTR1', 20);
    if (!(await page.$eval('#touch', (e) => getComputedStyle(e).display !== 'none'))) {
      fail('no on-screen buttons on a touch screen');
    }
    await frontEndToReview(page, (key) => touch(page, key === 'Space' ? 'Enter' : key));
    await touch(page, 'n');
    await awaitText(page, 9, '  Keyboard or Joystick     - K or J? ', 10, magenta);
    await typeOnDevice(page, 'k');
    await awaitText(page, 13, '  Your Name: ? ', 10, magenta);
    await typeOnDevice(page, 'bob');
    await touch(page, 'Enter');
    await awaitText(page, 15, '  Personal Scores Recorded - Y or N? ', 10, magenta);
    await touch(page, 'n');
    await awaitText(page, 17, '  Level - 1 thru 6? ', 10, magenta);
    await typeOnDevice(page, '1');

    await awaitProgram(page, 'VTR', 20);
    await awaitText(page, 5, 'STARTING SCORE ?', 30);
    await typeOnDevice(page, '0');
    await touch(page, 'Enter');
    await awaitText(page, 1, ' High ', 10);

    // Left, short of the repeat so that the ship does not coast to the edge.
    await expectShipMoves(page, -1, () => touch(page, 'ArrowLeft', 300), 'Left');
    await expectShot(page, () => touch(page, 'F9'), 'Fire');
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
