// orbitane-sim --balance: one map played by each bot over many seeds, the
// games spread over the cores as orbitane-sim processes of their own; a
// table per bot and a picture of the games.
#pragma once

#include "game.h"

#include <cstdio>
#include <string>
#include <vector>

// A game of the run as its process told it.
struct PlayedGame {
    std::string bot;
    int seed = 0;
    bool played = false; // false: the process gave no result (error says why)
    std::string error;
    std::string outcome; // won, lost or timeout
    long score = 0, frames = 0, lives = 0, kills = 0, shots = 0, hits = 0;
    int breakX = -1;       // where a lost game broke through
    std::string breakName; // the spawner of the enemy that broke through
    struct Second {
        long frame, alive, score;
    };
    std::vector<Second> course; // one a second of game time, and the end
};

// Reads what `orbitane-sim --map` printed with ORBITANE_SIM_SERIES set.
bool readPlayedGame(const std::string &output, PlayedGame &game);

// The report: a table per bot, in the order of bots.
std::string balanceReport(const std::string &map, const std::vector<std::string> &bots, int seeds, long maxFrames,
                          const std::vector<PlayedGame> &games);

// The picture: enemies alive and score over time for every game, and the
// spread of results; a PNG written safely to path. False with a reason.
bool writeBalancePicture(const std::string &path, const std::string &map, const std::vector<std::string> &bots,
                         const std::vector<PlayedGame> &games, std::string *error);

// orbitane-sim's --balance, argv[at] being "--balance". Returns the exit
// status: 0 done, 1 a game or the picture failed, 2 bad arguments or a
// refused map.
int balanceCommand(int argc, char *argv[], int at, void (*enterGameFolder)());

// For the games of a run (ORBITANE_SIM_SERIES set): a sample of the match
// at every game frame the bot sees, and the course and the break-through
// written before the STATS line.
bool recordingGameCourse();
void noteGameFrame(long gameFrames, const Match &m);
void writeGameCourse(FILE *out, long gameFrames, const Match &m);
