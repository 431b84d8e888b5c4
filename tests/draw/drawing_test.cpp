/*
 * Draws into small surfaces held in memory and compares the result pixel by pixel with numbers
 * worked out by hand, with a plain reference walk or with a second blit. A test makes its
 * surfaces, names one as the current target through a DrawingInto object, draws, then reads back a
 * bounding box, a set of painted pixels or single colours. Black counts as unpainted in these
 * helpers. Image globals that the drawing code reads are swapped for test surfaces, and scope
 * objects put the old pointers back when the test ends.
 */
#include "classic_blit.h"
#include "draw.h"
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace
{

// An opaque 32-bit surface in the screen's format.
SDL_Surface *surface(int w, int h, Uint8 r = 0, Uint8 g = 0, Uint8 b = 0)
{
    // Done with each surface made here, so a test needs no set-up of its own first. The colour
    // defaults to black, which painted() takes for empty; the caller frees the surface.
    startHeadlessSdl();
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    return s;
}

// Steps down by pitch, which counts bytes and may exceed 4 * w, and then across in whole pixels.
// This holds for 32-bit surfaces, and x and y are not checked.
Uint32 pixel(SDL_Surface *s, int x, int y)
{
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

void setPixel(SDL_Surface *s, int x, int y, Uint32 v)
{
    ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] = v;
}

Uint32 &at(SDL_Surface *s, int x, int y)
{
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

struct Box {
    int x0, y0, x1, y1; // inclusive; x0 > x1 when empty
};

// Bounding box of the pixels that differ from black.
Box painted(SDL_Surface *s)
{
    // Starts turned inside out, so the first painted pixel sets all four sides; a black surface
    // keeps x0 = w and x1 = -1.
    Box b{s->w, s->h, -1, -1};
    for (int y = 0; y < s->h; y++) {
        for (int x = 0; x < s->w; x++) {
            if (pixel(s, x, y) & 0xFFFFFF) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

std::set<std::pair<int, int>> paintedSet(SDL_Surface *s)
{
    std::set<std::pair<int, int>> p;
    for (int y = 0; y < s->h; y++) {
        for (int x = 0; x < s->w; x++) {
            if (pixel(s, x, y) & 0xFFFFFF) {
                p.insert({x, y});
            }
        }
    }
    return p;
}

// Restores the background after a test.
struct TargetScope {
    // Taken when the object is made, so the object has to be declared before the test puts its own
    // surface into the global. The destructor also runs when a test returns early.
    SDL_Surface *oldPlayfieldImage = gameImages.playfieldImage;
    ~TargetScope() { gameImages.playfieldImage = oldPlayfieldImage; }
};

} // namespace

// A centred image starts at the position less half its size in whole numbers, rounded with halves
// away from zero: 5 / 2 = 2, so 10.5 - 2 = 8.5 goes to 9 and 10.49 - 2 = 8.49 to 8. An even 4 also
// takes off 2 and covers 8 to 11. A corner is rounded as given, so -1.5 becomes -2 and columns 0
// to 2 remain of the five.
TEST(DrawImage, PixelPlacementOfCentredAndCornerImages)
{
    TargetScope keep;
    SDL_Surface *five = surface(5, 5, 255, 255, 255), *four = surface(4, 4, 255, 255, 255);
    struct Case {
        bool centred;
        SDL_Surface *img;
        float x, y;
        Box expected;
    } cases[] = {
        {true, five, 10.0f, 10.0f, {8, 8, 12, 12}},
        {true, five, 10.5f, 10.5f, {9, 9, 13, 13}}, // 8.5 goes to 9
        {true, five, 10.49f, 9.5f, {8, 8, 12, 12}},
        {true, four, 10.0f, 10.0f, {8, 8, 11, 11}}, // even: one more to the left and above
        {true, five, 1.0f, 1.0f, {0, 0, 3, 3}},     // clipped by the target
        {false, five, -0.5f, 0.0f, {0, 0, 3, 4}},   // corner at -1, halves away from zero
        {false, five, 3.5f, 2.4f, {4, 2, 8, 6}},
        {false, five, -1.5f, -0.4f, {0, 0, 2, 4}},
    };
    for (const Case &c : cases) {
        SDL_Surface *target = surface(40, 40);
        DrawingInto into(target);
        if (c.centred) {
            drawImage(c.img, c.x, c.y);
        } else {
            drawImageTopLeft(c.img, c.x, c.y);
        }
        Box b = painted(target);
        EXPECT_EQ(b.x0, c.expected.x0) << c.x << "," << c.y;
        EXPECT_EQ(b.y0, c.expected.y0) << c.x << "," << c.y;
        EXPECT_EQ(b.x1, c.expected.x1) << c.x << "," << c.y;
        EXPECT_EQ(b.y1, c.expected.y1) << c.x << "," << c.y;
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(five);
    SDL_FreeSurface(four);
}

// SDL 1.2 keeps blit positions in 16 bits: 65546 cut to them is 10, which would put the picture
// back in view. A position that far off has to be dropped before it gets there. NAN fails every
// ordering comparison, so a check for too large or too small values would not catch it.
TEST(DrawImage, FarAwayPointsDoNotWrapOntoTheTarget)
{
    TargetScope keep;
    SDL_Surface *img = surface(5, 5, 255, 255, 255), *target = surface(40, 40);
    DrawingInto into(target);
    drawImage(img, 65536 + 10, 10); // would land on 8..12 if wrapped to 16 bits
    drawImageTopLeft(img, 10, -65536 + 10);
    drawImage(img, NAN, 10);
    drawImage(nullptr, 10, 10); // a missing image draws nothing
    drawImageTopLeft(nullptr, 10, 10);
    EXPECT_TRUE(paintedSet(target).empty());
    SDL_FreeSurface(img);
    SDL_FreeSurface(target);
}

// Column 150 of the screen is column 0 of the background. Centred there, the image runs from -2 to
// 2, of which 0 to 2 remain. The current target is another surface and has to stay black.
TEST(DrawImage, BackgroundVariantsPaintIntoPlayfield)
{
    TargetScope keep;
    SDL_Surface *img = surface(5, 5, 255, 255, 255), *bg = surface(500, 550), *screen = surface(40, 40);
    gameImages.playfieldImage = bg;
    DrawingInto into(screen);
    paintImageOnPlayfield(gameImages.playfieldImage, img, 150, 0); // centred on the background's corner
    Box b = painted(bg);
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 2);
    EXPECT_EQ(b.y1, 2);
    EXPECT_TRUE(paintedSet(screen).empty());
    SDL_FreeSurface(img);
    SDL_FreeSurface(bg);
    SDL_FreeSurface(screen);
}

// Opaque pictures are copied row by row instead of through SDL's blitter:
// every placement, clip rectangle and source frame must give the pixels SDL
// gives, and pictures with a key or alpha, or of another layout, still go
// through SDL.
TEST(DrawImage, OpaqueCopiesMatchSdlBlitsWhereverTheyLand)
{
    TargetScope keep;
    SDL_Surface *picture = surface(37, 90);
    // A fixed seed gives the same noise in each run, so a failure can be repeated. The colour is
    // taken from bit 8 up because the lowest bits of such a generator repeat after a few steps.
    Uint32 seed = 12345;
    for (int y = 0; y < picture->h; y++) {
        for (int x = 0; x < picture->w; x++) {
            seed = seed * 1103515245u + 12345u;
            setPixel(picture, x, y, (seed >> 8) & 0xFFFFFF);
        }
    }
    SDL_Surface *keyed = surface(37, 90);
    SDL_BlitSurface(picture, nullptr, keyed, nullptr);
    SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, pixel(picture, 3, 3));
    SDL_Surface *faded = surface(37, 90);
    SDL_BlitSurface(picture, nullptr, faded, nullptr);
    SDL_SetAlpha(faded, SDL_SRCALPHA, 100);
    SDL_Surface *narrow = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 90, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_BlitSurface(picture, nullptr, narrow, nullptr);

    struct Place {
        int x, y;
        short frame; // -1: the whole picture
        SDL_Rect clip;
    };
    // Many places lie right at a limit: -37 and 120 put the 37 x 90 picture just off either side,
    // -90 just off the top, and 71, 57 is the first point behind the inner clip, 10 + 61 and 7 +
    // 50. Frame 8 is the last of the nine 10-row frames.
    const SDL_Rect whole = {0, 0, 120, 100}, inner = {10, 7, 61, 50};
    const Place places[] = {
        {5, 4, -1, whole},   {-20, -30, -1, whole}, {100, 80, -1, whole}, {-37, 0, -1, whole},
        {120, 0, -1, whole}, {0, -90, -1, whole},   {30, 20, -1, inner},  {0, 0, -1, inner},
        {60, 40, -1, inner}, {71, 57, -1, inner},   {40, 40, 2, whole},   {10, 10, 0, inner},
        {110, 95, 5, whole}, {-10, 50, 1, inner},   {50, 50, 8, whole},   {65, 30, 3, inner},
    };
    SDL_Surface *pictures[] = {picture, keyed, faded, narrow};
    for (SDL_Surface *p : pictures) {
        for (const Place &place : places) {
            SCOPED_TRACE(testing::Message() << "picture "
                                            << (p == picture ? "plain"
                                                : p == keyed ? "keyed"
                                                : p == faded ? "faded"
                                                             : "16-bit")
                                            << " at " << place.x << "," << place.y << " frame " << place.frame
                                            << " clip " << place.clip.x << "," << place.clip.y);
            // Both targets start from one colour that is not black, so a pixel left out by the key
            // or mixed by alpha shows what lay beneath.
            SDL_Surface *ours = surface(120, 100, 20, 40, 60), *sdls = surface(120, 100, 20, 40, 60);
            SDL_Rect clip = place.clip;
            SDL_SetClipRect(ours, &clip);
            SDL_SetClipRect(sdls, &clip);
            DrawingInto into(ours);
            SDL_Rect position = {(Sint16)place.x, (Sint16)place.y, 0, 0};
            if (place.frame < 0) {
                drawImageTopLeft(p, (float)place.x, (float)place.y);
                classicBlit(p, nullptr, sdls, &position);
            } else {
                // Frames are placed by their centre, so 37 / 2 = 18 and 10 / 2 = 5 are added to
                // bring the corner to the place the SDL blit uses.
                drawAnimationFrame(p, (float)place.x + 18, (float)place.y + 5, 37, 10, place.frame);
                SDL_Rect source = {0, (Sint16)(place.frame * 10), 37, 10};
                classicBlit(p, &source, sdls, &position);
            }
            int differing = 0;
            for (int y = 0; y < 100; y++) {
                for (int x = 0; x < 120; x++) {
                    // The count takes in the whole target, so a pixel painted outside the clip
                    // rectangle is noticed as well.
                    differing += pixel(ours, x, y) != pixel(sdls, x, y);
                }
            }
            EXPECT_EQ(differing, 0);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(sdls);
        }
    }
    for (SDL_Surface *p : pictures) {
        SDL_FreeSurface(p);
    }
}

namespace
{

// Noise in every byte, the top one too.
void fillNoise(SDL_Surface *s, Uint32 seed, bool clearAndOpaqueToo)
{
    for (int y = 0; y < s->h; y++) {
        for (int x = 0; x < s->w; x++) {
            seed = seed * 1103515245u + 12345u;
            Uint32 v = seed ^ (seed << 13);
            // The top four bits of seed run from 0 to 15: 0 and 1 clear the alpha, 2 and 3 set it
            // to 255. So about one pixel in eight gets each of the two extremes, which noise alone
            // would seldom hit.
            if (clearAndOpaqueToo && (seed >> 28) < 4) {
                v = (seed >> 28) < 2 ? v & 0x00FFFFFF : v | 0xFF000000; // many pixels fully clear or opaque
            }
            at(s, x, y) = v;
        }
    }
}

using BlitFunction = void (*)(SDL_Surface *, const SDL_Rect *, SDL_Surface *, SDL_Rect *);

void gamesBlit(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position)
{
    blitSurface(image, source, target, position->x, position->y);
}

void librarysBlit(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position)
{
    // SDL takes the source rectangle without const, hence the copy; a null source must stay null,
    // since that means the whole picture.
    SDL_Rect from = source ? *source : SDL_Rect{};
    SDL_BlitSurface(image, source ? &from : nullptr, target, position);
}

// Every kind of blit the game draws, onto targets with and without alpha,
// clipped at every edge and from source rectangles that leave the picture:
// one blit against another. Returns the first case that differs.
std::string firstDifferentBlit(BlitFunction one, BlitFunction other)
{
    // Goes through 15 kinds, two target layouts, five places, four source rectangles and two
    // clips. With one kind skipped on the alpha target that is 29 * 40 = 1160 pairs of blits. Both
    // functions get the same picture and equally filled targets, and the first difference ends the
    // walk with a text that names the case; an empty text means that no pixel differed.
    startHeadlessSdl();
    struct Kind {
        const char *name;
        Uint32 amask, flags;
        Uint8 alpha;
        bool keyed;
    } kinds[] = {
        {"pixel alpha", 0xFF000000, SDL_SRCALPHA, 255, false},
        {"pixel alpha with an unused key", 0xFF000000, SDL_SRCALPHA, 255, true},
        {"surface alpha 0", 0, SDL_SRCALPHA, 0, false},
        {"surface alpha 1", 0, SDL_SRCALPHA, 1, false},
        {"surface alpha 64", 0, SDL_SRCALPHA, 64, false},
        {"surface alpha 127", 0, SDL_SRCALPHA, 127, false},
        {"surface alpha 128", 0, SDL_SRCALPHA, 128, false},
        {"surface alpha 129", 0, SDL_SRCALPHA, 129, false},
        {"surface alpha 254", 0, SDL_SRCALPHA, 254, false},
        {"surface alpha 255", 0, SDL_SRCALPHA, 255, false},
        {"key", 0, 0, 255, true},
        {"key and alpha 0", 0, SDL_SRCALPHA, 0, true},
        {"key and alpha 128", 0, SDL_SRCALPHA, 128, true},
        {"key and alpha 200", 0, SDL_SRCALPHA, 200, true},
        {"plain", 0, 0, 255, false},
    };
    // The picture is 24 x 20 and the target 64 x 48: the places are inside, over the top left
    // corner, over the bottom right corner (50 + 24 = 74), wholly off the left side (-40 + 24 =
    // -16) and over the bottom edge. The source rectangles are the whole picture, a part inside,
    // one that starts before the picture and one that ends behind it.
    const SDL_Rect places[] = {{3, 4, 0, 0}, {-9, -7, 0, 0}, {50, 38, 0, 0}, {-40, 10, 0, 0}, {10, 45, 0, 0}};
    const SDL_Rect sources[] = {{0, 0, 0, 0}, {5, 3, 9, 7}, {-4, -2, 12, 30}, {20, 10, 40, 40}};
    const SDL_Rect clips[] = {{0, 0, 64, 48}, {7, 5, 30, 20}};
    Uint32 seed = 99;
    for (const Kind &k : kinds) {
        for (Uint32 targetAlpha : {0u, 0xFF000000u}) {
            if (k.keyed && !(k.flags & SDL_SRCALPHA) && targetAlpha) {
                continue; // the game keys only onto surfaces without alpha
            }
            SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 20, 32, 0xFF0000, 0xFF00, 0xFF, k.amask);
            fillNoise(image, seed++, k.amask != 0);
            SDL_SetAlpha(image, k.flags, k.alpha);
            if (k.keyed) {
                Uint32 key = at(image, 5, 5) & (k.amask ? 0xFFFFFFFF : 0x00FFFFFF);
                for (int y = 0; y < 20; y += 3) {
                    // Marks columns 0, 21, 18, 15, 12, 9 and 6 of rows 0 to 18 in steps of three,
                    // so the gaps fall at different points of a row.
                    at(image, (y * 7) % 24, y) = key; // the key colour in several places
                }
                SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
            }
            for (const SDL_Rect &place : places) {
                for (const SDL_Rect &source : sources) {
                    for (const SDL_Rect &clip : clips) {
                        SDL_Surface *ours =
                            SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 32, 0xFF0000, 0xFF00, 0xFF, targetAlpha);
                        SDL_Surface *theirs =
                            SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 32, 0xFF0000, 0xFF00, 0xFF, targetAlpha);
                        // Both calls use the same seed, raised after the second, so the two
                        // targets start alike and the next pair gets other noise.
                        fillNoise(ours, seed, false);
                        fillNoise(theirs, seed++, false);
                        // Each blit has its own position, because SDL writes the clipped area back
                        // into it, which must not reach the other blit or the next round.
                        SDL_Rect c = clip, position = place, position2 = place;
                        SDL_SetClipRect(ours, &c);
                        SDL_SetClipRect(theirs, &c);
                        const SDL_Rect *from = source.w ? &source : nullptr;
                        one(image, from, ours, &position);
                        other(image, from, theirs, &position2);
                        int differing = 0;
                        for (int y = 0; y < 48; y++) {
                            for (int x = 0; x < 64; x++) {
                                // The unused byte counts too: classic keeps or sets it as it does.
                                differing += at(ours, x, y) != at(theirs, x, y);
                            }
                        }
                        SDL_FreeSurface(ours);
                        SDL_FreeSurface(theirs);
                        if (differing) {
                            return std::string(k.name) + (targetAlpha ? " onto alpha" : "") + " at " +
                                   std::to_string(place.x) + "," + std::to_string(place.y) + " from " +
                                   std::to_string(source.x) + "," + std::to_string(source.y) + ": " +
                                   std::to_string(differing) + " pixels";
                        }
                    }
                }
            }
            SDL_FreeSurface(image);
        }
    }
    return "";
}

} // namespace

