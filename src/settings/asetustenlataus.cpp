// The settings files: settings.dat and images/graphic_settings.dat.
// Both are read by counting lines, so a hand-edited file keeps working as
// long as its explanatory lines stay where they are.
#include "settings.h"

#include "platform.h"
#include "shell.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

short fasterloading = 0, nosplash = 0, showloadingtime = 0, showfpseverywhere = 0;
short mapdebug = 0, mapdebugkeys = 0, showexpgoals = 0, fullscreen = 0;
short showparticles = 1, sightsetting = 0, aanenvoimakkuus = 128, musiikinvoimakkuus = 128;
int gfxviivavari[3] = {0, 0, 0}, gfxpistevari[3] = {0, 0, 0};

bool asetuskirjoitusvirhe = false;

static const char *const asetustiedosto = "settings.dat";
static const char *const gfxtiedosto = "images/graphic_settings.dat";

// The twelve values in file order.
struct Asetusarvot {
    int arvo[12];
};

static bool kirjoitaasetukset(const Asetusarvot &a)
{
    static const char *const selitteet[12] = {
        "faster loading - disables the loading bar",
        "no splash screen",
        "show the time in seconds it took to load the game",
        "show FPS:   1 = show in game   2 = show everywhere   else never show",
        "map debug: show time in seconds in upper left corner and the enemies' names above them",
        "enable map debug keys to change game speed: q = really slow, w = normal, e = fast, "
        "r = faster, t = ultrafast, y/u = 'invincibility' on/off",
        "show the experience goals for the next levels also in numbers",
        "fullscreen",
        "show particle effects",
        "sight:   1 = only line   2 = only circle   else both",
        "soundvolume",
        "musicvolume",
    };
    tiedosto = fopen(asetustiedosto, "w");
    if (!tiedosto) {
        return false;
    }
    bool ok = true;
    for (int n = 0; n < 12; n++) {
        if (fprintf(tiedosto, "%s%s\n%i\n", n > 0 ? "\n" : "", selitteet[n], a.arvo[n]) < 0) {
            ok = false;
        }
    }
    if (fclose(tiedosto) != 0) {
        ok = false;
    }
    tiedosto = nullptr;
    return ok;
}

// A settings file that cannot be written is reported once per run; later
// failures only go to the log, so a read-only folder gives a single box.
static void kirjoitusvirhe(const char *nimi)
{
    int virhe = errno;
    snprintf(viesti, sizeof viesti, "Couldn't write %s: %s", nimi, virhe ? strerror(virhe) : "write failed");
    if (asetuskirjoitusvirhe) {
        char rivi[120];
        snprintf(rivi, sizeof rivi, " ERROR: %s", viesti);
        log(rivi);
        return;
    }
    asetuskirjoitusvirhe = true;
    naytavirhe(viesti);
}

static bool luoasetukset()
{
    Asetusarvot oletus = {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 128, 128}};
    errno = 0;
    if (!kirjoitaasetukset(oletus)) {
        kirjoitusvirhe(asetustiedosto);
        return false;
    }
    log("Created new settings file");
    return true;
}

static bool luogfx()
{
    errno = 0;
    tiedosto = fopen(gfxtiedosto, "w");
    bool ok = tiedosto != nullptr;
    if (ok) {
        ok = fputs("sight line color RGB\n255 0 0\n\nsight circle color RGB\n255 0 0\n", tiedosto) >= 0;
        ok = fclose(tiedosto) == 0 && ok;
        tiedosto = nullptr;
    }
    if (!ok) {
        kirjoitusvirhe(gfxtiedosto);
        return false;
    }
    log("Created new graphic settings file");
    return true;
}

void luoasetustiedosto() { luoasetukset(); }
void luogfxtiedosto() { luogfx(); }

void tallennaasetukset()
{
    Asetusarvot a = {{fasterloading, nosplash, showloadingtime, showfpseverywhere, mapdebug, mapdebugkeys,
                      showexpgoals, fullscreen, showparticles, sightsetting, aanenvoimakkuus,
                      musiikinvoimakkuus}};
    errno = 0;
    if (!kirjoitaasetukset(a)) {
        kirjoitusvirhe(asetustiedosto);
    }
}

void naytaasetusvirhe() { naytavirhe("Error while loading settings"); }
void naytagfxvirhe() { naytavirhe("Error while loading graphic settings"); }

