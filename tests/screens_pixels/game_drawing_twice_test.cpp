// Drawing changes nothing: the same match drawn twice, at its step or part
// of a step past it, with every picture loaded, gives the same pixels and
// is left byte for byte as it was, in a fight with its splatters and
// sparks, in the tutorial just before and just after its script drops a
// practice enemy, with the map debug names, and under the fades of the
// start and the end.
#include "pixels.h"
#include "game_harness.h"

#include "game.h"
#include "settings.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

template <class T, int N> int countLive(const T (&table)[N])
{
    int n = 0;
    for (const T &record : table) {
        n += record.state == SlotState::Live;
    }
    return n;
}

// The raw bytes of everything the match keeps but its event list.
std::vector<unsigned char> matchBytes(const Match &m)
{
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const void *p, size_t n) {
        const unsigned char *b = static_cast<const unsigned char *>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(&m.game, sizeof m.game);
    add(&m.cannon, sizeof m.cannon);
    add(&m.world, sizeof m.world);
    add(&m.random, sizeof m.random);
    return bytes;
}

struct Picture {
    std::vector<Uint32> pixels;
    size_t unpainted = 0; // pixels left as the fill
};

// The whole picture of the match into a fresh surface of the display's format.
Picture picture(const Match &m, const GameView &view)
{
    SDL_Surface *s = SDL_DisplayFormat(program.screenshot);
    Uint32 fill = SDL_MapRGB(s->format, 255, 0, 255);
    SDL_FillRect(s, nullptr, fill);
    drawGame(m, view, s);
    drawGameFades(m, view, s);
    Picture p;
    p.pixels = pixelsOf(s);
    for (Uint32 pixel : p.pixels) {
        p.unpainted += pixel == fill;
    }
    SDL_FreeSurface(s);
    return p;
}

// Holds fire at the lowest live enemy, or at the middle of the field.
void shootTheLowest(int, InputFrame &in)
{
    const Match &m = currentMatch();
    in.x = 400;
    in.y = 250;
    in.left = false;
    float lowest = 0;
    for (const Enemy &e : m.world.enemies) {
        if (e.state == SlotState::Live && e.y > lowest) {
            lowest = e.y;
            in.x = (int)e.x;
            in.y = (int)e.y + 10;
            in.left = e.y > 20;
        }
    }
}

} // namespace

TEST(GameDrawingTwice, SamePixelsAndTheMatchUntouched)
{
    GameHarness h(true, true);
    Match &m = currentMatch();
    const short savedParticles = settings.showParticles, savedDebug = settings.mapDebug;
    // What a game leaves to the next, put back for the screens' journeys.
    const short savedLevelText = m.game.levelText;
    const int savedLevelTextCounter = m.game.levelTextCounter;
    struct Case {
        const char *what;
        const char *map;
        std::function<bool()> reached; // played until it holds
        short particles, mapDebug;
        std::function<void()> setUp; // then this
    } cases[] = {
        {"a fight with splatters and sparks", "Stage1",
         [&m] { return countLive(m.world.splatters) > 0 && countLive(m.world.particles) > 0; }, 1, 0, nullptr},
        {"the same fight without particles", "Stage1",
         [&m] { return countLive(m.world.splatters) > 0 && countLive(m.world.particles) > 0; }, 0, 0, nullptr},
        {"the map debug names and clock", "Stage1", [&m] { return countLive(m.world.enemies) > 2; }, 1, 1, nullptr},
        {"the opening fade", "Stage1", [&m] { return m.game.frameNumber == 12; }, 1, 0, nullptr},
        {"the closing fade", "Stage1", [&m] { return countLive(m.world.enemies) > 0; }, 1, 0,
         [&m] { m.game.completionCounter = 200; }},
        // The step before 280, where the script drops a practice enemy.
        {"the tutorial before its practice enemy", "Tutorial", [&m] { return m.game.tutorialStep == 279; }, 1, 0,
         nullptr},
        {"the tutorial with its practice enemy", "Tutorial",
         [&m] { return m.game.tutorialStep == 281 && m.world.enemies[0].state == SlotState::Live; }, 1, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.showParticles = c.particles;
        settings.mapDebug = c.mapDebug;
        ASSERT_TRUE(h.start(c.map, 3));
        h.script(shootTheLowest);
        h.framesUntil(c.reached, 4000);
        ASSERT_TRUE(c.reached());
        ASSERT_FALSE(m.game.leaveGame);
        if (c.setUp) {
            c.setUp();
        }

        const std::vector<unsigned char> before = matchBytes(m);
        const uint32_t checksum = matchChecksum(m);
        const uint32_t generator = m.random.fingerprint();
        // At the step and between two steps.
        for (float ahead : {0.0f, 0.5f, 0.975f}) {
            SCOPED_TRACE(testing::Message() << "ahead " << ahead);
            GameView view = playerView(333, 222);
            view.ahead = ahead;
            Picture first = picture(m, view);
            Picture second = picture(m, view);

            EXPECT_TRUE(first.pixels == second.pixels) << "the second picture differs";
            EXPECT_TRUE(matchBytes(m) == before) << "the drawing changed the match";
            EXPECT_EQ(matchChecksum(m), checksum);
            EXPECT_EQ(m.random.fingerprint(), generator) << "the drawing took random numbers";
            EXPECT_TRUE(m.events.sounds.empty());
            EXPECT_EQ(first.unpainted, 0u) << "the picture covers the screen";
        }
    }
    settings.showParticles = savedParticles;
    settings.mapDebug = savedDebug;
    m.game.levelText = savedLevelText;
    m.game.levelTextCounter = savedLevelTextCounter;
}
