// orbitane-sim: plays one map without a window and without waiting, through
// the real game loop and the real shop, with the autoplayer at the mouse,
// and prints how it went.
//
//   orbitane-sim --map NAME [--seed N] [--max-frames N] [--bot beginner|easy|good] [--record FILE]
//   orbitane-sim --replay FILE
//   orbitane-sim --check [--strict] [MAP ...]          (map_check.cpp)
//   orbitane-sim --balance MAP [--seeds N] [--bots ...]  (balance.cpp)
//
// Run it from the game folder, or installed from anywhere. The game's log goes to standard error;
// standard output gets one line of counts and, last, the RESULT line.
// ORBITANE_SIM_TRACE=1 adds the bot's story to standard error;
// ORBITANE_SIM_NODRAW=1 leaves the game's drawing out (quicker balancing;
// the games are the same, the fps figure is then not the game's).
// ORBITANE_SIM_PICTURE and ORBITANE_SIM_ENEMIES save pictures of the game
// and where its live enemies are (field_pictures.h).
// ORBITANE_SIM_SERIES=1 adds the game's course and where it broke through
// before the STATS line, for --balance.
//
// --record writes the bot's game as a replay; a FILE that is there and is
// not a regular file (a device, a FIFO, a folder) is refused before the
// game (exit 2), and a replay that could not be written exits 1 after the
// RESULT line, as does a RESULT line that could not be written.
//
// --replay plays a replay as fast as it can, without the game's drawing
// unless ORBITANE_SIM_DRAW=1, prints its RESULT line and exits 0 when the
// game ended as recorded, 3 when it did not ("out of sync at frame N"), 2
// when the file cannot be played (not a replay, truncated, corrupt, another
// format version, its map missing or changed).
#include "bot.h"
#include "balance.h"
#include "map_check.h"
#include "field_pictures.h"

#include "draw.h"
#include "game.h"
#include "game_files.h"
#include "platform.h"
#include "tool_platform.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The machine as the autoplayer sees it: a clock that jumps over every wait,
// the bot's hand on the mouse, boxes answered at once and written to
// standard error, no sound.
class SimPlatform : public ToolPlatform
{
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
        long framesBefore = bot_.gameFrames();
        bot_.sample(x, y, &left);
        *leftButton = left;
        *keys = keys_;
        if (trace_ && bot_.gameFrames() != framesBefore) {
            reportMinute();
        }
        if (recordingGameCourse() && bot_.gameFrames() != framesBefore) {
            noteGameFrame(bot_.gameFrames(), currentMatch());
        }
        if (bot_.gameFrames() != framesBefore) {
            savePictureIfAsked(bot_.gameFrames());
        }
        // A game that has run its course is ended like a player would end
        // it: by closing the window. So is one stuck in an overlay.
        if (!timedOut && (bot_.gameFrames() >= maxFrames || bot_.samples() > bot_.gameFrames() + 20000)) {
            timedOut = true;
            quitPending_ = true;
        }
    }

    // ORBITANE_SIM_PICTURE=FRAME:FILE.bmp[,FRAME:FILE.bmp...] saves the
    // picture shown before each game frame FRAME (field_pictures.h).
    void savePictureIfAsked(long frame)
    {
        for (const PictureAsked &p : pictures_) {
            if (p.frame == frame) {
                saveFieldPicture(currentMatch(), p.file, withEnemies_);
            }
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
    void forgetPresses() override {}

    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        if (inGame && firstError.empty() && strcmp(title, "Error") == 0) {
            firstError = text;
        }
        return yesNo ? true : true; // Yes to every question: create settings, and quit when we asked to
    }

    int playChannel(Mix_Chunk *chunk) override { return chunk ? 0 : -1; }
    int playMusic(Mix_Music *music, int) override { return music ? 0 : -1; }
    // The music's halt and volumes are SDL's too.
    void haltMusic() override { realPlatform().haltMusic(); }
    void setMusicVolume(int volume) override { realPlatform().setMusicVolume(volume); }
    void setSoundVolume(int volume) override { realPlatform().setSoundVolume(volume); }

private:
    // With the trace on: the pace of every minute of game time and how
    // crowded the field was, to see the cost of a busy field.
    void reportMinute()
    {
        if (bot_.gameFrames() == 1) {
            minuteStart_ = std::chrono::steady_clock::now();
        }
        int alive = 0;
        for (int i = 0; i < maxEnemies && currentMatch().world.enemies[i].state != SlotState::Unused; i++) {
            alive += currentMatch().world.enemies[i].state == SlotState::Live;
        }
        if (alive > mostAlive_) {
            mostAlive_ = alive;
        }
        if (bot_.gameFrames() % 2400 == 0) {
            auto now = std::chrono::steady_clock::now();
            double s = std::chrono::duration<double>(now - minuteStart_).count();
            fprintf(stderr, "sim: minute %ld: %.0f fps, up to %d enemies on the field\n", bot_.gameFrames() / 2400,
                    s > 0 ? 2400 / s : 0.0, mostAlive_);
            minuteStart_ = now;
            mostAlive_ = 0;
        }
    }

    bool trace_ = getenv("ORBITANE_SIM_TRACE") != nullptr;
    std::vector<PictureAsked> pictures_ = picturesAsked(getenv("ORBITANE_SIM_PICTURE"));
    bool withEnemies_ = getenv("ORBITANE_SIM_ENEMIES") != nullptr;
    std::chrono::steady_clock::time_point minuteStart_ = std::chrono::steady_clock::now();
    int mostAlive_ = 0;
    Bot &bot_;
    Uint32 now_ = 0;
    bool quitPending_ = false;
    Uint8 keys_[SDLK_LAST] = {};
};

