/*
 * Checks the images the game prepares while loading: circles, bars, fonts, turned sprites and
 * splatters. Many tests fill the global sets through loadCatalogueOnce and then only read them, so
 * those surfaces stay with the catalogue and a test frees just the copies it made. Expected images
 * are rebuilt from the source files with SDL_rotozoom and compared pixel by pixel. Tests that need
 * a fresh load run it in a child, after startHeadlessSdl, and compare the string it returns. Tests
 * of generated image files first ask whether the file was built, and skip or pass over the check
 * if not.
 */
#include "draw.h"
#include "forked.h"
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <array>
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{

// Pitch counts bytes, so the row offset is added to a byte pointer before the cast, while x counts
// whole pixels. With a pitch of 40, pixel (3, 2) sits at byte 2 * 40 + 3 * 4 = 92. The surface
// must have 32 bits per pixel and the coordinates must lie inside it, since neither is checked.
Uint32 pixel(SDL_Surface *s, int x, int y)
{
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

// SDL reports an alpha of 255 for formats without an alpha channel, so every pixel of such a
// surface reads as solid.
void rgba(SDL_Surface *s, int x, int y, Uint8 &r, Uint8 &g, Uint8 &b, Uint8 &a)
{
    SDL_GetRGBA(pixel(s, x, y), s->format, &r, &g, &b, &a);
}

// Same size and the same pixels.
bool samePixels(SDL_Surface *a, SDL_Surface *b)
{
    // Two null surfaces count as different, so an image that failed to load can't pass by matching
    // another failure.
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->BitsPerPixel != 32 || b->format->BitsPerPixel != 32) {
        return false;
    }
    // Encoded sprites keep no plain pixels, and keep no colour for their
    // clear pixels, which never shows anyway.
    SDL_Surface *pa = plainCopyOf(a), *pb = plainCopyOf(b);
    // If either copy fails the loop is skipped and the answer is false; SDL_FreeSurface accepts
    // the null pointer afterwards.
    bool same = pa && pb;
    for (int y = 0; y < a->h && same; y++) {
        for (int x = 0; x < a->w; x++) {
            Uint32 p = pixel(pa, x, y), q = pixel(pb, x, y);
            // Without an alpha channel the mask is 0 and this test is true for every pixel, which
            // is why the next condition also asks for a mask on both sides. The masks come from a
            // and b but the pixels from their copies, so this counts on plainCopyOf keeping the
            // channel layout.
            bool clear = (p & a->format->Amask) == 0 && (q & b->format->Amask) == 0;
            if (p != q && !(clear && a->format->Amask != 0 && b->format->Amask != 0)) {
                same = false;
                // Leaves only this row; the outer loop stops because its condition includes same.
                break;
            }
        }
    }
    SDL_FreeSurface(pa);
    SDL_FreeSurface(pb);
    return same;
}

// Scale of an enemy of size step s, as a fraction of the source image. With a start of 30 percent
// and steps of 10, z(2) is 0.3 + 0.2 = 0.5.
float z(int s)
{
    return minEnemySize / 100 + s * enemySizeStep / 100;
}

// True when stat finds something at that path below the game folder. It says nothing about whether
// the file can be read as an image.
bool inBuild(const std::string &relative)
{
    struct stat st;
    return stat((gameDir() + "/" + relative).c_str(), &st) == 0;
}

// A source image as the catalogue loaded it, straight from the built files.
SDL_Surface *source(const char *file)
{
    // The joined path is a temporary that lives until the call returns, which is long enough for
    // c_str. The caller frees the surface and has to expect null.
    return loadPngAlpha((gameDir() + "/" + file).c_str());
}

} // namespace

