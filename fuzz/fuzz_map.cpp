// Map files through the real reader. A refused map gives exactly one error
// box and no music; an accepted one none, with every value in its range.
#include "fuzz_support.h"

#include "game.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstring>

// Writes each input to maps/Fuzzed.txt, has loadMap read it into the current match, and checks
// what came out. The fake world and the match outlive a single input, so the entry point clears
// the recorded boxes and music starts and resets the match before every load. An accepted map then
// goes through checkAccepted, which reads the same match that loadMap filled; a refused one is
// judged by its box alone.
static FuzzWorld &fuzzWorld()
{
    static FuzzWorld w;
    // A stand-in for the music an accepted map starts (the fake never plays it).
    static char gameMusicStandIn;
    // Just the address matters here; the char is static so the pointer stays valid after this
    // function returns.
    music.gameMusic = reinterpret_cast<Mix_Music *>(&gameMusicStandIn);
    return w;
}

static bool inRange(float v, float low, float high)
{
    // Both ends count as inside, so callers that must rule out zero add their own test above 0.
    return std::isfinite(v) && v >= low && v <= high;
}

static void checkAccepted()
{
    Match &m = currentMatch();
    for (const Skill &s : m.game.skills) {
        FUZZ_CHECK(s.level >= 0 && s.level <= 5, "skill level %d", s.level);
        FUZZ_CHECK(s.exp >= 0, "skill experience %d", s.exp);
    }
    FUZZ_CHECK(m.game.commonLevel >= 0 && m.game.commonLevel <= 9, "common level %d", m.game.commonLevel);
    FUZZ_CHECK(m.game.commonExp >= 0, "common experience %d", m.game.commonExp);
    // Room left for the clock to count for a long time either way.
    FUZZ_CHECK(m.game.timeLeft >= -1000000000 && m.game.timeLeft <= 1000000000, "time %d", m.game.timeLeft);
    // A map with timeLeft 0 must be survival, unless it is a boss map, where the flag must be off
    // whatever the time.
    FUZZ_CHECK(m.game.isSurvival == (!m.game.isBossMap && m.game.timeLeft <= 0), "survival flag");
    FUZZ_CHECK(m.game.hasLives == (m.game.lives > 0), "lives %d", m.game.lives);

    int live = 0;
    // Counts the unbroken run of live slots from the front. The loop after it wants the rest
    // unused, so live, unused, live gives a count of 1 and fails at slot 2.
    while (live < maxSpawners && m.world.spawners[live].state == SlotState::Live) {
        live++;
    }
    FUZZ_CHECK(live >= 1, "no spawner");
    for (int i = live; i < maxSpawners; i++) {
        FUZZ_CHECK(m.world.spawners[i].state == SlotState::Unused, "slot %d after the last block", i);
    }
    for (int i = 0; i < live; i++) {
        const Spawner &s = m.world.spawners[i];
        // The search is bounded by the array, so a name without a terminator is caught without
        // reading past it.
        FUZZ_CHECK(memchr(s.name, '\0', sizeof s.name) != nullptr, "name of %d unterminated", i);
        FUZZ_CHECK(inRange(s.rate, 0, 1e12f) && s.rate > 0, "rate %g", s.rate);
        FUZZ_CHECK(inRange(s.minRate, 0, 1e12f) && s.minRate > 0, "minrate %g", s.minRate);
        FUZZ_CHECK(inRange(s.rateRandom, 0, 1e9f), "raterandom %g", s.rateRandom);
        FUZZ_CHECK(inRange(s.progress, -1e9f, 1e9f), "progress %g", s.progress);
        FUZZ_CHECK(inRange(s.speed, 0, 1e9f) && s.speed > 0, "speed %g", s.speed);
        FUZZ_CHECK(inRange(s.speedRandom, 0, 1e9f), "speedrandom %g", s.speedRandom);
        FUZZ_CHECK((int)s.type >= -1 && (int)s.type <= 7, "type %d", (int)s.type);
        FUZZ_CHECK(s.value >= 0, "value %d", s.value);
        FUZZ_CHECK(s.size >= 1 && s.size <= 5, "size %d", s.size);
        FUZZ_CHECK(s.health >= 1, "health %d", s.health);
        FUZZ_CHECK(s.end >= 0, "end %d", s.end);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = fuzzWorld();
    w.writeInput("maps/Fuzzed.txt", data, size);
    w.fake.boxes.clear();
    w.fake.musics.clear();
    Match &m = currentMatch();
    // Without this reset, spawners or values from the previous input could pass for ones this map
    // set.
    m.world = World{};
    m.game = Game{};
    setCurrentMap("Fuzzed");
    size_t descriptors = openDescriptors();

    bool accepted = loadMap(m.world, m.game);

    FUZZ_CHECK(openDescriptors() == descriptors, "the map file was left open");
    if (accepted) {
        FUZZ_CHECK(w.fake.boxes.empty(), "accepted with a box: %s", w.fake.boxes[0].text.c_str());
        FUZZ_CHECK(w.fake.musics.size() == 1, "%zu music starts", w.fake.musics.size());
        checkAccepted();
    } else {
        FUZZ_CHECK(w.fake.boxes.size() == 1, "%zu boxes for one refused map", w.fake.boxes.size());
        FUZZ_CHECK(w.fake.boxes[0].title == "Error", "box titled %s", w.fake.boxes[0].title.c_str());
        // Searching backwards from position 0 can match at the very start alone, so this tests a
        // prefix and lets any detail follow.
        FUZZ_CHECK(w.fake.boxes[0].text.rfind("Error while loading map.\n", 0) == 0, "message %s",
                   w.fake.boxes[0].text.c_str());
        FUZZ_CHECK(w.fake.musics.empty(), "music for a refused map");
    }
    return 0;
}
