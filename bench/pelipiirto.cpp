// One game frame with its drawing, into an off-screen 800 x 600 surface:
// at the fullest the world tables can be, and in a typical moment of play.
// The world is put back before every timed frame so each one does the same
// work. Run from the build folder after the assets are built.
#include "game_harness.h"

#include "draw.h"
#include "game.h"
#include "settings.h"
#include "shell.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

// Enemies spread over the field in rows, every type and size in turn.
void taytavihut(int maara)
{
    const float koot[8] = {1, 2, 3, 4, 7, 4, 5, 9}; // by type: 4, 5 and 7 have fixed sizes
    for (int n = 0; n < maara; n++) {
        Vihu &v = vihu[n];
        short tyyppi = (short)(n % 8);
        snprintf(v.nimi, sizeof v.nimi, "Bench %d", n);
        v.tila = 1;
        v.type = tyyppi;
        v.value = 1;
        v.speed = 0.3f;
        v.xnopeus = 0;
        v.ynopeus = 0.3f + 0.1f * (float)(n % 40);
        v.size = tyyppi == 4 || tyyppi == 5 || tyyppi == 7 ? koot[tyyppi] : (float)(1 + n % 5);
        v.x = 180 + (float)((n * 37) % 440);
        v.y = 40 + (float)((n * 53) % 380);
        v.kuva = (short)(n % 10);
        v.maxhealth = v.health = 30000; // nobody dies: every frame does the same work
        v.ohi = false;
    }
}

void taytaammukset(int maara)
{
    for (int n = 0; n < maara; n++) {
        Ammus &a = ammus[n];
        a.tila = 1;
        a.kulma = 0.6f + 0.17f * (float)n;
        a.x = 400 + 60 * cosf(a.kulma) * (float)(1 + n % 4);
        a.y = 550 - 60 * sinf(a.kulma) * (float)(1 + n % 4);
        a.kohdex = 400 + 400 * cosf(a.kulma);
        a.kohdey = 550 - 400 * sinf(a.kulma);
        a.efektilaskuri = (short)(15 - n);
        a.crit = n % 3 == 0;
        a.osumat = 0;
    }
}

void taytasplatterit(int maara, int emittereita, int partikkeleita)
{
    for (int n = 0; n < maara; n++) {
        Splatter &s = vihusplatter[n];
        s.tila = 1;
        s.laskuri = (short)(1 + n % 24);
        s.type = (short)(n % 7);
        s.nopeus = 2;
        s.size = (float)(1 + n % 5);
        s.x = 170 + (float)((n * 29) % 460);
        s.y = 30 + (float)((n * 31) % 450);
        s.suunta = (float)((n * 47) % 360);
    }
    for (int n = 0; n < emittereita; n++) {
        Splatter &e = vihusplatteremitter[n];
        e.tila = 1;
        e.laskuri = 40;
        e.type = (short)(4 + n % 2);
        e.nopeus = 1;
        e.size = 4;
        e.x = 200 + 50 * (float)n;
        e.y = 200;
        e.suunta = (float)(n % 10);
    }
    for (int n = 0; n < partikkeleita; n++) {
        Partikkeli &p = partikkeli[n];
        p.tila = 1;
        p.tyyppi = (short)(1 + n % 3);
        p.nopeus = 0.2f + 0.05f * (float)(n % 20);
        p.hidastus = 0.94f;
        p.x = 160 + (float)((n * 13) % 480);
        p.y = 20 + (float)((n * 17) % 500);
        p.suunta = (float)(n % 360);
    }
}

void naytaexplisaykset()
{
    const int paikat[10] = {0, 1, 2, 3, 4, 20, 21, 22, 23, 24};
    for (int n = 0; n < 10; n++) {
        Explisays &e = explisays[paikat[n]];
        e.tila = 1;
        e.maara = (short)(paikat[n] >= 20 ? -1 : 35 + 20 * n);
        e.x = 155;
        e.y = (float)(paikat[n] >= 20 ? 75 + 100 * (paikat[n] - 20) : 125 + 100 * paikat[n]);
        e.nopeus = -100; // stands still
    }
}

// The fullest world: every table to its last slot, the muzzle flash, the
// sight, a level text, the opening message and the closing text.
void tayteen()
{
    taytavihut(vihumax);
    taytaammukset(ammusmax);
    taytasplatterit(vihusplattermax, vihusplatteremittermax, partikkelimax);
    naytaexplisaykset();
    aikalaskuri = 150;
    levuteksti = 5;
    levutekstilaskuri = 100;
    tykkitulilaskuri = 6;
    odotus = 1000; // the cannon does not fire in the timed frames
}

// An ordinary moment: a handful of enemies, a few bullets and sparks.
void tavallinen()
{
    taytavihut(8);
    taytaammukset(3);
    taytasplatterit(6, 1, 25);
    explisays[0] = {1, 70, 155, 125, -3};
    aikalaskuri = 900;
    odotus = 1000;
}

void ajaframeja(benchmark::State &state, void (*kuorma)(), bool vainpiirto)
{
    GameHarness h(true, true);
    MapText kartta;
    kartta.spawners[0].start = "100000"; // the map releases nothing of its own
    h.writeMap("Bench", kartta.str());
    if (!h.start("Bench", 5)) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    showparticles = 1;
    sightsetting = 0;
    showfpseverywhere = 1;
    mapdebug = 0;
    h.mouse(330, 260, false);
    h.frames(1);
    kuorma();
    h.mouse(330, 260, false);
    WorldSnapshot alku;
    for (auto _ : state) {
        state.PauseTiming();
        alku.restore();
        piirtokohta = tempruutu; // off screen, as the frame would draw behind an overlay
        state.ResumeTiming();
        if (vainpiirto) {
            piirrapeli();
        } else {
            pelinframe();
        }
    }
    piirtokohta = ruutu;
}

void BM_PeliframeTaysi(benchmark::State &state) { ajaframeja(state, tayteen, false); }
void BM_PeliframeTavallinen(benchmark::State &state) { ajaframeja(state, tavallinen, false); }
void BM_PiirtoTaysi(benchmark::State &state) { ajaframeja(state, tayteen, true); }
void BM_PiirtoTavallinen(benchmark::State &state) { ajaframeja(state, tavallinen, true); }

} // namespace

BENCHMARK(BM_PeliframeTaysi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeliframeTavallinen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiirtoTaysi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiirtoTavallinen)->Unit(benchmark::kMillisecond);
