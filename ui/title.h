#pragma once

// The screen behind the main menu: shaded frame, the name in block letters, the credit line.
// Both leave their own colours in force and the cursor hidden.
void ShowTitle();
// The shaded frame with its inside blank: also the background of the instructions.
void DrawFrame();
