/*
 * Checks maps without playing them: each is loaded through the game's own loader, then gets a
 * verdict line and warnings for whatever loads but would not play as written. checkCommand takes
 * over standard output and hands the arguments to checkMaps, which turns them into MapToCheck
 * entries and runs checkOne on each. The warnings come from placeWarnings, about the file's name
 * and place, and from mapWarnings, which works out the spawners' timing by arithmetic. The
 * platform and the current map are global state that a check replaces, so checkMaps saves both
 * before the first map and puts them back after the last.
 */
#include "map_check.h"

#include "game_files.h"
#include "line_reader.h"
#include "platform.h"
#include "tool_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// The reader's boxes are collected, not shown; the music it starts is not played.
class CheckPlatform : public ToolPlatform
{
public:
    // Texts in the order they were raised. It is emptied before each load, so the front one is the
    // first box of the map being checked.
    std::vector<std::string> boxes;

    Uint32 ticks() override { return 0; }
    void delay(Uint32) override {}
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        *x = *y = 0;
        *leftButton = false;
        *keys = keys_;
    }
    Uint8 appState() override { return SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS; }
    int takeQuitRequests() override { return 0; }
    void forgetPresses() override {}
    // Answers at once, so a refused map cannot hold up the run waiting for a click.
    bool messageBox(const char *, const char *text, bool) override
    {
        boxes.push_back(text);
        return true;
    }
    int playChannel(Mix_Chunk *) override { return 0; }
    int playMusic(Mix_Music *, int) override { return 0; }
    void haltMusic() override {}
    void setMusicVolume(int) override {}
    void setSoundVolume(int) override {}

private:
    // All zero, so no key is ever held. sampleInput hands out a pointer to this array, which is
    // valid only while the platform object lives.
    Uint8 keys_[SDLK_LAST] = {};
};

// ---------------------------------------------------------------- warnings

const long long never = LLONG_MAX;

// A second is 40 frames. %g drops trailing zeros: 100 frames give "2.5 s", 80 give "2 s".
std::string seconds(double frames)
{
    char text[32];
    snprintf(text, sizeof text, "%g s", frames / 40);
    return text;
}

// Spawners are numbered from 1 in the output, while i counts from 0.
std::string spawnerTitle(const World &world, int i)
{
    return "spawner " + std::to_string(i + 1) + " (" +
           printableName(world.spawners[i].name, sizeof world.spawners[i].name) + ")";
}

// Comparing a float for equality works here because 1000000 is exactly representable. The rate
// marks the boss only on a boss map; elsewhere it is an ordinary, very long interval.
bool isBoss(const Game &game, const Spawner &s)
{
    return game.isBossMap && s.rate == 1000000.0f;
}

// When a spawner acts, in game frames: it is active in frames strictly
// between start and end, releases its first enemy in its second active
// frame, and nothing once a timed map's time is up.
struct Schedule {
    // stop is the first frame in which nothing is released any more, so a first release that falls
    // on it is already too late.
    long long firstActive, firstRelease, stop;
    bool releases() const { return firstRelease < stop; }
};

// With start 0, no end and 400 frames on the clock, the spawner is first active in frame 1,
// releases in frame 2 and stops at 399. A negative start counts as active from frame 0.
Schedule scheduleOf(const Game &game, const Spawner &s)
{
    Schedule t;
    t.firstActive = std::max<long long>((long long)s.start + 1, 0);
    t.firstRelease = t.firstActive + 1;
    // An end of exactly 1000000 means no end.
    t.stop = s.end == 1000000 ? never : s.end;
    if (!game.isSurvival && !game.isBossMap) {
        // The frame whose clock reaches 0 releases nothing any more.
        t.stop = std::min<long long>(t.stop, (long long)game.timeLeft - 1);
    }
    return t;
}