// Nothing here asks inBuild first, so these sets must exist whether or not the image files were
// generated.
TEST(Catalogue, GeneratedSets)
{
    loadCatalogueOnce();
    // The aiming circle of radius 0: one solid pixel in the point colour;
    // the smoothed 45-degree turn leaves only faint traces around it.
    ASSERT_NE(effectSprites.sightCircles[0], nullptr);
    SDL_Surface *circle = plainCopyOf(effectSprites.sightCircles[0]); // encoded sprites keep no plain pixels
    ASSERT_NE(circle, nullptr);
    int solid = 0, faint = 0;
    for (int y = 0; y < circle->h; y++) {
        for (int x = 0; x < circle->w; x++) {
            Uint8 r, g, b, a;
            rgba(circle, x, y, r, g, b, a);
            if (a == 255) {
                solid++;
                EXPECT_EQ(r, (Uint8)settings.sightCircleColour[0]);
                EXPECT_EQ(g, (Uint8)settings.sightCircleColour[1]);
                EXPECT_EQ(b, (Uint8)settings.sightCircleColour[2]);
            } else if (a > 0) {
                // Anything not fully opaque must stay below a quarter of full alpha, so a pixel
                // with alpha 64 to 254 fails the test.
                faint++;
                EXPECT_LT(a, 64);
            }
        }
    }
    SDL_FreeSurface(circle);
    // One pixel has eight neighbours, which sets the limit for the faint ones.
    EXPECT_EQ(solid, 1);
    EXPECT_LE(faint, 8);
    // Starts at 1 because each circle is measured against the one before it. Circle 0 was asserted
    // above and each later one is asserted before its width is read, so neither pointer can be
    // null here. The strict comparison also catches two equal neighbours.
    for (int i = 1; i < 110; i++) {
        ASSERT_NE(effectSprites.sightCircles[i], nullptr);
        EXPECT_GT(effectSprites.sightCircles[i]->w, effectSprites.sightCircles[i - 1]->w);
        EXPECT_NE(effectSprites.sightCircles[i]->format->Amask, 0u);
    }
    // a ring of radius 163.5 turned 45 degrees: the 331-pixel square's diagonal
    EXPECT_NEAR(effectSprites.sightCircles[109]->w, 331 * std::sqrt(2.0), 3);

    // Statistics bars: for each skill, width 2 i + 2 and a black frame around
    // one style in the colour family of the skill's label, lit from above.
    auto rgbAt = [](SDL_Surface *s, int x, int y) {
        // Returns the colour as one value that can be compared and printed whole; alpha is left
        // out.
        Uint8 r, g, b;
        SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    // A plain sum from 0 to 765, good enough to order shades of one style but not a measure of
    // perceived light.
    auto brightness = [](const std::array<int, 3> &c) { return c[0] + c[1] + c[2]; };
    // Bar i of skill k as the statistics screen draws it, over magenta, so
    // a pixel it leaves out shows.
    std::vector<SDL_Surface *> drawn;
    // Takes height and pixel format from the skill's stored surface, which must not be null, so
    // the caller asserts it first. The inner block ends the DrawingInto before the surface is
    // handed on. Each result is also put in drawn, which owns it, so callers must not free it.
    auto bar = [&drawn](int k, int i) {
        SDL_Surface *longest = statsImages.statsBars[k];
        const SDL_PixelFormat *f = longest->format;
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * i + 2, longest->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                              f->Bmask, f->Amask);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 255));
        {
            DrawingInto into(s);
            drawStatsBar(k, i, 0, 0);
        }
        drawn.push_back(s);
        return s;
    };
    std::array<int, 3> body[4];
    for (int k = 0; k < 4; k++) {
        // Has to come before the first call of bar, which reads the format through this pointer.
        ASSERT_NE(statsImages.statsBars[k], nullptr);
        // Reference for the style check. At 2 * 2 + 2 = 6 pixels wide it has frame in columns 0,
        // 1, 4 and 5 and body in columns 2 and 3.
        SDL_Surface *shortest = bar(k, 2);
        for (int i : {2, 10, 100, 224}) {
            SDL_Surface *s = bar(k, i);
            for (int y = 0; y < s->h; y++) {
                for (int x = 0; x < s->w; x++) {
                    // Magenta left anywhere means drawStatsBar did not cover that pixel.
                    ASSERT_NE(rgbAt(s, x, y), (std::array<int, 3>{255, 0, 255}))
                        << k << " " << i << " at " << x << "," << y;
                }
            }
            EXPECT_EQ(s->w, 2 * i + 2);
            EXPECT_EQ(s->h, 30);
            // The frame is two pixels thick on each side. Masking with 0xFFFFFF drops the top
            // byte, so only the colour has to be black, whatever the alpha.
            for (int x : {0, 1, s->w - 2, s->w - 1}) {
                EXPECT_EQ(pixel(s, x, 15) & 0xFFFFFF, 0u) << k << " " << i << " x " << x;
            }
            // Column 5 is the last one of the shortest bar, so it is in range for every length
            // tried. On the longer bars it lies inside the side frame and so tests the top and
            // bottom edges themselves.
            EXPECT_EQ(pixel(s, 5, 0) & 0xFFFFFF, 0u);
            EXPECT_EQ(pixel(s, 5, 1) & 0xFFFFFF, 0u);
            EXPECT_EQ(pixel(s, 5, 28) & 0xFFFFFF, 0u);
            EXPECT_EQ(pixel(s, 5, 29) & 0xFFFFFF, 0u);
            // The colour family is judged after the loops, from the middle row of the shortest
            // bar; the style checks below tie the other lengths to it.
            if (i == 2) {
                body[k] = rgbAt(s, 2, 15);
            }
            // one style whatever the length, the same down every column
            for (int y = 2; y < 28; y++) {
                // The first comparison ties this length to the shortest bar, the second ties the
                // last body column to the first. Together they catch a style that shifts with
                // length or along the bar.
                EXPECT_EQ(rgbAt(s, 2, y), rgbAt(shortest, 2, y)) << k << " " << i << " y " << y;
                EXPECT_EQ(rgbAt(s, s->w - 3, y), rgbAt(s, 2, y)) << k << " " << i << " y " << y;
            }
            // depth: bright under the top edge, darker toward the bottom
            EXPECT_GT(brightness(rgbAt(s, 2, 3)), brightness(rgbAt(s, 2, 15))) << k;
            EXPECT_GT(brightness(rgbAt(s, 2, 15)), brightness(rgbAt(s, 2, 26))) << k;
        }
        // Level 0 leaves just the two columns of 2 * 0 + 2, and both must be black frame with no
        // body between them.
        SDL_Surface *empty = bar(k, 0);
        EXPECT_EQ(empty->w, 2);
        for (int y = 0; y < 30; y++) {
            EXPECT_EQ(pixel(empty, 0, y) & 0xFFFFFF, 0u);
            EXPECT_EQ(pixel(empty, 1, y) & 0xFFFFFF, 0u);
        }
    }
    // Freed only now because shortest is read for every length of its skill. The array body holds
    // copies of the colours, so the checks below don't need the surfaces.
    for (SDL_Surface *s : drawn) {
        SDL_FreeSurface(s);
    }
    // the label colours: red damage, cyan accuracy, yellow speed, violet homing
    EXPECT_GT(body[0][0], body[0][1] + 60);
    // Entries of body are red, green and blue in that order. A leading channel must win by more
    // than 60 so that a greyish tint can't pass; the red of the violet bar only has to beat green
    // by 20.
    EXPECT_GT(body[0][0], body[0][2] + 60);
    EXPECT_GT(body[1][2], body[1][0] + 60);
    EXPECT_GT(body[1][1], body[1][0] + 60);
    EXPECT_GT(body[2][0], body[2][2] + 60);
    EXPECT_GT(body[2][1], body[2][2] + 60);
    EXPECT_GT(body[3][2], body[3][1] + 60);
    EXPECT_GT(body[3][0], body[3][1] + 20);

    // Fill i is i + 1 pixels wide, from 1 up to 130, so even the first one can be drawn. The alpha
    // of 64, about a quarter, belongs to the whole surface and takes effect only with SDL_SRCALPHA
    // set, hence both checks.
    for (int i = 0; i < 130; i++) {
        ASSERT_NE(gameImages.levelBarFills[i], nullptr);
        EXPECT_EQ(gameImages.levelBarFills[i]->w, i + 1);
        EXPECT_EQ(gameImages.levelBarFills[i]->h, 30);
        EXPECT_EQ(gameImages.levelBarFills[i]->format->alpha, 64);
        EXPECT_TRUE(gameImages.levelBarFills[i]->flags & SDL_SRCALPHA);
    }
    Uint8 r, g, b;
    // Samples the bottom right corner of the widest fill, the pixel a fill that is one short would
    // miss. The sum of red and green is 0 only if both are 0.
    SDL_GetRGB(pixel(gameImages.levelBarFills[129], 129, 29), gameImages.levelBarFills[129]->format, &r, &g, &b);
    EXPECT_EQ(r + g, 0);
    EXPECT_EQ(b, 255);

    ASSERT_NE(menuImages.blackFade, nullptr);
    EXPECT_EQ(menuImages.blackFade->w, 800);
    EXPECT_TRUE(menuImages.blackFade->flags & SDL_SRCALPHA);
    ASSERT_NE(shopImages.shopPanel, nullptr);
    EXPECT_EQ(shopImages.shopPanel->w, 400);
    EXPECT_EQ(shopImages.shopPanel->h, 400);
}

// Each sheet is a grid of 29 by 3 cells, and its size must be an exact multiple of the glyph size.
// A glyph 10 pixels wide needs a sheet of 290; with 289 or 291, the cells cut from it would drift
// off the letters.
TEST(Catalogue, FontSizesFallOnTheirGrids)
{
    loadCatalogueOnce();
    if (!inBuild("images/font.png")) {
        GTEST_SKIP() << "font sheet not generated";
    }
    for (int k = 0; k < 4; k++) {
        ASSERT_NE(textImages.fontSheets[k], nullptr);
        EXPECT_EQ(textImages.fontSheets[k]->w, 29 * glyphWidths[k]) << k;
        EXPECT_EQ(textImages.fontSheets[k]->h, 3 * glyphHeights[k]) << k;
    }
}

