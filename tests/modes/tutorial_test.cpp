// The tutorial played through the real game frame on the shipped tutorial
// map, with scripted input: its holds, its waits, its practice enemies and
// its two explanation overlays.
#include "game_harness.h"

#include "draw.h"
#include "game.h"
#include "modes.h"
#include "screens.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{

int liveEnemies()
{
    Match &m = currentMatch();
    int n = 0;
    for (const Enemy &v : m.world.enemies) {
        n += v.state == SlotState::Live;
    }
    return n;
}

class Tutorial : public ::testing::Test
{
protected:
    GameHarness h;

    // Input samples taken inside the current game frame: the first is the
    // frame's own, every later one belongs to an overlay it opened.
    int samplesInFrame = 0;
    int overlayFrames = 0; // overlay samples since the last clearOverlayCount
    std::function<void(InputFrame &)> gameInput = [](InputFrame &) {};
    std::function<void(int, InputFrame &)> overlayInput = [](int, InputFrame &) {};

    void SetUp() override
    {
        h.fake.script = [this](int, InputFrame &in) {
            int k = samplesInFrame++;
            in = InputFrame();
            if (k == 0) {
                gameInput(in);
            } else {
                overlayInput(overlayFrames++, in);
                if (overlayFrames > 3000) {
                    in.quitRequests = 1; // lost its way: close the window
                }
            }
        };
        h.fake.defaultAnswer = true;
    }

    void TearDown() override { settings.showFpsEverywhere = 0; }

    bool start(int seed = 1) { return h.start("Tutorial", seed); }

    void frame()
    {
        samplesInFrame = 0;
        h.frames(1);
    }

