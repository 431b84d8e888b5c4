// The game loop: map files, the world and its frame, spawners and enemies,
// cannon and bullets, hits and effects, drawing, the course of a game,
// experience, score and levels.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core.h"
#include "draw.h"
#include "level_goals.h"
#include "random.h"
#include "replay.h"

// ------------------------------------------------------------ table sizes

const int maxSpawners = 256;
const int maxEnemies = 256;
const int maxBullets = 12;
const int maxSplatters = 64;
const int maxEmitters = 8;
const int maxParticles = 128;
const int maxExpPopups = 25;

// ---------------------------------------------------------------- records

// Every record starts with its slot state. Tables are filled from the
// lowest free slot and scanned up to the first slot never used.
enum class SlotState : short { Unused = 0, Live = 1, Spent = 2 };

// The eight kinds of enemy, by how they behave; what each is and does is
// its row in enemy_kinds.h. A spawner of type Auto picks Basic, Light or
// Heavy by the enemy's toughness.
enum class EnemyType : short {
    Auto = -1,
    Basic = 0,
    Light = 1,    // easy to push back
    Heavy = 2,    // hard to push back
    Splitter = 3, // splits in two when hit
    Fatal = 4,    // through the ground loses the game
    Fast = 5,     // stretches with its speed
    Wanderer = 6, // darts sideways
    Shedder = 7,  // hits shed small enemies
};

struct Spawner {
    char name[20];
    SlotState state;
    EnemyType type;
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
    SlotState state;
    EnemyType type;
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
    SlotState state;
    float x, y;
    float angle;
    float targetX, targetY;
    short markerTimer;
    bool crit;
    short hits;
};

struct Splatter { // also the emitter record
    SlotState state;
    short lifeFrames;
    EnemyType type;
    float speed;
    float size;
    float x, y;
    float direction;
};

enum class ParticleKind : short { AimSpark = 1, LevelSpark = 2, CritTrail = 3 };

struct Particle {
    SlotState state;
    ParticleKind kind;
    float speed;
    float damping;
    float x, y;
    float direction;
};

struct ExpPopup {
    SlotState state;
    short amount;
    float x, y;
    float speed;
};

// ------------------------------------------------------------------ maps

extern char currentMap[20];

void setCurrentMap(const char *name);
// A map name is a file name inside the map folders, never a path.
bool isSafeMapName(const char *name);
// The real path of the named map's file, searched as the game searches
// for it; false (and no error box) when there is none. playersMap, when
// given, tells whether it is one of the player's own maps (not shipped).
bool findMapFile(const char *name, std::string *path, bool *playersMap = nullptr);
// While a text is given, the current map is read from it in place of its
// file (a replay's own map; the text must stay until the game has started);
// null: from the file again.
void readMapFromText(const std::string *text);
// What the map reader says of a map's text, without a box, a log line or
// music: empty when it takes it, else the fault in one line.
std::string mapTextFault(const std::string &text);
// Opens the current map's file into the reader, searching the shipped
// folders first; shows the error box when there is none. openedPath,
// when given, gets the real path of the file opened.
class LineReader;
bool openMapFile(LineReader &reader, std::string *openedPath = nullptr);
// Reads the current map into a fresh game and world: the header into the
// game, the blocks into the spawner table. Reports every fault itself;
// returns false when the map was refused.
struct World;
struct Game;
bool loadMap(World &world, Game &game);

// Where a map's declarations stand in its file, as 1-based line numbers,
// for the authors' tools; 0 for a line not reached.
enum class HeaderLine { Time, Lives, Damage, Accuracy, Speed, Homing, Level, Count };
enum class BlockLine {
    Name,
    Start,
    End,
    Rate,
    RateRandom,
    MinRate,
    Progress,
    Type,
    Value,
    Speed,
    SpeedRandom,
    Size,
    Health,
    Count
};
struct MapLines {
    std::string file;    // the file found for the current map's name
    int fault = 0;       // the line being read when the map was refused
    std::string message; // the refusal's message, as the box begins
    std::string hint;    // what the box adds about the line's tabs, or empty
    int endLine = 0;     // the closing "end"
    int header[(int)HeaderLine::Count] = {};
    int blocks[maxSpawners][(int)BlockLine::Count] = {};
    int &at(HeaderLine l) { return header[(int)l]; }
    int &at(int block, BlockLine l) { return blocks[block][(int)l]; }
};
// The same reading, noting the lines. With a file it reads that stream
// (taken over and closed) in place of searching for the current map's,
// and its box names the file as fileName.
bool loadMap(World &world, Game &game, MapLines &lines, FILE *file = nullptr, const char *fileName = "");

