// Hits and kills: the line test, critical pass-through and stop, splits,
// shedding, emitters, splatters and particles.
#include "world_builder.h"

#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Exercises what a bullet does to an enemy, from lost health to the debris of a kill, on the match
// that the harness starts before each test. Tests write enemies and bullets straight into numbered
// slots, then call the hit routine directly or let the collision pass find the hit. Results are
// read back from the same tables, along with sounds counted by the harness. Slots keep their
// contents until something overwrites them, so loops clear or refill what the previous round left.
// Tests that need exact damage set its level through withDamage first.
class Hits : public ::testing::Test
{
protected:
    GameHarness h;

    void SetUp() override { ASSERT_TRUE(startQuiet(h)); }

    // Damage per hit is derived from the level, so the derived values are recomputed as soon as
    // the level is written. The tests below count on 1 damage at level 0, 2 at level 1 and 14 at
    // level 5, doubled for a critical bullet.
    void withDamage(short level)
    {
        currentMatch().game.skill(SkillId::Damage).level = level;
        updateDerivedValues(currentMatch());
    }
};

TEST_F(Hits, LineTestRoundsTowardPlusInfinity)
{
    Match &m = currentMatch();
    // A bullet flying straight up at (400, 300) and a size-1 enemy (r 15).
    struct Case {
        // Offset of the enemy from the bullet: dx lies across the line of flight, dy along it.
        float dx, dy;
        bool hitSound;
    } cases[] = {
        {0, 19, true},                                   // within r + 5 of the bullet
        {0, 21, false},                                  // too far
        {15, 0, true},  {16, 0, true},                   // -15.99 goes up to -15
        {17, 0, false}, {-15, 0, true}, {-16, 0, false}, // 15.99 goes up to 16
    };
    for (const Case &c : cases) {
        // Slot 0 of both tables is refilled for each case, so neither a spent bullet nor lost
        // health carries over to the next one.
        putEnemy(0, 0, 1, 400 + c.dx, 300 + c.dy, 5);
        putBullet(0, 400, 300, straightUp, false);
        checkBulletHits(currentMatch());
        EXPECT_EQ(m.world.enemies[0].health < 5, c.hitSound) << c.dx << ", " << c.dy;
    }
}

TEST_F(Hits, NormalBulletStopsAndSplattersTwoThenEightOnTheKill)
{
    Match &m = currentMatch();
    withDamage(0);
    // Health 3 against 1 damage takes three hits, so two plain hits come before the one that
    // kills.
    Enemy &v = putEnemy(0, 0, 2, 400, 200, 3);
    // Running totals, since nothing ages the splatters here: 2, then 2 + 2 = 4, then 4 + 8 = 12.
    int expected[3] = {2, 4, 12};
    for (int n = 0; n < 3; n++) {
        Bullet &a = putBullet(0, 400, 210, straightUp, false);
        hitEnemy(currentMatch(), 0, 0);
        EXPECT_EQ(a.state, SlotState::Spent);
        EXPECT_EQ(countLive(m.world.splatters), expected[n]);
    }
    EXPECT_EQ(v.state, SlotState::Spent);
    EXPECT_EQ(soundCount(h, sounds.hitSound), 3);
    // Which of the three splat sounds plays is left open; the sum demands exactly one of them over
    // the three hits.
    EXPECT_EQ(soundCount(h, sounds.splatSound1) + soundCount(h, sounds.splatSound2) + soundCount(h, sounds.splatSound3),
              1);
    const Splatter &s = m.world.splatters[11];
    EXPECT_EQ(s.lifeFrames, 24);
    EXPECT_EQ(s.type, EnemyType::Basic);
    // For size 2 the speed lies between about 2.12 and 4.22: the root of the size, times 3, times
    // a factor from 0.5 to 0.995. The 1e-4 absorbs float rounding.
    EXPECT_GE(s.speed, std::sqrt(2.0f) * 0.5f * 3 - 1e-4f);
    EXPECT_LE(s.speed, std::sqrt(2.0f) * (0.5f + 0.055f * 9) * 3 + 1e-4f);
}

