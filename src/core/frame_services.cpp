// Frame services: the event pump with the quit question, the frame limiter
// and meter, angle and distance, and the music and sound wrappers.
#include "core.h"

#include "platform.h"
#include "replay.h"
#include "settings.h"

#include <cmath>

FrameClock frameClock;

bool handleEvents()
{
    FrameTape *tape = frameTape();
    if (tape && tape->playing()) {
        return tape->events();
    }
    int quitRequests = platform().takeQuitRequests();
    for (int n = 0; n < quitRequests && !terminationRequested(); n++) {
        if (platform().messageBox("", "Really quit?", true)) {
            program.quitRequested = true;
        }
    }
    // A termination signal quits as a confirmed close request would.
    if (terminationRequested()) {
        program.quitRequested = true;
    }
    if (tape) {
        tape->quitDecided(program.quitRequested);
    }
    return program.quitRequested;
}

namespace
{

BetweenSteps *inCharge = nullptr;

// The refresh slots and the steps' due times, in ms from base. A step is
// due a budget after the one before; it begins at the first refresh at or
// after that, so every picture stands on a refresh and shows its moment.
struct SmoothPacing {
    bool on = false;
    Uint32 base = 0;
    double due = 0;       // when the step now ending was due
    double lastShown = 0; // the refresh its last picture was shown at
};
SmoothPacing pacing;

// Steps faster than the refresh on a display whose show waits for it: a
// picture shown within a refresh of the last would hold the steps to the
// display's rate (a replay watched fast), so it is left out.
struct QuickSteps {
    bool on = false;
    Uint32 lastShown = 0;
    double period = 0;
};
QuickSteps quickSteps;

double sinceBase(Uint32 ticks)
{
    return (double)(Uint32)(ticks - pacing.base);
}

// Wakes within the millisecond before: waking late is what the eye sees.
void waitUntil(double at)
{
    double now = sinceBase(platform().ticks());
    if (at - now >= 1) {
        platform().delay((Uint32)floor(at - now));
    }
}

// A refresh period, ms; nothing faster than 1000 Hz or slower than 1 Hz.
double refreshPeriod()
{
    int hz = platform().refreshRate();
    hz = hz < 1 ? 60 : hz > 1000 ? 1000 : hz;
    return 1000.0 / hz;
}

void paceSmoothly(int budget, double period)
{
    if (pacing.on && sinceBase(frameClock.frameStartTicks) - pacing.due > 1000) {
        pacing.on = false; // held up (a box, a load): begin a new grid
    }
    if (!pacing.on) {
        // From here on the steps keep a grid of their own.
        pacing.on = true;
        pacing.base = frameClock.frameStartTicks;
        pacing.due = 0;
        pacing.lastShown = 0;
    }
    double next = pacing.due + budget;
    double slot = pacing.lastShown + period;
    const double sameMoment = 0.001; // ms: a refresh this close to the step's time is its time
    // A step that worked past the next one's time: that one begins at once,
    // as without smooth motion.
    bool lateByWork = sinceBase(platform().ticks()) > next;
    while (!lateByWork && slot < next - sameMoment) {
        waitUntil(slot);
        double now = sinceBase(platform().ticks());
        if (now >= next) {
            break;
        }
        if (now >= slot + period) {
            slot += period * floor((now - slot) / period); // refreshes missed
            continue;
        }
        inCharge->show((float)((slot - pacing.due) / budget));
        pacing.lastShown = slot;
        slot += period;
    }
    // Otherwise it begins at the first refresh at or after its time.
    while (slot < next - sameMoment) {
        slot += period;
    }
    double now = sinceBase(platform().ticks());
    double begins = slot;
    if (!lateByWork && now <= slot) {
        waitUntil(slot);
        pacing.due = next;
    } else {
        // Late: the refreshes keep their beat. Within a step of its time the
        // step keeps its place; further behind, the time is lost, so a
        // machine that cannot keep up plays slower.
        begins = now;
        pacing.due = now - next < budget ? next : now;
        if (now > slot) {
            slot += period * floor((now - slot) / period);
        } else {
            slot -= period;
        }
    }
    pacing.lastShown = slot;
    double ahead = (begins - pacing.due) / budget;
    frameClock.stepAhead = ahead < 0 ? 0 : ahead > 0.999 ? 0.999f : (float)ahead;
}

} // namespace

