// Application shell: start-up, the screen dispatcher and shut-down, the
// per-frame services, reporting, asset loaders, the loading screen and the
// asset catalogue with every pre-rendered set.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

// ---------------------------------------------------------------- program

extern short menuvalinta;   // screen code of the next screen
extern bool kokonaanpois;   // quit flag
extern SDL_Surface *ruutu;  // the display surface
extern Uint32 valkoinen;    // white in the display format
extern char viesti[100];    // shared message buffer (formatted with bounds)
extern SDL_Surface *tempruutu, *tempruutu2, *tempruutuesc; // 800 x 600 work surfaces
extern SDL_Surface *temptausta;                            // 500 x 550 work surface

// Shared line buffer and the single file stream of the program.
extern char tiedostorivi[128];
extern FILE *tiedosto;

// Input of the current frame, shared by every screen.
extern int hiirix, hiiriy;
extern bool hiiriekanappi, hiiriprewekanappi;
extern Uint8 *pelaajaninputit;

// Writes the text and a line feed to standard output (the log).
void log(const char *teksti);
// Logs " ERROR: " + text and shows the modal "Error" box.
void naytavirhe(const char *teksti);

// Start-up, the loading of everything, splash, dispatcher, shut-down.
int SDL_main(int argc, char *argv[]);
// Start-up steps 1-21 (up to "Game loaded"); returns 0 or an exit status.
int kaynnista();
// One run of the dispatcher until kokonaanpois is set.
void vaihtaja();
// The screens the dispatcher calls; tests put recorders in their place.
struct Ruudut {
    void (*menu)(float);
    void (*newgame)(float);
    void (*asetusruutu)();
    void (*tekijat)();
    void (*staget)();
    void (*survival)();
    void (*custommap)();
    void (*pelilooppi)();
    void (*gameoverf)(bool);
    void (*stats)(bool);
    void (*newhiscore)();
    void (*naytahiscoret)(bool);
    void (*stageloppu)();
};
extern Ruudut ruudut;
// White in the display format and the four work surfaces; needs the video mode.
void luotyopinnat();
// Shut-down steps; returns 0.
int sammuta();

// Samples the mouse, the left button and the key state into the input globals.
void lueinput();

// ---------------------------------------------------------- frame services

extern Uint32 alkuaika, loppuaika;
extern short frame, framerate;
extern int fps;
extern short fpslaskuri;
extern int fpssumma;

bool hoidatapahtumat();
void laskefps();
float laskekulma(float x1, float y1, float x2, float y2);
float laskeetaisyys(float x1, float y1, float x2, float y2);
void soitamusiikki(Mix_Music *musiikki, short kerrat);
void soitaaani(Mix_Chunk *aani);

// ------------------------------------------------- loaders and loading bar

extern SDL_Surface *lataus, *latauspalkki;
extern int latausvaihe; // the bar's step count (static in latausruutu, visible for tests)

SDL_Surface *lataapng(const char *tiedostonimi);
SDL_Surface *lataapngalpha(const char *tiedostonimi);
SDL_Surface *optimoi(SDL_Surface *kuvapinta);
SDL_Surface *optimoialpha(SDL_Surface *kuvapinta);
Mix_Music *lataamusiikki(const char *tiedostonimi);
Mix_Chunk *lataaaani(const char *tiedostonimi);
void latausruutu(short askeleet);
void alustalatausruutu();   // loads and shows the loading screen
void lataakaikki();         // the whole catalogue, in order, with the bar steps

// ------------------------------------------------------- asset catalogue

extern const float vihuminkoko, vihukokokerroin;

// Block 1: generated surfaces
extern SDL_Surface *reddot, *mustafade, *valkoinenfade;

// Block 2: music and sounds
extern Mix_Music *pelimusiikki, *menuintromusiikki, *menumusiikki;
extern Mix_Chunk *ampu, *ampu2, *loppubasso, *gameoverhit, *tick;
extern Mix_Chunk *splat1, *splat2, *splat3, *splat4;
extern Mix_Chunk *hit, *hitzap, *levelup, *kauppaaani;
extern Mix_Chunk *nappi1, *nappi2, *nappion;

