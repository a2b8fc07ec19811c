// Replays in the page: a game played there is kept in IndexedDB as the
// window keeps it, watched in the page's canvas with the watcher's keys
// (pause, x2 up to x16, back to x1) and the title saying so, saved as a
// video, downloaded, and carried by the Export and Import buttons; a replay
// opened by a share link, the file picker or a drop plays, a damaged one is
// refused in words. With a Linux build (VEXTRON_LINUX_BUILD, by default
// build/), the page's replay verifies with `vextron verify`, its bundle
// imports with `vextron import-files`, and a game recorded there plays in
// the page to its claim.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync}
  from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, fail, frontEndToName, inFirefox, magenta, openPage, sleep,
        sourceDir, startBrowser, startLevelOne} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';
const linux = process.env.VEXTRON_LINUX_BUILD ??
  (existsSync(join(sourceDir, 'build', 'vextron')) ? join(sourceDir, 'build') : null);
if (!linux) console.log('no Linux build: the page\'s replays stay in the page');

const body = (page, what) => page.evaluate((what) => {
  const b = document.body;
  return {watching: b.classList.contains('watching'), watched: b.dataset.watched ?? '',
          replay: b.dataset.replay, title: document.title,
          note: document.getElementById('note').hidden ? '' :
                document.querySelector('#note .text').textContent}[what];
}, what);

async function awaitBody(page, what, wanted, seconds) {
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    if (await body(page, what) === wanted) return;
    await sleep(50);
  }
  fail(`the page's ${what} is '${await body(page, what)}', not '${wanted}'`);
}

// The title, once it says what is wanted: the watcher's keys reach the game at its next pace.
async function awaitTitle(page, wanted) {
  await awaitBody(page, 'title', wanted, 5);
}

// What the page last offered to download (its name and bytes).
const lastDownload = (page) => page.evaluate(async () => {
  const offered = Module.vextronPage.replays.downloads.at(-1);
  return offered && {name: offered.name,
                     bytes: Array.from(new Uint8Array(await offered.blob.arrayBuffer()))};
});

// A file given to a file input as the picker gives it, or dropped on the page.
const handFile = (page, how, bytes, name) => page.evaluate((how, bytes, name) => {
  const files = new DataTransfer();
  files.items.add(new File([new Uint8Array(bytes)], name));
  if (how === 'drop') {
    document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
    return;
  }
  const input = document.getElementById(how);
  input.files = files.files;
  input.dispatchEvent(new Event('change'));
}, how, [...bytes], name);

// Watches to the end as fast as the replay goes; the page's word on it.
async function watchToEnd(page, seconds) {
  await awaitBody(page, 'watching', true, 10);
  for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowRight');
  await awaitBody(page, 'watching', false, seconds);
  return {watched: await body(page, 'watched'), note: await body(page, 'note')};
}

// A file of the player's folder as IndexedDB holds it, byte for byte (null if absent).
const storedBytes = async (page, name) => {
  const bytes = await page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/vextron');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      request.onsuccess = () => {
        open.result.close();
        const contents = request.result && request.result.contents;
        resolve(contents ? Array.from(new Uint8Array(contents.buffer, contents.byteOffset,
                                                     contents.length)) : null);
      };
      request.onerror = () => reject(request.error);
    };
  }), `/vextron/${name}`);
  return bytes && Buffer.from(bytes);
};

const verify = (file) => execFileSync(join(linux, 'vextron'), ['verify', file],
                                      {timeout: 30000, encoding: 'utf8'});

