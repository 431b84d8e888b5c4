// Map files: the name of the map to play, the file search and the reader.
#include "game.h"

#include "shell.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

char nykyinenkartta[20] = "";

void asetakartta(const char *nimi)
{
    if (!nimi) {
        nimi = "";
    }
    strncpy(nykyinenkartta, nimi, 19);
    nykyinenkartta[19] = '\0';
}

bool avaakartta()
{
    static const char *const kansiot[4] = {
        "maps/Tutorial/%s.txt",
        "maps/Stages/%s.txt",
        "maps/Survival/%s.txt",
        "maps/%s.txt",
    };
    char polku[64];
    for (const char *kansio : kansiot) {
        snprintf(polku, sizeof polku, kansio, nykyinenkartta);
        tiedosto = fopen(polku, "r");
        if (tiedosto) {
            return true;
        }
    }
    snprintf(viesti, sizeof viesti, "Couldn't find map file '%s.txt'", nykyinenkartta);
    naytavirhe(viesti);
    return false;
}

// ------------------------------------------------------------- reading

namespace {

// Reads at most n characters, stopping after a line end. At the end of the
// file the buffer is left empty, so a missing line never matches anything.
void luerivi(int n)
{
    if (n > (int)sizeof tiedostorivi - 1) {
        n = (int)sizeof tiedostorivi - 1;
    }
    if (!tiedosto || !fgets(tiedostorivi, n + 1, tiedosto)) {
        tiedostorivi[0] = '\0';
    }
}

// A declaration: the keyword with its exact tabs at the start of the line,
// then the value (at most 19 characters) left in tiedostorivi.
bool luemaarittely(const char *avain)
{
    luerivi((int)strlen(avain));
    if (strcmp(tiedostorivi, avain) != 0) {
        return false;
    }
    luerivi(19);
    return true;
}

const char *ohitavalit(const char *s)
{
    while (*s && isspace((unsigned char)*s)) {
        s++;
    }
    return s;
}

// atoi, but a number too large for an int stops at the int's limits.
int kokonaisluku(const char *s)
{
    long long arvo = strtoll(ohitavalit(s), nullptr, 10);
    if (arvo > INT_MAX) {
        return INT_MAX;
    }
    if (arvo < INT_MIN) {
        return INT_MIN;
    }
    return (int)arvo;
}

// atof in plain decimal notation only: no "inf", "nan" or hexadecimal, and
// absurdly large values are held to a billion so nothing becomes infinite.
double desimaaliluku(const char *s)
{
    s = ohitavalit(s);
    const char *p = s;
    if (*p == '+' || *p == '-') {
        p++;
    }
    bool alku = isdigit((unsigned char)p[0]) || (p[0] == '.' && isdigit((unsigned char)p[1]));
    if (!alku) {
        return 0;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return 0; // the number is the 0 before the x
    }
    double arvo = strtod(s, nullptr);
    if (!(arvo <= 1e9)) {
        arvo = 1e9;
    }
    if (!(arvo >= -1e9)) {
        arvo = -1e9;
    }
    return arvo;
}

// Seconds into frames without overflowing.
int sekunnitruuduiksi(int sekunnit)
{
    long long ruudut = (long long)sekunnit * 40;
    if (ruudut > INT_MAX) {
        return INT_MAX;
    }
    if (ruudut < INT_MIN) {
        return INT_MIN;
    }
    return (int)ruudut;
}

short lyhyeksi(int arvo)
{
    if (arvo > SHRT_MAX) {
        return SHRT_MAX;
    }
    if (arvo < SHRT_MIN) {
        return SHRT_MIN;
    }
    return (short)arvo;
}

// The reader's error state and its message buffer, which holds the longest
// message whole (viesti is too short for some of them).
struct Lukija {
    bool virhe = false;
    char teksti[200];

    void ilmoita(const char *muoto, const char *nimi)
    {
        snprintf(teksti, sizeof teksti, muoto, nimi);
        naytavirhe(teksti);
        virhe = true;
    }
    void ilmoita(const char *muoto, int numero, const char *nimi)
    {
        snprintf(teksti, sizeof teksti, muoto, numero, nimi);
        naytavirhe(teksti);
        virhe = true;
    }