    // Game frames until done() holds after one (or the limit); true when it held.
    bool runUntil(const std::function<bool()> &done, int limit)
    {
        for (int n = 0; n < limit && !currentMatch().game.leaveGame; n++) {
            frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    bool reachStep(short step, int limit = 2000)
    {
        return runUntil([step] { return currentMatch().game.tutorialStep == step; }, limit);
    }

    // Holds fire at the practice enemy until it is gone; true when it was shot.
    bool shootPracticeEnemy()
    {
        gameInput = [](InputFrame &in) {
            const Enemy &e = currentMatch().world.enemies[0];
            in.x = (int)e.x;
            in.y = (int)e.y + 10;
            in.left = e.y > 20;
        };
        runUntil([] { return currentMatch().world.enemies[0].state != SlotState::Live; }, 4000);
        gameInput = [](InputFrame &) {};
        return currentMatch().world.enemies[0].state == SlotState::Spent && currentMatch().world.enemies[0].y < 650;
    }

    // Continue clicked on every second overlay frame, from the first.
    static void clickContinue(int k, InputFrame &in, int buttonY)
    {
        in.x = 400;
        in.y = buttonY;
        in.left = k % 2 == 0;
    }

    // Plays the script up to the frame that opens the first overlay.
    void playToFirstOverlay()
    {
        ASSERT_TRUE(reachStep(280));
        ASSERT_TRUE(shootPracticeEnemy());
        ASSERT_TRUE(reachStep(390));
        ASSERT_TRUE(shootPracticeEnemy());
        ASSERT_TRUE(reachStep(402, 100));
        ASSERT_TRUE(shootPracticeEnemy());
        ASSERT_TRUE(reachStep(449));
    }
};

TEST_F(Tutorial, ScriptWaitsForEachActionWithTheClockHeld)
{
    Match &m = currentMatch();
    ASSERT_TRUE(start());
    EXPECT_TRUE(m.game.isTutorial);
    ASSERT_TRUE(reachStep(280));
    int heldTime = m.game.timeLeft;
    EXPECT_EQ(heldTime, 100 * 40);

    // Step 280 drops the first practice enemy into slot 0 just above the field.
    const Enemy &e = m.world.enemies[0];
    EXPECT_EQ(e.state, SlotState::Live);
    EXPECT_EQ(e.type, EnemyType::Basic);
    EXPECT_FLOAT_EQ(e.speed, 0.25f);
    EXPECT_EQ(e.health, 1);
    EXPECT_GE(e.x, 160);
    EXPECT_LE(e.x, 639);
    EXPECT_FLOAT_EQ(e.y, -20);

    // While it lives the script stands at 281, the clock goes round between
    // frames 200 and 240 and the time stands still; the map sends nothing.
    frame();
    for (int n = 0; n < 300; n++) {
        frame();
        ASSERT_EQ(m.game.tutorialStep, 281);
        ASSERT_GE(m.game.frameNumber, 200);
        ASSERT_LE(m.game.frameNumber, 240);
        ASSERT_EQ(m.game.timeLeft, heldTime);
        ASSERT_EQ(m.world.enemies[1].state, SlotState::Unused);
    }
    // Gone in a frame's logic: the script moves on in that same frame.
    ASSERT_TRUE(shootPracticeEnemy());
    EXPECT_EQ(m.game.tutorialStep, 282);

    // 380 waits for a perfect aim: a pointer on the move never gets there.
    ASSERT_TRUE(reachStep(341));
    gameInput = [](InputFrame &in) {
        in.left = true; // firing clears the critical latch
        in.x = 300 + (currentMatch().game.frameNumber % 2) * 200;
        in.y = 200;
    };
    ASSERT_TRUE(reachStep(380));
    EXPECT_FALSE(runUntil([&m] { return m.game.tutorialStep != 380; }, 400));
    gameInput = [](InputFrame &in) {
        in.x = 400;
        in.y = 200;
    };
    ASSERT_TRUE(runUntil([&m] { return m.game.tutorialStep == 381; }, 600));
    EXPECT_TRUE(m.cannon.critArmed);
    EXPECT_EQ(m.game.timeLeft, heldTime);
}

TEST_F(Tutorial, PracticeEnemyIsGoneWhenShotOrWhenItPassesTheBottom)
{
    Match &m = currentMatch();
    struct Case {
        bool shoot;
        short livesLost;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case &c : cases) {
        ASSERT_TRUE(start());
        ASSERT_TRUE(reachStep(281));
        short lives = m.game.lives;
        if (c.shoot) {
            ASSERT_TRUE(shootPracticeEnemy());
        } else {
            gameInput = [](InputFrame &in) { in.x = 400, in.y = 300; };
            ASSERT_TRUE(runUntil([&m] { return m.world.enemies[0].state == SlotState::Spent; }, 4000));
            EXPECT_GT(m.world.enemies[0].y, 650);
        }
        EXPECT_EQ(m.game.tutorialStep, 282) << c.shoot;
        EXPECT_EQ(lives - m.game.lives, c.livesLost) << c.shoot;
    }
}

TEST_F(Tutorial, TimeStandsStillWhateverTheTimeLimit)
{
    for (const char *seconds : {"5", "100", "-1"}) {
        MapText m;
        m.time = seconds;
        m.spawners[0].start = "7"; // quiet while the clock is held
        h.writeMap("Tutorial", m.str(), "maps/Tutorial");
        ASSERT_TRUE(start());
        frame();
        int held = currentMatch().game.timeLeft;
        gameInput = [](InputFrame &in) { in.x = 400, in.y = 300; };
        // A practice enemy never shot: a long wait at 281.
        ASSERT_FALSE(
            runUntil([held] { return currentMatch().game.timeLeft != held || currentMatch().game.mapCompleted; }, 1500))
            << seconds;
        EXPECT_EQ(currentMatch().game.tutorialStep, 281) << seconds;
    }
}

TEST_F(Tutorial, FiveClicksCloseTheFirstOverlayAndOneTheSecond)
{
    Match &m = currentMatch();
    for (bool draw : {false, true}) {
        overlayFrames = 0;
        h.fake.sounds.clear();
        // The script runs after the frame's picture, and on its own when nothing is drawn.
        h.options.drawn = draw;
        ASSERT_TRUE(start());
        playToFirstOverlay();
        int heldTime = m.game.timeLeft;
        if (draw) {
            EXPECT_EQ(m.game.pictureTarget, PictureTarget::Still); // the next frame becomes the still
        }

        // Step 450 opens pages 0-4 inside the frame; a click is a press and a release.
        overlayInput = [](int k, InputFrame &in) { clickContinue(k, in, 475); };
        frame();
        EXPECT_EQ(overlayFrames, 10);
        EXPECT_EQ(h.fake.countSound(sounds.buttonClickSound), 5);
        EXPECT_EQ(m.game.tutorialStep, 450);
        EXPECT_FALSE(m.game.leaveGame);
        EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen);
        EXPECT_EQ(drawTarget(), program.display);

        // The hold ends: the time runs and the map's own spawners play.
        frame();
        EXPECT_EQ(m.game.tutorialStep, 451);
        frame();
        EXPECT_EQ(m.game.timeLeft, heldTime - 2);
        EXPECT_TRUE(runUntil([] { return liveEnemies() > 0; }, 400));
        EXPECT_EQ(m.game.tutorialStep, 451); // waiting for 2600 experience

        m.game.commonExp = 2600;
        overlayFrames = 0;
        overlayInput = [](int k, InputFrame &in) { clickContinue(k, in, 375); };
        ASSERT_TRUE(reachStep(452, 2));
        frame();
        EXPECT_EQ(m.game.tutorialStep, 453);
        EXPECT_EQ(overlayFrames, 2);
        EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen);
        EXPECT_EQ(drawTarget(), program.display);

        // The map plays on to its normal end.
        gameInput = [](InputFrame &in) { in.x = 400, in.y = 300; };
        for (Enemy &v : m.world.enemies) {
            v.state = v.state == SlotState::Live ? SlotState::Spent : v.state;
        }
        m.game.timeLeft = 1;
        EXPECT_TRUE(runUntil([&m] { return m.game.mapCompleted; }, 400));
        EXPECT_GT(m.game.tutorialStep, 453);
    }
}

