// Our own blits between 32-bit surfaces. The game's pictures are those of
// classic SDL 1.2; sdl12-compat hands blits to SDL 2, whose blenders round
// differently and whose copies fill the unused byte, so every blit the game
// draws goes through the loops here, which do what classic 1.2's blitters
// do, bit for bit, on either library. Sparse sprites are kept as runs of
// visible pixels, which cost nothing where they are clear, in memory or in
// time, whichever library encodes what.
#include "draw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

// The part of a blit left after clipping: from (sx, sy) in the picture to
// (dx, dy) in the target, w x h pixels.
struct Span {
    int sx, sy, dx, dy, w, h;
};

// One axis of SDL_UpperBlit's clipping. The span starts at `from` in the
// picture (size wide) and at `to` in the target: a start before the picture
// moves both along, the span ends at the picture's edge, and then it is cut
// to the clip rectangle's [clipStart, clipStart + clipLength).
void clipSpan(int &from, int &to, int &length, int size, bool fromRect, int clipStart, int clipLength)
{
    if (fromRect) {
        if (from < 0) {
            length += from;
            to -= from;
            from = 0;
        }
        length = length < size - from ? length : size - from;
    }
    int cut = clipStart - to;
    if (cut > 0) {
        length -= cut;
        to += cut;
        from += cut;
    }
    cut = to + length - clipStart - clipLength;
    if (cut > 0) {
        length -= cut;
    }
}

// False when nothing is left to draw.
bool clipBlit(const SDL_Surface *image, const SDL_Rect *source, const SDL_Surface *target, int x, int y, Span *s)
{
    s->sx = source ? source->x : 0;
    s->sy = source ? source->y : 0;
    s->w = source ? source->w : image->w;
    s->h = source ? source->h : image->h;
    s->dx = x;
    s->dy = y;
    const SDL_Rect &clip = target->clip_rect;
    clipSpan(s->sx, s->dx, s->w, image->w, source != nullptr, clip.x, clip.w);
    clipSpan(s->sy, s->dy, s->h, image->h, source != nullptr, clip.y, clip.h);
    return s->w > 0 && s->h > 0;
}

Uint32 *rowOf(SDL_Surface *s, int y)
{
    return (Uint32 *)((Uint8 *)s->pixels + (long)y * s->pitch);
}
const Uint32 *rowOf(const SDL_Surface *s, int y)
{
    return (const Uint32 *)((const Uint8 *)s->pixels + (long)y * s->pitch);
}

// 32 bits, the colours in the low three bytes in the same order, no palette,
// pixels at hand: the layout our loops work in.
bool colourLayoutsMatch(const SDL_Surface *image, const SDL_Surface *target)
{
    const SDL_PixelFormat *a = image->format, *b = target->format;
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && !a->palette && !b->palette &&
           (a->Rmask | a->Gmask | a->Bmask) == 0x00FFFFFF && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && target->pixels && !SDL_MUSTLOCK(target) && !SDL_MUSTLOCK(image) && image != target;
}

// d + (s - d) * a / 256 rounded down, in each colour byte: red and blue
// side by side, then green, as SDL 1.2 blends. The top byte comes out 0.
inline Uint32 blendColours(Uint32 s, Uint32 d, Uint32 a)
{
    Uint32 s1 = s & 0xFF00FF, d1 = d & 0xFF00FF;
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FF;
    Uint32 s2 = s & 0xFF00, d2 = d & 0xFF00;
    d2 = (d2 + ((s2 - d2) * a >> 8)) & 0xFF00;
    return d1 | d2;
}

#ifdef __SSE2__
// Four pixels at once, each colour byte as blendColours gives it: in 16-bit
// lanes (s - d) * a wraps, but shifted down by 8 and added to d its low
// byte is still d + (s - d) * a / 256 rounded down (tested for every s, d
// and a). Lanes whose alpha is 0 (the top bytes) keep d.
inline __m128i blendFour(__m128i s, __m128i d, __m128i alphaLow, __m128i alphaHigh)
{
    const __m128i zero = _mm_setzero_si128(), lowByte = _mm_set1_epi16(0xFF);
    __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    __m128i rl = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(sl, dl), alphaLow), 8);
    __m128i rh = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(sh, dh), alphaHigh), 8);
    rl = _mm_and_si128(_mm_add_epi16(dl, rl), lowByte);
    rh = _mm_and_si128(_mm_add_epi16(dh, rh), lowByte);
    return _mm_packus_epi16(rl, rh);
}

