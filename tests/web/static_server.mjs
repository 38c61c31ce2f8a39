// A static file server for the browser build, on 127.0.0.1 only. Used by the browser test
// (startServer) and by `scripts/web --serve` (run as a program: node static_server.mjs DIR PORT).

import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

/// Serves `root` on 127.0.0.1:`port` (0 picks a free port). `routes` maps a path to a handler
/// (request, response) that answers it instead of a file. Resolves to the http.Server once it
/// listens; server.address().port tells the port.
export function startServer(root, port = 0, routes = {}) {
  const base = path.resolve(root);
  const server = http.createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://127.0.0.1');
      if (Object.hasOwn(routes, url.pathname)) return await routes[url.pathname](request, response);
      let relative = decodeURIComponent(url.pathname);
      if (relative.endsWith('/')) relative += 'index.html';
      const file = path.resolve(base, '.' + path.posix.normalize(relative));
      // Only files inside the site, never a path that climbs out of it.
      if (file !== base && !file.startsWith(base + path.sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      const stat = await fs.stat(file);
      if (!stat.isFile()) throw Object.assign(new Error(), { code: 'ENOENT' });
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') return response.end();
      createReadStream(file).pipe(response);
    } catch (error) {
      response.writeHead(error.code === 'ENOENT' ? 404 : 500, { 'Content-Type': 'text/plain' });
      response.end(error.code === 'ENOENT' ? 'not found\n' : 'error\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root = '.', port = '8080'] = process.argv.slice(2);
  const server = await startServer(root, Number(port));
  console.log(`serving ${path.resolve(root)} on http://127.0.0.1:${server.address().port}/`);
}
