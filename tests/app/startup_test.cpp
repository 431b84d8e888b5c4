/*
 * Runs start-up, the sound calls, the scale arithmetic and the command line readers, and compares
 * what they return with what they print. Start-up and sound run against a fake platform that
 * records message boxes and window steps, while the scale and refresh options run against headless
 * SDL. The option tests share one pattern: a table of argument lists, an argv built from each, the
 * reader called with stderr captured, then the result and the message checked together. The
 * requested rate and scale outlive a single call, so those tests set them to 0 before each row and
 * again at the end.
 */
#include "harness.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

TEST(Startup, MissingIconShowsOneBoxAndStartUpGoesOn)
{
    GameSandbox sandbox;
    // The icon has to be gone before startUp() runs, as that call is what reports it.
    sandbox.remove("images/icon.bmp");
    FakePlatformScope scope;
    // Only startUp() runs inside the capture, because the log is compared from its very first
    // character.
    testing::internal::CaptureStdout();
    int status = startUp();
    std::string out = testing::internal::GetCapturedStdout();

    // Status 0 although a box was shown: a missing icon is reported but does not end start-up.
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(scope.fake.boxes.empty());
    EXPECT_EQ(scope.fake.boxes[0].title, "Error");
    EXPECT_NE(scope.fake.boxes[0].text.find("icon.bmp"), std::string::npos) << scope.fake.boxes[0].text;
    // The icon's report comes right after the first line, and loading finishes.
    EXPECT_EQ(out.rfind("Game started\n ERROR: ", 0), 0u) << out;
    // The newlines on both sides make this match a whole line, not a part of a longer one.
    EXPECT_NE(out.find("\nSDL Initialized\n"), std::string::npos);
    // The dummy driver's desktop has room for the picture once.
    EXPECT_NE(out.find("\nWindow scale: 1\n"), std::string::npos) << out;
    // The log names the library it runs on, just before.
    EXPECT_NE(out.find("\nSDL: " + sdlLibraryName() + "\nSDL Initialized\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nLoading game\n"), std::string::npos);
    EXPECT_NE(out.find("\nGame loaded\n"), std::string::npos);
    // SDL 1.2 takes the icon only before the first video mode; the caption
    // is the game's name. SDL is shut down however the process ends.
    std::vector<std::string> window = {"icon images/icon.bmp", "video mode", "caption Orbitane"};
    // The whole list is compared, so an extra step or a changed order fails too. The icon step is
    // recorded even though its file is missing.
    EXPECT_EQ(scope.fake.windowSteps, window);
    EXPECT_EQ(scope.fake.sdlClosesAtExit, 1);
    EXPECT_NE(program.display, nullptr);
    EXPECT_NE(program.screenshot, nullptr);
    EXPECT_EQ(program.playfieldScreenshot->w, 500);
    EXPECT_EQ(program.playfieldScreenshot->h, 550);
}

// ./test.sh runs the suite once on each SDL 1.2 and says which it loaded:
// a run meant for sdl12-compat must not quietly test classic again.
TEST(Startup, RunsOnTheLibraryTheSuiteWasStartedFor)
{
    const char *wanted = getenv("ORBITANE_EXPECT_SDL");
    if (!wanted) {
        // Without the variable there is nothing to compare with, so the test shows as skipped, not
        // as passed.
        GTEST_SKIP() << "ORBITANE_EXPECT_SDL not set";
    }
    // rfind with position 0 can match only at the start, which makes it a "begins with" check; the
    // dot after 1.2 keeps a version such as 1.20 from matching.
    EXPECT_EQ(sdlLibraryName().rfind(std::string(wanted) + " 1.2.", 0), 0u) << sdlLibraryName();
}