// Each pixel's own alpha in its three colour lanes, 0 in its top lane.
inline void pixelAlphas(__m128i s, __m128i *low, __m128i *high)
{
    const __m128i zero = _mm_setzero_si128(), colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    *low = _mm_and_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF), colourLanes);
    *high = _mm_and_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF), colourLanes);
}

// Four pixels by their own alphas: clear ones keep d, opaque ones take the
// colours of s, the rest blend; the top byte of d stays.
inline __m128i pixelAlphaFour(__m128i s, __m128i d)
{
    const __m128i top = _mm_set1_epi32((int)0xFF000000);
    __m128i alphaLow, alphaHigh;
    pixelAlphas(s, &alphaLow, &alphaHigh);
    __m128i blended = blendFour(s, d, alphaLow, alphaHigh);
    __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(s, top), top);
    __m128i copied = _mm_or_si128(_mm_andnot_si128(top, s), _mm_and_si128(d, top));
    return _mm_or_si128(_mm_and_si128(opaque, copied), _mm_andnot_si128(opaque, blended));
}
#endif

// The picture's own alpha: clear pixels leave the target alone, opaque
// ones replace its colours, the rest blend; the target's top byte stays.
void pixelAlphaRow(const Uint32 *from, Uint32 *to, int n)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i top = _mm_set1_epi32((int)0xFF000000), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128((const __m128i *)(from + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, top), zero)) == 0xFFFF) {
            continue; // four clear pixels
        }
        __m128i d = _mm_loadu_si128((const __m128i *)(to + i));
        _mm_storeu_si128((__m128i *)(to + i), pixelAlphaFour(s, d));
    }
#endif
    for (; i < n; i++) {
        Uint32 s = from[i], a = s >> 24;
        if (a == 0) {
            continue;
        }
        Uint32 d = to[i];
        to[i] = (a == 255 ? s & 0x00FFFFFF : blendColours(s, d, a)) | (d & 0xFF000000);
    }
}

void blitPixelAlpha(const SDL_Surface *image, SDL_Surface *target, const Span &c)
{
    for (int row = 0; row < c.h; row++) {
        pixelAlphaRow(rowOf(image, c.sy + row) + c.sx, rowOf(target, c.dy + row) + c.dx, c.w);
    }
}

// One alpha for the whole picture (not 255: that is a copy). SDL 1.2 sets
// the top byte; at 128 it averages, which comes to the same colours.
void blitSurfaceAlpha(const SDL_Surface *image, SDL_Surface *target, const Span &c, Uint32 alpha)
{
#ifdef __SSE2__
    const __m128i alphas =
        _mm_set_epi16(0, (short)alpha, (short)alpha, (short)alpha, 0, (short)alpha, (short)alpha, (short)alpha);
    const __m128i top = _mm_set1_epi32((int)0xFF000000);
#endif
    for (int row = 0; row < c.h; row++) {
        const Uint32 *from = rowOf(image, c.sy + row) + c.sx;
        Uint32 *to = rowOf(target, c.dy + row) + c.dx;
        int i = 0;
#ifdef __SSE2__
        for (; i + 4 <= c.w; i += 4) {
            __m128i s = _mm_loadu_si128((const __m128i *)(from + i)), d = _mm_loadu_si128((const __m128i *)(to + i));
            _mm_storeu_si128((__m128i *)(to + i), _mm_or_si128(blendFour(s, d, alphas, alphas), top));
        }
#endif
        for (; i < c.w; i++) {
            to[i] = blendColours(from[i], to[i], alpha) | 0xFF000000;
        }
    }
}

