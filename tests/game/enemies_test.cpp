// Spawners and enemies: release frames, the shrinking interval, automatic
// type, the ground and lives, crowding.
#include "world_builder.h"

#include "draw.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Checks when spawners release enemies, what a released enemy is given, and how enemies move,
// crowd each other and cost lives at the ground. The timing tests write a map, start it and run
// whole frames; most others start a quiet match, place enemies by hand and call one step such as
// releaseEnemy, moveEnemies or resolveCrowding. Map times are in seconds and count as 40 frames
// each, which the expected frame numbers rest on. Map values have to be set before the start,
// while spawner and enemy fields are changed after it.
class Enemies : public ::testing::Test
{
protected:
    GameHarness h;

    // Frames (frameNumber) in which an enemy slot was taken.
    std::vector<int> releaseFrames(int frames)
    {
        // A release shows as a rise in the number of used slots from one frame to the next. Two
        // releases in one frame therefore give one entry, and a release that coincides with a slot
        // being given up gives none.
        std::vector<int> at;
        int before = countUsed(currentMatch().world.enemies);
        for (int n = 0; n < frames; n++) {
            h.frames(1);
            int now = countUsed(currentMatch().world.enemies);
            if (now > before) {
                at.push_back(currentMatch().game.frameNumber);
            }
            before = now;
        }
        return at;
    }
};

// Both random parts are zero, so release frames can be predicted exactly, and 100 lives keep
// enemies at the ground from ending the run. An end of -1 leaves the spawner without an end.
MapText steady(const char *start, const char *end, const char *rate, const char *progress)
{
    MapText m;
    m.time = "0";
    m.lives = "100";
    MapSpawner &s = m.spawners[0];
    s.start = start;
    s.end = end;
    s.rate = rate;
    s.rateRandom = "0";
    s.minRate = "0.1";
    s.progress = progress;
    s.speed = "0.5";
    s.speedRandom = "0";
    s.health = "100";
    return m;
}

TEST_F(Enemies, SpawnerReleasesInItsSecondActiveFrameThenEveryInterval)
{
    h.writeMap("Steady", steady("0", "-1", "2", "0").str());
    ASSERT_TRUE(h.start("Steady"));
    // A rate of 2 seconds is 80 frames, which gives 2, 82, 162 and so on. The run covers frames 0
    // to 329, so 322 is the last one seen.
    EXPECT_EQ(releaseFrames(330), (std::vector<int>{2, 82, 162, 242, 322}));
}

TEST_F(Enemies, StartIsCountedInFramesAndEndNotAfterStartNeverReleases)
{
    h.writeMap("Late", steady("5", "-1", "1", "0").str());
    ASSERT_TRUE(h.start("Late"));
    // Five seconds are 200 frames, and the run goes on to frame 259, past the start.
    std::vector<int> at = releaseFrames(260);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at[0], 202); // active from frame 201

    // The interval is only 4 frames, so a spawner that became active even briefly would show up in
    // the 400 frames.
    h.writeMap("Never", steady("5", "5", "0.1", "0").str());
    ASSERT_TRUE(h.start("Never"));
    EXPECT_TRUE(releaseFrames(400).empty());
}

TEST_F(Enemies, IntervalShrinksByProgressEveryActiveFrameDownToMinrate)
{
    MapText m = steady("0", "-1", "2", "0.1");
    // The rate starts at 80 frames and loses 0.1 in each active frame: 80 - 40 x 0.1 = 76. The
    // minimum of 1 second is 40 frames.
    m.spawners[0].minRate = "1";
    h.writeMap("Faster", m.str());
    ASSERT_TRUE(h.start("Faster"));
    h.frames(41);                                                     // frames 0-40: active in 40 of them
    EXPECT_NEAR(currentMatch().world.spawners[0].rate, 76.0f, 0.01f); // 4 frames per second of activity
    // Another 400 frames would bring the rate to 36, so the exact 40 shows that it stops at the
    // minimum.
    h.frames(400);
    EXPECT_EQ(currentMatch().world.spawners[0].rate, 40.0f);
}

