#pragma once

// Menu choice 2: the rules, three pages, until Escape.
void ShowInstructions();
