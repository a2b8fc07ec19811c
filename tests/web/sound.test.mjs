// Sound and the browsers' autoplay rule: silent (and still paced) until the
// first key, then the title's tones come out of Web Audio at their pitch.
import {test} from 'node:test';

import {answer, awaitText, fail, inFirefox, magenta, openPage, sleep,
        startBrowser} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';

// The tones in a stretch of samples: runs of sound at least 30 ms long, each
// with its frequency from the crossings of the middle line (the speaker's
// filter lets each half wave sag towards it, so the margin is small).
function tones(samples, rate) {
  const found = [];
  const quiet = 1e-3;
  let start = -1;
  for (let i = 0; i <= samples.length; ++i) {
    // A run ends after 5 ms of silence.
    let loud = i < samples.length && Math.abs(samples[i]) > quiet;
    if (!loud && start >= 0 && i < samples.length) {
      loud = samples.slice(i, i + rate / 200).some((s) => Math.abs(s) > quiet);
    }
    if (loud && start < 0) start = i;
    if (!loud && start >= 0) {
      const run = samples.slice(start, i);
      if (run.length >= 0.03 * rate) {
        let crossings = 0, first = -1, last = -1, sign = 0;
        const peak = run.reduce((m, s) => Math.max(m, Math.abs(s)), 0);
        for (let j = 0; j < run.length; ++j) {
          const s = run[j] > 0.02 * peak ? 1 : run[j] < -0.02 * peak ? -1 : 0;
          if (s !== 0 && s !== sign) {
            if (sign !== 0) {
              ++crossings;
              if (first < 0) first = j;
              last = j;
            }
            sign = s;
          }
        }
        if (crossings >= 4) found.push({hz: (crossings - 1) / 2 / ((last - first) / rate), peak});
      }
      start = -1;
    }
  }
  return found;
}

const near = (hz, wanted) => Math.abs(hz - wanted) / wanted < 0.03;

// Headless Firefox finds no sound device here: its AudioContext never runs.
const noSoundDevice = {skip: inFirefox && 'headless Firefox has no sound device here'};

test('the audio starts at the first key and the title tones sound at their pitch', noSoundDevice,
     async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    const before = await page.evaluate(() => ({
      state: Module.vextronPage.audio.context?.state ?? 'none',
      written: Module.vextronPage.tap.written,
    }));
    if (before.state === 'running' || before.written > 0) {
      fail(`sound before any key: ${JSON.stringify(before)}`);
    }
    await answer(page, 'Enter');
    // The title's animation plays its three tones: every sample rendered
    // until all three were heard, taken in pieces the tap still holds.
    const samples = [];
    let taken = 0, state = '', rate = 0;
    for (const until = Date.now() + 40000; Date.now() < until;) {
      await sleep(500);
      const piece = await page.evaluate((taken) => {
        const {context} = Module.vextronPage.audio;
        const {samples, written} = Module.vextronPage.tap;
        const from = Math.max(taken, written - samples.length);
        const fresh = [];
        for (let i = from; i < written; ++i) fresh.push(samples[i % samples.length]);
        return {state: context.state, rate: context.sampleRate, written, fresh};
      }, taken);
      ({state, rate} = piece);
      taken = piece.written;
      samples.push(...piece.fresh);
      const heard = tones(samples, rate);
      if ([200, 300, 500].every((wanted) => heard.some((t) => near(t.hz, wanted)))) break;
    }
    const after = {state, rate, written: taken, samples};
    if (after.state !== 'running') fail(`the audio is ${after.state} after the first key`);
    if (after.written === 0) fail('no samples rendered after the first key');
    const heard = tones(after.samples, after.rate);
    const title = heard.filter((t) => [200, 300, 500].some((wanted) => near(t.hz, wanted)));
    for (const wanted of [200, 300, 500]) {
      if (!title.some((t) => near(t.hz, wanted))) {
        fail(`no title tone at ${wanted} Hz; heard ${JSON.stringify(heard.map((t) => Math.round(t.hz)))}`);
      }
    }
    const off = heard.filter((t) => !title.includes(t));
    if (off.length > 0) fail(`tones off pitch: ${JSON.stringify(off.map((t) => Math.round(t.hz)))}`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});

test('the sound rests through a silence and wakes for the next tone', noSoundDevice, async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  try {
    const page = await openPage(browser, url, {log});
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    await answer(page, 'Enter');
    // The title's first tone, then a silence of seconds: the context rests,
    // and the samples rendered after it wake it hold the next tones.
    let from = -1;
    const samples = [];
    let heard = [];
    for (const until = Date.now() + 40000; Date.now() < until;) {
      await sleep(250);
      const now = await page.evaluate((from) => {
        const {audio, tap} = Module.vextronPage;
        const woken = audio.onsets.some((o) => o.rested);
        if (from < 0) return {woken, rests: audio.rests, written: tap.written, fresh: []};
        const fresh = [];
        for (let i = Math.max(from, tap.written - tap.samples.length); i < tap.written; ++i) {
          fresh.push(tap.samples[i % tap.samples.length]);
        }
        return {woken, rests: audio.rests, written: tap.written, fresh};
      }, from);
      if (from < 0) {
        if (now.rests > 0) from = now.written;  // nothing rendered while it rests
        continue;
      }
      from = now.written;
      samples.push(...now.fresh);
      heard = tones(samples, 48000);
      if (now.woken && heard.some((t) => near(t.hz, 300) || near(t.hz, 500))) break;
    }
    if (from < 0) fail('the sound never rested through the title\'s silences');
    if (!heard.some((t) => near(t.hz, 300) || near(t.hz, 500))) {
      fail(`no title tone after the rest; heard ${JSON.stringify(heard.map((t) => Math.round(t.hz)))}`);
    }
    // A still question: the context is suspended and renders nothing.
    await awaitText(page, 11, 'Press Any Key to Start', 20);
    await answer(page, 'Space');
    await awaitText(page, 5, '  Monitor & Sound Setup OK - Y or N? ', 20, magenta);
    await page.waitForFunction(() => Module.vextronPage.audio.context.state === 'suspended',
                               {timeout: 3000, polling: 50})
        .catch(() => fail('the sound is still running at a still question'));
    const written = () => page.evaluate(() => Module.vextronPage.tap.written);
    const before = await written();
    await sleep(1000);
    const after = await written();
    if (after !== before) fail(`${after - before} samples rendered at a still question`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
