// Frame drawing and the status panels: the whole picture, back to front,
// into piirtokohta every frame.
#include "game.h"

#include "draw.h"
#include "modes.h"
#include "settings.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Game values become table indices through this, so a value outside a table's range shows the
// nearest end picture and never reads past the table.
int rajaa(int arvo, int pienin, int suurin)
{
    return arvo < pienin ? pienin : arvo > suurin ? suurin : arvo;
}

// Size class to picture index 0-4.
int kokoindeksi(float size)
{
    // The cast drops the fraction before the clamp: size 2.9 gives picture 1, anything below 2
    // gives 0, and 5 or more gives 4.
    return rajaa((int)size - 1, 0, 4);
}

// A splatter's direction in degrees to one of 30 turned pictures.
int splatterkulma(float suunta)
{
    // floor, not a plain cast, keeps the 12-degree steps even across zero: -5 degrees becomes step
    // -1, which the next line turns into picture 29. A cast would have put it in step 0 together
    // with +5.
    int a = (int)floor(suunta / 12.0f) % 30;
    return a < 0 ? a + 30 : a;
}

// Indexed directly by levuteksti: 1-4 are the super levels and 5-8 the ultimate ones, both in the
// order damage, accuracy, speed, homing. Entry 0 only fills the place of "no text".
const char *const levutekstit[9] = {
    "",
    "Super damage reached!",
    "Super accuracy reached!",
    "Super speed reached!",
    "Super homing reached!",
    "Ultimate damage reached!",
    "Ultimate accuracy reached!",
    "Ultimate speed reached!",
    "Ultimate homing reached!",
};

// Text that rushes in from the left, glides through the centre at frame
// keskikohta and rushes out to the right.
float lentox(int t, int keskikohta, double kerroin)
{
    // Near the centre the linear term rules, about one pixel a frame; farther out the cube takes
    // over. With keskikohta 100 and kerroin 0.0004, frame 0 gives 400 - 100 - 400 = -100. A larger
    // kerroin makes the stay in the middle shorter.
    double d = t - keskikohta;
    return (float)(400 + d + kerroin * d * d * d);
}

void piirravihut()
{
    // The first slot with tila 0 ends the list, so an enemy behind such a slot is not drawn. Other
    // values than 1 mark slots that are passed over without ending it. The emitters, splatters,
    // bullets and particles below are walked the same way.
    for (int n = 0; n < vihumax && vihu[n].tila != 0; n++) {
        const Vihu &v = vihu[n];
        if (v.tila != 1) {
            continue;
        }
        switch (v.type) {
        case 0:
        case 1:
        case 2:
            piirrakuva(vihukuva[v.type][kokoindeksi(v.size)], v.x, v.y);
            break;
        case 3:
            piirrakuva(vihukuvakeltainen[kokoindeksi(v.size)][rajaa(v.kuva, 0, 9)], v.x, v.y);
            break;
        case 4:
            piirrakuva(vihukuvamusta, v.x, v.y);
            break;
        case 5: {
            // The picture depends on vertical speed alone, the same up and down: 3.5 or -3.5 gives
            // 2, and beyond 7 either way gives the last one, 4.
            int kuva = v.ynopeus > 7 || v.ynopeus < -7 ? 4 : abs(pyorista(v.ynopeus / 1.75));
            piirrakuva(vihukuvanopea[rajaa(kuva, 0, 4)], v.x, v.y);
            break;
        }
        // Type 6 takes row 3 of the shared table; type 3 has a table of its own and leaves that
        // row free.
        case 6:
            piirrakuva(vihukuva[3][kokoindeksi(v.size)], v.x, v.y);
            break;
        case 7:
            // Twelve pictures, five frames each. The second remainder keeps the index in range
            // when aikalaskuri is negative: -1 becomes 59 and so picture 11.
            piirraanimoitukuva(vihukuva7, v.x, v.y, 120, 120, (short)(((aikalaskuri % 60) + 60) % 60 / 5));
            break;
        default:
            break;
        }
        if (mapdebug != 0) {
            float r = vihusade(v.size);
            float y = v.y - r - 12;
            // The copy is given its own terminator, so a name that fills the whole field still
            // ends where the drawing stops reading.
            char nimi[sizeof v.nimi];
            memcpy(nimi, v.nimi, sizeof nimi);
            nimi[sizeof nimi - 1] = '\0';
            piirrateksti(nimi, v.x - r, y < 0 ? 0 : y, 2, 0);
        }
    }
}

