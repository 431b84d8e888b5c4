// Asset loaders and the loading screen.
#include "assets.h"
#include "core.h"

#include "draw.h"
#include "game_files.h"
#include "platform.h"
#include "settings.h"

#include <SDL_image.h>

#include <cstring>

SDL_Surface *loadingTitleImage = nullptr, *loadingBarImage = nullptr;

static void reportSdlError()
{
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "%s", SDL_GetError());
    showError(program.messageBuffer);
}

// Within a reporting round (the loading of the whole catalogue) only the
// first few failures get a box: a missing folder would otherwise ask for
// one Return per file. Every failure is logged.
static bool assetReportRound = false;
static int assetFailures = 0;
static const int assetFailuresShown = 3;

void beginAssetReports()
{
    assetReportRound = true;
    assetFailures = 0;
}

void endAssetReports()
{
    if (assetReportRound && assetFailures > assetFailuresShown) {
        char text[120];
        snprintf(text, sizeof text, "%i more files could not be loaded.\nThe log lists them all.",
                 assetFailures - assetFailuresShown);
        showError(text);
    }
    assetReportRound = false;
    assetFailures = 0;
}

// The library's reason and the file, which the reason alone often leaves out.
static void reportAssetError(const char *fileName)
{
    char text[400];
    snprintf(text, sizeof text, "%s\nCouldn't open %s", SDL_GetError(), fileName);
    assetFailures++;
    if (assetReportRound && assetFailures > assetFailuresShown) {
        char line[420];
        snprintf(line, sizeof line, " ERROR: %s", text);
        log(line);
        return;
    }
    showError(text);
}

// SDL_gfx hides two spare rows of what it makes by lowering h, which
// sdl12-compat does not pass on to the SDL 2 surface beneath, so there a
// converted copy comes out two rows taller: it is cut back to the picture.
static SDL_Surface *cutToSize(SDL_Surface *converted, int width, int height)
{
    if (converted->w == width && converted->h == height) {
        return converted;
    }
    const SDL_PixelFormat *f = converted->format;
    SDL_Surface *cut =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!cut || SDL_MUSTLOCK(converted) || width > converted->w || height > converted->h) {
        if (cut) {
            SDL_FreeSurface(cut);
        }
        return converted;
    }
    for (int y = 0; y < height; y++) {
        memcpy((Uint8 *)cut->pixels + (long)y * cut->pitch,
               (const Uint8 *)converted->pixels + (long)y * converted->pitch, (size_t)width * f->BytesPerPixel);
    }
    if (converted->flags & SDL_SRCALPHA) {
        SDL_SetAlpha(cut, SDL_SRCALPHA, f->alpha);
    } else {
        SDL_SetAlpha(cut, 0, 0);
    }
    if (converted->flags & SDL_SRCCOLORKEY) {
        SDL_SetColorKey(cut, SDL_SRCCOLORKEY, f->colorkey);
    }
    SDL_FreeSurface(converted);
    return cut;
}

// Display format, with or without per-pixel alpha. On failure the surface
// is reported and handed back as it was, still drawable.
static SDL_Surface *convertToDisplay(SDL_Surface *image, bool withAlpha)
{
    if (!image) {
        return nullptr;
    }
    SDL_Surface *converted = withAlpha ? SDL_DisplayFormatAlpha(image) : SDL_DisplayFormat(image);
    if (!converted) {
        reportSdlError();
        return image;
    }
    converted = cutToSize(converted, image->w, image->h);
    SDL_FreeSurface(image);
    return converted;
}

SDL_Surface *toDisplayFormat(SDL_Surface *image)
{
    return convertToDisplay(image, false);
}
SDL_Surface *toDisplayFormatAlpha(SDL_Surface *image)
{
    return convertToDisplay(image, true);
}

static SDL_Surface *loadImage(const char *fileName, bool withAlpha)
{
    SDL_Surface *image = IMG_Load(readPath(fileName).c_str());
    if (!image) {
        reportAssetError(fileName);
        return nullptr;
    }
    return convertToDisplay(image, withAlpha);
}

SDL_Surface *loadPng(const char *fileName)
{
    return loadImage(fileName, false);
}
SDL_Surface *loadPngAlpha(const char *fileName)
{
    return loadImage(fileName, true);
}

Mix_Music *loadMusic(const char *fileName)
{
    Mix_Music *loaded = Mix_LoadMUS(readPath(fileName).c_str());
    if (!loaded) {
        reportAssetError(fileName);
    }
    return loaded;
}

Mix_Chunk *loadSound(const char *fileName)
{
    SDL_RWops *stream = SDL_RWFromFile(readPath(fileName).c_str(), "rb");
    Mix_Chunk *sound = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr; // the mixer closes the stream
    if (!sound) {
        reportAssetError(fileName);
    }
    return sound;
}

void LoadingBar::advance(short steps)
{
    if (settings.fasterLoading != 0) {
        return;
    }
    for (short n = 0; n < steps; n++) {
        // A faint strip up to 151 pixels wide whose left edge walks right
        // about five pixels a step: the overlaps deepen the yellow behind a
        // soft leading edge.
        int s = step_ * 643 / 130;
        int a = s + 3, b = s + 153;
        if (a < 153) {
            a = 153;
        }
        if (b > 646) {
            b = 646;
        }
        if (b >= a) {
            SDL_Surface *strip =
                SDL_CreateRGBSurface(SDL_SWSURFACE, b - a + 1, 44, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
            if (strip) {
                SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 255, 255, 0));
                strip = toDisplayFormat(strip);
                SDL_SetAlpha(strip, SDL_SRCALPHA, 10);
                drawImageTopLeft(strip, (float)a, 353.0f);
                SDL_FreeSurface(strip);
            }
            // Only the strip changed: showing the whole screen after every
            // step made the load wait on the display (on sdl12-compat, on
            // a scaled copy of it), where the strip alone costs little.
            if (program.display) {
                platform().showRect(program.display, a, 353, (Uint32)(b - a + 1), 44);
            }
        }
        step_++;
        // Keep the window responsive; a close request while loading is dropped.
        platform().takeQuitRequests();
    }
}

static void drawLoadingScreen(SDL_Surface *target, bool barFull)
{
    if (!target) {
        return;
    }
    DrawingInto into(target);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 255, 255));
    drawImage(loadingTitleImage, 400, 200);
    drawImage(loadingBarImage, 400, 375);
    if (barFull) {
        SDL_Rect bar = {153, 353, 494, 44};
        SDL_FillRect(target, &bar, SDL_MapRGB(target->format, 255, 255, 65));
    }
}

void showLoadingScreen()
{
    loadingTitleImage = loadPng("images/loading.png");
    loadingBarImage = loadPng("images/loadingbar.png");
    // The finished picture waits in screenshot as the splash screen's start.
    drawLoadingScreen(program.screenshot, true);
    drawLoadingScreen(program.display, false);
    if (program.display) {
        platform().flip(program.display);
    }
}
