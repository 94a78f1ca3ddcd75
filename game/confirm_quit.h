#pragma once

// Escape in a match: the question whether to give it up.

// "Spel afbreken? (J/N)": on N the screen comes back as it was and the caller goes on; on J the
// title screen is drawn and the match is given up with AbandonToMenu.
void ConfirmQuit();

// Throws away the keys typed so far; an Escape among them still asks whether to abandon.
void DrainKeys();
