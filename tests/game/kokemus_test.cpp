// Experience, score and levels: the rewards of a kill, the skill limit,
// the shop's result, level-up sparks and sound.
#include "maailma.h"

#include "draw.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks how a kill turns into experience and score, and how experience turns into levels, sparks,
// sounds and shop visits. The state lives in globals that the harness sets up before each test; a
// test overwrites the few it needs and reads the rest back. Some tests call the reward and level
// routines directly to isolate one step, while others run whole frames through the harness,
// because the shop and the level-up sound depend on the order of work within a frame.
class Experience : public ::testing::Test {
protected:
    GameHarness h;
    void SetUp() override { ASSERT_TRUE(startQuiet(h)); }
};

TEST_F(Experience, FirstKillOfAGame)
{
    Vihu &v = putEnemy(0, 0, 1, 400, 30, 1);
    v.value = 2;
    putBullet(0, 400, 40, straightUp, false);
    ammuksetvihuja();
    ASSERT_EQ(v.tila, 2);
    EXPECT_EQ(vahinkoexpa, 70);
    EXPECT_EQ(tarkkuusexpa, 100);
    EXPECT_EQ(nopeusexpa, 100);
    // The height award matches (450 - y) / 4 with the enemy's y, not the bullet's: (450 - 30) / 4
    // = 105.
    EXPECT_EQ(hakeutuvuusexpa, 100); // h = 105, capped
    EXPECT_EQ(expa, 370);
    EXPECT_EQ(pisteet, 1674); // nearest of sqrt(7e7) / 10 = 837, times 2
    EXPECT_EQ(nopeuslaskuri, 177);
    const short shown[5] = {70, 100, 100, 100, 370};
    // Slots 0 to 3 hold the four skill awards and slot 4 their sum, 100 pixels apart in the
    // panel's order.
    const float ys[5] = {125, 225, 325, 425, 525};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(explisays[i].tila, 1);
        EXPECT_EQ(explisays[i].maara, shown[i]);
        EXPECT_EQ(explisays[i].y, ys[i]);
        EXPECT_EQ(explisays[i].x, 155);
        EXPECT_EQ(explisays[i].nopeus, -6);
    }
}

TEST_F(Experience, AwardsAreJudgedOnTheirOwnMerits)
{
    struct Case {
        const char *what;
        float y, shots, hits;
        short counter;
        bool crit;
        short osumat;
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
        // Awards are added to running totals, so clearing them makes each total equal to this one
        // award.
        vahinkoexpa = tarkkuusexpa = nopeusexpa = hakeutuvuusexpa = expa = pisteet = 0;
        Vihu &v = putEnemy(0, 0, 1, 400, c.y, 0);
        v.value = 3;
        Ammus &a = putBullet(0, 400, c.y, straightUp, c.crit);
        a.osumat = c.osumat;
        // Shots and hits are set by hand and the reward is called directly, so no collision pass
        // changes the ratio first. 3 hits of 7 give 42.857, and 0 of 10 is raised to the minimum
        // of 1.
        tarkammukset = c.shots;
        tarkosumat = c.hits;
        nopeuslaskuri = c.counter;
        tappopalkkio(0, 0);
        EXPECT_EQ(vahinkoexpa, c.d);
        EXPECT_EQ(tarkkuusexpa, c.a);
        EXPECT_EQ(nopeusexpa, c.s);
        EXPECT_EQ(hakeutuvuusexpa, c.hm);
        EXPECT_EQ(expa, c.d + c.a + c.s + c.hm);
        float product = (float)c.d * c.a * c.s * c.hm;
        // The second case gives 70 x 43 x 100 x 63 = 18963000, whose root over 10 is 435.47;
        // rounded to 435 and multiplied by the value 3 that makes 1305.
        EXPECT_EQ(pisteet, pyorista(std::sqrt(product) / 10) * 3);
    }
}

