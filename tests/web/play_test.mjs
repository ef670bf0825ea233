// Plays the web game as a phone would, in headless chromium (390 x 844, device pixel ratio 3,
// touch): the title, Play, the daily wheel closed by the page's back (a phone's back gesture),
// a category, its first sub level, its text questions answered by touch, level complete and
// Claim, a word puzzle solved (only its picture and the next one's fetched), the share; then a
// reload that keeps the coins and the next puzzle (its picture from the data folder); then, with
// the network off, a reload from the service worker's cache, a word puzzle solved and a question
// played.
// Screenshots of the phone-sized page go to docs/screens/web-*.png.
//
//   node tests/web/play_test.mjs http://127.0.0.1:PORT/ [screens folder]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { GamePage, launch } from './game_page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const url = process.argv[2];
const screens = process.argv[3] || path.join(root, 'docs/screens');
fs.mkdirSync(screens, { recursive: true });
if (!url) {
  console.error('usage: node play_test.mjs URL [screens folder]');
  process.exit(2);
}

// The right answer of every text question of the pack, by its question.
const answers = new Map();
for (const file of fs.readdirSync(path.join(root, 'content/levels'))) {
  const level = JSON.parse(fs.readFileSync(path.join(root, 'content/levels', file), 'utf8'));
  for (const sub of level.sub_levels) for (const q of sub.questions) if (q.text) answers.set(q.text, q.correct_ans);
}

