// Drawing and text: sprite primitives onto the current drawing target and
// the bitmap-font text and number renderers.
#pragma once

#include <SDL.h>

#include "shell.h"

extern SDL_Surface *piirtokohta; // the current drawing target
extern Uint32 viivavari;         // sight line colour, mapped on every line

// Nearest integer, halves away from zero, as every position is rounded.
int pyorista(double arvo);
// The same as a rectangle coordinate, held to the 16-bit range so that a
// far-away point stays far away instead of wrapping onto the screen.
Sint16 koordinaatti(double arvo);

void piirrakuva(SDL_Surface *kuvapinta, float x, float y);
void piirrakuva2(SDL_Surface *kuvapinta, float x, float y);
void piirrakuvataustaan(SDL_Surface *kuvapinta, float x, float y);
void piirraanimoitukuva(SDL_Surface *kuvapinta, float x, float y, short leveys, short korkeus, short kuvanumero);
void piirraanimoitukuvataustaan(SDL_Surface *kuvapinta, float x, float y, short leveys, short korkeus, short kuvanumero);
void piirraviiva(float x1, float y1, float x2, float y2);

// Glyph cell sizes of the four font sizes.
extern const short fonttileveys[4], fonttikorkeus[4];
// Column and row of a byte's glyph on the font sheet.
void fonttisolu(unsigned char merkki, int *sarake, int *rivi);

void piirrateksti(const char *teksti, float x, float y, short koko, short tasaus);
void piirraluku(int arvo, float x, float y, bool vasemmalle);
void piirraexpluku(int arvo, short paikka);
void piirraexplisays(float arvo, float x, float y);
void piirrafloatluku(float arvo, short x, short y);
