#pragma once

// Decides before each match who plays: the computer or a person, and a person's name.
void SetupPlayers();