TEST_F(Experience, SpeedCounterAfterAKillFollowsTheReloadInterval)
{
    const short expected[6] = {177, 150, 134, 123, 116, 112};
    for (short l = 0; l <= 5; l++) {
        nopeuslevu = l;
        // The reload interval is derived from the speed level, so it must be recomputed before the
        // reward reads it.
        johdetutarvot();
        putEnemy(0, 0, 1, 400, 200, 0);
        putBullet(0, 400, 200, straightUp, false);
        tappopalkkio(0, 0);
        EXPECT_EQ(nopeuslaskuri, expected[l]);
    }
    // The next kill 80 frames later at speed 0 earns 97.
    nopeuslevu = 0;
    johdetutarvot();
    // This kill only restarts the counter at 177; 80 frames at one per frame then leave 97 for the
    // next.
    tappopalkkio(0, 0);
    for (int n = 0; n < 80; n++) {
        pelinlaskurit();
    }
    nopeusexpa = 0;
    tappopalkkio(0, 0);
    EXPECT_EQ(nopeusexpa, 97);
}

TEST_F(Experience, FiguresStandSixtyFramesThenSlideIntoThePanel)
{
    naytaexplisays(2, 55, 325);
    int frames = 0;
    float x60 = 0;
    while (explisays[2].tila == 1 && frames < 500) {
        liikutaexplisaykset();
        frames++;
        if (frames == 60) {
            x60 = explisays[2].x;
        }
    }
    EXPECT_NEAR(x60, 155, 1e-3);
    // 60 frames standing and 33 sliding.
    EXPECT_EQ(frames, 93);
}

TEST_F(Experience, SkillRisesOneLevelPerFrameWithSparksAndFigure)
{
    vahinkoexpa = 60000; // enough for every level
    // One call raises a skill by one level at most, even when the experience would cover five.
    levunnousut();
    EXPECT_EQ(vahinkolevu, 1);
    EXPECT_TRUE(levunousu);
    EXPECT_EQ(explisays[20].tila, 1);
    // An amount of -1 marks a level-up figure instead of a number of points.
    EXPECT_EQ(explisays[20].maara, -1);
    EXPECT_EQ(explisays[20].y, 75);
    EXPECT_EQ(countLive(partikkeli), 20);
    EXPECT_EQ(partikkeli[0].tyyppi, 2);
    EXPECT_EQ(partikkeli[0].x, 135);
    EXPECT_EQ(partikkeli[0].y, 75);
    for (const Partikkeli &p : partikkeli) {
        if (p.tila == 1) {
            EXPECT_GE(p.suunta, -20);
            EXPECT_LE(p.suunta, 19);
        }
    }
    levunnousut();
    levunnousut();
    EXPECT_EQ(vahinkolevu, 3);
    // Levels up to 3 announce nothing; the text starts with level 4, which also sets the limit to
    // 1.
    EXPECT_EQ(levuteksti, 0);
    levunnousut();
    EXPECT_EQ(vahinkolevu, 4);
    EXPECT_EQ(levuteksti, 1); // "Super damage reached!"
    EXPECT_EQ(levutekstilaskuri, 0);
    EXPECT_EQ(levurajoitus, 1);
    levunnousut();
    EXPECT_EQ(vahinkolevu, 5);
    EXPECT_EQ(levuteksti, 5); // "Ultimate damage reached!"
}

TEST_F(Experience, OnlyOneSkillGoesBeyondThree)
{
    vahinkolevu = 4;
    vahinkoexpa = 30000;
    levurajoitus = 1;
    tarkkuuslevu = 3;
    tarkkuusexpa = 1000000;
    // With the limit at 1 and damage already beyond 3, no amount of experience or frames moves
    // accuracy past 3.
    for (int n = 0; n < 5; n++) {
        levunnousut();
    }
    EXPECT_EQ(tarkkuuslevu, 3);

    // Two skills passing the threshold in the same frame both make it.
    levurajoitus = 0;
    vahinkolevu = tarkkuuslevu = 3;
    vahinkoexpa = tarkkuusexpa = 24000;
    // Both can rise only if the limit is raised after both skills have been judged; raising it at
    // the first would hold accuracy at 3.
    levunnousut();
    EXPECT_EQ(vahinkolevu, 4);
    EXPECT_EQ(tarkkuuslevu, 4);
    EXPECT_EQ(levurajoitus, 1);
}