test('a game in the page is kept as a replay, watched, shared, opened and carried', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  const home = mkdtempSync(join(tmpdir(), 'vextron-replay-web-'));
  try {
    const page = await openPage(browser, url, {log});
    if (await body(page, 'replay') !== 'none') fail('a first visit has a replay to watch');

    // A few seconds of a game, then the tab closed in the middle of it.
    await frontEndToName(page, 'REC');
    await answer(page, 'y');
    await awaitText(page, 15, 'Enter # to be Recorded Under - 1 thru 9', 10, magenta);
    await answer(page, '5');
    await startLevelOne(page);
    if (!await page.$eval('#watch-last', (b) => b.disabled)) fail('Watch is open during a game');
    await page.keyboard.down('ArrowLeft');
    await sleep(600);
    await page.keyboard.up('ArrowLeft');
    for (let i = 0; i < 8; ++i) await answer(page, i % 2 ? 'F9' : 'ArrowDown');
    await sleep(500);
    await page.reload({waitUntil: 'load'});
    await awaitProgram(page, 'VTR1', 20);
    await awaitBody(page, 'replay', 'kept', 5);

    // Kept in IndexedDB under replays/, as the window keeps it.
    const kept = await page.evaluate(() => {
      const path = Module.vextronPage.replays.last;
      return {path, bytes: Array.from(Module.FS.readFile(path))};
    });
    const name = kept.path.slice(kept.path.lastIndexOf('/') + 1);
    // Named as a game still going on: the tab closed before its end.
    if (!/^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_REC\.vxr$/.test(name)) fail(`replay named ${name}`);
    const recorded = Buffer.from(kept.bytes);
    const stored = await storedBytes(page, `replays/${name}`);
    if (!stored || Buffer.compare(stored, recorded) !== 0) fail('the replay is not in IndexedDB');

    // Watched: the title and the page say it is a replay and how fast.
    const titleBefore = await body(page, 'title');
    const clicked = Date.now();
    await page.click('#watch-last');
    await awaitBody(page, 'watching', true, 10);
    const startMs = Date.now() - clicked;
    await awaitTitle(page, 'VTR replay x1');
    const state = await page.$eval('#replay-state', (s) => s.textContent);
    if (state !== `Replay of ${name} \u00b7 x1`) fail(`the page says '${state}'`);
    await page.keyboard.press(' ');
    await awaitTitle(page, 'VTR replay x1 - paused');
    await page.keyboard.press(' ');
    await awaitTitle(page, 'VTR replay x1');
    for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowRight');
    await awaitTitle(page, 'VTR replay x16');
    await page.keyboard.press('ArrowLeft');
    await awaitTitle(page, 'VTR replay x1');
    // A video of the next seconds, at the replay's pace, with its sound.
    await page.click('#save-video');
    await sleep(3000);
    const watched = await watchToEnd(page, 60);
    if (watched.watched !== 'matched' || !watched.note.startsWith('The replay gave what it claims: REC')) {
      fail(`the page's replay: ${JSON.stringify(watched)}`);
    }
    if (await body(page, 'title') !== titleBefore) fail('the title did not come back');
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 5);
    await page.waitForFunction(() => Module.vextronPage.replays.videoSaved,
                               {timeout: 10000, polling: 100});
    const video = await page.evaluate(async () => {
      const saved = Module.vextronPage.replays.downloads.at(-1);
      const player = document.createElement('video');
      player.muted = true;
      player.src = URL.createObjectURL(saved.blob);
      const loaded = await new Promise((resolve) => {
        player.onloadeddata = () => resolve(true);
        player.onerror = () => resolve(false);
        setTimeout(() => resolve(false), 5000);
      });
      const head = Array.from(new Uint8Array(await saved.blob.slice(0, 4).arrayBuffer()));
      return {name: saved.name, bytes: saved.blob.size, type: saved.blob.type, head, loaded,
              width: player.videoWidth, sound: Module.vextronPage.replays.videoSaved.sound};
    });
    // Headless Firefox finds no sound device here, so its video has no sound.
    if (video.name !== name.replace('.vxr', '.webm') || video.head.join() !== '26,69,223,163' ||
        !video.loaded || !(video.width > 0) || video.sound !== !inFirefox) {
      fail(`the video: ${JSON.stringify(video)}`);
    }

    // Downloaded, it verifies with the Linux launcher.
    await page.click('#download-replay');
    const download = await lastDownload(page);
    if (download.name !== name || Buffer.compare(Buffer.from(download.bytes), recorded) !== 0) {
      fail(`the download is ${download.name}, ${download.bytes.length} bytes`);
    }
    if (linux) {
      writeFileSync(join(home, name), recorded);
      const said = verify(join(home, name));
      if (!said.includes('matches its claim')) fail(`vextron verify: ${said}`);
    }

    // A game recorded by the Linux build plays in the page to its claim,
    // opened from a share link (else the page's own game).
    let shared = recorded;
    let sharedName = 'REC';
    if (linux) {
      const output = execFileSync(join(linux, 'tests', 'record_scripted_game'), [home],
                                  {encoding: 'utf8', timeout: 30000});
      shared = readFileSync(output.trim());
      sharedName = 'NATIVE';
    }
    const link = await page.evaluate((bytes) => Module.vextronPage.replays.linkOf(new Uint8Array(bytes)),
                                     [...shared]);
    if (!link.startsWith(url + '#replay=')) fail(`the share link is ${link.slice(0, 60)}...`);
    await page.goto('about:blank');
    await page.goto(link, {waitUntil: 'load'});
    const fromLink = await watchToEnd(page, 60);
    if (fromLink.watched !== 'matched' ||
        !fromLink.note.startsWith(`The replay gave what it claims: ${sharedName}`)) {
      fail(`the shared replay: ${JSON.stringify(fromLink)}`);
    }
    if (await page.evaluate(() => location.hash) !== '') fail('the link\'s replay stays in the address');

    // Damaged, from the file picker: refused in words. Dropped: played,
    // and ended by the watcher.
    const damaged = Buffer.from(recorded);
    damaged[Math.floor(damaged.length / 2)] ^= 0x20;
    await handFile(page, 'replay-file', damaged, 'damaged.vxr');
    await awaitBody(page, 'watched', 'refused', 10);
    const refusal = await body(page, 'note');
    if (!refusal.startsWith('This replay cannot be played: damaged.vxr: ')) {
      fail(`the damaged replay: '${refusal}'`);
    }
    await page.evaluate(() => { delete document.body.dataset.watched; });
    if (linux) {
      // Recorded with a sprite file other than the page's: refused, saying so.
      const sprites = readFileSync(join(linux, 'VEXTRON.DAT'), 'latin1');
      const at = sprites.indexOf('\r\n0\r\n', sprites.length / 2);
      writeFileSync(join(home, 'OTHER.DAT'),
                    sprites.slice(0, at) + '\r\n1\r\n' + sprites.slice(at + 5), 'latin1');
      const other = execFileSync(join(linux, 'tests', 'record_scripted_game'),
                                 [join(home, 'other'), join(home, 'OTHER.DAT')],
                                 {encoding: 'utf8', timeout: 30000}).trim();
      await handFile(page, 'replay-file', readFileSync(other), 'other.vxr');
      await awaitBody(page, 'watched', 'refused', 10);
      const said = await body(page, 'note');
      if (!said.startsWith('This replay cannot be played: other.vxr: recorded with another ' +
                           'VEXTRON.DAT than the one installed')) {
        fail(`another sprite file: '${said}'`);
      }
      await page.evaluate(() => { delete document.body.dataset.watched; });
    }
    await handFile(page, 'drop', recorded, 'dropped.vxr');
    await awaitBody(page, 'watching', true, 10);
    await page.click('#watch-end');
    await awaitBody(page, 'watched', 'stopped', 10);
    // Watching never wrote into the player's folder.
    const folder = await page.evaluate(() => Module.FS.readdir('/vextron/replays')
      .filter((n) => !n.startsWith('.')));
    if (folder.join() !== name) fail(`the player's replays: ${folder.join(', ')}`);

    // Export and Import through the buttons; the bundle carries the replay to Linux.
    await page.click('#export-files');
    const bundle = await lastDownload(page);
    if (!/^vextron-files-\d{4}-\d\d-\d\d\.vxb$/.test(bundle.name) ||
        await body(page, 'note') !== 'Exported 3 score files and 1 replay.') {
      fail(`export: ${bundle.name}, '${await body(page, 'note')}'`);
    }
    if (linux) {
      const env = {...process.env, HOME: home, XDG_DATA_HOME: ''};
      writeFileSync(join(home, 'page.vxb'), Buffer.from(bundle.bytes));
      execFileSync(join(linux, 'vextron'), ['import-files', '--yes', join(home, 'page.vxb')],
                   {env, timeout: 20000, stdio: ['ignore', 'pipe', 'pipe']});
      const carried = join(home, '.local', 'share', 'vextron', 'replays');
      if (readdirSync(carried).join() !== name) fail('the replay did not reach Linux');
      if (!verify(join(carried, name)).includes('matches its claim')) fail('the carried replay');
    }
    const broken = Buffer.from(bundle.bytes);
    broken[40] ^= 1;
    await handFile(page, 'bundle-file', broken, 'broken.vxb');
    await page.waitForFunction(() => document.getElementById('note').className === 'bad',
                               {timeout: 10000, polling: 100});
    if (!(await body(page, 'note')).startsWith('The file broken.vxb cannot be imported: ')) {
      fail(`a damaged bundle: '${await body(page, 'note')}'`);
    }
    await handFile(page, 'bundle-file', Buffer.from(bundle.bytes), 'carried.vxb');
    await page.waitForFunction(() => document.querySelector('#note .choices').textContent ===
                               'ImportKeep my files', {timeout: 10000, polling: 100});
    const question = await body(page, 'note');
    if (!question.startsWith('This replaces the score files in this browser with the 3 score ' +
                             'files of carried.vxb, and adds its 1 replay.')) {
      fail(`the import's question: '${question}'`);
    }
    await page.click('#note .choices button');
    await page.waitForFunction(() => /^Imported /.test(document.querySelector('#note .text').textContent),
                               {timeout: 10000, polling: 100});
    if (await body(page, 'note') !== 'Imported 3 score files and 1 replay from carried.vxb.') {
      fail(`import: '${await body(page, 'note')}'`);
    }
    // After a program's ending the page waits for a key; a replay opened
    // meanwhile plays, and the page waits again where it was.
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 10);
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.body.classList.contains('ended'),
                               {timeout: 10000, polling: 100});
    await handFile(page, 'drop', shared, 'again.vxr');
    const again = await watchToEnd(page, 60);
    if (again.watched !== 'matched') fail(`watched after an ending: ${JSON.stringify(again)}`);
    await page.keyboard.press('Enter');
    await awaitProgram(page, 'VTR1', 10);
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);
    console.log(`replays in the page${inFirefox ? ' (Firefox)' : ''}: a ${recorded.length}-byte ` +
                `replay, watching started ${startMs} ms after the click, a ${video.bytes}-byte ` +
                `${video.type} video of about 3 s`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    rmSync(home, {recursive: true, force: true});
    await close();
  }
});
