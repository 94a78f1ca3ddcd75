// The site's service worker: keeps a copy of each build, so that the game plays offline after one
// visit, and gives every page the files of the build it belongs to. A page asks for its files
// with "?v=" and its build's version; the page itself is fetched from the network first, so that
// a new build reaches the next visit, and comes from the newest copy when the network fails.
// finish_site.py fills in the build's version and files.

const kVersion = "@VERSION@";
const kFiles = @FILES@;
const kCachePrefix = "torvelik-";
const kCache = kCachePrefix + kVersion;

// The site may sit in a folder of its host: addresses are relative to this worker's.
const siteUrl = (file) => new URL(file, self.registration.scope).href;
const kPage = siteUrl("index.html");
const kFileUrls = new Set(kFiles.map(siteUrl));

self.addEventListener("install", (event) => {
  event.waitUntil(keepBuild());
});

async function keepBuild() {
  const responses = await Promise.all(kFiles.map(async (file) => {
    const response = await fetch(`${siteUrl(file)}?v=${kVersion}`, { cache: "no-cache" });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return [siteUrl(file), response];
  }));
  // The page's address names no build: one of another build means the host changed meanwhile.
  const page = responses.find(([url]) => url === kPage)[1];
  if (!(await page.clone().text()).includes(`?v=${kVersion}"`)) throw new Error("index.html of another build");
  try {
    const cache = await caches.open(kCache);
    // The page last: a copy that holds it holds every file.
    for (const [url, response] of responses) if (url !== kPage) await cache.put(url, response);
    await cache.put(kPage, page);
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

// Older builds go once this one serves; newer ones (made while this one waited) stay.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith(kCachePrefix));
    const own = names.indexOf(kCache);
    await Promise.all(names.slice(0, Math.max(own, 0)).map((name) => caches.delete(name)));
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const address = url.origin + url.pathname;
  if (request.mode === "navigate") {
    if (address === kPage || address === self.registration.scope) event.respondWith(openPage(request));
  } else if (kFileUrls.has(address)) {
    event.respondWith(file(request, address, url.searchParams.get("v") ?? kVersion));
  }
});

async function openPage(request) {
  let response = null;
  try {
    response = await fetch(new Request(request, { cache: "no-cache" }));
    if (response.ok || response.type === "opaqueredirect") return response;
  } catch {
    // Offline: the copy below.
  }
  // Cache names come in the order they were made.
  const names = (await caches.keys()).filter((name) => name.startsWith(kCachePrefix)).reverse();
  for (const cacheName of names) {
    const copy = await caches.match(kPage, { cacheName });
    if (copy) return copy;
  }
  return response ?? Response.error();
}

// A file of the build `version` from its copy, or from the network while there is none.
async function file(request, address, version) {
  return (await caches.match(address, { cacheName: kCachePrefix + version })) ?? fetch(request);
}
