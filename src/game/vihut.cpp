// Spawners and enemies: releases, motion, the ground and lives, crowding.
#include "game.h"

#include "draw.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Fills the shared vihu table from the spawners and moves what is in it. spawnerit counts each
// open spawner down and calls vapautavihu, which copies the spawner's values into a free slot, or
// releases nothing if there is none. liikutavihut applies the speeds and charges lives at the
// ground, while tungos only changes speeds, so its pushes show at the next move. In the table tila
// 1 is live, 2 is finished, and 0 ends every scan, so no live enemy may stand behind a 0.
void vapautavihu(int s)
{
    const Spawneri &sp = spawn[s];
    int i = vapaapaikka(vihu);
    if (i < 0) {
        return;
    }
    Vihu &v = vihu[i];
    v.tila = 1;
    static_assert(sizeof v.nimi >= sizeof sp.nimi, "an enemy holds its spawner's name");
    memcpy(v.nimi, sp.nimi, sizeof sp.nimi);
    v.nimi[sizeof sp.nimi - 1] = '\0';
    v.value = sp.value;
    // Types 4, 7 and 5 ignore the spawner's size. The first two solve size * vihukokokerroin +
    // vihuminkoko for 100 and 120.
    if (sp.type == 4) {
        v.size = (100 - vihuminkoko) / vihukokokerroin;
    } else if (sp.type == 7) {
        v.size = (120 - vihuminkoko) / vihukokokerroin;
    } else if (sp.type == 5) {
        v.size = 4.0f;
    } else {
        v.size = sp.size;
    }
    v.x = (float)(160 + rand() % 480);
    v.y = -vihusade(v.size); // just above the top edge
    // The roll only adds speed when speedrandom is positive: 100 with the top roll of 100 doubles
    // it.
    v.speed = sp.speed * (1 + sp.speedrandom * (rand() % 101) / 10000);
    v.ynopeus = v.speed;
    if (sp.type == 6) {
        v.xnopeus = (float)((rand() % 101) / 100.0);
        if (rand() % 2 == 1) {
            v.xnopeus = -v.xnopeus;
        }
    } else {
        v.xnopeus = 0;
    }
    v.kuva = (short)(rand() % 10);
    v.maxhealth = v.health = sp.health;
    // Size 1 needs its own divisor, since size - 1 would be zero. At size 3 and speed 1, health 2
    // gives q = 1 and type 1, health 10 gives 5 and type 0, health 12 gives 6 and type 2.
    if (sp.type == -1) {
        // Slow, tough enemies are hard to push back, fast, frail ones easy.
        double q = v.size == 1 ? v.health / (v.speed * 0.5) : v.health / ((v.size - 1) * v.speed);
        v.type = q < 1.5 ? 1 : q > 5.5 ? 2 : 0;
    } else {
        v.type = sp.type;
    }
    v.ohi = false;
}

void spawnerit()
{
    for (int i = 0; i < spawnmax && spawn[i].tila == 1 && loppuehdot == 0; i++) {
        Spawneri &s = spawn[i];
        if (s.start < aikalaskuri && aikalaskuri < s.end) {
            s.laskuri -= 1;
            // The interval shrinks on every open tick, so releases crowd together until minrate
            // stops it.
            s.rate -= s.progress;
            if (s.rate < s.minrate) {
                s.rate = s.minrate;
            }
            // With a steady rate of 40 and no raterandom, a release at -1 reloads to 39, and the
            // next comes 40 ticks later.
            if (s.laskuri < 0) {
                vapautavihu(i);
                // Reloaded even when the table was full.
                s.laskuri += s.rate * (1 + s.raterandom * (rand() % 101) / 10000);
            }
        }
    }
}

