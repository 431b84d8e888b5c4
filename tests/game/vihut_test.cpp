// Spawners and enemies: release frames, the shrinking interval, automatic
// type, the ground and lives, crowding.
#include "maailma.h"

#include "draw.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tests spawners and enemies in two ways: whole frames of a map built from text, where releases
// show as growth of the enemy table, and enemies placed by hand, after which spawnerit,
// vapautavihu, liikutavihut or tungos is called directly. Map times are in seconds and the game
// counts 40 frames to each, so a rate of 2 is an interval of 80. Slots are handled in order and
// reused, so tests that call a step repeatedly clear or refill the slots they look at.
class Enemies : public ::testing::Test {
protected:
    GameHarness h;

    // Frames (aikalaskuri) in which an enemy slot was taken.
    std::vector<int> releaseFrames(int frames)
    {
        std::vector<int> at;
        int before = countUsed(vihu);
        for (int n = 0; n < frames; n++) {
            h.frames(1);
            int now = countUsed(vihu);
            // Two releases in one frame would give a single entry, and a slot freed in the same
            // frame would hide one, so this suits slow spawners.
            if (now > before) {
                at.push_back(aikalaskuri);
            }
            before = now;
        }
        return at;
    }
};

// Takes the chance out of rate and speed, so that release frames can be stated exactly. With 100
// lives, enemies reaching the ground do not end the run.
MapText steady(const char *start, const char *end, const char *rate, const char *progress)
{
    MapText m;
    m.time = "0";
    m.lives = "100";
    MapSpawner &s = m.spawners[0];
    s.start = start;
    s.end = end;
    s.rate = rate;
    s.raterandom = "0";
    s.minrate = "0.1";
    s.progress = progress;
    s.speed = "0.5";
    s.speedrandom = "0";
    s.health = "100";
    return m;
}

TEST_F(Enemies, SpawnerReleasesInItsSecondActiveFrameThenEveryInterval)
{
    h.writeMap("Steady", steady("0", "-1", "2", "0").str());
    ASSERT_TRUE(h.start("Steady"));
    // Start 0 makes the spawner active from frame 1. It releases in frame 2 and then every 2 x 40
    // = 80 frames; the next release, 402, lies past the 330 frames run.
    EXPECT_EQ(releaseFrames(330), (std::vector<int>{2, 82, 162, 242, 322}));
}

TEST_F(Enemies, StartIsCountedInFramesAndEndNotAfterStartNeverReleases)
{
    h.writeMap("Late", steady("5", "-1", "1", "0").str());
    ASSERT_TRUE(h.start("Late"));
    std::vector<int> at = releaseFrames(260);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at[0], 202); // active from frame 201

    h.writeMap("Never", steady("5", "5", "0.1", "0").str());
    ASSERT_TRUE(h.start("Never"));
    // The interval of 4 frames would give many releases in 400 frames, so only the empty time
    // window can keep the table empty.
    EXPECT_TRUE(releaseFrames(400).empty());
}

TEST_F(Enemies, IntervalShrinksByProgressEveryActiveFrameDownToMinrate)
{
    MapText m = steady("0", "-1", "2", "0.1");
    m.spawners[0].minrate = "1";
    h.writeMap("Faster", m.str());
    ASSERT_TRUE(h.start("Faster"));
    h.frames(41); // frames 0-40: active in 40 of them
    EXPECT_NEAR(spawn[0].rate, 76.0f, 0.01f); // 4 frames per second of activity
    h.frames(400);
    // 400 more frames at 0.1 each would bring 76 down to 36; the minimum of 1 second holds it at
    // 40.
    EXPECT_EQ(spawn[0].rate, 40.0f);
}

