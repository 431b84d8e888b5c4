// Replays: a game described by its map, its seed, the settings that change
// its rules and the input of every frame, as the frames sampled it. The
// input is taken and given back at the one place where frames sample it
// (readInput, the game frame's focus, the end-of-frame events), so a game
// played from a replay takes exactly the values the recorded one took.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ------------------------------------------------------------ what is kept

// The keys anything inside a game reads (the game frame with its debug
// keys, the shop, the esc menu, the tutorial's pages), one bit each.
const int tapedKeyCount = 10;
extern const SDLKey tapedKeys[tapedKeyCount];
// The taped keys held in an SDL key state (null: none), one bit each.
Uint16 tapedKeyBits(const Uint8 *keyState);
// Whether the key is held in such bits; a key that is not taped never is.
bool tapedKeyHeld(Uint16 keys, SDLKey key);

// The window's state while it has the mouse and the keyboard.
const Uint8 fullFocus = SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS;

// The formats this game reads; it writes the newest.
const int replayFormatVersion = 2;
const int replayOldestFormat = 1;

// What one frame of any screen inside a game took from outside.
struct FrameInput {
    int mouseX = 0, mouseY = 0;
    bool leftButton = false;
    Uint16 keys = 0;         // bit n: tapedKeys[n] held
    Uint8 focus = fullFocus; // the window's state where the game frame reads it
    bool quit = false;       // a quit confirmed by the end of the frame (closed window, termination signal)
    // What an overlay chose in this frame, up to two choices, the first in
    // the low four bits (packChoices); 0 none. Only a file of format 2 or
    // later holds them.
    Uint8 choices = 0;

    bool operator==(const FrameInput &o) const
    {
        return mouseX == o.mouseX && mouseY == o.mouseY && leftButton == o.leftButton && keys == o.keys &&
               focus == o.focus && quit == o.quit && choices == o.choices;
    }
    bool operator!=(const FrameInput &o) const { return !(*this == o); }
};

// How the game ended: completed, lost, or left by the player (the esc
// menu, the shop's main menu button, a closed window, the tutorial).
enum class ReplayOutcome : Uint8 { Won = 1, Lost = 2, Quit = 3 };
const char *outcomeName(ReplayOutcome outcome); // "won", "lost", "quit"

// Where a game got to, in the fields of the simulator's RESULT line.
struct ReplayResult {
    ReplayOutcome outcome = ReplayOutcome::Quit;
    int score = 0;
    int frames = 0; // game frames (40 a second), overlays not counted
    int lives = 0;
    int levels[5] = {0, 0, 0, 0, 0}; // damage, accuracy, speed, homing, common

    bool operator==(const ReplayResult &o) const;
    bool operator!=(const ReplayResult &o) const { return !(*this == o); }
};

// The RESULT line's fields: "map=M outcome=O score=S frames=F lives=L levels=a,b,c,d,e".
std::string resultFields(const char *map, const ReplayResult &r);

struct ReplayHeader {
    char gameVersion[16] = "";
    char map[20] = "";
    uint32_t mapCrc = 0, mapSize = 0; // of the map file's bytes
    uint32_t seed = 0;
    short mapDebugKeys = 0; // the one setting the rules read
    int64_t date = 0;       // seconds since 1970
    // What a game takes over from the screen before it.
    bool previousLeftButton = false;
    short levelText = 0;
    int levelTextCounter = 0;
    short frameBudgetMs = 25;
    // The map's own text when it is one of the player's maps (format 2 on),
    // so the replay plays where that map is missing; its CRC and size are
    // mapCrc and mapSize. Empty: the map is looked up by its name.
    std::string mapText;
};

// The state of the match every 40 game frames, to find where a replay
// stops playing the recorded game.
struct ReplayCheckpoint {
    int frame;
    uint32_t hash;
};

