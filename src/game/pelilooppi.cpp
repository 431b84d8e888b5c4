// The game loop: the state of one game, its start, its frame and the
// course of a game (opening, pauses and exits, completion and loss).
#include "game.h"

#include "draw.h"
#include "platform.h"
#include "screens.h"
#include "settings.h"
#include "shell.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// Holds the state of one game and runs it from start to end. pelilooppi lets aloitapeli reset
// everything and load the map, then repeats pelinframe until something sets pois. A frame reads
// clocks and input, moves things, resolves hits, updates derived values and draws, and only then
// handles the shop, the pause menu and the exits. Input therefore just leaves requests in flags
// such as meneescmenuun, which are acted on at the end of the frame, and menuvalinta tells the
// caller which screen comes next.
bool pois = false, gameover = false, voitto = false, peliloppu = false;
short peliloppulaskuri = 0;
int pisteet = 0;
short vahinkolevu = 0, tarkkuuslevu = 0, nopeuslevu = 0, hakeutuvuuslevu = 0;
int vahinkoexpa = 0, tarkkuusexpa = 0, nopeusexpa = 0, hakeutuvuusexpa = 0;
short levu = 0;
int expa = 0;
short levurajoitus = 0;
short levuteksti = 0;
int levutekstilaskuri = 1000;
short vahinko = 1;
float tarkkuusarvo = 25.0f;
bool crittarkkuus = false;
float tarkammukset = 0, tarkosumat = 0;
float odotus = 60.0f, odotusmuutos = 60.0f;
short nopeuslaskuri = 10000;
int peliaika = 0;
bool onsurvival = false;
short elamalkm = 0;
bool onelamat = false;
bool ontutorial = false;
short tutoriallaskuri = 0;
int aikalaskuri = -1;
bool menekauppaan = false, meneescmenuun = false;
short valinta = 0, prewvalinta = 0;
Uint8 focus = 0;
int gameoverkohta = 0;
int tarkhiirix = 0, tarkhiiriy = 0, tarkhiiriprewx = 0, tarkhiiriprewy = 0;
float tarkhiirikulma = 0, tarkhiiriprewkulma = 0, tarkhiirietaisyys = 0;
float tarkviivavx = 0, tarkviivavy = 0, tarkviivaox = 0, tarkviivaoy = 0;
short tahtainkoko = 1;
short crittahtainkuva = 0;
float tykkitulilaskuri = 0;
short tykkitulikuva = 0;
float tykkitulisuunta = 0;
float ammuseptarksuunta = 0, ammuseptarkmatka = 0;

const int levuraja[5] = {2000, 6000, 12000, 24000, 50000};
const int peruslevuraja[10] = {3000, 9000, 18000, 30000, 45000, 63000, 84000, 108000, 135000, 0};

Spawneri spawn[spawnmax];
Vihu vihu[vihumax];
Ammus ammus[ammusmax];
Splatter vihusplatter[vihusplattermax];
Splatter vihusplatteremitter[vihusplatteremittermax];
Partikkeli partikkeli[partikkelimax];
Explisays explisays[explisaysmax];

bool escvapaa = true, levunousu = false, levuaani = false, bosskartta = false, debugtappo = false, eivihuja = false;
short loppuehdot = 0;
char aloitusviesti[32] = "";

// When false, pelinframe still runs all the rules but neither draws nor flips the screen.
bool piirrapelia = true;
int pakotettusiemen = -1;
short (*kauppakutsu)() = kauppa;
// Called through a pointer, so another function can stand in for the menu. A true result leaves
// the game.
bool (*escmenukutsu)() = escmenu;

float vihusade(float size)
{
    // The diameter grows evenly with size and is halved here: size 1 gives vihuminkoko / 2, and
    // each further size adds half of vihukokokerroin.
    return ((size - 1) * vihukokokerroin + vihuminkoko) / 2;
}

// ------------------------------------------------------------ the start

static void valitsealoitusviesti()
{
    static const char *const viestit[5] = {
        "This is it!", "Here we go!", "Are you ready?", "Get ready!", "Here they come!",
    };
    const char *valinta_ = "boss";
    // Later choices replace earlier ones: one ordinary start in 50 gets "secret", and the tutorial
    // wins over all the others.
    if (!bosskartta) {
        valinta_ = viestit[rand() % 5];
        if (rand() % 50 == 0) {
            valinta_ = "secret";
        }
    }
    if (ontutorial) {
        valinta_ = "tutorial";
    }
    snprintf(aloitusviesti, sizeof aloitusviesti, "%s", valinta_);
}

