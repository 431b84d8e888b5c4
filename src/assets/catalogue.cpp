// The asset catalogue: every image and sound of the game, loaded once, and
// every rotated, scaled and generated set built from them.
#include "assets.h"
#include "core.h"

#include "draw.h"
#include "level_goals.h"
#include "settings.h"

#include <SDL_rotozoom.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

const float minEnemySize = 30.0f, enemySizeStep = 10.0f;

// The catalogue, grouped by where its assets are used.
Music music;
Sounds sounds;
MenuImages menuImages;
MenuButtons menuButtons;
WobbleButtons buttons;
ReplayImages replayImages;
GameImages gameImages;
CannonImages cannonSprites;
EffectImages effectSprites;
EnemyImages enemySprites;
SpriteSources spriteSources;
ShopImages shopImages;
EscMenuImages escMenuImages;
StatsImages statsImages;
MapImages mapImages;
SettingsImages settingsImages;

// ------------------------------------------------------------------ helpers

// Enemy size index s as a zoom: 0.3, 0.4, 0.5, 0.6 or 0.7.
static float sizeZoom(int s)
{
    return minEnemySize / 100 + s * enemySizeStep / 100;
}

// Rotated and zoomed copies; an empty source gives an empty result.
static SDL_Surface *rotate(SDL_Surface *source, double angle, double zoom)
{
    return rotateSmooth(source, angle, zoom);
}

static SDL_Surface *scale(SDL_Surface *source, double width, double height, int smoothing = SMOOTHING_ON)
{
    return source ? zoomSurface(source, width, height, smoothing) : nullptr;
}

static void freeSurface(SDL_Surface *&image)
{
    if (image) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
}

static SDL_Surface *loadOpaque(const char *fileName)
{
    return loadPng(fileName);
}
static SDL_Surface *loadAlpha(const char *fileName)
{
    return loadPngAlpha(fileName);
}

static SDL_Surface *newSurface(int width, int height, bool withAlpha, Uint32 flags = SDL_SWSURFACE)
{
    if (withAlpha) {
        return SDL_CreateRGBSurface(flags, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    }
    return SDL_CreateRGBSurface(flags, width, height, 32, 0, 0, 0, 0);
}

static void fillRect(SDL_Surface *surface, int x, int y, int width, int height, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect area;
    area.x = (Sint16)x;
    area.y = (Sint16)y;
    area.w = (Uint16)width;
    area.h = (Uint16)height;
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, r, g, b));
}

// The two wobble variants of a highlighted button: tilted 1 to 3 degrees
// either way, one larger and one smaller. The draws are made even when the
// image is missing, so the rest of the run sees the same random sequence.
static void makeWobbles(SDL_Surface *highlighted, SDL_Surface *&larger, SDL_Surface *&smaller)
{
    for (int v = 0; v < 2; v++) {
        int r = rand() % 11;
        double angle = 1 + r / 5.0;
        if (rand() % 2 != 0) {
            angle = -angle;
        }
        (v == 0 ? larger : smaller) = rotate(highlighted, angle, v == 0 ? 1.1 : 0.9);
    }
}

// Group A: [0] normal, the highlighted image apart, [1] and [2] its wobbles.
static void loadWobbleButtonA(SDL_Surface **button, SDL_Surface *&highlighted, const char *normal,
                              const char *highlightedFile, const char *thirdFile = nullptr)
{
    highlighted = loadAlpha(highlightedFile);
    button[0] = loadAlpha(normal);
    if (thirdFile) {
        button[3] = loadAlpha(thirdFile);
    }
    makeWobbles(highlighted, button[1], button[2]);
}

// Group B: the normal image apart, [0] highlighted, [1] and [2] its wobbles.
static void loadWobbleButtonB(SDL_Surface *&normal, SDL_Surface **button, const char *normalFile,
                              const char *highlightedFile)
{
    normal = loadAlpha(normalFile);
    button[0] = loadAlpha(highlightedFile);
    makeWobbles(button[0], button[1], button[2]);
}

// Some 150 MB of small surfaces are made and first touched here. With the
// heap grown in one large step and backed by large pages, that costs one
// page fault per 2 MB instead of one per 4 KB, which roughly halves the
// loading time. Anything that fails here only leaves the default behaviour.
static void useHugePages(bool enable)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (!enable) {
        mallopt(M_TOP_PAD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        return;
    }
    const uintptr_t hugePageSize = 2 << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // surfaces stay in the heap
    mallopt(M_ARENA_MAX, 1);             // also those of the worker threads
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 256 << 20);
    // Asking for more than all the free space in the heap grows it by the
    // pad (it stays below the mmap threshold).
    char *start = (char *)sbrk(0);
    void *volatile growth = malloc(mallinfo2().fordblks + (1 << 20)); // volatile: kept by the compiler
    free(growth);
    char *end = (char *)sbrk(0);
    uintptr_t a = ((uintptr_t)start + hugePageSize - 1) & ~(hugePageSize - 1);
    if (start != (char *)-1 && (uintptr_t)end > a + hugePageSize) {
        madvise((void *)a, (uintptr_t)end - a, MADV_HUGEPAGE);
    }
#else
    (void)enable;
#endif
}

// Frame k of a strip of width x height frames, clear where the strip is
// shorter or narrower, so it draws as the strip's frame would.
static SDL_Surface *cutFrame(SDL_Surface *strip, int width, int height, int k)
{
    if (!strip || strip->format->BytesPerPixel != 4 || SDL_MUSTLOCK(strip)) {
        return nullptr;
    }
    const SDL_PixelFormat *f = strip->format;
    SDL_Surface *frame = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!frame) {
        return nullptr;
    }
    SDL_FillRect(frame, nullptr, 0);
    int columns = strip->w < width ? strip->w : width;
    for (int y = 0; y < height; y++) {
        long row = (long)k * height + y;
        if (row >= strip->h) {
            break;
        }
        memcpy((Uint8 *)frame->pixels + y * frame->pitch, (const Uint8 *)strip->pixels + row * strip->pitch,
               (size_t)columns * 4);
    }
    if (strip->flags & SDL_SRCALPHA) {
        SDL_SetAlpha(frame, SDL_SRCALPHA, strip->format->alpha);
    }
    return frame;
}