TEST(Blits, EveryKindGivesClassicSdlsPixels)
{
    EXPECT_EQ(firstDifferentBlit(gamesBlit, classicBlit), "");
}

// Every alpha over every pair of colour values, by the picture's own alpha
// and by one for the whole picture: d + (s - d) * a / 256 rounded down
// (classic SDL 1.2's blend), the colour itself at the picture's alpha 255
// and the target untouched at 0, whichever loop the game takes.
TEST(Blits, EveryAlphaOverEveryColourBlendsAsClassicSdl)
{
    startHeadlessSdl();
    // Rounds down, not towards zero, which matters when the target is brighter: s 0 over d 255 at
    // alpha 128 is -32640 / 256 = -127.5, so -128 and a result of 127, where cutting off would
    // give 128.
    auto expected = [](int s, int d, int a) { return d + (int)std::floor((s - d) * a / 256.0); };
    // Row a of the picture has alpha a; column s has s in every colour byte.
    SDL_Surface *picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (int a = 0; a < 256; a++) {
        for (int v = 0; v < 256; v++) {
            // Multiplying by 0x010101 puts v into the three colour bytes, and the shift puts the
            // row number into the alpha byte: row 128, column 5 holds 0x80050505.
            at(picture, v, a) = (Uint32)a << 24 | (Uint32)v * 0x010101u;
        }
    }
    SDL_Surface *row = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int v = 0; v < 256; v++) {
        at(row, v, 0) = (Uint32)v * 0x010101u;
    }
    SDL_Surface *target = surface(256, 256);
    int wrong = 0;
    std::string first;
    // Compares the three colour bytes and leaves the top one out. wrong goes up only on a
    // mismatch, and the text is kept for the first one, so a broken blend does not flood the log.
    auto check = [&](const char *how, int s, int d, int a, Uint32 got, int want) {
        for (int k = 0; k < 3; k++) {
            if ((int)(got >> (8 * k) & 0xFF) != want && wrong++ == 0) {
                first = std::string(how) + ": s " + std::to_string(s) + " d " + std::to_string(d) + " a " +
                        std::to_string(a);
            }
        }
    };
    for (int d = 0; d < 256; d++) {
        SDL_FillRect(target, nullptr, (Uint32)d * 0x010101u);
        // One blit covers every pair of source value and alpha over the background d: the column
        // is the source value and the row the alpha.
        blitSurface(picture, nullptr, target, 0, 0);
        for (int a = 0; a < 256; a++) {
            for (int v = 0; v < 256; v++) {
                // The upper end is set apart because the formula misses it: s 255 over d 0 at
                // alpha 255 gives 255 * 255 / 256, rounded down 254, not the colour itself.
                check("pixel alpha", v, d, a, at(target, v, a), a == 255 ? v : a == 0 ? d : expected(v, d, a));
            }
        }
        SDL_FillRect(target, nullptr, (Uint32)d * 0x010101u);
        // Stops at 254, as the formula does not hold for 255. Alpha a is blitted to target row a,
        // so one fill of the target serves 255 blits.
        for (int a = 0; a < 255; a++) {
            SDL_SetAlpha(row, SDL_SRCALPHA, (Uint8)a);
            blitSurface(row, nullptr, target, 0, a);
            for (int v = 0; v < 256; v++) {
                check("surface alpha", v, d, a, at(target, v, a), expected(v, d, a));
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
    SDL_FreeSurface(picture);
    SDL_FreeSurface(row);
    SDL_FreeSurface(target);
}

// The written-out blits the test above holds the game to on sdl12-compat
// are classic SDL 1.2's own: checked where classic is the library.
TEST(Blits, WrittenOutBlitsAreClassicSdls)
{
    // With sdl12-compat the library is not classic SDL, so its pixels would say nothing about the
    // written-out blits.
    if (onSdl12Compat()) {
        GTEST_SKIP() << "needs classic SDL 1.2";
    }
    EXPECT_EQ(firstDifferentBlit(classicBlitWrittenOut, librarysBlit), "");
}

TEST(DrawAnimationFrame, CopiesTheRowsOfTheFrame)
{
    TargetScope keep;
    // A strip of five 20 x 20 frames, each row marked with its source row.
    SDL_Surface *strip = surface(20, 100);
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 20; x++) {
            setPixel(strip, x, y, SDL_MapRGB(strip->format, (Uint8)(y + 1), 7, 9));
        }
    }
    SDL_Surface *target = surface(100, 100), *bg = surface(500, 550);
    DrawingInto into(target);
    gameImages.playfieldImage = bg;
    // Centred at 50, a frame of 20 covers 40 to 59. Frame 3 takes source rows 60 to 79, whose red
    // marks are 61 to 80.
    drawAnimationFrame(strip, 50, 50, 20, 20, 3);
    Box b = painted(target);
    EXPECT_EQ(b.x0, 40);
    EXPECT_EQ(b.y0, 40);
    EXPECT_EQ(b.x1, 59);
    EXPECT_EQ(b.y1, 59);
    Uint8 r, g, bl;
    SDL_GetRGB(pixel(target, 45, 40), target->format, &r, &g, &bl);
    EXPECT_EQ(r, 61); // source row 60
    SDL_GetRGB(pixel(target, 45, 59), target->format, &r, &g, &bl);
    EXPECT_EQ(r, 80); // source row 79

    // Past the end of the strip, and far past the 16-bit offset: nothing.
    SDL_FillRect(target, nullptr, 0);
    // The strip holds frames 0 to 4, so frame 5 would begin at row 100, the first one behind it.
    drawAnimationFrame(strip, 50, 50, 20, 20, 5);
    drawAnimationFrame(strip, 50, 50, 20, 20, 3277); // 65540 would wrap to row 4
    drawAnimationFrame(nullptr, 50, 50, 20, 20, 0);
    EXPECT_TRUE(paintedSet(target).empty());

    // 160 on the screen is 10 on the background, so the frame covers 0 to 19 there; frame 1 starts
    // at source row 20, marked 21.
    paintAnimationFrameOnPlayfield(gameImages.playfieldImage, strip, 160, 10, 20, 20, 1);
    b = painted(bg);
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 19);
    EXPECT_EQ(b.y1, 19);
    SDL_GetRGB(pixel(bg, 0, 0), bg->format, &r, &g, &bl);
    EXPECT_EQ(r, 21);
    SDL_FreeSurface(strip);
    SDL_FreeSurface(target);
    SDL_FreeSurface(bg);
}