void piirraemitterit()
{
    for (int n = 0; n < vihusplatteremittermax && vihusplatteremitter[n].tila != 0; n++) {
        const Splatter &e = vihusplatteremitter[n];
        if (e.tila != 1) {
            continue;
        }
        int suunta = rajaa((int)e.suunta, 0, 9);
        if (e.type == 4) {
            piirrakuva(vihukuollutkuvamusta[suunta], e.x, e.y);
        } else if (e.type == 5) {
            piirrakuva(vihukuollutkuvanopea[suunta], e.x, e.y);
        }
    }
}

void piirrasplatterit()
{
    for (int n = 0; n < vihusplattermax && vihusplatter[n].tila != 0; n++) {
        const Splatter &s = vihusplatter[n];
        if (s.tila != 1) {
            continue;
        }
        // laskuri 24 or more shows picture 0 and anything under 6 shows picture 4, so a falling
        // counter runs the pictures forwards.
        int f = rajaa(4 - s.laskuri / 6, 0, 4);
        int a = splatterkulma(s.suunta);
        SDL_Surface *kuva = nullptr;
        if (s.type == 4) {
            kuva = splatterkuvamusta[f][a];
        } else if (s.type == 5) {
            kuva = splatterkuvanopea[f][a];
        } else if (s.type == 6) {
            kuva = splatterkuva[4][kokoindeksi(s.size)][f][a];
        } else if (s.type >= 0 && s.type <= 3) {
            kuva = splatterkuva[s.type][kokoindeksi(s.size)][f][a];
        }
        piirrakuva(kuva, s.x, s.y);
    }
}

void piirraammukset()
{
    for (int n = 0; n < ammusmax && ammus[n].tila != 0; n++) {
        const Ammus &a = ammus[n];
        if (a.tila != 1) {
            continue;
        }
        // A negative efektilaskuri means no hit effect. The effect sits at the target point, not
        // at the bullet, and changes picture every four counts.
        if (a.efektilaskuri >= 0) {
            int e = rajaa(a.efektilaskuri / 4, 0, 4);
            piirrakuva(a.crit ? efektikuvapunainen[e] : efektikuvakeltainen[e], a.kohdex, a.kohdey);
        }
        short k = kulmaindeksi(a.kulma);
        // The picture's centre is 10 pixels ahead of the bullet's position. The sine is subtracted
        // because screen y grows downwards while the angle grows upwards.
        piirrakuva(a.crit ? panoscrit[k] : panos[k], a.x + 10 * cosf(a.kulma), a.y - 10 * sinf(a.kulma));
    }
}

void piirrapartikkelit()
{
    for (int n = 0; n < partikkelimax && partikkeli[n].tila != 0; n++) {
        const Partikkeli &p = partikkeli[n];
        if (p.tila != 1) {
            continue;
        }
        if (p.tyyppi == 1) {
            piirrakuva(partikkeli1[rajaa(2 - pyorista(p.nopeus * 1.6f), 0, 2)], p.x, p.y);
        } else if (p.tyyppi == 2) {
            // A negative speed has no real square root, so it counts as standing still and gives
            // the last picture.
            float nopeus = p.nopeus > 0 ? p.nopeus : 0;
            piirrakuva(partikkeli2[rajaa(4 - pyorista(sqrtf(nopeus) * 0.79f), 0, 4)], p.x, p.y);
        } else if (p.tyyppi == 3) {
            piirraanimoitukuva(partikkeli3, p.x, p.y, 5, 5, (short)rajaa(2 - pyorista(p.nopeus * 1.6f), 0, 4));
        }
    }
}

