// Where the browser keeps no files (site data blocked, no IndexedDB, a full
// storage), the page says so at once in plain words and the game goes on, in
// memory; where it keeps them, the page asks to keep them for good at the
// first score saved and says whether they are.
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, fail, filesWord, frontEndToName, openPage, sleep,
        startBrowser, storedFile} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

// Page-level stand-ins for a browser that refuses, run before the page.
const stubs = {
  noIndexedDB: () => {
    Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
  },
  openFails: () => {
    IDBFactory.prototype.open = function() {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('The user denied permission to access the database.',
                                         'UnknownError');
        request.onerror.call(request, {target: request, preventDefault() {}});
      });
      return request;
    };
  },
  // Reading works; every write is refused as over the quota.
  quota: () => {
    IDBObjectStore.prototype.put = function() {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  },
};

const cases = [
  {what: 'site data blocked in the browser\'s settings', message: 'blocks the data of this site',
   blockSiteData: true, kept: 'Scores not kept'},
  {what: 'IndexedDB refusing to open', message: 'blocks the data of this site',
   stub: stubs.openFails, kept: 'Scores not kept'},
  {what: 'no IndexedDB at all', message: 'keeps no files for this page', stub: stubs.noIndexedDB,
   kept: 'Scores not kept'},
  // Only a save finds the storage full: the settings handed to the game.
  {what: 'a full storage', message: 'storage of this browser is full', stub: stubs.quota,
   atSave: true, kept: 'Scores not kept'},
];

for (const c of cases) {
  test(`${c.what}: the page says so and the game goes on`, async () => {
    const {browser, url, close} = await startBrowser(site, {blockSiteData: c.blockSiteData});
    const log = [];
    try {
      const page = await openPage(browser, url, {log, before: async (page) => {
        if (c.stub) await page.evaluateOnNewDocument(c.stub);
      }});
      await awaitProgram(page, 'VTR1', 20);
      if (!c.atSave) {
        const word = await filesWord(page);
        if (!word.message.includes(c.message)) fail(`the page says '${word.message}'`);
      }
      await frontEndToName(page, 'ace');
      await answer(page, 'n');
      await awaitText(page, 17, '  Level - 1 thru 6? ', 10, 0xaa00aa);
      await answer(page, '1');
      await awaitProgram(page, 'VTR', 20);
      await awaitText(page, 5, 'STARTING SCORE ?', 30);
      let word = await filesWord(page);
      for (let i = 0; i < 30 && !word.message; ++i) {
        await sleep(100);
        word = await filesWord(page);
      }
      if (!word.message.includes(c.message)) fail(`in the game the page says '${word.message}'`);
      if (word.kept !== c.kept) fail(`the page says '${word.kept}' about the scores`);
      await page.keyboard.type('0');
      await answer(page, 'Enter');
      await awaitText(page, 1, ' High ', 10);
      if (log.some((line) => line.includes('Aborted'))) fail(`the page aborted: ${log.join('\n')}`);
    } catch (error) {
      console.log(log.join('\n'));
      throw error;
    } finally {
      await close();
    }
  });
}

test('the first score saved asks to keep the files for good, and the page says so', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log, before: (page) => page.evaluateOnNewDocument(() => {
      // The browser's answers, counted: not persistent until asked, then granted.
      window.persistAsked = 0;
      StorageManager.prototype.persisted = () => Promise.resolve(window.persistAsked > 0);
      StorageManager.prototype.persist = function() {
        window.persistAsked++;
        return Promise.resolve(true);
      };
    })});
    await awaitProgram(page, 'VTR1', 20);
    const before = await filesWord(page);
    if (before.message || before.kept !== 'Scores kept while the browser has room') {
      fail(`at the start the page says '${before.message}' / '${before.kept}'`);
    }
    // The settings file written is no score: nothing asked yet.
    await frontEndToName(page, 'ace');
    await answer(page, 'n');
    await answer(page, '1');
    await awaitProgram(page, 'VTR', 20);
    await sleep(1000);
    if (await page.evaluate(() => window.persistAsked) !== 0) fail('asked before any score was saved');
    // A score file completed as the programs do it, renamed into place by its
    // relative name: written back at once.
    const saved = await page.evaluate(() => {
      const contents = FS.readFile('SCORES2.VEX', {encoding: 'utf8'}).replace('" ', '"Z');
      FS.writeFile('.SCORES2.VEX.tmp-1-1', contents);
      FS.rename('.SCORES2.VEX.tmp-1-1', 'SCORES2.VEX');
      return contents;
    });
    let stored = null;
    for (let i = 0; i < 50 && stored !== saved; ++i) {
      await sleep(100);
      stored = await storedFile(page, 'SCORES2.VEX');
    }
    if (stored !== saved) fail('the score file renamed into place is not in IndexedDB');
    await page.waitForFunction(() => window.persistAsked === 1, {timeout: 5000});
    await page.waitForFunction(
        () => document.getElementById('kept').textContent === 'Scores kept on this device',
        {timeout: 5000});
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
