// Frame drawing and the status panels.
#include "game.h"

void piirrapeli() {}
