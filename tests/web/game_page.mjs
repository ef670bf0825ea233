// The web game in Debian's headless chromium with a phone's viewport, and what a test or a
// benchmark does with it: wait for a node, touch a node or a button by its text, read a
// preference, take a screenshot. Touches are the browser's own touch events (as a phone
// sends them); the game is asked only where its nodes are (frontend/web/page_probe.h).
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--enable-unsafe-swiftshader',
           '--disable-dev-shm-usage'],
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.lines = [];  // the console's lines, the game's log among them
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.lines.push('pageerror: ' + e.message));
  }

  static async open(browser, url, viewport = PHONE) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const game = new GamePage(page, url);
    await game.load();
    return game;
  }

  async load() {
    await this.page.goto(this.url, { waitUntil: 'load' });
    await this.firstFrame();
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    await this.firstFrame();
  }

  async firstFrame(seconds = 30) {
    await this.page.waitForFunction(() => window.Module && Module.bv && Module.bv.firstFrameMs, { timeout: seconds * 1000 });
  }

  probe(kind, arg) {
    return this.page.evaluate((k, a) => Module.bv.probe[k](a), kind, arg);
  }

  async until(what, seconds, test) {
    const end = Date.now() + seconds * 1000;
    let last;
    for (;;) {
      last = await test();
      if (last.ok) return last.value;
      if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s (${last.why})`);
      await sleep(50);
    }
  }

  untilShown(path, seconds = 15) {
    return this.until(`${path} shown`, seconds, async () => {
      const n = await this.probe('node', path);
      return { ok: n.shown, value: n, why: n.problem };
    });
  }

  untilHidden(path, seconds = 15) {
    return this.until(`${path} hidden`, seconds, async () => {
      const n = await this.probe('node', path);
      return { ok: !n.shown, value: n, why: 'still shown' };
    });
  }

  untilText(path, text, seconds = 15) {
    return this.until(`${path} reads "${text}"`, seconds, async () => {
      const n = await this.probe('node', path);
      return { ok: n.text === text, value: n, why: `reads "${n.text}"` };
    });
  }

  async text(path) {
    return (await this.probe('node', path)).text;
  }

  // The shown button at `path` (or below it, reading `text`) once a touch would click it.
  button(path, text, seconds = 10) {
    return this.until(text ? `a button reading "${text}" in ${path}` : `${path} clickable`, seconds, async () => {
      const all = await this.probe('buttons', path);
      const b = text === undefined ? all[0] : all.find((x) => x.texts.includes(text));
      if (!b) return { ok: false, why: all.length ? `found ${all.map((x) => JSON.stringify(x.texts)).join(', ')}` : 'no shown button' };
      return { ok: b.problem === '', value: b, why: b.problem };
    });
  }

  async touch(path, text) {
    const b = await this.button(path, text);
    await this.page.touchscreen.tap(b.at.x, b.at.y);
    return b;
  }

  async click(path, text) {
    const b = await this.button(path, text);
    await this.page.mouse.click(b.at.x, b.at.y);
    return b;
  }

  pref(key) {
    return this.probe('pref', key);
  }

  // Once the persistent folder holds every change made so far.
  async saved(seconds = 10) {
    await this.page.waitForFunction(() => Module.bv.storageIdle(), { timeout: seconds * 1000 });
  }

  async back() {
    await this.page.evaluate(() => history.back());
  }

  async screenshot(file) {
    await sleep(150);  // what the last touch started has drawn
    await this.page.screenshot({ path: file });
  }

  wait(ms) {
    return sleep(ms);
  }
}
