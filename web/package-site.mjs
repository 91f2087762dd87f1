// Lays out the browser build's site: the page, manifest and icons under their plain names, and
// the compiled game, its sound mixer, its data package and the navigation library under names made from their
// contents (an update fetches only what changed); the page and the service worker get the
// lists of both written in, with a version made from every file's contents; a gzip copy of each
// file goes beside it for servers that send it compressed. Prints the download size, as sent
// uncompressed and with gzip.
//   node web/package-site.mjs SOURCE_DIR GAME_DIR SITE_DIR
import {createHash} from 'node:crypto';
import {copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {basename, join} from 'node:path';
import {deflateSync, gzipSync} from 'node:zlib';

const [source, game, site] = process.argv.slice(2);
if (!source || !game || !site) {
  console.error('usage: node web/package-site.mjs SOURCE_DIR GAME_DIR SITE_DIR');
  process.exit(2);
}
const web = join(source, 'web');
const recast = join(web, 'node_modules', '@recast-navigation');
// The files named by their contents: plain name, where it comes from, its folder on the site.
const named = [
  ['football.js', join(game, 'football.js'), ''],
  ['football.wasm', join(game, 'football.wasm'), ''],
  ['football.data', join(game, 'football.data'), ''],
  ['mixer.wasm', join(game, 'mixer.wasm'), ''],
  ['core.mjs', join(recast, 'core', 'dist', 'index.mjs'), 'recast/'],
  ['generators.mjs', join(recast, 'generators', 'dist', 'index.mjs'), 'recast/'],
  ['recast-navigation.wasm.js', join(recast, 'wasm', 'dist', 'recast-navigation.wasm.js'), 'recast/'],
  ['recast-navigation.wasm.wasm', join(recast, 'wasm', 'dist', 'recast-navigation.wasm.wasm'), 'recast/'],
];
for (const [name, from] of named) {
  if (!existsSync(from)) {
    console.error(`package-site: ${from} is missing: ${name.startsWith('football') || name.startsWith('mixer') ? 'build the football and mixer targets first' : 'run npm install in ' + web}`);
    process.exit(1);
  }
}
rmSync(site, {recursive: true, force: true});
mkdirSync(join(site, 'recast'), {recursive: true});

const digest = (data) => createHash('sha256').update(data).digest('hex');
const files = {};  // plain name -> {url, size}
for (const [name, from, folder] of named) {
  const data = readFileSync(from);
  const dot = name.lastIndexOf('.');
  const url = `${folder}${name.slice(0, dot)}.${digest(data).slice(0, 12)}${name.slice(dot)}`;
  writeFileSync(join(site, url), data);
  files[name] = {url, size: data.length};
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

// The page with the file lists written in; the navigation library's modules find each other
// through its import map.
const importMap = {imports: {
  '@recast-navigation/core': './' + files['core.mjs'].url,
  '@recast-navigation/generators': './' + files['generators.mjs'].url,
  '@recast-navigation/wasm': './' + files['recast-navigation.wasm.js'].url,
}};
writeFileSync(join(site, 'index.html'), readFileSync(join(web, 'index.html'), 'utf8')
  .replace('@IMPORTMAP@', JSON.stringify(importMap, null, 1))
  .replace('@FILES@', JSON.stringify(files)));
for (const f of ['manifest.webmanifest', 'icon.svg']) copyFileSync(join(web, f), join(site, f));

const pageFiles = ['index.html', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const namedFiles = Object.values(files).map((f) => f.url);
const version = createHash('sha256');
for (const f of [...pageFiles, ...namedFiles]) version.update(f).update(readFileSync(join(site, f)));
const worker = readFileSync(join(web, 'sw.js'), 'utf8')
  .replace('@VERSION@', version.digest('hex').slice(0, 16))
  .replace('@PAGE_FILES@', JSON.stringify(['./', ...pageFiles]))
  .replace('@NAMED_FILES@', JSON.stringify(namedFiles));
writeFileSync(join(site, 'sw.js'), worker);

let raw = 0, zipped = 0;
const all = [...pageFiles, ...namedFiles, 'sw.js'];
for (const f of all) {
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
console.log(`web site: ${site}: ${all.length} files, download ${mb(zipped)} with gzip (${mb(raw)} uncompressed), ` +
            `game ${basename(files['football.wasm'].url)}`);
