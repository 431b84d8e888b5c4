/*
 * Checks the order in which the dispatcher runs screens, which options and map reach a game, and
 * how a map on the command line or a refused map changes the path. Screens are replaced by
 * recorders that write their name and argument to calls and take their exit code from exits, so a
 * test fills exits, runs the dispatcher and compares calls with the expected sequence. A recorder
 * that finds no exit left ends the run. These records are globals, so the fixture clears them
 * before each test and loops over several runs reset what they compare.
 */
#include "game_harness.h"
#include "harness.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Each recorded screen logs its call and leaves with the next code from a
// per-screen queue; when the queue is empty it quits.
namespace
{
using HiscorePopupScreen = Screen (*)(bool);
std::vector<std::string> calls;
// Keyed by the logged name with its argument, so "menu(0)" and "menu(1000)" have separate queues.
std::map<std::string, std::vector<short>> exits;
std::vector<GameOptions> gamesPlayed; // the options every game got
std::vector<std::string> mapsPlayed;  // the map of every game

// Looking up a name without a queue creates an empty one, which counts as no exit left. With {3}
// queued for "menu(0)", the first call returns 3 and a second sets quitRequested; the
// MainMenuIntro returned then is only a filler.
Screen leave(const std::string &name)
{
    calls.push_back(name);
    auto &queue = exits[name];
    if (queue.empty()) {
        program.quitRequested = true;
        return Screen::MainMenuIntro;
    }
    Screen next = (Screen)queue.front();
    queue.erase(queue.begin());
    return next;
}

Screen recMenu(float start)
{
    return leave("menu(" + std::to_string((int)start) + ")");
}
Screen recNewgame(float start)
{
    return leave("newgame(" + std::to_string((int)start) + ")");
}
Screen recSettings()
{
    return leave("settings");
}
Screen recCredits()
{
    return leave("credits");
}
Screen recStages()
{
    return leave("stages");
}
Screen recSurvival(HiscorePopupScreen)
{
    return leave("survival");
}
Screen recCustom(HiscorePopupScreen)
{
    return leave("custom");
}
// Records the options and currentMap at the moment the game is entered, so a later change of map
// does not alter the record.
Screen recGame(const GameOptions &options)
{
    gamesPlayed.push_back(options);
    mapsPlayed.push_back(currentMap);
    return leave("game");
}
Screen recGameover(bool survival)
{
    return leave(survival ? "gameover(true)" : "gameover(false)");
}
Screen recStats(bool survival)
{
    return leave(survival ? "stats(true)" : "stats(false)");
}
Screen recNewhiscore()
{
    return leave("newhiscore");
}
Screen recHiscores(bool survival)
{
    return leave(survival ? "hiscores(true)" : "hiscores(false)");
}
Screen recStageEnd()
{
    return leave("stageend");
}
Screen recReplays()
{
    return leave("replays");
}

class Dispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        exits.clear();
        gamesPlayed.clear();
        mapsPlayed.clear();
        program.quitRequested = false;
    }
    // A run leaves quitRequested set, and program is shared with the tests that follow.
    void TearDown() override { program.quitRequested = false; }
    // Recorders in place of every screen, and the given games.
    static StartOptions recorded(GameOptions game = GameOptions())
    {
        StartOptions options;
        ScreenTable &screens = options.screens;
        screens.menu = recMenu;
        screens.newGame = recNewgame;
        screens.settingsScreen = recSettings;
        screens.credits = recCredits;
        screens.stageSelect = recStages;
        screens.survival = recSurvival;
        screens.customMap = recCustom;
        screens.gameLoop = recGame;
        screens.gameOverScreen = recGameover;
        screens.stats = recStats;
        screens.newHiscore = recNewhiscore;
        screens.showHiscores = recHiscores;
        screens.stageEnd = recStageEnd;
        screens.replays = recReplays;
        options.game = game;
        return options;
    }
};
} // namespace

