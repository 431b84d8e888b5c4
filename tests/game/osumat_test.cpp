// Hits and kills: the line test, critical pass-through and stop, splits,
// shedding, emitters, splatters and particles.
#include "maailma.h"

#include "shell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Places enemies and bullets by hand in the game's global tables, lets them collide, and checks
// what is left in those tables, in the counters and among the sounds played. A collision is found
// by ammuksetvihuja or, where only the outcome matters, forced with osuma(0, 0) on the first
// bullet and enemy. In the tables a tila of 1 is a live entry, 0 a cleared one and 2 one that was
// killed, stopped or has run out. Random results are checked by bounds or over many seeds.
class Hits : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override { ASSERT_TRUE(startQuiet(h)); }

    // The damage figures are derived from the level, so johdetutarvot must run after the
    // assignment; the level alone would leave the old damage in force.
    void withDamage(short level)
    {
        vahinkolevu = level;
        johdetutarvot();
    }
};

TEST_F(Hits, LineTestRoundsTowardPlusInfinity)
{
    // A bullet flying straight up at (400, 300) and a size-1 enemy (r 15).
    struct Case {
        float dx, dy;
        bool hit;
    } cases[] = {
        {0, 19, true},   // within r + 5 of the bullet
        {0, 21, false},  // too far
        {15, 0, true},
        {16, 0, true},   // -15.99 goes up to -15
        {17, 0, false},
        {-15, 0, true},
        {-16, 0, false}, // 15.99 goes up to 16
    };
    for (const Case &c : cases) {
        // Placing the enemy and bullet anew in slot 0 undoes the damage of the previous case.
        putEnemy(0, 0, 1, 400 + c.dx, 300 + c.dy, 5);
        putBullet(0, 400, 300, straightUp, false);
        ammuksetvihuja();
        EXPECT_EQ(vihu[0].health < 5, c.hit) << c.dx << ", " << c.dy;
    }
}

TEST_F(Hits, NormalBulletStopsAndSplattersTwoThenEightOnTheKill)
{
    withDamage(0);
    Vihu &v = putEnemy(0, 0, 2, 400, 200, 3);
    // Running totals, as no splatter is removed between hits: two for each hit that leaves the
    // enemy alive, then eight for the kill, so 2, 4 and 12.
    int expected[3] = {2, 4, 12};
    for (int n = 0; n < 3; n++) {
        Ammus &a = putBullet(0, 400, 210, straightUp, false);
        osuma(0, 0);
        EXPECT_EQ(a.tila, 2);
        EXPECT_EQ(countLive(vihusplatter), expected[n]);
    }
    EXPECT_EQ(v.tila, 2);
    EXPECT_EQ(h.fake.countSound(hit), 3);
    // One of three splat sounds is picked for a kill, so only their sum is certain.
    EXPECT_EQ(h.fake.countSound(splat1) + h.fake.countSound(splat2) + h.fake.countSound(splat3), 1);
    // The last of the twelve, so it comes from the kill and not from the earlier hits.
    const Splatter &s = vihusplatter[11];
    EXPECT_EQ(s.laskuri, 24);
    EXPECT_EQ(s.type, 0);
    // The random part of the speed goes from 0 to 9 steps of 0.055, which puts the result between
    // about 2.12 and 4.22.
    EXPECT_GE(s.nopeus, std::sqrt(2.0f) * 0.5f * 3 - 1e-4f);
    EXPECT_LE(s.nopeus, std::sqrt(2.0f) * (0.5f + 0.055f * 9) * 3 + 1e-4f);
}

TEST_F(Hits, CriticalBulletPassesThroughWhatItKills)
{
    withDamage(1); // vahinko 2: a critical hit takes 4
    // The enemies stand in a column above the bullet, nearest first, so it meets them in slot
    // order. Three have exactly the 4 health that one critical hit takes; the last has one more.
    putEnemy(0, 0, 1, 400, 440, 4);
    putEnemy(1, 0, 1, 400, 380, 4);
    putEnemy(2, 0, 1, 400, 320, 4);
    putEnemy(3, 0, 1, 400, 260, 5);
    Ammus &a = putBullet(0, 400, 500, straightUp, true);
    // Moves and then tests, one frame at a time, until the bullet stops. The limit of 30 ends the
    // loop if it never does.
    for (int n = 0; n < 30 && a.tila == 1; n++) {
        liikutaammukset();
        ammuksetvihuja();
    }
    EXPECT_EQ(vihu[0].tila, 2);
    EXPECT_EQ(vihu[1].tila, 2);
    EXPECT_EQ(vihu[2].tila, 2);
    EXPECT_EQ(vihu[3].tila, 1); // 5 > 4: the bullet stops here
    EXPECT_EQ(vihu[3].health, 1);
    EXPECT_EQ(a.tila, 2);
    EXPECT_EQ(a.osumat, 4);
    EXPECT_EQ(tarkammukset, 1); // one shot, however many hits
    EXPECT_EQ(tarkosumat, 1);
    EXPECT_EQ(h.fake.countSound(hitzap), 4);
    EXPECT_EQ(vahinkoexpa, 85 + 100 + 100); // the first kill 85, the ones passed through to 100
}

