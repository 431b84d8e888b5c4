// The cannon: critical arming, reload gaps, angle limits, the bullet table,
// the sight and homing.
#include "maailma.h"

#include "shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tests the cannon through its globals, either by running whole frames with the harness mouse or
// by calling single steps such as tahtaa, ammu and liikutaammukset directly. A game has to be
// started first. armingFrame starts one itself and watches crittarkkuus, while fireAt needs one
// running, takes one shot and hands back its slot. The spread in tarkkuusarvo links the aiming
// tests: tahtaa changes it, and an armed crittarkkuus makes the next shot exact.
class Cannon : public ::testing::Test {
protected:
    GameHarness h;

    // The first frame whose aim step armed the critical shot.
    int armingFrame(const char *accuracy)
    {
        MapText m = quietMap();
        m.accuracy = accuracy;
        EXPECT_TRUE(startQuiet(h, m));
        h.mouse(400, 300, false);
        for (int n = 0; n < 1000; n++) {
            h.frames(1);
            if (crittarkkuus) {
                return aikalaskuri;
            }
        }
        // Never armed. 0 would not do, because it is a real answer at accuracy 5.
        return -1;
    }

    // Aims at the mouse point and fires at once.
    Ammus &fireAt(int x, int y)
    {
        hiirix = x;
        hiiriy = y;
        tahtaa();
        odotus = 0;
        hiiriekanappi = true;
        meneescmenuun = false;
        // Asked before firing, because ammu fills this slot. With a full table the caller gets
        // slot 0, which holds an older bullet.
        int slot = vapaapaikka(ammus);
        ammu();
        return ammus[slot < 0 ? 0 : slot];
    }
};

// The lower caps alone do not explain the shorter waits: at 0.99 a frame, 17.5 would need 245
// frames to fall below 1.5, not 98.
TEST_F(Cannon, StillMouseArmsTheCriticalShot)
{
    // 25 x 0.99^n falls below 1.5 at n = 280; frame 1 starts again from 25.
    EXPECT_EQ(armingFrame("0"), 280);
    // From the cap 17.5 (reached in frame 1), 98 more frames.
    EXPECT_EQ(armingFrame("3"), 1 + 98);
    // From the cap 14, 63 more frames.
    EXPECT_EQ(armingFrame("4"), 1 + 63);
    EXPECT_EQ(armingFrame("5"), 0);
}

TEST_F(Cannon, AimMovementWidensTheSpreadBeforeTheDecay)
{
    ASSERT_TRUE(startQuiet(h));
    hiirix = 400;
    hiiriy = 300;
    // Settles tarkhiirikulma at the mouse point, so that the next step sees only the angle change
    // set by hand.
    tahtaa();
    tarkkuusarvo = 10.0f;
    // A turn of 0.05 adds 1.0. Decaying first would give 10 x 0.99 + 1 = 10.9 instead of 10.89,
    // and the tolerance tells them apart.
    tarkhiiriprewkulma = tarkhiirikulma + 0.05f;
    tahtaa();
    EXPECT_NEAR(tarkkuusarvo, (10.0 + 1.0) * 0.99, 1e-5);

    tarkhiiriprewkulma = tarkhiirikulma + 2.0f; // a wild swing stops at the cap
    tahtaa();
    // Exactly 25 means that the cap comes after the decay; capping first would leave 25 x 0.99 =
    // 24.75.
    EXPECT_FLOAT_EQ(tarkkuusarvo, 25.0f);
}

TEST_F(Cannon, ArmedShotSurvivesSweepsAndGoesExactlyToTheAimPoint)
{
    ASSERT_TRUE(startQuiet(h));
    crittarkkuus = true;
    tarkkuusarvo = 0;
    h.script([](int frame, InputFrame &in) {
        in.x = 150 + (frame * 37) % 500;
        in.y = 50 + (frame * 53) % 450;
    });
    h.frames(50);
    EXPECT_EQ(tarkkuusarvo, 0);
    EXPECT_EQ(tahtainkoko, 1); // never 0
    Ammus &a = fireAt(300, 200);
    EXPECT_TRUE(a.crit);
    EXPECT_FLOAT_EQ(a.kohdex, 300);
    EXPECT_FLOAT_EQ(a.kohdey, 200);
    EXPECT_FALSE(crittarkkuus);
    EXPECT_FLOAT_EQ(tarkkuusarvo, 5);
    EXPECT_EQ(h.fake.countSound(ampu2), 1);
}

