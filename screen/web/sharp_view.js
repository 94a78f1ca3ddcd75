// The 720x400 text-mode picture shown in the 4:3 shape of a VGA monitor, as large as the element
// around it allows, with every VGA pixel the same size. Each device pixel takes the colours of the
// VGA pixels it covers, weighted by how much of it each covers: a VGA pixel gets its exact share
// of device pixels, whole ones inside and at most one mixed pixel at each edge, whatever the size
// and device pixel ratio. Nearest-neighbour scaling would make some VGA pixels a device pixel
// wider than others, and smoothing alone would blur every edge over two or three pixels.

// Which source pixels a target pixel covers along one axis, and with what weights (of 256).
class CoverageTable {
  static kWhole = 256;

  constructor(sourceSize, targetSize) {
    this.sourceSize = sourceSize;
    this.targetSize = targetSize;
    // Target pixel i spans [i * sourceSize, (i + 1) * sourceSize) and source pixel j spans
    // [j * targetSize, (j + 1) * targetSize): integers, so a whole cover is exact.
    this.taps = Math.ceil(sourceSize / targetSize) + 1;
    this.first = new Int32Array(targetSize);
    this.count = new Uint8Array(targetSize);
    this.weights = new Uint16Array(targetSize * this.taps);
    // For each source pixel j, the target pixels before it that lie wholly before source pixel j.
    this.wholeBefore = new Int32Array(sourceSize + 1);
    for (let j = 0; j <= sourceSize; ++j) this.wholeBefore[j] = Math.floor((j * targetSize) / sourceSize);
    for (let i = 0; i < targetSize; ++i) {
      const begin = i * sourceSize;
      const end = begin + sourceSize;
      const first = Math.floor(begin / targetSize);
      const base = i * this.taps;
      let sum = 0;
      let largest = 0;
      let count = 0;
      for (let j = first; j * targetSize < end && j < sourceSize; ++j, ++count) {
        const overlap = Math.min(end, (j + 1) * targetSize) - Math.max(begin, j * targetSize);
        const weight = Math.round((overlap * CoverageTable.kWhole) / sourceSize);
        this.weights[base + count] = weight;
        sum += weight;
        if (weight > this.weights[base + largest]) largest = count;
      }
      // Rounding must not tint a pixel: the weights add up to a whole.
      this.weights[base + largest] += CoverageTable.kWhole - sum;
      this.first[i] = first;
      this.count[i] = count;
    }
  }

  // The target pixels [begin, end) that show anything of the source pixels [from, to).
  targetRange(from, to) {
    const scale = this.targetSize / this.sourceSize;
    return {
      begin: Math.max(0, Math.floor(from * scale)),
      end: Math.min(this.targetSize, Math.ceil(to * scale)),
    };
  }

  // The mean of the `count` pixels of `pixels` from `at`, weighed as for target pixel `i`. Canvas
  // pixels are 0xAABBGGRR; red and blue are summed side by side in one number, green in
  // another, and as the weights add up to 256 neither sum spills into the next byte.
  mix(pixels, at, step, i) {
    const base = i * this.taps;
    let redBlue = 0x00800080;
    let green = 0x00008000;
    for (let k = 0; k < this.count[i]; ++k) {
      const pixel = pixels[at + k * step];
      const weight = this.weights[base + k];
      redBlue += (pixel & 0xff00ff) * weight;
      green += (pixel & 0xff00) * weight;
    }
    return 0xff000000 | ((redBlue >>> 8) & 0xff00ff) | ((green >>> 8) & 0xff00);
  }
}

// Whether the `length` pixels from `first` and from `second` are alike.
function sameRun(pixels, first, second, length) {
  for (let k = 0; k < length; ++k) if (pixels[first + k] !== pixels[second + k]) return false;
  return true;
}

