// The game loop: the match of the program, its start, and its frames: the
// input taken, the rules stepped, what they made happen carried out, the
// picture drawn and shown, the overlays visited, and the screen after it.
#include "game.h"

#include "draw.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// The one match of the program, handed to the rules by the game loop.
static Match theMatch;

Match &currentMatch()
{
    return theMatch;
}

float enemyRadius(float size)
{
    return ((size - 1) * enemySizeStep + minEnemySize) / 2;
}

// ------------------------------------------------------------ the start

static void chooseOpeningMessage(Match &m)
{
    static const char *const messages[5] = {
        "This is it!", "Here we go!", "Are you ready?", "Get ready!", "Here they come!",
    };
    const char *choice = "boss";
    if (!m.game.isBossMap) {
        choice = messages[m.random.next() % 5];
        if (m.random.next() % 50 == 0) {
            choice = "secret";
        }
    }
    if (m.game.isTutorial) {
        choice = "tutorial";
    }
    snprintf(m.game.openingMessage, sizeof m.game.openingMessage, "%s", choice);
}

bool startGame(Match &m, int seed)
{
    return startGameSeeded(m, seed >= 0 ? (unsigned)seed : (unsigned)time(nullptr));
}

bool startGameSeeded(Match &m, unsigned seed)
{
    m.random.seed(seed);

    // Everything of the previous game goes, even a request left over from
    // the frame that lost it; only the level text fades out as it was.
    Game fresh;
    fresh.levelText = m.game.levelText;
    fresh.levelTextCounter = m.game.levelTextCounter;
    m.game = fresh;
    m.cannon = Cannon{};
    m.events.sounds.clear();
    m.events.sounds.reserve(64); // room for a busy frame: play allocates nothing
    m.events.musicFadeMs = 0;
    m.events.frameBudgetMs = 0;

    if (gameImages.playfieldImage) {
        SDL_FreeSurface(gameImages.playfieldImage);
    }
    gameImages.playfieldImage = loadPng("images/background.png");

    m.game.isTutorial = strcmp(currentMap, "Tutorial") == 0;

    m.world = World{};
    for (Spawner &s : m.world.spawners) {
        s.releaseCountdown = 1.0f;
    }

    if (!loadMap(m.world, m.game)) {
        m.game.leaveGame = true;
        m.game.mapRefused = true;
        return false;
    }
    chooseOpeningMessage(m);
    m.game.frameNumber = -1;
    return true;
}

// ------------------------------------------------------------ the frame

// The frame's input, where the game takes it: readInput and readFocus give
// the platform's sample, or the replay's while one is played, and the tape
// records it while one is recorded.
static GameInput sampleGameInput()
{
    readInput();
    GameInput in;
    in.mouseX = input.mouseX;
    in.mouseY = input.mouseY;
    in.leftButton = input.leftButtonDown;
    in.previousLeftButton = input.previousLeftButtonDown;
    in.keys = tapedKeyBits(input.keyState);
    in.focus = readFocus();
    return in;
}

static RuleOptions ruleOptions(const GameOptions &options)
{
    RuleOptions rules;
    const ReplayPlayback *p = options.playback;
    rules.mapDebugKeys = (p && p->replay ? p->replay->header.mapDebugKeys : settings.mapDebugKeys) != 0;
    return rules;
}

GameView playerView(int pointerX, int pointerY)
{
    GameView view;
    view.pointerX = pointerX;
    view.pointerY = pointerY;
    view.particles = settings.showParticles != 0;
    view.expGoals = settings.showExpGoals != 0;
    view.sightLine = sightStyle() != SightStyle::CircleOnly;
    view.sightCircle = sightStyle() != SightStyle::LineOnly;
    view.showFps = fpsDisplay() != FpsDisplay::Never;
    view.fps = frameClock.fps;
    view.mapDebug = settings.mapDebug != 0;
    return view;
}

SDL_Surface *pictureSurface(PictureTarget target)
{
    switch (target) {
    case PictureTarget::Still:
        return program.screenshot;
    case PictureTarget::EscMenuBackdrop:
        return program.escMenuScreenshot;
    case PictureTarget::Screen:
        break;
    }
    return program.display;
}

// What the rules asked for so far, done in the order they asked.
static void carryOutEvents(Match &m)
{
    GameEvents &e = m.events;
    if (e.musicFadeMs != 0) {
        platform().fadeOutMusic(e.musicFadeMs);
        e.musicFadeMs = 0;
    }
    for (Mix_Chunk *sound : e.sounds) {
        playSound(sound);
    }
    e.sounds.clear();
    if (e.frameBudgetMs != 0) {
        frameClock.frameBudgetMs = e.frameBudgetMs;
        e.frameBudgetMs = 0;
    }
}

