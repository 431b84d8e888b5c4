// The playfield, its panels and frames, the bitmap font, the digit strips,
// experience bars, level badges and the small status pictures.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "manifest.h"
#include "parts.h"

namespace assetgen
{

namespace
{

constexpr double kTau = 2 * M_PI;
// Shared background of the opaque readouts. Digit strips, the frame rate window, experience bars
// and life tiles all fill with it, so they meet without a visible seam.
const RGBA kLcd = hex(kLcdRGB);

// ------------------------------------------------------------------ playfield

Image playfield()
{
    // The layers go on from back to front, from the sky gradient to the towers and their lights.
    // Moving a block changes what covers what.
    Image img(500, 550, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *sky = cairo_pattern_create_linear(0, 0, 0, 550);
    add_stop(sky, 0, hex(0x0b1029));
    add_stop(sky, 0.45, hex(0x151c45));
    add_stop(sky, 0.8, hex(0x262459));
    add_stop(sky, 1, hex(0x3b2a5e));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    nebula(img, "playfield", 0.10);
    stars(img, "playfield", 420, 0, 0, 500, 470);
    // a ringed planet far away, top right
    cairo_save(cr);
    double px = 430, py = 70, pr = 46;
    // The inner circle sits up and to the left of the planet's centre, which makes the light seem
    // to fall from the top left.
    cairo_pattern_t *pl = cairo_pattern_create_radial(px - 18, py - 20, 4, px, py, pr);
    add_stop(pl, 0, hex(0x5e6aa8));
    add_stop(pl, 0.6, hex(0x2c3470));
    add_stop(pl, 1, hex(0x161b40));
    cairo_arc(cr, px, py, pr, 0, kTau);
    cairo_set_source(cr, pl);
    cairo_fill(cr);
    cairo_pattern_destroy(pl);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, -0.35);
    // Move, tilt, then squash, in this order, turns the circles below into tilted ellipses round
    // the planet. The strokes are squashed too: a width of 4 stays 4 at the sides of a ring and
    // thins to 0.88 where it crosses the planet.
    cairo_scale(cr, 1, 0.22);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, 0, 70 + i * 7, 0, kTau);
        // The opacity drops from ring to ring going outward: 0.22, 0.17, 0.12.
        set_rgba(cr, {0.55, 0.62, 0.95, 0.22 - i * 0.05});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // faint orbit arcs sweeping across the sky
    cairo_save(cr);
    // The common centre lies 210 pixels below the picture, so only the upper parts of the circles
    // sweep through it. Radii 330 to 495 put their tops at y 430 to 265.
    cairo_translate(cr, 250, 760);
    cairo_scale(cr, 1.6, 1);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 0, 0, 330 + i * 55, M_PI * 1.05, M_PI * 1.95);
        set_rgba(cr, {0.45, 0.75, 1, 0.06});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // horizon glow and a skyline of far towers
    cairo_pattern_t *hz = cairo_pattern_create_linear(0, 420, 0, 550);
    // Starts fully transparent at y 420, so the top of the rectangle shows no edge against the
    // sky.
    add_stop(hz, 0, {0.55, 0.3, 0.6, 0});
    add_stop(hz, 1, {0.65, 0.35, 0.55, 0.35});
    cairo_rectangle(cr, 0, 420, 500, 130);
    cairo_set_source(cr, hz);
    cairo_fill(cr);
    cairo_pattern_destroy(hz);
    // One stream feeds both tower layers and the lights. An extra draw anywhere changes every
    // number after it, and with it the rest of the skyline.
    Rng rng("skyline");
    for (int layer = 0; layer < 2; ++layer) {
        // Towers start left of the picture and run past its right edge, so neither side shows a
        // gap. The path closes along the bottom.
        double base = 550, x = -10;
        cairo_move_to(cr, 0, base);
        while (x < 510) {
            // The back layer is 22 to 54 pixels high and the front one about 9 to 30, so the
            // lighter towers show above the darker ones. Width and height are separate
            // declarators, which fixes the order of the two draws; as arguments of one call their
            // order would be unspecified.
            double w = rng.range(14, 34), h = rng.range(14, 46) * (layer ? 0.65 : 1.0) + (layer ? 0 : 8);
            cairo_line_to(cr, x, base - h);
            cairo_line_to(cr, x + w, base - h);
            // The gap of up to 6 pixels is bridged by a line from roof to roof, so a layer is one
            // unbroken silhouette instead of separate blocks.
            x += w + rng.range(0, 6);
        }
        cairo_line_to(cr, 500, base);
        cairo_close_path(cr);
        set_rgba(cr, layer ? hex(0x120f2a) : hex(0x1d1940));
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, 500), y = rng.range(515, 545);
        // Rounding down to whole pixels keeps each light a crisp single pixel. At a fractional
        // position it would smear over up to four.
        cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
        set_rgba(cr, rng.uniform() < 0.5 ? with_alpha(pal::amber, 0.7) : with_alpha(pal::cyan, 0.6));
        cairo_fill(cr);
    }
    return img;
}

