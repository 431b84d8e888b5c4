// A stage won and a stage lost through the dispatcher: the stage selection,
// the real game on a short stage map, the stage end, and back.
#include "game_harness.h"

#include "game.h"
#include "modes.h"
#include "screens.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

enum class Phase { Other, Select, Game, End };

// The dispatcher calls plain functions: the wrappers share these.
Phase phase = Phase::Other;
int phaseStart = 0;
int menuCalls = 0, gameCalls = 0;
std::string secondGameMap;
FakePlatform *fakePlatform = nullptr;

void enter(Phase p)
{
    phase = p;
    phaseStart = fakePlatform->frameNo + 1;
}

Screen menuStandIn(float)
{
    // The first pass stays on the way to the stage selection; the next one quits.
    if (menuCalls++ > 0) {
        program.quitRequested = true;
        return Screen::MainMenuIntro;
    }
    return Screen::StageSelect;
}
Screen newGameStandIn(float)
{
    return Screen::StageSelect;
}
Screen selectWrapper()
{
    enter(Phase::Select);
    return stageSelect();
}
Screen gameWrapper(const GameOptions &options)
{
    if (gameCalls++ == 0) {
        enter(Phase::Game);
        return gameLoop(options);
    }
    secondGameMap = currentMap; // the stage offered next: not played here
    program.quitRequested = true;
    return Screen::MainMenuIntro;
}
Screen endWrapper()
{
    enter(Phase::End);
    return stageEnd();
}
// Game over and statistics route as their screens do, without frames.
Screen gameOverStandIn(bool survivalGame)
{
    return survivalGame ? Screen::StatsSurvival : Screen::Stats;
}
Screen statsStandIn(bool)
{
    return Screen::StageEnd;
}

class StageFlow : public ::testing::Test
{
protected:
    GameHarness h;

    void SetUp() override
    {
        fakePlatform = &h.fake;
        phase = Phase::Other;
        menuCalls = gameCalls = 0;
        secondGameMap.clear();
    }
    void TearDown() override
    {
        program.quitRequested = false;
        setCurrentMap("");
    }

    // Stage 1 is picked and started; endInput drives the stage end.
    std::string runFlow(std::function<void(int, InputFrame &)> endInput)
    {
        h.script([endInput](int f, InputFrame &in) {
            in = InputFrame();
            int local = f - phaseStart;
            if (phase == Phase::Select) {
                in.left = local == 25;
                in.x = 150;
                in.y = 200;
                if (local >= 40)
                    in.keys = {SDLK_RETURN};
            } else if (phase == Phase::End) {
                endInput(local, in);
            }
            if (f > 3000)
                in.quitRequests = 1; // lost its way
        });
        program.quitRequested = false;
        testing::internal::CaptureStdout();
        // The real screens, with stand-ins where frames would only cost time.
        StartOptions options = defaultStartOptions();
        options.game = h.options;
        options.screens.menu = menuStandIn;
        options.screens.newGame = newGameStandIn;
        options.screens.stageSelect = selectWrapper;
        options.screens.gameLoop = gameWrapper;
        options.screens.gameOverScreen = gameOverStandIn;
        options.screens.stats = statsStandIn;
        options.screens.stageEnd = endWrapper;
        runDispatcher(options, Screen::StageSelect);
        return testing::internal::GetCapturedStdout();
    }
};

} // namespace

TEST_F(StageFlow, WonStageIsSavedAndOpensTheNext)
{
    MapText m;
    m.time = "1";
    m.spawners[0].start = "100000"; // nothing comes: won when the second is up
    h.writeMap("Stage1", m.str(), "maps/Stages");
    h.sandbox.remove("maps/Stages/progress.dat");

    // "No" on the stage end: back to the main menu.
    std::string log = runFlow([](int f, InputFrame &in) {
        in.x = 435;
        in.y = 325;
        in.left = f == 30;
    });
    EXPECT_EQ(gameCalls, 1);
    EXPECT_TRUE(currentMatch().game.gameWon);
    EXPECT_EQ(h.sandbox.readFile("maps/Stages/progress.dat"), "1000000000");
    EXPECT_NE(log.find("Created new 'progress.dat' file with 0 stages completed\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Saved progress: stage 1 completed\n"), std::string::npos) << log;
    EXPECT_STREQ(currentMap, "Stage2");
    EXPECT_EQ(menuCalls, 2);

    // The next visit of the selection has stage 2 open, stage 3 locked.
    std::string picked;
    h.script([&picked](int f, InputFrame &in) {
        in = InputFrame();
        in.left = f == 25 || f == 30;
        in.x = f < 28 ? 275 : 400;
        in.y = 200;
        if (f == 25)
            setCurrentMap("");
        if (f == 27)
            picked = currentMap;
        if (f >= 40)
            in.keys = {SDLK_ESCAPE};
    });
    h.fake.frameNo = -1;
    program.quitRequested = false;
    stageSelect();
    EXPECT_EQ(picked, "Stage2");
    EXPECT_STREQ(currentMap, "Stage2"); // the press on stage 3 changed nothing
}

TEST_F(StageFlow, LostStageIsOfferedAgain)
{
    MapText m;
    m.time = "60";
    m.lives = "0";
    m.spawners[0].speed = "20";
    m.spawners[0].rate = "0.1";
    h.writeMap("Stage1", m.str(), "maps/Stages");
    h.sandbox.writeFile("maps/Stages/progress.dat", "0000000000");

    // Enter on the stage end: the same stage again.
    std::string log = runFlow([](int, InputFrame &in) { in.keys = {SDLK_RETURN}; });
    EXPECT_EQ(gameCalls, 2);
    EXPECT_TRUE(currentMatch().game.gameOver);
    EXPECT_FALSE(currentMatch().game.gameWon);
    EXPECT_EQ(secondGameMap, "Stage1");
    EXPECT_EQ(h.sandbox.readFile("maps/Stages/progress.dat"), "0000000000");
    EXPECT_EQ(log.find("Saved progress"), std::string::npos) << log;
}
