// The generated game folder against the asset manifest: every file the game
// loads is there, loads with the game's loaders, has the size and format its
// screens need, and the pieces that other code relies on (font cells, digit
// strips, colour keys, animation strips, sound levels) hold.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../../tools/assetgen/src/manifest.h"

using assetgen::Asset;
using assetgen::Kind;
using assetgen::kManifest;

namespace
{

std::string game_path(const std::string &rel)
{
    return std::string(ORBITANE_GAME_DIR) + "/" + rel;
}

std::vector<unsigned char> read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A loaded picture as plain 8-bit RGBA rows.
struct Pixels {
    int w = 0, h = 0;
    bool has_alpha = false;
    std::vector<std::array<uint8_t, 4>> px;
    const std::array<uint8_t, 4> &at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Pixels load_pixels(const std::string &rel)
{
    Pixels p;
    SDL_Surface *s = IMG_Load(game_path(rel).c_str());
    if (!s)
        return p;
    p.w = s->w;
    p.h = s->h;
    p.has_alpha = s->format->Amask != 0;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    SDL_LockSurface(s);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint8_t *row = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
            uint32_t v = 0;
            std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
            uint8_t r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            p.px[static_cast<size_t>(y) * p.w + x] = {r, g, b, p.has_alpha ? a : uint8_t(255)};
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// Ink: visible pixels of an alpha picture, or pixels that differ from the
// background colour of an opaque one.
int ink_in(const Pixels &p, int x0, int y0, int w, int h, std::array<uint8_t, 4> bg = {0, 0, 0, 0})
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto &c = p.at(x, y);
            if (p.has_alpha ? c[3] > 40
                            : (std::abs(c[0] - bg[0]) + std::abs(c[1] - bg[1]) + std::abs(c[2] - bg[2]) > 60))
                ++n;
        }
    return n;
}

struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> s;
};

Wav read_wav(const std::string &rel)
{
    Wav w;
    std::vector<unsigned char> d = read_file(game_path(rel));
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        return w;
    auto u32 = [&](size_t o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | static_cast<uint32_t>(d[o + 3]) << 24; };
    auto u16 = [&](size_t o) { return static_cast<unsigned>(d[o] | d[o + 1] << 8); };
    size_t o = 12;
    while (o + 8 <= d.size()) {
        uint32_t len = u32(o + 4);
        if (std::memcmp(d.data() + o, "fmt ", 4) == 0) {
            w.channels = static_cast<int>(u16(o + 10));
            w.rate = static_cast<int>(u32(o + 12));
            w.bits = static_cast<int>(u16(o + 22));
        } else if (std::memcmp(d.data() + o, "data", 4) == 0) {
            for (size_t i = o + 8; i + 1 < o + 8 + len && i + 1 < d.size(); i += 2)
                w.s.push_back(static_cast<int16_t>(d[i] | d[i + 1] << 8));
        }
        o += 8 + len + (len & 1);
    }
    return w;
}

// Duration of an MP3 by walking its frame headers.
double mp3_seconds(const std::string &rel, int *sample_rate)
{
    std::vector<unsigned char> d = read_file(game_path(rel));
    size_t o = 0;
    if (d.size() > 10 && std::memcmp(d.data(), "ID3", 3) == 0)
        o = 10 + ((d[6] & 127) << 21 | (d[7] & 127) << 14 | (d[8] & 127) << 7 | (d[9] & 127));
    static const int br1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int br2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int sr1[3] = {44100, 48000, 32000};
    double secs = 0;
    int frames = 0;
    while (o + 4 <= d.size()) {
        if (d[o] != 0xFF || (d[o + 1] & 0xE0) != 0xE0) {
            ++o;
            continue;
        }
        int ver = (d[o + 1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        int layer = (d[o + 1] >> 1) & 3;
        int bri = d[o + 2] >> 4, sri = (d[o + 2] >> 2) & 3, pad = (d[o + 2] >> 1) & 1;
        if (layer != 1 || ver == 1 || bri == 0 || bri == 15 || sri == 3) {
            ++o;
            continue;
        }
        int sr = sr1[sri] / (ver == 3 ? 1 : ver == 2 ? 2 : 4);
        int kbps = ver == 3 ? br1[bri] : br2[bri];
        int spf = ver == 3 ? 1152 : 576;
        size_t len = static_cast<size_t>((ver == 3 ? 144 : 72) * kbps * 1000 / sr + pad);
        if (sample_rate)
            *sample_rate = sr;
        secs += static_cast<double>(spf) / sr;
        ++frames;
        o += len;
    }
    return frames ? secs : 0;
}

class AssetEnv : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};
const ::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new AssetEnv);

