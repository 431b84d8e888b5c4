// The player's records beside the maps: hiscore tables.
//
// A table is twenty lines, name and score for each of ten entries, best
// first. The game reads whatever is on disk (short, binary, huge, without
// line ends) and writes a whole new table through replaceFile, so a crash
// in the middle of a save never costs the player the old records.
#include "records.h"

#include "game.h"
#include "game_files.h"
#include "assets.h"
#include "core.h"
#include "line_reader.h"
#include "platform.h"
#include "replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

// Where openHiscores found the table it opened.
char openedHiscorePath[128] = "";

// Opens a table for reading; a folder or device with the table's name is
// no table (openGameFile refuses it without waiting on a FIFO).
FILE *openTable(const char *path)
{
    return openGameFile(path, "r");
}

bool fileExists(const char *path)
{
    FILE *stream = openGameFile(path, "r");
    if (stream) {
        fclose(stream);
        return true;
    }
    return false;
}

bool pathExists(const char *path)
{
    struct stat st;
    return lstat(readPath(path).c_str(), &st) == 0;
}

void reportNoTable()
{
    snprintf(program.messageBuffer, sizeof program.messageBuffer,
             "Couldn't find %s map or create 'hiscores.dat' file for it", currentMap);
    showError(program.messageBuffer);
}

// Appends formatted text; false once the buffer is full.
bool append(char *out, size_t outSize, size_t *used, const char *format, const char *text, int value)
{
    if (*used >= outSize) {
        return false;
    }
    int n = snprintf(out + *used, outSize - *used, format, text, value);
    if (n < 0 || (size_t)n >= outSize - *used) {
        *used = outSize;
        return false;
    }
    *used += (size_t)n;
    return true;
}

// The name without the line end it was read with (and without anything a
// split line left after it), so each entry is written as exactly two lines.
// A slot read full to the buffer had no room for its line end: cut to what
// one read takes with the line end, or the table reads back shifted.
void nameOfSlot(const char *slot, char *name, size_t nameSize)
{
    size_t n = strcspn(slot, "\r\n");
    if (n > (size_t)hiscoreLineSize - 2) {
        n = hiscoreLineSize - 2;
    }
    if (n >= nameSize) {
        n = nameSize - 1;
    }
    memcpy(name, slot, n);
    name[n] = '\0';
}

// One line into a slot, exactly as read (NUL bytes and all); false at the
// end of the file.
bool readSlot(LineReader &reader, char (&slot)[hiscoreLineSize])
{
    if (!reader.readLine(hiscoreLineSize - 1)) {
        return false;
    }
    memcpy(slot, reader.line(), (size_t)reader.length() + 1);
    return true;
}

// The save's check on the table it has just read. A table with a tenth
// row takes only a score that beats it, as the check before the name entry
// has it; a shorter one has an empty row for any score.
bool stillQualifies(const HiscoreTable &table, int score)
{
    return table.linesRead < 2 * hiscoreRows - 1 || lowestHiscore(table) < score;
}

} // namespace

int hiscoreScoreValue(const char *text)
{
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return (int)value;
}

bool openHiscores(LineReader &reader)
{
    static const char *const tableFolders[2] = {"maps/Survival/%s_hiscores.dat", "maps/%s_hiscores.dat"};
    for (const char *folder : tableFolders) {
        snprintf(openedHiscorePath, sizeof openedHiscorePath, folder, currentMap);
        reader.reset(openTable(openedHiscorePath));
        if (reader.isOpen()) {
            return true;
        }
    }
    openedHiscorePath[0] = '\0';
    return false;
}

bool createHiscoreFile(const char *contents, size_t length)
{
    static const char *const mapFolders[2][2] = {
        {"maps/Survival/%s.txt", "maps/Survival/%s_hiscores.dat"},
        {"maps/%s.txt", "maps/%s_hiscores.dat"},
    };
    char mapPath[128], tablePath[128];
    for (const auto &folder : mapFolders) {
        snprintf(mapPath, sizeof mapPath, folder[0], currentMap);
        if (!fileExists(mapPath)) {
            continue;
        }
        snprintf(tablePath, sizeof tablePath, folder[1], currentMap);
        // Something the game cannot read is still the player's: never
        // replace it with a fresh table; say which file and why.
        if (pathExists(tablePath)) {
            std::string real = readPath(tablePath);
            FILE *stream = openPlainFile(real.c_str(), "r");
            int err = stream ? 0 : errno;
            if (stream) {
                fclose(stream);
            }
            showFullError("Couldn't read " + fullPath(real) + ": " +
                          (err ? fileErrorText(err) : "it changed while it was read"));
            return false;
        }
        char reason[160];
        if (!replaceGameFile(tablePath, contents, length, reason, sizeof reason)) {
            char line[200];
            snprintf(line, sizeof line, " ERROR: %s", reason);
            log(line);
            break;
        }
        return true;
    }
    reportNoTable();
    return false;
}