// A key and one alpha together: SDL 1.2 takes its slow general loop, which
// rounds up where the others round down, in unsigned arithmetic: where blue
// darkens, its borrow lands in the unused byte. Nothing is drawn at alpha 0.
void blitSurfaceAlphaKey(const SDL_Surface *image, SDL_Surface *target, const Span &c, unsigned alpha)
{
    const Uint32 key = image->format->colorkey;
    const SDL_PixelFormat *t = target->format;
    const Uint32 opaque = t->Amask;
    if (alpha == 0) {
        return;
    }
    for (int row = 0; row < c.h; row++) {
        const Uint32 *from = rowOf(image, c.sy + row) + c.sx;
        Uint32 *to = rowOf(target, c.dy + row) + c.dx;
        for (int i = 0; i < c.w; i++) {
            Uint32 s = from[i];
            if (s == key) {
                continue;
            }
            Uint32 d = to[i], out = opaque;
            for (Uint8 shift : {t->Rshift, t->Gshift, t->Bshift}) {
                unsigned sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
                dc = (((sc - dc) * alpha + 255) >> 8) + dc;
                out |= dc << shift;
            }
            to[i] = out;
        }
    }
}

// Every pixel but those of the key, copied without the unused byte. The
// key is the whole pixel, as SDL 1.2 compares it.
void blitColourKey(const SDL_Surface *image, SDL_Surface *target, const Span &c)
{
    const Uint32 key = image->format->colorkey;
    for (int row = 0; row < c.h; row++) {
        const Uint32 *from = rowOf(image, c.sy + row) + c.sx;
        Uint32 *to = rowOf(target, c.dy + row) + c.dx;
        for (int i = 0; i < c.w; i++) {
            if (from[i] != key) {
                to[i] = from[i] & 0x00FFFFFF;
            }
        }
    }
}

// A picture without alpha onto a target with it: the colours, opaque.
void copyOpaque(const SDL_Surface *image, SDL_Surface *target, const Span &c)
{
    const Uint32 opaque = target->format->Amask;
    for (int row = 0; row < c.h; row++) {
        const Uint32 *from = rowOf(image, c.sy + row) + c.sx;
        Uint32 *to = rowOf(target, c.dy + row) + c.dx;
        for (int i = 0; i < c.w; i++) {
            to[i] = (from[i] & 0x00FFFFFF) | opaque;
        }
    }
}

// The same pixel layout and nothing to blend: row copies. SDL's own copy
// writes past the cache, so every sprite drawn over a background after it
// would read it back from memory; a row copy keeps it in the cache.
void copyRows(const SDL_Surface *image, SDL_Surface *target, const Span &c)
{
    int bytes = image->format->BytesPerPixel;
    const Uint8 *from = (const Uint8 *)image->pixels + (long)c.sy * image->pitch + (long)c.sx * bytes;
    Uint8 *to = (Uint8 *)target->pixels + (long)c.dy * target->pitch + (long)c.dx * bytes;
    for (int row = 0; row < c.h; row++) {
        memcpy(to, from, (size_t)c.w * (size_t)bytes);
        from += image->pitch;
        to += target->pitch;
    }
}

bool samePixelLayout(const SDL_Surface *image, const SDL_Surface *target)
{
    const SDL_PixelFormat *a = image->format, *b = target->format;
    return image->pixels && target->pixels && !SDL_MUSTLOCK(image) && !SDL_MUSTLOCK(target) && image != target &&
           a->BitsPerPixel == b->BitsPerPixel && a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask && !a->palette && !b->palette;
}

// ------------------------------------------------------------ sparse sprites

// A sprite kept as runs: for every row, runs of opaque or of translucent
// pixels, each after a number of clear ones. words holds h + 1 offsets into
// itself (row y's runs lie between the offsets of y and y + 1), then the
// runs: a head of (clear count << 16 | translucent << 15 | pixel count),
// then the pixels as the picture had them.
struct SparseSprite {
    std::vector<Uint32> words;
};

const Uint32 translucentRun = 0x8000, runLengthMask = 0x7FFF;

std::mutex sparseLock; // the pre-rendered sets are encoded by several threads
std::unordered_map<const SDL_Surface *, std::unique_ptr<SparseSprite>> sparseSprites;