// The machine while a replay plays: a clock that jumps over every wait, no
// sound; the input comes from the replay.
class ReplayCheckPlatform : public ToolPlatform
{
public:
    Uint32 ticks() override { return now_; }
    void delay(Uint32 ms) override { now_ += ms; }
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        *x = 0;
        *y = 0;
        *leftButton = false;
        *keys = keys_;
    }
    Uint8 appState() override { return SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS; }
    int takeQuitRequests() override { return 0; }
    void forgetPresses() override {}
    bool messageBox(const char *title, const char *text, bool) override
    {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        return true;
    }
    int playChannel(Mix_Chunk *chunk) override { return chunk ? 0 : -1; }
    int playMusic(Mix_Music *music, int) override { return music ? 0 : -1; }
    // The music's halt and volumes are SDL's too.
    void haltMusic() override { realPlatform().haltMusic(); }
    void setMusicVolume(int volume) override { realPlatform().setMusicVolume(volume); }
    void setSoundVolume(int volume) override { realPlatform().setSoundVolume(volume); }

private:
    Uint32 now_ = 0;
    Uint8 keys_[SDLK_LAST] = {};
};

void usage()
{
    fprintf(stderr,
            "usage: orbitane-sim --map NAME [--seed N] [--max-frames N] [--bot beginner|easy|good] [--record FILE]\n"
            "       orbitane-sim --replay FILE\n"
            "       orbitane-sim --check [--strict] [MAP ...]\n"
            "       orbitane-sim --balance MAP [--seeds N] [--bots beginner,easy,good] [--max-frames N]\n");
}

bool numberText(const char *text, long min, long *resultFile)
{
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    if (!text[0] || *end || v < min) {
        return false;
    }
    *resultFile = v;
    return true;
}

bool isFolder(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// An installed copy finds its folders itself; a portable one started from
// elsewhere looks for the game folder beside the executable.
void gamefolder()
{
    std::string where;
    if (findGameFolders(&where)) {
        fprintf(stderr, "%s\n", where.c_str());
        return;
    }
    // Else it stays where it is; the map will not be found and says so.
    if (!isFolder("maps") && !enterProgramFolder(&where)) {
        fprintf(stderr, "%s\n", where.c_str());
    }
}

void stopHeadless()
{
    Mix_CloseAudio();
    SDL_Quit();
}

// SDL without a window or sound device, and everything the game loads.
bool startHeadless()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        fprintf(stderr, "orbitane-sim: SDL: %s\n", SDL_GetError());
        return false;
    }
    // Whatever way the program leaves: sdl12-compat's audio thread would
    // otherwise still call the mixer while the libraries are unloaded.
    atexit(stopHeadless);
    program.display = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program.display) {
        fprintf(stderr, "orbitane-sim: video: %s\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        fprintf(stderr, "orbitane-sim: audio: %s\n", Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(16);
    createWorkSurfaces();

    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    settings.fasterLoading = 1;
    loadAllAssets();
    return true;
}

// Standard output is for the result alone; the game's log goes to stderr.
FILE *resultStream()
{
    fflush(stdout);
    int resultFd = dup(1);
    FILE *resultFile = resultFd >= 0 ? fdopen(resultFd, "w") : stdout;
    dup2(2, 1);
    return resultFile;
}

// Whatever stands at a path: nothing, or which file it is.
struct FileIdentity {
    bool exists = false, regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &o) const
    {
        return exists == o.exists && (!exists || (device == o.device && inode == o.inode));
    }
};

