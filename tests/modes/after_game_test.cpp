// Whole games lost through the real screens and the dispatcher: what a
// player sees after the last frame, and what is left on disk.
#include "game_harness.h"

#include "game.h"
#include "modes.h"
#include "screens.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Each screen is the real one, entered through the dispatcher; the wrapper
// notes which screen runs and from which frame, so that the input script
// can act on the screen in front of it. The main menu ends the run.
FakePlatform *fakeInUse = nullptr;
std::vector<std::string> calls;
std::string phase;
int phaseStart = 0;

void enter(const std::string &name)
{
    calls.push_back(name);
    phase = name;
    phaseStart = fakeInUse->frameNo + 1;
}

Screen onMenu(float)
{
    enter("menu");
    program.quitRequested = true;
    return Screen::MainMenuIntro;
}
Screen onGame(const GameOptions &options)
{
    enter("game");
    return gameLoop(options);
}
Screen onGameOver(bool survival)
{
    enter(survival ? "gameover(true)" : "gameover(false)");
    return gameOverScreen(survival);
}
Screen onStats(bool survival)
{
    enter(survival ? "stats(true)" : "stats(false)");
    return stats(survival);
}
Screen onNewHiscore()
{
    enter("newhiscore");
    return newHiscore();
}
Screen onHiscores(bool survival)
{
    enter(survival ? "hiscores(true)" : "hiscores(false)");
    return showHiscores(survival);
}
Screen onStageEnd()
{
    enter("stageend");
    return Screen::MainMenuIntro;
}
Screen unused()
{
    enter("unexpected");
    program.quitRequested = true;
    return Screen::MainMenuIntro;
}
Screen onCustomMaps(Screen (*popup)(bool))
{
    enter("custom");
    return customMap(popup);
}
// The first visit opens the custom map browser, the next one ends the run.
Screen onNewGame(float)
{
    enter("newgame");
    if (calls.size() == 1) {
        return Screen::CustomMaps;
    }
    program.quitRequested = true;
    return Screen::MainMenuIntro;
}
Screen unusedFloat(float)
{
    return unused();
}
Screen unusedMapScreen(Screen (*)(bool))
{
    return unused();
}

// The screens after a game as the program has them, the main menu ending
// the run; any other screen is unexpected.
ScreenTable afterGameScreens()
{
    ScreenTable screens;
    screens.menu = onMenu;
    screens.newGame = unusedFloat;
    screens.settingsScreen = unused;
    screens.credits = unused;
    screens.stageSelect = unused;
    screens.survival = unusedMapScreen;
    screens.customMap = unusedMapScreen;
    screens.gameLoop = onGame;
    screens.gameOverScreen = onGameOver;
    screens.stats = onStats;
    screens.newHiscore = onNewHiscore;
    screens.showHiscores = onHiscores;
    screens.stageEnd = onStageEnd;
    screens.replays = unused;
    return screens;
}

// Aims at the lowest enemy and holds the button.
void aimAtLowest(InputFrame &in)
{
    Match &match = currentMatch();
    int best = -1;
    for (int i = 0; i < maxEnemies && match.world.enemies[i].state != SlotState::Unused; i++) {
        const Enemy &enemy = match.world.enemies[i];
        if (enemy.state == SlotState::Live && enemy.y > 0 && (best < 0 || enemy.y > match.world.enemies[best].y)) {
            best = i;
        }
    }
    in.left = best >= 0;
    if (best >= 0) {
        in.x = (int)match.world.enemies[best].x;
        in.y = (int)match.world.enemies[best].y + 20;
    }
}

// Big slow enemies worth much from the start; fast ones from second 6 that
// end the game at the first one through.
std::string losingMap()
{
    MapText map;
    map.time = "0";
    map.lives = "0";
    map.spawners[0].rate = "0.7";
    map.spawners[0].value = "200";
    map.spawners[0].speed = "0.8";
    map.spawners[0].size = "4";
    map.spawners[0].health = "1";
    MapSpawner fast;
    fast.start = "6";
    fast.rate = "0.5";
    fast.speed = "25";
    map.spawners.push_back(fast);
    return map.str();
}

class AfterGame : public ::testing::Test
{
protected:
    GameHarness h{true, true, true};

    void SetUp() override
    {
        fakeInUse = &h.fake;
        calls.clear();
        h.options.seed = 4;
    }
    void TearDown() override { setCurrentMap(""); }

    // The input of every frame, by the screen in front of the player.
    void play(const std::function<void(const std::string &, int, InputFrame &)> &rest)
    {
        h.script([rest](int f, InputFrame &in) {
            in = InputFrame();
            if (phase == "game") {
                aimAtLowest(in);
            } else {
                rest(phase, f - phaseStart, in);
            }
            if (f > 20000) {
                in.quitRequests = 1; // lost its way
            }
        });
        program.quitRequested = false;
        StartOptions options;
        options.screens = afterGameScreens();
        options.game = h.options;
        runDispatcher(options, Screen::Game);
    }
};

