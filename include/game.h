// The game loop: map files, the world and its frame, spawners and enemies,
// cannon and bullets, hits and effects, drawing, the course of a game,
// experience, score and levels.
#pragma once

#include <SDL.h>

// ------------------------------------------------------------ table sizes

const int spawnmax = 256;
const int vihumax = 256;
const int ammusmax = 12;
const int vihusplattermax = 64;
const int vihusplatteremittermax = 8;
const int partikkelimax = 128;
const int explisaysmax = 25;

// ---------------------------------------------------------------- records

struct Spawneri {
    char nimi[20];
    short tila;
    short type;
    short value;
    float speed;
    float speedrandom;
    short size;
    short health;
    int start;
    int end;
    float rate;
    float raterandom;
    float minrate;
    float laskuri;
    float progress;
};

struct Vihu {
    char nimi[100];
    short tila;
    short type;
    short value;
    float speed;
    float xnopeus;
    float ynopeus;
    float size;
    float x, y;
    short kuva;
    short maxhealth;
    short health;
    bool ohi;
};

struct Ammus {
    short tila;
    float x, y;
    float kulma;
    float kohdex, kohdey;
    short efektilaskuri;
    bool crit;
    short osumat;
};

struct Splatter { // also the emitter record
    short tila;
    short laskuri;
    short type;
    float nopeus;
    float size;
    float x, y;
    float suunta;
};

struct Partikkeli {
    short tila;
    short tyyppi;
    float nopeus;
    float hidastus;
    float x, y;
    float suunta;
};

struct Explisays {
    short tila;
    short maara;
    float x, y;
    float nopeus;
};

// ------------------------------------------------------------------ maps

extern char nykyinenkartta[20];

void asetakartta(const char *nimi);
bool avaakartta();
// Reads the current map into the game state and the spawner table.
// Reports every fault itself; returns false when the map was refused.
bool lataakartta();

// ------------------------------------------------------------ game state

extern bool pois, gameover, voitto, peliloppu;
extern short peliloppulaskuri;
extern int pisteet;
extern short vahinkolevu, tarkkuuslevu, nopeuslevu, hakeutuvuuslevu;
extern int vahinkoexpa, tarkkuusexpa, nopeusexpa, hakeutuvuusexpa;
extern short levu;
extern int expa;
extern short levurajoitus;
extern short levuteksti;
extern int levutekstilaskuri;
extern short vahinko;
extern float tarkkuusarvo;
extern bool crittarkkuus;
extern float tarkammukset, tarkosumat;
extern float odotus, odotusmuutos;
extern short nopeuslaskuri;
extern int peliaika;
extern bool onsurvival;
extern short elamalkm;
extern bool onelamat;
extern bool ontutorial;
extern short tutoriallaskuri;
extern int aikalaskuri;
extern bool menekauppaan, meneescmenuun;
extern short valinta, prewvalinta; // the exit button, this and the previous frame
extern Uint8 focus;
extern int gameoverkohta;
extern int tarkhiirix, tarkhiiriy, tarkhiiriprewx, tarkhiiriprewy;
extern float tarkhiirikulma, tarkhiiriprewkulma, tarkhiirietaisyys;
extern float tarkviivavx, tarkviivavy, tarkviivaox, tarkviivaoy;
extern short tahtainkoko;
extern short crittahtainkuva;
extern float tykkitulilaskuri;
extern short tykkitulikuva;
extern float tykkitulisuunta;
extern float ammuseptarksuunta, ammuseptarkmatka;

extern const int levuraja[5];
extern const int peruslevuraja[10];

// The world of one game. Kept as globals so that tests and tools can look
// at it; every game empties them before it starts.
extern Spawneri spawn[spawnmax];
extern Vihu vihu[vihumax];
extern Ammus ammus[ammusmax];
extern Splatter vihusplatter[vihusplattermax];
extern Splatter vihusplatteremitter[vihusplatteremittermax];
extern Partikkeli partikkeli[partikkelimax];
extern Explisays explisays[explisaysmax];

