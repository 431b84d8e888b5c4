// The shop overlay.
#include "screens.h"

short kauppa() { return 1; }