TEST_F(AfterGame, LostSurvivalGameEndsWithTheNameInTheTable)
{
    Match &match = currentMatch();
    h.writeMap("Quick", losingMap(), "maps/Survival");
    setCurrentMap("Quick");
    testing::internal::CaptureStdout();
    play([](const std::string &screen, int f, InputFrame &in) {
        if (screen == "stats(true)" && f == 150)
            in.keys = {SDLK_RETURN};
        if (screen == "newhiscore") {
            if (f == 25)
                in.keys = {SDLK_LSHIFT, SDLK_a};
            if (f == 27)
                in.keys = {SDLK_c};
            if (f == 29)
                in.keys = {SDLK_e};
            if (f == 40)
                in.keys = {SDLK_RETURN};
        }
        if (screen == "hiscores(true)" && f == 30)
            in.keys = {SDLK_ESCAPE};
    });
    std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(calls, (std::vector<std::string>{"game", "gameover(true)", "stats(true)", "newhiscore", "hiscores(true)",
                                               "menu"}));
    int score = match.game.score;
    ASSERT_GT(score, 10000);
    EXPECT_NE(log.find("Created new 'hiscores.dat' file for Quick\n"), std::string::npos) << log;
    EXPECT_NE(log.find("New hiscore for Quick saved: Ace - " + std::to_string(score) + "\n"), std::string::npos) << log;

    // The table: the default one with Ace in its place, twenty lines.
    std::vector<std::string> lines;
    std::istringstream in(h.sandbox.readFile("maps/Survival/Quick_hiscores.dat"));
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 20u);
    int rank = score >= 100000 ? 0 : 10 - score / 10000;
    EXPECT_EQ(lines[2 * rank], "Ace");
    EXPECT_EQ(lines[2 * rank + 1], std::to_string(score));
    if (rank < 9) {
        EXPECT_EQ(lines[2 * rank + 2], "-");
        EXPECT_EQ(lines.back(), "20000"); // the old tenth is gone
    }
    EXPECT_TRUE(h.fake.boxes.empty());
}

TEST_F(AfterGame, LostGamesOfOtherMapsEndAtTheMainMenu)
{
    struct Case {
        const char *map, *folder;
        std::vector<std::string> screens;
    } cases[] = {
        {"Stage2", "maps/Stages", {"game", "gameover(false)", "stats(false)", "stageend", "menu"}},
        {"MyOwn", "maps", {"game", "gameover(false)", "stats(false)", "menu"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.map);
        calls.clear();
        std::string map = losingMap();
        map.replace(0, map.find('\n'), "time\t\t300");
        h.writeMap(c.map, map, c.folder);
        setCurrentMap(c.map);
        play([](const std::string &screen, int f, InputFrame &in) {
            if (screen == "stats(false)" && f == 60)
                in.keys = {SDLK_ESCAPE};
        });
        EXPECT_EQ(calls, c.screens);
        EXPECT_FALSE(h.sandbox.exists(std::string(c.folder) + "/" + c.map + "_hiscores.dat"));
    }
}

// A custom map whose first line passes the browser's check but which the
// game refuses: one box, and the browser again, where Esc goes back.
TEST_F(AfterGame, ARefusedCustomMapReturnsToTheBrowser)
{
    MapText broken;
    broken.spawners[0].health = "0";
    h.writeMap("Broken", broken.str());
    h.script([](int f, InputFrame &in) {
        in = InputFrame();
        int k = f - phaseStart;
        if (phase == "custom" && calls.size() == 2) {
            in.x = k < 40 ? 200 : 212; // the first row, then Play
            in.y = k < 40 ? 165 : 525;
            in.left = k == 25 || k == 45;
        } else if (phase == "custom" && k == 30) {
            in.keys = {SDLK_ESCAPE};
        }
        if (f > 20000) {
            in.quitRequests = 1; // lost its way
        }
    });
    program.quitRequested = false;
    StartOptions options;
    options.screens = afterGameScreens();
    options.screens.newGame = onNewGame;
    options.screens.customMap = onCustomMaps;
    options.game = h.options;
    runDispatcher(options, Screen::NewGameMenu);
    EXPECT_EQ(calls, (std::vector<std::string>{"newgame", "custom", "game", "custom", "newgame"}));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].title, "Error");
    EXPECT_NE(h.fake.boxes[0].text.find("'health'"), std::string::npos) << h.fake.boxes[0].text;
}

} // namespace