TEST_F(Cannon, AngleLimitsAndTheMuzzle)
{
    ASSERT_TRUE(startQuiet(h));
    crittarkkuus = true;
    Ammus &left = fireAt(100, 580); // aims at (150, 550): straight along the ground
    // The muzzle lies 30 from (400, 550) along the unlimited angle. With the limited one, 0.1
    // above the ground, it would be near (370.15, 547).
    EXPECT_NEAR(left.x, 370, 1e-3);
    EXPECT_NEAR(left.y, 550, 1e-3);
    EXPECT_EQ(left.kulma, (float)(3.14159265 - 0.1));
    EXPECT_EQ(left.kohdey, 549);

    // Armed anew for each shot, since firing spends the flag and an unarmed shot scatters.
    crittarkkuus = true;
    Ammus &right = fireAt(700, 550);
    EXPECT_EQ(right.kulma, 0.1f);

    crittarkkuus = true;
    Ammus &up = fireAt(400, 200);
    EXPECT_NEAR(up.x, 400, 1e-3);
    EXPECT_NEAR(up.y, 520, 1e-3);
    EXPECT_FLOAT_EQ(up.kulma, straightUp);
}

TEST_F(Cannon, NormalShotsLandInsideTheSightCircle)
{
    ASSERT_TRUE(startQuiet(h));
    for (int n = 0; n < 200; n++) {
        for (Ammus &a : ammus) {
            // Without emptying the table the later shots would find no slot, and fireAt would
            // return an old bullet.
            a.tila = 0;
        }
        tarkkuusarvo = 20;
        crittarkkuus = false;
        Ammus &a = fireAt(400, 200);
        ASSERT_FALSE(a.crit);
        float d = std::hypot(a.kohdex - tarkhiirix, a.kohdey - tarkhiiriy);
        // Compared with tahtainkoko and not with 20, because the aim step inside fireAt changes
        // the spread before the shot.
        EXPECT_LT(d, tahtainkoko);
        EXPECT_GE(ammuseptarksuunta, 0);
        EXPECT_LE(ammuseptarksuunta, 358);
    }
}

// The interval is 5.8 frames and its fraction is carried over: four gaps of 6 and one of 5 make 29
// frames for five shots.
TEST_F(Cannon, ReloadAtSpeedFiveGivesGapsOfSixAndFive)
{
    MapText m = quietMap();
    m.speed = "5";
    ASSERT_TRUE(startQuiet(h, m));
    h.mouse(400, 100, true);
    std::vector<int> shots;
    size_t sounds = 0;
    for (int n = 0; n < 700; n++) {
        h.frames(1);
        // Both sounds are counted, as a shot may be normal or critical.
        size_t now = h.fake.countSound(ampu) + h.fake.countSound(ampu2);
        if (now > sounds) {
            shots.push_back(aikalaskuri);
        }
        sounds = now;
    }
    ASSERT_GT(shots.size(), 100u);
    EXPECT_EQ(shots[0], 60); // the first reload of 60 frames
    for (size_t k = 1; k < shots.size(); k++) {
        int gap = shots[k] - shots[k - 1];
        EXPECT_TRUE(gap == 5 || gap == 6) << gap;
    }
    // Leaves out the first gap. Between shots[1] and the last shot lie size - 2 gaps, 99 of them
    // for 101 shots.
    double mean = double(shots.back() - shots[1]) / double(shots.size() - 2);
    EXPECT_NEAR(mean, 5.8, 0.05);
}

TEST_F(Cannon, ThirteenthShotDoesNothingAndSpentSlotsComeFirst)
{
    ASSERT_TRUE(startQuiet(h));
    for (int i = 0; i < ammusmax; i++) {
        putBullet(i, 400, 300, straightUp, false);
    }
    odotus = 0;
    hiiriekanappi = true;
    ammu();
    EXPECT_EQ(odotus, 0); // no reload charged
    EXPECT_EQ(h.fake.countSound(ampu), 0);

    for (Ammus &a : ammus) {
        a.tila = 0;
    }
    ammus[0].tila = 1;
    ammus[1].tila = 2;
    ammu();
    // A spent slot, state 2, is free again: slot 1 is reused and slot 2 stays untouched.
    EXPECT_EQ(ammus[1].tila, 1);
    EXPECT_EQ(ammus[2].tila, 0);
    EXPECT_FLOAT_EQ(odotus, odotusmuutos);
}

TEST_F(Cannon, EscapeRequestBlocksFiringInTheSameFrame)
{
    ASSERT_TRUE(startQuiet(h));
    odotus = 0;
    hiiriekanappi = true;
    // Reload and button both allow a shot, so this flag alone must hold it back.
    meneescmenuun = true;
    ammu();
    EXPECT_EQ(countUsed(ammus), 0);
}

TEST_F(Cannon, BulletsFlyAndAMissCountsAsAShot)
{
    ASSERT_TRUE(startQuiet(h));
    Ammus &a = putBullet(0, 400, -5, straightUp, false);
    liikutaammukset();
    EXPECT_EQ(a.tila, 1);
    EXPECT_NEAR(a.y, -20, 1e-3);
    liikutaammukset();
    EXPECT_EQ(a.tila, 2); // outside the field
    EXPECT_EQ(tarkammukset, 1);
    EXPECT_NEAR(a.y, -35, 1e-3); // moved in the frame it was spent

    Ammus &hitOnce = putBullet(1, 700, 300, 0.1f, false);
    // A bullet that has already hit adds nothing to the count here, and the spent one in slot 0 is
    // not counted twice.
    hitOnce.osumat = 1;
    liikutaammukset();
    EXPECT_EQ(tarkammukset, 1);
}