// Where a refused map went wrong, as its box and the checker name it:
// "maps/Stage3.txt:34"; the file alone without a line, nothing without a file.
std::string mapFaultPlace(const std::string &file, int line);
// For a declaration whose keyword stands with spaces where its tabs belong
// ("speed  1.3" read against "speed\t\t"), what to write instead:
// "Use two tabs after 'speed', not spaces."; empty for any other fault.
std::string tabsHint(const char *keyword, const char *read);

// ------------------------------------------------------------ game state

enum class SkillId { Damage, Accuracy, Speed, Homing };

// Open: every skill may rise to 5. Once one passes 3 the others stop at 3
// (OneSkillAbove3); once all stand at 3 or more with one at 5, common
// levels no longer open the shop (ShopClosed).
enum class SkillLimit : short { Open = 0, OneSkillAbove3 = 1, ShopClosed = 2 };

struct Skill {
    short level = 0;
    int exp = 0;
};

// Where the game's picture of a frame goes: the screen, the still behind
// an overlay (the shop, the tutorial's pages, a lost game), or the
// backdrop of the esc menu. Chosen during a frame, it holds until changed.
enum class PictureTarget { Screen, Still, EscMenuBackdrop };
SDL_Surface *pictureSurface(PictureTarget target);

// How a game ended, which the loop turns into the next screen: completed,
// lost, left for the main menu (the esc menu, the shop's main menu button,
// the tutorial's pages) or a confirmed quit. None while it runs.
enum class GameEnd : short { None, Won, Lost, Left, Quit };

// One game, from its start to the screens after it. startGame assigns a
// fresh value, so nothing of the previous game can leak into the next.
struct Game {
    bool leaveGame = false;      // the loop ends after this frame
    bool mapRefused = false;     // the map failed to load (its error box shown): no frame was played
    bool gameOver = false;       // lost
    bool gameWon = false;        // won, the closing fade done
    bool mapCompleted = false;   // the closing sequence runs
    short completionCounter = 0; // frames of the closing sequence
    int score = 0;
    Skill skills[4]; // indexed by SkillId
    short commonLevel = 0;
    int commonExp = 0;
    SkillLimit skillLimit = SkillLimit::Open;
    float shotsCounted = 0, hitsCounted = 0;
    short killSpeedCounter = 10000; // frames since the last kill, for the speed award
    int timeLeft = 0;               // frames; counts below 0 on survival maps
    bool isSurvival = false;
    short lives = 0;
    bool hasLives = false;
    bool isTutorial = false;
    short tutorialStep = 0;
    int frameNumber = -1;
    bool shopPending = false, escMenuPending = false;
    PictureTarget pictureTarget = PictureTarget::Screen;
    GameEnd end = GameEnd::None;                            // set as the game ends; the last one set stands
    short exitButtonHover = 0, previousExitButtonHover = 0; // the exit button, this and the previous frame
    Uint8 focus = 0;
    int groundBreakX = 0; // where an enemy broke through to lose the game
    bool escReleased = true, levelGained = false, levelSoundPlayed = false;
    bool isBossMap = false, debugAutoKill = false, noEnemiesAlive = false;
    short endConditions = 0;
    char openingMessage[32] = "";
    // The level text outlives the game that showed it: a new game keeps it.
    short levelText = 0;
    int levelTextCounter = 1000;

    Skill &skill(SkillId id) { return skills[(int)id]; }
    const Skill &skill(SkillId id) const { return skills[(int)id]; }
};