TEST_F(Hits, TypeThreeSplitsAndStopsACriticalBullet)
{
    withDamage(0);
    // How the enemy splits is random, so 40 fixed seeds are tried and the checks hold for every
    // split.
    for (int seed = 1; seed <= 40; seed++) {
        srand(seed);
        for (Vihu &v : vihu) {
            v.tila = 0;
        }
        Vihu &v = putEnemy(0, 3, 3, 300, 200, 1);
        v.maxhealth = 4;
        v.value = 2;
        v.speed = 1.3f;
        Ammus &a = putBullet(0, 300, 210, straightUp, true);
        osuma(0, 0);
        EXPECT_EQ(a.tila, 2);
        EXPECT_EQ(v.tila, 2);
        int live = 0;
        // Slot 0 still holds the killed parent, so the children are looked for from slot 1.
        for (int i = 1; i < vihumax; i++) {
            const Vihu &c = vihu[i];
            if (c.tila != 1) {
                continue;
            }
            live++;
            EXPECT_EQ(c.type, 3);
            EXPECT_EQ(c.size, 2); // the size-1 children had health 0 and were withdrawn
            EXPECT_EQ(c.health, 2);
            EXPECT_EQ(c.value, 1);
            EXPECT_EQ(c.speed, 1.3f);
            EXPECT_LE(std::fabs(c.x - 300), 5);
            EXPECT_LE(std::fabs(c.y - 200), 5);
        }
        EXPECT_GE(live, 1); // the last child always has f = 0
        EXPECT_LE(live, 3);
        EXPECT_EQ(countLive(vihusplatteremitter), 1);
        EXPECT_EQ(countLive(vihusplatter), 0); // type 3 kills make no splatters
        // Cleared so that the next seed again finds exactly one emitter.
        for (Splatter &e : vihusplatteremitter) {
            e.tila = 0;
        }
    }
}

TEST_F(Hits, TypeThreeThatCannotSplitLetsACriticalBulletThrough)
{
    withDamage(0);
    // Either reason alone prevents the split: too small, or too little health to share out. The
    // critical hit still kills, and the bullet then flies on as it does after other kills.
    const std::pair<float, short> cases[] = {{1, 2}, {3, 1}}; // size 1; maxhealth 1
    for (const auto &c : cases) {
        for (Vihu &v : vihu) {
            v.tila = 0;
        }
        putEnemy(0, 3, c.first, 300, 200, c.second);
        Ammus &a = putBullet(0, 300, 210, straightUp, true);
        osuma(0, 0);
        EXPECT_EQ(vihu[0].tila, 2);
        EXPECT_EQ(a.tila, 1);
        EXPECT_EQ(countLive(vihu), 0);
    }
}

TEST_F(Hits, TypeSevenShedsSmallEnemiesWhenHit)
{
    withDamage(5); // vahinko 14: a critical hit makes 28 tries at 1 in 4
    int total = 0;
    const int rounds = 40;
    for (int seed = 1; seed <= rounds; seed++) {
        srand(seed);
        for (Vihu &v : vihu) {
            v.tila = 0;
        }
        // With 1000 health it survives each hit, so everything found in the other slots was shed
        // and did not come from a kill.
        Vihu &big = putEnemy(0, 7, 9, 400, 200, 1000);
        Ammus &a = putBullet(0, 400, 260, straightUp, true);
        osuma(0, 0);
        EXPECT_EQ(a.tila, 2);
        EXPECT_EQ(big.xnopeus, 0); // not knocked back
        for (int i = 1; i < vihumax; i++) {
            const Vihu &s = vihu[i];
            if (s.tila != 1) {
                continue;
            }
            total++;
            EXPECT_EQ(s.type, 1);
            EXPECT_EQ(s.size, 2);
            EXPECT_EQ(s.health, 1);
            EXPECT_GE(s.speed, 0.8f);
            EXPECT_LE(s.speed, 1.0f);
            // The small ones appear beside the big one, 6 to 15 to the left or 5 to 14 to the
            // right, never at its centre.
            EXPECT_TRUE((s.x >= 385 && s.x <= 394) || (s.x >= 405 && s.x <= 414)) << s.x;
        }
    }
    // 28 tries at 1 in 4 give 7 on average. Over 40 rounds the mean strays by about 0.4, so a
    // margin of 1.5 leaves ample room for chance.
    EXPECT_NEAR(total / double(rounds), 7.0, 1.5);

    // Past the ground it sheds nothing.
    for (Vihu &v : vihu) {
        v.tila = 0;
    }
    putEnemy(0, 7, 9, 400, 520, 1000).ohi = true;
    putBullet(0, 400, 560, straightUp, true);
    osuma(0, 0);
    EXPECT_EQ(countLive(vihu), 1);
}

