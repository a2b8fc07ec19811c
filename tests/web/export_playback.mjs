// The exported videos played by Debian's Chromium, headless: each in a
// <video> element that must play to its end without an error.
//
//   node tests/web/export_playback.mjs FOLDER NAME...   (the videos in FOLDER)
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

const [folder, ...names] = process.argv.slice(2);
const types = {webm: 'video/webm', mp4: 'video/mp4'};

// Plain files with their media types, and a page that plays one.
const server = createServer(async (request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname.slice(1));
  if (name === '') {
    response.writeHead(200, {'Content-Type': 'text/html'}).end('<!doctype html><video muted></video>');
    return;
  }
  if (!names.includes(name)) {
    response.writeHead(404).end();
    return;
  }
  const body = await readFile(join(folder, name));
  response.writeHead(200, {'Content-Type': types[name.split('.').pop()]}).end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const args = ['--headless', '--disable-gpu', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.VEXTRON_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args,
});
let failures = 0;
try {
  const page = await browser.newPage();
  await page.goto(url);
  for (const name of names) {
    const result = await page.evaluate(async (src) => {
      const video = document.querySelector('video');
      const type = src.endsWith('.mp4') ? 'video/mp4; codecs="avc1.640028, mp4a.40.2"'
                                        : 'video/webm; codecs="vp9, opus"';
      const canPlay = video.canPlayType(type);
      return await new Promise((done) => {
        const timer = setTimeout(() => done({canPlay, outcome: `stuck at ${video.currentTime} s`}), 30000);
        video.onended = () => {
          clearTimeout(timer);
          done({canPlay, outcome: 'ended', width: video.videoWidth, height: video.videoHeight,
                duration: video.duration});
        };
        video.onerror = () => {
          clearTimeout(timer);
          done({canPlay, outcome: `error ${video.error.code}: ${video.error.message}`});
        };
        video.src = src;
        video.play().catch(() => {});
      });
    }, name);
    const played = result.outcome === 'ended';
    console.log(`${name}: ${result.outcome}${played ? ` (${result.width} x ${result.height}, ` +
                `${result.duration.toFixed(3)} s)` : ''}; canPlayType "${result.canPlay}"`);
    if (!played) ++failures;
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
