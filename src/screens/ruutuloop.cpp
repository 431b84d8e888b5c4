// The screen loop that every menu and overlay shares: input, hover and the
// release click, button sounds and pictures, the cursor, fades and the end
// of a frame.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "platform.h"
#include "settings.h"
#include "shell.h"

// Gives screens the pieces of one frame. ruutualku stamps the start time and reads the input, the
// hover functions turn the pointer into a code, and the click, sound and picture functions compare
// that code and the left button with the previous frame. ruutuflip ends the frame by making the
// current values the previous ones, so those comparisons have to come before it. Code 0 means no
// item and -1 the back button.
void ruutualku()
{
    alkuaika = platform().ticks();
    lueinput();
}

// Low edges are exclusive and high ones inclusive: 100 to 200 takes 101 to 200, so neighbours
// sharing an edge never both match.
bool hiirialueella(int x1, int y1, int x2, int y2)
{
    return hiirix > x1 && hiirix <= x2 && hiiriy > y1 && hiiriy <= y2;
}

// Where areas overlap, the earlier entry wins.
short ruutuhover(const Nappialue *alueet, int maara)
{
    for (int n = 0; n < maara; n++) {
        const Nappialue &a = alueet[n];
        if (hiirialueella(a.x1, a.y1, a.x2, a.y2)) {
            return a.koodi;
        }
    }
    return 0;
}

short takaisinhover()
{
    return hiirix <= 149 && hiiriy > 550 ? -1 : 0;
}

// True only in the frame of the release, for the item under the pointer at that moment.
bool ruutuklikkaus(const Ruututila &r)
{
    return r.valinta != 0 && hiiriprewekanappi && !hiiriekanappi;
}

void ruutuaanet(const Ruututila &r, bool painoaani)
{
    if (r.valinta == 0) {
        return;
    }
    if (painoaani && hiiriekanappi && !hiiriprewekanappi) {
        soitaaani(nappi1);
    } else if (r.valinta != r.prewvalinta) {
        // Reached on entering an item; with the button already held it sounds like a press.
        soitaaani(hiiriekanappi ? nappi1 : nappion);
    }
}

bool nappainalhaalla(SDLKey nappain)
{
    return pelaajaninputit && pelaajaninputit[nappain];
}

SDL_Surface *nappikuva(const Ruututila &r, short koodi, SDL_Surface *normaali, SDL_Surface *hover,
                       SDL_Surface *painettu)
{
    if (r.valinta != koodi) {
        return normaali;
    }
    // Follows the previous frame's button, so the pressed picture starts a frame after the press
    // and still shows in the frame of the release.
    return hiiriprewekanappi ? painettu : hover;
}

SDL_Surface *valikkonappi(const Ruututila &r, short koodi, SDL_Surface *normaali, SDL_Surface *const kolme[3])
{
    return nappikuva(r, koodi, normaali, kolme[1], kolme[2]);
}

SDL_Surface *muunappi(const Ruututila &r, short koodi, SDL_Surface *const kolme[3])
{
    return nappikuva(r, koodi, kolme[0], kolme[1], kolme[2]);
}

void asetaalpha(SDL_Surface *pinta, int alpha)
{
    if (pinta) {
        // Only the low byte counts: 256 becomes 0 and -1 becomes 255.
        SDL_SetAlpha(pinta, SDL_SRCALPHA, (Uint8)(alpha & 0xFF));
    }
}

void piirraruutuosoitin()
{
    if (showfpseverywhere == 2) {
        piirraexpluku(fps, 7);
    }
    piirrakuva2(menutahtain, (float)(hiirix - 1), (float)(hiiriy - 1));
}

bool ruutuflip(Ruututila &r)
{
    SDL_Flip(ruutu);
    // Copied any earlier in the frame, both states would be equal and ruutuklikkaus would never
    // see a release.
    hiiriprewekanappi = hiiriekanappi;
    r.prewvalinta = r.valinta;
    bool lopeta = hoidatapahtumat();
    laskefps();
    return lopeta;
}

bool ruudunloppu(Ruututila &r, SDL_Surface *fade)
{
    piirraruutuosoitin();
    if (fade) {
        // Drawn after the cursor, so the fade covers it too.
        piirrakuva2(fade, 0, 0);
    }
    return ruutuflip(r);
}

// ------------------------------------------------------ submenu transitions

void piirramenunapitpois(float kello, short avaaja)
{
    if (kello >= 20) {
        return;
    }
    // Starts at the centre, 400, and is at -170 by clock 19.
    float x = 400 - 30 * kello;
    piirrakuva(avaaja == 1 ? menunappinew2[0] : menunappinew1, x, 175);
    piirrakuva(avaaja == 3 ? menunappisettings2[0] : menunappisettings1, x, 275);
    piirrakuva(avaaja == 4 ? menunappicredits2[0] : menunappicredits1, x, 375);
    piirrakuva(menunappiexit1, x, 475);
}

void piirratakaisin(const Ruututila &r, bool nousee)
{
    if (r.lahtee && menuvalinta == 100) {
        // At clock 20 this is 575, the rest place; as the clock falls to 0 the button sinks to
        // 1375.
        piirrakuva(nappitakaisin[0], 75, 1375 - 40 * r.kello);
    } else if (nousee && r.kello < 20) {
        // Rises from 775 at clock 0 and meets the rest place, 575, at clock 20.
        piirrakuva(nappitakaisin[0], 75, 775 - 10 * r.kello);
    } else {
        piirrakuva(muunappi(r, -1, nappitakaisin), 75, 575);
    }
}

void aloitapelilahto(Ruututila &r)
{
    menuvalinta = 100;
    r.lahtee = true;
    // Both the sinking back button and pelilahtoalpha begin from their rest values at 20.
    r.kello = 20;
    Mix_FadeOutMusic(2000);
}

int pelilahtoalpha(float kello)
{
    // Clock 20 gives 0, 12 gives 102 and 0 gives 255; above 20 the result turns negative, which
    // asetaalpha would wrap.
    return pyorista(255 - 12.75 * kello);
}
