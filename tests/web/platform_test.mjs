// The browser build's HttpClient (over the browser's fetch) in headless chromium, against a
// server this test starts on 127.0.0.1: bodies and statuses, the body cap, the time limit,
// refused schemes, an unreachable port, cancellation and a client destroyed mid-request.
//
//   node http_client_test.mjs DIR   (DIR holds platform_page.js and .wasm)

import assert from 'node:assert/strict';
import net from 'node:net';
import path from 'node:path';
import test from 'node:test';

import { launchChromium } from './chromium.mjs';
import { startServer } from './static_server.mjs';

const dir = path.resolve(process.argv[2] || '../../build/web/game/tests');

const page = `<!doctype html><meta charset="utf-8"><title>HttpClient</title>
<script>var Module = { onRuntimeInitialized() { window.ready = true; } };</script>
<script src="platform_page.js"></script>`;

const pending = new Set();
const routes = {
  '/': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(page);
  },
  '/api/board': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/plain' });
    response.end('ann|120\nbo|95\n');
  },
  '/api/missing': (request, response) => {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    response.end('no such board');
  },
  '/api/big': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/plain' });
    response.end('x'.repeat(3000));
  },
  '/api/slow': (request, response) => {
    // Answers only after the client's limit (or never, when the server closes first).
    const timer = setTimeout(() => response.end('late'), 5000);
    pending.add(timer);
    response.on('close', () => clearTimeout(timer));
  },
};

// A loopback port with nothing listening on it.
async function closedPort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

test('the browser build\'s HTTP client and link opener', { timeout: 120000 }, async (t) => {
  const server = await startServer(dir, 0, routes);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const chromium = await launchChromium();
  try {
    const tab = await chromium.browser.newPage();
    await tab.goto(`${origin}/`, { waitUntil: 'load' });
    await tab.waitForFunction(() => window.ready === true, { timeout: 30000 });

    const call = (name, types, values, returns = 'number') =>
      tab.evaluate((n, r, ty, v) => window.Module.ccall(n, r, ty, v), name, returns, types, values);
    const get = (url) => call('page_get', ['string'], [url]);
    const result = async (id) =>
      JSON.parse(await call('page_result', ['number'], [id], 'string'));
    const settle = (id) => tab.waitForFunction((i) => JSON.parse(window.Module.ccall(
      'page_result', 'string', ['number'], [i])).done, { timeout: 15000, polling: 50 }, id)
      .then(() => result(id));

    await t.test('bodies, statuses and refused addresses', async () => {
      const unreachable = `http://127.0.0.1:${await closedPort()}/`;
      const cases = [
        { url: `${origin}/api/board`, networkError: false, httpError: false, status: 200, text: 'ann|120\nbo|95\n' },
        { url: `${origin}/api/missing`, networkError: false, httpError: true, status: 404, text: 'no such board', error: 'HTTP 404' },
        { url: unreachable, networkError: true, httpError: false, status: 0, text: '' },
        { url: 'ftp://127.0.0.1/file', networkError: true, httpError: false, status: 0, text: '' },
        { url: 'javascript:alert(1)', networkError: true, httpError: false, status: 0, text: '' },
      ];
      const ids = [];
      for (const c of cases) ids.push(await get(c.url));
      // Refused schemes fail at once, before any frame.
      assert.equal((await result(ids[3])).done, true);
      for (const [i, c] of cases.entries()) {
        const r = await settle(ids[i]);
        assert.equal(r.networkError, c.networkError, c.url);
        assert.equal(r.httpError, c.httpError, c.url);
        assert.equal(r.status, c.status, c.url);
        assert.equal(r.text, c.text, c.url);
        if (c.error) assert.equal(r.error, c.error, c.url);
        if (c.networkError) assert.notEqual(r.error, '', c.url);
      }
    });

    await t.test('a body over the cap fails as a network error', async () => {
      await call('page_client', ['number', 'number'], [10000, 1000], null);
      const r = await settle(await get(`${origin}/api/big`));
      assert.equal(r.networkError, true);
      assert.equal(r.text, '');
      assert.match(r.error, /larger than 1000 bytes/);
    });

    await t.test('a request past the time limit fails as a network error', async () => {
      await call('page_client', ['number', 'number'], [500, 1 << 20], null);
      const started = Date.now();
      const r = await settle(await get(`${origin}/api/slow`));
      assert.equal(r.networkError, true);
      assert.ok(Date.now() - started < 4000, 'gave up well before the server answered');
    });

    await t.test('cancelling, and destroying the client, end running requests', async () => {
      await call('page_client', ['number', 'number'], [20000, 1 << 20], null);
      const cancelled = await get(`${origin}/api/slow`);
      const dropped = await get(`${origin}/api/slow`);
      await call('page_cancel', ['number'], [cancelled], null);
      let r = await result(cancelled);
      assert.deepEqual([r.done, r.networkError, r.error], [true, true, 'cancelled']);
      await call('page_drop_client', [], [], null);
      r = await result(dropped);
      assert.deepEqual([r.done, r.networkError], [true, true]);
      assert.match(r.error, /shut down/);
      // The page is still healthy: a new client works.
      await call('page_client', ['number', 'number'], [20000, 1 << 20], null);
      assert.equal((await settle(await get(`${origin}/api/board`))).status, 200);
    });

    await t.test('links open in a new tab that cannot reach the game; other schemes are refused', async () => {
      const open = (url) => call('page_open_url', ['string'], [url]);
      for (const url of ['javascript:alert(1)', 'file:///etc/passwd', `${origin}/\nx`]) {
        assert.equal(await open(url), 0, url);
      }
      const opened = chromium.browser.waitForTarget((t) => t.url() === `${origin}/api/board?shared`,
        { timeout: 10000 });
      assert.equal(await open(`${origin}/api/board?shared`), 1);
      const other = await (await opened).page();
      assert.equal(await other.evaluate(() => window.opener), null);
      await other.close();
    });
  } finally {
    await chromium.close();
    for (const timer of pending) clearTimeout(timer);
    server.closeAllConnections?.();
    server.close();
  }
});
