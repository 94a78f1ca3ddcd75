#include "game/player_setup.h"

void SetupPlayers() {}
