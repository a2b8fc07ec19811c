// The page as an app: installable in Chromium (manifest, icons, an active
// service worker), a new version deployed taken at the next start and never
// by a page already running, and after a visit the game starts with the
// server gone.
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {awaitProgram, awaitText, fail, inFirefox, openPage, startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

const cacheNames = (page) => page.evaluate(() => caches.keys());
const versionOf = (dir) => /const version = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];

async function awaitCaches(page, wanted) {
  await page.waitForFunction(async (wanted) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === wanted;
  }, {timeout: 20000, polling: 200}, wanted).catch(async () => {
    fail(`the caches are ${JSON.stringify(await cacheNames(page))}, not ['${wanted}']`);
  });
}

// Chromium's own word on installing, and the manifest it read.
async function checkInstallable(page) {
  const client = await page.createCDPSession();
  const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    fail(`not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  }
  const {errors, data} = await client.send('Page.getAppManifest');
  if (errors.length) fail(`the manifest: ${errors.map((e) => e.message).join('; ')}`);
  const manifest = JSON.parse(data);
  const icons = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
  if (manifest.display !== 'standalone' || icons.join() !== '192x192 any,192x192 maskable,' +
      '512x512 any,512x512 maskable') {
    fail(`the manifest says display ${manifest.display}, icons ${icons.join(', ')}`);
  }
}

const marked = (page) => page.evaluate(() => !!document.querySelector('meta[name="vextron-build"]'));

test('the page installs, takes a new version at the next start and plays offline', async () => {
  const deployed = mkdtempSync(join(tmpdir(), 'vextron-site-'));
  cpSync(site, deployed, {recursive: true});
  const {browser, url, close, stopServer} = await startBrowser(deployed);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitProgram(page, 'VTR1', 20);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await awaitCaches(page, `vextron-${versionOf(deployed)}`);
    const cached = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0]))
        .keys()).map((request) => new URL(request.url).pathname));
    for (const file of ['/', '/vextron.js', '/vextron.wasm', '/manifest.webmanifest', '/icon-512.png']) {
      if (!cached.includes(file)) fail(`${file} is not kept offline (kept: ${cached.join(' ')})`);
    }

    // Chromium's own word on installing, and the manifest it read (Firefox
    // installs no sites and has no such word).
    if (!inFirefox) await checkInstallable(page);
    const favicon = await page.$eval('link[rel="icon"]', (link) => link.href);
    if (!(await page.evaluate(async (href) => (await fetch(href)).headers.get('Content-Type'),
                              favicon)).startsWith('image/png')) {
      fail(`the favicon ${favicon} is no picture`);
    }

    // A new version while the page runs: the worker takes it, the page does not.
    const index = readFileSync(join(deployed, 'index.html'), 'utf8');
    writeFileSync(join(deployed, 'index.html'),
                  index.replace('<head>', '<head>\n<meta name="vextron-build" content="next">'));
    const worker = readFileSync(join(deployed, 'sw.js'), 'utf8');
    writeFileSync(join(deployed, 'sw.js'), worker.replace(/const version = '[^']+'/,
                                                          "const version = 'next'"));
    await page.evaluate(() => { window.startedBefore = true; });
    await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
    await awaitCaches(page, 'vextron-next');
    if (!(await page.evaluate(() => window.startedBefore)) || await marked(page)) {
      fail('the new version was taken in the middle of a game');
    }
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);

    // The next start runs it.
    await page.reload({waitUntil: 'load'});
    if (!(await marked(page))) fail('the next start did not run the new version');
    await awaitProgram(page, 'VTR1', 20);

    // The server gone: the game starts from the copy the browser keeps.
    stopServer();
    await page.reload({waitUntil: 'load'});
    await awaitProgram(page, 'VTR1', 20);
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    if (!(await marked(page))) fail('offline the page is not the version last taken');
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
    rmSync(deployed, {recursive: true, force: true});
  }
});