// The frame of the second release with no random stretch (the earliest it
// can come), following the interval's shrinking as the spawner step does.
long long secondRelease(const Spawner &s, const Schedule &t)
{
    float rate = s.rate;
    // The interval shrinks once in each of the two active frames up to the first release, and
    // never below minRate.
    for (int frame = 0; frame < 2; frame++) {
        rate -= s.progress;
        if (rate < s.minRate) {
            rate = s.minRate;
        }
    }
    // The countdown stands at -1 + rate after the first release and a
    // release comes when it falls below 0.
    double wait = std::floor((double)rate - 1.0) + 1;
    // With an interval of 40 the countdown stands at 39 and needs 40 frames to fall below 0; with
    // 2.5 it stands at 1.5 and needs 2. Intervals below 1 still take a whole frame.
    return t.firstRelease + (long long)std::max(wait, 1.0);
}

} // namespace

// The text need not be terminated: at most size bytes are read. Line ends are stripped before
// control characters are replaced, or they would show as question marks: "Wave\tA\r\n" becomes
// "Wave?A". Bytes from 128 up stay as they are.
std::string printableName(const char *text, size_t size)
{
    std::string name(text, strnlen(text, size));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    for (char &c : name) {
        if ((unsigned char)c < 32 || c == 127) {
            c = '?';
        }
    }
    return name;
}

// Gives, for example, "3 spawners, time 90 s, 1 life" for a clock of 3600 frames. Spawners count
// up to the first slot that is not live.
std::string mapSummary(const Game &game, const World &world)
{
    int count = 0;
    while (count < maxSpawners && world.spawners[count].state == SlotState::Live) {
        count++;
    }
    char text[128];
    char time[32], lives[32];
    // Boss is asked first, so a map with both flags set is summed up as a boss map.
    if (game.isBossMap) {
        snprintf(time, sizeof time, "boss");
    } else if (game.isSurvival) {
        snprintf(time, sizeof time, "survival");
    } else {
        snprintf(time, sizeof time, "time %s", seconds(game.timeLeft).c_str());
    }
    if (!game.hasLives) {
        snprintf(lives, sizeof lives, "no lives");
    } else {
        snprintf(lives, sizeof lives, "%d %s", game.lives, game.lives == 1 ? "life" : "lives");
    }
    snprintf(text, sizeof text, "%d %s, %s, %s", count, count == 1 ? "spawner" : "spawners", time, lives);
    return text;
}

