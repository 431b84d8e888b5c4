/*
 * Draws the shared pieces of the interface pictures with cairo and reworks finished sprites pixel
 * by pixel. The drawing functions put their shapes over what the image already holds, so the order
 * of the calls is the order of the layers: steel_plate covers the whole image and has to come
 * before anything laid on it. The random backgrounds each seed a generator of their own, so they
 * share no random state. rim_outline and deaden change premultiplied 32-bit rows in place and
 * finish with mark_dirty.
 */
#include "parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "generators.h"

namespace assetgen
{

namespace
{
constexpr double kTau = 2 * M_PI;
}

void nebula(Image &img, const std::string &seed, double strength)
{
    cairo_t *cr = img.cr();
    Rng rng("nebula-" + seed);
    const RGBA tints[3] = {hex(0xb03cff), hex(0x2fa8ff), hex(0xff4f9a)};
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(0, img.w()), y = rng.range(0, img.h() * 0.85);
        double r = rng.range(0.18, 0.45) * std::max(img.w(), img.h());
        RGBA c = tints[rng.below(3)];
        cairo_pattern_t *p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        add_stop(p, 0, with_alpha(c, strength * rng.range(0.6, 1.2)));
        add_stop(p, 1, with_alpha(c, 0));
        cairo_set_source(cr, p);
        // Gradients pad by default, so beyond r the transparent end stop carries on and a full
        // paint leaves those pixels as they were.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
}

void stars(Image &img, const std::string &seed, int count, double x0, double y0, double w, double h)
{
    cairo_t *cr = img.cr();
    Rng rng("stars-" + seed);
    for (int i = 0; i < count; ++i) {
        // The second factor pulls stars toward the top: with h = 100, draws of 80 and 0.5 put the
        // star 40 below y0.
        double x = x0 + rng.range(0, w), y = y0 + rng.range(0, h) * rng.range(0.3, 1.0);
        double b = rng.uniform();
        double r = b > 0.96 ? 1.3 : b > 0.8 ? 0.9 : 0.6;
        RGBA c = mix({0.75, 0.85, 1, 1}, {1, 0.9, 0.8, 1}, rng.uniform());
        c.a = 0.25 + 0.7 * b * (1 - 0.5 * y / (y0 + h));
        cairo_arc(cr, x, y, r, 0, kTau);
        set_rgba(cr, c);
        cairo_fill(cr);
        if (b > 0.985) { // a few bright ones with a glint
            set_rgba(cr, with_alpha(c, 0.45));
            cairo_set_line_width(cr, 0.7);
            cairo_move_to(cr, x - 4, y);
            cairo_line_to(cr, x + 4, y);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x, y + 4);
            cairo_stroke(cr);
        }
    }
}

void steel_plate(Image &img, const std::string &seed)
{
    cairo_t *cr = img.cr();
    cairo_pattern_t *g = cairo_pattern_create_linear(0, 0, img.w(), img.h());
    add_stop(g, 0, hex(0x1f2740));
    add_stop(g, 0.5, hex(0x151b2e));
    add_stop(g, 1, hex(0x0e1222));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // brushed streaks
    Rng rng("brush-" + seed);
    for (int i = 0; i < 260; ++i) {
        double y = rng.range(0, img.h()), x = rng.range(-20, img.w()), len = rng.range(10, 60);
        // The floor puts the streak on exactly one pixel row; a fractional y would smear it over
        // two rows at part strength.
        cairo_rectangle(cr, x, std::floor(y), len, 1);
        set_rgba(cr, rng.uniform() < 0.5 ? RGBA{1, 1, 1, 0.025} : RGBA{0, 0, 0, 0.06});
        cairo_fill(cr);
    }
    // a soft sheen from the upper left
    cairo_pattern_t *s = cairo_pattern_create_radial(0, 0, 0, 0, 0, img.h() * 0.8);
    add_stop(s, 0, {0.6, 0.75, 1, 0.08});
    add_stop(s, 1, {0.6, 0.75, 1, 0});
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
}

// The bar has fixed offsets from y: it runs from y + 6 to y + 32, so the text's y + 19 is its
// middle.
void header_strip(Image &img, double x0, double y, double x1, double h, const char *text)
{
    cairo_t *cr = img.cr();
    (void)h;
    cairo_rectangle(cr, x0 + 6, y + 6, x1 - x0 - 12, 26);
    cairo_pattern_t *g = cairo_pattern_create_linear(0, y + 6, 0, y + 32);
    add_stop(g, 0, hex(0x0c1222));
    add_stop(g, 1, hex(0x141c33));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, x0 + 6, y + 31, x1 - x0 - 12, 1.5);
    set_rgba(cr, with_alpha(pal::cyan, 0.8));
    cairo_fill(cr);
    TextStyle t;
    t.font = Font::SansCond;
    t.size = 14;
    t.top = {1, 1, 1, 1};
    t.bottom = lighter(pal::cyan, 0.3);
    t.tracking = 2.5;
    t.glow = 4;
    t.glow_col = with_alpha(pal::cyan, 0.45);
    draw_text(img, text, (x0 + x1) / 2, y + 19, 1, t);
}

