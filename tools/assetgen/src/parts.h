// Pieces shared by the interface pictures: sky, steel plates, sockets,
// read-out windows and single glyphs.
#pragma once

#include <string>

#include "canvas.h"

namespace assetgen
{

void nebula(Image &img, const std::string &seed, double strength);
void stars(Image &img, const std::string &seed, int count, double x, double y, double w, double h);
void steel_plate(Image &img, const std::string &seed);
void header_strip(Image &img, double x0, double y, double x1, double h, const char *text);
void socket(cairo_t *cr, double x, double y, double w, double h);
void groove(cairo_t *cr, double x, double y, double w);
void vents(cairo_t *cr, double x, double y, double w, double h);
// A bezelled window whose inside is exactly the colour of the digit strips.
void lcd_window(cairo_t *cr, double x, double y, double w, double h);

// One glyph centred (by its ink) in a cell, clipped to the cell.
void glyph_in_cell(Image &img, const std::string &s, double x, double y, double w, double h, Font f, double size,
                   RGBA fill, double outline, RGBA outline_col, double embolden);
// One glyph centred on cx by its advance, standing on the baseline.
void glyph_at_baseline(Image &img, const std::string &s, double cx, double baseline, const TextStyle &st);

} // namespace assetgen

namespace assetgen
{

// A thin light line around the outside of a sprite's silhouette, behind it:
// with the ink outline inside it, the sprite stands out from dark and light
// ground alike. Rows are handled in blocks of frame_h, so the frames of a
// strip keep apart.
void rim_outline(Image &img, RGBA light, double width, int frame_h = 0);
// Darker, greyer and flatter: what is left of a creature.
void deaden(Image &img, double grey, double dark, double flatten);

} // namespace assetgen