TEST(Sounds, FailuresAreReported)
{
    FakePlatformScope scope;
    testing::internal::CaptureStdout();
    playSound(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // A sound that cannot play is logged only.
    EXPECT_EQ(out.rfind(" ERROR: Mix_PlayChannel: ", 0), 0u) << out;
    EXPECT_TRUE(scope.fake.boxes.empty());

    // A second capture lets the music's log be checked from its own first character. The list of
    // boxes is not cleared in between, so the single box expected below belongs to the music.
    testing::internal::CaptureStdout();
    startMusic(nullptr, -1);
    out = testing::internal::GetCapturedStdout();
    // Music that cannot start gets a box every time.
    ASSERT_EQ(scope.fake.boxes.size(), 1u);
    EXPECT_EQ(scope.fake.boxes[0].text.rfind("Mix_PlayMusic: ", 0), 0u);
    EXPECT_EQ(out.rfind(" ERROR: Mix_PlayMusic: ", 0), 0u) << out;
}

// The expected scale is the smaller of width / 800 and height / 600, rounded down and held between
// 1 and 8. For 2560 x 1440 that is 3 and 2, so 2; for 20000 x 20000 it is 25 and 33, so 8; empty
// or negative sizes still give 1.
TEST(WindowScale, LargestThatFitsTheArea)
{
    struct Case {
        int width, height, scale;
    } cases[] = {
        {0, 0, 1},       {-5, 100, 1},    {800, 600, 1},   {1599, 1199, 1},   {1920, 1080, 1}, // 1200 rows do not fit
        {1920, 1200, 2}, {1600, 1200, 2}, {2560, 1400, 2}, {2560, 1440, 2},   {3840, 2120, 3},
        {3840, 2160, 3}, {2399, 2160, 2}, {7680, 4320, 7}, {20000, 20000, 8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(largestFittingScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
    }
}

TEST(RefreshRate, CommandLineOption)
{
    // SDL has to be up first, since the accepted rows below set a video mode.
    startHeadlessSdl();
    struct Case {
        std::vector<const char *> args;
        bool accepted;
        int hz; // what the headless display then counts
    } cases[] = {
        {{}, true, 60},
        {{"--refresh", "144"}, true, 144},
        {{"--refresh=120"}, true, 120},
        {{"--refresh", "24"}, true, 24},
        {{"--refresh", "1000"}, true, 1000},
        {{"--refresh", "0144"}, true, 144},
        {{"--scale", "2", "--refresh", "75"}, true, 75}, // others are not its business
        {{"--refresh", "60", "--refresh=240"}, true, 240},
        {{"--refresh", "0"}, false, 60},
        {{"--refresh", "23"}, false, 60},
        {{"--refresh", "-60"}, false, 60},
        {{"--refresh", "1001"}, false, 60},
        {{"--refresh", "99999999999999999999"}, false, 60},
        {{"--refresh", "sixty"}, false, 60},
        {{"--refresh", "60Hz"}, false, 60},
        {{"--refresh", "59.94"}, false, 60},
        {{"--refresh", " 60"}, false, 60},
        {{"--refresh="}, false, 60},
        {{"--refresh"}, false, 60},
    };
    for (const Case &c : cases) {
        // Forgets the rate of the row before; with no option given, the first row then expects 60.
        requestRefreshRate(0);
        // The program's name takes place 0, as in main(). No null pointer closes the list, so a
        // reader must stop at the count: with "--refresh" alone the count is 2 and there is no
        // value to fetch.
        std::vector<char *> argv = {(char *)"orbitane"};
        std::string shown = "orbitane";
        for (const char *a : c.args) {
            argv.push_back((char *)a);
            shown += std::string(" ") + a;
        }
        testing::internal::CaptureStderr();
        bool accepted = readRefreshOption((int)argv.size(), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << shown;
        // One comparison covers both ways: the message opens stderr when the option is refused and
        // is absent when it is accepted.
        EXPECT_EQ(
            err.find("orbitane: --refresh takes the display's rate in Hz, a whole number from 24 to 1000, not '") == 0,
            !c.accepted)
            << shown << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.accepted ? 0 : 1) << shown << ": one line";
        if (c.accepted) {
            // Each new mode's surface replaces the one in program.display, so that it does not
            // keep pointing at an earlier mode's.
            program.display = realPlatform().setVideoMode(false);
            EXPECT_EQ(realPlatform().refreshRate(), c.hz) << shown;
        }
    }
    // Leaves the default rate, and a display set up with it, to the tests that follow.
    requestRefreshRate(0);
    program.display = realPlatform().setVideoMode(false);
}

TEST(WindowScale, CommandLineOption)
{
    startHeadlessSdl();
    struct Case {
        std::vector<const char *> args;
        bool accepted;
        int scale; // 0: none asked for
    } cases[] = {
        {{}, true, 0},
        {{"--scale", "2"}, true, 2},
        {{"--scale=5"}, true, 5},
        {{"--scale", "8"}, true, 8},
        {{"--replay", "x.txt", "--scale", "3"}, true, 3}, // others are not its business
        {{"--scale", "2", "--scale=4"}, true, 4},
        {{"--scale", "0"}, false, 0},
        {{"--scale", "9"}, false, 0},
        {{"--scale", "12"}, false, 0},
        {{"--scale", " 2"}, false, 0},
        {{"--scale=2x"}, false, 0},
        {{"--scale="}, false, 0},
        {{"--scale"}, false, 0},
    };
    for (const Case &c : cases) {
        requestWindowScale(0);
        std::vector<char *> argv = {(char *)"orbitane"};
        std::string shown = "orbitane";
        for (const char *a : c.args) {
            argv.push_back((char *)a);
            shown += std::string(" ") + a;
        }
        testing::internal::CaptureStderr();
        bool accepted = readWindowScaleOption((int)argv.size(), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << shown;
        EXPECT_EQ(err.find("--scale takes a whole number from 1 to 8") != std::string::npos, !c.accepted) << shown;
        // A refused option or none at all leaves no scale to settle.
        if (!c.accepted || c.scale == 0) {
            continue;
        }
        // sdl12-compat scales the window as asked; classic stays at 1 and says so.
        std::string unmet;
        // Returns the scale really in use and fills unmet when that is not the one asked for. With
        // "--scale=5" sdl12-compat gives 5 and an empty text, classic gives 1 and a text beginning
        // "Window scale 5 needs sdl12-compat".
        int settled = settleWindowScale(&unmet);
        if (onSdl12Compat()) {
            EXPECT_EQ(settled, c.scale) << shown;
            EXPECT_EQ(unmet, "") << shown;
        } else {
            EXPECT_EQ(settled, 1) << shown;
            EXPECT_EQ(unmet.find("Window scale " + std::to_string(c.scale) + " needs sdl12-compat"), 0u) << shown;
        }
    }
    // The request alone is not enough: settling again applies the 0. The text for an unmet scale
    // may be left out.
    requestWindowScale(0);
    settleWindowScale();
}

// The replay to watch: named by --replay, or a bare path as a file manager
// gives it; the values of the other options are never taken for one.
TEST(ReplayArgument, NamedOrBare)
{
    struct Case {
        std::vector<const char *> args;
        const char *file; // nullptr: none
        bool bad;
    } cases[] = {
        {{}, nullptr, false},
        {{"--replay", "a.replay"}, "a.replay", false},
        {{"/home/p/Downloads/run 1.replay"}, "/home/p/Downloads/run 1.replay", false},
        {{"--scale", "2", "b.replay", "--refresh=60"}, "b.replay", false},
        {{"--map", "Stage3"}, nullptr, false},
        {{"--map", "Stage3", "--scale", "2", "--refresh", "75"}, nullptr, false},
        {{"--map=Stage3", "c.replay"}, "c.replay", false},
        {{"--replay", "-odd.replay"}, "-odd.replay", false},
        {{"--fullscreen", ""}, nullptr, false},
        {{"a.replay", "b.replay"}, nullptr, true},
        {{"--replay", "a.replay", "b.replay"}, nullptr, true},
        {{"--replay"}, nullptr, true},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv = {(char *)"orbitane"};
        std::string shown = "orbitane";
        for (const char *a : c.args) {
            argv.push_back((char *)a);
            shown += std::string(" ") + a;
        }
        // A null result has two meanings, and this flag tells them apart: no arguments give null
        // and false, "--replay" without a file gives null and true. Two files also give null, not
        // the first of them.
        bool bad = false;
        testing::internal::CaptureStderr();
        const char *file = replayArgument((int)argv.size(), argv.data(), &bad);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bad, c.bad) << shown;
        // Null is swapped for a word because a std::string cannot be built from it, and strings
        // compare by their text where bare pointers would compare by address.
        EXPECT_EQ(file ? std::string(file) : "(none)", c.file ? c.file : "(none)") << shown;
        // Something is printed exactly when the arguments are bad; the wording is left open.
        EXPECT_EQ(err.empty(), !c.bad) << shown << ": " << err;
    }
}
