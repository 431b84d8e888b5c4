// Bitmap font text and numbers.
#include "draw.h"

#include <cmath>
#include <cstring>

// Draws text and figures by copying fixed-size cells out of image strips. fonttisolu turns a byte
// into a cell of the font sheet, and kopioi does the copying of cells and of finished strips.
// Text, plain numbers and the exp gains go straight onto piirtokohta, while piirraexpluku and
// piirrafloatluku put their digits together on a temporary surface, copy that over in one go and
// free it. The strips and the target are shared globals; where one is null, the copy is skipped.
const short fonttileveys[4] = {29, 19, 7, 10};
const short fonttikorkeus[4] = {48, 31, 12, 17};

// Capitals lie in row 0, small letters in row 1 and the rest in row 2. The accented letters are
// matched as single bytes, so text in a multi-byte encoding would give several cells per letter.
// 'C' gives row 0, column 2; '0' gives row 2, column 9, because the digits start from 1.
void fonttisolu(unsigned char merkki, int *sarake, int *rivi)
{
    static const char rivikolme[] = "1234567890.,:!?\"'-()";
    *rivi = 2;
    *sarake = 28; // the glyph of every byte without a cell of its own
    if (merkki >= 'A' && merkki <= 'Z') {
        *rivi = 0;
        *sarake = merkki - 'A';
    } else if (merkki >= 'a' && merkki <= 'z') {
        *rivi = 1;
        *sarake = merkki - 'a';
    } else if (merkki == 0xC5 || merkki == 0xE5) {
        *rivi = merkki == 0xC5 ? 0 : 1;
        *sarake = 26;
    } else if (merkki == 0xC4 || merkki == 0xE4) {
        *rivi = merkki == 0xC4 ? 0 : 1;
        *sarake = 27;
    } else if (merkki == 0xD6 || merkki == 0xF6) {
        *rivi = merkki == 0xD6 ? 0 : 1;
        *sarake = 28;
    } else if (merkki == ' ' || merkki == '\n' || merkki == '\r') {
        *sarake = 27; // blank
    } else if (merkki != 0) {
        // strchr also finds the closing zero of the list, which would give column 20; that is why
        // byte 0 is kept out of this branch.
        const char *p = strchr(rivikolme, merkki);
        if (p) {
            *sarake = (int)(p - rivikolme);
        }
    }
}

static void kopioi(SDL_Surface *lahde, int lx, int ly, int leveys, int korkeus, SDL_Surface *kohde, int x, int y)
{
    if (!lahde || !kohde) {
        return;
    }
    SDL_Rect r;
    r.x = (Sint16)lx;
    r.y = (Sint16)ly;
    r.w = (Uint16)leveys;
    r.h = (Uint16)korkeus;
    SDL_Rect paikka;
    paikka.x = koordinaatti(x);
    paikka.y = koordinaatti(y);
    // SDL takes only the position from the target rectangle; the size comes from the source
    // rectangle.
    paikka.w = paikka.h = 0;
    SDL_BlitSurface(lahde, &r, kohde, &paikka);
}

// With tasaus 0 the text starts at x, with 1 it is centred on x, and with any other value it ends
// at x. A newline takes one blank cell and does not start a new line.
void piirrateksti(const char *teksti, float x, float y, short koko, short tasaus)
{
    if (!teksti || koko < 0 || koko > 3) {
        return;
    }
    // At most 119 bytes are read, so longer text is cut there, and the alignment is worked out
    // from the cut length.
    int n = (int)strnlen(teksti, 119);
    int w = fonttileveys[koko], h = fonttikorkeus[koko];
    int y0 = pyorista(y);
    int x0;
    if (tasaus == 0) {
        x0 = pyorista(x);
    } else if (tasaus == 1) {
        // Four characters of size 1 at x 400 start at 400 - 4 * 0.5 * 19 = 362.
        x0 = pyorista(x - (float)n * 0.5f * (float)w);
    } else {
        x0 = pyorista(x) - n * w;
    }
    for (int i = 0; i < n; i++) {
        int sarake, rivi;
        fonttisolu((unsigned char)teksti[i], &sarake, &rivi);
        kopioi(fontti[koko], sarake * w, rivi * h, w, h, piirtokohta, x0 + i * w, y0);
    }
}

void piirraluku(int arvo, float x, float y, bool vasemmalle)
{
    char luku[16];
    int n = snprintf(luku, sizeof luku, "%i", arvo);
    int y0 = pyorista(y);
    // Right-aligned, -25 at x 100 starts at 100 - 33 = 67: a blank cell for the minus, then the
    // digits at 78 and 89.
    int x0 = vasemmalle ? pyorista(x) : pyorista(x) - 11 * n;
    for (int i = 0; i < n; i++) {
        if (luku[i] >= '0' && luku[i] <= '9') { // a minus keeps its place and draws nothing
            kopioi(numerot, 11 * (luku[i] - '0'), 0, 11, 13, piirtokohta, x0 + 11 * i, y0);
        }
    }
}

// A transparent surface to assemble a figure on, 32 bits with alpha.
static SDL_Surface *kokoamispinta(int leveys, int korkeus)
{
    SDL_Surface *p = SDL_CreateRGBSurface(SDL_SWSURFACE, leveys, korkeus, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                          0xFF000000);
    if (p) {
        // Zero means alpha 0 here, so the places without a digit stay see-through. The caller owns
        // the surface and must free it.
        SDL_FillRect(p, nullptr, 0);
    }
    return p;
}

