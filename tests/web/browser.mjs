// Shared by the browser tests: the site served from 127.0.0.1, Debian's
// Chromium (or, with VEXTRON_BROWSER=firefox, Debian's Firefox ESR through
// WebDriver BiDi) headless through puppeteer-core, and reading what the page
// shows.
import {mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serveSite} from '../../tools/serve_site.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = join(here, '..', '..');

export function fail(message) {
  throw new Error(message);
}

export const browserName = process.env.VEXTRON_BROWSER ?? 'chromium';
export const inFirefox = browserName === 'firefox';

// A test that needs what only Chromium has (its DevTools protocol, its
// installability check) says so: `test(name, chromiumOnly, body)`.
export const chromiumOnly = {skip: inFirefox && 'needs Chromium\'s DevTools protocol'};

// Firefox through puppeteer-core: its own profile, site data as the player's
// settings leave it.
async function startFirefox(profile, blockSiteData) {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.VEXTRON_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    args: ['--width=1024', '--height=768'],
    defaultViewport: null,
    // Site data blocked as the settings' "block all cookies" does.
    extraPrefsFirefox: blockSiteData ? {'network.cookie.cookieBehavior': 2} : {},
  });
}

// The site, a browser with a profile of its own (`blockSiteData`: as the
// browser's settings do when the player blocks the data of every site), and
// a way to end both.
export async function startBrowser(siteDir, {extraArgs = [], blockSiteData = false} = {}) {
  const server = await serveSite(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), `vextron-${browserName}-`));
  if (inFirefox) return withServer(await startFirefox(profile, blockSiteData), server, profile, url);
  if (blockSiteData) {
    // As Chromium's settings page writes its "Block third-party and first-party cookies".
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'),
                  JSON.stringify({profile: {default_content_setting_values: {cookies: 2}}}));
  }
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--autoplay-policy=document-user-activation-required',
                '--window-size=1024,768', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.VEXTRON_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
    defaultViewport: null,
  });
  return withServer(browser, server, profile, url);
}

function withServer(browser, server, profile, url) {
  const close = async () => {
    await browser.close().catch(() => {});
    stopServer();
    rmSync(profile, {recursive: true, force: true});
  };
  // The server gone, as when the player is offline.
  const stopServer = () => {
    server.close();
    server.closeAllConnections();
  };
  return {browser, url, close, stopServer};
}

// A page of the site whose console goes to ours; what the site could not
// serve goes to `failed`.
export async function openPage(browser, url, {log = [], failed = [], before = null} = {}) {
  const page = await browser.newPage();
  if (before) await before(page);
  page.on('console', (message) => log.push(`console: ${message.text()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`);
  });
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// --- reading the screen: the canvas as composed (picture and border, one
// pixel a pixel) against the character set the programs print with.
const glyphs = (() => {
  const text = readFileSync(join(sourceDir, 'services', 'glyphs.cpp'), 'utf8');
  const rows = [];
  for (const line of text.split('\n')) {
    const match = /^ *"([.X ]+)",?$/.exec(line);
    if (match && match[1].length === 71) rows.push(match[1]);
  }
  if (rows.length !== 256) fail('the character set was not found in services/glyphs.cpp');
  const byPattern = new Map();
  for (let code = 126; code >= 32; --code) {
    const block = Math.floor(code / 8) * 8;
    let pattern = '';
    for (let y = 0; y < 8; ++y) pattern += rows[block + y].substr(9 * (code % 8), 8);
    byPattern.set(pattern, String.fromCharCode(code));
  }
  return byPattern;
})();

// The picture as the page holds it: {width, height, border, rgb(x, y)} of the
// 320 (or 640) x 200 frame, found inside the composed canvas.
export async function picture(page) {
  const shot = await page.evaluate(() => {
    const composed = Module.vextronPage?.composed();
    return composed && {width: composed.width, height: composed.height,
                        data: Array.from(composed.data)};
  });
  if (!shot) return null;
  // The composed canvas has the overscan's 8 pixels (16 at 80 columns) left
  // of the picture's standard place and 8 rows above it; the picture moves
  // from there by the horizontal shift, which the page was given.
  const frameWidth = shot.width >= 640 ? 640 : 320;
  const offsetX = 8 * (frameWidth / 320) + (await page.evaluate(() => Module.vextronPage.shift || 0));
  const offsetY = 8;
  const rgb = (x, y) => {
    const i = ((y + offsetY) * shot.width + (x + offsetX)) * 4;
    return (shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2];
  };
  return {width: frameWidth, height: 200, rgb, raw: shot};
}

