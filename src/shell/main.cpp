// Start-up, the screen dispatcher and shut-down.
#include "shell.h"

#include "draw.h"
#include "game.h"
#include "modes.h"
#include "platform.h"
#include "screens.h"
#include "settings.h"

#include <SDL_gfxPrimitives.h>

#include <cstdlib>
#include <ctime>

short menuvalinta = -1;
bool kokonaanpois = false;
SDL_Surface *ruutu = nullptr;
Uint32 valkoinen = 0;
char viesti[100] = "";
SDL_Surface *tempruutu = nullptr, *tempruutu2 = nullptr, *tempruutuesc = nullptr;
SDL_Surface *temptausta = nullptr;

char tiedostorivi[128] = "";
FILE *tiedosto = nullptr;

int hiirix = 0, hiiriy = 0;
bool hiiriekanappi = false, hiiriprewekanappi = false;
Uint8 *pelaajaninputit = nullptr;

void log(const char *teksti)
{
    printf("%s\n", teksti);
    fflush(stdout);
}

void naytavirhe(const char *teksti)
{
    char rivi[120];
    snprintf(rivi, sizeof rivi, " ERROR: %s", teksti);
    log(rivi);
    platform().messageBox("Error", teksti, false);
}

void lueinput()
{
    bool nappi = false;
    platform().sampleInput(&hiirix, &hiiriy, &nappi, &pelaajaninputit);
    hiiriekanappi = nappi;
}

static SDL_Surface *luotyopinta(int leveys, int korkeus)
{
    SDL_Surface *pinta = SDL_CreateRGBSurface(SDL_SWSURFACE, leveys, korkeus, 32,
                                              0xFF000000, 0x00FF0000, 0x0000FF00, 0);
    return pinta ? optimoi(pinta) : nullptr;
}

void luotyopinnat()
{
    valkoinen = SDL_MapRGB(ruutu->format, 255, 255, 255);
    tempruutu = luotyopinta(800, 600);
    tempruutu2 = luotyopinta(800, 600);
    tempruutuesc = luotyopinta(800, 600);
    temptausta = luotyopinta(500, 550);
}

static void sdlvirhe(const char *muoto)
{
    snprintf(viesti, sizeof viesti, muoto, SDL_GetError());
    naytavirhe(viesti);
}

int kaynnista()
{
    log("Game started");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        sdlvirhe("Couldn't initialize SDL: %s\n");
        return 1;
    }
    atexit(SDL_Quit);

    // The icon is read through a stream like every BMP of the program.
    SDL_Surface *ikoni = SDL_LoadBMP_RW(SDL_RWFromFile("images/icon.bmp", "rb"), 1);
    if (ikoni) {
        SDL_WM_SetIcon(ikoni, nullptr);
        SDL_FreeSurface(ikoni);
    } else {
        sdlvirhe("%s");
    }

    lataafsasetus();

    Uint32 liput = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (fullscreen != 0) {
        liput |= SDL_FULLSCREEN;
    }
    ruutu = SDL_SetVideoMode(800, 600, 32, liput);
    if (!ruutu) {
        sdlvirhe("Couldn't set 800x600x32 video mode: %s\n");
        return 2;
    }
    SDL_WM_SetCaption("Orbitane", "Orbitane");

    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        sdlvirhe("Couldn't initialize SDL_Mixer: %s\n");
        return 1;
    }
    int taajuus = 0, kanavat = 0;
    Uint16 muoto = 0;
    if (!Mix_QuerySpec(&taajuus, &muoto, &kanavat)) {
        sdlvirhe("Mix_QuerySpec: %s\n");
        return 1;
    }
    Mix_AllocateChannels(16);
    log("SDL Initialized");

    SDL_ShowCursor(SDL_DISABLE);
    alkuaika = platform().ticks();
    log("Loading game");
    srand((unsigned)time(nullptr));

    luotyopinnat();

    alustalatausruutu();
    lataaasetukset();
    lataagfxasetukset();
    lataakaikki();
    log("Game loaded");
    return 0;
}

Ruudut ruudut = {menu,       newgame,   asetusruutu, tekijat,       staget,
                 survival,   custommap, pelilooppi,  gameoverf,     stats,
                 newhiscore, naytahiscoret, stageloppu};

void vaihtaja()
{
    while (!kokonaanpois) {
        short paikallinen = 0;
        if (menuvalinta == 0) {
            ruudut.menu(1000);
        } else if (menuvalinta != 1 && menuvalinta != 100) {
            ruudut.menu(0);
        } else {
            paikallinen = 100;
        }
        // Tested in this fixed order: a screen that leaves with a code tested
        // later is entered in the same pass.
        if (menuvalinta == 1) ruudut.newgame((float)paikallinen);
        if (menuvalinta == 3) ruudut.asetusruutu();
        if (menuvalinta == 4) ruudut.tekijat();
        if (menuvalinta == 10) ruudut.staget();
        if (menuvalinta == 11) ruudut.survival();
        if (menuvalinta == 12) ruudut.custommap();
        if (menuvalinta == 100) ruudut.pelilooppi();
        if (menuvalinta == 101) ruudut.gameoverf(true);
        if (menuvalinta == 102) ruudut.stats(true);
        if (menuvalinta == 103) ruudut.newhiscore();
        if (menuvalinta == 104) ruudut.naytahiscoret(true);
        if (menuvalinta == 105) ruudut.gameoverf(false);
        if (menuvalinta == 106) ruudut.stats(false);
        if (menuvalinta == 107) ruudut.stageloppu();
    }
}

int sammuta()
{
    log("\nClosing game");
    if (ruutu) {
        SDL_FillRect(ruutu, nullptr, valkoinen);
        SDL_Flip(ruutu);
    }
    platform().delay(100);
    Mix_CloseAudio();
    SDL_Quit();
    log("Game closed");
    return 0;
}

int SDL_main(int, char *[])
{
    int tila = kaynnista();
    if (tila != 0) {
        return tila;
    }
    splashruutu();
    vaihtaja();
    return sammuta();
}
