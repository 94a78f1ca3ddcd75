#pragma once

// "Spel afbreken? (J/N)": on N the screen comes back as it was and the caller goes on; on J the
// title screen is drawn and the match is given up with AbandonToMenu.
void ConfirmQuit();