// The cannon, its aim and its sight; every game starts from a fresh one.
struct Cannon {
    int aimX = 0, aimY = 0, previousAimX = 0, previousAimY = 0;
    float aimAngle = 0, previousAimAngle = 0, aimDistance = 0;
    float aimSpread = 25.0f;
    bool critArmed = false;
    short critSightClock = 0;
    short sightSize = 1;
    float sightLeftEndX = 0, sightLeftEndY = 0, sightRightEndX = 0, sightRightEndY = 0;
    float reloadFrames = 60.0f, reloadInterval = 60.0f;
    short hitDamage = 1;
    float muzzleFlashTimer = 0;
    short muzzleFlashVariant = 0;
    float muzzleFlashAngle = 0;
    float shotOffsetDirection = 0, shotOffsetDistance = 0;
};

// Where the two sight lines from the cannon end.
struct SightLineEnds {
    float leftX, leftY, rightX, rightY;
};

// The world tables of one game, emptied at its start.
struct World {
    Spawner spawners[maxSpawners];
    Enemy enemies[maxEnemies];
    Bullet bullets[maxBullets];
    Splatter splatters[maxSplatters];
    Splatter emitters[maxEmitters];
    Particle particles[maxParticles];
    ExpPopup expPopups[maxExpPopups];
};

// What the rules made happen that the loop carries out: the sounds to
// start, in order, the music's fade and a frame budget the debug keys chose.
// The loop acts on it between the frame's steps and empties it.
struct GameEvents {
    std::vector<Mix_Chunk *> sounds;
    int musicFadeMs = 0;     // 0: none
    short frameBudgetMs = 0; // 0: unchanged
};

// Everything one match changes, from its start to the screens after it.
// The rules are handed it with the frame's GameInput and their RuleOptions
// and read no other input or setting; they paint what kills leave into the
// playfield picture and report the rest of what happened in events and
// game.end, which the loop and the modes turn into sounds and screens. The
// drawing reads it with a GameView and changes nothing.
struct Match {
    Game game;
    Cannon cannon;
    World world;
    Random random; // every random draw of the match, seeded by startGame
    GameEvents events;
};

// A sound for the loop to start once the rules of the step are done.
inline void startSound(Match &m, Mix_Chunk *sound)
{
    m.events.sounds.push_back(sound);
}

// What one game frame takes from outside, as the replay tape holds it: the
// pointer, the button, the taped keys, the window's focus and a quit
// confirmed by the end of the frame (the loop sets it after the frame's
// events and overlays); with the button as the frame before saw it.
struct GameInput : FrameInput {
    bool previousLeftButton = false;
    bool keyHeld(SDLKey key) const { return tapedKeyHeld(keys, key); }
};

// The settings the rules read: the player's, or those a replay was recorded with.
struct RuleOptions {
    bool mapDebugKeys = false; // Q to T choose the frame budget, Y and U the automatic kill
};

// What the game's drawing reads besides the match: the pointer and the
// player's drawing settings.
struct GameView {
    int pointerX = 0, pointerY = 0;
    bool particles = true; // splatters and sparks
    bool expGoals = false; // the goal marks on the experience bars
    bool sightLine = true, sightCircle = true;
    bool showFps = false;
    int fps = 0;
    bool mapDebug = false; // enemy names and the seconds played
    // How far past its step the picture stands, in steps (0 to 1): between
    // two steps each moving thing is carried forward by its motion, and the
    // aim and the sight stand at the pointer above. 0 is the step's own
    // picture, whatever the pointer (which then moves only the cursor).
    float ahead = 0;
};
// The view of the player's settings and the frame clock's figure, with the pointer where given.
GameView playerView(int pointerX, int pointerY);

// The match the program plays. The game loop owns it; the screens after a
// game and the overlays a frame opens read it from here.
Match &currentMatch();

// ------------------------------------------------ how a game is played

// What the player did in the shop: gave 1000 experience to a skill, or
// left the game (quit answered in the shop, or its main menu button).
enum class ShopResult : short { Damage = 1, Accuracy = 2, Speed = 3, Homing = 4, Quit = 5, MainMenu = 6 };
// What the tutorial's script asks of the game frame.
enum class TutorialRequest : short { None = 0, SpawnPracticeEnemy = 1, LeaveGame = 2 };