std::string test_name(const ::testing::TestParamInfo<Asset> &info)
{
    std::string n = info.param.path;
    for (char &c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

} // namespace

// ---------------------------------------------------------------- every file

class CatalogueFile : public ::testing::TestWithParam<Asset>
{
};

TEST_P(CatalogueFile, LoadsWithTheGamesLoaderAtItsSizeAndFormat)
{
    const Asset &a = GetParam();
    const std::string path = game_path(a.path);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    switch (a.kind) {
    case Kind::Alpha:
    case Kind::Opaque: {
        SDL_Surface *s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, a.w);
        EXPECT_EQ(s->h, a.h);
        if (a.kind == Kind::Alpha)
            EXPECT_NE(s->format->Amask, 0u) << "loaded with alpha, so it needs an alpha channel";
        else
            EXPECT_EQ(s->format->Amask, 0u) << "loaded opaque; an alpha channel would be thrown away";
        SDL_FreeSurface(s);
        break;
    }
    case Kind::Bmp: {
        SDL_Surface *s = SDL_LoadBMP(path.c_str());
        ASSERT_NE(s, nullptr) << SDL_GetError();
        EXPECT_EQ(s->w, a.w);
        EXPECT_EQ(s->h, a.h);
        SDL_FreeSurface(s);
        break;
    }
    case Kind::Wav: {
        Mix_Chunk *c = Mix_LoadWAV(path.c_str());
        ASSERT_NE(c, nullptr) << Mix_GetError();
        Mix_FreeChunk(c);
        Wav w = read_wav(a.path);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        break;
    }
    case Kind::Mp3: {
        Mix_Music *m = Mix_LoadMUS(path.c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        Mix_FreeMusic(m);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Manifest, CatalogueFile, ::testing::ValuesIn(kManifest), test_name);

// ---------------------------------------------------------------- names used by the game

// Every literal asset path in the game's sources must be one the generator makes.
TEST(Catalogue, EveryAssetNamedInTheGameSourcesIsGenerated)
{
    std::set<std::string> made;
    for (const Asset &a : kManifest)
        made.insert(a.path);
    const std::regex lit("\"((images|sounds)/[^\"%]+\\.(png|bmp|wav|mp3))\"");
    int seen = 0;
    for (const auto &e : std::filesystem::recursive_directory_iterator(std::string(ORBITANE_SOURCE_DIR) + "/src")) {
        if (!e.is_regular_file())
            continue;
        std::ifstream f(e.path());
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), lit), end; it != end; ++it) {
            ++seen;
            EXPECT_TRUE(made.count((*it)[1].str())) << (*it)[1].str() << " in " << e.path().filename().string();
        }
    }
    if (seen == 0)
        GTEST_SKIP() << "the game sources name no asset files yet";
}

// ---------------------------------------------------------------- font and digits

TEST(Font, GlyphCellsFollowTheLayoutAndStayInsideTheirCells)
{
    Pixels f = load_pixels("images/font.png");
    ASSERT_EQ(f.w, 841);
    ASSERT_EQ(f.h, 144);
    const int cw = assetgen::kFontCellW, ch = assetgen::kFontCellH;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 29; ++col) {
            int ink = ink_in(f, col * cw, row * ch, cw, ch);
            bool named = row < 2 || col < assetgen::kFontRow2Glyphs || col == assetgen::kFontUnknownColumn;
            if (named)
                EXPECT_GT(ink, 25) << "row " << row << " column " << col << " should hold a glyph";
            else
                EXPECT_EQ(ink, 0) << "row " << row << " column " << col << " must stay blank";
            // a clear one-pixel border, so the scaled copies do not bleed into neighbours
            int edge = ink_in(f, col * cw, row * ch, cw, 1) + ink_in(f, col * cw, row * ch + ch - 1, cw, 1) +
                       ink_in(f, col * cw, row * ch, 1, ch) + ink_in(f, col * cw + cw - 1, row * ch, 1, ch);
            EXPECT_EQ(edge, 0) << "row " << row << " column " << col << " touches its cell border";
        }
}

