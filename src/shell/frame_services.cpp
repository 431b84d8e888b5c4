// Frame services: the event pump with the quit question, the frame limiter
// and meter, angle and distance, and the music and sound wrappers.
#include "shell.h"

#include "platform.h"
#include "settings.h"

#include <cmath>

// Turns window close requests into a quit flag, holds frames to a minimum length, and wraps the
// angle, distance and audio helpers. paceFrame measures from frameStartTicks, so that must be set
// when a frame begins. The work time it finds stays in frame and enters the fps sum on the next
// call.
Uint32 frameStartTicks = 0, frameEndTicks = 0;
short frame = 0, frameBudgetMs = 25;
int fps = 999;
short fpsFrameCount = 9;
int fpsWorkSum = 0;

bool handleEvents()
{
    int quitRequests = platform().takeQuitRequests();
    for (int n = 0; n < quitRequests; n++) {
        if (platform().messageBox("", "Really quit?", true)) {
            nextScreen = -1;
            quitRequested = true;
        }
    }
    return quitRequested;
}

void paceFrame()
{
    fpsFrameCount++;
    fpsWorkSum += frame;
    if (fpsFrameCount >= 20) {
        if (fpsWorkSum != 0) {
            // Twenty frames times 1000 ms over their summed work time: 20 frames of 25 ms sum to
            // 500 and give 40. A sum of 0 keeps the previous figure.
            fps = 20000 / fpsWorkSum;
        }
        if (fps > 999) {
            fps = 999;
        }
        fpsFrameCount = 0;
        fpsWorkSum = 0;
    }
    frameEndTicks = platform().ticks();
    Uint32 elapsedMs = frameEndTicks - frameStartTicks; // wraps with the 32-bit counter
    frame = elapsedMs > 32767 ? 32767 : (short)elapsedMs;
    if (frame < frameBudgetMs) {
        platform().delay((Uint32)(frameBudgetMs - frame));
    }
}

float angleBetween(float x1, float y1, float x2, float y2)
{
    if (x1 == x2) {
        return y1 >= y2 ? 1.5707964f : 4.712389f;
    }
    float k = (y1 - y2) / (x2 - x1);
    // atan only covers the right half plane, so a target to the left gets half a turn added; equal
    // x was handled above because k would divide by zero.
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
        snprintf(messageBuffer, sizeof messageBuffer, "Mix_PlayMusic: %s", SDL_GetError());
        showError(messageBuffer);
    }
    Mix_VolumeMusic(musicVolume);
}

void playSound(Mix_Chunk *sound)
{
    if (platform().playChannel(sound) == -1) {
        snprintf(messageBuffer, sizeof messageBuffer, " ERROR: Mix_PlayChannel: %s", SDL_GetError());
        log(messageBuffer);
    }
    Mix_Volume(-1, soundVolume);
}
