// The splash screen (driven by the fake millisecond clock) and the credits
// (frame by frame).
#include "screen_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The colour at (x, y) as 0xRRGGBB.
Uint32 pixelAt(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 v = *(Uint32 *)((Uint8 *)s->pixels + y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return (Uint32)(r << 16 | g << 8 | b);
}

const Uint32 white = 0xFFFFFF;

SDL_Surface *solidSurface(int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    return s;
}

} // namespace

class Splash : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        savedIntro_ = music.menuIntroMusic;
        music.menuIntroMusic = reinterpret_cast<Mix_Music *>(&introStandIn_);
        savedSplash_ = menuImages.splashImage;
        savedSettings_ = settings;
        settings.showLoadingTime = 0;
        fresh();
    }
    void TearDown() override
    {
        if (menuImages.splashImage) {
            SDL_FreeSurface(menuImages.splashImage);
        }
        menuImages.splashImage = savedSplash_;
        music.menuIntroMusic = savedIntro_;
        settings = savedSettings_;
        ScreenTest::TearDown();
    }
    // A new splash picture, a loading picture in the screenshot and a
    // display that shows something else, before each case.
    void fresh()
    {
        reset();
        fake.delays.clear();
        fake.flips = 0;
        fake.now = 1234;
        fake.workPerFrame = 24; // with the splash's own 1 ms wait: 25 ms a frame
        if (menuImages.splashImage) {
            SDL_FreeSurface(menuImages.splashImage);
        }
        menuImages.splashImage = solidSurface(800, 600, 0, 0, 200);
        SDL_FillRect(program.screenshot, nullptr, SDL_MapRGB(program.screenshot->format, 0, 200, 0));
        SDL_FillRect(program.display, nullptr, SDL_MapRGB(program.display->format, 200, 0, 0));
    }
    Mix_Music *intro() const { return music.menuIntroMusic; }

    int fadeDelays() const
    {
        int n = 0;
        for (Uint32 d : fake.delays) {
            n += d == 25;
        }
        return n;
    }

private:
    int introStandIn_ = 0;
    Mix_Music *savedIntro_ = nullptr;
    SDL_Surface *savedSplash_ = nullptr;
    Settings savedSettings_;
};

// nosplash and fasterloading switch off the picture and the fade on their own.
TEST_F(Splash, FasterLoadingSkipsTheFadeAndNoSplashThePicture)
{
    struct Case {
        short fasterLoading, noSplash;
        bool fades, showsPicture;
    } cases[] = {{1, 1, false, false}, {0, 1, true, false}, {1, 0, false, true}, {0, 0, true, true}};
    for (const Case &c : cases) {
        fresh();
        settings.fasterLoading = c.fasterLoading;
        settings.noSplash = c.noSplash;
        std::string what =
            "fasterloading " + std::to_string(c.fasterLoading) + " nosplash " + std::to_string(c.noSplash);
        Uint32 before = pixelAt(program.display, 400, 300);

        splashScreen();

        // the fade: 41 frames of 25 ms, capped as a menu frame is
        EXPECT_EQ(fadeDelays(), c.fades ? 41 : 0) << what;
        // every frame of the fade and of the picture is shown
        EXPECT_EQ(fake.flips, (c.fades ? 41 : 0) + (c.showsPicture ? 261 : 0)) << what;
        if (c.showsPicture) {
            // the intro, half a second's wait, then 6.5 s at 25 ms a frame
            ASSERT_FALSE(fake.musics.empty()) << what;
            EXPECT_EQ(fake.musics[0], intro()) << what;
            EXPECT_EQ(fake.delays[c.fades ? 41 : 0], 500u) << what;
            EXPECT_EQ(frames(), 261) << what;
            // the picture has faded out again over white
            EXPECT_EQ(pixelAt(program.display, 400, 300), white) << what;
        } else {
            EXPECT_TRUE(fake.musics.empty()) << what;
            EXPECT_EQ(frames(), 0) << what;
            // nothing shown, or the loading picture faded to full white, from
            // which the main menu's intro carries on
            EXPECT_EQ(pixelAt(program.display, 400, 300), c.fades ? white : before) << what;
        }
        EXPECT_EQ(menuImages.splashImage, nullptr) << what; // freed: never shown again
        EXPECT_FALSE(program.quitRequested) << what;
    }
}