TEST_F(Experience, SkillLimitTwoStopsTheShop)
{
    vahinkolevu = 5;
    tarkkuuslevu = nopeuslevu = 3;
    hakeutuvuuslevu = 2;
    levurajoitus = 1;
    levunnousut();
    EXPECT_EQ(levurajoitus, 1); // homing is still at 2
    hakeutuvuuslevu = 3;
    levunnousut();
    // The limit becomes 2 once one skill is at 5 and the other three have reached 3.
    EXPECT_EQ(levurajoitus, 2);

    levu = 8;
    expa = 135000;
    // Set beforehand so that the check below shows the drawing target was not switched, as it is
    // when a shop visit is due.
    piirtokohta = ruutu;
    levunnousut();
    EXPECT_EQ(levu, 9);
    EXPECT_TRUE(levunousu);
    EXPECT_FALSE(menekauppaan);
    EXPECT_EQ(piirtokohta, ruutu);
    // Level 9 is the top, so the same experience raises nothing further.
    levunnousut();
    EXPECT_EQ(levu, 9);
}

TEST_F(Experience, CommonLevelOpensTheShopAfterTheFrame)
{
    expa = 3000;
    levunnousut();
    EXPECT_EQ(levu, 1);
    EXPECT_TRUE(menekauppaan);
    EXPECT_EQ(piirtokohta, tempruutu);
    EXPECT_EQ(explisays[24].y, 475);
}

TEST_F(Experience, BoughtLevelComesInTheNextFrame)
{
    vahinkolevu = 4;
    vahinkoexpa = 49500;
    levurajoitus = 1;
    // One point short of common level 1, so the first frame opens no shop.
    expa = 2999;
    h.frames(1);
    expa = 3000; // this frame gains common level 1
    GameHarness::shopResult = 1;
    h.frames(1);
    EXPECT_EQ(GameHarness::shopVisits, 1);
    EXPECT_EQ(vahinkoexpa, 50500);
    // The shop adds 1000 after this frame's levels were judged, so 50500 is already enough for
    // level 5 but counts only from the next frame.
    EXPECT_EQ(vahinkolevu, 4);
    EXPECT_TRUE(crittarkkuus); // the first shot after the shop is critical
    EXPECT_EQ(piirtokohta, ruutu);
    h.frames(1);
    EXPECT_EQ(vahinkolevu, 5);
    EXPECT_EQ(levuteksti, 5);
}

TEST_F(Experience, ShopResultsThatLeaveTheGame)
{
    const std::pair<short, short> cases[] = {{5, 100}, {6, -1}};
    for (const auto &c : cases) {
        // The previous case ended the game, so each case starts a new one.
        ASSERT_TRUE(startQuiet(h));
        menuvalinta = 100;
        expa = 3000;
        GameHarness::shopResult = c.first;
        h.frames(5);
        EXPECT_TRUE(pois);
        EXPECT_EQ(menuvalinta, c.second);
        EXPECT_EQ(h.fake.countSound(levelup), 0); // the gain's sound is dropped
    }
}

TEST_F(Experience, LevelUpSoundEveryOtherFrame)
{
    std::vector<int> sounded;
    int before = 0;
    for (int n = 0; n < 4; n++) {
        if (n == 0) vahinkoexpa = 2000;
        if (n == 1) tarkkuusexpa = 2000;
        if (n == 2) nopeusexpa = 2000;
        h.frames(1);
        int now = h.fake.countSound(levelup);
        // The harness counts sounds cumulatively, so a rise since the last frame means one was
        // played in this frame.
        if (now > before) {
            sounded.push_back(n);
        }
        before = now;
    }
    // The gain in frame 1 is silent, coming right after a sounded one. The fourth frame has no
    // gain and shows that the skipped sound is not made up later.
    EXPECT_EQ(sounded, (std::vector<int>{0, 2}));
    EXPECT_EQ(nopeuslevu, 1);
}

TEST_F(Experience, LevelGainWithAFullParticleTable)
{
    for (Partikkeli &p : partikkeli) {
        p.tila = 1;
        // A slowing factor of 1 keeps the speed constant, so these particles would not fade out
        // and free a slot. The level must rise even though no sparks fit.
        p.nopeus = 5;
        p.hidastus = 1;
    }
    hakeutuvuusexpa = 2000;
    levunnousut();
    EXPECT_EQ(hakeutuvuuslevu, 1);
    EXPECT_TRUE(levunousu);
}

} // namespace
