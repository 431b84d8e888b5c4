// Drawing helpers over Cairo shared by every picture of the game.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen
{

struct RGBA {
    double r, g, b, a;
};

RGBA hex(uint32_t rgb, double a = 1.0);
RGBA mix(RGBA a, RGBA b, double t);
RGBA darker(RGBA c, double f);  // f = 0.3 keeps 70 % of the brightness
RGBA lighter(RGBA c, double f); // f = 0.3 moves 30 % of the way to white
RGBA with_alpha(RGBA c, double a);

// Deterministic random numbers: every picture seeds its own stream from its
// name, so adding a picture never changes another one.
class Rng
{
public:
    explicit Rng(uint64_t seed);
    explicit Rng(const std::string &name);
    uint32_t next();
    double uniform();                   // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // [0, n)

private:
    uint64_t s_;
};

// A picture being drawn: an ARGB32 surface for pictures loaded with alpha, an
// RGB24 one for opaque pictures.
class Image
{
public:
    Image(int w, int h, bool alpha);
    ~Image();
    Image(Image &&other) noexcept;
    Image &operator=(Image &&other) noexcept;
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    cairo_t *cr() const { return cr_; }
    cairo_surface_t *surface() const { return surf_; }
    int w() const { return w_; }
    int h() const { return h_; }
    bool alpha() const { return alpha_; }

    uint32_t *row(int y); // premultiplied ARGB pixels, flushes pending drawing
    void mark_dirty();    // after writing pixels through row()
    void clear();
    void fill(RGBA c);

private:
    cairo_surface_t *surf_ = nullptr;
    cairo_t *cr_ = nullptr;
    int w_ = 0, h_ = 0;
    bool alpha_ = true;
};

enum class Font { Sans, SansCond, Mono, Serif };

void init_fonts(); // loads the DejaVu faces; exits with a message when missing
void set_font(cairo_t *cr, Font f, double size);

void set_rgba(cairo_t *cr, RGBA c);
void rounded_rect(cairo_t *cr, double x, double y, double w, double h, double r);
void add_stop(cairo_pattern_t *p, double off, RGBA c);

struct TextStyle {
    Font font = Font::Sans;
    double size = 20;
    RGBA top = {1, 1, 1, 1};    // fill at the top of the capitals
    RGBA bottom = {1, 1, 1, 1}; // fill at the baseline
    double outline = 0;         // outline width around the glyphs
    RGBA outline_col = {0.04, 0.06, 0.13, 1};
    double shadow = 0; // drop shadow offset (down right)
    RGBA shadow_col = {0, 0, 0, 0.55};
    double glow = 0; // blurred halo radius
    RGBA glow_col = {0.3, 0.9, 1.0, 0.8};
    double tracking = 0; // extra space between letters
};

// Text with its capitals centred vertically on cy; align 0 left, 1 centre,
// 2 right of x.
void draw_text(Image &img, const std::string &utf8, double x, double cy, int align, const TextStyle &st);
double text_width(cairo_t *cr, const std::string &utf8, const TextStyle &st);
// The largest size not above st.size at which the text fits max_w.
TextStyle fit_text(cairo_t *cr, const std::string &utf8, TextStyle st, double max_w);

// Blur in place (three box passes approximate a gaussian).
void blur(cairo_surface_t *s, int radius);

// Paints a soft halo of colour c around whatever `shape` draws (as a path to
// fill) into img.
template <typename F> void glow(Image &img, int radius, RGBA c, F shape);

void paint_surface(cairo_t *cr, cairo_surface_t *s, double x, double y, double alpha = 1.0);

// Writing files
bool write_png(const Image &img, const std::string &path);
bool write_bmp24(const Image &img, const std::string &path);

// -- template implementation --
template <typename F> void glow(Image &img, int radius, RGBA c, F shape)
{
    cairo_surface_t *tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w(), img.h());
    cairo_t *t = cairo_create(tmp);
    set_rgba(t, c);
    shape(t);
    cairo_fill(t);
    cairo_destroy(t);
    blur(tmp, radius);
    paint_surface(img.cr(), tmp, 0, 0);
    cairo_surface_destroy(tmp);
}

} // namespace assetgen
