// The command line's --scale.
#include "app.h"

#include "platform.h"

#include <cstdio>
#include <cstring>

// Accepts "--scale 2" and "--scale=2" alike, and stops at the first bad value with false, after
// printing the reason.
bool readWindowScaleOption(int argc, char *argv[])
{
    for (int n = 1; n < argc; n++) {
        const char *value = nullptr;
        if (strcmp(argv[n], "--scale") == 0) {
            // With nothing following, the empty value fails the one-character test.
            value = n + 1 < argc ? argv[++n] : "";
        } else if (strncmp(argv[n], "--scale=", 8) == 0) {
            value = argv[n] + 8;
        } else {
            continue;
        }
        // One digit, 1 to 8: nothing before or after it.
        if (strlen(value) != 1 || value[0] < '1' || value[0] > '0' + maxWindowScale) {
            fprintf(stderr, "orbitane: --scale takes a whole number from 1 to %d, not '%s'\n", maxWindowScale, value);
            return false;
        }
        // The character's distance from '0' is the number: '3' gives 3.
        requestWindowScale(value[0] - '0');
    }
    return true;
}
