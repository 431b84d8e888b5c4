// Experience, score and levels: the rewards of a kill, the skill limit,
// the shop's result, level-up sparks and sound.
#include "world_builder.h"

#include "draw.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{

// Every test starts from a new harness and a freshly started quiet game, so experience, levels and
// counters hold their start values. Most tests write fields of the shared match, call one rule
// function such as rewardKill or applyLevelGains, and read the same match back. The later ones run
// whole frames, because the shop and the sounds act outside those functions.
class Experience : public ::testing::Test
{
protected:
    GameHarness h;
    void SetUp() override { ASSERT_TRUE(startQuiet(h)); }
};

// Goes through checkBulletHits instead of calling rewardKill, so the path from a hit to the award
// is covered too. Common experience receives the sum of the four skill awards: 70 + 100 + 100 +
// 100 = 370.
TEST_F(Experience, FirstKillOfAGame)
{
    Match &m = currentMatch();
    Enemy &v = putEnemy(0, 0, 1, 400, 30, 1);
    v.value = 2;
    putBullet(0, 400, 40, straightUp, false);
    checkBulletHits(currentMatch());
    ASSERT_EQ(v.state, SlotState::Spent);
    EXPECT_EQ(m.game.skill(SkillId::Damage).exp, 70);
    EXPECT_EQ(m.game.skill(SkillId::Accuracy).exp, 100);
    EXPECT_EQ(m.game.skill(SkillId::Speed).exp, 100);
    EXPECT_EQ(m.game.skill(SkillId::Homing).exp, 100); // h = 105, capped
    EXPECT_EQ(m.game.commonExp, 370);
    EXPECT_EQ(m.game.score, 1674); // nearest of sqrt(7e7) / 10 = 837, times 2
    // The kill restarts this countdown. What is left of it at the next kill becomes the speed
    // award, capped at 100, so with 177 a second kill within 77 frames still earns the full
    // amount.
    EXPECT_EQ(m.game.killSpeedCounter, 177);
    const short shown[5] = {70, 100, 100, 100, 370};
    const float ys[5] = {125, 225, 325, 425, 525};
    // Slots 0 to 4 belong to damage, accuracy, speed, homing and common experience in that order,
    // 100 pixels apart. The slot fixes the height on screen, so a changed order would put a figure
    // beside another skill.
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m.world.expPopups[i].state, SlotState::Live);
        EXPECT_EQ(m.world.expPopups[i].amount, shown[i]);
        EXPECT_EQ(m.world.expPopups[i].y, ys[i]);
        EXPECT_EQ(m.world.expPopups[i].x, 155);
        EXPECT_EQ(m.world.expPopups[i].speed, -6);
    }
}