TEST_F(Hits, CriticalBulletPassesThroughWhatItKills)
{
    Match &m = currentMatch();
    withDamage(1); // hitDamage 2: a critical hit takes 4
    putEnemy(0, 0, 1, 400, 440, 4);
    putEnemy(1, 0, 1, 400, 380, 4);
    putEnemy(2, 0, 1, 400, 320, 4);
    putEnemy(3, 0, 1, 400, 260, 5);
    Bullet &a = putBullet(0, 400, 500, straightUp, true);
    // The bullet climbs from y 500 and meets the enemies in slot order. The limit of 30 frames
    // ends the loop even if nothing stops the bullet.
    for (int n = 0; n < 30 && a.state == SlotState::Live; n++) {
        moveBullets(currentMatch());
        checkBulletHits(currentMatch());
    }
    EXPECT_EQ(m.world.enemies[0].state, SlotState::Spent);
    EXPECT_EQ(m.world.enemies[1].state, SlotState::Spent);
    EXPECT_EQ(m.world.enemies[2].state, SlotState::Spent);
    EXPECT_EQ(m.world.enemies[3].state, SlotState::Live); // 5 > 4: the bullet stops here
    EXPECT_EQ(m.world.enemies[3].health, 1);
    EXPECT_EQ(a.state, SlotState::Spent);
    EXPECT_EQ(a.hits, 4);
    EXPECT_EQ(m.game.shotsCounted, 1); // one shot, however many hits
    EXPECT_EQ(m.game.hitsCounted, 1);
    EXPECT_EQ(soundCount(h, sounds.critHitSound), 4);
    // The fourth enemy survives and pays nothing, so the total is 285.
    EXPECT_EQ(m.game.skill(SkillId::Damage).exp, 85 + 100 + 100); // the first kill 85, the ones passed through to 100
}

TEST_F(Hits, TypeThreeSplitsAndStopsACriticalBullet)
{
    Match &m = currentMatch();
    withDamage(0);
    // The split is random, so 40 seeds cover different numbers of children. Enemies and emitters
    // are cleared every round, or leftovers would spoil the counts.
    for (int seed = 1; seed <= 40; seed++) {
        m.random.seed(seed);
        for (Enemy &v : m.world.enemies) {
            v.state = SlotState::Unused;
        }
        Enemy &v = putEnemy(0, 3, 3, 300, 200, 1);
        // Health 1 makes the first hit fatal, while maxHealth 4 and value 2 are what the
        // children's health 2 and value 1 are derived from.
        v.maxHealth = 4;
        v.value = 2;
        v.speed = 1.3f;
        Bullet &a = putBullet(0, 300, 210, straightUp, true);
        hitEnemy(currentMatch(), 0, 0);
        EXPECT_EQ(a.state, SlotState::Spent);
        EXPECT_EQ(v.state, SlotState::Spent);
        int live = 0;
        for (int i = 1; i < maxEnemies; i++) {
            const Enemy &c = m.world.enemies[i];
            if (c.state != SlotState::Live) {
                continue;
            }
            live++;
            EXPECT_EQ(c.type, EnemyType::Splitter);
            EXPECT_EQ(c.size, 2); // the size-1 children had health 0 and were withdrawn
            EXPECT_EQ(c.health, 2);
            EXPECT_EQ(c.value, 1);
            EXPECT_EQ(c.speed, 1.3f);
            EXPECT_LE(std::fabs(c.x - 300), 5);
            EXPECT_LE(std::fabs(c.y - 200), 5);
        }
        EXPECT_GE(live, 1); // the last child always has f = 0
        EXPECT_LE(live, 3);
        EXPECT_EQ(countLive(m.world.emitters), 1);
        EXPECT_EQ(countLive(m.world.splatters), 0); // type 3 kills make no splatters
        for (Splatter &e : m.world.emitters) {
            e.state = SlotState::Unused;
        }
    }
}

TEST_F(Hits, TypeThreeThatCannotSplitLetsACriticalBulletThrough)
{
    Match &m = currentMatch();
    withDamage(0);
    const std::pair<float, short> cases[] = {{1, 2}, {3, 1}}; // size 1; maxHealth 1
    for (const auto &c : cases) {
        for (Enemy &v : m.world.enemies) {
            v.state = SlotState::Unused;
        }
        // Either health is within the 2 damage of a critical hit at level 0, so the enemy dies at
        // once and the bullet's fate depends only on whether a split follows.
        putEnemy(0, 3, c.first, 300, 200, c.second);
        Bullet &a = putBullet(0, 300, 210, straightUp, true);
        hitEnemy(currentMatch(), 0, 0);
        EXPECT_EQ(m.world.enemies[0].state, SlotState::Spent);
        EXPECT_EQ(a.state, SlotState::Live);
        EXPECT_EQ(countLive(m.world.enemies), 0);
    }
}

