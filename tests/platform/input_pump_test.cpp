// The newest pointer pumps SDL's queue between two samples: every press and
// close request still reaches the next samples once, however many moves
// came in between, and the sample reads what it read without the pump.
#include "harness.h"
#include "platform.h"

#include <gtest/gtest.h>

namespace
{

void push(Uint8 type, SDLKey key = SDLK_UNKNOWN)
{
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    } else if (type == SDL_MOUSEMOTION) {
        e.motion.x = 10;
        e.motion.y = 20;
    }
    EXPECT_EQ(SDL_PushEvent(&e), 0) << "the queue is full: event " << (int)type << " lost";
}

struct Sample {
    int x, y;
    bool left;
    Uint8 *keys;
};

Sample sample()
{
    Sample s;
    realPlatform().sampleInput(&s.x, &s.y, &s.left, &s.keys);
    return s;
}

// A frame's end with nothing pressed since: the queue and the latches empty.
void settle()
{
    startHeadlessSdl();
    realPlatform().forgetPresses();
    realPlatform().takeQuitRequests();
    sample();
}

} // namespace

TEST(NewestPointer, PumpingBetweenSamplesLosesAndDoublesNothing)
{
    settle();
    Platform &p = realPlatform();
    int x, y;
    push(SDL_MOUSEBUTTONDOWN);
    push(SDL_MOUSEBUTTONUP);
    push(SDL_KEYDOWN, SDLK_a);
    push(SDL_QUIT);
    // A fast mouse between two frames: far more moves than the queue's 128,
    // with pictures (and so pumps) between them.
    for (int n = 0; n < 400; n++) {
        push(SDL_MOUSEMOTION);
        if (n % 20 == 19) {
            p.newestPointer(&x, &y);
        }
    }
    push(SDL_KEYDOWN, SDLK_b);
    push(SDL_QUIT);
    p.newestPointer(&x, &y);
    p.newestPointer(&x, &y);

    EXPECT_EQ(p.takeQuitRequests(), 2);
    Sample first = sample();
    EXPECT_TRUE(first.left) << "the click between the samples";
    EXPECT_TRUE(first.keys[SDLK_a]);
    EXPECT_TRUE(first.keys[SDLK_b]);
    // spent by that sample, and nothing more in the queue
    p.newestPointer(&x, &y);
    EXPECT_EQ(p.takeQuitRequests(), 0);
    Sample second = sample();
    EXPECT_FALSE(second.left);
    EXPECT_FALSE(second.keys[SDLK_a]);
    EXPECT_FALSE(second.keys[SDLK_b]);
}

// The sample after pictures between the samples reads the mouse where the
// frame's end left it, as it did before there were pictures between; the
// newest pointer is where the mouse is now; the frame's end brings the
// sample up to it.
TEST(NewestPointer, TheSampleStaysWhereTheFramesEndLeftIt)
{
    settle();
    Platform &p = realPlatform();
    SDL_WarpMouse(100, 120);
    p.takeQuitRequests();
    Sample before = sample();
    ASSERT_EQ(before.x, 100);
    ASSERT_EQ(before.y, 120);

    int x = -1, y = -1;
    p.newestPointer(&x, &y);
    EXPECT_EQ(x, 100) << "with the mouse still, the newest pointer is the sample's";
    EXPECT_EQ(y, 120);
    SDL_WarpMouse(300, 200);
    p.newestPointer(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    Sample between = sample();
    EXPECT_EQ(between.x, 100);
    EXPECT_EQ(between.y, 120);

    p.takeQuitRequests();
    Sample after = sample();
    EXPECT_EQ(after.x, 300);
    EXPECT_EQ(after.y, 200);
}
