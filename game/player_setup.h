#pragma once

#include <string>

// Decides before each match who plays: the computer or a person, and a person's name.
void SetupPlayers();

// Removes the blanks at the end of s.
void TrimRight(std::string& s);
