// Lays out the browser build's site: the page, manifest, icons and navigation library beside
// the compiled game, the service worker with the list of every file and a version made from
// their contents, and a gzip copy of each file for servers that send it compressed. Prints the
// download size, as sent uncompressed and with gzip.
//   node web/package-site.mjs SOURCE_DIR SITE_DIR
import {createHash} from 'node:crypto';
import {copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, unlinkSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync, gzipSync} from 'node:zlib';

const [source, site] = process.argv.slice(2);
if (!source || !site) {
  console.error('usage: node web/package-site.mjs SOURCE_DIR SITE_DIR');
  process.exit(2);
}
const web = join(source, 'web');
for (const f of ['football.js', 'football.wasm', 'football.data']) {
  if (!existsSync(join(site, f))) {
    console.error(`package-site: ${join(site, f)} is missing: build the football target first`);
    process.exit(1);
  }
}

for (const f of ['index.html', 'manifest.webmanifest', 'icon.svg']) copyFileSync(join(web, f), join(site, f));
const recast = join(web, 'node_modules', '@recast-navigation');
const library = {
  'core.mjs': join(recast, 'core', 'dist', 'index.mjs'),
  'generators.mjs': join(recast, 'generators', 'dist', 'index.mjs'),
  'recast-navigation.wasm.js': join(recast, 'wasm', 'dist', 'recast-navigation.wasm.js'),
  'recast-navigation.wasm.wasm': join(recast, 'wasm', 'dist', 'recast-navigation.wasm.wasm'),
};
mkdirSync(join(site, 'recast'), {recursive: true});
for (const [name, from] of Object.entries(library)) {
  if (!existsSync(from)) {
    console.error(`package-site: ${from} is missing: run npm install in ${web}`);
    process.exit(1);
  }
  copyFileSync(from, join(site, 'recast', name));
}

// The app icons as PNG: the pitch-green square with the centre circle, drawn here.
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4), crc = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
function icon(size) {
  const rows = [];
  const c = size / 2;
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const d = Math.hypot(x + 0.5 - c, y + 0.5 - c);
      const line = Math.abs(x + 0.5 - c) < size * 0.01 || Math.abs(d - size * 0.2) < size * 0.012 || d < size * 0.06;
      const rgb = line ? [255, 255, 255] : [47, 143, 58];
      row.set(rgb, 1 + x * 3);
    }
    rows.push(row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}
for (const size of [192, 512]) writeFileSync(join(site, `icon-${size}.png`), icon(size));

// Every file of the site, for the offline cache.
function walk(dir, prefix = '') {
  let out = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) out = out.concat(walk(path, prefix + name + '/'));
    else if (!name.endsWith('.gz') && name !== 'sw.js') out.push(prefix + name);
  }
  return out;
}
for (const name of readdirSync(site)) if (name.endsWith('.gz')) unlinkSync(join(site, name));
const files = walk(site);
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(web, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(site, 'sw.js'), worker);
files.push('sw.js');

let raw = 0, zipped = 0;
for (const f of files) {
  const data = readFileSync(join(site, f));
  const gz = gzipSync(data, {level: 9});
  raw += data.length;
  if (gz.length < data.length * 0.95) {
    writeFileSync(join(site, f + '.gz'), gz);
    zipped += gz.length;
  } else {
    zipped += data.length;
  }
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`web site: ${site}: ${files.length} files, download ${mb(zipped)} with gzip (${mb(raw)} uncompressed), version ${version}`);