TEST(Font, DistinctCharactersHaveDistinctGlyphs)
{
    // A mix-up in the layout (two cells drawing the same character) shows as
    // identical cells; compare a few pairs that must differ.
    Pixels f = load_pixels("images/font.png");
    auto cell = [&](int col, int row) {
        std::vector<uint8_t> v;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 29; ++x)
                v.push_back(f.at(col * 29 + x, row * 48 + y)[3]);
        return v;
    };
    const int pairs[][4] = {{0, 0, 0, 1},    // A a
                            {14, 0, 9, 2},   // O 0
                            {8, 0, 0, 2},    // I 1
                            {27, 0, 0, 0},   // Ä A
                            {28, 1, 14, 1},  // ö o
                            {10, 2, 11, 2},  // . ,
                            {18, 2, 19, 2},  // ( )
                            {20, 2, 19, 2},  // / )
                            {21, 2, 17, 2},  // _ -
                            {22, 2, 17, 2}}; // ~ -
    for (auto &p : pairs)
        EXPECT_NE(cell(p[0], p[1]), cell(p[2], p[3])) << p[0] << "," << p[1] << " vs " << p[2] << "," << p[3];
}

// The font is fixed-width: a glyph that leaves most of its cell empty makes
// "Get ready!" read as "G e t   r e a d y !". Every letter and digit spans
// most of its cell, and the empty stretch between two neighbours is narrow.
TEST(Font, LettersAndDigitsFillTheirCells)
{
    Pixels f = load_pixels("images/font.png");
    ASSERT_EQ(f.w, 841);
    const int cw = assetgen::kFontCellW, ch = assetgen::kFontCellH;
    auto span = [&](int col, int row, int *left, int *right) {
        *left = cw, *right = -1;
        for (int x = 0; x < cw; ++x)
            if (ink_in(f, col * cw + x, row * ch, 1, ch) > 0)
                *left = std::min(*left, x), *right = x;
    };
    int cells = 0, gaps = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < (row < 2 ? 26 : 10); ++col) {
            int left, right;
            span(col, row, &left, &right);
            int width = right - left + 1, gap = left + (cw - 1 - right);
            EXPECT_GE(width, cw * 3 / 4) << "row " << row << " column " << col << " is " << width << " wide";
            // the empty stretch to the next glyph, were the same one beside it
            EXPECT_LE(gap, 6) << "row " << row << " column " << col;
            ++cells;
            gaps += gap;
        }
    EXPECT_LE(gaps, 3 * cells) << "average gap between glyphs";
}

struct Strip {
    const char *file;
    int cell_w, cell_h, cells;
};

TEST(Digits, EveryCellOfEveryStripHasItsDigit)
{
    const Strip strips[] = {{"images/commonnumbers.png", 11, 13, 10},
                            {"images/expnumbers.png", 11, 13, 10},
                            {"images/expnumbers_red.png", 11, 13, 10},
                            {"images/expnumbers2.png", 11, 12, 11},
                            {"images/debugnumbers.png", 7, 10, 11}};
    for (const Strip &s : strips) {
        Pixels p = load_pixels(s.file);
        ASSERT_EQ(p.w, s.cell_w * s.cells) << s.file;
        auto bg = p.at(0, 0);
        for (int c = 0; c < s.cells; ++c) {
            int ink = ink_in(p, c * s.cell_w, 0, s.cell_w, s.cell_h, bg);
            // the decimal point of the debug strip is small; the rest are whole glyphs
            EXPECT_GE(ink, (s.cells == 11 && c == 10 && s.cell_w == 7) ? 3 : 10) << s.file << " cell " << c;
        }
    }
}

TEST(Digits, DebugStripBackgroundIsThePureWhiteColourKeyAndGlyphsAreNot)
{
    Pixels p = load_pixels("images/debugnumbers.png");
    ASSERT_EQ(p.w, 77);
    int white = 0, glyph_white = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            auto c = p.at(x, y);
            bool is_white = c[0] == 255 && c[1] == 255 && c[2] == 255;
            white += is_white;
            // a near-white pixel would show as a light fringe once the key removes its neighbours
            if (!is_white && c[0] + c[1] + c[2] > 3 * 200)
                ++glyph_white;
        }
    EXPECT_GT(white, p.w * p.h / 2);
    EXPECT_EQ(glyph_white, 0);
    auto corner = p.at(0, 0);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
}