TEST_F(Tutorial, ButtonOutsideItsRectangleTurnsNoPage)
{
    ASSERT_TRUE(start());
    playToFirstOverlay();
    // Clicks just outside the button, then on it.
    overlayInput = [](int k, InputFrame &in) {
        static const int misses[][2] = {{309, 475}, {491, 475}, {400, 455}, {400, 495}};
        if (k < 8) {
            in.x = misses[k / 2][0];
            in.y = misses[k / 2][1];
            in.left = k % 2 == 0;
        } else {
            clickContinue(k - 8, in, 475);
        }
    };
    frame();
    EXPECT_EQ(overlayFrames, 8 + 10);
}

TEST_F(Tutorial, EnterHeldIntoTheOverlayTurnsNoPage)
{
    Match &m = currentMatch();
    ASSERT_TRUE(start());
    playToFirstOverlay();
    gameInput = [](InputFrame &in) { in.keys = {SDLK_RETURN}; };
    // Held for 30 frames, then pressed anew for each page and held for three frames.
    overlayInput = [](int k, InputFrame &in) {
        if (k < 30 || (k - 30) % 4 != 0) {
            in.keys = {SDLK_RETURN};
        }
    };
    frame();
    EXPECT_EQ(overlayFrames, 30 + 4 * 4 + 2);
    EXPECT_EQ(h.fake.countSound(sounds.buttonClickSound), 5);
    EXPECT_FALSE(m.game.leaveGame);
}

