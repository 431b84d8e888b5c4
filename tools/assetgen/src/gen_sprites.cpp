// Enemies, their bodies and splatters, the cannon, shots, sights and sparks.
//
// Light comes from the upper left; every creature is a glossy orb with a dark
// ink outline, so that it reads against the night-blue playfield at every
// zoom from 0.3 to 1.
#include <algorithm>
#include <cmath>

#include "generators.h"
#include "parts.h"

namespace assetgen
{

namespace
{

// Cairo's y axis points down, so angles grow clockwise on the picture: 0 is right, M_PI / 2 is
// down and -M_PI / 2 is up. Shapes that want a point at the top therefore start at -M_PI / 2.
constexpr double kTau = 2 * M_PI;

// ------------------------------------------------------------------ parts

void circle_path(cairo_t *cr, double x, double y, double r)
{
    // Without the new sub-path, cairo_arc would draw a line from the current point to the start of
    // the circle. The helper just adds to the path; the caller fills, strokes or clips it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Shaded sphere without outline.
void orb_shade(cairo_t *cr, double cx, double cy, double r, RGBA base)
{
    // The gradient's small inner circle sits up and to the left of the centre, which puts the
    // highlight there. Its outer circle is slightly larger than the orb, so the edge falls within
    // the last stops. The path is used up here, so callers must build the circle again for an
    // outline.
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - 0.38 * r, cy - 0.42 * r, 0.04 * r, cx, cy, r * 1.02);
    add_stop(p, 0.0, lighter(base, 0.55));
    add_stop(p, 0.42, base);
    add_stop(p, 0.82, darker(base, 0.32));
    add_stop(p, 1.0, darker(base, 0.58));
    circle_path(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Light bounced back from below right keeps the dark side round.
    cairo_save(cr);
    // The rim gradient is painted without a shape, and cairo carries its last colour on beyond the
    // outer circle. The clip confines it to the orb; without it the whole picture would take on a
    // tint.
    circle_path(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_pattern_t *rim =
        cairo_pattern_create_radial(cx + 0.25 * r, cy + 0.3 * r, 0.6 * r, cx + 0.1 * r, cy + 0.12 * r, 1.05 * r);
    add_stop(rim, 0.0, with_alpha(lighter(base, 0.3), 0.0));
    add_stop(rim, 0.85, with_alpha(lighter(base, 0.35), 0.0));
    add_stop(rim, 1.0, with_alpha(lighter(base, 0.45), 0.45));
    cairo_set_source(cr, rim);
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
}

void gloss(cairo_t *cr, double cx, double cy, double r, double alpha = 0.85)
{
    cairo_save(cr);
    cairo_translate(cr, cx - 0.36 * r, cy - 0.48 * r);
    cairo_rotate(cr, -0.55);
    cairo_scale(cr, 0.34 * r, 0.19 * r);
    cairo_pattern_t *p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    add_stop(p, 0, {1, 1, 1, alpha});
    add_stop(p, 0.6, {1, 1, 1, alpha * 0.55});
    add_stop(p, 1, {1, 1, 1, 0});
    circle_path(cr, 0, 0, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // small sharp glint
    circle_path(cr, cx - 0.18 * r, cy - 0.62 * r, 0.06 * r);
    set_rgba(cr, {1, 1, 1, alpha * 0.9});
    cairo_fill(cr);
}

// Strokes and clears the current path, so callers that also want a filling use cairo_fill_preserve
// first. A stroke straddles its path: a 3.2 px outline adds 1.6 px outside, so a 46.5 px body ends
// at 48.1 px of the 50 available. Width, joins and caps stay set on the context afterwards.
void ink_stroke(cairo_t *cr, double w, RGBA c = pal::ink)
{
    set_rgba(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Shade and outline in one go, for an orb with nothing between the two. Creatures such as the
// drone call orb_shade and stroke the circle themselves at the end, so that the ink also covers
// the edges of what was drawn on the body.
void orb(cairo_t *cr, double cx, double cy, double r, RGBA base, double outline = 3.2)
{
    orb_shade(cr, cx, cy, r, base);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, outline);
}

// An eye looking toward (lx, ly) in -1..1; lid 0..1 closes it from the top.
void eye(cairo_t *cr, double x, double y, double r, double lx, double ly, double lid = 0, RGBA lidcol = {0, 0, 0, 0},
         RGBA iris = {0.1, 0.12, 0.2, 1})
{
    cairo_pattern_t *p = cairo_pattern_create_radial(x - 0.3 * r, y - 0.35 * r, 0.1 * r, x, y, r);
    add_stop(p, 0, {1, 1, 1, 1});
    add_stop(p, 0.7, {0.95, 0.96, 1, 1});
    add_stop(p, 1, {0.72, 0.76, 0.86, 1});
    circle_path(cr, x, y, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    circle_path(cr, x, y, r);
    cairo_clip(cr);
    // The gaze moves the pupil by 0.38 r per unit, so at (1, 0) the iris of 0.58 r reaches 0.96 r
    // and just fits. A diagonal gaze can push it over the edge, where the clip trims it.
    double px = x + lx * 0.38 * r, py = y + ly * 0.38 * r;
    circle_path(cr, px, py, 0.58 * r);
    set_rgba(cr, iris);
    cairo_fill(cr);
    circle_path(cr, px, py, 0.32 * r);
    set_rgba(cr, {0.02, 0.02, 0.04, 1});
    cairo_fill(cr);
    circle_path(cr, px - 0.22 * r, py - 0.24 * r, 0.16 * r);
    set_rgba(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
    // The lid's lower edge lies 2 * r * lid below the top of the eye: with r = 10 and lid = 0.35
    // it hides the top 7 of 20 px. The default lidcol is fully transparent, so a caller that
    // lowers the lid must pass a colour too, or just the lid line shows.
    if (lid > 0) {
        cairo_rectangle(cr, x - r - 1, y - r - 1, 2 * r + 2, 2 * r * lid + 1);
        set_rgba(cr, lidcol);
        cairo_fill(cr);
        cairo_move_to(cr, x - r, y - r + 2 * r * lid);
        cairo_line_to(cr, x + r, y - r + 2 * r * lid);
        ink_stroke(cr, std::max(1.5, 0.16 * r));
    }
    // The clip has to go before the ring is stroked, or the outer half of the line would be cut
    // off.
    cairo_restore(cr);
    circle_path(cr, x, y, r);
    ink_stroke(cr, std::max(1.5, 0.18 * r));
}

void x_eye(cairo_t *cr, double x, double y, double r, double w)
{
    cairo_move_to(cr, x - r, y - r);
    cairo_line_to(cr, x + r, y + r);
    cairo_move_to(cr, x + r, y - r);
    cairo_line_to(cr, x - r, y + r);
    ink_stroke(cr, w);
}

void brow(cairo_t *cr, double x0, double y0, double x1, double y1, double w)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    ink_stroke(cr, w);
}

// Irregular blob: a closed smooth curve through points at radius r * (1 +
// wobble), used for goo and puddles.
void blob_path(cairo_t *cr, double cx, double cy, double rx, double ry, int lobes, double wobble, Rng &rng)
{
    // One random radius is drawn per lobe, so a call takes as many values from rng as there are
    // lobes, and whatever draws from the same generator later depends on that count.
    std::vector<double> rad(lobes);
    for (int i = 0; i < lobes; ++i)
        rad[i] = 1 + rng.range(-wobble, wobble);
    // The radius index wraps while the angle keeps counting, which works because sine and cosine
    // repeat after a full turn. pt(lobes) is therefore pt(0), and the loop below may ask for the
    // point past the end.
    auto pt = [&](int i, double &x, double &y) {
        int k = (i % lobes + lobes) % lobes;
        double a = kTau * i / lobes;
        x = cx + std::cos(a) * rx * rad[k];
        y = cy + std::sin(a) * ry * rad[k];
    };
    double x0, y0;
    pt(0, x0, y0);
    // Catmull-Rom through the points, as cubic Béziers
    cairo_new_sub_path(cr);
    double sx, sy, ex, ey;
    pt(0, sx, sy);
    pt(1, ex, ey);
    cairo_move_to(cr, (sx + ex) / 2, (sy + ey) / 2);
    // Each step runs from the midpoint before point i to the midpoint after it, with the point
    // itself pulling the curve as a quadratic control point; the (m + 2 * b) / 3 terms write that
    // same curve as a cubic. Neighbouring pieces share their tangent at the midpoints, so there
    // are no corners, and the last piece ends where the path began.
    for (int i = 1; i <= lobes; ++i) {
        double ax, ay, bx, by, cx2, cy2;
        pt(i - 1, ax, ay);
        pt(i, bx, by);
        pt(i + 1, cx2, cy2);
        double m0x = (ax + bx) / 2, m0y = (ay + by) / 2;
        double m1x = (bx + cx2) / 2, m1y = (by + cy2) / 2;
        (void)m0x;
        (void)m0y;
        cairo_curve_to(cr, (m0x + 2 * bx) / 3, (m0y + 2 * by) / 3, (m1x + 2 * bx) / 3, (m1y + 2 * by) / 3, m1x, m1y);
    }
    cairo_close_path(cr);
}

// A shaded drop of goo with a glossy spot.
void goo_drop(cairo_t *cr, double x, double y, double rx, double ry, double angle, RGBA c)
{
    // Path and gradient are both laid out for a unit circle, and the transform stretches them
    // together. rx lies along angle, so splat_shape can pass a drop's direction of flight and get
    // it drawn out away from the blot.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t *p = cairo_pattern_create_radial(-0.3, -0.35, 0.05, 0, 0, 1);
    add_stop(p, 0, lighter(c, 0.35));
    add_stop(p, 0.6, c);
    add_stop(p, 1, darker(c, 0.35));
    circle_path(cr, 0, 0, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// ------------------------------------------------------------------ enemies

Image enemy_drone()
{ // type 0: the plain one
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(0);
    orb_shade(cr, 50, 50, 46.5, c);
    // freckles
    Rng rng("drone-spots");
    for (int i = 0; i < 7; ++i) {
        // Angles from 0.2 to 2.9 cover the lower half of the body. The farthest freckle ends at 38
        // + 4.5 = 42.5 px, inside the 46.5 px orb, so no clip is needed.
        double a = rng.range(0.2, 2.9), d = rng.range(20, 38);
        circle_path(cr, 50 + std::cos(a) * d, 50 + std::sin(a) * d * 0.9, rng.range(2, 4.5));
        set_rgba(cr, with_alpha(darker(c, 0.3), 0.55));
        cairo_fill(cr);
    }
    eye(cr, 35, 43, 12, 0.1, 0.6);
    eye(cr, 65, 43, 12, -0.1, 0.6);
    // open mouth
    cairo_move_to(cr, 38, 64);
    cairo_curve_to(cr, 42, 76, 58, 76, 62, 64);
    cairo_close_path(cr);
    set_rgba(cr, {0.2, 0.05, 0.08, 1});
    cairo_fill_preserve(cr);
    ink_stroke(cr, 2.5);
    gloss(cr, 50, 50, 46.5);
    circle_path(cr, 50, 50, 46.5);
    ink_stroke(cr, 3.2);
    return img;
}

Image enemy_skitter()
{ // type 1: fast and frail
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(1);
    // swept fins on both sides
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors the fins about x = 50. They are drawn before the body, whose 42 px orb
        // hides their inner ends; drawn later, the roots would show on the shell.
        for (int k = 0; k < 2; ++k) {
            double y0 = 34 + k * 16;
            cairo_move_to(cr, 50 + side * 30, y0);
            cairo_curve_to(cr, 50 + side * 44, y0 - 14 - k * 2, 50 + side * 49, y0 - 20, 50 + side * 49,
                           y0 - 26 + k * 8);
            cairo_curve_to(cr, 50 + side * 44, y0 - 4, 50 + side * 40, y0 + 8, 50 + side * 32, y0 + 12);
            cairo_close_path(cr);
            set_rgba(cr, k == 0 ? lighter(c, 0.25) : c);
            cairo_fill_preserve(cr);
            ink_stroke(cr, 2.6);
        }
    }
    double cx = 50, cy = 54, r = 42;
    orb_shade(cr, cx, cy, r, c);
    // thin shell: an inner lighter core shows through
    cairo_pattern_t *p = cairo_pattern_create_radial(cx, cy + 6, 2, cx, cy, r * 0.8);
    add_stop(p, 0, with_alpha(lighter(c, 0.7), 0.7));
    add_stop(p, 1, with_alpha(lighter(c, 0.5), 0));
    circle_path(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    eye(cr, cx, cy - 2, 17, 0, 0.55, 0, {0, 0, 0, 0}, {0.05, 0.35, 0.6, 1});
    // small beak-like mouth
    cairo_move_to(cr, cx - 6, cy + 22);
    cairo_line_to(cr, cx, cy + 28);
    cairo_line_to(cr, cx + 6, cy + 22);
    ink_stroke(cr, 2.6);
    gloss(cr, cx, cy, r);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, 3.0);
    return img;
}

// Angles from M_PI to kTau run over the top, and the arc stops 0.38 rad short of the horizontal on
// either side. With r = 46.5 its ends lie about 17 px above the centre; the two curves then return
// from right to left, dipping 12 px lower in the middle. Passing the body's own radius makes
// helmet and orb share an edge.
void helmet_path(cairo_t *cr, double cx, double cy, double r)
{
    // the top cap of the sphere down to a brow line
    double a0 = M_PI + 0.38, a1 = kTau - 0.38;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    double yb = cy + std::sin(a1) * r;
    cairo_curve_to(cr, cx + r * 0.6, yb + 8, cx + 0.25 * r, yb + 2, cx, yb + 12);
    cairo_curve_to(cr, cx - 0.25 * r, yb + 2, cx - r * 0.6, yb + 8, cx + std::cos(a0) * r, yb);
    cairo_close_path(cr);
}

Image enemy_brute()
{ // type 2: slow and tough
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(2);
    double cx = 50, cy = 50, r = 46.5;
    orb_shade(cr, cx, cy, r, c);
    // eyes under the helmet, narrowed
    eye(cr, 35, 52, 10, 0.2, 0.5, 0.35, darker(c, 0.2));
    eye(cr, 65, 52, 10, -0.2, 0.5, 0.35, darker(c, 0.2));
    // teeth
    cairo_rectangle(cr, 36, 68, 28, 10);
    set_rgba(cr, {0.18, 0.03, 0.04, 1});
    cairo_fill(cr);
    // Four teeth of 7 px fill the 28 px mouth exactly and take the upper half of its height. The
    // mouth frame is stroked after them, over their thinner outlines.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 36 + i * 7, 68, 7, 5);
        set_rgba(cr, {0.95, 0.93, 0.85, 1});
        cairo_fill_preserve(cr);
        ink_stroke(cr, 1.2);
    }
    cairo_rectangle(cr, 36, 68, 28, 10);
    ink_stroke(cr, 2.4);
    // steel helmet
    cairo_save(cr);
    helmet_path(cr, cx, cy, r);
    cairo_pattern_t *m = cairo_pattern_create_linear(0, 4, 0, 44);
    add_stop(m, 0, hex(0xdfe6f0));
    add_stop(m, 0.35, hex(0x8d98ad));
    add_stop(m, 0.7, hex(0x4a5367));
    add_stop(m, 1, hex(0x2c3240));
    cairo_set_source(cr, m);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(m);
    ink_stroke(cr, 2.8);
    cairo_restore(cr);
    // helmet ridge and rivets
    cairo_move_to(cr, cx, 5);
    cairo_line_to(cr, cx, 32);
    ink_stroke(cr, 2.2, {0.1, 0.12, 0.16, 0.8});
    // The inner rivets, at x = 35 and 65, sit at y = 27.5 and the outer ones, at x = 20 and 80, at
    // y = 27. The middle position is left out because the ridge runs through it.
    for (int i = -2; i <= 2; ++i) {
        if (i == 0)
            continue;
        double x = cx + i * 15, y = 30 - std::abs(i) * 2.5 + (std::abs(i) == 2 ? 2 : 0);
        circle_path(cr, x, y, 2.6);
        set_rgba(cr, hex(0xe8eef8));
        cairo_fill_preserve(cr);
        ink_stroke(cr, 1.2);
    }
    // angry brow on the helmet edge
    brow(cr, 24, 38, 44, 45, 4.5);
    brow(cr, 76, 38, 56, 45, 4.5);
    gloss(cr, cx, cy, r, 0.7);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, 3.6);
    return img;
}

Image enemy_splitter()
{ // type 3: splits, drawn turning
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(3);
    double cx = 50, cy = 50, r = 46.5;
    cairo_save(cr);
    // A lobe reaches 19 + 27 = 46 px from the centre, just inside the 46.5 px body; the clip holds
    // that limit if either number grows. Later lobes overlap earlier ones, and the seams drawn
    // next run between them.
    circle_path(cr, cx, cy, r);
    cairo_clip(cr);
    orb_shade(cr, cx, cy, r, darker(c, 0.25));
    // four bulging lobes
    for (int k = 0; k < 4; ++k) {
        double a = M_PI / 4 + k * M_PI / 2;
        double lx = cx + std::cos(a) * 19, ly = cy + std::sin(a) * 19;
        orb_shade(cr, lx, ly, 27, c);
    }
    cairo_restore(cr);
    // seams
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - 20, cy - 4, cx + 20, cy + 4, cx + r, cy);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + 4, cy - 20, cx - 4, cy + 20, cx, cy + r);
    ink_stroke(cr, 3.0);
    // one small eye per lobe, so the turning shows
    for (int k = 0; k < 4; ++k) {
        double a = M_PI / 4 + k * M_PI / 2;
        eye(cr, cx + std::cos(a) * 24, cy + std::sin(a) * 24, 7.5, std::cos(a) * 0.5, std::sin(a) * 0.5);
    }
    circle_path(cr, cx, cy, 6);
    set_rgba(cr, darker(c, 0.5));
    cairo_fill_preserve(cr);
    ink_stroke(cr, 2);
    gloss(cr, cx, cy, r, 0.75);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, 3.2);
    return img;
}

void spiky_path(cairo_t *cr, double cx, double cy, double rin, double rout, int n, double phase)
{
    // Makes 2 * n corners that alternate between rout and rin, starting with a spike at phase.
    // Neighbours are M_PI / n apart: 14 spikes give 28 corners, one every 12.9 degrees. Calls with
    // the same n and phase give outlines whose spikes line up, as the three in enemy_void do.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        double a = phase + M_PI * i / n;
        double rr = (i % 2 == 0) ? rout : rin;
        double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

Image enemy_void()
{ // type 4: the big black one that must not pass
    Image img(96, 96, true);
    cairo_t *cr = img.cr();
    double cx = 48, cy = 48;
    RGBA purple = hex(0xa64dff);
    // The glow goes down first, because the dark shape has to cover all but its outer fringe.
    glow(img, 6, with_alpha(purple, 0.8), [&](cairo_t *t) { spiky_path(t, cx, cy, 36, 43, 14, -M_PI / 2); });
    spiky_path(cr, cx, cy, 36, 45.5, 14, -M_PI / 2);
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - 12, cy - 14, 2, cx, cy, 46);
    add_stop(p, 0, hex(0x4a3a63));
    add_stop(p, 0.6, hex(0x1a1424));
    add_stop(p, 1, hex(0x07050b));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 2.2, {0.01, 0.0, 0.02, 1});
    // A lit violet edge just inside the ink: the fields it falls on turn dark
    // with stains, and this one must never sink into them.
    spiky_path(cr, cx, cy, 34, 42.5, 14, -M_PI / 2);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_rgba(cr, hex(0xc58cff));
    cairo_stroke(cr);
    // body with a purple rim light
    circle_path(cr, cx, cy, 37);
    cairo_pattern_t *b = cairo_pattern_create_radial(cx - 13, cy - 15, 2, cx, cy, 37);
    add_stop(b, 0, hex(0x5b4a78));
    add_stop(b, 0.5, hex(0x231a30));
    add_stop(b, 0.88, hex(0x100b17));
    add_stop(b, 1, with_alpha(purple, 1));
    cairo_set_source(cr, b);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
    // glowing slit eyes and mouth
    RGBA red = hex(0xff3b30);
    // slit draws through the captured cr, not through a parameter. That is why the glow below
    // points cr at its own context for two calls and then sets it back; if it stayed on t, the
    // rest of the face would miss the picture. dir mirrors the shape for the second eye.
    auto slit = [&](double x, double y, double dir) {
        cairo_move_to(cr, x - 11 * dir, y - 6);
        cairo_curve_to(cr, x - 2 * dir, y - 2, x + 6 * dir, y + 1, x + 10 * dir, y + 5);
        cairo_curve_to(cr, x + 2 * dir, y + 7, x - 6 * dir, y + 3, x - 11 * dir, y - 6);
        cairo_close_path(cr);
    };
    glow(img, 5, with_alpha(red, 0.9), [&](cairo_t *t) {
        cr = t;
        slit(34, 42, 1);
        slit(62, 42, -1);
        cr = img.cr();
    });
    slit(34, 42, 1);
    slit(62, 42, -1);
    set_rgba(cr, hex(0xffd0a0));
    cairo_fill(cr);
    // jagged mouth
    cairo_move_to(cr, 30, 62);
    // The corners step by 4.5 px from x = 30 to 66 and alternate between y = 62 and 68, with the
    // middle one at 63. The curve after the loop returns along the lower lip to the start.
    for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, 30 + i * 4.5, (i % 2) ? 68 : 62 + (i == 4 ? 1 : 0));
    cairo_curve_to(cr, 60, 74, 36, 74, 30, 62);
    cairo_close_path(cr);
    set_rgba(cr, hex(0xc0141c));
    cairo_fill_preserve(cr);
    ink_stroke(cr, 1.5, {0, 0, 0, 1});
    gloss(cr, cx, cy, 37, 0.35);
    return img;
}

void flame_tongue(cairo_t *cr, double x, double base_y, double w, double h, double bend)
{
    // The tip lands at (x + bend, base_y - h) while the foot stays w wide at base_y, so bend leans
    // the flame without moving its root.
    cairo_move_to(cr, x - w / 2, base_y);
    cairo_curve_to(cr, x - w / 2, base_y - h * 0.5, x + bend - w * 0.2, base_y - h * 0.7, x + bend, base_y - h);
    cairo_curve_to(cr, x + bend * 0.3 + w * 0.2, base_y - h * 0.65, x + w / 2, base_y - h * 0.4, x + w / 2, base_y);
    cairo_close_path(cr);
}

Image enemy_comet()
{ // type 5: an ice comet that falls fast, stretched by its speed
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(5);
    double cx = 50, cy = 57, r = 41;
    // crest of flame streaming up behind it
    struct T {
        double x, w, h, bend;
    } tongues[] = {{30, 20, 40, -4}, {70, 20, 42, 5}, {41, 22, 52, -2}, {59, 22, 50, 3}, {50, 24, 56, 0}};
    // The list runs from the outer tongues to the tall middle one, so later flames overlap those
    // beside them. Each gets a gradient over its own height, which keeps the white at its tip. The
    // feet at cy - 10 are hidden by the orb that follows.
    for (auto &t : tongues) {
        flame_tongue(cr, t.x, cy - 10, t.w, t.h, t.bend);
        cairo_pattern_t *p = cairo_pattern_create_linear(0, cy - 10 - t.h, 0, cy - 10);
        add_stop(p, 0, hex(0xffffff));
        add_stop(p, 0.45, hex(0xa8e4ff));
        add_stop(p, 1, hex(0x3a7cff));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        ink_stroke(cr, 2.4);
    }
    orb_shade(cr, cx, cy, r, c);
    // speed streaks across the upper body
    for (int i = 0; i < 3; ++i) {
        double x = 34 + i * 16;
        cairo_move_to(cr, x, cy - r + 8 + std::abs(i - 1) * 4);
        cairo_line_to(cr, x, cy - r + 18 + std::abs(i - 1) * 4);
        ink_stroke(cr, 3, with_alpha(lighter(c, 0.6), 0.8));
    }
    // determined eyes, looking down where it is going
    eye(cr, 36, cy + 2, 10.5, 0.1, 0.8, 0.3, darker(c, 0.15));
    eye(cr, 64, cy + 2, 10.5, -0.1, 0.8, 0.3, darker(c, 0.15));
    brow(cr, 26, cy - 10, 44, cy - 4, 3.8);
    brow(cr, 74, cy - 10, 56, cy - 4, 3.8);
    cairo_move_to(cr, 42, cy + 22);
    cairo_curve_to(cr, 46, cy + 19, 54, cy + 19, 58, cy + 22);
    ink_stroke(cr, 3);
    gloss(cr, cx, cy, r, 0.75);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, 3.2);
    return img;
}