void piirratykki()
{
    piirrakuva(tykkialusta, 400, 550);
    if (tykkitulilaskuri > 0) {
        // The counter picks the flame in steps of three: 9 gives picture 0, 6 gives 1 and 3 gives
        // 2. Larger values stay at 0.
        int liekki = rajaa(3 - (int)ceilf(tykkitulilaskuri / 3), 0, 2);
        int muunnos = rajaa(tykkitulikuva, 0, 1);
        // The flame uses its own angle, tykkitulisuunta, while the barrel follows the current aim.
        // It is drawn before the barrel, which therefore lies over it.
        piirrakuva(tykkituli[liekki][muunnos][kulmaindeksi(tykkitulisuunta)], 400 + 52 * cosf(tykkitulisuunta),
                   550 - 52 * sinf(tykkitulisuunta));
    }
    piirrakuva(tykki[kulmaindeksi(tarkhiirikulma)], 400, 550);
}

void piirratahtain()
{
    // Setting 2 shows the sight without lines, 1 the lines without a sight, and other values both.
    if (sightsetting != 2) {
        piirraviiva(400, 550, tarkviivavx, tarkviivavy);
        if (tarkkuusarvo != 0) {
            piirraviiva(400, 550, tarkviivaox, tarkviivaoy);
        }
    }
    if (sightsetting == 1) {
        return;
    }
    if (tarkkuusarvo != 0) {
        piirrakuva(tahtain[rajaa(tahtainkoko, 0, 109)], (float)tarkhiirix, (float)tarkhiiriy);
        return;
    }
    // Critical shot armed: the sight closes in (frames 0-3), then loops over 4-7.
    int c = crittahtainkuva;
    // Counts 0-2 give -1 and draw nothing, 3-12 give pictures 0-3, and from 13 on each of pictures
    // 4-7 lasts three counts: 15 gives 4 + 5 % 4 = 5.
    int kuva = c <= 12 ? c / 3 - 1 : 4 + (c / 3) % 4;
    if (kuva >= 0) {
        piirraanimoitukuva(crittahtain, (float)tarkhiirix, (float)tarkhiiriy, 20, 20, (short)kuva);
    }
}

void piirraviestit()
{
    if (aikalaskuri <= 199) {
        int t = aikalaskuri;
        if (strcmp(aloitusviesti, "secret") == 0) {
            float x = lentox(t, 100, 0.0004);
            piirrateksti("\"  Greetings Mortal,  \"", x, 159, 1, 1);
            piirrateksti("are you ready to die?", x, 209, 1, 1);
        } else if (strcmp(aloitusviesti, "boss") == 0) {
            piirrateksti("Here comes the boss!", lentox(t, 60, 0.003), 159, 1, 1);
        } else if (strcmp(aloitusviesti, "tutorial") == 0) {
            piirrateksti("Welcome to Orbitane", lentox(t, 60, 0.003), 159, 1, 1);
        } else {
            piirrateksti(aloitusviesti, lentox(t, 60, 0.003), 151, 0, 1);
        }
    }
    if (peliloppulaskuri != 0) {
        piirrateksti("Completed!", lentox(peliloppulaskuri, 120, 0.0004), 151, 0, 1);
    }
    // The range check on levuteksti guards the table read and also keeps 0 silent.
    if (levutekstilaskuri <= 199 && levuteksti >= 1 && levuteksti <= 8) {
        piirrateksti(levutekstit[levuteksti], lentox(levutekstilaskuri, 100, 0.0004), 159, 1, 1);
    }
}

SDL_Surface *tasokuva(short taso)
{
    if (levurajoitus != 0 && taso == 3) {
        return levelikuva3;
    }
    return levelikuva[rajaa(taso, 0, 5)];
}

