// The web game's bars, measured in one run in the same headless chromium (phone viewport):
//  - navigation to the first frame, the game against the SDL2 hello page built with the same
//    toolchain and flags (a fresh browser context each load: nothing cached), ratio at most 2;
//    the same on a return visit (the page reloaded in its context) is reported beside it;
//  - the game's wasm gzipped, at most 2 MB;
//  - the page's own frame times while a picture set is played by touch: none over 16.7 ms.
//
//   node bench/web/web_bench.mjs GAME_URL HELLO_URL WASM_FILE [loads]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { GamePage, PHONE, launch } from '../../tests/web/game_page.mjs';

const [gameUrl, helloUrl, wasmFile, loadsArg] = process.argv.slice(2);
if (!wasmFile) {
  console.error('usage: node web_bench.mjs GAME_URL HELLO_URL WASM_FILE [loads]');
  process.exit(2);
}
const loads = Number(loadsArg || 5);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Milliseconds from navigation to the page's first frame, in a context of its own: the first
// visit, then a return (the page reloaded: its caches, service worker and storage in place).
async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const visit = async (go) => {
    await go();
    await page.waitForFunction(() => window.Module && Module.bv && Module.bv.firstFrameMs, { timeout: 30000 });
    return page.evaluate(() => Module.bv.firstFrameMs);
  };
  const first = await visit(() => page.goto(url, { waitUntil: 'load' }));
  await new Promise((r) => setTimeout(r, 1500));  // the service worker installed, the storage saved
  const again = await visit(() => page.reload({ waitUntil: 'load' }));
  await context.close();
  return { first, again };
}

// The questions of the first picture main level's first sub level, in the order played.
function pictureSet() {
  const levels = fs.readdirSync(path.join(root, 'content/levels')).sort()
    .map((f) => JSON.parse(fs.readFileSync(path.join(root, 'content/levels', f), 'utf8')));
  const level = levels.find((l) => l.sub_levels[0].questions[0].picture);
  return { name: level.level_name, questions: level.sub_levels[0].questions };
}

async function playPictureSet(browser) {
  const set = pictureSet();
  const context = await browser.createBrowserContext();
  const game = new GamePage(await context.newPage(), gameUrl);
  await game.page.setViewport(PHONE);
  await game.load();
  await game.untilShown('UI/mainScreen', 20);
  await game.touch('UI/mainScreen/playbtn');
  await game.untilShown('UI/mainLevel', 10);
  await game.wait(800);
  await game.back();  // the daily wheel
  await game.wait(1200);
  // The picture categories are further down the list: a finger drags it up until one shows.
  const list = await game.button('UI/mainLevel/listView/listCategory/categoryPrefab');
  for (let i = 0; i < 12; i++) {
    const found = (await game.probe('buttons', 'UI/mainLevel/listView/listCategory')).find((b) => b.texts.includes(set.name) && b.problem === '');
    if (found) break;
    await game.page.touchscreen.touchStart(list.at.x, 600);
    for (let y = 600; y >= 300; y -= 30) await game.page.touchscreen.touchMove(list.at.x, y);
    await game.page.touchscreen.touchEnd();
    await game.wait(700);
  }
  await game.touch('UI/mainLevel/listView/listCategory', set.name);
  try {
    await game.untilShown('Ads/adCard', 5);
    await game.touch('Ads/adCard/panel/closeButton');
  } catch { /* no interstitial this time */ }
  await game.untilShown('UI/subLevel', 10);
  await game.untilHidden('Ads/adLoaded', 10);
  await game.touch('UI/subLevel/listView/listCategory/categoryPrefab/play');
  await game.untilShown('UI/playArea/questionArea', 10);
  await game.page.evaluate(() => Module.bv.frameTimes().length);
  const before = await game.page.evaluate(() => Module.bv.frameTimes().length);
  let played = 0;
  for (; played < set.questions.length; played++) {
    if ((await game.probe('node', 'UI/playArea/levelComplete')).shown) break;
    const count = await game.until('the question count', 10, async () => {
      const t = await game.text('UI/playArea/questionArea/questionCount');
      const k = t ? Number(t.split('/')[0]) : 0;
      return { ok: k === played + 1, value: k, why: `reads "${t}"` };
    });
    await game.wait(400);  // its picture arrives and shows
    await game.touch('UI/playArea/questionArea/answers', set.questions[count - 1].correct_ans);
    await game.wait(900);
  }
  const times = (await game.page.evaluate(() => Module.bv.frameTimes())).slice(before);
  await context.close();
  return { played, times };
}

const browser = await launch();
try {
  const runs = { game: [], hello: [] };
  for (let i = 0; i < loads; i++) {
    runs.hello.push(await firstFrame(browser, helloUrl));
    runs.game.push(await firstFrame(browser, gameUrl));
  }
  const of = (who, which) => runs[who].map((r) => r[which]);
  const game = of('game', 'first'), hello = of('hello', 'first');
  const ratio = median(game) / median(hello);
  const returnRatio = median(of('game', 'again')) / median(of('hello', 'again'));
  const gz = zlib.gzipSync(fs.readFileSync(wasmFile), { level: 9 }).length;
  const { played, times } = await playPictureSet(browser);
  const worst = Math.max(...times);
  const over = times.filter((t) => t > 16.7).length;
  const p99 = [...times].sort((a, b) => a - b)[Math.floor(times.length * 0.99)];
  console.log(`first frame: game median ${median(game).toFixed(0)} ms (${game.map((x) => x.toFixed(0)).join(' ')}), ` +
              `hello median ${median(hello).toFixed(0)} ms (${hello.map((x) => x.toFixed(0)).join(' ')}), ratio ${ratio.toFixed(2)} (bar 2.00)`);
  console.log(`first frame on a return: game median ${median(of('game', 'again')).toFixed(0)} ms, ` +
              `hello median ${median(of('hello', 'again')).toFixed(0)} ms, ratio ${returnRatio.toFixed(2)}`);
  console.log(`wasm: ${fs.statSync(wasmFile).size} bytes, ${gz} gzipped (bar ${2 * 1024 * 1024})`);
  console.log(`picture set by touch: ${played} questions, ${times.length} frames drawn, worst ${worst.toFixed(2)} ms, ` +
              `p99 ${p99.toFixed(2)} ms, ${over} over 16.7 ms`);
  const bars = [ratio <= 2, gz <= 2 * 1024 * 1024, over === 0];
  console.log(`web bench: ${bars.filter(Boolean).length} passed, ${bars.filter((b) => !b).length} failed`);
  process.exitCode = bars.every(Boolean) ? 0 : 1;
} finally {
  await browser.close();
}
