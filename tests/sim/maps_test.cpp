// The maps that ship with the game: each one loads cleanly and keeps the
// promises its mode relies on.
#include "game_harness.h"

#include "game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct Shipped {
    const char *name;
    enum { Tutorial, Stage, Survival } mode;
};

const Shipped shipped[] = {
    {"Tutorial", Shipped::Tutorial},  {"Stage1", Shipped::Stage},       {"Stage2", Shipped::Stage},
    {"Stage3", Shipped::Stage},       {"Stage4", Shipped::Stage},       {"Stage5", Shipped::Stage},
    {"Stage6", Shipped::Stage},       {"Stage7", Shipped::Stage},       {"Stage8", Shipped::Stage},
    {"Stage9", Shipped::Stage},       {"Stage10", Shipped::Stage},      {"Survival1", Shipped::Survival},
    {"Survival2", Shipped::Survival}, {"Survival3", Shipped::Survival},
};

int spawnerCount()
{
    Match &m = currentMatch();
    int n = 0;
    while (n < maxSpawners && m.world.spawners[n].state == SlotState::Live) {
        n++;
    }
    return n;
}

TEST(ShippedMaps, EveryMapLoadsWithoutAMessage)
{
    int bossStages = 0;
    for (const Shipped &m : shipped) {
        SCOPED_TRACE(m.name);
        GameHarness h;
        ASSERT_TRUE(h.start(m.name, 1));
        EXPECT_TRUE(h.boxTexts().empty()) << h.boxTexts().front();
        ASSERT_GT(spawnerCount(), 0);
        for (int i = 0; i < spawnerCount(); i++) {
            // Every spawner's name reads as a name in map-debug mode.
            EXPECT_GT(strlen(currentMatch().world.spawners[i].name), 2u) << "spawner " << i + 1;
        }
        switch (m.mode) {
        case Shipped::Tutorial:
            // Nothing but the practice enemies while the script holds the
            // clock between frames 200 and 240.
            for (int i = 0; i < spawnerCount(); i++) {
                EXPECT_GE(currentMatch().world.spawners[i].start, 241) << "spawner " << i + 1;
            }
            EXPECT_FALSE(currentMatch().game.isSurvival);
            break;
        case Shipped::Stage:
            EXPECT_FALSE(currentMatch().game.isSurvival);
            EXPECT_TRUE(currentMatch().game.hasLives);
            if (currentMatch().game.isBossMap) {
                bossStages++;
                // The boss must be the first enemy released: slot 0 ends the map.
                EXPECT_EQ(currentMatch().world.spawners[0].rate, 1000000.0f);
                for (int i = 1; i < spawnerCount(); i++) {
                    EXPECT_GE(currentMatch().world.spawners[i].start, currentMatch().world.spawners[0].start)
                        << "spawner " << i + 1 << " releases before the boss";
                    EXPECT_NE(currentMatch().world.spawners[i].rate, 1000000.0f) << "a second boss";
                }
            } else {
                EXPECT_GE(currentMatch().game.timeLeft, 60 * 40);
                EXPECT_LE(currentMatch().game.timeLeft, 240 * 40);
            }
            break;
        case Shipped::Survival:
            EXPECT_TRUE(currentMatch().game.isSurvival);
            EXPECT_FALSE(currentMatch().game.isBossMap);
            break;
        }
    }
    EXPECT_GE(bossStages, 2);
}

} // namespace