// Where the canvas the player sees differs from the picture scaled whole at
// once: [] when the pieces drawn add up to the whole.
export async function shownDifferences(page) {
  return page.evaluate(() => Module.vextronPage.shownDifferences());
}

// The text of row `row` (1-based) of a picture: pixels not of the background
// colour `background` count as lit; "?" for a cell that is no character.
export function textRow(shot, row, background = 0x000000) {
  if (!shot) return '';
  let text = '';
  // 40 cells of 8 x 8 pixels, or 80 on the 640-wide text screen.
  for (let column = 0; column < shot.width / 8; ++column) {
    let pattern = '';
    for (let y = 0; y < 8; ++y) {
      for (let x = 0; x < 8; ++x) {
        pattern += shot.rgb(column * 8 + x, (row - 1) * 8 + y) === background ? '.' : 'X';
      }
    }
    text += glyphs.get(pattern) ?? '?';
  }
  return text;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Looks at the page until row `row` contains `wanted`, for at most `seconds`.
export async function awaitText(page, row, wanted, seconds, background = 0x000000) {
  const until = Date.now() + seconds * 1000;
  let seen = '';
  for (;;) {
    const shot = await picture(page);
    seen = textRow(shot, row, background);
    if (seen.includes(wanted)) return shot;
    if (Date.now() > until) fail(`row ${row} never showed '${wanted}' (last: '${seen}')`);
    await sleep(100);
  }
}

// A file of the player's folder as IndexedDB holds it (null if absent).
export async function storedFile(page, name) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/vextron');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const request = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/vextron/${name}`);
      request.onsuccess = () => {
        const entry = request.result;
        db.close();
        resolve(entry && entry.contents ? new TextDecoder('latin1').decode(entry.contents) : null);
      };
      request.onerror = () => reject(request.error);
    };
  }), name);
}

// Writes a file of the player's folder into IndexedDB as the page stores it
// (contents null: removes it). For a page that is then reloaded.
export async function storeFile(page, name, contents) {
  return page.evaluate((name, contents) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/vextron');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const key = `/vextron/${name}`;
      const request = contents === null ? store.delete(key) : store.put({
        timestamp: new Date(), mode: 33206,
        contents: new Uint8Array([...contents].map((c) => c.charCodeAt(0))),
      }, key);
      request.onsuccess = () => { db.close(); resolve(); };
      request.onerror = () => reject(request.error);
    };
  }), name, contents);
}

// Waits until the page runs program `name` ("VTR1" or "VTR").
export async function awaitProgram(page, name, seconds) {
  await page.waitForFunction((name) => document.body.dataset.program === name &&
                                       !document.body.classList.contains('ended'),
                             {timeout: seconds * 1000, polling: 100}, name);
}

// One key as a player types it, and half a second before the next: the front
// end takes keys already waiting as the answer to the same question.
export async function answer(page, ...keys) {
  for (const key of keys) {
    // The space bar by its character: WebDriver BiDi knows no key named Space.
    await page.keyboard.press(key === 'Space' ? ' ' : key);
    await sleep(500);
  }
}

// The leftmost lit column of the ship's line (y 167..175, x 3..291), or -1.
export function shipLeft(shot) {
  for (let x = 3; x <= 291; ++x) {
    for (let y = 167; y <= 175; ++y) if (shot.rgb(x, y) !== 0) return x;
  }
  return -1;
}

// The energy on the game's row 25, or -1.
export function energy(shot) {
  const match = /Energy ([0-9]+) /.exec(textRow(shot, 25));
  return match ? Number(match[1]) : -1;
}

export const magenta = 0xaa00aa;