void socket(cairo_t *cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
    set_rgba(cr, hex(0x070a12));
    cairo_fill(cr);
    // lit lower and right edges, shaded upper and left: a recess
    cairo_rectangle(cr, x, y + h - 1, w, 1);
    // Both edges go into one path and one fill, so the translucent colour covers the shared corner
    // once, not twice.
    cairo_rectangle(cr, x + w - 1, y, 1, h);
    set_rgba(cr, with_alpha(pal::steel2, 0.7));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, 1);
    cairo_rectangle(cr, x, y, 1, h);
    set_rgba(cr, {0, 0, 0, 0.8});
    cairo_fill(cr);
}

void groove(cairo_t *cr, double x, double y, double w)
{
    cairo_rectangle(cr, x, y, w, 1);
    set_rgba(cr, {0, 0, 0, 0.6});
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + 1, w, 1);
    set_rgba(cr, with_alpha(pal::steel2, 0.35));
    cairo_fill(cr);
}

void vents(cairo_t *cr, double x, double y, double w, double h)
{
    // Slots are 5 wide at a step of 10, set from the left while 6 still fit. A width of 95 gives
    // nine slots, the last at x + 80; a width below 6 gives none.
    for (double vx = x; vx + 6 <= x + w; vx += 10) {
        rounded_rect(cr, vx, y, 5, h, 2.5);
        set_rgba(cr, hex(0x05070d));
        cairo_fill(cr);
        cairo_rectangle(cr, vx + 1, y + h - 1, 4, 1);
        set_rgba(cr, with_alpha(pal::steel2, 0.4));
        cairo_fill(cr);
    }
}

// The rectangle given is the inside; the bezel lies 2 pixels beyond it on each side, so the caller
// has to leave room.
void lcd_window(cairo_t *cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    set_rgba(cr, hex(0x3a4766));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    set_rgba(cr, hex(0x05080f));
    cairo_fill(cr);
    cairo_save(cr);
    // SOURCE replaces what is there instead of blending; the save and restore keep the operator
    // from reaching the caller's later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, w, h);
    set_rgba(cr, hex(kLcdRGB));
    cairo_fill(cr);
    cairo_restore(cr);
}

