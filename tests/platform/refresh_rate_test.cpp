// The display's refresh rate: from a video mode's timings, rounded as
// displays are sold, and 60 Hz where nothing tells one.
#include "harness.h"
#include "core.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

TEST(RefreshRate, FromTheModesTimings)
{
    struct Case {
        const char *mode;
        unsigned long dotClock;
        unsigned hTotal, vTotal;
        bool interlaced, doubleScan;
        int hz;
    } cases[] = {
        {"1920x1080 at 60", 148500000, 2200, 1125, false, false, 60},
        {"1920x1080 at 59.94", 148351648, 2200, 1125, false, false, 60},
        {"2560x1440 at 143.9", 592250000, 2720, 1513, false, false, 144},
        {"1920x1080 at 119.88", 296703297, 2200, 1125, false, false, 120},
        {"1920x1080 at 240", 594000000, 2080, 1190, false, false, 240},
        {"1280x1024 at 75.02", 135000000, 1688, 1066, false, false, 75},
        {"1080i: two fields a frame", 74250000, 2200, 1125, true, false, 60},
        {"320x200 double-scanned", 25175000, 800, 449, false, true, 35},
        {"a virtual server's mode", 0, 0, 0, false, false, 0},
        {"no horizontal total", 148500000, 0, 1125, false, false, 0},
        {"no vertical total", 148500000, 2200, 0, false, false, 0},
    };
    for (const Case &c : cases) {
        double rate = modeRefreshRate(c.dotClock, c.hTotal, c.vTotal, c.interlaced, c.doubleScan);
        EXPECT_EQ(roundedRefreshRate(rate), c.hz) << c.mode << ": " << rate;
    }
}

TEST(RefreshRate, RoundedAsDisplaysAreSold)
{
    struct Case {
        double measured;
        int hz;
    } cases[] = {
        {59.95, 60},  {59.94, 60}, {60.0, 60}, {143.9, 144},   {143.5, 144},  {74.97, 75},
        {23.976, 24}, {50.0, 50},  {1.0, 1},   {1000.4, 1000}, {0.0, 0},      {0.4, 0},
        {-60.0, 0},   {1000.6, 0}, {1e12, 0},  {NAN, 0},       {INFINITY, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(roundedRefreshRate(c.measured), c.hz) << c.measured;
    }
}

// Vertical sync is believed only when flips take a refresh each.
TEST(RefreshRate, FlipsThatWaitForTheRefresh)
{
    struct Case {
        std::vector<double> intervals;
        int hz;
        bool wait;
    } cases[] = {
        {{16.6, 16.7, 16.8}, 60, true},
        {{6.9, 7.0, 6.9}, 144, true},
        {{4.1, 4.3, 4.2}, 240, true},
        {{1.2, 1.1, 1.3}, 60, false},    // a flip that does not wait
        {{2.0, 2.1, 2.0}, 240, false},   // nor at 240 Hz
        {{16.7, 16.7, 40.0}, 60, false}, // a flip that waited for something else
        {{6.9, 7.0, 6.9}, 60, false},    // in step with another rate than the one read
        {{16.7, 0.3, 16.7}, 60, false},  // one went through at once
        {{}, 60, false},
        {{16.7, 16.7, 16.7}, 0, false},
    };
    for (const Case &c : cases) {
        std::string shown = std::to_string(c.hz) + " Hz:";
        for (double i : c.intervals)
            shown += " " + std::to_string(i);
        EXPECT_EQ(flipsKeepRefreshPace(c.intervals.data(), (int)c.intervals.size(), c.hz), c.wait) << shown;
    }
}

// Without an X server (no DISPLAY, or one nobody answers) the X server
// tells nothing; on SDL's headless driver the game counts 60 Hz, unless
// --refresh said otherwise, and no flip waits for a refresh.
TEST(RefreshRate, SixtyWhereNoDisplayTellsOne)
{
    startHeadlessSdl();
    const char *display = getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(xRefreshRate(0), 0);
    setenv("DISPLAY", ":997", 1); // no server
    EXPECT_EQ(xRefreshRate(0), 0);
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(displayRefreshRate(), 0) << "the headless driver has no display to ask";

    struct Case {
        int requested, hz;
    } cases[] = {{0, 60}, {144, 144}, {24, 24}, {1000, 1000}, {23, 60}, {1001, 60}, {-5, 60}, {0, 60}};
    for (const Case &c : cases) {
        requestRefreshRate(c.requested);
        program.display = realPlatform().setVideoMode(false);
        ASSERT_NE(program.display, nullptr);
        EXPECT_EQ(realPlatform().refreshRate(), c.hz) << "asked for " << c.requested;
        EXPECT_FALSE(realPlatform().showWaitsForRefresh());
    }
    requestRefreshRate(0);
}
