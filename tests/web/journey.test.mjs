// A player's way through VEXTRON in the browser: the notice, the title, the
// questions with a typed name, level 1 of the game started in the same page,
// the ship steered and fired by keys, game over with the score saved in
// IndexedDB, the hand-back to the front end; then the page reloaded, and the
// score history shows the name and the score.
import {test} from 'node:test';

import {answer, awaitProgram, awaitText, expectShipMoves, expectShot, fail, frontEndToName,
        frontEndToReview, magenta, openPage, picture, shownDifferences, sleep, startBrowser,
        storedFile, textRow} from './browser.mjs';

const site = process.env.VEXTRON_SITE ?? 'build-web/site';
const NAME = 'ACE';
const SLOT = 3;

const scoreField = (score) => (score < 0 ? `${score}` : ` ${score}`).padEnd(6);

// The last ship lost: the question over the playfield. A player tired of
// waiting for the targets' shots fires on until the ray burns out.
async function awaitGameOver(page) {
  const question = ' DO YOU WISH TO PLAY AGAIN - Y or N';
  for (let i = 0; i < 300; ++i) {
    const shot = await picture(page);
    if (textRow(shot, 10).includes(question)) return shot;
    if (i > 30) {
      for (let k = 0; k < 40; ++k) await page.keyboard.press('F9', {delay: 10});
    }
    await sleep(300);
  }
  fail('no play-again question');
}

test('a player goes from the notice to the score history, and the score stays', async () => {
  const {browser, url, close} = await startBrowser(site);
  const log = [];
  const failed = [];
  try {
    const page = await openPage(browser, url, {log, failed});
    await frontEndToName(page, NAME);
    await answer(page, 'y');
    await awaitText(page, 15, 'Enter # to be Recorded Under - 1 thru 9', 10, magenta);
    await answer(page, String(SLOT));
    await awaitText(page, 17, '  Level - 1 thru 6? ', 10, magenta);
    await page.keyboard.press('1');

    // The game in the same page.
    await awaitProgram(page, 'VTR', 20);
    if ((await page.title()) !== 'VTR') fail(`the page's title is '${await page.title()}'`);
    await awaitText(page, 5, 'STARTING SCORE ?', 30);
    await page.keyboard.type('0');
    await answer(page, 'Enter');
    let shot = await awaitText(page, 1, ' High ', 10);
    if (!/Level 1 .* ACE .*Energy 999 /.test(textRow(shot, 25))) {
      fail(`row 25 of the level: '${textRow(shot, 25)}'`);
    }
    const hold = (key, ms) => async () => {
      await page.keyboard.down(key);
      await sleep(ms);
      await page.keyboard.up(key);
    };
    // Fired first, while the level's first ship is there: the targets shoot
    // a parked ship down, and a slow page may reach game over during the moves.
    await expectShot(page, () => answer(page, 'F9'), 'F9');
    await expectShipMoves(page, -1, hold('ArrowLeft', 1000), 'Left');
    await expectShipMoves(page, 1, hold('ArrowRight', 1500), 'Right');
    await answer(page, 'ArrowDown');
    // Only what changed is drawn again: the player's canvas is still whole.
    const differences = await shownDifferences(page);
    if (differences.length) fail(`the canvas shown differs at ${differences.join(', ')}`);
    shot = await awaitGameOver(page);
    const scoreMatch = /Score ?(-?[0-9]+) /.exec(textRow(shot, 1));
    if (!scoreMatch) fail(`no score on row 1: '${textRow(shot, 1)}'`);
    const score = Number(scoreMatch[1]);

    // The score file in IndexedDB, written back as soon as the game closed it.
    const slotLine = `"${NAME.padEnd(20)}${scoreField(score)}`;
    let scores = null;
    for (let i = 0; i < 50 && !(scores ?? '').includes(slotLine); ++i) {
      await sleep(100);
      scores = await storedFile(page, 'SCORES1.VEX');
    }
    const lines = (scores ?? '').split('\r\n');
    if (!lines[SLOT - 1]?.startsWith(slotLine)) {
      fail(`slot ${SLOT} of the stored SCORES1.VEX: '${lines[SLOT - 1]}', not '${slotLine}...'`);
    }

    // Play again with another setup: back to the front end in the same page.
    await answer(page, 'y');
    await awaitText(page, 11, '   SAME SETUP AND PLAYER - Y or N ?', 10);
    await answer(page, 'n');
    await awaitProgram(page, 'VTR1', 20);
    await awaitText(page, 17, 'Hit C/R to Continue.? ', 20);

    // A new visit: the score history reads the kept file.
    await page.reload({waitUntil: 'load'});
    await frontEndToReview(page);
    await answer(page, 'y');
    await awaitText(page, 5, '> SCORE HISTORY REVIEW <', 10, magenta);
    await answer(page, '4');
    shot = await awaitText(page, 2, "Players' Best - KEYBOARD", 10, magenta);
    const row = textRow(shot, SLOT + 4, magenta);
    const label = row.slice(0, 18).trimEnd();
    if (label !== `${SLOT}- ${NAME}`) fail(`the player's slot reads '${label}'`);
    const best = row.slice(18, 25).trimEnd();
    const printed = score >= 0 ? ` ${score}` : `${score}`;
    if (best !== printed) fail(`the player's level-1 best reads '${best}', not ${score}`);
    // A browser asks for the page's icon too: nothing asked for may be missing.
    if (failed.length) fail(`the site did not serve: ${failed.join(', ')}`);
    console.log(`a player's way through VEXTRON in the browser: ok (score ${score})`);
  } catch (error) {
    console.log(log.join('\n'));
    throw error;
  } finally {
    await close();
  }
});
