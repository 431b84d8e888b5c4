// Asset loaders and the loading screen.
#include "shell.h"

#include "draw.h"
#include "platform.h"
#include "settings.h"

#include <SDL_image.h>

SDL_Surface *lataus = nullptr, *latauspalkki = nullptr;
int latausvaihe = 0;

static void sdlvirhe()
{
    snprintf(viesti, sizeof viesti, "%s", SDL_GetError());
    naytavirhe(viesti);
}

// Display format, with or without per-pixel alpha. On failure the surface
// is reported and handed back as it was, still drawable.
static SDL_Surface *muunna(SDL_Surface *kuvapinta, bool alfa)
{
    if (!kuvapinta) {
        return nullptr;
    }
    SDL_Surface *uusi = alfa ? SDL_DisplayFormatAlpha(kuvapinta) : SDL_DisplayFormat(kuvapinta);
    if (!uusi) {
        sdlvirhe();
        return kuvapinta;
    }
    SDL_FreeSurface(kuvapinta);
    return uusi;
}

SDL_Surface *optimoi(SDL_Surface *kuvapinta) { return muunna(kuvapinta, false); }
SDL_Surface *optimoialpha(SDL_Surface *kuvapinta) { return muunna(kuvapinta, true); }

static SDL_Surface *lataakuva(const char *tiedostonimi, bool alfa)
{
    SDL_Surface *kuva = IMG_Load(tiedostonimi);
    if (!kuva) {
        sdlvirhe();
        return nullptr;
    }
    return muunna(kuva, alfa);
}

SDL_Surface *lataapng(const char *tiedostonimi) { return lataakuva(tiedostonimi, false); }
SDL_Surface *lataapngalpha(const char *tiedostonimi) { return lataakuva(tiedostonimi, true); }

Mix_Music *lataamusiikki(const char *tiedostonimi)
{
    Mix_Music *musiikki = Mix_LoadMUS(tiedostonimi);
    if (!musiikki) {
        sdlvirhe();
    }
    return musiikki;
}

Mix_Chunk *lataaaani(const char *tiedostonimi)
{
    SDL_RWops *virta = SDL_RWFromFile(tiedostonimi, "rb");
    Mix_Chunk *aani = virta ? Mix_LoadWAV_RW(virta, 1) : nullptr; // the mixer closes the stream
    if (!aani) {
        snprintf(viesti, sizeof viesti, "%s\nCouldn't open %s", SDL_GetError(), tiedostonimi);
        naytavirhe(viesti);
    }
    return aani;
}

void latausruutu(short askeleet)
{
    if (fasterloading != 0) {
        return;
    }
    for (short n = 0; n < askeleet; n++) {
        // A faint strip up to 151 pixels wide whose left edge walks right
        // about five pixels a step: the overlaps deepen the yellow behind a
        // soft leading edge.
        int s = latausvaihe * 643 / 130;
        int a = s + 3, b = s + 153;
        if (a < 153) {
            a = 153;
        }
        if (b > 646) {
            b = 646;
        }
        if (b >= a) {
            SDL_Surface *kaista = SDL_CreateRGBSurface(SDL_SWSURFACE, b - a + 1, 44, 32, 0x00FF0000, 0x0000FF00,
                                                       0x000000FF, 0xFF000000);
            if (kaista) {
                SDL_FillRect(kaista, nullptr, SDL_MapRGB(kaista->format, 255, 255, 0));
                kaista = optimoi(kaista);
                SDL_SetAlpha(kaista, SDL_SRCALPHA, 10);
                piirrakuva2(kaista, (float)a, 353.0f);
                SDL_FreeSurface(kaista);
            }
            if (ruutu) {
                SDL_Flip(ruutu);
            }
        }
        latausvaihe++;
        // Keep the window responsive; a close request while loading is dropped.
        platform().takeQuitRequests();
    }
}

static void piirralatausruutu(SDL_Surface *kohde, bool taysi)
{
    if (!kohde) {
        return;
    }
    piirtokohta = kohde;
    SDL_FillRect(kohde, nullptr, SDL_MapRGB(kohde->format, 255, 255, 255));
    piirrakuva(lataus, 400, 200);
    piirrakuva(latauspalkki, 400, 375);
    if (taysi) {
        SDL_Rect palkki = {153, 353, 494, 44};
        SDL_FillRect(kohde, &palkki, SDL_MapRGB(kohde->format, 255, 255, 65));
    }
}

void alustalatausruutu()
{
    lataus = lataapng("images/loading.png");
    latauspalkki = lataapng("images/loadingbar.png");
    // The completed picture waits in tempruutu as the splash screen's start.
    piirralatausruutu(tempruutu, true);
    piirralatausruutu(ruutu, false);
    piirtokohta = ruutu;
    if (ruutu) {
        SDL_Flip(ruutu);
    }
}
