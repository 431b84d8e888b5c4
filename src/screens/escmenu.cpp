// The esc menu overlay: continue, or leave to the main menu through white.
#include "screens.h"

#include "draw.h"
#include "shell.h"

namespace {

const Nappialue escalueet[2] = {
    {1, 250, 239, 548, 281}, // continue
    {2, 250, 317, 548, 359}, // main menu
};

void menupaavalikkoon(Ruututila &r)
{
    r.lahtee = true;
    r.kello = 40;
    Mix_FadeOutMusic(1000);
}

} // namespace

bool escmenu()
{
    Ruututila r(-1);
    bool lukko = false; // over Esc and Enter: the key that opened the menu must be let go first

    // The caller's last frame is in the draw target: darken it once and put
    // the panel on it.
    asetaalpha(mustafade, 200);
    piirrakuva2(mustafade, 0, 0);
    piirrakuva(escmenutausta, 400, 300);
    piirrakuva(escmenuteksti, 400, 50);
    piirtokohta = ruutu;

    while (!r.loppu) {
        ruutualku();
        bool esc = nappainalhaalla(SDLK_ESCAPE);
        bool enter = nappainalhaalla(SDLK_RETURN);
        if (!lukko && !esc && !enter) {
            lukko = true;
        }

        r.kello -= 1;
        if (r.lahtee && r.kello < 1) {
            r.loppu = true;
        }
        asetaalpha(valkoinenfade, r.kello > -1 ? 255 - pyorista(6.375 * r.kello) : 0);

        bool auki = r.kello < -1;
        if (auki) {
            r.valinta = ruutuhover(escalueet, 2);
        }
        if (auki && ruutuklikkaus(r)) {
            soitaaani(nappi2);
            if (r.valinta == 1) {
                r.loppu = true;
            } else {
                menupaavalikkoon(r);
            }
        }
        ruutuaanet(r, auki);

        if (lukko && r.kello < -1) {
            if (esc) {
                soitaaani(nappi2);
                r.valinta = 1;
                r.loppu = true;
            } else if (enter) {
                soitaaani(nappi2);
                r.valinta = 2;
                menupaavalikkoon(r);
            }
        }

        piirrakuva2(tempruutuesc, 0, 0);
        piirrakuva(r.valinta == 1 ? escmenunappi2 : escmenunappi1, 400, 261);
        piirrakuva(r.valinta == 2 ? escmenunappi4 : escmenunappi3, 400, 339);

        if (ruudunloppu(r, r.kello > -1 ? valkoinenfade : nullptr)) {
            r.loppu = true;
        }
    }

    piirtokohta = ruutu;
    if (r.valinta == 1) {
        return false;
    }
    Mix_HaltMusic();
    return true;
}
