// Where the game's files are. The game names every file by its path in the
// game folder ("maps/Stages/progress.dat", "images/background.png") and
// opens it through here.
//
// Portable (the game folder made by the build, or a copy of it): everything
// is read and written relative to the working folder, as the paths stand;
// at start-up the game makes its own folder the working folder.
// Installed (the data found in ../share/games/orbitane beside the folder of
// the executable): shipped files come from that data folder, the player's
// files live in $XDG_DATA_HOME/orbitane (~/.local/share/orbitane) with the
// same layout, and every write goes there.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Works out the mode from where the executable is and, when installed,
// creates the player's folder; true when installed, report then holds a
// line for the log (where things are, or why the player's folder failed).
// Called once at start-up; until then (and in
// tests) the game is portable in the working folder.
bool findGameFolders(std::string *report);

// The portable game's folder is the one its program is in, wherever it
// was started from: the working folder becomes it. False, report saying
// why, when that folder cannot be found or entered (the game then stays
// where it was started).
bool enterProgramFolder(std::string *report);
// A path given on the command line, as the folder the program was started
// in names it: made absolute once enterProgramFolder has moved elsewhere.
std::string startedPath(const char *path);

// Sets both folders directly ("" is the working folder). Tests use it to
// run the game as an installed copy; a non-empty folder ends in '/'.
void setGameFolders(const std::string &dataFolder, const std::string &playerFolder);
const std::string &dataFolder();
const std::string &playerFolder();
bool installedMode(); // the two folders differ

// The player's files: settings, hiscore tables, stage progress (any .dat),
// the player's own maps directly in maps/ and everything in replays/. All
// else is shipped.
bool isPlayerFile(const char *path);

// The real path to read: a player file from the player's folder when it is
// there, else from the data folder; a shipped file from the data folder.
std::string readPath(const char *path);
// The real path to write, in the player's folder, its folders created.
std::string writePath(const char *path);

// fopen on the resolved path: "r" and "rb" read as readPath, through
// openPlainFile; any other mode ("w", "a", "r+") opens the player's copy
// only.
FILE *openGameFile(const char *path, const char *mode);

// Opens a real path for reading without waiting (a FIFO would block the
// open until something writes into it) and refuses anything but a regular
// file: null with errno set, EISDIR for a folder, notPlainFileError for
// a FIFO, a device or a socket. mode is "r" or "rb".
FILE *openPlainFile(const char *realPath, const char *mode);
const int notPlainFileError = EMEDIUMTYPE;
// strerror, and "not a plain file" for notPlainFileError.
const char *fileErrorText(int err);

// The real path made absolute, for messages that name a file.
std::string fullPath(const std::string &realPath);

// The installed game's folder for the player's files, made again when it
// has gone: true when it is there (always for the portable game); else
// false, and problem holds the folder and the system's reason.
bool playerFolderReady(std::string *problem);

// A regular file the player has made read-only: its owner may not write
// it, or this process may not. Judged by the bits as well, so that it
// holds when the game runs as root. False for a missing file.
bool isReadOnlyFile(const std::string &realPath);

// Removes the temporary files of the safe writer that a kill left beside
// the player's files (settings, progress, hiscore tables, replays), in the
// folders of the player's files only; returns how many went. A file that
// another running copy is writing stays.
int removeStaleTemporaryFiles();

// replaceFile of safe_file.h on the player's copy; its error names the
// full path.
bool replaceGameFile(const char *path, const char *data, size_t length, char *error, size_t errorSize);
bool replaceGameFile(const char *path, const std::string &data, char *error, size_t errorSize);

// The platform's listing of a game folder such as "maps" or "./maps": in the
// installed mode the player's entries first, then the data folder's that the
// player does not have. Missing in both: empty, opened (when given) false.
std::vector<std::string> listGameDirectory(const char *path, bool *opened = nullptr);
