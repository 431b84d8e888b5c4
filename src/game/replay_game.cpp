// Games recorded into replays and played back from them: the header a game
// starts from, its checkpoints and result, and a replay file played with
// everything it needs checked first.
#include "game.h"

#include "core.h"
#include "game_files.h"
#include "platform.h"
#include "safe_file.h"
#include "settings.h"

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <ctime>

#ifndef ORBITANE_VERSION
#define ORBITANE_VERSION "0.0"
#endif

namespace
{

// A name as a file gave it, for a reason that must stay one line: control
// characters (a line feed, an escape) are shown as \xHH.
std::string shownName(const char *name)
{
    std::string out;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        if (*p < 0x20 || *p == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", *p);
            out += escaped;
        } else {
            out += (char)*p;
        }
    }
    return out;
}

// The bytes of a player's map, to carry inside its replay: only when they
// are still the ones the header's CRC and size were taken of.
std::string mapTextToCarry(const std::string &path, const ReplayHeader &h)
{
    if (h.mapSize == 0 || h.mapSize > maxReplayMapText) {
        return std::string();
    }
    FILE *f = openPlainFile(path.c_str(), "rb");
    if (!f) {
        return std::string();
    }
    std::string text(h.mapSize + 1, '\0');
    size_t n = fread(&text[0], 1, text.size(), f);
    fclose(f);
    text.resize(n);
    if (n != h.mapSize || (uint32_t)crc32(0L, (const Bytef *)text.data(), (uInt)n) != h.mapCrc) {
        return std::string();
    }
    return text;
}

// The game's version as a reason: "recorded with version 0.9", empty for this one.
std::string versionProblem(const ReplayHeader &h)
{
    if (strcmp(h.gameVersion, ORBITANE_VERSION) == 0) {
        return std::string();
    }
    char text[80];
    snprintf(text, sizeof text, "recorded with version %s", h.gameVersion[0] ? h.gameVersion : "unknown");
    return text;
}

// Whether a replay's map is here as it was played, with the reason in the
// long words of the viewer's box or the short ones of the Replays screen.
bool mapPlaysHere(const ReplayHeader &h, bool briefly, std::string *reason)
{
    char text[200];
    const std::string map = shownName(h.map);
    if (!isSafeMapName(h.map)) {
        snprintf(text, sizeof text, briefly ? "names no map" : "names no map ('%s')", map.c_str());
        *reason = text;
        return false;
    }
    if (!h.mapText.empty()) {
        std::string fault = mapTextFault(h.mapText);
        if (!fault.empty()) {
            snprintf(text, sizeof text, briefly ? "map refused" : "the map inside it is refused: %s", fault.c_str());
            *reason = text;
            return false;
        }
        return true;
    }
    std::string mapPath;
    uint32_t crc = 0, size = 0;
    if (!findMapFile(h.map, &mapPath) || !fileCrc(mapPath.c_str(), &crc, &size)) {
        snprintf(text, sizeof text, briefly ? "map missing" : "map '%s' is missing", map.c_str());
        *reason = text;
        return false;
    }
    if (crc != h.mapCrc || size != h.mapSize) {
        snprintf(text, sizeof text, briefly ? "map changed" : "map '%s' has changed since the game was played",
                 map.c_str());
        *reason = text;
        return false;
    }
    return true;
}

struct Checksum {
    uint32_t h = 2166136261u;
    void add(uint32_t v)
    {
        for (int i = 0; i < 4; i++) {
            h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
        }
    }
    void add(int v) { add((uint32_t)v); }
    void add(short v) { add((uint32_t)(int)v); }
    void add(bool v) { add((uint32_t)v); }
    void add(float v)
    {
        uint32_t bits;
        memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
};

} // namespace

