// The asset catalogue: every picture, sound and music of the game, in
// groups by where they are used, filled once by loadAllAssets.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

extern const float minEnemySize, enemySizeStep;

// Music.
struct Music {
    Mix_Music *gameMusic = nullptr;
    Mix_Music *menuIntroMusic = nullptr;
    Mix_Music *menuMusic = nullptr;
};
extern Music music;

// Sound effects.
struct Sounds {
    Mix_Chunk *shotSound = nullptr;
    Mix_Chunk *critShotSound = nullptr;
    Mix_Chunk *endBassSound = nullptr;
    Mix_Chunk *gameOverHitSound = nullptr;
    Mix_Chunk *tickSound = nullptr;
    Mix_Chunk *splatSound1 = nullptr;
    Mix_Chunk *splatSound2 = nullptr;
    Mix_Chunk *splatSound3 = nullptr;
    Mix_Chunk *splatSound4 = nullptr;
    Mix_Chunk *hitSound = nullptr;
    Mix_Chunk *critHitSound = nullptr;
    Mix_Chunk *levelUpSound = nullptr;
    Mix_Chunk *shopSound = nullptr;
    Mix_Chunk *buttonPressSound = nullptr;
    Mix_Chunk *buttonClickSound = nullptr;
    Mix_Chunk *buttonHoverSound = nullptr;
};
extern Sounds sounds;

// Menus, splash and full-screen fades.
struct MenuImages {
    SDL_Surface *menuBackground = nullptr;
    SDL_Surface *logoImage = nullptr;
    SDL_Surface *splashImage = nullptr;
    SDL_Surface *blackFade = nullptr;
    SDL_Surface *whiteFade = nullptr;
    SDL_Surface *menuCursor = nullptr;
};
extern MenuImages menuImages;

// Main and new-game menu buttons: the single normal image, then [0] highlighted, [1] [2] its wobbles.
struct MenuButtons {
    SDL_Surface *menuNewGameButton = nullptr;
    SDL_Surface *menuNewGameButtonHover[3];
    SDL_Surface *menuScoresButton = nullptr;
    SDL_Surface *menuScoresButtonHover[3];
    SDL_Surface *menuSettingsButton = nullptr;
    SDL_Surface *menuSettingsButtonHover[3];
    SDL_Surface *menuCreditsButton = nullptr;
    SDL_Surface *menuCreditsButtonHover[3];
    SDL_Surface *menuExitButton = nullptr;
    SDL_Surface *menuExitButtonHover[3];
    SDL_Surface *menuTutorialButton = nullptr;
    SDL_Surface *menuTutorialButtonHover[3];
    SDL_Surface *menuStagesButton = nullptr;
    SDL_Surface *menuStagesButtonHover[3];
    SDL_Surface *menuSurvivalButton = nullptr;
    SDL_Surface *menuSurvivalButtonHover[3];
    SDL_Surface *menuCustomMapsButton = nullptr;
    SDL_Surface *menuCustomMapsButtonHover[3];
};
extern MenuButtons menuButtons;

// Other wobbling buttons: [0] normal, [1] [2] wobbles of the highlighted image, and the highlighted image.
struct WobbleButtons {
    SDL_Surface *backButton[3];
    SDL_Surface *backButtonHover = nullptr;
    SDL_Surface *pageUpButton[3];
    SDL_Surface *pageUpButtonHover = nullptr;
    SDL_Surface *pageDownButton[3];
    SDL_Surface *pageDownButtonHover = nullptr;
    SDL_Surface *playButton[3];
    SDL_Surface *playButtonHover = nullptr;
    SDL_Surface *hiscoresButton[4];
    SDL_Surface *hiscoresButtonHover = nullptr;
    SDL_Surface *statsContinueButton[3];
    SDL_Surface *statsContinueButtonHover = nullptr;
    SDL_Surface *tutorialContinueButton[3];
    SDL_Surface *tutorialContinueButtonHover = nullptr;
    SDL_Surface *stageYesButton[3];
    SDL_Surface *stageYesButtonHover = nullptr;
    SDL_Surface *stageNoButton[3];
    SDL_Surface *stageNoButtonHover = nullptr;
    SDL_Surface *stageOkButton[3];
    SDL_Surface *stageOkButtonHover = nullptr;
};
extern WobbleButtons buttons;

