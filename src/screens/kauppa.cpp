// The shop overlay: after every common level the player gives 1000
// experience to one skill.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "settings.h"
#include "shell.h"

namespace {

// Runs the shop as a loop of its own until the player picks a skill or leaves, and returns the
// outcome as a number: 1 to 4 for a skill, 5 or 6 for the ways out. koostakauppa draws the panel
// and the finished still once, up front, from the levels and experience that taidot points at;
// kauppa then only moves those pictures and redraws the buttons. r.kello drives it all: it counts
// up while the panel arrives, opens the input above 60 and runs back down after a click. The skill
// variables are read here, not changed.
struct Taito {
    short *levu;
    int *expa;
};

const Taito taidot[4] = {
    {&vahinkolevu, &vahinkoexpa},
    {&tarkkuuslevu, &tarkkuusexpa},
    {&nopeuslevu, &nopeusexpa},
    {&hakeutuvuuslevu, &hakeutuvuusexpa},
};

// Negative levels pass this test, so code that picks a picture by level checks the range as well.
bool voinousta(short taso)
{
    return taso != 5 && !(taso == 3 && levurajoitus != 0);
}

SDL_Surface *tasokuva(short taso)
{
    if (levurajoitus != 0 && taso == 3) {
        return levelikuva3;
    }
    return taso >= 0 && taso <= 5 ? levelikuva[taso] : nullptr;
}

// The panel into kauppakuva and the finished still into tempruutu2.
void koostakauppa()
{
    piirtokohta = kauppakuva;
    piirrakuva2(kauppatausta, 0, 0);
    for (int k = 0; k < 4; k++) {
        piirrakuva2(tasokuva(*taidot[k].levu), 165, 7 + 100 * k);
    }
    for (int k = 0; k < 4; k++) {
        short taso = *taidot[k].levu;
        bool tavoite = voinousta(taso) && showexpgoals != 0 && taso >= 0 && taso < 5;
        piirrakuva2(tavoite ? exppalkki[taso] : exppalkkityhja, 75, 62 + 100 * k);
    }
    for (int k = 0; k < 4; k++) {
        piirraexpluku(*taidot[k].expa, (short)(k + 1));
    }
    for (int k = 0; k < 4; k++) {
        short taso = *taidot[k].levu;
        if (voinousta(taso) && taso >= 0) {
            piirrakuva2(levelipalkki[palkkiindeksi(*taidot[k].expa, taso, levuraja, 5)], 75, 62 + 100 * k);
        }
    }

    piirtokohta = tempruutu2;
    piirrakuva2(tempruutu, 0, 0);
    // 200 is the darkness the loop reaches at clock 40, and the panel at y 100 is where its flight
    // ends, so the change to this still at clock 60 shows no jump.
    asetaalpha(mustafade, 200);
    piirrakuva2(mustafade, 0, 0);
    piirrakuva2(kauppakuva, 200, 100);
    piirrakuva(kauppateksti, 400, 50);
    piirtokohta = ruutu;
}

} // namespace

short kauppa()
{
    Ruututila r(0);
    bool esclukko = true;   // set at entry: Esc held into the shop opens the esc menu
    bool escodottaa = false;

    koostakauppa();
    soitaaani(kauppaaani);

    while (!r.loppu) {
        ruutualku();

        if (r.lahtee) {
            // From 60 the way out takes 34 frames: the 33rd leaves 2.25, the 34th 0.5, which is
            // below 1.75 and ends the loop.
            r.kello -= 1.75f;
            if (r.kello < 1.75f) {
                r.loppu = true;
            }
        } else {
            r.kello += 1;
        }
        int musta = r.kello < 40 ? pyorista(5 * r.kello) : 200;
        float t = r.kello - 20;
        // At clock 20 t is 0 and y is 600; at 60 t is 40 and y is 520 - 1020 + 600 = 100, the
        // resting place. Leaving runs the same curve backwards.
        int paneeliy = r.kello < 60 ? pyorista(0.325 * t * t - 25.5 * t) + 600 : 100;

        bool portti = r.kello > 60;
        if (portti) {
            r.valinta = 0;
            for (int k = 0; k < 4; k++) {
                int y1 = 127 + 100 * k;
                if (voinousta(*taidot[k].levu) && hiirialueella(455, y1, 534, y1 + 42)) {
                    r.valinta = (short)(k + 1);
                    break;
                }
            }
        }
        if (portti && ruutuklikkaus(r)) {
            r.lahtee = true;
            // Back at 60 the gate above stays shut, so r.valinta keeps the chosen skill while the
            // panel leaves.
            r.kello = 60;
            soitaaani(nappi2);
        }
        ruutuaanet(r, portti);

        bool esc = nappainalhaalla(SDLK_ESCAPE);
        if (!esc) {
            esclukko = true;
        } else if (esclukko) {
            soitaaani(nappi2);
            escodottaa = true;
            // The rest of this frame is drawn into tempruutuesc, and the menu opens only after
            // ruudunloppu.
            piirtokohta = tempruutuesc;
        }

        if (r.kello < 60) {
            piirrakuva2(tempruutu, 0, 0);
            asetaalpha(mustafade, musta);
            piirrakuva2(mustafade, 0, 0);
        } else {
            piirrakuva2(tempruutu2, 0, 0);
        }
        if (r.kello > 20 && r.kello < 60) {
            piirrakuva2(kauppakuva, 200, (float)paneeliy);
            piirrakuva(kauppateksti, 400, (float)(150 - paneeliy));
        }
        for (int k = 0; k < 4; k++) {
            SDL_Surface *kuva = !voinousta(*taidot[k].levu) ? kauppanappi2
                                : r.valinta == k + 1          ? kauppanappi3
                                                              : kauppanappi1;
            piirrakuva2(kuva, 438, (float)(paneeliy + 10 + 100 * k));
        }

        if (ruudunloppu(r)) {
            r.loppu = true;
            r.valinta = 5;
        }

        if (escodottaa) {
            escodottaa = false;
            // Locked until Esc is seen up, so one long press does not open the menu again.
            esclukko = false;
            if (escmenu()) {
                r.loppu = true;
                r.valinta = 6;
            }
            // Checked last, so a full quit returns 5 even when escmenu has just set 6.
            if (kokonaanpois) {
                r.loppu = true;
                r.valinta = 5;
            }
        }
    }
    piirtokohta = ruutu;
    return r.valinta;
}
