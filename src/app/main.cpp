// Start-up, the screen dispatcher and shut-down.
#include "app.h"
#include "assets.h"
#include "core.h"

#include "draw.h"
#include "game.h"
#include "game_files.h"
#include "modes.h"
#include "platform.h"
#include "screens.h"
#include "settings.h"

#include <cstdlib>
#include <ctime>
#include <string>

// Made in the display's format at once: converting a blank surface would
// touch all of its pixels (some 6 MB for the four) before any is needed.
static SDL_Surface *createWorkSurface(int width, int height)
{
    // Matching the display's own masks, with an alpha mask of 0, makes the surface ready for
    // blitting without a conversion. A display that is not 32-bit, or a failed creation, drops to
    // the slower way below, and null comes back when that fails too.
    const SDL_PixelFormat *f = program.display->format;
    if (f->BytesPerPixel == 4 && !f->palette) {
        SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, f->Rmask, f->Gmask, f->Bmask, 0);
        if (surface) {
            return surface;
        }
    }
    SDL_Surface *surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0);
    return surface ? toDisplayFormat(surface) : nullptr;
}

// Needs program.display, so it runs after setVideoMode has succeeded. shutDown fills the display
// with the whitePixel set here.
void createWorkSurfaces()
{
    program.whitePixel = SDL_MapRGB(program.display->format, 255, 255, 255);
    program.screenshot = createWorkSurface(800, 600);
    program.composedScreenshot = createWorkSurface(800, 600);
    program.escMenuScreenshot = createWorkSurface(800, 600);
    program.playfieldScreenshot = createWorkSurface(500, 550);
}

// The format takes one %s, filled with SDL's last error, so call this straight after the failing
// call, before another SDL call can replace that text. It overwrites the shared messageBuffer.
static void reportSdlError(const char *format)
{
    snprintf(program.messageBuffer, sizeof program.messageBuffer, format, SDL_GetError());
    showError(program.messageBuffer);
}

// The program's own screens, each by its name.
static constexpr ScreenTable programScreens()
{
    ScreenTable screens;
    screens.menu = menu;
    screens.newGame = newGame;
    screens.settingsScreen = settingsScreen;
    screens.credits = credits;
    screens.stageSelect = stageSelect;
    screens.survival = survival;
    screens.customMap = customMap;
    screens.gameLoop = gameLoop;
    screens.gameOverScreen = gameOverScreen;
    screens.stats = stats;
    screens.newHiscore = newHiscore;
    screens.showHiscores = showHiscores;
    screens.stageEnd = stageEnd;
    screens.replays = replaysScreen;
    return screens;
}
// Checked while compiling, which is why programScreens is constexpr. runDispatcher repeats the
// check at run time, since its caller may pass a different table.
static_assert(!missingScreen(programScreens()), "every screen of the program is in its table");

StartOptions defaultStartOptions()
{
    StartOptions options;
    options.screens = programScreens();
    options.game.hooks = playerGameHooks();
    return options;
}