// ------------------------------------------------------------------ blocks

static void makeGeneratedSurfaces()
{
    effectSprites.redDot = newSurface(1, 1, false);
    if (effectSprites.redDot) {
        SDL_FillRect(effectSprites.redDot, nullptr,
                     SDL_MapRGB(effectSprites.redDot->format, (Uint8)settings.sightCircleColour[0],
                                (Uint8)settings.sightCircleColour[1], (Uint8)settings.sightCircleColour[2]));
    }
    SDL_Surface *black = newSurface(800, 600, true, SDL_SWSURFACE | SDL_SRCALPHA);
    if (black) {
        SDL_FillRect(black, nullptr, SDL_MapRGB(black->format, 0, 0, 0));
    }
    menuImages.blackFade = toDisplayFormat(black);
    SDL_Surface *white = newSurface(800, 600, true, SDL_SWSURFACE | SDL_SRCALPHA);
    if (white) {
        SDL_FillRect(white, nullptr, SDL_MapRGB(white->format, 255, 255, 255));
    }
    menuImages.whiteFade = toDisplayFormat(white);
}

static void loadSounds()
{
    music.gameMusic = loadMusic("sounds/Delight Progression.mp3");
    music.menuIntroMusic = loadMusic("sounds/menu intro.mp3");
    music.menuMusic = loadMusic("sounds/menu.mp3");
    sounds.shotSound = loadSound("sounds/soundeffects/shot.wav");
    sounds.critShotSound = loadSound("sounds/soundeffects/shot2.wav");
    sounds.endBassSound = loadSound("sounds/soundeffects/bass.wav");
    sounds.gameOverHitSound = loadSound("sounds/soundeffects/gameover.wav");
    sounds.tickSound = loadSound("sounds/soundeffects/tick.wav");
    sounds.splatSound1 = loadSound("sounds/soundeffects/splat1.wav");
    sounds.splatSound2 = loadSound("sounds/soundeffects/splat2.wav");
    sounds.splatSound3 = loadSound("sounds/soundeffects/splat3.wav");
    sounds.splatSound4 = loadSound("sounds/soundeffects/splat4.wav");
    sounds.hitSound = loadSound("sounds/soundeffects/hit.wav");
    sounds.critHitSound = loadSound("sounds/soundeffects/hitzap.wav");
    sounds.levelUpSound = loadSound("sounds/soundeffects/levelup.wav");
    sounds.shopSound = loadSound("sounds/soundeffects/shop.wav");
    sounds.buttonPressSound = loadSound("sounds/soundeffects/button1.wav");
    sounds.buttonClickSound = loadSound("sounds/soundeffects/button2.wav");
    sounds.buttonHoverSound = loadSound("sounds/soundeffects/buttonon.wav");
}