void liikutavihut()
{
    // An enemy that finishes during this pass still counts as present, so this stays true from the
    // next pass at the earliest.
    eivihuja = true;
    for (int i = 0; i < vihumax && vihu[i].tila != 0; i++) {
        Vihu &v = vihu[i];
        if (v.tila != 1) {
            continue;
        }
        eivihuja = false;
        float r = vihusade(v.size);

        // The lower edge has passed 555. Without ohi the enemy would cost a life on every pass
        // until it falls beyond 650.
        if (v.y > 555 - r && !v.ohi) {
            if (v.type == 4) {
                elamalkm = -1;
            } else {
                elamalkm--;
            }
            // Lives count spares: going from 1 to 0 plays on, from 0 to -1 ends the game. Type 4
            // ends it whatever is left.
            if (elamalkm < 0 || !onelamat) {
                gameover = true;
                piirtokohta = tempruutu;
                int kohta = pyorista(v.x);
                gameoverkohta = kohta < 150 ? 150 : kohta > 650 ? 650 : kohta;
            } else {
                v.ohi = true; // paid; it falls on
            }
        }

        // The side walls are soft: an enemy over the edge is nudged back, not stopped.
        if (v.x < r + 150) {
            v.xnopeus += 0.1;
        }
        if (v.x > 650 - r) {
            v.xnopeus -= 0.1;
        }
        if (v.y < -5 - r) {
            v.ynopeus += 0.1;
        }
        v.xnopeus *= 0.95;
        // Eases back to the enemy's own speed after a push from tungos.
        if (v.ynopeus < v.speed) {
            v.ynopeus += 0.02;
        } else if (v.ynopeus > v.speed) {
            v.ynopeus -= 0.02;
        }
        if (v.type == 6 && rand() % 40 == 0) {
            // Darts further the way it already drifts.
            double k = 0.037 * ((v.size - 1) * vihukokokerroin + vihuminkoko);
            if (v.xnopeus < -0.1) {
                v.xnopeus -= k;
            } else if (v.xnopeus > 0.1) {
                v.xnopeus += k;
            } else if (rand() % 2 == 0) {
                v.xnopeus += k;
            } else {
                v.xnopeus -= k;
            }
        }
        v.y += v.ynopeus;
        v.x += v.xnopeus;
        if (v.y > 650) {
            v.tila = 2;
        }
        if (debugtappo && v.y > 450) {
            v.tila = 2;
            vahinkoexpa += 75;
            tarkkuusexpa += 75;
            nopeusexpa += 75;
            hakeutuvuusexpa += 75;
            // The total gets the sum of the four above, 4 * 75.
            expa += 300;
        }
    }
}

void tungos()
{
    for (int a = 0; a < vihumax && vihu[a].tila != 0; a++) {
        Vihu &A = vihu[a];
        if (A.tila != 1) {
            continue;
        }
        float ra = vihusade(A.size);
        // Types 4 and 7 are never pushed but still push others.
        bool aliikkuu = A.type != 4 && A.type != 7;
        for (int b = a + 1; b < vihumax && vihu[b].tila != 0; b++) {
            Vihu &B = vihu[b];
            if (B.tila != 1) {
                continue;
            }
            float rr = ra + vihusade(B.size);
            // Far apart along either axis is far apart: the distance is at
            // least that, so most pairs are settled without a square root.
            float dx = A.x - B.x, dy = A.y - B.y;
            if (dx >= rr || -dx >= rr || dy >= rr || -dy >= rr) {
                continue;
            }
            if (laskeetaisyys(A.x, A.y, B.x, B.y) >= rr) {
                continue;
            }
            float k = laskekulma(A.x, A.y, B.x, B.y);
            double sini = sin(k), kosini = cos(k);
            if (aliikkuu) {
                // The two are driven apart: with B straight above A, A gains 0.03 downward and B
                // 0.03 upward. That beats the 0.02 by which liikutavihut restores the speed, so an
                // overlap does open.
                A.ynopeus += 0.03 * sini;
                A.xnopeus -= 0.05 * kosini;
            }
            if (B.type != 4 && B.type != 7) {
                B.ynopeus -= 0.03 * sini;
                B.xnopeus += 0.05 * kosini;
            }
        }
    }
}