// Opens the file for reading, creating it with its defaults when missing.
// False when it can be neither read nor created: the caller then runs on
// what it has in memory.
static bool avaa(const char *nimi, bool (*luo)())
{
    tiedosto = fopen(nimi, "r");
    if (!tiedosto && luo()) {
        tiedosto = fopen(nimi, "r");
    }
    return tiedosto != nullptr;
}

static void sulje()
{
    if (tiedosto) {
        fclose(tiedosto);
        tiedosto = nullptr;
    }
}

// n line reads of at most 98 characters each; true when the last one got
// something. A file that ends early leaves the setting as it was.
static bool luerivit(int n)
{
    bool ok = false;
    for (int i = 0; i < n; i++) {
        ok = fgets(tiedostorivi, 99, tiedosto) != nullptr;
    }
    return ok;
}

// atoi of the line, held to the range of a short so that a huge figure
// cannot wrap round into a valid-looking one.
static short lyhytluku(const char *teksti)
{
    long arvo = strtol(teksti, nullptr, 10);
    if (arvo > SHRT_MAX) {
        return SHRT_MAX;
    }
    if (arvo < SHRT_MIN) {
        return SHRT_MIN;
    }
    return (short)arvo;
}

static void luearvo(int lukuja, short &asetus)
{
    if (luerivit(lukuja)) {
        asetus = lyhytluku(tiedostorivi);
    }
}

void lataafsasetus()
{
    if (!avaa(asetustiedosto, luoasetukset)) {
        return;
    }
    luearvo(24, fullscreen);
    sulje();
}

void lataaasetukset()
{
    // A second round only after the file was recreated, which cannot repeat
    // the question: the new file is valid.
    for (int kierros = 0; kierros < 2; kierros++) {
        if (!avaa(asetustiedosto, luoasetukset)) {
            return;
        }
        luearvo(2, fasterloading);
        luearvo(3, nosplash);
        luearvo(3, showloadingtime);
        luearvo(3, showfpseverywhere);
        luearvo(3, mapdebug);
        luearvo(4, mapdebugkeys); // the long line 16 takes two reads
        luearvo(3, showexpgoals);
        luearvo(6, showparticles); // passes over the full-screen value
        luearvo(3, sightsetting);
        luearvo(3, aanenvoimakkuus);
        luearvo(3, musiikinvoimakkuus);
        sulje();

        bool virhe = false;
        if (aanenvoimakkuus < 0 || aanenvoimakkuus > 128) {
            aanenvoimakkuus = 128;
            virhe = true;
        }
        if (musiikinvoimakkuus < 0 || musiikinvoimakkuus > 128) {
            musiikinvoimakkuus = 128;
            virhe = true;
        }
        if (!virhe) {
            return;
        }
        naytaasetusvirhe();
        if (!platform().messageBox("", "Should I create new settings file?", true) || !luoasetukset()) {
            return;
        }
    }
}

// One "%i" conversion (base from the prefix: 0x hex, 0 octal), held to the
// int range; a component that cannot be read keeps its value.
static void luevari(int &osa)
{
    long arvo;
    if (fscanf(tiedosto, "%li", &arvo) == 1) {
        osa = arvo > INT_MAX ? INT_MAX : arvo < INT_MIN ? INT_MIN : (int)arvo;
    }
}

void lataagfxasetukset()
{
    for (int kierros = 0; kierros < 2; kierros++) {
        if (!avaa(gfxtiedosto, luogfx)) {
            // Nothing to read: the sight gets the colours the file would have had.
            for (int i = 0; i < 3; i++) {
                gfxviivavari[i] = gfxpistevari[i] = i == 0 ? 255 : 0;
            }
            return;
        }
        luerivit(1);
        for (int i = 0; i < 3; i++) {
            luevari(gfxviivavari[i]);
        }
        luerivit(3);
        for (int i = 0; i < 3; i++) {
            luevari(gfxpistevari[i]);
        }
        sulje();

        bool virhe = false;
        for (int i = 0; i < 3; i++) {
            int *osat[2] = {&gfxviivavari[i], &gfxpistevari[i]};
            for (int *osa : osat) {
                if (*osa < 0 || *osa > 255) {
                    *osa = i == 0 ? 255 : 0;
                    if (!virhe) {
                        naytagfxvirhe();
                    }
                    virhe = true;
                }
            }
        }
        if (!virhe) {
            return;
        }
        if (!platform().messageBox("", "Should I create new graphic settings file?", true) || !luogfx()) {
            return;
        }
    }
}
