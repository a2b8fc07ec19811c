// The player's files carried as one bundle in the page, through the calls
// the Export and Import buttons make: an export holds the stored score
// files; an import checks the whole bundle, refuses a damaged one changing
// nothing, and otherwise puts every file in place and into IndexedDB. With
// VEXTRON_LINUX_BUILD (a Linux build folder), the bundle also goes from the
// page to the Linux launcher's import-files and from its export-files back
// (by default build/, the Linux build scripts/test makes before the browser's).
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';

import {awaitProgram, fail, openPage, sleep, sourceDir, startBrowser, storedFile, storeFile}
  from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';
const linux = process.env.VEXTRON_LINUX_BUILD ??
  (existsSync(join(sourceDir, 'build', 'vextron')) ? join(sourceDir, 'build') : null);
if (!linux) console.log('no Linux build: the bundle goes from the page to the page only');

// A score file with a name in its first slot.
const played = (scores, name) => '"' + name.padEnd(20) + scores.slice(21);

const toBytes = (text) => Buffer.from(text, 'latin1');

// The calls as the page makes them: straight to the module's exports (ccall
// would wait for the program's sleep to end), strings in the module's memory.
const calls = () => {
  window.vextronCall = (name, ...texts) => {
    const pointers = texts.map((text) => {
      const bytes = new TextEncoder().encode(text + '\0');
      const pointer = Module._malloc(bytes.length);
      Module.HEAPU8.set(bytes, pointer);
      return pointer;
    });
    try {
      return Module['_' + name](...pointers);
    } finally {
      pointers.forEach((pointer) => Module._free(pointer));
    }
  };
  window.vextronMessage = () => Module.UTF8ToString(Module._vextron_files_message());
};

async function exported(page) {
  await page.evaluate(calls);
  return page.evaluate(() => {
    const ok = vextronCall('vextron_export_files', '/tmp/out.vxb');
    const message = vextronMessage();
    const bytes = ok ? Array.from(Module.FS.readFile('/tmp/out.vxb')) : [];
    return {ok, message, bytes};
  });
}

// Hands the page a bundle as the Import button would, then asks to check
// it and, when `confirm`, to import it.
async function imported(page, bytes, name, confirm) {
  await page.evaluate(calls);
  return page.evaluate((bytes, name, confirm) => {
    Module.FS.writeFile('/tmp/in.vxb', new Uint8Array(bytes));
    const checked = vextronCall('vextron_check_files', '/tmp/in.vxb', name);
    const question = vextronMessage();
    let done = 0;
    if (checked && confirm) done = vextronCall("vextron_import_files", "/tmp/in.vxb", name);
    return {checked, question, done, message: vextronMessage()};
  }, [...bytes], name, confirm);
}

async function awaitStored(page, name, contents) {
  for (let i = 0; i < 50; ++i) {
    if (await storedFile(page, name) === contents) return true;
    await sleep(100);
  }
  return false;
}

test('the page exports and imports the player\'s files as one bundle', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  const home = mkdtempSync(join(tmpdir(), 'vextron-carry-web-'));
  try {
    let page = await openPage(browser, url, {log});
    await awaitProgram(page, 'VTR1', 20);
    for (let i = 0; i < 50 && !(await storedFile(page, 'SCORES3.VEX')); ++i) await sleep(100);
    const fresh = await storedFile(page, 'SCORES1.VEX');
    await storeFile(page, 'SCORES2.VEX', played(fresh, 'PAGE'));
    await page.reload({waitUntil: 'load'});
    await awaitProgram(page, 'VTR1', 20);

    const out = await exported(page);
    if (out.ok !== 1 || out.message !== 'Exported 3 score files.') {
      fail(`export: ${JSON.stringify(out)}`);
    }
    const bundle = Buffer.from(out.bytes);

    // Damaged: refused with the reason, nothing changed.
    const damaged = Buffer.from(bundle);
    damaged[40] ^= 1;
    const before = await storedFile(page, 'SCORES2.VEX');
    const refused = await imported(page, damaged, 'bad.vxb', true);
    if (refused.checked !== 0 || refused.done !== 0 ||
        refused.message !== 'The file bad.vxb cannot be imported: damaged: its checksum does ' +
                            'not match. Nothing was changed.') {
      fail(`damaged: ${JSON.stringify(refused)}`);
    }
    if (await storedFile(page, 'SCORES2.VEX') !== before) fail('damaged: SCORES2.VEX changed');

    // From the page to Linux and back, where a Linux build is at hand; else
    // the page's own bundle, changed in the page meanwhile.
    let back = bundle;
    let expected = played(fresh, 'PAGE');
    let expectedThird = fresh;
    if (linux) {
      const env = {...process.env, HOME: home, XDG_DATA_HOME: ''};
      const launcher = join(linux, 'vextron');
      writeFileSync(join(home, 'page.vxb'), bundle);
      execFileSync(launcher, ['import-files', '--yes', join(home, 'page.vxb')],
                   {env, timeout: 20000, stdio: ['ignore', 'pipe', 'pipe']});
      const folder = join(home, '.local', 'share', 'vextron');
      if (readFileSync(join(folder, 'SCORES2.VEX'), 'latin1') !== expected) {
        fail('the page\'s SCORES2.VEX did not reach Linux');
      }
      expectedThird = played(fresh, 'LINUX');
      writeFileSync(join(folder, 'SCORES3.VEX'), toBytes(expectedThird));
      execFileSync(launcher, ['export-files', join(home, 'linux.vxb')],
                   {env, timeout: 20000, stdio: ['ignore', 'pipe', 'pipe']});
      back = readFileSync(join(home, 'linux.vxb'));
    }
    await storeFile(page, 'SCORES2.VEX', played(fresh, 'CHANGED'));
    await page.reload({waitUntil: 'load'});
    await awaitProgram(page, 'VTR1', 20);
    const asked = await imported(page, back, 'carried.vxb', true);
    if (asked.checked !== 1 ||
        asked.question !== 'This replaces the score files in this browser with the 3 score files ' +
                           'of carried.vxb.' ||
        asked.done !== 1 || asked.message !== 'Imported 3 score files from carried.vxb.') {
      fail(`import: ${JSON.stringify(asked)}`);
    }
    if (!await awaitStored(page, 'SCORES2.VEX', expected)) fail('SCORES2.VEX was not stored');
    if (!await awaitStored(page, 'SCORES3.VEX', expectedThird)) fail('SCORES3.VEX was not stored');
    // Kept across a visit: the programs read what was imported.
    await page.reload({waitUntil: 'load'});
    await awaitProgram(page, 'VTR1', 20);
    if (await storedFile(page, 'SCORES2.VEX') !== expected) fail('SCORES2.VEX lost at a reload');
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    rmSync(home, {recursive: true, force: true});
    await close();
  }
});
