#pragma once

// Menu choice 2: the rules, three pages, until Escape.
void ShowInstructions();

// Each writes its page's lines in the colours in force, and nothing else.
void InstructionsPage1();
void InstructionsPage2();
void InstructionsPage3();
