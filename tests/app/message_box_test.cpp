// Message boxes: laid out on the screen for either look, the game's look once
// its pictures are loaded (and the plain one when any is missing), and the
// pointer drawn in both, since the game hides the system's.
#include "harness.h"
#include "platform.h"
#include "app.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

SDL_Surface *blackScreen()
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

// Pixels that differ between two surfaces inside a rectangle.
int differences(SDL_Surface *a, SDL_Surface *b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; y++) {
        for (int x = x0; x < x0 + w; x++) {
            Uint32 pa = *(Uint32 *)((Uint8 *)a->pixels + y * a->pitch + x * 4);
            Uint32 pb = *(Uint32 *)((Uint8 *)b->pixels + y * b->pitch + x * 4);
            n += pa != pb;
        }
    }
    return n;
}

bool inside(const SDL_Rect &inner, const SDL_Rect &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

struct Looks : ::testing::Test {
    void SetUp() override { loadCatalogueOnce(); }
    void TearDown() override { setMessageBoxLook(nullptr); }
};

} // namespace

TEST_F(Looks, GameLookOnlyWithEveryPictureItNeeds)
{
    setMessageBoxLook(nullptr);
    int plainWidth = messageBoxLook().glyphWidth();
    useGameMessageBoxLook();
    EXPECT_NE(messageBoxLook().glyphWidth(), plainWidth) << "the game's look draws with the game's font";

    // a missing picture (here the pointer, or a button) keeps the plain look
    for (SDL_Surface **missing : {&menuImages.menuCursor, &buttons.stageNoButton[2], &textImages.fontSheets[3]}) {
        SDL_Surface *saved = *missing;
        *missing = nullptr;
        useGameMessageBoxLook();
        EXPECT_EQ(messageBoxLook().glyphWidth(), plainWidth);
        *missing = saved;
    }
}

// Every box fits the screen, holds its text and its buttons, and the button
// under the pointer is the hovered one, in both looks.
TEST_F(Looks, BoxesHoldTheirTextAndButtonsOnTheScreen)
{
    std::string longWord(200, 'x');
    std::string manyLines;
    for (int n = 0; n < 50; n++)
        manyLines += "line\n";
    struct Case {
        const char *title, *text;
        bool yesNo;
        size_t buttons;
        MessageBoxView::Mark mark;
    } cases[] = {
        {"", "Really quit?", true, 2, MessageBoxView::QuestionMark},
        {"Error", "Couldn't open maps/Stages/Stage1.txt", false, 1, MessageBoxView::ErrorMark},
        {"Error",
         "A long report that goes on and on about what went wrong while reading a file that the "
         "player wrote by hand, far wider than any box could be",
         false, 1, MessageBoxView::ErrorMark},
        {"Error", longWord.c_str(), false, 1, MessageBoxView::ErrorMark},
        {"Notice", manyLines.c_str(), false, 1, MessageBoxView::NoMark},
        {"", "Should I create new settings file?", true, 2, MessageBoxView::QuestionMark},
    };
    for (bool gameLook : {false, true}) {
        if (gameLook)
            useGameMessageBoxLook();
        else
            setMessageBoxLook(nullptr);
        MessageBoxLook &look = messageBoxLook();
        const SDL_Rect screen = {0, 0, 800, 600};
        for (const Case &c : cases) {
            std::string what = std::string(gameLook ? "game look: " : "plain look: ") + c.text;
            MessageBoxView v = layoutMessageBox(c.title, c.text, c.yesNo, 800, 600, 0, 0);
            EXPECT_TRUE(inside(v.panel, screen)) << what;
            EXPECT_EQ(v.mark, c.mark) << what;
            ASSERT_EQ(v.buttons.size(), c.buttons) << what;
            EXPECT_TRUE(v.buttons[0].answer) << what;
            if (c.buttons == 2) {
                EXPECT_FALSE(v.buttons[1].answer) << what;
                EXPECT_LE(v.buttons[0].area.x + v.buttons[0].area.w, v.buttons[1].area.x) << what;
            }
            for (const auto &b : v.buttons)
                EXPECT_TRUE(inside(b.area, v.panel)) << what;
            // the text: inside the panel and above the buttons
            size_t widest = 0;
            for (const std::string &line : v.lines)
                widest = std::max(widest, line.size());
            SDL_Rect text = {(Sint16)v.textX, (Sint16)v.textY, (Uint16)(widest * look.glyphWidth()),
                             (Uint16)(v.lines.size() * look.lineHeight())};
            EXPECT_TRUE(inside(text, v.panel)) << what;
            EXPECT_LE(v.textY + (int)v.lines.size() * look.lineHeight(), v.buttons[0].area.y) << what;
            // the pointer picks the button under it, and nothing elsewhere
            for (size_t n = 0; n < v.buttons.size(); n++) {
                const SDL_Rect &a = v.buttons[n].area;
                int x = a.x + a.w / 2, y = a.y + a.h / 2;
                EXPECT_EQ(layoutMessageBox(c.title, c.text, c.yesNo, 800, 600, x, y).hovered, (int)n) << what;
            }
            EXPECT_EQ(v.hovered, -1) << what;
        }
    }
}

