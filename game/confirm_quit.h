#pragma once

// Escape in a match: the question whether to give it up.

// "Spel afbreken? (J/N)": on N the screen comes back as it was and the caller goes on; on J the
// title screen is drawn and the match is given up with AbandonToMenu.
void ConfirmQuit();

// Reads keys until none is waiting, as DiscardKeys does, but an Escape among them is not lost:
// it opens ConfirmQuit, and after N the keys typed meanwhile are discarded too.
void DrainKeys();
