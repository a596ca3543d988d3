// The page's own files, kept so that the page installs and starts with no network. The build
// writes the files and their digest in: a new version of any of them is a new worker with a new
// cache. The new worker takes its files from the server itself, never from the browser's HTTP
// cache (which may hold the old ones as fresh for days), and takes over at once: the next load
// is the new version. A page already open keeps the files of the version it was loaded as, so
// that no page is one version with the files of another; an old version's cache goes once no
// open page was loaded from it.
const kCache = "orvane-@digest@";
const kFiles = [@files@];
// Which version's cache each open page was loaded from: an entry per page, under pages/ID.
const kPages = "orvane-pages";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim().then(() => forgetUnused()));
});

// The page's files; the folder's address is its index.html. Everything else (a visitor's
// picture from elsewhere) from the network as without the worker.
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
  if (request.mode === "navigate") {
    // A page loaded now is this version, and so is every file it asks for from now on.
    const page = event.resultingClientId;
    const noted = page ? note(page, kCache) : Promise.resolve();
    event.waitUntil(noted.then(() => forgetUnused(page)));
    event.respondWith(noted.then(() => kept(name, kCache)).then((file) => file || fetch(request)));
    return;
  }
  event.respondWith(versionOf(event.clientId)
    .then((version) => kept(name, version))
    .then((file) => file || fetch(request)));
});

function kept(name, version) {
  return caches.match(new URL(name, self.registration.scope).href, { cacheName: version })
    .then((file) => file || (version !== kCache ? kept(name, kCache) : undefined));
}

function pageKey(id) {
  return new URL("pages/" + encodeURIComponent(id), self.registration.scope).href;
}

function note(page, version) {
  return caches.open(kPages)
    .then((pages) => pages.put(pageKey(page), new Response(version)))
    .catch(() => {});
}

// The cache of the version the page was loaded as; this version's for a page it does not know.
function versionOf(page) {
  if (!page) return Promise.resolve(kCache);
  return caches.match(pageKey(page), { cacheName: kPages })
    .then((entry) => entry ? entry.text() : kCache, () => kCache);
}

// Drops the entries of pages that are gone, and every other version's cache that no open page
// was loaded from; loading is a page still on its way, not yet among the open ones.
async function forgetUnused(loading) {
  try {
    const open = await self.clients.matchAll({ includeUncontrolled: true, type: "window" });
    const pages = await caches.open(kPages);
    const used = new Set([kCache]);
    const living = new Set(open.map((client) => pageKey(client.id)));
    if (loading) living.add(pageKey(loading));
    for (const entry of await pages.keys()) {
      if (living.has(entry.url)) {
        const version = await pages.match(entry).then((answer) => answer.text());
        used.add(version);
      } else {
        await pages.delete(entry);
      }
    }
    const names = await caches.keys();
    await Promise.all(names
      .filter((name) => name.startsWith("orvane-") && name !== kPages && !used.has(name))
      .map((name) => caches.delete(name)));
  } catch {
    // Left for the next load to tidy.
  }
}
