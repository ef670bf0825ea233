// The web game's folder on a static host that sends no isolation headers: the page registers
// its service worker, reloads itself once the worker has taken over, is then cross-origin
// isolated through the worker's headers, and plays.
//
//   node tests/web/static_host_test.mjs http://127.0.0.1:PORT/
import { GamePage, PHONE, launch } from './game_page.mjs';

const url = process.argv[2];
const results = [];
const browser = await launch();
let game;
try {
  const context = await browser.createBrowserContext();
  game = new GamePage(await context.newPage(), url);
  await game.page.setViewport(PHONE);
  await game.page.goto(url, { waitUntil: 'load' });
  await game.firstFrame(40);
  const isolated = await game.page.evaluate(() => self.crossOriginIsolated && !!navigator.serviceWorker.controller);
  if (!isolated) throw new Error('the page is not isolated by its service worker');
  if (!game.lines.some((l) => l.startsWith('Page : not isolated yet'))) throw new Error('the page did not reload itself');
  results.push(true);
  console.log('ok    without the headers the page isolates itself through its service worker, after one reload');
  await game.untilShown('UI/mainScreen', 20);
  await game.touch('UI/mainScreen/playbtn');
  await game.untilShown('UI/mainLevel', 10);
  results.push(true);
  console.log('ok    and plays');
} catch (e) {
  results.push(false);
  console.log(`FAIL  ${e.message}`);
  if (game) console.log(game.lines.slice(-15).map((l) => '  | ' + l.slice(0, 300)).join('\n'));
} finally {
  await browser.close();
}
const passed = results.filter(Boolean).length;
console.log(`web static host: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === 2 ? 0 : 1);
