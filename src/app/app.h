// The application: start-up, the screen dispatcher and shut-down.
#pragma once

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
// One run of the dispatcher until quitRequested is set; games are played
// with the given options.
void runDispatcher(const StartOptions &options);
// The screens the dispatcher calls; tests put recorders in their place.
struct ScreenTable {
    void (*menu)(float);
    void (*newGame)(float);
    void (*settingsScreen)();
    void (*credits)();
    void (*stageSelect)();
    void (*survival)();
    void (*customMap)();
    void (*gameLoop)(const GameOptions &);
    void (*gameOverScreen)(bool);
    void (*stats)(bool);
    void (*newHiscore)();
    void (*showHiscores)(bool);
    void (*stageEnd)();
};
extern ScreenTable screenTable;
// White in the display format and the four work surfaces; needs the video mode.
void createWorkSurfaces();
// Shut-down steps; returns 0.
int shutDown();
