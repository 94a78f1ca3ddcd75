#pragma once

// One match, from the empty board to the shown winner.
void PlayMatch();
