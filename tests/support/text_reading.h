// Reading drawn text back from pixels: a stand-in font sheet whose every
// cell is one colour naming the cell, its blue telling the font size.
#pragma once

#include <SDL.h>

#include <string>

#include "draw.h"

// A sheet for size whose cells name themselves; blue marks the size.
SDL_Surface *cellNamingSheet(FontSize size, Uint8 blue);
// Puts cell-naming sheets in place of the small and tiny fonts while it lives.
class ReadableSmallFonts
{
public:
    ReadableSmallFonts();
    ~ReadableSmallFonts();
    ReadableSmallFonts(const ReadableSmallFonts &) = delete;
    ReadableSmallFonts &operator=(const ReadableSmallFonts &) = delete;

private:
    SDL_Surface *savedSmall, *savedTiny;
};
// The text on row y of s, drawn with a ReadableSmallFonts sheet, from its
// first glyph pixel in x from..to (exclusive); left and right get its ends
// (right: its last pixel), -1 when there is none.
std::string textOnRow(SDL_Surface *s, int y, int from, int to, int *left = nullptr, int *right = nullptr);