// Finds each goal label by comparing the finished bar with the unlabelled image, then checks that
// the differing area fits the expected number of digits.
TEST(Catalogue, ExperienceBarsCarryTheirGoals)
{
    loadCatalogueOnce();
    if (!inBuild("images/expbar.png") || !inBuild("images/expnumbers.png")) {
        GTEST_SKIP() << "experience bar not generated";
    }
    SDL_Surface *plain = loadPng((gameDir() + "/images/expbar.png").c_str());
    SDL_Surface *empty = loadPng((gameDir() + "/images/expbar_empty.png").c_str());
    ASSERT_NE(plain, nullptr);
    // Where each bar differs from the plain image: the label, ending at x 126.
    struct Label {
        // Index of the bar, and how many digits its goal has.
        int bar, digits;
    } labels[] = {{0, 4}, {4, 5}, {7, 5}, {13, 6}};
    for (const Label &c : labels) {
        ASSERT_NE(gameImages.expBarImages[c.bar], nullptr);
        // The box starts inside out. If no pixel differs, x1 stays -1 and the check that the last
        // digit shows something fails, so a bar without a label is caught.
        int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
        for (int y = 0; y < plain->h; y++) {
            for (int x = 0; x < plain->w; x++) {
                // Compares raw pixel values, so both images must share one pixel layout.
                if (pixel(gameImages.expBarImages[c.bar], x, y) != pixel(plain, x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        // Digit cells are 11 pixels wide and the last one ends at column 125. Five digits start at
        // 126 - 55 = 71, so the leftmost changed column must lie from 71 to 81; further left means
        // a digit too many, further right a digit too few.
        EXPECT_LE(x1, 125) << "bar " << c.bar;
        EXPECT_GE(x1, 126 - 11) << "bar " << c.bar; // the last digit shows something
        EXPECT_GE(x0, 126 - 11 * c.digits) << "bar " << c.bar;
        EXPECT_LT(x0, 126 - 11 * (c.digits - 1)) << "bar " << c.bar;
        // Rows 9 to 21 are 13 rows, the height of one digit.
        EXPECT_GE(y0, 9);
        EXPECT_LE(y1, 21);
    }
    // 18000 on bar 7: its "1" in the first of five cells
    EXPECT_TRUE(samePixels(gameImages.expBarImages[14], empty));
    // Index 14 comes after the last labelled bar tested above and must equal the empty image, with
    // no label on it; so must the separate empty bar.
    EXPECT_TRUE(samePixels(gameImages.expBarEmptyImage, empty));
    SDL_FreeSurface(plain);
    SDL_FreeSurface(empty);
}

// Rebuilds a sample of each set from its source image and demands identical pixels. The picks
// include first and last members, where a wrong start angle, step or scale shows most clearly.
TEST(Catalogue, PreRenderedSetsFollowTheirRecipes)
{
    loadCatalogueOnce();
    // Pairs a source file with the recipe that should turn it into built. The surface returned by
    // make is new and is freed by the loop below, while built belongs to the catalogue.
    struct Check {
        const char *file;
        std::function<SDL_Surface *(SDL_Surface *)> make;
        SDL_Surface *built;
        const char *what;
    };
    // Angle and zoom are captured by value because the returned function runs long after this call
    // has ended; references would dangle.
    auto turn = [](double angle, double zoom) {
        return [=](SDL_Surface *s) { return rotozoomSurface(s, angle, zoom, SMOOTHING_ON); };
    };
    // Squeezes first and turns second, so the stretch follows the sprite's own axes. Swapping the
    // steps, or joining them into one, would change the pixels and fail the comparison. The
    // halfway surface is freed here, so the caller owns only the result.
    auto splat = [](double across, double down, double angle) {
        return [=](SDL_Surface *s) {
            SDL_Surface *squeezed = zoomSurface(s, across, down, SMOOTHING_ON);
            SDL_Surface *r = rotozoomSurface(squeezed, angle, 1, SMOOTHING_ON);
            SDL_FreeSurface(squeezed);
            return r;
        };
    };
    // The cannon, bullet and flame angles follow -90 + 4 * k: index 23 gives 2 degrees, 44 gives
    // 86. The last splatter index turns by 12 degrees, so 17 gives 204. For splatter 3 2 3 17 at
    // scale 0.5 the width factor is (2 - 0.6) * 0.5 = 0.7 and the height factor (0.5 + 0.225) *
    // 0.5 = 0.3625.
    std::vector<Check> checks = {
        {"images/cannon.png", turn(-90, 1), cannonSprites.cannonImages[0], "cannonImages[0]"},
        {"images/cannon.png", turn(2, 1), cannonSprites.cannonImages[23], "cannonImages[23]"},
        {"images/bulletcrit.png", turn(86, 1), cannonSprites.critBulletImages[44], "critBulletImages[44]"},
        {"images/flame2.png", turn(-2, 1), cannonSprites.muzzleFlashImages[1][0][22], "muzzleFlashImages[1][0][22]"},
        {"images/enemy4.png", turn(36 * 7, z(2)), enemySprites.splitterEnemyImages[2][7], "splitterEnemyImages[2][7]"},
        {"images/deadenemy7.png", turn(36 * 9, z(4)), enemySprites.deadEnemyImages[4][4][9],
         "deadEnemyImages[4][4][9]"},
        {"images/deadenemy5.png", turn(36 * 3 - 110, 1), enemySprites.deadFatalEnemyImages[3],
         "deadFatalEnemyImages[3]"},
        {"images/deadenemy6.png", turn(-110, z(3)), enemySprites.deadFastEnemyImages[0], "deadFastEnemyImages[0]"},
        {"images/enemysplatter1.png", splat(2 * z(0), 0.5 * z(0), 0), enemySprites.splatterImages[0][0][0][0],
         "splatter 0 0 0 0"},
        {"images/enemysplatter4.png", splat((2 - 0.2 * 3) * z(2), (0.5 + 0.075 * 3) * z(2), 12 * 17),
         enemySprites.splatterImages[3][2][3][17], "splatter 3 2 3 17"},
        {"images/enemysplatter7.png", splat((2 - 0.2 * 4) * z(4), (0.5 + 0.075 * 4) * z(4), 12 * 29),
         enemySprites.splatterImages[4][4][4][29], "splatter 4 4 4 29"},
        {"images/enemysplatter5.png",
         splat((2 - 0.2) * (1 - 2 * enemySizeStep / 100), (0.5 + 0.075) * (1 - 2 * enemySizeStep / 100), 12 * 5),
         enemySprites.fatalSplatterImages[1][5], "fatalSplatterImages[1][5]"},
        {"images/enemysplatter6.png", splat((2 - 0.2 * 2) * z(3), (0.5 + 0.075 * 2) * z(3), 12 * 29),
         enemySprites.fastSplatterImages[2][29], "fastSplatterImages[2][29]"},
        {"images/enemy6.png",
         [](SDL_Surface *s) { return zoomSurface(s, (1 - 0.04 * 4) * z(3), (1 + 0.04 * 4) * z(3), SMOOTHING_ON); },
         enemySprites.fastEnemyImages[4], "fastEnemyImages[4]"},
        {"images/yelloweffect.png", [](SDL_Surface *s) { return zoomSurface(s, 0.2 * 3, 0.2 * 3, SMOOTHING_ON); },
         effectSprites.impactMarkerImages[2], "impactMarkerImages[2]"},
    };
    // Missing source files are passed over one by one, so this count makes the test fail, rather
    // than pass without having compared anything, when none of them was built.
    int checked = 0;
    for (const Check &c : checks) {
        if (!inBuild(c.file)) {
            continue;
        }
        FakePlatformScope scope;
        SDL_Surface *src = source(c.file);
        // Stops here on a failed load, since the recipes would otherwise be handed null.
        ASSERT_NE(src, nullptr) << c.file;
        SDL_Surface *expected = c.make(src);
        // A null in built needs no check of its own, because samePixels answers false for it.
        EXPECT_TRUE(samePixels(c.built, expected)) << c.what;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(src);
        checked++;
    }
    EXPECT_GT(checked, 0);

    // Flame mirrors: left to right, without smoothing.
    if (inBuild("images/flame1.png")) {
        // The middle index 1 picks the mirrored flame, where the checks above used 0. The flip
        // comes before the turn, and index 30 again means -90 + 4 * 30 = 30 degrees.
        SDL_Surface *src = source("images/flame1.png");
        SDL_Surface *mirror = zoomSurface(src, -1, 1, SMOOTHING_OFF);
        SDL_Surface *expected = rotozoomSurface(mirror, 30, 1, SMOOTHING_ON);
        EXPECT_TRUE(samePixels(cannonSprites.muzzleFlashImages[0][1][30], expected));
        SDL_FreeSurface(expected);
        SDL_FreeSurface(mirror);
        SDL_FreeSurface(src);
    }

    // Living enemies scale to 30, 40, 50, 60 and 70 percent.
    if (inBuild("images/enemy2.png")) {
        SDL_Surface *src = source("images/enemy2.png");
        for (int s = 0; s < 5; s++) {
            ASSERT_NE(enemySprites.enemyImages[1][s], nullptr);
            // The width is rounded to the nearest pixel with halves going up: a source 45 pixels
            // wide at 30 percent gives 13.5, so 14. Truncating instead would come out one pixel
            // narrower there.
            EXPECT_EQ(enemySprites.enemyImages[1][s]->w, (int)floor(src->w * (double)z(s) + 0.5)) << s;
        }
        SDL_FreeSurface(src);
    }
}

// Looking only near the radius must paint what looking at every pixel
// paints, for every circle the game makes and a few radii between them.
TEST(Catalogue, SightCircleRingPaintsWhatTheWholeSquarePaints)
{
    // Needed before painting, although no catalogue image is read: the count at the end checks
    // that the colours were available.
    loadCatalogueOnce();
    int paintedCircles = 0;
    for (int i = 0; i < 110; i++) {
        // Radii grow by 1.5 per circle, so the two extra values fall between this circle and the
        // next. For i = 1 they are 1.5, 1.9 and 2.6, with 3.0 to follow.
        for (float c : {1.5f * (float)i, 1.5f * (float)i + 0.4f, 1.5f * (float)i + 1.1f}) {
            // The square leaves a small margin around the ring. The largest, i = 109, has radius
            // 163.5 in a square of 3 * 109 + 4 = 331.
            int size = 3 * i + 4;
            SDL_Surface *ring = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
            SDL_Surface *whole =
                SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
            ASSERT_TRUE(ring && whole);
            paintSightCircle(ring, c, false);
            paintSightCircle(whole, c, true);
            // SDL clears new surfaces to zero and a 32-bit row has no padding, so whole buffers
            // can be compared, including the pixels neither painter touched.
            EXPECT_EQ(memcmp(ring->pixels, whole->pixels, (size_t)ring->pitch * size), 0)
                << "size " << size << " radius " << c;
            // Any value other than the initial 0 counts as paint. Only the whole square is
            // searched, since the comparison above already ties the ring to it.
            bool painted = false;
            for (int k = 0; k < size * size && !painted; k++) {
                painted = ((Uint32 *)whole->pixels)[k] != 0;
            }
            paintedCircles += painted;
            SDL_FreeSurface(ring);
            SDL_FreeSurface(whole);
        }
    }
    // Of the 110 * 3 = 330 circles more than 300 must show paint; two blank surfaces would also
    // compare as equal.
    EXPECT_GT(paintedCircles, 300); // the colours were there to paint with
}

// Missing members are counted first and judged later, because gaps are acceptable when the source
// images were not generated.
TEST(Catalogue, EverySetIsFilledAndTheSourcesAreFreed)
{
    loadCatalogueOnce();
    int missing = 0;
    // Adds 1 for a null pointer and 0 otherwise, so one total covers all the nested sets.
    auto count = [&](SDL_Surface *s) { missing += s == nullptr; };
    for (auto &a : enemySprites.splatterImages)
        for (auto &b : a)
            for (auto &c : b)
                for (SDL_Surface *d : c)
                    count(d);
    for (auto &a : enemySprites.fatalSplatterImages)
        for (SDL_Surface *d : a)
            count(d);
    for (auto &a : enemySprites.fastSplatterImages)
        for (SDL_Surface *d : a)
            count(d);
    for (auto &a : enemySprites.deadEnemyImages)
        for (auto &b : a)
            for (SDL_Surface *d : b)
                count(d);
    for (auto &a : cannonSprites.muzzleFlashImages)
        for (auto &b : a)
            for (SDL_Surface *d : b)
                count(d);
    for (SDL_Surface *d : cannonSprites.cannonImages)
        count(d);
    for (SDL_Surface *d : cannonSprites.bulletImages)
        count(d);
    // This list has to name the source of every set counted above. If a set is counted without its
    // source listed, a build lacking that image reports missing members as a failure.
    bool sourcesBuilt = true;
    for (const char *f :
         {"images/enemysplatter1.png", "images/enemysplatter2.png", "images/enemysplatter3.png",
          "images/enemysplatter4.png", "images/enemysplatter5.png", "images/enemysplatter6.png",
          "images/enemysplatter7.png", "images/deadenemy1.png", "images/deadenemy2.png", "images/deadenemy3.png",
          "images/deadenemy4.png", "images/deadenemy7.png", "images/flame1.png", "images/flame2.png",
          "images/flame3.png", "images/cannon.png", "images/bullet.png"}) {
        sourcesBuilt = sourcesBuilt && inBuild(f);
    }
    if (sourcesBuilt) {
        EXPECT_EQ(missing, 0);
    }

    // Nothing uses the sources after loading; the play button's highlight stays.
    SDL_Surface *freed[] = {loadingTitleImage,
                            loadingBarImage,
                            spriteSources.cannonSource,
                            spriteSources.flameSources[0][0],
                            spriteSources.flameSources[2][1],
                            spriteSources.bulletSource,
                            spriteSources.critBulletSource,
                            spriteSources.impactMarkerSource,
                            spriteSources.critImpactMarkerSource,
                            spriteSources.enemySources[0],
                            spriteSources.enemySources[3],
                            spriteSources.splitterEnemySource,
                            spriteSources.fastEnemySource,
                            spriteSources.deadEnemySources[4],
                            spriteSources.deadFatalEnemySource,
                            spriteSources.deadFastEnemySource,
                            spriteSources.splatterSources[0],
                            spriteSources.fatalSplatterSource,
                            spriteSources.fastSplatterSource,
                            buttons.backButtonHover,
                            buttons.hiscoresButtonHover,
                            buttons.statsContinueButtonHover,
                            buttons.tutorialContinueButtonHover,
                            buttons.pageDownButtonHover,
                            buttons.pageUpButtonHover,
                            buttons.stageYesButtonHover,
                            buttons.stageNoButtonHover,
                            buttons.stageOkButtonHover,
                            statsImages.newHiscoreBarImage,
                            statsImages.newHiscoreTitle};
    // The array holds the pointer values as they stand after loading, so the loader must reset
    // each global to null as well as free it; a pointer left dangling fails here.
    for (SDL_Surface *s : freed) {
        EXPECT_EQ(s, nullptr);
    }
    if (inBuild("images/button_play2.png")) {
        EXPECT_NE(buttons.playButtonHover, nullptr);
    }
    if (inBuild("images/enemy5.png")) {
        EXPECT_NE(enemySprites.fatalEnemyImage, nullptr); // used as loaded
    }
    if (inBuild("images/circle.png")) {
        ASSERT_NE(statsImages.gameOverSpotlight, nullptr);
        EXPECT_EQ(statsImages.gameOverSpotlight->w, 1300);
        EXPECT_EQ(statsImages.gameOverSpotlight->h, 600);
        // With the colour key flag set, SDL skips one colour when blitting this surface. The
        // corner must be black, whatever its top byte holds.
        EXPECT_TRUE(statsImages.gameOverSpotlight->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(pixel(statsImages.gameOverSpotlight, 0, 0) & 0xFFFFFF, 0u);
    }
}

// ------------------------------------------------------- whole loads

namespace
{

// Where a loader's message names a file of the game folder, that file.
std::string fileOf(const std::string &text)
{
    // Starting at the folder name drops whatever path stands before it, so the result can be
    // compared with names relative to the game folder. An images path wins if the text holds both
    // kinds.
    size_t a = text.find("images/");
    if (a == std::string::npos) {
        a = text.find("sounds/");
    }
    if (a == std::string::npos) {
        return "";
    }
    // The name ends at a quote or a line break, or runs to the end of the text if neither follows.
    // "'images/a.png'" gives images/a.png.
    size_t e = text.find_first_of("'\n", a);
    return text.substr(a, e == std::string::npos ? std::string::npos : e - a);
}

} // namespace

// Takes one image and one sound away and expects one message box for each, with loading still
// running through all its steps. The child packs its findings into a string, so one comparison
// covers everything and a failure shows all the values.
TEST(Catalogue, MissingImageAndSoundEachGiveOneReportAndLoadingFinishes)
{
    startHeadlessSdl();
    std::string r = runInChild([] {
        GameSandbox sandbox;
        FakePlatformScope scope;
        // Files the sandbox lacks anyway are reported too; any other report
        // is a fault.
        sandbox.remove("images/enemy6.png");
        sandbox.remove("sounds/soundeffects/tick.wav");
        settings.fasterLoading = 0;
        showLoadingScreen();
        // Captures the output of the load alone, so that the log can be searched for an error line
        // below.
        testing::internal::CaptureStdout();
        int steps = loadAllAssets();
        std::string log = testing::internal::GetCapturedStdout();
        std::ostringstream o;
        o << "steps " << steps;
        int enemy6 = 0, tickwav = 0;
        // Sorts every box that appeared. Reports about the two removed files are counted, while a
        // box is unexpected if it names no file or names one the sandbox does have.
        for (const FakePlatform::Box &b : scope.fake.boxes) {
            std::string f = fileOf(b.text);
            if (f == "images/enemy6.png") {
                enemy6++;
            } else if (f == "sounds/soundeffects/tick.wav") {
                tickwav++;
            } else if (f.empty() || sandbox.exists(f)) {
                o << " unexpected[" << b.text << "]";
            }
        }
        // The sound pointer must stay null after the failed load, which shows as tickptr 0.
        o << " enemy6 " << enemy6 << " tick " << tickwav << " tickptr " << (sounds.tickSound != nullptr);
        int fast = 0;
        // These frames are made from the removed enemy6.png, so none of them may exist; the count
        // must be 0.
        for (SDL_Surface *s : enemySprites.fastEnemyImages) {
            fast += s != nullptr;
        }
        o << " fast " << fast;
        if (log.find(" ERROR: ") == std::string::npos) {
            o << " nolog";
        }
        return o.str();
    });
    // The words unexpected and nolog are written only when something is wrong, so their absence is
    // part of the match.
    EXPECT_EQ(r, "steps 125 enemy6 1 tick 1 tickptr 0 fast 0");
}

namespace
{

// Red rises with x, green with y, and blue is strong only in the left third, so flips and turns
// all change the picture. Red and green wrap round at 256, which does no harm here. The data is
// BMP even when the path ends in .png, so the loaders must go by content.
void writeImage(const std::string &path, int w, int h, Uint32 seed)
{
    // Asymmetric content, so that a turn the wrong way shows.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] =
                SDL_MapRGB(s->format, (Uint8)(x * 5 + seed), (Uint8)(y * 9), (Uint8)(x < w / 3 ? 250 : 20));
        }
    }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

} // namespace

// Replays the loader's random draws to learn which angle each button should have got, then
// rebuilds those images. It also reads a painted label back digit by digit from colour-coded
// cells.
TEST(Catalogue, WobblesDrawTheirAnglesInOrderAndLabelsSitOnTheBars)
{
    startHeadlessSdl();
    std::string r = runInChild([] {
        GameSandbox sandbox(false);
        FakePlatformScope scope;
        const std::string img = sandbox.path() + "/images/";
        writeImage(img + "button_back2.png", 40, 20, 1);
        writeImage(img + "button_hiscores2.png", 30, 24, 2);
        writeImage(img + "menu_button_new2.png", 60, 16, 3);
        writeImage(img + "menu_button_custom2.png", 50, 30, 4);
        writeImage(img + "expbar.png", 150, 30, 0);
        // The digit strip: every digit cell its own colour.
        SDL_Surface *digits = SDL_CreateRGBSurface(SDL_SWSURFACE, 110, 13, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        // Digit d gets green d * 20 + 1 between red 7 and blue 7, which digitAt below turns back
        // into d.
        for (int d = 0; d < 10; d++) {
            SDL_Rect cell = {(Sint16)(11 * d), 0, 11, 13};
            SDL_FillRect(digits, &cell, SDL_MapRGB(digits->format, 7, (Uint8)(d * 20 + 1), 7));
        }
        SDL_SaveBMP(digits, (img + "expnumbers.png").c_str());
        settings.fasterLoading = 1;
        // The loader draws its angles from rand, so the same seed here and before the replay gives
        // the same sequence. A new rand call in the loader ahead of these draws, or among them,
        // would shift every angle after it.
        srand(4242);
        loadAllAssets();

        // The same draws again: two per variant, [1] before [2], buttons in order.
        srand(4242);
        // One row for each of 19 buttons, one column for each of its two turned variants.
        double angle[19][2];
        for (auto &button : angle) {
            for (double &a : button) {
                // Two draws per angle, size first and sign second, and the order matters. The size
                // runs from 1 to 3 degrees in steps of 0.2; k = 7 gives 1 + 1.4 = 2.4.
                int k = rand() % 11;
                a = 1 + k / 5.0;
                if (rand() % 2) {
                    a = -a;
                }
            }
        }
        std::ostringstream o;
        // The index is the button's place in the draw order, and variants points at its images, of
        // which [1] and [2] are the turned ones. Places 0, 4, 10 and 18 span all 19 buttons, so a
        // draw skipped or added in between shows at the next button checked.
        struct Wobble {
            const char *file;
            int index;
            SDL_Surface **variants;
        } wobbles[] = {{"button_back2.png", 0, buttons.backButton},
                       {"button_hiscores2.png", 4, buttons.hiscoresButton},
                       {"menu_button_new2.png", 10, menuButtons.menuNewGameButtonHover},
                       {"menu_button_custom2.png", 18, menuButtons.menuCustomMapsButtonHover}};
        for (const Wobble &w : wobbles) {
            SDL_Surface *src = loadPngAlpha((img + w.file).c_str());
            for (int v = 0; v < 2; v++) {
                // Variant [1] is enlarged to 1.1 and [2] shrunk to 0.9, each with its own angle.
                SDL_Surface *expected = rotozoomSurface(src, angle[w.index][v], v == 0 ? 1.1 : 0.9, SMOOTHING_ON);
                if (!samePixels(w.variants[1 + v], expected)) {
                    o << w.file << "[" << 1 + v << "] differs; ";
                }
                SDL_FreeSurface(expected);
            }
            SDL_FreeSurface(src);
        }
        // The menu button keeps an image in slot [0], whereas slot [0] of the back button must be
        // null, and so must its hover source once loading is done.
        if (!menuButtons.menuNewGameButtonHover[0] || buttons.backButton[0] || buttons.backButtonHover) {
            o << "wrong images kept; ";
        }

        // 18000 on bar 7: five cells ending at x 126, the "1" first.
        SDL_Surface *bar = gameImages.expBarImages[7];
        // Reverses the cell colours: green 161 gives (161 - 1) / 20 = 8. Anything else gives -1,
        // and the bar's background can't be mistaken for a digit because writeImage gives it a
        // blue of 250 or 20, never 7.
        auto digitAt = [&](int x) {
            Uint8 red, green, blue;
            SDL_GetRGB(pixel(bar, x, 15), bar->format, &red, &green, &blue);
            return red == 7 && blue == 7 ? (green - 1) / 20 : -1;
        };
        std::string label;
        for (int x = 60; x < 140; x++) {
            int d = digitAt(x);
            // Takes the first digit pixel found, then one pixel per cell. Cells start at 71, 82,
            // 93, 104 and 115, all of which leave 5 when divided by 11, so a correct label gives
            // five characters; a label shifted sideways gives a different text or fails the edge
            // probes below.
            if (d >= 0 && (label.empty() || x % 11 == 5)) {
                label += (char)('0' + d);
            }
        }
        // Probes both edges: 71 and 125 are the outermost columns of the label, while 70 and 126
        // must already be background.
        o << "label " << label << " first " << (digitAt(71) == 1) << " before " << digitAt(70) << " last "
          << digitAt(125) << " after " << digitAt(126);
        return o.str();
    });
    EXPECT_EQ(r, "label 18000 first 1 before -1 last 0 after -1");
}

// ------------------------------------------------------- worker pool

namespace
{

// FNV-1a over the size, the blit flags and every visible pixel byte.
struct Checksum {
    Uint64 h = 1469598103934665603ull;
    // Each byte is mixed in and multiplied before the next, so order matters as well as content.
    // The unsigned product wraps, which is well defined.
    void add(const void *data, size_t n)
    {
        for (size_t k = 0; k < n; k++) {
            h = (h ^ ((const Uint8 *)data)[k]) * 1099511628211ull;
        }
    }
    void add(SDL_Surface *s)
    {
        // A missing member adds a marker of its own instead of being skipped, so a gap in a set
        // changes the checksum.
        if (!s) {
            add("null", 4);
            return;
        }
        // Only the two flags that affect blitting are kept, so other flag bits can't cause a
        // difference. Whether the sprite is encoded counts too, although the pixels below come
        // from a plain copy.
        int head[5] = {s->w, s->h, (int)(s->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)), s->format->alpha, isSparse(s)};
        add(head, sizeof head);
        SDL_Surface *plain = plainCopyOf(s);
        if (!plain) {
            add("uncopyable", 10);
            return;
        }
        // Hashes only the visible width of each row; bytes between it and the pitch are padding
        // with no defined content.
        for (int y = 0; y < s->h; y++) {
            add((Uint8 *)plain->pixels + y * plain->pitch, (size_t)s->w * s->format->BytesPerPixel);
        }
        SDL_FreeSurface(plain);
    }
    // Walks arrays of any depth: each level calls add on its members until they are surface
    // pointers, which go to the overload above.
    template <class T, size_t N> void add(T (&set)[N])
    {
        for (auto &member : set) {
            add(member);
        }
    }
};

// One checksum per pre-rendered set, after a whole load with this many threads.
std::string preRenderedChecksums(int threads, RotationLoop loop = RotationLoop::Vectorised)
{
    // Loop kind and thread count are set inside the child, before the load that uses them, and
    // each call starts a load of its own.
    return runInChild([threads, loop] {
        setRotationLoop(loop);
        GameSandbox sandbox;
        FakePlatformScope scope;
        settings.fasterLoading = 0;
        showLoadingScreen();
        setPreRenderThreads(threads);
        testing::internal::CaptureStdout();
        int steps = loadAllAssets();
        testing::internal::GetCapturedStdout();
        std::ostringstream o;
        // Writes one named line per set, so a mismatch shows which set differs. The switch back to
        // decimal matters because the step count is written to the same stream later.
        auto set = [&o](const char *name, const Checksum &c) {
            o << name << " " << std::hex << c.h << std::dec << "\n";
        };
        Checksum c;
        // The checksum is reset before each set; otherwise one difference would spread to every
        // line after it.
        c = {}, c.add(effectSprites.sightCircles), set("sightCircles", c);
        c = {}, c.add(statsImages.statsBars), set("statsBars", c);
        c = {}, c.add(gameImages.levelBarFills), set("levelBarFills", c);
        c = {}, c.add(cannonSprites.cannonImages), set("cannonImages", c);
        c = {}, c.add(cannonSprites.muzzleFlashImages), set("muzzleFlashImages", c);
        c = {}, c.add(cannonSprites.bulletImages), c.add(cannonSprites.critBulletImages), set("bulletImages", c);
        c = {}, c.add(effectSprites.impactMarkerImages), c.add(effectSprites.critImpactMarkerImages),
        set("impactMarkers", c);
        c = {}, c.add(enemySprites.enemyImages), c.add(enemySprites.fastEnemyImages), set("enemyImages", c);
        c = {}, c.add(enemySprites.splitterEnemyImages), set("splitterEnemyImages", c);
        c = {}, c.add(enemySprites.deadEnemyImages), set("deadEnemyImages", c);
        c = {}, c.add(enemySprites.deadFatalEnemyImages), c.add(enemySprites.deadFastEnemyImages),
        set("deadFixedImages", c);
        c = {}, c.add(enemySprites.splatterImages), set("splatterImages", c);
        c = {}, c.add(enemySprites.fatalSplatterImages), c.add(enemySprites.fastSplatterImages),
        set("fixedSplatters", c);
        // Steps and message boxes are part of the text as well, so a load that reports more
        // problems than another doesn't compare equal.
        o << "steps " << steps << " reports " << scope.fake.boxes.size() << "\n";
        return o.str();
    });
}

} // namespace

TEST(Catalogue, ManyThreadsBuildTheSameSurfacesAsOne)
{
    startHeadlessSdl();
    std::string one = preRenderedChecksums(1);
    // Makes sure the reference load ran all its steps, since two loads broken in the same way
    // would still match each other.
    ASSERT_NE(one.find("steps 125"), std::string::npos) << one;
    for (int threads : {2, 5}) {
        EXPECT_EQ(preRenderedChecksums(threads), one) << threads << " threads";
    }
}

// The library's own rotation provides the reference. All three loads use two threads, so the
// rotation loop is the only thing that changes.
TEST(Catalogue, OurRotationBuildsTheLibrarysSurfaces)
{
    startHeadlessSdl();
    std::string library = preRenderedChecksums(2, RotationLoop::Library);
    ASSERT_NE(library.find("steps 125"), std::string::npos) << library;
    EXPECT_EQ(preRenderedChecksums(2, RotationLoop::Vectorised), library);
    EXPECT_EQ(preRenderedChecksums(2, RotationLoop::Plain), library);
}

TEST(Catalogue, ThreadCountFollowsTheMachineUnlessSet)
{
    setPreRenderThreads(3);
    EXPECT_EQ(preRenderThreadCount(), 3);
    // Zero gives up the fixed count and returns to the automatic one, which must lie from 1 to 16.
    // Coming last, it also leaves the automatic choice in place for later tests.
    setPreRenderThreads(0);
    EXPECT_GE(preRenderThreadCount(), 1);
    EXPECT_LE(preRenderThreadCount(), 16);
}

// ------------------------------------------------------- encoded sprites

namespace
{

// Only the size of like matters; the result is a new surface in the display's format, which the
// caller frees. The sequence starts from the same number each time, so two calls give identical
// backgrounds. The lowest eight bits are left unused, because in this kind of generator they
// repeat after short cycles.
SDL_Surface *noise(SDL_Surface *like)
{
    SDL_Surface *b = SDL_DisplayFormat(like);
    Uint32 v = 12345;
    for (int y = 0; y < b->h; y++) {
        for (int x = 0; x < b->w; x++) {
            v = v * 1103515245u + 12345u;
            ((Uint32 *)((Uint8 *)b->pixels + y * b->pitch))[x] =
                SDL_MapRGB(b->format, (Uint8)(v >> 8), (Uint8)(v >> 16), (Uint8)(v >> 24));
        }
    }
    return b;
}

} // namespace

// Draws each sprite and its plain copy over the same noise, whole and in part, and expects
// identical colours. Noise behind the sprite shows errors in blending that an even background
// could hide.
TEST(Catalogue, SparseSetsAreEncodedAndDrawTheSameColours)
{
    loadCatalogueOnce();
    if (!inBuild("images/enemysplatter1.png") || !inBuild("images/enemysplatter5.png")) {
        GTEST_SKIP() << "splatters not generated";
    }
    // The last splatter shape is also painted into the playfield; the
    // shedder's strip stays plain, its frames are encoded.
    struct Sprite {
        SDL_Surface *image;
        const char *what;
        // Encoded is the default, so only the strip has to say otherwise.
        bool encoded = true;
    } sprites[] = {
        {effectSprites.sightCircles[0], "sight circle 0"},
        {effectSprites.sightCircles[57], "sight circle 57"},
        {effectSprites.sightCircles[109], "sight circle 109"},
        {enemySprites.splatterImages[0][0][0][0], "splatter 0 0 0 0"},
        {enemySprites.splatterImages[2][4][3][17], "splatter 2 4 3 17"},
        {enemySprites.splatterImages[4][2][4][29], "splatter 4 2 4 29"},
        {enemySprites.fatalSplatterImages[2][11], "fatal splatter 2 11"},
        {enemySprites.fastSplatterImages[4][3], "fast splatter 4 3"},
        {enemySprites.deadEnemyImages[2][3][7], "dead enemy 2 3 7"},
        {enemySprites.deadFastEnemyImages[4], "dead runner 4"},
        {enemySprites.fastSplatterImages[3][3], "fast splatter 3 3"},
        {enemySprites.enemyImages[2][4], "enemy 2 4"},
        {enemySprites.splitterEnemyImages[1][3], "splitter 1 3"},
        {enemySprites.shedderEnemyFrames[7], "shedder frame 7"},
        {enemySprites.shedderEnemyStrip, "shedder strip", false},
        {cannonSprites.muzzleFlashImages[2][1][40], "muzzle flash 2 1 40"},
    };
    // Inside, and cut by every edge of a 200 x 150 target.
    const SDL_Rect places[] = {{60, 40, 0, 0}, {-17, -9, 0, 0}, {170, 120, 0, 0}, {-300, 70, 0, 0}};
    SDL_Surface *like = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 150, 32, 0, 0, 0, 0);
    for (const Sprite &s : sprites) {
        ASSERT_NE(s.image, nullptr) << s.what;
        EXPECT_EQ(isSparse(s.image), s.encoded) << s.what;
        SDL_Surface *plain = plainCopyOf(s.image);
        SDL_Surface *withEncoded = noise(like), *withPlain = noise(like);
        // Whole, and a band of rows as an animation frame is drawn.
        SDL_Rect band = {0, (Sint16)(s.image->h / 3), (Uint16)s.image->w, (Uint16)(s.image->h / 3 + 1)};
        for (SDL_Rect p : places) {
            // The band goes to a second spot, 23 right and 5 down. Both sides get their own copies
            // of the rectangles, made anew for every place, so a call that changed its rectangle
            // could not affect another draw.
            SDL_Rect q = p, p2 = {(Sint16)(p.x + 23), (Sint16)(p.y + 5), 0, 0}, q2 = p2, b1 = band, b2 = band;
            blitSurface(s.image, nullptr, withEncoded, p.x, p.y);
            blitSurface(plain, nullptr, withPlain, q.x, q.y);
            blitSurface(s.image, &b1, withEncoded, p2.x, p2.y);
            blitSurface(plain, &b2, withPlain, q2.x, q2.y);
        }
        int differing = 0;
        for (int y = 0; y < like->h; y++) {
            for (int x = 0; x < like->w; x++) {
                // Counts pixels whose colour differs and ignores the top byte, which holds no
                // colour here.
                differing += ((pixel(withEncoded, x, y) ^ pixel(withPlain, x, y)) & 0xFFFFFF) != 0;
            }
        }
        EXPECT_EQ(differing, 0) << s.what;
        SDL_FreeSurface(withPlain);
        SDL_FreeSurface(withEncoded);
        SDL_FreeSurface(plain);
    }
    SDL_FreeSurface(like);
}

// The shedder is drawn from its frames cut out of the strip; each must put
// down exactly what the strip's frame did, wherever it lands.
TEST(Catalogue, ShedderFramesDrawAsTheStripDoes)
{
    loadCatalogueOnce();
    ASSERT_NE(enemySprites.shedderEnemyStrip, nullptr);
    SDL_Surface *like = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 150, 32, 0, 0, 0, 0);
    // These are centre points on a 200 x 150 target. With frames of 120 x 120, the first lies
    // wholly inside, while (-50, 75) leaves only ten columns visible and (100, 200) only ten rows.
    const float places[][2] = {{100, 75}, {10, 20}, {190, 140}, {-50, 75}, {100, 200}};
    for (int k = 0; k < 12; k++) {
        ASSERT_NE(enemySprites.shedderEnemyFrames[k], nullptr) << k;
        SDL_Surface *fromFrames = noise(like), *fromStrip = noise(like);
        for (const auto &p : places) {
            {
                DrawingInto into(fromFrames);
                // The strip is drawn by its centre and the single frame by its top left corner, so
                // half of 120 is taken off: centre (100, 75) becomes corner (40, 15). This block
                // ends before the strip is drawn, so only one DrawingInto is alive at a time.
                drawImageTopLeft(enemySprites.shedderEnemyFrames[k], p[0] - 60.0f, p[1] - 60.0f);
            }
            DrawingInto into(fromStrip);
            drawAnimationFrame(enemySprites.shedderEnemyStrip, p[0], p[1], 120, 120, (short)k);
        }
        int differing = 0, changed = 0;
        // A third copy of the same noise shows what was there before drawing. Without it, two
        // draws that both did nothing would pass as equal.
        SDL_Surface *untouched = noise(like);
        for (int y = 0; y < like->h; y++) {
            for (int x = 0; x < like->w; x++) {
                differing += ((pixel(fromFrames, x, y) ^ pixel(fromStrip, x, y)) & 0xFFFFFF) != 0;
                changed += pixel(fromStrip, x, y) != pixel(untouched, x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << k;
        EXPECT_GT(changed, 500) << "frame " << k; // the frame did draw something
        SDL_FreeSurface(untouched);
        SDL_FreeSurface(fromFrames);
        SDL_FreeSurface(fromStrip);
    }
    SDL_FreeSurface(like);
}

// ------------------------------------------------------------- rotation

namespace
{

// The same seed gives the same picture. Shifting the value right by one leaves the top bit clear,
// so alpha runs from 0 to 127, and columns 3, 10, 17 and so on become fully clear while keeping
// their colour. Keyed sprites carry a colour key as well, so the test sees whether turning
// preserves it.
SDL_Surface *randomSprite(int w, int h, Uint32 seed, bool keyed)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            Uint32 v = seed >> 1;
            if (x % 7 == 3) {
                v &= 0x00FFFFFF; // some clear pixels, as sprites have
            }
            ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] = v;
        }
    }
    if (keyed) {
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0x00102030);
    }
    return s;
}

// Everything a caller can see of a surface: size, layout, flags, key, alpha
// and the bytes of every row.
std::string surfaceFacts(SDL_Surface *s)
{
    // Returned as text, so that a failed comparison prints which property differs. Null has its
    // own text, and two null results therefore count as equal.
    std::ostringstream o;
    if (!s) {
        return "null";
    }
    SDL_PixelFormat *f = s->format;
    o << s->w << "x" << s->h << " pitch " << s->pitch << " flags " << std::hex << s->flags << " masks " << f->Rmask
      << " " << f->Gmask << " " << f->Bmask << " " << f->Amask << " key " << f->colorkey << " alpha " << (int)f->alpha
      << std::dec << " bpp " << (int)f->BitsPerPixel;
    // Multiplying by 31 before each byte makes the sum depend on order, so swapped pixels are
    // noticed.
    Uint32 sum = 0;
    for (int y = 0; y < s->h; y++) {
        const Uint8 *row = (const Uint8 *)s->pixels + y * s->pitch;
        // Stops at the visible width, since padding may hold anything; the pitch itself is
        // compared above.
        for (int x = 0; x < s->w * f->BytesPerPixel; x++) {
            sum = sum * 31 + row[x];
        }
    }
    o << " sum " << sum;
    return o.str();
}

} // namespace

