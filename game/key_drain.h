#pragma once

// Throws away the keys typed so far; an Escape among them still asks whether to abandon.
void DrainKeys();
