// Hits and kills: the line test, damage, critical pass-through, knockback,
// splatters, emitters, splits and shedding, dead bodies painted into the
// playfield, and the motion of particles, splatters and emitters.
#include "game.h"

#include "draw.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>

// Resolves bullet hits and moves what they leave behind. ammuksetvihuja tests flying bullets
// against live enemies and calls osuma, which takes health, throws splatters and pushes the enemy;
// on a kill it also starts emitters, splits the enemy and calls tappopalkkio. Emitters feed new
// splatters as they move, and a splatter that runs out is painted by maalaasplatter. Everything
// sits in shared fixed arrays whose loops stop at the first slot with tila 0, so a thing that ends
// gets tila 2 and the live ones behind it are still reached.
static const double pii = 3.14159265;

// Picture set of a splatter or a body by enemy type: 0-3 their own, 6 the fifth.
static int kuvasarja(short type)
{
    if (type >= 0 && type <= 3) {
        return type;
    }
    // -1 makes the callers skip the picture; they handle types 4 and 5 with picture tables of
    // their own.
    return type == 6 ? 4 : -1;
}

static int kokoindeksi(float size)
{
    // The fraction is cut, so size 2.7 gives index 1. Sizes below 1 or from 6 up give -1.
    int k = (int)size - 1;
    return k >= 0 && k < 5 ? k : -1;
}

static int kulmaindeksi30(float suunta)
{
    // Each picture covers 12 degrees: 95 gives 7. floor keeps -5 out as -1, where a plain cast
    // would give picture 0.
    int a = (int)floor(suunta / 12);
    return a >= 0 && a < 30 ? a : -1;
}

// The last frame of a splatter, left in the playfield.
static void maalaasplatter(const Splatter &s)
{
    int a = kulmaindeksi30(s.suunta);
    if (a < 0) {
        return;
    }
    if (s.type == 4) {
        piirrakuvataustaan(splatterkuvamusta[4][a], s.x, s.y);
    } else if (s.type == 5) {
        piirrakuvataustaan(splatterkuvanopea[4][a], s.x, s.y);
    } else {
        int sarja = kuvasarja(s.type), k = kokoindeksi(s.size);
        if (sarja >= 0 && k >= 0) {
            piirrakuvataustaan(splatterkuva[sarja][k][4][a], s.x, s.y);
        }
    }
}

static void uusisplatter(short type, float size, float x, float y, float nopeus, float suunta)
{
    int i = vapaapaikka(vihusplatter);
    if (i < 0) {
        return;
    }
    Splatter &s = vihusplatter[i];
    s.tila = 1;
    // liikutasplatterit ends the splatter when the count drops below 0, so 24 gives 25 moves.
    s.laskuri = 24;
    s.type = type;
    s.size = size;
    s.x = x;
    s.y = y;
    s.nopeus = nopeus;
    s.suunta = suunta;
}

void liikutapartikkelit()
{
    for (int i = 0; i < partikkelimax && partikkeli[i].tila != 0; i++) {
        Partikkeli &p = partikkeli[i];
        if (p.tila != 1) {
            continue;
        }
        p.nopeus *= p.hidastus;
        double suunta = p.suunta / 180 * pii;
        p.x += p.nopeus * cos(suunta);
        p.y -= p.nopeus * sin(suunta);
        // Tested after the move, so the last short step still counts. Of the particles only tyyppi
        // 3 leaves a picture.
        if (p.nopeus < 0.1) {
            p.tila = 2;
            if (p.tyyppi == 3) {
                piirraanimoitukuvataustaan(partikkeli3, p.x, p.y, 5, 5, 3);
            }
        }
    }
}

void liikutasplatterit()
{
    for (int i = 0; i < vihusplattermax && vihusplatter[i].tila != 0; i++) {
        Splatter &s = vihusplatter[i];
        if (s.tila != 1) {
            continue;
        }
        s.nopeus *= 0.88;
        double suunta = s.suunta / 180 * pii;
        s.x += s.nopeus * cos(suunta);
        s.y -= s.nopeus * sin(suunta);
        s.laskuri--;
        if (s.laskuri < 0) {
            s.tila = 2;
            maalaasplatter(s);
        }
    }
}

void liikutaemitterit()
{
    for (int i = 0; i < vihusplatteremittermax && vihusplatteremitter[i].tila != 0; i++) {
        Splatter &e = vihusplatteremitter[i];
        if (e.tila != 1) {
            continue;
        }
        e.nopeus *= 0.96;
        // An emitter's direction is in tenths of a turn, so 5 is pi; particles and splatters use
        // degrees.
        double suunta = e.suunta / 5 * pii;
        e.x += e.nopeus * cos(suunta);
        e.y -= e.nopeus * sin(suunta);
        // Types 4 and 5 emit every fourth step, the others every second. The masks also work on
        // negative counts, so an emitter still moving after its count has run out goes on
        // emitting.
        bool paasto = (e.type == 4 || e.type == 5) ? (e.laskuri & 3) == 0 : (e.laskuri & 1) == 0;
        if (paasto) {
            float nopeus = sqrt(e.size) * (0.5 + 0.165 * (rand() % 10)) * 3;
            uusisplatter(e.type, e.size, e.x, e.y, nopeus, (float)(rand() % 360));
        }
        e.laskuri--;
        // Both must hold. An emitter started at speed 2.72 still has about 0.51 when its 40 has
        // run out, and takes one step more.
        if (e.laskuri < 0 && e.nopeus < 0.5) {
            // A moving emitter ends where it stops, as a dead body.
            e.tila = 2;
            // The direction doubles as the picture index. osuma paints no body for types 4 and 5,
            // so it is painted here.
            int s = (int)e.suunta;
            if (s >= 0 && s < 10) {
                if (e.type == 4) {
                    piirrakuvataustaan(vihukuollutkuvamusta[s], e.x, e.y);
                } else if (e.type == 5) {
                    piirrakuvataustaan(vihukuollutkuvanopea[s], e.x, e.y);
                }
            }
        }
    }
}

