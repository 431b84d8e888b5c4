// Start-up, the screen dispatcher and shut-down.
#include "shell.h"

#include "draw.h"
#include "game.h"
#include "modes.h"
#include "platform.h"
#include "screens.h"
#include "settings.h"

#include <SDL_gfxPrimitives.h>

#include <cstdlib>
#include <ctime>

short nextScreen = -1;
bool quitRequested = false;
SDL_Surface *display = nullptr;
Uint32 whitePixel = 0;
char messageBuffer[100] = "";
SDL_Surface *screenshot = nullptr, *composedScreenshot = nullptr, *escMenuScreenshot = nullptr;
SDL_Surface *playfieldScreenshot = nullptr;

char lineBuffer[128] = "";
FILE *fileStream = nullptr;

int mouseX = 0, mouseY = 0;
bool leftButtonDown = false, previousLeftButtonDown = false;
Uint8 *keyState = nullptr;

// Flushes after each line, so that text already logged is not left in the stdout buffer if the
// program ends abruptly.
void log(const char *text)
{
    printf("%s\n", text);
    fflush(stdout);
}

// The log gets the text with a prefix, the box gets it as it is. The log line is cut at 119
// characters; a full messageBuffer still fits, as its 99 characters plus the 8 of the prefix make
// 107.
void showError(const char *text)
{
    char line[120];
    snprintf(line, sizeof line, " ERROR: %s", text);
    log(line);
    platform().messageBox("Error", text, false);
}

void readInput()
{
    bool button = false;
    platform().sampleInput(&mouseX, &mouseY, &button, &keyState);
    leftButtonDown = button;
}

static SDL_Surface *createWorkSurface(int width, int height)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32,
                                              0xFF000000, 0x00FF0000, 0x0000FF00, 0);
    return surface ? toDisplayFormat(surface) : nullptr;
}

// Needs the video mode to be set first: whitePixel is mapped through the pixel format of display,
// which is null until then.
void createWorkSurfaces()
{
    whitePixel = SDL_MapRGB(display->format, 255, 255, 255);
    screenshot = createWorkSurface(800, 600);
    composedScreenshot = createWorkSurface(800, 600);
    escMenuScreenshot = createWorkSurface(800, 600);
    playfieldScreenshot = createWorkSurface(500, 550);
}

// The format must take exactly one string, the text from SDL_GetError; the result is cut to the 99
// characters messageBuffer can hold.
static void reportSdlError(const char *format)
{
    snprintf(messageBuffer, sizeof messageBuffer, format, SDL_GetError());
    showError(messageBuffer);
}

int startUp()
{
    log("Game started");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        reportSdlError("Couldn't initialize SDL: %s\n");
        return 1;
    }
    // Registered once SDL_Init has succeeded, so the early returns below still shut SDL down when
    // the process exits.
    atexit(SDL_Quit);

    // The icon is read through a stream like every BMP of the program.
    SDL_Surface *icon = SDL_LoadBMP_RW(SDL_RWFromFile("images/icon.bmp", "rb"), 1);
    // SDL 1.2 wants the icon set before the first SDL_SetVideoMode call, hence its place here.
    // Without an icon the start-up reports the error and goes on.
    if (icon) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    } else {
        reportSdlError("%s");
    }

    loadFullScreenSetting();

    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (fullScreen != 0) {
        flags |= SDL_FULLSCREEN;
    }
    display = SDL_SetVideoMode(800, 600, 32, flags);
    if (!display) {
        reportSdlError("Couldn't set 800x600x32 video mode: %s\n");
        return 2;
    }
    SDL_WM_SetCaption("Orbitane", "Orbitane");

    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        reportSdlError("Couldn't initialize SDL_Mixer: %s\n");
        return 1;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) {
        reportSdlError("Mix_QuerySpec: %s\n");
        return 1;
    }
    Mix_AllocateChannels(16);
    log("SDL Initialized");

    SDL_ShowCursor(SDL_DISABLE);
    frameStartTicks = platform().ticks();
    log("Loading game");
    srand((unsigned)time(nullptr));

    createWorkSurfaces();

    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    loadAllAssets();
    log("Game loaded");
    return 0;
}

// Filled by position, so the entries must keep the member order of ScreenTable.
ScreenTable screenTable = {menu,       newGame,   settingsScreen, credits,       stageSelect,
                 survival,   customMap, gameLoop,  gameOverScreen,     stats,
                 newHiscore, showHiscores, stageEnd};

// At the start of a pass, 0 gives menu(1000), 1 and 100 skip the menu, and any other code gives
// menu(0). A menu that sets 1 therefore leads to newGame(0) in the same pass, while a later screen
// that sets 1 leads to newGame(100) in the next. quitRequested is read only between passes.
void runDispatcher()
{
    while (!quitRequested) {
        short newGameClockStart = 0;
        if (nextScreen == 0) {
            screenTable.menu(1000);
        } else if (nextScreen != 1 && nextScreen != 100) {
            screenTable.menu(0);
        } else {
            newGameClockStart = 100;
        }
        // Tested in this fixed order: a screen that leaves with a code tested
        // later is entered in the same pass.
        if (nextScreen == 1) screenTable.newGame((float)newGameClockStart);
        if (nextScreen == 3) screenTable.settingsScreen();
        if (nextScreen == 4) screenTable.credits();
        if (nextScreen == 10) screenTable.stageSelect();
        if (nextScreen == 11) screenTable.survival();
        if (nextScreen == 12) screenTable.customMap();
        if (nextScreen == 100) screenTable.gameLoop();
        if (nextScreen == 101) screenTable.gameOverScreen(true);
        if (nextScreen == 102) screenTable.stats(true);
        if (nextScreen == 103) screenTable.newHiscore();
        if (nextScreen == 104) screenTable.showHiscores(true);
        if (nextScreen == 105) screenTable.gameOverScreen(false);
        if (nextScreen == 106) screenTable.stats(false);
        // A code tested earlier waits for the next pass: stageEnd setting 100 leads back to the
        // game with no menu between, but setting 3 would run menu(0) first.
        if (nextScreen == 107) screenTable.stageEnd();
    }
}

// Paints the window white while display still exists, then closes the mixer before SDL, whose
// audio it uses.
int shutDown()
{
    log("\nClosing game");
    if (display) {
        SDL_FillRect(display, nullptr, whitePixel);
        SDL_Flip(display);
    }
    platform().delay(100);
    Mix_CloseAudio();
    SDL_Quit();
    log("Game closed");
    return 0;
}

// A failed start-up returns its status, 1 or 2, without running shutDown.
int SDL_main(int, char *[])
{
    int startUpStatus = startUp();
    if (startUpStatus != 0) {
        return startUpStatus;
    }
    splashScreen();
    runDispatcher();
    return shutDown();
}