void wing_path(cairo_t *cr, double side)
{
    // side is 1 or -1 and mirrors the x values about 50. The coordinates are absolute, for a 100
    // px picture, so dead_body has to move the origin to the centre before it can tilt and squash
    // a wing.
    double x0 = 50 + side * 24;
    cairo_move_to(cr, x0, 36);
    cairo_curve_to(cr, 50 + side * 36, 20, 50 + side * 44, 18, 50 + side * 48.5, 24);
    cairo_line_to(cr, 50 + side * 47, 50);
    cairo_curve_to(cr, 50 + side * 44, 46, 50 + side * 41, 48, 50 + side * 40, 54);
    cairo_curve_to(cr, 50 + side * 37, 50, 50 + side * 34, 51, 50 + side * 32, 58);
    cairo_curve_to(cr, 50 + side * 29, 55, 50 + side * 27, 57, x0, 60);
    cairo_close_path(cr);
}

Image enemy_drifter()
{ // type 6: wanders sideways on bat wings
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    RGBA c = enemy_colour(6);
    for (int side = -1; side <= 1; side += 2) {
        wing_path(cr, side);
        cairo_pattern_t *p = cairo_pattern_create_linear(50, 0, 50 + side * 48, 0);
        add_stop(p, 0, darker(c, 0.35));
        add_stop(p, 1, darker(c, 0.05));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        ink_stroke(cr, 2.6);
        // wing ribs
        for (int k = 0; k < 3; ++k) {
            double ex = 50 + side * (48 - k * 8), ey = 26 + k * 10 + (k == 2 ? 4 : 0);
            // The ribs fan out from one point 26 px beside and 14 px above the body's centre,
            // where the 34 px orb drawn later hides their start.
            cairo_move_to(cr, 50 + side * 26, 38);
            cairo_line_to(cr, ex, ey + (k ? 20 : 0));
            ink_stroke(cr, 1.6, with_alpha(darker(c, 0.6), 0.9));
        }
    }
    double cx = 50, cy = 52, r = 34;
    // little horns
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 12, cy - r + 6);
        cairo_curve_to(cr, cx + side * 14, cy - r - 4, cx + side * 18, cy - r - 10, cx + side * 22, cy - r - 12);
        cairo_curve_to(cr, cx + side * 22, cy - r - 4, cx + side * 22, cy - r + 2, cx + side * 20, cy - r + 10);
        cairo_close_path(cr);
        set_rgba(cr, hex(0xf2d8ff));
        cairo_fill_preserve(cr);
        ink_stroke(cr, 2.2);
    }
    orb_shade(cr, cx, cy, r, c);
    // sleepy eyes glancing sideways
    eye(cr, 38, cy - 2, 10, 0.85, 0.1, 0.45, darker(c, 0.1));
    eye(cr, 62, cy - 2, 10, 0.85, 0.1, 0.45, darker(c, 0.1));
    cairo_move_to(cr, 42, cy + 16);
    cairo_curve_to(cr, 47, cy + 20, 53, cy + 20, 60, cy + 14);
    ink_stroke(cr, 2.8);
    // fang
    cairo_move_to(cr, 52, cy + 18.5);
    cairo_line_to(cr, 54.5, cy + 24);
    cairo_line_to(cr, 56.5, cy + 17.5);
    set_rgba(cr, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    ink_stroke(cr, 1.2);
    gloss(cr, cx, cy, r, 0.8);
    circle_path(cr, cx, cy, r);
    ink_stroke(cr, 3.0);
    return img;
}