struct Replay {
    // The file's format: from 2 on the overlays' choices come from the tape,
    // in format 1 from the pointer and the keys as they were recorded.
    int version = replayFormatVersion;
    ReplayHeader header;
    std::string frames;      // the frames, packed (FramePacker)
    uint32_t frameCount = 0; // frames of every screen, overlays included
    std::vector<ReplayCheckpoint> checkpoints;
    ReplayResult result;
};

// ------------------------------------------------------------ the file
//
// "ORBREPLY", the format version (16 bits), the body's length and CRC-32,
// the compressed length (32 bits each, little-endian), then the body
// compressed with zlib. The frames in the body are run-length and delta
// coded, so a minute of play takes a few kilobytes. Format 2 adds the
// overlays' choices to the frames and the text of a player's map after
// the header; files of format 1 are read and played as they always were.
const size_t maxReplayBody = 16u << 20;               // bytes, unpacked
const uint32_t maxReplayFrames = 40u * 3600 * 24 * 7; // a week of frames at 40 a second, pauses included
const size_t maxReplayMapText = 1u << 20;             // bytes of a map carried inside; a larger one is not

// OutOfRange: well-formed, but a value no game writes (a frame budget of
// 30 seconds, a pointer off the screen); the game would play it, badly.
// MapMismatch: the map carried inside is not the one its CRC and size name.
enum class ReplayError {
    None,
    Unreadable,
    NotAReplay,
    Truncated,
    Corrupt,
    UnknownVersion,
    TooLarge,
    OutOfRange,
    MapMismatch
};

// What a game can write, so what a replay may hold. The pointer is where
// SDL keeps it: inside the 800 x 600 screen, or on its right and bottom
// edge (sdl12-compat holds it to the width and height themselves).
const int replayPointerWidth = 800, replayPointerHeight = 600;
const int replayShortestBudget = 2, replayLongestBudget = 200; // ms: the map debug keys' budgets
const short replayLastLevelText = 8;                           // the game's texts 1 to 8, 0 none
const int replayLastChoice = 4;                                // the shop's four skills; the others have fewer

// Two choices of one frame in one byte, and back (0: none).
Uint8 packChoices(int first, int second);
int choiceAt(Uint8 choices, int n); // n 0 or 1

// In replay.version's format; format 1 holds no map text and no choices.
std::string encodeReplay(const Replay &replay);
// Everything is checked before anything is taken: on an error out is left
// as it was. version receives the file's format version when it has one,
// detail what was out of range (for OutOfRange).
ReplayError decodeReplay(const char *data, size_t size, Replay *out, int *version = nullptr,
                         std::string *detail = nullptr);
// The reason for an error, in one line ("truncated", "unknown format version
// 7"); detail is the system's error (Unreadable) or the value (OutOfRange).
std::string replayErrorText(ReplayError error, int version, const char *detail = "");
// Reads and decodes a file (at most the largest replay there can be).
ReplayError readReplayFile(const char *path, Replay *out, std::string *reason);

// Packs frames: a frame like the one before is counted into a run, any
// other is written as what changed.
class FramePacker
{
public:
    void add(const FrameInput &frame);
    void finish(); // writes a pending run
    const std::string &bytes() const { return out_; }
    uint32_t count() const { return count_; }

private:
    std::string out_;
    FrameInput last_;
    uint32_t run_ = 0, count_ = 0;
};

class FrameUnpacker
{
public:
    // Format 1 has no choices: their mark is a fault there.
    FrameUnpacker(const std::string &packed, uint32_t count, int version = replayFormatVersion)
        : data_(packed), count_(count), version_(version)
    {
    }
    // The next frame; false at the end or at a fault (failed() then).
    bool next(FrameInput *frame);
    // The rest of a run taken at once, then the next frame: the frames in
    // between are the one before. False at the end or at a fault.
    bool nextChange(FrameInput *frame);
    // Takes every frame left, a run at a time; false at a fault.
    bool skipAll();
    bool failed() const { return failed_; }
    uint32_t taken() const { return taken_; }
    bool atEnd() const; // every frame taken and every byte used