TEST_F(Enemies, ReleasedEnemyTakesTheSpawnersTemplate)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    Spawner &s = m.world.spawners[0];
    s.speed = 2.0f;
    // A percentage on top of the speed: 2.0 plus up to half of it, hence the range 2.0 to 3.0
    // below.
    s.speedRandom = 50;
    s.health = 7;
    s.value = 3;
    s.size = 3;
    struct Case {
        short type;
        float size;
    } cases[] = {{0, 3}, {4, 7}, {5, 4}, {7, 9}, {6, 3}};
    // Types 4, 5 and 7 bring a size of their own, while 0 and 6 take the spawner's 3. Position and
    // speed are random, so each type is released 30 times.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        for (int n = 0; n < 30; n++) {
            s.type = (EnemyType)c.type;
            for (Enemy &v : m.world.enemies) {
                v.state = SlotState::Unused;
            }
            // The table was just emptied, so the release lands in slot 0.
            releaseEnemy(currentMatch(), 0);
            const Enemy &v = m.world.enemies[0];
            ASSERT_EQ(v.state, SlotState::Live);
            EXPECT_EQ(v.type, (EnemyType)c.type);
            EXPECT_EQ(v.size, c.size);
            // The enemy starts with its lower edge on the top of the screen, just out of sight.
            EXPECT_EQ(v.y, -enemyRadius(c.size));
            EXPECT_GE(v.x, 160);
            EXPECT_LE(v.x, 639);
            EXPECT_GE(v.speed, 2.0f);
            EXPECT_LE(v.speed, 3.0f);
            EXPECT_EQ(v.velocityY, v.speed);
            EXPECT_EQ(v.maxHealth, 7);
            EXPECT_EQ(v.health, 7);
            EXPECT_EQ(v.value, 3);
            EXPECT_STREQ(v.name, s.name);
            if (c.type == 6) {
                EXPECT_LE(std::fabs(v.velocityX), 1.01f);
            } else {
                EXPECT_EQ(v.velocityX, 0);
            }
        }
    }
}

TEST_F(Enemies, AutomaticTypeByToughness)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    // The rows fit q = health / (speed x factor), with factor 0.5, 1 or 2 for size 1, 2 or 3.
    // Below 1.5 gives type 1, above 5.5 type 2, and anything between, limits included, type 0. The
    // last row has q = 12 / (1 x 2) = 6.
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
        m.world.spawners[0].type = EnemyType::Auto;
        m.world.spawners[0].health = c.health;
        m.world.spawners[0].speed = c.speed;
        m.world.spawners[0].speedRandom = 0;
        m.world.spawners[0].size = c.size;
        m.world.enemies[0].state = SlotState::Unused;
        releaseEnemy(currentMatch(), 0);
        EXPECT_EQ(m.world.enemies[0].type, (EnemyType)c.type) << c.health << " " << c.speed << " " << c.size;
    }
}

TEST_F(Enemies, FullTableSkipsTheReleaseButReloadsTheInterval)
{
    Match &m = currentMatch();
    h.writeMap("Steady", steady("0", "-1", "2", "0").str());
    ASSERT_TRUE(h.start("Steady"));
    for (int i = 0; i < maxEnemies; i++) {
        putEnemy(i, 0, 1, 400, 300, 5);
    }
    m.game.frameNumber = 10;
    m.game.endConditions = 0;
    m.world.spawners[0].releaseCountdown = 0.5f;
    Enemy before = m.world.enemies[0];
    runSpawners(currentMatch());
    // One frame takes the countdown from 0.5 to -0.5, and the interval of 80 is added to that. The
    // fraction is kept, so a skipped release does not shift the rhythm.
    EXPECT_FLOAT_EQ(m.world.spawners[0].releaseCountdown, 79.5f);
    EXPECT_EQ(m.world.enemies[0].x, before.x);
}

TEST_F(Enemies, GroundCostsOneLifeOnceAndTheEnemyFallsOn)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    Enemy &v = putEnemy(0, 0, 2, 400, 536, 5); // bottom edge at 556
    v.speed = v.velocityY = 1;
    moveEnemies(currentMatch());
    EXPECT_EQ(m.game.lives, 2);
    EXPECT_TRUE(v.passedGround);
    EXPECT_FALSE(m.game.gameOver);
    int frames = 0;
    // The fall from 537 to below 650 takes about 114 frames at speed 1; the bound of 500 only
    // keeps a stuck enemy from hanging the test.
    while (v.state == SlotState::Live && frames++ < 500) {
        moveEnemies(currentMatch());
    }
    EXPECT_EQ(v.state, SlotState::Spent);
    EXPECT_GT(v.y, 650);
    // passedGround marks the enemy as paid for, so the rest of its fall costs nothing more.
    EXPECT_EQ(m.game.lives, 2);
}

