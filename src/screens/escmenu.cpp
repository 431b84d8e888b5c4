// The esc menu overlay.
#include "screens.h"

bool escmenu() { return false; }
