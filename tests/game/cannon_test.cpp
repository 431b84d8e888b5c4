// The cannon: critical arming, reload gaps, angle limits, the bullet table,
// the sight and homing.
#include "world_builder.h"

#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Checks how the cannon aims, arms, fires and reloads, and how its bullets fly and home, on a
// match driven through GameHarness. Some tests run whole frames with a set or scripted mouse;
// others write the match's fields and call aim, fire, moveBullets or checkBulletHits directly, so
// that one rule is seen alone. The match has to be started before its fields are written. Several
// tests take their reference to currentMatch() before the start, which relies on the match staying
// at the same address.
class CannonTest : public ::testing::Test
{
protected:
    GameHarness h;

    // The first frame whose aim step armed the critical shot.
    int armingFrame(const char *accuracy)
    {
        MapText m = quietMap();
        m.accuracy = accuracy;
        EXPECT_TRUE(startQuiet(h, m));
        // The pointer rests at one point, so that aim movement does not keep widening the spread
        // and the decay decides the frame. A result of -1 means that 1000 frames passed without
        // arming.
        h.mouse(400, 300, false);
        for (int n = 0; n < 1000; n++) {
            h.frames(1);
            if (currentMatch().cannon.critArmed) {
                return currentMatch().game.frameNumber;
            }
        }
        return -1;
    }

    // Aims at the mouse point and fires at once.
    Bullet &fireAt(int x, int y)
    {
        GameInput in;
        in.mouseX = x;
        in.mouseY = y;
        aim(currentMatch(), in);
        // A running reload or a pending escape menu would hold the shot back, so both are cleared.
        // aim has to run before fire, which takes its direction from the aim state.
        currentMatch().cannon.reloadFrames = 0;
        in.leftButton = true;
        currentMatch().game.escMenuPending = false;
        // The slot is looked up before firing, because the shot takes it. With a full table the
        // index falls back to 0, and the bullet returned is then an old one.
        int slot = freeSlot(currentMatch().world.bullets);
        fire(currentMatch(), in);
        return currentMatch().world.bullets[slot < 0 ? 0 : slot];
    }

    // The button held, the pointer anywhere.
    static GameInput buttonDown()
    {
        GameInput in;
        in.leftButton = true;
        return in;
    }
};

TEST_F(CannonTest, StillMouseArmsTheCriticalShot)
{
    // 25 x 0.99^n falls below 1.5 at n = 280; frame 1 starts again from 25.
    EXPECT_EQ(armingFrame("0"), 280);
    // From the cap 17.5 (reached in frame 1), 98 more frames.
    EXPECT_EQ(armingFrame("3"), 1 + 98);
    // From the cap 14, 63 more frames.
    EXPECT_EQ(armingFrame("4"), 1 + 63);
    // At level 5 the very first aim step arms the shot, and frame numbers start at 0.
    EXPECT_EQ(armingFrame("5"), 0);
}

TEST_F(CannonTest, AimMovementWidensTheSpreadBeforeTheDecay)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    GameInput in;
    in.mouseX = 400;
    in.mouseY = 300;
    aim(currentMatch(), in);
    m.cannon.aimSpread = 10.0f;
    m.cannon.previousAimAngle = m.cannon.aimAngle + 0.05f;
    aim(currentMatch(), in);
    // A swing of 0.05 adds 1.0, so 20 for each radian, and the sum is then decayed to 10.89.
    // Decaying first would give 10.9, which the tolerance tells apart.
    EXPECT_NEAR(m.cannon.aimSpread, (10.0 + 1.0) * 0.99, 1e-5);

    m.cannon.previousAimAngle = m.cannon.aimAngle + 2.0f; // a wild swing stops at the cap
    aim(currentMatch(), in);
    // The swing of 2.0 adds 40, far past the cap. The result is exactly 25 and not 24.75, so the
    // cap is applied after the decay.
    EXPECT_FLOAT_EQ(m.cannon.aimSpread, 25.0f);
}

