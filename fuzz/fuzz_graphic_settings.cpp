// images/graphic_settings.dat through the real reader, with either answer to
// the offer of a new file. Every sight colour component ends in 0-255 and
// a broken file is reported once.
#include "fuzz_support.h"

#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = plainFuzzWorld();
    startSettingsInput(w, "images/graphic_settings.dat", data, size);
    size_t descriptors = openDescriptors();

    loadGraphicSettings();

    FUZZ_CHECK(openDescriptors() == descriptors, "the file was left open");
    int errors = errorBoxes(w.fake);
    FUZZ_CHECK(errors <= 1, "%d error boxes", errors);
    for (int i = 0; i < 3; i++) {
        FUZZ_CHECK(settings.sightLineColour[i] >= 0 && settings.sightLineColour[i] <= 255, "line component %d: %d", i,
                   settings.sightLineColour[i]);
        FUZZ_CHECK(settings.sightCircleColour[i] >= 0 && settings.sightCircleColour[i] <= 255,
                   "circle component %d: %d", i, settings.sightCircleColour[i]);
    }
    return 0;
}