// ------------------------------------------------------------ sight line

namespace
{

// The sight line as plainly described: every step from n down to 1.
std::set<std::pair<int, int>> referenceLine(float x1, float y1, float x2, float y2, int w, int h)
{
    std::set<std::pair<int, int>> p;
    // The distance is rounded up, so the farthest step may lie up to one pixel behind the end
    // point. Step 0, the starting point, is left out, and identical points give n = 0 and an empty
    // set.
    long n = (long)ceil((double)distanceBetween(x1, y1, x2, y2));
    float a = angleBetween(x1, y1, x2, y2);
    float c = cosf(a), s = sinf(a);
    for (long i = n; i >= 1; i--) {
        // The sine is taken off y because rows count downwards. The point is rounded before the
        // range check, so -0.4 still counts as column 0.
        int px = roundHalfAway(x1 + (float)i * c), py = roundHalfAway(y1 - (float)i * s);
        if (px >= 0 && px <= 799 && py >= 0 && py <= 599 && px < w && py < h) {
            p.insert({px, py});
        }
    }
    return p;
}

// Adds the sight line's colour to what is restored; like the base, it has to be made before the
// test changes anything.
struct LineScope : TargetScope {
    int old[3] = {settings.sightLineColour[0], settings.sightLineColour[1], settings.sightLineColour[2]};
    ~LineScope()
    {
        for (int i = 0; i < 3; i++) {
            settings.sightLineColour[i] = old[i];
        }
    }
};

} // namespace

