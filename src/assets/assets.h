// Assets: the loaders and the loading bar, the sprite rotation, and the
// loading of the catalogue (its groups are in asset_groups.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "asset_groups.h"
#include "draw.h"

// ------------------------------------------------- loaders and loading bar

extern SDL_Surface *loadingTitleImage, *loadingBarImage;

// The loading screen's bar: every step lays a faint yellow strip a little
// further right over the display; a whole load takes some 125 steps. With
// fasterloading on it neither draws nor counts.
class LoadingBar
{
public:
    explicit LoadingBar(int stepsTaken = 0) : step_(stepsTaken) {}
    void advance(short steps);
    int steps() const { return step_; } // taken so far

private:
    int step_;
};

SDL_Surface *loadPng(const char *fileName);
SDL_Surface *loadPngAlpha(const char *fileName);
SDL_Surface *toDisplayFormat(SDL_Surface *image);
SDL_Surface *toDisplayFormatAlpha(SDL_Surface *image);
Mix_Music *loadMusic(const char *fileName);
Mix_Chunk *loadSound(const char *fileName);
// Load failures between these two show a box for the first three only, and
// the end one box saying how many more failed; the log gets every one.
void beginAssetReports();
void endAssetReports();
void showLoadingScreen(); // loads and shows the loading screen
// The whole catalogue, in order, stepping a fresh loading bar; returns the
// steps the bar took.
int loadAllAssets();
// Threads that build the pre-rendered sets: 0 (the default) is one per core.
void setPreRenderThreads(int threads);
int preRenderThreadCount();
// Smooth rotation and zoom of a sprite, exactly as rotozoomSurface gives it
// (a faster loop for 32-bit sources); null for a null source.
SDL_Surface *rotateSmooth(SDL_Surface *source, double angle, double zoom);
// Which loop turns the sprites: tests and benchmarks compare all three.
enum class RotationLoop { Library, Plain, Vectorised };
void setRotationLoop(RotationLoop loop); // Vectorised (the default) falls back to Plain without AVX2
// One sight circle's pixels, of radius c on a blank square surface; with
// everyPixel false only the pixels near the radius are looked at.
void paintSightCircle(SDL_Surface *circle, float c, bool everyPixel);
// Statistics bar `length` (0 to 224, 2 length + 2 wide) of a skill, its top
// left corner at (x, y), cut from the skill's longest bar.
void drawStatsBar(int skill, int length, float x, float y);
