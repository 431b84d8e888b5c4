// Main menu and new-game menu.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "shell.h"

namespace {

// Runs the two front menus, each as a loop that moves its clock, reads pointer and keys, draws,
// and ends once r.loppu is set. The answer goes out through the shared menuvalinta, not a return
// value: a click normally stores the button's code there, while 0 means back and -1 quitting. Each
// menu pairs a drawing table with a table of pointer areas, and the two must carry the same codes.
// r.kello times the arrival, gates the input and, once r.lahtee is set, runs backwards for the way
// out.
struct Valikkonappi {
    short koodi;
    // The address of the picture variable, not its value, so each draw uses what the variable
    // holds at that moment, however early the table was built.
    SDL_Surface **normaali;
    SDL_Surface **kolme; // hover as loaded, hover look, pressed look
    float y;
    float viive; // frames before the button starts flying in
};

const Valikkonappi paavalikko[4] = {
    {1, &menunappinew1, menunappinew2, 175, 20},
    {3, &menunappisettings1, menunappisettings2, 275, 30},
    {4, &menunappicredits1, menunappicredits2, 375, 40},
    {5, &menunappiexit1, menunappiexit2, 475, 50},
};

// The areas lie around the drawn centres, 250 to 549 around x 400 and 145 to 204 around y 175, so
// moving a button means changing both tables.
const Nappialue paavalikkoalueet[4] = {
    {1, 250, 145, 549, 204},
    {3, 250, 245, 549, 304},
    {4, 250, 345, 549, 404},
    {5, 250, 445, 549, 504},
};

const Valikkonappi pelivalikko[4] = {
    {100, &menunappitutorial1, menunappitutorial2, 175, 0},
    {10, &menunappistages1, menunappistages2, 275, 0},
    {11, &menunappisurvival1, menunappisurvival2, 375, 0},
    {12, &menunappicustommap1, menunappicustommap2, 475, 0},
};

const Nappialue pelivalikkoalueet[4] = {
    {100, 250, 145, 549, 204},
    {10, 250, 245, 549, 304},
    {11, 250, 345, 549, 404},
    {12, 250, 445, 549, 504},
};

void piirravalikkotausta()
{
    piirrakuva2(menutausta, 0, 0);
    piirrakuva(otsikko, 400, 50);
}

// Exit button or Esc: quit after a 40-frame fade to white with the music.
void aloitalopetus(Ruututila &r)
{
    kokonaanpois = true;
    menuvalinta = -1;
    r.lahtee = true;
    // At 120 the white fade in menu has alpha 0, and 3 a frame brings it to 255. It also lies
    // below the input gate of 135, so no click or key gets in on the way out.
    r.kello = 120;
    Mix_FadeOutMusic(1000);
}

} // namespace

void menu(float alku)
{
    Ruututila r(alku);
    piirtokohta = ruutu; // a lost game leaves its screenshot surface as the target
    // Music that is already playing carries on instead of starting over.
    if (!Mix_PlayingMusic()) {
        soitamusiikki(menumusiikki, -1);
    }
    asetakartta("");

    while (!r.loppu) {
        ruutualku();

        if (r.lahtee) {
            r.kello -= 3;
            if (r.kello < 3) {
                r.loppu = true;
            }
        } else {
            r.kello += 1;
        }
        bool valkoinen = r.kello < 120;
        // One formula serves both ways: 255 at clock 0, 170 at 40, 0 at 120, rising again when the
        // clock runs back.
        asetaalpha(valkoinenfade, valkoinen ? pyorista(255 - 2.125 * r.kello) : 0);

        r.valinta = r.kello > 135 ? ruutuhover(paavalikkoalueet, 4) : 0;
        if (r.kello > 135 && ruutuklikkaus(r)) {
            soitaaani(nappi2);
            if (r.valinta == 5) {
                aloitalopetus(r);
            } else {
                menuvalinta = r.valinta;
                r.loppu = true;
            }
        }
        ruutuaanet(r);

        if (r.kello > 135) {
            if (nappainalhaalla(SDLK_ESCAPE)) {
                soitaaani(nappi2);
                aloitalopetus(r);
            } else if (nappainalhaalla(SDLK_RETURN)) {
                soitaaani(nappi2);
                menuvalinta = 1;
                r.loppu = true;
            }
        }

        piirravalikkotausta();
        for (const Valikkonappi &n : paavalikko) {
            float t = r.kello - n.viive;
            // At t = 80 the curve gives 1527 - 960 = 567, and 567 - 167 = 400, so the change to
            // the resting drawing shows no jump. The last button starts at 50 and lands at 130,
            // before input opens at 135.
            if (r.kello < n.viive + 80 && !r.lahtee) {
                // Flies in from the left, overshoots to about 440 and settles at 400.
                int x = pyorista(-0.15 * t * t + 19.0875 * t);
                piirrakuva(*n.normaali, (float)(x - 167), n.y);
            } else if (r.lahtee && n.koodi == 5) {
                piirrakuva(n.kolme[0], 400, n.y);
            } else {
                piirrakuva(valikkonappi(r, n.koodi, *n.normaali, n.kolme), 400, n.y);
            }
        }

        // ruudunloppu stands first in the condition so that it runs in every frame; during the
        // exit fade its answer is ignored and the fade plays out.
        if (ruudunloppu(r, valkoinen ? valkoinenfade : nullptr) && !r.lahtee) {
            r.loppu = true;
        }
    }
}

