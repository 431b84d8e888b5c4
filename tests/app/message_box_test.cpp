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