// Two pixels mixed, the first weighing `weight` of 256; as CoverageTable.mix.
function mixTwo(first, second, weight) {
  const rest = CoverageTable.kWhole - weight;
  const redBlue = (first & 0xff00ff) * weight + (second & 0xff00ff) * rest + 0x00800080;
  const green = (first & 0xff00) * weight + (second & 0xff00) * rest + 0x00008000;
  return 0xff000000 | ((redBlue >>> 8) & 0xff00ff) | ((green >>> 8) & 0xff00);
}

class SharpView {
  // A VGA monitor shows the 720x400 text mode as a 4:3 picture.
  static kAspectWidth = 4;
  static kAspectHeight = 3;

  // `canvas` sits in the element whose size it fills; `screen` is the VgaScreen whose pixels it
  // shows.
  constructor(canvas, screen) {
    this.canvas = canvas;
    this.screen = screen;
    // Desynchronized: Chromium hands each drawn picture to the compositor as it is, rather than
    // copying the whole canvas into the page's next frame (a blink would cost a copy of millions
    // of pixels).
    this.context = canvas.getContext("2d", { alpha: false, desynchronized: true });
    this.picture = null;
    // Until the screen shows something, the canvas's own black is the picture.
    this.blank = true;
    new ResizeObserver(() => this.fit()).observe(canvas.parentElement);
    this.followPixelRatio();
  }

