// The generators of every file, keyed by the file's path in the game folder.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen
{

using ImageMaker = std::function<Image()>;
using SoundMaker = std::function<std::vector<float>()>; // mono samples at kSampleRate, -1..1

struct Registry {
    std::map<std::string, ImageMaker> images;
    std::map<std::string, SoundMaker> sounds;
};

void add_sprites(Registry &r); // enemies, bodies, splatters, cannon, shots, effects
void add_hud(Registry &r);     // playfield, panels, digits, font, bars, level badges
void add_menus(Registry &r);   // menus, buttons, titles, shop, settings, screens
void add_sfx(Registry &r);     // sound effects
void add_music(Registry &r);   // the three pieces of music

Image app_icon(int size); // the desktop's icon, size x size with alpha

// The shared look: colours of the interface and of the eight enemy types.
namespace pal
{
inline const RGBA ink = {0.035, 0.05, 0.11, 1};      // outlines and deep shadow
inline const RGBA space0 = {0.027, 0.039, 0.098, 1}; // #070a19
inline const RGBA space1 = {0.075, 0.098, 0.235, 1}; // #13193c
inline const RGBA space2 = {0.16, 0.13, 0.33, 1};    // #292154
inline const RGBA steel0 = {0.086, 0.11, 0.18, 1};   // panel body
inline const RGBA steel1 = {0.17, 0.21, 0.31, 1};    // panel bevel light
inline const RGBA steel2 = {0.29, 0.35, 0.48, 1};    // panel highlight
inline const RGBA cyan = {0.31, 0.89, 1.0, 1};       // #4fe3ff, the main accent
inline const RGBA amber = {1.0, 0.71, 0.28, 1};      // #ffb548, highlight / hover
inline const RGBA amber_dark = {0.85, 0.38, 0.10, 1};
inline const RGBA crit = {1.0, 0.27, 0.42, 1};      // critical shots
inline const RGBA lcd_digit = {0.03, 0.09, 0.2, 1}; // dark figures on the pale read-outs
inline const RGBA lcd_red = {0.78, 0.08, 0.1, 1};
inline const RGBA white = {1, 1, 1, 1};
} // namespace pal

// Exact 8-bit colour of the digit windows: the opaque digit strips are
// copied cell by cell onto the bars and panels, so these must match. Pale, so
// that the game's translucent blue bar fill shows clearly over it.
inline constexpr unsigned kLcdRGB = 0xb4d6e0;

// Body colour of each enemy type 0..7.
RGBA enemy_colour(int type);

} // namespace assetgen
