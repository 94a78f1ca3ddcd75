#pragma once

// How every routine answers a key it does not simply take: a rejected key clicks, and giving up
// (Escape, or J in the quit dialog) returns to the main menu.

// Raised from player set-up or a match: gives up everything running and goes back to the menu.
struct AbandonToMenu {};

// The short tone that answers every key that is not accepted.
void ClickSound();