// What a game needs from the layers above it: the overlays its frame opens
// and the tutorial's script, a step of the frame after its picture is drawn,
// which draws its hints over it and holds the clocks while it explains (its
// practice enemies live in the first enemy slot). A missing hook is skipped;
// tests put stand-ins here.
struct GameHooks {
    ShopResult (*shop)(const Game &game) = nullptr;
    bool (*escMenu)() = nullptr; // true: to the main menu
    TutorialRequest (*tutorial)(Match &m) = nullptr;
    // The script's hints again, over a picture between two steps.
    void (*tutorialHints)(const Match &m) = nullptr;
};

// A game played from a replay instead of the player's input, and how it went.
struct ReplayPlayback {
    const Replay *replay = nullptr;
    // Watched in real time: the viewer's keys and the progress line.
    bool watching = false;
    // After the game:
    ReplayResult result;     // what the game reached this time
    int outOfSyncFrame = -1; // the first game frame that went otherwise, -1 none
    bool viewerLeft = false; // Esc or a closed window ended it early
};

// Given by whoever starts games: the program at start-up, tests and the
// simulator their own.
struct GameOptions {
    GameHooks hooks;
    // False: frames leave out the drawing and the flip (steps 18 and 19), so
    // the rules can run headless and be timed alone; the tutorial's script,
    // which belongs to the rules, runs all the same.
    bool drawn = true;
    // 0 or more: every game seeds its generator with this; negative: with
    // the calendar time.
    int seed = -1;
    // Every game recorded and saved into the player's replays folder when it
    // ends (saveReplay), or into replayFile when that is given.
    bool recordReplay = false;
    std::string replayFile;
    // Not null: the game is this replay's, played from its input.
    ReplayPlayback *playback = nullptr;
};

// ------------------------------------------------------------- the loop

// Plays one game on currentMap (screen code 100); returns where it left to.
Screen gameLoop(const GameOptions &options);
// Where the program goes after a game that ended so: the statistics, a game
// over screen, the main menu; a game left without an end of its own (the
// shop's quit) goes where it came from, the game's code.
Screen screenAfterGame(const Game &game);

// The start of a game up to its first frame, its generator seeded as
// GameOptions::seed says; false when the map failed.
bool startGame(Match &m, int seed);
bool startGameSeeded(Match &m, unsigned seed);

// ------------------------------------------------------------ replays

// A checksum of what the rules keep of the match (score, clocks, skills,
// lives, the generator, the cannon, the live enemies and bullets).
uint32_t matchChecksum(const Match &m);
// Where the match got to after the given number of game frames.
ReplayResult matchResult(const Match &m, int frames);
// A checkpoint is taken after every checkpointFrames game frames.
const int checkpointFrames = 40;

// A replay file played with the given options' hooks and drawing. The
// file and its map are checked first; the rules read the recorded debug
// keys' setting, and what a game takes over from before it (the map's name,
// the frame budget, the input, the quit flag unless the viewer quit) is put
// back afterwards.
struct ReplayRun {
    enum Verdict { InSync, OutOfSync, ViewerLeft, Unusable } verdict = Unusable;
    std::string reason; // Unusable: why; OutOfSync: "out of sync at frame N", after the version when another
    Replay replay;      // as read
    ReplayPlayback playback;
    double seconds = 0; // the game's wall time
};
ReplayRun playReplayFile(const char *path, const GameOptions &options, bool watching);
// Watched in the window: logs "Playing replay <path>", plays it and logs
// "Replay ended: " with the result and how it ended; a file that cannot be
// played gets the error box instead.
ReplayRun watchReplayFile(const char *path, const GameOptions &options);
// The two halves: the file read and its map checked (false: Unusable, with
// the reason), then the game played.
bool openReplayRun(const char *path, ReplayRun *run);
void playReplayRun(ReplayRun &run, const GameOptions &options, bool watching);
// Why a replay read from its file cannot play as recorded here, in a few
// words for a list: "map missing", "map changed", "map refused" (the one
// inside it), "names no map", "recorded with version X"; empty when it can.
std::string replayProblem(const Replay &r);

