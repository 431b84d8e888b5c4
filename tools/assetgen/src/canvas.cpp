/*
 * Draws, blurs and saves pictures through Cairo: each Image owns a surface and a context, the
 * shape and text helpers draw through the context, and the writers read the finished surface out
 * as PNG or BMP. Text relies on a file-wide table of font faces, so init_fonts must run before
 * text is measured or drawn. draw_text stacks a blurred glow, a shadow, an outline and a gradient
 * fill, each built from the same glyph outlines. Direct pixel access needs a flush before it and a
 * dirty mark after it. The random streams repeat exactly for the same seed or name.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ORBITANE_FONT_DIR
// Fallback chosen at build time. A non-empty environment variable of the same name overrides it in
// init_fonts.
#define ORBITANE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace assetgen
{

// Takes 0xRRGGBB and ignores the top byte, so 0xff8000 gives r 1, g 0.502, b 0. Opacity comes from
// a alone.
RGBA hex(uint32_t rgb, double a)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

// Alpha is blended along with the colour. t is not clamped, so values outside 0 to 1 extrapolate
// past a or b.
RGBA mix(RGBA a, RGBA b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

RGBA darker(RGBA c, double f)
{
    return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a};
}

RGBA lighter(RGBA c, double f)
{
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

RGBA with_alpha(RGBA c, double a)
{
    return {c.r, c.g, c.b, a};
}

// ---------------------------------------------------------------- Rng

static uint64_t fnv1a(const std::string &s)
{
    uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned gives names with non-ASCII letters the same hash whether or
    // not plain char is signed.
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h ? h : 1;
}

// The shifts and xors in next can never leave a zero state, so a zero seed is swapped for a fixed
// non-zero one.
Rng::Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
Rng::Rng(const std::string &name) : s_(fnv1a(name)) {}

uint32_t Rng::next()
{
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    // Only the returned value is multiplied, and its upper 32 bits are kept. The state itself
    // advances by the xorshift steps alone.
    return static_cast<uint32_t>((s_ * 2685821657736338717ull) >> 32);
}

double Rng::uniform()
{
    return next() / 4294967296.0;
}
double Rng::range(double lo, double hi)
{
    return lo + (hi - lo) * uniform();
}
int Rng::below(int n)
{
    // For n of 0 or less nothing is drawn from the stream, so the numbers that follow do not
    // shift.
    return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0;
}

// ---------------------------------------------------------------- Image

Image::Image(int w, int h, bool alpha) : w_(w), h_(h), alpha_(alpha)
{
    surf_ = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    cr_ = cairo_create(surf_);
    clear();
}

Image::~Image()
{
    if (cr_)
        cairo_destroy(cr_);
    if (surf_)
        cairo_surface_destroy(surf_);
}

// The source gives up both pointers, so its destructor frees nothing. It keeps its size but can no
// longer be drawn on.
Image::Image(Image &&o) noexcept : surf_(o.surf_), cr_(o.cr_), w_(o.w_), h_(o.h_), alpha_(o.alpha_)
{
    o.surf_ = nullptr;
    o.cr_ = nullptr;
}

Image &Image::operator=(Image &&o) noexcept
{
    if (this != &o) {
        if (cr_)
            cairo_destroy(cr_);
        if (surf_)
            cairo_surface_destroy(surf_);
        surf_ = o.surf_;
        cr_ = o.cr_;
        w_ = o.w_;
        h_ = o.h_;
        alpha_ = o.alpha_;
        o.surf_ = nullptr;
        o.cr_ = nullptr;
    }
    return *this;
}

uint32_t *Image::row(int y)
{
    // Cairo may still hold pending drawing. Without the flush it could be missing from the pixels
    // read here or land on top of those written.
    cairo_surface_flush(surf_);
    unsigned char *d = cairo_image_surface_get_data(surf_);
    return reinterpret_cast<uint32_t *>(d + static_cast<size_t>(y) * cairo_image_surface_get_stride(surf_));
}

void Image::mark_dirty()
{
    cairo_surface_mark_dirty(surf_);
}

void Image::clear()
{
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Image::fill(RGBA c)
{
    cairo_save(cr_);
    // SOURCE replaces the pixels instead of blending, so a translucent colour does not mix with
    // what was there. The save and restore keep the operator from leaking into later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    set_rgba(cr_, c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------- fonts

namespace
{
FT_Library g_ft = nullptr;
// Indexed by the value of Font, so the order of kFontFiles must match the enum: Sans, SansCond,
// Mono, Serif.
cairo_font_face_t *g_faces[4] = {nullptr, nullptr, nullptr, nullptr};
const char *kFontFiles[4] = {"DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSansMono-Bold.ttf",
                             "DejaVuSerif-Bold.ttf"};
} // namespace

void init_fonts()
{
    // A set library handle doubles as the mark that the faces are loaded, which makes repeated
    // calls harmless.
    if (g_ft)
        return;
    if (FT_Init_FreeType(&g_ft) != 0) {
        std::fprintf(stderr, "assetgen: FreeType failed to start\n");
        std::exit(1);
    }
    const char *dir = std::getenv("ORBITANE_FONT_DIR");
    if (!dir || !*dir)
        dir = ORBITANE_FONT_DIR;
    for (int i = 0; i < 4; ++i) {
        std::string path = std::string(dir) + "/" + kFontFiles[i];
        FT_Face face = nullptr;
        if (FT_New_Face(g_ft, path.c_str(), 0, &face) != 0) {
            std::fprintf(stderr, "assetgen: cannot open font %s (install fonts-dejavu-core)\n", path.c_str());
            std::exit(1);
        }
        // The Cairo face goes on using the FreeType face, so that one is left open for the life of
        // the program.
        g_faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
}

void set_font(cairo_t *cr, Font f, double size)
{
    cairo_set_font_face(cr, g_faces[static_cast<int>(f)]);
    cairo_set_font_size(cr, size);
    // Unhinted outlines: the same shapes whatever the rendering settings of
    // the machine.
    cairo_font_options_t *o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// ---------------------------------------------------------------- shapes

void set_rgba(cairo_t *cr, RGBA c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void add_stop(cairo_pattern_t *p, double off, RGBA c)
{
    cairo_pattern_add_color_stop_rgba(p, off, c.r, c.g, c.b, c.a);
}

void rounded_rect(cairo_t *cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corner arcs overlap. For a 20 x 8 box, r
    // = 6 becomes 4 and the ends turn into half circles.
    r = std::min(r, std::min(w, h) / 2);
    // Starts without a current point, otherwise the first arc would be joined by a line to
    // whatever was in the path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void paint_surface(cairo_t *cr, cairo_surface_t *s, double x, double y, double alpha)
{
    cairo_save(cr);
    cairo_set_source_surface(cr, s, x, y);
    if (alpha >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- text

static double cap_height(cairo_t *cr)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    return -e.y_bearing;
}

double text_width(cairo_t *cr, const std::string &utf8, const TextStyle &st)
{
    cairo_save(cr);
    set_font(cr, st.font, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    // The advance, unlike the ink width, also counts leading and trailing spaces.
    double w = e.x_advance;
    if (st.tracking != 0 && !utf8.empty()) {
        // count code points
        int n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Å" counts once
        // despite its two bytes. Tracking then falls between letters only, n - 1 times.
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80)
                ++n;
        w += st.tracking * (n - 1);
    }
    cairo_restore(cr);
    return w + 2 * st.outline;
}

TextStyle fit_text(cairo_t *cr, const std::string &utf8, TextStyle st, double max_w)
{
    // Steps down by half a unit and stops once the size is 6 or less, so a very long text may
    // still be wider than max_w. Outline and tracking are not scaled down with it.
    while (st.size > 6 && text_width(cr, utf8, st) > max_w)
        st.size -= 0.5;
    return st;
}

// Builds the text outline as the current path of cr.
static void text_path(cairo_t *cr, const std::string &utf8, double x, double baseline, const TextStyle &st)
{
    if (st.tracking == 0) {
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, utf8.c_str());
        return;
    }
    double pen = x;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        unsigned char c = utf8[i];
        // The lead byte tells how long the UTF-8 sequence is. Letters are placed one at a time
        // here because the pen has to add the tracking after each.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        std::string ch = utf8.substr(i, len);
        cairo_move_to(cr, pen, baseline);
        cairo_text_path(cr, ch.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        pen += e.x_advance + st.tracking;
        i += len;
    }
}

void draw_text(Image &img, const std::string &utf8, double x, double cy, int align, const TextStyle &st)
{
    cairo_t *cr = img.cr();
    cairo_save(cr);
    set_font(cr, st.font, st.size);
    // text_width includes the outline on both sides. Taking it off leaves the bare advance, and
    // the next lines place the outline themselves.
    double w = text_width(cr, utf8, st) - 2 * st.outline;
    double ch = cap_height(cr);
    // For align 0 and 2, x is the outer edge of the outline. Right-aligned at x 138 with w 40 and
    // outline 1.5, the text starts at 96.5, ends at 136.5, and its outline reaches 138.
    double left = align == 0 ? x + st.outline : align == 1 ? x - w / 2 : x - w - st.outline;
    double baseline = cy + ch / 2;

    if (st.glow > 0) {
        // The glow needs a layer of its own, because blurring img directly would smear what is
        // already drawn there.
        cairo_surface_t *tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w(), img.h());
        cairo_t *t = cairo_create(tmp);
        set_font(t, st.font, st.size);
        text_path(t, utf8, left, baseline, st);
        set_rgba(t, st.glow_col);
        cairo_set_line_width(t, 2 * st.outline + 2);
        cairo_set_line_join(t, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(t);
        cairo_fill(t);
        cairo_destroy(t);
        blur(tmp, static_cast<int>(st.glow));
        paint_surface(cr, tmp, 0, 0);
        cairo_surface_destroy(tmp);
    }
    if (st.shadow > 0) {
        cairo_save(cr);
        // The inner save and restore confine this shift to the shadow, so outline and fill stay in
        // place.
        cairo_translate(cr, st.shadow, st.shadow);
        text_path(cr, utf8, left, baseline, st);
        set_rgba(cr, st.shadow_col);
        if (st.outline > 0) {
            cairo_set_line_width(cr, 2 * st.outline);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (st.outline > 0) {
        text_path(cr, utf8, left, baseline, st);
        set_rgba(cr, st.outline_col);
        // A stroke is centred on the path, so double the width leaves outline pixels outside. The
        // inner half is covered by the fill that follows.
        cairo_set_line_width(cr, 2 * st.outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    text_path(cr, utf8, left, baseline, st);
    // The gradient spans cap top to baseline. Descenders lie below its end and take the bottom
    // colour.
    cairo_pattern_t *p = cairo_pattern_create_linear(0, baseline - ch, 0, baseline);
    add_stop(p, 0, st.top);
    add_stop(p, 1, st.bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- blur

static void box_pass(uint32_t *px, int w, int h, int stride_px, int r, bool horizontal)
{
    int n = horizontal ? w : h;
    int lines = horizontal ? h : w;
    std::vector<uint32_t> line(n);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint32_t & { return horizontal ? px[l * stride_px + i] : px[i * stride_px + l]; };
        for (int i = 0; i < n; ++i)
            line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        int win = 2 * r + 1;
        for (int i = -r; i <= r; ++i) {
            // Pixels beyond the edge count as transparent black, so the blur fades out at the
            // borders of the surface.
            uint32_t v = (i >= 0 && i < n) ? line[i] : 0;
            for (int c = 0; c < 4; ++c)
                sum[c] += (v >> (8 * c)) & 255;
        }
        for (int i = 0; i < n; ++i) {
            uint32_t out = 0;
            // Adding half the window rounds to nearest. All four bytes are averaged alike, so no
            // colour exceeds its alpha and the pixels stay validly premultiplied.
            for (int c = 0; c < 4; ++c)
                out |= static_cast<uint32_t>((sum[c] + win / 2) / win) << (8 * c);
            at(i) = out;
            // Slides the window by one pixel instead of summing it afresh, so the cost does not
            // grow with r. With r = 1 and i = 2 it adds pixel 4 and drops pixel 1. Reading from
            // the copy in line matters, since at(i) is already overwritten.
            int add = i + r + 1, sub = i - r;
            uint32_t va = (add < n) ? line[add] : 0;
            uint32_t vs = (sub >= 0) ? line[sub] : 0;
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<int>((va >> (8 * c)) & 255) - static_cast<int>((vs >> (8 * c)) & 255);
        }
    }
}

void blur(cairo_surface_t *s, int radius)
{
    if (radius <= 0)
        return;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    uint32_t *px = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(s));
    // Each of the three passes uses half the radius, at least 1. A radius of 4 gives r = 2, a
    // window of 5 pixels.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        box_pass(px, w, h, stride, r, true);
        box_pass(px, w, h, stride, r, false);
    }
    cairo_surface_mark_dirty(s);
}

// ---------------------------------------------------------------- files

bool write_png(const Image &img, const std::string &path)
{
    cairo_surface_flush(img.surface());
    return cairo_surface_write_to_png(img.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool write_bmp24(const Image &img, const std::string &path)
{
    cairo_surface_flush(img.surface());
    const int w = img.w(), h = img.h();
    // BMP rows are padded to a multiple of four bytes: 33 pixels take 99 bytes and are stored as
    // 100.
    const int rowbytes = (w * 3 + 3) & ~3;
    const uint32_t datasize = static_cast<uint32_t>(rowbytes * h);
    unsigned char hdr[54];
    std::memset(hdr, 0, sizeof hdr);
    auto put32 = [&](int off, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            hdr[off + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    hdr[0] = 'B';
    hdr[1] = 'M';
    put32(2, 54 + datasize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    hdr[26] = 1;
    hdr[28] = 24;
    put32(34, datasize);
    put32(38, 2835);
    put32(42, 2835);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(hdr, 1, sizeof hdr, f);
    const unsigned char *data = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    std::vector<unsigned char> row(rowbytes, 0);
    // The positive height in the header means that rows are stored bottom up, so the last one is
    // written first. Each pixel goes out as blue, green, red.
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t *src = reinterpret_cast<const uint32_t *>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + 0] = src[x] & 255;
            row[x * 3 + 1] = (src[x] >> 8) & 255;
            row[x * 3 + 2] = (src[x] >> 16) & 255;
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

} // namespace assetgen