// Returns 0 when the game is ready, 2 when the video mode fails and 1 for the other fatal
// failures. SDL_main passes a non-zero value on as the exit status without calling shutDown.
int startUp()
{
    log("Game started");
    // Before SDL starts: it keeps a handler it finds in place.
    installTerminationHandlers();
    std::string where;
    // enterProgramFolder is tried only when findGameFolders returned false. The text in where is
    // logged if the first returned true or the second failed.
    if (findGameFolders(&where) || !enterProgramFolder(&where)) {
        log(where.c_str());
    }
    // A kill in the middle of a save leaves the writer's temporary file behind.
    if (int removed = removeStaleTemporaryFiles()) {
        char line[80];
        snprintf(line, sizeof line, "Removed %i stale temporary files", removed);
        log(line);
    }

    int started;
    {
        DisplayHold hold; // the server must not reset between SDL's two connections
        started = startSdl();
    }
    if (started < 0) {
        reportSdlError("Couldn't initialize SDL: %s\n");
        return 1;
    }
    platform().closeSdlAtExit();
    // SDL 1.2 starts without a sound device and says why only now: the
    // mixer's open then fails without a word of its own.
    std::string noAudioReason = platform().audioDriverProblem();

    // SDL 1.2 wants the icon set before the first video mode. A missing icon is reported, but
    // start-up goes on.
    if (!platform().setWindowIcon(readPath("images/icon.bmp").c_str())) {
        reportSdlError("%s");
    }

    // Read ahead of the other settings, because setVideoMode below already needs fullScreen.
    loadFullScreenSetting();

    std::string unmetScale;
    // This line does more than log: settleWindowScale runs as its argument, and has to run before
    // the window is made.
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "Window scale: %d", settleWindowScale(&unmetScale));
    log(program.messageBuffer);
    if (!unmetScale.empty()) {
        log(unmetScale.c_str());
    }
    program.display = platform().setVideoMode(settings.fullScreen != 0);
    if (!program.display) {
        reportSdlError("Couldn't set 800x600x32 video mode: %s\n");
        return 2;
    }
    platform().setCaption("Orbitane");
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "Refresh rate: %d Hz%s", platform().refreshRate(),
             platform().showWaitsForRefresh() ? ", vertical sync" : "");
    log(program.messageBuffer);
    setBoxSmoothMotion(smoothMotionOn);

    // Mono at 22050 Hz with a buffer of 1024 samples, about 46 ms of sound. Failure is fatal. The
    // reason shown is the mixer's own, else the driver problem noted earlier, else a fixed text.
    if (platform().openAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        const char *reason = Mix_GetError();
        if (!reason[0]) {
            reason = !noAudioReason.empty() ? noAudioReason.c_str() : "no sound device could be opened";
        }
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Couldn't initialize SDL_Mixer: %s\n", reason);
        showError(program.messageBuffer);
        return 1;
    }
    // The three values are not used afterwards; the query only confirms that the mixer is really
    // open.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!platform().querySpec(&frequency, &format, &channels)) {
        reportSdlError("Mix_QuerySpec: %s\n");
        return 1;
    }
    platform().allocateChannels(16);
    log(("SDL: " + sdlLibraryName()).c_str());
    log("SDL Initialized");

    hideSystemPointer();
    frameClock.frameStartTicks = platform().ticks();
    log("Loading game");
    srand((unsigned)time(nullptr));

    createWorkSurfaces();

    // The loading screen loads pictures too, so the reports begin before it and end after the last
    // asset.
    beginAssetReports();
    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    loadAllAssets();
    useGameMessageBoxLook();
    setBoxBackdropMender(takePointerOut);
    endAssetReports();
    setViewerDrawing(drawReplayViewer);
    setRunWatcher(watchRunInWindow);
    log("Game loaded");
    return 0;
}

// The custom map browser and the game it starts. A map that passed the
// browser's first-line check but that the game then refused (its error box
// already shown) brings the player back to the browser, not to the main
// menu, so that another map can be picked at once.
static Screen customMapsAndTheirGame(const StartOptions &options)
{
    const ScreenTable &screens = options.screens;
    Screen next = screens.customMap(screens.showHiscores);
    while (next == Screen::Game) {
        currentMatch().game.mapRefused = false; // only this game's refusal counts
        next = screens.gameLoop(options.game);
        // A refusal counts only together with MainMenuIntro; other codes go back to the dispatcher
        // as they are. After a refusal the browser's new answer decides: Game starts the loop
        // again, anything else ends it.
        bool refused = currentMatch().game.mapRefused && next == Screen::MainMenuIntro;
        if (!refused || program.quitRequested) {
            break;
        }
        next = screens.customMap(screens.showHiscores);
    }
    return next;
}