TEST(Digits, OpaqueDigitBackgroundMatchesEveryWindowTheyArePrintedIn)
{
    // The opaque strips are copied cell by cell, background and all, onto the
    // bars and panels; a different window colour would show as boxes.
    Pixels digits = load_pixels("images/expnumbers.png");
    Pixels red = load_pixels("images/expnumbers_red.png");
    auto bg = digits.at(0, 0);
    EXPECT_EQ(red.at(0, 0), bg);
    struct Spot {
        const char *file;
        int x, y;
    } spots[] = {
        // experience bars: current figure from (7, 8), goal label ending at x 126 from y 9
        {"images/expbar.png", 7, 8},
        {"images/expbar.png", 60, 15},
        {"images/expbar.png", 126, 21},
        {"images/expbar_empty.png", 7, 8},
        {"images/expbar_empty.png", 126, 21},
        // right panel (at x 650): score ends at 780, y 118; time ends at 754, y 218
        {"images/background_right.png", 780 - 650 - 1, 118},
        {"images/background_right.png", 780 - 650 - 66, 130},
        {"images/background_right.png", 724 - 650 - 22, 218},
        {"images/background_right.png", 754 - 650 - 1, 230},
        // the FPS box at (655, 160), figure ending at 694, y 168
        {"images/fps.png", 694 - 655 - 1, 168 - 160},
        {"images/fps.png", 694 - 655 - 22, 168 - 160 + 12},
    };
    // up to three digits (999) of the frame rate: all of them on the window
    Pixels fps = load_pixels("images/fps.png");
    for (int y = 168 - 160; y < 168 - 160 + 13; ++y)
        for (int x = 694 - 655 - 33; x < 694 - 655; ++x)
            EXPECT_EQ(fps.at(x, y), bg) << "fps.png at " << x << "," << y;
    for (const Spot &s : spots) {
        Pixels p = load_pixels(s.file);
        ASSERT_GT(p.w, s.x) << s.file;
        EXPECT_EQ(p.at(s.x, s.y), bg) << s.file << " at " << s.x << "," << s.y;
    }
}

// ---------------------------------------------------------------- strips and sprites

TEST(Strips, AnimationFramesAreAllDrawnAndTheBossMoves)
{
    const Strip strips[] = {{"images/critcrosshair.png", 20, 20, 8},
                            {"images/enemy8.png", 120, 120, 12},
                            {"images/particle3.png", 5, 5, 4}};
    for (const Strip &s : strips) {
        Pixels p = load_pixels(s.file);
        ASSERT_GE(p.h, s.cell_h * s.cells) << s.file;
        for (int f = 0; f < s.cells; ++f)
            EXPECT_GT(ink_in(p, 0, f * s.cell_h, s.cell_w, s.cell_h), 0) << s.file << " frame " << f;
    }
    // a frame that runs into its neighbour shows a sliver of it when drawn
    for (const Strip &s : {Strip{"images/critcrosshair.png", 20, 20, 8}, Strip{"images/enemy8.png", 120, 120, 12}}) {
        Pixels p = load_pixels(s.file);
        for (int f = 0; f < s.cells; ++f)
            EXPECT_EQ(ink_in(p, 0, f * s.cell_h, s.cell_w, 1) + ink_in(p, 0, f * s.cell_h + s.cell_h - 1, s.cell_w, 1),
                      0)
                << s.file << " frame " << f << " touches the frame's top or bottom row";
    }
    Pixels boss = load_pixels("images/enemy8.png");
    auto frame = [&](int f) {
        std::vector<uint8_t> v;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                for (uint8_t c : boss.at(x, f * 120 + y))
                    v.push_back(c);
        return v;
    };
    for (int f = 1; f < 12; ++f)
        EXPECT_NE(frame(f), frame(f - 1)) << "boss frames " << f - 1 << " and " << f;
}

