// The one HTTP proxy a test browser is given. It refuses and notes every request beyond
// 127.0.0.1, so that no test reaches the network and a page or browser that tries is seen.
// Requests to 127.0.0.1 reach it only from WebKit, which has no other way to run a script before
// the page's own: it passes them on and puts `prelude` at the top of every HTML page. Services of
// a browser that cannot be turned off are pointed at the guard itself, and find nothing there.

const http = require("node:http");

const isLoopback = (host) => host === "127.0.0.1" || host === "localhost" || host === "[::1]";

async function startNetworkGuard() {
  const guard = {
    outside: [],
    // Script text for the next HTML page; WebKit's driver sets it before each navigation.
    prelude: "",
  };
  const server = http.createServer((request, response) => {
    if (request.url.startsWith("/")) {
      response.writeHead(404).end();
      return;
    }
    let target;
    try {
      target = new URL(request.url);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (!isLoopback(target.hostname)) {
      guard.outside.push(request.url);
      request.socket.destroy();
      return;
    }
    const headers = { ...request.headers };
    delete headers["proxy-connection"];
    // An HTML page must come whole and uncompressed to take the prelude.
    delete headers["accept-encoding"];
    const upstream = http.request({
      host: target.hostname, port: target.port, path: target.pathname + target.search,
      method: request.method, headers,
    }, (answer) => {
      const html = /^text\/html/.test(answer.headers["content-type"] ?? "");
      if (!html || !guard.prelude) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const chunks = [];
      answer.on("data", (chunk) => chunks.push(chunk));
      answer.on("end", () => {
        const body = withPrelude(Buffer.concat(chunks).toString("utf8"), guard.prelude);
        // Kept out of the cache, where another page with another prelude would find it.
        const out = { ...answer.headers, "content-length": Buffer.byteLength(body), "cache-control": "no-store" };
        delete out["transfer-encoding"];
        response.writeHead(answer.statusCode, out).end(body);
      });
    });
    // A request the site drops is dropped here too, so that the browser sees the same failure.
    upstream.on("error", () => request.socket.destroy());
    request.pipe(upstream);
  });
  // HTTPS and WebSockets to anywhere ask for a tunnel; none is given.
  server.on("connect", (request, socket) => {
    guard.outside.push(request.url);
    socket.destroy();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  guard.url = `http://127.0.0.1:${server.address().port}`;
  guard.close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return guard;
}

// The page with `script` as its first script, before any of its own.
function withPrelude(html, script) {
  const tag = `<script>${script.replace(/<\/script/gi, "<\\/script")}</script>`;
  const head = /<head(\s[^>]*)?>/i.exec(html);
  if (head) return html.slice(0, head.index + head[0].length) + tag + html.slice(head.index + head[0].length);
  const doctype = /^\s*<!doctype[^>]*>/i.exec(html);
  const at = doctype ? doctype[0].length : 0;
  return html.slice(0, at) + tag + html.slice(at);
}

module.exports = { startNetworkGuard };
