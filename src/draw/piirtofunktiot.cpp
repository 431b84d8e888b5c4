// Sprite drawing primitives.
#include "draw.h"

#include "settings.h"

#include <climits>
#include <cmath>

// Draws whole pictures, frames of animation strips and a sight line onto SDL surfaces. The picture
// functions settle a top left corner, in most cases from a centre, and end in blittaa, which
// rounds it and blits; piirraviiva writes its pixels itself. Drawing goes to the shared
// piirtokohta, and while that is null nothing is drawn there; the two functions ending in taustaan
// paint into tausta instead, 150 further left.
SDL_Surface *piirtokohta = nullptr;
Uint32 viivavari = 0;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN gives 0, and the result is clamped
// first because casting a double outside int's range is undefined.
int pyorista(double arvo)
{
    if (!(arvo == arvo)) {
        return 0;
    }
    double r = arvo < 0 ? -floor(-arvo + 0.5) : floor(arvo + 0.5);
    if (r > INT_MAX) {
        return INT_MAX;
    }
    if (r < INT_MIN) {
        return INT_MIN;
    }
    return (int)r;
}

Sint16 koordinaatti(double arvo)
{
    // Clamped before the cast: 40000 becomes 32767, where the bare cast would wrap to -25536.
    int p = pyorista(arvo);
    return (Sint16)(p > SHRT_MAX ? SHRT_MAX : p < SHRT_MIN ? SHRT_MIN : p);
}

static void blittaa(SDL_Surface *kuva, SDL_Rect *lahde, SDL_Surface *kohde, double x, double y)
{
    if (!kuva || !kohde || !(x == x) || !(y == y)) {
        return;
    }
    SDL_Rect paikka;
    paikka.x = koordinaatti(x);
    paikka.y = koordinaatti(y);
    paikka.w = paikka.h = 0;
    SDL_BlitSurface(kuva, lahde, kohde, &paikka);
}

void piirrakuva(SDL_Surface *kuvapinta, float x, float y)
{
    // Tested here although blittaa tests too, since w and h are read first.
    if (kuvapinta) {
        blittaa(kuvapinta, nullptr, piirtokohta, x - (float)(kuvapinta->w / 2), y - (float)(kuvapinta->h / 2));
    }
}

void piirrakuva2(SDL_Surface *kuvapinta, float x, float y) { blittaa(kuvapinta, nullptr, piirtokohta, x, y); }

void piirrakuvataustaan(SDL_Surface *kuvapinta, float x, float y)
{
    if (kuvapinta) {
        blittaa(kuvapinta, nullptr, tausta, x - 150.0f - (float)(kuvapinta->w / 2),
                y - (float)(kuvapinta->h / 2));
    }
}

static void animoitu(SDL_Surface *kuvapinta, SDL_Surface *kohde, float x, float y, short leveys, short korkeus,
                     short kuvanumero)
{
    // Frames lie one below the other: number 3 at height 64 starts at row 192. The product is a
    // long so that it can be tested before it is narrowed to Sint16.
    long ylareuna = (long)kuvanumero * korkeus;
    if (!kuvapinta || leveys <= 0 || korkeus <= 0 || ylareuna > SHRT_MAX || ylareuna < SHRT_MIN) {
        return; // a frame that far down is past the end of any strip
    }
    SDL_Rect lahde;
    lahde.x = 0;
    lahde.y = (Sint16)ylareuna;
    lahde.w = (Uint16)leveys;
    lahde.h = (Uint16)korkeus;
    blittaa(kuvapinta, &lahde, kohde, x - (float)(leveys / 2), y - (float)(korkeus / 2));
}

void piirraanimoitukuva(SDL_Surface *kuvapinta, float x, float y, short leveys, short korkeus, short kuvanumero)
{
    animoitu(kuvapinta, piirtokohta, x, y, leveys, korkeus, kuvanumero);
}

void piirraanimoitukuvataustaan(SDL_Surface *kuvapinta, float x, float y, short leveys, short korkeus,
                                short kuvanumero)
{
    animoitu(kuvapinta, tausta, x - 150.0f, y, leveys, korkeus, kuvanumero);
}

void piirraviiva(float x1, float y1, float x2, float y2)
{
    SDL_Surface *kohde = piirtokohta;
    if (!kohde || kohde->format->BytesPerPixel != 4) {
        return;
    }
    viivavari = SDL_MapRGB(kohde->format, (Uint8)gfxviivavari[0], (Uint8)gfxviivavari[1], (Uint8)gfxviivavari[2]);
    double pituus = ceil((double)laskeetaisyys(x1, y1, x2, y2));
    if (!(pituus >= 1) || !std::isfinite(pituus)) {
        return;
    }
    float kulma = laskekulma(x1, y1, x2, y2);
    float c = cosf(kulma), s = sinf(kulma);

    // Only the steps that can land on the 800 x 600 area are walked, so a
    // far-off end point costs no more than a short line.
    int leveys = kohde->w < 800 ? kohde->w : 800, korkeus = kohde->h < 600 ? kohde->h : 600;
    double ala = 1, yla = pituus;
    // The y row carries -s because the loop below subtracts the sine.
    const double reunat[2][3] = {{x1, c, (double)leveys}, {y1, -s, (double)korkeus}};
    for (const auto &r : reunat) {
        double alku = r[0], suunta = r[1], raja = r[2];
        if (fabs(suunta) < 1e-9) {
            if (alku < -1 || alku > raja) {
                return;
            }
            continue;
        }
        double t1 = (-1 - alku) / suunta, t2 = (raja - alku) / suunta;
        if (t1 > t2) {
            double t = t1;
            t1 = t2;
            t2 = t;
        }
        ala = fmax(ala, floor(t1) - 1);
        yla = fmin(yla, ceil(t2) + 1);
    }
    if (ala > yla) {
        return;
    }

    // A surface that needs locking has valid pixels only while it is locked.
    if (SDL_MUSTLOCK(kohde) && SDL_LockSurface(kohde) < 0) {
        return;
    }
    Uint8 *pikselit = (Uint8 *)kohde->pixels;
    for (long i = (long)yla; i >= (long)ala; i--) {
        int px = pyorista(x1 + (float)i * c);
        int py = pyorista(y1 - (float)i * s);
        if (px >= 0 && px < leveys && py >= 0 && py < korkeus) {
            *(Uint32 *)(pikselit + py * kohde->pitch + px * 4) = viivavari;
        }
    }
    if (SDL_MUSTLOCK(kohde)) {
        SDL_UnlockSurface(kohde);
    }
}