// Each award is held between 1 and 100. The homing column fits (450 - y) / 4 with halves rounded
// away from zero: y 200 gives 62.5 and so 63, y 250 gives 50, and y 460 gives -3, which is raised
// to 1. Speed is the counter itself, so 50 earns 50 and 101 earns 100.
TEST_F(Experience, AwardsAreJudgedOnTheirOwnMerits)
{
    Match &m = currentMatch();
    struct Case {
        const char *what;
        float y, shots, hits;
        short counter;
        bool crit;
        short bulletHits;
        int d, a, s, hm;
    } cases[] = {
        {"kill at y 460: h = -2.5 rounds to -3", 460, 1, 1, 10000, false, 1, 70, 100, 100, 1},
        {"3 of 7: 42.857 rounds to 43", 200, 7, 3, 10000, false, 1, 70, 43, 100, 63},
        {"critical, first hit", 250, 1, 1, 50, true, 1, 85, 100, 50, 50},
        {"critical, passed through one", 250, 1, 1, 1, true, 2, 100, 100, 1, 50},
        {"no hits counted gives 1", 449, 10, 0, 101, false, 1, 70, 1, 100, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Awards are added to what is already there, so the totals go back to zero before each
        // case. Otherwise the comparisons below would see the sum of the earlier cases as well.
        m.game.skill(SkillId::Damage).exp = m.game.skill(SkillId::Accuracy).exp = m.game.skill(SkillId::Speed).exp =
            m.game.skill(SkillId::Homing).exp = m.game.commonExp = m.game.score = 0;
        Enemy &v = putEnemy(0, 0, 1, 400, c.y, 0);
        v.value = 3;
        Bullet &a = putBullet(0, 400, c.y, straightUp, c.crit);
        // The hit count matters for a critical bullet: with 1 the damage award is 85, with 2 it is
        // 100. A plain hit earns 70.
        a.hits = c.bulletHits;
        m.game.shotsCounted = c.shots;
        m.game.hitsCounted = c.hits;
        m.game.killSpeedCounter = c.counter;
        rewardKill(currentMatch(), 0, 0);
        EXPECT_EQ(m.game.skill(SkillId::Damage).exp, c.d);
        EXPECT_EQ(m.game.skill(SkillId::Accuracy).exp, c.a);
        EXPECT_EQ(m.game.skill(SkillId::Speed).exp, c.s);
        EXPECT_EQ(m.game.skill(SkillId::Homing).exp, c.hm);
        EXPECT_EQ(m.game.commonExp, c.d + c.a + c.s + c.hm);
        // The score is the root of the product of the four awards, divided by 10, rounded and then
        // multiplied by the enemy's value. For the first critical case 85 x 100 x 50 x 50 =
        // 21250000, whose root is about 4609.8; that gives 461, and times 3 it is 1383.
        float product = (float)c.d * c.a * c.s * c.hm;
        EXPECT_EQ(m.game.score, roundHalfAway(std::sqrt(product) / 10) * 3);
    }
}

// The second case lands exactly on INT_MAX, so it needs no clamping; the third has room for only
// 1000 of the 32767000 points and must stop at the limit. The last starts at the limit and has to
// stay there.
TEST_F(Experience, ScoreStopsAtTheLargestIntInsteadOfWrapping)
{
    Match &m = currentMatch();
    // A kill of the best kind is worth 1000 x value; value may be 32767.
    struct Case {
        int before;
        int expected;
    } cases[] = {
        {0, 32767000},
        {INT_MAX - 32767000, INT_MAX},
        {INT_MAX - 1000, INT_MAX},
        {INT_MAX, INT_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        m.game.score = c.before;
        // These settings, with the enemy at y 30 and a critical bullet on its second hit, bring
        // all four awards to 100. The root of 100000000 is 10000, and a tenth of it is the factor
        // 1000.
        m.game.shotsCounted = m.game.hitsCounted = 1;
        m.game.killSpeedCounter = 10000;
        Enemy &v = putEnemy(0, 0, 1, 400, 30, 0);
        v.value = 32767;
        Bullet &a = putBullet(0, 400, 30, straightUp, true);
        a.hits = 2;
        rewardKill(currentMatch(), 0, 0);
        EXPECT_EQ(m.game.score, c.expected);
    }
}

// A faster cannon gets a shorter countdown, so it has to kill sooner for the same speed award. At
// level 0 the full 100 lasts for 77 frames after a kill, at level 5 for 12, since 112 - 12 = 100.
TEST_F(Experience, SpeedCounterAfterAKillFollowsTheReloadInterval)
{
    Match &m = currentMatch();
    const short expected[6] = {177, 150, 134, 123, 116, 112};
    for (short l = 0; l <= 5; l++) {
        m.game.skill(SkillId::Speed).level = l;
        // The level alone does not change the reload interval. It has to be derived again before
        // the kill, or the counter would still follow the previous level.
        updateDerivedValues(currentMatch());
        putEnemy(0, 0, 1, 400, 200, 0);
        putBullet(0, 400, 200, straightUp, false);
        rewardKill(currentMatch(), 0, 0);
        EXPECT_EQ(m.game.killSpeedCounter, expected[l]);
    }
    // The next kill 80 frames later at speed 0 earns 97.
    m.game.skill(SkillId::Speed).level = 0;
    updateDerivedValues(currentMatch());
    // Restarts the counter at 177 for level 0. Eighty countdown steps later 177 - 80 = 97 is left.
    rewardKill(currentMatch(), 0, 0);
    for (int n = 0; n < 80; n++) {
        countDownTimers(currentMatch());
    }
    // Clears what the earlier kills earned, so the value read next is the award of this one kill.
    m.game.skill(SkillId::Speed).exp = 0;
    rewardKill(currentMatch(), 0, 0);
    EXPECT_EQ(m.game.skill(SkillId::Speed).exp, 97);
}

TEST_F(Experience, FiguresStandSixtyFramesThenSlideIntoThePanel)
{
    Match &m = currentMatch();
    showExpPopup(currentMatch(), 2, 55, 325);
    int frames = 0;
    float x60 = 0;
    // The bound of 500 ends the loop if the figure never leaves its slot; the frame count below
    // then fails instead of the test hanging. The count includes the call that frees the slot, so
    // the slide takes 33 frames after the 60 of standing.
    while (m.world.expPopups[2].state == SlotState::Live && frames < 500) {
        moveExpPopups(currentMatch());
        frames++;
        if (frames == 60) {
            x60 = m.world.expPopups[2].x;
        }
    }
    EXPECT_NEAR(x60, 155, 1e-3);
    EXPECT_EQ(frames, 93);
}

// One call of applyLevelGains raises a skill by at most one level, however much experience it has.
// With 60000 damage experience five calls are needed to reach level 5, and the texts and the limit
// can be checked on the way.
TEST_F(Experience, SkillRisesOneLevelPerFrameWithSparksAndFigure)
{
    Match &m = currentMatch();
    m.game.skill(SkillId::Damage).exp = 60000; // enough for every level
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 1);
    EXPECT_TRUE(m.game.levelGained);
    // Level figures use other slots than the experience figures: 20 for damage here, 24 for the
    // common level in CommonLevelOpensTheShopAfterTheFrame. An amount of -1 marks a figure that
    // shows no number of points.
    EXPECT_EQ(m.world.expPopups[20].state, SlotState::Live);
    EXPECT_EQ(m.world.expPopups[20].amount, -1);
    EXPECT_EQ(m.world.expPopups[20].y, 75);
    EXPECT_EQ(countLive(m.world.particles), 20);
    EXPECT_EQ(m.world.particles[0].kind, ParticleKind::LevelSpark);
    EXPECT_EQ(m.world.particles[0].x, 135);
    EXPECT_EQ(m.world.particles[0].y, 75);
    for (const Particle &p : m.world.particles) {
        if (p.state == SlotState::Live) {
            EXPECT_GE(p.direction, -20);
            EXPECT_LE(p.direction, 19);
        }
    }
    applyLevelGains(currentMatch());
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 3);
    EXPECT_EQ(m.game.levelText, 0);
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 4);
    EXPECT_EQ(m.game.levelText, 1); // "Super damage reached!"
    EXPECT_EQ(m.game.levelTextCounter, 0);
    EXPECT_EQ(m.game.skillLimit, SkillLimit::OneSkillAbove3);
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 5);
    EXPECT_EQ(m.game.levelText, 5); // "Ultimate damage reached!"
}

