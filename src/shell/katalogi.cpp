// The asset catalogue: every image and sound of the game, loaded once, and
// every rotated, scaled and generated set built from them.
#include "shell.h"

#include "draw.h"
#include "game.h"
#include "settings.h"

#include <SDL_rotozoom.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

// Loads the pictures, music and sounds into global pointers and derives from them the scaled,
// turned and generated sets that are kept in memory. lataakaikki runs the blocks in order:
// generated surfaces, sounds and images first, because the later blocks read them as sources. The
// splatter sets are shared out between a second thread and the calling one through an atomic job
// counter. A source that failed to load stays null and its derived slots become null too, so
// loading carries on. When both threads are done, vapautukset frees the sources that are no longer
// needed.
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
// fontti[0] is the sheet as loaded; [1] to [3] are scaled copies of it made in kuvat.
SDL_Surface *debugnumerot, *numerot, *fontti[4];
SDL_Surface *partikkeli1[3], *partikkeli2[5], *partikkeli3;
SDL_Surface *nappipeliexit1, *nappipeliexit2, *aikasurvival, *aikajakaja, *aikaboss;
SDL_Surface *elamatkuva, *elamakuva;
SDL_Surface *tykkikuva1, *tykkialusta, *tykkitulikuva1[3][2], *panoskuva, *panoscritkuva;
SDL_Surface *pelitahtain, *menutahtain, *crittahtain;
SDL_Surface *efektikuvakeltainen2, *efektikuvapunainen2;
// The indexes of vihukuva2 do not match those of the splatter and dead-enemy arrays: index 3 here
// is enemy7, while there index 3 belongs to picture 4 and index 4 to picture 7. The enemy4 picture
// has its own variable, as it needs turned copies.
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
// Indexed by flame picture, then 0 for as loaded or 1 for mirrored, then the angle step that tykki
// also uses.
SDL_Surface *tykkituli[3][2][46];
SDL_Surface *panos[46], *panoscrit[46];
SDL_Surface *efektikuvakeltainen[5], *efektikuvapunainen[5];
// Type, then size index 0 to 4; these are not turned, unlike vihukuvakeltainen, whose second index
// is the turn.
SDL_Surface *vihukuva[4][5];
SDL_Surface *vihukuvakeltainen[5][10];
SDL_Surface *vihukuvanopea[5];
SDL_Surface *vihukuollutkuva[5][5][10];
SDL_Surface *vihukuollutkuvamusta[10], *vihukuollutkuvanopea[10];
// Type, size, shape and turn: 5 * 5 * 5 * 30 = 3750 surfaces, which is why this set dominates the
// loading work. teeroiske fills one row of 30 at a time.
SDL_Surface *splatterkuva[5][5][5][30];
SDL_Surface *splatterkuvamusta[5][30], *splatterkuvanopea[5][30];

// ------------------------------------------------------------------ helpers

// Enemy size index s as a zoom: 0.3, 0.4, 0.5, 0.6 or 0.7.
static float kokokerroin(int s) { return vihuminkoko / 100 + s * vihukokokerroin / 100; }

// Rotated and zoomed copies; an empty source gives an empty result.
static SDL_Surface *kierra(SDL_Surface *lahde, double kulma, double zoom)
{
    // The result is a new surface and the source is left alone, so the caller still owns and frees
    // what it passed in.
    return lahde ? rotozoomSurface(lahde, kulma, zoom, SMOOTHING_ON) : nullptr;
}

static SDL_Surface *skaalaa(SDL_Surface *lahde, double leveys, double korkeus, int pehmennys = SMOOTHING_ON)
{
    // leveys and korkeus are factors, not pixel sizes, and a negative one mirrors the picture.
    // Like kierra, this returns a new surface.
    return lahde ? zoomSurface(lahde, leveys, korkeus, pehmennys) : nullptr;
}

static void vapauta(SDL_Surface *&kuva)
{
    // The pointer is taken by reference and cleared, so a second call on the same variable does
    // nothing and a later null check sees that the picture is gone.
    if (kuva) {
        SDL_FreeSurface(kuva);
        kuva = nullptr;
    }
}

// Choose between these two by the picture: o converts to the plain display format, which has no
// per-pixel alpha, while a keeps the alpha channel. A picture with soft edges needs a.
static SDL_Surface *o(const char *tiedostonimi) { return lataapng(tiedostonimi); }
static SDL_Surface *a(const char *tiedostonimi) { return lataapngalpha(tiedostonimi); }