// Each screen returns the code of the screen to follow, and this loop calls it until a quit is
// requested. With an incomplete table nothing runs and next comes back unchanged.
Screen runDispatcher(const StartOptions &options, Screen next)
{
    const ScreenTable &screens = options.screens;
    if (const char *missing = missingScreen(screens)) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "No screen '%s' to run", missing);
        showError(program.messageBuffer);
        return next;
    }
    // The quit flag is tested between passes only, so a screen reached later in the same pass is
    // still called.
    while (!program.quitRequested) {
        // Stays 0 when the menu leads to the new-game screen within this pass, and becomes 100
        // when the pass begins with NewGameMenu or Game, which both skip the menu.
        short newGameClockStart = 0;
        if (next == Screen::MainMenu) {
            next = screens.menu(1000);
        } else if (next != Screen::NewGameMenu && next != Screen::Game) {
            // A code left over from the last pass, other than the three tested here, is replaced
            // by the menu's answer. A late screen returning StageSelect would therefore show the
            // menu first.
            next = screens.menu(0);
        } else {
            newGameClockStart = 100;
        }
        // Tested in this fixed order: a screen that leaves with a code tested
        // later is entered in the same pass.
        if (next == Screen::NewGameMenu)
            next = screens.newGame((float)newGameClockStart);
        if (next == Screen::Settings)
            next = screens.settingsScreen();
        if (next == Screen::Credits)
            next = screens.credits();
        if (next == Screen::Replays)
            next = screens.replays();
        if (next == Screen::StageSelect)
            next = screens.stageSelect();
        if (next == Screen::SurvivalSelect)
            next = screens.survival(screens.showHiscores);
        if (next == Screen::CustomMaps)
            next = customMapsAndTheirGame(options);
        // Custom map games were already played in the helper above. A map named on the command
        // line arrives here directly, since Game skips the menu.
        if (next == Screen::Game)
            next = screens.gameLoop(options.game);
        // The survival screens are tested in their playing order, so game over, statistics, new
        // hiscore and the table can follow one another in one pass.
        if (next == Screen::GameOverSurvival)
            next = screens.gameOverScreen(true);
        if (next == Screen::StatsSurvival)
            next = screens.stats(true);
        if (next == Screen::NewHiscore)
            next = screens.newHiscore();
        if (next == Screen::HiscoreTable)
            next = screens.showHiscores(true);
        if (next == Screen::GameOver)
            next = screens.gameOverScreen(false);
        if (next == Screen::Stats)
            next = screens.stats(false);
        if (next == Screen::StageEnd)
            next = screens.stageEnd();
    }
    return next;
}

// The display may be null, so the white frame is optional. The mixer closes before SDL, whose
// audio it uses.
int shutDown()
{
    log("\nClosing game");
    if (program.display) {
        SDL_FillRect(program.display, nullptr, program.whitePixel);
        platform().flip(program.display);
    }
    platform().delay(100);
    platform().closeAudio();
    platform().closeSdl();
    log("Game closed");
    return 0;
}

// All arguments are checked before startUp, so a bad one exits with 2 and no window opens. A
// replay takes precedence over a start map.
int SDL_main(int argc, char *argv[])
{
    std::string startMap, error;
    if (!readStartMap(argc, argv, &startMap, &error)) {
        fprintf(stderr, "orbitane: %s\n", error.c_str());
        return 2;
    }
    if (!readWindowScaleOption(argc, argv) || !readRefreshOption(argc, argv)) {
        return 2;
    }
    bool badArguments = false;
    // Null means either no replay or a bad command line; badArguments tells them apart.
    const char *replay = replayArgument(argc, argv, &badArguments);
    if (badArguments) {
        return 2;
    }
    StartOptions options = defaultStartOptions();
    options.game.recordReplay = true;
    int startUpStatus = startUp();
    if (startUpStatus != 0) {
        return startUpStatus;
    }
    if (replay) {
        // startUp may have changed the current folder, so the typed path goes through startedPath
        // first. The exit status is the replay's, not shutDown's 0.
        int status = watchReplay(startedPath(replay).c_str(), options);
        shutDown();
        return status;
    }
    runScreens(options, startMap);
    return shutDown();
}
