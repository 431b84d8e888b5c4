/*
 * Swaps the small and tiny font sheets for ones whose colours encode each cell, and turns one row
 * of drawn pixels back into characters. cellNamingSheet writes red as 10 plus the column and green
 * as 100 plus the line, and textOnRow undoes exactly that, so the two must change together. Text
 * has to be drawn while a ReadableSmallFonts is alive, since only its sheets carry the two blues
 * textOnRow looks for.
 */
#include "text_reading.h"

namespace
{

// Blue alone decides whether a pixel counts as text, so neither value may turn up in the
// background of a row that is read.
const Uint8 smallFontBlue = 77, tinyFontBlue = 78;

Uint32 pixelAt(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    // Assumes four bytes per pixel; pitch steps the rows because they may be padded.
    Uint32 p = *(Uint32 *)((Uint8 *)s->pixels + y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    return p;
}

} // namespace

SDL_Surface *cellNamingSheet(FontSize size, Uint8 blue)
{
    int w = glyphWidths[(int)size], h = glyphHeights[(int)size];
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 29 * w, 3 * h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int line = 0; line < 3; line++) {
        for (int column = 0; column < 29; column++) {
            SDL_Rect cell = {(Sint16)(column * w), (Sint16)(line * h), (Uint16)w, (Uint16)h};
            SDL_FillRect(s, &cell, SDL_MapRGB(s->format, (Uint8)(10 + column), (Uint8)(100 + line), blue));
        }
    }
    return s;
}

ReadableSmallFonts::ReadableSmallFonts()
    : savedSmall(textImages.fontSheets[(int)FontSize::Small]), savedTiny(textImages.fontSheets[(int)FontSize::Tiny])
{
    textImages.fontSheets[(int)FontSize::Small] = cellNamingSheet(FontSize::Small, smallFontBlue);
    textImages.fontSheets[(int)FontSize::Tiny] = cellNamingSheet(FontSize::Tiny, tinyFontBlue);
}

ReadableSmallFonts::~ReadableSmallFonts()
{
    // Frees whatever the slots hold now, so nested objects must end in reverse order.
    SDL_FreeSurface(textImages.fontSheets[(int)FontSize::Small]);
    SDL_FreeSurface(textImages.fontSheets[(int)FontSize::Tiny]);
    textImages.fontSheets[(int)FontSize::Small] = savedSmall;
    textImages.fontSheets[(int)FontSize::Tiny] = savedTiny;
}

std::string textOnRow(SDL_Surface *s, int y, int from, int to, int *left, int *right)
{
    std::string text;
    int first = -1, last = -1;
    for (int x = from; x < to && x < s->w; x++) {
        Uint8 r, g, b;
        SDL_GetRGB(pixelAt(s, x, y), s->format, &r, &g, &b);
        // Other colours are skipped before the first glyph, but end the text after it.
        if (b != smallFontBlue && b != tinyFontBlue) {
            if (first >= 0) {
                break;
            }
            continue;
        }
        int w = b == smallFontBlue ? glyphWidths[(int)FontSize::Small] : glyphWidths[(int)FontSize::Tiny];
        if (first < 0) {
            // Later glyphs are sampled one cell apart: with width 8 and a start at 40, at 40, 48
            // and 56.
            first = x;
        } else if ((x - first) % w != 0) {
            continue;
        }
        last = x + w - 1;
        for (int c = 32; c < 127; c++) {
            int column, line;
            glyphCell((unsigned char)c, &column, &line);
            if (column == r - 10 && line == g - 100) {
                text += (char)c;
                break;
            }
        }
    }
    if (left) {
        *left = first;
    }
    if (right) {
        *right = last;
    }
    return text;
}
