#pragma once

// The screen behind the main menu: shaded frame, the name in block letters, the credit line.
void ShowTitle();
void DrawFrame();
void DrawTitleArt();
void DrawCredit();