namespace
{
struct Body {
    int minx = 1 << 30, miny = 1 << 30, maxx = -1, maxy = -1;
    double r = 0, g = 0, b = 0;
    int n = 0;
};
Body body_of(const std::string &file)
{
    Pixels p = load_pixels(file);
    Body b;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            auto c = p.at(x, y);
            if (c[3] < 200)
                continue;
            b.minx = std::min(b.minx, x);
            b.maxx = std::max(b.maxx, x);
            b.miny = std::min(b.miny, y);
            b.maxy = std::max(b.maxy, y);
            // the outline and the deepest shade say little about the colour
            if (c[0] + c[1] + c[2] < 90)
                continue;
            b.r += c[0];
            b.g += c[1];
            b.b += c[2];
            ++b.n;
        }
    if (b.n) {
        b.r /= b.n;
        b.g /= b.n;
        b.b /= b.n;
    }
    return b;
}
double colour_distance(const Body &a, const Body &b)
{
    return std::sqrt(std::pow(a.r - b.r, 2) + std::pow(a.g - b.g, 2) + std::pow(a.b - b.b, 2));
}
} // namespace

TEST(Enemies, SourcesFillTheCircleTheirZoomsAssume)
{
    // zoom 0.3 .. 0.7 of a 100-pixel body gives the 30 .. 70 pixel enemies;
    // the black one and the boss are used as loaded at 90 and 110 pixels
    struct E {
        const char *file;
        int min_span;
    } es[] = {{"images/enemy1.png", 90}, {"images/enemy2.png", 88}, {"images/enemy3.png", 90},
              {"images/enemy4.png", 90}, {"images/enemy5.png", 86}, {"images/enemy6.png", 88},
              {"images/enemy7.png", 88}};
    for (const E &e : es) {
        Body b = body_of(e.file);
        EXPECT_GE(std::max(b.maxx - b.minx, b.maxy - b.miny) + 1, e.min_span) << e.file;
    }
    Pixels boss = load_pixels("images/enemy8.png");
    int minx = 999, maxx = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (boss.at(x, y)[3] > 200)
                minx = std::min(minx, x), maxx = std::max(maxx, x);
    EXPECT_GE(maxx - minx + 1, 104) << "the boss is 110 pixels across";
}

// The hue of a mean colour in degrees, and how far it is from grey.
static double hue_of(const Body &c)
{
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx - mn <= 0)
        return 0;
    double h = mx == c.r   ? (c.g - c.b) / (mx - mn)
               : mx == c.g ? 2 + (c.b - c.r) / (mx - mn)
                           : 4 + (c.r - c.g) / (mx - mn);
    return std::fmod(h * 60 + 360, 360);
}
static double chroma_of(const Body &c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}
static double hue_apart(double p, double q)
{
    double d = std::fabs(p - q);
    return std::min(d, 360 - d);
}

// Kills paint the field for good: what they leave keeps its own kind's hue,
// so the field tells what was killed there, but stands well apart from every
// live enemy, so that none is ever lost among them.
TEST(Enemies, EachTypeHasItsOwnColourAndItsRemainsKeepItsHueButPassForNoLiveOne)
{
    const char *living[7] = {"images/enemy1.png", "images/enemy2.png", "images/enemy3.png", "images/enemy4.png",
                             "images/enemy5.png", "images/enemy6.png", "images/enemy7.png"};
    std::vector<Body> b;
    for (const char *f : living)
        b.push_back(body_of(f));
    for (int i = 0; i < 7; ++i)
        for (int j = i + 1; j < 7; ++j)
            EXPECT_GT(colour_distance(b[i], b[j]), 45) << living[i] << " and " << living[j] << " look alike";
    // the black and the white one have no hue to keep: their remains stay grey
    const bool chromatic[7] = {true, true, true, true, false, false, true};
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(chroma_of(b[t]) >= 50, chromatic[t]) << living[t] << " chroma " << chroma_of(b[t]);
    for (int t = 0; t < 7; ++t) {
        for (std::string kind : {"enemysplatter", "deadenemy"}) {
            if (kind == "deadenemy" && t == 4)
                continue; // the black one's dead pieces have a test of their own
            std::string file = kind + std::to_string(t + 1);
            Body r = body_of("images/" + file + ".png");
            // as far from every live one as two live kinds are from each other
            for (int i = 0; i < 7; ++i)
                EXPECT_GT(colour_distance(r, b[i]), 45) << file << " could pass for a live " << living[i];
            if (!chromatic[t]) {
                EXPECT_LT(chroma_of(r), 40) << file << " takes a hue its kind does not have";
                continue;
            }
            EXPECT_GE(chroma_of(r), 20) << file << " lost its kind's hue";
            int best = -1;
            for (int i = 0; i < 7; ++i)
                if (chromatic[i] &&
                    (best < 0 || hue_apart(hue_of(r), hue_of(b[i])) < hue_apart(hue_of(r), hue_of(b[best]))))
                    best = i;
            EXPECT_EQ(best, t) << file << " (hue " << hue_of(r) << ") is nearest in hue to " << living[best];
        }
    }
}

