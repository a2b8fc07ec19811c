// A phone: with touch emulated the on-screen buttons appear and follow the
// question on the screen, and a player goes from the notice into a level in
// every control mode, upright and sideways, with nothing typed but the name:
// the keyboard mode steers with Left and fires with Fire, the joystick modes
// steer with a finger on the picture (Direct: the ship under the finger;
// Momentum: the finger's offset from where it touched down) and fire with
// Fire as button 1. Then the score history, by the buttons too.
import {test} from 'node:test';

import {awaitProgram, awaitText, expectShipMoves, expectShot, fail, inFirefox, magenta, openPage,
        picture, shipLeft, sleep, startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

const upright = {width: 412, height: 860, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const sideways = {width: 851, height: 393, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

async function boxOf(page, selector) {
  const element = await page.$(selector);
  const box = element && await element.boundingBox();
  if (!box) fail(`${selector} is not shown`);
  return box;
}

async function centre(page, selector) {
  const box = await boxOf(page, selector);
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

// A finger on a button for `ms`, and half a second before the next touch.
async function touch(page, key, ms = 80) {
  const at = await centre(page, `#touch button[data-key="${key}"]`);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(ms);
  await page.touchscreen.touchEnd();
  await sleep(500);
}

// The answer buttons shown, as a sorted string of their answers.
const sorted = (answers) => [...answers].sort().join('');
async function answersShown(page) {
  return sorted(await page.$$eval('#touch [data-answer]', (buttons) => buttons
      .filter((b) => !b.hidden && getComputedStyle(b).display !== 'none')
      .map((b) => b.dataset.answer).join('')));
}

// Waits for `row` to ask, then checks the buttons offered for it.
async function expectQuestion(page, row, text, answers, background = magenta) {
  await awaitText(page, row, text, 15, background);
  answers = sorted(answers);
  let shown = '';
  for (let i = 0; i < 30 && shown !== answers; ++i) {
    await sleep(100);
    shown = await answersShown(page);
  }
  if (shown !== answers) fail(`at '${text.trim()}' the buttons are '${shown}', not '${answers}'`);
}

// Typed through the device's keyboard into the page's text field.
async function typeOnDevice(page, text) {
  const at = await centre(page, '#typing');
  await page.touchscreen.tap(at.x, at.y);
  await page.keyboard.type(text, {delay: 200});
  await sleep(500);
}

// The place on the screen of picture pixel (x, y).
async function pictureToScreen(page, x, y) {
  const box = await boxOf(page, '#canvas');
  const {width, height, shift} = await page.evaluate(() => {
    const p = Module.vextronPage;
    return {width: p.width, height: p.height, shift: p.shift};
  });
  return {x: box.x + (8 + shift + x + 0.5) * box.width / width,
          y: box.y + (8 + y + 0.5) * box.height / height};
}

// A phone's page. Firefox cannot be told that it is a touch screen (WebDriver
// BiDi emulates none): its page learns it at the first touch, as a page does
// on any screen, so the phone touches the picture once first.
async function openPhone(browser, url, log, viewport) {
  const page = await openPage(browser, url, {log, before: (page) => page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile', viewport,
  })});
  await awaitProgram(page, 'VTR1', 20);
  if (inFirefox) {
    const at = await centre(page, '#canvas');
    await page.touchscreen.tap(at.x, at.y);
  }
  return page;
}

// The layout a phone gets: no keyboard key line; sideways, the buttons beside
// a picture as tall as the screen.
async function checkLayout(page, viewport) {
  if (await page.$eval('#keys', (e) => getComputedStyle(e).display !== 'none')) {
    fail('the keyboard\'s key line shows on a touch screen');
  }
  const canvas = await boxOf(page, '#canvas');
  const buttons = await boxOf(page, '#touch');
  if (viewport.width > viewport.height) {
    if (canvas.height < 0.95 * viewport.height) fail(`sideways the picture is ${canvas.height} tall`);
    if (buttons.x < canvas.x + canvas.width - 1) fail('sideways the buttons are not beside the picture');
  } else {
    if (canvas.width < 0.95 * viewport.width) fail(`upright the picture is ${canvas.width} wide`);
    if (buttons.y < canvas.y + canvas.height - 1) fail('upright the buttons are not below the picture');
  }
}

// From the notice into level 1 in `mode`: the control answers ('k', or 'j'
// then 'm' or 'd'), the name typed, the rest by buttons.
async function frontEndToLevel(page, controls) {
  await awaitProgram(page, 'VTR1', 20);
  await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
  await touch(page, 'Enter');
  await awaitText(page, 11, 'Press Any Key to Start', 20);
  await touch(page, 'Enter');
  await expectQuestion(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 'YN');
  await touch(page, 'y');
  await expectQuestion(page, 7, '  Review Score History     - Y or N? ', 'YN');
  await touch(page, 'n');
  await expectQuestion(page, 9, '  Keyboard or Joystick     - K or J? ', 'KJ');
  await touch(page, controls[0]);
  if (controls[1]) {
    await expectQuestion(page, 11, '  Momentum or Direct Mode  - M or D? ', 'MD');
    await touch(page, controls[1]);
  }
  await expectQuestion(page, 13, '  Your Name: ? ', '');
  await typeOnDevice(page, 'bob');
  await touch(page, 'Enter');
  await expectQuestion(page, 15, '  Personal Scores Recorded - Y or N? ', 'YN');
  await touch(page, 'n');
  await expectQuestion(page, 17, '  Level - 1 thru 6? ', '123456');
  await touch(page, '1');
  await awaitProgram(page, 'VTR', 20);
  await expectQuestion(page, 5, 'STARTING SCORE ?', '0123456789', 0);
  await touch(page, '0');
  await touch(page, 'Enter');
  await awaitText(page, 1, ' High ', 10);
}

// Direct mode: the ship goes under the finger, and stays when it lifts.
async function expectShipUnderFinger(page, x) {
  const at = await pictureToScreen(page, x, 150);
  let left = -1;
  for (const until = Date.now() + 20000; Date.now() < until;) {
    await page.touchscreen.touchStart(at.x, at.y);
    await sleep(300);
    await page.touchscreen.touchEnd();
    await sleep(300);
    left = shipLeft(await picture(page));
    if (Math.abs(left - (x - 7)) <= 4) return;
  }
  fail(`a finger at x ${x} left the ship at x ${left}`);
}

// Momentum mode: a finger moved `by` screen pixels from where it touched
// down, held there a moment.
async function drag(page, by) {
  const from = await pictureToScreen(page, 160, 120);
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove(from.x + by, from.y);
  await sleep(250);
  await page.touchscreen.touchEnd();
  await sleep(200);
}

const journeys = [
  {mode: 'the keyboard', controls: ['k'], viewport: upright, play: async (page) => {
    if (await page.$('#touch .joystick') && await page.$eval('#touch .joystick',
        (e) => getComputedStyle(e).display !== 'none')) {
      fail('the keyboard mode shows the joystick\'s hint');
    }
    // Left, short of the repeat so that the ship does not coast to the edge.
    await expectShipMoves(page, -1, () => touch(page, 'ArrowLeft', 300), 'Left');
    await expectShot(page, () => touch(page, 'F9'), 'Fire');
  }},
  {mode: 'Momentum', controls: ['j', 'm'], viewport: sideways, play: async (page) => {
    if (await page.$eval('#touch button[data-key="ArrowLeft"]',
                         (e) => getComputedStyle(e).display !== 'none')) {
      fail('the joystick mode shows the Left button');
    }
    // Fired first, early in the level, as in Direct below.
    await expectShot(page, () => touch(page, 'F9', 200), 'Fire');
    await expectShipMoves(page, 1, () => drag(page, 60), 'a finger moved right');
    await expectShipMoves(page, -1, () => drag(page, -60), 'a finger moved left');
  }},
  {mode: 'Direct', controls: ['j', 'd'], viewport: upright, play: async (page) => {
    await expectShipUnderFinger(page, 60);
    // Early in the level, before the targets come down on the ship.
    await expectShot(page, () => touch(page, 'F9', 200), 'Fire');
    await expectShipUnderFinger(page, 250);
    // Turned sideways in the middle of the level: the finger still steers.
    await page.setViewport(sideways);
    await sleep(500);
    await checkLayout(page, sideways);
    await expectShipUnderFinger(page, 120);
  }},
];

for (const journey of journeys) {
  test(`on a touch screen a player plays with ${journey.mode}`, async () => {
    const {browser, url, close} = await startBrowser(site);
    const log = [];
    try {
      const page = await openPhone(browser, url, log, journey.viewport);
      await checkLayout(page, journey.viewport);
      await frontEndToLevel(page, journey.controls);
      await journey.play(page);
    } catch (error) {
      console.log(log.join('\n'));
      throw error;
    } finally {
      await close();
    }
  });
}

test('on a touch screen the score history is read by the buttons', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPhone(browser, url, log, sideways);
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    await touch(page, 'Enter');
    await awaitText(page, 11, 'Press Any Key to Start', 20);
    await touch(page, 'Enter');
    await expectQuestion(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 'YN');
    await touch(page, 'y');
    await expectQuestion(page, 7, '  Review Score History     - Y or N? ', 'YN');
    await touch(page, 'y');
    await expectQuestion(page, 21, 'Your Choice - 1 thru 6 or 0 to Quit?', '1234560');
    await touch(page, '4');
    await awaitText(page, 2, "Players' Best - KEYBOARD", 10, magenta);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