TEST_F(Tutorial, LeavingFromAnOverlayEndsTheGame)
{
    Match &m = currentMatch();
    struct Case {
        const char *how;
        std::function<void(int, InputFrame &)> input;
        bool answerYes;
        bool leaves;
        bool quits;
    } cases[] = {
        // Esc must be let go first, as the key may still be down from the game.
        {"esc menu, main menu",
         [](int k, InputFrame &in) {
             if (k == 0 || k == 1 || k == 3)
                 in.keys = {SDLK_ESCAPE};
             if (k == 5)
                 in.keys = {SDLK_RETURN};
         },
         true, true, false},
        {"esc menu, continue",
         [](int k, InputFrame &in) {
             if (k == 1 || k == 5)
                 in.keys = {SDLK_ESCAPE};
             if (k > 20)
                 clickContinue(k, in, 475);
         },
         true, false, false},
        {"window closed, yes", [](int k, InputFrame &in) { in.quitRequests = k == 3 ? 1 : 0; }, true, true, true},
        {"window closed, no",
         [](int k, InputFrame &in) {
             in.quitRequests = k == 3 ? 1 : 0;
             if (k > 3)
                 clickContinue(k, in, 475);
         },
         false, false, false},
    };
    for (Case &c : cases) {
        program.quitRequested = false;
        ASSERT_TRUE(start());
        playToFirstOverlay();
        overlayFrames = 0;
        overlayInput = c.input;
        h.fake.answers = {c.answerYes};
        frame();
        EXPECT_EQ(m.game.leaveGame, c.leaves) << c.how;
        EXPECT_EQ(program.quitRequested, c.quits) << c.how;
        EXPECT_EQ(screenAfterGame(m.game), c.leaves ? Screen::MainMenuIntro : Screen::Game) << c.how;
        EXPECT_EQ(m.game.tutorialStep, 450) << c.how;
        EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen) << c.how;
        EXPECT_EQ(drawTarget(), program.display) << c.how;
        program.quitRequested = false;
    }
}

TEST_F(Tutorial, StepCounterStopsAtItsLargestValue)
{
    Match &m = currentMatch();
    ASSERT_TRUE(start());
    frame();
    m.game.tutorialStep = SHRT_MAX - 1;
    int time = m.game.timeLeft;
    h.frames(3);
    EXPECT_EQ(m.game.tutorialStep, SHRT_MAX);
    EXPECT_EQ(m.game.timeLeft, time - 3); // no hold from a counter gone round
    EXPECT_NE(m.world.enemies[0].state, SlotState::Live);
}

} // namespace

// The hints lie on a dark plate that holds all their lines, within the
// field, and only while they are shown: drawn over a white field, the plate
// is what turns it dark.
TEST(TutorialHints, LieOnAPlateThatHoldsEveryLineWithinTheField)
{
    SDL_Surface *field = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    auto dark = [field](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(*(Uint32 *)((Uint8 *)field->pixels + y * field->pitch + x * 4), field->format, &r, &g, &b);
        return r < 100 && g < 100 && b < 120;
    };
    struct Case {
        short step;
        std::vector<std::pair<int, int>> plate, clear; // points on the plate, points left alone
    } cases[] = {
        {140, {}, {{400, 205}, {400, 180}}},
        {141, {{400, 160}, {400, 205}, {400, 238}, {165, 200}, {635, 200}}, {{400, 150}, {400, 250}, {158, 200}}},
        {299, {{400, 205}}, {{400, 260}}},
        {300, {}, {{400, 205}}},
        {341,
         {{400, 205}, {400, 255}, {400, 288}, {155, 230}, {644, 230}},
         {{400, 150}, {400, 300}, {149, 230}, {650, 230}}},
        {409, {{400, 288}}, {}},
        {410, {}, {{400, 205}, {400, 288}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        SDL_FillRect(field, nullptr, SDL_MapRGB(field->format, 255, 255, 255));
        {
            DrawingInto into(field);
            drawTutorialHints(c.step);
        }
        for (auto [x, y] : c.plate) {
            EXPECT_TRUE(dark(x, y)) << "no plate at " << x << ", " << y;
        }
        for (auto [x, y] : c.clear) {
            EXPECT_FALSE(dark(x, y)) << "plate at " << x << ", " << y;
        }
    }
    SDL_FreeSurface(field);
}
