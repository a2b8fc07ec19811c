// Shared by the browser tests: the site served from 127.0.0.1, Debian's
// Chromium headless through puppeteer-core, and reading what the page shows.
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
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

// The site, a browser with a profile of its own, and a way to end both.
export async function startBrowser(siteDir, {extraArgs = []} = {}) {
  const server = await serveSite(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'vextron-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--window-size=1024,768', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.VEXTRON_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    ignoreDefaultArgs: ['--enable-automation'],
    defaultViewport: null,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    server.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, url, close};
}

// A page of the site whose console goes to ours.
export async function openPage(browser, url, {log = [] } = {}) {
  const page = await browser.newPage();
  page.on('console', (message) => log.push(`console: ${message.text()}`));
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
    const source = Module.vextronPage.source;
    if (!source || !source.width) return null;
    const data = source.getContext('2d').getImageData(0, 0, source.width, source.height).data;
    return {width: source.width, height: source.height, data: Array.from(data)};
  });
  if (!shot) return null;
  // The composed canvas has an 8-row border above and below; the picture's
  // own left edge depends on the horizontal shift, read from the program.
  const frameWidth = shot.width > 400 ? 640 : 320;
  const offsetX = (shot.width - frameWidth) / 2 + (await page.evaluate(() => Module.vextronPage.shift || 0));
  const offsetY = (shot.height - 200) / 2;
  const rgb = (x, y) => {
    const i = ((y + offsetY) * shot.width + (x + offsetX)) * 4;
    return (shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2];
  };
  return {width: frameWidth, height: 200, rgb, raw: shot};
}

// The text of row `row` (1-based) of a picture: pixels not of the background
// colour `background` count as lit; "?" for a cell that is no character.
export function textRow(shot, row, background = 0x000000) {
  if (!shot) return '';
  const columnWidth = shot.width / 40;
  let text = '';
  for (let column = 0; column < 40; ++column) {
    let pattern = '';
    for (let y = 0; y < 8; ++y) {
      for (let x = 0; x < 8; ++x) {
        const px = Math.floor((column * 8 + x) * columnWidth / 8);
        pattern += shot.rgb(px, (row - 1) * 8 + y) === background ? '.' : 'X';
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
