// The application: start-up, the screen dispatcher and shut-down.
#pragma once

#include "core.h"

// Start-up, the loading of everything, splash, dispatcher, shut-down.
int SDL_main(int argc, char *argv[]);
// Start-up up to "Game loaded": SDL, the window, the mixer, the settings
// and every asset; returns 0 or an exit status.
int startUp();
// Runs screens from the first until quitRequested is set; returns the
// screen the last one left to.
Screen runDispatcher(Screen first = Screen::MainMenuIntro);
// The screens the dispatcher calls; tests put recorders in their place.
struct ScreenTable {
    Screen (*menu)(float);
    Screen (*newGame)(float);
    Screen (*settingsScreen)();
    Screen (*credits)();
    Screen (*stageSelect)();
    Screen (*survival)();
    Screen (*customMap)();
    Screen (*gameLoop)();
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

// Hands the game the shop, the esc menu and the tutorial's script.
void installGameHooks();
