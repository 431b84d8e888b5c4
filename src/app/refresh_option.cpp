// The command line's --refresh.
#include "app.h"

#include "platform.h"

#include <cstdio>
#include <cstring>

// Skips arguments that are not its own. When the option is repeated, each valid rate is requested
// in turn, so the last request is the latest one typed.
bool readRefreshOption(int argc, char *argv[])
{
    for (int n = 1; n < argc; n++) {
        const char *value = nullptr;
        if (strcmp(argv[n], "--refresh") == 0) {
            // A missing value becomes empty text, which the length test below refuses.
            value = n + 1 < argc ? argv[++n] : "";
        } else if (strncmp(argv[n], "--refresh=", 10) == 0) {
            value = argv[n] + 10;
        } else {
            continue;
        }
        // Digits only, few enough that they cannot overflow.
        size_t length = strlen(value);
        // "0060" passes and reads as 60; "-60", "60Hz" and "12345" are refused before sscanf sees
        // them.
        bool digits = length >= 1 && length <= 4 && strspn(value, "0123456789") == length;
        int hz = 0;
        if (digits) {
            sscanf(value, "%d", &hz);
        }
        if (!digits || hz < minRefreshRate || hz > maxRefreshRate) {
            fprintf(stderr,
                    "orbitane: --refresh takes the display's rate in Hz, a whole number from %d to %d, not '%s'\n",
                    minRefreshRate, maxRefreshRate, value);
            return false;
        }
        requestRefreshRate(hz);
    }
    return true;
}