TEST_F(Cannon, HomingTurnsTowardTheSmallestAngleError)
{
    struct Case {
        const char *homing;
        float expectedTurn; // 0: full turn to the target
    } cases[] = {{"2", 0.003f}, {"4", 0.02f}, {"5", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.homing);
        MapText m = quietMap();
        m.homing = c.homing;
        ASSERT_TRUE(startQuiet(h, m));
        putEnemy(0, 0, 1, 250, 300, 5); // far off the line
        putEnemy(1, 0, 1, 460, 200, 5); // closest to the line
        putEnemy(2, 0, 1, 340, 200, 5); // the same error on the other side: later slot
        Ammus &a = putBullet(0, 400, 500, straightUp, false);
        // Slots 1 and 2 are both about 0.197 off the line, slot 0 about 0.64. The tie goes to the
        // earlier slot, and turning right lowers the angle.
        ammuksetvihuja();
        float target = laskekulma(400, 500, 460, 200);
        if (c.expectedTurn == 0) {
            EXPECT_FLOAT_EQ(a.kulma, target);
        } else {
            EXPECT_FLOAT_EQ(a.kulma, straightUp - c.expectedTurn);
        }
    }
}

TEST_F(Cannon, HomingDoesNotWrapAndStopsAtTheAngleLimit)
{
    MapText m = quietMap();
    m.homing = "5";
    ASSERT_TRUE(startQuiet(h, m));
    // The target angle is about 6.18, so the plain difference from 3.0 is +3.18 and the bullet
    // turns up to the limit. The shorter way, about 3.10 through 0, would end at 0.1 instead.
    putEnemy(0, 0, 1, 600, 320, 5); // below and to the right: near 2 pi
    Ammus &a = putBullet(0, 400, 300, 3.0f, false);
    ammuksetvihuja();
    EXPECT_EQ(a.kulma, (float)(3.14159265 - 0.1));
}

TEST_F(Cannon, FiredBulletHomesInItsFirstFrameAtLevelFive)
{
    MapText m = quietMap();
    m.homing = "5";
    ASSERT_TRUE(startQuiet(h, m));
    putEnemy(0, 0, 1, 200, 150, 50);
    putEnemy(1, 0, 1, 600, 250, 50);
    h.mouse(550, 300, true);
    h.framesUntil([] { return ammus[0].tila == 1; }, 200);
    ASSERT_EQ(ammus[0].tila, 1);
    // Uses the positions after the frame; flying straight at a target does not change the angle to
    // it.
    EXPECT_FLOAT_EQ(ammus[0].kulma, laskekulma(ammus[0].x, ammus[0].y, vihu[1].x, vihu[1].y));
}

TEST_F(Cannon, ReloadIntervalAndDamageFollowTheLevels)
{
    ASSERT_TRUE(startQuiet(h));
    const float odotukset[6] = {60, 37.8f, 23.8f, 15, 9.4f, 5.8f};
    const short vahingot[6] = {1, 2, 3, 4, 7, 14};
    for (short l = 0; l <= 5; l++) {
        nopeuslevu = vahinkolevu = l;
        johdetutarvot();
        EXPECT_EQ(odotusmuutos, odotukset[l]);
        EXPECT_EQ(vahinko, vahingot[l]);
    }
    vahinkolevu = 0;
    // The bonus does not follow the sum of the levels: 3 and 4 earn one point, 3 and 5 none.
    struct Bonus {
        short homing, accuracy, vahinko;
    } bonuses[] = {{5, 4, 3}, {4, 4, 2}, {3, 4, 2}, {3, 5, 1}, {0, 0, 1}};
    for (const Bonus &b : bonuses) {
        hakeutuvuuslevu = b.homing;
        tarkkuuslevu = b.accuracy;
        // Levels take effect only through this call, so it follows each change.
        johdetutarvot();
        EXPECT_EQ(vahinko, b.vahinko) << b.homing << " " << b.accuracy;
    }
}

TEST_F(Cannon, AimSparksWhileTheSightIsClosed)
{
    ASSERT_TRUE(startQuiet(h));
    tarkkuusarvo = 0;
    // The game's own frame counter is the loop variable, since no frame runs here to advance it.
    // Nine steps give three sparks.
    for (aikalaskuri = 0; aikalaskuri < 9; aikalaskuri++) {
        tahtainkipinat();
    }
    EXPECT_EQ(countLive(partikkeli), 3);
    EXPECT_EQ(partikkeli[0].tyyppi, 1);
}

} // namespace