// The boss: a brood mother whose membrane breathes; small skitters ride
// inside it and are shed when it is hit.
void boss_frame(cairo_t *cr, double ox, double oy, int k, bool dead)
{
    // k is the frame in a loop of 12. What moves here depends on whole turns of kTau * t, so frame
    // 12 would equal frame 0 and the loop has no jump; a new motion needs a whole factor too. ox
    // and oy are the frame's top left corner. With dead set, k has no effect.
    double t = k / 12.0;
    double cx = ox + 60, cy = oy + 60;
    double pulse = dead ? 0 : std::sin(kTau * t);
    double r = dead ? 50 : 49.5 + 2.4 * pulse;
    RGBA c = enemy_colour(7);
    if (dead)
        c = darker(c, 0.3);
    // The factors of a are whole numbers, so the radius at a full turn matches that at 0 and the
    // outline closes without a step. Alive, two waves run round in opposite directions and add at
    // most 2.6 px; on top of the largest r, 51.9, that gives 54.5 px of the 60 in the frame.
    auto edge = [&](double a) {
        if (dead)
            return r * (1 + 0.07 * std::sin(5 * a + 1.3) + 0.05 * std::sin(11 * a));
        return r + 1.8 * std::sin(9 * a + kTau * t) + 0.8 * std::sin(4 * a - kTau * t);
    };
    // Traces the wobbling edge on the given context, shrunk by scale and flattened by sy. The
    // shell, the inner chamber and the clip for the gloss all use it, so they breathe together.
    auto membrane = [&](cairo_t *c2, double scale, double sy) {
        cairo_new_sub_path(c2);
        const int n = 96;
        for (int i = 0; i <= n; ++i) {
            double a = kTau * i / n;
            double rr = edge(a) * scale;
            double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr * sy;
            if (i == 0)
                cairo_move_to(c2, x, y);
            else
                cairo_line_to(c2, x, y);
        }
        cairo_close_path(c2);
    };
    double sy = dead ? 0.78 : 1.0;
    if (!dead) {
        // cilia rowing around the rim, a wave running once round per loop
        for (int i = 0; i < 22; ++i) {
            double a = kTau * i / 22 + 0.07;
            double rr = edge(a);
            double wave = std::sin(kTau * t * 2 + i * 1.7);
            double len = 3.2 + 1.0 * wave;
            // A cilium starts 2 px inside the rim, where the membrane painted next hides its root.
            // The strokes of 5.2 and 2.6 px leave an ink border of 1.3 px on each side.
            double bx = cx + std::cos(a) * (rr - 2), by = cy + std::sin(a) * (rr - 2);
            double tx = cx + std::cos(a + 0.05 * wave) * (rr + len), ty = cy + std::sin(a + 0.05 * wave) * (rr + len);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, tx, ty);
            ink_stroke(cr, 5.2);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, tx, ty);
            ink_stroke(cr, 2.6, lighter(c, 0.25));
        }
    }
    // outer membrane
    membrane(cr, 1, sy);
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - 20, cy - 24, 4, cx, cy, r + 4);
    add_stop(p, 0, lighter(c, 0.6));
    add_stop(p, 0.45, c);
    add_stop(p, 0.85, darker(c, 0.35));
    add_stop(p, 1, darker(c, 0.55));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 3.6);
    // inner chamber, darker, where the brood rides
    membrane(cr, 0.72, sy);
    cairo_pattern_t *q = cairo_pattern_create_radial(cx, cy + 6, 4, cx, cy, r * 0.72);
    add_stop(q, 0, with_alpha(darker(c, 0.55), 0.85));
    add_stop(q, 1, with_alpha(darker(c, 0.25), 0.6));
    cairo_set_source(cr, q);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(q);
    ink_stroke(cr, 1.8, with_alpha(pal::ink, 0.6));
    RGBA brood = enemy_colour(1);
    if (!dead) {
        // three embryos circling once per loop
        for (int i = 0; i < 3; ++i) {
            double a = kTau * (t + i / 3.0) + 0.4;
            double ex = cx + std::cos(a) * 24, ey = cy + 4 + std::sin(a) * 20;
            orb_shade(cr, ex, ey, 8, brood);
            circle_path(cr, ex, ey, 8);
            ink_stroke(cr, 1.6);
            circle_path(cr, ex + std::cos(a) * 1.5, ey + 1, 3);
            set_rgba(cr, {1, 1, 1, 0.95});
            cairo_fill(cr);
            circle_path(cr, ex + std::cos(a) * 2.2, ey + 1.5, 1.4);
            set_rgba(cr, pal::ink);
            cairo_fill(cr);
        }
        // the great eye above them, watching the cannon
        double look = std::sin(kTau * t) * 0.5;
        // The lid runs against the pulse: 0.18 when the body is widest and 0.30 when it is
        // smallest, so the eye narrows as the membrane draws in.
        double lidc = 0.18 + 0.12 * (1 - pulse) * 0.5;
        eye(cr, cx, cy - 18, 17, look, 0.55, lidc, darker(c, 0.15), hex(0x9a1d5a));
    } else {
        x_eye(cr, cx, cy - 12, 10, 4.5);
        for (int i = 0; i < 3; ++i) {
            double a = 0.8 + i * 2.1;
            double ex = cx + std::cos(a) * 24, ey = cy + 8 + std::sin(a) * 14;
            orb_shade(cr, ex, ey, 7, darker(brood, 0.3));
            circle_path(cr, ex, ey, 7);
            ink_stroke(cr, 1.5);
            x_eye(cr, ex, ey, 2.5, 1.4);
        }
    }
    // gloss on the membrane
    cairo_save(cr);
    // gloss is placed by r alone and knows nothing of the wobble or the flattening, so the clip
    // keeps it within the real outline.
    membrane(cr, 1, sy);
    cairo_clip(cr);
    gloss(cr, cx, cy, r, dead ? 0.35 : 0.6);
    cairo_restore(cr);
}

