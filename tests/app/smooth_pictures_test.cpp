// Pictures between the steps with smooth motion: the menus move only their
// pointer, the game's step pictures stay the classic ones.
#include "screen_fixture.h"

#include "game_harness.h"

#include "world_builder.h"
#include "pixels.h"

#include <vector>

namespace
{

// The player's smooth-motion choice, put back after the test.
struct SmoothChoice {
    short saved = settings.smoothMotion;
    explicit SmoothChoice(SmoothMotion m) { settings.smoothMotion = (short)m; }
    ~SmoothChoice() { settings.smoothMotion = saved; }
};

class SmoothMenus : public ScreenTest
{
protected:
    static void SetUpTestSuite() { loadCatalogueOnce(); }

    // The main menu at rest, sampled with the pointer at (x, y); between the
    // samples the mouse is at (betweenX, betweenY). What the display holds
    // when frame 6 is sampled, and how many pictures were shown between frames.
    std::vector<Uint32> shownBeforeFrame6(int x, int y, int betweenX, int betweenY, int *between)
    {
        reset();
        unsigned pictures = program.picturesShown, frames = program.displayFlips;
        std::vector<Uint32> picture;
        fake.pointerBetween = [&](Uint32, int *px, int *py) {
            *px = betweenX;
            *py = betweenY;
        };
        script([&](int f, InputFrame &in) {
            in.x = x;
            in.y = y;
            if (f == 6) {
                picture = pixelsOf(program.display);
                *between = (int)((program.picturesShown - pictures) - (program.displayFlips - frames));
                in.quitRequests = 1;
            }
        });
        menu(1000);
        fake.pointerBetween = nullptr;
        return picture;
    }
};

} // namespace

TEST_F(SmoothMenus, ThePointerMovesBetweenFramesAndNothingElse)
{
    int rects = 0;
    fake.refreshHz = 120;
    std::vector<Uint32> classicThere, smooth, classicHere;
    {
        SmoothChoice off(SmoothMotion::Off);
        classicThere = shownBeforeFrame6(140, 110, 140, 110, &rects);
        classicHere = shownBeforeFrame6(120, 100, 140, 110, &rects);
        EXPECT_EQ(rects, 0);
    }
    SmoothChoice on(SmoothMotion::On);
    smooth = shownBeforeFrame6(120, 100, 140, 110, &rects);
    EXPECT_GT(rects, 0);
    EXPECT_TRUE(smooth == classicThere); // the frame as if drawn with the mouse where it is now
    EXPECT_FALSE(smooth == classicHere);
    // A still mouse shows nothing new between the frames.
    shownBeforeFrame6(120, 100, 120, 100, &rects);
    EXPECT_EQ(rects, 0);
}

TEST(SmoothGame, EveryStepOnARefreshShowsTheClassicPicture)
{
    loadCatalogueOnce();
    // Every flip of 40 frames, classic and smooth at 120 Hz, where a step
    // falls on every third refresh.
    std::vector<std::vector<Uint32>> pictures[2];
    for (int smooth = 0; smooth < 2; smooth++) {
        SmoothChoice choice(smooth ? SmoothMotion::On : SmoothMotion::Off);
        GameHarness h(true, true);
        h.fake.refreshHz = 120;
        h.fake.shown = [&](SDL_Surface *display) { pictures[smooth].push_back(pixelsOf(display)); };
        ASSERT_TRUE(startQuiet(h));
        h.mouse(430, 250, false);
        h.frames(40);
        h.fake.shown = nullptr;
    }
    ASSERT_EQ(pictures[0].size(), 40u);
    ASSERT_EQ(pictures[1].size(), 40u * 3);
    for (size_t n = 0; n < pictures[0].size(); n++) {
        ASSERT_TRUE(pictures[1][3 * n] == pictures[0][n]) << "step " << n;
    }
}