// Damage stays at 4 because 30000 is short of the 50000 for level 5. Accuracy has far more than
// the 24000 for level 4 and is held back by the limit alone, in each of the five calls.
TEST_F(Experience, OnlyOneSkillGoesBeyondThree)
{
    Match &m = currentMatch();
    m.game.skill(SkillId::Damage).level = 4;
    m.game.skill(SkillId::Damage).exp = 30000;
    m.game.skillLimit = SkillLimit::OneSkillAbove3;
    m.game.skill(SkillId::Accuracy).level = 3;
    m.game.skill(SkillId::Accuracy).exp = 1000000;
    for (int n = 0; n < 5; n++) {
        applyLevelGains(currentMatch());
    }
    EXPECT_EQ(m.game.skill(SkillId::Accuracy).level, 3);

    // Two skills passing the threshold in the same frame both make it.
    m.game.skillLimit = SkillLimit::Open;
    // Both skills stand exactly on the goal of 24000. The limit set by the first must not hold
    // back the second within the same call; it counts from the next call on.
    m.game.skill(SkillId::Damage).level = m.game.skill(SkillId::Accuracy).level = 3;
    m.game.skill(SkillId::Damage).exp = m.game.skill(SkillId::Accuracy).exp = 24000;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 4);
    EXPECT_EQ(m.game.skill(SkillId::Accuracy).level, 4);
    EXPECT_EQ(m.game.skillLimit, SkillLimit::OneSkillAbove3);
}