void glyph_in_cell(Image &img, const std::string &s, double x, double y, double w, double h, Font f, double size,
                   RGBA fill, double outline, RGBA outline_col, double embolden)
{
    cairo_t *cr = img.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    set_font(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // digits share one height: centre on the cap height so all stand alike
    cairo_text_extents_t d;
    cairo_text_extents(cr, "0", &d);
    // The bearing is the offset from pen to ink: in a cell 20 wide, ink 8 wide with a bearing of 1
    // puts the pen at x + 5 and the ink from x + 6 to x + 14.
    double px = x + (w - e.width) / 2 - e.x_bearing;
    double py = y + (h - d.height) / 2 - d.y_bearing;
    if (s == "+")
        py = y + h / 2 - (e.y_bearing + e.height / 2);
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, s.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (outline > 0) {
        set_rgba(cr, outline_col);
        // Half of a stroke runs inside the shape, where the fill covers it later, so twice the
        // width leaves the wanted outline outside.
        cairo_set_line_width(cr, 2 * outline);
        cairo_stroke_preserve(cr);
    }
    set_rgba(cr, fill);
    // Stroking in the fill colour thickens the glyph by half of embolden on each side and takes
    // that from the outline: an outline of 2 with embolden 1 shows 1.5.
    if (embolden > 0) {
        cairo_set_line_width(cr, embolden);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void glyph_at_baseline(Image &img, const std::string &s, double cx, double baseline, const TextStyle &st)
{
    cairo_t *cr = img.cr();
    cairo_save(cr);
    set_font(cr, st.font, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double left = cx - e.x_advance / 2;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, s.c_str());
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // stroke in device space: a widened glyph keeps a round outline
    cairo_identity_matrix(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_rgba(cr, st.outline_col);
    cairo_set_line_width(cr, 2 * st.outline);
    cairo_stroke_preserve(cr);
    // The gradient is read in device pixels now, so baseline and ascent fit only while the
    // caller's transform leaves y unchanged. With baseline 100 and ascent 20 the colours run from
    // 85 to 100.
    cairo_pattern_t *p = cairo_pattern_create_linear(0, baseline - fe.ascent * 0.75, 0, baseline);
    add_stop(p, 0, st.top);
    add_stop(p, 1, st.bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

} // namespace assetgen

namespace assetgen
{

void rim_outline(Image &img, RGBA light, double width, int frame_h)
{
    const int w = img.w(), h = img.h(), fh = frame_h > 0 ? frame_h : h;
    // Cover reaches zero at a distance of width + 0.5, so a wider search would find nothing: width
    // 1.5 needs a reach of 2.
    const int reach = static_cast<int>(std::ceil(width + 0.5));
    // The alpha is copied first because the pixels change in place; otherwise a fresh halo would
    // count as sprite and grow halos of its own.
    std::vector<double> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t *p = img.row(y);
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = (p[x] >> 24) / 255.0;
    }
    for (int y = 0; y < h; ++y) {
        uint32_t *p = img.row(y);
        const int y0 = y / fh * fh, y1 = std::min(h, y0 + fh);
        // the frames of a strip keep their top and bottom rows clear
        if (frame_h > 0 && (y == y0 || y == y1 - 1))
            continue;
        for (int x = 0; x < w; ++x) {
            double a = alpha[static_cast<size_t>(y) * w + x];
            if (a >= 1)
                continue;
            double d = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                int ny = y + dy;
                if (ny < y0 || ny >= y1)
                    continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    int nx = x + dx;
                    if (nx < 0 || nx >= w)
                        continue;
                    // The edge falls off softly over one pixel: at width 1 a direct neighbour
                    // counts 0.5 and a diagonal one about 0.09.
                    double cover = std::clamp(width + 0.5 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
                    d = std::max(d, alpha[static_cast<size_t>(ny) * w + nx] * cover);
                }
            }
            double ha = d * light.a * (1 - a); // the halo shows only where the sprite does not cover
            if (ha <= 0)
                continue;
            uint32_t px = p[x];
            // Pixels are premultiplied, so laying the halo behind is a plain sum: at a = 0.5, d =
            // 1 and light.a = 0.8, ha is 0.4 and the new alpha 0.9.
            double oa = (px >> 24) / 255.0 + ha;
            auto ch = [&](int shift, double c) {
                double v = ((px >> shift) & 0xff) / 255.0 + c * ha;
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << shift;
            };
            p[x] = (static_cast<uint32_t>(std::lround(std::clamp(oa, 0.0, 1.0) * 255)) << 24) | ch(16, light.r) |
                   ch(8, light.g) | ch(0, light.b);
        }
    }
    img.mark_dirty();
}

// Works in two passes: the first finds the mean body colour, the second pulls each pixel toward it
// by flatten, then toward its own luma by grey, then scales it by 1 - dark. Alpha stays as it was.
void deaden(Image &img, double grey, double dark, double flatten)
{
    const int w = img.w(), h = img.h();
    auto luma = [](const double c[3]) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; };
    auto body_weight = [&](const double c[3]) { // the body, not its ink outline
        // Luma up to 0.1 weighs nothing, 0.175 half and 0.25 or more fully.
        return std::clamp((luma(c) - 0.1) / 0.15, 0.0, 1.0);
    };
    // Undoes the premultiplication; a fully clear pixel reads as black, which avoids a division by
    // zero.
    auto read = [](uint32_t px, double c[3]) {
        double a = (px >> 24) / 255.0;
        for (int k = 0; k < 3; ++k)
            c[k] = a > 0 ? ((px >> (16 - 8 * k)) & 0xff) / 255.0 / a : 0;
        return a;
    };
    // the mean colour of the body, to flatten its shading and gloss toward
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t *p = img.row(y);
        for (int x = 0; x < w; ++x) {
            double c[3], a = read(p[x], c);
            if (a < 0.5)
                continue;
            double bw = body_weight(c) * a;
            for (int k = 0; k < 3; ++k)
                sum[k] += c[k] * bw;
            weight += bw;
        }
    }
    // With no body found, as in an empty or all-dark picture, the image is left untouched.
    if (weight <= 0)
        return;
    const double mean[3] = {sum[0] / weight, sum[1] / weight, sum[2] / weight};
    for (int y = 0; y < h; ++y) {
        uint32_t *p = img.row(y);
        for (int x = 0; x < w; ++x) {
            double c[3], a = read(p[x], c);
            if (a <= 0)
                continue;
            double f = flatten * body_weight(c);
            for (int k = 0; k < 3; ++k)
                c[k] += (mean[k] - c[k]) * f;
            double l = luma(c);
            uint32_t out = p[x] & 0xff000000u;
            for (int k = 0; k < 3; ++k) {
                double v = (c[k] + (l - c[k]) * grey) * (1 - dark);
                // Clamping before the multiplication by a keeps each channel no larger than alpha,
                // as premultiplied pixels need.
                out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)) << (16 - 8 * k);
            }
            p[x] = out;
        }
    }
    img.mark_dirty();
}

} // namespace assetgen