bool aloitapeli()
{
    // A seed of 0 or more makes rand() repeat the same sequence; a negative one takes the clock.
    srand(pakotettusiemen >= 0 ? (unsigned)pakotettusiemen : (unsigned)time(nullptr));

    pois = gameover = voitto = false;
    levurajoitus = 0;
    pisteet = 0;
    tarkkuusarvo = 25.0f;
    crittarkkuus = false;
    tarkammukset = tarkosumat = 0;
    odotus = 60.0f;
    nopeuslaskuri = 10000;
    vahinkolevu = tarkkuuslevu = nopeuslevu = hakeutuvuuslevu = 0;
    vahinkoexpa = tarkkuusexpa = nopeusexpa = hakeutuvuusexpa = 0;
    levu = 0;
    expa = 0;
    peliloppu = false;
    peliloppulaskuri = 0;
    bosskartta = debugtappo = levunousu = levuaani = false;
    escvapaa = true;
    // A request left over from the frame that lost the previous game must
    // not open the shop or the menu in this one.
    menekauppaan = meneescmenuun = false;
    // The last game may have ended with piirtokohta still on tempruutuesc, since escmenukaynti
    // does not restore it after a loss.
    piirtokohta = ruutu;

    // Freed before the pointer is overwritten, or each new game would leak a surface.
    if (tausta) {
        SDL_FreeSurface(tausta);
    }
    tausta = lataapng("images/background.png");

    ontutorial = strcmp(nykyinenkartta, "Tutorial") == 0;
    tutoriallaskuri = 0;

    // The slots are emptied before lataakartta runs, so nothing the map puts in them is wiped.
    for (Spawneri &s : spawn) {
        s.tila = 0;
        s.laskuri = 1.0f;
    }
    for (Ammus &a : ammus) {
        a.tila = 0;
    }
    for (Explisays &e : explisays) {
        e.tila = 0;
    }
    for (Vihu &v : vihu) {
        v.tila = 0;
    }
    for (Splatter &s : vihusplatter) {
        s.tila = 0;
    }
    for (Splatter &s : vihusplatteremitter) {
        s.tila = 0;
    }
    for (Partikkeli &p : partikkeli) {
        p.tila = 0;
    }

    // pois is set as well as the result, so the loop would not run even if a caller ignored the
    // false.
    if (!lataakartta()) {
        pois = true;
        return false;
    }
    valitsealoitusviesti();
    // pelinkellot adds one before anything else in the frame, so the first frame counts as 0.
    aikalaskuri = -1;
    return true;
}

// ------------------------------------------------------------ the frame

void pelinkellot()
{
    alkuaika = platform().ticks();
    aikalaskuri++;
    // Runs down in survival too, where aikajaboss ignores it.
    peliaika--;
    if (peliloppu) {
        peliloppulaskuri++;
        // Compared with == so the fade starts once. It takes 2000 milliseconds, while the game
        // goes on to count 240.
        if (peliloppulaskuri == 160) {
            Mix_FadeOutMusic(2000);
        }
        if (peliloppulaskuri == 240) {
            // The closing fade is white: on to the statistics.
            pois = true;
            menuvalinta = 106;
            voitto = true;
        }
    }
    levutekstilaskuri++;
    if (aikalaskuri == 1) {
        tarkkuusarvo = 25.0f;
    }
}

static bool pidossa(SDLKey nappain)
{
    // With no key array yet, every key counts as released.
    return pelaajaninputit && pelaajaninputit[nappain];
}

static void pyydaescmenu(bool aani)
{
    // Lost focus asks again in every frame it lasts, so that caller passes false and stays silent.
    if (aani) {
        soitaaani(nappi2);
    }
    meneescmenuun = true;
    // Switched before this frame is drawn; escmenukaynti switches back to ruutu once the menu has
    // closed.
    piirtokohta = tempruutuesc;
}