// A small type-1 enemy knocked loose from a type-7 one.
static void irrotapikkuvihu(const Vihu &v)
{
    int i = vapaapaikka(vihu);
    if (i < 0) {
        return;
    }
    Vihu &u = vihu[i];
    u.tila = 1;
    u.value = 1;
    u.size = 2.0f;
    u.type = 1;
    u.maxhealth = u.health = 1;
    u.speed = 0.8 + (rand() % 11) / 50.0;
    u.xnopeus = u.ynopeus = 0;
    u.kuva = 0;
    u.ohi = false;
    // Either up and left of the parent by 6 to 15 pixels, or down and right by 5 to 14, never on
    // its centre.
    if (rand() % 2 == 0) {
        u.x = v.x + (rand() % 10) - 15;
        u.y = v.y + (rand() % 10) - 15;
    } else {
        u.x = v.x + (rand() % 10) + 5;
        u.y = v.y + (rand() % 10) + 5;
    }
}

static bool halkeaa(const Vihu &v)
{
    // Halving is in whole numbers: maxhealth 1 gives 0 and no split, 3 gives pieces of 1.
    return v.type == 3 && v.size != 1 && v.maxhealth / 2 > 0;
}

static void halkaise(const Vihu &v)
{
    int lapsia = 2 + rand() % 2;
    for (int c = lapsia; c >= 1 && !v.ohi; c--) {
        // f makes a piece weaker, but the last one always has f 0. A parent of size 4 and
        // maxhealth 10 gives pieces of size 3 with health 5, or size 2 with health 3.
        int f = c == 1 ? 0 : rand() % 2;
        int i = vapaapaikka(vihu);
        if (i < 0) {
            continue;
        }
        Vihu &u = vihu[i];
        u.tila = 1;
        int arvo = v.value - 1 - f;
        u.value = (short)(arvo < 0 ? 0 : arvo);
        u.size = v.size - 1 - f;
        if (u.size < 1) {
            u.tila = 2; // too small to exist
        }
        u.x = v.x + (rand() % 10) - 5;
        u.y = v.y + (rand() % 10) - 5;
        u.speed = v.speed;
        u.xnopeus = u.ynopeus = 0;
        u.kuva = (short)(rand() % 10);
        u.maxhealth = u.health = (short)(v.maxhealth / 2 - 2 * f);
        // A weaker piece can come out empty: maxhealth 4 gives 4 / 2 - 2 = 0.
        if (u.health <= 0) {
            u.tila = 2;
        }
        u.type = 3;
        u.ohi = false;
    }
}