TEST_F(Hits, TypeSevenShedsSmallEnemiesWhenHit)
{
    Match &m = currentMatch();
    withDamage(5); // hitDamage 14: a critical hit makes 28 tries at 1 in 4
    int total = 0;
    const int rounds = 40;
    for (int seed = 1; seed <= rounds; seed++) {
        m.random.seed(seed);
        for (Enemy &v : m.world.enemies) {
            v.state = SlotState::Unused;
        }
        // With 1000 health the enemy outlives the 28 damage, so what appears in the other slots
        // was shed by a hit and not by a kill.
        Enemy &big = putEnemy(0, 7, 9, 400, 200, 1000);
        Bullet &a = putBullet(0, 400, 260, straightUp, true);
        hitEnemy(currentMatch(), 0, 0);
        EXPECT_EQ(a.state, SlotState::Spent);
        EXPECT_EQ(big.velocityX, 0); // not knocked back
        for (int i = 1; i < maxEnemies; i++) {
            const Enemy &s = m.world.enemies[i];
            if (s.state != SlotState::Live) {
                continue;
            }
            total++;
            EXPECT_EQ(s.type, EnemyType::Light);
            EXPECT_EQ(s.size, 2);
            EXPECT_EQ(s.health, 1);
            EXPECT_GE(s.speed, 0.8f);
            EXPECT_LE(s.speed, 1.0f);
            // Offsets from the centre run from -15 to -6 or from 5 to 14, so the shed enemies
            // start to either side and not in the middle.
            EXPECT_TRUE((s.x >= 385 && s.x <= 394) || (s.x >= 405 && s.x <= 414)) << s.x;
        }
    }
    // 28 tries at 1 in 4 average 7 per hit. One round has a standard deviation of about 2.3, the
    // mean of 40 rounds about 0.36, so the tolerance of 1.5 is some four deviations wide.
    EXPECT_NEAR(total / double(rounds), 7.0, 1.5);

    // Past the ground it sheds nothing.
    for (Enemy &v : m.world.enemies) {
        v.state = SlotState::Unused;
    }
    putEnemy(0, 7, 9, 400, 520, 1000).passedGround = true;
    putBullet(0, 400, 560, straightUp, true);
    hitEnemy(currentMatch(), 0, 0);
    // The one left is the big enemy itself, at 1000 - 28 health.
    EXPECT_EQ(countLive(m.world.enemies), 1);
}

TEST_F(Hits, TypeFiveLeavesAnEmitterAlongItsCourse)
{
    Match &m = currentMatch();
    withDamage(0);
    Enemy &v = putEnemy(0, 5, 4, 400, 200, 1);
    v.velocityY = 5; // falling straight down; the hit leaves it at 2.5
    putBullet(0, 400, 210, straightUp, false);
    hitEnemy(currentMatch(), 0, 0);
    ASSERT_EQ(countLive(m.world.emitters), 1);
    const Splatter &e = m.world.emitters[0];
    EXPECT_EQ(e.direction, 8); // 3 pi / 2 is 7.5 tenths of a turn, rounded away from zero
    EXPECT_EQ(e.type, EnemyType::Fast);
    EXPECT_EQ(e.lifeFrames, 40);
    EXPECT_GE(e.speed, 2.0f);
    // For size 4 the root is 2, which puts the speed between 2.0 and 2.72.
    EXPECT_LE(e.speed, 2.0f * 2 * (0.5f + 0.02f * 9) + 1e-4f);
    EXPECT_EQ(countLive(m.world.splatters), 0);
}

