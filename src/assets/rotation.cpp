// Smooth rotation of 32-bit sprites for the pre-rendered sets. The result is
// byte for byte what SDL_gfx's rotozoomSurface gives (size, flags, colour
// key and every pixel, tested against it); only the inner loop is ours,
// because the library's spends most of the loading time reloading the four
// source pixels from the stack for every channel.
#include "assets.h"
#include "core.h"

#include <SDL_rotozoom.h>

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORBITANE_AVX2_ROTATION 1
#endif

namespace
{

struct Transform {
    const Uint8 *source;
    int sourcePitch; // in pixels, as the library steps rows
    int sourceWidth, sourceHeight;
    Uint8 *target;
    int targetPitch; // in bytes
    int width, height;
    int cx, cy, isin, icos;
};

// The library's bilinear step for one channel: across each source row with
// ex, then down with ey, each cut to a byte.
inline Uint8 blend(int c00, int c01, int c10, int c11, int ex, int ey)
{
    int t1 = ((((c01 - c00) * ex) >> 16) + c00) & 0xff;
    int t2 = ((((c11 - c10) * ex) >> 16) + c10) & 0xff;
    return (Uint8)((((t2 - t1) * ey) >> 16) + t1);
}

// Start of row y in source coordinates (16.16) and where along the row the
// source square is inside: [first, last) in target pixels.
struct RowWalk {
    int sdx, sdy;
};

inline RowWalk rowStart(const Transform &t, int y)
{
    int xd = (t.sourceWidth - t.width) * 32768, yd = (t.sourceHeight - t.height) * 32768;
    int ax = t.cx * 65536 - t.icos * t.cx, ay = t.cy * 65536 - t.isin * t.cx;
    int dy = t.cy - y;
    return {ax + t.isin * dy + xd, ay - t.icos * dy + yd};
}

inline bool inside(const Transform &t, int sdx, int sdy)
{
    int dx = sdx >> 16, dy = sdy >> 16;
    return dx > -1 && dy > -1 && dx < t.sourceWidth - 1 && dy < t.sourceHeight - 1;
}

void transformPlain(const Transform &t)
{
    for (int y = 0; y < t.height; y++) {
        RowWalk w = rowStart(t, y);
        Uint8 *pc = t.target + (long)y * t.targetPitch;
        for (int x = 0; x < t.width; x++, pc += 4, w.sdx += t.icos, w.sdy += t.isin) {
            if (!inside(t, w.sdx, w.sdy)) {
                continue;
            }
            const Uint8 *p00 = t.source + ((long)t.sourcePitch * (w.sdy >> 16) + (w.sdx >> 16)) * 4;
            const Uint8 *p10 = p00 + (long)t.sourcePitch * 4;
            int ex = w.sdx & 0xffff, ey = w.sdy & 0xffff;
            for (int c = 0; c < 4; c++) {
                pc[c] = blend(p00[c], p00[c + 4], p10[c], p10[c + 4], ex, ey);
            }
        }
    }
}

#ifdef ORBITANE_AVX2_ROTATION
// The same arithmetic with the eight channels of the two source rows in one
// register: lanes 0-3 blend across the upper row, 4-7 across the lower.
__attribute__((target("avx2"))) void transformAvx2(const Transform &t)
{
    const __m256i byteMask = _mm256_set1_epi32(0xff);
    const __m128i lowBytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    for (int y = 0; y < t.height; y++) {
        RowWalk w = rowStart(t, y);
        Uint8 *pc = t.target + (long)y * t.targetPitch;
        for (int x = 0; x < t.width; x++, pc += 4, w.sdx += t.icos, w.sdy += t.isin) {
            if (!inside(t, w.sdx, w.sdy)) {
                continue;
            }
            const Uint8 *p00 = t.source + ((long)t.sourcePitch * (w.sdy >> 16) + (w.sdx >> 16)) * 4;
            const Uint8 *p10 = p00 + (long)t.sourcePitch * 4;
            Uint32 c00, c01, c10, c11;
            memcpy(&c00, p00, 4);
            memcpy(&c01, p00 + 4, 4);
            memcpy(&c10, p10, 4);
            memcpy(&c11, p10 + 4, 4);
            __m256i left = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)((Uint64)c10 << 32 | c00)));
            __m256i right = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)((Uint64)c11 << 32 | c01)));
            __m256i ex = _mm256_set1_epi32(w.sdx & 0xffff);
            __m256i across = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(right, left), ex), 16);
            across = _mm256_and_si256(_mm256_add_epi32(across, left), byteMask);
            __m128i t1 = _mm256_castsi256_si128(across), t2 = _mm256_extracti128_si256(across, 1);
            __m128i down = _mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(t2, t1), _mm_set1_epi32(w.sdy & 0xffff)), 16);
            __m128i out = _mm_shuffle_epi8(_mm_add_epi32(down, t1), lowBytes);
            Uint32 packed = (Uint32)_mm_cvtsi128_si32(out);
            memcpy(pc, &packed, 4);
        }
    }
}