// From the notice to the question of the score history, answering with
// `press` (given a key's name: Enter, Space, y); the setup as it is.
export async function frontEndToReview(page, press = (key) => answer(page, key)) {
  await awaitProgram(page, 'VTR1', 20);
  await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
  await press('Enter');
  await awaitText(page, 11, 'Press Any Key to Start', 20);
  await press('Space');
  await awaitText(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 20, magenta);
  await press('y');
  await awaitText(page, 7, '  Review Score History     - Y or N? ', 10, magenta);
}

// On to the name: no score history, the keyboard, and `name` typed (in small
// letters: Caps Lock is on in the front end). Leaves the front end asking
// whether to record personal scores.
export async function frontEndToName(page, name) {
  await frontEndToReview(page);
  await answer(page, 'n', 'k');
  await awaitText(page, 13, '  Your Name: ? ', 10, magenta);
  await page.keyboard.type(name.toLowerCase(), {delay: 300});
  await answer(page, 'Enter');
  await awaitText(page, 15, '  Personal Scores Recorded - Y or N? ', 10, magenta);
}

// From the question of the starting level: level 1 in the game, from a
// starting score of 0. Resolves to the level's first picture.
export async function startLevelOne(page) {
  await awaitText(page, 17, '  Level - 1 thru 6? ', 10, magenta);
  await page.keyboard.press('1');
  await awaitProgram(page, 'VTR', 20);
  await awaitText(page, 5, 'STARTING SCORE ?', 30);
  await page.keyboard.type('0');
  await answer(page, 'Enter');
  return awaitText(page, 1, ' High ', 10);
}

// Does `act` until the ship, once it is there, has moved in direction `sign`
// (-1 left, 1 right). Tried again for a while: the controls do nothing while
// a ship is shot down or arrives. A ship coasts on after its key is let go,
// so it may start from the far edge (x 3 or 276), but not from the edge it
// is to move toward.
export async function expectShipMoves(page, sign, act, what) {
  let from = -1, to = -1;
  const awayFromEdge = () => (sign > 0 ? from >= 3 && from < 276 : from > 3 && from <= 276);
  const moved = () => awayFromEdge() && to >= 0 && (to - from) * sign > 0;
  for (const until = Date.now() + 20000; Date.now() < until && !moved();) {
    from = shipLeft(await picture(page));
    if (from < 0) {
      await sleep(100);
      continue;
    }
    await act();
    to = shipLeft(await picture(page));
  }
  if (!moved()) fail(`${what} did not move the ship (x ${from} to ${to})`);
}

// Does `act` until it has fired: two units of energy a shot (a trigger held
// a while may fire again).
export async function expectShot(page, act, what) {
  let before = 0, after = 0;
  const fired = () => after > 0 && after < before && (before - after) % 2 === 0;
  for (const until = Date.now() + 20000; Date.now() < until && !fired();) {
    before = energy(await picture(page));
    await act();
    after = energy(await picture(page));
  }
  if (!fired()) {
    fail(`${what} did not fire a shot (energy ${before} to ${after}): ${await screenWords(page)}`);
  }
}

// The text rows that hold something, for a failure's message: what the
// player would have seen.
export async function screenWords(page) {
  const shot = await picture(page);
  const rows = [];
  for (let row = 1; row <= 25; ++row) {
    const text = textRow(shot, row).trim();
    if (text.replace(/\?/g, '') !== '') rows.push(`${row}: '${text}'`);
  }
  // Whether the program still goes on: its pictures and waits a second apart.
  const pace = () => page.evaluate(() => {
    const p = Module.vextronPage;
    return `${p.pictures} pictures, ${p.waits} waits, ${document.visibilityState}`;
  });
  const first = await pace();
  await sleep(1000);
  return `${rows.join(', ') || 'nothing'}; ${first}, then ${await pace()}`;
}

// What the page says about the player's files: its message (empty when none
// is shown) and the line on whether the scores are kept.
export async function filesWord(page) {
  return page.evaluate(() => {
    const box = document.getElementById('files');
    return {message: box && !box.hidden ? box.textContent : '',
            kept: document.getElementById('kept').textContent};
  });
}
