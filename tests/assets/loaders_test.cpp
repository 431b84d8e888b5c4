/*
 * Checks the loading bar, the image and sound loaders and the loading screen by reading back
 * pixels and recorded calls instead of looking at a window. Each test starts headless SDL, then
 * sets up a FakePlatformScope, whose fake collects the message boxes and shown rectangles and
 * holds the pending quit requests. Tests that need files also make a GameSandbox and load from it
 * by relative path. The fake's lists keep growing until cleared, so loops over several cases empty
 * them before each one. The settings and program globals are shared between tests, so what a test
 * changes there has to be put back.
 */
#include "draw.h"
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast to whole
// pixels. This works for surfaces with four bytes per pixel only, and x and y must lie inside the
// surface, as nothing checks them.
Uint32 pixel(SDL_Surface *s, int x, int y)
{
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

// Unpacks through the surface's own format, so the same probe works on the test's target, the
// display and the screenshot even if their channel masks differ.
void rgb(SDL_Surface *s, int x, int y, Uint8 &r, Uint8 &g, Uint8 &b)
{
    SDL_GetRGB(pixel(s, x, y), s->format, &r, &g, &b);
}

// Saves the loading setting when constructed and restores it when the scope ends, also when a
// failed ASSERT leaves the test early. Declare it before the test changes the setting, or the
// changed value is what gets restored.
struct BarScope {
    short oldFaster = settings.fasterLoading;
    ~BarScope() { settings.fasterLoading = oldFaster; }
};

// A 32-bit picture written as BMP under a .png name: the image library
// goes by the contents, so it stands in for a generated file.
void writeImage(const std::string &path, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    // The alpha mask of 0 makes the picture opaque, so an alpha channel found after loading was
    // added by the loader. The folder in the path must already exist, because saving does not
    // create it.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

} // namespace

// Advances a fresh bar by one step from each starting count and measures the painted strip along
// row 370 and down one column. The result must agree with the one rectangle reported as shown.
TEST(AdvanceLoadingBar, StripOfEachStep)
{
    startHeadlessSdl();
    FakePlatformScope scope;
    BarScope keep;
    settings.fasterLoading = 0;
    SDL_Surface *target = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    DrawingInto into(target);
    // a and b are the first and last painted columns. The strip grows from the bar's left edge at
    // 153 to about 150 pixels, then slides right and is cut off at 646: step 31 covers 156 to 306,
    // step 129 just the six columns 641 to 646. From step 131 on it lies wholly past the end.
    struct Case {
        int step, a, b; // a > b: nothing drawn
    } cases[] = {{0, 153, 153},   {29, 153, 296},  {30, 153, 301},  {31, 156, 306}, {99, 492, 642},
                 {100, 497, 646}, {129, 641, 646}, {130, 646, 646}, {131, 1, 0},    {500, 1, 0}};
    for (const Case &c : cases) {
        // Yellow over white lowers blue and leaves red and green at 255, so a blue other than 255
        // marks a painted pixel. Without the refill, the layers of earlier cases would add up and
        // be counted too.
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 255, 255));
        scope.fake.rectsShown.clear();
        LoadingBar bar(c.step);
        bar.advance(1);
        // The step is counted even when the strip is past the end and nothing is drawn, as at 131
        // and 500.
        EXPECT_EQ(bar.steps(), c.step + 1);
        int first = -1, last = -1, rows = 0;
        for (int x = 0; x < 800; x++) {
            Uint8 r, g, b;
            rgb(target, x, 370, r, g, b);
            if (b != 255) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                EXPECT_EQ(r, 255);
                EXPECT_LT(b, 255);
                EXPECT_GT(b, 200); // a faint layer of yellow
            }
        }
        for (int y = 0; y < 600; y++) {
            Uint8 r, g, b;
            // The strip's first column is measured, since a strip can be a single pixel wide, as
            // at step 0. Where nothing should be drawn, a column in the middle of the bar stands
            // in.
            rgb(target, c.a <= c.b ? c.a : 400, y, r, g, b);
            rows += b != 255;
        }
        if (c.a <= c.b) {
            EXPECT_EQ(first, c.a) << "step " << c.step;
            EXPECT_EQ(last, c.b) << "step " << c.step;
            // Rows 353 to 396 inclusive make 44, and the two probes below pin down both ends.
            EXPECT_EQ(rows, 44) << "step " << c.step;
            Uint8 r, g, b;
            rgb(target, c.a, 353, r, g, b);
            EXPECT_NE(b, 255);
            rgb(target, c.a, 396, r, g, b);
            EXPECT_NE(b, 255);
            // The strip alone is shown, all of it.
            ASSERT_EQ(scope.fake.rectsShown.size(), 1u) << "step " << c.step;
            const SDL_Rect &shown = scope.fake.rectsShown[0];
            EXPECT_EQ(shown.x, c.a) << "step " << c.step;
            EXPECT_EQ(shown.y, 353) << "step " << c.step;
            EXPECT_EQ(shown.w, c.b - c.a + 1) << "step " << c.step;
            EXPECT_EQ(shown.h, 44) << "step " << c.step;
        } else {
            EXPECT_EQ(first, -1) << "step " << c.step;
            EXPECT_EQ(rows, 0);
            EXPECT_TRUE(scope.fake.rectsShown.empty()) << "step " << c.step;
        }
    }
    SDL_FreeSurface(target);
}