Image enemy_boss()
{
    Image img(120, 1440, true);
    for (int k = 0; k < 12; ++k) {
        cairo_t *cr = img.cr();
        // Twelve frames of 120 px are stacked from top to bottom. The clip keeps one frame's
        // strokes out of its neighbours, where they would flicker during playback. The same 120 is
        // passed to rim_outline in add_sprites and must change with it.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 120 * k, 120, 120);
        cairo_clip(cr);
        boss_frame(cr, 0, 120 * k, k, false);
        cairo_restore(cr);
    }
    return img;
}

// ------------------------------------------------------------------ splatters and bodies

RGBA goo_colour(int type)
{
    // Types 4 and 5 are nearly black and nearly white, so their goo gets colours of its own
    // instead of a darkened body colour. The boss has no case because dead_boss asks for the goo
    // of type 1.
    switch (type) {
    case 4:
        return hex(0x241a33);
    case 5:
        return hex(0x7d93b8); // icy slush
    default:
        return darker(enemy_colour(type), 0.12);
    }
}

void splat_shape(Image &img, double cx, double cy, double rad, RGBA c, Rng &rng, double alpha)
{
    cairo_t *cr = img.cr();
    // Drops, streaks and blot are drawn opaque into a group, which is painted once with alpha at
    // the end. With alpha on the single shapes, their overlaps would show as denser patches.
    cairo_push_group(cr);
    // droplets thrown out around the blot
    int drops = 12 + rng.below(6);
    for (int i = 0; i < drops; ++i) {
        double a = rng.range(0, kTau);
        double d = rad * rng.range(1.0, 1.55);
        // Sizes are written for a blot of radius 34 and scaled by rad / 34: at rad = 17 a 4 px
        // drop becomes 2 px.
        double s = rng.range(2.0, 5.5) * rad / 34;
        goo_drop(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, s * rng.range(1.0, 2.2), s, a, c);
    }
    // streaks connecting some droplets
    for (int i = 0; i < 6; ++i) {
        double a = rng.range(0, kTau);
        double d0 = rad * 0.6, d1 = rad * rng.range(1.05, 1.35);
        cairo_move_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
        cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
        set_rgba(cr, c);
        cairo_set_line_width(cr, rng.range(3, 6) * rad / 34);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    blob_path(cr, cx, cy, rad, rad * 0.92, 11, 0.28, rng);
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.3, 1, cx, cy, rad * 1.2);
    add_stop(p, 0, lighter(c, 0.25));
    add_stop(p, 0.55, c);
    add_stop(p, 1, darker(c, 0.35));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_rgba(cr, with_alpha(darker(c, 0.55), 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // wet highlights
    for (int i = 0; i < 4; ++i) {
        // 3.4 to 4.6 rad is the upper left of the blot, the side the light comes from.
        double a = rng.range(3.4, 4.6), d = rad * rng.range(0.15, 0.6);
        goo_drop(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(2, 5), rng.range(1.2, 2.5), -0.6,
                 with_alpha(lighter(c, 0.7), 0.7));
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// What kills leave stays in the field for good: greyed and dark, with a
// cool cast, so that no live enemy (bright, glossy, light-rimmed) ever
// matches it, however deep the stains pile up.
void settle_stain(Image &img, double flatten = 0)
{
    // The cool cast is mixed in after deaden; the other way round, the greying would act on the
    // cast as well.
    deaden(img, 0.25, 0.55, flatten);
    const RGBA night = hex(0x1c2444);
    const double cast = 0.15, toward[3] = {night.r, night.g, night.b};
    // The night colour is scaled by the pixel's alpha before mixing, so no channel can rise above
    // alpha, as premultiplied pixels require, and clear pixels stay clear. Alpha itself is copied
    // unchanged. In an opaque pixel a red of 255 becomes 255 * 0.85 + 28 * 0.15, about 221.
    for (int y = 0; y < img.h(); ++y) {
        uint32_t *p = img.row(y);
        for (int x = 0; x < img.w(); ++x) {
            double a = (p[x] >> 24) / 255.0; // premultiplied: the night is too
            uint32_t out = p[x] & 0xff000000u;
            for (int k = 0; k < 3; ++k) {
                double v = ((p[x] >> (16 - 8 * k)) & 0xff) / 255.0;
                v += (toward[k] * a - v) * cast;
                out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << (16 - 8 * k);
            }
            p[x] = out;
        }
    }
    // The loop wrote straight to the pixel memory, so the image has to be marked before cairo uses
    // it again.
    img.mark_dirty();
}

Image splatter(int type)
{
    Image img(100, 100, true);
    // The type is part of the seed name, so each kind gets its own blot. settle_stain comes last
    // because it rewrites finished pixels.
    Rng rng("splatter" + std::to_string(type));
    splat_shape(img, 50, 50, 31, goo_colour(type), rng, type == 4 ? 0.95 : 0.9);
    settle_stain(img);
    return img;
}

// The flattened body lying on its goo: darker, eyes crossed out.
Image dead_body(int type)
{
    // Types 1 and 3 return from the switch with bodies of their own; the others share the
    // flattened body further down, with wings added for 6 and a helmet for 2. The goo is painted
    // first so that the body lies on it. The greying is left to the dead lambda in add_sprites.
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    Rng rng("dead" + std::to_string(type));
    RGBA c = enemy_colour(type);
    RGBA goo = goo_colour(type);
    splat_shape(img, 50, 52, 30, goo, rng, 0.8);
    RGBA body = darker(c, 0.28);
    double cx = 50, cy = 50;
    switch (type) {
    case 1: { // popped bubble: torn shell pieces around an empty middle
        for (int i = 0; i < 5; ++i) {
            // Pieces are laid out 1.257 rad apart, and one ends at most 0.3 + 0.9 = 1.2 rad into
            // its share, so they cannot overlap. The inner arc runs back with 0.1 rad cut from
            // both ends, which slants the torn edges; as a piece spans at least 0.6 rad, the inner
            // arc keeps a positive length.
            double a0 = i * kTau / 5 + rng.range(0, 0.3), a1 = a0 + rng.range(0.6, 0.9);
            double rr = 36 + rng.range(-3, 3);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, rr, a0, a1);
            cairo_arc_negative(cr, cx, cy, rr - 9, a1 - 0.1, a0 + 0.1);
            cairo_close_path(cr);
            set_rgba(cr, lighter(body, 0.15));
            cairo_fill_preserve(cr);
            ink_stroke(cr, 2.2);
        }
        eye(cr, cx, cy, 13, 0, 0, 0.5, darker(c, 0.4));
        x_eye(cr, cx, cy + 2, 6, 3);
        return img;
    }
    case 3: { // the lobes fall apart
        for (int k = 0; k < 4; ++k) {
            double a = M_PI / 4 + k * M_PI / 2 + rng.range(-0.15, 0.15);
            double lx = cx + std::cos(a) * 22, ly = cy + std::sin(a) * 20;
            orb_shade(cr, lx, ly, 20, body);
            circle_path(cr, lx, ly, 20);
            ink_stroke(cr, 2.6);
            x_eye(cr, lx + std::cos(a) * 5, ly + std::sin(a) * 5, 4, 2.4);
        }
        return img;
    }
    default:
        break;
    }
    if (type == 6) { // crumpled wings under the body
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            // The transform works about the picture's centre, because wing_path uses absolute
            // coordinates. The right wing turns clockwise and the left one the other way, so both
            // tips sink.
            cairo_translate(cr, 50, 50);
            cairo_rotate(cr, side * 0.35);
            cairo_scale(cr, 1, 0.8);
            cairo_translate(cr, -50, -50);
            wing_path(cr, side);
            set_rgba(cr, darker(c, 0.45));
            cairo_fill_preserve(cr);
            ink_stroke(cr, 2.4);
            cairo_restore(cr);
        }
    }
    double rx = type == 6 ? 33 : 42, ry = type == 6 ? 26 : 32;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Just the path is built in the stretched space. cairo_restore drops the scale but keeps the
    // path, so the gradient and the 3 px outline come out undistorted; stroking while scaled would
    // make the line uneven.
    cairo_scale(cr, rx / 40, ry / 40);
    blob_path(cr, 0, 0, 40, 40, 9, 0.07, rng);
    cairo_restore(cr);
    cairo_pattern_t *p = cairo_pattern_create_radial(cx - 12, cy - 12, 2, cx, cy, rx);
    add_stop(p, 0, lighter(body, 0.35));
    add_stop(p, 0.55, body);
    add_stop(p, 1, darker(body, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 3);
    // cracks
    for (int i = 0; i < 3; ++i) {
        // Cracks start at 0.95 of the body's radius. Each step goes a quarter of the remaining way
        // to the centre, plus a jitter of up to 4 px on either axis, so after three steps roughly
        // 0.75 cubed, or 0.42, of the distance is left and the crack stops short of the middle.
        double a = rng.range(0, kTau);
        double x = cx + std::cos(a) * rx * 0.95, y = cy + std::sin(a) * ry * 0.95;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 3; ++s) {
            x += (cx - x) * 0.25 + rng.range(-4, 4);
            y += (cy - y) * 0.25 + rng.range(-4, 4);
            cairo_line_to(cr, x, y);
        }
        ink_stroke(cr, 1.6, with_alpha(pal::ink, 0.8));
    }
    double ex = type == 6 ? 10 : 13;
    x_eye(cr, cx - ex, cy - 6, 5.5, 3.2);
    x_eye(cr, cx + ex, cy - 6, 5.5, 3.2);
    if (type == 2) { // the dented helmet rolled aside
        cairo_save(cr);
        cairo_translate(cr, cx + 8, cy - 20);
        cairo_rotate(cr, 0.5);
        // A straight chord closes the arc, so this helmet is a plain cap without the brow curve of
        // helmet_path.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 10, 24, M_PI + 0.3, kTau - 0.3);
        cairo_close_path(cr);
        cairo_pattern_t *m = cairo_pattern_create_linear(0, -14, 0, 6);
        add_stop(m, 0, hex(0xb9c2d2));
        add_stop(m, 1, hex(0x3b4252));
        cairo_set_source(cr, m);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(m);
        ink_stroke(cr, 2.4);
        cairo_restore(cr);
    } else {
        // tongue out
        cairo_move_to(cr, cx - 6, cy + 10);
        cairo_curve_to(cr, cx - 6, cy + 22, cx + 6, cy + 22, cx + 6, cy + 10);
        set_rgba(cr, hex(0xe0566e));
        cairo_fill_preserve(cr);
        ink_stroke(cr, 2);
        cairo_move_to(cr, cx - 12, cy + 10);
        cairo_line_to(cr, cx + 12, cy + 10);
        ink_stroke(cr, 2.6);
    }
    return img;
}

// A broken piece of the black one's shell; three of them scatter when it dies.
// Moving emitters turn it by (36 r - 110) degrees, so its leading point faces
// 110 degrees.
Image dead_void_chunk()
{
    Image img(64, 64, true);
    cairo_t *cr = img.cr();
    Rng rng("deadvoid");
    splat_shape(img, 34, 34, 17, goo_colour(4), rng, 0.85);
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    // Cairo turns clockwise for positive angles, so -20 degrees tips the upright spike to the
    // left: (0, -28) lands about 9.6 px left of and 26.3 px above the centre, which is 110 degrees
    // counted counterclockwise from the right. The goo was painted before this and is not turned.
    cairo_rotate(cr, -(110 - 90) * M_PI / 180);
    // shard: a wedge of shell with two spikes
    cairo_move_to(cr, 0, -28);
    cairo_line_to(cr, 7, -16);
    cairo_line_to(cr, 17, -18);
    cairo_line_to(cr, 15, -4);
    cairo_line_to(cr, 20, 10);
    cairo_line_to(cr, 6, 16);
    cairo_line_to(cr, -8, 18);
    cairo_line_to(cr, -18, 6);
    cairo_line_to(cr, -14, -8);
    cairo_line_to(cr, -19, -17);
    cairo_line_to(cr, -7, -15);
    cairo_close_path(cr);
    cairo_pattern_t *p = cairo_pattern_create_radial(-6, -8, 1, 0, 0, 26);
    // burnt out to ash: grey, dull and cracked, with no glow and no eye
    // left, so that it never passes for the live one (black with a light
    // rim and red eyes), which loses the game at once
    add_stop(p, 0, hex(0x8a8594));
    add_stop(p, 0.7, hex(0x5e5a66));
    add_stop(p, 1, hex(0x45424c));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 1.8, with_alpha(pal::ink, 0.8));
    // Both cracks go into one path and one stroke, so the point they share is not darkened twice
    // by the half-clear ink.
    cairo_move_to(cr, -10, -6);
    cairo_line_to(cr, -2, 0);
    cairo_line_to(cr, -5, 9);
    cairo_move_to(cr, -2, 0);
    cairo_line_to(cr, 9, -2);
    ink_stroke(cr, 1.4, with_alpha(pal::ink, 0.75));
    cairo_restore(cr);
    return img;
}

// The fast one after its last skid: flattened, with a trail of frost.
// Turned by (36 r - 110) degrees like the chunks above.
Image dead_comet()
{
    Image img(100, 100, true);
    cairo_t *cr = img.cr();
    Rng rng("deadcomet");
    RGBA c = enemy_colour(5);
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, -(110 - 90) * M_PI / 180); // leading edge toward 110 degrees
    // frosted skid behind it
    cairo_move_to(cr, -14, 8);
    cairo_curve_to(cr, -12, 30, -6, 44, 0, 48);
    cairo_curve_to(cr, 6, 44, 12, 30, 14, 8);
    cairo_close_path(cr);
    cairo_pattern_t *s = cairo_pattern_create_linear(0, 8, 0, 48);
    add_stop(s, 0, with_alpha(hex(0xb8d8ff), 0.8));
    add_stop(s, 1, with_alpha(hex(0xb8d8ff), 0.0));
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    cairo_restore(cr);
    splat_shape(img, 50, 46, 22, goo_colour(5), rng, 0.85);
    cairo_save(cr);
    cairo_translate(cr, 50, 46);
    cairo_rotate(cr, -(110 - 90) * M_PI / 180);
    cairo_scale(cr, 1, 0.72);
    blob_path(cr, 0, 0, 34, 34, 9, 0.06, rng);
    cairo_restore(cr);
    RGBA body = darker(c, 0.3);
    cairo_pattern_t *p = cairo_pattern_create_radial(40, 34, 2, 50, 46, 36);
    add_stop(p, 0, lighter(body, 0.3));
    add_stop(p, 0.6, body);
    add_stop(p, 1, darker(body, 0.5));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 3);
    x_eye(cr, 39, 42, 5, 3);
    x_eye(cr, 61, 42, 5, 3);
    cairo_move_to(cr, 42, 58);
    cairo_curve_to(cr, 46, 54, 54, 54, 58, 58);
    ink_stroke(cr, 2.6);
    return img;
}