// The pre-rendered sprites are turned by our own loop; every size, angle,
// zoom and colour key must come out exactly as the library turns them, in
// both the plain and the vectorised loop.
TEST(Rotation, TurnsExactlyAsTheLibraryDoes)
{
    startHeadlessSdl();
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {2, 2}, {3, 5}, {17, 9}, {40, 40}, {61, 33}, {8, 120}};
    // Besides ordinary turns, this covers right angles, negative ones and nearly nothing: an angle
    // of 0.0005 and, below, a zoom of 0.0001, which shrinks even the longest side of 120 to a
    // small fraction of a pixel.
    const double angles[] = {12, 36, 45, -110, 90, 180, 264, 359.9, -4, 0.0005, 0};
    const double zooms[] = {1, 0.3, 0.7, 1.1, 0.9, 2, 0.5, 0.0001};
    int compared = 0;
    for (bool vectorised : {true, false}) {
        setRotationLoop(vectorised ? RotationLoop::Vectorised : RotationLoop::Plain);
        // Restarts for each loop kind, so both turn the same pictures. Every size gets two sprites
        // with different seeds, one plain and one keyed, from 7 up to 20.
        Uint32 seed = 7;
        for (const Size &size : sizes) {
            for (bool keyed : {false, true}) {
                SDL_Surface *source = randomSprite(size.w, size.h, seed++, keyed);
                for (double angle : angles) {
                    for (double zoom : zooms) {
                        SDL_Surface *ours = rotateSmooth(source, angle, zoom);
                        SDL_Surface *library = rotozoomSurface(source, angle, zoom, SMOOTHING_ON);
                        EXPECT_EQ(surfaceFacts(ours), surfaceFacts(library))
                            << size.w << "x" << size.h << (keyed ? " keyed" : "") << " angle " << angle << " zoom "
                            << zoom << (vectorised ? " vectorised" : " plain");
                        compared++;
                        SDL_FreeSurface(ours);
                        SDL_FreeSurface(library);
                    }
                }
                SDL_FreeSurface(source);
            }
        }
    }
    // The loop choice outlives this test, so the vectorised one is put back for whatever runs
    // next.
    setRotationLoop(RotationLoop::Vectorised);
    EXPECT_EQ(rotateSmooth(nullptr, 12, 1), nullptr);
    // Two loops, seven sizes, keyed or not, eleven angles and eight zooms make 2464 comparisons.
    // The factors must be changed along with the lists above.
    EXPECT_EQ(compared, 2 * 7 * 2 * 11 * 8);
}
