#pragma once

#include <string>

// Compares the whole screen with tests/golden/<name>.txt. With UPDATE_GOLDEN=1 in the
// environment the file is written instead.
void ExpectScreenMatchesGolden(const std::string& name);