uint32_t matchChecksum(const Match &m)
{
    Checksum c;
    const Game &g = m.game;
    c.add(g.score);
    c.add(g.frameNumber);
    c.add(g.timeLeft);
    c.add(g.lives);
    c.add(g.commonLevel);
    c.add(g.commonExp);
    for (const Skill &s : g.skills) {
        c.add(s.level);
        c.add(s.exp);
    }
    c.add(g.shotsCounted);
    c.add(g.hitsCounted);
    c.add(g.killSpeedCounter);
    c.add(g.gameOver);
    c.add(g.mapCompleted);
    c.add(g.tutorialStep);
    c.add(m.random.fingerprint());
    c.add(m.cannon.aimX);
    c.add(m.cannon.aimY);
    c.add(m.cannon.aimSpread);
    c.add(m.cannon.reloadFrames);
    for (const Enemy &v : m.world.enemies) {
        if (v.state == SlotState::Unused) {
            break;
        }
        if (v.state == SlotState::Live) {
            c.add((int)v.type);
            c.add(v.x);
            c.add(v.y);
            c.add(v.health);
        }
    }
    for (const Bullet &b : m.world.bullets) {
        if (b.state == SlotState::Live) {
            c.add(b.x);
            c.add(b.y);
        }
    }
    return c.h;
}

ReplayResult matchResult(const Match &m, int frames)
{
    ReplayResult r;
    if (m.game.mapCompleted || m.game.gameWon) {
        r.outcome = ReplayOutcome::Won;
    } else if (m.game.gameOver) {
        r.outcome = ReplayOutcome::Lost;
    }
    r.score = m.game.score;
    r.frames = frames;
    r.lives = m.game.hasLives && m.game.lives > 0 ? m.game.lives : 0;
    r.levels[0] = m.game.skill(SkillId::Damage).level;
    r.levels[1] = m.game.skill(SkillId::Accuracy).level;
    r.levels[2] = m.game.skill(SkillId::Speed).level;
    r.levels[3] = m.game.skill(SkillId::Homing).level;
    r.levels[4] = m.game.commonLevel;
    return r;
}

ReplayHeader replayHeaderBeforeGame(const Match &m)
{
    ReplayHeader h;
    snprintf(h.gameVersion, sizeof h.gameVersion, "%s", ORBITANE_VERSION);
    snprintf(h.map, sizeof h.map, "%s", currentMap);
    std::string path;
    bool playersMap = false;
    if (findMapFile(currentMap, &path, &playersMap) && fileCrc(path.c_str(), &h.mapCrc, &h.mapSize) && playersMap) {
        // A shipped map is in every copy of this version; the player's own goes with the run.
        h.mapText = mapTextToCarry(path, h);
    }
    h.mapDebugKeys = settings.mapDebugKeys;
    h.date = (int64_t)time(nullptr);
    h.previousLeftButton = input.previousLeftButtonDown;
    h.levelText = m.game.levelText;
    h.levelTextCounter = m.game.levelTextCounter;
    h.frameBudgetMs = frameClock.frameBudgetMs;
    return h;
}

void keepReplay(const Replay &replay, const std::string &file)
{
    char ended[200];
    snprintf(ended, sizeof ended, "Game ended: %s", resultFields(replay.header.map, replay.result).c_str());
    log(ended);
    if (file.empty()) {
        saveReplay(replay);
        return;
    }
    std::string bytes = encodeReplay(replay);
    char reason[300] = "could not be compressed";
    char line[600];
    if (!bytes.empty() && replaceFile(file.c_str(), bytes, reason, sizeof reason)) {
        snprintf(line, sizeof line, "Replay saved: %s", file.c_str());
    } else {
        snprintf(line, sizeof line, " ERROR: Replay not saved: %s", reason);
    }
    log(line);
}