// The viewer's label, keys, time and score over a watched game's picture.
void drawReplayViewer(SDL_Surface *display, const ViewerShown &shown);

// Parts of gameLoop. What a recorded game takes over from before it, and
// the map it plays (currentMap); the seed is the start's.
ReplayHeader replayHeaderBeforeGame(const Match &m);
// Logs "Game ended: " and the result, then saves a recorded game into the
// replays folder, or into file when given.
void keepReplay(const Replay &replay, const std::string &file);
// The game of GameOptions::playback, from its start to its end.
Screen playBackGame(const GameOptions &options);

// A replay's game played frame by frame, with jumps to any game frame of
// the recording. A watched one keeps the game as it stood every
// keptGameSpacing game frames on the way (the spacing doubles whenever more
// than maxKeptGames would be kept), and besides them the last
// recentKeptGames it passed at that spacing; a jump goes back to the
// nearest kept at or before its frame, unless the game already stands
// between the two, and plays on from there unseen and unheard, its
// checkpoints compared.
const int keptGameSpacing = 10 * 40;
const int maxKeptGames = 32, recentKeptGames = 8;
class PlayedReplay
{
public:
    PlayedReplay(Match &m, ReplayPlayer &player, const GameOptions &options, bool keepGames);
    ~PlayedReplay();
    PlayedReplay(const PlayedReplay &) = delete;
    PlayedReplay &operator=(const PlayedReplay &) = delete;

    // The game's start from the replay's header (with what the recorded game
    // took over from before it, as it was then); false: its map was refused.
    // The map played is currentMap's name, the replay's.
    bool start();
    // One game frame, with its checkpoint.
    void frame();
    bool over() const { return m_.game.leaveGame; }
    int frames() const { return frames_; }
    // Lands on the game after that many game frames, held to 0 and to the
    // recorded game's length (there the game ends, as recorded); a drawn
    // game then shows its picture.
    void jumpTo(int gameFrame);

    int keptCount() const;
    int keptSpacing() const { return spacing_; }

private:
    struct Kept;
    void take(Kept &k) const;
    void keepIfDue();
    void restore(const Kept &k);
    void playUnseen(int gameFrame);
    void showLanding();

    Match &m_;
    ReplayPlayer &player_;
    const Replay &replay_;
    GameOptions options_, unseen_;
    bool keeping_;
    int frames_ = 0, spacing_ = keptGameSpacing;
    std::vector<Kept> kept_, recent_;
};
// One frame of the game, steps 1 to 25.
void runGameFrame(Match &m, const GameOptions &options);

// The radius of an enemy of the given size.
float enemyRadius(float size);

void emitLevelUpSparks(Match &m, short y);

// ------------------------------------------------ pictures between steps

// How far past its step the picture of the view stands: view.ahead (held
// to 1), or 0 where no step follows at once (the game is over or leaves, the
// shop or the esc menu opens over this picture).
float shownAhead(const Match &m, const GameView &view);
// Where each moving thing stands ahead steps past its step, carried by the
// motion the next step gives it; at 0 exactly where it is.
struct ShownPlace {
    float x, y;
};
ShownPlace enemyAhead(const Enemy &e, float ahead); // its velocity as the next step steers it, darts aside
ShownPlace bulletAhead(const Bullet &b, float ahead);
ShownPlace particleAhead(const Particle &p, float ahead);
ShownPlace splatterAhead(const Splatter &s, float ahead);
ShownPlace emitterAhead(const Splatter &e, float ahead);
float expPopupXAhead(const ExpPopup &e, float ahead);
// The aim a picture shows: at 0 the step's; past it the aim the next step
// takes at the view's pointer (its place, turn and sight lines from the
// step's spread) with the sight circle's size carried toward that step's.
struct ShownAim {
    int aimX, aimY;
    float aimAngle;
    SightLineEnds ends;
    short sightSize;
};
ShownAim shownAim(const Match &m, const GameView &view, float ahead);