// A call with zero steps and a call under faster loading must leave both the picture and the count
// alone. The final advance from 40 to 43 shows that the setting is read at each call, so the same
// bar resumes once it is switched off.
TEST(AdvanceLoadingBar, NoStepsOrFasterLoadingDrawNothing)
{
    startHeadlessSdl();
    FakePlatformScope scope;
    BarScope keep;
    SDL_Surface *target = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    DrawingInto into(target);
    LoadingBar bar(40);
    settings.fasterLoading = 0;
    bar.advance(0);
    EXPECT_EQ(bar.steps(), 40);
    settings.fasterLoading = 1;
    bar.advance(10);
    EXPECT_EQ(bar.steps(), 40);
    for (int x = 0; x < 800; x++) {
        // A new surface starts as all zero bits, so any yellow on this row would make a pixel
        // nonzero. Checking here covers both calls above at once.
        ASSERT_EQ(pixel(target, x, 370), 0u);
    }
    settings.fasterLoading = 0;
    bar.advance(3);
    EXPECT_EQ(bar.steps(), 43);
    SDL_FreeSurface(target);
}

TEST(AdvanceLoadingBar, CloseRequestsWhileLoadingAreDropped)
{
    startHeadlessSdl();
    FakePlatformScope scope;
    BarScope keep;
    settings.fasterLoading = 0;
    SDL_Surface *target = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    DrawingInto into(target);
    // Two requests are queued to show that a single advance empties the whole queue and not just
    // its first entry.
    scope.fake.input.quitRequests = 2;
    LoadingBar().advance(1);
    EXPECT_EQ(scope.fake.input.quitRequests, 0);
    EXPECT_TRUE(scope.fake.boxes.empty()); // no quit question
    EXPECT_FALSE(program.quitRequested);
    SDL_FreeSurface(target);
}

// A failed load must return null and raise exactly one box. The expected text is built from
// SDL_GetError() after the load, so no SDL call that could change the error may come between the
// load and the comparison.
TEST(Loaders, MissingOrBrokenImageGivesOneReportAndNoImage)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    sandbox.writeFile("images/broken.png", "\x89PNG\r\n\x1a\n but nothing after");
    struct Case {
        const char *file;
        bool alpha;
    } cases[] = {{"images/missing.png", false}, {"images/missing.png", true}, {"images/broken.png", false}};
    for (const Case &c : cases) {
        scope.fake.boxes.clear();
        SDL_Surface *s = c.alpha ? loadPngAlpha(c.file) : loadPng(c.file);
        EXPECT_EQ(s, nullptr) << c.file;
        ASSERT_EQ(scope.fake.boxes.size(), 1u) << c.file;
        EXPECT_EQ(scope.fake.boxes[0].title, "Error");
        // the library's text, then the file, which the text alone may not name
        EXPECT_EQ(scope.fake.boxes[0].text, std::string(SDL_GetError()) + "\nCouldn't open " + c.file);
        // Guards the comparison above: with an empty library text it would still pass, though the
        // box gave no cause.
        EXPECT_FALSE(std::string(SDL_GetError()).empty());
    }
}