// Up to and with the sources of the pre-rendered sets.
static void loadGameImages()
{
    // Screen furniture
    menuImages.splashImage = loadOpaque("images/mouse-only_game.png");
    gameImages.playfieldImage = loadOpaque("images/background.png");
    gameImages.playfieldFrameImage = loadAlpha("images/background_frame.png");
    gameImages.leftPanelImage = loadOpaque("images/background_left.png");
    gameImages.rightPanelImage = loadOpaque("images/background_right.png");
    gameImages.groundImage = loadOpaque("images/background_bottom.png");
    gameImages.leftPanelEdgeImage = loadAlpha("images/background_left2.png");
    gameImages.rightPanelEdgeImage = loadAlpha("images/background_right2.png");
    gameImages.groundLineImage = loadAlpha("images/background_bottom2.png");
    gameImages.fpsBoxImage = loadOpaque("images/fps.png");

    // Digits and font
    textImages.debugDigits = loadOpaque("images/debugnumbers.png");
    if (textImages.debugDigits) {
        SDL_SetColorKey(textImages.debugDigits, SDL_SRCCOLORKEY,
                        SDL_MapRGB(textImages.debugDigits->format, 255, 255, 255));
    }
    textImages.commonDigits = loadAlpha("images/commonnumbers.png");
    textImages.fontSheets[0] = loadAlpha("images/font.png");
    // 19/29 by 31/48, 7/29 by 12/48 and 10/29 by 17/48: the glyph cells
    // land on the smaller grids.
    textImages.fontSheets[1] = scale(textImages.fontSheets[0], 0.6551724138, 0.6458333333);
    textImages.fontSheets[2] = scale(textImages.fontSheets[0], 0.2413793103, 0.25);
    textImages.fontSheets[3] = scale(textImages.fontSheets[0], 0.3448275862, 0.3541666667);

    // Particles
    effectSprites.aimSparkImages[0] = loadAlpha("images/particle1.png");
    effectSprites.aimSparkImages[1] = scale(effectSprites.aimSparkImages[0], 0.8, 0.8);
    effectSprites.aimSparkImages[2] = scale(effectSprites.aimSparkImages[0], 0.4, 0.4);
    effectSprites.levelSparkImages[0] = loadAlpha("images/particle2.png");
    for (int k = 1; k <= 4; k++) {
        effectSprites.levelSparkImages[k] = scale(effectSprites.levelSparkImages[0], 1 - 0.2 * k, 1 - 0.2 * k);
    }
    effectSprites.critTrailStrip = loadAlpha("images/particle3.png");

    // Game display
    gameImages.gameExitButton = loadAlpha("images/game_exit1.png");
    gameImages.gameExitButtonHover = loadAlpha("images/game_exit2.png");
    gameImages.survivalTimeImage = loadAlpha("images/time_survival.png");
    gameImages.timeSeparatorImage = loadAlpha("images/time_separator.png");
    gameImages.bossTimeImage = loadAlpha("images/time_boss.png");
    gameImages.livesLabelImage = loadAlpha("images/lives.png");
    gameImages.lifeImage = loadOpaque("images/life.png");
    gameImages.lastLifeImage = loadOpaque("images/life_last.png");

    // Cannon and shots
    spriteSources.cannonSource = loadAlpha("images/cannon.png");
    cannonSprites.cannonBaseImage = loadAlpha("images/cannonbase.png");
    spriteSources.flameSources[0][0] = loadAlpha("images/flame1.png");
    spriteSources.flameSources[1][0] = loadAlpha("images/flame2.png");
    spriteSources.flameSources[2][0] = loadAlpha("images/flame3.png");
    spriteSources.bulletSource = loadAlpha("images/bullet.png");
    spriteSources.critBulletSource = loadAlpha("images/bulletcrit.png");

    // Cursors and effects
    gameImages.gameCursor = loadAlpha("images/gamecursor.png");
    menuImages.menuCursor = loadAlpha("images/menucursor.png");
    effectSprites.critSightStrip = loadAlpha("images/critcrosshair.png");
    spriteSources.impactMarkerSource = loadAlpha("images/yelloweffect.png");
    spriteSources.critImpactMarkerSource = loadAlpha("images/redeffect.png");

    // Enemies
    spriteSources.enemySources[0] = loadAlpha("images/enemy1.png");
    spriteSources.enemySources[1] = loadAlpha("images/enemy2.png");
    spriteSources.enemySources[2] = loadAlpha("images/enemy3.png");
    spriteSources.enemySources[3] = loadAlpha("images/enemy7.png");
    spriteSources.splitterEnemySource = loadAlpha("images/enemy4.png");
    enemySprites.fatalEnemyImage = encodeSparse(loadAlpha("images/enemy5.png"));
    spriteSources.fastEnemySource = loadAlpha("images/enemy6.png");
    enemySprites.shedderEnemyStrip = loadAlpha("images/enemy8.png");
    for (int k = 0; k < 12; k++) {
        enemySprites.shedderEnemyFrames[k] = encodeSparse(cutFrame(enemySprites.shedderEnemyStrip, 120, 120, k));
    }

    // Splatters
    spriteSources.splatterSources[0] = loadAlpha("images/enemysplatter1.png");
    spriteSources.splatterSources[1] = loadAlpha("images/enemysplatter2.png");
    spriteSources.splatterSources[2] = loadAlpha("images/enemysplatter3.png");
    spriteSources.splatterSources[3] = loadAlpha("images/enemysplatter4.png");
    spriteSources.splatterSources[4] = loadAlpha("images/enemysplatter7.png");
    spriteSources.fatalSplatterSource = loadAlpha("images/enemysplatter5.png");
    spriteSources.fastSplatterSource = loadAlpha("images/enemysplatter6.png");

    // Dead enemies
    spriteSources.deadEnemySources[0] = loadAlpha("images/deadenemy1.png");
    spriteSources.deadEnemySources[1] = loadAlpha("images/deadenemy2.png");
    spriteSources.deadEnemySources[2] = loadAlpha("images/deadenemy3.png");
    spriteSources.deadEnemySources[3] = loadAlpha("images/deadenemy4.png");
    spriteSources.deadEnemySources[4] = loadAlpha("images/deadenemy7.png");
    spriteSources.deadFatalEnemySource = loadAlpha("images/deadenemy5.png");
    spriteSources.deadFastEnemySource = loadAlpha("images/deadenemy6.png");
    enemySprites.deadShedderImage = loadAlpha("images/deadenemy8.png");
}

// The experience bars with their goal labels printed on, the level
// pictures and the experience figures.
static void loadExperienceImages()
{
    // Experience display; the bars get their goal labels printed on.
    textImages.expDigits = loadOpaque("images/expnumbers.png");
    textImages.expDigitsRed = loadOpaque("images/expnumbers_red.png");
    gameImages.expBarEmptyImage = loadOpaque("images/expbar_empty.png");
    for (int k = 0; k < 14; k++) {
        gameImages.expBarImages[k] = loadOpaque("images/expbar.png");
    }
    gameImages.expBarImages[14] = loadOpaque("images/expbar_empty.png");
    for (int k = 0; k < 5; k++) {
        DrawingInto into(gameImages.expBarImages[k]);
        drawSlotNumber(skillLevelThresholds[k], (short)(BarLabelSlot + k));
    }
    for (int k = 0; k < 9; k++) {
        DrawingInto into(gameImages.expBarImages[5 + k]);
        drawSlotNumber(commonLevelThresholds[k], (short)(BarLabelSlot + 5 + k));
    }

    // Level pictures
    gameImages.levelImages[0] = loadOpaque("images/level0.png");
    gameImages.levelImages[1] = loadOpaque("images/level1.png");
    gameImages.levelImages[2] = loadOpaque("images/level2.png");
    gameImages.levelImages[3] = loadOpaque("images/level3.png");
    gameImages.levelImages[4] = loadOpaque("images/level4_2.png");
    gameImages.levelImages[5] = loadOpaque("images/level5_2.png");
    gameImages.levelCappedImage = loadOpaque("images/level3_2.png");
    char name[64];
    for (int k = 0; k < 6; k++) {
        snprintf(name, sizeof name, "images/level%i.png", k + 4);
        gameImages.commonLevelImages[k] = loadOpaque(name);
    }

    // Experience figures
    textImages.expPopupDigits = loadAlpha("images/expnumbers2.png");
    textImages.expPopup100Image = loadAlpha("images/expnumber_100.png");
    textImages.expPopup400Image = loadAlpha("images/expnumber_400.png");
    textImages.levelUpPopupImage = loadAlpha("images/expnumber_1.png");
}

