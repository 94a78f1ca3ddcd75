#pragma once

// The current player has won: their won stacks blink, the siren sounds, and a key ends it.
void ShowMatchWinner();
