// Survival map selection: unlocks from the campaign, the hiscore pop-up
// and the game start.
#include "mode_fixture.h"

#include <cstdio>
#include <set>

namespace
{

int mapX(int i)
{
    return 275 + 125 * (i - 1);
}
const int kMapY = 250;
const int kPlayX = 212, kScoresX = 506, kButtonY = 525;

std::string survivalName(int i)
{
    char name[20];
    snprintf(name, sizeof name, "Survival%i", i);
    return name;
}

} // namespace

using SurvivalSelect = ModeTest;

TEST_F(SurvivalSelect, MapsOpenWithCompletedStages)
{
    struct Case {
        const char *progress; // nullptr: no file
        std::set<int> open;
    } cases[] = {
        {nullptr, {1}},         {"1111000000", {1}},
        {"1111100000", {1, 2}}, {"1010101010", {1, 2}}, // five in any positions
        {"0000100000", {1}},                            // no extra count for stage 5 here
        {"1111111110", {1, 2}}, {"1111111111", {1, 2, 3}},
    };
    for (const Case &c : cases) {
        resetMode();
        setProgress(c.progress);
        std::set<int> selectable;
        script([&selectable](int f, InputFrame &in) {
            for (int i = 1; i <= 3; i++) {
                int p = 30 + 3 * i;
                if (f == p) {
                    setCurrentMap("");
                }
                if (f == p + 1 && survivalName(i) == currentMap) {
                    selectable.insert(i);
                }
                click(f, in, p, mapX(i), kMapY);
            }
            if (f >= 50) {
                keys(in, {SDLK_ESCAPE});
            }
        });
        testing::internal::CaptureStdout();
        next = survival(recordPopup);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(selectable, c.open) << (c.progress ? c.progress : "no file");
        EXPECT_EQ(next, Screen::NewGameMenu);
        EXPECT_EQ(frames(), 51 + 20);
    }
}

// The pop-up opens over this frame's picture for the selected map, and the
// screen carries on with the same selection when it closes.
TEST_F(SurvivalSelect, HiscoresPopupReturnsToTheSameSelection)
{
    setProgress("1111100000");
    script([](int f, InputFrame &in) {
        click(f, in, 25, mapX(2), kMapY);
        click(f, in, 29, kScoresX, kButtonY); // released at a timer of 4: the buttons are not up
        click(f, in, 40, kScoresX, kButtonY); // released at 15: the pop-up
        if (f >= 43) {
            keys(in, {SDLK_RETURN});
        }
    });
    next = survival(recordPopup);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_FALSE(popups[0].afterGame);
    EXPECT_EQ(popups[0].map, "Survival2");
    EXPECT_TRUE(popups[0].intoScreenshot);
    EXPECT_EQ(popups[0].frame, 41); // after the frame of the release
    // Enter in frame 43 starts the same map at once: the play button is up.
    EXPECT_EQ(frames(), 43 + 80 + 1);
    EXPECT_EQ(next, Screen::Game);
    EXPECT_STREQ(currentMap, "Survival2");
    EXPECT_EQ(drawTarget(), program.display);
    EXPECT_EQ(count(sounds.buttonClickSound), 3); // map, hiscores, Enter
}

TEST_F(SurvivalSelect, PlayNeedsASelectionAndTheRisenButton)
{
    setProgress(nullptr);
    script([](int f, InputFrame &in) {
        if (f < 25)
            keys(in, {SDLK_RETURN});
        click(f, in, 22, kPlayX, kButtonY);
        click(f, in, 25, mapX(3), kMapY); // locked
        click(f, in, 28, mapX(1), kMapY);
        if (f >= 29 && f <= 37)
            keys(in, {SDLK_RETURN});        // timer 1 to 9
        click(f, in, 37, kPlayX, kButtonY); // released at 10: not yet
        click(f, in, 41, kPlayX, kButtonY); // released at 14
    });
    testing::internal::CaptureStdout();
    next = survival(recordPopup);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames(), 42 + 80 + 1);
    EXPECT_EQ(next, Screen::Game);
    EXPECT_STREQ(currentMap, "Survival1");
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(progress(), "0000000000");
}