Image dead_boss()
{
    Image img(120, 120, true);
    Rng rng("deadboss");
    // The goo is that of type 1, the same kind whose colour boss_frame uses for the brood.
    splat_shape(img, 60, 62, 40, goo_colour(1), rng, 0.8);
    boss_frame(img.cr(), 0, 0, 0, true);
    return img;
}

// ------------------------------------------------------------------ cannon

Image cannon()
{ // pointing up; the pivot is the centre of the picture
    Image img(27, 97, true);
    cairo_t *cr = img.cr();
    // The part of the picture below the hub stays empty. This puts the pivot at 48.5 of 97 px, the
    // exact centre, so turning the picture about its middle turns the barrel about its hub.
    const double cx = 13.5, py = 48.5;
    // barrel
    cairo_move_to(cr, cx - 8, py);
    cairo_line_to(cr, cx - 6.5, 10);
    cairo_line_to(cr, cx + 6.5, 10);
    cairo_line_to(cr, cx + 8, py);
    cairo_close_path(cr);
    cairo_pattern_t *b = cairo_pattern_create_linear(cx - 8, 0, cx + 8, 0);
    add_stop(b, 0, hex(0x5d6a86));
    add_stop(b, 0.3, hex(0xd8e2f2));
    add_stop(b, 0.6, hex(0x7a88a6));
    add_stop(b, 1, hex(0x2a3246));
    cairo_set_source(cr, b);
    cairo_fill_preserve(cr);
    ink_stroke(cr, 1.6);
    // cyan power line
    cairo_move_to(cr, cx, 14);
    cairo_line_to(cr, cx, py - 10);
    ink_stroke(cr, 2.6, pal::cyan);
    // barrel bands and the muzzle ring
    for (double y : {22.0, 32.0}) {
        cairo_rectangle(cr, cx - 7.6, y, 15.2, 2.2);
        set_rgba(cr, with_alpha(pal::ink, 0.55));
        cairo_fill(cr);
    }
    rounded_rect(cr, cx - 9.5, 3, 19, 9, 2.5);
    // The barrel's gradient is used again to give the ring the same sideways sheen, which is why b
    // is destroyed after this fill and not after the barrel.
    cairo_set_source(cr, b);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(b);
    ink_stroke(cr, 1.6);
    cairo_move_to(cr, cx - 9, 7.5);
    cairo_line_to(cr, cx + 9, 7.5);
    ink_stroke(cr, 1, with_alpha(pal::ink, 0.6));
    // hub
    orb(cr, cx, py, 11, hex(0x56627e), 1.8);
    circle_path(cr, cx, py, 5);
    cairo_pattern_t *g = cairo_pattern_create_radial(cx, py, 0, cx, py, 5);
    add_stop(g, 0, {1, 1, 1, 1});
    add_stop(g, 0.5, pal::cyan);
    add_stop(g, 1, darker(pal::cyan, 0.5));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    ink_stroke(cr, 1.2);
    return img;
}