// The gilded frame shown around the finished playfield on the statistics screen.
Image masterpiece_frame()
{
    Image img(500, 550, true);
    cairo_t *cr = img.cr();
    const double b = 16;
    cairo_rectangle(cr, 0, 0, 500, 550);
    cairo_rectangle(cr, b, b, 500 - 2 * b, 550 - 2 * b);
    // With the even-odd rule the inner rectangle becomes a hole, so the 468 x 518 middle stays
    // transparent and the picture beneath shows through. The default rule is put back after the
    // fill, because the context keeps it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 500, 550);
    add_stop(g, 0, hex(0xfff0b0));
    add_stop(g, 0.25, hex(0xd59a2e));
    add_stop(g, 0.5, hex(0xffe08a));
    add_stop(g, 0.75, hex(0xa86a1c));
    add_stop(g, 1, hex(0xf4c860));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // mouldings
    for (int i = 0; i < 3; ++i) {
        // The lines lie at 2.5, 7.5 and 12.5 pixels from the edge, all within the 16 pixel border.
        // The middle one is light between two dark ones, which reads as a raised profile.
        double inset = 2.5 + i * 5;
        cairo_rectangle(cr, inset, inset, 500 - 2 * inset, 550 - 2 * inset);
        set_rgba(cr, i == 1 ? RGBA{1, 0.97, 0.8, 0.7} : RGBA{0.35, 0.2, 0.05, 0.7});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // inner shadow onto the picture
    for (int i = 0; i < 6; ++i) {
        // Six nested one-pixel outlines, starting where the border ends and fading inward from
        // 0.35 to about 0.06. The half pixel centres each stroke on a pixel row, so it stays
        // sharp.
        cairo_rectangle(cr, b + i + 0.5, b + i + 0.5, 500 - 2 * (b + i) - 1, 550 - 2 * (b + i) - 1);
        set_rgba(cr, {0, 0, 0, 0.35 * (1 - i / 6.0)});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // corner rosettes
    for (int k = 0; k < 4; ++k) {
        // The low bit of k picks left or right and k / 2 picks top or bottom, each 8 pixels in
        // from the edge. k = 2 gives (8, 542), the lower left corner.
        double x = (k % 2) ? 500 - b / 2 : b / 2, y = (k / 2) ? 550 - b / 2 : b / 2;
        cairo_arc(cr, x, y, 6.5, 0, kTau);
        cairo_pattern_t *r = cairo_pattern_create_radial(x - 2, y - 2, 0.5, x, y, 6.5);
        add_stop(r, 0, hex(0xfffbe0));
        add_stop(r, 1, hex(0x9c6214));
        cairo_set_source(cr, r);
        // The path is kept so that the rim below can stroke the same circle.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(r);
        set_rgba(cr, {0.3, 0.17, 0.03, 0.9});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return img;
}

// ------------------------------------------------------------------ side panels

// Section of the skill panel: a label, a badge socket and a bar socket.
void skill_section(Image &img, double y, const char *label, const char *sub)
{
    // Positions are relative to y. The sockets are 46 x 46 and 136 x 36, six more each way than
    // the 40 x 40 level badge and the 130 x 30 experience bar, which leaves a margin of 3 pixels
    // when those are centred. Changing the size of either picture means changing its socket too.
    cairo_t *cr = img.cr();
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 15;
    t.top = hex(0xe8f6ff);
    t.bottom = hex(0x9fd8f0);
    t.outline = 1.5;
    draw_text(img, label, 14, y + 14, 0, t);
    TextStyle s;
    s.font = Font::SansCond;
    s.size = 9.5;
    s.top = s.bottom = with_alpha(pal::cyan, 0.75);
    draw_text(img, sub, 15, y + 32, 0, s);
    socket(cr, 102, y - 3, 46, 46);
    socket(cr, 12, y + 52, 136, 36);
}

// Five skill sections stand 100 pixels apart from y 55 on. The last one ends at 455 + 88 = 543,
// just above the closing groove at 548 and the vents at 560.
Image panel_left()
{
    Image img(150, 600, false);
    cairo_t *cr = img.cr();
    steel_plate(img, "panel-left");
    // the edge that meets the playfield
    cairo_rectangle(cr, 146, 0, 4, 600);
    set_rgba(cr, hex(0x0b0f1c));
    cairo_fill(cr);
    cairo_rectangle(cr, 145, 0, 1, 600);
    set_rgba(cr, with_alpha(pal::steel2, 0.8));
    cairo_fill(cr);
    header_strip(img, 0, 0, 146, 40, "SKILLS");
    skill_section(img, 55, "DAMAGE", "crits, multi kills");
    skill_section(img, 155, "ACCURACY", "hit ratio");
    skill_section(img, 255, "SPEED", "quick kills");
    skill_section(img, 355, "HOMING", "far kills");
    skill_section(img, 455, "LEVEL", "all experience");
    // Separators fall at y 148, 248, 348 and 448. Each lies between the end of one section's bar
    // socket, such as 143, and the top of the next badge socket, such as 152.
    for (int i = 1; i < 5; ++i)
        groove(cr, 8, 50 + 100 * i - 2, 134);
    groove(cr, 8, 48, 134);
    groove(cr, 8, 548, 134);
    vents(cr, 20, 560, 110, 30);
    return img;
}

// Mirrors the left panel's dark strip and light line, here on the side where x is 0. The panel's
// origin is at screen x 650, which turns the screen positions in the notes below into local ones.
Image panel_right()
{
    Image img(150, 600, false);
    cairo_t *cr = img.cr();
    steel_plate(img, "panel-right");
    cairo_rectangle(cr, 0, 0, 4, 600);
    set_rgba(cr, hex(0x0b0f1c));
    cairo_fill(cr);
    cairo_rectangle(cr, 4, 0, 1, 600);
    set_rgba(cr, with_alpha(pal::steel2, 0.8));
    cairo_fill(cr);
    // Starts at y 26 and not at 0 as on the left panel, because the 21 pixel high pause tab covers
    // x 100 to 150 at the top.
    header_strip(img, 4, 26, 146, 40, "ORBITANE");
    // score: digits end at x 780 (130 here), y 118..131
    TextStyle lab;
    lab.font = Font::SansCond;
    lab.size = 14;
    lab.top = hex(0xe8f6ff);
    lab.bottom = hex(0x9fd8f0);
    lab.outline = 1.5;
    draw_text(img, "SCORE", 138, 98, 2, lab);
    // The window spans y 110 to 139, so digits at 118 to 131 have 8 pixels free above and below.
    // Its right edge at 142 lies 12 pixels past their end.
    lcd_window(cr, 38, 110, 104, 29);
    draw_text(img, "TIME", 138, 198, 2, lab);
    lcd_window(cr, 46, 210, 70, 29);
    groove(cr, 10, 250, 132);
    groove(cr, 10, 150, 132);
    // an orbit scope as a quiet ornament under the status
    double cx = 77, cy = 420;
    cairo_arc(cr, cx, cy, 56, 0, kTau);
    cairo_pattern_t *s = cairo_pattern_create_radial(cx, cy, 4, cx, cy, 56);
    add_stop(s, 0, hex(0x12203a));
    add_stop(s, 1, hex(0x070b16));
    cairo_set_source(cr, s);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(s);
    set_rgba(cr, with_alpha(pal::steel2, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 1; i <= 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The rings have radii 20, 34 and 48 and flatten less going outward: 0.57, 0.69, 0.81. The
        // scale is undone before the stroke, so the line keeps an even width of one pixel all the
        // way round.
        cairo_scale(cr, 1, 0.45 + 0.12 * i);
        cairo_arc(cr, 0, 0, 14 * i + 6, 0, kTau);
        cairo_restore(cr);
        set_rgba(cr, with_alpha(pal::cyan, 0.18 + 0.06 * i));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Each row holds an angle, a ring radius and the index given to enemy_colour.
    const double dots[3][3] = {{0.7, 20, 0}, {2.4, 34, 3}, {4.3, 48, 6}};
    for (auto &d : dots) {
        // 1 + d[2] / 3 turns 0, 3 and 6 back into ring numbers 1, 2 and 3, so each dot gets the
        // flattening of its own ring and sits exactly on it. A change to the ring formula above
        // has to be repeated here and in the radii of the table.
        double x = cx + std::cos(d[0]) * d[1], y = cy + std::sin(d[0]) * d[1] * (0.45 + 0.12 * (1 + d[2] / 3));
        cairo_arc(cr, x, y, 3, 0, kTau);
        set_rgba(cr, enemy_colour(static_cast<int>(d[2])));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 5, 0, kTau);
    set_rgba(cr, pal::cyan);
    cairo_fill(cr);
    // quiet strip where the map name is printed (y 578..590)
    cairo_rectangle(cr, 8, 570, 136, 26);
    set_rgba(cr, hex(0x080b15));
    cairo_fill(cr);
    vents(cr, 20, 495, 110, 20);
    return img;
}

Image panel_bottom()
{
    Image img(500, 50, false);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 50);
    add_stop(g, 0, hex(0x2b2f4a));
    add_stop(g, 0.2, hex(0x1b1f33));
    add_stop(g, 1, hex(0x0c0f1a));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // deck plates
    for (int x = 0; x <= 500; x += 50) {
        // Each seam is a dark line with a faint light one directly to its right, which looks like
        // a groove between two plates.
        cairo_rectangle(cr, x - 0.5, 8, 1, 42);
        set_rgba(cr, {0, 0, 0, 0.5});
        cairo_fill(cr);
        cairo_rectangle(cr, x + 0.5, 8, 1, 42);
        set_rgba(cr, with_alpha(pal::steel2, 0.25));
        cairo_fill(cr);
    }
    // hazard stripes beside the cannon well
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // The left band covers x 110 to 180 and the right one 320 to 390, mirrored about the
        // middle at 250, with 140 pixels left free between them.
        double x0 = 250 + side * 70 - (side < 0 ? 70 : 0);
        cairo_rectangle(cr, x0, 34, 70, 8);
        // The slanted stripes run past both ends of the band on purpose, and the clip trims them.
        // Clipping uses up the path, so the rectangle is laid again for the fill.
        cairo_clip(cr);
        cairo_rectangle(cr, x0, 34, 70, 8);
        set_rgba(cr, hex(0x1a1a22));
        cairo_fill(cr);
        for (int i = -2; i < 12; ++i) {
            cairo_move_to(cr, x0 + i * 10, 42);
            cairo_line_to(cr, x0 + i * 10 + 8, 34);
            cairo_line_to(cr, x0 + i * 10 + 13, 34);
            cairo_line_to(cr, x0 + i * 10 + 5, 42);
            cairo_close_path(cr);
            set_rgba(cr, with_alpha(pal::amber, 0.75));
            cairo_fill(cr);
        }
        // Drops the clip. Otherwise the second band would be clipped to its overlap with the
        // first, which is empty, and nothing would appear.
        cairo_restore(cr);
    }
    for (int i = 0; i < 10; ++i) {
        double x = 25 + i * 50;
        // Lamps stand at x 25, 75 and so on to 475. Those at 225 and 275 are less than 60 from the
        // middle and are left out, which leaves eight.
        if (std::fabs(x - 250) < 60)
            continue;
        cairo_arc(cr, x, 22, 2, 0, kTau);
        set_rgba(cr, with_alpha(pal::cyan, 0.7));
        cairo_fill(cr);
    }
    return img;
}

// Bevels where the panels meet the playfield.
Image edge_left()
{
    // A shadow that is darkest at x 0 and gone after 10 pixels, with a thin cyan line on its first
    // column. Being transparent, it darkens whatever it is laid over.
    Image img(10, 600, true);
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 10, 0);
    add_stop(g, 0, {0, 0, 0, 0.65});
    add_stop(g, 1, {0, 0, 0, 0});
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 0, 1, 600);
    set_rgba(cr, with_alpha(pal::cyan, 0.45));
    cairo_fill(cr);
    return img;
}

Image edge_right()
{ // drawn at x 645: five pixels over the playfield, five over the panel
    Image img(10, 600, true);
    cairo_t *cr = img.cr();
    // The shadow deepens over the first 5 pixels, toward the panel. The cyan line at x 4 and the
    // dark strip at 5 and 6 go on top, and the last 3 columns stay transparent.
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 5, 0);
    add_stop(g, 0, {0, 0, 0, 0});
    add_stop(g, 1, {0, 0, 0, 0.6});
    cairo_rectangle(cr, 0, 0, 5, 600);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 4, 0, 1, 600);
    set_rgba(cr, with_alpha(pal::cyan, 0.45));
    cairo_fill(cr);
    cairo_rectangle(cr, 5, 0, 2, 600);
    set_rgba(cr, hex(0x05070d, 0.9));
    cairo_fill(cr);
    return img;
}

