/*
 * Plays one map many times with bots, each game in a child process of this same program, and
 * reports how the games went. balanceCommand checks the arguments and the map and lists the games,
 * playAll runs them, and balanceReport and writeBalancePicture show the results. Parent and child
 * talk through text lines on a pipe: the child writes COURSE and BREAK lines in writeGameCourse,
 * and readPlayedGame takes them in together with STATS and RESULT. Inside a child, noteGameFrame
 * has to see each frame before the enemies move, and writeGameCourse comes last, because it reads
 * what noteGameFrame left behind.
 */
#include "balance.h"

#include "map_check.h"

#include "draw.h"
#include "game_files.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

// ------------------------------------------------- inside a game of a run

namespace
{

// Grows through the game and is not cleared after writing, so it serves one game per process.
std::vector<PlayedGame::Second> recordedCourse;

// The enemies at the start of the last game frame, as the ground test of
// that frame sees them (nothing moves them before it).
struct EnemySeen {
    float x, y, size;
    std::string name; // the spawner's; the young of a split have none
    int type;
};
std::vector<EnemySeen> lastFrameEnemies;

// The first Unused slot ends the scan, so this relies on used slots having no gap before them. A
// slot that is neither Unused nor Live is passed over without ending it.
long aliveEnemies(const Match &m)
{
    long alive = 0;
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        alive += m.world.enemies[i].state == SlotState::Live;
    }
    return alive;
}

} // namespace

// The variable is looked up once and the answer kept. Its mere presence counts, whatever its
// value; balanceCommand sets it before the children start, and they inherit it.
bool recordingGameCourse()
{
    static const bool on = getenv("ORBITANE_SIM_SERIES") != nullptr;
    return on;
}

void noteGameFrame(long gameFrames, const Match &m)
{
    // Forty frames make one second, the same rate that clock() uses for the report.
    if (gameFrames % 40 == 0) {
        recordedCourse.push_back({gameFrames, aliveEnemies(m), m.game.score});
    }
    lastFrameEnemies.clear();
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        const Enemy &e = m.world.enemies[i];
        // An enemy already past the ground is left out, so that it cannot be taken for the one
        // that lost the game.
        if (e.state == SlotState::Live && !e.passedGround) {
            lastFrameEnemies.push_back({e.x, e.y, e.size, printableName(e.name, sizeof e.name), (int)e.type});
        }
    }
}

void writeGameCourse(FILE *out, long gameFrames, const Match &m)
{
    fprintf(out, "COURSE");
    for (const PlayedGame::Second &s : recordedCourse) {
        fprintf(out, " %ld:%ld:%ld", s.frame, s.alive, s.score);
    }
    // The final state closes the line whatever the spacing: after samples at 40 and 80, a game of
    // 100 frames ends with a point at 100.
    fprintf(out, " %ld:%ld:%d\n", gameFrames, aliveEnemies(m), m.game.score);
    if (!m.game.gameOver) {
        return;
    }
    // The enemy that lost the game: on the ground at the start of the
    // frame, unpaid, where the game says it broke through.
    std::string name;
    for (const EnemySeen &e : lastFrameEnemies) {
        // Rounded and clamped to the field so that it can equal groundBreakX: an enemy at 131.2 is
        // compared as 150.
        int x = std::min(650, std::max(150, roundHalfAway(e.x)));
        // The enemy touches the ground when its lower edge, y plus the radius, lies below 555. The
        // first one that also matches the position gives the name.
        if (e.y > 555 - enemyRadius(e.size) && x == m.game.groundBreakX) {
            name = e.name.empty() ? "type " + std::to_string(e.type) : e.name;
            break;
        }
    }
    // With no match the name is empty and the line ends in a blank, which readPlayedGame reads
    // back as an empty breakName.
    fprintf(out, "BREAK %d %s\n", m.game.groundBreakX, name.c_str());
}

// --------------------------------------------------------------- reading

namespace
{

// The blank before the name and the equals sign after it keep a name from matching the tail of a
// longer one. When the field is missing, *value keeps what it held.
bool field(const std::string &line, const char *name, long *value)
{
    std::string key = std::string(" ") + name + "=";
    size_t at = line.find(key);
    if (at == std::string::npos) {
        return false;
    }
    *value = strtol(line.c_str() + at + key.size(), nullptr, 10);
    return true;
}

std::string textField(const std::string &line, const char *name)
{
    std::string key = std::string(" ") + name + "=";
    size_t at = line.find(key);
    if (at == std::string::npos) {
        return "";
    }
    at += key.size();
    // For the last field find gives npos; the length is then huge and substr stops at the end of
    // the line.
    return line.substr(at, line.find(' ', at) - at);
}

} // namespace

