// The player's records beside the maps: the campaign's progress file and
// the hiscore tables of maps without a time limit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class LineReader;

// A record save that failed (a full disk, a folder the game may not write)
// shows one box a run; later failures only go to the log. Files the
// player made read-only are left without a box.
struct RecordNotices {
    bool saveErrorShown = false;
    bool progressReadOnly = false; // logged once a run
};
extern RecordNotices recordNotices;
void reportRecordSaveError(const std::string &text);

// ------------------------------------------------------- stage progress
//
// maps/Stages/progress.dat: ten characters, "1" for a completed stage and
// "0" for one that is not, no line end.
extern const char progressFilePath[];

// Replaces the progress file with the first completedStages (0 to 10)
// marked completed, and logs it. False when it could not be written (the
// old file stays; the log says why, and the box of a failed record save).
// A read-only file is left as it is, logged once a run.
bool writeProgressFile(short completedStages);
// The ten flags by the reading rule: the first ten characters, each one
// other than "0" counting as completed, and so does a read past the end of
// a shorter file. False when the file is missing or cannot be read (not a
// plain file, no permission); then the flags are all false.
bool readProgressFile(bool stageCompleted[10]);
// What the selection screens read on entry: a missing file is first
// created with nothing completed.
void loadProgress(bool stageCompleted[10]);
// Completed stages, with one more when stage 5 is completed (stages 6 and
// 7 open together).
short stageCount(const bool stageCompleted[10]);
// The plain number of completed stages (survival unlocks).
short completedCount(const bool stageCompleted[10]);
// Stage 1 to 10 can be played: the stage count has reached stage - 1.
bool stageOpen(short stage, const bool stageCompleted[10]);
// Survival map 1 to 3 can be played: five completed stages open each next
// one, in any positions.
bool survivalMapOpen(short map, const bool stageCompleted[10]);
// What a locked tile says opens it, worked out from the rule above that
// opens it: for a stage the last one to finish in the campaign's order
// ("Finish Stage 5"), for a survival map how many stages ("Finish 5
// stages", "Finish all stages"). Empty for a tile that is always open.
void stageLockHint(short stage, char *out, size_t size);
void survivalLockHint(short map, char *out, size_t size);
// Records stage (1 to 10) as completed; a missing file is first created
// with stages 1 to stage completed. False when nothing could be saved.
bool saveStageCompleted(short stage);

// ------------------------------------------------------- hiscore tables
//
// The ten best scores of a map without a time limit, in a text file beside
// the map ("maps/Survival/NAME_hiscores.dat" or "maps/NAME_hiscores.dat"):
// twenty lines, a name and a score for each entry, best first.

const int hiscoreRows = 10;
const int hiscoreLineSize = 20; // every line is read with a buffer this size

// A table as read: each slot as the file gave it, line end included; rows
// the file does not have are an empty name and score 0.
struct HiscoreTable {
    char names[hiscoreRows][hiscoreLineSize];
    char scoreTexts[hiscoreRows][hiscoreLineSize];
    int scores[hiscoreRows];
    int linesRead; // 0 to 20: a short file ends early
};

// Opens the current map's table into the reader, from the Survival folder
// or else the maps folder. Reports nothing.
bool openHiscores(LineReader &reader);
// Writes a new table beside the current map's file (Survival folder first).
// Shows the error box when there is no map file, or when the table cannot
// be made; an existing file is never replaced.
bool createHiscoreFile(const char *contents, size_t length);
// The default table (ten "-" entries, 100000 down to 10000), logged.
void writeDefaultHiscores();
// Opens the table, creating the default one first when there is none.
bool openOrCreateHiscores(LineReader &reader);
// Ten pairs of lines, each read with the 20-character limit.
void readHiscoreTable(LineReader &reader, HiscoreTable &table);
// The current map's table, made first if need be; false when there is none
// (the table then reads as ten empty rows).
bool loadHiscores(HiscoreTable &table);
// atoi, held to the int range.
int hiscoreScoreValue(const char *text);
// The score a new entry has to beat: the value of the last line read,
// which for a whole table is the tenth score; 0 for an empty file.
int lowestHiscore(const HiscoreTable &table);
// The score beats the lowest score of the current map's table, and the
// table can take it: a read-only table is logged and never entered.
bool hiscoreQualifies(int score);
// The row (0 to 9) a new score takes: before the first entry whose score
// it reaches, else the tenth.
int hiscorePlace(const HiscoreTable &old, int score);
// The file text of the table with the new entry at its place; the old
// tenth drops out. Returns the length, 0 when out is too small.
size_t composeHiscores(const HiscoreTable &old, const char *name, int score, char *out, size_t outSize);
// Inserts the entry into the current map's table and replaces the file.
// An empty name saves nothing. Logs the result either way. row, when
// given, gets the row the entry went into, or -1 when nothing was saved.
bool saveHiscore(const char *name, int score, int *row = nullptr);

// ------------------------------------------------------- hiscore replays
//
// The replay of a hiscore row is kept in replays/hiscores/MAP/ for as long
// as the row stays in the table, named by the row's score and name (letters
// and digits as they are, any other byte as ~ and two hex digits):
// "replays/hiscores/Survival1/120000_Ace~20Pilot.replay". The table file
// itself stays as it always was.

// The game path of the row's replay, whether or not there is one.
std::string hiscoreReplayPath(const char *map, const char *name, int score);
// The real path of the replay of row (0 to 9) of the current map's table,
// empty when it has none.
std::string rowReplay(const HiscoreTable &table, int row);
// After a new row (name, score) went into the current map's table: the
// replay saved last is kept for it when it is that game's (the same map and
// score), and the kept replays of rows that left the table are removed.
void keepHiscoreReplay(const char *name, int score);

// ------------------------------------------------------- the player's runs
//
// Every game is saved into replays/, where only the newest stay (see
// saveReplay); a run the player keeps moves into replays/kept/, which the
// rotation never looks into. The hiscore rows' own copies stay in
// replays/hiscores/MAP/ and are played from their tables.

// One run in the folders, as its directory entry tells (nothing is read
// from the file for it).
struct RunFile {
    std::string path;      // game path: "replays/NAME.replay" or "replays/kept/NAME.replay"
    long long written = 0; // the file's time, in nanoseconds since 1970
    long long size = 0;
    bool kept = false;
};
// The runs of replays/ and replays/kept/, newest first by the files' time.
std::vector<RunFile> listRuns();

// What a row of the list shows: read from the file when the row is first
// shown.
struct RunSummary {
    bool readable = false;
    std::string map, date; // date: "2025-12-20 14:03"
    const char *outcome = "";
    int score = 0;
    int seconds = 0;      // the game's length
    bool hiscore = false; // a hiscore row keeps a copy of it
    std::string problem;  // why it cannot be played here; empty when it can
};
RunSummary summarizeRun(const RunFile &run);

// Moves a run into replays/kept/ under a name no kept run has; false, with
// the reason, when it could not. keptPath gets the run's new game path.
bool keepRun(const std::string &path, std::string *keptPath, std::string *reason);
bool deleteRun(const std::string &path, std::string *reason);
// The run this program saved last, where it is now (kept or not); empty
// when there is none or it is gone.
std::string lastRunPath();
