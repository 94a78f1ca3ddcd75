// Reads the PNG files that browsers write for screenshots: 8 bits a channel, grey, RGB or RGBA,
// not interlaced. Out comes RGBA, 4 bytes a pixel, rows top to bottom.

const zlib = require("node:zlib");

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const kChannels = { 0: 1, 2: 3, 4: 2, 6: 4 };

function decodePng(file) {
  const png = Buffer.from(file);
  if (!png.subarray(0, 8).equals(kSignature)) throw new Error("not a PNG file");
  let header;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = {
        width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
        interlace: body[12],
      };
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const channels = kChannels[header?.colour];
  if (!header || header.depth !== 8 || !channels || header.interlace !== 0)
    throw new Error(`a PNG file of a kind no browser writes for a screenshot: ${JSON.stringify(header)}`);
  const { width, height } = header;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) unfilter(raw, y * (stride + 1), rows, y * stride, stride, channels);
  if (channels === 4) return { width, height, data: rows };
  const out = Buffer.alloc(width * height * 4);
  for (let i = 0, from = 0, to = 0; i < width * height; ++i, from += channels, to += 4) {
    const grey = channels < 3;
    out[to] = rows[from];
    out[to + 1] = rows[grey ? from : from + 1];
    out[to + 2] = rows[grey ? from : from + 2];
    out[to + 3] = channels === 2 ? rows[from + 1] : 255;
  }
  return { width, height, data: out };
}

// Undoes the filter of the row at raw[from] (its first byte names the filter) into out[to].
function unfilter(raw, from, out, to, stride, bpp) {
  const filter = raw[from];
  for (let x = 0; x < stride; ++x) {
    const value = raw[from + 1 + x];
    const left = x >= bpp ? out[to + x - bpp] : 0;
    const up = to >= stride ? out[to - stride + x] : 0;
    const upLeft = x >= bpp && to >= stride ? out[to - stride + x - bpp] : 0;
    let predicted;
    switch (filter) {
      case 0: predicted = 0; break;
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) >> 1; break;
      case 4: predicted = paeth(left, up, upLeft); break;
      default: throw new Error(`PNG row filter ${filter}`);
    }
    out[to + x] = (value + predicted) & 0xff;
  }
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

module.exports = { decodePng };
