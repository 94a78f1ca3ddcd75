/*
 * Checks how terminal bytes become input events, at two levels. The table test loads each
 * terminal's key sequences from its description and feeds the bytes straight to a KeyDecoder. The
 * PtyInput tests send bytes through a pseudo-terminal to a TerminalInput with default settings,
 * where splitting into reads and the passing of time play a part. Their Take helper reads,
 * collects events and sleeps until the decoder's deadline, round after round, until no deadline is
 * left.
 */
#include "screen/terminal/terminal_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/decoder_script.h"
#include "tests/terminal/pty_terminal.h"

// Last: its macros (lines, columns) would rename what the headers above declare.
#include <term.h>

namespace {

using namespace std::chrono_literals;

TEST(EscapeDelay, FromEscdelay) {
  // A value counts only if it is a plain number from its first character to its last: "10ms" and "
  // 25" fall back to 10 ms just as an unset variable does, while "0" is valid and means no delay.
  const struct {
    const char* escdelay;
    std::chrono::milliseconds expected;
  } cases[] = {
      {nullptr, 10ms}, {"25", 25ms},  {"0", 0ms},     {"1000", 1000ms}, {"", 10ms},
      {"-5", 10ms},    {"abc", 10ms}, {"10ms", 10ms}, {" 25", 10ms},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscapeDelay(c.escdelay), c.expected) << (c.escdelay ? c.escdelay : "(unset)");
}

// The key sequences of a terminal description, loaded as the program loads its own.
std::vector<KeySequence> KeysOf(const char* term) {
  const int fd = open("/dev/null", O_WRONLY);
  int status = 0;
  std::vector<KeySequence> keys;
  // With a status pointer setupterm returns on failure; with a null one it would print a message
  // and exit, ending the whole test run. An unknown terminal therefore gives an empty list, which
  // the caller asserts against.
  if (setupterm(term, fd, &status) == OK) {
    keys = TerminfoKeys();
    del_curterm(cur_term);
  }
  close(fd);
  return keys;
}

// An expected event of kind Nothing means that the bytes must produce no event at all.
struct SequenceCase {
  const char* bytes;
  InputEvent expected;
};

struct TerminalCases {
  const char* term;
  std::vector<SequenceCase> keys;
};

// What each terminal sends for its keys once it is in keypad transmit mode, and, for keypads,
// in either keypad mode.
const std::vector<TerminalCases>& SpecialKeys() {
  // Rows with kUnknownKey expect one event, rows with InputEvent{} none: "\x1b[1;5A" has to come
  // out as a single unknown key and not as stray characters, while "\x1b[M !!" has to disappear
  // together with the three bytes after the M.
  static const std::vector<TerminalCases> cases = {
      {"xterm",
       {{"\x1bOA", Ext(kUp)},
        {"\x1bOB", Ext(kDown)},
        {"\x1bOD", Ext(kLeft)},
        {"\x1bOC", Ext(kRight)},
        {"\x1bOH", Ext(kHome)},
        {"\x1bOF", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1bOP", Ext(59)},
        {"\x1bOQ", Ext(60)},
        {"\x1bOR", Ext(61)},
        {"\x1bOS", Ext(62)},
        {"\x1b[15~", Ext(63)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[18~", Ext(65)},
        {"\x1b[19~", Ext(66)},
        {"\x1b[20~", Ext(67)},
        {"\x1b[21~", Ext(68)},
        {"\x1bOM", Ch(kEnter)},
        {"\x1bOw", Ch('7')},
        {"\x1bOq", Ch('1')},
        {"\x1bOs", Ch('3')},
        {"\x1bOu", Ch('5')},
        {"\x7f", Ch(kBackspace)},
        {"\x1b[Z", Ext(15)},
        {"\x1b[1;5A", K(kUnknownKey)},
        // Before keypad transmit mode, or after a program that left it: normal mode.
        {"\x1b[A", Ext(kUp)},
        {"\x1b[H", Ext(kHome)},
        {"7", Ch('7')},
        {"\r", Ch(kEnter)}}},
      {"vt220",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[1~", Ext(kHome)},
        {"\x1b[4~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1bOP", Ext(59)},
        {"\x1bOS", Ext(62)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[21~", Ext(68)},
        {"\x08", Ch(kBackspace)},
        {"\x7f", Ch(kBackspace)},
        {"\x1bOp", Ch('0')},
        {"\x1bOM", Ch(kEnter)}}},
      {"rxvt",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[7~", Ext(kHome)},
        {"\x1b[8~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1b[11~", Ext(59)},
        {"\x1b[14~", Ext(62)},
        {"\x1b[15~", Ext(63)},
        {"\x1b[21~", Ext(68)},
        {"\x1bOM", Ch(kEnter)},
        {"\x1bOy", Ch('9')},
        {"\x7f", Ch(kBackspace)},
        {"\x1b\x1bOA", K(kUnknownKey)}}},
      {"linux",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[1~", Ext(kHome)},
        {"\x1b[4~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1b[[A", Ext(59)},
        {"\x1b[[E", Ext(63)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[21~", Ext(68)},
        {"\x7f", Ch(kBackspace)},
        {"\x1b[G", K(kUnknownKey)},
        {"\x1b[M !!", InputEvent{}}}},
      {"tmux-256color",
       {{"\x1bOA", Ext(kUp)},
        {"\x1b[1~", Ext(kHome)},
        {"\x1b[4~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1bOP", Ext(59)},
        {"\x1b[24~", Ext(134)},
        {"\x1bOq", Ch('1')},
        {"\x1bOM", Ch(kEnter)},
        {"\x1b[M !!", InputEvent{}}}},
  };
  return cases;
}

TEST(TerminalInput, SpecialKeysOfEachTerminal) {
  for (const auto& terminal : SpecialKeys()) {
    KeyDecoderSettings settings;
    settings.terminalKeys = KeysOf(terminal.term);
    ASSERT_FALSE(settings.terminalKeys.empty()) << terminal.term;
    // One decoder serves all cases of a terminal in turn, so a case also relies on the ones before
    // it having left no unfinished input.
    KeyDecoder decoder(settings);
    for (const auto& c : terminal.keys) {
      const auto events = DecodeAll(decoder, c.bytes);
      const auto expected = c.expected.kind == InputEvent::Kind::Nothing ? std::vector<InputEvent>{}
                                                                         : std::vector{c.expected};
      // Whole lists are compared, so a right event followed by a surplus one fails too.
      EXPECT_EQ(events, expected) << terminal.term << " " << Printable(c.bytes) << " gave "
                                  << Describe(events);
    }
  }
}

// The proof on a real pseudo-terminal, in real time: what the terminal sends in one write comes
// out whole, and a lone Escape comes out once the delay has passed.
class PtyInput : public testing::Test {
 protected:
  PtyInput() : input_(pty_.ProgramFd(), KeyDecoderSettings{}) {}

  // Reads and decodes until nothing more is waiting or due, waiting for the decoder's deadline.
  std::vector<InputEvent> Take() {
    std::vector<InputEvent> events;
    while (true) {
      // One moment serves the whole round, so reading, decoding and the wait computed below agree
      // on what is due. For a lone Escape, the first round yields no event but a deadline, and a
      // later round, with a later moment, yields the key.
      const auto now = std::chrono::steady_clock::now();
      EXPECT_TRUE(input_.ReadAvailable(now));
      for (InputEvent e = input_.Next(now); e.kind != InputEvent::Kind::Nothing;
           e = input_.Next(now))
        events.push_back(e);
      const auto deadline = input_.Deadline();
      if (!deadline) return events;
      pollfd fd{pty_.ProgramFd(), POLLIN, 0};
      // Rounded up because poll counts whole milliseconds: with 0.4 ms left, rounding down would
      // give 0 and the loop would spin until the deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
      // Clamped because a negative timeout makes poll wait without limit.
      poll(&fd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    }
  }

  // Declared before input_, which is built on its descriptor; destruction runs the other way
  // round, so the descriptor outlives its reader.
  PtyTerminal pty_{"xterm-256color"};
  TerminalInput input_;
};

TEST_F(PtyInput, KeysAsTheTerminalSendsThem) {
  ASSERT_TRUE(pty_.Ready());
  // The literal is split after \xff because the c and d that follow would otherwise be read as
  // more hex digits. That byte yields no event, the three bytes of ⌂ yield character 127, and the
  // byte \x7f itself yields Backspace.
  pty_.Type(
      "ab\xff"
      "cd\x1b[A\x1bOq\xe2\x8c\x82\x7f");
  EXPECT_EQ(Take(), (std::vector{Ch('a'), Ch('b'), Ch('c'), Ch('d'), Ext(kUp), Ch('1'), Ch(127),
                                 Ch(kBackspace)}));
  pty_.Type("\x1b");
  EXPECT_EQ(Take(), std::vector{Ch(kEscape)});
  // Two mouse reports, the second in the older form with three raw bytes after the M. The 9
  // directly behind them shows that decoding resumes at exactly the right byte.
  pty_.Type("\x1b[<0;5;5M\x1b[M !!9");
  EXPECT_EQ(Take(), std::vector{Ch('9')});
}

// A paste far larger than the terminal passes on at once arrives in many reads: nothing of it
// is lost or changed on the way.
TEST_F(PtyInput, APasteInManyReads) {
  ASSERT_TRUE(pty_.Ready());
  // Grows in steps of nine bytes and so ends at 1,000,008, which is why the checks use
  // paste.size().
  std::string paste;
  while (paste.size() < 1'000'000) paste += "torvelik ";
  // Send blocks once the pseudo-terminal is full and goes on only as Take reads, so on a single
  // thread the two would wait for each other.
  std::thread writer([&] { pty_.Send(paste); });
  std::size_t matching = 0;
  std::size_t total = 0;
  while (total < paste.size()) {
    // Take returns at once when nothing is waiting or due, so the wait for more of the paste
    // happens here.
    pollfd fd{pty_.ProgramFd(), POLLIN, 0};
    if (poll(&fd, 1, 5000) <= 0) break;
    for (const auto& event : Take()) {
      // Events are compared by position: a single lost one shifts all that follow and pulls the
      // count down. The bounds check comes first because surplus events could carry total past the
      // end.
      matching += total < paste.size() && event == Ch(static_cast<std::uint8_t>(paste[total]));
      ++total;
    }
  }
  writer.join();
  EXPECT_EQ(total, paste.size());
  EXPECT_EQ(matching, paste.size());
}

TEST_F(PtyInput, TheTerminalGoneEndsReading) {
  ASSERT_TRUE(pty_.Ready());
  pty_.Hangup();
  // Called directly, since Take expects every read to succeed.
  EXPECT_FALSE(input_.ReadAvailable(std::chrono::steady_clock::now()));
}

}  // namespace