// The shop, the menus, the esc menu and the stage banners.
static void loadShopAndMenuImages()
{
    // Shop
    shopImages.shopBackground = loadOpaque("images/shop_background.png");
    shopImages.buyButton = loadAlpha("images/buy1.png");
    shopImages.buyButtonDisabled = loadAlpha("images/buy2.png");
    shopImages.buyButtonHover = loadAlpha("images/buy3.png");
    shopImages.shopTitleImage = loadAlpha("images/1000freexp.png");
    shopImages.shopPanel = toDisplayFormat(newSurface(400, 400, false));

    // Menus
    menuImages.menuBackground = loadOpaque("images/menu_background.png");
    escMenuImages.escMenuPanel = loadOpaque("images/esc_background.png");
    escMenuImages.escMenuTitle = loadAlpha("images/exit.png");
    escMenuImages.escContinueButton = loadAlpha("images/esc_button_continue1.png");
    escMenuImages.escContinueButtonHover = loadAlpha("images/esc_button_continue2.png");
    escMenuImages.escMainMenuButton = loadAlpha("images/esc_button_menu1.png");
    escMenuImages.escMainMenuButtonHover = loadAlpha("images/esc_button_menu2.png");
    menuImages.logoImage = loadAlpha("images/menu_logo.png");
    mapImages.stagePlayNextBanner = loadAlpha("images/playnextstage.png");
    mapImages.stageRetryBanner = loadAlpha("images/retry.png");
    mapImages.stageCompletedBanner = loadAlpha("images/completed.png");
}

// The buttons that wobble under the pointer.
static void loadButtons()
{
    // Wobbling buttons
    loadWobbleButtonA(buttons.backButton, buttons.backButtonHover, "images/button_back1.png",
                      "images/button_back2.png");
    loadWobbleButtonA(buttons.pageUpButton, buttons.pageUpButtonHover, "images/button_moreu.png",
                      "images/button_moreu2.png");
    loadWobbleButtonA(buttons.pageDownButton, buttons.pageDownButtonHover, "images/button_mored.png",
                      "images/button_mored2.png");
    loadWobbleButtonA(buttons.playButton, buttons.playButtonHover, "images/button_play1.png",
                      "images/button_play2.png");
    loadWobbleButtonA(buttons.hiscoresButton, buttons.hiscoresButtonHover, "images/button_hiscores1.png",
                      "images/button_hiscores2.png", "images/button_hiscores3.png");
    loadWobbleButtonA(buttons.statsContinueButton, buttons.statsContinueButtonHover, "images/stats_continue1.png",
                      "images/stats_continue2.png");
    loadWobbleButtonA(buttons.tutorialContinueButton, buttons.tutorialContinueButtonHover,
                      "images/tutorial_continue1.png", "images/tutorial_continue2.png");
    loadWobbleButtonA(buttons.stageYesButton, buttons.stageYesButtonHover, "images/button_yes1.png",
                      "images/button_yes2.png");
    loadWobbleButtonA(buttons.stageNoButton, buttons.stageNoButtonHover, "images/button_no1.png",
                      "images/button_no2.png");
    loadWobbleButtonA(buttons.stageOkButton, buttons.stageOkButtonHover, "images/button_ok1.png",
                      "images/button_ok2.png");
    loadWobbleButtonB(menuButtons.menuNewGameButton, menuButtons.menuNewGameButtonHover, "images/menu_button_new1.png",
                      "images/menu_button_new2.png");
    loadWobbleButtonB(menuButtons.menuScoresButton, menuButtons.menuScoresButtonHover, "images/menu_button_scores1.png",
                      "images/menu_button_scores2.png");
    loadWobbleButtonB(menuButtons.menuSettingsButton, menuButtons.menuSettingsButtonHover,
                      "images/menu_button_settings1.png", "images/menu_button_settings2.png");
    loadWobbleButtonB(menuButtons.menuCreditsButton, menuButtons.menuCreditsButtonHover,
                      "images/menu_button_credits1.png", "images/menu_button_credits2.png");
    loadWobbleButtonB(menuButtons.menuExitButton, menuButtons.menuExitButtonHover, "images/menu_button_exit1.png",
                      "images/menu_button_exit2.png");
    loadWobbleButtonB(menuButtons.menuTutorialButton, menuButtons.menuTutorialButtonHover,
                      "images/menu_button_tutorial1.png", "images/menu_button_tutorial2.png");
    loadWobbleButtonB(menuButtons.menuStagesButton, menuButtons.menuStagesButtonHover, "images/menu_button_stages1.png",
                      "images/menu_button_stages2.png");
    loadWobbleButtonB(menuButtons.menuSurvivalButton, menuButtons.menuSurvivalButtonHover,
                      "images/menu_button_survival1.png", "images/menu_button_survival2.png");
    loadWobbleButtonB(menuButtons.menuCustomMapsButton, menuButtons.menuCustomMapsButtonHover,
                      "images/menu_button_custom1.png", "images/menu_button_custom2.png");
}

// The replays' buttons wobble by angles of their own: no draw of rand(),
// so every picture made before or after them stays as it was.
static void loadRunButton(SDL_Surface **button, SDL_Surface *&highlighted, const char *normal,
                          const char *highlightedFile, const char *thirdFile = nullptr)
{
    static int made = 0;
    highlighted = loadAlpha(highlightedFile);
    button[0] = loadAlpha(normal);
    if (thirdFile) {
        button[3] = loadAlpha(thirdFile);
    }
    for (int v = 0; v < 2; v++, made++) {
        double angle = (1 + (made * 7 % 11) / 5.0) * (made % 2 ? -1 : 1);
        button[1 + v] = rotate(highlighted, angle, v == 0 ? 1.1 : 0.9);
    }
}

// The player's runs: the list and the offer after a game.
static void loadReplayImages()
{
    replayImages.replaysTitle = loadAlpha("images/replays.png");
    loadRunButton(replayImages.replaysButton, replayImages.replaysButtonHover, "images/button_replays1.png",
                  "images/button_replays2.png");
    loadRunButton(replayImages.watchButton, replayImages.watchButtonHover, "images/button_watch1.png",
                  "images/button_watch2.png", "images/button_watch3.png");
    loadRunButton(replayImages.keepButton, replayImages.keepButtonHover, "images/button_keep1.png",
                  "images/button_keep2.png", "images/button_keep3.png");
    loadRunButton(replayImages.deleteButton, replayImages.deleteButtonHover, "images/button_delete1.png",
                  "images/button_delete2.png", "images/button_delete3.png");
    loadRunButton(replayImages.runWatchButton, replayImages.runWatchButtonHover, "images/run_watch1.png",
                  "images/run_watch2.png");
    loadRunButton(replayImages.runKeepButton, replayImages.runKeepButtonHover, "images/run_keep1.png",
                  "images/run_keep2.png", "images/run_keep3.png");
}