TEST_F(Splash, LoadingTimeIsLoggedAndShownForASecondWhenAsked)
{
    for (short show : {0, 1}) {
        fresh();
        settings.fasterLoading = 1;
        settings.noSplash = 1;
        settings.showLoadingTime = show;
        testing::internal::CaptureStdout();
        splashScreen();
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log, "It took 1234 milliseconds to load the game\n\n");
        EXPECT_EQ(fake.delays, show ? std::vector<Uint32>{1000} : std::vector<Uint32>{}) << show;
        EXPECT_EQ(fake.flips, show) << show; // the time stays on screen for that second
    }
}

// Esc, Enter, Space or the left button skips the picture in the frame they
// are seen, even held from before; the menu music then starts over.
TEST_F(Splash, SkipKeysAndTheButtonEndThePictureAtOnce)
{
    struct Case {
        const char *what;
        bool left;
        SDLKey key;
        int frames;
    } cases[] = {
        {"left button held from the start", true, SDLK_UNKNOWN, 1},
        {"Esc", false, SDLK_ESCAPE, 1},
        {"Enter", false, SDLK_RETURN, 1},
        {"Space", false, SDLK_SPACE, 1},
        {"another key does nothing", false, SDLK_a, 261},
    };
    for (const Case &c : cases) {
        fresh();
        settings.fasterLoading = 0;
        settings.noSplash = 0;
        script([&c](int, InputFrame &in) {
            in.left = c.left;
            if (c.key != SDLK_UNKNOWN)
                keys(in, {c.key});
        });
        splashScreen();
        EXPECT_EQ(frames(), c.frames) << c.what;
        bool skipped = c.frames == 1;
        EXPECT_EQ(fake.musicHalts, skipped ? 1 : 0) << c.what;
        std::vector<Mix_Music *> expected = {intro()};
        if (skipped)
            expected.push_back(music.menuMusic);
        EXPECT_EQ(fake.musics, expected) << c.what;
    }
}

// A tap taken off the queue while loading or during the white fade is
// dropped with the other events; a button or key still held when the
// picture starts skips it, and a tap during the picture does too.
TEST_F(Splash, OnlyPressesOfThePictureItselfSkipIt)
{
    struct Case {
        const char *what;
        short fasterLoading;
        bool tapBefore;  // tapped while loading (or the fade), let go at once
        bool heldBefore; // pressed before and still held
        int tapFrame;    // tapped in this frame of the picture, -1 none
        int frames;
    } cases[] = {
        {"tap while loading, then the fade", 0, true, false, -1, 261},
        {"tap while loading, no fade", 1, true, false, -1, 261},
        {"held from loading into the picture", 0, false, true, -1, 1},
        {"held from loading, no fade", 1, false, true, -1, 1},
        {"tap in the picture's fifth frame", 0, false, false, 4, 5},
    };
    for (const Case &c : cases) {
        fresh();
        settings.fasterLoading = c.fasterLoading;
        settings.noSplash = 0;
        fake.input.tapKeys = c.tapBefore ? std::vector<SDLKey>{SDLK_SPACE} : std::vector<SDLKey>{};
        fake.input.tapLeft = c.tapBefore;
        script([&c](int f, InputFrame &in) {
            in.left = c.heldBefore;
            in.tapLeft = f == c.tapFrame;
        });
        splashScreen();
        EXPECT_EQ(frames(), c.frames) << c.what;
    }
}

TEST_F(Splash, TheMenuMusicFollowsWhenTheIntroEnds)
{
    settings.fasterLoading = 1;
    settings.noSplash = 0;
    int startedAt = -1;
    script([&](int f, InputFrame &) {
        if (f == 100)
            fake.playing = nullptr; // the intro has played out
        if (startedAt < 0 && fake.musics.size() == 2)
            startedAt = f;
    });
    splashScreen();
    ASSERT_EQ(fake.musics.size(), 2u);
    EXPECT_EQ(fake.musics[1], music.menuMusic);
    EXPECT_EQ(startedAt, 101); // started in frame 100, seen at the next sample
    EXPECT_EQ(fake.musicHalts, 0);
    EXPECT_EQ(frames(), 261);
}

// Up in two seconds, held, down to nothing at 6.5 s; the alpha seen at a
// sample is the one set in the frame before (25 ms earlier).
TEST_F(Splash, PictureFadesInHoldsAndFadesOut)
{
    settings.fasterLoading = 1;
    settings.noSplash = 0;
    std::vector<int> seen(262, -1);
    script([&](int f, InputFrame &) { seen[f] = menuImages.splashImage->format->alpha; });
    splashScreen();
    struct Point {
        int c, alpha;
    } points[] = {{0, 0}, {1000, 128}, {1975, 252}, {2000, 255}, {4500, 255}, {5500, 128}, {6475, 3}};
    for (const Point &p : points) {
        EXPECT_EQ(seen[p.c / 25 + 1], p.alpha) << "at " << p.c << " ms";
    }
}

