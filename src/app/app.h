// The application: start-up, the screen dispatcher and shut-down.
#pragma once

#include "core.h"
#include "game.h"

#include <string>

// The screens the dispatcher calls. Filled by name (screens.stats = stats),
// never by position: two screens of the same type swapped would still
// compile.
struct ScreenTable {
    Screen (*menu)(float) = nullptr;
    Screen (*newGame)(float) = nullptr;
    Screen (*settingsScreen)() = nullptr;
    Screen (*credits)() = nullptr;
    Screen (*stageSelect)() = nullptr;
    Screen (*survival)(Screen (*hiscorePopup)(bool)) = nullptr;
    Screen (*customMap)(Screen (*hiscorePopup)(bool)) = nullptr;
    Screen (*gameLoop)(const GameOptions &) = nullptr;
    Screen (*gameOverScreen)(bool) = nullptr;
    Screen (*stats)(bool) = nullptr;
    Screen (*newHiscore)() = nullptr;
    Screen (*showHiscores)(bool) = nullptr;
    Screen (*stageEnd)() = nullptr;
    Screen (*replays)() = nullptr;
};
// The name of the first screen a table lacks; null when it has them all.
constexpr const char *missingScreen(const ScreenTable &screens)
{
    return !screens.menu             ? "menu"
           : !screens.newGame        ? "newGame"
           : !screens.settingsScreen ? "settingsScreen"
           : !screens.credits        ? "credits"
           : !screens.stageSelect    ? "stageSelect"
           : !screens.survival       ? "survival"
           : !screens.customMap      ? "customMap"
           : !screens.gameLoop       ? "gameLoop"
           : !screens.gameOverScreen ? "gameOverScreen"
           : !screens.stats          ? "stats"
           : !screens.newHiscore     ? "newHiscore"
           : !screens.showHiscores   ? "showHiscores"
           : !screens.stageEnd       ? "stageEnd"
           : !screens.replays        ? "replays"
                                     : nullptr;
}
static_assert(sizeof(ScreenTable) == 14 * sizeof(Screen(*)()), "a new screen needs its line in missingScreen too");

// What the program starts with: its screens and the options of every game
// it plays. Tests and tools put recorders and stand-ins in their place.
struct StartOptions {
    ScreenTable screens;
    GameOptions game;
};
// The program's own: its screens, and games that get the shop, the esc
// menu and the tutorial's script, are drawn, and are seeded from the clock.
StartOptions defaultStartOptions();

// Start-up, the loading of everything, splash, dispatcher, shut-down.
int SDL_main(int argc, char *argv[]);
// --scale N or --scale=N, N from 1 to 8: the window's scale, instead of the
// largest that fits the desktop. False, after a line on standard error,
// when N is anything else; the other arguments are left to their readers.
bool readWindowScaleOption(int argc, char *argv[]);
// --refresh N or --refresh=N, N from 24 to 1000: the display's refresh rate
// in Hz, instead of what the display tells. False, after a line on standard
// error, when N is anything else.
bool readRefreshOption(int argc, char *argv[]);
// Start-up up to "Game loaded": SDL, the window, the mixer, the settings
// and every asset; returns 0 or an exit status.
int startUp();
// Runs screens from the first until quitRequested is set, games with the
// given options; returns the screen the last one left to. A table that
// lacks a screen runs none: an error box names it.
Screen runDispatcher(const StartOptions &options, Screen first = Screen::MainMenuIntro);
// `--map NAME` (or --map=NAME) on the command line: the game starts in that
// map. False, with the reason, when it has no name; other arguments are
// left alone.
bool readStartMap(int argc, char *argv[], std::string *map, std::string *error);
// What follows start-up: the splash and the main menu, or with a map its
// game at once (the loading screen was the last thing shown); the usual
// screens follow the game, and a map that fails leads to the main menu.
Screen runScreens(const StartOptions &options, const std::string &startMap);
// White in the display format and the four work surfaces; needs the video mode.
void createWorkSurfaces();
// Shut-down steps; returns 0.
int shutDown();

// "--replay FILE" or a bare FILE (no '-' in front, not the value of --map,
// --scale or --refresh) among the arguments: the file; null when there is
// none. --replay without a file, or two files, sets bad (and says so);
// other arguments are not looked at.
const char *replayArgument(int argc, char *argv[], bool *bad);
// Plays a replay in the game's window with the program's overlays, logs
// "Playing replay <path>" and how it ended. Returns the exit status: 0,
// 3 when it did not end as recorded, 2 when it cannot be played (the
// error box says why).
int watchReplay(const char *path, const StartOptions &options);
