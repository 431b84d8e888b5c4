// The cannon: firing, the aim and its spread, the critical latch, the sight,
// bullet flight, sparks, homing and the reload interval.
#include "game.h"

#include "draw.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>

// Aims and fires from a fixed pivot at (400, 550), sharing everything through globals. tahtaa
// turns the mouse position into an angle, the spread tarkkuusarvo and the sight radius
// tahtainkoko, which ammu reads to fill a free slot in ammus. liikutaammukset then flies the
// bullets, and hakeudu may bend one toward an enemy. Angles are in radians with y growing
// downward, so sines are subtracted. johdetutarvot must run again after a level changes, or
// vahinko and odotusmuutos stay stale.
static const float kulmaminimi = 0.1f;
static const float kulmamaksimi = (float)(3.14159265 - 0.1);

// Both ammu and hakeudu end here, so a bullet's sine stays at about 0.1 or more and it climbs at
// least 1.5 pixels a step.
static float rajoitakulma(float kulma)
{
    if (kulma < kulmaminimi) {
        kulma = kulmaminimi;
    }
    if (kulma > kulmamaksimi) {
        kulma = kulmamaksimi;
    }
    return kulma;
}

void uusipartikkeli(short tyyppi, float x, float y, float nopeus, float hidastus, float suunta)
{
    int i = vapaapaikka(partikkeli);
    // With no free slot the spark is dropped, and the caller isn't told.
    if (i < 0) {
        return;
    }
    Partikkeli &p = partikkeli[i];
    p.tila = 1;
    p.tyyppi = tyyppi;
    p.x = x;
    p.y = y;
    p.nopeus = nopeus;
    p.hidastus = hidastus;
    p.suunta = suunta;
}

void ammu()
{
    if (!hiiriekanappi || odotus > 0 || meneescmenuun) {
        return;
    }
    int i = vapaapaikka(ammus);
    if (i < 0) {
        return; // twelve in flight: no shot, no reload
    }
    Ammus &a = ammus[i];
    a.tila = 1;
    ammuseptarksuunta = (float)(rand() % 359);
    if (crittarkkuus) {
        ammuseptarkmatka = 0;
        a.crit = true;
        soitaaani(ampu2);
    } else {
        // The roll stays below tahtainkoko, so the distance d stays inside the sight: at size 20,
        // a roll of 5 gives 10 and the top roll of 19 gives 19.5. A critical shot's 0 puts it
        // exactly on the aim point.
        ammuseptarkmatka = (float)(rand() % (tahtainkoko > 0 ? tahtainkoko : 1));
        a.crit = false;
        soitaaani(ampu);
    }
    a.x = 400 + 30 * cos(tarkhiirikulma);
    a.y = 550 - 30 * sin(tarkhiirikulma);
    // The square root spreads the shots evenly over the circle.
    double d = sqrt(tahtainkoko * ammuseptarkmatka);
    double suunta = ammuseptarksuunta / 180 * 3.14159265;
    a.kohdex = tarkhiirix + d * cos(suunta);
    a.kohdey = tarkhiiriy - d * sin(suunta);
    // Keeps the scattered target above the pivot's 550.
    if (a.kohdey > 549) {
        a.kohdey = 549;
    }
    a.kulma = laskekulma(400, 550, a.kohdex, a.kohdey);
    a.efektilaskuri = 16;
    a.osumat = 0;
    // Added, not assigned, so any remainder below zero shortens the next wait.
    odotus += odotusmuutos;
    // Each shot uses up the latch; a.crit has already recorded it for this bullet.
    crittarkkuus = false;
    a.kulma = rajoitakulma(a.kulma);
    tarkkuusarvo += 5;
    tykkitulilaskuri = 9;
    tykkitulikuva = (short)(rand() % 2);
    tykkitulisuunta = tarkhiirikulma;
}

