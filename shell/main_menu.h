#pragma once

// Shows the menu inside the title screen and returns the choice taken: 1, 2 or 9.
int MainMenu();
