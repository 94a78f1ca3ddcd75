#pragma once

#include <string>

// The match told in words (Narrate), for a player who cannot see the board: one utterance for
// each event as the screen shows it, and the standing after every change (TellStanding). Each
// does nothing while no front end is Narrating.

// How the words call a player: the name, or "Speler 1" and "Speler 2" when both have one name.
std::string SpokenName(int player);

void NarrateMatchStart();
// Whose turn it is, whether it is the same player's again after an extra throw, and for a
// person the question that follows.
void NarrateTurn();
void NarrateChoice(int column);
void NarrateDice();
// The heights of both players in the column of `face`, after a die has added its blocks.
void NarrateColumn(int face);
void NarrateWonColumn(int player, int face);
void NarrateExtraThrow(int column);
void NarrateWinner();