TEST_F(CannonTest, ArmedShotSurvivesSweepsAndGoesExactlyToTheAimPoint)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    m.cannon.critArmed = true;
    m.cannon.aimSpread = 0;
    h.script([](int frame, InputFrame &in) {
        // The steps of 37 and 53 make the aim jump every frame, while the remainders keep x within
        // 150 to 649 and y within 50 to 499.
        in.x = 150 + (frame * 37) % 500;
        in.y = 50 + (frame * 53) % 450;
    });
    h.frames(50);
    EXPECT_EQ(m.cannon.aimSpread, 0);
    EXPECT_EQ(m.cannon.sightSize, 1); // never 0
    Bullet &a = fireAt(300, 200);
    EXPECT_TRUE(a.crit);
    EXPECT_FLOAT_EQ(a.targetX, 300);
    EXPECT_FLOAT_EQ(a.targetY, 200);
    // The shot uses up the armed state and reopens the spread from 0 to 5.
    EXPECT_FALSE(m.cannon.critArmed);
    EXPECT_FLOAT_EQ(m.cannon.aimSpread, 5);
    EXPECT_EQ(soundCount(h, sounds.critShotSound), 1);
}

TEST_F(CannonTest, AngleLimitsAndTheMuzzle)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    // An armed shot has no random offset, so positions and angles can be compared closely. The
    // muzzle lies 30 from (400, 550): x 370 at the far left, y 520 straight up.
    m.cannon.critArmed = true;
    Bullet &left = fireAt(100, 580); // aims at (150, 550): straight along the ground
    EXPECT_NEAR(left.x, 370, 1e-3);
    EXPECT_NEAR(left.y, 550, 1e-3);
    // Only the flight angle is limited to 0.1 above the ground. The muzzle keeps the unlimited
    // angle: with the limit it would sit about 3 higher (30 x sin 0.1) and fail the check of
    // left.y.
    EXPECT_EQ(left.angle, (float)(3.14159265 - 0.1));
    EXPECT_EQ(left.targetY, 549);

    m.cannon.critArmed = true;
    Bullet &right = fireAt(700, 550);
    EXPECT_EQ(right.angle, 0.1f);

    m.cannon.critArmed = true;
    Bullet &up = fireAt(400, 200);
    EXPECT_NEAR(up.x, 400, 1e-3);
    EXPECT_NEAR(up.y, 520, 1e-3);
    EXPECT_FLOAT_EQ(up.angle, straightUp);
}

TEST_F(CannonTest, NormalShotsLandInsideTheSightCircle)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    for (int n = 0; n < 200; n++) {
        // Emptying the table each round keeps 200 shots from running out of slots. The spread is
        // set again as well, since aiming and firing change it.
        for (Bullet &a : m.world.bullets) {
            a.state = SlotState::Unused;
        }
        m.cannon.aimSpread = 20;
        m.cannon.critArmed = false;
        Bullet &a = fireAt(400, 200);
        ASSERT_FALSE(a.crit);
        float d = std::hypot(a.targetX - m.cannon.aimX, a.targetY - m.cannon.aimY);
        EXPECT_LT(d, m.cannon.sightSize);
        EXPECT_GE(m.cannon.shotOffsetDirection, 0);
        EXPECT_LE(m.cannon.shotOffsetDirection, 358);
    }
}