// The player's runs: the replays list's title and buttons (the wobble
// layout: [0] normal, [1] [2] wobbles of the highlighted image, [3] the
// disabled look), the main menu's way there, and the offer of the run just
// played on the screens after a game.
struct ReplayImages {
    SDL_Surface *replaysTitle = nullptr;
    SDL_Surface *replaysButton[3];
    SDL_Surface *replaysButtonHover = nullptr;
    SDL_Surface *watchButton[4];
    SDL_Surface *watchButtonHover = nullptr;
    SDL_Surface *keepButton[4];
    SDL_Surface *keepButtonHover = nullptr;
    SDL_Surface *deleteButton[4];
    SDL_Surface *deleteButtonHover = nullptr;
    SDL_Surface *runWatchButton[3];
    SDL_Surface *runWatchButtonHover = nullptr;
    SDL_Surface *runKeepButton[4];
    SDL_Surface *runKeepButtonHover = nullptr;
};
extern ReplayImages replayImages;

// The game display: playfield, panels, time, lives, levels and cursors.
struct GameImages {
    SDL_Surface *playfieldImage = nullptr;
    SDL_Surface *playfieldFrameImage = nullptr;
    SDL_Surface *leftPanelImage = nullptr;
    SDL_Surface *rightPanelImage = nullptr;
    SDL_Surface *leftPanelEdgeImage = nullptr;
    SDL_Surface *rightPanelEdgeImage = nullptr;
    SDL_Surface *groundImage = nullptr;
    SDL_Surface *groundLineImage = nullptr;
    SDL_Surface *brokenGroundImage = nullptr;
    SDL_Surface *fpsBoxImage = nullptr;
    SDL_Surface *survivalTimeImage = nullptr;
    SDL_Surface *bossTimeImage = nullptr;
    SDL_Surface *timeSeparatorImage = nullptr;
    SDL_Surface *livesLabelImage = nullptr;
    SDL_Surface *lifeImage = nullptr;
    SDL_Surface *lastLifeImage = nullptr; // no life left: the next enemy through ends the game
    SDL_Surface *gameExitButton = nullptr;
    SDL_Surface *gameExitButtonHover = nullptr;
    SDL_Surface *gameCursor = nullptr;
    SDL_Surface *levelImages[6];
    SDL_Surface *levelCappedImage = nullptr;
    SDL_Surface *commonLevelImages[6];
    SDL_Surface *expBarImages[15];
    SDL_Surface *expBarEmptyImage = nullptr;
    SDL_Surface *levelBarFills[130];
};
extern GameImages gameImages;

// The cannon and its bullets, pre-rendered in 46 directions.
struct CannonImages {
    SDL_Surface *cannonImages[46];
    SDL_Surface *cannonBaseImage = nullptr;
    SDL_Surface *muzzleFlashImages[3][2][46];
    SDL_Surface *bulletImages[46];
    SDL_Surface *critBulletImages[46];
};
extern CannonImages cannonSprites;

// Sight, impact markers, sparks and trails.
struct EffectImages {
    SDL_Surface *sightCircles[110];
    SDL_Surface *critSightStrip = nullptr;
    SDL_Surface *redDot = nullptr;
    SDL_Surface *impactMarkerImages[5];
    SDL_Surface *critImpactMarkerImages[5];
    SDL_Surface *aimSparkImages[3];
    SDL_Surface *levelSparkImages[5];
    SDL_Surface *critTrailStrip = nullptr;
};
extern EffectImages effectSprites;

// Enemies alive and dead, and their splatters.
struct EnemyImages {
    SDL_Surface *enemyImages[4][5];
    SDL_Surface *splitterEnemyImages[5][10];
    SDL_Surface *fatalEnemyImage = nullptr;
    SDL_Surface *fastEnemyImages[5];
    SDL_Surface *shedderEnemyStrip = nullptr;
    // The strip's twelve 120 x 120 frames, each encoded on its own: drawing a
    // frame from an encoded strip walks every row above it.
    SDL_Surface *shedderEnemyFrames[12];
    SDL_Surface *splatterImages[5][5][5][30];
    SDL_Surface *fatalSplatterImages[5][30];
    SDL_Surface *fastSplatterImages[5][30];
    SDL_Surface *deadEnemyImages[5][5][10];
    SDL_Surface *deadFatalEnemyImages[10];
    SDL_Surface *deadFastEnemyImages[10];
    SDL_Surface *deadShedderImage = nullptr;
};
extern EnemyImages enemySprites;

