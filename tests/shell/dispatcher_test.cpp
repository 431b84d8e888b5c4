/*
 * Runs the dispatcher with a recorder in place of each screen and checks which screens it enters,
 * in what order and with which arguments. A test fills the queues of exit codes, calls
 * runDispatcher and compares the log with the expected sequence. Log, queues and quit flag are
 * globals shared by the recorders and the tests, so they have to be reset before each run. A run
 * ends when a screen without a code left raises the quit flag.
 */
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
namespace {
using HiscorePopupScreen = Screen (*)(bool);
std::vector<std::string> calls;
// Keyed by the logged name with its argument: "menu(0)" and "menu(1000)" have separate queues, and
// a misspelt key acts like an empty queue.
std::map<std::string, std::vector<short>> exits;
std::vector<GameOptions> gamesPlayed; // the options every game got

Screen leave(const std::string &name)
{
    calls.push_back(name);
    // Indexing creates an empty queue for a name no test mentioned, so an unscripted screen ends
    // the run instead of looping.
    auto &q = exits[name];
    if (q.empty()) {
        program.quitRequested = true;
        return Screen::MainMenuIntro;
    }
    Screen next = (Screen)q.front();
    q.erase(q.begin());
    return next;
}

// The argument goes into the name so that a sequence also shows how the menu was entered; the cast
// drops any fraction.
Screen recMenu(float a) { return leave("menu(" + std::to_string((int)a) + ")"); }
Screen recNewgame(float a) { return leave("newgame(" + std::to_string((int)a) + ")"); }
Screen recSettings() { return leave("settings"); }
Screen recCredits() { return leave("credits"); }
Screen recStages() { return leave("stages"); }
Screen recSurvival(HiscorePopupScreen) { return leave("survival"); }
Screen recCustom(HiscorePopupScreen) { return leave("custom"); }
Screen recGame(const GameOptions &options)
{
    // Stored by value, so the options can still be checked after the run.
    gamesPlayed.push_back(options);
    return leave("game");
}
Screen recGameover(bool s) { return leave(s ? "gameover(true)" : "gameover(false)"); }
Screen recStats(bool s) { return leave(s ? "stats(true)" : "stats(false)"); }
Screen recNewhiscore() { return leave("newhiscore"); }
Screen recHiscores(bool s) { return leave(s ? "hiscores(true)" : "hiscores(false)"); }
Screen recStageEnd() { return leave("stageend"); }

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        exits.clear();
        gamesPlayed.clear();
        program.quitRequested = false;
    }
    // The flag is still up after a run and would reach whatever test comes next in this process.
    void TearDown() override { program.quitRequested = false; }
    // Recorders in place of every screen, and the given games.
    static StartOptions recorded(GameOptions game = GameOptions())
    {
        // Filled by position: several recorders share a signature, so two swapped entries would
        // compile and log the wrong screen.
        return {{recMenu, recNewgame, recSettings, recCredits, recStages, recSurvival, recCustom, recGame, recGameover,
                 recStats, recNewhiscore, recHiscores, recStageEnd},
                game};
    }
};
} // namespace

TEST_F(Dispatcher, ScreenSequences)
{
    struct Case {
        const char *name;
        short start;
        std::map<std::string, std::vector<short>> exits;
        // Ends with the screen that finds its queue empty. In the won stage, "game" has only 106:
        // the first call uses it, 107 and 100 lead back, and the second "game" quits.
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
         {{"game", {101}}, {"gameover(true)", {102}}, {"stats(true)", {103}}, {"newhiscore", {104}},
          {"hiscores(true)", {0}}},
         {"game", "gameover(true)", "stats(true)", "newhiscore", "hiscores(true)", "menu(1000)"}},
        {"a won stage: stats then stage end; playing on starts the game next pass",
         100,
         {{"game", {106}}, {"stats(false)", {107}}, {"stageend", {100}}},
         {"game", "stats(false)", "stageend", "game"}},
        {"an unknown code shows the menu with its intro", 2, {}, {"menu(0)"}},
        {"a game that returns -1 goes to the menu with intro", 100, {{"game", {-1}}}, {"game", "menu(0)"}},
    };
    for (const Case &c : cases) {
        calls.clear();
        // Replaces the whole map, so codes a previous case left unused cannot leak in.
        exits = c.exits;
        program.quitRequested = false;
        runDispatcher(recorded(), (Screen)c.start);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(Dispatcher, QuitStopsAtTheNextPass)
{
    // The menu confirms quitting: nothing else runs.
    exits["menu(0)"] = {};
    runDispatcher(recorded());
    EXPECT_EQ(calls, std::vector<std::string>{"menu(0)"});
    EXPECT_TRUE(program.quitRequested);
}

// Only its address matters: recGame stores the options without calling the hook.
ShopResult shopOfTheTest(const Game &) { return ShopResult::Quit; }

TEST_F(Dispatcher, EveryGameIsPlayedWithTheOptionsItWasGiven)
{
    GameOptions game;
    game.seed = 42;
    game.drawn = false;
    game.hooks.shop = shopOfTheTest;
    StartOptions options = recorded(game);
    exits["game"] = {100}; // the next game at once, then quit
    runDispatcher(options, Screen::Game);
    // Stops here on a mismatch, since the loop below would pass without checking anything if no
    // game had been recorded.
    ASSERT_EQ(calls, (std::vector<std::string>{"game", "game"}));
    for (const GameOptions &o : gamesPlayed) {
        EXPECT_EQ(o.seed, 42);
        EXPECT_FALSE(o.drawn);
        EXPECT_EQ(o.hooks.shop, shopOfTheTest);
        // The test sets no such hook, so a value here would mean the options changed on the way.
        EXPECT_EQ(o.hooks.escMenu, nullptr);
    }
}
