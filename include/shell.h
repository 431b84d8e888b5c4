// Application shell: start-up, the screen dispatcher and shut-down, the
// per-frame services, reporting, asset loaders, the loading screen and the
// asset catalogue with every pre-rendered set.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

// ---------------------------------------------------------------- program

// Screen codes: which screen the dispatcher runs next. Menu items hover
// with the code of the screen they lead to.
enum class Screen : short {
    MainMenuIntro = -1,   // the main menu with its intro; with quitRequested: quit
    MainMenu = 0,
    NewGameMenu = 1,
    HiscorePopup = 2,     // inside the map screens: the table as a pop-up
    Settings = 3,
    Credits = 4,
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

// The program's shared state: where the dispatcher goes next, the display,
// the work surfaces and the buffers every screen shares.
struct Program {
    Screen nextScreen = Screen::MainMenuIntro; // the screen the dispatcher runs next
    bool quitRequested = false;         // the dispatcher stops
    SDL_Surface *display = nullptr;     // the display surface
    Uint32 whitePixel = 0;              // white in the display format
    char messageBuffer[100] = "";       // shared message buffer (formatted with bounds)
    // 800 x 600 work surfaces: the still behind an overlay, its composed
    // copy, and the frame behind the esc menu.
    SDL_Surface *screenshot = nullptr, *composedScreenshot = nullptr, *escMenuScreenshot = nullptr;
    SDL_Surface *playfieldScreenshot = nullptr; // 500 x 550: the last playfield
    char lineBuffer[128] = "";          // line buffer of the file readers
    FILE *fileStream = nullptr;         // the one file open at a time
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

// Start-up, the loading of everything, splash, dispatcher, shut-down.
int SDL_main(int argc, char *argv[]);
// Start-up steps 1-21 (up to "Game loaded"); returns 0 or an exit status.
int startUp();
// One run of the dispatcher until quitRequested is set.
void runDispatcher();
// The screens the dispatcher calls; tests put recorders in their place.
struct ScreenTable {
    void (*menu)(float);
    void (*newGame)(float);
    void (*settingsScreen)();
    void (*credits)();
    void (*stageSelect)();
    void (*survival)();
    void (*customMap)();
    void (*gameLoop)();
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

// Samples the mouse, the left button and the key state into the input globals.
void readInput();

// ---------------------------------------------------------- frame services

// Frame timing and the fps meter.
struct FrameClock {
    Uint32 frameStartTicks = 0, frameEndTicks = 0;
    short frame = 0;          // ms of work in the last frame
    short frameBudgetMs = 25; // 40 frames a second; the map debug keys change it
    int fps = 999;
    short fpsFrameCount = 9;
    int fpsWorkSum = 0;
};
extern FrameClock frameClock;

bool handleEvents();
void paceFrame();
float angleBetween(float x1, float y1, float x2, float y2);
float distanceBetween(float x1, float y1, float x2, float y2);
void startMusic(Mix_Music *music, short loops);
void playSound(Mix_Chunk *sound);

// ------------------------------------------------- loaders and loading bar

extern SDL_Surface *loadingTitleImage, *loadingBarImage;
extern int loadingBarStep; // the bar's step count (static in advanceLoadingBar, visible for tests)

SDL_Surface *loadPng(const char *fileName);
SDL_Surface *loadPngAlpha(const char *fileName);
SDL_Surface *toDisplayFormat(SDL_Surface *image);
SDL_Surface *toDisplayFormatAlpha(SDL_Surface *image);
Mix_Music *loadMusic(const char *fileName);
Mix_Chunk *loadSound(const char *fileName);
void advanceLoadingBar(short steps);
void showLoadingScreen();   // loads and shows the loading screen
void loadAllAssets();         // the whole catalogue, in order, with the bar steps

// ------------------------------------------------------- asset catalogue

extern const float minEnemySize, enemySizeStep;

// Block 1: generated surfaces
extern SDL_Surface *redDot, *blackFade, *whiteFade;

// Block 2: music and sounds
extern Mix_Music *gameMusic, *menuIntroMusic, *menuMusic;
extern Mix_Chunk *shotSound, *critShotSound, *endBassSound, *gameOverHitSound, *tickSound;
extern Mix_Chunk *splatSound1, *splatSound2, *splatSound3, *splatSound4;
extern Mix_Chunk *hitSound, *critHitSound, *levelUpSound, *shopSound;
extern Mix_Chunk *buttonPressSound, *buttonClickSound, *buttonHoverSound;

// Block 3: images
extern SDL_Surface *splashImage, *playfieldImage, *playfieldFrameImage, *leftPanelImage, *rightPanelImage, *groundImage;
extern SDL_Surface *leftPanelEdgeImage, *rightPanelEdgeImage, *groundLineImage, *fpsBoxImage;
extern SDL_Surface *debugDigits, *commonDigits, *fontSheets[4];
extern SDL_Surface *aimSparkImages[3], *levelSparkImages[5], *critTrailStrip;
extern SDL_Surface *gameExitButton, *gameExitButtonHover, *survivalTimeImage, *timeSeparatorImage, *bossTimeImage;
extern SDL_Surface *livesLabelImage, *lifeImage;
extern SDL_Surface *cannonSource, *cannonBaseImage, *flameSources[3][2], *bulletSource, *critBulletSource;
extern SDL_Surface *gameCursor, *menuCursor, *critSightStrip;
extern SDL_Surface *impactMarkerSource, *critImpactMarkerSource;
extern SDL_Surface *enemySources[4], *splitterEnemySource, *fatalEnemyImage, *fastEnemySource, *shedderEnemyStrip;
extern SDL_Surface *splatterSources[5], *fatalSplatterSource, *fastSplatterSource;
extern SDL_Surface *deadEnemySources[5], *deadFatalEnemySource, *deadFastEnemySource, *deadShedderImage;
extern SDL_Surface *expDigits, *expDigitsRed, *expBarEmptyImage, *expBarImages[15];
extern SDL_Surface *levelImages[6], *levelCappedImage, *commonLevelImages[6];
extern SDL_Surface *expPopupDigits, *expPopup100Image, *expPopup400Image, *levelUpPopupImage;
extern SDL_Surface *shopBackground, *buyButton, *buyButtonDisabled, *buyButtonHover, *shopTitleImage, *shopPanel;
extern SDL_Surface *menuBackground, *escMenuPanel, *escMenuTitle;
extern SDL_Surface *escContinueButton, *escContinueButtonHover, *escMainMenuButton, *escMainMenuButtonHover;
extern SDL_Surface *logoImage, *stagePlayNextBanner, *stageRetryBanner, *stageCompletedBanner;

// Wobbling buttons, group A: [0] normal, [1] [2] wobbles of the highlighted image.
extern SDL_Surface *backButton[3], *backButtonHover;
extern SDL_Surface *pageUpButton[3], *pageUpButtonHover;
extern SDL_Surface *pageDownButton[3], *pageDownButtonHover;
extern SDL_Surface *playButton[3], *playButtonHover;
extern SDL_Surface *hiscoresButton[4], *hiscoresButtonHover;
extern SDL_Surface *statsContinueButton[3], *statsContinueButtonHover;
extern SDL_Surface *tutorialContinueButton[3], *tutorialContinueButtonHover;
extern SDL_Surface *stageYesButton[3], *stageYesButtonHover;
extern SDL_Surface *stageNoButton[3], *stageNoButtonHover;
extern SDL_Surface *stageOkButton[3], *stageOkButtonHover;
// Group B: the single normal image, [0] highlighted, [1] [2] its wobbles.
extern SDL_Surface *menuNewGameButton, *menuNewGameButtonHover[3];
extern SDL_Surface *menuScoresButton, *menuScoresButtonHover[3];
extern SDL_Surface *menuSettingsButton, *menuSettingsButtonHover[3];
extern SDL_Surface *menuCreditsButton, *menuCreditsButtonHover[3];
extern SDL_Surface *menuExitButton, *menuExitButtonHover[3];
extern SDL_Surface *menuTutorialButton, *menuTutorialButtonHover[3];
extern SDL_Surface *menuStagesButton, *menuStagesButtonHover[3];
extern SDL_Surface *menuSurvivalButton, *menuSurvivalButtonHover[3];
extern SDL_Surface *menuCustomMapsButton, *menuCustomMapsButtonHover[3];

extern SDL_Surface *mapSelectionFrame, *mapLockedButton, *mapCompletedMark, *mapButtons[5], *mapRowHighlight;
extern SDL_Surface *statsTitle, *statsDash, *statsScoreLabel, *statsMasterpieceButton, *statsMasterpieceButtonActive;
extern SDL_Surface *gameOverSpotlight, *gameOverTitle, *brokenGroundImage;
extern SDL_Surface *newHiscorePanel, *newHiscoreBarImage, *newHiscoreTitle, *newHiscorePrompt;
extern SDL_Surface *settingsLabels, *settingsSliderTrack, *settingsSliderKnob;
extern SDL_Surface *settingsBoth, *settingsBothSelected, *settingsCircle, *settingsCircleSelected;
extern SDL_Surface *settingsLine, *settingsLineSelected, *settingsOff, *settingsOffSelected;
extern SDL_Surface *settingsOn, *settingsOnSelected;
extern SDL_Surface *tutorialArrow;

// Block 4 onwards: generated and pre-rendered sets
extern SDL_Surface *sightCircles[110];
extern SDL_Surface *statsBars[225];
extern SDL_Surface *levelBarFills[130];
extern SDL_Surface *cannonImages[46];
extern SDL_Surface *muzzleFlashImages[3][2][46];
extern SDL_Surface *bulletImages[46], *critBulletImages[46];
extern SDL_Surface *impactMarkerImages[5], *critImpactMarkerImages[5];
extern SDL_Surface *enemyImages[4][5];
extern SDL_Surface *splitterEnemyImages[5][10];
extern SDL_Surface *fastEnemyImages[5];
extern SDL_Surface *deadEnemyImages[5][5][10];
extern SDL_Surface *deadFatalEnemyImages[10], *deadFastEnemyImages[10];
extern SDL_Surface *splatterImages[5][5][5][30];
extern SDL_Surface *fatalSplatterImages[5][30], *fastSplatterImages[5][30];
