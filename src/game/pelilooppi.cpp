// The game loop: the state of one game and its frame.
#include "game.h"

#include "shell.h"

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

float vihusade(float size)
{
    return ((size - 1) * 10.0f + 30.0f) / 2;
}

void luolevupartikkeli(short) {}
bool aloitapeli() { return false; }
void pelinframe() {}

void pelilooppi()
{
    // Stand-in until the game is built: back to the main menu.
    menuvalinta = -1;
}
