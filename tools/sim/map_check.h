// orbitane-sim --check: every map read by the game's own reader; a refused
// map is named with the line the reader was on and the last line of the
// game's message, a good one with a summary and what is likely a mistake.
#pragma once

#include "game.h"

#include <cstdio>
#include <string>
#include <vector>

struct MapWarning {
    int line; // 0: about the file, not a line of it
    std::string text;
};

// A name from a map (a spawner's, an enemy's) on one printable line: its
// line end dropped, control characters as '?'.
std::string printableName(const char *text, size_t size);

// "4 spawners, time 150 s, 3 lives" for a map loaded into game and world.
std::string mapSummary(const Game &game, const World &world);

// What loads but likely does not play as its author meant.
std::vector<MapWarning> mapWarnings(const Game &game, const World &world, MapLines &lines);

// The arguments after --check: map names, files, folders and --strict.
// Writes one line per map and its warnings to out and problems with the
// arguments to err; enterGameFolder is called once the paths given are
// resolved. Returns the exit status: 0 every map loads, 1 one does not
// (or, with --strict, one has a warning), 2 the arguments are wrong.
int checkMaps(const std::vector<std::string> &args, FILE *out, FILE *err, void (*enterGameFolder)());

// Standard output for a tool's own lines, while the game's log, which goes
// to standard output, goes nowhere. Null, with the reason told, on failure.
FILE *takeStandardOutput();

// orbitane-sim's --check, argv[at] being "--check": the other arguments
// are checked; the game's log is left out of standard output.
int checkCommand(int argc, char *argv[], int at, void (*enterGameFolder)());
