// The steps' pacing with smooth motion: pictures on every refresh, the
// steps on their own 25 ms grid.
#include "harness.h"
#include "core.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Notes the moment of every picture asked for between the steps, from the
// step's due time (steps come every 25 ms from the first) and how far past
// it the picture stands.
struct Between : BetweenSteps {
    std::vector<double> moments;
    int step = 0;
    FakePlatform *clock = nullptr;
    Uint32 cost = 0; // ms a picture takes to draw and show
    bool show(float ahead) override
    {
        clock->now += cost;
        moments.push_back(25.0 * step + ahead * 25.0);
        return true;
    }
};

struct Paced {
    int steps = 0;
    std::vector<double> stepMoments;    // the moment each step's picture shows
    std::vector<Uint32> stepStarts;     // when each step began
    std::vector<double> pictureMoments; // every picture, in order
};

// A display surface for the pacing to see, and the fake clock.
class SmoothPacingTest : public ::testing::Test
{
protected:
    FakePlatformScope scope;
    FakePlatform &fake = scope.fake;
    SDL_Surface *display = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    Settings savedSettings = settings;
    SDL_Surface *savedDisplay = program.display;

    void SetUp() override
    {
        program.display = display;
        settings.smoothMotion = (short)SmoothMotion::On;
        frameClock.frameBudgetMs = 25;
        frameClock.stepAhead = 0;
    }
    void TearDown() override
    {
        program.display = savedDisplay;
        settings = savedSettings;
        SDL_FreeSurface(display);
    }

    // Steps for ms of the clock, each costing workMs, from a fresh start
    // (a classic step first, so the steps' grid begins at the first).
    Paced run(int hz, Uint32 ms, Uint32 workMs = 2, bool fresh = true, Uint32 pictureMs = 0)
    {
        if (fresh) {
            short smooth = settings.smoothMotion;
            settings.smoothMotion = (short)SmoothMotion::Off;
            frameClock.frameStartTicks = fake.now;
            paceFrame();
            settings.smoothMotion = smooth;
            fake.delays.clear();
        }
        fake.refreshHz = hz;
        Paced p;
        Between between;
        between.clock = &fake;
        between.cost = pictureMs;
        Uint32 start = fake.now;
        while (fake.now - start < ms) {
            frameClock.frameStartTicks = fake.now;
            p.stepStarts.push_back(fake.now);
            double moment = 25.0 * p.steps + frameClock.stepAhead * 25.0;
            p.stepMoments.push_back(moment);
            p.pictureMoments.push_back(moment);
            fake.now += workMs;
            size_t before = between.moments.size();
            between.step = p.steps;
            paceFrame();
            p.pictureMoments.insert(p.pictureMoments.end(), between.moments.begin() + (long)before,
                                    between.moments.end());
            p.steps++;
        }
        return p;
    }
};

} // namespace

TEST_F(SmoothPacingTest, APictureAtEveryRefreshAndFortyStepsASecond)
{
    // Pictures that take a while to draw too: one drawn just before a step
    // is due must not push the step off the beat.
    for (int hz : {60, 120, 144, 240}) {
        SCOPED_TRACE(hz);
        Paced p = run(hz, 10000, 2, true, hz < 200 ? 1 : 0);
        double seconds = 10.0;
        EXPECT_NEAR(p.steps / seconds, 40.0, 0.2) << hz;
        EXPECT_NEAR(p.pictureMoments.size() / seconds, hz, hz * 0.02) << hz;
        // Every picture one refresh after the one before: motion drawn at
        // its moment never judders.
        double period = 1000.0 / hz;
        for (size_t n = 1; n < p.pictureMoments.size(); n++) {
            ASSERT_NEAR(p.pictureMoments[n] - p.pictureMoments[n - 1], period, 1e-3) << hz << " picture " << n;
        }
    }
}

TEST_F(SmoothPacingTest, StepsThatFallOnARefreshShowTheirOwnPicture)
{
    // At 120 Hz every step is due on a refresh: nothing is carried forward.
    Paced p = run(120, 2000);
    int carried = 0;
    for (size_t n = 1; n < p.stepMoments.size(); n++) {
        carried += std::fabs(p.stepMoments[n] - std::round(p.stepMoments[n] / 25) * 25) > 1e-6;
    }
    EXPECT_EQ(carried, 0);
    EXPECT_FLOAT_EQ(frameClock.stepAhead, 0.0f);
}

TEST_F(SmoothPacingTest, ClassicWithoutSmoothMotionOrARefreshFasterThanAStep)
{
    struct Case {
        short smooth;
        int hz;
        short budget;
    } cases[] = {
        {(short)SmoothMotion::Off, 144, 25},
        {(short)SmoothMotion::Auto, 40, 25},
        {(short)SmoothMotion::On, 40, 25},
        {(short)SmoothMotion::On, 60, 10}, // the debug keys' fast steps
    };
    for (const Case &c : cases) {
        settings.smoothMotion = c.smooth;
        frameClock.frameBudgetMs = c.budget;
        Paced p = run(c.hz, 1000, 2);
        EXPECT_EQ(p.pictureMoments.size(), (size_t)p.steps) << c.hz;
        for (Uint32 d : fake.delays) {
            ASSERT_EQ(d, (Uint32)(c.budget - 2)) << c.hz;
        }
        EXPECT_EQ(frameClock.stepAhead, 0.0f);
    }
}

TEST_F(SmoothPacingTest, AutoIsOnForAFastDisplay)
{
    settings.smoothMotion = (short)SmoothMotion::Auto;
    Paced p = run(60, 2000);
    EXPECT_NEAR(p.pictureMoments.size() / 2.0, 60, 2);
}

TEST_F(SmoothPacingTest, AMachineThatCannotKeepUpPlaysSlowerAsBefore)
{
    // Steps of 30 ms come one after another, as the classic pacing has them.
    Paced p = run(60, 3000, 30);
    for (size_t n = 1; n < p.stepStarts.size(); n++) {
        ASSERT_EQ(p.stepStarts[n] - p.stepStarts[n - 1], 30u) << n;
    }
    // One slow step within a step of its time is caught up: the game keeps
    // its 40 steps a second.
    Paced before = run(60, 999); // a step may begin within the ms before its refresh
    Paced slow = run(60, 40, 40, false);
    Paced after = run(60, 960, 2, false);
    EXPECT_EQ(before.steps, 40);
    EXPECT_NEAR(slow.steps + after.steps, 40, 1);
}