// Frame step 18, in two parts around the tutorial's script: the playfield,
// what is on it, the panels and the pointer; then the white fades of the
// start and the end and the map debug clock, over all the frame drew. Both
// draw into target and change nothing of the match.
void drawGame(const Match &m, const GameView &view, SDL_Surface *target);
// What the side panels show: the figures, levels, clock, lives, the exit
// button's look and the map's name.
struct PanelKey {
    short levels[4];
    int experiences[4];
    short commonLevel, skillLimit, exitButtonHover, lives;
    int commonExp, score, timeLeft, flags, fps;
    char map[sizeof currentMap];
};
static_assert(sizeof(PanelKey) == 72, "no padding: keys are compared byte for byte");
// The side panels of the last picture drawn with them, and what they showed.
struct KeptPanels {
    SDL_Surface *strips = nullptr; // the picture's layout; only the two panels' strips hold pixels
    PanelKey key;
    bool valid = false;
    KeptPanels() = default;
    KeptPanels(const KeptPanels &) = delete;
    KeptPanels &operator=(const KeptPanels &) = delete;
    ~KeptPanels();
    void keep(SDL_Surface *picture, const PanelKey &shown);
};
// The same pixels, with the side panels copied from kept where what they
// show is unchanged since it was kept (and kept afresh where it changed):
// for the pictures between two steps, whose panels stand still.
void drawGame(const Match &m, const GameView &view, SDL_Surface *target, KeptPanels *kept);
// A whole picture of a step (before its pointer) and what it drew where.
struct KeptPicture {
    SDL_Surface *pixels = nullptr;
    std::vector<DrawnPicture> pictures; // what reached the field, in order
    std::vector<DrawnLine> lines;
    PanelKey panels;
    int frameNumber = 0, timeLeft = 0;
    uint32_t generator = 0;
    bool valid = false;
    KeptPicture() = default;
    KeptPicture(const KeptPicture &) = delete;
    KeptPicture &operator=(const KeptPicture &) = delete;
    ~KeptPicture();
};
// The same pixels as drawGame. A picture of the step kept picture holds
// (same frame, clocks, generator and panels) that stands past the step is
// the kept one with only the rectangles where the two drawings differ drawn
// again; any other is drawn whole and kept. Draw each step's own picture
// (ahead 0) through it first: the rules paint into the playfield only
// during a step.
void drawGameOverKept(const Match &m, const GameView &view, SDL_Surface *target, KeptPicture &kept);
// Where a gain figure at x is drawn: where it is, but never under the left panel.
float gainFigureX(float x);
// One live enemy as the field shows it in the frame numbered frameNumber,
// into the current drawing target (the readability tool draws it alone);
// the second at the given place instead of its own.
void drawLiveEnemy(const Enemy &enemy, int frameNumber);
void drawLiveEnemyAt(const Enemy &enemy, float x, float y, int frameNumber);
// What the field shows over its live enemies: flying splatter and bodies,
// shots, sparks, the cannon, the sight, gains and messages.
void drawAboveEnemies(const Match &m, const GameView &view);
void drawGameFades(const Match &m, const GameView &view, SDL_Surface *target);

// The lowest slot that is unused or spent, or -1 when the table is full.
template <class T, int N> int freeSlot(T (&table)[N])
{
    for (int i = 0; i < N; i++) {
        if (table[i].state == SlotState::Unused || table[i].state == SlotState::Spent) {
            return i;
        }
    }
    return -1;
}

// ------------------------------------------------------ the frame's steps

// The rules of one frame from its input, steps 2 to 17; the clocks (step 1)
// move before the input is taken.
void stepGame(Match &m, const GameInput &in, const RuleOptions &rules);

// Three steps take more than the match: 2, the debug keys, the exit button,
// Esc, P and the focus; 18, between the two parts of a tutorial game's
// picture, its script with its practice enemy and its end; 25, the quit
// and game-over exits.
void readGameInput(Match &m, const GameInput &in, const RuleOptions &rules);
void runTutorialHook(Match &m, const GameHooks &hooks);
void checkQuitAndLoss(Match &m, const GameInput &in);

