// A hidden tab draws nothing: while another tab is in front the title's
// animation presents no picture, and once the tab is back it draws again.
import {test} from 'node:test';

import {answer, awaitText, fail, openPage, sleep, startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

test('a hidden tab presents no picture', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    await answer(page, 'Enter');  // the title's animation changes the picture all the time
    const state = () => page.evaluate(() => ({visibility: document.visibilityState,
                                                pictures: Module.vextronPage.pictures}));
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(300);
    const hidden = await state();
    if (hidden.visibility !== 'hidden') fail(`the tab behind is ${hidden.visibility}`);
    await sleep(3000);
    const later = await state();
    if (later.pictures !== hidden.pictures) {
      fail(`${later.pictures - hidden.pictures} pictures presented in a hidden tab`);
    }
    await page.bringToFront();
    await sleep(1000);
    const back = await state();
    if (back.visibility !== 'visible' || back.pictures <= later.pictures) {
      fail(`no picture once the tab is back: ${JSON.stringify(back)}`);
    }
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
