// A headless game for tests and benchmarks: a sandbox game folder, a fake
// platform with scripted input, SDL on its dummy drivers, and the real game
// loop run frame by frame without waiting.
//
//   GameHarness h;
//   h.writeMap("Test", text);        // maps/Test.txt in the sandbox
//   h.start("Test", 7);              // setCurrentMap + startGame() seeded with 7
//   h.mouse(400, 200, true);         // hold the button at (400, 200)
//   h.frames(100);                   // 100 calls of runGameFrame() with h.options
//   ... inspect enemies[], bullets[], score, h.fake.sounds ...
//
// Or h.play("Test", 7) for one whole gameLoop(); give it a script that
// ends the game (a quit request, Escape with an esc menu that leaves, ...).
// Tests that run games through the dispatcher hand it h.options.
#pragma once

#include "harness.h"

#include "game.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameHarness
{
public:
    // withCatalogue: load every image and sound (slow; for drawing tests).
    // Without it each missing sound gets a distinct stand-in so that tests
    // can tell the sounds apart, and the playfield picture is made if the
    // asset build has not made it. draw: run frame steps 18 and 19.
    // realOverlays: the real shop and esc menu; otherwise the frame calls
    // stand-ins that answer shopResult and escResult and count the visits.
    explicit GameHarness(bool withCatalogue = false, bool draw = false, bool realOverlays = false);
    ~GameHarness();

    GameSandbox sandbox;
    FakePlatformScope scope;
    FakePlatform &fake;
    // The options of the harness's games: the program's hooks or the
    // stand-ins, drawn or not, and the seed of the last start or play.
    GameOptions options;

    // Writes maps/<name>.txt (folder: "maps", "maps/Stages", ...).
    void writeMap(const std::string &name, const std::string &text, const std::string &folder = "maps");

    // Chooses the map, sets the seed of the options and runs the start of
    // a game with it. The script's frame numbers then equal frameNumber.
    bool start(const std::string &name, int seed = 1);
    // Up to n frames; stops after a frame that set leaveGame. Frames run.
    int frames(int n);
    // Frames until the predicate holds after a frame (or limit); frames run.
    int framesUntil(const std::function<bool()> &done, int limit);
    // One whole game through gameLoop().
    Screen play(const std::string &name, int seed = 1); // where the game left to

    // The same input in every following frame (the script may change it).
    void mouse(int x, int y, bool left);
    void script(std::function<void(int frame, InputFrame &in)> s) { fake.script = std::move(s); }

    std::vector<std::string> boxTexts() const { return fake.boxTexts(); }

    // The match the game loop plays and the frames change.
    Match &match() { return currentMatch(); }

    // The stand-in overlays (shared: the frame calls plain functions).
    static short shopResult; // 1-4 a skill, 5 quit, 6 main menu
    static bool escResult;   // true: main menu
    static int shopVisits, escVisits;

private:
    std::vector<std::pair<void **, void *>> standIns_;
};

// A canonical map text: header values and one or more blocks.
struct MapSpawner {
    std::string name = "Basic enemies";
    std::string start = "0", end = "-1", rate = "2.5", rateRandom = "50", minRate = "0.5", progress = "0.001";
    std::string type = "0", value = "1", speed = "1.2", speedRandom = "20", size = "2", health = "2";
};
struct MapText {
    std::string time = "120", lives = "3", damage = "0", accuracy = "0", speed = "0", homing = "0", level = "0";
    std::vector<MapSpawner> spawners{MapSpawner()};
    std::string separator = "\n"; // the line between blocks
    std::string ending = "end\n";
    std::string str() const;
};

// The live enemy nearest the ground, the one a player shoots first; null
// when none lives.
const Enemy *lowestLiveEnemy(const Match &m);

// Survival on single-hit enemies with four lives: a player who shoots the
// lowest one reaches a common level, and so the shop, within a minute.
MapText frailSurvivalMap();

// Everything a frame changes: the world tables and the game's counters.
// Benchmarks put it back before every timed frame so each does the same work.
class WorldSnapshot
{
public:
    WorldSnapshot(); // takes the world as it is now
    void restore() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};