// The live black orb loses the game when it lands: its dead pieces, lying
// among the living for good, keep neither its violet glow nor its red eyes.
TEST(Enemies, TheBlackOnesDeadPiecesKeepNoGlowAndNoEye)
{
    auto glowing = [](const std::string &file) {
        Pixels p = load_pixels(file);
        int n = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                auto c = p.at(x, y);
                int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
                n += c[3] > 100 && mx - mn > 70 && mx > 110; // a lit colour, not ink or ash
            }
        return n;
    };
    EXPECT_GT(glowing("images/enemy5.png"), 200) << "the live one glows and looks out";
    EXPECT_EQ(glowing("images/deadenemy5.png"), 0);
    Body live = body_of("images/enemy5.png"), dead = body_of("images/deadenemy5.png");
    EXPECT_GT(colour_distance(live, dead), 45) << "the dead pieces pass for the live one";
}

// Late in a game the field under the black orb is dark with stains; what
// keeps it apart is a lit band just inside its outline. Measured on the band
// 2 to 5 pixels in from its edge, where a player's eye finds the outline.
TEST(Enemies, TheBlackOneKeepsALitEdgeInsideItsOutline)
{
    Pixels p = load_pixels("images/enemy5.png");
    ASSERT_GT(p.w, 0);
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < p.w && y < p.h && p.at(x, y)[3] >= 200; };
    int band = 0, lit = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!opaque(x, y))
                continue;
            int depth = 6; // how far in: the nearest pixel that is not opaque
            for (int r = 1; r < depth; ++r)
                for (int dy = -r; dy <= r && depth == 6; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (!opaque(x + dx, y + dy)) {
                            depth = r;
                            break;
                        }
            if (depth < 2 || depth > 5)
                continue;
            ++band;
            auto c = p.at(x, y);
            lit += std::max({c[0], c[1], c[2]}) > 150;
        }
    ASSERT_GT(band, 0);
    EXPECT_GE(lit * 100 / band, 30) << lit << " of " << band << " edge pixels lit";
}

TEST(Cannon, PointsUpFromThePivotAtItsCentre)
{
    Pixels c = load_pixels("images/cannon.png");
    ASSERT_EQ(c.w % 2, 1);
    ASSERT_EQ(c.h % 2, 1);
    int cx = c.w / 2, cy = c.h / 2;
    EXPECT_GT(c.at(cx, cy)[3], 200) << "the hub sits on the pivot";
    EXPECT_GT(c.at(cx, 8)[3], 200) << "the barrel reaches up";
    // flames are drawn 52 pixels out along the aim: the muzzle ends short of that
    int tip = c.h;
    for (int y = 0; y < c.h && tip == c.h; ++y)
        if (ink_in(c, 0, y, c.w, 1) > 0)
            tip = y;
    EXPECT_GE(cy - tip, 38);
    EXPECT_LE(cy - tip, 52);
    EXPECT_EQ(ink_in(c, 0, cy + 16, c.w, c.h - cy - 16), 0) << "nothing below the hub";
}

TEST(GameOver, SpotlightIsAWhiteDiscOnBlack)
{
    Pixels p = load_pixels("images/circle.png");
    ASSERT_FALSE(p.has_alpha);
    auto white = std::array<uint8_t, 4>{255, 255, 255, 255};
    EXPECT_EQ(p.at(p.w / 2, p.h / 2), white);
    EXPECT_EQ(p.at(p.w / 2 + 60, p.h / 2), white);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{p.w - 1, 0}, std::pair{0, p.h - 1}, std::pair{p.w - 1, p.h - 1}}) {
        auto c = p.at(x, y);
        EXPECT_EQ(c[0] + c[1] + c[2], 0) << x << "," << y;
    }
}