TEST_F(Enemies, LivesAndLoss)
{
    // Lives are spare ones: with 3, three enemies bring the count to 0 without a loss, and the
    // next one ends the game.
    struct Case {
        const char *what;
        const char *lives;
        std::vector<short> types; // one enemy reaching the ground per frame
        int lostAt;               // index of the enemy that loses, -1 none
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
        int lost = -1;
        for (size_t k = 0; k < c.types.size(); k++) {
            // Placed at 545 with radius 15, the enemy already reaches below the ground and counts
            // in its first move. Type 4 is placed with size 7, the size its releases have.
            putEnemy((int)k, c.types[k], c.types[k] == 4 ? 7 : 1, 300, 545, 5);
            moveEnemies(currentMatch());
            if (currentMatch().game.gameOver && lost < 0) {
                lost = (int)k;
            }
        }
        EXPECT_EQ(lost, c.lostAt);
        if (c.lostAt >= 0) {
            EXPECT_EQ(currentMatch().game.pictureTarget, PictureTarget::Still);
            EXPECT_EQ(currentMatch().game.groundBreakX, 300);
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
    // Enemies are handled in slot order: the first takes the last life and falls on, the second
    // finds none left and loses the game. The break is therefore at 500 and not at 200.
    moveEnemies(currentMatch());
    EXPECT_TRUE(currentMatch().world.enemies[0].passedGround);
    EXPECT_FALSE(currentMatch().world.enemies[1].passedGround);
    EXPECT_TRUE(currentMatch().game.gameOver);
    EXPECT_EQ(currentMatch().game.groundBreakX, 500);
}

TEST_F(Enemies, GroundBreakPointIsRoundedAndLimitedToThePlayfield)
{
    // Halves round up here, 400.5 to 401, and the result is then held within 150 to 650.
    const std::pair<float, int> cases[] = {{120.6f, 150}, {400.5f, 401}, {700.0f, 650}, {399.4f, 399}};
    for (const auto &c : cases) {
        MapText m = quietMap();
        m.lives = "0";
        ASSERT_TRUE(startQuiet(h, m));
        putEnemy(0, 0, 1, c.first, 545, 5);
        moveEnemies(currentMatch());
        EXPECT_EQ(currentMatch().game.groundBreakX, c.second) << c.first;
    }
}

TEST_F(Enemies, MotionStepsTowardCruisingSpeedAndOffTheWalls)
{
    ASSERT_TRUE(startQuiet(h));
    Enemy &a = putEnemy(0, 0, 1, 160, 100, 5); // inside the left wall band (x < 165)
    a.speed = 1.0f;
    a.velocityY = 0.5f;
    moveEnemies(currentMatch());
    // The wall adds 0.1 inward and the sideways speed is damped by 0.95 in the same step. Downward
    // speed nears cruising speed by 0.02, and y already moves by the new value: 100 + 0.52.
    EXPECT_FLOAT_EQ(a.velocityX, 0.1f * 0.95f);
    EXPECT_FLOAT_EQ(a.velocityY, 0.52f);
    EXPECT_FLOAT_EQ(a.y, 100.52f);

    Enemy &b = putEnemy(0, 0, 1, 400, -30, 5); // knocked above the top edge
    b.speed = 1.0f;
    b.velocityY = -2.0f;
    moveEnemies(currentMatch());
    // Above the top edge an extra 0.1 pushes down besides the usual 0.02, giving -1.88.
    EXPECT_FLOAT_EQ(b.velocityY, -2.0f + 0.1f + 0.02f);
}

TEST_F(Enemies, CrowdedEnemiesDriftApartButTheBigOnesDoNotYield)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    putEnemy(0, 0, 1, 300, 100, 5);
    putEnemy(1, 0, 1, 310, 100, 5); // overlapping: 10 < 15 + 15
    putEnemy(2, 0, 1, 500, 100, 5);
    putEnemy(3, 0, 1, 530, 100, 5); // touching exactly: 30 is not less than 30
    resolveCrowding(currentMatch());
    // Each of the two is pushed 0.05 away from the other, along the line between their centres.
    EXPECT_FLOAT_EQ(m.world.enemies[0].velocityX, -0.05f);
    EXPECT_FLOAT_EQ(m.world.enemies[1].velocityX, 0.05f);
    EXPECT_NEAR(m.world.enemies[0].velocityY, 0, 1e-9);
    EXPECT_EQ(m.world.enemies[2].velocityX, 0);
    EXPECT_EQ(m.world.enemies[3].velocityX, 0);

    putEnemy(0, 4, 7, 300, 100, 5);
    putEnemy(1, 0, 1, 300, 130, 5); // straight below the big one
    // The earlier pair is taken out of play, so that only the big enemy and its neighbour can act
    // on each other.
    m.world.enemies[2].state = m.world.enemies[3].state = SlotState::Spent;
    resolveCrowding(currentMatch());
    EXPECT_EQ(m.world.enemies[0].velocityX, 0);
    EXPECT_EQ(m.world.enemies[0].velocityY, 0);
    EXPECT_FLOAT_EQ(m.world.enemies[1].velocityY, 0.03f); // pushed down, away from it
}

TEST_F(Enemies, EnemiesLeavingBelowTheScreenAreGone)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    Enemy &v = putEnemy(0, 0, 1, 400, 649, 5);
    // Marked as already paid for, so that leaving the screen is tested without a life being
    // charged.
    v.passedGround = true;
    v.speed = v.velocityY = 2;
    moveEnemies(currentMatch());
    EXPECT_EQ(v.state, SlotState::Spent);
    // The move that removes the last enemy still found it alive at its start, so the flag is set
    // only by the next move.
    EXPECT_FALSE(m.game.noEnemiesAlive);
    moveEnemies(currentMatch());
    EXPECT_TRUE(m.game.noEnemiesAlive);
}

} // namespace