// Encoded sprites have no pixels of their own; plain surfaces are never looked up.
const SparseSprite *sparseSprite(const SDL_Surface *image)
{
    if (!image || image->pixels) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(sparseLock);
    auto found = sparseSprites.find(image);
    return found == sparseSprites.end() ? nullptr : found->second.get();
}

// Opaque runs come out as SDL 1.2 draws an encoded sprite onto a target
// without alpha (the pixel with its alpha byte), translucent ones blended
// with a cleared top byte. Onto a target with alpha, its alpha stays.
void blitSparse(const SparseSprite &sprite, SDL_Surface *target, const Span &c)
{
    const bool keepTopByte = target->format->Amask != 0;
    const int clipEnd = c.sx + c.w;
    for (int row = 0; row < c.h; row++) {
        const int y = c.sy + row;
        const Uint32 *run = sprite.words.data() + sprite.words[(size_t)y];
        const Uint32 *end = sprite.words.data() + sprite.words[(size_t)y + 1];
        Uint32 *to = rowOf(target, c.dy + row) + c.dx;
        int x = 0;
        while (run < end && x < clipEnd) {
            Uint32 head = *run++;
            x += (int)(head >> 16);
            int n = (int)(head & runLengthMask);
            const Uint32 *pixels = run;
            run += n;
            int from = std::max(x, c.sx), until = std::min(x + n, clipEnd);
            if (from < until) {
                const Uint32 *s = pixels + (from - x);
                Uint32 *d = to + (from - c.sx);
                int count = until - from;
                if (keepTopByte || (head & translucentRun)) {
                    // per pixel, as a picture with alpha draws
                    pixelAlphaRow(s, d, count);
                    if (!keepTopByte) {
                        for (int i = 0; i < count; i++) {
                            d[i] &= 0x00FFFFFF;
                        }
                    }
                } else {
                    memcpy(d, s, (size_t)count * 4);
                }
            }
            x += n;
        }
    }
}

bool opaquePixel(Uint32 p)
{
    return (p >> 24) == 255;
}

// The runs of one row, appended to words.
void encodeRow(const Uint32 *row, int width, std::vector<Uint32> &words)
{
    int x = 0;
    while (x < width) {
        int clear = 0;
        while (x < width && (row[x] >> 24) == 0) {
            x++;
            clear++;
        }
        if (x == width) {
            break; // clear to the row's end: nothing to keep
        }
        bool opaque = opaquePixel(row[x]);
        int n = 0;
        while (x + n < width && (row[x + n] >> 24) != 0 && opaquePixel(row[x + n]) == opaque &&
               n < (int)runLengthMask) {
            n++;
        }
        words.push_back((Uint32)clear << 16 | (opaque ? 0 : translucentRun) | (Uint32)n);
        words.insert(words.end(), row + x, row + x + n);
        x += n;
    }
}

} // namespace

void blitSurface(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, int x, int y)
{
    if (!image || !target) {
        return;
    }
    Span c;
    if (const SparseSprite *sprite = sparseSprite(image)) {
        if (colourLayoutsMatch(image, target) && clipBlit(image, source, target, x, y, &c)) {
            blitSparse(*sprite, target, c);
        }
        return; // it has no pixels for the library to draw
    }
    const Uint32 flags = image->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA);
    const SDL_PixelFormat *f = image->format;
    const bool blends = (flags & SDL_SRCALPHA) && (f->Amask != 0 || f->alpha != SDL_ALPHA_OPAQUE);
    if (!blends && !(flags & SDL_SRCCOLORKEY) && samePixelLayout(image, target)) {
        if (clipBlit(image, source, target, x, y, &c)) {
            copyRows(image, target, c);
        }
        return;
    }
    if (image->pixels && colourLayoutsMatch(image, target)) {
        if (blends && f->Amask == 0xFF000000) { // a colour key goes unused beside the picture's alpha
            if (clipBlit(image, source, target, x, y, &c)) {
                blitPixelAlpha(image, target, c);
            }
            return;
        }
        if (blends && f->Amask == 0 && !(flags & SDL_SRCCOLORKEY)) {
            if (clipBlit(image, source, target, x, y, &c)) {
                blitSurfaceAlpha(image, target, c, f->alpha);
            }
            return;
        }
        if (blends && f->Amask == 0) {
            if (clipBlit(image, source, target, x, y, &c)) {
                blitSurfaceAlphaKey(image, target, c, f->alpha);
            }
            return;
        }
        if (!blends && (flags & SDL_SRCCOLORKEY) && f->Amask == 0 && target->format->Amask == 0) {
            if (clipBlit(image, source, target, x, y, &c)) {
                blitColourKey(image, target, c);
            }
            return;
        }
        if (!blends && !(flags & SDL_SRCCOLORKEY) && f->Amask == 0 && target->format->Amask == 0xFF000000) {
            if (clipBlit(image, source, target, x, y, &c)) {
                copyOpaque(image, target, c);
            }
            return;
        }
    }
    // Other pixel layouts are the library's; the game draws none of them.
    SDL_Rect position = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_Rect from;
    if (source) {
        from = *source;
    }
    SDL_BlitSurface(image, source ? &from : nullptr, target, &position);
}