// The map screens, the statistics and the game-over spotlight.
static void loadMapAndResultImages()
{
    char name[64];
    // Map buttons
    mapImages.mapSelectionFrame = loadAlpha("images/button_map0.png");
    mapImages.mapLockedButton = loadOpaque("images/button_maplock.png");
    mapImages.mapCompletedMark = loadAlpha("images/ok.png");
    for (int k = 0; k < 10; k++) {
        snprintf(name, sizeof name, "images/button_map%i.png", k + 1);
        mapImages.mapButtons[k] = loadOpaque(name);
    }
    mapImages.mapRowHighlight = loadAlpha("images/buttonmapfade.png");

    // Statistics
    statsImages.statsTitle = loadAlpha("images/stats.png");
    statsImages.statsDash = loadAlpha("images/stats_dash.png");
    statsImages.statsScoreLabel = loadAlpha("images/stats_score.png");
    statsImages.statsMasterpieceButton = loadAlpha("images/stats_masterpiece1.png");
    statsImages.statsMasterpieceButtonActive = loadAlpha("images/stats_masterpiece2.png");

    // Game over: a black sheet with a see-through hole where the circle
    // picture is white.
    SDL_Surface *sheet = newSurface(1300, 600, false);
    SDL_Surface *circle = loadOpaque("images/circle.png");
    if (sheet) {
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0, 0, 0));
        DrawingInto into(sheet);
        drawImage(circle, 650, 540);
    }
    freeSurface(circle);
    statsImages.gameOverSpotlight = toDisplayFormat(sheet);
    if (statsImages.gameOverSpotlight) {
        SDL_SetColorKey(statsImages.gameOverSpotlight, SDL_SRCCOLORKEY,
                        SDL_MapRGB(statsImages.gameOverSpotlight->format, 255, 255, 255));
    }
    statsImages.gameOverTitle = loadAlpha("images/game_over.png");
    gameImages.brokenGroundImage = loadAlpha("images/background_broken.png");
}

// The name entry and the settings screen.
static void loadEntryAndSettingsImages()
{
    // New hiscore: the entry screen's whole background in one picture.
    statsImages.newHiscorePanel = loadOpaque("images/esc_background.png");
    statsImages.newHiscoreBarImage = loadOpaque("images/newhiscorebar.png");
    statsImages.newHiscoreTitle = loadAlpha("images/newhiscore.png");
    statsImages.newHiscorePrompt = loadAlpha("images/newhiscoretype.png");
    if (statsImages.newHiscorePanel) {
        DrawingInto into(statsImages.newHiscorePanel);
        drawImage(statsImages.newHiscoreTitle, 200, 35);
        drawImageTopLeft(statsImages.newHiscoreBarImage, 50, 75);
    }

    // Settings
    settingsImages.settingsLabels = loadAlpha("images/settings.png");
    settingsImages.settingsSliderTrack = loadAlpha("images/settingsbar.png");
    settingsImages.settingsSliderKnob = loadAlpha("images/settingsbar2.png");
    settingsImages.settingsSliderFill = loadAlpha("images/settingsbar3.png");
    settingsImages.settingsBoth = loadAlpha("images/settings_both1.png");
    settingsImages.settingsBothSelected = loadAlpha("images/settings_both2.png");
    settingsImages.settingsCircle = loadAlpha("images/settings_circle1.png");
    settingsImages.settingsCircleSelected = loadAlpha("images/settings_circle2.png");
    settingsImages.settingsLine = loadAlpha("images/settings_line1.png");
    settingsImages.settingsLineSelected = loadAlpha("images/settings_line2.png");
    settingsImages.settingsOff = loadAlpha("images/settings_off1.png");
    settingsImages.settingsOffSelected = loadAlpha("images/settings_off2.png");
    settingsImages.settingsOn = loadAlpha("images/settings_on1.png");
    settingsImages.settingsOnSelected = loadAlpha("images/settings_on2.png");

    settingsImages.tutorialArrow = loadAlpha("images/tutorialarrow.png");
}

// Everything after the sources of the pre-rendered sets, decoded while
// the worker threads already build them.
static void loadScreenImages()
{
    loadExperienceImages();
    loadShopAndMenuImages();
    loadButtons();
    loadReplayImages();
    loadMapAndResultImages();
    loadEntryAndSettingsImages();
}

// The aiming circles: thin rings of radius 1.5 i in the point colour, solid
// on the radius and fading inward. Each painted pixel is the result of
// blitting redDot at a per-surface alpha onto a transparent pixel; the
// blit's result for each alpha is taken once from a probe pixel, before
// the circles are shared out, so every circle reads the same table.
static Uint32 sightColourByAlpha[256];
static bool sightColourKnown[256];

static void probeSightColours()
{
    SDL_Surface *probe = newSurface(1, 1, true);
    for (int alpha = 0; alpha < 256; alpha++) {
        sightColourKnown[alpha] = false;
        if (alpha > 128 && probe && effectSprites.redDot) {
            SDL_FillRect(probe, nullptr, 0);
            SDL_SetAlpha(effectSprites.redDot, SDL_SRCALPHA, (Uint8)alpha);
            blitSurface(effectSprites.redDot, nullptr, probe, 0, 0);
            sightColourByAlpha[alpha] = *(Uint32 *)probe->pixels;
            sightColourKnown[alpha] = true;
        }
    }
    if (probe) {
        SDL_FreeSurface(probe);
    }
}

static int sightCircleSize(int i)
{
    return 3 * i + 4;
}

