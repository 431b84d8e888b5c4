// What a message box keeps behind itself: the frame as it was shown, less
// the pointer drawn into it (the box draws the live pointer itself).
#include "screen_fixture.h"

#include "game_harness.h"

#include "world_builder.h"
#include "pixels.h"

#include <vector>

namespace
{

// The display's picture as the box keeps it.
std::vector<Uint32> backdrop()
{
    SDL_Surface *copy = SDL_ConvertSurface(program.display, program.display->format, SDL_SWSURFACE);
    takePointerOut(copy);
    std::vector<Uint32> p = pixelsOf(copy);
    SDL_FreeSurface(copy);
    return p;
}

// A pointer of the same size that leaves every pixel as it was.
SDL_Surface *invisibleLike(SDL_Surface *pointer)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, pointer->w, pointer->h, 32, 0xFF0000, 0xFF00,
                                          0xFF, 0xFF000000);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

// The picture shown and the backdrop, with the real pointer and then with
// an invisible one in its place: the backdrop must be the frame without
// the pointer, the frame with it must differ.
struct Pictures {
    std::vector<Uint32> shown, kept, withoutPointer;
};

class BoxBackdrop : public ScreenTest
{
protected:
    // Before the fixture's fake platform is installed: the loading has its own.
    static void SetUpTestSuite() { loadCatalogueOnce(); }
};

} // namespace

TEST_F(BoxBackdrop, IsTheMenuFrameWithoutItsPointer)
{
    struct Case {
        const char *what;
        Screen (*run)();
        int frame; // the box opens at the top of this frame, over the one before
        int x, y;
    } cases[] = {
        {"main menu at rest", [] { return menu(1000); }, 5, 120, 100},
        {"main menu coming out of white", [] { return menu(0); }, 10, 120, 100},
        {"new-game menu, pointer on a button", [] { return newGame(100); }, 5, 400, 275},
        {"main menu, pointer half off the screen", [] { return menu(1000); }, 5, 795, 597},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Pictures p;
        SDL_Surface *pointer = menuImages.menuCursor;
        for (int visible = 1; visible >= 0; visible--) {
            reset();
            SDL_Surface *invisible = invisibleLike(pointer);
            menuImages.menuCursor = visible ? pointer : invisible;
            script([&](int f, InputFrame &in) {
                in.x = c.x;
                in.y = c.y;
                if (f == c.frame) {
                    if (visible) {
                        p.shown = pixelsOf(program.display);
                        p.kept = backdrop();
                    } else {
                        p.withoutPointer = pixelsOf(program.display);
                    }
                    in.quitRequests = 1;
                }
            });
            c.run();
            menuImages.menuCursor = pointer;
            SDL_FreeSurface(invisible);
        }
        ASSERT_FALSE(p.kept.empty());
        EXPECT_NE(p.shown, p.withoutPointer); // the pointer was in the frame
        EXPECT_TRUE(p.kept == p.withoutPointer);
    }
}

// Once a later frame draws into the display the kept pixels are given up:
// the backdrop is the display as it is.
TEST_F(BoxBackdrop, ALaterFrameGivesUpThePointer)
{
    DrawingInto display(program.display);
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawPointer(menuImages.menuCursor, 300, 300, false);
    flipDisplay();
    EXPECT_NE(backdrop(), pixelsOf(program.display)); // still the pointer's frame
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawText("a later frame", 280, 290, FontSize::Medium, TextAlign::Left);
    EXPECT_EQ(backdrop(), pixelsOf(program.display));
}

// The game's frame: its pointer under the white of the opening fade.
TEST(GameBoxBackdrop, IsTheGameFrameWithoutItsPointer)
{
    loadCatalogueOnce();
    Pictures p;
    SDL_Surface *pointer = gameImages.gameCursor;
    for (int visible = 1; visible >= 0; visible--) {
        GameHarness h(true, true);
        SDL_Surface *invisible = invisibleLike(pointer);
        gameImages.gameCursor = visible ? pointer : invisible;
        ASSERT_TRUE(startQuiet(h));
        h.mouse(430, 250, false);
        h.frames(12); // frames 0-11: the white still fading out over it
        (visible ? p.shown : p.withoutPointer) = pixelsOf(program.display);
        if (visible) {
            p.kept = backdrop();
        }
        gameImages.gameCursor = pointer;
        SDL_FreeSurface(invisible);
    }
    EXPECT_NE(p.shown, p.withoutPointer);
    EXPECT_TRUE(p.kept == p.withoutPointer);
}
