// Experience, score and levels: the rewards of a kill, the floating figures,
// level gains with the skill limit, the shop visit and the level-up sound.
#include "game.h"

#include "draw.h"
#include "screens.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>

void naytaexplisays(int paikka, short maara, float y)
{
    Explisays &e = explisays[paikka];
    e.tila = 1;
    e.maara = maara;
    e.x = 155;
    e.y = y;
    e.nopeus = -6; // stands still for 60 frames
}

static int palkkio(int arvo)
{
    return arvo > 100 ? 100 : arvo <= 0 ? 1 : arvo;
}

void tappopalkkio(int b, int vi)
{
    const Ammus &a = ammus[b];
    const Vihu &v = vihu[vi];

    // Damage: the kind of shot.
    int d = a.crit ? (a.osumat > 1 ? 100 : 85) : 70;
    vahinkoexpa += d;
    naytaexplisays(0, (short)d, 125);

    // Accuracy: the hit ratio so far.
    int p = tarkammukset > 0 ? pyorista(tarkosumat / tarkammukset * 100) : 100;
    int ak = palkkio(p);
    tarkkuusexpa += ak;
    naytaexplisays(1, (short)ak, 225);

    // Speed: how soon after the previous kill.
    int s = nopeuslaskuri > 100 ? 100 : nopeuslaskuri;
    nopeusexpa += s;
    nopeuslaskuri = (short)(105 + pyorista(odotusmuutos * 1.2));
    naytaexplisays(2, (short)s, 325);

    // Homing: how high up.
    int h = palkkio(pyorista((450 - v.y) / 4));
    hakeutuvuusexpa += h;
    naytaexplisays(3, (short)h, 425);

    expa += d + ak + s + h;
    naytaexplisays(4, (short)(d + ak + s + h), 525);

    float tulo = (float)d * (float)ak * (float)s * (float)h;
    pisteet += pyorista(sqrt(tulo) / 10) * v.value;
}

void liikutaexplisaykset()
{
    for (Explisays &e : explisays) {
        e.nopeus += 0.1;
        if (e.nopeus > 0) {
            e.x -= e.nopeus;
        }
        if (e.x < 100) {
            e.tila = 0;
        }
    }
}

void luolevupartikkeli(short y)
{
    for (int n = 0; n < 20; n++) {
        int i = vapaapaikka(partikkeli);
        if (i < 0) {
            return;
        }
        Partikkeli &p = partikkeli[i];
        p.tila = 1;
        p.tyyppi = 2;
        p.x = 135;
        p.y = y;
        p.nopeus = 2 + 0.3 * (rand() % 100);
        p.hidastus = 0.94f;
        p.suunta = (float)(rand() % 40 - 20);
    }
}

// One skill's rise; teksti3 and teksti4 are the texts of reaching 4 and 5.
static void taitonousu(short &taso, int kokemus, short teksti3, short teksti4, int paikka, short y)
{
    if (taso < 0 || taso > 4 || kokemus < levuraja[taso]) {
        return;
    }
    if (taso == 3) {
        if (levurajoitus != 0) {
            return; // only one skill goes beyond 3
        }
        levuteksti = teksti3;
        levutekstilaskuri = 0;
    } else if (taso == 4) {
        levuteksti = teksti4;
        levutekstilaskuri = 0;
    }
    taso++;
    naytaexplisays(paikka, -1, y);
    luolevupartikkeli(y);
    levunousu = true;
}

void levunnousut()
{
    taitonousu(vahinkolevu, vahinkoexpa, 1, 5, 20, 75);
    taitonousu(tarkkuuslevu, tarkkuusexpa, 2, 6, 21, 175);
    taitonousu(nopeuslevu, nopeusexpa, 3, 7, 22, 275);
    taitonousu(hakeutuvuuslevu, hakeutuvuusexpa, 4, 8, 23, 375);

    const short tasot[4] = {vahinkolevu, tarkkuuslevu, nopeuslevu, hakeutuvuuslevu};
    bool yli3 = false, kaikki3 = true, joku5 = false;
    for (short t : tasot) {
        yli3 = yli3 || t > 3;
        kaikki3 = kaikki3 && t > 2;
        joku5 = joku5 || t == 5;
    }
    if (levurajoitus == 0 && yli3) {
        levurajoitus = 1;
    }
    if (levurajoitus == 1 && kaikki3 && joku5) {
        levurajoitus = 2;
    }

    if (levu >= 0 && levu <= 8 && expa >= peruslevuraja[levu]) {
        levu++;
        naytaexplisays(24, -1, 475);
        luolevupartikkeli(475);
        levunousu = true;
        if (levurajoitus != 2) {
            menekauppaan = true;
            piirtokohta = tempruutu;
        }
    }
}

void kauppakaynti()
{
    if (!menekauppaan || gameover) {
        return;
    }
    menekauppaan = false;
    switch (kauppakutsu()) {
    case 1:
        vahinkoexpa += 1000;
        break;
    case 2:
        tarkkuusexpa += 1000;
        break;
    case 3:
        nopeusexpa += 1000;
        break;
    case 4:
        hakeutuvuusexpa += 1000;
        break;
    case 5:
        levunousu = false;
        pois = true;
        break;
    case 6:
        levunousu = false;
        pois = true;
        menuvalinta = -1;
        break;
    }
    crittarkkuus = true; // the first shot after the shop is critical
    piirtokohta = ruutu;
}

void soitalevuaani()
{
    // Gains in consecutive frames sound every other frame.
    if (levunousu && !levuaani) {
        soitaaani(levelup);
        levunousu = false;
        levuaani = true;
    } else {
        levunousu = false;
        levuaani = false;
    }
}