void piirrapaneelit()
{
    // The panels come after the playfield's contents, so they cover whatever reaches out past its
    // sides.
    piirrakuva2(taustavasen, 0, 0);
    piirrakuva2(taustaoikea, 650, 0);
    piirrakuva2(taustavasen2, 150, 0);
    piirrakuva2(taustaoikea2, 645, 0);

    piirrakuva2(valinta == 1 ? nappipeliexit2 : nappipeliexit1, 750, 0);

    // Both arrays must keep the same order: index k also sets the row, 100 pixels apart, and the
    // number k + 1 given to piirraexpluku.
    const short tasot[4] = {vahinkolevu, tarkkuuslevu, nopeuslevu, hakeutuvuuslevu};
    const int kokemukset[4] = {vahinkoexpa, tarkkuusexpa, nopeusexpa, hakeutuvuusexpa};

    for (int k = 0; k < 4; k++) {
        piirrakuva2(tasokuva(tasot[k]), 105, (float)(55 + 100 * k));
    }
    // Common levels 0-3 share the skills' pictures; 4-9 use pictures 0-5 of their own table.
    piirrakuva2(levu <= 3 ? levelikuva[rajaa(levu, 0, 3)] : peruslevelikuva[rajaa(levu - 4, 0, 5)], 105, 455);

    // A skill at 5, or held at 3 by the limit, has no goal and no fill.
    bool tayttyy[4];
    for (int k = 0; k < 4; k++) {
        tayttyy[k] = tasot[k] != 5 && !(levurajoitus != 0 && tasot[k] == 3);
        bool tavoite = tayttyy[k] && showexpgoals != 0;
        piirrakuva2(tavoite ? exppalkki[rajaa(tasot[k], 0, 4)] : exppalkkityhja, 15, (float)(110 + 100 * k));
    }
    // exppalkki holds the four skills' goals by level in 0-4 and the common level's in 5-14.
    piirrakuva2(showexpgoals != 0 ? exppalkki[5 + rajaa(levu, 0, 9)] : exppalkkityhja, 15, 510);

    for (int k = 0; k < 4; k++) {
        piirraexpluku(kokemukset[k], (short)(k + 1));
    }
    piirraexpluku(expa, 5);

    for (int k = 0; k < 4; k++) {
        if (tayttyy[k]) {
            piirrakuva2(levelipalkki[palkkiindeksi(kokemukset[k], tasot[k], levuraja, 5)], 15, (float)(110 + 100 * k));
        }
    }
    // Level 9 is the last and has no next limit to fill towards.
    if (levu != 9) {
        piirrakuva2(levelipalkki[palkkiindeksi(expa, levu, peruslevuraja, 9)], 15, 510);
    }

    piirraexpluku(pisteet, 6);

    if (showfpseverywhere == 1 || showfpseverywhere == 2) {
        piirrakuva2(fpslaatikko, 655, 160);
        piirraexpluku(fps, 7);
    }

    if (onsurvival) {
        piirrakuva2(aikasurvival, 703, 218);
    } else if (bosskartta) {
        piirrakuva2(aikaboss, 703, 218);
    } else {
        int minuutit = 0, sekunnit = 0;
        aikanaytto(peliaika, &minuutit, &sekunnit);
        piirrakuva2(aikajakaja, 726, 221);
        piirraexpluku(minuutit, 8);
        piirraexpluku(sekunnit, 9);
    }

    if (onelamat) {
        piirrakuva2(elamatkuva, 655, 267);
        // Hearts from the sixth on would start beyond the right edge.
        for (int n = elamalkm < 5 ? elamalkm : 5; n >= 1; n--) {
            piirrakuva2(elamakuva, (float)(698 + 20 * n), 268);
        }
    }

    piirrateksti(nykyinenkartta, 790, 578, 2, 2);
}

// The tutorial draws its hints over the finished frame and may ask for a
// practice enemy or end the game.
void tutoriaalikoukku()
{
    // Only slot 0 is used for practice. Every field drawn or played from is set anew, since the
    // slot may still hold an earlier enemy's values.
    short tulos = tutorial(vihu[0].tila);
    if (tulos == 1) {
        Vihu &v = vihu[0];
        v.tila = 1;
        v.type = 0;
        v.value = 1;
        v.speed = 0.25f;
        v.xnopeus = 0;
        v.ynopeus = 0.25f;
        v.size = 2.0f;
        v.x = (float)(160 + rand() % 480);
        v.y = -(vihukokokerroin + vihuminkoko) / 2;
        v.kuva = (short)(rand() % 10);
        v.maxhealth = 1;
        v.health = 1;
        v.ohi = false;
    } else if (tulos == 2) {
        pois = true;
    }
}

} // namespace