    // Where it stands on its frames, to come back to.
    struct Place {
        size_t at = 0;
        uint32_t taken = 0, run = 0;
        FrameInput last;
        bool failed = false;
    };
    Place place() const { return {at_, taken_, run_, last_, failed_}; }
    void goTo(const Place &p)
    {
        at_ = p.at;
        taken_ = p.taken;
        run_ = p.run;
        last_ = p.last;
        failed_ = p.failed;
    }

private:
    const std::string &data_;
    size_t at_ = 0;
    uint32_t count_, taken_ = 0, run_ = 0;
    int version_;
    FrameInput last_;
    bool failed_ = false;
};

// ------------------------------------------------------------ the tape

class Platform;

// While a replay is recorded or played, the frame's input goes through its
// tape: readInput, the game frame's focus and handleEvents ask it.
class FrameTape
{
public:
    virtual ~FrameTape() = default;
    // After readInput took the platform's sample into input.
    virtual void sampled() = 0;
    virtual Uint8 focus(Uint8 platformFocus) = 0;
    // Playing: handleEvents is the tape's (true when the game is to quit).
    virtual bool playing() const { return false; }
    virtual bool events() { return false; }
    // Recording: what handleEvents decided.
    virtual void quitDecided(bool) {}
    // The overlays' choices. Recording: one made in this frame. Playing a
    // replay that holds them: they come from the tape, in place of the
    // clicks and keys that made them (choices() this frame's, packed).
    virtual void chose(int) {}
    virtual bool givesChoices() const { return false; }
    virtual Uint8 choices() const { return 0; }
    // The frame budget as paced (the viewer's speed).
    virtual int paceBudget(int budgetMs) { return budgetMs; }
    // A watched replay jumping: its frames are played without a picture, a
    // sound or a wait until it lands.
    virtual bool seeking() const { return false; }
    // Around the flip of the display.
    virtual void beforeFlip(SDL_Surface *) {}
    virtual void afterFlip(SDL_Surface *) {}
};
void setFrameTape(FrameTape *tape); // null: none
FrameTape *frameTape();
// The tape in use is seeking: screens leave their drawing out.
bool replaySeeking();

class ReplayRecorder : public FrameTape
{
public:
    void sampled() override;
    Uint8 focus(Uint8 platformFocus) override;
    void quitDecided(bool quit) override;
    void chose(int choice) override;
    void checkpoint(int frame, uint32_t hash);
    // The replay of everything recorded, ended with its result.
    Replay finish(const ReplayHeader &header, const ReplayResult &result);

private:
    FramePacker packer_;
    FrameInput current_;
    bool open_ = false;
    std::vector<ReplayCheckpoint> checkpoints_;
};

// Feeds a replay's frames to the game. Watching, the viewer's own keys
// pause it (Space), change its speed (1, 2, 4, 8), jump 10 seconds back and
// ahead (Left, Right) and leave it (Esc); a press on its progress line jumps
// to that point. Without the viewer's drawing a thin line along the bottom
// shows how far it has come.
// What the viewer shows over every picture of a watched game: drawn by
// whoever can draw text (the program gives it; without it only the thin
// line shows).
struct ViewerShown {
    int speed = 1;
    bool paused = false;
    bool keysShown = false; // its first seconds
    int totalFrames = 0;    // the recorded game's length, in game frames
    int playedFrames = 0;   // game frames played so far
};
using ViewerDrawing = void (*)(SDL_Surface *display, const ViewerShown &shown);
void setViewerDrawing(ViewerDrawing drawing);
// The progress line the viewer's drawing puts at the bottom of the screen;
// a press on it, or on the plate around it, jumps there.
const SDL_Rect viewerTrack = {380, 587, 260, 4};
const int viewerTrackTop = 578, viewerTrackBottom = 600; // rows a press on the line may take
// Without the viewer's drawing: the bottom rows of the display, whole width.
const int thinLineRows = 2, thinLinePressRows = 10;
// A jump by the arrow keys, in game frames.
const int viewerJumpFrames = 10 * 40;

