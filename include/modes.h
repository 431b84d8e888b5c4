// Modes, maps and records: hiscore tables and their screens, the stage
// campaign, the survival and custom map selections, the tutorial.
#pragma once

#include "game.h"

#include <cstddef>
#include <cstdio>

void showHiscores(bool afterGame); // code 104, or a pop-up from the map screens
void newHiscore();                 // code 103
void stageSelect();                // code 10
void stageEnd();                   // code 107
void survival();                   // code 11
void customMap();                  // code 12

// What the tutorial overlay asks of the game frame.
enum class TutorialRequest : short { None = 0, SpawnPracticeEnemy = 1, LeaveGame = 2 };
// The tutorial overlay, called from the game frame with the state of the
// first enemy slot, where its practice enemies live.
TutorialRequest tutorial(SlotState firstEnemyState);
// The explanation pages over the frozen game: from page 0 up to 5, or page
// 6 up to 7. True when the player left the game from inside them.
bool tutorialPages(short page);

// ------------------------------------------------------- stage progress
//
// maps/Stages/progress.dat: ten characters, "1" for a completed stage and
// "0" for one that is not, no line end.
extern const char progressFilePath[];

// Replaces the progress file with the first completedStages (0 to 10)
// marked completed, and logs it. False when it could not be written (the
// old file stays; the log says why).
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
// Records stage (1 to 10) as completed; a missing file is first created
// with stages 1 to stage completed. False when nothing could be saved.
bool saveStageCompleted(short stage);

// --------------------------------------- shared by the map selection screens

struct ScreenState;
struct SDL_Surface;

// The clock: +1 while open; while leaving -1, or -0.25 while a game
// starts; done below 1 (0.25).
void advanceMapScreenClock(ScreenState &r);
// A map screen's frame opening: the frame services, the clock, and the white
// fade of a starting game.
void beginMapScreenFrame(ScreenState &r);
// The map picked on a map screen, and the frames since, which raise the
// buttons under the list.
struct MapSelection {
    short index = -10;
    bool made = false;
    float timer = 0;
};
// Back to the new-game menu over 20 frames.
void leaveMapScreen(ScreenState &r);
// Esc (at any time) goes back; Enter starts the game once the play button
// is up (playReady) and the clock is past 20. Nothing while a game starts.
// True when a key acted.
bool mapScreenKeys(ScreenState &r, bool playReady);
// Menu background, the logo (only when drawing to the screen, not into a
// pop-up's backdrop) and, during the opening, the new-game menu's buttons
// leaving with the opener's in its hover picture.
void drawMapScreenBackground(float clock, short openerCode);
// A play or hiscores button that rises over 10 frames once something is
// selected (timer) and slides in from the right with the screen.
void drawRisingButton(const ScreenState &r, short code, SDL_Surface *const imageSet[3], float restX, float timer);

// ---------------------------------------------------- custom map browser

// The maps in maps/ itself, sorted by name without regard to case.
struct CustomMapList {
    static const int capacity = 100;
    char names[capacity][20]; // file names without ".txt"
    bool timed[capacity];     // a time limit above 0: no hiscore table
    short count = 0;
};
// Lists maps/*.txt and checks that each begins with its time declaration.
// A file that cannot be opened or lacks the declaration gets its error box
// and is left out; names longer than a map name holds and entries that are
// no plain files are left out silently. False when the folder could not be
// read (its error box shown).
bool listCustomMaps(CustomMapList &list);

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

// Opens the current map's table for reading into program.fileStream, from
// the Survival folder or else the maps folder. Reports nothing.
bool openHiscores();
// Writes a new table beside the current map's file (Survival folder first).
// Shows the error box when there is no map file, or when the table cannot
// be made; an existing file is never replaced.
bool createHiscoreFile(const char *contents, size_t length);
// The default table (ten "-" entries, 100000 down to 10000), logged.
void writeDefaultHiscores();
// Opens the table, creating the default one first when there is none.
bool openOrCreateHiscores();
// Ten pairs of lines, each read with the 20-character limit.
void readHiscoreTable(FILE *stream, HiscoreTable &table);
// The current map's table, made first if need be; false when there is none
// (the table then reads as ten empty rows).
bool loadHiscores(HiscoreTable &table);
// atoi, held to the int range.
int hiscoreScoreValue(const char *text);
// The score a new entry has to beat: the value of the last line read,
// which for a whole table is the tenth score; 0 for an empty file.
int lowestHiscore(const HiscoreTable &table);
// The score beats the lowest score of the current map's table.
bool hiscoreQualifies(int score);
// The file text of the table with the new entry before the first entry
// whose score it reaches; the old tenth drops out. Returns the length, 0
// when out is too small.
size_t composeHiscores(const HiscoreTable &old, const char *name, int score, char *out, size_t outSize);
// Inserts the entry into the current map's table and replaces the file.
// An empty name saves nothing. Logs the result either way.
bool saveHiscore(const char *name, int score);
