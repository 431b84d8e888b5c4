// The asset catalogue: every image and sound of the game, loaded once, and
// every rotated, scaled and generated set built from them.
#include "shell.h"

#include "draw.h"
#include "settings.h"

const float vihuminkoko = 30.0f, vihukokokerroin = 10.0f;

// Block 1: generated surfaces
SDL_Surface *reddot, *mustafade, *valkoinenfade;

// Block 2: music and sounds
Mix_Music *pelimusiikki, *menuintromusiikki, *menumusiikki;
Mix_Chunk *ampu, *ampu2, *loppubasso, *gameoverhit, *tick;
Mix_Chunk *splat1, *splat2, *splat3, *splat4;
Mix_Chunk *hit, *hitzap, *levelup, *kauppaaani;
Mix_Chunk *nappi1, *nappi2, *nappion;

// Block 3: images
SDL_Surface *slpash, *tausta, *taustaframe, *taustavasen, *taustaoikea, *taustaala;
SDL_Surface *taustavasen2, *taustaoikea2, *taustaala2, *fpslaatikko;
SDL_Surface *debugnumerot, *numerot, *fontti[4];
SDL_Surface *partikkeli1[3], *partikkeli2[5], *partikkeli3;
SDL_Surface *nappipeliexit1, *nappipeliexit2, *aikasurvival, *aikajakaja, *aikaboss;
SDL_Surface *elamatkuva, *elamakuva;
SDL_Surface *tykkikuva1, *tykkialusta, *tykkitulikuva1[3][2], *panoskuva, *panoscritkuva;
SDL_Surface *pelitahtain, *menutahtain, *crittahtain;
SDL_Surface *efektikuvakeltainen2, *efektikuvapunainen2;
SDL_Surface *vihukuva2[4], *vihukuva2keltainen, *vihukuvamusta, *vihukuva2nopea, *vihukuva7;
SDL_Surface *splatterkuva2[5], *splatterkuva2musta, *splatterkuva2nopea;
SDL_Surface *vihukuollutkuva2[5], *vihukuollutkuva2musta, *vihukuollutkuva2nopea, *vihukuollutkuva7;
SDL_Surface *expnumerot, *expnumerot_red, *exppalkkityhja, *exppalkki[15];
SDL_Surface *levelikuva[6], *levelikuva3, *peruslevelikuva[6];
SDL_Surface *expnumerot2, *expnumerot_100, *expnumerot_400, *expnumerot_1;
SDL_Surface *kauppatausta, *kauppanappi1, *kauppanappi2, *kauppanappi3, *kauppateksti, *kauppakuva;
SDL_Surface *menutausta, *escmenutausta, *escmenuteksti;
SDL_Surface *escmenunappi1, *escmenunappi2, *escmenunappi3, *escmenunappi4;
SDL_Surface *otsikko, *stageplaynext, *stageretry, *stagecompleted;

// Wobbling buttons, group A: [0] normal, [1] [2] wobbles of the highlighted image.
SDL_Surface *nappitakaisin[3], *nappitakaisin2;
SDL_Surface *nappimoreu[3], *nappimoreu2;
SDL_Surface *nappimored[3], *nappimored2;
SDL_Surface *nappipelaa[3], *nappipelaa2;
SDL_Surface *nappiscores[4], *nappiscores2;
SDL_Surface *statscontinue[3], *statscontinue2;
SDL_Surface *tutorialcontinue[3], *tutorialcontinue2;
SDL_Surface *stageyes[3], *stageyes2;
SDL_Surface *stageno[3], *stageno2;
SDL_Surface *stageok[3], *stageok2;
// Group B: the single normal image, [0] highlighted, [1] [2] its wobbles.
SDL_Surface *menunappinew1, *menunappinew2[3];
SDL_Surface *menunappiscores1, *menunappiscores2[3];
SDL_Surface *menunappisettings1, *menunappisettings2[3];
SDL_Surface *menunappicredits1, *menunappicredits2[3];
SDL_Surface *menunappiexit1, *menunappiexit2[3];
SDL_Surface *menunappitutorial1, *menunappitutorial2[3];
SDL_Surface *menunappistages1, *menunappistages2[3];
SDL_Surface *menunappisurvival1, *menunappisurvival2[3];
SDL_Surface *menunappicustommap1, *menunappicustommap2[3];

SDL_Surface *mappinappi0, *mappinappilock, *mappinappiok, *mappinappi[5], *mapnappifade;
SDL_Surface *statsteksti, *statsdash, *statsscore, *statsmasterpiece1, *statsmasterpiece2;
SDL_Surface *gameoverfade, *gameoverteksti, *gameoverrikki;
SDL_Surface *newhstausta, *newhspalkki, *newhsteksti, *newhstype;
SDL_Surface *settingstekstit, *settingspalkki1, *settingspalkki2;
SDL_Surface *settingsboth1, *settingsboth2, *settingscircle1, *settingscircle2;
SDL_Surface *settingsline1, *settingsline2, *settingsoff1, *settingsoff2;
SDL_Surface *settingson1, *settingson2;
SDL_Surface *tutorialnuoli;

// Block 4 onwards: generated and pre-rendered sets
SDL_Surface *tahtain[110];
SDL_Surface *statspalkki[225];
SDL_Surface *levelipalkki[130];
SDL_Surface *tykki[46];
SDL_Surface *tykkituli[3][2][46];
SDL_Surface *panos[46], *panoscrit[46];
SDL_Surface *efektikuvakeltainen[5], *efektikuvapunainen[5];
SDL_Surface *vihukuva[4][5];
SDL_Surface *vihukuvakeltainen[5][10];
SDL_Surface *vihukuvanopea[5];
SDL_Surface *vihukuollutkuva[5][5][10];
SDL_Surface *vihukuollutkuvamusta[10], *vihukuollutkuvanopea[10];
SDL_Surface *splatterkuva[5][5][5][30];
SDL_Surface *splatterkuvamusta[5][30], *splatterkuvanopea[5][30];

void lataakaikki()
{
    // filled in with the catalogue
}