void tahtaa()
{
    tarkhiirix = hiirix;
    if (tarkhiirix <= 149) {
        tarkhiirix = 150;
    }
    if (tarkhiirix > 650) {
        tarkhiirix = 650;
    }
    tarkhiiriy = hiiriy;
    if (tarkhiiriy > 550) {
        tarkhiiriy = 550;
    }
    tarkhiirikulma = laskekulma(400, 550, tarkhiirix, tarkhiiriy);
    tarkhiirietaisyys = laskeetaisyys(400, 550, tarkhiirix, tarkhiiriy);

    if (!crittarkkuus) {
        // Turning widens the spread: 0.1 radian since tarkhiiriprewkulma, which is only read here,
        // adds 2.
        tarkkuusarvo += 20 * std::fabs(tarkhiiriprewkulma - tarkhiirikulma);
        if (tarkkuuslevu >= 5) {
            // Level 4 departs from the formulas, which would give 0.97 here and a cap of 15 below.
            crittarkkuus = true;
        } else if (tarkkuuslevu == 4) {
            tarkkuusarvo *= 0.965;
        } else {
            tarkkuusarvo *= 0.99 - 0.005 * tarkkuuslevu;
        }
        if (tarkkuuslevu >= 4) {
            if (tarkkuusarvo > 14) {
                tarkkuusarvo = 14;
            }
        } else if (tarkkuusarvo > 25 - 2.5 * tarkkuuslevu) {
            tarkkuusarvo = 25 - 2.5 * tarkkuuslevu;
        }
    }
    // Holding still arms the shot: at level 0 the spread needs 280 steps to shrink from 25 to
    // below 1.5.
    if (tarkkuusarvo < 1.5) {
        crittarkkuus = true;
    }
    if (crittarkkuus) {
        // An armed shot closes the sight to nothing and keeps it there.
        if (tarkkuusarvo > 0) {
            // Shrinking by a factor alone would only approach zero; the subtraction crosses it,
            // and the clamp then gives the exact 0 that tahtainkipinat tests for.
            tarkkuusarvo = tarkkuusarvo * 0.9 - 0.02;
        }
        if (tarkkuusarvo < 0) {
            tarkkuusarvo = 0;
            crittahtainkuva = 0;
        }
    }
    crittahtainkuva++;

    double w = 0.013 * tarkkuusarvo;
    tarkviivavx = 400 + 610 * cos(tarkhiirikulma + w);
    tarkviivavy = 550 - 610 * sin(tarkhiirikulma + w);
    tarkviivaox = 400 + 610 * cos(tarkhiirikulma - w);
    tarkviivaoy = 550 - 610 * sin(tarkhiirikulma - w);
    // With spread 25 and distance 300, w is 0.325 and the radius comes to 66.
    int koko = pyorista(tan(w * 2 / 3) * tarkhiirietaisyys);
    if (koko > 109) {
        koko = 109;
    }
    if (koko < 1) {
        koko = 1;
    }
    tahtainkoko = (short)koko;
}

void pelinlaskurit()
{
    if (odotus > 0) {
        odotus--;
    }
    if (nopeuslaskuri > 1) {
        nopeuslaskuri--;
    }
    tykkitulilaskuri--;
}

void liikutaammukset()
{
    // A slot with tila 0 ends the scan, so a finished bullet gets 2, which keeps those behind it
    // reachable.
    for (int i = 0; i < ammusmax && ammus[i].tila != 0; i++) {
        Ammus &a = ammus[i];
        if (a.tila != 1) {
            continue;
        }
        if (a.x < 140 || a.x > 660 || a.y < -10 || a.y > 600) {
            a.tila = 2;
            if (a.osumat == 0) {
                tarkammukset++; // a miss counts as a shot
            }
        }
        a.x += 15 * cos(a.kulma);
        a.y -= 15 * sin(a.kulma);
        a.efektilaskuri--;
        if (a.crit && aikalaskuri % 2 == 0) {
            uusipartikkeli(3, a.x, a.y, 1.5f, 0.95f, (float)(rand() % 360));
        }
    }
}

void tahtainkipinat()
{
    if (tarkkuusarvo == 0 && aikalaskuri % 3 == 0) {
        uusipartikkeli(1, (float)tarkhiirix, (float)tarkhiiriy, 1.5f, 0.95f, (float)(rand() % 360));
    }
}

void hakeudu(int b, int kohde)
{
    Ammus &a = ammus[b];
    float tavoite = laskekulma(a.x, a.y, vihu[kohde].x, vihu[kohde].y);
    if (hakeutuvuuslevu >= 1 && hakeutuvuuslevu <= 4) {
        float askel = hakeutuvuuslevu == 4 ? 0.02f : (float)(0.0015 * hakeutuvuuslevu);
        // The last step lands on the target angle instead of swinging past it.
        if (a.kulma < tavoite) {
            a.kulma = tavoite - a.kulma < askel ? tavoite : a.kulma + askel;
        } else {
            a.kulma = a.kulma - tavoite < askel ? tavoite : a.kulma - askel;
        }
    } else if (hakeutuvuuslevu >= 5) {
        a.kulma = tavoite;
    }
    a.kulma = rajoitakulma(a.kulma);
}

void johdetutarvot()
{
    static const short vahingot[6] = {1, 2, 3, 4, 7, 14};
    static const float odotukset[6] = {60.0f, 37.8f, 23.8f, 15.0f, 9.4f, 5.8f};
    int v = vahinkolevu < 0 ? 0 : vahinkolevu > 5 ? 5 : vahinkolevu;
    vahinko = vahingot[v];
    // The bonuses don't add up: homing level 5 with tarkkuuslevu 4 gives 2, not 3.
    if (hakeutuvuuslevu == 5) {
        vahinko += 2;
    } else if (hakeutuvuuslevu == 4) {
        vahinko += 1;
    } else if (tarkkuuslevu == 4) {
        vahinko += 1;
    }
    int n = nopeuslevu < 0 ? 0 : nopeuslevu > 5 ? 5 : nopeuslevu;
    odotusmuutos = odotukset[n];
}