TEST_F(CannonTest, ReloadAtSpeedFiveGivesGapsOfSixAndFive)
{
    MapText m = quietMap();
    // The interval at this level is 5.8 frames, and the mean holds only if the fraction carries
    // over to the next reload: four gaps of 6 and one of 5 make 29 frames, 5.8 each.
    m.speed = "5";
    ASSERT_TRUE(startQuiet(h, m));
    h.mouse(400, 100, true);
    std::vector<int> shots;
    size_t shotCount = 0;
    for (int n = 0; n < 700; n++) {
        h.frames(1);
        // Both sounds are counted, because a still pointer also arms critical shots during the
        // run.
        size_t now = h.fake.countSound(sounds.shotSound) + h.fake.countSound(sounds.critShotSound);
        if (now > shotCount) {
            shots.push_back(currentMatch().game.frameNumber);
        }
        shotCount = now;
    }
    ASSERT_GT(shots.size(), 100u);
    EXPECT_EQ(shots[0], 60); // the first reload of 60 frames
    for (size_t k = 1; k < shots.size(); k++) {
        int gap = shots[k] - shots[k - 1];
        EXPECT_TRUE(gap == 5 || gap == 6) << gap;
    }
    // The first gap is left out: from shots[1] to the last shot there are size - 2 gaps.
    double mean = double(shots.back() - shots[1]) / double(shots.size() - 2);
    EXPECT_NEAR(mean, 5.8, 0.05);
}

TEST_F(CannonTest, ThirteenthShotDoesNothingAndSpentSlotsComeFirst)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    for (int i = 0; i < maxBullets; i++) {
        putBullet(i, 400, 300, straightUp, false);
    }
    m.cannon.reloadFrames = 0;
    fire(currentMatch(), buttonDown());
    EXPECT_EQ(m.cannon.reloadFrames, 0); // no reload charged
    EXPECT_EQ(soundCount(h, sounds.shotSound), 0);

    for (Bullet &a : m.world.bullets) {
        a.state = SlotState::Unused;
    }
    // Slot 1 is spent and the slots behind it are unused, so the shot must treat a spent slot as
    // free. The reload is still 0 from the refused shot, which lets this one go.
    m.world.bullets[0].state = SlotState::Live;
    m.world.bullets[1].state = SlotState::Spent;
    fire(currentMatch(), buttonDown());
    EXPECT_EQ(m.world.bullets[1].state, SlotState::Live);
    EXPECT_EQ(m.world.bullets[2].state, SlotState::Unused);
    EXPECT_FLOAT_EQ(m.cannon.reloadFrames, m.cannon.reloadInterval);
}

TEST_F(CannonTest, EscapeRequestBlocksFiringInTheSameFrame)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    // With the reload done and the button down, only the pending menu can stop the shot.
    m.cannon.reloadFrames = 0;
    m.game.escMenuPending = true;
    fire(currentMatch(), buttonDown());
    EXPECT_EQ(countUsed(m.world.bullets), 0);
}

TEST_F(CannonTest, BulletsFlyAndAMissCountsAsAShot)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    // The bullet climbs 15 a step: from -5 to -20, where it is still live, then to -35.
    Bullet &a = putBullet(0, 400, -5, straightUp, false);
    moveBullets(currentMatch());
    EXPECT_EQ(a.state, SlotState::Live);
    EXPECT_NEAR(a.y, -20, 1e-3);
    moveBullets(currentMatch());
    EXPECT_EQ(a.state, SlotState::Spent); // outside the field
    EXPECT_EQ(m.game.shotsCounted, 1);
    EXPECT_NEAR(a.y, -35, 1e-3); // moved in the frame it was spent

    // A bullet that has already hit something is not counted again as a miss, so the count stays
    // at 1.
    Bullet &hitOnce = putBullet(1, 700, 300, 0.1f, false);
    hitOnce.hits = 1;
    moveBullets(currentMatch());
    EXPECT_EQ(m.game.shotsCounted, 1);
}

TEST_F(CannonTest, HomingTurnsTowardTheSmallestAngleError)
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
        Bullet &a = putBullet(0, 400, 500, straightUp, false);
        checkBulletHits(currentMatch());
        // Enemies 1 and 2 lie 60 to either side of the line, an equal error, and the lower slot
        // wins the tie. Enemy 0 is nearer to the bullet but further off the line, so distance does
        // not decide.
        float target = angleBetween(400, 500, 460, 200);
        if (c.expectedTurn == 0) {
            EXPECT_FLOAT_EQ(a.angle, target);
        } else {
            // Angles grow from right over up to left, so a turn to the right subtracts. Choosing
            // enemy 2 would add instead.
            EXPECT_FLOAT_EQ(a.angle, straightUp - c.expectedTurn);
        }
    }
}

