// Serves the built site on 127.0.0.1 for one test file, and notes every path asked for. A path
// in `failing` is not served: its connection is dropped, as a failed network drops it.

const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
};

const siteDir = process.env.TORVELIK_SITE ?? path.resolve(__dirname, "../../../build-web/site");

async function startSite() {
  if (!fs.existsSync(path.join(siteDir, "index.html")))
    throw new Error(`no site in ${siteDir}: run make web first`);
  const served = [];
  const failing = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(siteDir, name === "/" ? "index.html" : name);
    served.push(name);
    if (failing.has(name)) {
      request.socket.destroy();
      return;
    }
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { origin, served, failing, siteDir, close };
}

module.exports = { startSite, siteDir };