TEST_F(Hits, TypeFourKillMakesTenSplattersAndThreeMovingEmitters)
{
    Match &m = currentMatch();
    withDamage(0);
    putEnemy(0, 4, 7, 400, 200, 1);
    putBullet(0, 400, 210, straightUp, false);
    hitEnemy(currentMatch(), 0, 0);
    EXPECT_EQ(countLive(m.world.splatters), 10);
    EXPECT_EQ(countLive(m.world.emitters), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_GT(m.world.emitters[i].speed, 0);
    }
    EXPECT_EQ(soundCount(h, sounds.splatSound4), 1);
    // Each moving emitter lives until its count is out and it has slowed.
    for (int n = 0; n < 200; n++) {
        moveEmitters(currentMatch());
    }
    EXPECT_EQ(countLive(m.world.emitters), 0);
}

TEST_F(Hits, KnockbackByTypeDoubledForCriticalBullets)
{
    withDamage(0);
    const std::pair<short, float> cases[] = {{5, 2.5f}, {1, 1.5f}, {6, 1.1f}, {0, 0.8f}, {3, 0.8f}, {2, 0.3f}, {4, 0}};
    for (const auto &c : cases) {
        for (bool crit : {false, true}) {
            Enemy &v = putEnemy(0, c.first, 3, 400, 200, 100);
            putBullet(0, 400, 210, straightUp, crit);
            hitEnemy(currentMatch(), 0, 0);
            // Up the screen is negative y, so a bullet flying up pushes the enemy to a negative
            // velocity: type 5 gets -2.5, or -5 from a critical bullet, and type 4 stays at 0.
            EXPECT_NEAR(v.velocityY, -c.second * (crit ? 2 : 1), 1e-5) << c.first;
            EXPECT_NEAR(v.velocityX, 0, 1e-5);
        }
    }
}

TEST_F(Hits, FullSplatterTableDropsTheRest)
{
    Match &m = currentMatch();
    withDamage(0);
    // Three slots stay free, fewer than the eight splatters of a kill, so the table must fill up
    // exactly and the surplus must be dropped.
    for (int i = 0; i < maxSplatters - 3; i++) {
        m.world.splatters[i].state = SlotState::Live;
    }
    putEnemy(0, 0, 1, 400, 200, 1);
    putBullet(0, 400, 210, straightUp, false);
    hitEnemy(currentMatch(), 0, 0);
    EXPECT_EQ(countLive(m.world.splatters), maxSplatters);
}

TEST_F(Hits, SplatterLivesTwentyFiveFrames)
{
    Match &m = currentMatch();
    m.world.splatters[0] = {SlotState::Live, 24, EnemyType::Basic, 2.0f, 2.0f, 300, 300, 90};
    // The frame that starts with the count at 0 is still lived, so 24 means 25 frames: alive after
    // 24 moves, spent on the next.
    for (int n = 0; n < 24; n++) {
        moveSplatters(currentMatch());
    }
    EXPECT_EQ(m.world.splatters[0].state, SlotState::Live);
    moveSplatters(currentMatch());
    EXPECT_EQ(m.world.splatters[0].state, SlotState::Spent);
    EXPECT_LT(m.world.splatters[0].y, 300); // 90 degrees is up the screen
}

TEST_F(Hits, StandingEmitterLivesFortyOneFramesAndReleasesTwentyOne)
{
    Match &m = currentMatch();
    m.world.emitters[0] = {SlotState::Live, 40, EnemyType::Splitter, 0.0f, 2.0f, 300, 300, 4};
    int frames = 0;
    while (m.world.emitters[0].state == SlotState::Live && frames < 100) {
        moveEmitters(currentMatch());
        frames++;
    }
    EXPECT_EQ(frames, 41);
    // The splatters are never moved here, so none expires before the count. 21 in 41 frames fits a
    // release every other frame, the first and last included.
    EXPECT_EQ(countLive(m.world.splatters), 21);
}

TEST_F(Hits, ParticlesSlowAndVanish)
{
    Match &m = currentMatch();
    addParticle(currentMatch(), ParticleKind::AimSpark, 300, 300, 1.5f, 0.95f, 0);
    int frames = 0;
    while (m.world.particles[0].state == SlotState::Live && frames < 200) {
        moveParticles(currentMatch());
        frames++;
    }
    // 1.5 x 0.95^n < 0.1 first at n = 53.
    EXPECT_EQ(frames, 53);
    EXPECT_GT(m.world.particles[0].x, 300);
}

} // namespace