#endif

RotationLoop chosenLoop = RotationLoop::Vectorised;

using Loop = void (*)(const Transform &);

Loop innerLoop()
{
#ifdef ORBITANE_AVX2_ROTATION
    static const bool haveAvx2 = __builtin_cpu_supports("avx2");
    if (haveAvx2 && chosenLoop == RotationLoop::Vectorised) {
        return transformAvx2;
    }
#endif
    return transformPlain;
}

} // namespace

void setRotationLoop(RotationLoop loop)
{
    chosenLoop = loop;
}

SDL_Surface *rotateSmooth(SDL_Surface *source, double angle, double zoom)
{
    if (!source) {
        return nullptr;
    }
    // Our loop covers the 32-bit turn; the library keeps every other case.
    const double limit = 0.001;
    if (chosenLoop == RotationLoop::Library || source->format->BitsPerPixel != 32 || !(zoom >= limit) ||
        !(fabs(angle) > limit) || SDL_MUSTLOCK(source) || !source->pixels) {
        return rotozoomSurface(source, angle, zoom, SMOOTHING_ON);
    }
    // The size and the turn as the library works them out.
    double radians = angle * (M_PI / 180.0);
    double sine = sin(radians) * zoom, cosine = cos(radians) * zoom;
    double x = (double)(source->w / 2), y = (double)(source->h / 2);
    double cx = cosine * x, cy = cosine * y, sx = sine * x, sy = sine * y;
    int halfWidth = (int)ceil(fmax(fmax(fmax(fabs(cx + sy), fabs(cx - sy)), fabs(-cx + sy)), fabs(-cx - sy)));
    int halfHeight = (int)ceil(fmax(fmax(fmax(fabs(sx + cy), fabs(sx - cy)), fabs(-sx + cy)), fabs(-sx - cy)));
    halfWidth = halfWidth < 1 ? 1 : halfWidth;
    halfHeight = halfHeight < 1 ? 1 : halfHeight;
    double inverse = 65536.0 / (zoom * zoom);

    const SDL_PixelFormat *f = source->format;
    // The library allocates two spare rows and then hides them by lowering
    // h, which sdl12-compat does not pass on to the SDL 2 surface beneath:
    // converted there, the picture would grow by two clear rows.
    SDL_Surface *turned =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * halfWidth, 2 * halfHeight, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!turned) {
        return nullptr;
    }
    if (source->flags & SDL_SRCCOLORKEY) {
        Uint8 r, g, b;
        SDL_GetRGB(f->colorkey, source->format, &r, &g, &b);
        SDL_FillRect(turned, nullptr, SDL_MapRGB(turned->format, r, g, b));
    }
    Transform t;
    t.source = (const Uint8 *)source->pixels;
    t.sourcePitch = source->pitch / 4;
    t.sourceWidth = source->w;
    t.sourceHeight = source->h;
    t.target = (Uint8 *)turned->pixels;
    t.targetPitch = turned->pitch;
    t.width = turned->w;
    t.height = turned->h;
    t.cx = halfWidth;
    t.cy = halfHeight;
    t.isin = (int)(sine * inverse);
    t.icos = (int)(cosine * inverse);
    innerLoop()(t);
    SDL_SetAlpha(turned, SDL_SRCALPHA, 255);
    SDL_SetColorKey(turned, SDL_SRCCOLORKEY | SDL_RLEACCEL, f->colorkey);
    return turned;
}
