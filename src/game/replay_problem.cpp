// Why a replay cannot be played on this machine, for the list of runs:
// its map is missing or not the one it was played on, or another version
// of the game recorded it.
#include "game.h"

#include <cstdio>
#include <cstring>

#ifndef ORBITANE_VERSION
#define ORBITANE_VERSION "0.0"
#endif

std::string replayProblem(const Replay &r)
{
    const ReplayHeader &h = r.header;
    std::string path;
    uint32_t crc = 0, size = 0;
    if (!isSafeMapName(h.map) || !findMapFile(h.map, &path) || !fileCrc(path.c_str(), &crc, &size)) {
        return "map missing";
    }
    if (crc != h.mapCrc || size != h.mapSize) {
        return "map changed";
    }
    // A test's replay carries no version: it names none to compare.
    if (h.gameVersion[0] != '\0' && strcmp(h.gameVersion, ORBITANE_VERSION) != 0) {
        char text[48];
        snprintf(text, sizeof text, "recorded with version %s", h.gameVersion);
        return text;
    }
    return std::string();
}
