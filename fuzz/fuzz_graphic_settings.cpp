// images/graphic_settings.dat through the real reader, with either answer to
// the offer of a new file. Every sight colour component ends in 0-255 and
// a broken file is reported once.
#include "fuzz_support.h"

#include "settings.h"
#include "shell.h"

static FuzzWorld &fuzzWorld()
{
    static FuzzWorld w;
    return w;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = fuzzWorld();
    bool yes = size > 0 && (data[0] & 1);
    if (size > 0) {
        data++;
        size--;
    }
    w.writeInput("images/graphic_settings.dat", data, size);
    w.fake.boxes.clear();
    w.fake.answers.clear();
    w.fake.defaultAnswer = yes;
    settings = Settings{};
    settingsWriteErrorShown = false;

    loadGraphicSettings();

    FUZZ_CHECK(program.fileStream == nullptr, "the file was left open");
    int errors = 0;
    for (const FakePlatform::Box &b : w.fake.boxes) {
        errors += b.title == "Error";
    }
    FUZZ_CHECK(errors <= 1, "%d error boxes", errors);
    for (int i = 0; i < 3; i++) {
        FUZZ_CHECK(settings.sightLineColour[i] >= 0 && settings.sightLineColour[i] <= 255, "line component %d: %d", i,
                   settings.sightLineColour[i]);
        FUZZ_CHECK(settings.sightCircleColour[i] >= 0 && settings.sightCircleColour[i] <= 255,
                   "circle component %d: %d", i, settings.sightCircleColour[i]);
    }
    return 0;
}
