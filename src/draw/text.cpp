// Bitmap font text and numbers.
#include "draw.h"

#include <cmath>
#include <cstring>

// Draws text and numbers by copying fixed-size cells from the sheets held in textImages, which the
// functions here share. glyphCell finds a character's cell, and copyCell both paints a cell and
// reports it to noteDrawing, so a drawing can be recorded with or without being painted. Text,
// plain numbers and popups go directly to drawTarget(); slot numbers and decimal numbers are first
// assembled on a temporary surface that the same function frees. The few popups with a ready
// picture use drawImage instead.
TextImages textImages;

// Indexed by font size. The width is both the cell's size on the sheet and the step from one
// character to the next, so each font is monospaced.
const short glyphWidths[4] = {29, 19, 7, 10};
const short glyphHeights[4] = {48, 31, 12, 17};

// Gives a cell for every byte, so callers need no check: an unlisted byte keeps row 2, column 28,
// and white space gets the blank at column 27. '/' is found at index 20 of the third row's list
// and '~' at 22.
void glyphCell(unsigned char character, int *column, int *row)
{
    static const char thirdRowCharacters[] = "1234567890.,:!?\"'-()/_~";
    *row = 2;
    *column = 28; // the glyph of every byte without a cell of its own
    if (character >= 'A' && character <= 'Z') {
        *row = 0;
        *column = character - 'A';
    } else if (character >= 'a' && character <= 'z') {
        *row = 1;
        *column = character - 'a';
    } else if (character == 0xC5 || character == 0xE5) {
        *row = character == 0xC5 ? 0 : 1;
        *column = 26;
    } else if (character == 0xC4 || character == 0xE4) {
        *row = character == 0xC4 ? 0 : 1;
        *column = 27;
    } else if (character == 0xD6 || character == 0xF6) {
        *row = character == 0xD6 ? 0 : 1;
        *column = 28;
    } else if (character == ' ' || character == '\n' || character == '\r') {
        *column = 27; // blank
    } else if (character != 0) {
        // Byte 0 must not reach this search, since strchr would match the list's own terminator
        // and return column 23.
        const char *p = strchr(thirdRowCharacters, character);
        if (p) {
            *column = (int)(p - thirdRowCharacters);
        }
    }
}

static void copyCell(SDL_Surface *source, int lx, int ly, int width, int height, SDL_Surface *target, int x, int y)
{
    if (!source || !target) {
        return;
    }
    SDL_Rect r;
    r.x = (Sint16)lx;
    r.y = (Sint16)ly;
    r.w = (Uint16)width;
    r.h = (Uint16)height;
    // While only recording, no pixels are touched, but the note below is still made with the same
    // cell and place. A new way of drawing cells has to keep both halves.
    if (!onlyRecording()) {
        blitSurface(source, &r, target, toCoordinate(x), toCoordinate(y));
    }
    noteDrawing(source, &r, target, toCoordinate(x), toCoordinate(y));
}

void drawText(const char *text, float x, float y, FontSize fontSize, TextAlign alignment)
{
    // The enum is used as an array index, so a value outside 0 to 3 is refused before it can read
    // past the size tables and the sheets.
    const int size = (int)fontSize;
    if (!text || size < 0 || size > 3) {
        return;
    }
    int n = (int)strnlen(text, 119);
    int w = glyphWidths[size], h = glyphHeights[size];
    int y0 = roundHalfAway(y);
    int x0;
    if (alignment == TextAlign::Left) {
        x0 = roundHalfAway(x);
    } else if (alignment == TextAlign::Centre) {
        // Five characters of size 3, each 10 wide, centred on 400 start at 400 - 25 = 375.
        x0 = roundHalfAway(x - (float)n * 0.5f * (float)w);
    } else {
        // x is rounded before whole cells are taken off, so the right edge stays on the same pixel
        // whatever the length: three characters of size 0 start 87 pixels to its left.
        x0 = roundHalfAway(x) - n * w;
    }
    for (int i = 0; i < n; i++) {
        int column, row;
        glyphCell((unsigned char)text[i], &column, &row);
        copyCell(textImages.fontSheets[size], column * w, row * h, w, h, drawTarget(), x0 + i * w, y0);
    }
}

void drawNumber(int value, float x, float y, bool leftAligned)
{
    char numberText[16];
    int n = snprintf(numberText, sizeof numberText, "%i", value);
    int y0 = roundHalfAway(y);
    // Right-aligned, 120 at x 200 starts at 167 and its last cell ends at 200. The minus counts in
    // n, so it widens the number by one empty cell.
    int x0 = leftAligned ? roundHalfAway(x) : roundHalfAway(x) - 11 * n;
    for (int i = 0; i < n; i++) {
        if (numberText[i] >= '0' && numberText[i] <= '9') { // a minus keeps its place and draws nothing
            copyCell(textImages.commonDigits, 11 * (numberText[i] - '0'), 0, 11, 13, drawTarget(), x0 + 11 * i, y0);
        }
    }
}

// A transparent surface to assemble a figure on, 32 bits with alpha.
static SDL_Surface *newAssemblySurface(int width, int height)
{
    SDL_Surface *p =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (p) {
        // Clears to alpha 0, so cells that get no digit let the target show through.
        SDL_FillRect(p, nullptr, 0);
    }
    return p;
}