// paikka chooses the place, the alignment, the strip and, from 20 up, another target: the bar
// exppalkki[paikka - 20].
void piirraexpluku(int arvo, short paikka)
{
    if (paikka > 34) {
        return; // there are fifteen bars
    }
    char luku[16];
    int n = snprintf(luku, sizeof luku, paikka == 9 && arvo <= 9 ? "0%i" : "%i", arvo);

    SDL_Surface *kohde = piirtokohta;
    int x, y;
    if (paikka <= 5) {
        // The same paikka lands elsewhere on kauppakuva: 2 gives (82, 170) there and (22, 218) on
        // other targets.
        if (piirtokohta && piirtokohta == kauppakuva) {
            x = 82;
            y = 100 * paikka - 30;
        } else {
            x = 22;
            y = 100 * paikka + 18;
        }
    } else if (paikka == 6) {
        x = 780 - 11 * n;
        y = 118;
    } else if (paikka == 7) {
        x = 694 - 11 * n;
        y = 168;
    } else if (paikka == 8) {
        x = 724 - 11 * n;
        y = 218;
    } else if (paikka == 9) {
        x = 754 - 11 * n;
        y = 218;
    } else {
        // Right-aligns in a field of five places from 71 to 126: three digits start at 93.
        x = 71 + 11 * (5 - n);
        y = 9;
        if (paikka >= 20) {
            kohde = exppalkki[paikka - 20];
        }
    }
    if (!kohde) {
        return;
    }

    // The frame rate turns red when the machine cannot hold 40 frames a second.
    SDL_Surface *lahde = paikka == 7 && arvo <= 39 ? expnumerot_red : expnumerot;
    // The strip is 75 pixels wide and has room for six whole digits; what goes past its edge is
    // cut off.
    SDL_Surface *pinta = kokoamispinta(75, 13);
    if (!pinta) {
        return;
    }
    for (int i = 0; i < n; i++) {
        if (luku[i] >= '0' && luku[i] <= '9') {
            kopioi(lahde, 11 * (luku[i] - '0'), 0, 11, 13, pinta, 11 * i, 0);
        }
    }
    kopioi(pinta, 0, 0, 75, 13, kohde, x, y);
    SDL_FreeSurface(pinta);
}

void piirraexplisays(float arvo, float x, float y)
{
    // Only NaN differs from itself. Past this point it would fail every comparison and leave a
    // lone leading cell without digits.
    if (!(arvo == arvo)) {
        return;
    }
    if (arvo == -1) {
        piirrakuva(expnumerot_1, x + 16, y);
        return;
    }
    if (arvo == 100 && y != 525) {
        piirrakuva(expnumerot_100, x + 24, y);
        return;
    }
    if (arvo == 400) {
        piirrakuva(expnumerot_400, x + 24, y);
        return;
    }
    int y0 = pyorista(y - 6);
    kopioi(expnumerot2, 110, 0, 11, 12, piirtokohta, pyorista(x), y0);
    // Three places, as the figures of the game need; larger figures get
    // the places they need instead of a digit past the strip.
    int m = arvo <= 9 ? 1 : arvo <= 99 ? 2 : 3;
    // 1500 starts with three places and gets a fourth because it reaches 1000. The limit of ten
    // ends the loop for an infinite value.
    while (m < 10 && arvo >= powf(10.0f, (float)m)) {
        m++;
    }
    // Peels the digits off from the left: 57 gives 5 at place value 10, leaves 7, and that gives 7
    // at place value 1. Digits start one cell right of x, after the leading cell.
    for (int k = 1; k <= m; k++) {
        float paikka = powf(10.0f, (float)(m - k));
        float d = floorf(arvo / paikka);
        if (d >= 0 && d <= 9) {
            kopioi(expnumerot2, 11 * (int)d, 0, 11, 12, piirtokohta, pyorista(x + 11.0f * (float)k), y0);
        }
        arvo -= d * paikka;
    }
}

void piirrafloatluku(float arvo, short x, short y)
{
    char luku[64];
    // Scaling by 100 and printing without decimals rounds to two places: 12.34 becomes the digits
    // 1234.
    int n = snprintf(luku, sizeof luku, "%.0f", arvo * 100);
    if (n < 0) {
        return;
    }
    if (n >= (int)sizeof luku) {
        n = (int)sizeof luku - 1;
    }
    SDL_Surface *pinta = kokoamispinta(70, 10);
    if (!pinta) {
        return;
    }
    for (int i = 0; i < n; i++) {
        // The point belongs before the last two digits. For 1234 that is i = 1, so it goes to 7 +
        // 4 = 11, across the seam between the 2 and the 3.
        if (n - i == 3) {
            kopioi(debugnumerot, 70, 0, 7, 10, pinta, 7 * i + 4, 0);
        }
        if (luku[i] >= '0' && luku[i] <= '9') {
            kopioi(debugnumerot, 7 * (luku[i] - '0'), 0, 7, 10, pinta, 7 * i, 0);
        }
    }
    kopioi(pinta, 0, 0, 70, 10, piirtokohta, x, y);
    SDL_FreeSurface(pinta);
}
