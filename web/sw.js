// The offline cache. The large files are named by their contents (web/package-site.mjs writes
// the lists and this version in), so a name never changes meaning:
// - on install the small page files are fetched; a file named by contents that an older
//   version's cache holds is copied from there, and only on an update are the others fetched;
// - on a first visit the page fetches the large files itself, through this worker, which keeps
//   each response as it passes: every file travels once;
// - requests are answered from the cache first, and the network is asked only for the rest.
const VERSION = '@VERSION@';
const PAGE_FILES = @PAGE_FILES@;
const NAMED_FILES = @NAMED_FILES@;
const CACHE = 'football-' + VERSION;
const KEPT = new Set([...PAGE_FILES, ...NAMED_FILES].map((f) => new URL(f, self.registration.scope).href));

async function fill() {
  const cache = await caches.open(CACHE);
  const older = (await caches.keys()).filter((n) => n.startsWith('football-') && n !== CACHE);
  await cache.addAll(PAGE_FILES.map((f) => new Request(f, {cache: 'reload'})));
  if (!older.length) return;
  await Promise.all(NAMED_FILES.map(async (f) => {
    if (await cache.match(f)) return;
    for (const name of older) {
      const hit = await (await caches.open(name)).match(f);
      if (hit) return cache.put(f, hit);
    }
    return cache.add(f);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('football-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

async function answer(event) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(event.request, {ignoreSearch: true});
  if (hit) return hit;
  const response = await fetch(event.request);
  const url = new URL(event.request.url);
  url.search = '';
  // Kept while the page reads its own copy, so the page sees its bytes arrive as they come.
  if (response.ok && KEPT.has(url.href)) event.waitUntil(cache.put(url.href, response.clone()));
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event));
});