// The energy fence along the ground: enemies that reach it break it.
void fence(cairo_t *cr, double x0, double x1)
{
    // The brightness peaks at y 6 and fades to nothing at 0 and 12, so the caller's picture has to
    // be 12 pixels high. Along x nothing changes, so a piece cut anywhere meets its neighbour
    // without a seam, and the whole and the broken ground line can stand side by side.
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 12);
    add_stop(g, 0, with_alpha(pal::cyan, 0));
    add_stop(g, 0.35, with_alpha(pal::cyan, 0.35));
    add_stop(g, 0.5, {0.85, 1, 1, 1});
    add_stop(g, 0.65, with_alpha(pal::cyan, 0.45));
    add_stop(g, 1, with_alpha(pal::cyan, 0));
    cairo_rectangle(cr, x0, 0, x1 - x0, 12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

Image ground_line()
{
    Image img(500, 12, true);
    cairo_t *cr = img.cr();
    fence(cr, 0, 500);
    // Posts at x 25, 75 and so on to 475, the same spacing as the lamps of the bottom panel.
    for (int x = 25; x < 500; x += 50) {
        rounded_rect(cr, x - 3, 3, 6, 6, 1.5);
        set_rgba(cr, hex(0x2a3350));
        cairo_fill_preserve(cr);
        set_rgba(cr, pal::ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, x - 1, 5, 2, 2);
        set_rgba(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
    return img;
}

Image ground_broken()
{ // the 100 pixels where the fence was broken through
    // Keeps 22 pixels of fence at either end and leaves a gap of 56. The shards, sparks and
    // glowing ends are drawn later and so lie over the fence where they overlap.
    Image img(100, 12, true);
    cairo_t *cr = img.cr();
    Rng rng("broken");
    // the ends flicker out toward the gap
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 22, 12);
    cairo_clip(cr);
    fence(cr, 0, 22);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 78, 0, 22, 12);
    cairo_clip(cr);
    fence(cr, 78, 100);
    cairo_restore(cr);
    // shards of the fence scattered over the gap, tilted
    for (int i = 0; i < 7; ++i) {
        // Shards start 7.5 pixels apart and are jittered by up to 2 sideways and 3 up or down, so
        // they look scattered and still spread over the whole gap.
        double x = 24 + i * 7.5 + rng.range(-2, 2), y = 6 + rng.range(-3, 3);
        double len = rng.range(3, 7), a = rng.range(-0.9, 0.9);
        // Both ends are measured from the shard's middle, half the length each way along angle a,
        // so the tilt does not move the shard off its place.
        cairo_move_to(cr, x - std::cos(a) * len / 2, y - std::sin(a) * len / 2);
        cairo_line_to(cr, x + std::cos(a) * len / 2, y + std::sin(a) * len / 2);
        set_rgba(cr, {0.85, 1, 1, 0.9 - i * 0.05});
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // sparks
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(18, 82), y = rng.range(1, 11);
        cairo_arc(cr, x, y, rng.range(0.5, 1.1), 0, kTau);
        set_rgba(cr, rng.uniform() < 0.5 ? with_alpha(pal::amber, 0.9) : RGBA{1, 1, 1, 0.9});
        cairo_fill(cr);
    }
    // scorched ends
    for (int side = 0; side < 2; ++side) {
        double x = side ? 78 : 22;
        cairo_arc(cr, x, 6, 3, 0, kTau);
        set_rgba(cr, with_alpha(pal::amber, 0.8));
        cairo_fill(cr);
    }
    return img;
}

// At (655, 160). The figure ends at x 694 (39 in the box), y 168..181, and
// reaches left to x 661 with three digits, so the window takes all three
// and the label sits to the right of it.
Image fps_box()
{
    Image img(80, 29, false);
    cairo_t *cr = img.cr();
    img.fill(hex(0x1a2133));
    cairo_rectangle(cr, 0.5, 0.5, 79, 28);
    set_rgba(cr, pal::steel2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Covers x 3 to 42. Three digits of 11 pixels that end at 39 begin at 6, so there are 3 pixels
    // free on either side.
    cairo_rectangle(cr, 3, 4, 39, 21);
    set_rgba(cr, kLcd);
    cairo_fill(cr);
    set_font(cr, Font::SansCond, 12);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "FPS", &e);
    // Centres the word by its ink and not by its advance. Subtracting the bearing and half the
    // width puts the middle at x 61, halfway between the window's edge at 42 and the box's edge at
    // 80.
    cairo_move_to(cr, 61 - e.x_bearing - e.width / 2, 14.5 + e.height / 2);
    cairo_text_path(cr, "FPS");
    set_rgba(cr, pal::cyan);
    cairo_fill(cr);
    return img;
}

// ------------------------------------------------------------------ digits and font

// Opaque digit strip for the lit readouts.
Image lcd_digits(RGBA colour)
{
    // Ten cells of 11 x 13, with digit d starting at x = 11 * d. The whole strip is filled first,
    // so a digit drawn from it also covers the one it replaces.
    Image img(110, 13, false);
    img.fill(kLcd);
    for (int d = 0; d < 10; ++d) {
        std::string s(1, static_cast<char>('0' + (d + 0) % 10));
        glyph_in_cell(img, s, d * 11, 0, 11, 13, Font::Mono, 13.2, colour, 0, {0, 0, 0, 0}, 0.55);
    }
    return img;
}

Image common_digits()
{
    // The same 11 x 13 cells as the lit strips, but transparent, so the digits carry a dark
    // outline to stay readable on any background.
    Image img(110, 13, true);
    for (int d = 0; d < 10; ++d)
        glyph_in_cell(img, std::string(1, static_cast<char>('0' + d)), d * 11, 0, 11, 13, Font::Sans, 12.2,
                      {1, 1, 1, 1}, 1.3, pal::ink, 0);
    return img;
}

Image plus_digits()
{
    // Eleven cells: digits 0 to 9 and then the plus sign at x 110, as if it were digit 10.
    Image img(121, 12, true);
    RGBA gold = hex(0xffe27a);
    for (int d = 0; d < 10; ++d)
        glyph_in_cell(img, std::string(1, static_cast<char>('0' + d)), d * 11, 0, 11, 12, Font::Sans, 11.4, gold, 1.3,
                      pal::ink, 0);
    glyph_in_cell(img, "+", 110, 0, 11, 12, Font::Sans, 12, gold, 1.3, pal::ink, 0);
    return img;
}

// 5 x 8 pixel digits for the diagnostic read-outs; white is the colour key.
Image debug_digits()
{
    // One string for each pixel row, with '#' for ink. Entries 0 to 9 are the digits and entry 10
    // is a dot.
    static const char *kGlyphs[11][8] = {
        {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#....", "#####"},
        {".###.", "#...#", "....#", "..##.", "....#", "....#", "#...#", ".###."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."},
        {".###.", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
        {".....", ".....", ".....", ".....", ".....", ".....", "##...", "##..."},
    };
    // Eleven cells of 7 x 10. Each has a border of one pixel round its 5 x 8 glyph, hence the + 1
    // in both directions below.
    Image img(77, 10, false);
    img.fill({1, 1, 1, 1});
    for (int g = 0; g < 11; ++g) {
        uint32_t ink = 0xff1a1030;
        for (int y = 0; y < 8; ++y) {
            // row flushes the surface, so the white fill is in memory before ink is written over
            // it. mark_dirty then tells Cairo that the pixels changed behind its back.
            uint32_t *row = img.row(y + 1);
            for (int x = 0; x < 5; ++x)
                if (kGlyphs[g][y][x] == '#')
                    row[g * 7 + 1 + x] = ink;
        }
        img.mark_dirty();
    }
    return img;
}

// The index is the column in the sheet, so reordering moves cells. Entries are strings because Å,
// Ä and Ö take two bytes in UTF-8. They stay at the end, since the sheet's size is measured from
// the first 26 alone.
const char *kRow0[29] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                         "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Å", "Ä", "Ö"};
const char *kRow1[29] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                         "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "å", "ä", "ö"};
// The digits run 1 to 9 and then 0, so "0" is in column 9. From column 10 on come the marks, a
// split that put relies on.
const char *kRow2[20] = {"1", "2", "3", "4", "5", "6",  "7", "8", "9", "0",
                         ".", ",", ":", "!", "?", "\"", "'", "-", "(", ")"};
// The characters of paths, after the punctuation. They are left out of the
// sheet's measure, so every other cell is drawn as it was before them.
const char *kPathGlyphs[3] = {"/", "_", "~"};
// The path characters take the last three of the kFontRow2Glyphs columns, so raising that count
// moves them to the right.
const int kFirstPathColumn = kFontRow2Glyphs - 3;

// The bitmap font is fixed-width. Its letters are the buttons' bold sans:
// wide letters are narrowed into the cell, the others keep nearly their own
// width and sit centred, so that a word reads as set text rather than as
// typewriter letters stretched to one width.
Image font_sheet()
{
    // The size is written out, so it has to be kept in step with 29 columns of kFontCellW and 3
    // rows of kFontCellH.
    Image img(841, 144, true);
    cairo_t *cr = img.cr();
    const double outline = 2.2;
    // Ink stays between these two lines. Outside them there is room for the outline, half a pixel
    // to spare and a clear border of one pixel.
    const double top = 1 + outline + 0.5, bottom = kFontCellH - 1 - outline - 0.5;
    const double ink_w = kFontCellW - 2 * outline - 2.4;
    // Measured at size 100 so that the extents read as percentages of the font size.
    set_font(cr, Font::Sans, 100);
    auto extents = [&](const char *s) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        return e;
    };
    // One size and baseline for the sheet, set by the plain letters; the
    // accents above the capitals are squeezed in below the cell's top.
    double up = 0, down = 0;
    // up collects the greatest rise above the baseline and down the greatest drop below it. The
    // bearing is negative for ink above the line, and height plus bearing is what hangs below.
    auto measure = [&](const char *s) {
        cairo_text_extents_t e = extents(s);
        up = std::max(up, -e.y_bearing);
        down = std::max(down, e.height + e.y_bearing);
    };
    for (int c = 0; c < 26; ++c)
        measure(kRow0[c]), measure(kRow1[c]);
    for (auto s : kRow2)
        measure(s);
    // The tallest rise and the deepest drop together fill the space from top to bottom. With up
    // 80, down 20 and 40 pixels of space, the size is 40 and the baseline lies 32 below top.
    const double size = 100 * (bottom - top) / (up + down);
    const double baseline = top + up * size / 100;
    // The final size has to be set before stem, x_height, ascender and cap are measured, because
    // these are used as pixels.
    set_font(cr, Font::Sans, size);

    // The stems of the sans would leave their cells nearly empty, and the
    // slab serifs of a typewriter face do not belong to the buttons'
    // lettering: i, j, l and I keep the sans letter and gain a flag, a rounded
    // tail or bars, the way a monospaced sans fills its cells.
    const double stem = extents("l").width;
    const double x_height = -extents("x").y_bearing, ascender = -extents("l").y_bearing;
    const double cap = -extents("H").y_bearing;
    // A part of a glyph is filled on its own, so parts may overlap whatever
    // the direction of their outlines.
    std::vector<cairo_path_t *> parts;
    // Copies the path and empties the context, so each part is held on its own. The copies belong
    // to parts until put destroys them.
    auto keep = [&] {
        parts.push_back(cairo_copy_path(cr));
        cairo_new_path(cr);
    };
    // Places the middle of the glyph's ink at cx with its baseline at by. The offset needs no
    // scaling, since it is applied inside the scaled coordinates. The transform is undone before
    // keep, so the stored path is in sheet coordinates.
    auto letter = [&](const char *s, double cx, double by, double sx, double sy) {
        cairo_text_extents_t e = extents(s);
        cairo_save(cr);
        cairo_translate(cr, cx, by);
        cairo_scale(cr, sx, sy);
        cairo_move_to(cr, -(e.x_bearing + e.width / 2), 0);
        cairo_text_path(cr, s);
        cairo_restore(cr);
        keep();
    };
    auto bar = [&](double x0, double y0, double x1, double y1) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        keep();
    };
    // the stem letters stand this far left of the cell's centre; their flag
    // and tail reach to 12.8 pixels either side of it, outline included,
    // keeping the cell's border clear
    const double shift = -1.5, reach = 12.8, r_tail = 6.5;
    // Chosen so that the flag's left end falls at cx - (reach - outline), which is 10.6 pixels
    // from the centre. The outline then ends at 12.8.
    const double flag = reach - outline + shift - stem / 2;
    // The same limit on the right: stem offset, bend and this straight piece add up to reach -
    // outline.
    const double tail_len = reach - outline - shift - stem / 2 - r_tail;
    auto tail = [&](double x, double by) { // a rounded foot from the stem centred on x, to the right
        double half = stem / 2, r = r_tail, len = tail_len;
        cairo_move_to(cr, x - half, by - r - stem);
        // The outer arc of radius r + stem and the inner one of radius r share a centre, so the
        // foot keeps the thickness of the stem through the bend. The second arc runs backward to
        // close the shape.
        cairo_arc_negative(cr, x + half + r, by - r - stem, r + stem, M_PI, M_PI / 2);
        cairo_line_to(cr, x + half + r + len, by);
        cairo_line_to(cr, x + half + r + len, by - stem);
        cairo_line_to(cr, x + half + r, by - stem);
        cairo_arc(cr, x + half + r, by - r - stem, r, M_PI / 2, M_PI);
        cairo_close_path(cr);
        keep();
    };

    auto put = [&](const char *s, int col, int row) {
        double cx = col * kFontCellW + kFontCellW / 2.0, by = row * kFontCellH + baseline;
        double room = baseline - top, half = stem / 2;
        // Testing the first byte is enough, because the accented letters of this row start with a
        // UTF-8 lead byte that equals no plain letter.
        if (row == 1 && (s[0] == 'i' || s[0] == 'l')) {
            double x = cx + shift;
            letter(s, x, by, 1, 1);
            double t = by - (s[0] == 'l' ? ascender : x_height);
            // The flag ends at the stem's right edge and overlaps the top of the letter, so the
            // two join without a gap.
            bar(x - half - flag, t, x + half, t + stem * 0.8);
            tail(x, by);
        } else if (row == 1 && s[0] == 'j') {
            // the stem at the right, the flag reaching as far left as the hook
            cairo_text_extents_t e = extents(s);
            // x is the centre that puts the right edge of the widened letter at right. The flag
            // then runs from the mirrored position on the left to that same edge.
            double sx = 1.35, right = cx + reach - outline - 2, x = right - e.width * sx / 2;
            letter(s, x, by, sx, 1);
            double t = by - x_height;
            bar(cx - reach + outline + 2, t, right, t + stem * 0.8);
        } else if (row == 2 && col >= kFirstPathColumn) {
            // punctuation width, narrowed into the cell when wider; one
            // taller than the cell is squeezed, and one reaching below the
            // descenders (the underscore) is lifted to stand on their line
            cairo_text_extents_t e = extents(s);
            double sx = std::min(ink_w / e.width, 1.0);
            double rise = -e.y_bearing, drop = e.height + e.y_bearing;
            double below = bottom - baseline;
            // Squeezes only a glyph whose whole height exceeds the space. A tilde lies entirely
            // above the baseline and has a negative drop, which counts as 0 here.
            double sy = rise + std::max(drop, 0.0) > bottom - top ? (bottom - top) / (rise + std::max(drop, 0.0)) : 1.0;
            // If the scaled glyph hangs 12 below the baseline where 8 are allowed, it is raised by
            // 4.
            double lift = drop * sy > below ? drop * sy - below : 0.0;
            letter(s, cx, by - lift, sx, sy);
        } else if (row == 0 && s[0] == 'I') {
            letter(s, cx, by, 1, 1);
            bar(cx - half - 7.5, by - cap, cx + half + 7.5, by - cap + stem * 0.8);
            bar(cx - half - 7.5, by - stem * 0.8, cx + half + 7.5, by);
        } else {
            cairo_text_extents_t e = extents(s);
            // Nothing has been added to parts yet, so leaving here is harmless, and the division
            // by the width below is never made with zero.
            if (e.width <= 0)
                return;
            // wide letters are narrowed into the cell; the others widen a
            // little toward the common width, never so much that their stems
            // grow heavier than the rest; punctuation keeps its own width
            bool punctuation = row == 2 && col >= 10;
            // With ink_w at 20, a letter 25 wide is narrowed to 0.8 and one 18 wide grows by 1.11.
            // One 10 wide would need 2 but stops at 1.3.
            double sx = std::min(ink_w / e.width, punctuation ? 1.0 : 1.3);
            double rise = -e.y_bearing;
            // room equals the greatest rise of the measured characters, so those keep their
            // height. Only taller ones are pressed down, in practice the accented capitals.
            double sy = rise > room ? room / rise : 1.0;
            letter(s, cx, by, sx, sy);
        }
        cairo_set_line_width(cr, 2 * outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // All the outlines are stroked before any fill. Done part by part, the dark outline of a
        // later part would cut across the fill of an earlier one, and a flag would look detached
        // from its stem.
        for (cairo_path_t *path : parts) {
            cairo_append_path(cr, path);
            set_rgba(cr, pal::ink);
            cairo_stroke(cr);
        }
        cairo_pattern_t *g = cairo_pattern_create_linear(0, by - room, 0, by);
        add_stop(g, 0, hex(0xffffff));
        add_stop(g, 1, hex(0xd6ecff));
        // The paths are used here for the last time and released. The list is emptied afterwards
        // so that the next glyph starts without parts.
        for (cairo_path_t *path : parts) {
            cairo_append_path(cr, path);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_path_destroy(path);
        }
        cairo_pattern_destroy(g);
        parts.clear();
    };
    for (int c = 0; c < 29; ++c)
        put(kRow0[c], c, 0);
    for (int c = 0; c < 29; ++c)
        put(kRow1[c], c, 1);
    for (int c = 0; c < 20; ++c)
        put(kRow2[c], c, 2);
    for (int c = 0; c < 3; ++c)
        put(kPathGlyphs[c], kFirstPathColumn + c, 2);
    // the glyph for characters without a cell: a hollow box
    double box_h = baseline - top - 8;
    // Centres the box in its cell. The 1 makes up for the 2 pixels taken off its width below.
    double bx = kFontUnknownColumn * kFontCellW + (kFontCellW - ink_w) / 2 + 1, by = 2 * kFontCellH + baseline - box_h;
    rounded_rect(cr, bx, by, ink_w - 2, box_h, 2);
    set_rgba(cr, pal::ink);
    // The dark stroke is wider than the white one by an outline on either side. Laying both on the
    // same path leaves a white frame edged in ink inside and out.
    cairo_set_line_width(cr, 2 * outline + 2.4);
    cairo_stroke_preserve(cr);
    set_rgba(cr, hex(0xffffff));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    return img;
}

// ------------------------------------------------------------------ bars and badges

Image exp_bar(bool with_scale)
{ // 130 x 30: current figure at (7, 8), goal ending at x 126, y 9
    Image img(130, 30, false);
    cairo_t *cr = img.cr();
    img.fill(kLcd);
    // The two outlines sit on half pixels and fill the pixel rings 0 and 1 exactly, so the inside
    // starts at x 2 and is 126 wide.
    cairo_rectangle(cr, 0.5, 0.5, 129, 29);
    set_rgba(cr, hex(0x3c4a6e));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1.5, 1.5, 127, 27);
    set_rgba(cr, hex(0x05080f));
    cairo_stroke(cr);
    if (with_scale) {
        for (int i = 1; i < 10; ++i) {
            // A tenth of the inner width is 12.6 pixels. The fifth mark falls at 2 + 63 = 65, the
            // middle of the bar, and is one pixel longer than the others.
            double x = 2 + i * 12.6;
            cairo_rectangle(cr, std::floor(x), 3, 1, i == 5 ? 3 : 2);
            set_rgba(cr, with_alpha(pal::lcd_digit, 0.3));
            cairo_fill(cr);
            cairo_rectangle(cr, std::floor(x), 25, 1, i == 5 ? 3 : 2);
            cairo_fill(cr);
        }
    }
    return img;
}

// Selects the colours and extras of a badge: Super and Ultimate get a star behind the number,
// Capped a padlock and no glow.
enum class Badge { Plain, Super, Ultimate, Capped };

Image level_badge(int n, Badge kind)
{
    Image img(40, 40, false);
    cairo_t *cr = img.cr();
    // These are the Plain colours. The branches below override them for the other kinds.
    RGBA face0 = hex(0x26314f), face1 = hex(0x121829), num = hex(0xdff8ff), glowc = pal::cyan;
    if (kind == Badge::Super) {
        face0 = hex(0x6b4212);
        face1 = hex(0x2c1906);
        num = hex(0xfff0b8);
        glowc = pal::amber;
    } else if (kind == Badge::Ultimate) {
        face0 = hex(0x6e1230);
        face1 = hex(0x2a0612);
        num = hex(0xffe0ea);
        glowc = pal::crit;
    } else if (kind == Badge::Capped) {
        face0 = hex(0x2c3140);
        face1 = hex(0x15181f);
        num = hex(0x9aa3b5);
        glowc = {0.5, 0.55, 0.65, 1};
    }
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 40);
    add_stop(g, 0, face0);
    add_stop(g, 1, face1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 1, 1, 38, 38);
    set_rgba(cr, with_alpha(glowc, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 3.5, 3.5, 33, 33);
    set_rgba(cr, {0, 0, 0, 0.5});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (kind == Badge::Super || kind == Badge::Ultimate) {
        int points = kind == Badge::Super ? 5 : 8;
        cairo_save(cr);
        cairo_translate(cr, 20, 20);
        cairo_new_sub_path(cr);
        for (int i = 0; i < 2 * points; ++i) {
            // Corners alternate between radius 17 and 8, beginning with a tip straight up. Super
            // has 5 points, so 10 corners 36 degrees apart; Ultimate has 8 points and 16 corners.
            double a = -M_PI / 2 + M_PI * i / points, r = (i % 2) ? 8 : 17;
            if (i == 0)
                cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
            else
                cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
        cairo_close_path(cr);
        set_rgba(cr, with_alpha(glowc, 0.45));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    TextStyle t;
    t.size = 25;
    t.top = {1, 1, 1, 1};
    t.bottom = num;
    t.outline = 2;
    if (kind != Badge::Capped) {
        t.glow = 4;
        t.glow_col = with_alpha(glowc, 0.8);
    }
    draw_text(img, std::to_string(n), 20, 20.5, 1, t);
    if (kind == Badge::Capped) { // a small padlock: this skill is held at 3
        rounded_rect(cr, 27, 27, 10, 8, 1.5);
        set_rgba(cr, hex(0xffc44a));
        cairo_fill_preserve(cr);
        set_rgba(cr, pal::ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // From pi to 0 Cairo runs on through the next full turn. With y pointing down that is the
        // upper half circle, the shackle above the lock's body.
        cairo_arc(cr, 32, 27, 3, M_PI, 0);
        set_rgba(cr, hex(0xffc44a));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    return img;
}

// ------------------------------------------------------------------ small status pictures

// The tab pauses the game (it opens the esc menu), so it says so: a pause
// sign and the word.
Image exit_tab(bool hot)
{ // at (750, 0), hovered when x > 750 and y <= 21
    Image img(50, 21, true);
    cairo_t *cr = img.cr();
    // A tab with its lower left corner cut off. The 20.5 keeps the bottom line inside the 21 pixel
    // high picture.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 50, 0);
    cairo_line_to(cr, 50, 20.5);
    cairo_line_to(cr, 7, 20.5);
    cairo_line_to(cr, 0, 13);
    cairo_close_path(cr);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, 0, 21);
    add_stop(g, 0, hot ? hex(0xff7a5c) : hex(0x8e2b2f));
    add_stop(g, 1, hot ? hex(0xc8321e) : hex(0x4c1218));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgba(cr, hot ? hex(0xffe0c0) : hex(0xd87070));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Stroking first and filling after leaves the white bar at full width, with 0.8 pixels of ink
    // round it.
    for (double x : {11.5, 15.5}) {
        cairo_rectangle(cr, x, 5.5, 2.5, 9);
        set_rgba(cr, pal::ink);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        set_rgba(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 10.5;
    t.outline = 1.2;
    // At most 29 pixels wide and centred on 34.5, the word stays within x 20 to 49, clear of the
    // pause bars that end at about 19.
    t = fit_text(cr, "PAUSE", t, 29);
    draw_text(img, "PAUSE", 34.5, 10, 1, t);
    return img;
}

Image status_word(int w, int h, const char *text, RGBA col, double size)
{
    // size is only the upper limit: fit_text lowers it until the word, outline included, fits the
    // picture's width less one pixel.
    Image img(w, h, true);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = size;
    t.top = lighter(col, 0.5);
    t.bottom = col;
    t.outline = 1.3;
    t = fit_text(img.cr(), text, t, w - 1);
    draw_text(img, text, w / 2.0, h / 2.0, 1, t);
    return img;
}

Image time_separator()
{
    Image img(5, 9, true);
    cairo_t *cr = img.cr();
    // Two dots, 4 pixels apart and placed evenly about the middle of the 9 pixel height.
    for (double y : {2.5, 6.5}) {
        cairo_arc(cr, 2.5, y, 1.5, 0, kTau);
        set_rgba(cr, pal::lcd_digit);
        cairo_fill(cr);
    }
    return img;
}

// Only sets the path, mirrored about x 9 and starting from the lower tip. The caller decides
// whether to fill or stroke it.
void heart_path(cairo_t *cr)
{
    cairo_move_to(cr, 9, 14.5);
    cairo_curve_to(cr, 2, 9.5, 2.5, 3.5, 6, 4);
    cairo_curve_to(cr, 7.5, 4.2, 8.5, 5.2, 9, 6.5);
    cairo_curve_to(cr, 9.5, 5.2, 10.5, 4.2, 12, 4);
    cairo_curve_to(cr, 15.5, 3.5, 16, 9.5, 9, 14.5);
    cairo_close_path(cr);
}

// The pale tile of a life with the heart's outline set as the path.
static void life_tile(Image &img, cairo_t *cr)
{
    img.fill(kLcd);
    cairo_rectangle(cr, 0.5, 0.5, 17, 17);
    set_rgba(cr, hex(0x3c4a6e));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Must come last: the border's stroke has emptied the path, so the heart alone is left in the
    // context. Callers have to paint it before they start another shape.
    heart_path(cr);
}

// The last life: the heart's place empty, its outline cracked in two.
Image last_life_icon()
{
    Image img(18, 18, false);
    cairo_t *cr = img.cr();
    life_tile(img, cr);
    // Works on the heart left behind by life_tile. The faint fill keeps the path so that the
    // outline can follow.
    set_rgba(cr, with_alpha(hex(0xd81f45), 0.18));
    cairo_fill_preserve(cr);
    set_rgba(cr, hex(0xd81f45));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // the crack, in the tile's own colour so that it cuts the outline
    cairo_move_to(cr, 9, 5.5);
    cairo_line_to(cr, 7.6, 8.6);
    cairo_line_to(cr, 10.4, 10.6);
    cairo_line_to(cr, 8.8, 15);
    set_rgba(cr, kLcd);
    cairo_set_line_width(cr, 1.6);
    // The wide line in the background colour opens the gap, and the thin darker line along the
    // same path marks the crack inside it.
    cairo_stroke_preserve(cr);
    set_rgba(cr, with_alpha(hex(0x3c4a6e), 0.7));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    return img;
}

Image life_icon()
{
    Image img(18, 18, false);
    cairo_t *cr = img.cr();
    life_tile(img, cr);
    // Also fills the path that life_tile left set, so nothing that changes the path may come
    // between the two.
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 4, 0, 14);
    add_stop(g, 0, hex(0xff8aa0));
    add_stop(g, 1, hex(0xd81f45));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 6.5, 6.5, 1.2, 0, kTau);
    set_rgba(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    return img;
}

Image figure(int w, int h, const char *text, RGBA col, RGBA glowc)
{
    Image img(w, h, true);
    TextStyle t;
    t.size = 13;
    t.top = lighter(col, 0.55);
    t.bottom = col;
    t.outline = 1.4;
    t.glow = 3;
    t.glow_col = glowc;
    // The margin of 2 covers the advance and the outline. The glow is not part of the measured
    // width and may be cut at the picture's edge.
    t = fit_text(img.cr(), text, t, w - 2);
    draw_text(img, text, w / 2.0, h / 2.0, 1, t);
    return img;
}

void icon_sky(cairo_t *cr)
{
    cairo_pattern_t *g = cairo_pattern_create_radial(16, 12, 2, 16, 16, 24);
    add_stop(g, 0, hex(0x2a2f66));
    add_stop(g, 1, hex(0x080b1c));
    cairo_set_source(cr, g);
    // Paints everything the current clip allows. That fills the whole window icon, while app_icon
    // sets a rounded clip first.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The orb in its orbit ring, on a 32 x 32 grid.
void icon_emblem(cairo_t *cr)
{
    cairo_save(cr);
    cairo_translate(cr, 16, 17);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, 14, 0, kTau);
    // Undoes the flattening before the stroke, so the ring is drawn with an even line width.
    cairo_restore(cr);
    set_rgba(cr, with_alpha(pal::cyan, 0.9));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    RGBA c = enemy_colour(0);
    // The orb is painted over the complete ring and hides the part behind it. The front half of
    // the ring is drawn again at the end.
    cairo_arc(cr, 16, 15, 10, 0, kTau);
    cairo_pattern_t *b = cairo_pattern_create_radial(12, 11, 1, 16, 15, 10);
    add_stop(b, 0, lighter(c, 0.5));
    add_stop(b, 1, darker(c, 0.4));
    cairo_set_source(cr, b);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(b);
    set_rgba(cr, pal::ink);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, 16 + s * 4, 14, 2.6, 0, kTau);
        set_rgba(cr, {1, 1, 1, 1});
        cairo_fill(cr);
        // The pupils sit one pixel lower than the whites, so the orb looks down.
        cairo_arc(cr, 16 + s * 4, 15, 1.3, 0, kTau);
        set_rgba(cr, pal::ink);
        cairo_fill(cr);
    }
    // the front of the orbit ring passes in front of the orb
    cairo_save(cr);
    cairo_translate(cr, 16, 17);
    cairo_scale(cr, 1, 0.35);
    // With y pointing down, angles 0 to pi are the lower and therefore nearer half. Stopping 0.15
    // short at both ends keeps this arc within the ring already drawn.
    cairo_arc(cr, 0, 0, 14, 0.15, M_PI - 0.15);
    cairo_restore(cr);
    set_rgba(cr, pal::cyan);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

Image icon()
{
    Image img(32, 32, false);
    cairo_t *cr = img.cr();
    icon_sky(cr);
    icon_emblem(cr);
    return img;
}

} // namespace

// The desktop's icon: the window icon's picture on a rounded tile, drawn at
// the size asked so that it stays sharp.
Image app_icon(int size)
{
    Image img(size, size, true);
    cairo_t *cr = img.cr();
    // Maps the 32 x 32 grid of the icon helpers onto the requested size. At 64 all coordinates and
    // line widths double, so the shapes are redrawn and not enlarged from pixels.
    cairo_scale(cr, size / 32.0, size / 32.0);
    const double m = 1, r = 6, e = 32 - m;
    cairo_new_sub_path(cr);
    cairo_arc(cr, e - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, e - r, e - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, e - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    cairo_save(cr);
    // The path is not part of the state that restore brings back. Preserving it here lets the
    // border below stroke the same outline, with the clip already gone so that its outer half is
    // not cut off.
    cairo_clip_preserve(cr);
    icon_sky(cr);
    cairo_restore(cr);
    set_rgba(cr, with_alpha(pal::steel2, 0.9));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    icon_emblem(cr);
    return img;
}

// Registers a drawing function under each output path; no picture is drawn here. Functions without
// parameters are stored directly, and those with parameters are wrapped in a lambda that fixes the
// arguments.
void add_hud(Registry &r)
{
    auto &m = r.images;
    m["images/background.png"] = playfield;
    m["images/background_frame.png"] = masterpiece_frame;
    m["images/background_left.png"] = panel_left;
    m["images/background_right.png"] = panel_right;
    m["images/background_bottom.png"] = panel_bottom;
    m["images/background_left2.png"] = edge_left;
    m["images/background_right2.png"] = edge_right;
    m["images/background_bottom2.png"] = ground_line;
    m["images/background_broken.png"] = ground_broken;
    m["images/fps.png"] = fps_box;
    m["images/icon.bmp"] = icon;
    m["images/debugnumbers.png"] = debug_digits;
    m["images/commonnumbers.png"] = common_digits;
    m["images/font.png"] = font_sheet;
    m["images/expnumbers.png"] = [] { return lcd_digits(pal::lcd_digit); };
    m["images/expnumbers_red.png"] = [] { return lcd_digits(pal::lcd_red); };
    m["images/expnumbers2.png"] = plus_digits;
    m["images/expnumber_1.png"] = [] { return figure(33, 15, "▲UP", hex(0x7dff6a), with_alpha(hex(0x30ff60), 0.6)); };
    m["images/expnumber_100.png"] = [] { return figure(48, 15, "+100", hex(0xffd23a), with_alpha(pal::amber, 0.8)); };
    m["images/expnumber_400.png"] = [] { return figure(48, 15, "+400", hex(0xff6a3a), with_alpha(pal::crit, 0.9)); };
    m["images/game_exit1.png"] = [] { return exit_tab(false); };
    m["images/game_exit2.png"] = [] { return exit_tab(true); };
    m["images/time_survival.png"] = [] { return status_word(52, 14, "∞", pal::lcd_digit, 17); };
    m["images/time_boss.png"] = [] { return status_word(52, 14, "BOSS", pal::lcd_red, 12.5); };
    m["images/time_separator.png"] = time_separator;
    m["images/lives.png"] = [] { return status_word(60, 20, "LIVES", hex(0xb8e4f4), 14); };
    m["images/life.png"] = life_icon;
    m["images/life_last.png"] = last_life_icon;
    m["images/expbar.png"] = [] { return exp_bar(true); };
    m["images/expbar_empty.png"] = [] { return exp_bar(false); };
    // n is captured by value, because the drawing function is stored and the loop variable will be
    // gone when it runs.
    for (int n = 0; n <= 3; ++n)
        m["images/level" + std::to_string(n) + ".png"] = [n] { return level_badge(n, Badge::Plain); };
    // The _2 names hold special versions of levels 3, 4 and 5. The plain badges of the same levels
    // come from the loops on either side, so both kinds exist.
    m["images/level4_2.png"] = [] { return level_badge(4, Badge::Super); };
    m["images/level5_2.png"] = [] { return level_badge(5, Badge::Ultimate); };
    m["images/level3_2.png"] = [] { return level_badge(3, Badge::Capped); };
    for (int n = 4; n <= 9; ++n)
        m["images/level" + std::to_string(n) + ".png"] = [n] { return level_badge(n, Badge::Plain); };
}

} // namespace assetgen