FileIdentity identityOf(const std::string &path)
{
    FileIdentity id;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

// The RESULT line reached its reader; false says why not on stderr.
bool resultWritten(FILE *resultFile)
{
    if (fflush(resultFile) == 0 && !ferror(resultFile)) {
        return true;
    }
    fprintf(stderr, "orbitane-sim: could not write the result: %s\n", strerror(errno));
    return false;
}

// --replay FILE: the replayed game's RESULT line, and whether it is the recorded one.
int checkReplay(const char *path, const char *shown)
{
    FILE *resultFile = resultStream();
    gamefolder();
    ReplayRun run;
    if (!openReplayRun(path, &run)) {
        fprintf(stderr, "orbitane-sim: %s: %s\n", shown, run.reason.c_str());
        return 2;
    }
    ReplayCheckPlatform checkPlatform;
    setPlatform(&checkPlatform);
    if (!startHeadless()) {
        return 1;
    }
    GameOptions options = defaultStartOptions().game;
    options.drawn = getenv("ORBITANE_SIM_DRAW") != nullptr;
    playReplayRun(run, options, false);

    const ReplayResult &r = run.playback.result;
    long speed = run.seconds > 0 ? (long)(r.frames / run.seconds + 0.5) : 0;
    fprintf(resultFile, "RESULT %s fps=%ld\n", resultFields(run.replay.header.map, r).c_str(), speed);
    int status = resultWritten(resultFile) ? 0 : 1;
    if (run.verdict != ReplayRun::InSync) {
        fprintf(stderr, "orbitane-sim: %s: %s (recorded: %s)\n", shown, run.reason.c_str(),
                resultFields(run.replay.header.map, run.replay.result).c_str());
        status = 3;
    }
    return status;
}

// A path given on the command line, kept valid when gamefolder() changes
// the working folder.
std::string absolutePath(const char *path)
{
    if (path[0] == '/') {
        return path;
    }
    char here[4096];
    if (!getcwd(here, sizeof here)) {
        return path;
    }
    return std::string(here) + "/" + path;
}

} // namespace