    // Header declarations.
    bool otsake(const char *avain, const char *nimi)
    {
        if (virhe) {
            return false;
        }
        if (!luemaarittely(avain)) {
            ilmoita("Error while loading map.\nDeclaration for '%s' missing or invalid.", nimi);
            return false;
        }
        return true;
    }

    void taito(const char *avain, const char *nimi, short &levu_, int &expa_)
    {
        if (!otsake(avain, nimi)) {
            return;
        }
        int arvo = kokonaisluku(tiedostorivi);
        levu_ = lyhyeksi(arvo);
        if (arvo < 0 || arvo > 5) {
            ilmoita("Error while loading map.\nValue for '%s' must be an integer from 0 to 5.", nimi);
            return;
        }
        if (arvo >= 1) {
            expa_ = levuraja[arvo - 1];
        }
    }

    // Spawner and enemy declarations; n is the block's number from 1.
    bool spawneri(const char *avain, const char *nimi, int n)
    {
        if (virhe) {
            return false;
        }
        if (!luemaarittely(avain)) {
            ilmoita("Error while loading map.\nAt spawner %i: declaration for '%s' missing or invalid.", n, nimi);
            return false;
        }
        return true;
    }

    bool vihollinen(const char *avain, const char *nimi, int n)
    {
        if (virhe) {
            return false;
        }
        if (!luemaarittely(avain)) {
            ilmoita("Error while loading map.\nAt enemy %i: declaration for '%s' missing or invalid.", n, nimi);
            return false;
        }
        return true;
    }
};

// One spawner block from its header line to its 'health' line.
void luespawneri(Lukija &l, int i)
{
    Spawneri &s = spawn[i];
    const int n = i + 1;

    luerivi(98);
    size_t pituus = strnlen(tiedostorivi, sizeof s.nimi - 1);
    memcpy(s.nimi, tiedostorivi, pituus);
    s.nimi[pituus] = '\0';
    s.tila = 1;

    if (l.spawneri("start\t\t", "start", n)) {
        s.start = sekunnitruuduiksi(kokonaisluku(tiedostorivi));
    }
    if (l.spawneri("end\t\t", "end", n)) {
        s.end = sekunnitruuduiksi(kokonaisluku(tiedostorivi));
        if (s.end < 0) {
            s.end = 1000000; // never stops
        }
    }
    if (l.spawneri("rate\t\t", "rate", n)) {
        if (strstr(tiedostorivi, "boss")) {
            // One enemy, once: the map is over when it is gone.
            s.rate = 1000000;
            bosskartta = true;
            peliaika = 1000000;
            onsurvival = false;
        } else {
            s.rate = desimaaliluku(tiedostorivi) * 40;
            if (!(s.rate > 0)) {
                l.ilmoita("Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than 0.", n, "rate");
            }
        }
    }
    if (l.spawneri("raterandom\t", "raterandom", n)) {
        s.raterandom = desimaaliluku(tiedostorivi);
        if (!(s.raterandom >= 0)) {
            l.ilmoita("Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than or equal to 0.", n, "raterandom");
        }
    }
    if (l.spawneri("minrate\t\t", "minrate", n)) {
        s.minrate = desimaaliluku(tiedostorivi) * 40;
        if (!(s.minrate > 0)) {
            l.ilmoita("Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than 0.", n, "minrate");
        }
    }
    if (l.spawneri("progress\t", "progress", n)) {
        s.progress = desimaaliluku(tiedostorivi);
    }

    luerivi(98); // the free line between the spawner and its enemy

    if (l.vihollinen("type\t\t", "type", n)) {
        int arvo = kokonaisluku(tiedostorivi);
        s.type = lyhyeksi(arvo);
        if (arvo < -1 || arvo > 7) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be an integer from 0 to 7 or -1 for auromatic type.", n, "type");
        }
    }
    if (l.vihollinen("value\t\t", "value", n)) {
        int arvo = kokonaisluku(tiedostorivi);
        s.value = lyhyeksi(arvo);
        if (arvo < 0) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be an integer larger than or equal to 0.", n, "value");
        }
    }
    if (l.vihollinen("speed\t\t", "speed", n)) {
        s.speed = desimaaliluku(tiedostorivi);
        if (!(s.speed > 0)) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be a float larger than 0.", n, "speed");
        }
    }
    if (l.vihollinen("speedrandom\t", "speedrandom", n)) {
        s.speedrandom = desimaaliluku(tiedostorivi);
        if (!(s.speedrandom >= 0)) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be a float larger than or equal to 0.", n, "speedrandom");
        }
    }
    if (l.vihollinen("size\t\t", "size", n)) {
        int arvo = kokonaisluku(tiedostorivi);
        s.size = lyhyeksi(arvo);
        if (arvo < 1 || arvo > 5) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be an integer from 1 to 5.", n, "size");
        }
    }
    if (l.vihollinen("health\t\t", "health", n)) {
        int arvo = kokonaisluku(tiedostorivi);
        s.health = lyhyeksi(arvo);
        if (arvo <= 0) {
            l.ilmoita("Error while loading map.\nAt enemy %i: value for '%s' must be an integer larger than 0.", n, "health");
        }
    }
}

} // namespace