// The slot decides the position, the padding and the colour of the digits. Seconds below ten get a
// leading zero, 7 becoming "07", so that they fill two places.
void drawSlotNumber(int value, short slot)
{
    bool onShopPanel = slot >= ShopDamageExpSlot && slot <= ShopHomingExpSlot;
    // The shop slots are let through by their own range, so their numbers may lie above the last
    // bar label without being refused here.
    if (slot >= BarLabelSlot + 15 && !onShopPanel) {
        return; // there are fifteen bars
    }
    char numberText[16];
    int n = snprintf(numberText, sizeof numberText, slot == SecondsSlot && value <= 9 ? "0%i" : "%i", value);

    SDL_Surface *target = drawTarget();
    int x, y;
    if (slot <= CommonExpSlot) {
        x = 22;
        y = 100 * slot + 18;
    } else if (onShopPanel) {
        x = 82;
        // The first shop slot counts as row 1, which gives y 70; the next gives 170.
        y = 100 * (slot - ShopDamageExpSlot + 1) - 30;
    } else if (slot == ScoreSlot) {
        // From here to the seconds, x is a fixed right edge less 11 pixels per character: the
        // score 1500 starts at 780 - 44 = 736.
        x = 780 - 11 * n;
        y = 118;
    } else if (slot == FpsSlot) {
        x = 694 - 11 * n;
        y = 168;
    } else if (slot == MinutesSlot) {
        x = 724 - 11 * n;
        y = 218;
    } else if (slot == SecondsSlot) {
        x = 754 - 11 * n;
        y = 218;
    } else {
        // A field of five places ending at 126: 42 starts at 71 + 33 = 104, and a sixth character
        // would start left of 71.
        x = 71 + 11 * (5 - n);
        y = 9;
    }
    if (!target) {
        return;
    }

    // The frame rate turns red when the machine cannot hold 40 frames a second.
    SDL_Surface *source = slot == FpsSlot && value <= 39 ? textImages.expDigitsRed : textImages.expDigits;
    SDL_Surface *surface = newAssemblySurface(75, 13);
    if (!surface) {
        return;
    }
    for (int i = 0; i < n; i++) {
        if (numberText[i] >= '0' && numberText[i] <= '9') {
            copyCell(source, 11 * (numberText[i] - '0'), 0, 11, 13, surface, 11 * i, 0);
        }
    }
    // The finished strip has to be copied before the surface is freed below.
    copyCell(surface, 0, 0, 75, 13, target, x, y);
    SDL_FreeSurface(surface);
}

void drawExpPopup(float value, float x, float y)
{
    if (!(value == value)) {
        return;
    }
    // The picture values are matched exactly and before the digit code, which would draw -1 as a
    // leading cell with no digit.
    if (value == -1) {
        drawImage(textImages.levelUpPopupImage, x + 16, y);
        return;
    }
    // At y 525 a value of 100 is drawn with digits like other values, not as the picture.
    if (value == 100 && y != 525) {
        drawImage(textImages.expPopup100Image, x + 24, y);
        return;
    }
    if (value == 400) {
        drawImage(textImages.expPopup400Image, x + 24, y);
        return;
    }
    int y0 = roundHalfAway(y - 6);
    copyCell(textImages.expPopupDigits, 110, 0, 11, 12, drawTarget(), roundHalfAway(x), y0);
    // Three places, as the figures of the game need; larger figures get
    // the places they need instead of a digit past the strip.
    int m = value <= 9 ? 1 : value <= 99 ? 2 : 3;
    // 2500 starts with three places and goes to four, since it reaches 1000 but not 10000.
    while (m < 10 && value >= powf(10.0f, (float)m)) {
        m++;
    }
    // Takes the highest digit first and subtracts it: 250 gives 2, leaves 50, gives 5, leaves 0. A
    // digit outside 0 to 9, as a negative value produces, is skipped so that no cell off the strip
    // is read.
    for (int k = 1; k <= m; k++) {
        float placeValue = powf(10.0f, (float)(m - k));
        float d = floorf(value / placeValue);
        if (d >= 0 && d <= 9) {
            copyCell(textImages.expPopupDigits, 11 * (int)d, 0, 11, 12, drawTarget(),
                     roundHalfAway(x + 11.0f * (float)k), y0);
        }
        value -= d * placeValue;
    }
}

void drawDecimalNumber(float value, short x, short y)
{
    char numberText[64];
    // The number is drawn as whole hundredths: 3.14159 prints as 314, and the point is added as a
    // picture below.
    int n = snprintf(numberText, sizeof numberText, "%.0f", value * 100);
    if (n < 0) {
        return;
    }
    if (n >= (int)sizeof numberText) {
        n = (int)sizeof numberText - 1;
    }
    SDL_Surface *surface = newAssemblySurface(70, 10);
    if (!surface) {
        return;
    }
    for (int i = 0; i < n; i++) {
        // For 314 this holds at i = 0, so the point goes to x 4, between the 3 and the 1. It is
        // copied before the two digits whose cells it overlaps.
        if (n - i == 3) {
            copyCell(textImages.debugDigits, 70, 0, 7, 10, surface, 7 * i + 4, 0);
        }
        if (numberText[i] >= '0' && numberText[i] <= '9') {
            copyCell(textImages.debugDigits, 7 * (numberText[i] - '0'), 0, 7, 10, surface, 7 * i, 0);
        }
    }
    copyCell(surface, 0, 0, 70, 10, drawTarget(), x, y);
    SDL_FreeSurface(surface);
}
