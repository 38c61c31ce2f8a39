// Plays the browser build in Debian's headless chromium, driven by puppeteer-core, served from
// 127.0.0.1 by a server this test starts: the page loads, a tap on the play button starts a
// run, a held touch on the left half steers left, a screenshot shows the road, the best score
// survives a reload, and nothing is printed as a console error.
//
//   node browser_test.mjs SITE_DIR [--figures]
//
// --figures also measures the frame time in play (requestAnimationFrame deltas over 1,000
// frames) and prints it with the time from page load to the first frame.
// CHROMIUM names the browser when it is not /usr/bin/chromium or on PATH.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { launchChromium } from './chromium.mjs';
import { startServer } from './static_server.mjs';

const args = process.argv.slice(2);
const site = path.resolve(args.find((a) => !a.startsWith('--')) || '../../build/web/site');
const wantFigures = args.includes('--figures');
const outDir = path.resolve(site, '..', 'test');
const viewport = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// Waits until `probe()` (run in the page) returns a truthy value; returns that value.
async function waitInPage(page, probe, arg, what, timeoutMs = 30000) {
  try {
    const handle = await page.waitForFunction(probe, { timeout: timeoutMs, polling: 100 }, arg);
    return await handle.jsonValue();
  } catch (error) {
    throw new Error(`timed out waiting for ${what}: ${error.message}`);
  }
}

const status = (page) => page.evaluate(() =>
  JSON.parse(window.Module.ccall('lanerush_status', 'string', [], [])));

// Drawable pixels (what the game reads touches in) to the page's CSS pixels.
async function toPage(page, x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (px * r.width) / c.width, y: r.top + (py * r.height) / c.height };
  }, x, y);
}

