// A plain static server for the browser build: files from one folder, sent gzip-compressed
// when the browser accepts it and a .gz copy lies beside the file. The browser test uses it as
// a module, to count what a visit fetches.
//   node web/serve.mjs SITE_DIR [PORT]
import {createReadStream, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {networkInterfaces} from 'node:os';
import {extname, join, normalize, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

// The server of the folder `site.root` (it may be pointed elsewhere while running); it counts
// the bytes it sends in `site.bytesSent` and the paths asked for in `site.requests`.
export function siteServer(root) {
  const site = {root, bytesSent: 0, requests: []};
  site.server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(site.root, path));
    if (!file.startsWith(normalize(site.root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found\n');
      return;
    }
    // The page and the worker are asked again on every visit; the rest is named by its contents.
    const headers = {'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache'};
    let body = file;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '') && existsSync(file + '.gz')) {
      body = file + '.gz';
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = statSync(body).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    site.requests.push(path);
    site.bytesSent += headers['Content-Length'];
    createReadStream(body).pipe(res);
  });
  return site;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, portArg] = process.argv.slice(2);
  if (!root || !existsSync(join(root, 'index.html'))) {
    console.error(`serve: ${root ?? '(no folder)'} holds no index.html: build it with scripts/web.sh --no-serve`);
    process.exit(2);
  }
  const {server} = siteServer(root);
  server.listen(Number(portArg ?? 8080), '0.0.0.0', () => {
    const actual = server.address().port;
    console.log(`serving ${root}`);
    console.log(`  on this machine:  http://localhost:${actual}/`);
    for (const list of Object.values(networkInterfaces()))
      for (const a of list ?? []) if (a.family === 'IPv4' && !a.internal) console.log(`  on the same network: http://${a.address}:${actual}/`);
    console.log('(a phone needs https or localhost for the offline cache and fullscreen; Ctrl+C stops)');
  });
}
