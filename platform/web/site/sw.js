// The page's offline copy: the site's files under this version's cache,
// from the network first, so that a start while online runs what the server
// has now, and from the cache when the network is gone. A page already
// running keeps what it loaded: a new version is taken only at a start.
const version = '@VERSION@';
const cacheName = `vextron-${version}`;
const files = ['./', 'index.html', 'vextron.js', 'vextron.wasm', 'manifest.webmanifest',
               'icon-32.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
               'icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

// The older versions' caches go once this one serves.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('vextron-') &&
                                                        name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() => caches.open(cacheName)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((cached) => cached || Response.error())));
});
