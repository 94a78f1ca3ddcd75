#include "instructions/instructions.h"

// The pages of rules are not written yet; the menu comes straight back.
void ShowInstructions() {}