void writeDefaultHiscores()
{
    char contents[160];
    size_t used = 0;
    for (int k = 10; k >= 1; k--) {
        append(contents, sizeof contents, &used, "%s\n%i\n", "-", k * 10000);
    }
    if (!createHiscoreFile(contents, used)) {
        return;
    }
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "Created new 'hiscores.dat' file for %s", currentMap);
    log(program.messageBuffer);
}

bool openOrCreateHiscores(LineReader &reader)
{
    if (openHiscores(reader)) {
        return true;
    }
    writeDefaultHiscores();
    return openHiscores(reader);
}

void readHiscoreTable(LineReader &reader, HiscoreTable &table)
{
    memset(&table, 0, sizeof table);
    bool more = reader.isOpen();
    for (int i = 0; i < hiscoreRows; i++) {
        more = more && readSlot(reader, table.names[i]);
        if (!more) {
            table.names[i][0] = '\0';
        } else {
            table.linesRead++;
        }
        more = more && readSlot(reader, table.scoreTexts[i]);
        if (!more) {
            table.scoreTexts[i][0] = '\0';
        } else {
            table.linesRead++;
        }
        table.scores[i] = hiscoreScoreValue(table.scoreTexts[i]);
    }
}

bool loadHiscores(HiscoreTable &table)
{
    LineReader reader;
    bool open = openOrCreateHiscores(reader);
    readHiscoreTable(reader, table);
    return open;
}

int lowestHiscore(const HiscoreTable &table)
{
    // The tenth score is the twentieth line; a table cut short is judged by
    // the last line it has, whichever kind of line that is.
    int last = table.linesRead;
    if (last == 0) {
        return 0;
    }
    return hiscoreScoreValue(last % 2 == 0 ? table.scoreTexts[last / 2 - 1] : table.names[last / 2]);
}

bool hiscoreQualifies(int score)
{
    HiscoreTable table;
    if (!loadHiscores(table)) {
        return false;
    }
    if (lowestHiscore(table) >= score) {
        return false;
    }
    // A score that cannot be stored does not ask for a name.
    std::string real = readPath(openedHiscorePath);
    if (isReadOnlyFile(real)) {
        char line[60];
        snprintf(line, sizeof line, "%i not entered", score);
        log(("Hiscore table " + fullPath(real) + " is read-only: " + line).c_str());
        return false;
    }
    return true;
}

int hiscorePlace(const HiscoreTable &old, int score)
{
    // Before the first entry that the score reaches, so that among equal
    // scores the newest stands first; tenth when only the tenth is lower.
    for (int i = 0; i < hiscoreRows - 1; i++) {
        if (old.scores[i] <= score) {
            return i;
        }
    }
    return hiscoreRows - 1;
}

size_t composeHiscores(const HiscoreTable &old, const char *name, int score, char *out, size_t outSize)
{
    int place = hiscorePlace(old, score);
    size_t used = 0;
    if (outSize > 0) {
        out[0] = '\0';
    }
    char oldName[hiscoreLineSize];
    for (int row = 0, i = 0; row < hiscoreRows; row++) {
        if (row == place) {
            append(out, outSize, &used, "%s\n%i\n", name, score);
        } else {
            nameOfSlot(old.names[i], oldName, sizeof oldName);
            append(out, outSize, &used, "%s\n%i\n", oldName, old.scores[i]);
            i++;
        }
    }
    return used < outSize ? used : 0;
}

