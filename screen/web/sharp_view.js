// The 720x400 text-mode picture shown in the 4:3 shape of a VGA monitor, as large as the element
// around it allows, with every VGA pixel the same size. Each device pixel takes the colours of the
// VGA pixels it covers, weighted by how much of it each covers: a VGA pixel gets its exact share
// of device pixels, whole ones inside and at most one mixed pixel at each edge, whatever the size
// and device pixel ratio. Nearest-neighbour scaling would make some VGA pixels a device pixel
// wider than others, and smoothing alone would blur every edge over two or three pixels.

// Which source pixels a target pixel covers along one axis, and with what weight (of 256).
class CoverageTable {
  static kWhole = 256;

  constructor(sourceSize, targetSize) {
    this.sourceSize = sourceSize;
    this.targetSize = targetSize;
    // Target pixel i spans [i * sourceSize, (i + 1) * sourceSize) and source pixel j spans
    // [j * targetSize, (j + 1) * targetSize): integers, so a whole cover is exact.
    this.taps = Math.ceil(sourceSize / targetSize) + 1;
    this.first = new Int32Array(targetSize);
    this.weights = new Uint16Array(targetSize * this.taps);
    for (let i = 0; i < targetSize; ++i) {
      const begin = i * sourceSize;
      const end = begin + sourceSize;
      const first = Math.floor(begin / targetSize);
      this.first[i] = first;
      let sum = 0;
      let largest = 0;
      for (let k = 0; k < this.taps; ++k) {
        const j = first + k;
        const overlap = Math.min(end, (j + 1) * targetSize) - Math.max(begin, j * targetSize);
        if (overlap <= 0 || j >= sourceSize) continue;
        const weight = Math.round((overlap * CoverageTable.kWhole) / sourceSize);
        this.weights[i * this.taps + k] = weight;
        sum += weight;
        if (weight > this.weights[i * this.taps + largest]) largest = k;
      }
      // Rounding must not tint a pixel: the weights add up to a whole.
      this.weights[i * this.taps + largest] += CoverageTable.kWhole - sum;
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
    this.context = canvas.getContext("2d", { alpha: false });
    this.picture = null;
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
    this.picture = {
      left: Math.floor((width - pictureWidth) / 2),
      top: Math.floor((height - pictureHeight) / 2),
      columns: new CoverageTable(VgaScreen.kWidth, pictureWidth),
      rows: new CoverageTable(VgaScreen.kHeight, pictureHeight),
    };
    this.draw({ left: 0, top: 0, right: VgaScreen.kWidth, bottom: VgaScreen.kHeight });
  }

  // Draws the part of the picture that shows the screen's pixels in `area` (right and bottom
  // exclusive): one pass along the rows, then one down the columns.
  draw(area) {
    const picture = this.picture;
    if (picture === null) return;
    const { columns, rows } = picture;
    const across = columns.targetRange(area.left, area.right);
    const down = rows.targetRange(area.top, area.bottom);
    const width = across.end - across.begin;
    const height = down.end - down.begin;
    if (width <= 0 || height <= 0) return;
    const source = this.screen.pixels;
    const firstRow = rows.first[down.begin];
    const lastRow = Math.min(VgaScreen.kHeight, rows.first[down.end - 1] + rows.taps);
    // Each source row scaled across: red, green and blue in units of 1/256.
    const scaled = new Uint32Array((lastRow - firstRow) * width * 3);
    for (let row = firstRow; row < lastRow; ++row) {
      const rowStart = row * VgaScreen.kWidth;
      let out = (row - firstRow) * width * 3;
      for (let i = across.begin; i < across.end; ++i, out += 3) {
        let red = 0;
        let green = 0;
        let blue = 0;
        const first = columns.first[i];
        for (let k = 0; k < columns.taps; ++k) {
          const weight = columns.weights[i * columns.taps + k];
          if (weight === 0) continue;
          const pixel = source[rowStart + first + k];
          red += (pixel & 0xff) * weight;
          green += ((pixel >>> 8) & 0xff) * weight;
          blue += ((pixel >>> 16) & 0xff) * weight;
        }
        scaled[out] = red;
        scaled[out + 1] = green;
        scaled[out + 2] = blue;
      }
    }
    const image = this.context.createImageData(width, height);
    const bytes = image.data;
    const half = (CoverageTable.kWhole * CoverageTable.kWhole) / 2;
    let at = 0;
    for (let j = down.begin; j < down.end; ++j) {
      const first = rows.first[j] - firstRow;
      for (let i = 0; i < width; ++i) {
        let red = half;
        let green = half;
        let blue = half;
        for (let k = 0; k < rows.taps; ++k) {
          const weight = rows.weights[j * rows.taps + k];
          if (weight === 0) continue;
          const from = ((first + k) * width + i) * 3;
          red += scaled[from] * weight;
          green += scaled[from + 1] * weight;
          blue += scaled[from + 2] * weight;
        }
        bytes[at++] = red >>> 16;
        bytes[at++] = green >>> 16;
        bytes[at++] = blue >>> 16;
        bytes[at++] = 0xff;
      }
    }
    this.context.putImageData(image, picture.left + across.begin, picture.top + down.begin);
  }
}