bool lataakartta()
{
    Lukija l;

    log("Loading map");
    if (!avaakartta()) {
        l.virhe = true;
    }

    if (l.otsake("time\t\t", "time")) {
        peliaika = sekunnitruuduiksi(kokonaisluku(tiedostorivi));
        onsurvival = peliaika <= 0;
    }
    if (l.otsake("lives\t\t", "lives")) {
        int arvo = kokonaisluku(tiedostorivi);
        elamalkm = lyhyeksi(arvo);
        onelamat = arvo > 0;
    }
    l.taito("damage\t\t", "damage", vahinkolevu, vahinkoexpa);
    l.taito("accuracy\t", "accuracy", tarkkuuslevu, tarkkuusexpa);
    l.taito("speed\t\t", "speed", nopeuslevu, nopeusexpa);
    l.taito("homing\t\t", "homing", hakeutuvuuslevu, hakeutuvuusexpa);
    if (l.otsake("level\t\t", "level")) {
        int arvo = kokonaisluku(tiedostorivi);
        levu = lyhyeksi(arvo);
        if (arvo == -1) {
            // The level that the skills' experience together would have.
            expa = vahinkoexpa + tarkkuusexpa + nopeusexpa + hakeutuvuusexpa;
            levu = 0;
            for (int taso = 1; taso <= 9; taso++) {
                if (expa >= peruslevuraja[taso - 1]) {
                    levu = (short)taso;
                }
            }
        } else if (arvo < 0 || arvo > 9) {
            l.ilmoita("Error while loading map.\nValue for '%s' must be an integer from 0 to 9 or -1 for auromatic level.", "level");
        } else if (arvo >= 1) {
            expa = peruslevuraja[arvo - 1];
        }
    }
    luerivi(19); // the free line after the header

    int lohkot = 0;
    while (!l.virhe) {
        if (lohkot >= spawnmax) {
            // The table is full; a 257th block has nowhere to go.
            snprintf(l.teksti, sizeof l.teksti,
                     "Error while loading map.\nToo many spawners: at most %i are allowed.", spawnmax);
            naytavirhe(l.teksti);
            l.virhe = true;
            break;
        }
        luespawneri(l, lohkot);
        lohkot++;
        if (l.virhe) {
            break;
        }
        // "end" closes the map; anything else leads into the next block,
        // whose header read goes on from where these three characters ended.
        luerivi(3);
        if (strcmp(tiedostorivi, "end") == 0) {
            break;
        }
    }

    if (tiedosto) {
        fclose(tiedosto);
        tiedosto = nullptr;
    }
    if (l.virhe) {
        return false;
    }
    snprintf(l.teksti, sizeof l.teksti, "%s loaded; %i different spawners", nykyinenkartta, lohkot);
    log(l.teksti);
    soitamusiikki(pelimusiikki, -1);
    return true;
}
