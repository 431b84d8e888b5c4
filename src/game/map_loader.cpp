// Map files: the name of the map to play, the file search and the reader.
#include "game.h"

#include "enemy_kinds.h"
#include "game_files.h"
#include "assets.h"
#include "core.h"
#include "line_reader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

char currentMap[20] = "";

void setCurrentMap(const char *name)
{
    if (!name) {
        name = "";
    }
    strncpy(currentMap, name, 19);
    currentMap[19] = '\0';
}

// A map name is a file name inside the map folders, never a path.
bool isSafeMapName(const char *name)
{
    return !strchr(name, '/') && !strstr(name, "..");
}

// Where maps are looked for, in this order: a custom map never hides a shipped one.
static const char *const mapFolders[4] = {
    "maps/Tutorial/%s.txt",
    "maps/Stages/%s.txt",
    "maps/Survival/%s.txt",
    "maps/%s.txt",
};

bool findMapFile(const char *name, std::string *path, bool *playersMap)
{
    if (!isSafeMapName(name)) {
        return false;
    }
    char candidate[64];
    for (const char *folder : mapFolders) {
        snprintf(candidate, sizeof candidate, folder, name);
        if (FILE *f = openGameFile(candidate, "r")) {
            fclose(f);
            *path = readPath(candidate);
            if (playersMap) {
                *playersMap = folder == mapFolders[3];
            }
            return true;
        }
    }
    return false;
}

namespace
{
const std::string *mapTextInUse = nullptr;
}

void readMapFromText(const std::string *text)
{
    mapTextInUse = text;
}

// The text as a stream the line reader takes; null for an empty one,
// which fmemopen may refuse anyway.
static FILE *openText(const std::string &text)
{
    return text.empty() ? nullptr : fmemopen((void *)text.data(), text.size(), "r");
}

bool openMapFile(LineReader &reader, std::string *openedPath)
{
    if (mapTextInUse) {
        reader.reset(openText(*mapTextInUse));
        if (openedPath) {
            *openedPath = "the replay's map";
        }
        if (!reader.isOpen()) {
            showError("Couldn't read the map inside the replay");
        }
        return reader.isOpen();
    }
    if (!isSafeMapName(currentMap)) {
        char text[100];
        snprintf(text, sizeof text, "Invalid map name '%s': a map name may not contain '/' or '..'", currentMap);
        showError(text);
        return false;
    }
    char path[64];
    for (const char *folder : mapFolders) {
        snprintf(path, sizeof path, folder, currentMap);
        reader.reset(openGameFile(path, "r"));
        if (reader.isOpen()) {
            if (openedPath) {
                *openedPath = readPath(path);
            }
            return true;
        }
    }
    char text[100];
    snprintf(text, sizeof text, "Couldn't find map file '%s.txt'", currentMap);
    showError(text);
    return false;
}

// ------------------------------------------------------------- reading

