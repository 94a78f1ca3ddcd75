#pragma once

// One match, from the empty board to the shown winner.
void PlayMatch();

// The current player has won: their won stacks blink, the siren sounds, and a key ends it.
void ShowMatchWinner();
