#pragma once

#include "screen/console.h"
#include "screen/prompt.h"

// Tells the front ends what a routine waits for while the routine runs, and puts back the prompt
// before it when the routine is left, also by AbandonToMenu.
class PromptScope {
 public:
  explicit PromptScope(const Prompt& prompt) : before_(CurrentPrompt()) { SetPrompt(prompt); }
  ~PromptScope() { SetPrompt(before_); }
  PromptScope(const PromptScope&) = delete;
  PromptScope& operator=(const PromptScope&) = delete;

 private:
  Prompt before_;
};