Screen playBackGame(const GameOptions &options)
{
    ReplayPlayback &p = *options.playback;
    const Replay &r = *p.replay;
    Match &m = currentMatch();

    // What the recorded game took over from before it, as it was then (the
    // rules take its debug keys' setting from the replay, see runGameFrame).
    const Input inputBefore = input;
    const short budgetBefore = frameClock.frameBudgetMs;
    const short levelTextBefore = m.game.levelText;
    const int levelTextCounterBefore = m.game.levelTextCounter;
    const bool quitBefore = program.quitRequested;

    ReplayPlayer player(r, p.watching);
    PlayedReplay game(m, player, options, p.watching);
    if (game.start()) {
        setFrameTape(&player);
        while (!game.over()) {
            game.frame();
            if (player.jumpAsked() >= 0 && !game.over()) {
                game.jumpTo(player.jumpAsked());
            }
        }
        player.jumping(false); // a jump asked in the game's last frame
        setFrameTape(nullptr);
    }
    const int frames = game.frames();
    Screen next = screenAfterGame(m.game);

    p.result = matchResult(m, frames);
    p.viewerLeft = player.viewerLeft() || player.viewerQuit();
    p.outOfSyncFrame = player.outOfSyncFrame();
    if (p.outOfSyncFrame < 0 && !p.viewerLeft && (player.ranOut() || player.framesLeft() || p.result != r.result)) {
        // Every checkpoint agreed: the games parted after the last one, and
        // it shows where the first of them ended.
        p.outOfSyncFrame = frames < r.result.frames ? frames : r.result.frames;
    }

    input = inputBefore; // the tape's keys go with the player
    frameClock.frameBudgetMs = budgetBefore;
    m.game.levelText = levelTextBefore;
    m.game.levelTextCounter = levelTextCounterBefore;
    program.quitRequested = quitBefore || player.viewerQuit();
    return next;
}

bool openReplayRun(const char *path, ReplayRun *run)
{
    run->verdict = ReplayRun::Unusable;
    if (readReplayFile(path, &run->replay, &run->reason) != ReplayError::None) {
        return false;
    }
    return mapPlaysHere(run->replay.header, false, &run->reason);
}

std::string replayProblem(const Replay &r)
{
    std::string reason;
    if (!mapPlaysHere(r.header, true, &reason)) {
        return reason;
    }
    return versionProblem(r.header);
}

ReplayRun playReplayFile(const char *path, const GameOptions &options, bool watching)
{
    ReplayRun run;
    if (openReplayRun(path, &run)) {
        playReplayRun(run, options, watching);
    }
    return run;
}

void playReplayRun(ReplayRun &run, const GameOptions &options, bool watching)
{
    const ReplayHeader &h = run.replay.header;
    char text[120];
    char mapBefore[sizeof currentMap];
    memcpy(mapBefore, currentMap, sizeof mapBefore);
    setCurrentMap(h.map);
    GameOptions o = options;
    o.recordReplay = false;
    o.playback = &run.playback;
    run.playback.replay = &run.replay;
    run.playback.watching = watching;
    auto start = std::chrono::steady_clock::now();
    gameLoop(o);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.playback.replay = nullptr; // it points into run, which is about to be moved
    setCurrentMap(mapBefore);

    if (run.playback.viewerLeft) {
        run.verdict = ReplayRun::ViewerLeft;
        run.reason = "left before its end";
    } else if (run.playback.outOfSyncFrame >= 0) {
        run.verdict = ReplayRun::OutOfSync;
        // Another version's rules are the likely cause: say so first.
        std::string version = versionProblem(h);
        snprintf(text, sizeof text, "%s%sout of sync at frame %d", version.c_str(), version.empty() ? "" : ", ",
                 run.playback.outOfSyncFrame);
        run.reason = text;
    } else {
        run.verdict = ReplayRun::InSync;
    }
}

ReplayRun watchReplayFile(const char *path, const GameOptions &options)
{
    ReplayRun run;
    if (!openReplayRun(path, &run)) {
        char text[160];
        snprintf(text, sizeof text, "This replay cannot be played: %s", run.reason.c_str());
        showError(text);
        return run;
    }
    char line[600];
    snprintf(line, sizeof line, "Playing replay %s", path);
    log(line);
    GameOptions watched = options;
    watched.recordReplay = false;
    playReplayRun(run, watched, true);
    std::string fields = resultFields(run.replay.header.map, run.playback.result);
    snprintf(line, sizeof line, "Replay ended: %s (%s)", fields.c_str(),
             run.verdict == ReplayRun::InSync ? "as recorded" : run.reason.c_str());
    log(line);
    return run;
}
