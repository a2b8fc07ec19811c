// A phone: with touch emulated the on-screen buttons appear, and a player
// answers with them, types through the device's keyboard, steers with Left
// and fires with Fire.
import {test} from 'node:test';

import {awaitProgram, awaitText, energy, fail, magenta, openPage, picture, shipLeft, sleep,
        startBrowser} from './browser.mjs';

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
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    await touch(page, 'Enter');
    await awaitText(page, 11, 'Press Any Key to Start', 20);
    await touch(page, 'Enter');
    await awaitText(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 20, magenta);
    await touch(page, 'y');
    await awaitText(page, 7, '  Review Score History     - Y or N? ', 10, magenta);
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

    // Left: the ship, once it is there, goes left (tried again while a ship
    // arrives). Short of the repeat, so it does not coast to the edge.
    let from = -1, to = -1;
    for (const until = Date.now() + 20000; Date.now() < until && !(from > 3 && to >= 0 && to < from);) {
      from = shipLeft(await picture(page));
      if (from < 0) {
        await sleep(100);
        continue;
      }
      await touch(page, 'ArrowLeft', 300);
      to = shipLeft(await picture(page));
    }
    if (!(from > 3 && to >= 0 && to < from)) fail(`Left did not move the ship (x ${from} to ${to})`);

    // Fire: a shot of two units of energy.
    let before = 0, after = 0;
    for (const until = Date.now() + 20000; Date.now() < until && after !== before - 2;) {
      before = energy(await picture(page));
      await touch(page, 'F9');
      after = energy(await picture(page));
    }
    if (after !== before - 2) fail(`Fire did not fire a shot (energy ${before} to ${after})`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