TEST(DrawSightLine, ExactPixels)
{
    LineScope keep;
    settings.sightLineColour[0] = 255 + 256; // only the low byte counts
    settings.sightLineColour[1] = 0;
    settings.sightLineColour[2] = 0;
    SDL_Surface *target = surface(800, 600);
    DrawingInto into(target);

    // The points are 3 and 4 apart, so the distance is 5 and a step moves by 0.6 and -0.8. Step 4
    // is 402.4, 546.8 and gives 402, 547; step 3 is 401.8, 547.6 and gives 402, 548; step 1 is
    // 400.6, 549.2 and gives 401, 549. The start 400, 550 stays black.
    drawSightLine(400, 550, 403, 546);
    std::set<std::pair<int, int>> expected = {{403, 546}, {402, 547}, {402, 548}, {401, 548}, {401, 549}};
    EXPECT_EQ(paintedSet(target), expected);
    EXPECT_EQ(pixel(target, 403, 546), SDL_MapRGB(target->format, 255, 0, 0));

    SDL_FillRect(target, nullptr, 0);
    drawSightLine(400, 550, 400, 500);
    expected.clear();
    for (int y = 500; y <= 549; y++) {
        expected.insert({400, y});
    }
    EXPECT_EQ(paintedSet(target), expected);

    SDL_FillRect(target, nullptr, 0);
    drawSightLine(10, 10, 10, 10); // identical points: nothing
    EXPECT_TRUE(paintedSet(target).empty());
    SDL_FreeSurface(target);
}