// Lines are told apart by their first word, and others are skipped. A game counts as played only
// when RESULT carries an outcome, score, frames and lives; missing STATS fields just leave their
// counts as they were.
bool readPlayedGame(const std::string &output, PlayedGame &game)
{
    std::istringstream lines(output);
    std::string line;
    game.played = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, 7, "COURSE ") == 0) {
            game.course.clear();
            std::istringstream points(line.substr(7));
            std::string point;
            while (points >> point) {
                PlayedGame::Second s;
                if (sscanf(point.c_str(), "%ld:%ld:%ld", &s.frame, &s.alive, &s.score) == 3) {
                    game.course.push_back(s);
                }
            }
        } else if (line.compare(0, 6, "BREAK ") == 0) {
            char *end = nullptr;
            game.breakX = (int)strtol(line.c_str() + 6, &end, 10);
            // The name is the whole rest of the line after one blank, so it may contain blanks
            // itself.
            game.breakName = *end == ' ' ? std::string(end + 1) : "";
        } else if (line.compare(0, 6, "STATS ") == 0) {
            field(line, "kills", &game.kills);
            field(line, "shots", &game.shots);
            field(line, "hits", &game.hits);
        } else if (line.compare(0, 7, "RESULT ") == 0) {
            game.outcome = textField(line, "outcome");
            game.played = field(line, "score", &game.score) && field(line, "frames", &game.frames) &&
                          field(line, "lives", &game.lives) && !game.outcome.empty();
        }
    }
    // An error that is already set says more and is kept.
    if (!game.played && game.error.empty()) {
        game.error = "no RESULT line";
    }
    return game.played;
}

// ---------------------------------------------------------------- report