// Loads one opaque picture both ways. The plain loader must match the display's depth and red mask
// and have no alpha, while the alpha loader must add a channel and keep the colours.
TEST(Loaders, ImagesComeInTheDisplayFormat)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    writeImage(sandbox.path() + "/images/picture.png", 7, 5, 10, 20, 30);
    SDL_Surface *opaque = loadPng("images/picture.png");
    SDL_Surface *alpha = loadPngAlpha("images/picture.png");
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(opaque->w, 7);
    EXPECT_EQ(opaque->h, 5);
    EXPECT_EQ(opaque->format->BitsPerPixel, program.display->format->BitsPerPixel);
    EXPECT_EQ(opaque->format->Rmask, program.display->format->Rmask);
    EXPECT_EQ(opaque->format->Amask, 0u);
    EXPECT_NE(alpha->format->Amask, 0u);
    Uint8 r, g, b;
    rgb(alpha, 3, 2, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_TRUE(scope.fake.boxes.empty());
    // Null passes through the converters without a box, so converting a failed load does not add a
    // second report.
    EXPECT_EQ(toDisplayFormat(nullptr), nullptr);
    EXPECT_EQ(toDisplayFormatAlpha(nullptr), nullptr);
    EXPECT_TRUE(scope.fake.boxes.empty());
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(alpha);
}

TEST(Loaders, MissingOrBrokenSoundReportsTextAndPath)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    sandbox.writeFile("sounds/broken.wav", "RIFF\x10\0\0\0WAVEjunk");
    for (const char *file : {"sounds/missing.wav", "sounds/broken.wav"}) {
        scope.fake.boxes.clear();
        EXPECT_EQ(loadSound(file), nullptr);
        ASSERT_EQ(scope.fake.boxes.size(), 1u) << file;
        EXPECT_EQ(scope.fake.boxes[0].title, "Error");
        std::string expected = std::string(SDL_GetError()) + "\nCouldn't open " + file;
        // The text of a sound's box is cut to 99 characters, so a long library message can push
        // out the end of the path. Shorter texts are compared whole, as are the image and music
        // ones.
        EXPECT_EQ(scope.fake.boxes[0].text, expected.substr(0, 99)) << file;
    }
    scope.fake.boxes.clear();
    EXPECT_EQ(loadMusic("sounds/missing.mp3"), nullptr);
    ASSERT_EQ(scope.fake.boxes.size(), 1u);
    EXPECT_EQ(scope.fake.boxes[0].text, std::string(SDL_GetError()) + "\nCouldn't open sounds/missing.mp3");
}

TEST(Loaders, BrokenFilesAreNamedWhateverTheLibrarySays)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    // Garbage after a PNG signature, a PNG cut short, a file of another kind.
    std::string png = "\x89PNG\r\n\x1a\n";
    sandbox.writeFile("images/garbage.png", png + std::string(200, 'x'));
    // The length is given explicitly because the bytes contain zeros, at which a plain literal
    // would end. The header announces 13 bytes of data, but the file stops after the first four,
    // the width of 16.
    sandbox.writeFile("images/cut.png", png + std::string("\0\0\0\x0dIHDR\0\0\0\x10", 12));
    sandbox.writeFile("images/text.png", "hello");
    for (const char *file : {"images/garbage.png", "images/cut.png", "images/text.png"}) {
        scope.fake.boxes.clear();
        EXPECT_EQ(loadPngAlpha(file), nullptr);
        ASSERT_EQ(scope.fake.boxes.size(), 1u) << file;
        EXPECT_NE(scope.fake.boxes[0].text.find(file), std::string::npos) << scope.fake.boxes[0].text;
    }
}