// Expects a world and lines filled by a successful load of the same map. Each warning carries the
// line of the value to change, found by spawner index and the kind of line in its block.
std::vector<MapWarning> mapWarnings(const Game &game, const World &world, MapLines &lines)
{
    std::vector<MapWarning> warnings;
    int count = 0;
    while (count < maxSpawners && world.spawners[count].state == SlotState::Live) {
        count++;
    }

    int firstOut = -1; // the spawner whose enemy takes the first enemy slot
    long long lastStop = 0;
    bool allStop = count > 0;
    for (int i = 0; i < count; i++) {
        const Spawner &s = world.spawners[i];
        const Schedule t = scheduleOf(game, s);
        const std::string title = spawnerTitle(world, i);
        // The three timing warnings exclude each other, the most basic first. With start 100 the
        // first release is in frame 102, so an end of 102 is warned about and 103 is not.
        if (s.end != 1000000 && t.firstRelease >= s.end) {
            warnings.push_back({lines.at(i, BlockLine::End), title + " ends at " + seconds(s.end) +
                                                                 ", before it has released anything (it starts at " +
                                                                 seconds(s.start) + ")"});
        } else if (!t.releases()) {
            // The spawner's own end was ruled out above, so here it is the map's clock that comes
            // too early.
            warnings.push_back({lines.at(i, BlockLine::Start), title + " starts at " + seconds(s.start) +
                                                                   ", when the map's time (" + seconds(game.timeLeft) +
                                                                   ") is over: it releases nothing"});
        } else if (!isBoss(game, s) && t.stop != never && secondRelease(s, t) >= t.stop) {
            // With start 0, end 30 and a steady rate of 40, the releases would fall in frames 2
            // and 42, and the second never comes. The boss is left out, since its rate is a marker
            // and not an interval.
            warnings.push_back({lines.at(i, BlockLine::Rate), title + " releases only one enemy: its rate (" +
                                                                  seconds(s.rate) + ") is longer than the " +
                                                                  seconds((double)(t.stop - t.firstActive)) +
                                                                  " it is active"});
        }
        // The line after a block is read three characters at a time to find
        // "end": a name right after the health line lost its first three.
        if (i > 0 && lines.at(i, BlockLine::Name) == lines.at(i - 1, BlockLine::Health) + 1) {
            warnings.push_back({lines.at(i, BlockLine::Name),
                                title + " has no empty line before it: the game took the first three characters of "
                                        "that line as the line between the blocks"});
        }
        if (!isBoss(game, s) && s.minRate > s.rate) {
            warnings.push_back({lines.at(i, BlockLine::MinRate),
                                title + ": its minrate (" + seconds(s.minRate) + ") is above its rate (" +
                                    seconds(s.rate) + "), so the interval is the minrate from the start"});
        }
        // Ties go to the lower spawner, which the spawner step serves first.
        if (t.releases() &&
            (firstOut < 0 || t.firstRelease < scheduleOf(game, world.spawners[firstOut]).firstRelease)) {
            firstOut = i;
        }
        if (s.end == 1000000) {
            allStop = false;
        } else {
            // Takes the written end, not t.stop: the value is used only for survival maps, where
            // no clock cuts a spawner short.
            lastStop = std::max<long long>(lastStop, s.end);
        }
    }

    if (game.isBossMap && firstOut >= 0 && !isBoss(game, world.spawners[firstOut])) {
        warnings.push_back({lines.at(firstOut, BlockLine::Start),
                            spawnerTitle(world, firstOut) +
                                " releases the first enemy, before the boss: the map is over once that enemy is gone"});
    }
    // allStop starts out false for a map with no spawners, so such a map gets no warning here.
    if (game.isSurvival && allStop) {
        int last = 0;
        for (int i = 0; i < count; i++) {
            // When several spawners share the latest end, the warning goes to the last of them in
            // the file.
            if (world.spawners[i].end == lastStop) {
                last = i;
            }
        }
        warnings.push_back({lines.at(last, BlockLine::End),
                            "every spawner has stopped by " + seconds((double)lastStop) +
                                ": after that nothing comes, and a map without a time limit never ends"});
    }
    // Stable, so warnings for the same line stay in the order they were found.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const MapWarning &a, const MapWarning &b) { return a.line < b.line; });
    return warnings;
}

// ------------------------------------------------------------------ the run

namespace
{

struct MapToCheck {
    std::string shown; // as the output names it
    std::string path;  // the file to read; empty: found by its name, as the game finds it
    std::string name;  // the game's name for it
};

// False also when nothing is there or it cannot be looked up. Links are followed, so a link to a
// folder counts as one.
bool isFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isPlainFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const std::string &s, const char *tail)
{
    size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Stage2 before Stage10: runs of digits compare as numbers.
bool naturalLess(const std::string &a, const std::string &b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isdigit((unsigned char)a[i]) && isdigit((unsigned char)b[j])) {
            size_t i2 = i, j2 = j;
            // Leading zeros carry no value, so "007" and "7" count as equal numbers.
            while (i2 < a.size() && a[i2] == '0')
                i2++;
            while (j2 < b.size() && b[j2] == '0')
                j2++;
            size_t ie = i2, je = j2;
            while (ie < a.size() && isdigit((unsigned char)a[ie]))
                ie++;
            while (je < b.size() && isdigit((unsigned char)b[je]))
                je++;
            // Without leading zeros the longer run is the larger number. Comparing lengths and
            // then characters needs no conversion, so a long run of digits cannot overflow.
            if (ie - i2 != je - j2) {
                return ie - i2 < je - j2;
            }
            int c = a.compare(i2, ie - i2, b, j2, je - j2);
            if (c != 0) {
                return c < 0;
            }
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) {
                return (unsigned char)a[i] < (unsigned char)b[j];
            }
            i++;
            j++;
        }
    }
    // One name has run out with everything before it equal, so the one with less left comes first.
    // "a1" and "a01" both end here with nothing left, and neither is less.
    return a.size() - i < b.size() - j;
}