void advanceClocks(Match &m);                        // 1: clocks; closing sequence counter
void fire(Match &m, const GameInput &in);            // 3: firing
void aim(Match &m, const GameInput &in);             // 4: aim, spread, critical latch, sight
void countDownTimers(Match &m);                      // 5: reload, speed counter, muzzle flash
void moveBullets(Match &m);                          // 6: bullet flight and critical trails
void emitAimSparks(Match &m);                        // 7: aim sparks
void moveParticles(Match &m);                        // 8: particles
void checkTimeAndBoss(Match &m);                     // 9a: time-out and boss test (sets endConditions)
void runSpawners(Match &m);                          // 9b: the spawners
void moveEnemies(Match &m);                          // 10a: enemy motion, the ground, lives
void checkCompletion(Match &m);                      // 10b: completion test
void moveSplatters(Match &m);                        // 11
void moveEmitters(Match &m);                         // 12
void moveExpPopups(Match &m);                        // 13
void checkBulletHits(Match &m);                      // 14: hits, kills, rewards, homing
void resolveCrowding(Match &m);                      // 15: crowding
void updateDerivedValues(Match &m);                  // 16: hitDamage and reloadInterval
void applyLevelGains(Match &m);                      // 17: level gains
void keepFrameValues(Match &m);                      // 20: the aim and the exit button, for the next frame
void visitShop(Match &m, const GameHooks &hooks);    // 22: the shop and its result
void playLevelUpSound(Match &m);                     // 23: the level-up sound
bool escMenuDue(const Game &game);                   // 24: asked for, and the game not lost
void visitEscMenu(Match &m, const GameHooks &hooks); // 24: the escape menu

// Parts of the steps that the picture between two steps shares with them.
// The aim of step 4 with the pointer at (pointerX, pointerY): its place, its
// spread and critical latch against c.previousAimAngle, the sight's ends and size.
void aimCannon(Cannon &c, short accuracyLevel, int pointerX, int pointerY);
// Where the sight lines from the cannon end for an aim and a spread.
SightLineEnds sightLineEnds(float aimAngle, float aimSpread);
// The sight circle's picture (1 to 109) for a spread at a distance.
short sightSizeFor(float aimSpread, float aimDistance);
// What step 10a does to an enemy's velocity before it moves, but for the
// wanderers' random darts; r is its radius.
void steerEnemy(Enemy &moving, float r);

// Parts of the steps, for tests.
void releaseEnemy(Match &m, int s);               // one enemy from spawner s
void hitEnemy(Match &m, int b, int enemyIndex);   // bullet b hits enemy enemyIndex
void rewardKill(Match &m, int b, int enemyIndex); // rewards of the kill of enemy enemyIndex by bullet b
void addScore(Match &m, int points);              // saturates at the largest int
void showExpPopup(Match &m, int slot, short count, float y);
void homeBullet(Match &m, int b, int target); // homing turn of bullet b toward enemy target
void addParticle(Match &m, ParticleKind kind, float x, float y, float speed, float damping, float direction);

// The most lives the right panel shows as hearts; beyond, one heart and
// the count.
inline constexpr short shownHearts = 4;

// What one purchase in the shop gives its skill.
inline constexpr int shopGift = 1000;
// The skill at level, with experience, rises at the level step: below 5,
// its goal reached, and not held at 3 by the skill limit.
bool skillLevelDue(const Game &game, short level, int experience);
// Buying the skill in the shop would raise its level.
bool shopGiftRaisesLevel(const Game &game, SkillId skill);

// Pieces of the frame's drawing that the shop and tests share.
// The bar fill index 0-129 of experience within a level's band: level level
// fills from thresholds[level - 1] (0 for level 0) to thresholds[level]; thresholdCount is the
// number of thresholds that lead somewhere.
short barFillIndex(int experience, short level, const int *thresholds, int thresholdCount);
// The clock of the right panel: minutes and seconds left, started seconds in full.
void splitTimeLeft(int frames, int *minutes, int *seconds);
// Index 0-45 into a set of 46 pre-rendered directions for an angle in radians.
short angleIndex(float angle);