void newgame(float alku)
{
    Ruututila r(alku);
    piirtokohta = ruutu;
    asetakartta("");

    while (!r.loppu) {
        ruutualku();

        bool pelialkaa = menuvalinta == 100;
        if (!r.lahtee) {
            r.kello += 1;
        } else {
            // From clock 20 the way back takes 20 frames, and a game start 80.
            r.kello -= pelialkaa ? 0.25f : 1.0f;
            if (r.kello < (pelialkaa ? 0.25f : 1.0f)) {
                r.loppu = true;
            }
        }
        asetaalpha(valkoinenfade, r.kello < 20 ? pelilahtoalpha(r.kello) : 0);

        bool portti = r.kello > 20;
        r.valinta = 0;
        if (portti) {
            r.valinta = ruutuhover(pelivalikkoalueet, 4);
            if (r.valinta == 100) {
                // Pointing at the button already sets the map, so a click finds it set; the Return
                // key below has to set it itself.
                asetakartta("Tutorial");
            }
            if (r.valinta == 0) {
                r.valinta = takaisinhover();
            }
        }

        if (portti && ruutuklikkaus(r)) {
            soitaaani(nappi2);
            if (r.valinta == -1) {
                r.lahtee = true;
                menuvalinta = 0;
                if (r.kello > 20) {
                    r.kello = 20;
                }
            } else if (r.valinta == 100) {
                aloitapelilahto(r);
            } else {
                menuvalinta = r.valinta;
                r.loppu = true;
            }
        }
        ruutuaanet(r);

        if (menuvalinta != 100) {
            if (nappainalhaalla(SDLK_ESCAPE)) {
                // A held Esc comes through here every frame; menuvalinta is 0 after the first, so
                // the click sounds once.
                if (menuvalinta != 0) {
                    soitaaani(nappi2);
                }
                r.lahtee = true;
                menuvalinta = 0;
                // The clock is only lowered, never raised: Esc at clock 12 turns the buttons round
                // at x 640 instead of jumping them to 400 first.
                if (r.kello > 20) {
                    r.kello = 20;
                }
            } else if (nappainalhaalla(SDLK_RETURN) && r.kello > 20) {
                asetakartta("Tutorial");
                soitaaani(nappi2);
                aloitapelilahto(r);
            }
        }

        piirravalikkotausta();
        if (menuvalinta != 100) {
            piirramenunapitpois(r.kello, 1);
            piirratakaisin(r, true);
            for (const Valikkonappi &n : pelivalikko) {
                if (r.kello < 20) {
                    piirrakuva(*n.normaali, 1000 - 30 * r.kello, n.y);
                } else {
                    piirrakuva(valikkonappi(r, n.koodi, *n.normaali, n.kolme), 400, n.y);
                }
            }
        } else {
            piirratakaisin(r, true);
            for (const Valikkonappi &n : pelivalikko) {
                piirrakuva(n.koodi == 100 ? n.kolme[0] : *n.normaali, 400, n.y);
            }
        }

        // The alpha is set during the plain slides too, but the fade is handed over only when a
        // game starts.
        bool valkoinen = r.kello < 20 && menuvalinta == 100;
        if (ruudunloppu(r, valkoinen ? valkoinenfade : nullptr)) {
            r.loppu = true;
        }
    }
}
