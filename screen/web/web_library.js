// The calls from the web back end into the page; torvelikHost is the page's WebHost.

mergeInto(LibraryManager.library, {
  // The machine's facts come from the program: the character set, the keys that have names and
  // the number the program reads each as, the key buffer's size, the rest, the blink.
  torvelik_open: function (mute, unicodeOfCode, keyNames, keyNumbers, keyCount, keyBufferSize,
                           restFrequency, blinkHalfPeriodMs, cursorBlinkHalfPeriodMs) {
    var table = [];
    for (var i = 0; i < 256; ++i) table.push(HEAPU32[(unicodeOfCode >> 2) + i]);
    var namedKeys = new Map();
    for (var k = 0; k < keyCount; ++k) {
      namedKeys.set(UTF8ToString(HEAPU32[(keyNames >> 2) + k]), HEAP32[(keyNumbers >> 2) + k]);
    }
    torvelikHost.open({
      mute: !!mute,
      unicodeOfCode: table,
      namedKeys: namedKeys,
      keyBufferSize: keyBufferSize,
      restFrequency: restFrequency,
      blinkHalfPeriodMs: blinkHalfPeriodMs,
      cursorBlinkHalfPeriodMs: cursorBlinkHalfPeriodMs,
    });
  },

  torvelik_now_ms: function () {
    return torvelikHost.clock.now();
  },

  // The only calls that hand the browser its turn.
  torvelik_wait: function (untilMs, forKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      torvelikHost.wait(untilMs, !!forKey, wakeUp);
    });
  },

  torvelik_wait_for_restart: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      torvelikHost.waitForRestart(wakeUp);
    });
  },

  torvelik_take_key: function () {
    return torvelikHost.keyboard.take();
  },

  torvelik_has_key: function () {
    return torvelikHost.keyboard.hasKey();
  },

  torvelik_present: function (cells, row, column, visible) {
    torvelikHost.present(HEAPU8.subarray(cells, cells + 4000),
                         { row: row, column: column, visible: !!visible });
  },

  torvelik_tone: function (frequency, startMs, lengthMs, start, length) {
    torvelikHost.tone(frequency, startMs, lengthMs, start, length);
  },

  // What the program waits for: keys as lines of "code<TAB>name<TAB>meaning".
  torvelik_prompt: function (keys, anyKey, textField) {
    var list = UTF8ToString(keys).split("\n").filter(Boolean).map(function (line) {
      var parts = line.split("\t");
      return { code: Number(parts[0]), name: parts[1], meaning: parts[2] };
    });
    torvelikHost.onPrompt({ keys: list, anyKey: !!anyKey, textField: !!textField });
  },

  torvelik_narrate: function (text, length, standing) {
    var words = UTF8ToString(text, length);
    if (standing) {
      torvelikHost.standing = words;
    } else {
      torvelikHost.onNarrate(words);
    }
  },

  torvelik_notice: function (text) {
    torvelikHost.onNotice(UTF8ToString(text));
  },
});
