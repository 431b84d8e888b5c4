// Message boxes in the game's own style once its pictures are loaded: the
// steel-blue panel of the menus, the bitmap font, the game's Yes, No and OK
// buttons and the menu pointer.
#include "assets.h"
#include "core.h"

#include "draw.h"
#include "platform.h"
#include "screens.h"

#include <SDL_gfxPrimitives.h>

#include <cmath>
#include <cstring>

namespace
{

// Draws message boxes with the game's own pictures and fonts, behind the MessageBoxLook interface.
// useGameMessageBoxLook is the way in: it hands over the one gameLook only when every picture on
// its list is there, which is why the methods use them unchecked. prepare has to come first for
// each text, because the measures, the text and the mark all go by the size it picks. draw then
// paints from back to front: dimming, panel, title, mark, text, buttons, pointer. Positions and
// the hover and press state come in with the view, so the size is all that is kept between calls.
const FontSize smallSize = FontSize::Small;  // 10 x 17
const FontSize largeSize = FontSize::Medium; // 19 x 31: short questions, and the question mark
const int largeTextLength = 24;

class GameLook : public MessageBoxLook
{
public:
    // Up to 24 characters on one line get the large font, at most 24 * 19 = 456 pixels wide; a
    // 25th character or a line break means the small one.
    void prepare(const char *text) override
    {
        textSize = strlen(text) <= largeTextLength && !strchr(text, '\n') ? largeSize : smallSize;
    }
    int glyphWidth() override { return glyphWidths[(int)textSize]; }
    int lineHeight() override { return glyphHeights[(int)textSize] + 3; }
    // With the small font this is 17 + 14 = 31 rows, which leaves room for the line that draw puts
    // 29 below the panel's top.
    int titleHeight() override { return glyphHeights[(int)smallSize] + 14; }

    void buttonSize(const char *text, int *w, int *h) override
    {
        // The normal look gives the size for all three; draw centres whichever look is shown on
        // the button's area.
        SDL_Surface *image = buttonImages(text)[0];
        *w = image->w;
        *h = image->h;
    }

    void draw(SDL_Surface *target, const MessageBoxView &v) override
    {
        // drawImage and drawText take no target, so this sends them to the same surface as the
        // calls that name it. The dimming blends with what is already there: drawing again over
        // the same pixels darkens them further.
        DrawingInto into(target);
        // the game behind stays visible but steps back
        boxRGBA(target, 0, 0, (Sint16)(target->w - 1), (Sint16)(target->h - 1), 0, 0, 0, 90);
        drawPanel(target, v);
        if (!v.title.empty()) {
            drawText(v.title.c_str(), (float)(v.panel.x + 22), (float)(v.panel.y + 8), smallSize, TextAlign::Left);
            hlineRGBA(target, v.panel.x + 12, v.panel.x + v.panel.w - 13, v.panel.y + glyphHeights[(int)smallSize] + 12,
                      0x4f, 0xe3, 0xff, 120);
        }
        drawMark(target, v);
        for (size_t n = 0; n < v.lines.size(); n++) {
            drawText(v.lines[n].c_str(), (float)v.textX, (float)(v.textY + (int)n * lineHeight()), textSize,
                     TextAlign::Left);
        }
        for (size_t n = 0; n < v.buttons.size(); n++) {
            const MessageBoxView::Button &b = v.buttons[n];
            SDL_Surface **images = buttonImages(b.text);
            // the game's button rule: pressed look while held over it, hover look when over it
            SDL_Surface *image = (int)n != v.hovered ? images[0] : v.pressed == (int)n ? images[2] : images[1];
            drawImage(image, b.area.x + b.area.w / 2.0f, b.area.y + b.area.h / 2.0f);
        }
        if (v.pointerDrawn) {
            drawPointer(target, v.pointerX, v.pointerY);
        }
    }

    void drawPointer(SDL_Surface *target, int x, int y) override
    {
        DrawingInto into(target);
        drawImageTopLeft(menuImages.menuCursor, (float)(x - 1), (float)(y - 1));
    }
    SDL_Rect pointerArea(int x, int y) override
    {
        // Must keep the offset and size that drawPointer uses, or the area no longer matches the
        // pixels it paints. At x = 0 the left edge is -1.
        return {(Sint16)(x - 1), (Sint16)(y - 1), (Uint16)menuImages.menuCursor->w, (Uint16)menuImages.menuCursor->h};
    }

private:
    FontSize textSize = smallSize;

    static SDL_Surface **buttonImages(const char *text)
    {
        // Only the first letter counts, and in upper case; any other text, an empty one too, gets
        // the OK button.
        if (text[0] == 'Y') {
            return buttons.stageYesButton;
        }
        return text[0] == 'N' ? buttons.stageNoButton : buttons.stageOkButton;
    }

