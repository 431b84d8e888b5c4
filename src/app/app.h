// The application: start-up, the screen dispatcher and shut-down.
#pragma once

#include "core.h"
#include "game.h"

// What the program starts with: the options of every game it plays.
struct StartOptions {
    GameOptions game;
};
// The program's own: its games get the shop, the esc menu and the
// tutorial's script, are drawn, and are seeded from the clock.
StartOptions defaultStartOptions();

// Start-up, the loading of everything, splash, dispatcher, shut-down.
int SDL_main(int argc, char *argv[]);
// Start-up up to "Game loaded": SDL, the window, the mixer, the settings
// and every asset; returns 0 or an exit status.
int startUp();
// Runs screens from the first until quitRequested is set, games with the
// given options; returns the screen the last one left to.
Screen runDispatcher(const StartOptions &options, Screen first = Screen::MainMenuIntro);
// The screens the dispatcher calls; tests put recorders in their place.
struct ScreenTable {
    Screen (*menu)(float);
    Screen (*newGame)(float);
    Screen (*settingsScreen)();
    Screen (*credits)();
    Screen (*stageSelect)();
    Screen (*survival)();
    Screen (*customMap)();
    Screen (*gameLoop)(const GameOptions &);
    Screen (*gameOverScreen)(bool);
    Screen (*stats)(bool);
    Screen (*newHiscore)();
    Screen (*showHiscores)(bool);
    Screen (*stageEnd)();
};
extern ScreenTable screenTable;
// White in the display format and the four work surfaces; needs the video mode.
void createWorkSurfaces();
// Shut-down steps; returns 0.
int shutDown();