namespace
{

// Part seconds are dropped and minutes do not turn into hours: 100 frames give 0:02 and 72000 give
// 30:00.
std::string clock(double frames)
{
    long seconds = (long)(frames / 40);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

// The middle value; with an even count the mean of the two middle ones.
double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    // The values came in as a copy, so sorting leaves the caller's order alone.
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double hitRatio(const PlayedGame &g)
{
    // A game without shots counts as 0 and avoids a division by zero.
    return g.shots > 0 ? (double)g.hits / (double)g.shots : 0;
}

// A third of the 500 wide field is about 166.7, which puts the borders at 317 and 484.
// balanceReport counts its sides with the same two numbers, so both places have to change
// together.
const char *third(int x)
{
    // The field runs from 150 to 650.
    return x < 317 ? "left" : x < 484 ? "centre" : "right";
}

// The arguments go through to snprintf, so strings have to be passed as c_str(). One call adds at
// most 511 characters; the rest is cut off.
template <class... Args> void add(std::string &text, const char *format, Args... args)
{
    char line[512];
    snprintf(line, sizeof line, format, args...);
    text += line;
}

} // namespace

std::string balanceReport(const std::string &map, const std::vector<std::string> &bots, int seeds, long maxFrames,
                          const std::vector<PlayedGame> &games)
{
    std::string text;
    add(text, "%s: %d %s a bot, at most %ld frames (%s) a game\n", map.c_str(), seeds, seeds == 1 ? "seed" : "seeds",
        maxFrames, clock((double)maxFrames).c_str());
    for (const std::string &bot : bots) {
        std::vector<const PlayedGame *> played;
        int failed = 0, won = 0, lost = 0, timeout = 0;
        int sides[3] = {0, 0, 0};
        for (const PlayedGame &g : games) {
            if (g.bot != bot) {
                continue;
            }
            // Games that failed are counted apart and stay out of the medians and the "won of"
            // total.
            if (!g.played) {
                failed++;
                continue;
            }
            played.push_back(&g);
            won += g.outcome == "won";
            timeout += g.outcome == "timeout";
            if (g.outcome == "lost") {
                lost++;
                sides[g.breakX < 317 ? 0 : g.breakX < 484 ? 1 : 2]++;
            }
        }
        add(text, "\n%s bot: won %d of %zu, lost %d, timeout %d", bot.c_str(), won, played.size(), lost, timeout);
        if (failed) {
            add(text, ", %d not played", failed);
        }
        text += "\n";
        add(text, "  %4s  %-7s  %6s  %8s  %6s  %6s  %9s  %5s  %s\n", "seed", "outcome", "time", "score", "kills",
            "shots", "hit ratio", "lives", "broke through");
        for (const PlayedGame &g : games) {
            if (g.bot != bot) {
                continue;
            }
            if (!g.played) {
                add(text, "  %4d  not played: %s\n", g.seed, g.error.c_str());
                continue;
            }
            add(text, "  %4d  %-7s  %6s  %8ld  %6ld  %6ld  %9.2f  %5ld", g.seed, g.outcome.c_str(),
                clock((double)g.frames).c_str(), g.score, g.kills, g.shots, hitRatio(g), g.lives);
            if (g.outcome == "lost") {
                add(text, "  x %d (%s)%s%s", g.breakX, third(g.breakX), g.breakName.empty() ? "" : ", ",
                    g.breakName.c_str());
            }
            text += "\n";
        }
        // Without a played game there is no median, and min_element below would have nothing to
        // point at.
        if (played.empty()) {
            continue;
        }
        std::vector<double> frames, scores, kills, shots, ratios;
        for (const PlayedGame *g : played) {
            frames.push_back((double)g->frames);
            scores.push_back((double)g->score);
            kills.push_back((double)g->kills);
            shots.push_back((double)g->shots);
            ratios.push_back(hitRatio(*g));
        }
        // The label's width of 13 spans the seed and outcome columns with the gap between them, 4
        // + 2 + 7, so the numbers stand under their headings.
        add(text, "  %-13s  %6s  %8.0f  %6.0f  %6.0f  %9.2f\n", "median", clock(median(frames)).c_str(), median(scores),
            median(kills), median(shots), median(ratios));
        // The shortest time and the lowest score are taken separately and may come from two
        // different games.
        add(text, "  %-13s  %6s  %8.0f\n", "worst", clock(*std::min_element(frames.begin(), frames.end())).c_str(),
            *std::min_element(scores.begin(), scores.end()));
        if (lost > 0) {
            add(text, "  lost games broke through: left %d, centre %d, right %d\n", sides[0], sides[1], sides[2]);
        }
    }
    return text;
}

// --------------------------------------------------------------- the run

namespace
{

struct Job {
    // Points into the vector of games, which must not grow or move while jobs run.
    PlayedGame *game;
    pid_t pid = -1;
    int fd = -1;
    std::string output;
};

std::string ownExecutable()
{
    char path[4096];
    // readlink adds no terminator, so one byte is held back for the one set below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return "";
    }
    path[n] = '\0';
    return path;
}

// Starts `orbitane-sim --map ...` for the job's game, its output into a pipe.
bool startJob(Job &job, const std::string &exe, const std::string &map, long maxFrames)
{
    int pipeFds[2];
    // Close-on-exec keeps both ends out of the other children. A sibling holding the write end
    // would keep the pipe open after its game had ended. The copy made on descriptor 1 does stay
    // open in the child.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        job.game->error = strerror(errno);
        return false;
    }
    std::string seed = std::to_string(job.game->seed), frames = std::to_string(maxFrames);
    const char *argv[] = {exe.c_str(), "--map",      map.c_str(),    "--bot",        job.game->bot.c_str(),
                          "--seed",    seed.c_str(), "--max-frames", frames.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // the game's log
    // posix_spawn returns the error number instead of setting errno, hence strerror(result) below.
    int result = posix_spawn(&job.pid, exe.c_str(), &actions, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end, or reading would never come to the end of the pipe.
    close(pipeFds[1]);
    if (result != 0) {
        close(pipeFds[0]);
        job.game->error = strerror(result);
        return false;
    }
    job.fd = pipeFds[0];
    return true;
}

void finishJob(Job &job)
{
    close(job.fd);
    int status = 0;
    // Waits for the child to exit and collects it, so that no zombie is left.
    waitpid(job.pid, &status, 0);
    // Reading the output comes first so that it happens in every case. A complete RESULT line is
    // not enough: the child must also have exited with 0.
    if (!readPlayedGame(job.output, *job.game) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        job.game->played = false;
        char reason[64];
        if (WIFSIGNALED(status)) {
            snprintf(reason, sizeof reason, "killed by signal %d", WTERMSIG(status));
        } else {
            snprintf(reason, sizeof reason, "exited with %d", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        // This replaces the reader's message, so a child that ends normally without a RESULT line
        // shows as "exited with 0".
        job.game->error = reason;
    }
}

// Plays every game, at most jobs at a time, showing the count done.
void playAll(std::vector<PlayedGame> &games, const std::string &map, long maxFrames, int jobs, FILE *progress)
{
    const std::string exe = ownExecutable();
    const bool live = isatty(fileno(progress));
    std::vector<Job> running;
    size_t next = 0, done = 0;
    auto show = [&] {
        if (live) {
            fprintf(progress, "\rbalance: %zu of %zu games played", done, games.size());
            fflush(progress);
        }
    };
    show();
    while (done < games.size()) {
        while (next < games.size() && (int)running.size() < jobs) {
            Job job;
            job.game = &games[next++];
            if (exe.empty() || !startJob(job, exe, map, maxFrames)) {
                if (exe.empty()) {
                    job.game->error = "cannot find its own program";
                }
                // A game that could not start counts as done; otherwise the outer loop would wait
                // for it forever.
                done++;
                show();
                continue;
            }
            running.push_back(job);
        }
        // Nothing is running only when all remaining starts failed; done has then reached the
        // total and the loop ends.
        if (running.empty()) {
            continue;
        }
        std::vector<pollfd> fds;
        for (const Job &job : running) {
            // Entry i belongs to running[i], and revents starts at 0, so after an interrupted poll
            // no pipe is read and the loop comes round again.
            fds.push_back({job.fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            break;
        }
        // Going backward lets a finished job be erased without shifting the ones still to be
        // visited, so fds and running stay in step.
        for (size_t i = running.size(); i-- > 0;) {
            // A pipe whose writer has gone may report only POLLHUP; it still has to be read to
            // find its end.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            char buffer[65536];
            ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].output.append(buffer, (size_t)n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            finishJob(running[i]);
            running.erase(running.begin() + (long)i);
            done++;
            show();
        }
    }
    if (live) {
        fprintf(progress, "\n");
    }
}

bool positiveNumber(const char *text, long max, long *value)
{
    char *end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    // Refuses empty text, trailing characters as in "10x", overflow and anything outside 1 to max.
    // *value is written only on success, so a default survives a bad argument.
    if (!text[0] || *end || errno || v < 1 || v > max) {
        return false;
    }
    *value = v;
    return true;
}

void balanceUsage(FILE *err)
{
    fprintf(err,
            "usage: orbitane-sim --balance MAP [--seeds N] [--bots beginner,easy,good] [--max-frames N] [--jobs N]\n"
            "                    [--out FILE.png]\n");
}

} // namespace

// Returns 0 when all games were played and the picture was written, 1 when one of these failed,
// and 2 when the arguments, the map or the setup stopped the run before any game.
int balanceCommand(int argc, char *argv[], int at, void (*enterGameFolder)())
{
    std::string map, out;
    // 72000 frames are 30 minutes of play. sysconf may give -1, which the check for jobs below 1
    // catches later.
    long seeds = 10, maxFrames = 72000, jobs = sysconf(_SC_NPROCESSORS_ONLN);
    std::vector<std::string> bots = {"good", "easy", "beginner"};
    for (int i = 1; i < argc; i++) {
        if (i == at) {
            continue;
        }
        std::string a = argv[i];
        // An option at the end, or right before the skipped argument at, has no value and falls
        // through to the error branch.
        const char *value = i + 1 < argc && i + 1 != at ? argv[i + 1] : nullptr;
        bool ok = true;
        if (a == "--seeds" && value) {
            ok = positiveNumber(value, 100000, &seeds);
        } else if (a == "--max-frames" && value) {
            ok = positiveNumber(value, 100000000, &maxFrames);
        } else if (a == "--jobs" && value) {
            ok = positiveNumber(value, 256, &jobs);
        } else if (a == "--out" && value) {
            out = value;
            ok = !out.empty();
        } else if (a == "--bots" && value) {
            bots.clear();
            std::istringstream list(value);
            std::string bot;
            while (std::getline(list, bot, ',')) {
                // An unknown or repeated bot spoils the whole list. The order given is also the
                // order of the report.
                ok = ok && (bot == "good" || bot == "easy" || bot == "beginner") &&
                     std::find(bots.begin(), bots.end(), bot) == bots.end();
                bots.push_back(bot);
            }
            ok = ok && !bots.empty();
        } else if (a[0] != '-' && map.empty()) {
            map = a;
            continue;
        } else {
            fprintf(stderr, "orbitane-sim: unknown or incomplete option '%s' for --balance\n", a.c_str());
            balanceUsage(stderr);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "orbitane-sim: bad value '%s' for %s\n", value, a.c_str());
            balanceUsage(stderr);
            return 2;
        }
        i++;
    }
    if (map.empty()) {
        balanceUsage(stderr);
        return 2;
    }
    if (jobs < 1) {
        jobs = 1;
    }

    // The map is played by its name; a file given must be what the game finds for it.
    std::string name = map, file;
    // A slash or the ending .txt marks a file: "maps/river.txt" gives the name "river" and keeps
    // the full path in file for the comparison below.
    if (map.find('/') != std::string::npos || (map.size() > 4 && map.compare(map.size() - 4, 4, ".txt") == 0)) {
        size_t slash = map.find_last_of('/');
        name = map.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
            name.resize(name.size() - 4);
        }
        // Resolved before enterGameFolder is called, so that a relative path counts from the
        // folder the command was started in; out is made absolute below for the same reason.
        char *real = realpath(map.c_str(), nullptr);
        file = real ? real : map;
        free(real);
    }
    if (name.empty() || name.size() > 19) {
        fprintf(stderr, "orbitane-sim: '%s' is not a map's name (at most 19 characters)\n", name.c_str());
        return 2;
    }
    if (out.empty()) {
        out = name + "_balance.png";
    }
    if (out[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) {
            out = std::string(here) + "/" + out;
        }
    }

    FILE *report = takeStandardOutput(); // the game's log goes nowhere
    if (!report) {
        return 2;
    }
    if (enterGameFolder) {
        enterGameFolder();
    }

    // The map as the checker sees it; a refused one is not played.
    std::string checked;
    {
        char *text = nullptr;
        size_t length = 0;
        FILE *checkOut = open_memstream(&text, &length);
        int status = checkMaps({name}, checkOut ? checkOut : report, stderr, nullptr);
        if (checkOut) {
            // The memory stream sets text and length for good only once it is closed, so this has
            // to come before the copy.
            fclose(checkOut);
            checked.assign(text, length);
            free(text);
        }
        fputs(checked.c_str(), report);
        if (status != 0) {
            fclose(report);
            return 2;
        }
    }
    if (!file.empty()) {
        // What the checker printed before ": ok" is taken as the path of the map it found. Both
        // paths go through realpath, so links and relative forms compare equal.
        std::string played = checked.substr(0, checked.find(": ok"));
        char *real = realpath(played.c_str(), nullptr);
        bool same = real && file == real;
        free(real);
        if (!same) {
            fprintf(stderr, "orbitane-sim: the game plays %s for the name '%s', not %s\n", played.c_str(), name.c_str(),
                    map.c_str());
            fclose(report);
            return 2;
        }
    }

    // The list is complete before the first job starts, because the jobs keep pointers to its
    // elements.
    std::vector<PlayedGame> games;
    for (const std::string &bot : bots) {
        for (int seed = 1; seed <= seeds; seed++) {
            PlayedGame g;
            g.bot = bot;
            g.seed = seed;
            games.push_back(g);
        }
    }
    // Both variables have to be set before playAll, since startJob hands this process's
    // environment to the children.
    setenv("ORBITANE_SIM_NODRAW", "1", 1);
    setenv("ORBITANE_SIM_SERIES", "1", 1);
    auto start = std::chrono::steady_clock::now();
    playAll(games, name, maxFrames, (int)jobs, stderr);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fprintf(stderr, "balance: %zu games in %.1f s, %ld at a time\n", games.size(), seconds, jobs);

    fputs(("\n" + balanceReport(name, bots, (int)seeds, maxFrames, games)).c_str(), report);
    int status = 0;
    for (const PlayedGame &g : games) {
        // One game not played is enough to make the exit status 1, though the report and the
        // picture are still made.
        status |= g.played ? 0 : 1;
    }
    std::string error;
    if (writeBalancePicture(out, name, bots, games, &error)) {
        fprintf(report, "\npicture: %s\n", out.c_str());
    } else {
        fprintf(report, "\npicture not written: %s\n", error.c_str());
        status = 1;
    }
    fclose(report);
    return status;
}
