// The game loop: map files, the world and its frame, spawners and enemies,
// cannon and bullets, hits and effects, drawing, the course of a game,
// experience, score and levels.
#pragma once

#include <SDL.h>

// ------------------------------------------------------------ table sizes

const int maxSpawners = 256;
const int maxEnemies = 256;
const int maxBullets = 12;
const int maxSplatters = 64;
const int maxEmitters = 8;
const int maxParticles = 128;
const int maxExpPopups = 25;

// ---------------------------------------------------------------- records

struct Spawner {
    char name[20];
    short state;
    short type;
    short value;
    float speed;
    float speedRandom;
    short size;
    short health;
    int start;
    int end;
    float rate;
    float rateRandom;
    float minRate;
    float releaseCountdown;
    float progress;
};

struct Enemy {
    char name[100];
    short state;
    short type;
    short value;
    float speed;
    float velocityX;
    float velocityY;
    float size;
    float x, y;
    short variant;
    short maxHealth;
    short health;
    bool passedGround;
};

struct Bullet {
    short state;
    float x, y;
    float angle;
    float targetX, targetY;
    short markerTimer;
    bool crit;
    short hits;
};

struct Splatter { // also the emitter record
    short state;
    short lifeFrames;
    short type;
    float speed;
    float size;
    float x, y;
    float direction;
};

struct Particle {
    short state;
    short kind;
    float speed;
    float damping;
    float x, y;
    float direction;
};

struct ExpPopup {
    short state;
    short amount;
    float x, y;
    float speed;
};

// ------------------------------------------------------------------ maps

extern char currentMap[20];

void setCurrentMap(const char *name);
bool openMapFile();
// Reads the current map into the game state and the spawner table.
// Reports every fault itself; returns false when the map was refused.
bool loadMap();

// ------------------------------------------------------------ game state

extern bool leaveGame, gameOver, gameWon, mapCompleted;
extern short completionCounter;
extern int score;
extern short damageLevel, accuracyLevel, speedLevel, homingLevel;
extern int damageExp, accuracyExp, speedExp, homingExp;
extern short commonLevel;
extern int commonExp;
extern short skillLimit;
extern short levelText;
extern int levelTextCounter;
extern short hitDamage;
extern float aimSpread;
extern bool critArmed;
extern float shotsCounted, hitsCounted;
extern float reloadFrames, reloadInterval;
extern short killSpeedCounter;
extern int timeLeft;
extern bool isSurvival;
extern short lives;
extern bool hasLives;
extern bool isTutorial;
extern short tutorialStep;
extern int frameNumber;
extern bool shopPending, escMenuPending;
extern short exitButtonHover, previousExitButtonHover; // the exit button, this and the previous frame
extern Uint8 focus;
extern int groundBreakX;
extern int aimX, aimY, previousAimX, previousAimY;
extern float aimAngle, previousAimAngle, aimDistance;
extern float sightLeftEndX, sightLeftEndY, sightRightEndX, sightRightEndY;
extern short sightSize;
extern short critSightClock;
extern float muzzleFlashTimer;
extern short muzzleFlashVariant;
extern float muzzleFlashAngle;
extern float shotOffsetDirection, shotOffsetDistance;

extern const int skillLevelThresholds[5];
extern const int commonLevelThresholds[10];

// The world of one game. Kept as globals so that tests and tools can look
// at it; every game empties them before it starts.
extern Spawner spawners[maxSpawners];
extern Enemy enemies[maxEnemies];
extern Bullet bullets[maxBullets];
extern Splatter splatters[maxSplatters];
extern Splatter emitters[maxEmitters];
extern Particle particles[maxParticles];
extern ExpPopup expPopups[maxExpPopups];

extern bool escReleased, levelGained, levelSoundPlayed, isBossMap, debugAutoKill, noEnemiesAlive;
extern short endConditions;
extern char openingMessage[32];

// ------------------------------------------------------------- the loop

// Plays one game on currentMap (screen code 100).
void gameLoop();

// The start of a game up to its first frame; false when the map failed.
bool startGame();
// One frame of the game, steps 1 to 25.
void runGameFrame();

// The radius of an enemy of the given size.
float enemyRadius(float size);

void emitLevelUpSparks(short y);

// Frame step 18: the whole picture into drawTarget.
void drawGame();

// ------------------------------------------------- hooks for tests and tools

// False: frames leave out the drawing and the flip (steps 18 and 19), so the
// rules can run headless and be timed alone.
extern bool drawGameEnabled;
// 0 or more: every game seeds rand() with this instead of the calendar time.
extern int forcedSeed;
// The overlays the frame opens (steps 22 and 24): shop and escMenu unless
// a test puts its own in their place.
extern short (*openShop)();
extern bool (*openEscMenu)();

// The lowest slot whose state is 0 or 2, or -1 when the table is full.
template <class T, int N>
int freeSlot(T (&table)[N])
{
    for (int i = 0; i < N; i++) {
        if (table[i].state == 0 || table[i].state == 2) {
            return i;
        }
    }
    return -1;
}

// ------------------------------------------------------ the frame's steps

void advanceClocks();            // 1: clocks; closing sequence counter
void readGameInput();             // 2: input, debug keys, exit button, Esc, P, focus
void fire();                   // 3: firing
void aim();                 // 4: aim, spread, critical latch, sight
void countDownTimers();          // 5: reload, speed counter, muzzle flash
void moveBullets();        // 6: bullet flight and critical trails
void emitAimSparks();         // 7: aim sparks
void moveParticles();     // 8: particles
void checkTimeAndBoss();             // 9a: time-out and boss test (sets endConditions)
void runSpawners();              // 9b: the spawners
void moveEnemies();           // 10a: enemy motion, the ground, lives
void checkCompletion();             // 10b: completion test
void moveSplatters();      // 11
void moveEmitters();       // 12
void moveExpPopups();    // 13
void checkBulletHits();         // 14: hits, kills, rewards, homing
void resolveCrowding();                 // 15: crowding
void updateDerivedValues();          // 16: hitDamage and reloadInterval
void applyLevelGains();            // 17: level gains
void visitShop();           // 22: the shop and its result
void playLevelUpSound();          // 23: the level-up sound
void visitEscMenu();          // 24: the escape menu
void checkQuitAndLoss();           // 25: quit and game-over exits

// Parts of the steps, for tests.
void releaseEnemy(int s);                 // one enemy from spawner s
void hitEnemy(int b, int v);                // bullet b hits enemy v
void rewardKill(int b, int v);         // rewards of the kill of v by b
void showExpPopup(int slot, short count, float y);
void homeBullet(int b, int target);          // homing turn of bullet b toward enemy target
void addParticle(short kind, float x, float y, float speed, float damping, float direction);

// Pieces of the frame's drawing that the shop and tests share.
// The bar fill index 0-129 of experience within a level's band: level level
// fills from thresholds[level - 1] (0 for level 0) to thresholds[level]; thresholdCount is the
// number of thresholds that lead somewhere.
short barFillIndex(int experience, short level, const int *thresholds, int thresholdCount);
// The clock of the right panel: minutes and seconds left, started seconds in full.
void splitTimeLeft(int frames, int *minutes, int *seconds);
// Index 0-45 into a set of 46 pre-rendered directions for an angle in radians.
short angleIndex(float angle);
