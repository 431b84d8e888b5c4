// orbitane-sim: plays one map without a window and without waiting, through
// the real game loop and the real shop, with the autoplayer at the mouse,
// and prints how it went.
//
//   orbitane-sim --map NAME [--seed N] [--max-frames N] [--bot easy|good]
//
// Run it from the game folder. The game's log goes to standard error;
// standard output gets one line of counts and, last, the RESULT line.
// ORBITANE_SIM_TRACE=1 adds the bot's story to standard error;
// ORBITANE_SIM_NODRAW=1 leaves the game's drawing out (quicker balancing;
// the games are the same, the fps figure is then not the game's).
#include "bot.h"

#include "draw.h"
#include "game.h"
#include "platform.h"
#include "settings.h"
#include "shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The machine as the autoplayer sees it: a clock that jumps over every wait,
// the bot's hand on the mouse, boxes answered at once and written to
// standard error, no sound.
class SimPlatform : public Platform {
public:
    explicit SimPlatform(Bot &bot) : bot_(bot) {}

    long maxFrames = 100000;
    bool timedOut = false;
    bool inGame = false;
    std::string firstError; // the first error reported since the game started

    Uint32 ticks() override { return now_; }
    void delay(Uint32 ms) override { now_ += ms; }

    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        bool left = false;
        long ennen = bot_.gameFrames();
        bot_.sample(x, y, &left);
        *leftButton = left;
        *keys = keys_;
        if (jalki_ && bot_.gameFrames() != ennen) {
            minuutti();
        }
        // A game that has run its course is ended like a player would end
        // it: by closing the window. So is one stuck in an overlay.
        if (!timedOut && (bot_.gameFrames() >= maxFrames || bot_.samples() > bot_.gameFrames() + 20000)) {
            timedOut = true;
            quitPending_ = true;
        }
    }

    Uint8 appState() override { return SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS; }

    int takeQuitRequests() override
    {
        if (quitPending_) {
            quitPending_ = false;
            return 1;
        }
        return 0;
    }

    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        if (inGame && firstError.empty() && strcmp(title, "Error") == 0) {
            firstError = text;
        }
        return yesNo ? true : true; // Yes to every question: create settings, and quit when we asked to
    }

    std::vector<std::string> listDirectory(const char *path) override
    {
        return realPlatform().listDirectory(path);
    }

    int playChannel(Mix_Chunk *chunk) override { return chunk ? 0 : -1; }
    int playMusic(Mix_Music *music, int) override { return music ? 0 : -1; }

private:
    // With the trace on: the pace of every minute of game time and how
    // crowded the field was, to see the cost of a busy field.
    void minuutti()
    {
        if (bot_.gameFrames() == 1) {
            minuutinalku_ = std::chrono::steady_clock::now();
        }
        int elossa = 0;
        for (int i = 0; i < vihumax && vihu[i].tila != 0; i++) {
            elossa += vihu[i].tila == 1;
        }
        if (elossa > enintaan_) {
            enintaan_ = elossa;
        }
        if (bot_.gameFrames() % 2400 == 0) {
            auto nyt = std::chrono::steady_clock::now();
            double s = std::chrono::duration<double>(nyt - minuutinalku_).count();
            fprintf(stderr, "sim: minute %ld: %.0f fps, up to %d enemies on the field\n", bot_.gameFrames() / 2400,
                    s > 0 ? 2400 / s : 0.0, enintaan_);
            minuutinalku_ = nyt;
            enintaan_ = 0;
        }
    }

    bool jalki_ = getenv("ORBITANE_SIM_TRACE") != nullptr;
    std::chrono::steady_clock::time_point minuutinalku_ = std::chrono::steady_clock::now();
    int enintaan_ = 0;
    Bot &bot_;
    Uint32 now_ = 0;
    bool quitPending_ = false;
    Uint8 keys_[SDLK_LAST] = {};
};

void usage()
{
    fprintf(stderr, "usage: orbitane-sim --map NAME [--seed N] [--max-frames N] [--bot easy|good]\n");
}

bool luku(const char *teksti, long min, long *tulos)
{
    char *loppu = nullptr;
    long v = strtol(teksti, &loppu, 10);
    if (!teksti[0] || *loppu || v < min) {
        return false;
    }
    *tulos = v;
    return true;
}

bool onkansio(const char *polku)
{
    struct stat st;
    return stat(polku, &st) == 0 && S_ISDIR(st.st_mode);
}