// The circle of size s around c + 2: its alpha grows toward the radius c,
// and only pixels that come out brighter than half are drawn. Those lie
// within 2.4 pixels of the radius, so unless every pixel is asked for, each
// row is looked at only from 3 pixels inside the radius to 1 outside it.
void paintSightCircle(SDL_Surface *circle, float c, bool everyPixel)
{
    const int s = circle->w;
    const double centre = (double)c + 2, outer = (double)c + 1, inner = (double)c - 3;
    for (int y = 0; y < s; y++) {
        Uint32 *row = (Uint32 *)((Uint8 *)circle->pixels + y * circle->pitch);
        int left = 0, right = s - 1, skipFrom = s, skipTo = -1; // [skipFrom, skipTo] is inside the ring
        if (!everyPixel) {
            double dy = (double)y - centre;
            if (dy * dy > outer * outer) {
                continue;
            }
            double half = sqrt(outer * outer - dy * dy);
            left = std::max(0, (int)floor(centre - half) - 1);
            right = std::min(s - 1, (int)ceil(centre + half) + 1);
            if (inner > 0 && dy * dy < inner * inner) {
                double hole = sqrt(inner * inner - dy * dy);
                skipFrom = (int)ceil(centre - hole) + 1;
                skipTo = (int)floor(centre + hole) - 1;
            }
        }
        for (int x = left; x <= right; x++) {
            if (x == skipFrom && skipFrom <= skipTo) {
                x = skipTo;
                continue;
            }
            float d = distanceBetween((float)x, (float)y, c + 2, c + 2);
            int alpha;
            if (d < c) {
                alpha = roundHalfAway(300 / (c - d));
            } else if (d == c) {
                alpha = 256;
            } else {
                continue;
            }
            if (alpha > 255) {
                alpha = 255;
            } else if (alpha <= 128) {
                continue;
            }
            if (sightColourKnown[alpha]) {
                row[x] = sightColourByAlpha[alpha];
            }
        }
    }
}

static void makeSightCircle(int i)
{
    SDL_Surface *circle = newSurface(sightCircleSize(i), sightCircleSize(i), true);
    if (circle && (!SDL_MUSTLOCK(circle) || SDL_LockSurface(circle) == 0)) {
        SDL_FillRect(circle, nullptr, 0);
        paintSightCircle(circle, 1.5f * (float)i, false);
        if (SDL_MUSTLOCK(circle)) {
            SDL_UnlockSurface(circle);
        }
    }
    effectSprites.sightCircles[i] = encodeSparse(toDisplayFormatAlpha(rotate(circle, 45, 1)));
    if (circle) {
        SDL_FreeSurface(circle);
    }
}

// The statistics bars, one style per skill in the colour of the skill's
// label (damage, accuracy, speed, homing): lit from above, darker toward the
// bottom, inside the black frame.
static const Uint8 statsBarColours[4][3] = {{255, 106, 90}, {106, 224, 255}, {255, 210, 74}, {184, 138, 255}};

// The shade of bar row y (2 to 27) of a skill: a bright rim under the frame,
// the lit top third, then darker down to the bottom edge.
static void statsBarShade(int skill, int y, Uint8 rgb[3])
{
    double t = (y - 2) / 25.0;
    for (int c = 0; c < 3; c++) {
        double base = statsBarColours[skill][c], v;
        if (y <= 3) {
            v = base + (255 - base) * 0.6;
        } else if (t < 0.35) {
            v = base + (255 - base) * 0.3 * (1 - t / 0.35);
        } else {
            v = base * (1 - 0.55 * (t - 0.35) / 0.65);
        }
        rgb[c] = (Uint8)roundHalfAway(v);
    }
}

static void makeStatsBar(int skill)
{
    const int i = 224, w = 2 * i + 2;
    SDL_Surface *bar = newSurface(w, 30, false);
    if (bar) {
        for (int y = 2; y < 28; y++) {
            Uint8 rgb[3];
            statsBarShade(skill, y, rgb);
            fillRect(bar, 0, y, w, 1, rgb[0], rgb[1], rgb[2]);
        }
        fillRect(bar, 0, 0, w, 2, 0, 0, 0);
        fillRect(bar, 0, 28, w, 2, 0, 0, 0);
        fillRect(bar, 0, 0, 2, 30, 0, 0, 0);
        fillRect(bar, 2 * i, 0, 2, 30, 0, 0, 0);
    }
    statsImages.statsBars[skill] = toDisplayFormat(bar);
}

void drawStatsBar(int skill, int length, float x, float y)
{
    SDL_Surface *longest = statsImages.statsBars[skill];
    if (!longest || length < 0 || 2 * length + 2 > longest->w) {
        return;
    }
    if (length > 0) {
        drawImagePartTopLeft(longest, SDL_Rect{0, 0, (Uint16)(2 * length), (Uint16)longest->h}, x, y);
    }
    drawImagePartTopLeft(longest, SDL_Rect{(Sint16)(longest->w - 2), 0, 2, (Uint16)longest->h}, x + (float)(2 * length),
                         y);
}

static void makeStatsBars(int)
{
    for (int skill = 0; skill < 4; skill++) {
        makeStatsBar(skill);
    }
}

static void makeLevelBarFills(int)
{
    for (int i = 0; i < 130; i++) {
        SDL_Surface *bar = newSurface(i + 1, 30, false);
        if (bar) {
            fillRect(bar, 0, 0, i + 1, 30, 0, 0, 255);
        }
        gameImages.levelBarFills[i] = toDisplayFormat(bar);
        if (gameImages.levelBarFills[i]) {
            SDL_SetAlpha(gameImages.levelBarFills[i], SDL_SRCALPHA, 64);
        }
    }
}

// The mirrored flames are made before the turns are shared out.
static void makeMirroredFlames()
{
    for (int f = 0; f < 3; f++) {
        spriteSources.flameSources[f][1] = scale(spriteSources.flameSources[f][0], -1, 1, SMOOTHING_OFF);
    }
}