// The game hides the system pointer: without the box's own, the pointer
// would vanish while the box waits for a click.
TEST_F(Looks, ThePointerIsDrawnAndTheHoveredButtonChangesInBothLooks)
{
    for (bool gameLook : {false, true}) {
        if (gameLook)
            useGameMessageBoxLook();
        else
            setMessageBoxLook(nullptr);
        SDL_Surface *a = blackScreen(), *b = blackScreen();
        MessageBoxView v = layoutMessageBox("", "Really quit?", true, 800, 600, 100, 500);
        messageBoxLook().draw(a, v);
        v.pointerX = 700;
        v.pointerY = 60;
        messageBoxLook().draw(b, v);
        // a pointer where it is, nothing where it is not
        EXPECT_GT(differences(a, b, 100, 500, 12, 16), 60) << gameLook;
        EXPECT_GT(differences(a, b, 700, 60, 12, 16), 60) << gameLook;
        EXPECT_EQ(differences(a, b, v.panel.x, v.panel.y, v.panel.w, v.panel.h), 0) << gameLook;

        // the button under the pointer looks hovered, and pressed while held
        const SDL_Rect &yes = v.buttons[0].area;
        MessageBoxView hovered = layoutMessageBox("", "Really quit?", true, 800, 600, yes.x + 4, yes.y + 4);
        ASSERT_EQ(hovered.hovered, 0);
        hovered.pointerX = v.pointerX;
        hovered.pointerY = v.pointerY;
        SDL_FillRect(a, nullptr, 0);
        messageBoxLook().draw(a, hovered);
        EXPECT_GT(differences(a, b, yes.x, yes.y, yes.w, yes.h), yes.w * yes.h / 4) << gameLook;
        EXPECT_EQ(differences(a, b, v.buttons[1].area.x, v.buttons[1].area.y, v.buttons[1].area.w, v.buttons[1].area.h),
                  0)
            << gameLook;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

// An error box names a file by its full path: the game's font draws every
// character of it, the slash, the underscore and the tilde included, none
// as the hollow box of a character without a cell of its own.
TEST_F(Looks, AFullPathReadsInTheGamesFont)
{
    useGameMessageBoxLook();
    MessageBoxLook &look = messageBoxLook();
    const char *text = "Couldn't write /home/pat_o/~games/orbitane/settings.dat: Permission denied";
    MessageBoxView v = layoutMessageBox("Error", text, false, 800, 600, 0, 0);
    // the same box with the path's characters as a byte without a cell, and as spaces
    auto drawnWith = [&](char instead) {
        MessageBoxView same = v;
        for (std::string &line : same.lines)
            std::replace_if(
                line.begin(), line.end(), [](char c) { return c == '/' || c == '_' || c == '~'; }, instead);
        SDL_Surface *s = blackScreen();
        look.draw(s, same);
        return s;
    };
    SDL_Surface *shown = blackScreen();
    look.draw(shown, v);
    SDL_Surface *boxes = drawnWith('\x01'), *spaces = drawnWith(' ');
    const int w = look.glyphWidth(), h = look.lineHeight();
    std::map<char, std::vector<Uint32>> glyphs;
    int seen = 0;
    for (size_t n = 0; n < v.lines.size(); n++)
        for (size_t i = 0; i < v.lines[n].size(); i++) {
            char c = v.lines[n][i];
            if (c != '/' && c != '_' && c != '~')
                continue;
            seen++;
            int x = v.textX + (int)i * w, y = v.textY + (int)n * h;
            EXPECT_GT(differences(shown, boxes, x, y, w, h), w * h / 10) << "'" << c << "' drawn as a hollow box";
            EXPECT_GT(differences(shown, spaces, x, y, w, h), w * h / 10) << "'" << c << "' drawn blank";
            std::vector<Uint32> cell;
            for (int yy = y; yy < y + h; yy++)
                for (int xx = x; xx < x + w; xx++)
                    cell.push_back(*(Uint32 *)((Uint8 *)shown->pixels + yy * shown->pitch + xx * 4));
            glyphs[c] = cell;
        }
    EXPECT_EQ(seen, 7) << "the path was laid out otherwise";
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_NE(glyphs['/'], glyphs['_']);
    EXPECT_NE(glyphs['_'], glyphs['~']);
    EXPECT_NE(glyphs['/'], glyphs['~']);
    SDL_FreeSurface(shown);
    SDL_FreeSurface(boxes);
    SDL_FreeSurface(spaces);
}

namespace
{

// A box's run on the fake platform: Return pressed and let go once the
// clock passes closeAt (the box answers on the release), every picture
// checked as it is shown.
class BoxRun : public FakePlatform
{
public:
    Uint32 closeAt = 0;
    std::function<void()> shown;
    std::vector<std::pair<Uint32, bool>> pictures; // when, and whether whole

    void delay(Uint32 ms) override
    {
        FakePlatform::delay(ms);
        if (closeAt && now >= closeAt) {
            closeAt = 0;
            for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e = {};
                e.type = type;
                e.key.keysym.sym = SDLK_RETURN;
                SDL_PushEvent(&e);
            }
        }
    }
    void flip(SDL_Surface *display) override
    {
        FakePlatform::flip(display);
        pictures.push_back({now, true});
        shown();
    }
    void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) override
    {
        FakePlatform::showRect(display, x, y, w, h);
        pictures.push_back({now, false});
        shown();
    }
};

bool smoothMotionForBoxes = false;

} // namespace