TEST(Ground, BrokenPieceMatchesTheGroundLine)
{
    Pixels line = load_pixels("images/background_bottom2.png");
    Pixels broken = load_pixels("images/background_broken.png");
    EXPECT_EQ(line.w, 500);
    EXPECT_EQ(broken.w, 100);
    EXPECT_EQ(broken.h, line.h);
    // its outer ends continue the line drawn beside it
    for (int y = 0; y < line.h; ++y) {
        EXPECT_NEAR(broken.at(0, y)[3], line.at(0, y)[3], 40) << y;
        EXPECT_NEAR(broken.at(99, y)[3], line.at(499, y)[3], 40) << y;
    }
}

// ---------------------------------------------------------------- sounds

// The menu background lies behind every menu screen; a band or panel with a
// hard edge shows as a line across the screen. Between any two neighbouring
// rows, the brightness across the middle of the screen hardly changes.
TEST(MenuBackground, HasNoHardHorizontalEdge)
{
    Pixels p = load_pixels("images/menu_background.png");
    ASSERT_EQ(p.w, 800);
    auto rowBrightness = [&](int y) {
        double sum = 0;
        for (int x = 130; x < 670; ++x)
            sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
        return sum / (3 * 540);
    };
    double prev = rowBrightness(0);
    for (int y = 1; y < p.h; ++y) {
        double b = rowBrightness(y);
        EXPECT_LT(std::abs(b - prev), 3.0) << "between rows " << y - 1 << " and " << y;
        prev = b;
    }
}

TEST(Sounds, EffectsAreAudibleUnclippedAndStartAndEndQuietly)
{
    for (const Asset &a : kManifest) {
        if (a.kind != Kind::Wav)
            continue;
        Wav w = read_wav(a.path);
        ASSERT_FALSE(w.s.empty()) << a.path;
        int peak = 0, at_rail = 0;
        for (int16_t v : w.s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            if (v >= 32767 || v <= -32767)
                ++at_rail;
        }
        EXPECT_GT(peak, 32767 / 5) << a.path << " is too quiet";
        EXPECT_LT(peak, 32767 * 95 / 100) << a.path << " leaves no headroom";
        EXPECT_EQ(at_rail, 0) << a.path << " is clipped";
        EXPECT_LT(std::abs(static_cast<int>(w.s.front())), 600) << a.path << " starts with a click";
        EXPECT_LT(std::abs(static_cast<int>(w.s.back())), 300) << a.path << " ends with a click";
        EXPECT_LT(w.s.size(), 22050u * 3) << a.path << " is longer than an effect should be";
    }
}

TEST(Sounds, InterfaceClicksAreQuieterThanShotsAndKills)
{
    auto peak = [](const char *f) {
        Wav w = read_wav(std::string("sounds/soundeffects/") + f);
        int p = 0;
        for (int16_t v : w.s)
            p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    };
    for (const char *ui : {"button1.wav", "button2.wav", "buttonon.wav", "tick.wav"})
        for (const char *loud : {"shot.wav", "splat1.wav", "splat4.wav", "gameover.wav"})
            EXPECT_LT(peak(ui), peak(loud)) << ui << " vs " << loud;
}

TEST(Music, TracksAreLongEnoughAndAtTheMixersRate)
{
    struct M {
        const char *file;
        double min_s, max_s;
    } ms[] = {
        {"sounds/Delight Progression.mp3", 90, 200}, {"sounds/menu.mp3", 45, 200}, {"sounds/menu intro.mp3", 5, 7.5}};
    for (const M &m : ms) {
        int rate = 0;
        double s = mp3_seconds(m.file, &rate);
        EXPECT_GE(s, m.min_s) << m.file;
        EXPECT_LE(s, m.max_s) << m.file;
        EXPECT_EQ(rate, 22050) << m.file;
    }
}

// ---------------------------------------------------------------- the generator itself

TEST(Generator, RunsAgainToTheSameBytes)
{
    const std::string gen = std::string(ORBITANE_BINARY_DIR) + "/tools/assetgen/orbitane-assetgen";
    if (!std::filesystem::exists(gen))
        GTEST_SKIP() << "generator not built in this tree";
    const std::string out = std::string(ORBITANE_BINARY_DIR) + "/assetgen-rerun";
    std::filesystem::remove_all(out);
    const std::string cmd = "\"" + gen + "\" \"" + out + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const Asset &a : kManifest)
        EXPECT_EQ(read_file(out + "/" + a.path), read_file(game_path(a.path))) << a.path;
    std::filesystem::remove_all(out);
}