// The cannon and its six flames in direction i.
static void makeCannonImages(int i)
{
    cannonSprites.cannonImages[i] = encodeSparse(rotate(spriteSources.cannonSource, 4 * i - 90, 1));
    for (int f = 0; f < 3; f++) {
        for (int m = 0; m < 2; m++) {
            cannonSprites.muzzleFlashImages[f][m][i] =
                encodeSparse(rotate(spriteSources.flameSources[f][m], 4 * i - 90, 1));
        }
    }
}

static void makeBulletImages(int i)
{
    cannonSprites.bulletImages[i] = encodeSparse(rotate(spriteSources.bulletSource, 4 * i - 90, 1));
    cannonSprites.critBulletImages[i] = encodeSparse(rotate(spriteSources.critBulletSource, 4 * i - 90, 1));
}

static void makeImpactMarkers(int)
{
    for (int i = 0; i < 5; i++) {
        double z = 0.2 * (i + 1);
        effectSprites.impactMarkerImages[i] = scale(spriteSources.impactMarkerSource, z, z);
        effectSprites.critImpactMarkerImages[i] = scale(spriteSources.critImpactMarkerSource, z, z);
    }
}

// Job s (0-4): every enemy picture of size s; job 5: the runner's stretches.
static void makeEnemyImages(int s)
{
    if (s == 5) {
        for (int k = 0; k < 5; k++) {
            enemySprites.fastEnemyImages[k] = encodeSparse(
                scale(spriteSources.fastEnemySource, (1 - 0.04 * k) * sizeZoom(3), (1 + 0.04 * k) * sizeZoom(3)));
        }
        return;
    }
    for (int t = 0; t < 4; t++) {
        enemySprites.enemyImages[t][s] = encodeSparse(scale(spriteSources.enemySources[t], sizeZoom(s), sizeZoom(s)));
    }
    for (int r = 0; r < 10; r++) {
        enemySprites.splitterEnemyImages[s][r] =
            encodeSparse(rotate(spriteSources.splitterEnemySource, 36 * r, sizeZoom(s)));
    }
}

// Jobs 0-24: type k / 5 at size k % 5; job 25: the two fixed-size kinds.
static void makeDeadEnemyImages(int k)
{
    if (k == 25) {
        for (int r = 0; r < 10; r++) {
            enemySprites.deadFatalEnemyImages[r] =
                encodeSparse(rotate(spriteSources.deadFatalEnemySource, 36 * r - 110, 1));
            enemySprites.deadFastEnemyImages[r] =
                encodeSparse(rotate(spriteSources.deadFastEnemySource, 36 * r - 110, sizeZoom(3)));
        }
        return;
    }
    int t = k / 5, s = k % 5;
    for (int r = 0; r < 10; r++) {
        enemySprites.deadEnemyImages[t][s][r] =
            encodeSparse(rotate(spriteSources.deadEnemySources[t], 36 * r, sizeZoom(s)));
    }
}

// One splatter shape (m) at zoom q: a streak squeezed from 2.0 x 0.5 toward
// 1.2 x 0.8, then its 30 turns of 12 degrees. The squeezed image is the
// same for every turn, so it is made once.
// Every shape is kept sparse; the last one is also painted into the
// playfield, which a sparse sprite draws onto as onto the screen.
static void makeSplatterTurns(SDL_Surface *source, int m, double q, SDL_Surface **turned)
{
    SDL_Surface *squeezed = scale(source, (2 - 0.2 * m) * q, (0.5 + 0.075 * m) * q);
    for (int r = 0; r < 30; r++) {
        turned[r] = encodeSparse(rotate(squeezed, 12 * r, 1));
    }
    freeSurface(squeezed);
}

static const int splatterJobCount = 5 * 5 * 5 + 5 * 2;

static void makeSplatterJob(int k)
{
    if (k < 125) {
        int t = k / 25, s = k / 5 % 5, m = k % 5;
        makeSplatterTurns(spriteSources.splatterSources[t], m, sizeZoom(s), enemySprites.splatterImages[t][s][m]);
    } else if (k % 2 == 1) {
        int m = (k - 125) / 2;
        makeSplatterTurns(spriteSources.fatalSplatterSource, m, 1 - 2 * enemySizeStep / 100,
                          enemySprites.fatalSplatterImages[m]);
    } else {
        int m = (k - 125) / 2;
        makeSplatterTurns(spriteSources.fastSplatterSource, m, sizeZoom(3), enemySprites.fastSplatterImages[m]);
    }
}

// ------------------------------------------------------------------ worker pool

// The pre-rendered sets are cut into jobs that each fill their own slots,
// so any number of threads gives the same surfaces as one. The main thread
// walks the jobs in order and steps the bar after each one is done, helping
// with the jobs nobody has taken while it waits.
struct RenderJob {
    void (*run)(int);
    int index;
    short barSteps; // steps once this job and all before it are done
    int circleSize; // a sight circle steps by the pixels it examined
};

static int preRenderThreads = 0;

void setPreRenderThreads(int threads)
{
    preRenderThreads = threads;
}

int preRenderThreadCount()
{
    if (preRenderThreads > 0) {
        return preRenderThreads;
    }
    unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores > 16 ? 16 : (int)cores;
}

// The first jobs, the circles and the bars, use no decoded picture.
static const size_t preRenderFreeJobs = 110 + 2;

static std::vector<RenderJob> preRenderJobs()
{
    std::vector<RenderJob> jobs;
    auto add = [&](void (*run)(int), int count, short stepsAfterLast) {
        for (int k = 0; k < count; k++) {
            jobs.push_back({run, k, k == count - 1 ? stepsAfterLast : (short)0, 0});
        }
    };
    for (int i = 0; i < 110; i++) {
        jobs.push_back({makeSightCircle, i, 0, sightCircleSize(i)});
    }
    add(makeStatsBars, 1, 6);
    add(makeLevelBarFills, 1, 4);
    add(makeCannonImages, 46, 3);
    add(makeBulletImages, 46, 0);
    add(makeImpactMarkers, 1, 1);
    add(makeEnemyImages, 6, 2);
    add(makeDeadEnemyImages, 26, 2);
    add(makeSplatterJob, splatterJobCount, 8);
    return jobs;
}