Screen screenAfterGame(const Game &game)
{
    switch (game.end) {
    case GameEnd::Won:
        return Screen::Stats;
    case GameEnd::Lost:
        return game.isSurvival ? Screen::GameOverSurvival : Screen::GameOver;
    case GameEnd::Left:
    case GameEnd::Quit:
        return Screen::MainMenuIntro;
    case GameEnd::None:
        break;
    }
    return Screen::Game;
}

namespace
{

// The game's pictures between its steps: the match carried forward, the
// pointer where the mouse is now, or the tape's while a replay plays.
class GamePictures : public BetweenSteps
{
public:
    GamePictures(const Match &m, const GameOptions &options) : m_(m), options_(options) {}
    bool show(float ahead) override
    {
        if (!options_.drawn || m_.game.pictureTarget != PictureTarget::Screen || !program.display) {
            return false;
        }
        int x = input.mouseX, y = input.mouseY;
        FrameTape *tape = frameTape();
        if (!tape || !tape->playing()) {
            platform().newestPointer(&x, &y);
        }
        GameView view = playerView(x, y);
        view.ahead = ahead;
        drawGame(m_, view, program.display);
        if (m_.game.isTutorial && options_.hooks.tutorialHints) {
            DrawingInto into(program.display);
            options_.hooks.tutorialHints(m_);
        }
        drawGameFades(m_, view, program.display);
        flipDisplay();
        return true;
    }

private:
    const Match &m_;
    const GameOptions &options_;
};

} // namespace

void runGameFrame(Match &m, const GameOptions &options)
{
    GamePictures between(m, options);
    frameClock.frameStartTicks = platform().ticks();
    advanceClocks(m); // 1
    carryOutEvents(m);
    GameInput in = sampleGameInput();      // 2: the frame's input, once its clocks have moved
    stepGame(m, in, ruleOptions(options)); // 2-17
    carryOutEvents(m);                     // before anything of the frame's overlays

    GameView view;
    if (options.drawn) {
        view = playerView(in.mouseX, in.mouseY);
        view.ahead = frameClock.stepAhead;
        drawGame(m, view, pictureSurface(m.game.pictureTarget)); // 18, into m.game.pictureTarget
    }
    if (m.game.isTutorial) {
        // The script draws its hints over the picture and may send the rest
        // of the frame elsewhere; it runs when nothing is drawn too.
        if (options.drawn) {
            DrawingInto into(pictureSurface(m.game.pictureTarget));
            runTutorialHook(m, options.hooks);
        } else {
            runTutorialHook(m, options.hooks);
        }
    }
    if (options.drawn) {
        drawGameFades(m, view, pictureSurface(m.game.pictureTarget));
        if (program.display) {
            flipDisplay(); // 19
        }
    }
    keepFrameValues(m); // 20
    input.previousLeftButtonDown = input.leftButtonDown;
    handleEvents(); // 21: a quit confirmed here ends the game with this frame (25)
    paceFrame();
    visitShop(m, options.hooks); // 22
    playLevelUpSound(m);         // 23
    carryOutEvents(m);
    if (escMenuDue(m.game) && m.game.pictureTarget != PictureTarget::EscMenuBackdrop && program.display &&
        program.escMenuScreenshot) {
        // This frame's picture went to the shop, which opened first and
        // left it on the screen: the menu's backdrop holds an older one.
        SDL_BlitSurface(program.display, nullptr, program.escMenuScreenshot, nullptr);
    }
    visitEscMenu(m, options.hooks);  // 24
    in.quit = program.quitRequested; // at the frame's end or inside its overlays
    checkQuitAndLoss(m, in);         // 25
}

Screen gameLoop(const GameOptions &options)
{
    if (options.playback) {
        return playBackGame(options);
    }
    Match &m = currentMatch();
    ReplayHeader header;
    if (options.recordReplay) {
        header = replayHeaderBeforeGame(m);
    }
    unsigned seed = options.seed >= 0 ? (unsigned)options.seed : (unsigned)time(nullptr);
    if (!startGameSeeded(m, seed)) {
        // Never the same broken map again: back to the main menu (the
        // custom map browser takes its own maps back, see runDispatcher).
        return Screen::MainMenuIntro;
    }
    if (!options.recordReplay) {
        while (!m.game.leaveGame) {
            runGameFrame(m, options);
        }
        return screenAfterGame(m.game);
    }
    header.seed = seed;
    ReplayRecorder recorder;
    setFrameTape(&recorder);
    int frames = 0;
    while (!m.game.leaveGame) {
        runGameFrame(m, options);
        if (++frames % checkpointFrames == 0) {
            recorder.checkpoint(frames, matchChecksum(m));
        }
    }
    setFrameTape(nullptr);
    keepReplay(recorder.finish(header, matchResult(m, frames)), options.replayFile);
    return screenAfterGame(m.game);
}
