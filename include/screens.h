// Menus and screens: the shared screen loop, main and new-game menus, the
// shop, the esc menu, game over and statistics, splash and credits.
#pragma once

#include <SDL.h>

void menu(float alku);      // codes -1 and 0
void newgame(float alku);   // code 1
short kauppa();             // the shop overlay: 1-4 skill, 5 quit, 6 main menu
bool escmenu();             // the esc menu overlay: true = main menu
void gameoverf(bool survivalpeli); // codes 101 and 105
void stats(bool survivalpeli);     // codes 102 and 106
void splashruutu();
void tekijat();             // code 4

// ------------------------------------------------------- the screen loop
//
// Every screen runs its own frame loop over a Ruututila:
//
//     Ruututila r(alku);
//     while (!r.loppu) {
//         ruutualku();                         // clock start, mouse, keys
//         ... advance r.kello, set alphas ...
//         r.valinta = portti ? ruutuhover(alueet, n) : 0;
//         if (portti && ruutuklikkaus(r)) { soitaaani(nappi2); ... }
//         ruutuaanet(r);
//         ... keys, drawing ...
//         if (ruudunloppu(r, fade)) r.loppu = true;  // fps, cursor, fade, flip, events, cap
//     }
//
// The end flag is tested only at the top, so the frame that sets it is
// still drawn and shown.

// Screen-local state of one call of a screen.
struct Ruututila {
    float kello;             // the screen clock in frames
    short valinta = 0;       // item under the pointer this frame; -1 back/continue
    short prewvalinta = 0;   // the same in the previous frame
    bool lahtee = false;     // the closing animation runs
    bool loppu = false;      // leave at the top of the next frame
    explicit Ruututila(float alku = 0) : kello(alku) {}
};

// A hover rectangle: x1 < x <= x2 and y1 < y <= y2.
struct Nappialue {
    short koodi;
    short x1, y1, x2, y2;
};

// The frame's start time, the pointer, its left button and the keys.
void ruutualku();
// The pointer inside x1 < x <= x2, y1 < y <= y2.
bool hiirialueella(int x1, int y1, int x2, int y2);
// The code of the first rectangle holding the pointer, 0 when none does.
short ruutuhover(const Nappialue *alueet, int maara);
// The back button of every submenu, bottom left: -1 when hovered, else 0.
short takaisinhover();
// The left button was let go over an item this frame (the caller applies
// its own input gate).
bool ruutuklikkaus(const Ruututila &r);
// nappi1 for a press over an item (only when painoaani), else nappi1 or
// nappion when the pointer enters an item.
void ruutuaanet(const Ruututila &r, bool painoaani = true);
// A key is held this frame.
bool nappainalhaalla(SDLKey nappain);

// Which picture of a button to draw for item koodi: pressed look while the
// button was held over it in the previous frame, hover look while it is
// hovered, else the normal picture.
SDL_Surface *nappikuva(const Ruututila &r, short koodi, SDL_Surface *normaali,
                       SDL_Surface *hover, SDL_Surface *painettu);
// Menu buttons: a single normal picture and a set of three (hover as
// loaded, hover look, pressed look).
SDL_Surface *valikkonappi(const Ruututila &r, short koodi, SDL_Surface *normaali, SDL_Surface *const kolme[3]);
// Other buttons: a set of three (normal, hover look, pressed look).
SDL_Surface *muunappi(const Ruututila &r, short koodi, SDL_Surface *const kolme[3]);

// Per-surface alpha: the low 8 bits of the given whole value. Absent
// surfaces are passed over.
void asetaalpha(SDL_Surface *pinta, int alpha);

// The FPS figure when it shows on every screen, then the menu cursor.
void piirraruutuosoitin();
// Flip, remember this frame's button and hover, pump the events, cap the
// frame. True when a quit was confirmed in this frame.
bool ruutuflip(Ruututila &r);
// The usual end of a frame: FPS figure, cursor, the fade surface over
// everything (null for none; its alpha is set by the screen), then
// ruutuflip.
bool ruudunloppu(Ruututila &r, SDL_Surface *fade = nullptr);

// Submenu transitions, shared by the new-game menu, settings, credits and
// the mode screens (clock from 0, input once it is past 20).
//
// The main menu's four buttons leaving to the left while kello < 20; the
// button that opened the screen (code 1, 3 or 4) shows its hover picture.
void piirramenunapitpois(float kello, short avaaja);
// The back button at (75, 575) with the image rule; while kello < 20 and
// nousee it rises from below with its normal picture, and while a game is
// starting (code 100, closing) it sinks away.
void piirratakaisin(const Ruututila &r, bool nousee);
// Starting a game from a submenu: code 100, the closing clock from 20 (it
// then falls by 0.25 a frame; the screen ends below 0.25) and the music
// fading out over two seconds.
void aloitapelilahto(Ruututila &r);
// The white over a starting game, rising from 0 at kello 20 to 255 at 0.
int pelilahtoalpha(float kello);
