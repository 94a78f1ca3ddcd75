/*
 * Plays one fixed tone, so rejected keys all sound alike.
 */
#include "ui/key_answers.h"

#include "screen/console.h"

void ClickSound() {
  PlayTone(200, 2);
}
