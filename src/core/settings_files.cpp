// The settings files: settings.dat and images/graphic_settings.dat.
// Both are read by counting lines, so a hand-edited file keeps working as
// long as its explanatory lines stay where they are.
#include "settings.h"

#include "game_files.h"
#include "platform.h"
#include "core.h"
#include "line_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

Settings settings;

SightStyle sightStyle()
{
    return settings.sightSetting == 1   ? SightStyle::LineOnly
           : settings.sightSetting == 2 ? SightStyle::CircleOnly
                                        : SightStyle::Both;
}

FpsDisplay fpsDisplay()
{
    return settings.showFpsEverywhere == 1   ? FpsDisplay::InGame
           : settings.showFpsEverywhere == 2 ? FpsDisplay::Everywhere
                                             : FpsDisplay::Never;
}

bool smoothMotionOn()
{
    switch ((SmoothMotion)settings.smoothMotion) {
    case SmoothMotion::Off:
        return false;
    case SmoothMotion::On:
        return true;
    case SmoothMotion::Auto:
        break;
    }
    return platform().refreshRate() > 40;
}

bool settingsWriteErrorShown = false;
SettingsNotices settingsNotices;

static const char *const settingsFileName = "settings.dat";
static const char *const graphicSettingsFileName = "images/graphic_settings.dat";

// A file the player made read-only is theirs to keep: refused as opening
// it for writing would be.
static bool refuseReadOnly(const char *name, char *error, size_t errorSize)
{
    if (!isReadOnlyFile(writePath(name))) {
        return false;
    }
    snprintf(error, errorSize, "could not write '%s': %s", name, strerror(EACCES));
    return true;
}

// The values in file order. Smooth motion came last and stays last, so
// that an older game, which reads only the first twelve, reads the file.
const int settingCount = 13;
struct SettingValues {
    int values[settingCount];
};

static bool writeSettingsFile(const SettingValues &a, char *error, size_t errorSize)
{
    static const char *const explanations[settingCount] = {
        "faster loading - disables the loading bar",
        "no splash screen",
        "show the time in seconds it took to load the game",
        "show FPS:   1 = show in game   2 = show everywhere   else never show",
        "map debug: show time in seconds in upper left corner and the enemies' names above them",
        ("enable map debug keys to change game speed: q = really slow, w = normal, e = fast, "
         "r = faster, t = ultrafast, y/u = 'invincibility' on/off"), // one line, split for width
        "show the experience goals for the next levels also in numbers",
        "fullscreen",
        "show particle effects",
        "sight:   1 = only line   2 = only circle   else both",
        "soundvolume",
        "musicvolume",
        // Short enough for one read even with "\r\n" after it.
        "smooth motion:   1 = on   0 = off   else on where the display refreshes faster than 40 Hz",
    };
    // Built whole and then swapped in, so a failed write leaves the old file.
    char text[1024];
    size_t used = 0;
    for (int n = 0; n < settingCount; n++) {
        int k =
            snprintf(text + used, sizeof text - used, "%s%s\n%i\n", n > 0 ? "\n" : "", explanations[n], a.values[n]);
        if (k < 0 || (size_t)k >= sizeof text - used) {
            snprintf(error, errorSize, "could not write '%s': %s", settingsFileName, "too long");
            return false;
        }
        used += (size_t)k;
    }
    if (refuseReadOnly(settingsFileName, error, errorSize)) {
        return false;
    }
    return replaceGameFile(settingsFileName, text, used, error, errorSize);
}

// A settings file that cannot be written is reported once per run; later
// failures only go to the log, so a read-only folder gives a single box.
static void reportWriteError(const char *name, const char *error)
{
    // The safe writer ends its message with the system's reason.
    const char *reason = strrchr(error, ':');
    reason = reason ? reason + 1 : error;
    while (*reason == ' ') {
        reason++;
    }
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "Couldn't write %s: %.50s", name,
             *reason ? reason : "write failed");
    if (settingsWriteErrorShown || reportPlayerFolderProblem()) {
        char line[120];
        snprintf(line, sizeof line, " ERROR: %s", program.messageBuffer);
        log(line);
        return;
    }
    settingsWriteErrorShown = true;
    showError(program.messageBuffer);
}