Image cannon_base()
{ // centred on the pivot, standing on the ground line
    Image img(81, 61, true);
    cairo_t *cr = img.cr();
    // The centre of this picture stands for the same pivot as in cannon, so both can be placed at
    // one point.
    const double cx = 40.5, py = 30.5;
    // platform sinking into the ground strip
    cairo_move_to(cr, cx - 38, 60);
    cairo_line_to(cr, cx - 30, py + 6);
    cairo_line_to(cr, cx + 30, py + 6);
    cairo_line_to(cr, cx + 38, 60);
    cairo_close_path(cr);
    cairo_pattern_t *p = cairo_pattern_create_linear(0, py + 6, 0, 60);
    add_stop(p, 0, hex(0x4b5670));
    add_stop(p, 1, hex(0x1a2030));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 2);
    // cyan lights along the platform
    for (int i = -2; i <= 2; ++i) {
        circle_path(cr, cx + i * 11, py + 16, 2.2);
        set_rgba(cr, pal::cyan);
        cairo_fill(cr);
    }
    // dome
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, py + 8, 27, M_PI, kTau);
    cairo_close_path(cr);
    cairo_pattern_t *d = cairo_pattern_create_radial(cx - 10, py - 8, 2, cx, py + 8, 28);
    add_stop(d, 0, hex(0xc9d4e8));
    add_stop(d, 0.4, hex(0x6a7894));
    add_stop(d, 1, hex(0x262e42));
    cairo_set_source(cr, d);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(d);
    ink_stroke(cr, 2.2);
    // glowing ring around the turret opening
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, py, 15, 0, kTau);
    ink_stroke(cr, 3, with_alpha(pal::cyan, 0.9));
    // The 3 px ring of radius 15 begins at 13.5 px, just where the dark opening ends, so the two
    // meet without a gap.
    circle_path(cr, cx, py, 13.5);
    set_rgba(cr, hex(0x141a28));
    cairo_fill(cr);
    return img;
}