bool saveHiscore(const char *name, int score, int *row)
{
    if (row) {
        *row = -1;
    }
    if (!name || !name[0]) {
        return false;
    }
    HiscoreTable table;
    if (!loadHiscores(table)) {
        return false;
    }
    char path[sizeof openedHiscorePath];
    snprintf(path, sizeof path, "%s", openedHiscorePath);
    if (!stillQualifies(table, score)) {
        // Another copy or a hand edit changed the table while the name was
        // typed: the row the score would push out is someone's.
        char line[200];
        snprintf(line, sizeof line,
                 "New hiscore for %s not saved: the table has changed and %i no longer beats its tenth score (%i)",
                 currentMap, score, lowestHiscore(table));
        showFullError(line);
        return false;
    }

    char contents[512];
    size_t length = composeHiscores(table, name, score, contents, sizeof contents);
    char reason[400] = "";
    bool saved = false, readOnly = false;
    std::string real = readPath(path);
    if (length == 0) {
        snprintf(reason, sizeof reason, "the table does not fit");
    } else if (isReadOnlyFile(real)) {
        // A table the player made read-only stays as it is.
        readOnly = true;
        snprintf(reason, sizeof reason, "could not write '%s': the file is read-only", fullPath(real).c_str());
    } else {
        saved = replaceGameFile(path, contents, length, reason, sizeof reason);
    }
    if (!saved) {
        char line[480];
        snprintf(line, sizeof line, "New hiscore for %s not saved: %s", currentMap, reason);
        if (readOnly) {
            log((std::string(" ERROR: ") + line).c_str());
        } else {
            reportRecordSaveError(line);
        }
        return false;
    }
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "New hiscore for %s saved: %s - %i", currentMap, name,
             score);
    log(program.messageBuffer);
    if (row) {
        *row = hiscorePlace(table, score);
    }
    keepHiscoreReplay(name, score);
    return true;
}

// ------------------------------------------------------- hiscore replays

namespace
{

std::string fileNamePart(const char *text)
{
    std::string out;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        if (isalnum(*p) && *p < 128) {
            out += (char)*p;
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "~%02X", *p);
            out += escaped;
        }
    }
    return out;
}

std::string rowName(const HiscoreTable &table, int row)
{
    char name[hiscoreLineSize];
    nameOfSlot(table.names[row], name, sizeof name);
    return name;
}

bool isFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file, at most limit bytes; false when it cannot be read or is larger.
bool readWhole(const std::string &path, size_t limit, std::string *out)
{
    FILE *f = openPlainFile(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    char buffer[16384];
    size_t n;
    out->clear();
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && out->size() <= limit) {
        out->append(buffer, n);
    }
    bool ok = !ferror(f) && out->size() <= limit;
    fclose(f);
    return ok;
}

} // namespace

std::string hiscoreReplayPath(const char *map, const char *name, int score)
{
    char start[64];
    snprintf(start, sizeof start, "replays/hiscores/%s/%d_", map, score);
    return start + fileNamePart(name) + ".replay";
}

std::string rowReplay(const HiscoreTable &table, int row)
{
    if (row < 0 || row >= hiscoreRows || table.linesRead < 2 * row + 2) {
        return std::string();
    }
    std::string path = readPath(hiscoreReplayPath(currentMap, rowName(table, row).c_str(), table.scores[row]).c_str());
    return isFile(path) ? path : std::string();
}

void keepHiscoreReplay(const char *name, int score)
{
    const SavedReplay &saved = lastSavedReplay();
    char line[600];
    if (!saved.path.empty() && saved.map == currentMap && saved.score == score) {
        std::string bytes;
        char reason[300] = "";
        std::string target = hiscoreReplayPath(currentMap, name, score);
        std::string real = writePath(target.c_str());
        for (size_t slash = real.find('/', 1); slash != std::string::npos; slash = real.find('/', slash + 1)) {
            mkdir(real.substr(0, slash).c_str(), 0755);
        }
        // Kept meanwhile, it is read where it went.
        std::string run = lastRunPath();
        if (run.empty() || !readWhole(readPath(run.c_str()), maxReplayBody * 2, &bytes)) {
            snprintf(line, sizeof line, " ERROR: The replay of the new hiscore was not kept: '%s' cannot be read",
                     saved.path.c_str());
            log(line);
        } else if (!replaceGameFile(target.c_str(), bytes, reason, sizeof reason)) {
            snprintf(line, sizeof line, " ERROR: The replay of the new hiscore was not kept: %s", reason);
            log(line);
        }
    }

    // The rows as they stand now; a kept replay of any other goes.
    HiscoreTable table;
    LineReader reader;
    if (!openHiscores(reader)) {
        return;
    }
    readHiscoreTable(reader, table);
    reader.close();
    char folder[64];
    snprintf(folder, sizeof folder, "replays/hiscores/%s", currentMap);
    std::string realFolder = writePath(folder);
    for (const std::string &file : platform().listDirectory(realFolder.c_str())) {
        bool belongs = false;
        for (int row = 0; row < hiscoreRows && !belongs; row++) {
            std::string own = hiscoreReplayPath(currentMap, rowName(table, row).c_str(), table.scores[row]);
            belongs = table.linesRead >= 2 * row + 2 && own.compare(own.rfind('/') + 1, std::string::npos, file) == 0;
        }
        std::string path = realFolder + "/" + file;
        if (!belongs && file.size() > 7 && file.compare(file.size() - 7, 7, ".replay") == 0 && isFile(path)) {
            remove(path.c_str());
        }
    }
}
