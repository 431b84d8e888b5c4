// The map screens drawn with the real pictures: locked, open and completed
// stages look different, and every screen draws its opening, a selection,
// a page turn and its closing without fault.
#include "mode_fixture.h"

#include <cstdint>

namespace
{

// A checksum of a rectangle of the display as the previous frame left it.
uint64_t regionSum(int x1, int y1, int x2, int y2)
{
    SDL_Surface *s = program.display;
    SDL_LockSurface(s);
    uint64_t sum = 0;
    for (int y = y1; y < y2; y++) {
        const Uint32 *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch);
        for (int x = x1; x < x2; x++) {
            sum = sum * 31 + row[x];
        }
    }
    SDL_UnlockSurface(s);
    return sum;
}

} // namespace

class MapScreensDrawn : public ModeTest
{
protected:
    void SetUp() override
    {
        loadCatalogueOnce();
        ModeTest::SetUp();
        setPlatform(&fake);
    }
};

TEST_F(MapScreensDrawn, StageButtonsShowLockedOpenAndCompleted)
{
    struct Look {
        uint64_t stage1, stage2, stage3;
    };
    auto look = [this](const char *progressText) {
        resetMode();
        setProgress(progressText);
        Look l = {};
        script([&l](int f, InputFrame &in) {
            in.x = 700;
            in.y = 50;
            if (f == 30) {
                // Stage boxes of the first row, as frame 29 drew them.
                l.stage1 = regionSum(100, 163, 200, 237);
                l.stage2 = regionSum(225, 163, 325, 237);
                l.stage3 = regionSum(350, 163, 450, 237);
            }
            if (f >= 30)
                keys(in, {SDLK_ESCAPE});
        });
        testing::internal::CaptureStdout();
        next = stageSelect();
        testing::internal::GetCapturedStdout();
        return l;
    };
    Look none = look("0000000000"), first = look("1000000000");
    EXPECT_NE(none.stage1, first.stage1); // the completed mark
    EXPECT_NE(none.stage2, first.stage2); // the lock gives way
    EXPECT_EQ(none.stage3, first.stage3); // locked in both
}

TEST_F(MapScreensDrawn, EveryScreenDrawsItsWholeCourse)
{
    Match &m = currentMatch();
    for (int i = 0; i < 30; i++) {
        char name[20];
        snprintf(name, sizeof name, "map%02i.txt", i);
        sandbox->writeFile(std::string("maps/") + name, i % 2 ? "time\t\t0\n" : "time\t\t60\n");
    }
    setProgress("1111111111");
    // Select, let the buttons rise, turn pages both ways, then start.
    auto course = [](int f, InputFrame &in) {
        click(f, in, 5, 150, 200);  // during the opening: ignored
        click(f, in, 25, 150, 200); // a stage
        click(f, in, 27, 275, 250); // a survival map
        click(f, in, 29, 200, 200); // a row of the list
        click(f, in, 40, 700, 463); // page down where there is one
        click(f, in, 60, 700, 463);
        click(f, in, 80, 700, 125);  // page up
        click(f, in, 170, 200, 200); // once the list stands still
        if (f >= 185)
            keys(in, {SDLK_RETURN});
    };
    Screen (*screens[])() = {stageSelect, [] { return survival(recordPopup); }, [] { return customMap(recordPopup); }};
    for (auto screen : screens) {
        resetMode();
        script(course);
        testing::internal::CaptureStdout();
        next = screen();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next, Screen::Game);
        EXPECT_EQ(drawTarget(), program.display);
    }
    for (bool won : {true, false}) {
        resetMode();
        setCurrentMap(won ? "Stage10" : "Stage4");
        m.game.gameWon = won;
        script([](int f, InputFrame &in) {
            in.x = 400;
            in.y = 325;
            if (f >= 40)
                keys(in, {SDLK_ESCAPE});
        });
        testing::internal::CaptureStdout();
        next = stageEnd();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next, Screen::MainMenuIntro);
    }
}
