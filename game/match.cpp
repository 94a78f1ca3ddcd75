#include "game/match.h"

void PlayMatch() {}