// Muzzle flash stages, pointing up: the burst, the full tongue, the smoke.
Image flame(int stage)
{
    Image img(21, 33, true);
    cairo_t *cr = img.cr();
    const double cx = 10.5;
    // Any stage other than 0 and 1 draws the smoke. The stages share one canvas size, so they can
    // replace each other in the same place.
    if (stage == 0) {
        glow(img, 4, {1, 0.85, 0.4, 0.9}, [&](cairo_t *t) { spiky_path(t, cx, 19, 3, 9, 5, -M_PI / 2 + 0.15); });
        spiky_path(cr, cx, 19, 2.5, 8, 5, -M_PI / 2 + 0.15);
        set_rgba(cr, {1, 1, 0.9, 1});
        cairo_fill(cr);
    } else if (stage == 1) {
        // s narrows the flame and lowers its tip by (1 - s) * 8, so the white core at s = 0.5 ends
        // 4 px below the tip of the outer flame.
        auto tongue = [&](cairo_t *t, double s) {
            cairo_move_to(t, cx - 6 * s, 31);
            cairo_curve_to(t, cx - 9 * s, 20, cx - 4 * s, 10, cx + 1.5, 1 + (1 - s) * 8);
            cairo_curve_to(t, cx + 2 * s, 9, cx + 8 * s, 18, cx + 5 * s, 31);
            cairo_close_path(t);
        };
        glow(img, 4, {1, 0.55, 0.15, 0.8}, [&](cairo_t *t) { tongue(t, 1.0); });
        tongue(cr, 1.0);
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 1, 0, 31);
        add_stop(p, 0, {1, 0.45, 0.1, 0.2});
        add_stop(p, 0.4, {1, 0.65, 0.15, 1});
        add_stop(p, 1, {1, 0.95, 0.6, 1});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        tongue(cr, 0.5);
        set_rgba(cr, {1, 1, 0.92, 0.95});
        cairo_fill(cr);
    } else {
        Rng rng("smoke");
        for (int i = 0; i < 5; ++i) {
            // The puffs climb from y = 26 to 5.2 while they grow from 4.5 to 6.5 px. i - 2 leans
            // the column to the right as it rises, and the jitter of up to 4 px breaks the
            // straight line.
            double x = cx + rng.range(-4, 4) + (i - 2), y = 26 - i * 5.2;
            double r = 4.5 + i * 0.5;
            cairo_pattern_t *p = cairo_pattern_create_radial(x, y, 0, x, y, r);
            RGBA col = mix({1, 0.6, 0.2, 0.75}, {0.55, 0.55, 0.6, 0.45}, i / 4.0);
            add_stop(p, 0, col);
            add_stop(p, 1, with_alpha(col, 0));
            circle_path(cr, x, y, r);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    return img;
}

Image bullet(bool critical)
{
    int w = critical ? 11 : 7, h = critical ? 23 : 19;
    Image img(w, h, true);
    cairo_t *cr = img.cr();
    double cx = w / 2.0;
    RGBA c = critical ? pal::crit : hex(0xffd23a);
    // s widens the slug and also lengthens it a little: the nose lies at 1.5 for s = 1 and at 0.9
    // for s = 1.3. The critical canvas is 4 px larger each way to make room for the wider shape
    // and glow.
    auto slug = [&](cairo_t *t, double s) {
        cairo_move_to(t, cx, 1.5 + (1 - s) * 2);
        cairo_curve_to(t, cx + 2.6 * s, 4, cx + 2.2 * s, h * 0.7, cx, h - 1.5);
        cairo_curve_to(t, cx - 2.2 * s, h * 0.7, cx - 2.6 * s, 4, cx, 1.5 + (1 - s) * 2);
        cairo_close_path(t);
    };
    glow(img, critical ? 4 : 3, with_alpha(c, 0.9), [&](cairo_t *t) { slug(t, critical ? 1.3 : 1.0); });
    slug(cr, critical ? 1.3 : 1.0);
    cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 0, h);
    add_stop(p, 0, {1, 1, 1, 1});
    add_stop(p, 0.45, lighter(c, 0.4));
    add_stop(p, 1, with_alpha(c, 0.3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return img;
}

// ------------------------------------------------------------------ sights and effects

Image game_cursor()
{
    Image img(17, 17, true);
    cairo_t *cr = img.cr();
    const double c = 8.5;
    // The cross is drawn twice: 3.4 px of ink under 1.4 px of white leaves a dark border of 1 px
    // on each side, so it shows on light and dark ground. The gap from 6 to 11 keeps the middle
    // open for the dot.
    auto cross = [&](double w, RGBA col) {
        cairo_move_to(cr, c, 1.5);
        cairo_line_to(cr, c, 6);
        cairo_move_to(cr, c, 11);
        cairo_line_to(cr, c, 15.5);
        cairo_move_to(cr, 1.5, c);
        cairo_line_to(cr, 6, c);
        cairo_move_to(cr, 11, c);
        cairo_line_to(cr, 15.5, c);
        ink_stroke(cr, w, col);
    };
    cross(3.4, with_alpha(pal::ink, 0.9));
    cross(1.4, {1, 1, 1, 1});
    circle_path(cr, c, c, 1.6);
    set_rgba(cr, pal::cyan);
    cairo_fill_preserve(cr);
    ink_stroke(cr, 0.8, pal::ink);
    return img;
}

Image menu_cursor()
{ // its hotspot is the tip at (1, 1)
    Image img(20, 26, true);
    cairo_t *cr = img.cr();
    // A coordinate of 1.5 is the middle of pixel 1, so the drawn tip agrees with the hotspot.
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 1.5, 21);
    cairo_line_to(cr, 6.5, 16.5);
    cairo_line_to(cr, 10, 24);
    cairo_line_to(cr, 13.5, 22.5);
    cairo_line_to(cr, 10, 15);
    cairo_line_to(cr, 16.5, 15);
    cairo_close_path(cr);
    cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 12, 22);
    add_stop(p, 0, {1, 1, 1, 1});
    add_stop(p, 1, lighter(pal::cyan, 0.2));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink_stroke(cr, 1.6);
    return img;
}

// The critical sight: four brackets close in (frames 0-3), then pulse and turn
// (frames 4-7).
Image crit_crosshair()
{
    Image img(20, 160, true);
    cairo_t *cr = img.cr();
    for (int f = 0; f < 8; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 20 * f, 20, 20);
        cairo_clip(cr);
        cairo_translate(cr, 10, 20 * f + 10);
        double dist, rot, alpha;
        // every bracket, outline included, stays a pixel inside its frame
        if (f < 4) {
            // The brackets move in from 7.2 to 4.65 px while alpha climbs from 0.55 to 1. The
            // later frames turn by 22.5 degrees each; one more step would complete a quarter turn,
            // which looks the same for four equal brackets, so frames 4 to 7 can repeat without a
            // jump.
            dist = 7.2 - f * 0.85;
            rot = 0;
            alpha = 0.55 + f * 0.15;
        } else {
            int k = f - 4;
            // At 5 px a bracket's corner lies 7.1 px from the centre and the outline adds 1.7, so
            // it ends at 8.8 px at any rotation, within the 9 px limit. In frame 0 the sum is 7.2
            // + 1.7 = 8.9. Larger values would be cut off by the clip.
            dist = 4.4 + (k % 2 ? 0.6 : 0);
            rot = k * M_PI / 8;
            alpha = 1;
        }
        cairo_rotate(cr, rot);
        for (int q = 0; q < 4; ++q) {
            cairo_save(cr);
            cairo_rotate(cr, q * M_PI / 2);
            cairo_move_to(cr, dist, dist - 3.5);
            cairo_line_to(cr, dist, dist);
            cairo_line_to(cr, dist - 3.5, dist);
            ink_stroke(cr, 3.4, with_alpha(pal::ink, 0.8 * alpha));
            cairo_move_to(cr, dist, dist - 3.5);
            cairo_line_to(cr, dist, dist);
            cairo_line_to(cr, dist - 3.5, dist);
            ink_stroke(cr, 1.6, with_alpha(lighter(pal::crit, 0.2), alpha));
            cairo_restore(cr);
        }
        if (f >= 3) {
            // The dot grows in frames 5 and 7, the same ones in which the brackets stand farther
            // out.
            circle_path(cr, 0, 0, f >= 4 && (f % 2) ? 1.9 : 1.4);
            set_rgba(cr, {1, 1, 1, 1});
            cairo_fill_preserve(cr);
            ink_stroke(cr, 0.8, pal::crit);
        }
        cairo_restore(cr);
    }
    return img;
}