    // The menus' panel: a navy body darkening downwards, a light blue rim,
    // a fine cyan line inside it and a rivet in each corner.
    static void drawPanel(SDL_Surface *target, const MessageBoxView &v)
    {
        const int r = 10;
        Sint16 x1 = v.panel.x, y1 = v.panel.y;
        Sint16 x2 = v.panel.x + v.panel.w - 1, y2 = v.panel.y + v.panel.h - 1;
        roundedBoxRGBA(target, x1 + 5, y1 + 7, x2 + 5, y2 + 7, r, 0, 0, 0, 100); // shadow
        int h = v.panel.h;
        for (int y = 0; y < h; y++) {
            // the rounded corners cut into the first and last r rows
            int d = y < r ? r - y : y >= h - r ? y - (h - r - 1) : 0;
            // How far the row is cut at each end, measured at the middle of the row. In the top
            // row d is 10, so 10 - sqrt(100 - 90.25) = 6.88 gives 7 pixels; at d = 1 it is already
            // 0. The bottom rows mirror this.
            int inset = d > 0 ? (int)std::lround(r - std::sqrt((double)(r * r - (d - 0.5) * (d - 0.5)))) : 0;
            // Runs from 0 in the first row to 1 in the last, so the panel must be at least two
            // rows high. Red, for example, goes from 30 down to 13.
            double t = (double)y / (h - 1);
            Uint8 red = (Uint8)std::lround(0x1e + (0x0d - 0x1e) * t);
            Uint8 green = (Uint8)std::lround(0x2a + (0x13 - 0x2a) * t);
            Uint8 blue = (Uint8)std::lround(0x4c + (0x28 - 0x4c) * t);
            hlineRGBA(target, x1 + inset, x2 - inset, y1 + y, red, green, blue, 250);
        }
        roundedRectangleRGBA(target, x1, y1, x2, y2, r, 0x6f, 0xa8, 0xe8, 255);
        // A second outline one pixel further in makes the rim two pixels thick; its radius shrinks
        // by one to follow the first.
        roundedRectangleRGBA(target, x1 + 1, y1 + 1, x2 - 1, y2 - 1, r - 1, 0x6f, 0xa8, 0xe8, 255);
        roundedRectangleRGBA(target, x1 + 5, y1 + 5, x2 - 5, y2 - 5, r - 3, 0x4f, 0xe3, 0xff, 90);
        const Sint16 corners[4][2] = {{(Sint16)(x1 + 12), (Sint16)(y1 + 12)},
                                      {(Sint16)(x2 - 12), (Sint16)(y1 + 12)},
                                      {(Sint16)(x1 + 12), (Sint16)(y2 - 12)},
                                      {(Sint16)(x2 - 12), (Sint16)(y2 - 12)}};
        for (const auto &c : corners) {
            filledCircleRGBA(target, c[0], c[1], 3, 0x4a, 0x56, 0x70, 255);
            filledCircleRGBA(target, c[0] - 1, c[1] - 1, 1, 0xdf, 0xe8, 0xf8, 255);
        }
    }

    void drawMark(SDL_Surface *target, const MessageBoxView &v)
    {
        if (v.mark == MessageBoxView::NoMark) {
            return;
        }
        // Beside a single line the mark is centred on the glyphs, 15 below textY in the large font
        // and 8 in the small. With more lines it sits at 20, so the circle of radius 15 starts 5
        // below the top of the text.
        Sint16 cx = v.panel.x + 30, cy = v.textY + (v.lines.size() == 1 ? glyphHeights[(int)textSize] / 2 : 20);
        bool error = v.mark == MessageBoxView::ErrorMark;
        filledCircleRGBA(target, cx, cy, 15, error ? 210 : 40, error ? 40 : 120, error ? 50 : 200, 255);
        aacircleRGBA(target, cx, cy, 15, error ? 255 : 140, error ? 140 : 220, 255, 255);
        if (error) {
            thickLineRGBA(target, cx - 6, cy - 6, cx + 6, cy + 6, 4, 255, 255, 255, 255);
            thickLineRGBA(target, cx + 6, cy - 6, cx - 6, cy + 6, 4, 255, 255, 255, 255);
        } else {
            // Large even when the text is small, so both font sheets are needed whatever prepare
            // chose. The y given is the glyph's top, hence half its height is taken off.
            drawText("?", cx, (float)(cy - glyphHeights[(int)largeSize] / 2), largeSize, TextAlign::Centre);
        }
    }
};

// Handed over by address, so it has to outlive every box; as a static object it lasts as long as
// the program.
GameLook gameLook;

} // namespace

void useGameMessageBoxLook()
{
    // Without any of its pictures the box keeps the plain look.
    SDL_Surface *needed[] = {textImages.fontSheets[(int)smallSize],
                             textImages.fontSheets[(int)largeSize],
                             menuImages.menuCursor,
                             buttons.stageOkButton[0],
                             buttons.stageOkButton[1],
                             buttons.stageOkButton[2],
                             buttons.stageYesButton[0],
                             buttons.stageYesButton[1],
                             buttons.stageYesButton[2],
                             buttons.stageNoButton[0],
                             buttons.stageNoButton[1],
                             buttons.stageNoButton[2]};
    for (SDL_Surface *s : needed) {
        if (!s) {
            // One missing picture is enough, and this also replaces a look set earlier. The test
            // is made only when this function runs, so pictures loaded later need another call.
            setMessageBoxLook(nullptr);
            return;
        }
    }
    setMessageBoxLook(&gameLook);
}
