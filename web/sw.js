// The offline cache: on install every file of the game is stored under this version's name;
// requests are answered from the cache first, and the network is asked only for what is not
// there. A new build has a new file list and version (written in by web/package-site.mjs), so
// its worker stores the new files and drops the old version's cache.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'football-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('football-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