static bool writeDefaultSettings()
{
    SettingValues defaults = {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 128, 128, (int)SmoothMotion::Auto}};
    char error[160];
    if (!writeSettingsFile(defaults, error, sizeof error)) {
        reportWriteError(settingsFileName, error);
        return false;
    }
    log("Created new settings file");
    return true;
}

static bool writeDefaultGraphicSettings()
{
    static const char text[] = "sight line color RGB\n255 0 0\n\nsight circle color RGB\n255 0 0\n";
    char error[160];
    if (refuseReadOnly(graphicSettingsFileName, error, sizeof error) ||
        !replaceGameFile(graphicSettingsFileName, text, sizeof text - 1, error, sizeof error)) {
        reportWriteError(graphicSettingsFileName, error);
        return false;
    }
    log("Created new graphic settings file");
    return true;
}

void createSettingsFile()
{
    writeDefaultSettings();
}
void createGraphicSettingsFile()
{
    writeDefaultGraphicSettings();
}

void saveSettings()
{
    SettingValues a = {{settings.fasterLoading, settings.noSplash, settings.showLoadingTime, settings.showFpsEverywhere,
                        settings.mapDebug, settings.mapDebugKeys, settings.showExpGoals, settings.fullScreen,
                        settings.showParticles, settings.sightSetting, settings.soundVolume, settings.musicVolume,
                        settings.smoothMotion}};
    if (int err = settingsNotices.settingsReadError) {
        if (!settingsNotices.settingsUnsaved) {
            settingsNotices.settingsUnsaved = true;
            showFullError("Settings not saved: " + fullPath(readPath(settingsFileName)) +
                          " could not be read: " + fileErrorText(err));
        }
        return;
    }
    std::string path = writePath(settingsFileName);
    if (isReadOnlyFile(path)) {
        if (!settingsNotices.settingsReadOnly) {
            settingsNotices.settingsReadOnly = true;
            log(("Settings not saved: " + fullPath(path) + " is read-only").c_str());
        }
        return;
    }
    char error[160];
    if (!writeSettingsFile(a, error, sizeof error)) {
        reportWriteError(settingsFileName, error);
    }
}

void showSettingsError()
{
    showError("Error while loading settings");
}
void showGraphicSettingsError()
{
    showError("Error while loading graphic settings");
}

// Opens the file for reading, creating it with its defaults when missing.
// An empty file counts as missing: it is what a creation that failed on a
// full disk used to leave. One that is there but cannot be read (no
// permission, a FIFO, a folder) is the player's: kept, and said once;
// readError receives why.
// False when it can be neither read nor created: the caller then runs on
// what it has in memory.
static bool openOrCreate(LineReader &file, const char *name, bool (*create)(), bool &unreadableShown,
                         int *readError = nullptr)
{
    FILE *stream = openGameFile(name, "r");
    int err = errno;
    file.reset(stream);
    if (!file.isOpen() && err != ENOENT) {
        if (readError) {
            *readError = err;
        }
        if (!unreadableShown) {
            unreadableShown = true;
            showFullError(std::string("Couldn't read ") + fullPath(readPath(name)) + ": " + fileErrorText(err) +
                          ". The game runs on default settings and leaves the file as it is.");
        }
        return false;
    }
    if (file.isOpen()) {
        int c = fgetc(file.stream());
        if (c != EOF) {
            ungetc(c, file.stream());
            return true;
        }
        file.close();
    }
    if (create()) {
        file.reset(openGameFile(name, "r"));
    }
    return file.isOpen();
}

// n line reads of at most 98 characters each; true when the last one got
// something. A file that ends early leaves the setting as it was.
static bool readLines(LineReader &file, int n)
{
    bool ok = false;
    for (int i = 0; i < n; i++) {
        ok = file.readLine(98);
    }
    return ok;
}

// atoi of the line, held to the range of a short so that a huge figure
// cannot wrap round into a valid-looking one.
static short parseShort(const char *text)
{
    long value = strtol(text, nullptr, 10);
    if (value > SHRT_MAX) {
        return SHRT_MAX;
    }
    if (value < SHRT_MIN) {
        return SHRT_MIN;
    }
    return (short)value;
}