// Maps experience within the current level to bar pictures 0-129. rajat[taso] is where the level
// ends and the entry before it where it starts: 200 between 100 and 300 gives 100 * 130 / 200 =
// 65.
short palkkiindeksi(int kokemus, short taso, const int *rajat, int rajoja)
{
    if (taso < 0 || taso >= rajoja) {
        return 0;
    }
    long long alku = taso == 0 ? 0 : rajat[taso - 1];
    long long loppu = rajat[taso];
    if (loppu <= alku) {
        return 0;
    }
    // Wide arithmetic, because experience times 130 passes the int range at about 16.5 million.
    long long n = ((long long)kokemus - alku) * 130;
    long long indeksi = n >= 0 ? n / (loppu - alku) : -1;
    return (short)(indeksi < 0 ? 0 : indeksi > 129 ? 129 : indeksi);
}

void aikanaytto(int aika, int *minuutit, int *sekunnit)
{
    if (aika <= 0) {
        *minuutit = 0;
        *sekunnit = 0;
        return;
    }
    // 40 frames make a second and 2400 a minute. Adding 39 rounds up to the started second: 2361
    // shows 1:00 and 2360 shows 0:59.
    int m = (aika + 39) / 2400;
    int jaljella = aika - 2400 * m; // from -39 up: a started second counts in full
    *minuutit = m;
    *sekunnit = jaljella > 0 ? (jaljella + 39) / 40 : -(-jaljella / 40);
}

// Turns radians into one of 46 pictures, 4 degrees apart, from 0 at the right to 45 at the left; a
// third of pi gives 15. Angles below the horizon go to the nearer end.
short kulmaindeksi(float kulma)
{
    double k = kulma;
    if (k >= 1.5 * 3.14159265) {
        k -= 2 * 3.14159265; // just below the right-hand horizon: nearest is 0
    }
    return (short)rajaa(pyorista(k / 3.14159265 * 45), 0, 45);
}

void piirrapeli()
{
    piirrakuva2(tausta, 150, 0);
    piirrakuva2(taustaala, 150, 550);
    // The broken piece fills the 100 pixels around gameoverkohta, and two copies of the ground
    // strip continue from its sides. Their outer ends run past the playfield and the panels are
    // drawn over them later.
    if (gameover) {
        int g = gameoverkohta;
        piirrakuva2(gameoverrikki, (float)(g - 50), 545);
        piirrakuva2(taustaala2, (float)(g - 550), 545);
        piirrakuva2(taustaala2, (float)(g + 50), 545);
    } else {
        piirrakuva2(taustaala2, 150, 545);
    }

    piirravihut();
    piirraemitterit();
    if (showparticles != 0) {
        piirrasplatterit();
    }
    piirraammukset();
    if (showparticles != 0) {
        piirrapartikkelit();
    }
    piirratykki();
    piirratahtain();

    // Unlike the other lists this one is searched to the end, so free slots may lie between used
    // ones.
    for (int n = 0; n < explisaysmax; n++) {
        if (explisays[n].tila == 1) {
            piirraexplisays(explisays[n].maara, explisays[n].x, explisays[n].y);
        }
    }

    piirraviestit();
    piirrapaneelit();
    piirrakuva(pelitahtain, (float)hiirix, (float)hiiriy);

    if (ontutorial) {
        tutoriaalikoukku();
    }
    // Fades in from white over the first 40 frames: alpha is 255 at 0 and about 6 at 39. Both
    // fades come after the cursor and tutorial hints, so they cover those too.
    if (aikalaskuri <= 39 && valkoinenfade) {
        SDL_SetAlpha(valkoinenfade, SDL_SRCALPHA, (Uint8)(pyorista(255 - 6.375 * aikalaskuri) & 0xFF));
        piirrakuva2(valkoinenfade, 0, 0);
    }
    // Fades out to white at the end of a completed game: the formula is 0 at 160 and reaches 255
    // at 240.
    if (peliloppulaskuri > 160 && valkoinenfade) {
        SDL_SetAlpha(valkoinenfade, SDL_SRCALPHA, (Uint8)(pyorista(3.1875 * peliloppulaskuri - 510) & 0xFF));
        piirrakuva2(valkoinenfade, 0, 0);
    }
    if (mapdebug != 0) {
        piirrafloatluku((float)(aikalaskuri / 40), 10, 10);
    }
}
