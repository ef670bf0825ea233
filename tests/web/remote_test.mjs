// The web game served by brainvale-service itself at /play/, beside its API: the page finds
// the service through the folder's web-settings.json and plays against it (no service
// embedded in the page), with the isolation headers the service sends.
//
//   node tests/web/remote_test.mjs http://127.0.0.1:PORT/play/
import { GamePage, launch } from './game_page.mjs';

const url = process.argv[2];
const results = [];
async function step(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok    ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL  ${name}: ${e.message}`);
    throw e;
  }
}

const browser = await launch();
let game;
try {
  await step('the page at /play/ starts, cross-origin isolated by the service', async () => {
    game = await GamePage.open(browser, url);
    if (!(await game.page.evaluate(() => self.crossOriginIsolated))) throw new Error('not isolated');
    await game.untilShown('UI/mainScreen', 20);
  });
  await step('it logs in to the service beside it, not to one of its own', async () => {
    await game.until('the login answer', 15, async () => ({ ok: game.lines.some((l) => l.includes('"account created"')), why: 'none yet' }));
    const embedded = game.lines.find((l) => l.startsWith('GameService : embedded'));
    if (embedded) throw new Error(embedded);
  });
  await step('Play shows the categories the service lists', async () => {
    await game.touch('UI/mainScreen/playbtn');
    await game.untilShown('UI/mainLevel', 10);
    await game.back();
    await game.button('UI/mainLevel/listView/listCategory/categoryPrefab', undefined, 10);
  });
} catch {
  if (game) console.log(game.lines.slice(-20).map((l) => '  | ' + l.slice(0, 300)).join('\n'));
} finally {
  await browser.close();
}
const passed = results.filter(Boolean).length;
console.log(`web remote: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === 3 ? 0 : 1);
