// Menus, buttons, titles, the shop, statistics, settings, the game-over and
// loading screens and the splash picture.
#include <cmath>

#include "generators.h"
#include "parts.h"

namespace assetgen
{

// Draws the menu-side pictures of the game with cairo and files each one in a Registry under its
// image path. add_menus stores functions rather than finished pictures, so drawing happens when a
// stored function is called; it then makes an Image, paints back to front and returns it by value.
// Buttons go through button_body, which takes its colours from skin, and the headings through
// title, while logo_into and planet are shared by the larger scenes. Random detail comes from Rng
// objects seeded by a text name. The text size shared by the settings choices is the one value
// kept between calls.
RGBA enemy_colour(int type);

namespace
{

// A full turn in radians, the unit of cairo's angles. The y axis points down here, so angles from
// 0 to pi run along the lower half of a circle and from pi to kTau along the upper half.
constexpr double kTau = 2 * M_PI;

// ------------------------------------------------------------------ buttons

enum class Look { Normal, Hot, Disabled, Selected };

// The tables in skin fill these fields by position, so a change of order here must be made in each
// of those lists too. A glow with zero alpha means no glow: button_body tests that alpha before
// drawing one.
struct Skin {
    RGBA top, bottom, border, text_top, text_bottom, text_outline, glow;
};

// Returns the whole colour set by value, so a caller may alter its copy freely.
Skin skin(Look l)
{
    switch (l) {
    case Look::Hot:
        return {hex(0xffc65e),
                hex(0xe0601c),
                hex(0xfff4c8),
                {1, 1, 1, 1},
                hex(0xfff2d8),
                hex(0x4a1a04),
                with_alpha(pal::amber, 0.75)};
    // Greys throughout and a glow of zero alpha, which makes button_body leave the halo out. The
    // unselected settings choices use this look as well, so a change here alters them along with
    // the buttons that are out of use.
    case Look::Disabled:
        return {hex(0x3c4252), hex(0x22262f), hex(0x5a6070), hex(0x9aa0ae), hex(0x7c8190), hex(0x15171d), {0, 0, 0, 0}};
    case Look::Selected:
        return {hex(0x47d6ff),
                hex(0x1777b8),
                hex(0xd8f8ff),
                {1, 1, 1, 1},
                hex(0xe6fbff),
                hex(0x03203a),
                with_alpha(pal::cyan, 0.7)};
    // Look::Normal is handled here, and so would be a new Look value that has no case of its own.
    default:
        return {hex(0x34549e), hex(0x15245a), hex(0x8fc3ff), {1, 1, 1, 1}, hex(0xd6ecff), pal::ink, {0, 0, 0, 0}};
    }
}

// Draws a button body filling the rectangle, with its label; an optional
// symbol sits in a round emblem on the left.
void button_body(Image &img, double x, double y, double w, double h, const std::string &label, Look look,
                 double font_size, const std::string &symbol = "", double text_room = 0, Font face = Font::Sans)
{
    // The parts are painted back to front: shadow, halo, body, shine, inner border, emblem, label.
    // Each path is used up by its last fill or stroke before the next begins, because cairo_arc
    // would otherwise join the new arc to the old point with a straight line.
    cairo_t *cr = img.cr();
    Skin s = skin(look);
    // Corners grow with the height but stop at 16: a height of 38 gives 14.44, 42 gives 15.96, and
    // 50 would give 19 and is held at 16.
    double r = std::min(h * 0.38, 16.0);
    // drop shadow
    glow(img, 4, {0, 0, 0, 0.55}, [&](cairo_t *t) { rounded_rect(t, x + 1, y + 2.5, w - 2, h - 2.5, r); });
    // The halo outline is one unit taller than the body, which is only h - 3 high so that the
    // shadow can show below it.
    if (s.glow.a > 0)
        glow(img, 5, s.glow, [&](cairo_t *t) { rounded_rect(t, x + 1, y + 1, w - 2, h - 2, r); });
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 3, r);
    // The source set on the context holds its own reference to a pattern, so the pattern may be
    // destroyed once it is set and used. Each create in these functions needs its matching
    // destroy, or the pattern leaks.
    cairo_pattern_t *g = cairo_pattern_create_linear(0, y, 0, y + h);
    add_stop(g, 0, s.top);
    add_stop(g, 1, s.bottom);
    cairo_set_source(cr, g);
    // Keeps the path, so the ink edge below follows exactly the outline just filled.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // glassy upper half
    cairo_save(cr);
    // The shine covers the top half of the area inset by 3: at a height of 42 it is 18 high. Its
    // gradient is measured over the same span and must change with it, or the fade would end early
    // or be cut off.
    rounded_rect(cr, x + 3, y + 3, w - 6, (h - 6) * 0.5, r * 0.8);
    cairo_pattern_t *gl = cairo_pattern_create_linear(0, y + 3, 0, y + 3 + (h - 6) * 0.5);
    add_stop(gl, 0, {1, 1, 1, look == Look::Disabled ? 0.1 : 0.32});
    add_stop(gl, 1, {1, 1, 1, 0.04});
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
    cairo_restore(cr);
    rounded_rect(cr, x + 2.5, y + 2.5, w - 5, h - 6, r - 1.5);
    set_rgba(cr, with_alpha(s.border, 0.75));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    double text_x = x + w / 2;
    // A positive text_room replaces the usual width between the rounded corners. It counts only
    // for buttons without a symbol, since the emblem branch below works out avail anew.
    double avail = text_room > 0 ? text_room : w - 2 * r;
    if (!symbol.empty()) {
        // The emblem's radius follows the body height. A 298 x 42 button at the origin gets er =
        // 13.26 and ex = 23.92, so its right edge lies at 37.18.
        double er = (h - 3) * 0.34;
        double ex = x + r + er * 0.6, ey = y + (h - 2) / 2;
        cairo_arc(cr, ex, ey, er, 0, kTau);
        cairo_pattern_t *eg = cairo_pattern_create_radial(ex - er * 0.3, ey - er * 0.3, 1, ex, ey, er);
        add_stop(eg, 0, with_alpha(lighter(s.top, 0.4), 0.9));
        add_stop(eg, 1, with_alpha(darker(s.bottom, 0.4), 0.9));
        cairo_set_source(cr, eg);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(eg);
        set_rgba(cr, with_alpha(s.border, 0.8));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        TextStyle is;
        is.font = Font::Sans;
        is.size = er * 1.15;
        is.top = s.text_top;
        is.bottom = s.text_bottom;
        is.outline = 1.2;
        is.outline_col = s.text_outline;
        draw_text(img, symbol, ex, ey, 1, is);
        // Centres the label in the space right of the emblem, then moves it 4 to the left. ex
        // already contains x, so the result is a picture coordinate also when the body is inset.
        // For a button 298 wide with the emblem ending at 37.18 this gives 163.59.
        text_x = x + (ex + er) - x + (w - (ex + er - x)) / 2 - 4;
        // The room right of the emblem less one corner radius, here 298 - 37.18 - 15.96 = 244.86.
        // Centred on text_x, a label of that width runs from about 41.2 to 286.0, clear of both
        // the emblem and the right edge.
        avail = w - (ex + er - x) - r;
    }
    TextStyle t;
    t.font = face;
    t.size = font_size;
    t.top = s.text_top;
    t.bottom = s.text_bottom;
    // Nine hundredths of the size, but at least 1.5, which holds for sizes below about 16.7; a
    // size of 22 gives 1.98. choice_text_size repeats this formula so that it measures the text as
    // it is drawn here.
    t.outline = std::max(1.5, font_size * 0.09);
    t.outline_col = s.text_outline;
    t.shadow = look == Look::Disabled ? 0 : 1.5;
    t = fit_text(cr, label, t, avail);
    // The middle is taken at (h - 2) / 2 because the body stops two units above the bottom of the
    // rectangle: at a height of 42 the label sits at 20, not 21.
    draw_text(img, label, text_x, y + (h - 2) / 2, 1, t);
}

// The body fills the whole picture, so shadow and halo have just the few units at the rim to show
// in. Pictures that need more room call button_body themselves with an inset rectangle, as
// buy_button does.
Image button(int w, int h, const std::string &label, Look look, double size, const std::string &symbol = "")
{
    Image img(w, h, true);
    button_body(img, 0, 0, w, h, label, look, size, symbol);
    return img;
}

// ------------------------------------------------------------------ titles

Image title(int w, int h, const std::string &text, double size, RGBA top, RGBA bottom, RGBA glowc, double tracking = 0)
{
    Image img(w, h, true);
    TextStyle t;
    t.size = size;
    t.top = top;
    t.bottom = bottom;
    t.outline = std::max(2.0, size * 0.07);
    t.shadow = 3;
    t.glow = 10;
    t.glow_col = glowc;
    t.tracking = tracking;
    // Leaves 12 units free on each side, a little more than the glow setting of 10: a picture 520
    // wide gives the text 496.
    t = fit_text(img.cr(), text, t, w - 24);
    draw_text(img, text, w / 2.0, h / 2.0, 1, t);
    return img;
}

// The game's name with an orbit around it.
void logo_into(Image &img, double cx, double cy, double size, bool on_white)
{
    cairo_t *cr = img.cr();
    const std::string name = "ORBITANE";
    TextStyle t;
    t.size = size;
    t.tracking = size * 0.06;
    t.outline = size * 0.055;
    t.top = hex(0xffffff);
    t.bottom = hex(0x3ab8ff);
    t.shadow = size * 0.05;
    t.glow = on_white ? 0 : size * 0.22;
    t.glow_col = with_alpha(pal::cyan, 0.55);
    // Measured only after size and tracking are set, since both change the width and the ring is
    // sized from it. With rx at 0.56 of the width, the ring reaches 6 % of the name's width past
    // it at either end.
    double w = text_width(cr, name, t);
    double rx = w * 0.56, ry = size * 0.32;
    // back half of the orbit ring
    cairo_save(cr);
    cairo_translate(cr, cx, cy + size * 0.05);
    cairo_rotate(cr, -0.07);
    cairo_scale(cr, rx, ry);
    // The upper half of a unit circle, stretched to an ellipse by the scale above. It is drawn
    // before the letters so that they cover it, which makes this half look farther away.
    cairo_arc(cr, 0, 0, 1, M_PI, kTau);
    // Restoring brings back the plain scale but leaves the path as it was built, so the stroke is
    // equally thick all round. Stroking before this line would flatten the line along with the
    // ellipse.
    cairo_restore(cr);
    set_rgba(cr, with_alpha(pal::amber, 0.9));
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke(cr);
    draw_text(img, name, cx, cy, 1, t);
    // front half, passing over the letters
    cairo_save(cr);
    cairo_translate(cr, cx, cy + size * 0.05);
    cairo_rotate(cr, -0.07);
    cairo_scale(cr, rx, ry);
    // The lower half, stopped 0.05 short of each end so that it keeps clear of the ends of the
    // back half. Translation, tilt and radii must equal those of the back half, or the two would
    // not read as one ring.
    cairo_arc(cr, 0, 0, 1, 0.05, M_PI - 0.05);
    cairo_restore(cr);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, size * 0.09);
    // A wide ink line with a narrower amber one on the same path leaves an ink edge on both sides:
    // at size 64 the widths are 5.76 and 3.2, so 1.28 shows on each side.
    cairo_stroke_preserve(cr);
    set_rgba(cr, pal::amber);
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke(cr);
    // a satellite riding the ring
    double a = 0.55;
    // The ring's translate, rotate and scale worked out by hand for angle a, so that the satellite
    // can be drawn as a true circle. The tilt of -0.07, the drop of size * 0.05, rx and ry must
    // stay the same as for the ring; 0.55 lies on the front half, at the lower right.
    double sx = cx + std::cos(a) * rx * std::cos(-0.07) - std::sin(a) * ry * std::sin(-0.07);
    double sy = cy + size * 0.05 + std::cos(a) * rx * std::sin(-0.07) + std::sin(a) * ry * std::cos(-0.07);
    double sr = size * 0.09;
    glow(img, static_cast<int>(size * 0.15), with_alpha(pal::amber, 0.9),
         [&](cairo_t *g) { cairo_arc(g, sx, sy, sr, 0, kTau); });
    cairo_arc(cr, sx, sy, sr, 0, kTau);
    cairo_pattern_t *p = cairo_pattern_create_radial(sx - sr * 0.3, sy - sr * 0.3, 0, sx, sy, sr);
    add_stop(p, 0, {1, 1, 0.9, 1});
    add_stop(p, 1, pal::amber_dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

Image menu_logo()
{
    Image img(520, 96, true);
    logo_into(img, 260, 48, 64, false);
    return img;
}

// ------------------------------------------------------------------ backgrounds

void planet(Image &img, double x, double y, double r, RGBA c0, RGBA c1, RGBA rim, const std::string &seed)
{
    // Glow, disc, bands, night side and rim light are laid on in that order. x and y may lie
    // outside the picture, as in menu_background and loading_scene, where just the upper part of a
    // large disc shows.
    cairo_t *cr = img.cr();
    // The glow size is cut to a whole number: a radius of 250 gives 30 and a radius of 42 gives 5.
    glow(img, static_cast<int>(r * 0.12), with_alpha(rim, 0.6),
         [&](cairo_t *t) { cairo_arc(t, x, y, r + r * 0.02, 0, kTau); });
    cairo_arc(cr, x, y, r, 0, kTau);
    // The inner circle of the gradient sits up and to the left of the middle, which puts the light
    // there. The night side and the rim light below are laid out for the same direction.
    cairo_pattern_t *p = cairo_pattern_create_radial(x - r * 0.45, y - r * 0.5, r * 0.05, x, y, r);
    add_stop(p, 0, c0);
    add_stop(p, 0.7, c1);
    add_stop(p, 1, darker(c1, 0.6));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // bands
    cairo_save(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
    // Limits the bands and the night side to the disc until the matching restore. The bands are
    // 1.3 radii to either side and would stick out without it, and the paint below would darken
    // the whole picture.
    cairo_clip(cr);
    // Three values are drawn for each band: height, thickness, then shade. Adding or moving a draw
    // changes the bands that follow it, and so the look of the planets that use this function.
    Rng rng("planet-" + seed);
    for (int i = 0; i < 9; ++i) {
        double by = y - r + rng.range(0, 2 * r);
        cairo_save(cr);
        cairo_translate(cr, x, by);
        cairo_rotate(cr, -0.25);
        cairo_scale(cr, r * 1.3, rng.range(2, r * 0.07));
        cairo_arc(cr, 0, 0, 1, 0, kTau);
        cairo_restore(cr);
        set_rgba(cr, with_alpha(rng.uniform() < 0.5 ? lighter(c1, 0.3) : darker(c1, 0.3), 0.25));
        cairo_fill(cr);
    }
    // night side
    cairo_pattern_t *n = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    add_stop(n, 0.45, {0, 0, 0, 0});
    add_stop(n, 1, {0, 0, 0.03, 0.75});
    cairo_set_source(cr, n);
    cairo_paint(cr);
    cairo_pattern_destroy(n);
    cairo_restore(cr);
    // rim light
    cairo_arc(cr, x, y, r - 1, M_PI * 0.95, M_PI * 1.75);
    set_rgba(cr, with_alpha(lighter(rim, 0.4), 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

Image menu_background()
{
    Image img(800, 600, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 600);
    add_stop(g, 0, hex(0x070a1c));
    add_stop(g, 0.6, hex(0x121440));
    add_stop(g, 1, hex(0x24174a));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    nebula(img, "menu", 0.16);
    stars(img, "menu", 700, 0, 0, 800, 600);
    // Centred 60 below the bottom edge, so only the cap shows, its top at y 410.
    planet(img, 90, 660, 250, hex(0x7d6cff), hex(0x2a2372), pal::cyan, "menu-big");
    planet(img, 700, 110, 42, hex(0xffc27a), hex(0xa0441c), pal::amber, "menu-small");
    // rings of the big planet
    cairo_save(cr);
    cairo_translate(cr, 90, 660);
    cairo_rotate(cr, -0.32);
    cairo_scale(cr, 1, 0.2);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 0, 0, 330 + i * 16, M_PI * 1.02, M_PI * 1.98);
        // Each ring is fainter than the one inside it: 0.14, 0.115, 0.09 and 0.065 for radii 330,
        // 346, 362 and 378.
        set_rgba(cr, {0.6, 0.8, 1, 0.14 - i * 0.025});
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // distant orbs drifting down the sky, the game's enemies far away
    Rng rng("menu-orbs");
    for (int i = 0; i < 9; ++i) {
        // The first draw picks a side, so the orb centres stay within x 20 to 210 or 590 to 780
        // and leave the middle column to the buttons. x is drawn before y, and the sequence fixes
        // the picture for this seed.
        double x = rng.below(2) ? rng.range(590, 780) : rng.range(20, 210), y = rng.range(150, 520);
        double r = rng.range(5, 12);
        RGBA c = enemy_colour(rng.below(7));
        cairo_arc(cr, x, y, r, 0, kTau);
        cairo_pattern_t *p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, 0.5, x, y, r);
        add_stop(p, 0, with_alpha(lighter(c, 0.4), 0.55));
        add_stop(p, 1, with_alpha(darker(c, 0.4), 0.45));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A faint trail straight up, three radii long, starting 2 above the orb. Round caps carry
        // it a little further at both ends.
        cairo_move_to(cr, x, y - r - 2);
        cairo_line_to(cr, x, y - r - 2 - r * 3);
        set_rgba(cr, with_alpha(lighter(c, 0.3), 0.12));
        cairo_set_line_width(cr, r * 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // calm the column where the buttons and tables sit, fading in below the
    // logo so that it has no edge of its own
    cairo_pattern_t *col = cairo_pattern_create_linear(120, 0, 680, 0);
    add_stop(col, 0, {0, 0, 0, 0});
    add_stop(col, 0.25, {0.01, 0.02, 0.06, 0.35});
    add_stop(col, 0.75, {0.01, 0.02, 0.06, 0.35});
    add_stop(col, 1, {0, 0, 0, 0});
    cairo_pattern_t *fade_in = cairo_pattern_create_linear(0, 60, 0, 170);
    add_stop(fade_in, 0, {0, 0, 0, 0});
    add_stop(fade_in, 1, {0, 0, 0, 1});
    cairo_save(cr);
    cairo_rectangle(cr, 120, 60, 560, 540);
    cairo_clip(cr);
    cairo_set_source(cr, col);
    // Paints the column colour through the alpha of fade_in, so the two alphas multiply: between x
    // 260 and 540 the shade is 0.35, and at y 115, halfway down the fade, it is 0.175. Only the
    // alpha of the fade's stops matters, not their colour.
    cairo_mask(cr, fade_in);
    cairo_restore(cr);
    cairo_pattern_destroy(fade_in);
    cairo_pattern_destroy(col);
    return img;
}

// Covers everything except the corners outside the rounded outline. Callers whose picture has no
// transparency must fill it first, as esc_background and shop_background do.
void framed_panel(Image &img, double x, double y, double w, double h, double r)
{
    cairo_t *cr = img.cr();
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, r);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, y, 0, y + h);
    add_stop(g, 0, hex(0x1e2a4c));
    add_stop(g, 1, hex(0x0d1328));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, hex(0x6fa8e8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    rounded_rect(cr, x + 5, y + 5, w - 10, h - 10, r - 3);
    set_rgba(cr, with_alpha(pal::cyan, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        // k counts through the four corners: its lowest bit chooses left or right and k / 2
        // chooses top or bottom, so k = 1 is top right and k = 2 is bottom left.
        double bx = (k % 2) ? x + w - 12 : x + 12, by = (k / 2) ? y + h - 12 : y + 12;
        cairo_arc(cr, bx, by, 3, 0, kTau);
        cairo_pattern_t *b = cairo_pattern_create_radial(bx - 1, by - 1, 0, bx, by, 3);
        add_stop(b, 0, hex(0xdfe8f8));
        add_stop(b, 1, hex(0x4a5670));
        cairo_set_source(cr, b);
        cairo_fill(cr);
        cairo_pattern_destroy(b);
    }
}

Image esc_background()
{ // also the name-entry panel: title at (200, 35), field at (50, 75)
    Image img(400, 200, false);
    img.fill(hex(0x070a16));
    framed_panel(img, 0, 0, 400, 200, 14);
    return img;
}

// ------------------------------------------------------------------ shop

Image shop_background()
{
    Image img(400, 400, false);
    cairo_t *cr = img.cr();
    img.fill(hex(0x070a16));
    framed_panel(img, 0, 0, 400, 400, 14);
    // names, what and tint are read with the same index and must keep the same order. stats_labels
    // repeats the names and tints, so a change here should be made there too.
    const char *names[4] = {"Damage", "Accuracy", "Speed", "Homing"};
    const char *what[4] = {"harder hitting bullets", "a tighter spread", "a faster reload", "bullets that seek"};
    const RGBA tint[4] = {hex(0xff6a5a), hex(0x6ae0ff), hex(0xffd24a), hex(0xb88aff)};
    for (int k = 0; k < 4; ++k) {
        // Each upgrade has a row 100 high, and all offsets below are relative to its top. The
        // picture's height of 400 is exactly four rows.
        double y = 100 * k;
        if (k > 0)
            groove(cr, 12, y, 376);
        TextStyle t;
        t.size = 21;
        t.top = {1, 1, 1, 1};
        t.bottom = lighter(tint[k], 0.3);
        t.outline = 2;
        t.shadow = 1.5;
        draw_text(img, names[k], 20, y + 22, 0, t);
        TextStyle d;
        d.font = Font::SansCond;
        d.size = 11;
        d.top = d.bottom = with_alpha(lighter(tint[k], 0.35), 0.9);
        draw_text(img, what[k], 21, y + 43, 0, d);
        // Starts as a copy of the description style, so a change to its font carries over; only
        // colour and size are set anew.
        TextStyle lv = d;
        lv.top = lv.bottom = with_alpha(pal::cyan, 0.8);
        lv.size = 10;
        draw_text(img, "EXP", 68, y + 77, 2, lv);
        // The sockets are part of the background. Whatever is laid over them has to follow their
        // places, 44 x 44 at (163, y + 5) and 134 x 34 at (73, y + 60).
        socket(cr, 163, y + 5, 44, 44);
        socket(cr, 73, y + 60, 134, 34);
        // a lit rail leading to the buy button
        cairo_rectangle(cr, 214, y + 47, 36, 2);
        set_rgba(cr, with_alpha(tint[k], 0.6));
        cairo_fill(cr);
        // The dot reuses the tint still set as the source by the rail. Its centre at y + 48 is the
        // middle of the rail, which is 2 high from y + 47.
        cairo_arc(cr, 214, y + 48, 3, 0, kTau);
        cairo_fill(cr);
    }
    return img;
}

Image buy_button(Look look)
{ // body at (17, 17), 79 x 42: the hover rectangle
    // The body leaves 17 free on all four sides (17 + 79 + 17 = 113 and 17 + 42 + 17 = 76), so the
    // halo of the hot look is not cut off and the body stays centred in the picture.
    Image img(113, 76, true);
    button_body(img, 17, 17, 79, 42, look == Look::Disabled ? "Max" : "Buy", look, 19);
    return img;
}

// ------------------------------------------------------------------ map buttons

// Ten worlds, one for each stage (the survival maps show the first three).
Image map_tile(int n)
{
    // n counts from 0, while the number painted on the tile is n + 1.
    Image img(100, 75, false);
    cairo_t *cr = img.cr();
    // The rows are filled by position: two sky colours, two planet colours, rim colour, ring or
    // not, then the planet's centre and radius.
    struct World {
        uint32_t sky0, sky1, p0, p1, rim;
        bool ring;
        double x, y, r;
    } worlds[10] = {
        {0x0c1a30, 0x1c3a4a, 0x9cf07a, 0x2e8a3c, 0x8fffc0, false, 52, 40, 24},
        {0x0a1430, 0x16306a, 0xe0f8ff, 0x4aa8e0, 0xc0f0ff, false, 54, 41, 23},
        {0x1c1020, 0x4a2a30, 0xffd08a, 0xc0622a, 0xffc080, true, 52, 40, 22},
        {0x1a0810, 0x401020, 0xff8a5a, 0x8a1a1a, 0xff6040, false, 55, 42, 25},
        {0x120a28, 0x2a1a50, 0xe2b0ff, 0x6a3ab0, 0xe0c0ff, true, 52, 40, 21},
        {0x06181e, 0x124048, 0x86f4e2, 0x167a7e, 0xa0fff0, true, 56, 42, 20},
        {0x181206, 0x3a2a0e, 0xfff0a0, 0xb08a20, 0xfff0b0, false, 54, 44, 27},
        {0x18061c, 0x3e0e46, 0xff9ae6, 0x8a1a80, 0xffb0f0, true, 52, 39, 21},
        {0x0e1216, 0x262e38, 0xd0d8e4, 0x4c5666, 0xe0e8ff, false, 56, 41, 24},
        {0x120404, 0x360a08, 0xff6a3a, 0x5a1008, 0xffb050, true, 53, 41, 24},
    };
    // There is no range check, so n must be 0 to 9. add_menus passes n - 1 for its file numbers 1
    // to 10.
    const World &w = worlds[n];
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 75);
    add_stop(g, 0, hex(w.sky0));
    add_stop(g, 1, hex(w.sky1));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    stars(img, "tile" + std::to_string(n), 40, 0, 0, 100, 75);
    if (n >= 5) { // the later worlds have a small moon
        // Odd n puts the moon at the lower right, even n at the upper right. Both places are clear
        // of the discs in rows 5 to 9; a new position or radius in the table should be checked
        // against them.
        double mx = n % 2 ? 84 : 80, my = n % 2 ? 62 : 15;
        planet(img, mx, my, 5, lighter(hex(w.p1), 0.5), darker(hex(w.p1), 0.3), hex(w.rim), "moon" + std::to_string(n));
    }
    planet(img, w.x, w.y, w.r, hex(w.p0), hex(w.p1), hex(w.rim), "tile" + std::to_string(n));
    if (w.ring) {
        cairo_save(cr);
        cairo_translate(cr, w.x, w.y);
        cairo_rotate(cr, n % 2 ? 0.25 : -0.3);
        cairo_scale(cr, 1, 0.25);
        // The near half of the ring and a little beyond each end, drawn over the planet; the far
        // half is left out. A radius of 24 gives an ellipse of 38.4 by 9.6. The restore before the
        // stroke keeps the line evenly thick.
        cairo_arc(cr, 0, 0, w.r * 1.6, -0.15, M_PI + 0.15);
        cairo_restore(cr);
        set_rgba(cr, with_alpha(hex(w.rim), 0.8));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // the stage's number on a plate in the top left corner (the completed
    // mark sits on the right)
    std::string num = std::to_string(n + 1);
    // Two digits need a wider plate. The number is centred on 5 + pw / 2, which is x 16 for one
    // digit and x 20 for stage 10.
    double pw = n + 1 >= 10 ? 30 : 22;
    rounded_rect(cr, 5, 5, pw, 22, 6);
    set_rgba(cr, with_alpha(hex(0x070a19), 0.78));
    cairo_fill_preserve(cr);
    set_rgba(cr, with_alpha(hex(0x8fc3ff), 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    TextStyle t;
    t.font = Font::Sans;
    t.size = 16;
    t.top = {1, 1, 1, 1};
    t.bottom = hex(0xd6ecff);
    t.outline = 1.5;
    draw_text(img, num, 5 + pw / 2, 16, 1, t);
    // bevelled frame
    cairo_rectangle(cr, 1, 1, 98, 73);
    set_rgba(cr, hex(0x8fc3ff));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 3.5, 3.5, 93, 68);
    set_rgba(cr, {0, 0, 0, 0.5});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return img;
}

Image map_locked()
{
    Image img(100, 75, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 75);
    add_stop(g, 0, hex(0x1a1e2a));
    add_stop(g, 1, hex(0x0c0e14));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Slanted stripes 10 apart, each moving 75 to the right on its way up. The range starts left
    // of the tile and ends right of it so that the slant leaves no bare corner.
    for (int i = -8; i < 14; ++i) {
        cairo_move_to(cr, i * 10, 75);
        cairo_line_to(cr, i * 10 + 75, 0);
        set_rgba(cr, {1, 1, 1, 0.03});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // padlock, raised to leave room for the word under it
    const double dy = -6;
    // cairo adds a full turn when the end angle is less than the start, so this arc goes from pi
    // to 2 pi, over the top. It ends at the right side, from where the first leg continues.
    cairo_arc(cr, 50, 30 + dy, 9, M_PI, 0);
    cairo_line_to(cr, 59, 36 + dy);
    cairo_move_to(cr, 41, 36 + dy);
    cairo_line_to(cr, 41, 30 + dy);
    set_rgba(cr, hex(0x9aa3b5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Drawn after the shackle because it hides the ends of the legs, which reach 2 units into the
    // body.
    rounded_rect(cr, 37, 34 + dy, 26, 20, 3);
    cairo_pattern_t *b = cairo_pattern_create_linear(0, 34 + dy, 0, 54 + dy);
    add_stop(b, 0, hex(0xc2cad8));
    add_stop(b, 1, hex(0x5a6275));
    cairo_set_source(cr, b);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(b);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 42 + dy, 2.6, 0, kTau);
    cairo_move_to(cr, 50, 42 + dy);
    cairo_line_to(cr, 50, 49 + dy);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 11;
    t.top = t.bottom = hex(0x9aa3b5);
    t.outline = 1.2;
    t.tracking = 1.5;
    draw_text(img, "LOCKED", 50, 60, 1, t);
    cairo_rectangle(cr, 1, 1, 98, 73);
    set_rgba(cr, hex(0x4a5060));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return img;
}

Image check_badge()
{
    Image img(38, 34, true);
    cairo_t *cr = img.cr();
    glow(img, 3, {0, 0, 0, 0.5}, [&](cairo_t *t) { cairo_arc(t, 19, 18, 14, 0, kTau); });
    cairo_arc(cr, 19, 17, 14, 0, kTau);
    cairo_pattern_t *g = cairo_pattern_create_radial(14, 12, 1, 19, 17, 14);
    add_stop(g, 0, hex(0x9dff8a));
    add_stop(g, 1, hex(0x1f9a3a));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // One path, stroked twice: ink 6 wide, then white 3 wide, which leaves an ink edge of 1.5
    // around the tick.
    cairo_move_to(cr, 11, 17);
    cairo_line_to(cr, 17, 23);
    cairo_line_to(cr, 28, 10);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    set_rgba(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return img;
}

Image map_selection()
{ // centred on a 100 x 75 tile
    // Six units larger than the 100 x 75 tile on each side, so the tile covers (6, 6) to (106, 81)
    // when the two are centred on each other.
    Image img(112, 87, true);
    cairo_t *cr = img.cr();
    glow(img, 5, with_alpha(pal::amber, 0.9), [&](cairo_t *t) {
        // Two nested outlines with the even-odd rule fill only the band between them. Under
        // cairo's default rule the inside would be filled too, and the glow would lie across the
        // tile.
        rounded_rect(t, 3, 3, 106, 81, 8);
        rounded_rect(t, 8, 8, 96, 71, 4);
        cairo_set_fill_rule(t, CAIRO_FILL_RULE_EVEN_ODD);
    });
    rounded_rect(cr, 4, 4, 104, 79, 7);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    set_rgba(cr, hex(0xffd070));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return img;
}

Image row_highlight()
{
    Image img(250, 32, true);
    cairo_t *cr = img.cr();
    rounded_rect(cr, 0, 1, 250, 30, 6);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 250, 0);
    add_stop(g, 0, with_alpha(pal::cyan, 0.6));
    add_stop(g, 0.6, with_alpha(pal::cyan, 0.25));
    add_stop(g, 1, with_alpha(pal::cyan, 0.0));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 3, 4, 26);
    set_rgba(cr, pal::amber);
    cairo_fill(cr);
    return img;
}

// ------------------------------------------------------------------ statistics, game over, hiscore

Image stats_labels()
{ // beside the four bars at y 210, 260, 310, 360 (here 10, 60, 110, 160)
    Image img(145, 190, true);
    cairo_t *cr = img.cr();
    const char *names[4] = {"Damage", "Accuracy", "Speed", "Homing"};
    const RGBA tint[4] = {hex(0xff6a5a), hex(0x6ae0ff), hex(0xffd24a), hex(0xb88aff)};
    for (int k = 0; k < 4; ++k) {
        // Rows are 50 apart and 30 high: the centres 25, 75, 125 and 175 put the row tops at 10,
        // 60, 110 and 160. The spacing must follow that of the bars.
        double cy = 25 + 50 * k;
        rounded_rect(cr, 2, cy - 15, 138, 30, 6);
        cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 140, 0);
        add_stop(g, 0, with_alpha(tint[k], 0.0));
        add_stop(g, 1, with_alpha(tint[k], 0.35));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        TextStyle t;
        t.size = 19;
        t.top = {1, 1, 1, 1};
        t.bottom = lighter(tint[k], 0.4);
        t.outline = 2;
        t.shadow = 1.5;
        draw_text(img, names[k], 134, cy, 2, t);
    }
    cairo_rectangle(cr, 141, 4, 3, 182);
    set_rgba(cr, pal::cyan);
    cairo_fill(cr);
    return img;
}

Image stats_score()
{ // the score is printed ending at x 186, y 17..30
    Image img(200, 48, true);
    cairo_t *cr = img.cr();
    rounded_rect(cr, 1, 4, 198, 40, 10);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 4, 0, 44);
    add_stop(g, 0, with_alpha(hex(0x24325c), 0.95));
    add_stop(g, 1, with_alpha(hex(0x0e1430), 0.95));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, hex(0x8fc3ff));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 17;
    t.top = {1, 1, 1, 1};
    t.bottom = hex(0xffe27a);
    t.outline = 1.8;
    draw_text(img, "SCORE", 12, 24, 0, t);
    return img;
}

Image game_over()
{
    Image img(420, 110, true);
    cairo_t *cr = img.cr();
    RGBA red = hex(0xff3b3b);
    glow(img, 8, with_alpha(hex(0xff2020), 0.6), [&](cairo_t *t) { rounded_rect(t, 10, 10, 400, 90, 12); });
    rounded_rect(cr, 10, 10, 400, 90, 12);
    set_rgba(cr, with_alpha(hex(0x1a0508), 0.85));
    cairo_fill_preserve(cr);
    set_rgba(cr, red);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Still drawn in red, because the source colour set for the outer frame stays in force until
    // it is changed.
    rounded_rect(cr, 18, 18, 384, 74, 8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 60;
    t.top = hex(0xffd0c0);
    t.bottom = red;
    t.outline = 3;
    t.tracking = 3;
    // Keeps the words inside the inner frame, which is 384 wide, with 7 to spare on each side.
    t = fit_text(cr, "GAME OVER", t, 370);
    draw_text(img, "GAME OVER", 210, 55, 1, t);
    // worn ink: knock specks out of the stamp
    Rng rng("stamp");
    cairo_save(cr);
    // This operator takes away what is already there in proportion to the source's alpha, so the
    // specks become holes and their black is never seen. It has to come after frame and lettering
    // to wear them both, and the restore brings normal painting back.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (int i = 0; i < 160; ++i) {
        cairo_arc(cr, rng.range(10, 410), rng.range(10, 100), rng.range(0.4, 1.6), 0, kTau);
        set_rgba(cr, {0, 0, 0, rng.range(0.3, 0.9)});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return img;
}

Image spotlight()
{ // white is the see-through hole of the game-over shade
    Image img(300, 300, false);
    cairo_t *cr = img.cr();
    img.fill({0, 0, 0, 1});
    // only pure white is see-through; a thin dim rim softens the edge
    cairo_pattern_t *p = cairo_pattern_create_radial(150, 150, 108, 150, 150, 116);
    // The first stop lies on the radius of 108 and the area inside it takes the same dim colour,
    // but the white disc drawn last covers that. What stays visible is the ring from 108 to 116
    // fading to black. Drawing the white first would lose the hole.
    add_stop(p, 0, {0.32, 0.3, 0.34, 1});
    add_stop(p, 1, {0, 0, 0, 1});
    cairo_arc(cr, 150, 150, 116, 0, kTau);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 150, 150, 108, 0, kTau);
    set_rgba(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    return img;
}

Image name_field()
{
    Image img(300, 50, false);
    cairo_t *cr = img.cr();
    img.fill(hex(0x16203c));
    cairo_rectangle(cr, 0, 0, 300, 50);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 50);
    add_stop(g, 0, hex(0x05080f));
    add_stop(g, 1, hex(0x111a33));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 1, 1, 298, 48);
    set_rgba(cr, pal::cyan);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 4.5, 4.5, 291, 41);
    set_rgba(cr, with_alpha(pal::cyan, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return img;
}

Image type_prompt()
{
    Image img(300, 50, true);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 20;
    t.top = t.bottom = with_alpha(hex(0x9fd8f0), 0.75);
    draw_text(img, "Type your name...", 12, 25, 0, t);
    return img;
}

// ------------------------------------------------------------------ settings

Image settings_labels()
{ // rows at y 125, 225, 325, 400 (switches), 475 and 525 (sliders); image top at 102
    // The label centres are the screen rows less 102: row 125 becomes 23, row 400 becomes 298 and
    // row 525 becomes 423. Moving a row on the settings screen means changing its number here.
    Image img(290, 445, true);
    struct Row {
        const char *text;
        double cy;
    } rows[] = {{"Fullscreen", 23},     {"Particles", 123},    {"Aiming sight", 223},
                {"Smooth motion", 298}, {"Music volume", 373}, {"Sound volume", 423}};
    for (auto &r : rows) {
        TextStyle t;
        t.size = 26;
        t.top = {1, 1, 1, 1};
        t.bottom = hex(0xbfe6ff);
        t.outline = 2.4;
        t.shadow = 2;
        // Labels start at x 6, so a width of 280 ends 4 short of the right edge.
        t = fit_text(img.cr(), r.text, t, 280);
        draw_text(img, r.text, 6, r.cy, 0, t);
    }
    return img;
}

Image slider_track()
{
    Image img(370, 24, true);
    cairo_t *cr = img.cr();
    rounded_rect(cr, 8, 7, 354, 10, 5);
    set_rgba(cr, hex(0x05080f));
    cairo_fill_preserve(cr);
    set_rgba(cr, hex(0x5a6a90));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The empty groove; the bright fill (slider_fill) is laid over it up to the knob.
    rounded_rect(cr, 10, 9, 350, 6, 3);
    set_rgba(cr, with_alpha(pal::cyan, 0.12));
    cairo_fill(cr);
    for (int i = 0; i <= 10; ++i) {
        // Eleven marks for steps of a tenth, 35 apart from x 10 to 360. Every fifth one is longer,
        // so the long marks are at 10, 185 and 360.
        double x = 10 + 35 * i;
        cairo_rectangle(cr, x - 0.5, i % 5 ? 19 : 18, 1, i % 5 ? 3 : 5);
        set_rgba(cr, with_alpha(pal::cyan, 0.7));
        cairo_fill(cr);
    }
    return img;
}

// The groove's bright fill, as wide as the knob's run (x 300 to 650): the
// settings screen draws it from the left up to the knob.
Image slider_fill()
{
    Image img(350, 6, true);
    cairo_t *cr = img.cr();
    rounded_rect(cr, 0, 0, 350, 6, 3);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 6);
    add_stop(g, 0, with_alpha(hex(0xc8f6ff), 0.95));
    add_stop(g, 0.5, with_alpha(pal::cyan, 0.9));
    add_stop(g, 1, with_alpha(pal::cyan, 0.7));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return img;
}

Image slider_knob()
{
    Image img(22, 36, true);
    cairo_t *cr = img.cr();
    rounded_rect(cr, 2, 2, 18, 32, 5);
    cairo_pattern_t *g = cairo_pattern_create_linear(2, 0, 20, 0);
    add_stop(g, 0, hex(0xe6eefa));
    add_stop(g, 0.5, hex(0x9aa8c4));
    add_stop(g, 1, hex(0x4c5874));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 7, 12 + i * 5, 8, 1.5);
        set_rgba(cr, pal::cyan);
        cairo_fill(cr);
    }
    return img;
}

// The choices of one screen share one text size, the largest at which every
// label fits its button; a button may be drawn narrower than its picture so
// that the sight choices end in the column of the volume figures (x 750).
struct ChoiceLook {
    const char *label;
    // The body is drawn 2 in from the left, so a body 4 narrower than the picture is centred in
    // it. "Both" is 28 narrower and leaves 26 free on the right.
    int w;    // the picture, as wide as the choice's click area
    int body; // the button drawn in it, from the left
};
constexpr ChoiceLook kChoices[] = {
    {"On", 75, 71}, {"Off", 94, 90}, {"Circle only", 167, 163}, {"Line only", 109, 105}, {"Both", 128, 100}};
// Taken off the body width to get the room for a label, 53 for "On" and 145 for "Circle only".
// choice_text_size and choice must use the same value, or a label could be fitted again and end up
// smaller than its neighbours.
constexpr double kChoiceTextPad = 18;

double choice_text_size()
{
    // Nothing is drawn in this picture; it only supplies a cairo context to measure text with.
    Image probe(8, 8, true);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 21;
    double size = t.size;
    for (const ChoiceLook &c : kChoices) {
        // Each label starts again from the full size of 21, so the order of the table does not
        // matter. The smallest fitted size wins.
        TextStyle f = t;
        f.outline = std::max(1.5, f.size * 0.09);
        f = fit_text(probe.cr(), c.label, f, c.body - kChoiceTextPad);
        size = std::min(size, f.size);
    }
    return size;
}

Image choice(const ChoiceLook &c, bool selected)
{
    // Worked out at the first call and kept for the rest of the run, since kChoices cannot change
    // meanwhile.
    static const double size = choice_text_size();
    Image img(c.w, 50, true);
    // The empty symbol makes button_body use the text room given here. The font must be the one
    // choice_text_size measures with.
    button_body(img, 2, 4, c.body, 42, c.label, selected ? Look::Selected : Look::Disabled, size, "",
                c.body - kChoiceTextPad, Font::SansCond);
    return img;
}

// ------------------------------------------------------------------ tutorial, loading, splash

Image tutorial_arrow()
{ // points left, at the panel
    Image img(40, 26, true);
    cairo_t *cr = img.cr();
    // Builds the path only, so the glow and the arrow itself share one outline, each on the
    // context it is given.
    auto arrow = [](cairo_t *t) {
        cairo_move_to(t, 3, 13);
        cairo_line_to(t, 17, 3);
        cairo_line_to(t, 17, 9);
        cairo_line_to(t, 37, 9);
        cairo_line_to(t, 37, 17);
        cairo_line_to(t, 17, 17);
        cairo_line_to(t, 17, 23);
        cairo_close_path(t);
    };
    glow(img, 3, with_alpha(pal::amber, 0.7), arrow);
    arrow(cr);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 3, 0, 23);
    add_stop(g, 0, hex(0xffe6a0));
    add_stop(g, 1, hex(0xf08a1c));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return img;
}

// The loading screen is one night-sky picture in two parts: the game fills
// the screen white and draws the title part centred at (400, 200) and the bar
// part centred at (400, 375), so at 800 x 400 and 800 x 450 they cover it all;
// the bar part repeats the rows 150 to 399 of the title part. The bar area
// (153, 353) to (646, 396), where the game lays its faint yellow layers, is a
// glass channel whose colour and shine show through them.
Image loading_scene()
{
    Image img(800, 600, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 600);
    add_stop(g, 0, hex(0x070a1c));
    add_stop(g, 0.6, hex(0x121440));
    add_stop(g, 1, hex(0x24174a));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    nebula(img, "loading", 0.16);
    stars(img, "loading", 600, 0, 0, 800, 600);
    // The centre is far below the picture, so just the top of the disc shows, as a curved horizon
    // starting at y 460.
    planet(img, 400, 1180, 720, hex(0x7d6cff), hex(0x2a2372), pal::cyan, "loading-limb");
    logo_into(img, 400, 190, 84, false);
    // the bar: a steel socket around a dark glass channel
    const double x0 = 150, y0 = 350, bw = 500, bh = 50;
    glow(img, 6, {0, 0, 0, 0.6}, [&](cairo_t *t) { rounded_rect(t, x0 - 4, y0 - 2, bw + 8, bh + 8, 9); });
    rounded_rect(cr, x0 - 4, y0 - 4, bw + 8, bh + 8, 9);
    cairo_pattern_t *steel = cairo_pattern_create_linear(0, y0 - 4, 0, y0 + bh + 4);
    add_stop(steel, 0, hex(0x4a5a7a));
    add_stop(steel, 0.5, hex(0x242d45));
    add_stop(steel, 1, hex(0x151b2e));
    cairo_set_source(cr, steel);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(steel);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 153, 353, 494, 44);
    cairo_pattern_t *glass = cairo_pattern_create_linear(0, 353, 0, 397);
    // nebula magenta: under the game's faint yellow layers (about 70 % where
    // they overlap most) it turns into the amber of the interface
    add_stop(glass, 0, hex(0xb82090));
    add_stop(glass, 0.45, hex(0x8c1070));
    add_stop(glass, 1, hex(0x5a0848));
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // the shine along the top of the channel
    rounded_rect(cr, 157, 356, 486, 11, 5);
    set_rgba(cr, {1, 1, 1, 0.16});
    cairo_fill(cr);
    // a scale of fine ticks along the bottom
    for (int i = 1; i < 26; ++i) {
        // The channel is 494 wide, so 26 steps of exactly 19 put the ticks at 172, 191 and so on
        // up to 628. Every fifth is twice as long, and both lengths end at y 394.
        double x = 153 + 494.0 * i / 26;
        cairo_rectangle(cr, std::round(x), i % 5 ? 390 : 386, 1, i % 5 ? 4 : 8);
        set_rgba(cr, with_alpha(pal::cyan, 0.35));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 152.5, 352.5, 495, 45);
    set_rgba(cr, with_alpha(pal::cyan, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle t;
    t.font = Font::Sans;
    t.size = 20;
    t.top = {1, 1, 1, 1};
    t.bottom = hex(0xbfe6ff);
    t.outline = 1.8;
    t.tracking = 5;
    draw_text(img, "LOADING", 400, 326, 1, t);
    return img;
}

// top + h must not go beyond the scene's 600 rows: the title part takes 0 to 399 and the bar part
// 150 to 599.
Image loading_part(int top, int h)
{
    // The complete scene is drawn for each part. Since both are cut from the same scene, a change
    // in loading_scene reaches both, and the rows they share keep matching.
    const Image scene = loading_scene();
    Image img(800, h, false);
    // The negative offset lifts the scene so that row top lands on row 0; what falls outside the
    // picture is cut off.
    paint_surface(img.cr(), scene.surface(), 0, -top);
    return img;
}

Image loading_title()
{
    return loading_part(0, 400);
} // centred at (400, 200)

Image loading_bar()
{
    return loading_part(150, 450);
} // centred at (400, 375)

// Adds a closed outline to the context without painting it, so the same shape can serve for the
// glow, the body and the clip in splash. It runs clockwise from the middle of the top in four
// curves, widest at 0.55 of the height.
void mouse_shape(cairo_t *cr, double x, double y, double w, double h)
{
    cairo_move_to(cr, x + w / 2, y);
    cairo_curve_to(cr, x + w * 1.02, y, x + w, y + h * 0.3, x + w, y + h * 0.55);
    cairo_curve_to(cr, x + w, y + h * 0.92, x + w * 0.75, y + h, x + w / 2, y + h);
    cairo_curve_to(cr, x + w * 0.25, y + h, x, y + h * 0.92, x, y + h * 0.55);
    cairo_curve_to(cr, x, y + h * 0.3, x - w * 0.02, y, x + w / 2, y);
    cairo_close_path(cr);
}

Image splash()
{
    Image img(800, 600, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_radial(400, 280, 40, 400, 300, 520);
    add_stop(g, 0, hex(0x1e2458));
    add_stop(g, 1, hex(0x05071a));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    nebula(img, "splash", 0.14);
    stars(img, "splash", 500, 0, 0, 800, 600);
    // the mouse, big and glossy, its left button lit
    const double mx = 300, my = 150, mw = 200, mh = 300;
    glow(img, 24, with_alpha(pal::cyan, 0.35), [&](cairo_t *t) { mouse_shape(t, mx, my, mw, mh); });
    // cable curling up into an orbit
    cairo_move_to(cr, 400, 150);
    cairo_curve_to(cr, 400, 100, 470, 80, 560, 90);
    cairo_curve_to(cr, 690, 104, 700, 200, 640, 240);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    set_rgba(cr, hex(0x8fa0c8));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    mouse_shape(cr, mx, my, mw, mh);
    cairo_pattern_t *body = cairo_pattern_create_linear(mx, my, mx + mw, my + mh);
    add_stop(body, 0, hex(0xf4f8ff));
    add_stop(body, 0.5, hex(0xaab6d0));
    add_stop(body, 1, hex(0x4a5676));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // the left button glows
    cairo_save(cr);
    mouse_shape(cr, mx, my, mw, mh);
    // Limits the lit button to the mouse's outline. The rectangle may therefore start 5 outside
    // the body; it ends at the middle, x 400, and at y 276, where the dividing lines are drawn
    // after the restore.
    cairo_clip(cr);
    cairo_rectangle(cr, mx - 5, my - 5, mw / 2 + 5, mh * 0.42 + 5);
    cairo_pattern_t *lb = cairo_pattern_create_radial(mx + 60, my + 60, 5, mx + 60, my + 60, 110);
    add_stop(lb, 0, hex(0xfff4c0));
    add_stop(lb, 0.5, pal::amber);
    add_stop(lb, 1, pal::amber_dark);
    cairo_set_source(cr, lb);
    cairo_fill(cr);
    cairo_pattern_destroy(lb);
    cairo_restore(cr);
    cairo_move_to(cr, mx + mw / 2, my + 2);
    cairo_line_to(cr, mx + mw / 2, my + mh * 0.42);
    cairo_move_to(cr, mx + 4, my + mh * 0.42);
    cairo_line_to(cr, mx + mw - 4, my + mh * 0.42);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    rounded_rect(cr, mx + mw / 2 - 9, my + 40, 18, 50, 9);
    set_rgba(cr, hex(0x2a3350));
    cairo_fill_preserve(cr);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // a click burst off the lit button
    for (int i = 0; i < 5; ++i) {
        // Five rays, from about -171 to -121 degrees, which points them left and up. Each runs
        // from 60 to 88 units from the point (340, 190).
        double a = -M_PI * 0.95 + i * 0.22;
        cairo_move_to(cr, mx + 40 + std::cos(a) * 60, my + 40 + std::sin(a) * 60);
        cairo_line_to(cr, mx + 40 + std::cos(a) * 88, my + 40 + std::sin(a) * 88);
        set_rgba(cr, pal::amber);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // gloss
    cairo_save(cr);
    // A unit circle moved, tilted and stretched into an ellipse 36 by 88 before the tilt. The
    // restore before the fill only ends the transform; the path keeps its shape.
    cairo_translate(cr, mx + 150, my + 70);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, 18, 44);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
    set_rgba(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    // a few of the enemies, closing in
    const double pos[4][3] = {{150, 150, 34}, {640, 330, 30}, {170, 420, 26}, {610, 470, 22}};
    for (int i = 0; i < 4; ++i) {
        double x = pos[i][0], y = pos[i][1], r = pos[i][2];
        // The colours of types 0, 1, 2 and, for the last one, 6.
        RGBA c = enemy_colour(i == 3 ? 6 : i);
        cairo_arc(cr, x, y, r, 0, kTau);
        cairo_pattern_t *p = cairo_pattern_create_radial(x - r * 0.38, y - r * 0.42, 1, x, y, r);
        add_stop(p, 0, lighter(c, 0.55));
        add_stop(p, 0.45, c);
        add_stop(p, 1, darker(c, 0.55));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        set_rgba(cr, pal::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Runs twice, with s = -1 for the left eye and s = 1 for the right.
        for (int s = -1; s <= 1; s += 2) {
            cairo_arc(cr, x + s * r * 0.32, y - r * 0.1, r * 0.22, 0, kTau);
            set_rgba(cr, {1, 1, 1, 1});
            cairo_fill_preserve(cr);
            set_rgba(cr, pal::ink);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Moves the pupil sideways towards the middle of the picture, the more the farther out
            // the enemy is: at x 150 with radius 34 it shifts 2.1 to the right, at x 640 with
            // radius 30 it shifts 1.8 to the left.
            cairo_arc(cr, x + s * r * 0.32 + (400 - x) / 400 * r * 0.1, y - r * 0.05, r * 0.1, 0, kTau);
            set_rgba(cr, pal::ink);
            cairo_fill(cr);
        }
    }
    logo_into(img, 400, 515, 62, false);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 20;
    t.top = t.bottom = hex(0xcfe8ff);
    t.tracking = 6;
    t.outline = 1.5;
    draw_text(img, "A MOUSE-ONLY GAME", 400, 572, 1, t);
    return img;
}

} // namespace

// Uses one key for each picture path, and a later assignment to the same key replaces the earlier
// one, so the order matters where a picture is given a special version.
void add_menus(Registry &r)
{
    // Must be a reference: a copy would be filled here and then thrown away with nothing
    // registered.
    auto &m = r.images;
    m["images/mouse-only_game.png"] = splash;
    m["images/menu_background.png"] = menu_background;
    m["images/menu_logo.png"] = menu_logo;
    m["images/esc_background.png"] = esc_background;
    m["images/exit.png"] = [] {
        return title(400, 80, "Paused", 52, {1, 1, 1, 1}, hex(0x7fd8ff), with_alpha(pal::cyan, 0.6), 2);
    };
    m["images/esc_button_continue1.png"] = [] { return button(298, 42, "Continue", Look::Normal, 22, "▶"); };
    m["images/esc_button_continue2.png"] = [] { return button(298, 42, "Continue", Look::Hot, 22, "▶"); };
    m["images/esc_button_menu1.png"] = [] { return button(298, 42, "Main menu", Look::Normal, 22, "◀"); };
    m["images/esc_button_menu2.png"] = [] { return button(298, 42, "Main menu", Look::Hot, 22, "◀"); };
    m["images/playnextstage.png"] = [] {
        return title(520, 50, "Stage cleared! Play the next one?", 30, {1, 1, 1, 1}, hex(0x9dff8a),
                     with_alpha(hex(0x1f6a3a), 0.7));
    };
    m["images/retry.png"] = [] {
        return title(520, 50, "Stage lost. Try again?", 30, {1, 1, 1, 1}, hex(0xffb0a0),
                     with_alpha(hex(0x8a1a1a), 0.7));
    };
    m["images/completed.png"] = [] {
        return title(520, 50, "All ten stages completed!", 30, {1, 1, 1, 1}, hex(0xffe27a),
                     with_alpha(hex(0x8a5a10), 0.7));
    };

    struct B {
        const char *file;
        int w, h;
        const char *label;
        double size;
        const char *symbol;
    };
    const B pairs[] = {
        {"button_back", 150, 50, "Back", 22, "◀"},
        {"button_play", 124, 50, "Play", 22, "▶"},
        {"button_hiscores", 286, 50, "Hiscores", 22, "★"},
        {"stats_continue", 212, 40, "Continue", 20, "▶"},
        {"tutorial_continue", 181, 40, "Continue", 20, "▶"},
        {"button_yes", 72, 38, "Yes", 18, ""},
        {"button_no", 58, 38, "No", 18, ""},
        {"button_ok", 57, 38, "OK", 18, ""},
    };
    for (const B &b : pairs) {
        // b is captured by value because the table is a local array that is gone by the time a
        // stored function may run. The texts inside are string literals, which last as long as the
        // program.
        m[std::string("images/") + b.file + "1.png"] = [b] {
            return button(b.w, b.h, b.label, Look::Normal, b.size, b.symbol);
        };
        m[std::string("images/") + b.file + "2.png"] = [b] {
            return button(b.w, b.h, b.label, Look::Hot, b.size, b.symbol);
        };
    }
    // The back button sits in the screen's corner at (75, 575) and its hover
    // look is this picture grown by a tenth and tilted: drawn inset, it stays
    // whole on the screen.
    m["images/button_back2.png"] = [] {
        // Replaces the hot version stored for this file by the loop above, so it must stay after
        // that loop. The body keeps 11 free at each side, 4 above and 6 below.
        Image img(150, 50, true);
        button_body(img, 11, 4, 128, 40, "Back", Look::Hot, 21, "◀");
        return img;
    };
    // The suffix 3 stands for the disabled look here and in the run buttons below, beside 1 for
    // normal and 2 for hot.
    m["images/button_hiscores3.png"] = [] { return button(286, 50, "Hiscores", Look::Disabled, 22, "★"); };
    m["images/button_moreu.png"] = [] { return button(140, 44, "Page up", Look::Normal, 18, "▲"); };
    m["images/button_moreu2.png"] = [] { return button(140, 44, "Page up", Look::Hot, 18, "▲"); };
    m["images/button_mored.png"] = [] { return button(140, 44, "Page down", Look::Normal, 18, "▼"); };
    m["images/button_mored2.png"] = [] { return button(140, 44, "Page down", Look::Hot, 18, "▼"); };

    const B menu[] = {
        {"new", 300, 60, "New game", 27, "▶"},       {"scores", 300, 60, "Hiscores", 27, "★"},
        {"settings", 300, 60, "Settings", 27, "⚙"},  {"credits", 300, 60, "Credits", 27, "♫"},
        {"exit", 300, 60, "Exit", 27, "✖"},          {"tutorial", 300, 60, "Tutorial", 27, "?"},
        {"stages", 300, 60, "Stages", 27, "⚑"},      {"survival", 300, 60, "Survival", 27, "∞"},
        {"custom", 300, 60, "Custom maps", 27, "✎"},
    };
    for (const B &b : menu) {
        m[std::string("images/menu_button_") + b.file + "1.png"] = [b] {
            return button(300, 60, b.label, Look::Normal, b.size, b.symbol);
        };
        m[std::string("images/menu_button_") + b.file + "2.png"] = [b] {
            return button(300, 60, b.label, Look::Hot, b.size, b.symbol);
        };
    }

    m["images/shop_background.png"] = shop_background;
    m["images/buy1.png"] = [] { return buy_button(Look::Normal); };
    // The numbering differs from the other buttons: here 2 is the disabled "Max" and 3 is the hot
    // look.
    m["images/buy2.png"] = [] { return buy_button(Look::Disabled); };
    m["images/buy3.png"] = [] { return buy_button(Look::Hot); };
    m["images/1000freexp.png"] = [] {
        return title(560, 80, "+1000 free experience!", 44, hex(0xfff6d0), hex(0xffb43a), with_alpha(pal::amber, 0.6));
    };

    // File numbers run from 1 to 10 while map_tile counts from 0, hence n - 1. n is captured by
    // value so that each function keeps its own number. button_map0 is not a tile but the
    // selection frame.
    for (int n = 1; n <= 10; ++n)
        m["images/button_map" + std::to_string(n) + ".png"] = [n] { return map_tile(n - 1); };
    m["images/button_maplock.png"] = map_locked;
    m["images/ok.png"] = check_badge;
    m["images/button_map0.png"] = map_selection;
    m["images/buttonmapfade.png"] = row_highlight;

    m["images/stats.png"] = [] {
        return title(400, 80, "Statistics", 52, {1, 1, 1, 1}, hex(0x7fd8ff), with_alpha(pal::cyan, 0.6), 1);
    };
    m["images/replays.png"] = [] {
        return title(400, 80, "Replays", 52, {1, 1, 1, 1}, hex(0x7fd8ff), with_alpha(pal::cyan, 0.6), 1);
    };
    m["images/button_replays1.png"] = [] { return button(150, 50, "Replays", Look::Normal, 20, "↻"); };
    // In the corner like the back button: its hover look drawn inset.
    m["images/button_replays2.png"] = [] {
        Image img(150, 50, true);
        button_body(img, 11, 4, 128, 40, "Replays", Look::Hot, 19, "↻");
        return img;
    };
    struct RunButton {
        const char *file;
        int w, h;
        const char *label, *disabledLabel;
        double size;
        const char *symbol;
    };
    const RunButton runButtons[] = {
        {"button_watch", 140, 44, "Watch", "Watch", 18, "▶"},    {"button_keep", 140, 44, "Keep", "Kept", 18, "✔"},
        {"button_delete", 140, 44, "Delete", "Delete", 18, "✖"}, {"run_watch", 200, 40, "Watch replay", "", 18, "▶"},
        {"run_keep", 200, 40, "Keep replay", "Kept", 18, "✔"},
    };
    for (const RunButton &b : runButtons) {
        m[std::string("images/") + b.file + "1.png"] = [b] {
            return button(b.w, b.h, b.label, Look::Normal, b.size, b.symbol);
        };
        m[std::string("images/") + b.file + "2.png"] = [b] {
            return button(b.w, b.h, b.label, Look::Hot, b.size, b.symbol);
        };
        // An empty disabled label means that no third picture is registered, as for run_watch. The
        // two keep buttons change their word to "Kept" in that state.
        if (b.disabledLabel[0]) {
            m[std::string("images/") + b.file + "3.png"] = [b] {
                return button(b.w, b.h, b.disabledLabel, Look::Disabled, b.size, b.symbol);
            };
        }
    }
    m["images/stats_dash.png"] = stats_labels;
    m["images/stats_score.png"] = stats_score;
    m["images/stats_masterpiece1.png"] = [] { return button(250, 40, "Show masterpiece", Look::Normal, 19); };
    m["images/stats_masterpiece2.png"] = [] { return button(250, 40, "Show masterpiece", Look::Hot, 19); };

    m["images/circle.png"] = spotlight;
    m["images/game_over.png"] = game_over;

    m["images/newhiscorebar.png"] = name_field;
    m["images/newhiscore.png"] = [] {
        return title(360, 50, "New hiscore!", 36, hex(0xfff6d0), hex(0xffb43a), with_alpha(pal::amber, 0.6));
    };
    m["images/newhiscoretype.png"] = type_prompt;

    m["images/settings.png"] = settings_labels;
    m["images/settingsbar.png"] = slider_track;
    m["images/settingsbar2.png"] = slider_knob;
    m["images/settingsbar3.png"] = slider_fill;
    // Matched to kChoices by index, so both lists must keep the same order and length.
    const char *choice_words[] = {"on", "off", "circle", "line", "both"};
    for (int k = 0; k < 5; ++k) {
        std::string base = std::string("images/settings_") + choice_words[k];
        // A pointer may be captured here because kChoices lives as long as the program, unlike the
        // local tables above.
        const ChoiceLook *c = &kChoices[k];
        // Suffix 1 is the unselected picture and 2 the selected one, not normal and hot as for the
        // buttons.
        m[base + "1.png"] = [c] { return choice(*c, false); };
        m[base + "2.png"] = [c] { return choice(*c, true); };
    }

    m["images/tutorialarrow.png"] = tutorial_arrow;
    m["images/loading.png"] = loading_title;
    m["images/loadingbar.png"] = loading_bar;
}

} // namespace assetgen