void pelinsyote()
{
    lueinput();

    if (mapdebugkeys) {
        // With several keys held the last line wins: q and t together give 2.
        if (pidossa(SDLK_q)) framerate = 200;
        if (pidossa(SDLK_w)) framerate = 25;
        if (pidossa(SDLK_e)) framerate = 18;
        if (pidossa(SDLK_r)) framerate = 10;
        if (pidossa(SDLK_t)) framerate = 2;
        if (pidossa(SDLK_y)) debugtappo = true;
        if (pidossa(SDLK_u)) debugtappo = false;
    }

    // The exit button reacts to the press, not the release.
    valinta = (hiirix > 750 && hiiriy <= 21) ? 1 : 0;
    // The previous button state is saved at the end of pelinframe, so a button held down asks only
    // once.
    if (valinta == 1 && hiiriekanappi && !hiiriprewekanappi) {
        meneescmenuun = true;
        piirtokohta = tempruutuesc;
        soitaaani(nappi2);
    } else if (valinta != prewvalinta && valinta == 1) {
        soitaaani(nappion);
    }

    // The Escape press that closed the menu may still be down. escmenukaynti clears escvapaa, and
    // only a release seen here lets the key open the menu again.
    if (!escvapaa && !pidossa(SDLK_ESCAPE)) {
        escvapaa = true;
    }
    if (pidossa(SDLK_ESCAPE) && escvapaa && !menekauppaan) {
        pyydaescmenu(true);
    }
    if (pidossa(SDLK_p)) {
        pyydaescmenu(true);
    }

    focus = platform().appState();
    if (!(focus & SDL_APPINPUTFOCUS)) {
        pyydaescmenu(false);
    }
}

void aikajaboss()
{
    // Counted afresh each frame: one for time run out here, one for no enemies in lopputesti.
    loppuehdot = 0;
    if (!onsurvival && peliaika <= 0) {
        loppuehdot = 1;
    }
    // The time test above has already run, so a dead boss in slot 0 counts as time run out from
    // the next frame on.
    if (bosskartta && vihu[0].tila == 2) {
        peliaika = 0;
    }
}

void lopputesti()
{
    if (eivihuja) {
        loppuehdot++;
    }
    // Both conditions must hold in the same frame. Survival does not get the first from
    // aikajaboss. Once set, peliloppu stays until the next aloitapeli.
    if (loppuehdot == 2) {
        peliloppu = true;
    }
}

void escmenukaynti()
{
    // After a loss the request is left standing, so the menu cannot cover the end; aloitapeli
    // clears it.
    if (meneescmenuun && !gameover) {
        meneescmenuun = false;
        escvapaa = false;
        if (escmenukutsu()) {
            pois = true;
            menuvalinta = -1;
        }
        piirtokohta = ruutu;
    }
}

void lopetustesti()
{
    if (gameover) {
        pois = true;
        // Runs last in the frame, so this replaces a menuvalinta set earlier in it.
        menuvalinta = onsurvival ? 101 : 105;
    }
    // A confirmed quit wins over the game-over screen.
    if (kokonaanpois) {
        pois = true;
        menuvalinta = -1;
    }
}

void pelinframe()
{
    pelinkellot();           // 1
    pelinsyote();            // 2
    ammu();                  // 3
    tahtaa();                // 4
    pelinlaskurit();         // 5
    liikutaammukset();       // 6
    tahtainkipinat();        // 7
    liikutapartikkelit();    // 8
    // Must come before lopputesti, as it zeroes the count that lopputesti completes.
    aikajaboss();            // 9
    spawnerit();
    liikutavihut();          // 10
    lopputesti();
    liikutasplatterit();     // 11
    liikutaemitterit();      // 12
    liikutaexplisaykset();   // 13
    // Bullets and enemies have both moved by now, so hits are judged on this frame's places.
    ammuksetvihuja();        // 14
    tungos();                // 15
    johdetutarvot();         // 16
    levunnousut();           // 17
    if (piirrapelia) {
        piirrapeli();        // 18
        if (ruutu) {
            SDL_Flip(ruutu); // 19
        }
    }
    tarkhiiriprewx = tarkhiirix; // 20
    tarkhiiriprewy = tarkhiiriy;
    tarkhiiriprewkulma = tarkhiirikulma;
    // Saved before hoidatapahtumat, so a button change it may bring in is still seen as new next
    // frame.
    hiiriprewekanappi = hiiriekanappi;
    prewvalinta = valinta;
    if (hoidatapahtumat()) { // 21
        // pois does not cut the frame short: the steps below still run and may change menuvalinta.
        pois = true;
    }
    laskefps();
    kauppakaynti();          // 22
    soitalevuaani();         // 23
    escmenukaynti();         // 24
    lopetustesti();          // 25
}

void pelilooppi()
{
    if (!aloitapeli()) {
        // Never the same broken map again: back to the main menu.
        menuvalinta = -1;
        return;
    }
    while (!pois) {
        pelinframe();
    }
}