TEST_F(Splash, ConfirmedCloseEndsItAndAnsweredNoCarriesOn)
{
    for (bool yes : {true, false}) {
        fresh();
        settings.fasterLoading = 1;
        settings.noSplash = 0;
        fake.defaultAnswer = yes;
        script([](int f, InputFrame &in) { in.quitRequests = f == 10 ? 1 : 0; });
        splashScreen();
        EXPECT_EQ(frames(), yes ? 11 : 261) << yes;
        EXPECT_EQ(program.quitRequested, yes);
        ASSERT_EQ(fake.boxTexts().size(), 1u);
        EXPECT_EQ(fake.boxTexts()[0], "Really quit?");
    }
}

// ------------------------------------------------------------------ credits

// The medium font as solid cells, so that where a line lands can be read
// off the screen.
class SolidMediumFont
{
public:
    SolidMediumFont() : saved_(textImages.fontSheets[1])
    {
        textImages.fontSheets[1] = solidSurface(29 * 19, 3 * 31, 255, 0, 0);
    }
    ~SolidMediumFont()
    {
        SDL_FreeSurface(textImages.fontSheets[1]);
        textImages.fontSheets[1] = saved_;
    }

private:
    SDL_Surface *saved_;
};

// Left and right edge of the solid red text on row y, or -1 when there is none.
static std::pair<int, int> drawnSpan(int y)
{
    int left = -1, right = -1;
    for (int x = 0; x < 800; x++) {
        if (pixelAt(program.display, x, y) == 0xFF0000) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return {left, right};
}

class Credits : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        font_.reset(new SolidMediumFont);
    }
    void TearDown() override
    {
        font_.reset();
        ScreenTest::TearDown();
    }

    // The medium lines of the top row, all sweeping in from the right at
    // speed 1; where they stand shows how far the frame counter has run.
    static constexpr int topRowY = 151 + 8 + 10;
    static std::pair<int, int> topRowAt(short frame, short clock)
    {
        static const struct {
            const char *text;
            short start;
        } topRow[] = {{"Design", 110}, {"our own sound synthesiser", 750}, {"Additional libraries:", 1210}};
        SDL_FillRect(program.display, nullptr, 0);
        for (const auto &l : topRow) {
            drawCreditLine(l.text, frame, clock, l.start, 1, -1, 0, FontSize::Medium);
        }
        return drawnSpan(topRowY);
    }

    std::unique_ptr<SolidMediumFont> font_;
};

TEST_F(Credits, LeftAloneTheyReturnToTheMenuByThemselves)
{
    next = credits();
    // 20 opening frames, 1861 counted ones, then 20 closing ones
    EXPECT_EQ(frames(), 1901);
    EXPECT_EQ(next, Screen::MainMenu);
    EXPECT_EQ(count(sounds.buttonClickSound), 0);
    EXPECT_FALSE(program.quitRequested);
}