// Block 3: images
extern SDL_Surface *slpash, *tausta, *taustaframe, *taustavasen, *taustaoikea, *taustaala;
extern SDL_Surface *taustavasen2, *taustaoikea2, *taustaala2, *fpslaatikko;
extern SDL_Surface *debugnumerot, *numerot, *fontti[4];
extern SDL_Surface *partikkeli1[3], *partikkeli2[5], *partikkeli3;
extern SDL_Surface *nappipeliexit1, *nappipeliexit2, *aikasurvival, *aikajakaja, *aikaboss;
extern SDL_Surface *elamatkuva, *elamakuva;
extern SDL_Surface *tykkikuva1, *tykkialusta, *tykkitulikuva1[3][2], *panoskuva, *panoscritkuva;
extern SDL_Surface *pelitahtain, *menutahtain, *crittahtain;
extern SDL_Surface *efektikuvakeltainen2, *efektikuvapunainen2;
extern SDL_Surface *vihukuva2[4], *vihukuva2keltainen, *vihukuvamusta, *vihukuva2nopea, *vihukuva7;
extern SDL_Surface *splatterkuva2[5], *splatterkuva2musta, *splatterkuva2nopea;
extern SDL_Surface *vihukuollutkuva2[5], *vihukuollutkuva2musta, *vihukuollutkuva2nopea, *vihukuollutkuva7;
extern SDL_Surface *expnumerot, *expnumerot_red, *exppalkkityhja, *exppalkki[15];
extern SDL_Surface *levelikuva[6], *levelikuva3, *peruslevelikuva[6];
extern SDL_Surface *expnumerot2, *expnumerot_100, *expnumerot_400, *expnumerot_1;
extern SDL_Surface *kauppatausta, *kauppanappi1, *kauppanappi2, *kauppanappi3, *kauppateksti, *kauppakuva;
extern SDL_Surface *menutausta, *escmenutausta, *escmenuteksti;
extern SDL_Surface *escmenunappi1, *escmenunappi2, *escmenunappi3, *escmenunappi4;
extern SDL_Surface *otsikko, *stageplaynext, *stageretry, *stagecompleted;

// Wobbling buttons, group A: [0] normal, [1] [2] wobbles of the highlighted image.
extern SDL_Surface *nappitakaisin[3], *nappitakaisin2;
extern SDL_Surface *nappimoreu[3], *nappimoreu2;
extern SDL_Surface *nappimored[3], *nappimored2;
extern SDL_Surface *nappipelaa[3], *nappipelaa2;
extern SDL_Surface *nappiscores[4], *nappiscores2;
extern SDL_Surface *statscontinue[3], *statscontinue2;
extern SDL_Surface *tutorialcontinue[3], *tutorialcontinue2;
extern SDL_Surface *stageyes[3], *stageyes2;
extern SDL_Surface *stageno[3], *stageno2;
extern SDL_Surface *stageok[3], *stageok2;
// Group B: the single normal image, [0] highlighted, [1] [2] its wobbles.
extern SDL_Surface *menunappinew1, *menunappinew2[3];
extern SDL_Surface *menunappiscores1, *menunappiscores2[3];
extern SDL_Surface *menunappisettings1, *menunappisettings2[3];
extern SDL_Surface *menunappicredits1, *menunappicredits2[3];
extern SDL_Surface *menunappiexit1, *menunappiexit2[3];
extern SDL_Surface *menunappitutorial1, *menunappitutorial2[3];
extern SDL_Surface *menunappistages1, *menunappistages2[3];
extern SDL_Surface *menunappisurvival1, *menunappisurvival2[3];
extern SDL_Surface *menunappicustommap1, *menunappicustommap2[3];

extern SDL_Surface *mappinappi0, *mappinappilock, *mappinappiok, *mappinappi[5], *mapnappifade;
extern SDL_Surface *statsteksti, *statsdash, *statsscore, *statsmasterpiece1, *statsmasterpiece2;
extern SDL_Surface *gameoverfade, *gameoverteksti, *gameoverrikki;
extern SDL_Surface *newhstausta, *newhspalkki, *newhsteksti, *newhstype;
extern SDL_Surface *settingstekstit, *settingspalkki1, *settingspalkki2;
extern SDL_Surface *settingsboth1, *settingsboth2, *settingscircle1, *settingscircle2;
extern SDL_Surface *settingsline1, *settingsline2, *settingsoff1, *settingsoff2;
extern SDL_Surface *settingson1, *settingson2;
extern SDL_Surface *tutorialnuoli;

// Block 4 onwards: generated and pre-rendered sets
extern SDL_Surface *tahtain[110];
extern SDL_Surface *statspalkki[225];
extern SDL_Surface *levelipalkki[130];
extern SDL_Surface *tykki[46];
extern SDL_Surface *tykkituli[3][2][46];
extern SDL_Surface *panos[46], *panoscrit[46];
extern SDL_Surface *efektikuvakeltainen[5], *efektikuvapunainen[5];
extern SDL_Surface *vihukuva[4][5];
extern SDL_Surface *vihukuvakeltainen[5][10];
extern SDL_Surface *vihukuvanopea[5];
extern SDL_Surface *vihukuollutkuva[5][5][10];
extern SDL_Surface *vihukuollutkuvamusta[10], *vihukuollutkuvanopea[10];
extern SDL_Surface *splatterkuva[5][5][5][30];
extern SDL_Surface *splatterkuvamusta[5][30], *splatterkuvanopea[5][30];