// Workers take the jobs in order, but only those released so far: a job is
// released once the pictures it is made from are decoded, so the workers
// build while the main thread still loads. finish() releases the rest and
// walks the jobs in order on the main thread, helping with the ones nobody
// has taken, and steps the bar after each one is done.
class PreRenderRun
{
public:
    PreRenderRun(std::vector<RenderJob> jobs, LoadingBar &bar)
        : jobs_(std::move(jobs)), done_(new std::atomic<bool>[jobs_.size()]), bar_(bar)
    {
        for (size_t k = 0; k < jobs_.size(); k++) {
            done_[k] = false;
        }
        for (int n = 1; n < preRenderThreadCount(); n++) {
            try {
                workers_.emplace_back([this]() {
                    for (size_t k; (k = take(true)) < jobs_.size();) {
                        runOne(k);
                    }
                });
            } catch (const std::system_error &) {
                break; // fewer threads, same result
            }
        }
    }

    // Jobs before index count may start.
    void release(size_t count)
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            released_ = std::min(std::max(count, released_), jobs_.size());
        }
        finished_.notify_all();
    }

    void finish()
    {
        release(jobs_.size());
        float barAccumulator = 0;
        for (size_t j = 0; j < jobs_.size(); j++) {
            while (!done_[j]) {
                size_t k = take(false);
                if (k < jobs_.size()) {
                    runOne(k);
                } else {
                    std::unique_lock<std::mutex> wait(lock_);
                    finished_.wait(wait, [&]() { return done_[j].load(); });
                }
            }
            // The circles step once per 50,000 pixels examined; the sum is
            // kept in the same float steps as always so the bar lands alike.
            if (jobs_[j].circleSize > 0 && settings.fasterLoading == 0) {
                for (int p = 0; p < jobs_[j].circleSize * jobs_[j].circleSize; p++) {
                    barAccumulator += 0.00002f;
                }
                while (barAccumulator > 1) {
                    bar_.advance(1);
                    barAccumulator -= 1;
                }
            }
            bar_.advance(jobs_[j].barSteps);
        }
        for (std::thread &t : workers_) {
            t.join();
        }
        workers_.clear();
    }

    ~PreRenderRun()
    {
        if (!workers_.empty()) {
            finish();
        }
    }

private:
    // The next job to run, or the job count when none is left; a worker
    // waits while the next job is not released yet.
    size_t take(bool wait)
    {
        std::unique_lock<std::mutex> guard(lock_);
        if (wait) {
            finished_.wait(guard, [&]() { return next_ < released_ || released_ == jobs_.size(); });
        }
        return next_ < released_ ? next_++ : jobs_.size();
    }

    void runOne(size_t k)
    {
        jobs_[k].run(jobs_[k].index);
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_[k] = true;
        }
        finished_.notify_all();
    }

    std::vector<RenderJob> jobs_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    size_t next_ = 0, released_ = 0; // under lock_
    std::mutex lock_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
    LoadingBar &bar_; // stepped by the main thread alone
};

// Sources that only fed the sets above.
static void freeSourceImages()
{
    freeSurface(loadingTitleImage);
    freeSurface(loadingBarImage);
    freeSurface(spriteSources.cannonSource);
    for (int f = 0; f < 3; f++) {
        freeSurface(spriteSources.flameSources[f][0]);
        freeSurface(spriteSources.flameSources[f][1]);
    }
    freeSurface(spriteSources.bulletSource);
    freeSurface(spriteSources.critBulletSource);
    freeSurface(spriteSources.impactMarkerSource);
    freeSurface(spriteSources.critImpactMarkerSource);
    for (SDL_Surface *&k : spriteSources.enemySources) {
        freeSurface(k);
    }
    freeSurface(spriteSources.splitterEnemySource);
    freeSurface(spriteSources.fastEnemySource);
    for (SDL_Surface *&k : spriteSources.deadEnemySources) {
        freeSurface(k);
    }
    freeSurface(spriteSources.deadFatalEnemySource);
    freeSurface(spriteSources.deadFastEnemySource);
    for (SDL_Surface *&k : spriteSources.splatterSources) {
        freeSurface(k);
    }
    freeSurface(spriteSources.fatalSplatterSource);
    freeSurface(spriteSources.fastSplatterSource);
    // The highlighted button images live on only in their wobbles; the play
    // button's is drawn by the map screens.
    freeSurface(buttons.backButtonHover);
    freeSurface(buttons.hiscoresButtonHover);
    freeSurface(buttons.statsContinueButtonHover);
    freeSurface(buttons.tutorialContinueButtonHover);
    freeSurface(buttons.pageDownButtonHover);
    freeSurface(buttons.pageUpButtonHover);
    freeSurface(buttons.stageYesButtonHover);
    freeSurface(buttons.stageNoButtonHover);
    freeSurface(buttons.stageOkButtonHover);
    freeSurface(replayImages.replaysButtonHover);
    freeSurface(replayImages.watchButtonHover);
    freeSurface(replayImages.keepButtonHover);
    freeSurface(replayImages.deleteButtonHover);
    freeSurface(replayImages.runWatchButtonHover);
    freeSurface(replayImages.runKeepButtonHover);
    freeSurface(statsImages.newHiscoreBarImage);
    freeSurface(statsImages.newHiscoreTitle);
}

int loadAllAssets()
{
    LoadingBar bar;
    useHugePages(true);
    makeGeneratedSurfaces();
    bar.advance(2);
    loadSounds();
    bar.advance(5);
    // The circles and bars need no picture: they are built from the start.
    probeSightColours();
    PreRenderRun sets(preRenderJobs(), bar);
    sets.release(preRenderFreeJobs);
    loadGameImages();
    makeMirroredFlames();
    sets.release(SIZE_MAX);
    loadScreenImages();
    bar.advance(10);
    sets.finish();
    freeSourceImages();
    bar.advance(1);
    useHugePages(false);
    return bar.steps();
}
