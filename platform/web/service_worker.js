// The page's service worker: it keeps the page, its script, its wasm, the
// manifest and the icons it names, so that a player who opened the game
// once can start it again with no network. Every file comes from the cache.
// A new build has a new cache name and new file digests; the browser
// installs it the next time it is online, and it takes over once no page
// of the game is in the middle of a puzzle (a page keeps the build it
// started with: it loads nothing more), so the next start plays it.
const CACHE = 'quorvane-@VERSION@';
// Each file kept, with the SHA-256 of its bytes.
const FILES = {@FILES@};

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The browser's own copy when it is this build's (the page has just loaded
// it, so the first visit downloads each file once); anything else from the
// host past the browser's cache, where a host that lets browsers keep
// files for a while would hand over the build before. A file the host
// still has of another build (a deploy half done) fails the install, which
// the browser tries again at a later visit; only the page itself may
// differ, as some hosts rewrite pages.
async function keep(cache, name) {
  const ours = async (response) => response && response.ok && (await sha256(response.clone())) === FILES[name];
  let response = await fetch(name, { cache: 'force-cache' }).catch(() => null);
  if (!(await ours(response))) {
    response = await fetch(name, { cache: 'reload' });
    if (!response.ok || (name !== 'quorvane.html' && !(await ours(response)))) throw new Error(`${name} is not this build's`);
  }
  await cache.put(name, response);
}

// A page answers whether it is in the middle of a puzzle (or still
// starting); one that does not answer (an older build) has no game to lose.
function busy(page) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data === 'busy');
    page.postMessage('busy?', [channel.port2]);
    setTimeout(() => resolve(false), 1000);
  });
}

async function take_over_unless_busy() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  if (!(await Promise.all(pages.map(busy))).some(Boolean)) await self.skipWaiting();
}

// (A failed install leaves no half-filled cache behind.)
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(Object.keys(FILES).map((name) => keep(cache, name))))
    .catch((e) => caches.delete(CACHE).then(() => { throw e; }))
    .then(take_over_unless_busy));
});

// A page's puzzle is over: this build, waiting, may take over now.
self.addEventListener('message', (event) => {
  if (event.data === 'free') event.waitUntil(take_over_unless_busy());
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
