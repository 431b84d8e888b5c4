// The player's runs: listed from the replays folders by their directory
// entries alone, summed up row by row as the list shows them, kept out of
// the rotation or deleted.
#include "records.h"

#include "core.h"
#include "game.h"
#include "game_files.h"
#include "platform.h"
#include "replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{

const char runsFolder[] = "replays";
// Must stay an array, not a pointer: keepRun takes its sizeof as the length of the "replays/kept/"
// prefix.
const char keptFolder[] = "replays/kept";

// Where the run saved last went when it was kept.
struct KeptLast {
    std::string from, to;
};
// Holds one move: keepRun overwrites it for whichever run it moves, so lastRunPath compares from
// with the saved path before it uses to.
KeptLast keptLast;

// The name has to be longer than the seven characters of the ending, so a bare ".replay" fails and
// keepRun always has a stem to work with. Names starting with a dot are refused too.
bool isReplayName(const std::string &name)
{
    static const char tail[] = ".replay";
    size_t n = sizeof tail - 1;
    return name.size() > n && name.compare(name.size() - n, n, tail) == 0 && name[0] != '.';
}

void addRuns(const char *folder, bool kept, std::vector<RunFile> *out)
{
    std::string real = writePath(folder);
    for (const std::string &name : platform().listDirectory(real.c_str())) {
        struct stat st;
        // lstat does not follow symbolic links, so a link fails the plain-file test like a folder
        // does. A file that vanished after the listing is skipped as well.
        if (!isReplayName(name) || lstat((real + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        RunFile run;
        run.path = std::string(folder) + "/" + name;
        // Seconds and nanoseconds become one number for the sort: 2 s and 5 ns give 2000000005.
        // The cast comes first so that the product is computed in long long.
        run.written = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        run.size = (long long)st.st_size;
        run.kept = kept;
        out->push_back(run);
    }
}

std::string baseName(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hiscore row's copy is the saved run byte for byte: same map folder,
// named by the score, of the same size.
bool hasHiscoreCopy(const char *map, int score, long long size)
{
    if (!isSafeMapName(map)) {
        return false;
    }
    char folder[64], start[24];
    snprintf(folder, sizeof folder, "replays/hiscores/%s", map);
    // The underscore ends the number, so score 1200 looks for "1200_" and does not match a copy
    // named "12000_Ace.replay".
    snprintf(start, sizeof start, "%d_", score);
    std::string real = writePath(folder);
    for (const std::string &name : platform().listDirectory(real.c_str())) {
        struct stat st;
        if (name.compare(0, strlen(start), start) == 0 && isReplayName(name) &&
            stat((real + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (long long)st.st_size == size) {
            return true;
        }
    }
    return false;
}

// Flushes the folder's entries to disk, so a name added or removed there survives a power cut. It
// is best effort: a folder that cannot be opened or synced is passed over silently.
void syncFolder(const std::string &real)
{
    int fd = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::vector<RunFile> listRuns()
{
    std::vector<RunFile> runs;
    addRuns(runsFolder, false, &runs);
    addRuns(keptFolder, true, &runs);
    // Equal times fall back to the path, descending. No two runs share a path, so the order is the
    // same on every call.
    std::sort(runs.begin(), runs.end(), [](const RunFile &a, const RunFile &b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    return runs;
}

RunSummary summarizeRun(const RunFile &run)
{
    RunSummary s;
    Replay replay;
    std::string reason;
    // An unreadable file still gives a row: the map shows as "?", the problem holds the reason,
    // and the other fields keep their defaults.
    if (readReplayFile(writePath(run.path.c_str()).c_str(), &replay, &reason) != ReplayError::None) {
        s.problem = reason;
        s.map = "?";
        return s;
    }
    s.readable = true;
    s.map = replay.header.map;
    time_t when = (time_t)replay.header.date;
    struct tm local;
    char date[32] = "";
    // The date is shown in the player's time zone. It stays an empty string when the time cannot
    // be converted.
    if (localtime_r(&when, &local)) {
        strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    }
    s.date = date;
    s.outcome = outcomeName(replay.result.outcome);
    s.score = replay.result.score;
    // Whole seconds at 40 frames each, with the rest dropped: 4790 frames give 119.
    s.seconds = replay.result.frames / 40;
    s.hiscore = hasHiscoreCopy(replay.header.map, replay.result.score, run.size);
    // Set apart from readable: a file can be read in full, with its map and score shown, and still
    // have a reason why it cannot be played.
    s.problem = replayProblem(replay);
    return s;
}

// Moves the run by giving the file a second name in the kept folder and then removing the first,
// so that the run has a name throughout. The path must end in ".replay", as those from listRuns
// do. keptPath and reason are written through without a null check, so both must be given.
bool keepRun(const std::string &path, std::string *keptPath, std::string *reason)
{
    // sizeof counts the terminating zero, which makes up for the added slash: 12 characters and 1
    // are the 13 of "replays/kept/".
    if (path.compare(0, sizeof keptFolder, std::string(keptFolder) + "/") == 0) {
        *keptPath = path;
        return true; // kept already
    }
    std::string from = writePath(path.c_str());
    std::string folder = writePath(keptFolder);
    // The result is not checked: the folder usually exists already, and if it could not be made,
    // the link below fails and gives the reason.
    mkdir(folder.c_str(), 0755);
    std::string name = baseName(path);
    std::string stem = name.substr(0, name.size() - strlen(".replay"));
    // The first try uses the plain name, later ones a number: "run.replay", "run-2.replay", up to
    // "run-100.replay".
    for (int n = 1; n <= 100; n++) {
        char suffix[16] = "";
        if (n > 1) {
            snprintf(suffix, sizeof suffix, "-%d", n);
        }
        std::string game = std::string(keptFolder) + "/" + stem + suffix + ".replay";
        std::string to = writePath(game.c_str());
        // A link never replaces a kept run of that name; the old name goes
        // once the new one stands.
        if (link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            struct stat st;
            // EPERM is what a file system without hard links answers, so rename does the move
            // there. It would replace an existing file, hence the lstat first, which must find
            // nothing at the new name.
            if (errno != EPERM || lstat(to.c_str(), &st) == 0 || rename(from.c_str(), to.c_str()) != 0) {
                *reason = strerror(errno);
                return false;
            }
        } else if (unlink(from.c_str()) != 0) {
            *reason = strerror(errno);
            // The old name could not be removed, so the new one is taken back; otherwise the run
            // would be listed twice.
            unlink(to.c_str());
            return false;
        }
        // Both folders changed, one gaining a name and the other losing it, so both are flushed.
        syncFolder(folder);
        syncFolder(writePath(runsFolder));
        *keptPath = game;
        keptLast = {path, game};
        char line[600];
        snprintf(line, sizeof line, "Replay kept: %s", to.c_str());
        log(line);
        return true;
    }
    *reason = "too many kept runs of that name";
    return false;
}

bool deleteRun(const std::string &path, std::string *reason)
{
    std::string real = writePath(path.c_str());
    if (remove(real.c_str()) != 0) {
        *reason = strerror(errno);
        return false;
    }
    char line[600];
    snprintf(line, sizeof line, "Replay deleted: %s", real.c_str());
    log(line);
    return true;
}

std::string lastRunPath()
{
    const std::string &saved = lastSavedReplay().path;
    if (saved.empty()) {
        return saved;
    }
    // The saved path is tried first. When nothing is there, the run may have been kept, deleted or
    // rotated out, and the recorded move is followed only if it began at this path and its target
    // still exists.
    struct stat st;
    if (stat(writePath(saved.c_str()).c_str(), &st) == 0) {
        return saved;
    }
    if (keptLast.from == saved && stat(writePath(keptLast.to.c_str()).c_str(), &st) == 0) {
        return keptLast.to;
    }
    return std::string();
}
