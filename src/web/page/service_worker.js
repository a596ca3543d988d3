// The page's own files, kept so that the page installs and starts with no network. The build
// writes the files and their digest in: a new version of any of them is a new cache, which the
// next visit takes, dropping the old one.
const kCache = "orvane-@digest@";
const kFiles = [@files@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith("orvane-") && name !== kCache)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page's files from the cache, the folder's address as its index.html; everything else
// (a visitor's picture from elsewhere) from the network as without the worker.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const folder = new URL(self.registration.scope);
  if (request.method !== "GET" || url.origin !== folder.origin ||
      !url.pathname.startsWith(folder.pathname)) {
    return;
  }
  const name = url.pathname.slice(folder.pathname.length) || "index.html";
  if (!kFiles.includes(name)) return;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(name))
    .then((kept) => kept || fetch(request)));
});
