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
    platform().flip(program.display);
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
