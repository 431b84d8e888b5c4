// The splash screen, shown once after loading: the load time, the loading
// picture fading to white, then the splash picture with the intro music
// and the version. It counts milliseconds, not frames.
#include "screens.h"

#include "draw.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#ifndef ORBITANE_VERSION_TEXT
#define ORBITANE_VERSION_TEXT "v 0.0"
#endif

const char versionText[] = ORBITANE_VERSION_TEXT;

namespace
{

const int splashLengthMs = 6500;

// Up to full in two seconds, full until 4.5 s, down to nothing at 6.5 s.
int splashAlpha(int c)
{
    if (c <= 1999) {
        return roundHalfAway(0.1275 * c);
    }
    if (c <= 4500) {
        return 255;
    }
    return roundHalfAway(828.75 - 0.1275 * c);
}

// The version slides in from the right edge, rests, and slides out again.
float versionX(int c)
{
    if (c <= 1999) {
        return (float)(950 - 0.08 * c);
    }
    if (c <= 5500) {
        return 790;
    }
    return (float)(350 + 0.08 * c);
}

bool skipHeld()
{
    return input.leftButtonDown || keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN) || keyDown(SDLK_SPACE);
}

void showLoadingTime(Uint32 loadMs)
{
    {
        DrawingInto still(program.screenshot);
        drawDecimalNumber((float)loadMs / 1000, 700, 500);
    }
    drawImageTopLeft(program.screenshot, 0, 0);
    platform().flip(program.display);
    platform().delay(1000);
}

// Events are taken and dropped here: the window cannot close mid-fade.
void fadeLoadingPictureToWhite()
{
    for (int i = 0; i <= 40; i++) {
        Uint32 start = platform().ticks();
        setAlpha(menuImages.whiteFade, roundHalfAway(6.375 * i));
        drawImageTopLeft(program.screenshot, 0, 0);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
        platform().flip(program.display);
        platform().takeQuitRequests();
        Uint32 spent = platform().ticks() - start;
        if (spent < (Uint32)frameClock.frameBudgetMs) {
            platform().delay(frameClock.frameBudgetMs - spent);
        }
    }
}

void startMenuMusic()
{
    startMusic(music.menuMusic, -1);
}

void showSplashPicture()
{
    startMusic(music.menuIntroMusic, 1);
    platform().delay(500);
    int c = 0;
    while (c <= splashLengthMs) {
        frameClock.frameStartTicks = platform().ticks();
        readInput();
        if (!platform().musicPlaying()) {
            startMenuMusic(); // the intro has ended
        }
        setAlpha(menuImages.splashImage, splashAlpha(c));
        if (skipHeld()) {
            platform().haltMusic();
            startMenuMusic();
            c = splashLengthMs + 1;
        }
        SDL_FillRect(program.display, nullptr, program.whitePixel);
        drawImage(menuImages.splashImage, 400, 300);
        drawText(versionText, versionX(c), 569, FontSize::Tiny, TextAlign::Right);
        platform().flip(program.display);
        if (handleEvents()) {
            c = splashLengthMs + 1;
        }
        platform().delay(1);
        c += (int)(platform().ticks() - frameClock.frameStartTicks);
    }
}

} // namespace

void splashScreen()
{
    Uint32 loadMs = platform().ticks();
    // Presses made while loading were taken and dropped with the events:
    // only a button or key still held when the picture starts skips it.
    platform().forgetPresses();
    char line[100];
    snprintf(line, sizeof line, "It took %.0f milliseconds to load the game\n", (double)loadMs);
    log(line);

    if (settings.showLoadingTime != 0) {
        showLoadingTime(loadMs);
    }
    if (settings.fasterLoading == 0) {
        fadeLoadingPictureToWhite();
        platform().forgetPresses();
    }
    if (settings.noSplash == 0) {
        showSplashPicture();
    }
    if (menuImages.splashImage) {
        SDL_FreeSurface(menuImages.splashImage);
        menuImages.splashImage = nullptr; // nothing shows it again
    }
}