// A table that lacks a screen runs none of them and names the one it lacks.
TEST_F(Dispatcher, ATableWithoutAScreenRunsNone)
{
    // The name must match the member its lambda sets to null, as it is compared with both the
    // result of missingScreen and the text of the box.
    struct Case {
        const char *name;
        void (*leaveOut)(ScreenTable &);
    } cases[] = {
        {"menu", [](ScreenTable &table) { table.menu = nullptr; }},
        {"newGame", [](ScreenTable &table) { table.newGame = nullptr; }},
        {"settingsScreen", [](ScreenTable &table) { table.settingsScreen = nullptr; }},
        {"credits", [](ScreenTable &table) { table.credits = nullptr; }},
        {"stageSelect", [](ScreenTable &table) { table.stageSelect = nullptr; }},
        {"survival", [](ScreenTable &table) { table.survival = nullptr; }},
        {"customMap", [](ScreenTable &table) { table.customMap = nullptr; }},
        {"gameLoop", [](ScreenTable &table) { table.gameLoop = nullptr; }},
        {"gameOverScreen", [](ScreenTable &table) { table.gameOverScreen = nullptr; }},
        {"stats", [](ScreenTable &table) { table.stats = nullptr; }},
        {"newHiscore", [](ScreenTable &table) { table.newHiscore = nullptr; }},
        {"showHiscores", [](ScreenTable &table) { table.showHiscores = nullptr; }},
        {"stageEnd", [](ScreenTable &table) { table.stageEnd = nullptr; }},
        {"replays", [](ScreenTable &table) { table.replays = nullptr; }},
    };
    // Complete tables must give null, or the results below would prove nothing about the one
    // screen left out.
    EXPECT_EQ(missingScreen(recorded().screens), nullptr);
    EXPECT_EQ(missingScreen(defaultStartOptions().screens), nullptr);
    FakePlatformScope scope;
    FakePlatform &fake = scope.fake;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        fake.boxes.clear();
        StartOptions options = recorded();
        c.leaveOut(options.screens);
        ASSERT_NE(missingScreen(options.screens), nullptr);
        EXPECT_STREQ(missingScreen(options.screens), c.name);
        // The start screen comes back unchanged, and the empty calls shows that even the screens
        // still present were not run.
        EXPECT_EQ(runDispatcher(options, Screen::Game), Screen::Game);
        EXPECT_TRUE(calls.empty());
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "No screen '" + std::string(c.name) + "' to run");
    }
}