BetweenSteps::BetweenSteps() : outer_(inCharge)
{
    inCharge = this;
}

BetweenSteps::~BetweenSteps()
{
    inCharge = outer_;
}

void paceFrame()
{
    frameClock.fpsFrameCount++;
    frameClock.fpsWorkSum += frameClock.frame;
    if (frameClock.fpsFrameCount >= 20) {
        if (frameClock.fpsWorkSum != 0) {
            frameClock.fps = 20000 / frameClock.fpsWorkSum;
        }
        if (frameClock.fps > 999) {
            frameClock.fps = 999;
        }
        frameClock.fpsFrameCount = 0;
        frameClock.fpsWorkSum = 0;
    }
    frameClock.frameEndTicks = platform().ticks();
    Uint32 elapsedMs = frameClock.frameEndTicks - frameClock.frameStartTicks; // wraps with the 32-bit counter
    frameClock.frame = elapsedMs > 32767 ? 32767 : (short)elapsedMs;
    int budget = frameClock.frameBudgetMs;
    if (FrameTape *tape = frameTape()) {
        budget = tape->paceBudget(budget);
    }
    // Smooth only while a refresh fits in a step: a short budget (the debug
    // keys, a replay watched fast) shows every step's picture as it comes.
    if (inCharge && program.display && budget > 0 && smoothMotionOn()) {
        double period = refreshPeriod();
        quickSteps.on = false;
        if (period < budget) {
            paceSmoothly(budget, period);
            return;
        }
    }
    pacing.on = false;
    frameClock.stepAhead = 0;
    quickSteps.on = budget > 0 && platform().showWaitsForRefresh() && budget < refreshPeriod();
    quickSteps.period = quickSteps.on ? refreshPeriod() : 0;
    if (frameClock.frame < budget) {
        platform().delay((Uint32)(budget - frameClock.frame));
    }
}

void flipDisplay()
{
    FrameTape *tape = frameTape();
    if (tape) {
        tape->beforeFlip(program.display);
    }
    Uint32 now = platform().ticks();
    if (!quickSteps.on || (double)(Uint32)(now - quickSteps.lastShown) >= quickSteps.period - 1) {
        platform().flip(program.display);
        quickSteps.lastShown = now;
        program.picturesShown++;
    }
    program.displayFlips++;
    if (tape) {
        tape->afterFlip(program.display);
    }
}

float angleBetween(float x1, float y1, float x2, float y2)
{
    if (x1 == x2) {
        return y1 >= y2 ? 1.5707964f : 4.712389f;
    }
    float k = (y1 - y2) / (x2 - x1);
    double angle = x2 > x1 ? atan((double)k) : atan((double)k) + 3.14159265;
    if (angle < 0) {
        angle += 6.2831853;
    }
    return (float)angle;
}

float distanceBetween(float x1, float y1, float x2, float y2)
{
    double dx = (double)x1 - x2, dy = (double)y1 - y2;
    return (float)sqrt(dx * dx + dy * dy);
}

void startMusic(Mix_Music *music, short loops)
{
    if (platform().playMusic(music, loops) == -1) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Mix_PlayMusic: %s", SDL_GetError());
        showError(program.messageBuffer);
    }
    platform().setMusicVolume(settings.musicVolume);
}

void playSound(Mix_Chunk *sound)
{
    if (platform().playChannel(sound) == -1) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, " ERROR: Mix_PlayChannel: %s", SDL_GetError());
        log(program.messageBuffer);
    }
    platform().setSoundVolume(settings.soundVolume);
}
