// What only Chromium can be asked, through the DevTools protocol; page.lacks("cdp") says where
// it cannot.

// Why Chromium would not offer to install the page as an app; empty when it would.
async function installabilityErrors(page) {
  page.need("cdp");
  const session = await page.puppeteer.createCDPSession();
  try {
    const { installabilityErrors: errors } = await session.send("Page.getInstallabilityErrors");
    return errors.map((error) => error.errorId);
  } finally {
    await session.detach();
  }
}

// A slow network for the page from now on: `kbitPerSecond` both ways and `latencyMs` for every
// request.
async function throttleNetwork(page, { kbitPerSecond, latencyMs }) {
  page.need("cdp");
  const session = await page.puppeteer.createCDPSession();
  const bytesPerSecond = (kbitPerSecond * 1000) / 8;
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: latencyMs, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
  });
}

module.exports = { installabilityErrors, throttleNetwork };
