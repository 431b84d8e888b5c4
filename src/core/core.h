// Core services every layer above the platform shares: the log and error
// reports, the program's shared state and screen codes, the input of the
// frame, the frame clock and its services, and the sound starts.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

// ---------------------------------------------------------------- program

// Screen codes: which screen the dispatcher runs next. Menu items hover
// with the code of the screen they lead to.
enum class Screen : short {
    MainMenuIntro = -1, // the main menu with its intro; with quitRequested: quit
    MainMenu = 0,
    NewGameMenu = 1,
    HiscorePopup = 2, // inside the map screens: the table as a pop-up
    Settings = 3,
    Credits = 4,
    Replays = 6, // the player's recorded games
    StageSelect = 10,
    SurvivalSelect = 11,
    CustomMaps = 12,
    Game = 100,
    GameOverSurvival = 101,
    StatsSurvival = 102,
    NewHiscore = 103,
    HiscoreTable = 104,
    GameOver = 105,
    Stats = 106,
    StageEnd = 107,
};

// The program's shared state: whether it quits, the display,
// the work surfaces and the buffers every screen shares.
struct Program {
    bool quitRequested = false;     // the dispatcher stops
    SDL_Surface *display = nullptr; // the display surface
    Uint32 whitePixel = 0;          // white in the display format
    char messageBuffer[100] = "";   // shared message buffer (formatted with bounds)
    // 800 x 600 work surfaces: the still behind an overlay, its composed
    // copy, and the frame behind the esc menu.
    SDL_Surface *screenshot = nullptr, *composedScreenshot = nullptr, *escMenuScreenshot = nullptr;
    SDL_Surface *playfieldScreenshot = nullptr; // 500 x 550: the last playfield
    unsigned displayFlips = 0;                  // frames shown through flipDisplay
    unsigned picturesShown = 0;                 // every picture shown: the flips and those between steps
};
extern Program program;

// Input of the current frame, sampled at its top and shared by every screen.
struct Input {
    int mouseX = 0, mouseY = 0;
    bool leftButtonDown = false, previousLeftButtonDown = false;
    Uint8 *keyState = nullptr;
};
extern Input input;

// Writes the text and a line feed to standard output (the log).
void log(const char *text);
// Logs " ERROR: " + text and shows the modal "Error" box.
void showError(const char *text);
// The same for a text that names a full path: the log line is not cut.
void showFullError(const std::string &text);
// For a save that failed: when the installed game cannot make the folder
// for the player's files, that folder and the real reason go in one box a
// run (the save's own reason would only be that the file's folder is
// missing) and the result is true; the caller then only logs its line.
bool reportPlayerFolderProblem();
extern bool playerFolderProblemShown;

// Samples the mouse, the left button and the key state into the input
// globals. While a replay is recorded or played, the frame's input goes
// through its tape (replay.h), here and in readFocus and handleEvents.
void readInput();
// The window's state as the game frame reads it (SDL_GetAppState bits).
Uint8 readFocus();

// ---------------------------------------------------------- frame services

// Frame timing and the fps meter.
struct FrameClock {
    Uint32 frameStartTicks = 0, frameEndTicks = 0;
    short frame = 0;          // ms of work in the last frame
    short frameBudgetMs = 25; // 40 frames a second; the map debug keys change it
    int fps = 999;
    short fpsFrameCount = 9;
    int fpsWorkSum = 0;
    // With smooth motion, how far past its due time this step began, in
    // steps (0 to 1): its picture is carried forward that far. 0 otherwise.
    float stepAhead = 0;
};
extern FrameClock frameClock;

// Shows pictures between two steps of the screen in charge, one at each
// refresh of the display, while smooth motion is on. The game and the
// screen runner keep one while they run; the innermost is in charge.
class BetweenSteps
{
public:
    BetweenSteps();
    virtual ~BetweenSteps();
    BetweenSteps(const BetweenSteps &) = delete;
    BetweenSteps &operator=(const BetweenSteps &) = delete;
    // Draws and shows the picture `ahead` steps (0 to 1) past the last
    // step, counted in program.picturesShown; false when nothing was shown.
    virtual bool show(float ahead) = 0;

private:
    BetweenSteps *outer_;
};

bool handleEvents();
// Ends a step: meters its work and waits out its budget. With smooth
// motion and someone to show them, the wait shows pictures at the
// display's refresh and the next step begins at a refresh.
void paceFrame();
// Shows the display's picture (SDL_Flip), with what a replay being watched
// draws over it.
void flipDisplay();
float angleBetween(float x1, float y1, float x2, float y2);
float distanceBetween(float x1, float y1, float x2, float y2);
void startMusic(Mix_Music *music, short loops);
void playSound(Mix_Chunk *sound);