extern bool escvapaa, levunousu, levuaani, bosskartta, debugtappo, eivihuja;
extern short loppuehdot;
extern char aloitusviesti[32];

// ------------------------------------------------------------- the loop

// Plays one game on nykyinenkartta (screen code 100).
void pelilooppi();

// The start of a game up to its first frame; false when the map failed.
bool aloitapeli();
// One frame of the game, steps 1 to 25.
void pelinframe();

// The radius of an enemy of the given size.
float vihusade(float size);

void luolevupartikkeli(short y);

// Frame step 18: the whole picture into piirtokohta.
void piirrapeli();

// ------------------------------------------------- hooks for tests and tools

// False: frames leave out the drawing and the flip (steps 18 and 19), so the
// rules can run headless and be timed alone.
extern bool piirrapelia;
// 0 or more: every game seeds rand() with this instead of the calendar time.
extern int pakotettusiemen;
// The overlays the frame opens (steps 22 and 24): kauppa and escmenu unless
// a test puts its own in their place.
extern short (*kauppakutsu)();
extern bool (*escmenukutsu)();

// The lowest slot whose tila is 0 or 2, or -1 when the table is full.
template <class T, int N>
int vapaapaikka(T (&taulu)[N])
{
    for (int i = 0; i < N; i++) {
        if (taulu[i].tila == 0 || taulu[i].tila == 2) {
            return i;
        }
    }
    return -1;
}

// ------------------------------------------------------ the frame's steps

void pelinkellot();            // 1: clocks; closing sequence counter
void pelinsyote();             // 2: input, debug keys, exit button, Esc, P, focus
void ammu();                   // 3: firing
void tahtaa();                 // 4: aim, spread, critical latch, sight
void pelinlaskurit();          // 5: reload, speed counter, muzzle flash
void liikutaammukset();        // 6: bullet flight and critical trails
void tahtainkipinat();         // 7: aim sparks
void liikutapartikkelit();     // 8: particles
void aikajaboss();             // 9a: time-out and boss test (sets loppuehdot)
void spawnerit();              // 9b: the spawners
void liikutavihut();           // 10a: enemy motion, the ground, lives
void lopputesti();             // 10b: completion test
void liikutasplatterit();      // 11
void liikutaemitterit();       // 12
void liikutaexplisaykset();    // 13
void ammuksetvihuja();         // 14: hits, kills, rewards, homing
void tungos();                 // 15: crowding
void johdetutarvot();          // 16: vahinko and odotusmuutos
void levunnousut();            // 17: level gains
void kauppakaynti();           // 22: the shop and its result
void soitalevuaani();          // 23: the level-up sound
void escmenukaynti();          // 24: the escape menu
void lopetustesti();           // 25: quit and game-over exits

// Parts of the steps, for tests.
void vapautavihu(int s);                 // one enemy from spawner s
void osuma(int b, int v);                // bullet b hits enemy v
void tappopalkkio(int b, int v);         // rewards of the kill of v by b
void naytaexplisays(int paikka, short maara, float y);
void hakeudu(int b, int kohde);          // homing turn of bullet b toward enemy kohde
void uusipartikkeli(short tyyppi, float x, float y, float nopeus, float hidastus, float suunta);

// Pieces of the frame's drawing that the shop and tests share.
// The bar fill index 0-129 of experience within a level's band: level taso
// fills from rajat[taso - 1] (0 for level 0) to rajat[taso]; rajoja is the
// number of thresholds that lead somewhere.
short palkkiindeksi(int kokemus, short taso, const int *rajat, int rajoja);
// The clock of the right panel: minutes and seconds left, started seconds in full.
void aikanaytto(int aika, int *minuutit, int *sekunnit);
// Index 0-45 into a set of 46 pre-rendered directions for an angle in radians.
short kulmaindeksi(float kulma);