namespace
{

// A declaration: the keyword with its exact tabs at the start of the line,
// then the value (at most 19 characters) left as the reader's line. At the
// end of the file the line is empty, so a missing line never matches.
bool readDeclaration(LineReader &in, const char *keyword)
{
    in.readLine((int)strlen(keyword));
    if (strcmp(in.line(), keyword) != 0) {
        return false;
    }
    in.readLine(19);
    return true;
}

const char *skipSpaces(const char *s)
{
    while (*s && isspace((unsigned char)*s)) {
        s++;
    }
    return s;
}

// atoi, but a number too large for an int stops at the int's limits.
int parseInt(const char *s)
{
    long long value = strtoll(skipSpaces(s), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return (int)value;
}

// atof in plain decimal notation only: no "inf", "nan" or hexadecimal, and
// absurdly large values are held to a billion so nothing becomes infinite.
double parseDecimal(const char *s)
{
    s = skipSpaces(s);
    const char *p = s;
    if (*p == '+' || *p == '-') {
        p++;
    }
    bool start = isdigit((unsigned char)p[0]) || (p[0] == '.' && isdigit((unsigned char)p[1]));
    if (!start) {
        return 0;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return 0; // the number is the 0 before the x
    }
    double value = strtod(s, nullptr);
    if (!(value <= 1e9)) {
        value = 1e9;
    }
    if (!(value >= -1e9)) {
        value = -1e9;
    }
    return value;
}

// Seconds into frames, held a billion frames (about 290 days) from the
// int's limits so the clocks counting from them never overflow.
int secondsToFrames(int seconds)
{
    const long long limit = 1000000000;
    long long frames = (long long)seconds * 40;
    if (frames > limit) {
        return (int)limit;
    }
    if (frames < -limit) {
        return (int)-limit;
    }
    return (int)frames;
}

short toShort(int value)
{
    if (value > SHRT_MAX) {
        return SHRT_MAX;
    }
    if (value < SHRT_MIN) {
        return SHRT_MIN;
    }
    return (short)value;
}

// The map file, the reader's error state and its message buffer, which
// holds the longest message whole (messageBuffer is too short for some).
struct MapReader {
    LineReader in;
    bool failed = false;
    bool quiet = false; // a check alone: no box, no log, no music
    char message[200];
    // The lines noted for a tool, or nowhere; a block past the table has its own.
    MapLines *lines = nullptr;
    int unnoted = 0;
    int spareBlock[(int)BlockLine::Count] = {};

    int &lineOf(HeaderLine which) { return lines ? lines->at(which) : unnoted; }
    int &lineOf(int n, BlockLine which)
    {
        if (n > maxSpawners) {
            return spareBlock[(int)which];
        }
        return lines ? lines->at(n - 1, which) : unnoted;
    }
    std::string file; // as the box names it
    std::string hint; // about the tabs of the declaration that failed

    // The message in its box, then where the fault is, so that the author
    // can go straight to the line.
    void refuse(int line)
    {
        failed = true;
        std::string place = mapFaultPlace(file, line);
        char box[sizeof message + 200];
        snprintf(box, sizeof box, "%s%s%s%s%s", message, place.empty() ? "" : "\n", place.c_str(),
                 hint.empty() ? "" : "\n", hint.c_str());
        if (!quiet) {
            showError(box);
        }
        if (lines) {
            lines->fault = line;
            lines->message = message;
            lines->hint = hint;
        }
    }

    void report(const char *format, const char *name)
    {
        snprintf(message, sizeof message, format, name);
        refuse(in.lineNumber());
    }
    void report(const char *format, int number, const char *name)
    {
        snprintf(message, sizeof message, format, number, name);
        refuse(in.lineNumber());
    }

    // A keyword that is not where it should be; the hint when it stands with spaces.
    bool declarationRead(const char *keyword)
    {
        if (readDeclaration(in, keyword)) {
            return true;
        }
        hint = tabsHint(keyword, in.line());
        return false;
    }

    // Header declarations.
    bool headerDeclaration(const char *keyword, const char *name, HeaderLine which)
    {
        if (failed) {
            return false;
        }
        if (!declarationRead(keyword)) {
            report("Error while loading map.\nDeclaration for '%s' missing or invalid.", name);
            return false;
        }
        lineOf(which) = in.lineNumber();
        return true;
    }

    void skillDeclaration(const char *keyword, const char *name, HeaderLine which, short &level, int &experience)
    {
        if (!headerDeclaration(keyword, name, which)) {
            return;
        }
        int value = parseInt(in.line());
        level = toShort(value);
        if (value < 0 || value > 5) {
            report("Error while loading map.\nValue for '%s' must be an integer from 0 to 5.", name);
            return;
        }
        if (value >= 1) {
            experience = skillLevelThresholds[value - 1];
        }
    }

    // Spawner and enemy declarations; n is the block's number from 1.
    bool spawnerDeclaration(const char *keyword, const char *name, int n, BlockLine which)
    {
        if (failed) {
            return false;
        }
        if (!declarationRead(keyword)) {
            report("Error while loading map.\nAt spawner %i: declaration for '%s' missing or invalid.", n, name);
            return false;
        }
        lineOf(n, which) = in.lineNumber();
        return true;
    }

    bool enemyDeclaration(const char *keyword, const char *name, int n, BlockLine which)
    {
        if (failed) {
            return false;
        }
        if (!declarationRead(keyword)) {
            report("Error while loading map.\nAt enemy %i: declaration for '%s' missing or invalid.", n, name);
            return false;
        }
        lineOf(n, which) = in.lineNumber();
        return true;
    }
};

// A spawner's name line and its declarations, up to 'progress'.
void readSpawnerDeclarations(MapReader &l, Game &target, Spawner &s, int n)
{
    LineReader &in = l.in;
    in.readLine(98);
    l.lineOf(n, BlockLine::Name) = in.lineNumber();
    size_t length = strnlen(in.line(), sizeof s.name - 1);
    memcpy(s.name, in.line(), length);
    s.name[length] = '\0';
    s.state = SlotState::Live;

    if (l.spawnerDeclaration("start\t\t", "start", n, BlockLine::Start)) {
        s.start = secondsToFrames(parseInt(in.line()));
    }
    if (l.spawnerDeclaration("end\t\t", "end", n, BlockLine::End)) {
        s.end = secondsToFrames(parseInt(in.line()));
        if (s.end < 0) {
            s.end = 1000000; // never stops
        }
    }
    if (l.spawnerDeclaration("rate\t\t", "rate", n, BlockLine::Rate)) {
        if (strstr(in.line(), "boss")) {
            // One enemy, once: the map is over when it is gone.
            s.rate = 1000000;
            target.isBossMap = true;
            target.timeLeft = 1000000;
            target.isSurvival = false;
        } else {
            s.rate = parseDecimal(in.line()) * 40;
            if (!(s.rate > 0)) {
                l.report("Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than 0.", n,
                         "rate");
            }
        }
    }
    if (l.spawnerDeclaration("raterandom\t", "raterandom", n, BlockLine::RateRandom)) {
        s.rateRandom = parseDecimal(in.line());
        if (!(s.rateRandom >= 0)) {
            l.report(
                "Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than or equal to 0.", n,
                "raterandom");
        }
    }
    if (l.spawnerDeclaration("minrate\t\t", "minrate", n, BlockLine::MinRate)) {
        s.minRate = parseDecimal(in.line()) * 40;
        if (!(s.minRate > 0)) {
            l.report("Error while loading map.\nAt spawner %i: value for '%s' must be a float larger than 0.", n,
                     "minrate");
        }
    }
    if (l.spawnerDeclaration("progress\t", "progress", n, BlockLine::Progress)) {
        s.progress = parseDecimal(in.line());
    }
}

// The enemy a spawner makes, from 'type' to 'health'.
void readEnemyDeclarations(MapReader &l, Spawner &s, int n)
{
    LineReader &in = l.in;
    if (l.enemyDeclaration("type\t\t", "type", n, BlockLine::Type)) {
        int value = parseInt(in.line());
        s.type = (EnemyType)toShort(value);
        if (value != -1 && !hasEnemyKind(value)) {
            char format[160];
            snprintf(format, sizeof format,
                     "Error while loading map.\nAt enemy %%i: value for '%%s' must be an integer from 0 to %i or -1 "
                     "for auromatic type.",
                     enemyKindCount() - 1);
            l.report(format, n, "type");
        }
    }
    if (l.enemyDeclaration("value\t\t", "value", n, BlockLine::Value)) {
        int value = parseInt(in.line());
        s.value = toShort(value);
        if (value < 0) {
            l.report(
                "Error while loading map.\nAt enemy %i: value for '%s' must be an integer larger than or equal to 0.",
                n, "value");
        }
    }
    if (l.enemyDeclaration("speed\t\t", "speed", n, BlockLine::Speed)) {
        s.speed = parseDecimal(in.line());
        if (!(s.speed > 0)) {
            l.report("Error while loading map.\nAt enemy %i: value for '%s' must be a float larger than 0.", n,
                     "speed");
        }
    }
    if (l.enemyDeclaration("speedrandom\t", "speedrandom", n, BlockLine::SpeedRandom)) {
        s.speedRandom = parseDecimal(in.line());
        if (!(s.speedRandom >= 0)) {
            l.report("Error while loading map.\nAt enemy %i: value for '%s' must be a float larger than or equal to 0.",
                     n, "speedrandom");
        }
    }
    if (l.enemyDeclaration("size\t\t", "size", n, BlockLine::Size)) {
        int value = parseInt(in.line());
        s.size = toShort(value);
        if (value < 1 || value > 5) {
            l.report("Error while loading map.\nAt enemy %i: value for '%s' must be an integer from 1 to 5.", n,
                     "size");
        }
    }
    if (l.enemyDeclaration("health\t\t", "health", n, BlockLine::Health)) {
        int value = parseInt(in.line());
        s.health = toShort(value);
        if (value <= 0) {
            l.report("Error while loading map.\nAt enemy %i: value for '%s' must be an integer larger than 0.", n,
                     "health");
        }
    }
}

// One spawner block from its header line to its 'health' line.
void readSpawnerBlock(MapReader &l, Game &target, Spawner &s, int i)
{
    readSpawnerDeclarations(l, target, s, i + 1);
    l.in.readLine(98); // the free line between the spawner and its enemy
    readEnemyDeclarations(l, s, i + 1);
}

} // namespace

static bool readMap(MapReader &l, World &into, Game &target)
{
    if (l.headerDeclaration("time\t\t", "time", HeaderLine::Time)) {
        target.timeLeft = secondsToFrames(parseInt(l.in.line()));
        target.isSurvival = target.timeLeft <= 0;
    }
    if (l.headerDeclaration("lives\t\t", "lives", HeaderLine::Lives)) {
        int value = parseInt(l.in.line());
        target.lives = toShort(value);
        target.hasLives = value > 0;
    }
    l.skillDeclaration("damage\t\t", "damage", HeaderLine::Damage, target.skill(SkillId::Damage).level,
                       target.skill(SkillId::Damage).exp);
    l.skillDeclaration("accuracy\t", "accuracy", HeaderLine::Accuracy, target.skill(SkillId::Accuracy).level,
                       target.skill(SkillId::Accuracy).exp);
    l.skillDeclaration("speed\t\t", "speed", HeaderLine::Speed, target.skill(SkillId::Speed).level,
                       target.skill(SkillId::Speed).exp);
    l.skillDeclaration("homing\t\t", "homing", HeaderLine::Homing, target.skill(SkillId::Homing).level,
                       target.skill(SkillId::Homing).exp);
    if (l.headerDeclaration("level\t\t", "level", HeaderLine::Level)) {
        int value = parseInt(l.in.line());
        target.commonLevel = toShort(value);
        if (value == -1) {
            // The level that the skills' experience together would have.
            target.commonExp = target.skill(SkillId::Damage).exp + target.skill(SkillId::Accuracy).exp +
                               target.skill(SkillId::Speed).exp + target.skill(SkillId::Homing).exp;
            target.commonLevel = 0;
            for (int level = 1; level <= 9; level++) {
                if (target.commonExp >= commonLevelThresholds[level - 1]) {
                    target.commonLevel = (short)level;
                }
            }
        } else if (value < 0 || value > 9) {
            l.report(
                "Error while loading map.\nValue for '%s' must be an integer from 0 to 9 or -1 for auromatic level.",
                "level");
        } else if (value >= 1) {
            target.commonExp = commonLevelThresholds[value - 1];
        }
    }
    l.in.readLine(19); // the free line after the header

    int blockCount = 0;
    while (!l.failed) {
        if (blockCount >= maxSpawners) {
            // The table is full. A 257th block is read aside first, so that
            // a file that merely lacks its end line gets the message for that.
            Spawner spare{};
            readSpawnerBlock(l, target, spare, blockCount);
            if (!l.failed) {
                snprintf(l.message, sizeof l.message,
                         "Error while loading map.\nToo many spawners: at most %i are allowed.", maxSpawners);
                l.refuse(l.spareBlock[(int)BlockLine::Name]); // the block that does not fit
            }
            break;
        }
        readSpawnerBlock(l, target, into.spawners[blockCount], blockCount);
        blockCount++;
        if (l.failed) {
            break;
        }
        // "end" closes the map; anything else leads into the next block,
        // whose header read goes on from where these three characters ended.
        l.in.readLine(3);
        if (strcmp(l.in.line(), "end") == 0) {
            if (l.lines) {
                l.lines->endLine = l.in.lineNumber();
            }
            break;
        }
    }

    l.in.close();
    if (l.failed) {
        return false;
    }
    if (!l.quiet) {
        snprintf(l.message, sizeof l.message, "%s loaded; %i different spawners", currentMap, blockCount);
        log(l.message);
        startMusic(music.gameMusic, -1);
    }
    return true;
}

std::string mapTextFault(const std::string &text)
{
    MapReader l;
    l.quiet = true;
    l.in.reset(openText(text));
    if (!l.in.isOpen()) {
        return "it is empty";
    }
    // Too large for the stack of a test's thread.
    std::unique_ptr<World> world(new World());
    std::unique_ptr<Game> game(new Game());
    if (readMap(l, *world, *game)) {
        return "";
    }
    // The message without its first line, which only says a map failed.
    std::string fault = l.message;
    size_t first = fault.find('\n');
    if (first != std::string::npos) {
        fault.erase(0, first + 1);
    }
    std::replace(fault.begin(), fault.end(), '\n', ' ');
    return fault;
}

bool loadMap(World &into, Game &target)
{
    MapReader l;
    log("Loading map");
    if (!openMapFile(l.in, &l.file)) {
        l.failed = true;
    }
    return readMap(l, into, target);
}

bool loadMap(World &into, Game &target, MapLines &lines, FILE *file, const char *fileName)
{
    MapReader l;
    l.lines = &lines;
    log("Loading map");
    if (file) {
        l.in.reset(file);
        l.file = fileName ? fileName : "";
    } else if (!openMapFile(l.in, &lines.file)) {
        l.failed = true;
    } else {
        l.file = lines.file;
    }
    return readMap(l, into, target);
}

std::string mapFaultPlace(const std::string &file, int line)
{
    if (file.empty() || line <= 0) {
        return file;
    }
    return file + ":" + std::to_string(line);
}

std::string tabsHint(const char *keyword, const char *read)
{
    const char *tabs = strchr(keyword, '\t');
    if (!tabs || !read) {
        return "";
    }
    size_t nameLength = (size_t)(tabs - keyword);
    if (strncmp(read, keyword, nameLength) != 0) {
        return "";
    }
    // The blanks after the name, as far as the read went: a space among
    // them is what the author put where the tabs go.
    bool space = false;
    for (const char *c = read + nameLength; *c == ' ' || *c == '\t'; c++) {
        space = space || *c == ' ';
    }
    if (!space) {
        return "";
    }
    std::string name(keyword, nameLength);
    return std::string("Use ") + (strlen(tabs) == 1 ? "one tab" : "two tabs") + " after '" + name + "', not spaces.";
}
