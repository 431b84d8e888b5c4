// What classic SDL 1.2 puts down for a blit between 32-bit surfaces with the
// colours in their low three bytes, written out pixel by pixel from its
// blitters, so that a test can hold the game's drawing to classic's
// pictures when it runs on sdl12-compat, whose SDL 2 blends otherwise.
#pragma once

#include <SDL.h>

// As SDL_BlitSurface (position's w and h unused). On classic SDL 1.2, and
// for any other pixel layout, it is SDL_BlitSurface.
void classicBlit(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position);
// Always the written-out version, for 32-bit surfaces only.
void classicBlitWrittenOut(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position);
