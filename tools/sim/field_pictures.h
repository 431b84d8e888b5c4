// Pictures of a game far along, for screenshots and for the readability
// measure (tools/sim/readability.sh).
//
// ORBITANE_SIM_PICTURE is FRAME:FILE.bmp, or several of them joined by
// commas: each saves the picture shown before that game frame. With
// ORBITANE_SIM_ENEMIES=1 every picture also gets, beside it, where the live
// enemies are: FILE.enemies.bmp paints each one's visible pixels in a colour
// of its own (red and green its slot + 1, blue its type + 1, black for none;
// an enemy drawn later covers one drawn earlier; white what flies over them
// for a moment: splatter in flight, sparks, gains) and FILE.enemies.txt lists
// them, one a line: slot type x y size pixels.
#pragma once

#include <string>
#include <vector>

struct Match;

struct PictureAsked {
    long frame = 0;
    std::string file;
};

// The pictures a text of that form asks for; a malformed part is left out.
std::vector<PictureAsked> picturesAsked(const char *text);

// Saves the display, and the enemies' outlines when asked for them.
void saveFieldPicture(const Match &m, const std::string &file, bool withEnemies);