const results = [];
async function step(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${e.message}`);
    throw e;
  }
}

const shot = (game, name) => game.screenshot(path.join(screens, `web-${name}.png`));
const area = 'UI/playArea/ansQueArea';

// Answers the text questions shown until the level-complete pop-up comes.
async function answerQuestions(game, atMost = 12) {
  for (let i = 0; i < atMost; i++) {
    const done = await game.probe('node', 'UI/playArea/levelComplete');
    if (done.shown) return i;
    const question = await game.until('a text question', 10, async () => {
      const q = await game.probe('node', `${area}/stage/frame/question`);
      const complete = (await game.probe('node', 'UI/playArea/levelComplete')).shown;
      return { ok: complete || (q.shown && answers.has(q.text)), value: complete ? null : q.text, why: `question "${q.text}"` };
    });
    if (question === null) return i;
    await game.touch(`${area}/answers`, answers.get(question));
    // The next question comes once this one is judged.
    await game.until('the next question', 10, async () => {
      const q = await game.probe('node', `${area}/stage/frame/question`);
      const complete = (await game.probe('node', 'UI/playArea/levelComplete')).shown;
      return { ok: complete || q.text !== question, why: 'the same question' };
    });
  }
  throw new Error(`no level complete after ${atMost} answers`);
}

// The simulated networks' interstitial comes a moment after its "Loading ad..." card.
async function closeAdIfShown(game, seconds = 3) {
  try {
    await game.untilShown('Ads/adCard', seconds);
  } catch {
    return;
  }
  await game.touch('Ads/adCard/panel/closeButton');
  await game.untilHidden('Ads/adCard', 5);
  await game.untilHidden('Ads/adLoaded', 10);
}

// The word puzzles' pictures the page asked for, by file name (the service worker answers those
// it keeps; they are asked for all the same): `count` of them from the `since`th on, sorted.
const puzzlePictures = [];
function watchPuzzlePictures(game) {
  game.page.on('request', (r) => { if (r.url().includes('/puzzles/pictures/')) puzzlePictures.push(r.url().split('/').pop()); });
}
async function puzzlePicturesAsked(game, since, count) {
  await game.until(`${count} word puzzle pictures asked for`, 10, async () => {
    const got = puzzlePictures.slice(since);
    return { ok: got.length >= count, why: JSON.stringify(got) };
  });
  await game.wait(500);
  return puzzlePictures.slice(since).sort();
}

async function solveFirstPuzzle(game, word) {
  for (const letter of word) {
    await game.touch('UI/playArea/abcdArea/Abcd', letter);
    await game.wait(150);
  }
}

let browser;
let game;
let failed = false;
try {
  browser = await launch();
  let coins;
  await step('the title screen is shown', async () => {
    game = await GamePage.open(browser, url);
    watchPuzzlePictures(game);
    await game.untilShown('UI/mainScreen', 20);
    await game.button('UI/mainScreen/playbtn');
    await game.wait(1500);
    await shot(game, 'title');
  });
  await step('the canvas fills the screen, turned and back, at the pixel ratio', async () => {
    const fits = () => game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width === Math.round(innerWidth * devicePixelRatio) && c.height === Math.round(innerHeight * devicePixelRatio);
    });
    for (const size of [{ width: 844, height: 390 }, { width: 390, height: 844 }]) {
      await game.page.setViewport({ ...game.page.viewport(), ...size });
      await game.until(`the canvas at ${size.width} x ${size.height}`, 5, async () => ({ ok: await fits(), why: 'not yet' }));
    }
  });
  await step('the page can be installed: its manifest names the game and its icons', async () => {
    const manifest = await game.page.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).ok));
      return { name: m.name, display: m.display, icons };
    });
    if (manifest.name !== 'Brainvale' || manifest.display !== 'standalone' || !manifest.icons.every(Boolean))
      throw new Error(JSON.stringify(manifest));
  });
  await step('Play by touch opens the categories, the daily wheel on them, and the sound starts', async () => {
    const before = await game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await game.touch('UI/mainScreen/playbtn');
    await game.untilShown('UI/mainLevel', 10);
    // The browser holds sound back until a gesture: the first touch resumes it.
    await game.until('the sound running', 5, async () => {
      const state = await game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
      return { ok: state === 'running', why: `the sound is ${state} (was ${before} before the touch)` };
    });
    await game.wait(800);
    await shot(game, 'daily-wheel');
  });
  await step("the page's back (a phone's back gesture) closes the wheel and stays in the game", async () => {
    const before = game.page.url();
    await game.back();
    await game.wait(1500);
    if (game.page.url() !== before) throw new Error(`the page left for ${game.page.url()}`);
    await game.untilShown('UI/mainLevel', 5);
    await game.button('UI/mainLevel/listView/listCategory/categoryPrefab');
    await shot(game, 'categories');
  });
  await step('a category opens its sub levels', async () => {
    await game.touch('UI/mainLevel/listView/listCategory/categoryPrefab');
    await closeAdIfShown(game);
    await game.untilShown('UI/subLevel', 10);
    await game.untilHidden('Ads/adLoaded', 10);
    await game.wait(500);
    await shot(game, 'sub-levels');
  });
  await step('a sub level opens its first text question', async () => {
    await game.touch('UI/subLevel/listView/listCategory/categoryPrefab/play');
    await game.untilShown('UI/playArea', 10);
    await game.untilShown(`${area}/stage/frame/question`, 10);
    await game.wait(600);
    await shot(game, 'question');
  });
  await step('the questions answered by touch bring level complete', async () => {
    const answered = await answerQuestions(game);
    if (answered < 1) throw new Error('no question was answered');
    await game.untilShown('UI/playArea/levelComplete', 10);
    await closeAdIfShown(game, 8);
  });
  await step('Claim adds the award to the coins', async () => {
    const before = await game.pref('COIN');
    await game.untilText('UI/playArea/levelComplete/panel/coinText', '100', 10);
    await game.wait(500);
    await shot(game, 'level-complete');
    await game.touch('UI/playArea/levelComplete/panel/claim');
    await game.untilShown('UI/subLevel', 10);
    coins = await game.until('the coins after Claim', 10, async () => {
      const now = await game.pref('COIN');
      return { ok: now !== null && now > (before ?? 0), value: now, why: `COIN ${now} (was ${before})` };
    });
  });
  await step('Escape returns to the categories and a word puzzle is solved by touch', async () => {
    await game.page.keyboard.press('Escape');
    await game.untilShown('UI/mainLevel', 5);
    await game.touch('UI/mainLevel/wordPuzzles');
    await game.untilShown('UI/playArea/abcdArea', 10);
    const count = await game.text('UI/playArea/abcdArea/puzzleCount');
    if (!/^1 \//.test(count)) throw new Error(`the first puzzle reads "${count}"`);
    const asked = await puzzlePicturesAsked(game, 0, 2);
    if (JSON.stringify(asked) !== '["axe.png","key.png"]') throw new Error(`asked for ${JSON.stringify(asked)}, not its own and the next one`);
    await solveFirstPuzzle(game, 'KEY');
    await game.until('the next puzzle', 10, async () => {
      const now = await game.pref('NextPuzzle');
      return { ok: now === 1, why: `NextPuzzle ${now}` };
    });
    const next = await puzzlePicturesAsked(game, 2, 1);
    if (JSON.stringify(next) !== '["eye.png"]') throw new Error(`then asked for ${JSON.stringify(next)}, not the one after`);
    coins = await game.pref('COIN');
  });
  await step('the share hands the picture to the browser (downloaded where it has no share sheet)', async () => {
    await game.page.keyboard.press('Escape');
    await game.untilShown('UI/mainLevel', 5);
    await game.page.evaluate(() => {
      window.bvShared = [];
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (!this.download) return click.call(this);
        fetch(this.href).then((r) => r.arrayBuffer()).then((b) => {
          const bytes = new Uint8Array(b);
          window.bvShared.push({ name: this.download, size: b.byteLength, png: bytes[1] === 0x50 && bytes[2] === 0x4e });
        });
      };
    });
    await game.touch('UI/mainLevel/header/settingButton');
    await game.untilShown('UI/Setting', 5);
    await game.touch('UI/Setting/panel/shareButton');
    const shared = await game.until('the shared picture', 15, async () => {
      const got = await game.page.evaluate(() => window.bvShared);
      return { ok: got.length > 0, value: got[0], why: 'nothing shared yet' };
    });
    if (!shared.png || shared.size < 1000) throw new Error(`the picture ${JSON.stringify(shared)} is no PNG`);
    await game.untilShown('Toast/message', 5);
    await shot(game, 'share-toast');
  });
  await step('Privacy policy opens its address in a new tab of the browser', async () => {
    await game.page.evaluate(() => {
      window.bvOpened = [];
      window.open = (address, target, features) => { window.bvOpened.push({ address, target, features }); return null; };
    });
    await game.touch('UI/Setting/panel/privacyButton');
    const opened = await game.until('the address opened', 5, async () => {
      const got = await game.page.evaluate(() => window.bvOpened);
      return { ok: got.length > 0, value: got[0], why: 'nothing opened' };
    });
    if (opened.address !== 'https://brainvale.example/privacy' || opened.target !== '_blank' || !/noopener/.test(opened.features))
      throw new Error(JSON.stringify(opened));
  });
  await step('a reload keeps the coins and the next puzzle', async () => {
    await game.saved();
    await game.reload();
    await game.untilShown('UI/mainScreen', 20);
    const after = await game.pref('COIN');
    if (after !== coins) throw new Error(`COIN ${after} after the reload, ${coins} before`);
    await game.touch('UI/mainScreen/playbtn');
    await game.untilShown('UI/mainLevel', 10);
    await game.back();  // the daily wheel, if it shows again
    await game.wait(1200);
    await game.touch('UI/mainLevel/wordPuzzles');
    await game.untilShown('UI/playArea/abcdArea', 10);
    const count = await game.text('UI/playArea/abcdArea/puzzleCount');
    if (!/^2 \//.test(count)) throw new Error(`the puzzle after the reload reads "${count}"`);
    await game.wait(500);
    if (puzzlePictures.length !== 3) throw new Error(`asked for ${JSON.stringify(puzzlePictures.slice(3))} again: they are in the data folder`);
    await shot(game, 'word-puzzle');
  });
  await step('with the network off the page starts from its cache and plays', async () => {
    await game.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 15000 });
    await game.saved();
    await game.page.setOfflineMode(true);
    await game.reload();
    await game.untilShown('UI/mainScreen', 20);
    const after = await game.pref('COIN');
    if (after !== coins) throw new Error(`COIN ${after} offline, ${coins} before`);
    await game.touch('UI/mainScreen/playbtn');
    await game.untilShown('UI/mainLevel', 10);
    await game.back();
    await game.wait(1200);
    await game.touch('UI/mainLevel/wordPuzzles');
    await game.untilShown('UI/playArea/abcdArea', 10);
    const count = await game.text('UI/playArea/abcdArea/puzzleCount');
    if (!/^2 \//.test(count)) throw new Error(`the puzzle offline reads "${count}"`);
    await solveFirstPuzzle(game, 'AXE');
    await game.until('the puzzle after it', 10, async () => {
      const now = await game.pref('NextPuzzle');
      return { ok: now === 2, why: `NextPuzzle ${now}` };
    });
    await game.page.keyboard.press('Escape');
    await game.untilShown('UI/mainLevel', 5);
    await game.touch('UI/mainLevel/listView/listCategory/categoryPrefab');
    await closeAdIfShown(game);
    await game.untilShown('UI/subLevel', 10);
    await game.untilHidden('Ads/adLoaded', 10);
    await game.touch('UI/subLevel/listView/listCategory/categoryPrefab/play');
    await game.untilShown(`${area}/stage/frame/question`, 10);
    const question = await game.text(`${area}/stage/frame/question`);
    if (!answers.has(question)) throw new Error(`no known question offline ("${question}")`);
    await game.wait(600);
    await shot(game, 'offline');
    await game.page.setOfflineMode(false);
  });
} catch (e) {
  failed = true;
  // The page's last lines, the game's log among them, say what it was doing.
  if (game) console.log(game.lines.slice(-40).map((l) => '  | ' + l.slice(0, 300)).join('\n'));
} finally {
  if (browser) await browser.close();
}
const passed = results.filter((r) => r.ok).length;
console.log(`web: ${passed} passed, ${results.length - passed} failed`);
process.exit(failed || passed === 0 ? 1 : 0);
