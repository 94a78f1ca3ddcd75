// The calls from the web back end into the page; torvelikHost is the page's WebHost.

mergeInto(LibraryManager.library, {
  torvelik_open: function (mute, unicodeOfCode) {
    var table = [];
    for (var i = 0; i < 256; ++i) table.push(HEAPU32[(unicodeOfCode >> 2) + i]);
    torvelikHost.open(!!mute, table);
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
  torvelik_prompt: function (keys, anyKey, textField, textLength) {
    var list = UTF8ToString(keys).split("\n").filter(Boolean).map(function (line) {
      var parts = line.split("\t");
      return { code: Number(parts[0]), name: parts[1], meaning: parts[2] };
    });
    torvelikHost.onPrompt({ keys: list, anyKey: !!anyKey, textField: !!textField, textLength: textLength });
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