  // Zooming or moving the window to another monitor changes the device pixels, not the size.
  followPixelRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", () => {
      this.fit();
      this.followPixelRatio();
    }, { once: true });
  }

  // Gives the canvas the whole device pixels inside its element, as many as its backing store
  // has, so that the browser shows it pixel for pixel rather than scaling it once more.
  // (devicePixelContentBoxSize would round to the pixels the browser draws, but is missing in
  // some browsers and ignores an emulated pixel ratio.)
  fit() {
    const box = this.canvas.parentElement.getBoundingClientRect();
    const ratio = devicePixelRatio;
    // A thousandth of a pixel of slack for the rounding of the browser's layout units.
    const left = Math.ceil(box.left * ratio - 1e-3);
    const top = Math.ceil(box.top * ratio - 1e-3);
    const width = Math.max(0, Math.floor(box.right * ratio + 1e-3) - left);
    const height = Math.max(0, Math.floor(box.bottom * ratio + 1e-3) - top);
    const style = this.canvas.style;
    style.left = `${left / ratio - box.left}px`;
    style.top = `${top / ratio - box.top}px`;
    style.width = `${width / ratio}px`;
    style.height = `${height / ratio}px`;
    if (width === this.canvas.width && height === this.canvas.height && this.picture) return;
    // A new size clears the canvas to black: the bars beside the picture.
    this.canvas.width = width;
    this.canvas.height = height;
    this.picture = null;
    if (width === 0 || height === 0) return;
    let pictureWidth = width;
    let pictureHeight = Math.round((width * SharpView.kAspectHeight) / SharpView.kAspectWidth);
    if (pictureHeight > height) {
      pictureHeight = height;
      pictureWidth = Math.round((height * SharpView.kAspectWidth) / SharpView.kAspectHeight);
    }
    const image = this.context.createImageData(pictureWidth, pictureHeight);
    this.picture = {
      left: Math.floor((width - pictureWidth) / 2),
      top: Math.floor((height - pictureHeight) / 2),
      columns: new CoverageTable(VgaScreen.kWidth, pictureWidth),
      rows: new CoverageTable(VgaScreen.kHeight, pictureHeight),
      // The source rows scaled across, and the whole picture, kept between draws.
      across: new Uint32Array(VgaScreen.kHeight * pictureWidth),
      image,
      pixels: new Uint32Array(image.data.buffer),
    };
    // Every pixel of the picture is the screen's, shown or not yet: cells that never change are
    // never drawn. Until the screen shows something it is all of its first colour.
    if (this.blank) {
      this.picture.pixels.fill(this.screen.pixels[0]);
      return;
    }
    this.render([{ left: 0, top: 0, right: VgaScreen.kWidth, bottom: VgaScreen.kHeight }]);
  }

  // Draws the parts of the picture that show the screen's pixels in `areas` (right and bottom
  // exclusive), which have changed.
  draw(areas) {
    this.blank = false;
    this.render(areas);
  }

  // Scales the parts of the picture in `areas` and hands the canvas each of them: a write
  // costs what it spans, and the screen hands over few rectangles.
  render(areas) {
    if (this.picture === null) return;
    for (const rect of this.scaleAreas(areas)) this.show(rect);
  }

  // Scales the parts of the picture in `areas`; returns the rectangles of the picture drawn.
  scaleAreas(areas) {
    const picture = this.picture;
    const rects = [];
    for (const area of areas) {
      const { begin: left, end: right } = picture.columns.targetRange(area.left, area.right);
      const { begin: top, end: bottom } = picture.rows.targetRange(area.top, area.bottom);
      if (left >= right || top >= bottom) continue;
      this.scale(left, top, right, bottom);
      rects.push({ left, top, right, bottom });
    }
    return rects;
  }

  show({ left, top, right, bottom }) {
    if (this.blank) return;
    const picture = this.picture;
    this.context.putImageData(picture.image, picture.left, picture.top, left, top, right - left, bottom - top);
  }

  // Scales the picture's pixels [left, right) x [top, bottom): one pass along the rows, then one
  // down the columns. Where the pixels a target pixel covers are all alike, there is nothing to
  // mix: most of a text screen.
  scale(left, top, right, bottom) {
    const { columns, rows, across, pixels: out } = this.picture;
    const width = columns.targetSize;
    const source = this.screen.pixels;
    const { first: columnFirst, count: columnCount, weights: columnWeights, taps: columnTaps } = columns;
    const firstRow = rows.first[top];
    const endRow = rows.first[bottom - 1] + rows.count[bottom - 1];
    // Along a row, a stretch of like source pixels gives a stretch of like target pixels: all
    // but the target pixel at its end, which mixes it with the next.
    const { wholeBefore } = columns;
    const sourceEnd = columnFirst[right - 1] + columnCount[right - 1];
    const sourceBegin = columnFirst[left];
    for (let row = firstRow; row < endRow; ++row) {
      const from = row * VgaScreen.kWidth;
      const to = row * width;
      // Text repeats its lines: a row like one of the two above it is scaled already.
      let same = 0;
      for (let back = 1; back <= 2 && row - back >= firstRow && same === 0; ++back) {
        if (sameRun(source, from + sourceBegin, from - back * VgaScreen.kWidth + sourceBegin, sourceEnd - sourceBegin)) same = back;
      }
      if (same !== 0) {
        across.copyWithin(to + left, to - same * width + left, to - same * width + right);
        continue;
      }
      for (let i = left; i < right; ++i) {
        const pixel = source[from + columnFirst[i]];
        let end = columnFirst[i] + 1;
        while (end < sourceEnd && source[from + end] === pixel) ++end;
        for (const alike = Math.min(right, wholeBefore[end]); i < alike; ++i) across[to + i] = pixel;
        if (i === right) break;
        const at = from + columnFirst[i];
        const count = columnCount[i];
        across[to + i] = count === 1 ? source[at]
          : count === 2 ? mixTwo(source[at], source[at + 1], columnWeights[i * columnTaps])
          : columns.mix(source, at, 1, i);
      }
    }
    const { first: rowFirst, count: rowCount, weights: rowWeights, taps: rowTaps } = rows;
    for (let j = top; j < bottom; ++j) {
      const from = rowFirst[j] * width;
      const to = j * width;
      const count = rowCount[j];
      if (count === 1) {
        out.set(across.subarray(from + left, from + right), to + left);
      } else if (count === 2) {
        const weight = rowWeights[j * rowTaps];
        for (let i = left; i < right; ++i) {
          const pixel = across[from + i];
          const below = across[from + width + i];
          out[to + i] = pixel === below ? pixel : mixTwo(pixel, below, weight);
        }
      } else {
        for (let i = left; i < right; ++i) out[to + i] = rows.mix(across, from + i, width, j);
      }
    }
  }
}