std::string baseName(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "maps/Stage3.txt" gives "Stage3"; a name with another ending is kept whole.
std::string mapNameOf(const std::string &path)
{
    std::string name = baseName(path);
    return endsWith(name, ".txt") ? name.substr(0, name.size() - 4) : name;
}

// Depends on the working directory at the time of the call, so it has to run before anything
// changes that directory. If the directory cannot be read, the path comes back unchanged.
std::string absolute(const std::string &path)
{
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char here[4096];
    if (!getcwd(here, sizeof here)) {
        return path;
    }
    return std::string(here) + "/" + path;
}

// Resolves links and dots, so two spellings of one file compare equal. realpath allocates its
// result here, hence the free. A path that cannot be resolved is returned as given.
std::string realPathOf(const std::string &path)
{
    char *real = realpath(path.c_str(), nullptr);
    if (!real) {
        return path;
    }
    std::string result = real;
    free(real);
    return result;
}

// The .txt files of a folder, in natural order; path() gives where a name is.
template <class PathOf> std::vector<std::string> mapFilesIn(const std::vector<std::string> &entries, PathOf path)
{
    std::vector<std::string> names;
    for (const std::string &e : entries) {
        // The file test keeps out a folder whose name happens to end in .txt.
        if (endsWith(e, ".txt") && isPlainFile(path(e))) {
            names.push_back(e);
        }
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

// The maps of one of the game's folders, each file where the game reads it
// (an installed game merges the player's folder with the shipped one).
void addGameMaps(const std::string &folder, std::vector<MapToCheck> &maps)
{
    auto real = [&](const std::string &name) { return readPath((folder + "/" + name).c_str()); };
    for (const std::string &name : mapFilesIn(listGameDirectory(folder.c_str()), real)) {
        maps.push_back({real(name), real(name), mapNameOf(name)});
    }
}

// Every map of the game's maps/ and of the folders in it.
std::vector<MapToCheck> gameMaps()
{
    // The maps directly in maps/ come first, then those of each folder in natural order. Only one
    // level of folders is searched.
    std::vector<MapToCheck> maps;
    addGameMaps("maps", maps);
    std::vector<std::string> folders;
    for (const std::string &e : listGameDirectory("maps")) {
        if (isFolder(readPath(("maps/" + e).c_str()))) {
            folders.push_back(e);
        }
    }
    std::sort(folders.begin(), folders.end(), naturalLess);
    for (const std::string &folder : folders) {
        addGameMaps("maps/" + folder, maps);
    }
    return maps;
}

// A good file that the game would not play under its name.
std::vector<MapWarning> placeWarnings(const MapToCheck &m, CheckPlatform &boxes)
{
    std::vector<MapWarning> warnings;
    if (!endsWith(baseName(m.path), ".txt")) {
        warnings.push_back({0, "the game reads only maps named NAME.txt"});
        return warnings;
    }
    if (m.name.size() > 19) {
        warnings.push_back({0, "its name '" + m.name + "' is longer than 19 characters: the game does not list it"});
        return warnings;
    }
    // Looks the map up by name, as the game would, only to learn which file is found. This changes
    // the global current map, which checkMaps restores at the end.
    setCurrentMap(m.name.c_str());
    LineReader reader;
    std::string found;
    bool opened = openMapFile(reader, &found);
    // Drops what the lookup may have raised: a failed one is reported by the warning below
    // instead.
    boxes.boxes.clear();
    if (!opened) {
        warnings.push_back({0, "the game does not find it by its name '" + m.name + "': put it in the game's maps/"});
    } else if (realPathOf(found) != realPathOf(m.path)) {
        warnings.push_back({0, "the game plays " + found + " for the name '" + m.name + "', never this file"});
    }
    return warnings;
}

// Checks one map; its lines go to out. Returns false when it is refused.
bool checkOne(const MapToCheck &m, CheckPlatform &boxes, FILE *out, int *warningCount)
{
    // Fresh objects for each map, so nothing of one map carries over into the next.
    auto world = std::make_unique<World>();
    auto lines = std::make_unique<MapLines>();
    Game game;
    boxes.boxes.clear();

    FILE *file = nullptr;
    if (!m.path.empty()) {
        // Opened here so that exactly this file is checked, whatever the game would find under the
        // same name. For a map given by name, file stays null.
        file = fopen(m.path.c_str(), "r");
        if (!file) {
            fprintf(out, "%s: %s\n", m.shown.c_str(), strerror(errno));
            return false;
        }
    } else if (m.name.size() > 19) {
        fprintf(out, "%s: a map's name has at most 19 characters\n", m.shown.c_str());
        return false;
    }
    setCurrentMap(m.name.c_str());
    const bool loaded = loadMap(*world, game, *lines, file, m.shown.c_str());
    // For a map given by name, the output shows the file the loader reported, when there is one.
    const std::string shown = m.path.empty() && !lines->file.empty() ? lines->file : m.shown;
    if (!loaded) {
        // The message the box began with, or the box itself when the map was not read at all.
        std::string text = !lines->message.empty() ? lines->message
                           : boxes.boxes.empty()   ? "refused"
                                                   : boxes.boxes.front();
        // Trailing line ends must go first, or the search for the last line below would find an
        // empty one.
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        // Keeps only the last line, so the report fits on one. Without any line break rfind gives
        // npos, and adding 1 wraps to 0: the whole text is kept.
        std::string last = text.substr(text.rfind('\n') + 1);
        if (!lines->hint.empty()) {
            last += " " + lines->hint;
        }
        fprintf(out, "%s: %s\n", mapFaultPlace(shown, lines->fault).c_str(), last.c_str());
        return false;
    }
    fprintf(out, "%s: ok: %s\n", shown.c_str(), mapSummary(game, *world).c_str());
    // A map given by name has no file of its own whose place could be wrong.
    std::vector<MapWarning> warnings = m.path.empty() ? std::vector<MapWarning>() : placeWarnings(m, boxes);
    for (const MapWarning &w : mapWarnings(game, *world, *lines)) {
        warnings.push_back(w);
    }
    for (const MapWarning &w : warnings) {
        if (w.line > 0) {
            fprintf(out, "%s:%d: warning: %s\n", shown.c_str(), w.line, w.text.c_str());
        } else {
            fprintf(out, "%s: warning: %s\n", shown.c_str(), w.text.c_str());
        }
    }
    *warningCount += (int)warnings.size();
    // Warnings alone do not refuse a map; checkMaps weighs them when --strict is given.
    return true;
}

void checkUsage(FILE *err)
{
    fprintf(err, "usage: orbitane-sim --check [--strict] [MAP ...]\n"
                 "  MAP: a map's name (Stage3, MyMap), a file, or a folder of .txt files;\n"
                 "  none: every map in maps/ and its folders\n");
}

} // namespace

// Returns 0 when every map passed, 1 when one was refused or, with --strict, had a warning, and 2
// when the arguments are wrong or there are no maps to check.
int checkMaps(const std::vector<std::string> &args, FILE *out, FILE *err, void (*enterGameFolder)())
{
    bool strict = false;
    std::vector<MapToCheck> maps;
    std::vector<std::string> emptyFolders;
    bool given = false;
    for (const std::string &a : args) {
        if (a == "--strict") {
            strict = true;
            continue;
        }
        if (a.empty() || a[0] == '-') {
            fprintf(err, "orbitane-sim: unknown option '%s' for --check\n", a.c_str());
            checkUsage(err);
            return 2;
        }
        given = true;
        // Asked before the name is looked at, so a folder called "old.txt" is still taken as a
        // folder.
        if (isFolder(a)) {
            std::string prefix = endsWith(a, "/") ? a : a + "/";
            std::vector<std::string> names = mapFilesIn(realPlatform().listDirectory(a.c_str()),
                                                        [&](const std::string &name) { return prefix + name; });
            if (names.empty()) {
                // Remembered for later, when it is reported and counted as refused, so an empty
                // folder does not pass unnoticed.
                emptyFolders.push_back(a);
            }
            for (const std::string &name : names) {
                maps.push_back({prefix + name, absolute(prefix + name), mapNameOf(name)});
            }
        } else if (a.find('/') != std::string::npos || endsWith(a, ".txt")) {
            maps.push_back({a, absolute(a), mapNameOf(a)});
        } else {
            maps.push_back({a, "", a});
        }
    }
    // Called only after the arguments were resolved: relative paths are meant from where the user
    // started. It may be null, and then the directory stays as it is.
    if (enterGameFolder) {
        enterGameFolder();
    }
    // Asks whether arguments were given, not whether maps is empty: naming an empty folder must
    // not set off a check of all the game's maps.
    if (!given) {
        maps = gameMaps();
        if (maps.empty()) {
            fprintf(err, "orbitane-sim: no maps in %s: run it from the game folder or name the maps\n",
                    readPath("maps").c_str());
            return 2;
        }
    }

    // A copy, because the checks overwrite currentMap itself.
    char mapBefore[sizeof currentMap];
    memcpy(mapBefore, currentMap, sizeof mapBefore);
    CheckPlatform boxes;
    Platform *before = &platform();
    // boxes is a local object, so the former platform has to be back in place before this function
    // returns. Any new early return below must restore it and the current map too.
    setPlatform(&boxes);
    int refused = 0, warnings = 0;
    for (const std::string &folder : emptyFolders) {
        fprintf(out, "%s: no maps (.txt files) in this folder\n", folder.c_str());
        refused++;
    }
    for (const MapToCheck &m : maps) {
        if (!checkOne(m, boxes, out, &warnings)) {
            refused++;
        }
    }
    fflush(out);
    setPlatform(before);
    setCurrentMap(mapBefore);
    if (refused > 0 || (strict && warnings > 0)) {
        return 1;
    }
    return 0;
}

// Returns a stream on the real standard output and points descriptor 1 at /dev/null, so whatever
// else the process prints there vanishes. This lasts after the call. The caller closes the stream;
// null means the setup failed.
FILE *takeStandardOutput()
{
    // Text already buffered belongs to the real output, so it has to leave before the descriptor
    // is redirected.
    fflush(stdout);
    int outFd = dup(1);
    FILE *out = outFd >= 0 ? fdopen(outFd, "w") : nullptr;
    int quiet = open("/dev/null", O_WRONLY);
    if (!out || quiet < 0 || dup2(quiet, 1) < 0) {
        fprintf(stderr, "orbitane-sim: cannot set up standard output: %s\n", strerror(errno));
        if (out) {
            fclose(out);
        }
        if (quiet >= 0) {
            close(quiet);
        }
        return nullptr;
    }
    // Descriptor 1 is now its own duplicate of /dev/null, so this one is no longer needed.
    close(quiet);
    return out;
}

// Passes on every argument except the program's name and the one at index at. The result is meant
// as an exit status, with 2 also covering a failed output setup.
int checkCommand(int argc, char *argv[], int at, void (*enterGameFolder)())
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (i != at) {
            args.push_back(argv[i]);
        }
    }
    FILE *out = takeStandardOutput();
    if (!out) {
        return 2;
    }
    int status = checkMaps(args, out, stderr, enterGameFolder);
    fclose(out);
    return status;
}
