// The page's service worker: it keeps the page, its script, its wasm, the
// manifest and the icons, so that a player who opened the game once can
// start it again with no network. Every file comes from the cache; a new
// build has a new cache name, so the browser installs the new files the
// next time it is online and the old cache is dropped.
const CACHE = 'quorvane-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quorvane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// "?seed=N" and the like are the page's own: the cached page serves them all.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
