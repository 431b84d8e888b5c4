/*
 * Exercises the geometry helpers, frame pacing, quit handling, the error box and input sampling.
 * Most of the timing and dialog tests open a FakePlatformScope, move its clock by hand and then
 * read back the delays and message boxes it recorded, so nothing really waits or asks. frameClock
 * and program are globals that outlive a single test, so the fields a result depends on are set
 * before the calls that use them. Two tests leave this pattern: termination signals are raised in
 * a child process, and the SDL test drives the real platform through its event queue.
 */
#include "harness.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include "forked.h"
#include "platform.h"

#include <csignal>
#include <cmath>
#include <vector>

// Angles run counterclockwise from the right in radians, with y growing downwards as on a screen:
// a target at y = -10 is above and gives a quarter turn. Results stay positive, so down-right is
// atan(-1) + 2π, about 5.498, and not -0.785.
TEST(AngleBetween, TableOfDirections)
{
    struct Case {
        float x2, y2;
        float expected;
    } cases[] = {
        {10, 0, 0.0f},
        {0, -10, 1.5707964f},        // target above
        {-10, 0, (float)3.14159265}, // left
        {0, 10, 4.712389f},          // target below
        {10, 10, (float)(atan(-1.0) + 6.2831853)},
        {0, 0, 1.5707964f}, // identical points
    };
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(angleBetween(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
    }
    // A literal checks the diagonal independently of the atan expression in the table. Floats near
    // 5.5 lie about 4.8e-7 apart, so the tolerance allows two steps of rounding.
    EXPECT_NEAR(angleBetween(0, 0, 10, 10), 5.4977871f, 1e-6);
}

TEST(DistanceBetween, Pythagoras)
{
    // Offsets of 3 and 4 give exactly 5.
    EXPECT_FLOAT_EQ(distanceBetween(1, 2, 4, 6), 5.0f);
    EXPECT_FLOAT_EQ(distanceBetween(3, 3, 3, 3), 0.0f);
}

// Runs 20 frames whose work (from frameStartTicks to the meter) sums to total ms.
static void runTwentyFrames(FakePlatform &fake, int total)
{
    for (int n = 0; n < 20; n++) {
        frameClock.frameStartTicks = fake.now;
        // Spreads the remainder over the first frames so that the sum is exact: a total of 10
        // gives ten frames of 1 ms and then ten of 0.
        fake.now += total / 20 + (n < total % 20 ? 1 : 0);
        paceFrame();
    }
}

TEST(PaceFrame, FigureFromTwentyFrames)
{
    FakePlatformScope scope;
    struct Case {
        int totalMs;
        int expectedFps;
    } cases[] = {{500, 40}, {520, 38}, {10, 999}};
    // The expected figure is 20000 / sum in whole numbers: 520 ms gives 38. For 10 ms that would
    // be 2000, so the case shows the cap at 999.
    for (const Case &c : cases) {
        frameClock.fpsFrameCount = 0;
        frameClock.fpsWorkSum = 0;
        frameClock.frame = 0;
        // No case expects 123, so a figure that was never computed fails the check.
        frameClock.fps = 123;
        // The figure uses the previous frame's work, so prime one frame.
        runTwentyFrames(scope.fake, c.totalMs);
        // With 500 ms, the first round adds the primed 0 and nineteen frames of 25, or 475, which
        // would read as 42. This round starts with the last 25 of the round before and reaches the
        // full 500, hence 40.
        runTwentyFrames(scope.fake, c.totalMs);
        EXPECT_EQ(frameClock.fps, c.expectedFps) << c.totalMs;
    }
}

TEST(PaceFrame, ZeroWorkLeavesFigure)
{
    FakePlatformScope scope;
    frameClock.fpsFrameCount = 0;
    frameClock.fpsWorkSum = 0;
    frameClock.frame = 0;
    frameClock.fps = 77;
    // One round is enough here, as the primed frame is 0 too. The sum stays 0, which cannot be
    // divided by, so the old figure must remain.
    runTwentyFrames(scope.fake, 0);
    EXPECT_EQ(frameClock.fps, 77);
}

TEST(PaceFrame, WaitsOutTheBudget)
{
    FakePlatformScope scope;
    frameClock.frameBudgetMs = 25;
    frameClock.frameStartTicks = scope.fake.now;
    scope.fake.now += 5;
    paceFrame();
    ASSERT_EQ(scope.fake.delays.size(), 1u);
    EXPECT_EQ(scope.fake.delays[0], 20u);
    // The frame time is the work alone; the 20 ms of waiting are not in it.
    EXPECT_EQ(frameClock.frame, 5);

    frameClock.frameStartTicks = scope.fake.now;
    scope.fake.now += 30;
    paceFrame();
    EXPECT_EQ(scope.fake.delays.size(), 1u); // no wait after a slow frame
    EXPECT_EQ(frameClock.frame, 30);
}

TEST(PaceFrame, FirstFigureAfterElevenFrames)
{
    FakePlatformScope scope;
    // Starting at 9, the count reaches 20 on the eleventh frame, so a figure is due within the
    // twelve frames run here.
    frameClock.fpsFrameCount = 9;
    frameClock.fpsWorkSum = 0;
    frameClock.frame = 0;
    frameClock.fps = 999;
    for (int n = 0; n < 12; n++) {
        frameClock.frameStartTicks = scope.fake.now;
        scope.fake.now += 50;
        paceFrame();
    }
    // 11 counted frames: the first adds the primed 0, the other ten 50 each.
    EXPECT_EQ(frameClock.fps, 20000 / 500);
}

TEST(PaceFrame, LongFrameClampsTo32767)
{
    FakePlatformScope scope;
    frameClock.frameStartTicks = scope.fake.now;
    scope.fake.now += 100000;
    paceFrame();
    // The largest signed 16-bit value; a longer frame must stop there instead of wrapping round.
    EXPECT_EQ(frameClock.frame, 32767);
}

TEST(HandleEvents, QuitQuestion)
{
    FakePlatformScope scope;
    FakePlatform &f = scope.fake;
    program.quitRequested = false;

    f.input.quitRequests = 1;
    f.answers = {false};
    EXPECT_FALSE(handleEvents());
    EXPECT_FALSE(program.quitRequested);
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "Really quit?");
    EXPECT_EQ(f.boxes[0].title, "");
    EXPECT_TRUE(f.boxes[0].yesNo);

    f.input.quitRequests = 3; // each queued request asks again
    // The yes sits between two noes: a later no must not take back a quit already accepted. The
    // box count below is the one from before plus these three.
    f.answers = {false, true, false};
    EXPECT_TRUE(handleEvents());
    EXPECT_EQ(f.boxes.size(), 4u);
    EXPECT_TRUE(program.quitRequested);
    // Clears the global so that later tests do not start with a quit pending.
    program.quitRequested = false;
}