TEST_F(Dispatcher, ScreenSequences)
{
    // A case stops at the first screen with no exit left, so the last name in expected is the one
    // that quits. In the mode screen case menu(0) gives 1, newgame(0) gives 10 and stages gives 1;
    // that last 1 is met by a new pass, hence newgame(100), which has no queue.
    struct Case {
        const char *name;
        short start;
        std::map<std::string, std::vector<short>> exits;
        std::vector<std::string> expected;
    } cases[] = {
        {"after the splash the menu plays its intro", -1, {}, {"menu(0)"}},
        {"settings in the same pass, then the menu without intro",
         -1,
         {{"menu(0)", {3}}, {"settings", {0}}},
         {"menu(0)", "settings", "menu(1000)"}},
        {"new game from the menu is entered with 0 in the same pass",
         -1,
         {{"menu(0)", {1}}, {"newgame(0)", {0}}},
         {"menu(0)", "newgame(0)", "menu(1000)"}},
        {"a mode screen going back gives the new-game menu 100",
         -1,
         {{"menu(0)", {1}}, {"newgame(0)", {10}}, {"stages", {1}}},
         {"menu(0)", "newgame(0)", "stages", "newgame(100)"}},
        {"a lost survival game runs to the chosen hiscore screen in one pass",
         100,
         {{"game", {101}},
          {"gameover(true)", {102}},
          {"stats(true)", {103}},
          {"newhiscore", {104}},
          {"hiscores(true)", {0}}},
         {"game", "gameover(true)", "stats(true)", "newhiscore", "hiscores(true)", "menu(1000)"}},
        {"a won stage: stats then stage end; playing on starts the game next pass",
         100,
         {{"game", {106}}, {"stats(false)", {107}}, {"stageend", {100}}},
         {"game", "stats(false)", "stageend", "game"}},
        {"the replays in the same pass, then the menu without intro",
         -1,
         {{"menu(0)", {6}}, {"replays", {0}}},
         {"menu(0)", "replays", "menu(1000)"}},
        {"an unknown code shows the menu with its intro", 2, {}, {"menu(0)"}},
        {"a game that returns -1 goes to the menu with intro", 100, {{"game", {-1}}}, {"game", "menu(0)"}},
    };
    for (const Case &c : cases) {
        // All three are reset for each case: leave consumes the queues, so exits gets a fresh
        // copy, and the run before left quitRequested true.
        calls.clear();
        exits = c.exits;
        program.quitRequested = false;
        runDispatcher(recorded(), (Screen)c.start);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

// No start screen is given, and the default leads to menu(0). Its empty queue stands for the
// confirmed quit.
TEST_F(Dispatcher, QuitStopsAtTheNextPass)
{
    // The menu confirms quitting: nothing else runs.
    exits["menu(0)"] = {};
    runDispatcher(recorded());
    EXPECT_EQ(calls, std::vector<std::string>{"menu(0)"});
    EXPECT_TRUE(program.quitRequested);
}

// Serves only as a recognisable address: the recorder does not play the game, so this is compared
// but not called.
static ShopResult shopOfTheTest(const Game &)
{
    return ShopResult::Quit;
}

// The second game must get the same options as the first, including the escMenu hook, which was
// not set here and has to stay null.
TEST_F(Dispatcher, EveryGameIsPlayedWithTheOptionsItWasGiven)
{
    GameOptions game;
    game.seed = 42;
    game.drawn = false;
    game.hooks.shop = shopOfTheTest;
    StartOptions options = recorded(game);
    exits["game"] = {100}; // the next game at once, then quit
    runDispatcher(options, Screen::Game);
    // Asserted before the loop, which would check nothing if no game had been recorded.
    ASSERT_EQ(calls, (std::vector<std::string>{"game", "game"}));
    for (const GameOptions &played : gamesPlayed) {
        EXPECT_EQ(played.seed, 42);
        EXPECT_FALSE(played.drawn);
        EXPECT_EQ(played.hooks.shop, shopOfTheTest);
        EXPECT_EQ(played.hooks.escMenu, nullptr);
    }
}

TEST(StartMap, TheCommandLineNamesTheMap)
{
    // A later --map replaces an earlier one, other options are passed over, and an absent or empty
    // name is refused with the map left empty.
    struct Case {
        std::vector<const char *> args;
        bool ok;
        const char *map;
    } cases[] = {
        {{}, true, ""},
        {{"--map", "Stage3"}, true, "Stage3"},
        {{"--map=My Map"}, true, "My Map"},
        {{"--scale", "2", "--map", "Survival1", "--full"}, true, "Survival1"},
        {{"--map", "A", "--map", "B"}, true, "B"},
        {{"--map"}, false, ""},
        {{"--map", ""}, false, ""},
        {{"--map="}, false, ""},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv = {const_cast<char *>("orbitane")};
        std::string shown;
        for (const char *a : c.args) {
            argv.push_back(const_cast<char *>(a));
            shown += std::string(" ") + a;
        }
        SCOPED_TRACE(shown);
        std::string map, error;
        EXPECT_EQ(readStartMap((int)argv.size(), argv.data(), &map, &error), c.ok);
        EXPECT_EQ(map, c.map);
        // An error text must be present exactly when the reading fails.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

// Straight into the map's game, no menu before it; the screens after it as
// after any game, and then the main menu.
TEST_F(Dispatcher, AMapOnTheCommandLineStartsInItsGame)
{
    // In the first case the codes 105, 106 and 107 lead through gameover(false), stats(false) and
    // stageend, whose -1 then gives menu(0). The survival case ends with 0 instead and so gets
    // menu(1000).
    struct Case {
        const char *name;
        std::map<std::string, std::vector<short>> exits;
        std::vector<std::string> expected;
    } cases[] = {
        {"a lost stage",
         {{"game", {105}}, {"gameover(false)", {106}}, {"stats(false)", {107}}, {"stageend", {-1}}},
         {"game", "gameover(false)", "stats(false)", "stageend", "menu(0)"}},
        {"a lost survival game",
         {{"game", {101}}, {"gameover(true)", {102}}, {"stats(true)", {104}}, {"hiscores(true)", {0}}},
         {"game", "gameover(true)", "stats(true)", "hiscores(true)", "menu(1000)"}},
        {"left through the esc menu", {{"game", {-1}}}, {"game", "menu(0)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        mapsPlayed.clear();
        exits = c.exits;
        program.quitRequested = false;
        // Overwrites the map of the case before, so that the Survival2 recorded below can only
        // have come from runScreens.
        setCurrentMap("");
        runScreens(recorded(), "Survival2");
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(mapsPlayed, std::vector<std::string>{"Survival2"});
    }
}

// The real game on a map it cannot play: its one box, then the main menu
// with its intro, not the same game again.
TEST_F(Dispatcher, AMapThatFailsShowsItsBoxAndTheMainMenuFollows)
{
    // Size 9 lies outside the 1 to 5 that the expected message allows, and spawners[0] is counted
    // there as enemy 1.
    GameHarness h;
    MapText broken;
    broken.spawners[0].size = "9";
    h.writeMap("Broken", broken.str());
    for (const char *map : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(map);
        calls.clear();
        h.fake.boxes.clear();
        program.quitRequested = false;
        // Starts from the harness's options and puts the real gameLoop back in. That one does not
        // write to calls, so only the menu after it appears there.
        StartOptions options = recorded(h.options);
        options.screens.gameLoop = gameLoop;
        runScreens(options, map);
        EXPECT_EQ(calls, std::vector<std::string>{"menu(0)"});
        ASSERT_EQ(h.fake.boxes.size(), 1u);
        EXPECT_EQ(h.fake.boxes[0].text, std::string(map) == "Nowhere"
                                            ? "Couldn't find map file 'Nowhere.txt'"
                                            : "Error while loading map.\nAt enemy 1: value for 'size' must be an "
                                              "integer from 1 to 5.\nmaps/Broken.txt:21");
        EXPECT_EQ(h.fake.frameNo, -1) << "a frame was played";
    }
}

namespace
{
// A game whose map is refused at its start whenever its exit is -1 and
// refusals are still left; otherwise as recGame.
int refusalsLeft = 0;
Screen recRefusingGame(const GameOptions &options)
{
    Screen next = recGame(options);
    // leave also returns MainMenuIntro when the queue is empty, so quitRequested tells a queued -1
    // from the end of the run, which must not use up a refusal.
    if (next == Screen::MainMenuIntro && refusalsLeft > 0 && !program.quitRequested) {
        refusalsLeft--;
        // The exit code is the same as for the esc menu; this flag is what sets a refusal apart.
        currentMatch().game.mapRefused = true;
    }
    return next;
}
} // namespace

// A custom map that the browser passed but the game refused brings the
// browser back (its box was shown); any other refusal, and any other way
// out of a game, leads to the main menu as before.
TEST_F(Dispatcher, ARefusedCustomMapReturnsToTheBrowser)
{
    // In the second case game leaves with -1, -1 and 105 while the refusals go from 2 to 0: the
    // first two bring custom back, the third goes on to gameover(false). The esc menu case has the
    // same -1 but no refusal, and the stage and survival cases have a refusal but did not come
    // from the browser, so these lead to menu(0).
    struct Case {
        const char *name;
        int refusals;
        std::map<std::string, std::vector<short>> exits;
        std::vector<std::string> expected;
    } cases[] = {
        {"refused, then back to the new-game menu",
         1,
         {{"newgame(100)", {12}}, {"custom", {100, 1}}, {"game", {-1}}},
         {"newgame(100)", "custom", "game", "custom", "newgame(100)"}},
        {"refused twice, then another map played and lost",
         2,
         {{"newgame(100)", {12}},
          {"custom", {100, 100, 100}},
          {"game", {-1, -1, 105}},
          {"gameover(false)", {106}},
          {"stats(false)", {0}}},
         {"newgame(100)", "custom", "game", "custom", "game", "custom", "game", "gameover(false)", "stats(false)",
          "menu(1000)"}},
        {"a custom game left through the esc menu",
         0,
         {{"newgame(100)", {12}}, {"custom", {100}}, {"game", {-1}}},
         {"newgame(100)", "custom", "game", "menu(0)"}},
        {"a refused stage map still leads to the main menu",
         1,
         {{"newgame(100)", {10}}, {"stages", {100}}, {"game", {-1}}},
         {"newgame(100)", "stages", "game", "menu(0)"}},
        {"a refused survival map too",
         1,
         {{"newgame(100)", {11}}, {"survival", {100}}, {"game", {-1}}},
         {"newgame(100)", "survival", "game", "menu(0)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        exits = c.exits;
        refusalsLeft = c.refusals;
        program.quitRequested = false;
        StartOptions options = recorded();
        options.screens.gameLoop = recRefusingGame;
        runDispatcher(options, Screen::NewGameMenu); // back from a mode screen
        EXPECT_EQ(calls, c.expected);
        // Shows that every planned refusal took place, so a case cannot pass on a plain -1.
        EXPECT_EQ(refusalsLeft, 0);
    }
    // SetUp does not reset the match, so a fresh Game clears the mapRefused flag set above before
    // other tests run.
    currentMatch().game = Game();
}