// With smooth motion on a 120 Hz display the box's pointer moves at every
// refresh, only its rectangle shown, while the box's own look (the hovered
// button) changes at its 40 frames a second; every picture is the one the
// box would draw whole. Off, or on a 40 Hz display, the box is as it was:
// whole pictures only.
TEST_F(Looks, TheBoxPointerMovesAtTheDisplaysRateWithSmoothMotion)
{
    struct Case {
        bool gameLook, smooth;
        int hz;
        bool pointerPictures;
    } cases[] = {
        {true, true, 120, true},   {false, true, 120, true}, {true, true, 144, true},
        {true, false, 120, false}, {true, true, 40, false},
    };
    SDL_Surface *display = program.display;
    setBoxBackdropMender(nullptr);
    setBoxSmoothMotion([] { return smoothMotionForBoxes; });
    const char *text = "Really quit?";
    for (const Case &c : cases) {
        std::string what = std::string(c.gameLook ? "game look" : "plain look") + (c.smooth ? ", smooth " : ", off ") +
                           std::to_string(c.hz) + " Hz";
        if (c.gameLook)
            useGameMessageBoxLook();
        else
            setMessageBoxLook(nullptr);
        smoothMotionForBoxes = c.smooth;
        // a backdrop where every pixel differs from its neighbours, so that a
        // pointer's rectangle put back in the wrong place shows
        SDL_Surface *backdrop = blackScreen();
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                *(Uint32 *)((Uint8 *)backdrop->pixels + y * backdrop->pitch + x * 4) =
                    (Uint32)(x * 7 + y * 131) * 2654435761u;
        SDL_Surface *screen = SDL_ConvertSurface(backdrop, display->format, SDL_SWSURFACE);
        SDL_BlitSurface(screen, nullptr, display, nullptr);

        const SDL_Rect yes = layoutMessageBox("", text, true, 800, 600, 0, 0).buttons[0].area;
        // across the top of the panel, off the buttons, then onto Yes at 310 ms
        auto pointerAt = [&](Uint32 t, int *x, int *y) {
            if (t < 310) {
                *x = 150 + (int)t * 2;
                *y = 200 + (int)t / 20;
            } else {
                *x = yes.x + yes.w / 2;
                *y = yes.y + yes.h / 2;
            }
        };
        BoxRun run;
        run.refreshHz = c.hz;
        run.closeAt = 390; // the next frame after it answers
        run.pointerBetween = [&](Uint32 t, int *x, int *y) { pointerAt(t, x, y); };
        SDL_Surface *expected = SDL_ConvertSurface(display, display->format, SDL_SWSURFACE);
        int wrong = 0;
        run.shown = [&] {
            if (!c.pointerPictures || run.pictures.size() == 1 || run.closeAt == 0)
                return; // the classic box has its own pointer; the last picture is the backdrop again
            int x, y, fx, fy;
            pointerAt(run.now, &x, &y);
            pointerAt(run.now / 25 * 25, &fx, &fy); // the box's last frame
            MessageBoxView v = layoutMessageBox("", text, true, 800, 600, x, y);
            v.hovered = messageBoxButtonAt(v, fx, fy);
            SDL_BlitSurface(screen, nullptr, expected, nullptr);
            messageBoxLook().draw(expected, v);
            if (differences(expected, display, 0, 0, 800, 600) != 0)
                wrong++;
        };
        FakePlatformScope none; // replaced at once: the box asks platform()
        setPlatform(&run);
        SDL_Event stale;
        while (SDL_PollEvent(&stale)) {
        }
        EXPECT_TRUE(runMessageBox(display, "", text, true)) << what;
        setPlatform(nullptr);

        // the box's frame after the pointer came to Yes: the first refresh from 325 ms on
        Uint32 hoverFrame = 0;
        for (int k = 0; hoverFrame < 325; k++)
            hoverFrame = (Uint32)(k * 1000 / c.hz);
        int whole = 0, rects = 0, movingPictures = 0, rectsBetween = 0, wholeAtFrame = 0, offRefresh = 0;
        Uint32 longest = 0;
        size_t rect = 0;
        for (size_t n = 0; n < run.pictures.size(); n++) {
            Uint32 t = run.pictures[n].first;
            bool isWhole = run.pictures[n].second;
            (isWhole ? whole : rects)++;
            bool atRefresh = false;
            for (int k = 0; k <= (int)t * c.hz / 1000 + 1; k++)
                atRefresh = atRefresh || (Uint32)(k * 1000 / c.hz) == t;
            offRefresh += !atRefresh && n + 1 < run.pictures.size(); // the last puts the backdrop back
            if (t < 310) {
                movingPictures++;
                if (n > 0)
                    longest = std::max(longest, t - run.pictures[n - 1].first);
                // a steady move shows only the few pixels the pointer left and took
                if (!isWhole) {
                    EXPECT_LE(run.rectsShown[rect].w * run.rectsShown[rect].h, 50 * 50) << what << " at " << t;
                }
            }
            rectsBetween += t > 310 && t < hoverFrame && !isWhole;
            wholeAtFrame += t == hoverFrame && isWhole;
            rect += !isWhole;
        }
        if (c.pointerPictures) {
            EXPECT_EQ(wrong, 0) << what;
            // while the pointer moves, one picture at every refresh, and
            // none at any other time
            EXPECT_GE(movingPictures, 310 * c.hz / 1000 - 1) << what;
            EXPECT_LE(longest, 1000u / c.hz + 1) << what;
            EXPECT_EQ(offRefresh, 0) << what;
            // whole only the first, Yes lit at the first frame after the
            // pointer came to it (the pointer alone before), and the
            // backdrop put back at the end
            EXPECT_EQ(whole, 3) << what;
            EXPECT_EQ(rectsBetween, 1) << what;
            EXPECT_EQ(wholeAtFrame, 1) << what;
        } else {
            EXPECT_EQ(rects, 0) << what;
            EXPECT_GE(whole, 2) << what;
        }
        SDL_FreeSurface(expected);
        SDL_FreeSurface(screen);
        SDL_FreeSurface(backdrop);
    }
    setBoxSmoothMotion(nullptr);
}