TEST_F(CannonTest, HomingDoesNotWrapAndStopsAtTheAngleLimit)
{
    MapText m = quietMap();
    m.homing = "5";
    ASSERT_TRUE(startQuiet(h, m));
    putEnemy(0, 0, 1, 600, 320, 5); // below and to the right: near 2 pi
    // The target angle is about 6.18, so the plain difference from 3.0 is +3.18 and the bullet
    // turns left until the limit of about 3.04. Wrapped to the shorter way, the difference would
    // be about -3.10 and the turn would go right.
    Bullet &a = putBullet(0, 400, 300, 3.0f, false);
    checkBulletHits(currentMatch());
    EXPECT_EQ(a.angle, (float)(3.14159265 - 0.1));
}

TEST_F(CannonTest, FiredBulletHomesInItsFirstFrameAtLevelFive)
{
    MapText m = quietMap();
    m.homing = "5";
    ASSERT_TRUE(startQuiet(h, m));
    putEnemy(0, 0, 1, 200, 150, 50);
    putEnemy(1, 0, 1, 600, 250, 50);
    h.mouse(550, 300, true);
    // The run stops in the frame the bullet appears, so the angle checked below must have been set
    // in that same frame.
    h.framesUntil([] { return currentMatch().world.bullets[0].state == SlotState::Live; }, 200);
    ASSERT_EQ(currentMatch().world.bullets[0].state, SlotState::Live);
    EXPECT_FLOAT_EQ(currentMatch().world.bullets[0].angle,
                    angleBetween(currentMatch().world.bullets[0].x, currentMatch().world.bullets[0].y,
                                 currentMatch().world.enemies[1].x, currentMatch().world.enemies[1].y));
}

TEST_F(CannonTest, ReloadIntervalAndDamageFollowTheLevels)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    const float reloadByLevel[6] = {60, 37.8f, 23.8f, 15, 9.4f, 5.8f};
    const short damageByLevel[6] = {1, 2, 3, 4, 7, 14};
    for (short l = 0; l <= 5; l++) {
        m.game.skill(SkillId::Speed).level = m.game.skill(SkillId::Damage).level = l;
        updateDerivedValues(currentMatch());
        EXPECT_EQ(m.cannon.reloadInterval, reloadByLevel[l]);
        EXPECT_EQ(m.cannon.hitDamage, damageByLevel[l]);
    }
    m.game.skill(SkillId::Damage).level = 0;
    struct Bonus {
        short homing, accuracy, hitDamage;
    } bonuses[] = {{5, 4, 3}, {4, 4, 2}, {3, 4, 2}, {3, 5, 1}, {0, 0, 1}};
    for (const Bonus &b : bonuses) {
        m.game.skill(SkillId::Homing).level = b.homing;
        m.game.skill(SkillId::Accuracy).level = b.accuracy;
        updateDerivedValues(currentMatch());
        EXPECT_EQ(m.cannon.hitDamage, b.hitDamage) << b.homing << " " << b.accuracy;
    }
}

TEST_F(CannonTest, AimSparksWhileTheSightIsClosed)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    m.cannon.aimSpread = 0;
    // No frames run here, so the loop advances the match's own frame number. Nine frames leave
    // three sparks.
    for (m.game.frameNumber = 0; m.game.frameNumber < 9; m.game.frameNumber++) {
        emitAimSparks(currentMatch());
    }
    EXPECT_EQ(countLive(m.world.particles), 3);
    EXPECT_EQ(m.world.particles[0].kind, ParticleKind::AimSpark);
}

} // namespace