SDL_Surface *encodeSparse(SDL_Surface *image)
{
    if (!image || !image->pixels || image->format->BytesPerPixel != 4 || image->format->Amask != 0xFF000000 ||
        (image->format->Rmask | image->format->Gmask | image->format->Bmask) != 0x00FFFFFF || SDL_MUSTLOCK(image) ||
        image->w > (int)runLengthMask) {
        return image;
    }
    auto sprite = std::make_unique<SparseSprite>();
    std::vector<Uint32> &words = sprite->words;
    words.resize((size_t)image->h + 1);
    bool anyClear = false;
    for (int y = 0; y < image->h; y++) {
        words[(size_t)y] = (Uint32)words.size();
        const Uint32 *row = rowOf(image, y);
        for (int x = 0; x < image->w && !anyClear; x++) {
            anyClear = (row[x] >> 24) == 0;
        }
        encodeRow(row, image->w, words);
    }
    words[(size_t)image->h] = (Uint32)words.size();
    if (!anyClear) {
        return image; // nothing to leave out
    }
    words.shrink_to_fit();
    const SDL_PixelFormat *f = image->format;
    SDL_Surface *handle =
        SDL_CreateRGBSurfaceFrom(nullptr, image->w, image->h, 32, 0, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!handle) {
        return image;
    }
    SDL_SetAlpha(handle, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_FreeSurface(image);
    std::lock_guard<std::mutex> guard(sparseLock);
    sparseSprites[handle] = std::move(sprite);
    return handle;
}

bool isSparse(const SDL_Surface *image)
{
    return sparseSprite(image) != nullptr;
}

SDL_Surface *plainCopyOf(const SDL_Surface *image)
{
    if (!image) {
        return nullptr;
    }
    const SDL_PixelFormat *f = image->format;
    SDL_Surface *copy = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                             f->Bmask, f->Amask);
    if (!copy) {
        return nullptr;
    }
    if (const SparseSprite *sprite = sparseSprite(image)) {
        SDL_FillRect(copy, nullptr, 0);
        for (int y = 0; y < image->h; y++) {
            const Uint32 *run = sprite->words.data() + sprite->words[(size_t)y];
            const Uint32 *end = sprite->words.data() + sprite->words[(size_t)y + 1];
            Uint32 *to = rowOf(copy, y);
            for (int x = 0; run < end;) {
                Uint32 head = *run++;
                x += (int)(head >> 16);
                int n = (int)(head & runLengthMask);
                memcpy(to + x, run, (size_t)n * 4);
                run += n;
                x += n;
            }
        }
    } else if (image->pixels) {
        for (int y = 0; y < image->h; y++) {
            memcpy((Uint8 *)copy->pixels + (long)y * copy->pitch, (const Uint8 *)image->pixels + (long)y * image->pitch,
                   (size_t)image->w * f->BytesPerPixel);
        }
    }
    if (image->flags & SDL_SRCALPHA) {
        SDL_SetAlpha(copy, SDL_SRCALPHA, f->alpha);
    }
    if (image->flags & SDL_SRCCOLORKEY) {
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY, f->colorkey);
    }
    return copy;
}