// Loaded only to build the pre-rendered sets; freed after loading.
struct SpriteSources {
    SDL_Surface *cannonSource = nullptr;
    SDL_Surface *flameSources[3][2];
    SDL_Surface *bulletSource = nullptr;
    SDL_Surface *critBulletSource = nullptr;
    SDL_Surface *impactMarkerSource = nullptr;
    SDL_Surface *critImpactMarkerSource = nullptr;
    SDL_Surface *enemySources[4];
    SDL_Surface *splitterEnemySource = nullptr;
    SDL_Surface *fastEnemySource = nullptr;
    SDL_Surface *splatterSources[5];
    SDL_Surface *fatalSplatterSource = nullptr;
    SDL_Surface *fastSplatterSource = nullptr;
    SDL_Surface *deadEnemySources[5];
    SDL_Surface *deadFatalEnemySource = nullptr;
    SDL_Surface *deadFastEnemySource = nullptr;
};
extern SpriteSources spriteSources;

// The shop.
struct ShopImages {
    SDL_Surface *shopBackground = nullptr;
    SDL_Surface *shopPanel = nullptr;
    SDL_Surface *shopTitleImage = nullptr;
    SDL_Surface *buyButton = nullptr;
    SDL_Surface *buyButtonDisabled = nullptr;
    SDL_Surface *buyButtonHover = nullptr;
};
extern ShopImages shopImages;

// The esc menu.
struct EscMenuImages {
    SDL_Surface *escMenuPanel = nullptr;
    SDL_Surface *escMenuTitle = nullptr;
    SDL_Surface *escContinueButton = nullptr;
    SDL_Surface *escContinueButtonHover = nullptr;
    SDL_Surface *escMainMenuButton = nullptr;
    SDL_Surface *escMainMenuButtonHover = nullptr;
};
extern EscMenuImages escMenuImages;

// Game over, statistics and new hiscore screens.
struct StatsImages {
    SDL_Surface *gameOverSpotlight = nullptr;
    SDL_Surface *gameOverTitle = nullptr;
    SDL_Surface *statsTitle = nullptr;
    SDL_Surface *statsDash = nullptr;
    SDL_Surface *statsScoreLabel = nullptr;
    SDL_Surface *statsMasterpieceButton = nullptr;
    SDL_Surface *statsMasterpieceButtonActive = nullptr;
    // Per skill (damage, accuracy, speed, homing), the longest of its 225
    // bars, 450 wide: bar i is its first 2 i columns and then its last two,
    // the frame's right edge (drawStatsBar), one picture instead of 225.
    SDL_Surface *statsBars[4] = {};
    SDL_Surface *newHiscorePanel = nullptr;
    SDL_Surface *newHiscoreBarImage = nullptr;
    SDL_Surface *newHiscoreTitle = nullptr;
    SDL_Surface *newHiscorePrompt = nullptr;
};
extern StatsImages statsImages;

// Stage, survival and custom map screens, and the stage end banners.
struct MapImages {
    SDL_Surface *mapButtons[10]; // one picture per stage; the survival maps show the first three
    SDL_Surface *mapLockedButton = nullptr;
    SDL_Surface *mapCompletedMark = nullptr;
    SDL_Surface *mapSelectionFrame = nullptr;
    SDL_Surface *mapRowHighlight = nullptr;
    SDL_Surface *stagePlayNextBanner = nullptr;
    SDL_Surface *stageRetryBanner = nullptr;
    SDL_Surface *stageCompletedBanner = nullptr;
};
extern MapImages mapImages;

// The settings screen and the tutorial arrow.
struct SettingsImages {
    SDL_Surface *settingsLabels = nullptr;
    SDL_Surface *settingsSliderTrack = nullptr;
    SDL_Surface *settingsSliderKnob = nullptr;
    SDL_Surface *settingsSliderFill = nullptr; // the track's bright part, drawn up to the knob
    SDL_Surface *settingsBoth = nullptr;
    SDL_Surface *settingsBothSelected = nullptr;
    SDL_Surface *settingsCircle = nullptr;
    SDL_Surface *settingsCircleSelected = nullptr;
    SDL_Surface *settingsLine = nullptr;
    SDL_Surface *settingsLineSelected = nullptr;
    SDL_Surface *settingsOff = nullptr;
    SDL_Surface *settingsOffSelected = nullptr;
    SDL_Surface *settingsOn = nullptr;
    SDL_Surface *settingsOnSelected = nullptr;
    SDL_Surface *tutorialArrow = nullptr;
};
extern SettingsImages settingsImages;