Image impact_marker(bool critical)
{
    Image img(31, 31, true);
    cairo_t *cr = img.cr();
    RGBA c = critical ? pal::crit : hex(0xffd23a);
    const double m = 15.5;
    glow(img, 3, with_alpha(c, 0.7), [&](cairo_t *t) {
        // The circles run in opposite directions, so under cairo's default winding rule a fill
        // leaves the middle open. The result is a ring from 8 to 11 px, centred on the 9.5 px line
        // stroked below.
        cairo_new_sub_path(t);
        cairo_arc(t, m, m, 11, 0, kTau);
        cairo_new_sub_path(t);
        cairo_arc_negative(t, m, m, 8, kTau, 0);
    });
    circle_path(cr, m, m, 9.5);
    ink_stroke(cr, 2.4, c);
    for (int q = 0; q < 4; ++q) {
        // Critical hits get diagonal ticks instead of upright ones, so the two markers differ in
        // shape as well as in colour.
        double a = q * M_PI / 2 + (critical ? M_PI / 4 : 0);
        cairo_move_to(cr, m + std::cos(a) * 6, m + std::sin(a) * 6);
        cairo_line_to(cr, m + std::cos(a) * 13.5, m + std::sin(a) * 13.5);
        ink_stroke(cr, 2, lighter(c, 0.5));
    }
    circle_path(cr, m, m, 1.8);
    set_rgba(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    return img;
}

Image particle_dot()
{ // aim sparks
    Image img(7, 7, true);
    cairo_t *cr = img.cr();
    // The gradient reaches zero alpha at 3.5 px, the edge of the picture, so painting without a
    // path leaves the corners clear.
    cairo_pattern_t *p = cairo_pattern_create_radial(3.5, 3.5, 0, 3.5, 3.5, 3.5);
    add_stop(p, 0, {1, 1, 1, 1});
    add_stop(p, 0.4, with_alpha(lighter(pal::cyan, 0.4), 0.95));
    add_stop(p, 1, with_alpha(pal::cyan, 0));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return img;
}

Image particle_star()
{ // level-up sparks
    Image img(13, 13, true);
    cairo_t *cr = img.cr();
    glow(img, 3, with_alpha(pal::amber, 0.9), [&](cairo_t *t) { circle_path(t, 6.5, 6.5, 3); });
    spiky_path(cr, 6.5, 6.5, 1.4, 6.3, 4, -M_PI / 2);
    set_rgba(cr, hex(0xfff1b0));
    cairo_fill(cr);
    circle_path(cr, 6.5, 6.5, 1.6);
    set_rgba(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    return img;
}

Image particle_trail()
{ // critical trail: three shrinking sparks, then the soot left behind
    Image img(5, 20, true);
    cairo_t *cr = img.cr();
    // The picture holds four cells of 5 by 5 px, one below another. No radius exceeds 2.5, half a
    // cell, so the cells need no clip to stay apart.
    const double radii[3] = {2.5, 1.9, 1.3};
    for (int f = 0; f < 3; ++f) {
        double cy = 5 * f + 2.5;
        cairo_pattern_t *p = cairo_pattern_create_radial(2.5, cy, 0, 2.5, cy, radii[f]);
        add_stop(p, 0, {1, 1, 1, 1});
        add_stop(p, 0.5, lighter(pal::crit, 0.3));
        add_stop(p, 1, with_alpha(pal::crit, 0.2));
        circle_path(cr, 2.5, cy, radii[f]);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_pattern_t *p = cairo_pattern_create_radial(2.5, 17.5, 0, 2.5, 17.5, 2.5);
    // soot, not a spark: it stays in the field and sinks into it
    add_stop(p, 0, with_alpha(hex(0x2a2430), 0.55));
    add_stop(p, 0.6, with_alpha(hex(0x1c1824), 0.35));
    add_stop(p, 1, with_alpha(hex(0x141019), 0));
    circle_path(cr, 2.5, 17.5, 2.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return img;
}

} // namespace

RGBA enemy_colour(int type)
{
    // Types count from 0 while the picture names in add_sprites count from 1, so type 2 is
    // enemy3.png. Goo, bodies and the boss's brood take their tint from here too, so a changed
    // colour reaches them as well. Any value without a case, not just 7, gets the boss's teal.
    switch (type) {
    case 0:
        return hex(0x5fd243); // lime green
    case 1:
        return hex(0x3fc2ff); // sky cyan
    case 2:
        return hex(0xd8383c); // crimson
    case 3:
        return hex(0xffcc2e); // yellow
    case 4:
        return hex(0x1a1424); // black
    case 5:
        return hex(0xdde8ff); // frost white
    case 6:
        return hex(0xb35cf0); // violet
    default:
        return hex(0x2fd0d8); // the boss: teal, kin of the skitters it sheds
    }
}

constexpr RGBA kRimLight = {0.9, 0.97, 1.0, 0.92};

void add_sprites(Registry &r)
{
    auto &m = r.images;
    // Live enemies fall through splatter painted in their own colours: a
    // light rim around the ink outline keeps every one readable over it.
    Image (*const live[8])() = {enemy_drone, enemy_skitter, enemy_brute,   enemy_splitter,
                                enemy_void,  enemy_comet,   enemy_drifter, enemy_boss};
    // The table is in type order, so picture n is painted by entry n - 1. make is copied into the
    // lambda because live is gone once this function returns, and painting waits until the lambda
    // is called. The boss alone has stacked frames and passes its frame height, 120, to
    // rim_outline; the others pass 0.
    for (int n = 1; n <= 8; ++n) {
        m["images/enemy" + std::to_string(n) + ".png"] = [n, make = live[n - 1]] {
            Image img = make();
            rim_outline(img, kRimLight, 2.2, n == 8 ? 120 : 0);
            return img;
        };
    }
    for (int n = 1; n <= 7; ++n)
        m["images/enemysplatter" + std::to_string(n) + ".png"] = [n] { return splatter(n - 1); };
    // The bodies are painted into the playfield among the living: dark,
    // grey and flat like the stains, they read as dead at a glance.
    auto dead = [](Image img) {
        // The bodies are flattened by 0.6, where splatter leaves that argument at 0.
        settle_stain(img, 0.6);
        return img;
    };
    // Pictures 5, 6 and 8 are not in the list because the void, the comet and the boss have
    // painters of their own below.
    for (int n : {1, 2, 3, 4, 7})
        m["images/deadenemy" + std::to_string(n) + ".png"] = [n, dead] { return dead(dead_body(n - 1)); };
    m["images/deadenemy5.png"] = [dead] { return dead(dead_void_chunk()); };
    m["images/deadenemy6.png"] = [dead] { return dead(dead_comet()); };
    m["images/deadenemy8.png"] = [dead] { return dead(dead_boss()); };
    m["images/cannon.png"] = cannon;
    m["images/cannonbase.png"] = cannon_base;
    for (int f = 0; f < 3; ++f)
        m["images/flame" + std::to_string(f + 1) + ".png"] = [f] { return flame(f); };
    m["images/bullet.png"] = [] { return bullet(false); };
    m["images/bulletcrit.png"] = [] { return bullet(true); };
    m["images/gamecursor.png"] = game_cursor;
    m["images/menucursor.png"] = menu_cursor;
    m["images/critcrosshair.png"] = crit_crosshair;
    m["images/yelloweffect.png"] = [] { return impact_marker(false); };
    m["images/redeffect.png"] = [] { return impact_marker(true); };
    m["images/particle1.png"] = particle_dot;
    m["images/particle2.png"] = particle_star;
    m["images/particle3.png"] = particle_trail;
}

} // namespace assetgen