TEST(DrawSightLine, StopsAtThe800By600AreaEvenOnALargerSurface)
{
    LineScope keep;
    settings.sightLineColour[0] = settings.sightLineColour[1] = settings.sightLineColour[2] = 255;
    SDL_Surface *target = surface(1000, 700);
    DrawingInto into(target);
    // The 20 steps run from 791 to 810, but columns from 800 on have to stay black although this
    // surface has room for them.
    drawSightLine(790, 300, 810, 300);
    std::set<std::pair<int, int>> expected;
    for (int x = 791; x <= 799; x++) {
        expected.insert({x, 300});
    }
    EXPECT_EQ(paintedSet(target), expected);
    SDL_FreeSurface(target);
}

// The first line is over 130000 steps long, with a few hundred of them on the surface. However the
// far steps are dealt with, the painted pixels have to be those of the full walk in
// referenceLine(). One case runs on a 300 x 200 surface, where the surface is the limit, and the
// one from 900, 900 lies wholly outside and paints nothing.
TEST(DrawSightLine, FarEndsDrawWhatTheFullWalkWould)
{
    LineScope keep;
    settings.sightLineColour[0] = 255;
    struct Case {
        float x1, y1, x2, y2;
        int w, h;
    } cases[] = {
        {400, 550, 100000, -90000, 800, 600},
        {400, 550, -250000, 550, 800, 600},
        {-300000, -1000, 900, 700, 800, 600},
        {400, 550, 401, -600000, 800, 600},
        {20, 20, 5000, 3000, 300, 200},
        {900, 900, 1000, 1000, 800, 600},
        {0.5f, 0.5f, 799.4f, 599.6f, 800, 600},
        // starting off the area: the entry pixels at its edge count too
        {-100000, 300, 900, 310, 800, 600},
        {400, -200000, 410, 700, 800, 600},
        {200000, 300, -10, 290, 800, 600},
        {400.3f, 300000, 390, -10, 800, 600},
        {-5000.5f, -5000.5f, 900, 900, 800, 600},
    };
    for (const Case &c : cases) {
        SDL_Surface *target = surface(c.w, c.h);
        DrawingInto into(target);
        drawSightLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(paintedSet(target), referenceLine(c.x1, c.y1, c.x2, c.y2, c.w, c.h))
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        SDL_FreeSurface(target);
    }
}

// ------------------------------------------------------------------ text