TEST_F(Hits, TypeFiveLeavesAnEmitterAlongItsCourse)
{
    withDamage(0);
    Vihu &v = putEnemy(0, 5, 4, 400, 200, 1);
    // The knockback of 2.5 acts against the fall before the emitter takes its course from the
    // enemy, which is therefore still moving down.
    v.ynopeus = 5; // falling straight down; the hit leaves it at 2.5
    putBullet(0, 400, 210, straightUp, false);
    osuma(0, 0);
    ASSERT_EQ(countLive(vihusplatteremitter), 1);
    const Splatter &e = vihusplatteremitter[0];
    EXPECT_EQ(e.suunta, 8); // 3 pi / 2 is 7.5 tenths of a turn, rounded away from zero
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.laskuri, 40);
    EXPECT_GE(e.nopeus, 2.0f);
    // The random factor runs from 0.5 to 0.68, so the speed lies between 2.0 and 2.72.
    EXPECT_LE(e.nopeus, 2.0f * 2 * (0.5f + 0.02f * 9) + 1e-4f);
    EXPECT_EQ(countLive(vihusplatter), 0);
}

TEST_F(Hits, TypeFourKillMakesTenSplattersAndThreeMovingEmitters)
{
    withDamage(0);
    putEnemy(0, 4, 7, 400, 200, 1);
    putBullet(0, 400, 210, straightUp, false);
    osuma(0, 0);
    EXPECT_EQ(countLive(vihusplatter), 10);
    EXPECT_EQ(countLive(vihusplatteremitter), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_GT(vihusplatteremitter[i].nopeus, 0);
    }
    EXPECT_EQ(h.fake.countSound(splat4), 1);
    // Each moving emitter lives until its count is out and it has slowed.
    for (int n = 0; n < 200; n++) {
        // Only the emitters are moved; 200 frames is simply more than they need to finish.
        liikutaemitterit();
    }
    EXPECT_EQ(countLive(vihusplatteremitter), 0);
}

TEST_F(Hits, KnockbackByTypeDoubledForCriticalBullets)
{
    withDamage(0);
    // Pairs of enemy type and the push it gets. The sign is turned in the check because up is
    // negative: type 5 ends at -2.5 from a normal bullet and at -5 from a critical one.
    const std::pair<short, float> cases[] = {{5, 2.5f}, {1, 1.5f}, {6, 1.1f}, {0, 0.8f}, {3, 0.8f}, {2, 0.3f}, {4, 0}};
    for (const auto &c : cases) {
        for (bool crit : {false, true}) {
            Vihu &v = putEnemy(0, c.first, 3, 400, 200, 100);
            putBullet(0, 400, 210, straightUp, crit);
            osuma(0, 0);
            EXPECT_NEAR(v.ynopeus, -c.second * (crit ? 2 : 1), 1e-5) << c.first;
            EXPECT_NEAR(v.xnopeus, 0, 1e-5);
        }
    }
}

TEST_F(Hits, FullSplatterTableDropsTheRest)
{
    withDamage(0);
    // Leaves three slots free while the kill asks for eight, so five have to be dropped without
    // writing past the table.
    for (int i = 0; i < vihusplattermax - 3; i++) {
        vihusplatter[i].tila = 1;
    }
    putEnemy(0, 0, 1, 400, 200, 1);
    putBullet(0, 400, 210, straightUp, false);
    osuma(0, 0);
    EXPECT_EQ(countLive(vihusplatter), vihusplattermax);
}

TEST_F(Hits, SplatterLivesTwentyFiveFrames)
{
    // The fields are filled by position, so this depends on their order in Splatter; the second is
    // the count of 24, which runs through 0 and so gives 25 frames.
    vihusplatter[0] = {1, 24, 0, 2.0f, 2.0f, 300, 300, 90};
    for (int n = 0; n < 24; n++) {
        liikutasplatterit();
    }
    EXPECT_EQ(vihusplatter[0].tila, 1);
    liikutasplatterit();
    EXPECT_EQ(vihusplatter[0].tila, 2);
    EXPECT_LT(vihusplatter[0].y, 300); // 90 degrees is up the screen
}

TEST_F(Hits, StandingEmitterLivesFortyOneFramesAndReleasesTwentyOne)
{
    vihusplatteremitter[0] = {1, 40, 3, 0.0f, 2.0f, 300, 300, 4};
    int frames = 0;
    while (vihusplatteremitter[0].tila == 1 && frames < 100) {
        liikutaemitterit();
        frames++;
    }
    EXPECT_EQ(frames, 41);
    // The count runs from 40 down to 0, which is 41 frames, and a release every second frame makes
    // 21. They are all still live because liikutasplatterit is never called here.
    EXPECT_EQ(countLive(vihusplatter), 21);
}

TEST_F(Hits, ParticlesSlowAndVanish)
{
    uusipartikkeli(1, 300, 300, 1.5f, 0.95f, 0);
    int frames = 0;
    while (partikkeli[0].tila == 1 && frames < 200) {
        liikutapartikkelit();
        frames++;
    }
    // 1.5 x 0.95^n < 0.1 first at n = 53.
    EXPECT_EQ(frames, 53);
    EXPECT_GT(partikkeli[0].x, 300);
}

} // namespace