void osuma(int b, int vi)
{
    Ammus &a = ammus[b];
    Vihu &v = vihu[vi];

    if (!a.crit) {
        a.tila = 2;
        v.health -= vahinko;
    } else {
        // A critical bullet goes on through what it kills, unless it splits.
        if (v.health > 2 * vahinko || halkeaa(v)) {
            // Decided before the damage is taken off, as it compares the health the enemy had.
            // With vahinko 2, health 4 dies and lets the bullet through, while health 5 stops it.
            a.tila = 2;
        }
        v.health -= 2 * vahinko;
        soitaaani(hitzap);
    }

    if (a.osumat == 0) {
        tarkammukset++; // one shot, however many it hits
    }
    tarkosumat++;
    // A bullet through three enemies adds one shot but three hits; the cap keeps hits from passing
    // shots.
    if (tarkosumat > tarkammukset) {
        tarkosumat = tarkammukset;
    }
    a.osumat++;

    int n = 2;
    if (v.health <= 0) {
        // Types 3 and 5 throw none at death, as their emitter below does it over time.
        n = (v.type == 3 || v.type == 5) ? 0 : v.type == 4 ? 10 : 8;
    }
    soitaaani(hit);
    // kuvasarja has no set for type 7, so its splatters pass as type 1 in size 5, the largest
    // kokoindeksi accepts.
    short stype = v.type == 7 ? 1 : v.type;
    float ssize = v.type == 7 ? 5.0f : v.size;
    for (int k = 0; k < n; k++) {
        if (vapaapaikka(vihusplatter) < 0) {
            break;
        }
        float nopeus = sqrt(v.size) * (0.5 + 0.055 * (rand() % 10)) * 3;
        uusisplatter(stype, ssize, v.x, v.y, nopeus, (float)(rand() % 360));
    }

    if (v.type == 7) {
        // One roll for each point of damage, the killing hit included: a critical hit with vahinko
        // 4 rolls 8 times and frees 2 on average.
        int m = a.crit ? 2 * vahinko : vahinko;
        for (int k = 0; k < m; k++) {
            if (rand() % 4 == 0 && !v.ohi) {
                irrotapikkuvihu(v);
            }
        }
    }

    // The push comes before the kill is handled, because a dying type 5 takes its emitter's course
    // from this velocity. Sideways it is 1.5 times as strong: a critical hit at angle 0 adds 1.5 *
    // 5 = 7.5 to a type 5.
    if (v.type != 4 && v.type != 7) {
        double k = v.type == 5 ? 2.5 : v.type == 1 ? 1.5 : v.type == 6 ? 1.1 : (v.type == 0 || v.type == 3) ? 0.8 : 0.3;
        if (a.crit) {
            k *= 2;
        }
        v.xnopeus += 1.5 * k * cos(a.kulma);
        v.ynopeus -= k * sin(a.kulma);
    }

    if (v.health > 0) {
        return;
    }

    // The kill.
    if (v.type == 4 || v.type == 7) {
        soitaaani(splat4);
    } else if (rand() % 3 == 0) {
        // One third, then half of the remaining two thirds, so the three sounds are equally
        // likely.
        soitaaani(splat1);
    } else if (rand() % 2 == 0) {
        soitaaani(splat2);
    } else {
        soitaaani(splat3);
    }

    if (v.type == 7) {
        piirrakuvataustaan(vihukuollutkuva7, v.x, v.y);
    } else if (v.type != 4 && v.type != 5) {
        int sarja = kuvasarja(v.type), k = kokoindeksi(v.size);
        int muunnelma = rand() % 10;
        if (sarja >= 0 && k >= 0) {
            piirrakuvataustaan(vihukuollutkuva[sarja][k][muunnelma], v.x, v.y);
        }
    }

    int emitterit = v.type == 4 ? 3 : (v.type == 3 || v.type == 5 || v.type == 7) ? 1 : 0;
    for (int k = 0; k < emitterit; k++) {
        int i = vapaapaikka(vihusplatteremitter);
        if (i < 0) {
            break;
        }
        Splatter &e = vihusplatteremitter[i];
        e.tila = 1;
        e.laskuri = 40;
        e.type = stype;
        e.size = ssize;
        e.x = v.x;
        e.y = v.y;
        int f = rand() % 10;
        e.nopeus = (v.type == 4 || v.type == 5) ? 2 * sqrt(v.size) * (0.5 + 0.02 * f) : 0;
        if (v.type == 5) {
            // Flies on along the enemy's course, in tenths of a turn.
            int s = pyorista(laskekulma(0, 0, v.xnopeus, v.ynopeus) / pii * 5);
            // Rounding can reach a full turn: 6.2 radians gives 9.87, so 10, which is direction 0
            // again.
            e.suunta = (float)(s == 10 ? 0 : s);
        } else {
            e.suunta = (float)(rand() % 10);
        }
    }

    if (halkeaa(v)) {
        halkaise(v);
    }
    // Set only after halkaise, so the parent's slot stays marked live while the pieces copy from
    // it.
    v.tila = 2;
    tappopalkkio(b, vi);
}

void ammuksetvihuja()
{
    for (int b = 0; b < ammusmax && ammus[b].tila != 0; b++) {
        Ammus &a = ammus[b];
        if (a.tila != 1) {
            continue;
        }
        int kohde = -1, paras = 0;
        // The loop ends when the bullet is spent. A critical one that killed stays at tila 1 and
        // may hit more enemies in the same step.
        for (int i = 0; i < vihumax && vihu[i].tila != 0 && a.tila == 1; i++) {
            Vihu &v = vihu[i];
            if (v.tila != 1) {
                continue;
            }
            float r = vihusade(v.size);
            // A cheap nearness test first; without it the line test would also accept enemies far
            // ahead or behind.
            if (laskeetaisyys(a.x, a.y, v.x, v.y) <= r + 5) {
                // Distance from the line of flight covers the whole 15-pixel step.
                double t = tan(pii - a.kulma);
                // Flying at angle 0 from (0, 0), an enemy at (3, 8) is 8 from the line and is hit
                // if its radius is at least 8.
                double etaisyys = (t * (a.x - v.x) + v.y - a.y) / sqrt(t * t + 1);
                if (std::fabs(ceil(etaisyys)) <= r) {
                    osuma(b, i);
                }
            }
            // The turn needed to face the enemy, in thousandths of a radian. The smallest one is
            // steered towards, and on a tie the lower slot stays.
            int virhe = std::abs(pyorista(1000 * (laskekulma(a.x, a.y, v.x, v.y) - a.kulma)));
            if (kohde < 0 || virhe < paras) {
                kohde = i;
                paras = virhe;
            }
        }
        if (kohde >= 0) {
            hakeudu(b, kohde);
        }
    }
}
