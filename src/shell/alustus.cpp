// Asset loaders and the loading screen.
#include "shell.h"

#include "draw.h"
#include "settings.h"

#include <SDL_image.h>

SDL_Surface *lataus = nullptr, *latauspalkki = nullptr;
int latausvaihe = 0;

SDL_Surface *lataapng(const char *tiedostonimi)
{
    SDL_Surface *kuva = IMG_Load(tiedostonimi);
    if (!kuva) {
        snprintf(viesti, sizeof viesti, "%s", SDL_GetError());
        naytavirhe(viesti);
        return nullptr;
    }
    return optimoi(kuva);
}

SDL_Surface *lataapngalpha(const char *tiedostonimi)
{
    SDL_Surface *kuva = IMG_Load(tiedostonimi);
    if (!kuva) {
        snprintf(viesti, sizeof viesti, "%s", SDL_GetError());
        naytavirhe(viesti);
        return nullptr;
    }
    return optimoialpha(kuva);
}

SDL_Surface *optimoi(SDL_Surface *kuvapinta)
{
    SDL_Surface *uusi = SDL_DisplayFormat(kuvapinta);
    if (!uusi) {
        return kuvapinta;
    }
    SDL_FreeSurface(kuvapinta);
    return uusi;
}

SDL_Surface *optimoialpha(SDL_Surface *kuvapinta)
{
    SDL_Surface *uusi = SDL_DisplayFormatAlpha(kuvapinta);
    if (!uusi) {
        return kuvapinta;
    }
    SDL_FreeSurface(kuvapinta);
    return uusi;
}

Mix_Music *lataamusiikki(const char *tiedostonimi)
{
    return Mix_LoadMUS(tiedostonimi);
}

Mix_Chunk *lataaaani(const char *tiedostonimi)
{
    return Mix_LoadWAV_RW(SDL_RWFromFile(tiedostonimi, "rb"), 1);
}

void latausruutu(short) {}
void alustalatausruutu() {}
