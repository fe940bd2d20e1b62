// A plain static web host on the loopback address, for the browser tests
// that need the page served: the files of a folder as they are, with their
// types and whatever headers the test asks for (a host that lets browsers
// cache files for a while, say), and a record of every file it sent.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };

// served: one { name, bytes } a request, in order (bytes 0 for a miss).
export async function serve(folder, headers = {}) {
  const host = { folder: path.resolve(folder), served: [], open: true };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(host.folder, name);
    if (!file.startsWith(host.folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      host.served.push({ name, bytes: 0 });
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    host.served.push({ name, bytes: body.length });
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', ...headers });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  host.base = `http://127.0.0.1:${server.address().port}/`;
  host.names = () => host.served.map((s) => s.name);
  host.close = () => new Promise((resolve) => {
    if (!host.open) return resolve();
    host.open = false;
    server.closeAllConnections();
    server.close(resolve);
  });
  return host;
}
