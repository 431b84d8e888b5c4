// The map screens drawn with the real pictures: locked, open and completed
// stages look different, and every screen draws its opening, a selection,
// a page turn and its closing without fault.
#include "mode_fixture.h"
#include "text_reading.h"

#include <cstdint>
#include <cstdio>
#include <functional>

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

// What a tile shows and does with the first `finished` stages completed:
// the text under it, and whether a press there selects it.
struct TileVisit {
    std::string hint;
    bool selectable = false;
};

// The text under a locked tile is what opens it, as the screen's own rule
// has it: with the stages it names finished but one the tile stays locked
// and says so; with all of them it opens, and says nothing.
TEST_F(MapScreensDrawn, LockedTilesSayWhatOpensThem)
{
    auto visit = [this](std::function<Screen()> screen, int x, int y, const std::string &map, int finished) {
        resetMode();
        std::string text(10, '0');
        for (int i = 0; i < finished; i++) {
            text[i] = '1';
        }
        setProgress(text.c_str());
        TileVisit v;
        script([&](int f, InputFrame &in) {
            in.x = 700;
            in.y = 50;
            if (f == 30) {
                v.hint = textOnRow(program.display, y + 47, x - 62, x + 62); // as frame 29 drew it
                setCurrentMap("");
            }
            click(f, in, 31, x, y);
            if (f == 32) {
                v.selectable = map == currentMap;
            }
            if (f >= 33)
                keys(in, {SDLK_ESCAPE});
        });
        testing::internal::CaptureStdout();
        next = screen();
        testing::internal::GetCapturedStdout();
        return v;
    };
    ReadableSmallFonts fonts;
    struct Tile {
        std::function<Screen()> screen;
        int x, y;
        std::string map;
        int stages; // the stages its text says to finish, in the campaign's order
    };
    std::vector<Tile> tiles;
    for (int k = 1; k <= 10; k++) {
        char hint[40], map[20];
        stageLockHint((short)k, hint, sizeof hint);
        int stage = 0;
        if (k > 1) {
            ASSERT_EQ(sscanf(hint, "Finish Stage %i", &stage), 1) << hint;
        } else {
            EXPECT_STREQ(hint, "");
        }
        snprintf(map, sizeof map, "Stage%i", k);
        tiles.push_back({stageSelect, 150 + 125 * ((k - 1) % 5), 200 + 100 * ((k - 1) / 5), map, stage});
    }
    for (int i = 1; i <= 3; i++) {
        char hint[40], map[20];
        survivalLockHint((short)i, hint, sizeof hint);
        int stages = 0;
        if (std::string(hint) == "Finish all stages") {
            stages = 10;
        } else if (i > 1) {
            ASSERT_EQ(sscanf(hint, "Finish %i stages", &stages), 1) << hint;
        } else {
            EXPECT_STREQ(hint, "");
        }
        snprintf(map, sizeof map, "Survival%i", i);
        tiles.push_back({[] { return survival(recordPopup); }, 275 + 125 * (i - 1), 250, map, stages});
    }
    for (const Tile &t : tiles) {
        char expected[40];
        if (t.map.rfind("Stage", 0) == 0) {
            stageLockHint((short)atoi(t.map.c_str() + 5), expected, sizeof expected);
        } else {
            survivalLockHint((short)atoi(t.map.c_str() + 8), expected, sizeof expected);
        }
        if (t.stages > 0) {
            TileVisit locked = visit(t.screen, t.x, t.y, t.map, t.stages - 1);
            EXPECT_FALSE(locked.selectable) << t.map << " with " << t.stages - 1 << " stages";
            EXPECT_EQ(locked.hint, expected) << t.map;
        }
        TileVisit open = visit(t.screen, t.x, t.y, t.map, t.stages);
        EXPECT_TRUE(open.selectable) << t.map << " with " << t.stages << " stages";
        EXPECT_EQ(open.hint, "") << t.map;
    }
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