// The shop's mark beside a Buy: whether the gift raises the level, at the
// edges of every goal, and the level step after the purchase agrees.
TEST_F(Experience, ShopGiftRaisesTheLevelExactlyWhenItReachesTheGoal)
{
    Match &m = currentMatch();
    const SkillLimit open = SkillLimit::Open, oneAbove3 = SkillLimit::OneSkillAbove3;
    struct Case {
        short level;
        int experience;
        SkillLimit limit;
        bool raises;
    } cases[] = {
        {0, 0, open, false},          {0, 999, open, false},          {0, 1000, open, true},
        {0, 1999, open, true},        {1, 2000, open, false},         {1, 4999, open, false},
        {1, 5000, open, true},        {2, 10999, open, false},        {2, 11000, open, true},
        {3, 22999, open, false},      {3, 23000, open, true},         {3, 23999, oneAbove3, false}, // held at 3
        {4, 48999, oneAbove3, false}, {4, 49000, oneAbove3, true},    {4, 49999, open, true},
        {5, 50000, oneAbove3, false}, {5, 1000000, oneAbove3, false}, {2, 100000, open, true},
    };
    for (const Case &c : cases) {
        m.game.skill(SkillId::Speed).level = c.level;
        m.game.skill(SkillId::Speed).exp = c.experience;
        m.game.skillLimit = c.limit;
        EXPECT_EQ(shopGiftRaisesLevel(m.game, SkillId::Speed), c.raises) << c.experience << " at " << c.level;
        EXPECT_FALSE(shopGiftRaisesLevel(m.game, SkillId::Damage)); // the others are at 0 with nothing
        // Does by hand what a purchase does, then lets the real level step decide. The mark and
        // the step must agree, or the shop would promise a level that does not come.
        m.game.skill(SkillId::Speed).exp += shopGift;
        applyLevelGains(m);
        EXPECT_EQ(m.game.skill(SkillId::Speed).level, c.level + (c.raises ? 1 : 0))
            << c.experience << " at " << c.level;
    }
}

// The shop closes when one skill is above 3 and the other three have reached 3. While homing is at
// 2 a gift could still raise it, so the limit stays at OneSkillAbove3.
TEST_F(Experience, SkillLimitTwoStopsTheShop)
{
    Match &m = currentMatch();
    m.game.skill(SkillId::Damage).level = 5;
    m.game.skill(SkillId::Accuracy).level = m.game.skill(SkillId::Speed).level = 3;
    m.game.skill(SkillId::Homing).level = 2;
    m.game.skillLimit = SkillLimit::OneSkillAbove3;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skillLimit, SkillLimit::OneSkillAbove3); // homing is still at 2
    m.game.skill(SkillId::Homing).level = 3;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skillLimit, SkillLimit::ShopClosed);

    // With the shop closed a common level is still gained and flagged, but it requests neither the
    // shop nor a still picture.
    m.game.commonLevel = 8;
    m.game.commonExp = 135000;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.commonLevel, 9);
    EXPECT_TRUE(m.game.levelGained);
    EXPECT_FALSE(m.game.shopPending);
    EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen);
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.commonLevel, 9);
}