TEST_F(Enemies, ReleasedEnemyTakesTheSpawnersTemplate)
{
    ASSERT_TRUE(startQuiet(h));
    Spawneri &s = spawn[0];
    s.speed = 2.0f;
    s.speedrandom = 50;
    s.health = 7;
    s.value = 3;
    s.size = 3;
    // Types 4, 5 and 7 bring their own size, whatever the spawner says; 0 and 6 take the spawner's
    // 3.
    struct Case {
        short type;
        float size;
    } cases[] = {{0, 3}, {4, 7}, {5, 4}, {7, 9}, {6, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Place and speed are drawn at random, so each type is released many times to try the
        // ranges.
        for (int n = 0; n < 30; n++) {
            s.type = c.type;
            for (Vihu &v : vihu) {
                // Emptied so that the release lands in slot 0, which is the one checked.
                v.tila = 0;
            }
            vapautavihu(0);
            const Vihu &v = vihu[0];
            ASSERT_EQ(v.tila, 1);
            EXPECT_EQ(v.type, c.type);
            EXPECT_EQ(v.size, c.size);
            EXPECT_EQ(v.y, -vihusade(c.size));
            EXPECT_GE(v.x, 160);
            EXPECT_LE(v.x, 639);
            EXPECT_GE(v.speed, 2.0f);
            // speedrandom is a percentage added on top: 2.0 plus up to 50 percent.
            EXPECT_LE(v.speed, 3.0f);
            EXPECT_EQ(v.ynopeus, v.speed);
            EXPECT_EQ(v.maxhealth, 7);
            EXPECT_EQ(v.health, 7);
            EXPECT_EQ(v.value, 3);
            EXPECT_STREQ(v.nimi, s.nimi);
            if (c.type == 6) {
                EXPECT_LE(std::fabs(v.xnopeus), 1.01f);
            } else {
                EXPECT_EQ(v.xnopeus, 0);
            }
        }
    }
}

TEST_F(Enemies, AutomaticTypeByToughness)
{
    ASSERT_TRUE(startQuiet(h));
    // q is health / (speed x factor), with factors 0.5, 1 and 2 for sizes 1, 2 and 3. Below 1.5
    // gives type 1, above 5.5 type 2, and the rest type 0; the last case is 12 / 2 = 6.
    struct Case {
        short health;
        float speed;
        short size;
        short type;
    } cases[] = {
        {2, 2.0f, 1, 0},  // q = 2 / (2 x 0.5) = 2
        {10, 1.0f, 2, 2}, // q = 10
        {1, 1.0f, 3, 1},  // q = 0.5
        {3, 1.0f, 3, 0},  // q = 1.5 exactly is not below 1.5
        {11, 1.0f, 3, 0}, // q = 5.5 exactly is not above 5.5
        {12, 1.0f, 3, 2},
    };
    for (const Case &c : cases) {
        spawn[0].type = -1;
        spawn[0].health = c.health;
        spawn[0].speed = c.speed;
        // Without this the drawn speed could differ from the one q is worked out with.
        spawn[0].speedrandom = 0;
        spawn[0].size = c.size;
        vihu[0].tila = 0;
        vapautavihu(0);
        EXPECT_EQ(vihu[0].type, c.type) << c.health << " " << c.speed << " " << c.size;
    }
}

TEST_F(Enemies, FullTableSkipsTheReleaseButReloadsTheInterval)
{
    h.writeMap("Steady", steady("0", "-1", "2", "0").str());
    ASSERT_TRUE(h.start("Steady"));
    for (int i = 0; i < vihumax; i++) {
        putEnemy(i, 0, 1, 400, 300, 5);
    }
    aikalaskuri = 10;
    loppuehdot = 0;
    spawn[0].laskuri = 0.5f;
    Vihu before = vihu[0];
    spawnerit();
    // The count runs to 0.5 - 1 = -0.5 and the interval of 80 is added, so the fraction is kept.
    // The release is lost, not put off until a slot is free.
    EXPECT_FLOAT_EQ(spawn[0].laskuri, 79.5f);
    EXPECT_EQ(vihu[0].x, before.x);
}

TEST_F(Enemies, GroundCostsOneLifeOnceAndTheEnemyFallsOn)
{
    ASSERT_TRUE(startQuiet(h));
    Vihu &v = putEnemy(0, 0, 2, 400, 536, 5); // bottom edge at 556
    v.speed = v.ynopeus = 1;
    liikutavihut();
    EXPECT_EQ(elamalkm, 2);
    EXPECT_TRUE(v.ohi);
    EXPECT_FALSE(gameover);
    int frames = 0;
    // At speed 1 the fall past 650 takes about 115 steps; the count only stops a loop that would
    // never end.
    while (v.tila == 1 && frames++ < 500) {
        liikutavihut();
    }
    EXPECT_EQ(v.tila, 2);
    EXPECT_GT(v.y, 650);
    EXPECT_EQ(elamalkm, 2);
}

TEST_F(Enemies, LivesAndLoss)
{
    struct Case {
        const char *what;
        const char *lives;
        std::vector<short> types; // one enemy reaching the ground per frame
        int lostAt;                // index of the enemy that loses, -1 none
    } cases[] = {
        {"three lives: the fourth loses", "3", {0, 1, 2, 6}, 3},
        {"three lives survive three", "3", {0, 1, 2}, -1},
        {"no lives: the first loses", "0", {0}, 0},
        {"type 4 takes every life", "3", {4}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapText m = quietMap();
        m.lives = c.lives;
        ASSERT_TRUE(startQuiet(h, m));
        // Set to the screen first, so that the check below shows the loss itself moved drawing to
        // tempruutu.
        piirtokohta = ruutu;
        int lost = -1;
        for (size_t k = 0; k < c.types.size(); k++) {
            putEnemy((int)k, c.types[k], c.types[k] == 4 ? 7 : 1, 300, 545, 5);
            liikutavihut();
            // Keeps the first loss only, since gameover may still be set when later enemies
            // arrive.
            if (gameover && lost < 0) {
                lost = (int)k;
            }
        }
        EXPECT_EQ(lost, c.lostAt);
        if (c.lostAt >= 0) {
            EXPECT_EQ(piirtokohta, tempruutu);
            EXPECT_EQ(gameoverkohta, 300);
        }
    }
}

TEST_F(Enemies, TwoAtTheGroundInOneFrameWithOneLifeLeft)
{
    MapText m = quietMap();
    m.lives = "1";
    ASSERT_TRUE(startQuiet(h, m));
    putEnemy(0, 0, 1, 200, 545, 5);
    putEnemy(1, 0, 1, 500, 545, 5);
    liikutavihut();
    // Slot 0 takes the last life and is marked as through. Slot 1 finds none left, so it loses the
    // game unmarked, and the break point is its x.
    EXPECT_TRUE(vihu[0].ohi);
    EXPECT_FALSE(vihu[1].ohi);
    EXPECT_TRUE(gameover);
    EXPECT_EQ(gameoverkohta, 500);
}

TEST_F(Enemies, GroundBreakPointIsRoundedAndLimitedToThePlayfield)
{
    // Halves round up, 400.5 to 401, and the result is held between 150 and 650.
    const std::pair<float, int> cases[] = {{120.6f, 150}, {400.5f, 401}, {700.0f, 650}, {399.4f, 399}};
    for (const auto &c : cases) {
        MapText m = quietMap();
        m.lives = "0";
        ASSERT_TRUE(startQuiet(h, m));
        putEnemy(0, 0, 1, c.first, 545, 5);
        liikutavihut();
        EXPECT_EQ(gameoverkohta, c.second) << c.first;
    }
}

TEST_F(Enemies, MotionStepsTowardCruisingSpeedAndOffTheWalls)
{
    ASSERT_TRUE(startQuiet(h));
    Vihu &a = putEnemy(0, 0, 1, 160, 100, 5); // inside the left wall band (x < 165)
    a.speed = 1.0f;
    a.ynopeus = 0.5f;
    liikutavihut();
    // The wall pushes by 0.1 and the damping of 0.95 applies in the same step. The fall speed
    // gains 0.02 before the move, so y advances by 0.52, not 0.5.
    EXPECT_FLOAT_EQ(a.xnopeus, 0.1f * 0.95f);
    EXPECT_FLOAT_EQ(a.ynopeus, 0.52f);
    EXPECT_FLOAT_EQ(a.y, 100.52f);

    Vihu &b = putEnemy(0, 0, 1, 400, -30, 5); // knocked above the top edge
    b.speed = 1.0f;
    b.ynopeus = -2.0f;
    liikutavihut();
    // Above the top edge another 0.1 downwards joins the usual 0.02, giving -1.88.
    EXPECT_FLOAT_EQ(b.ynopeus, -2.0f + 0.1f + 0.02f);
}

TEST_F(Enemies, CrowdedEnemiesDriftApartButTheBigOnesDoNotYield)
{
    ASSERT_TRUE(startQuiet(h));
    putEnemy(0, 0, 1, 300, 100, 5);
    putEnemy(1, 0, 1, 310, 100, 5); // overlapping: 10 < 15 + 15
    putEnemy(2, 0, 1, 500, 100, 5);
    putEnemy(3, 0, 1, 530, 100, 5); // touching exactly: 30 is not less than 30
    tungos();
    EXPECT_FLOAT_EQ(vihu[0].xnopeus, -0.05f);
    EXPECT_FLOAT_EQ(vihu[1].xnopeus, 0.05f);
    EXPECT_NEAR(vihu[0].ynopeus, 0, 1e-9);
    EXPECT_EQ(vihu[2].xnopeus, 0);
    EXPECT_EQ(vihu[3].xnopeus, 0);

    putEnemy(0, 4, 7, 300, 100, 5);
    putEnemy(1, 0, 1, 300, 130, 5); // straight below the big one
    // Takes the other two out, so that only the pair in slots 0 and 1 can push.
    vihu[2].tila = vihu[3].tila = 2;
    tungos();
    EXPECT_EQ(vihu[0].xnopeus, 0);
    EXPECT_EQ(vihu[0].ynopeus, 0);
    EXPECT_FLOAT_EQ(vihu[1].ynopeus, 0.03f); // pushed down, away from it
}

TEST_F(Enemies, EnemiesLeavingBelowTheScreenAreGone)
{
    ASSERT_TRUE(startQuiet(h));
    Vihu &v = putEnemy(0, 0, 1, 400, 649, 5);
    v.ohi = true;
    v.speed = v.ynopeus = 2;
    liikutavihut();
    EXPECT_EQ(v.tila, 2);
    // The pass that removes the last enemy still counts it; only the next pass finds none.
    EXPECT_FALSE(eivihuja);
    liikutavihut();
    EXPECT_TRUE(eivihuja);
}

} // namespace
