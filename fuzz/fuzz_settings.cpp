// settings.dat through the real readers, with either answer to the offer of
// a new file. Volumes always end in range, an error is reported once, and
// a file the player agreed to replace reads back clean.
#include "fuzz_support.h"

#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = plainFuzzWorld();
    bool yes = size > 0 && (data[0] & 1);
    startSettingsInput(w, "settings.dat", data, size);
    size_t descriptors = openDescriptors();

    loadFullScreenSetting();
    FUZZ_CHECK(openDescriptors() == descriptors, "left open by the full-screen read");
    loadSettings();
    FUZZ_CHECK(openDescriptors() == descriptors, "left open by the settings read");
    FUZZ_CHECK(settings.soundVolume >= 0 && settings.soundVolume <= 128, "sound volume %d", settings.soundVolume);
    FUZZ_CHECK(settings.musicVolume >= 0 && settings.musicVolume <= 128, "music volume %d", settings.musicVolume);
    FUZZ_CHECK(errorBoxes(w.fake) <= 1, "%d error boxes", errorBoxes(w.fake));

    if (yes && errorBoxes(w.fake) == 1) {
        // Replaced with the defaults: the next start reads them without a word.
        w.fake.boxes.clear();
        settings = Settings{};
        loadSettings();
        FUZZ_CHECK(w.fake.boxes.empty(), "the new file was refused: %s", w.fake.boxes[0].text.c_str());
        FUZZ_CHECK(settings.soundVolume == 128 && settings.musicVolume == 128, "new file volumes %d %d",
                   settings.soundVolume, settings.musicVolume);
    }
    return 0;
}