// Where a played tape stands between two game frames, to come back to.
struct TapePlace {
    FrameUnpacker::Place frames;
    FrameInput current;
    size_t nextCheckpoint = 0;
    bool ranOut = false;
    int played = 0;
};

class ReplayPlayer : public FrameTape
{
public:
    ReplayPlayer(const Replay &replay, bool watching);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer &) = delete;
    ReplayPlayer &operator=(const ReplayPlayer &) = delete;

    void sampled() override;
    Uint8 focus(Uint8 platformFocus) override;
    bool playing() const override { return true; }
    bool givesChoices() const override { return replay_.version >= 2; }
    Uint8 choices() const override { return current_.choices; }
    bool events() override;
    int paceBudget(int budgetMs) override;
    void beforeFlip(SDL_Surface *display) override;
    void afterFlip(SDL_Surface *display) override;

    // Compares the game's checkpoint with the recorded one of that frame.
    void checkpoint(int frame, uint32_t hash);
    int outOfSyncFrame() const { return outOfSyncFrame_; } // the first that differed, -1 none
    bool ranOut() const { return ranOut_; }                // the game wanted more frames than recorded
    bool framesLeft() const { return frames_.taken() < replay_.frameCount; }
    bool viewerLeft() const { return left_; } // Esc
    bool viewerQuit() const { return quit_; } // a closed window answered Yes, a termination signal
    int speed() const { return speed_; }
    bool paused() const { return paused_; }

    // Jumps. The game tells how many game frames it played after each one;
    // a jump the viewer asked for is the game frame to land on (-1 none),
    // held to the recorded game's length. While jumping (asked, or made by
    // the game itself) the frames go unseen and unheard: the platform's
    // sounds, music starts and pictures are left out, nothing waits.
    void played(int gameFrames) { played_ = gameFrames; }
    int playedFrames() const { return played_; }
    int jumpAsked() const { return jumpAsked_; }
    void jumping(bool on);
    bool seeking() const override { return jumping_; }
    TapePlace place() const;
    void goTo(const TapePlace &p);

private:
    void viewerKeys(const Uint8 *keys);
    void viewerPointer(int x, int y, bool button, const SDL_Surface *display);
    void askJump(int gameFrame);
    void askQuit(int requests);
    void pause();
    void drawProgress(SDL_Surface *display);

    const Replay &replay_;
    FrameUnpacker frames_;
    FrameInput current_;
    Uint8 keys_[SDLK_LAST] = {};
    size_t nextCheckpoint_ = 0;
    int outOfSyncFrame_ = -1;
    bool ranOut_ = false;

    bool watching_;
    int speed_ = 1, paceCarry_ = 0;
    bool paused_ = false, left_ = false, quit_ = false;
    bool held_[8] = {};      // the viewer's keys in the last sample
    bool buttonHeld_ = true; // a press held into the viewer is not one on its line
    int played_ = 0, jumpAsked_ = -1;
    bool jumping_ = false;
    Platform *unquiet_ = nullptr; // the platform put back when a jump lands
    std::unique_ptr<Platform> quiet_;
    std::vector<Uint8> underLine_;
    bool lineDrawn_ = false;
    Uint32 startTicks_ = 0; // when watching began, for how long its keys show
    bool started_ = false;
    std::vector<Uint8> underViewer_;
    bool viewerDrawn_ = false;
};

// ------------------------------------------------------------ the folder

// Saves the replay into replays/ of the player's folder, named by its date
// and map, logs "Replay saved: <path>" (or why it was not) and removes the
// oldest by the files' time so that the newest keptReplays stay, the one
// just saved always among them. Returns the game path
// ("replays/NAME.replay"), empty when it was not saved.
const int keptReplays = 50;
std::string saveReplay(const Replay &replay);
// The replay saved last by this program, and the game it holds.
struct SavedReplay {
    std::string path; // game path, empty: none yet
    std::string map;
    int score = 0;
};
const SavedReplay &lastSavedReplay();
// CRC-32 of a file's bytes; false when it cannot be read.
bool fileCrc(const char *path, uint32_t *crc, uint32_t *size);
