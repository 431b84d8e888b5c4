// Settings: the two settings files and the settings screen.
#pragma once

// The player's settings, as read from settings.dat and
// images/graphic_settings.dat.
struct Settings {
    short fasterLoading = 0, noSplash = 0, showLoadingTime = 0, showFpsEverywhere = 0;
    short mapDebug = 0, mapDebugKeys = 0, showExpGoals = 0, fullScreen = 0;
    short showParticles = 1, sightSetting = 0, soundVolume = 128, musicVolume = 128;
    int sightLineColour[3] = {0, 0, 0}, sightCircleColour[3] = {0, 0, 0};
    short smoothMotion = 2; // a SmoothMotion
};
extern Settings settings;

// The file holds numbers; these read two of them the way the game does.
enum class SightStyle : short { Both = 0, LineOnly = 1, CircleOnly = 2 };
enum class FpsDisplay : short { Never = 0, InGame = 1, Everywhere = 2 };
// sightSetting 1 and 2 choose one part of the sight; anything else both.
SightStyle sightStyle();
// showFpsEverywhere 1 shows the figure in the game, 2 on every screen.
FpsDisplay fpsDisplay();

// Pictures between the rule steps at the display's rate, or the classic
// 40 a second; Auto is on where the display refreshes faster than 40 Hz.
enum class SmoothMotion : short { Off = 0, On = 1, Auto = 2 };
bool smoothMotionOn();

// Set once a settings file could not be written and that was reported;
// later write failures in the same run are only logged.
extern bool settingsWriteErrorShown;

// Said once a run each: a settings file that cannot be read (kept, the
// game runs on defaults), and a read-only or unreadable settings.dat left
// unsaved.
struct SettingsNotices {
    bool settingsUnreadable = false;
    bool graphicSettingsUnreadable = false;
    bool settingsReadOnly = false;
    bool settingsUnsaved = false;
    // Why settings.dat could not be read (an errno): the file is then never
    // written over in this run, or defaults would replace what the player has.
    int settingsReadError = 0;
};
extern SettingsNotices settingsNotices;

void loadFullScreenSetting();
void loadSettings();
void loadGraphicSettings();
void createSettingsFile();
void createGraphicSettingsFile();
void saveSettings();
void showSettingsError();
void showGraphicSettingsError();

// The settings screen (screen code 3).
