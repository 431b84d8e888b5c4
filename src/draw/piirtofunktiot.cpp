// Sprite drawing primitives.
#include "draw.h"

#include <cmath>

SDL_Surface *piirtokohta = nullptr;
Uint32 viivavari = 0;

int pyorista(double arvo)
{
    return (int)(arvo < 0 ? -floor(-arvo + 0.5) : floor(arvo + 0.5));
}

void piirrakuva(SDL_Surface *, float, float) {}
void piirrakuva2(SDL_Surface *, float, float) {}
void piirrakuvataustaan(SDL_Surface *, float, float) {}
void piirraanimoitukuva(SDL_Surface *, float, float, short, short, short) {}
void piirraanimoitukuvataustaan(SDL_Surface *, float, float, short, short, short) {}
void piirraviiva(float, float, float, float) {}