namespace
{

// Colour of cell (col, row) on the test sheets: each cell is one flat colour.
Uint32 cellColour(SDL_Surface *s, int col, int row)
{
    // The numbers stay within a byte: column 28 gives 225 and row 2 gives 121. No two cells share
    // a colour and none is black, so one pixel tells which cell was drawn.
    return SDL_MapRGB(s->format, (Uint8)(col * 8 + 1), (Uint8)(row * 60 + 1), 200);
}

SDL_Surface *cellSheet(int cols, int rows, int w, int h)
{
    SDL_Surface *s = surface(cols * w, rows * h);
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            SDL_Rect rect = {(Sint16)(c * w), (Sint16)(r * h), (Uint16)w, (Uint16)h};
            SDL_FillRect(s, &rect, cellColour(s, c, r));
        }
    }
    return s;
}

// Swaps test sheets into the catalogue globals for one test.
struct SheetScope : TargetScope {
    // Pointers are also saved for globals that the constructor leaves alone, such as the shop
    // panel and the first experience bar, because single tests put their own surfaces there.
    SDL_Surface *oldFont[4], *oldCommonDigits = textImages.commonDigits, *oldExp = textImages.expDigits,
                             *oldRed = textImages.expDigitsRed;
    SDL_Surface *oldExp2 = textImages.expPopupDigits, *oldDebug = textImages.debugDigits,
                *oldShopPanel = shopImages.shopPanel, *oldBar = gameImages.expBarImages[0];
    SDL_Surface *old1 = textImages.levelUpPopupImage, *old100 = textImages.expPopup100Image,
                *old400 = textImages.expPopup400Image;
    SheetScope()
    {
        for (int i = 0; i < 4; i++) {
            oldFont[i] = textImages.fontSheets[i];
            textImages.fontSheets[i] = cellSheet(29, 3, glyphWidths[i], glyphHeights[i]);
        }
        textImages.commonDigits = cellSheet(10, 1, 11, 13);
        textImages.expDigits = cellSheet(10, 1, 11, 13);
        textImages.expDigitsRed = cellSheet(10, 2, 11, 13); // row 1 below the strip, so its cells differ
        SDL_Rect top = {0, 0, 110, 13};
        SDL_FillRect(textImages.expDigitsRed, &top, 0);
        for (int c = 0; c < 10; c++) {
            SDL_Rect r = {(Sint16)(11 * c), 0, 11, 13};
            // Red 250 occurs in no cellColour() value, whose red ends at 225, so a pixel shows
            // whether this strip was used. redDigit() has to follow this fill.
            SDL_FillRect(textImages.expDigitsRed, &r,
                         SDL_MapRGB(textImages.expDigitsRed->format, 250, (Uint8)(c * 8 + 1), 3));
        }
        textImages.expPopupDigits = cellSheet(11, 1, 11, 12);
    }
    // Frees the sheets made by the constructor, then puts the old pointers back. Surfaces that a
    // test put in itself are only replaced here, so the test has to free them.
    ~SheetScope()
    {
        for (int i = 0; i < 4; i++) {
            SDL_FreeSurface(textImages.fontSheets[i]);
            textImages.fontSheets[i] = oldFont[i];
        }
        SDL_FreeSurface(textImages.commonDigits);
        SDL_FreeSurface(textImages.expDigits);
        SDL_FreeSurface(textImages.expDigitsRed);
        SDL_FreeSurface(textImages.expPopupDigits);
        textImages.commonDigits = oldCommonDigits;
        textImages.expDigits = oldExp;
        textImages.expDigitsRed = oldRed;
        textImages.expPopupDigits = oldExp2;
        textImages.debugDigits = oldDebug;
        shopImages.shopPanel = oldShopPanel;
        gameImages.expBarImages[0] = oldBar;
        textImages.levelUpPopupImage = old1;
        textImages.expPopup100Image = old100;
        textImages.expPopup400Image = old400;
    }
};

Uint32 redDigit(int d)
{
    return SDL_MapRGB(textImages.expDigitsRed->format, 250, (Uint8)(d * 8 + 1), 3);
}

} // namespace

// The large glyphs are 29 wide and 48 high, so AB is 58 wide: it starts at 100 for left, at 100 -
// 29 = 71 for centre and at 100 - 58 = 42 for right. 7 is no alignment of its own and is drawn
// like right.
TEST(DrawText, CellPositionsForTheThreeAlignments)
{
    SheetScope sheets;
    SDL_Surface *target = surface(800, 200);
    DrawingInto into(target);
    struct Case {
        short align;
        int xA, xB;
    } cases[] = {{0, 100, 129}, {1, 71, 100}, {2, 42, 71}, {7, 42, 71}};
    for (const Case &c : cases) {
        SDL_FillRect(target, nullptr, 0);
        drawText("AB", 100, 50, FontSize::Large, (TextAlign)c.align);
        EXPECT_EQ(pixel(target, c.xA, 50), cellColour(target, 0, 0)) << c.align;
        EXPECT_EQ(pixel(target, c.xA + 28, 97), cellColour(target, 0, 0)) << c.align;
        EXPECT_EQ(pixel(target, c.xB, 50), cellColour(target, 1, 0)) << c.align;
        EXPECT_EQ(pixel(target, c.xB + 28, 97), cellColour(target, 1, 0)) << c.align;
        Box b = painted(target);
        EXPECT_EQ(b.x0, c.xA);
        EXPECT_EQ(b.x1, c.xB + 28);
        EXPECT_EQ(b.y0, 50);
        EXPECT_EQ(b.y1, 97);
    }
    SDL_FreeSurface(target);
}