// Between beginAssetReports() and endAssetReports() the first three failures get a box each and
// the rest are summed up in one: 185 failures give three boxes and a fourth that counts 182.
// Exactly three give no summary.
TEST(Loaders, ManyFailuresWhileLoadingGiveThreeBoxesAndOneCount)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    struct Case {
        int failures;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, {}},
        {3, {"images/a0.png", "images/a1.png", "images/a2.png"}},
        {4,
         {"images/a0.png", "images/a1.png", "images/a2.png",
          "1 more files could not be loaded.\nThe log lists them all."}},
        {185,
         {"images/a0.png", "images/a1.png", "images/a2.png",
          "182 more files could not be loaded.\nThe log lists them all."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failures);
        scope.fake.boxes.clear();
        // The capture has to surround the whole round and be collected before the next case starts
        // another. It is collected ahead of the ASSERT, so a failure there does not leave stdout
        // captured.
        testing::internal::CaptureStdout();
        // Each round counts afresh: the case of 185 gets its three single boxes again although the
        // case before it had used them up.
        beginAssetReports();
        for (int n = 0; n < c.failures; n++) {
            std::string file = "images/a" + std::to_string(n) + ".png";
            loadPng(file.c_str());
        }
        endAssetReports();
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(scope.fake.boxes.size(), c.boxes.size());
        for (size_t n = 0; n < c.boxes.size(); n++) {
            EXPECT_NE(scope.fake.boxes[n].text.find(c.boxes[n]), std::string::npos) << scope.fake.boxes[n].text;
        }
        // The log names every file.
        for (int n = 0; n < c.failures; n++) {
            EXPECT_NE(log.find("Couldn't open images/a" + std::to_string(n) + ".png\n"), std::string::npos) << n;
        }
    }
    // Outside a round every failure has its box.
    scope.fake.boxes.clear();
    // The same missing file is loaded five times, so this also shows that repeated failures are
    // not merged.
    for (int n = 0; n < 5; n++) {
        loadPng("images/none.png");
    }
    EXPECT_EQ(scope.fake.boxes.size(), 5u);
}

// The finished picture with the full yellow bar goes to program.screenshot, while the display gets
// the same screen without the yellow. Both surfaces are probed at the same points.
TEST(ShowLoadingScreen, CompletedPictureAndEmptyBar)
{
    startHeadlessSdl();
    GameSandbox sandbox(false);
    FakePlatformScope scope;
    // Without its images the screen is white but for the bar's yellow.
    showLoadingScreen();
    EXPECT_EQ(scope.fake.boxes.size(), 2u);
    EXPECT_EQ(loadingTitleImage, nullptr);
    EXPECT_EQ(loadingBarImage, nullptr);
    EXPECT_EQ(drawTarget(), program.display);
    // The first two probes are opposite corners of the bar, (153, 353) and (646, 396), the same
    // area the strips fill. The next four after the centre one lie a single pixel outside its
    // left, right, top and bottom edges.
    struct Probe {
        int x, y;
        bool yellow;
    } probes[] = {{153, 353, true},  {646, 396, true},  {400, 375, true},  {152, 353, false},
                  {647, 375, false}, {400, 352, false}, {400, 397, false}, {0, 0, false}};
    for (const Probe &p : probes) {
        Uint8 r, g, b;
        rgb(program.screenshot, p.x, p.y, r, g, b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, p.yellow ? 65 : 255) << p.x << "," << p.y;
        rgb(program.display, p.x, p.y, r, g, b);
        EXPECT_EQ(b, 255) << "screen " << p.x << "," << p.y;
    }

    // With them: the title centred at (400, 200) and the bar image at (400, 375).
    writeImage(sandbox.path() + "/images/loading.png", 101, 51, 0, 0, 200);
    writeImage(sandbox.path() + "/images/loadingbar.png", 21, 11, 0, 200, 0);
    scope.fake.boxes.clear();
    showLoadingScreen();
    EXPECT_TRUE(scope.fake.boxes.empty());
    Uint8 r, g, b;
    // The title is 101 by 51, so centring it at (400, 200) puts its corner at 400 - 50 = 350 and
    // 200 - 25 = 175, and column 349 is still white. Likewise the 21 by 11 bar image starts at
    // (390, 370).
    rgb(program.display, 350, 175, r, g, b);
    EXPECT_EQ(b, 200);
    rgb(program.display, 349, 175, r, g, b);
    EXPECT_EQ(b, 255);
    rgb(program.display, 390, 370, r, g, b);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(r, 0);
    rgb(program.screenshot, 390, 370, r, g, b); // the yellow lies over the bar image
    EXPECT_EQ(b, 65);
    // The loading screen leaves its images in these globals. They are reset to null after being
    // freed so that later code does not find dangling pointers.
    SDL_FreeSurface(loadingTitleImage);
    SDL_FreeSurface(loadingBarImage);
    loadingTitleImage = loadingBarImage = nullptr;
}