static SDL_Surface *uusipinta(int leveys, int korkeus, bool alfa, Uint32 liput = SDL_SWSURFACE)
{
    // The masks fix the layout as 0xAARRGGBB, the form in which tahtaimet writes whole pixels.
    // With all masks zero SDL picks its default colour layout, without alpha.
    if (alfa) {
        return SDL_CreateRGBSurface(liput, leveys, korkeus, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    }
    return SDL_CreateRGBSurface(liput, leveys, korkeus, 32, 0, 0, 0, 0);
}

static void tayta(SDL_Surface *pinta, int x, int y, int leveys, int korkeus, Uint8 r, Uint8 g, Uint8 b)
{
    // pinta must not be null, since its format is read below; the callers test it first. A
    // rectangle reaching past the surface is clipped by SDL.
    SDL_Rect alue;
    alue.x = (Sint16)x;
    alue.y = (Sint16)y;
    alue.w = (Uint16)leveys;
    alue.h = (Uint16)korkeus;
    SDL_FillRect(pinta, &alue, SDL_MapRGB(pinta->format, r, g, b));
}

// The two wobble variants of a highlighted button: tilted 1 to 3 degrees
// either way, one larger and one smaller. The draws are made even when the
// image is missing, so the rest of the run sees the same random sequence.
static void heiluvat(SDL_Surface *korostettu, SDL_Surface *&isompi, SDL_Surface *&pienempi)
{
    for (int v = 0; v < 2; v++) {
        // r runs from 0 to 10, so the tilt goes from 1.0 to 3.0 degrees in steps of 0.2: r = 7
        // gives 2.4. Each variant takes two draws, first size and then sign, so a button uses
        // four; changing that number or order shifts every later random value of the run.
        int r = rand() % 11;
        double kulma = 1 + r / 5.0;
        if (rand() % 2 != 0) {
            kulma = -kulma;
        }
        (v == 0 ? isompi : pienempi) = kierra(korostettu, kulma, v == 0 ? 1.1 : 0.9);
    }
}

// Group A: [0] normal, the highlighted image apart, [1] and [2] its wobbles.
static void nappia(SDL_Surface **nappi, SDL_Surface *&korostettu, const char *normaali, const char *korostus,
                   const char *kolmas = nullptr)
{
    korostettu = a(korostus);
    nappi[0] = a(normaali);
    // Slot 3 is written only when a third picture is named, so that caller's array must have four
    // elements, as nappiscores does. The other group A arrays have three.
    if (kolmas) {
        nappi[3] = a(kolmas);
    }
    heiluvat(korostettu, nappi[1], nappi[2]);
}

// Group B: the normal image apart, [0] highlighted, [1] and [2] its wobbles.
static void nappib(SDL_Surface *&normaali, SDL_Surface **nappi, const char *normaalikuva, const char *korostus)
{
    normaali = a(normaalikuva);
    nappi[0] = a(korostus);
    // Here the highlighted image is itself slot 0 and stays in use, whereas in group A it has a
    // variable of its own that can be freed once the wobbles exist.
    heiluvat(nappi[0], nappi[1], nappi[2]);
}

// Some 150 MB of small surfaces are made and first touched here. With the
// heap grown in one large step and backed by large pages, that costs one
// page fault per 2 MB instead of one per 4 KB, which roughly halves the
// loading time. Anything that fails here only leaves the default behaviour.
static void suurethakusivut(bool paalle)
{
#if defined(__linux__) && defined(__GLIBC__)
    // The way back, taken after loading: the heap again grows and shrinks in 128 KB steps, and
    // malloc_trim hands the unused part of the large reserve back to the system. Without it the
    // spare memory would stay with the process.
    if (!paalle) {
        mallopt(M_TOP_PAD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        return;
    }
    const uintptr_t suuri = 2 << 20;
    // These limits have to be set before the malloc below, since that call is what makes the heap
    // grow by the new pad. An 800 by 600 surface at 4 bytes a pixel is 1.92 MB, well under the 32
    // MB threshold, so it comes from the heap too.
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // surfaces stay in the heap
    mallopt(M_ARENA_MAX, 1);             // also those of the splatter worker
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 256 << 20);
    // Asking for more than all the free space in the heap grows it by the
    // pad (it stays below the mmap threshold).
    char *alku = (char *)sbrk(0);
    void *volatile kasvu = malloc(mallinfo2().fordblks + (1 << 20)); // volatile: kept by the compiler
    // Freed at once: only the growth is wanted. The block returns to the heap, and the 512 MB trim
    // threshold keeps the enlarged top from being given back straight away.
    free(kasvu);
    char *loppu = (char *)sbrk(0);
    // Rounds the old heap end up to the next 2 MB boundary, as a large page must start on one:
    // 0x1234000 becomes 0x1400000. This also meets the page alignment that madvise demands.
    uintptr_t a = ((uintptr_t)alku + suuri - 1) & ~(suuri - 1);
    // sbrk reports failure as -1. The advice is given only when more than one whole large page was
    // gained, so a heap that did not grow is left as it is.
    if (alku != (char *)-1 && (uintptr_t)loppu > a + suuri) {
        madvise((void *)a, (uintptr_t)loppu - a, MADV_HUGEPAGE);
    }
#else
    (void)paalle;
#endif
}

// ------------------------------------------------------------------ blocks

static void generoidut()
{
    reddot = uusipinta(1, 1, false);
    // The colour comes from the graphic settings, so they must be read before lataakaikki runs.
    // lataagfxasetukset brings the components into 0 to 255, which lets the casts keep their
    // value. tahtaimet later uses this one pixel as its brush.
    if (reddot) {
        SDL_FillRect(reddot, nullptr,
                     SDL_MapRGB(reddot->format, (Uint8)gfxpistevari[0], (Uint8)gfxpistevari[1],
                                (Uint8)gfxpistevari[2]));
    }
    SDL_Surface *musta = uusipinta(800, 600, true, SDL_SWSURFACE | SDL_SRCALPHA);
    if (musta) {
        SDL_FillRect(musta, nullptr, SDL_MapRGB(musta->format, 0, 0, 0));
    }
    // optimoi takes over the surface it is given: on success the old one is freed and only the
    // returned pointer is valid. Null passes through, so a failed creation needs no branch of its
    // own.
    mustafade = optimoi(musta);
    SDL_Surface *valkea = uusipinta(800, 600, true, SDL_SWSURFACE | SDL_SRCALPHA);
    if (valkea) {
        SDL_FillRect(valkea, nullptr, SDL_MapRGB(valkea->format, 255, 255, 255));
    }
    valkoinenfade = optimoi(valkea);
}

static void aanet()
{
    // The audio device must be open by now, because the mixer converts each effect to the output
    // format while loading it. A file that fails is reported by its loader and leaves a null
    // pointer, and the next one is tried.
    pelimusiikki = lataamusiikki("sounds/Delight Progression.mp3");
    menuintromusiikki = lataamusiikki("sounds/menu intro.mp3");
    menumusiikki = lataamusiikki("sounds/menu.mp3");
    ampu = lataaaani("sounds/soundeffects/shot.wav");
    ampu2 = lataaaani("sounds/soundeffects/shot2.wav");
    loppubasso = lataaaani("sounds/soundeffects/bass.wav");
    gameoverhit = lataaaani("sounds/soundeffects/gameover.wav");
    tick = lataaaani("sounds/soundeffects/tick.wav");
    splat1 = lataaaani("sounds/soundeffects/splat1.wav");
    splat2 = lataaaani("sounds/soundeffects/splat2.wav");
    splat3 = lataaaani("sounds/soundeffects/splat3.wav");
    splat4 = lataaaani("sounds/soundeffects/splat4.wav");
    hit = lataaaani("sounds/soundeffects/hit.wav");
    hitzap = lataaaani("sounds/soundeffects/hitzap.wav");
    levelup = lataaaani("sounds/soundeffects/levelup.wav");
    kauppaaani = lataaaani("sounds/soundeffects/shop.wav");
    nappi1 = lataaaani("sounds/soundeffects/button1.wav");
    nappi2 = lataaaani("sounds/soundeffects/button2.wav");
    nappion = lataaaani("sounds/soundeffects/buttonon.wav");
}

static void kuvat()
{
    // Screen furniture
    slpash = o("images/mouse-only_game.png");
    tausta = o("images/background.png");
    taustaframe = a("images/background_frame.png");
    taustavasen = o("images/background_left.png");
    taustaoikea = o("images/background_right.png");
    taustaala = o("images/background_bottom.png");
    taustavasen2 = a("images/background_left2.png");
    taustaoikea2 = a("images/background_right2.png");
    taustaala2 = a("images/background_bottom2.png");
    fpslaatikko = o("images/fps.png");

    // Digits and font
    debugnumerot = o("images/debugnumbers.png");
    if (debugnumerot) {
        // This sheet was loaded without per-pixel alpha, so its white background is made
        // see-through with a colour key. The check above is needed because SDL_MapRGB reads the
        // format through the pointer.
        SDL_SetColorKey(debugnumerot, SDL_SRCCOLORKEY, SDL_MapRGB(debugnumerot->format, 255, 255, 255));
    }
    numerot = a("images/commonnumbers.png");
    fontti[0] = a("images/font.png");
    // 19/29 by 31/48, 7/29 by 12/48 and 10/29 by 17/48: the glyph cells
    // land on the smaller grids.
    fontti[1] = skaalaa(fontti[0], 0.6551724138, 0.6458333333);
    fontti[2] = skaalaa(fontti[0], 0.2413793103, 0.25);
    fontti[3] = skaalaa(fontti[0], 0.3448275862, 0.3541666667);

    // Particles
    partikkeli1[0] = a("images/particle1.png");
    partikkeli1[1] = skaalaa(partikkeli1[0], 0.8, 0.8);
    partikkeli1[2] = skaalaa(partikkeli1[0], 0.4, 0.4);
    partikkeli2[0] = a("images/particle2.png");
    for (int k = 1; k <= 4; k++) {
        // Each step loses a fifth of the original size, from 0.8 at k = 1 down to 0.2 at k = 4.
        // All are scaled from the first picture, so smoothing losses do not add up.
        partikkeli2[k] = skaalaa(partikkeli2[0], 1 - 0.2 * k, 1 - 0.2 * k);
    }
    partikkeli3 = a("images/particle3.png");

    // Game display
    nappipeliexit1 = a("images/game_exit1.png");
    nappipeliexit2 = a("images/game_exit2.png");
    aikasurvival = a("images/time_survival.png");
    aikajakaja = a("images/time_separator.png");
    aikaboss = a("images/time_boss.png");
    elamatkuva = a("images/lives.png");
    elamakuva = o("images/life.png");

    // Cannon and shots
    tykkikuva1 = a("images/cannon.png");
    tykkialusta = a("images/cannonbase.png");
    // Only the [0] side is loaded; tykit makes the mirrored [1] side from it.
    tykkitulikuva1[0][0] = a("images/flame1.png");
    tykkitulikuva1[1][0] = a("images/flame2.png");
    tykkitulikuva1[2][0] = a("images/flame3.png");
    panoskuva = a("images/bullet.png");
    panoscritkuva = a("images/bulletcrit.png");

    // Cursors and effects
    pelitahtain = a("images/gamecursor.png");
    menutahtain = a("images/menucursor.png");
    crittahtain = a("images/critcrosshair.png");
    efektikuvakeltainen2 = a("images/yelloweffect.png");
    efektikuvapunainen2 = a("images/redeffect.png");

    // Enemies
    vihukuva2[0] = a("images/enemy1.png");
    vihukuva2[1] = a("images/enemy2.png");
    vihukuva2[2] = a("images/enemy3.png");
    vihukuva2[3] = a("images/enemy7.png");
    vihukuva2keltainen = a("images/enemy4.png");
    vihukuvamusta = a("images/enemy5.png");
    vihukuva2nopea = a("images/enemy6.png");
    vihukuva7 = a("images/enemy8.png");

    // Splatters
    splatterkuva2[0] = a("images/enemysplatter1.png");
    // Files 5 and 6 are left out of the numbering because they have variables of their own below,
    // so index 4 is picture 7. vihukuollutkuva2 follows the same order, which lets both share the
    // type index.
    splatterkuva2[1] = a("images/enemysplatter2.png");
    splatterkuva2[2] = a("images/enemysplatter3.png");
    splatterkuva2[3] = a("images/enemysplatter4.png");
    splatterkuva2[4] = a("images/enemysplatter7.png");
    splatterkuva2musta = a("images/enemysplatter5.png");
    splatterkuva2nopea = a("images/enemysplatter6.png");

    // Dead enemies
    vihukuollutkuva2[0] = a("images/deadenemy1.png");
    vihukuollutkuva2[1] = a("images/deadenemy2.png");
    vihukuollutkuva2[2] = a("images/deadenemy3.png");
    vihukuollutkuva2[3] = a("images/deadenemy4.png");
    vihukuollutkuva2[4] = a("images/deadenemy7.png");
    vihukuollutkuva2musta = a("images/deadenemy5.png");
    vihukuollutkuva2nopea = a("images/deadenemy6.png");
    vihukuollutkuva7 = a("images/deadenemy8.png");

    // Experience display; the bars get their goal labels printed on.
    expnumerot = o("images/expnumbers.png");
    expnumerot_red = o("images/expnumbers_red.png");
    exppalkkityhja = o("images/expbar_empty.png");
    for (int k = 0; k < 14; k++) {
        // The same file is loaded 14 times on purpose of having separate surfaces: each bar is
        // drawn on, and a shared one would collect all the labels.
        exppalkki[k] = o("images/expbar.png");
    }
    exppalkki[14] = o("images/expbar_empty.png");
    // The 5 and 9 calls pass the codes 20 to 24 and 25 to 33, 14 in all, the same as the number of
    // bars loaded from expbar.png. They come after the loads because they print on the bars.
    for (int k = 0; k < 5; k++) {
        piirraexpluku(levuraja[k], (short)(20 + k));
    }
    for (int k = 0; k < 9; k++) {
        piirraexpluku(peruslevuraja[k], (short)(25 + k));
    }

    // Level pictures
    levelikuva[0] = o("images/level0.png");
    levelikuva[1] = o("images/level1.png");
    levelikuva[2] = o("images/level2.png");
    levelikuva[3] = o("images/level3.png");
    levelikuva[4] = o("images/level4_2.png");
    levelikuva[5] = o("images/level5_2.png");
    levelikuva3 = o("images/level3_2.png");
    char nimi[64];
    for (int k = 0; k < 6; k++) {
        // Gives level4.png to level9.png. levelikuva[4] and [5] above use the separate _2
        // pictures, so the two arrays do not share images.
        snprintf(nimi, sizeof nimi, "images/level%i.png", k + 4);
        peruslevelikuva[k] = o(nimi);
    }

    // Experience figures
    expnumerot2 = a("images/expnumbers2.png");
    expnumerot_100 = a("images/expnumber_100.png");
    expnumerot_400 = a("images/expnumber_400.png");
    expnumerot_1 = a("images/expnumber_1.png");

    // Shop
    kauppatausta = o("images/shop_background.png");
    kauppanappi1 = a("images/buy1.png");
    kauppanappi2 = a("images/buy2.png");
    kauppanappi3 = a("images/buy3.png");
    kauppateksti = a("images/1000freexp.png");
    // No file stands behind this one: it is an empty 400 by 400 surface in display format.
    kauppakuva = optimoi(uusipinta(400, 400, false));

    // Menus
    menutausta = o("images/menu_background.png");
    escmenutausta = o("images/esc_background.png");
    escmenuteksti = a("images/exit.png");
    escmenunappi1 = a("images/esc_button_continue1.png");
    escmenunappi2 = a("images/esc_button_continue2.png");
    escmenunappi3 = a("images/esc_button_menu1.png");
    escmenunappi4 = a("images/esc_button_menu2.png");
    otsikko = a("images/menu_logo.png");
    stageplaynext = a("images/playnextstage.png");
    stageretry = a("images/retry.png");
    stagecompleted = a("images/completed.png");

    // Wobbling buttons
    nappia(nappitakaisin, nappitakaisin2, "images/button_back1.png", "images/button_back2.png");
    nappia(nappimoreu, nappimoreu2, "images/button_moreu.png", "images/button_moreu2.png");
    nappia(nappimored, nappimored2, "images/button_mored.png", "images/button_mored2.png");
    nappia(nappipelaa, nappipelaa2, "images/button_play1.png", "images/button_play2.png");
    nappia(nappiscores, nappiscores2, "images/button_hiscores1.png", "images/button_hiscores2.png",
           "images/button_hiscores3.png");
    nappia(statscontinue, statscontinue2, "images/stats_continue1.png", "images/stats_continue2.png");
    nappia(tutorialcontinue, tutorialcontinue2, "images/tutorial_continue1.png", "images/tutorial_continue2.png");
    nappia(stageyes, stageyes2, "images/button_yes1.png", "images/button_yes2.png");
    nappia(stageno, stageno2, "images/button_no1.png", "images/button_no2.png");
    nappia(stageok, stageok2, "images/button_ok1.png", "images/button_ok2.png");
    nappib(menunappinew1, menunappinew2, "images/menu_button_new1.png", "images/menu_button_new2.png");
    nappib(menunappiscores1, menunappiscores2, "images/menu_button_scores1.png", "images/menu_button_scores2.png");
    nappib(menunappisettings1, menunappisettings2, "images/menu_button_settings1.png",
           "images/menu_button_settings2.png");
    nappib(menunappicredits1, menunappicredits2, "images/menu_button_credits1.png",
           "images/menu_button_credits2.png");
    nappib(menunappiexit1, menunappiexit2, "images/menu_button_exit1.png", "images/menu_button_exit2.png");
    nappib(menunappitutorial1, menunappitutorial2, "images/menu_button_tutorial1.png",
           "images/menu_button_tutorial2.png");
    nappib(menunappistages1, menunappistages2, "images/menu_button_stages1.png", "images/menu_button_stages2.png");
    nappib(menunappisurvival1, menunappisurvival2, "images/menu_button_survival1.png",
           "images/menu_button_survival2.png");
    nappib(menunappicustommap1, menunappicustommap2, "images/menu_button_custom1.png",
           "images/menu_button_custom2.png");

    // Map buttons
    mappinappi0 = a("images/button_map0.png");
    mappinappilock = o("images/button_maplock.png");
    mappinappiok = a("images/ok.png");
    for (int k = 0; k < 5; k++) {
        snprintf(nimi, sizeof nimi, "images/button_map%i.png", k + 1);
        // The array starts at 0 and the files at 1, so mappinappi[0] holds button_map1.png;
        // button_map0.png is the separate mappinappi0.
        mappinappi[k] = o(nimi);
    }
    mapnappifade = a("images/buttonmapfade.png");

    // Statistics
    statsteksti = a("images/stats.png");
    statsdash = a("images/stats_dash.png");
    statsscore = a("images/stats_score.png");
    statsmasterpiece1 = a("images/stats_masterpiece1.png");
    statsmasterpiece2 = a("images/stats_masterpiece2.png");

    // Game over: a black sheet with a see-through hole where the circle
    // picture is white.
    SDL_Surface *levy = uusipinta(1300, 600, false);
    SDL_Surface *ympyra = o("images/circle.png");
    if (levy) {
        SDL_FillRect(levy, nullptr, SDL_MapRGB(levy->format, 0, 0, 0));
        // piirrakuva draws onto whatever piirtokohta points to, so the target is switched to the
        // sheet and put back to ruutu right after. Left switched, later drawing would land on the
        // sheet instead of the screen.
        piirtokohta = levy;
        piirrakuva(ympyra, 650, 540);
        piirtokohta = ruutu;
    }
    vapauta(ympyra);
    // The circle is already part of the sheet and has been freed. levy passes to optimoi and must
    // not be used after this line.
    gameoverfade = optimoi(levy);
    if (gameoverfade) {
        // White is mapped in the format of the converted surface, so the key is set after optimoi
        // and not on levy.
        SDL_SetColorKey(gameoverfade, SDL_SRCCOLORKEY, SDL_MapRGB(gameoverfade->format, 255, 255, 255));
    }
    gameoverteksti = a("images/game_over.png");
    gameoverrikki = a("images/background_broken.png");

    // New hiscore: the entry screen's whole background in one picture.
    newhstausta = o("images/esc_background.png");
    newhspalkki = o("images/newhiscorebar.png");
    newhsteksti = a("images/newhiscore.png");
    newhstype = a("images/newhiscoretype.png");
    if (newhstausta) {
        // The text and the bar are drawn into the background here, which is what allows
        // vapautukset to free both of them later.
        piirtokohta = newhstausta;
        piirrakuva(newhsteksti, 200, 35);
        piirrakuva2(newhspalkki, 50, 75);
        piirtokohta = ruutu;
    }

    // Settings
    settingstekstit = a("images/settings.png");
    settingspalkki1 = a("images/settingsbar.png");
    settingspalkki2 = a("images/settingsbar2.png");
    settingsboth1 = a("images/settings_both1.png");
    settingsboth2 = a("images/settings_both2.png");
    settingscircle1 = a("images/settings_circle1.png");
    settingscircle2 = a("images/settings_circle2.png");
    settingsline1 = a("images/settings_line1.png");
    settingsline2 = a("images/settings_line2.png");
    settingsoff1 = a("images/settings_off1.png");
    settingsoff2 = a("images/settings_off2.png");
    settingson1 = a("images/settings_on1.png");
    settingson2 = a("images/settings_on2.png");

    tutorialnuoli = a("images/tutorialarrow.png");
}

// The aiming circles: thin rings of radius 1.5 i in the point colour, solid
// on the radius and fading inward. Each painted pixel is the result of
// blitting reddot at a per-surface alpha onto a transparent pixel; the
// library's result for each alpha is taken once from a probe pixel.
static void tahtaimet()
{
    SDL_Surface *koe = uusipinta(1, 1, true);
    // Cache of finished pixel values by alpha. The rings share at most 127 different alphas, 129
    // to 255, so the probe blit runs once for each and not once per painted pixel.
    Uint32 vari[256];
    bool laskettu[256] = {};
    float kertyma = 0;
    for (int i = 0; i < 110; i++) {
        float c = 1.5f * (float)i;
        // The diameter is 3 i, and the 4 extra pixels leave a margin around a centre at c + 2. For
        // i = 10 the radius is 15, the surface 34 by 34 and the centre (17, 17).
        int s = 3 * i + 4;
        SDL_Surface *ympyra = uusipinta(s, s, true);
        if (ympyra && (!SDL_MUSTLOCK(ympyra) || SDL_LockSurface(ympyra) == 0)) {
            // Clears to fully transparent black; pixels skipped below keep this value.
            SDL_FillRect(ympyra, nullptr, 0);
            for (int y = 0; y < s; y++) {
                // pitch counts bytes, so the row address is worked out on a byte pointer before it
                // is read as 32-bit pixels.
                Uint32 *rivi = (Uint32 *)((Uint8 *)ympyra->pixels + y * ympyra->pitch);
                for (int x = 0; x < s; x++) {
                    float d = laskeetaisyys((float)x, (float)y, c + 2, c + 2);
                    int alfa;
                    if (d < c) {
                        // The alpha falls with the distance inside the radius: 1 pixel in gives
                        // 300, capped to 255, 2 pixels in gives 150, and 3 pixels in gives 100,
                        // which is dropped below. The ring is therefore a little over 2 pixels
                        // thick. For i = 0 only the centre pixel is painted, through the d == c
                        // case.
                        alfa = pyorista(300 / (c - d));
                    } else if (d == c) {
                        alfa = 256;
                    } else {
                        continue;
                    }
                    if (alfa > 255) {
                        alfa = 255;
                    } else if (alfa <= 128) {
                        continue;
                    }
                    // Without the probe or reddot no value can be worked out, and the ring simply
                    // stays transparent. The probe is cleared each time, as the blit must start
                    // from an empty pixel and not from the last result.
                    if (!laskettu[alfa] && koe && reddot) {
                        SDL_FillRect(koe, nullptr, 0);
                        SDL_SetAlpha(reddot, SDL_SRCALPHA, (Uint8)alfa);
                        SDL_BlitSurface(reddot, nullptr, koe, nullptr);
                        vari[alfa] = *(Uint32 *)koe->pixels;
                        laskettu[alfa] = true;
                    }
                    if (laskettu[alfa]) {
                        rivi[x] = vari[alfa];
                    }
                }
            }
            if (SDL_MUSTLOCK(ympyra)) {
                SDL_UnlockSurface(ympyra);
            }
        }
        // Bar steps by the work done: one per 50,000 pixels examined.
        for (int p = 0; p < s * s; p++) {
            // The surfaces hold 4,084,355 pixels together, so the total comes to about 81.7, which
            // gives the 81 steps counted in lataakaikki. What is left under one step carries over
            // to the next ring.
            kertyma += 0.00002f;
        }
        // kierra makes a new surface, with a larger box to hold the turned square, and
        // optimoialpha takes that one over. ympyra itself is still owned here and is freed next.
        tahtain[i] = optimoialpha(kierra(ympyra, 45, 1));
        if (ympyra) {
            SDL_FreeSurface(ympyra);
        }
        while (kertyma > 1) {
            latausruutu(1);
            kertyma -= 1;
        }
    }
    if (koe) {
        SDL_FreeSurface(koe);
    }
}

static void tilastopalkit()
{
    for (int i = 0; i < 225; i++) {
        // Widths run from 2 to 450 pixels, two for each index.
        int w = 2 * i + 2;
        SDL_Surface *palkki = uusipinta(w, 30, false);
        if (palkki) {
            // Grows lighter with the length: i = 99 gives 80, 80, 230, and the last bar 180, 180,
            // 255. The blue part reaches exactly 255 at i = 224, so more bars would overflow the
            // byte.
            Uint8 rg = (Uint8)pyorista(0.8 * (i + 1)), b = (Uint8)pyorista(0.2 * (i + 1) + 210);
            tayta(palkki, 0, 0, w, 30, rg, rg, b);
            tayta(palkki, 0, 0, w, 2, 0, 0, 0);
            tayta(palkki, 0, 28, w, 2, 0, 0, 0);
            tayta(palkki, 0, 0, 2, 30, 0, 0, 0);
            // The right edge starts at w - 2. In the first bar, which is 2 pixels wide, it falls
            // on the left edge, so that bar is all black.
            tayta(palkki, 2 * i, 0, 2, 30, 0, 0, 0);
        }
        statspalkki[i] = optimoi(palkki);
    }
}

static void levelipalkit()
{
    for (int i = 0; i < 130; i++) {
        SDL_Surface *palkki = uusipinta(i + 1, 30, false);
        if (palkki) {
            tayta(palkki, 0, 0, i + 1, 30, 0, 0, 255);
        }
        levelipalkki[i] = optimoi(palkki);
        if (levelipalkki[i]) {
            // 64 of 255 makes the bar about a quarter opaque. It is set on the converted surface,
            // the one that is kept and drawn.
            SDL_SetAlpha(levelipalkki[i], SDL_SRCALPHA, 64);
        }
    }
}

static void tykit()
{
    for (int i = 0; i < 46; i++) {
        // 46 turns from -90 to 90 degrees in steps of 4. Zero is not among them: index 22 is -2
        // degrees and 23 is 2.
        tykki[i] = kierra(tykkikuva1, 4 * i - 90, 1);
    }
    for (int f = 0; f < 3; f++) {
        // The factor -1 flips the flame left to right, and without smoothing the pixels are
        // carried over unblended. This must come before the loops below, which read both sides.
        tykkitulikuva1[f][1] = skaalaa(tykkitulikuva1[f][0], -1, 1, SMOOTHING_OFF);
    }
    for (int f = 0; f < 3; f++) {
        for (int m = 0; m < 2; m++) {
            for (int i = 0; i < 46; i++) {
                tykkituli[f][m][i] = kierra(tykkitulikuva1[f][m], 4 * i - 90, 1);
            }
        }
    }
}

static void ammukset()
{
    for (int i = 0; i < 46; i++) {
        // The same angle formula as in tykit, so one index picks matching cannon, flame and shot
        // pictures.
        panos[i] = kierra(panoskuva, 4 * i - 90, 1);
        panoscrit[i] = kierra(panoscritkuva, 4 * i - 90, 1);
    }
    for (int i = 0; i < 5; i++) {
        // From 0.2 to 1.0. The full-size picture is also a copy, so the source can be freed
        // afterwards.
        double z = 0.2 * (i + 1);
        efektikuvakeltainen[i] = skaalaa(efektikuvakeltainen2, z, z);
        efektikuvapunainen[i] = skaalaa(efektikuvapunainen2, z, z);
    }
}

static void vihut()
{
    for (int t = 0; t < 4; t++) {
        for (int s = 0; s < 5; s++) {
            vihukuva[t][s] = skaalaa(vihukuva2[t], kokokerroin(s), kokokerroin(s));
        }
    }
    for (int s = 0; s < 5; s++) {
        for (int r = 0; r < 10; r++) {
            // Ten turns of 36 degrees make the full circle, and r = 10 would repeat r = 0.
            vihukuvakeltainen[s][r] = kierra(vihukuva2keltainen, 36 * r, kokokerroin(s));
        }
    }
    for (int k = 0; k < 5; k++) {
        // Squeezes the width while stretching the height around the 0.6 size: k = 0 is 0.6 by 0.6
        // and k = 4 is 0.504 by 0.696.
        vihukuvanopea[k] = skaalaa(vihukuva2nopea, (1 - 0.04 * k) * kokokerroin(3), (1 + 0.04 * k) * kokokerroin(3));
    }
}

static void kuolleet()
{
    for (int t = 0; t < 5; t++) {
        for (int s = 0; s < 5; s++) {
            for (int r = 0; r < 10; r++) {
                vihukuollutkuva[t][s][r] = kierra(vihukuollutkuva2[t], 36 * r, kokokerroin(s));
            }
        }
    }
    for (int r = 0; r < 10; r++) {
        // These two start at -110 degrees instead of 0 and come in a single size. The factor 1
        // matches vihukuvamusta, which is kept at its loaded size, and 0.6 matches the base size
        // of vihukuvanopea.
        vihukuollutkuvamusta[r] = kierra(vihukuollutkuva2musta, 36 * r - 110, 1);
        vihukuollutkuvanopea[r] = kierra(vihukuollutkuva2nopea, 36 * r - 110, kokokerroin(3));
    }
}

// One splatter shape (m) at zoom q: a streak squeezed from 2.0 x 0.5 toward
// 1.2 x 0.8, then its 30 turns of 12 degrees. The squeezed image is the
// same for every turn, so it is made once.
static void roiskeet(SDL_Surface *lahde, int m, double q, SDL_Surface **kaannetyt)
{
    // For m = 4 and q = 0.6 the factors are 1.2 * 0.6 = 0.72 wide and 0.8 * 0.6 = 0.48 high. A
    // null source gives a null streak and 30 null slots.
    SDL_Surface *litistetty = skaalaa(lahde, (2 - 0.2 * m) * q, (0.5 + 0.075 * m) * q);
    for (int r = 0; r < 30; r++) {
        kaannetyt[r] = kierra(litistetty, 12 * r, 1);
    }
    vapauta(litistetty);
}

// The splatters (blocks 11 and 12) are more than half of the whole work and
// need nothing made after block 3, so a second thread starts on them while
// this one makes the circles, bars, cannon and enemies; then both finish
// them together. Every image goes to its own slot, so the result is the
// same as one thread working in order, and the bar still takes the steps of
// the two blocks after them.
static const int roisketoita = 5 * 5 * 5 + 5 * 2;
// The number of the next job to hand out. fetch_add gives every number to one caller only, so the
// two threads never build the same row. It ends above roisketoita, since each thread needs one
// more draw to learn that nothing is left.
static std::atomic<int> roiskeseuraava(0);

static void teeroiske(int k)
{
    if (k < 125) {
        // Takes the job number apart into type, size and shape: k = 87 gives t = 3, s = 2 and m =
        // 2, as 3 * 25 + 2 * 5 + 2 = 87.
        int t = k / 25, s = k / 5 % 5, m = k % 5;
        roiskeet(splatterkuva2[t], m, kokokerroin(s), splatterkuva[t][s][m]);
    } else if (k % 2 == 1) {
        // From 125 on odd numbers are musta and even ones nopea, with m rising every second job:
        // 125 and 126 give m = 0, 133 and 134 give m = 4.
        int m = (k - 125) / 2;
        roiskeet(splatterkuva2musta, m, 1 - 2 * vihukokokerroin / 100, splatterkuvamusta[m]);
    } else {
        int m = (k - 125) / 2;
        roiskeet(splatterkuva2nopea, m, kokokerroin(3), splatterkuvanopea[m]);
    }
}

static int roisketyo(void *)
{
    // Runs on both threads at once, so a job may only read its source and write its own row.
    // Drawing, error boxes and the shared message buffer do not belong in here.
    for (int k; (k = roiskeseuraava.fetch_add(1)) < roisketoita;) {
        teeroiske(k);
    }
    return 0;
}

// Sources that only fed the sets above.
static void vapautukset()
{
    // The loading pictures can go although one bar step still follows, because latausruutu draws
    // only its yellow strip and reads neither of them.
    vapauta(lataus);
    vapauta(latauspalkki);
    vapauta(tykkikuva1);
    for (int f = 0; f < 3; f++) {
        vapauta(tykkitulikuva1[f][0]);
        vapauta(tykkitulikuva1[f][1]);
    }
    vapauta(panoskuva);
    vapauta(panoscritkuva);
    vapauta(efektikuvakeltainen2);
    vapauta(efektikuvapunainen2);
    // The loop variable is a reference to the slot, so vapauta clears the array element itself and
    // not a copy.
    for (SDL_Surface *&k : vihukuva2) {
        vapauta(k);
    }
    // vihukuvamusta and vihukuva7 are missing from this list because no scaled set was made from
    // them; the loaded pictures are the only ones there are.
    vapauta(vihukuva2keltainen);
    vapauta(vihukuva2nopea);
    for (SDL_Surface *&k : vihukuollutkuva2) {
        vapauta(k);
    }
    vapauta(vihukuollutkuva2musta);
    vapauta(vihukuollutkuva2nopea);
    for (SDL_Surface *&k : splatterkuva2) {
        vapauta(k);
    }
    vapauta(splatterkuva2musta);
    vapauta(splatterkuva2nopea);
    // The highlighted button images live on only in their wobbles; the play
    // button's is drawn by the map screens.
    vapauta(nappitakaisin2);
    vapauta(nappiscores2);
    vapauta(statscontinue2);
    vapauta(tutorialcontinue2);
    vapauta(nappimored2);
    vapauta(nappimoreu2);
    vapauta(stageyes2);
    vapauta(stageno2);
    vapauta(stageok2);
    vapauta(newhspalkki);
    vapauta(newhsteksti);
}

// Needs the settings read and the screen, the audio device and the loading screen set up
// beforehand. The bar steps add up to 125, with the 81 of tahtaimet; a new block should take its
// steps from the others to keep the bar's length.
void lataakaikki()
{
    suurethakusivut(true);
    generoidut();
    latausruutu(2);
    aanet();
    latausruutu(5);
    kuvat();
    latausruutu(10);
    roiskeseuraava = 0;
    // Started only after kuvat, which loads the splatter sources, and after the counter is back at
    // 0. If no thread can be made the pointer is null and the call further down does all 135 jobs.
    SDL_Thread *roiskija = SDL_CreateThread(roisketyo, nullptr);
    tahtaimet(); // 81 steps of its own
    tilastopalkit();
    latausruutu(6);
    levelipalkit();
    latausruutu(4);
    tykit();
    latausruutu(3);
    ammukset();
    latausruutu(1);
    vihut();
    latausruutu(2);
    kuolleet();
    latausruutu(2);
    roisketyo(nullptr); // whatever the worker has not taken yet, or all of it
    if (roiskija) {
        // An empty job list does not mean the worker is finished, as it may still be turning its
        // last row. Without this wait vapautukset could free a source picture while it is being
        // read.
        SDL_WaitThread(roiskija, nullptr);
    }
    latausruutu(4);
    latausruutu(4);
    vapautukset();
    latausruutu(1);
    suurethakusivut(false);
}
