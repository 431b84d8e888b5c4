#include "game_harness.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "settings.h"
#include "shell.h"

#include <SDL_mixer.h>

#include <cstring>

namespace {

// Distinct stand-ins for sounds that were not loaded: only their addresses
// matter, the fake platform never plays them.
Mix_Chunk aaniSijaiset[20];
long long musiikkiSijainen[8];

short kauppaSijainen()
{
    GameHarness::shopVisits++;
    return GameHarness::shopResult;
}

bool escmenuSijainen()
{
    GameHarness::escVisits++;
    return GameHarness::escResult;
}

} // namespace

short GameHarness::shopResult = 1;
bool GameHarness::escResult = false;
int GameHarness::shopVisits = 0, GameHarness::escVisits = 0;

GameHarness::GameHarness(bool withCatalogue, bool draw, bool realOverlays)
    : sandbox(true), fake(scope.fake)
{
    shopResult = 1;
    escResult = false;
    shopVisits = escVisits = 0;
    if (!realOverlays) {
        kauppakutsu = kauppaSijainen;
        escmenukutsu = escmenuSijainen;
    }
    if (withCatalogue) {
        loadCatalogueOnce();
        setPlatform(&fake); // the catalogue load puts the real platform back
    } else {
        startHeadlessSdl();
    }
    if (!sandbox.exists("images/background.png")) {
        // IMG_Load knows a BMP by its content whatever the file is called.
        SDL_Surface *kuva = SDL_CreateRGBSurface(SDL_SWSURFACE, 500, 550, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(kuva, nullptr, SDL_MapRGB(kuva->format, 20, 30, 40));
        SDL_SaveBMP(kuva, "images/background.png");
        SDL_FreeSurface(kuva);
    }
    Mix_Chunk **aanet[] = {&ampu, &ampu2, &loppubasso, &gameoverhit, &tick, &splat1, &splat2, &splat3,
                           &splat4, &hit, &hitzap, &levelup, &kauppaaani, &nappi1, &nappi2, &nappion};
    int n = 0;
    for (Mix_Chunk **a : aanet) {
        if (!*a) {
            *a = &aaniSijaiset[n];
            standIns_.push_back({reinterpret_cast<void **>(a), *a});
        }
        n++;
    }
    if (!pelimusiikki) {
        pelimusiikki = reinterpret_cast<Mix_Music *>(&musiikkiSijainen);
        standIns_.push_back({reinterpret_cast<void **>(&pelimusiikki), pelimusiikki});
    }
    piirrapelia = draw;
    piirtokohta = ruutu;
}

GameHarness::~GameHarness()
{
    for (auto &s : standIns_) {
        if (*s.first == s.second) {
            *s.first = nullptr;
        }
    }
    if (tiedosto) {
        fclose(tiedosto);
        tiedosto = nullptr;
    }
    piirrapelia = true;
    pakotettusiemen = -1;
    kauppakutsu = kauppa;
    escmenukutsu = escmenu;
    framerate = 25;
    kokonaanpois = false;
    piirtokohta = ruutu;
}

void GameHarness::writeMap(const std::string &name, const std::string &text, const std::string &folder)
{
    sandbox.writeFile(folder + "/" + name + ".txt", text);
}

bool GameHarness::start(const std::string &name, int seed)
{
    asetakartta(name.c_str());
    pakotettusiemen = seed;
    fake.frameNo = -1;
    return aloitapeli();
}

int GameHarness::frames(int n)
{
    int ajettu = 0;
    while (ajettu < n && !pois) {
        pelinframe();
        ajettu++;
    }
    return ajettu;
}

int GameHarness::framesUntil(const std::function<bool()> &done, int limit)
{
    int ajettu = 0;
    while (ajettu < limit && !pois) {
        pelinframe();
        ajettu++;
        if (done()) {
            break;
        }
    }
    return ajettu;
}

void GameHarness::play(const std::string &name, int seed)
{
    asetakartta(name.c_str());
    pakotettusiemen = seed;
    fake.frameNo = -1;
    menuvalinta = 100;
    pelilooppi();
}

void GameHarness::mouse(int x, int y, bool left)
{
    fake.input.x = x;
    fake.input.y = y;
    fake.input.left = left;
}

std::string MapText::str() const
{
    std::string t = "time\t\t" + time + "\nlives\t\t" + lives + "\ndamage\t\t" + damage + "\naccuracy\t" + accuracy +
                    "\nspeed\t\t" + speed + "\nhoming\t\t" + homing + "\nlevel\t\t" + level + "\n\n";
    for (size_t i = 0; i < spawners.size(); i++) {
        const MapSpawner &s = spawners[i];
        if (i > 0) {
            t += separator;
        }
        t += s.name + "\nstart\t\t" + s.start + "\nend\t\t" + s.end + "\nrate\t\t" + s.rate + "\nraterandom\t" +
             s.raterandom + "\nminrate\t\t" + s.minrate + "\nprogress\t" + s.progress + "\n\ntype\t\t" + s.type +
             "\nvalue\t\t" + s.value + "\nspeed\t\t" + s.speed + "\nspeedrandom\t" + s.speedrandom + "\nsize\t\t" +
             s.size + "\nhealth\t\t" + s.health + "\n";
    }
    return t + ending;
}

// ------------------------------------------------------------ WorldSnapshot

struct WorldSnapshot::Data {
    Spawneri spawn[spawnmax];
    Vihu vihu[vihumax];
    Ammus ammus[ammusmax];
    Splatter splatter[vihusplattermax];
    Splatter emitter[vihusplatteremittermax];
    Partikkeli partikkeli[partikkelimax];
    Explisays explisays[explisaysmax];
    int aikalaskuri, peliaika, pisteet, expa, levutekstilaskuri;
    int kokemus[4];
    short tasot[4], levu, elamalkm, nopeuslaskuri, crittahtainkuva;
    float odotus, tarkkuusarvo, tykkitulilaskuri, tarkammukset, tarkosumat;
    bool crittarkkuus;
};

WorldSnapshot::WorldSnapshot()
{
    auto d = std::make_shared<Data>();
    memcpy(d->spawn, spawn, sizeof spawn);
    memcpy(d->vihu, vihu, sizeof vihu);
    memcpy(d->ammus, ammus, sizeof ammus);
    memcpy(d->splatter, vihusplatter, sizeof vihusplatter);
    memcpy(d->emitter, vihusplatteremitter, sizeof vihusplatteremitter);
    memcpy(d->partikkeli, partikkeli, sizeof partikkeli);
    memcpy(d->explisays, explisays, sizeof explisays);
    d->aikalaskuri = aikalaskuri;
    d->peliaika = peliaika;
    d->pisteet = pisteet;
    d->expa = expa;
    d->levutekstilaskuri = levutekstilaskuri;
    d->kokemus[0] = vahinkoexpa;
    d->kokemus[1] = tarkkuusexpa;
    d->kokemus[2] = nopeusexpa;
    d->kokemus[3] = hakeutuvuusexpa;
    d->tasot[0] = vahinkolevu;
    d->tasot[1] = tarkkuuslevu;
    d->tasot[2] = nopeuslevu;
    d->tasot[3] = hakeutuvuuslevu;
    d->levu = levu;
    d->elamalkm = elamalkm;
    d->nopeuslaskuri = nopeuslaskuri;
    d->crittahtainkuva = crittahtainkuva;
    d->odotus = odotus;
    d->tarkkuusarvo = tarkkuusarvo;
    d->tykkitulilaskuri = tykkitulilaskuri;
    d->tarkammukset = tarkammukset;
    d->tarkosumat = tarkosumat;
    d->crittarkkuus = crittarkkuus;
    data_ = d;
}

void WorldSnapshot::restore() const
{
    const Data &d = *data_;
    memcpy(spawn, d.spawn, sizeof spawn);
    memcpy(vihu, d.vihu, sizeof vihu);
    memcpy(ammus, d.ammus, sizeof ammus);
    memcpy(vihusplatter, d.splatter, sizeof vihusplatter);
    memcpy(vihusplatteremitter, d.emitter, sizeof vihusplatteremitter);
    memcpy(partikkeli, d.partikkeli, sizeof partikkeli);
    memcpy(explisays, d.explisays, sizeof explisays);
    aikalaskuri = d.aikalaskuri;
    peliaika = d.peliaika;
    pisteet = d.pisteet;
    expa = d.expa;
    levutekstilaskuri = d.levutekstilaskuri;
    vahinkoexpa = d.kokemus[0];
    tarkkuusexpa = d.kokemus[1];
    nopeusexpa = d.kokemus[2];
    hakeutuvuusexpa = d.kokemus[3];
    vahinkolevu = d.tasot[0];
    tarkkuuslevu = d.tasot[1];
    nopeuslevu = d.tasot[2];
    hakeutuvuuslevu = d.tasot[3];
    levu = d.levu;
    elamalkm = d.elamalkm;
    nopeuslaskuri = d.nopeuslaskuri;
    crittahtainkuva = d.crittahtainkuva;
    odotus = d.odotus;
    tarkkuusarvo = d.tarkkuusarvo;
    tykkitulilaskuri = d.tykkitulilaskuri;
    tarkammukset = d.tarkammukset;
    tarkosumat = d.tarkosumat;
    crittarkkuus = d.crittarkkuus;
    pois = gameover = peliloppu = false;
    menekauppaan = meneescmenuun = false;
    levunousu = levuaani = false;
}