// Started from elsewhere, look for the game folder beside the executable.
void gamefolder()
{
    if (onkansio("maps")) {
        return;
    }
    char polku[4096];
    ssize_t n = readlink("/proc/self/exe", polku, sizeof polku - 1);
    if (n <= 0) {
        return;
    }
    polku[n] = '\0';
    char *kauttaviiva = strrchr(polku, '/');
    if (kauttaviiva) {
        *kauttaviiva = '\0';
        if (chdir(polku) != 0) {
            // stay where we are; the map will not be found and says so
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const char *kartta = nullptr;
    long siemen = 1, maxframes = 100000;
    BotKind laji = BotKind::Good;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const char *arvo = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!arvo) {
            fprintf(stderr, "orbitane-sim: '%s' needs a value or is unknown\n", a);
            usage();
            return 2;
        }
        i++;
        if (strcmp(a, "--map") == 0) {
            kartta = arvo;
        } else if (strcmp(a, "--seed") == 0) {
            if (!luku(arvo, 0, &siemen) || siemen > 2147483647L) {
                fprintf(stderr, "orbitane-sim: bad seed '%s'\n", arvo);
                return 2;
            }
        } else if (strcmp(a, "--max-frames") == 0) {
            if (!luku(arvo, 1, &maxframes)) {
                fprintf(stderr, "orbitane-sim: bad frame count '%s'\n", arvo);
                return 2;
            }
        } else if (strcmp(a, "--bot") == 0) {
            if (strcmp(arvo, "easy") == 0) {
                laji = BotKind::Easy;
            } else if (strcmp(arvo, "good") == 0) {
                laji = BotKind::Good;
            } else {
                fprintf(stderr, "orbitane-sim: bot must be easy or good, not '%s'\n", arvo);
                return 2;
            }
        } else {
            fprintf(stderr, "orbitane-sim: unknown option '%s'\n", a);
            usage();
            return 2;
        }
    }
    if (!kartta || !kartta[0]) {
        usage();
        return 2;
    }
    if (strlen(kartta) > 19) {
        fprintf(stderr, "orbitane-sim: map name '%s' is longer than 19 characters\n", kartta);
        return 2;
    }

    // Standard output is for the result alone; the game's log goes to stderr.
    fflush(stdout);
    int tulosfd = dup(1);
    FILE *tulos = tulosfd >= 0 ? fdopen(tulosfd, "w") : stdout;
    dup2(2, 1);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gamefolder();

    Bot botti(laji);
    SimPlatform alusta(botti);
    alusta.maxFrames = maxframes;
    setPlatform(&alusta);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        fprintf(stderr, "orbitane-sim: SDL: %s\n", SDL_GetError());
        return 1;
    }
    ruutu = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!ruutu) {
        fprintf(stderr, "orbitane-sim: video: %s\n", SDL_GetError());
        return 1;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        fprintf(stderr, "orbitane-sim: audio: %s\n", Mix_GetError());
        return 1;
    }
    Mix_AllocateChannels(16);
    luotyopinnat();
    piirtokohta = ruutu;

    alustalatausruutu();
    lataaasetukset();
    lataagfxasetukset();
    fasterloading = 1;
    lataakaikki();
    piirtokohta = ruutu;

    pakotettusiemen = (int)siemen; // every game start seeds rand() with it
    if (getenv("ORBITANE_SIM_NODRAW")) {
        piirrapelia = false;
    }
    asetakartta(kartta);
    menuvalinta = 100;
    alusta.inGame = true;
    auto alku = std::chrono::steady_clock::now();
    pelilooppi();
    double sekunnit = std::chrono::duration<double>(std::chrono::steady_clock::now() - alku).count();

    if (botti.gameFrames() == 0) {
        fprintf(stderr, "orbitane-sim: map '%s' failed to load%s%s\n", kartta,
                alusta.firstError.empty() ? "" : ": ", alusta.firstError.c_str());
        return 2;
    }

    const char *tulema = "timeout";
    if (peliloppu || voitto) {
        tulema = "won";
    } else if (gameover) {
        tulema = "lost";
    }
    long kuvat = botti.gameFrames();
    long nopeus = sekunnit > 0 ? (long)(kuvat / sekunnit + 0.5) : 0;
    fprintf(tulos, "STATS kills=%ld shots=%.0f hits=%.0f bought=%d,%d,%d,%d\n", botti.kills(), tarkammukset,
            tarkosumat, botti.purchases(1), botti.purchases(2), botti.purchases(3), botti.purchases(4));
    fprintf(tulos, "RESULT map=%s outcome=%s score=%d frames=%ld lives=%d levels=%d,%d,%d,%d,%d fps=%ld\n", kartta,
            tulema, pisteet, kuvat, onelamat && elamalkm > 0 ? elamalkm : 0, vahinkolevu, tarkkuuslevu, nopeuslevu,
            hakeutuvuuslevu, levu, nopeus);
    fflush(tulos);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
