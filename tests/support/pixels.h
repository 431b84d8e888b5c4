// A 32-bit surface's pixels, row after row, for comparing pictures.
#pragma once

#include <SDL.h>

#include <vector>

inline std::vector<Uint32> pixelsOf(SDL_Surface *s)
{
    std::vector<Uint32> pixels;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        const Uint32 *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch);
        pixels.insert(pixels.end(), row, row + s->w);
    }
    SDL_UnlockSurface(s);
    return pixels;
}
