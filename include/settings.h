// Settings: the two settings files and the settings screen.
#pragma once

extern short fasterLoading, noSplash, showLoadingTime, showFpsEverywhere;
extern short mapDebug, mapDebugKeys, showExpGoals, fullScreen;
extern short showParticles, sightSetting, soundVolume, musicVolume;
extern int sightLineColour[3], sightCircleColour[3];

// Set once a settings file could not be written and that was reported;
// later write failures in the same run are only logged.
extern bool settingsWriteErrorShown;

void loadFullScreenSetting();
void loadSettings();
void loadGraphicSettings();
void createSettingsFile();
void createGraphicSettingsFile();
void saveSettings();
void showSettingsError();
void showGraphicSettingsError();

// The settings screen (screen code 3).
void settingsScreen();
