// Damaged score files in IndexedDB: the front end ends with the same clear
// message as on Linux, and no stored file is lost or changed on the way; the
// page then names the file and offers a fresh one in its place alone.
import {test} from 'node:test';

import {answer, awaitProgram, fail, frontEndToName, magenta, openPage, picture, sleep, startBrowser,
        storedFile, storeFile, textRow} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';
const names = ['VEXTRON.DAT', 'SCORES1.VEX', 'SCORES2.VEX', 'SCORES3.VEX', 'VEXTRONA.DAT'];

async function storedFiles(page) {
  const files = {};
  for (const name of names) files[name] = await storedFile(page, name);
  return files;
}

const cases = [
  {what: 'a score file cut short', message: 'Input past end',
   damage: (scores) => scores.split('\r\n').slice(0, 3).join('\r\n') + '\r\n'},
  {what: 'no score file for the keyboard', message: 'File not found', damage: () => null},
];

test('a damaged score file gives the error report and costs no other file', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    // The first visit stores the first files.
    await awaitProgram(page, 'VTR1', 20);
    for (let i = 0; i < 50 && !(await storedFile(page, 'SCORES3.VEX')); ++i) await sleep(100);
    const fresh = await storedFile(page, 'SCORES1.VEX');
    for (const c of cases) {
      const damaged = c.damage(await storedFile(page, 'SCORES1.VEX'));
      await storeFile(page, 'SCORES1.VEX', damaged);
      await page.reload({waitUntil: 'load'});
      const before = await storedFiles(page);
      await frontEndToName(page, 'ace');
      // Recording personal scores reads the keyboard's score file.
      await answer(page, 'y');
      let shown = '';
      for (let i = 0; i < 100 && !shown; ++i) {
        const shot = await picture(page);
        for (let row = 1; row <= 25 && !shown; ++row) {
          for (const background of [0x000000, magenta]) {
            if (textRow(shot, row, background).includes(c.message)) shown = c.message;
          }
        }
        if (!shown) await sleep(100);
      }
      if (!shown) fail(`${c.what}: no '${c.message}' on the screen`);
      // The report stays until a key; then the front end has ended.
      await answer(page, 'Enter');
      await page.waitForFunction(() => document.body.classList.contains('ended'), {timeout: 15000});
      const after = await storedFiles(page);
      for (const name of names) {
        if (after[name] !== before[name]) fail(`${c.what}: ${name} changed in IndexedDB`);
      }
      if (after['SCORES1.VEX'] !== damaged) fail(`${c.what}: SCORES1.VEX is not as it was left`);

      const offer = await page.$eval('#damaged', (box) => box.hidden ? '' : box.textContent);
      if (!offer.includes('SCORES1.VEX')) fail(`${c.what}: the page offers '${offer}'`);
      await page.click('#damaged button');
      await awaitProgram(page, 'VTR1', 20);
      let replaced = null;
      for (let i = 0; i < 50 && replaced !== fresh; ++i) {
        await sleep(100);
        replaced = await storedFile(page, 'SCORES1.VEX');
      }
      if (replaced !== fresh) fail(`${c.what}: SCORES1.VEX is not a fresh one`);
      const kept = await storedFiles(page);
      for (const name of names) {
        if (name !== 'SCORES1.VEX' && kept[name] !== before[name]) {
          fail(`${c.what}: ${name} changed with the fresh SCORES1.VEX`);
        }
      }
    }
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
