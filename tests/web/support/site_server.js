// Serves the built site (or a copy of it) on 127.0.0.1 for one test file, and notes every path
// asked for. The site answers in any folder named visit and a number (/visit3/torvelik.js is
// /torvelik.js), so that each page can visit it as for the first time: a service worker or a
// cached file of one folder never serves another. The paths noted, `failing` and `holdBack` leave
// the folder out. A path in `failing` is not served: its connection is dropped, as a failed
// network drops it.

const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

const siteDir = process.env.TORVELIK_SITE ?? path.resolve(__dirname, "../../../build-web/site");

// The path of `pathname` in the site, without the visit's folder.
const sitePath = (pathname) => pathname.replace(/^\/visit\d+(?=\/)/, "");

// `dir` is the folder to serve, `headers` go with every answer; with `gzip`, files go compressed
// to a browser that takes them so, as most web hosts send them.
async function startSite({ dir = siteDir, headers = {}, gzip = false } = {}) {
  if (!fs.existsSync(path.join(dir, "index.html")))
    throw new Error(`no site in ${dir}: run make web first`);
  const served = [];
  const failing = new Set();
  const held = new Map();
  const server = http.createServer(async (request, response) => {
    const name = sitePath(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = path.join(dir, name === "/" ? "index.html" : name);
    served.push(name);
    await held.get(name);
    if (failing.has(name)) {
      request.socket.destroy();
      return;
    }
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const type = { "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream" };
    if (gzip && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      response.writeHead(200, { ...headers, ...type, "Content-Encoding": "gzip" });
      fs.createReadStream(file).pipe(zlib.createGzip()).pipe(response);
    } else {
      response.writeHead(200, { ...headers, ...type });
      fs.createReadStream(file).pipe(response);
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  // Closing ends the connections the browser keeps open too: the site is gone, as offline.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  // Answers for the path `name` wait until the returned function is called: a slow file.
  const holdBack = (name) => {
    let release;
    held.set(name, new Promise((resolve) => { release = resolve; }));
    return () => {
      held.delete(name);
      release();
    };
  };
  return { origin, served, failing, siteDir: dir, close, holdBack };
}

module.exports = { startSite, siteDir, sitePath };