// applyLevelGains only leaves the requests: the shop flag, and the still as the target for the
// picture. The frame acts on them later, as BoughtLevelComesInTheNextFrame shows.
TEST_F(Experience, CommonLevelOpensTheShopAfterTheFrame)
{
    Match &m = currentMatch();
    m.game.commonExp = 3000;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.commonLevel, 1);
    EXPECT_TRUE(m.game.shopPending);
    EXPECT_EQ(m.game.pictureTarget, PictureTarget::Still);
    EXPECT_EQ(m.world.expPopups[24].y, 475);
}

TEST_F(Experience, BoughtLevelComesInTheNextFrame)
{
    Match &m = currentMatch();
    m.game.skill(SkillId::Damage).level = 4;
    m.game.skill(SkillId::Damage).exp = 49500;
    m.game.skillLimit = SkillLimit::OneSkillAbove3;
    m.game.commonExp = 2999;
    h.frames(1);
    m.game.commonExp = 3000; // this frame gains common level 1
    // Result 1 stands for the damage gift. Levels are stepped before the shop opens, so 49500 +
    // 1000 = 50500 passes the goal of 50000 but raises the level one frame later.
    GameHarness::shopResult = 1;
    h.frames(1);
    EXPECT_EQ(GameHarness::shopVisits, 1);
    EXPECT_EQ(m.game.skill(SkillId::Damage).exp, 50500);
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 4);
    EXPECT_TRUE(m.cannon.critArmed); // the first shot after the shop is critical
    EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen);
    h.frames(1);
    EXPECT_EQ(m.game.skill(SkillId::Damage).level, 5);
    EXPECT_EQ(m.game.levelText, 5);
}

TEST_F(Experience, ShopResultsThatLeaveTheGame)
{
    Match &m = currentMatch();
    const std::pair<short, short> cases[] = {{5, 100}, {6, -1}};
    for (const auto &c : cases) {
        // The previous case ended with leaveGame set, so each result gets a new game.
        ASSERT_TRUE(startQuiet(h));
        m.game.commonExp = 3000;
        GameHarness::shopResult = c.first;
        h.frames(5);
        EXPECT_TRUE(m.game.leaveGame);
        EXPECT_EQ(screenAfterGame(m.game), (Screen)c.second);
        EXPECT_EQ(h.fake.countSound(sounds.levelUpSound), 0); // the gain's sound is dropped
    }
}

// Three skills gain a level in three frames running, and the gain in the middle frame stays
// silent. The fake's sound count only grows, so a frame counts as sounding when the number rises
// above the one before.
TEST_F(Experience, LevelUpSoundEveryOtherFrame)
{
    Match &m = currentMatch();
    std::vector<int> sounded;
    int before = 0;
    for (int n = 0; n < 4; n++) {
        if (n == 0)
            m.game.skill(SkillId::Damage).exp = 2000;
        if (n == 1)
            m.game.skill(SkillId::Accuracy).exp = 2000;
        if (n == 2)
            m.game.skill(SkillId::Speed).exp = 2000;
        h.frames(1);
        int now = h.fake.countSound(sounds.levelUpSound);
        if (now > before) {
            sounded.push_back(n);
        }
        before = now;
    }
    EXPECT_EQ(sounded, (std::vector<int>{0, 2}));
    EXPECT_EQ(m.game.skill(SkillId::Speed).level, 1);
}

TEST_F(Experience, LevelGainWithAFullParticleTable)
{
    Match &m = currentMatch();
    // Leaves no free slot for the sparks. The level and its flag must come all the same, since the
    // sparks are decoration and may be missing.
    for (Particle &p : m.world.particles) {
        p.state = SlotState::Live;
        p.speed = 5;
        p.damping = 1;
    }
    m.game.skill(SkillId::Homing).exp = 2000;
    applyLevelGains(currentMatch());
    EXPECT_EQ(m.game.skill(SkillId::Homing).level, 1);
    EXPECT_TRUE(m.game.levelGained);
}

} // namespace