test('the browser build plays in headless chromium', { timeout: 240000 }, async (t) => {
  mkdirSync(outDir, { recursive: true });
  const server = await startServer(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const chromium = await launchChromium();
  const browser = chromium.browser;
  const consoleErrors = [];
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('console', (message) => {
      const line = `${message.type()}: ${message.text()}`;
      if (message.type() === 'error') consoleErrors.push(line);
      if (process.env.LANERUSH_WEB_VERBOSE || message.type() === 'warn') console.log('  page ' + line);
    });
    page.on('pageerror', (error) => consoleErrors.push(`pageerror: ${error.message}`));
    page.on('response', (response) => {
      if (response.status() >= 400) consoleErrors.push(`HTTP ${response.status()}: ${response.url()}`);
    });
    page.on('requestfailed', (request) =>
      consoleErrors.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));

    const firstFrame = () => waitInPage(page, () => {
      if (!window.Module || !window.Module.calledRun) return false;
      const s = JSON.parse(window.Module.ccall('lanerush_status', 'string', [], []));
      return s.frames >= 1 ? performance.now() : false;
    }, undefined, 'the first frame', 60000);

    await t.test('the page loads and shows the home screen', async () => {
      await page.goto(`${origin}/index.html`, { waitUntil: 'load' });
      figures.firstFrameMs = await firstFrame();
      const play = await waitInPage(page, () =>
        JSON.parse(window.Module.ccall('lanerush_button_center', 'string', ['string'], ['PlayBtn'])),
      undefined, 'the play button');
      assert.ok(play.x > 0 && play.y > 0);
      const s = await status(page);
      assert.equal(s.scene, 'Gameplay');
      assert.equal(s.state, 'Prepare');
      const hidden = await page.$eval('#loading', (e) => getComputedStyle(e).display === 'none');
      assert.ok(hidden, 'the loading screen is gone once the game runs');
    });

    await t.test('a tap on the play button starts a run', async () => {
      const play = JSON.parse(await page.evaluate(() =>
        window.Module.ccall('lanerush_button_center', 'string', ['string'], ['PlayBtn'])));
      const at = await toPage(page, play.x, play.y);
      await page.touchscreen.tap(at.x, at.y);
      await waitInPage(page, () => JSON.parse(
        window.Module.ccall('lanerush_status', 'string', [], [])).state === 'Playing',
      undefined, 'the Playing state', 10000);
    });

    await t.test('a held touch on the left half steers left, whatever a second finger does', async () => {
      const before = await status(page);
      const box = await page.$eval('#canvas', (c) => {
        const r = c.getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      });
      const left = { x: box.x + box.w * 0.2, y: box.y + box.h * 0.6, id: 1 };
      const right = { x: box.x + box.w * 0.8, y: box.y + box.h * 0.6, id: 2 };
      const cdp = await page.createCDPSession();
      const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
      await touch('touchStart', [left]);
      const turned = await waitInPage(page, () => {
        const s = JSON.parse(window.Module.ccall('lanerush_status', 'string', [], []));
        return s.playerYaw < -5 ? s : false;
      }, undefined, 'the car to turn left', 10000);
      // A second finger on the right half does not take over: the first touch steers.
      await touch('touchStart', [left, right]);
      await new Promise((resolve) => setTimeout(resolve, 500));
      const held = await status(page);
      await touch('touchEnd', [left]);
      await touch('touchEnd', []);
      await cdp.detach();
      assert.ok(turned.playerYaw < 0, `yaw ${turned.playerYaw} turns left`);
      assert.ok(held.playerYaw < 0, `yaw ${held.playerYaw} still left with a second finger down`);
      assert.ok(held.playerX < before.playerX, `x ${before.playerX} -> ${held.playerX} moves left`);
    });

    await t.test('a screenshot shows the road, not a blank canvas', async () => {
      const png = await page.screenshot({ type: 'png' });
      writeFileSync(path.join(outDir, 'playing.png'), png);
      const look = await page.evaluate(async (base64) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.width;
        c.height = image.height;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const { data } = g.getImageData(0, 0, c.width, c.height);
        const colours = new Map();
        let grey = 0;
        let lowerHalf = 0;
        for (let i = 0; i < data.length; i += 4) {
          const [r, gr, b] = [data[i], data[i + 1], data[i + 2]];
          const key = (r >> 4) << 8 | (gr >> 4) << 4 | (b >> 4);
          colours.set(key, (colours.get(key) || 0) + 1);
          if (i / 4 >= (c.width * c.height) / 2) {
            lowerHalf++;
            // Asphalt: an unsaturated mid grey.
            if (Math.max(r, gr, b) - Math.min(r, gr, b) < 24 && r > 40 && r < 190) grey++;
          }
        }
        const most = Math.max(...colours.values());
        return { colours: colours.size, dominant: most / (data.length / 4), road: grey / lowerHalf };
      }, png.toString('base64'));
      assert.ok(look.colours > 40, `only ${look.colours} colours: a blank or flat picture`);
      assert.ok(look.dominant < 0.7, `one colour covers ${(look.dominant * 100).toFixed(0)}%`);
      assert.ok(look.road > 0.05, `road-grey covers only ${(look.road * 100).toFixed(1)}% below the middle`);
    });

    if (wantFigures) {
      await t.test('frame time in play (requestAnimationFrame deltas)', async () => {
        figures.frameMs = await page.evaluate(() => new Promise((resolve) => {
          const deltas = [];
          let last = 0;
          function step(now) {
            if (last) deltas.push(now - last);
            last = now;
            if (deltas.length < 1000) requestAnimationFrame(step);
            else {
              deltas.sort((a, b) => a - b);
              const q = (p) => deltas[Math.min(deltas.length - 1, Math.floor(p * deltas.length))];
              resolve({ p50: q(0.5), p99: q(0.99), max: deltas[deltas.length - 1] });
            }
          }
          requestAnimationFrame(step);
        }));
      });
    }

    await t.test('the best score survives a page reload', async () => {
      const best = await waitInPage(page, () => {
        const s = JSON.parse(window.Module.ccall('lanerush_status', 'string', [], []));
        return s.bestScore >= 2 ? s.bestScore : false;
      }, undefined, 'a best score of 2 seconds', 20000);
      // The store writes at every change; wait until a copy to IndexedDB has finished after it.
      // The run goes on meanwhile (the best may tick once more before the reload, and that
      // write may or may not be copied in time), so the best read back is at least the one
      // read before the copy started.
      const saved = (await status(page)).bestScore;
      await page.evaluate(() => new Promise((resolve) => {
        window.Module.onPersisted = resolve;
        window.Module.lanerushPersist();
      }));
      assert.ok(saved >= best);
      await page.reload({ waitUntil: 'load' });
      await firstFrame();
      const after = await status(page);
      assert.ok(after.bestScore >= saved,
        `best score read back after the reload: ${after.bestScore}, saved ${saved}`);
      assert.equal(after.state, 'Prepare');
    });

    await t.test('no console error was printed', () => {
      assert.deepEqual(consoleErrors, []);
    });
  } finally {
    await chromium.close();
    server.close();
    if (figures.firstFrameMs !== undefined) {
      console.log(`figures: page load to first frame ${figures.firstFrameMs.toFixed(0)} ms`);
    }
    if (figures.frameMs) {
      const f = figures.frameMs;
      console.log(`figures: frame time in play p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms, max ${f.max.toFixed(2)} ms (1,000 rAF deltas)`);
    }
  }
});
