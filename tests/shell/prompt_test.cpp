/*
 * Checks which keys the program offers the player at each moment. PromptWatcher stands in as the
 * backend, feeds one scripted key per wait and notes the prompt in force at that wait. The tests
 * then compare two lists: waits holds the prompts at which the program really waited, while
 * PromptLog also holds prompts that were shown without a wait.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/match.h"
#include "screen/console.h"
#include "screen/headless_backend.h"
#include "shell/main_program.h"
#include "ui/display.h"

namespace {

using Shown = HeadlessBackend::ShownPrompt;

// Answers each wait for a key with the next key of its list, and notes the prompt in force at
// every wait.
class PromptWatcher : public HeadlessBackend {
 public:
  explicit PromptWatcher(std::vector<Key> answers) : answers_(answers.begin(), answers.end()) {}

  // The prompt is noted before the answer is typed, so it is the one the key replies to. The key
  // is stamped with the current time, so the base class finds it due at once.
  void Idle() override {
    waits.push_back(PromptLog().empty() ? Shown{} : PromptLog().back());
    if (!answers_.empty()) {
      TypeAt(Now(), answers_.front());
      answers_.pop_front();
    }
    HeadlessBackend::Idle();
  }

  std::vector<Shown> waits;

 private:
  std::deque<Key> answers_;
};

// The list names the keys; the flag after it, where given, is true when any key will do.
const Shown kMenu{{"1", "2", "9"}};
const Shown kComputerQuestion{{"J", "N", "Esc"}};
// A name is at most 8 characters.
const Shown kNameField{{"Enter", "Esc"}, false, true, 8};
const Shown kColumnChoice{{"1", "2", "3", "4", "5", "6", "Esc"}};
const Shown kQuitQuestion{{"J", "N"}};

TEST(Prompt, EveryWaitForThePlayerNamesTheKeysItAnswers) {
  // Fifteen keys answer fifteen waits, so key n belongs to entry n of the expected list: 'A' and
  // Enter each take one wait in the name field, and 'x' makes the column choice appear twice.
  PromptWatcher watcher({
      Key::Char('2'),
      Key::Extended(kPgDn),
      Key::Extended(kPgDn),
      Key::Char(kEscape),
      Key::Char('1'),
      Key::Char('n'),
      Key::Char('A'),
      Key::Char(kEnter),
      Key::Char('j'),
      Key::Char('x'),  // rejected: the same question waits again
      Key::Char(kEscape),
      Key::Char('n'),
      Key::Char(kEscape),
      Key::Char('j'),
      Key::Char('9'),
  });
  AttachBackend(watcher);
  MainProgram();

  const std::vector<Shown> expected = {
      kMenu,
      {{"PgDn", "Esc"}},
      {{"PgUp", "PgDn", "Esc"}},
      {{"PgUp", "Esc"}},
      kMenu,
      kComputerQuestion,
      kNameField,
      kNameField,
      kComputerQuestion,
      kColumnChoice,
      kColumnChoice,
      kQuitQuestion,
      kColumnChoice,
      kQuitQuestion,
      kMenu,
  };
  EXPECT_EQ(watcher.waits, expected);
  // Nothing is asked once the program has ended.
  EXPECT_EQ(watcher.PromptLog().back(), Shown{});
}

TEST(Prompt, AComputerMatchAsksOnlyForEscapeUntilAnyKeyEndsTheWinnerDisplay) {
  PromptWatcher watcher({Key::Char(' ')});
  AttachBackend(watcher);
  InitDisplay();
  ResetMatchState();
  // With the computer in both places no move needs a key, so the single space in the script is
  // left for the winner display.
  match.playerName = {"", kComputerName, kComputerName};
  PlayMatch();

  EXPECT_EQ(watcher.waits, (std::vector<Shown>{{{}, true}}));
  // Esc is offered during play without a wait, which is why it stands here but not in waits. The
  // last, empty prompt shows that nothing is asked after the match.
  const std::vector<Shown> shown = {{{"Esc"}}, {{}, true}, {{"Esc"}}, {}};
  EXPECT_EQ(watcher.PromptLog(), shown);
}

}  // namespace