static void readValue(LineReader &file, int lineReads, short &setting)
{
    if (readLines(file, lineReads)) {
        setting = parseShort(file.line());
    }
}

void loadFullScreenSetting()
{
    LineReader file;
    if (!openOrCreate(file, settingsFileName, writeDefaultSettings, settingsNotices.settingsUnreadable,
                      &settingsNotices.settingsReadError)) {
        return;
    }
    readValue(file, 24, settings.fullScreen);
}

void loadSettings()
{
    // A second round only after the file was recreated, which cannot repeat
    // the question: the new file is valid.
    for (int attempt = 0; attempt < 2; attempt++) {
        LineReader file;
        if (!openOrCreate(file, settingsFileName, writeDefaultSettings, settingsNotices.settingsUnreadable,
                          &settingsNotices.settingsReadError)) {
            return;
        }
        readValue(file, 2, settings.fasterLoading);
        readValue(file, 3, settings.noSplash);
        readValue(file, 3, settings.showLoadingTime);
        readValue(file, 3, settings.showFpsEverywhere);
        readValue(file, 3, settings.mapDebug);
        readValue(file, 4, settings.mapDebugKeys); // the long line 16 takes two reads
        readValue(file, 3, settings.showExpGoals);
        readValue(file, 6, settings.showParticles); // passes over the full-screen value
        readValue(file, 3, settings.sightSetting);
        readValue(file, 3, settings.soundVolume);
        readValue(file, 3, settings.musicVolume);
        readValue(file, 3, settings.smoothMotion); // an older file ends before it
        file.close();                              // before a new file may be written over it

        bool error = false;
        if (settings.soundVolume < 0 || settings.soundVolume > 128) {
            settings.soundVolume = 128;
            error = true;
        }
        if (settings.musicVolume < 0 || settings.musicVolume > 128) {
            settings.musicVolume = 128;
            error = true;
        }
        if (!error) {
            return;
        }
        showSettingsError();
        if (!platform().messageBox("", "Should I create new settings file?", true) || !writeDefaultSettings()) {
            return;
        }
    }
}

// One "%i" conversion (base from the prefix: 0x hex, 0 octal), held to the
// int range. A component that cannot be read becomes -1, so that it is
// reported and replaced like one out of range: keeping what was in memory
// gave a black sight.
static void readColourComponent(LineReader &file, int &component)
{
    long value;
    if (fscanf(file.stream(), "%li", &value) == 1) {
        component = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
    } else {
        component = -1;
    }
}

void loadGraphicSettings()
{
    for (int attempt = 0; attempt < 2; attempt++) {
        LineReader file;
        if (!openOrCreate(file, graphicSettingsFileName, writeDefaultGraphicSettings,
                          settingsNotices.graphicSettingsUnreadable)) {
            // Nothing to read: the sight gets the colours the file would have had.
            for (int i = 0; i < 3; i++) {
                settings.sightLineColour[i] = settings.sightCircleColour[i] = i == 0 ? 255 : 0;
            }
            return;
        }
        readLines(file, 1);
        for (int i = 0; i < 3; i++) {
            readColourComponent(file, settings.sightLineColour[i]);
        }
        readLines(file, 3);
        for (int i = 0; i < 3; i++) {
            readColourComponent(file, settings.sightCircleColour[i]);
        }
        file.close(); // before a new file may be written over it

        bool error = false;
        for (int i = 0; i < 3; i++) {
            int *components[2] = {&settings.sightLineColour[i], &settings.sightCircleColour[i]};
            for (int *component : components) {
                if (*component < 0 || *component > 255) {
                    *component = i == 0 ? 255 : 0;
                    if (!error) {
                        showGraphicSettingsError();
                    }
                    error = true;
                }
            }
        }
        if (!error) {
            return;
        }
        if (!platform().messageBox("", "Should I create new graphic settings file?", true) ||
            !writeDefaultGraphicSettings()) {
            return;
        }
    }
}