int main(int argc, char *argv[])
{
    // A reader that went away (orbitane-sim ... | head -1) makes a failed
    // write, and the game goes on to save its replay.
    signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--check") == 0) {
            return checkCommand(argc, argv, i, gamefolder);
        }
        if (strcmp(argv[i], "--balance") == 0) {
            return balanceCommand(argc, argv, i, gamefolder);
        }
    }
    Match &m = currentMatch();
    const char *mapText = nullptr;
    const char *replayPath = nullptr, *recordPath = nullptr;
    bool playOptions = false;
    long seed = 1, maxframes = 100000;
    BotKind botKind = BotKind::Good;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            fprintf(stderr, "orbitane-sim: '%s' needs a value or is unknown\n", a);
            usage();
            return 2;
        }
        i++;
        playOptions = playOptions || strcmp(a, "--replay") != 0;
        if (strcmp(a, "--replay") == 0) {
            replayPath = value;
        } else if (strcmp(a, "--record") == 0) {
            recordPath = value;
        } else if (strcmp(a, "--map") == 0) {
            mapText = value;
        } else if (strcmp(a, "--seed") == 0) {
            if (!numberText(value, 0, &seed) || seed > 2147483647L) {
                fprintf(stderr, "orbitane-sim: bad seed '%s'\n", value);
                return 2;
            }
        } else if (strcmp(a, "--max-frames") == 0) {
            if (!numberText(value, 1, &maxframes)) {
                fprintf(stderr, "orbitane-sim: bad frame count '%s'\n", value);
                return 2;
            }
        } else if (strcmp(a, "--bot") == 0) {
            if (strcmp(value, "easy") == 0) {
                botKind = BotKind::Easy;
            } else if (strcmp(value, "good") == 0) {
                botKind = BotKind::Good;
            } else if (strcmp(value, "beginner") == 0) {
                botKind = BotKind::Beginner;
            } else {
                fprintf(stderr, "orbitane-sim: bot must be beginner, easy or good, not '%s'\n", value);
                return 2;
            }
        } else {
            fprintf(stderr, "orbitane-sim: unknown option '%s'\n", a);
            usage();
            return 2;
        }
    }
    if (replayPath) {
        if (playOptions) {
            fprintf(stderr, "orbitane-sim: --replay takes no other option: the replay holds the game\n");
            return 2;
        }
        return checkReplay(absolutePath(replayPath).c_str(), replayPath);
    }
    if (!mapText || !mapText[0]) {
        usage();
        return 2;
    }
    if (strlen(mapText) > 19) {
        fprintf(stderr, "orbitane-sim: map name '%s' is longer than 19 characters\n", mapText);
        return 2;
    }
    // The replay would be renamed over it: a device or a FIFO would be
    // replaced by a regular file, a folder would fail after the game.
    std::string record = recordPath ? absolutePath(recordPath) : "";
    struct stat target;
    if (recordPath && stat(record.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        fprintf(stderr, "orbitane-sim: --record %s: %s\n", recordPath,
                S_ISDIR(target.st_mode) ? "is a folder" : "not a plain file");
        return 2;
    }
    const FileIdentity recordBefore = identityOf(record);

    FILE *resultFile = resultStream();
    gamefolder();

    Bot bot(botKind, seed);
    SimPlatform simPlatform(bot);
    simPlatform.maxFrames = maxframes;
    setPlatform(&simPlatform);
    if (!startHeadless()) {
        return 1;
    }

    GameOptions options = defaultStartOptions().game;
    options.seed = (int)seed; // every game start seeds its generator with it
    if (getenv("ORBITANE_SIM_NODRAW")) {
        options.drawn = false;
    }
    if (recordPath) {
        options.recordReplay = true;
        options.replayFile = record;
    }
    setCurrentMap(mapText);
    simPlatform.inGame = true;
    auto start = std::chrono::steady_clock::now();
    gameLoop(options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (bot.gameFrames() == 0) {
        fprintf(stderr, "orbitane-sim: map '%s' failed to load%s%s\n", mapText,
                simPlatform.firstError.empty() ? "" : ": ", simPlatform.firstError.c_str());
        return 2;
    }

    const char *outcome = "timeout";
    if (m.game.mapCompleted || m.game.gameWon) {
        outcome = "won";
    } else if (m.game.gameOver) {
        outcome = "lost";
    }
    long framesPlayed = bot.gameFrames();
    long speed = seconds > 0 ? (long)(framesPlayed / seconds + 0.5) : 0;
    if (recordingGameCourse()) {
        writeGameCourse(resultFile, framesPlayed, m);
    }
    fprintf(resultFile, "STATS kills=%ld shots=%.0f hits=%.0f bought=%d,%d,%d,%d\n", bot.kills(), m.game.shotsCounted,
            m.game.hitsCounted, bot.purchases(1), bot.purchases(2), bot.purchases(3), bot.purchases(4));
    fprintf(resultFile, "RESULT map=%s outcome=%s score=%d frames=%ld lives=%d levels=%d,%d,%d,%d,%d fps=%ld\n",
            mapText, outcome, m.game.score, framesPlayed, m.game.hasLives && m.game.lives > 0 ? m.game.lives : 0,
            m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Accuracy).level,
            m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Homing).level, m.game.commonLevel, speed);
    int status = resultWritten(resultFile) ? 0 : 1;
    // A saved replay is a new file in the name's place (the safe writer's
    // rename); the same file or none there means it was not written.
    FileIdentity recordAfter = identityOf(record);
    if (recordPath && (!recordAfter.regular || recordAfter == recordBefore)) {
        fprintf(stderr, "orbitane-sim: the replay was not written to %s\n", recordPath);
        status = 1;
    }
    return status;
}
