#include "classic_blit.h"

#include "platform.h"

#include <cmath>

namespace
{

Uint32 &at(SDL_Surface *s, int x, int y)
{
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

int channel(Uint32 p, int k)
{
    return (int)(p >> (8 * k) & 0xFF);
}

// d + (s - d) * a / 256 rounded toward minus infinity, per colour byte.
Uint32 mix(Uint32 s, Uint32 d, int a, int roundUp)
{
    Uint32 out = 0;
    for (int k = 0; k < 3; k++) {
        int sc = channel(s, k), dc = channel(d, k);
        int v = dc + (int)std::floor(((double)(sc - dc) * a + roundUp) / 256.0);
        out |= (Uint32)v << (8 * k);
    }
    return out;
}

// One pixel of the picture onto one of the target, by the rules of classic
// SDL 1.2's blitter for the picture's flags.
void put(const SDL_Surface *image, Uint32 s, SDL_Surface *target, Uint32 &d)
{
    const SDL_PixelFormat *f = image->format;
    const bool srcAlpha = (image->flags & SDL_SRCALPHA) != 0, key = (image->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 targetAlpha = target->format->Amask;
    if (srcAlpha && f->Amask) { // the picture's own alpha; any key unused
        int a = (int)(s >> 24);
        if (a == 255) {
            d = (s & 0xFFFFFF) | (d & 0xFF000000);
        } else if (a > 0) {
            d = mix(s, d, a, 0) | (d & 0xFF000000);
        }
    } else if (srcAlpha && f->alpha != 255 && key) { // BlitNtoNSurfaceAlphaKey: rounds up, unsigned
        if (f->alpha != 0 && s != f->colorkey) {
            unsigned a = f->alpha, sR = s >> 16 & 0xFF, sG = s >> 8 & 0xFF, sB = s & 0xFF;
            unsigned dR = d >> 16 & 0xFF, dG = d >> 8 & 0xFF, dB = d & 0xFF;
            dR = (((sR - dR) * a + 255) >> 8) + dR;
            dG = (((sG - dG) * a + 255) >> 8) + dG;
            dB = (((sB - dB) * a + 255) >> 8) + dB;
            const SDL_PixelFormat *t = target->format;
            d = (dR << t->Rshift) | (dG << t->Gshift) | (dB << t->Bshift) | targetAlpha;
        }
    } else if (srcAlpha && f->alpha != 255) {
        if (f->alpha == 128) { // the average of BlitRGBtoRGBSurfaceAlpha128
            d = ((((s & 0x00FEFEFE) + (d & 0x00FEFEFE)) >> 1) + (s & d & 0x00010101)) | 0xFF000000;
        } else {
            d = mix(s, d, f->alpha, 0) | 0xFF000000;
        }
    } else if (key) {
        if ((s & ~f->Amask) != (f->colorkey & ~f->Amask)) {
            d = s & 0xFFFFFF;
        }
    } else if (!f->Amask && targetAlpha) { // made opaque on the way
        d = (s & 0xFFFFFF) | targetAlpha;
    } else {
        d = s;
    }
}

bool writtenOut(const SDL_Surface *image, const SDL_Surface *target)
{
    const SDL_PixelFormat *a = image->format, *b = target->format;
    return image->pixels && a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && (a->Rmask | a->Gmask | a->Bmask) == 0xFFFFFF &&
           (!(image->flags & SDL_SRCALPHA) || !a->Amask || a->Amask == 0xFF000000) &&
           ((image->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) || a->Amask == b->Amask || !a->Amask) &&
           (!(image->flags & SDL_SRCCOLORKEY) || (image->flags & SDL_SRCALPHA) || !b->Amask);
}

} // namespace

void classicBlitWrittenOut(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position)
{
    // Every pixel of the source rectangle that lies on the picture lands at
    // the same offset from the position, if that is inside the clip.
    SDL_Rect from = source ? *source : SDL_Rect{0, 0, (Uint16)image->w, (Uint16)image->h};
    const SDL_Rect &clip = target->clip_rect;
    for (int y = from.y; y < from.y + from.h; y++) {
        for (int x = from.x; x < from.x + from.w; x++) {
            int tx = position->x + (x - from.x), ty = position->y + (y - from.y);
            if (x < 0 || y < 0 || x >= image->w || y >= image->h || tx < clip.x || ty < clip.y ||
                tx >= clip.x + clip.w || ty >= clip.y + clip.h) {
                continue;
            }
            put(image, at(image, x, y), target, at(target, tx, ty));
        }
    }
}

void classicBlit(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, SDL_Rect *position)
{
    if (onSdl12Compat() && writtenOut(image, target)) {
        classicBlitWrittenOut(image, source, target, position);
        return;
    }
    SDL_Rect from;
    if (source) {
        from = *source;
    }
    SDL_BlitSurface(image, source ? &from : nullptr, target, position);
}