// In row 2 the digit 1 has cell 0 and the digit 0 has cell 9. Line ends take the blank's cell 27,
// while tab, # and \xE9 share cell 28. The letters outside ASCII are single Latin-1 bytes, so one
// byte is one cell.
TEST(DrawText, GlyphCellsOfTheSheet)
{
    SheetScope sheets;
    SDL_Surface *target = surface(800, 100);
    DrawingInto into(target);
    struct Case {
        const char *text;
        int col, row; // of the last character
    } cases[] = {
        {"1 0", 9, 2}, {"1 ", 27, 2}, {"1", 0, 2},     {"\xE4", 27, 1}, {"\xC5", 26, 0}, {"\xF6", 28, 1},
        {"\t", 28, 2}, {"#", 28, 2},  {"\xE9", 28, 2}, {"z", 25, 1},    {")", 19, 2},    {"'", 16, 2},
        {"\n", 27, 2}, {"\r", 27, 2}, {"Q", 16, 0},    {"?", 14, 2},
    };
    for (const Case &c : cases) {
        SDL_FillRect(target, nullptr, 0);
        drawText(c.text, 0, 0, FontSize::Tiny, TextAlign::Left);
        int last = (int)strlen(c.text) - 1;
        EXPECT_EQ(pixel(target, 7 * last + 3, 5), cellColour(target, c.col, c.row)) << c.text;
    }
    // "1 0" uses cells (0, 24), (189, 24) and (63, 24) of the 7 x 12 sheet
    SDL_FillRect(target, nullptr, 0);
    drawText("1 0", 0, 0, FontSize::Tiny, TextAlign::Left);
    EXPECT_EQ(pixel(target, 0, 0), cellColour(target, 0, 2));
    EXPECT_EQ(pixel(target, 7, 0), cellColour(target, 27, 2));
    EXPECT_EQ(pixel(target, 14, 11), cellColour(target, 9, 2));
    SDL_FreeSurface(target);
}

// 119 cells of 7 pixels are 833 wide, so the last column is 832. Aligned right at 900 the text has
// to start at 900 - 833 = 67; measuring all 130 would put it at -10.
TEST(DrawText, AtMost119Characters)
{
    SheetScope sheets;
    SDL_Surface *target = surface(1000, 20);
    DrawingInto into(target);
    std::string text(130, 'B');
    drawText(text.c_str(), 0, 0, FontSize::Tiny, TextAlign::Left);
    EXPECT_EQ(painted(target).x1, 7 * 119 - 1);
    SDL_FillRect(target, nullptr, 0);
    drawText(text.c_str(), 900, 0, FontSize::Tiny, TextAlign::Right); // right-aligned on the first 119
    EXPECT_EQ(painted(target).x0, 900 - 7 * 119);
    EXPECT_EQ(painted(target).x1, 899);
    // Neither this call nor the next has a result to compare; they only have to return, without a
    // text or with a size past the four font sheets.
    drawText(nullptr, 0, 0, FontSize::Large, TextAlign::Left);
    drawText("A", 0, 0, (FontSize)4, TextAlign::Left); // no such size
    SDL_FreeSurface(target);
}

// A figure is 11 wide. Aligned right at 100, the two places of -5 start at 78, and the 5 fills 89
// to 99. With true the number starts at the given point, where 10.5 and 2.5 go to 11 and 3, and
// three figures end at 11 + 33 - 1 = 43.
TEST(DrawNumber, RightAlignedNegativeNumber)
{
    SheetScope sheets;
    SDL_Surface *target = surface(200, 20);
    DrawingInto into(target);
    drawNumber(-5, 100, 0, false);
    Box b = painted(target);
    EXPECT_EQ(b.x0, 89); // the minus keeps 78..88 and draws nothing
    EXPECT_EQ(b.x1, 99);
    EXPECT_EQ(pixel(target, 89, 0), cellColour(target, 5, 0));
    SDL_FillRect(target, nullptr, 0);
    drawNumber(307, 10.5f, 2.5f, true);
    EXPECT_EQ(pixel(target, 11, 3), cellColour(target, 3, 0));
    EXPECT_EQ(pixel(target, 22, 3), cellColour(target, 0, 0));
    EXPECT_EQ(pixel(target, 33, 3), cellColour(target, 7, 0));
    EXPECT_EQ(painted(target).x1, 43);
    SDL_FreeSurface(target);
}

// Slot 7 is red below 40, which is why 39 and 40 are both there. Slot 9 fills up to two figures,
// so 7 begins with a 0. In slot 6 the number ends at 780, so 123 starts at 780 - 33 = 747. Slots 1
// and 5 lie 400 rows apart, 100 for each slot, and the shop's 41 and 44 follow the same spacing.
TEST(DrawSlotNumber, SlotPositions)
{
    SheetScope sheets;
    SDL_Surface *target = surface(800, 600), *shop = surface(400, 400);
    shopImages.shopPanel = shop;
    struct Case {
        int value;
        short slot;
        bool onShop;
        int x, y; // corner of the figure
        int firstDigit;
        bool red;
    } cases[] = {
        {7, 9, false, 732, 218, 0, false},                                      // two-digit seconds
        {12, 9, false, 732, 218, 1, false},  {12, 7, false, 672, 168, 1, true}, // the frame rate in red
        {39, 7, false, 672, 168, 3, true},   {40, 7, false, 672, 168, 4, false},  {123, 6, false, 747, 118, 1, false},
        {5, 8, false, 713, 218, 5, false},   {4500, 1, false, 22, 118, 4, false}, {4500, 5, false, 22, 518, 4, false},
        {4500, 41, true, 82, 70, 4, false}, // the shop's slots
        {4500, 44, true, 82, 370, 4, false}, {2000, 12, false, 82, 9, 2, false},
    };
    for (const Case &c : cases) {
        SDL_Surface *t = c.onShop ? shop : target;
        SDL_FillRect(t, nullptr, 0);
        DrawingInto into(t);
        drawSlotNumber(c.value, c.slot);
        Box b = painted(t);
        EXPECT_EQ(b.x0, c.x) << c.value << " slot " << c.slot;
        EXPECT_EQ(b.y0, c.y) << c.value << " slot " << c.slot;
        EXPECT_EQ(b.y1, c.y + 12) << c.value << " slot " << c.slot;
        Uint32 want = c.red ? redDigit(c.firstDigit) : cellColour(t, c.firstDigit, 0);
        EXPECT_EQ(pixel(t, c.x, c.y), want) << c.value << " slot " << c.slot;
    }
    SDL_FreeSurface(target);
    SDL_FreeSurface(shop);
}

