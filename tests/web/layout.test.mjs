// The page fits the window and the device: at every size of a desktop window
// the page's own lines leave the picture most of the room, even at
// 240 x 160; an iPhone, with no install prompt, is told once how to add it.
import {test} from 'node:test';

import {awaitText, fail, openPage, sleep, startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

// The smallest picture each window size must show (CSS pixels).
const cases = [
  {width: 1024, height: 768, least: {width: 800, height: 600}, keys: true},
  {width: 640, height: 480, least: {width: 480, height: 360}, keys: true},
  {width: 240, height: 160, least: {width: 190, height: 145}, keys: false},
];

test('the picture fills the window at every size', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    for (const c of cases) {
      await page.setViewport({width: c.width, height: c.height});
      await sleep(500);
      const shown = await page.evaluate(() => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        const keys = getComputedStyle(document.getElementById('keys')).display !== 'none';
        return {width: box.width, height: box.height, top: box.top, bottom: box.bottom, keys};
      });
      const what = `at ${c.width} x ${c.height} the picture is ${shown.width} x ${shown.height}`;
      if (shown.width < c.least.width || shown.height < c.least.height) fail(what);
      if (shown.top < -1 || shown.bottom > c.height + 1) {
        fail(`${what}, cut off at the edges (${shown.top}..${shown.bottom})`);
      }
      if (shown.keys !== c.keys) fail(`at ${c.width} x ${c.height} the key line shown: ${shown.keys}`);
    }
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});

// iOS has no install prompt: an iPhone is told once how to add the game to
// the home screen; other phones are not.
test('an iPhone is told once how to add the game to the home screen', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const hint = (page) => page.$eval('#ios', (e) => (e.hidden ? '' : e.textContent));
  try {
    const android = await openPage(browser, url, {log, before: (page) => page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile', viewport: phone})});
    await awaitText(android, 17, 'Hit C/R to Continue.? ', 20);
    if (await hint(android)) fail('an Android phone is told about the home screen');
    await android.close();

    const iphone = await openPage(browser, url, {log, before: (page) => page.emulate({
      userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
                 '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1',
      viewport: phone})});
    await awaitText(iphone, 17, 'Hit C/R to Continue.? ', 20);
    if (!(await hint(iphone)).includes('Add to Home Screen')) fail('an iPhone is not told');
    if (await iphone.$eval('#fullscreen', (e) => !e.hidden)) fail('an iPhone offers full screen');
    await iphone.reload({waitUntil: 'load'});
    await awaitText(iphone, 17, 'Hit C/R to Continue.? ', 20);
    if (await hint(iphone)) fail('an iPhone is told again at the next visit');
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