TEST(ShowError, LogsAndShowsErrorBox)
{
    FakePlatformScope scope;
    testing::internal::CaptureStdout();
    showError("Something broke");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " ERROR: Something broke\n");
    ASSERT_EQ(scope.fake.boxes.size(), 1u);
    EXPECT_EQ(scope.fake.boxes[0].title, "Error");
    EXPECT_EQ(scope.fake.boxes[0].text, "Something broke");
    EXPECT_FALSE(scope.fake.boxes[0].yesNo);
}

TEST(ShowError, LongTextIsCutInTheLogOnly)
{
    FakePlatformScope scope;
    std::string longText(300, 'x');
    testing::internal::CaptureStdout();
    showError(longText.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    // The cut leaves 119 characters and the line feed is added after them. The 8 characters of "
    // ERROR: " count towards the 119, leaving room for 111 of the 300.
    EXPECT_EQ(out.size(), 119u + 1u);
    EXPECT_EQ(scope.fake.boxes[0].text, longText);
}

TEST(HandleEvents, TerminationSignalQuitsWithoutTheQuestion)
{
    // In a child: the noted signal lasts for the rest of the process.
    // SIGHUP alone and after SIGTERM, as a desktop session sends them on logout.
    const std::vector<int> cases[] = {{SIGTERM}, {SIGINT}, {SIGHUP}, {SIGTERM, SIGHUP}};
    for (const std::vector<int> &signals : cases) {
        // The child returns its outcome as text, so the comparison and any failure report happen
        // in the parent.
        std::string result = runInChild([signals] {
            FakePlatformScope scope;
            program.quitRequested = false;
            installTerminationHandlers();
            // Adds a word that breaks the match below if a termination is reported before any
            // signal was raised.
            std::string r = terminationRequested() ? "early " : "";
            scope.fake.input.quitRequests = 2; // the window's close button as well
            for (int signal : signals) {
                raise(signal); // the default action would end the process here
            }
            bool quit = handleEvents();
            r += (quit ? "quit " : "stay ") + std::to_string(scope.fake.boxes.size()) + " boxes " +
                 (program.quitRequested ? "quits" : "stays");
            return r;
        });
        EXPECT_EQ(result, "quit 0 boxes quits") << signals.size() << " signals, the first " << signals[0];
    }
}

// The real platform over SDL's queue: events pushed the way the window
// system would queue a tap (SDL's held state never sees it down).
TEST(SdlInput, PressesReleasedBetweenSamplesReadAsHeldForOneSample)
{
    startHeadlessSdl();
    Platform &real = realPlatform();
    real.takeQuitRequests(); // an empty queue to start from
    struct Case {
        const char *what;
        std::vector<SDL_Event> events;
        bool button;
        SDLKey key; // SDLK_UNKNOWN: none expected
        int quits;
    };
    auto button = [](Uint8 type, Uint8 which) {
        SDL_Event e = {};
        e.type = type;
        e.button.type = type;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    };
    auto key = [](Uint8 type, SDLKey sym) {
        SDL_Event e = {};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        return e;
    };
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"left click",
         {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
         true,
         SDLK_UNKNOWN,
         0},
        {"right click is no press",
         {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)},
         false,
         SDLK_UNKNOWN,
         0},
        {"Esc tapped", {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)}, false, SDLK_ESCAPE, 0},
        {"Enter tapped", {key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}, false, SDLK_RETURN, 0},
        {"a letter tapped", {key(SDL_KEYDOWN, SDLK_k), key(SDL_KEYUP, SDLK_k)}, false, SDLK_k, 0},
        {"a click beside a close request, which still counts",
         {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), quit, button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
         true,
         SDLK_UNKNOWN,
         1},
    };
    for (const Case &c : cases) {
        // Iterates over copies because SDL_PushEvent takes a pointer to a non-const event.
        for (SDL_Event e : c.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 0) << c.what;
        }
        // Taken before sampling on purpose: collecting the close requests must not lose the
        // presses queued around them.
        EXPECT_EQ(real.takeQuitRequests(), c.quits) << c.what; // the end of the frame
        // The first sample must show the press although its release is already queued; the second
        // must show it gone.
        for (int sample = 0; sample < 2; sample++) {
            int x = 0, y = 0;
            bool left = false;
            Uint8 *keys = nullptr;
            real.sampleInput(&x, &y, &left, &keys);
            ASSERT_NE(keys, nullptr);
            bool first = sample == 0;
            EXPECT_EQ(left, c.button && first) << c.what << ", sample " << sample;
            int held = 0;
            // Adding up the whole array also catches a wrong key reading as held, which a look at
            // the expected key alone would miss.
            for (int k = 0; k < SDLK_LAST; k++) {
                held += keys[k];
            }
            EXPECT_EQ(held, c.key != SDLK_UNKNOWN && first ? 1 : 0) << c.what << ", sample " << sample;
            if (c.key != SDLK_UNKNOWN) {
                EXPECT_EQ(keys[c.key], first ? 1 : 0) << c.what << ", sample " << sample;
            }
            // Sampling must not bring back a close request that was already taken.
            EXPECT_EQ(real.takeQuitRequests(), 0) << c.what;
        }
    }
}