TEST(DrawSlotNumber, LabelsGoOntoTheBarsAndSixDigitsFit)
{
    SheetScope sheets;
    SDL_Surface *bar = surface(150, 30), *target = surface(800, 600);
    {
        DrawingInto into(bar);
        // The label goes to the current target, so it lands on the bar while the screen surface
        // stays black.
        drawSlotNumber(2000, 20);
    }
    DrawingInto into(target);
    Box b = painted(bar);
    EXPECT_EQ(b.x0, 82);
    EXPECT_EQ(b.x1, 125); // ends at x 126
    EXPECT_EQ(b.y0, 9);
    EXPECT_TRUE(paintedSet(target).empty());
    drawSlotNumber(1, 35); // past the fifteen bars: nothing, no crash

    // Seven digits: the seventh is cut at the assembly surface's 75 pixels.
    drawSlotNumber(1234567, 6);
    // Seven figures are 77 wide and start at 780 - 77 = 703, but 75 columns exist, so the painted
    // part ends at 777. The seventh starts 66 in and shows 9 of its 11 columns.
    b = painted(target);
    EXPECT_EQ(b.x0, 780 - 77);
    EXPECT_EQ(b.x1, 780 - 77 + 74);
    EXPECT_EQ(pixel(target, 780 - 77 + 66, 118), cellColour(target, 7, 0));
    SDL_FreeSurface(bar);
    SDL_FreeSurface(target);
}

// The popup strip is 12 high and centred on y, so 300 gives rows 294 to 305. The plus is cell 10
// and stands at x, with the figures 11 apart behind it: those of 35 lie at 211 and 222 and end at
// 232.
TEST(DrawExpPopup, PlusSignAndDigits)
{
    SheetScope sheets;
    SDL_Surface *target = surface(800, 600), *hundred = surface(48, 20, 9, 9, 9);
    textImages.expPopup100Image = hundred;
    DrawingInto into(target);
    drawExpPopup(35, 200, 300);
    EXPECT_EQ(pixel(target, 200, 294), cellColour(target, 10, 0)); // plus
    EXPECT_EQ(pixel(target, 211, 294), cellColour(target, 3, 0));
    EXPECT_EQ(pixel(target, 222, 305), cellColour(target, 5, 0));
    Box b = painted(target);
    EXPECT_EQ(b.x1, 232);
    EXPECT_EQ(b.y0, 294);
    EXPECT_EQ(b.y1, 305);

    SDL_FillRect(target, nullptr, 0);
    // A picture exists for the whole figure 100, yet at this height the digit strip has to be
    // used; the same call at y 300, further down, takes the picture.
    drawExpPopup(100, 200, 525); // from the strip at this height
    EXPECT_EQ(pixel(target, 211, 519), cellColour(target, 1, 0));
    EXPECT_EQ(pixel(target, 222, 519), cellColour(target, 0, 0));
    EXPECT_EQ(pixel(target, 233, 519), cellColour(target, 0, 0));

    SDL_FillRect(target, nullptr, 0);
    // The picture is 48 x 20: around 224 it covers 200 to 247, and around 300 it starts at 290,
    // four rows above where the strip's figures would.
    drawExpPopup(100, 200, 300); // the whole-figure image centred at (224, 300)
    b = painted(target);
    EXPECT_EQ(b.x0, 200);
    EXPECT_EQ(b.y0, 290);
    EXPECT_EQ(b.x1, 247);

    SDL_FillRect(target, nullptr, 0);
    drawExpPopup(1234, 100, 100); // four places rather than a digit past the strip
    EXPECT_EQ(pixel(target, 111, 94), cellColour(target, 1, 0));
    EXPECT_EQ(pixel(target, 144, 94), cellColour(target, 4, 0));
    SDL_FreeSurface(target);
    SDL_FreeSurface(hundred);
}

TEST(DrawDecimalNumber, TwoDecimalsWithThePointInTheGap)
{
    SheetScope sheets;
    // Debug digits: white (the colour key) except column 0 of each digit
    // cell and column 1 of the point cell.
    SDL_Surface *digits = surface(77, 10, 255, 255, 255);
    for (int d = 0; d <= 10; d++) {
        SDL_Rect r = {(Sint16)(7 * d + (d == 10 ? 1 : 0)), 0, 1, 10};
        SDL_FillRect(digits, &r, SDL_MapRGB(digits->format, (Uint8)(20 * d + 5), 1, 1));
    }
    SDL_SetColorKey(digits, SDL_SRCCOLORKEY, SDL_MapRGB(digits->format, 255, 255, 255));
    textImages.debugDigits = digits;
    SDL_Surface *target = surface(200, 50);
    DrawingInto into(target);
    auto colour = [&](int d) { return SDL_MapRGB(target->format, (Uint8)(20 * d + 5), 1, 1); };

    // The figures stand at 10, 17, 24 and 31. The point's cell is laid over them at 21, so its
    // coloured column falls on 22, in front of the next figure. Five columns of 10 rows make the
    // 50 pixels counted below.
    drawDecimalNumber(12, 10, 10); // 12.00
    EXPECT_EQ(pixel(target, 10, 10), colour(1));
    EXPECT_EQ(pixel(target, 17, 10), colour(2));
    EXPECT_EQ(pixel(target, 22, 10), colour(10)); // the point, in the gap after the 2
    EXPECT_EQ(pixel(target, 24, 10), colour(0));
    EXPECT_EQ(pixel(target, 31, 19), colour(0));
    EXPECT_EQ(paintedSet(target).size(), 50u); // five one-pixel columns, nothing white

    SDL_FillRect(target, nullptr, 0);
    // The hundredths come out as 50 without a leading 0, so two columns of 10 pixels are painted.
    drawDecimalNumber(0.5f, 10, 10); // "50": no point
    EXPECT_EQ(paintedSet(target).size(), 20u);
    EXPECT_EQ(pixel(target, 10, 10), colour(5));
    EXPECT_EQ(pixel(target, 17, 10), colour(0));

    drawDecimalNumber(3.4e38f, 0, 0); // an infinite figure draws letters: nothing
    SDL_FreeSurface(target);
    SDL_FreeSurface(digits);
}