TEST_F(Credits, EscEnterAndTheBackButtonCloseFromTheCurrentClock)
{
    struct Case {
        const char *what;
        int at;     // frame of the key or the release
        bool click; // back button instead of a key
        SDLKey key;
        int frames;
        int counted; // frames the lines ran
    } cases[] = {
        // frame f has clock f + 1; closing counts down to below 1
        {"Esc during the opening", 9, false, SDLK_ESCAPE, 20, 0},
        {"Enter during the opening", 4, false, SDLK_RETURN, 10, 0},
        {"Esc in the first open frame", 19, false, SDLK_ESCAPE, 40, 0},
        {"Esc while the lines fly", 500, false, SDLK_ESCAPE, 521, 481},
        {"back button while the lines fly", 500, true, SDLK_UNKNOWN, 521, 481},
        // the back button opens with the input gate, past clock 20
        {"back button during the opening does nothing", 10, true, SDLK_UNKNOWN, 1901, 1861},
    };
    for (const Case &c : cases) {
        reset();
        // The top row of every frame, read at the next one's input (and at
        // the end).
        std::vector<std::pair<int, int>> seen;
        script([&c, &seen](int f, InputFrame &in) {
            if (f > 0)
                seen.push_back(drawnSpan(topRowY));
            SDL_FillRect(program.display, nullptr, 0);
            if (c.click) {
                in.x = 60;
                in.y = 580;
                in.left = f == c.at - 1;
            } else if (f >= c.at) {
                keys(in, {c.key}); // held to the end: one sound only
            }
        });
        next = credits();
        seen.push_back(drawnSpan(topRowY));
        EXPECT_EQ(frames(), c.frames) << c.what;
        // The counter runs from frame 20 (clock 21) to the frame that begins
        // the closing, and the lines slide out from where it stopped.
        ASSERT_EQ((int)seen.size(), frames()) << c.what;
        int closesAt = c.counted > 0 ? c.counted + 19 : frames();
        int firstAmiss = -1;
        for (int f = 0; f < frames() && firstAmiss < 0; f++) {
            short counter = (short)std::max(0, std::min(f - 19, c.counted));
            short clock = (short)(f < closesAt ? f + 1 : 20 - (f - closesAt));
            if (seen[f] != topRowAt(counter, clock)) {
                firstAmiss = f;
            }
        }
        EXPECT_EQ(firstAmiss, -1) << c.what;
        EXPECT_EQ(next, Screen::MainMenu) << c.what;
        EXPECT_EQ(count(sounds.buttonClickSound), c.frames == 1901 ? 0 : 1) << c.what;
    }
}

TEST_F(Credits, WindowCloseEndsThemAtOnce)
{
    fake.defaultAnswer = true;
    script([](int f, InputFrame &in) { in.quitRequests = f == 300 ? 1 : 0; });
    next = credits();
    EXPECT_EQ(frames(), 301);
    EXPECT_TRUE(program.quitRequested);
    EXPECT_EQ(next, Screen::MainMenuIntro);
}

// A credit line drawn with a font of solid cells, so that where it lands can
// be read off the screen.
class CreditLine : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        font_.reset(new SolidMediumFont);
    }
    void TearDown() override
    {
        font_.reset();
        ScreenTest::TearDown();
    }
    // Left and right edge of what was drawn on row y, or -1 when nothing was.
    std::pair<int, int> drawnSpan(short frame, short clock, short start, short speed, short direction, int y)
    {
        SDL_FillRect(program.display, nullptr, 0);
        drawCreditLine("AB", frame, clock, start, speed, direction, 2, FontSize::Medium);
        return ::drawnSpan(y);
    }

private:
    std::unique_ptr<SolidMediumFont> font_;
};

TEST_F(CreditLine, SweepsInLingersAtTheCentreAndSweepsOut)
{
    // row 2, size 1: y = 100 + 8 + 151 = 259; "AB" is 38 pixels wide
    const int y = 259 + 10;
    struct Case {
        short frame, clock, start, speed, direction;
        int left; // -1: nothing on screen
    } cases[] = {
        {300, 20, 100, 1, 1, 381},  // u = 0: centred on 400
        {300, 25, 100, 1, 1, 381},  // clock values above 20 count as 20
        {400, 20, 100, 1, 1, 406},  // u = 100: 25 to the right ...
        {400, 20, 100, 1, -1, 356}, // ... or to the left
        {150, 20, 100, 4, -1, 381}, // speed 4: the centre at frame start + 50
        {300, 19, 100, 1, 1, 461},  // closing: everything shifts 80 to the right
        {300, 10, 100, 1, 1, -1},   // far to the right, off screen
        {80, 20, 100, 1, 1, -1},    // before the window (start - 20)
        {520, 20, 100, 1, 1, -1},   // after it (start + 420)
    };
    for (const Case &c : cases) {
        auto span = drawnSpan(c.frame, c.clock, c.start, c.speed, c.direction, y);
        EXPECT_EQ(span.first, c.left) << c.frame << " " << c.clock << " " << c.speed << " " << c.direction;
        if (c.left >= 0) {
            EXPECT_EQ(span.second, c.left + 37);
        }
    }
    // nothing above the row's top or at its bottom edge
    SDL_FillRect(program.display, nullptr, 0);
    drawCreditLine("AB", 300, 20, 100, 1, 1, 2, FontSize::Medium);
    EXPECT_EQ(pixelAt(program.display, 400, 258), 0u);
    EXPECT_NE(pixelAt(program.display, 400, 259), 0u);
    EXPECT_NE(pixelAt(program.display, 400, 289), 0u);
    EXPECT_EQ(pixelAt(program.display, 400, 290), 0u);
}
