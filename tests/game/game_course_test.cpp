// The course of a game: first frames, completion and its closing sequence,
// boss maps, loss, pauses and exits, map-debugging keys, whole games.
#include "world_builder.h"

#include "draw.h"
#include "settings.h"
#include "screens.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace
{

// The harness is built for each test, but the game is not started here, because the tests need
// different maps. Settings outlive a test, so the debugging keys are switched off again
// afterwards; left on, they would act in the tests that follow.
class Course : public ::testing::Test
{
protected:
    GameHarness h;
    void TearDown() override { settings.mapDebugKeys = 0; }
};

// The quiet map with its own time limit in seconds, at 40 frames a second. A time of "0" means no
// limit and makes a survival map.
MapText emptyTimed(const char *seconds)
{
    MapText m = quietMap();
    m.time = seconds;
    return m;
}

// The frame number starts at -1, so the first frame is number 0 and already takes one from the
// time. The default of 4800 frames is 120 seconds.
TEST_F(Course, FirstFrames)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    EXPECT_EQ(m.game.frameNumber, -1);
    h.mouse(400, 300, false);
    // With the previous angle equal to the one the mouse gives, the aim does not turn and the
    // spread only shrinks by its factor of 0.99. That makes the value after frame 0 predictable.
    m.cannon.previousAimAngle = straightUp;
    m.cannon.aimSpread = 3; // whatever the previous game left
    h.frames(1);
    EXPECT_EQ(m.game.frameNumber, 0);
    EXPECT_EQ(m.game.timeLeft, 4800 - 1);
    EXPECT_FLOAT_EQ(m.cannon.aimSpread, 3 * 0.99f);
    h.frames(1);
    // Frame 1 starts again from 25 whatever the aim did in frame 0.
    EXPECT_FLOAT_EQ(m.cannon.aimSpread, 25.0f * 0.99f);
}

TEST_F(Course, TimedMapCompletesWhenTheTimeIsUpAndTheFieldIsClear)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h, emptyTimed("1")));
    h.frames(39); // frames 0-38
    EXPECT_FALSE(m.game.mapCompleted);
    h.frames(1); // frame 39: timeLeft 0
    EXPECT_TRUE(m.game.mapCompleted);

    // An enemy alive at the time-out holds the completion back.
    ASSERT_TRUE(startQuiet(h, emptyTimed("1")));
    // At 0.01 pixels a frame the enemy moves less than half a pixel in 45 frames, so it is still
    // in the field when the time runs out after 40.
    Enemy &v = putEnemy(0, 0, 1, 400, 100, 5);
    v.speed = 0.01f;
    h.frames(45);
    EXPECT_FALSE(m.game.mapCompleted);
    // The time has been up for some frames, so clearing the last enemy is all that is missing and
    // the next frame completes the map.
    v.state = SlotState::Spent;
    h.frames(1);
    EXPECT_TRUE(m.game.mapCompleted);
}

// Plays through the whole game loop rather than frame by frame, so the screen it returns is
// checked too. The single music entry shows that the closing sequence starts no second piece.
TEST_F(Course, ClosingSequenceEndsWithStatisticsAfter240Frames)
{
    Match &m = currentMatch();
    h.writeMap("Short", emptyTimed("1").str());
    Screen next = h.play("Short");
    EXPECT_EQ(next, Screen::Stats);
    EXPECT_TRUE(m.game.gameWon);
    EXPECT_EQ(m.game.completionCounter, 240);
    EXPECT_EQ(m.game.frameNumber, 39 + 240); // the map was done in frame 39
    EXPECT_EQ(h.fake.musics.size(), 1u);
}

TEST_F(Course, ClosingSequenceFadesTheMusicOutInItsFrame160)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h, emptyTimed("1")));
    // The cap of 1000 keeps a sequence that never starts from running forever; the assertion after
    // it tells that case apart from a real arrival at 159.
    h.framesUntil([&m] { return m.game.completionCounter == 159; }, 1000);
    ASSERT_EQ(m.game.completionCounter, 159);
    EXPECT_TRUE(h.fake.musicFades.empty());
    h.frames(1);
    EXPECT_EQ(h.fake.musicFades, std::vector<int>{2000});
    // Runs past the end at 240, since 160 + 100 = 260, so a fade repeated in any later step would
    // show in the list. The 80 frames from 160 to 240 last 2000 ms at 25 ms each, the length of
    // the fade.
    h.frames(100);
    EXPECT_TRUE(m.game.gameWon);
    EXPECT_EQ(h.fake.musicFades, std::vector<int>{2000}); // once only
}

// The map is empty and its time is 0 from the start, which would complete a timed map at once. The
// survival rule has to win over that condition.
TEST_F(Course, SurvivalMapIsNeverCompleted)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h, emptyTimed("0")));
    h.frames(500);
    EXPECT_FALSE(m.game.mapCompleted);
    EXPECT_FALSE(m.game.leaveGame);
}

// A boss map has time "0" as well, yet it can be completed. The boss's death is noticed in the
// first frame, which sets the time left to 0, and the completion follows in the second.
TEST_F(Course, BossMapIsCompletedTwoFramesAfterTheBossDies)
{
    MapText m;
    m.time = "0";
    m.spawners[0].rate = "boss";
    m.spawners[0].type = "7";
    m.spawners[0].health = "500";
    m.spawners[0].speed = "0.1";
    h.writeMap("Boss", m.str());
    ASSERT_TRUE(h.start("Boss"));
    h.frames(10);
    ASSERT_EQ(currentMatch().world.enemies[0].state, SlotState::Live);
    ASSERT_EQ(currentMatch().world.enemies[0].type, EnemyType::Shedder);
    h.frames(100);
    EXPECT_EQ(countUsed(currentMatch().world.enemies), 1);    // released once only
    currentMatch().world.enemies[0].state = SlotState::Spent; // killed in this frame
    h.frames(1);
    EXPECT_EQ(currentMatch().game.timeLeft, 0);
    EXPECT_FALSE(currentMatch().game.mapCompleted);
    h.frames(1);
    EXPECT_TRUE(currentMatch().game.mapCompleted);
}

// Without spare lives the first enemy to get through ends the game, and fast enemies in quick
// succession make that happen soon. The time decides the screen: "0" gives the survival code 101,
// a timed map 105.
TEST_F(Course, LossLeavesWithTheGameOverCode)
{
    const std::pair<const char *, short> cases[] = {{"0", 101}, {"60", 105}};
    for (const auto &c : cases) {
        MapText m;
        m.time = c.first;
        m.lives = "0";
        m.spawners[0].speed = "20";
        m.spawners[0].rate = "0.1";
        h.writeMap("Lost", m.str());
        Screen next = h.play("Lost");
        EXPECT_TRUE(currentMatch().game.gameOver);
        EXPECT_EQ(next, (Screen)c.second);
        EXPECT_EQ(currentMatch().game.pictureTarget, PictureTarget::Still); // the game over screen's still
    }
}

// Three things meet in one frame: an enemy gets through with no life left, a common level asks for
// the shop, and P asks for the esc menu. The loss wins, and neither overlay may open over a
// finished game.
TEST_F(Course, LossInTheFrameOfALevelGainOpensNoOverlay)
{
    MapText m = quietMap();
    m.lives = "0";
    ASSERT_TRUE(startQuiet(h, m));
    putEnemy(0, 0, 1, 400, 545, 5);
    currentMatch().game.commonExp = 3000;
    h.fake.input.keys = {SDLK_p};
    h.frames(1);
    EXPECT_TRUE(currentMatch().game.leaveGame);
    EXPECT_EQ(GameHarness::shopVisits, 0);
    EXPECT_EQ(GameHarness::escVisits, 0);

    // The next game does not inherit the requests.
    h.fake.input.keys.clear();
    // The overlays skipped above left their requests behind, so the start of a game has to clear
    // them. Otherwise the shop or the menu would open in the first frame of the new game.
    ASSERT_TRUE(startQuiet(h));
    EXPECT_FALSE(currentMatch().game.shopPending);
    EXPECT_FALSE(currentMatch().game.escMenuPending);
    EXPECT_EQ(currentMatch().game.pictureTarget, PictureTarget::Screen);
    h.frames(3);
    EXPECT_EQ(GameHarness::shopVisits, 0);
    EXPECT_EQ(GameHarness::escVisits, 0);
}

// Pixels of two 800 x 600 surfaces of the same format.
bool samePicture(SDL_Surface *a, SDL_Surface *b)
{
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    bool same = a->format->BytesPerPixel == b->format->BytesPerPixel;
    for (int y = 0; same && y < 600; y++) {
        // Rows are compared one at a time over their visible bytes, because a pitch may be larger
        // than 800 pixels and the padding behind a row has no defined content.
        same = memcmp((Uint8 *)a->pixels + y * a->pitch, (Uint8 *)b->pixels + y * b->pitch,
                      800 * a->format->BytesPerPixel) == 0;
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return same;
}

// The hooks below capture nothing, so they report through these globals. Both start as false, so a
// menu that never opens fails the test too.
bool escMenuSawThisFrame = false, escMenuOpenedOutsideTheFrame = false;

// The shop and the esc menu are asked for in the same frame, and the shop runs first. The menu's
// backdrop must then hold this frame's picture and not the one of an earlier pause, which the
// magenta fill stands for.
TEST(CourseDrawn, EscMenuInTheFrameOfAShopShowsThisFramesPicture)
{
    Match &m = currentMatch();
    GameHarness h(false, true);
    ASSERT_TRUE(startQuiet(h));
    h.frames(3);
    // What an earlier pause left in the backdrop.
    SDL_FillRect(program.escMenuScreenshot, nullptr, SDL_MapRGB(program.escMenuScreenshot->format, 255, 0, 255));

    // The shop ends on the frame's picture, as the real one does when it slides away.
    h.options.hooks.shop = [](const Game &) {
        SDL_BlitSurface(program.screenshot, nullptr, program.display, nullptr);
        return ShopResult::Damage;
    };
    h.options.hooks.escMenu = [] {
        // While a still is wanted the frame is drawn into the screenshot. The menu must open after
        // that has ended and drawing goes to the display again, or it would paint into the still.
        escMenuOpenedOutsideTheFrame = drawTarget() == program.display;
        escMenuSawThisFrame = samePicture(program.escMenuScreenshot, program.screenshot);
        return false;
    };
    m.game.commonExp = 3000; // a level, so the shop opens after this frame
    h.fake.input.keys = {SDLK_p};
    h.frames(1);

    EXPECT_TRUE(escMenuOpenedOutsideTheFrame);
    EXPECT_TRUE(escMenuSawThisFrame);
    EXPECT_EQ(m.game.pictureTarget, PictureTarget::Screen);
    EXPECT_EQ(drawTarget(), program.display);
}

// Escape acts on the press, not on the held key: frames 5 to 20 give one visit, and the second
// needs the release before frame 30.
TEST_F(Course, EscapeOpensTheMenuOncePerPress)
{
    ASSERT_TRUE(startQuiet(h));
    // Held for frames 5-20, released, pressed again at 30.
    h.script([](int frame, InputFrame &in) {
        // Keys stay in the input from one frame to the next, so the list is emptied first; without
        // this the release at frame 21 would never happen.
        in.keys.clear();
        if ((frame >= 5 && frame <= 20) || frame == 30) {
            in.keys.push_back(SDLK_ESCAPE);
        }
    });
    h.frames(5);
    EXPECT_EQ(GameHarness::escVisits, 0);
    h.frames(1);
    EXPECT_EQ(GameHarness::escVisits, 1);
    EXPECT_EQ(currentMatch().game.pictureTarget, PictureTarget::Screen);
    h.frames(30);
    EXPECT_EQ(GameHarness::escVisits, 2);
    EXPECT_EQ(h.fake.countSound(sounds.buttonClickSound), 2);
}

// Unlike Escape, P is read as a state. Each frame in which it is down asks for the menu again, so
// 10 frames give 10 visits.
TEST_F(Course, HoldingPReopensTheMenuEveryFrame)
{
    ASSERT_TRUE(startQuiet(h));
    h.fake.input.keys = {SDLK_p};
    h.frames(10);
    EXPECT_EQ(GameHarness::escVisits, 10);
}

TEST_F(Course, LosingFocusOpensTheMenuWithoutASound)
{
    ASSERT_TRUE(startQuiet(h));
    h.fake.input.focus = false;
    h.frames(1);
    EXPECT_EQ(GameHarness::escVisits, 1);
    EXPECT_TRUE(h.fake.sounds.empty());
}

TEST_F(Course, ExitButtonReactsToThePressAndHoverSoundsOnce)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    h.script([](int frame, InputFrame &in) {
        // The pointer is on the exit button from frame 3 and the button goes down in frame 8. The
        // first 8 frames, 0 to 7, therefore hold five frames of hovering but one sound.
        in.x = frame >= 3 ? 770 : 500;
        in.y = 10;
        in.left = frame >= 8;
    });
    h.frames(8);
    EXPECT_EQ(h.fake.countSound(sounds.buttonHoverSound), 1);
    EXPECT_EQ(GameHarness::escVisits, 0);
    h.frames(1);
    EXPECT_EQ(GameHarness::escVisits, 1);
    EXPECT_EQ(h.fake.countSound(sounds.buttonClickSound), 1);
    // The press belongs to the exit button and must not fire a shot as well.
    EXPECT_EQ(countUsed(m.world.bullets), 0);
    h.frames(3); // still held: no new press
    EXPECT_EQ(GameHarness::escVisits, 1);
}

TEST_F(Course, EscapeMenuToTheMainMenu)
{
    Match &m = currentMatch();
    // The hook's answer true means that the player chose to leave. The game ends in the frame of
    // the key, so the frame number stays at 12.
    GameHarness::escResult = true;
    h.writeMap("Esc", quietMap().str());
    h.script([](int frame, InputFrame &in) {
        in.keys.clear();
        if (frame == 12) {
            in.keys.push_back(SDLK_ESCAPE);
        }
    });
    Screen next = h.play("Esc");
    EXPECT_EQ(next, Screen::MainMenuIntro);
    EXPECT_EQ(m.game.frameNumber, 12);
}

TEST_F(Course, ConfirmedQuitLeavesForTheMainMenuAndQuits)
{
    Match &m = currentMatch();
    h.writeMap("Quit", quietMap().str());
    // The answer waiting for the confirmation box. Leaving the game and quitting the program are
    // two results: the next screen is the main menu, and quitRequested tells the program to end
    // there.
    h.fake.answers = {true};
    h.script([](int frame, InputFrame &in) { in.quitRequests = frame == 7 ? 1 : 0; });
    Screen next = h.play("Quit");
    EXPECT_EQ(next, Screen::MainMenuIntro);
    EXPECT_TRUE(program.quitRequested);
    EXPECT_EQ(m.game.frameNumber, 7);
}

// The frame's last step: a quit leaves for the main menu, a loss for the
// game-over screen, and a loss in the frame of a quit still goes there.
TEST(CourseEnd, AQuitAndALossInOneFrameShowTheGameOverScreen)
{
    struct Case {
        bool lost, quit, survival;
        Screen next;
    } cases[] = {
        {false, false, false, Screen::Game},          {false, true, false, Screen::MainMenuIntro},
        {true, false, false, Screen::GameOver},       {true, true, false, Screen::GameOver},
        {true, true, true, Screen::GameOverSurvival},
    };
    for (const Case &c : cases) {
        // A bare match without a harness is enough, since the step depends on these flags and on
        // the quit input alone. The first row also pins down that a game going on keeps
        // Screen::Game.
        Match m;
        m.game.gameOver = c.lost;
        m.game.isSurvival = c.survival;
        GameInput in;
        in.quit = c.quit;
        checkQuitAndLoss(m, in);
        EXPECT_EQ(m.game.leaveGame, c.lost || c.quit) << c.lost << c.quit;
        EXPECT_EQ(screenAfterGame(m.game), c.next) << c.lost << c.quit;
    }
}

// T shortens the frame budget to 2 ms to run the map fast; W and Y together bring back 25 ms and
// start the automatic kills, which U stops. The first frame shows that T does nothing while the
// setting is 0.
TEST_F(Course, MapDebuggingKeys)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    h.fake.input.keys = {SDLK_t};
    h.frames(1);
    EXPECT_EQ(frameClock.frameBudgetMs, 25); // the keys are off by default
    settings.mapDebugKeys = 1;
    h.frames(1);
    EXPECT_EQ(frameClock.frameBudgetMs, 2);
    h.fake.input.keys = {SDLK_w, SDLK_y};
    h.frames(1);
    EXPECT_EQ(frameClock.frameBudgetMs, 25);
    EXPECT_TRUE(m.game.debugAutoKill);

    putEnemy(0, 0, 1, 400, 451, 5).speed = 0;
    h.fake.input.keys.clear();
    h.frames(1);
    EXPECT_EQ(m.world.enemies[0].state, SlotState::Spent);
    // An automatic kill pays fixed amounts, 75 for damage and 300 in common, and no score. A shot
    // at this height would have earned only 1 for homing.
    EXPECT_EQ(m.game.skill(SkillId::Damage).exp, 75);
    EXPECT_EQ(m.game.commonExp, 300);
    EXPECT_EQ(m.game.score, 0);
    h.fake.input.keys = {SDLK_u};
    h.frames(1);
    EXPECT_FALSE(m.game.debugAutoKill);
}

// The message depends on the seed. Comparing whole sets checks both sides: each of the six texts
// turns up within 300 seeds, and no other text does.
TEST_F(Course, OpeningMessage)
{
    Match &m = currentMatch();
    std::set<std::string> seen;
    for (int seed = 0; seed < 300; seed++) {
        ASSERT_TRUE(startQuiet(h, quietMap(), seed));
        seen.insert(m.game.openingMessage);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"This is it!", "Here we go!", "Are you ready?", "Get ready!",
                                           "Here they come!", "secret"}));
    h.writeMap("Tutorial", quietMap().str(), "maps/Tutorial");
    ASSERT_TRUE(h.start("Tutorial"));
    EXPECT_TRUE(m.game.isTutorial);
    EXPECT_STREQ(m.game.openingMessage, "tutorial");
}

// Leaves a full particle table, an enemy in slot 3 and a score behind, then starts again in the
// same match. The kill counter returns to 10000, so the first kill of a game earns the full speed
// award.
TEST_F(Course, NewGameStartsClean)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));
    for (Particle &p : m.world.particles) {
        p.state = SlotState::Live;
    }
    putEnemy(3, 0, 1, 300, 300, 5);
    m.game.score = 999;
    ASSERT_TRUE(startQuiet(h));
    EXPECT_EQ(countUsed(m.world.particles), 0);
    EXPECT_EQ(countUsed(m.world.enemies), 0);
    EXPECT_EQ(m.game.score, 0);
    EXPECT_FLOAT_EQ(m.cannon.reloadFrames, 60.0f);
    EXPECT_EQ(m.game.killSpeedCounter, 10000);
}

// The random numbers come from the seed and the input from the frame number, so two runs must end
// alike. Score, experience, lives and enemies used are joined into one string to compare them at
// once.
TEST_F(Course, SameSeedSameGame)
{
    Match &m = currentMatch();
    auto run = [this, &m] {
        // A fatal assertion returns from its function without a value, which a lambda returning a
        // string does not allow, so this one is not fatal.
        EXPECT_TRUE(h.start("Stage3", 42));
        h.script([](int frame, InputFrame &in) {
            in.x = 200 + (frame * 7) % 400;
            in.y = 150;
            in.left = true;
        });
        h.frames(1500);
        return std::to_string(m.game.score) + " " + std::to_string(m.game.commonExp) + " " +
               std::to_string(m.game.lives) + " " + std::to_string(countUsed(m.world.enemies));
    };
    std::string first = run();
    EXPECT_EQ(run(), first);
}

// A simple player: aims at the lowest enemy and holds the button.
void aimAtLowest(int, InputFrame &in)
{
    Match &m = currentMatch();
    int best = -1;
    // Used slots lie without a gap at the front of the table, so the first unused one ends the
    // search. Spent enemies still fill their slots and are skipped. With live ones at y 120, 340
    // and -15 the second is chosen: larger y is lower, and those above the picture do not count.
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        if (m.world.enemies[i].state == SlotState::Live && m.world.enemies[i].y > 0 &&
            (best < 0 || m.world.enemies[i].y > m.world.enemies[best].y)) {
            best = i;
        }
    }
    in.keys.clear();
    // Without a target the button is released, so no shots are wasted on an empty field.
    in.left = best >= 0;
    if (best >= 0) {
        in.x = (int)m.world.enemies[best].x;
        in.y = (int)m.world.enemies[best].y + 20;
    }
}

TEST_F(Course, ShippedMapsPlayToTheirEnd)
{
    Match &m = currentMatch();
    for (const char *name : {"Stage1", "Stage5", "Stage10"}) {
        SCOPED_TRACE(name);
        h.fake.boxes.clear();
        h.script(aimAtLowest);
        Screen next = h.play(name, 3);
        EXPECT_TRUE(h.fake.boxes.empty());
        // The simple player may win or lose; what counts is that the game comes to an end by
        // itself and that its totals fit together.
        EXPECT_TRUE(next == Screen::Stats || next == Screen::GameOver) << (int)next;
        EXPECT_GT(m.game.score, 0);
        EXPECT_LE(m.game.hitsCounted, m.game.shotsCounted);
        // A kill adds the same sum to the skills and to the common experience, but a shop gift of
        // 1000 may go to a skill alone. The shop opens at most once per common level, so at level
        // 3 the skills may be ahead by up to 3000.
        EXPECT_GE(m.game.commonExp, m.game.skill(SkillId::Damage).exp + m.game.skill(SkillId::Accuracy).exp +
                                        m.game.skill(SkillId::Speed).exp + m.game.skill(SkillId::Homing).exp -
                                        1000 * m.game.commonLevel);
    }
}

// A survival map has no completion, so play can return here only through a loss.
TEST_F(Course, SurvivalMapIsPlayedUntilLost)
{
    Match &m = currentMatch();
    h.script(aimAtLowest);
    Screen next = h.play("Survival3", 5);
    EXPECT_EQ(next, Screen::GameOverSurvival);
    EXPECT_GT(m.game.score, 0);
}

} // namespace

// In the game frame too a tap counts: a click fires one shot, Esc and P
// open the esc menu.
TEST_F(Course, TapsBetweenTwoFramesAct)
{
    ASSERT_TRUE(startQuiet(h));
    h.script([](int frame, InputFrame &in) {
        in.x = 400;
        in.y = 200;
        // A tap is a click that was pressed and released between two frames, so the held state
        // never shows it. It is set for frame 70 alone, when the 60 frames of reloading are over.
        in.tapLeft = frame == 70; // after the first reload
        if (frame == 80)
            in.tapKeys = {SDLK_ESCAPE};
        if (frame == 90)
            in.tapKeys = {SDLK_p};
    });
    h.frames(70);
    EXPECT_EQ(countUsed(currentMatch().world.bullets), 0);
    h.frames(1);
    EXPECT_EQ(countUsed(currentMatch().world.bullets), 1);
    // Frames 71 to 79 pass without a menu; the next frame is 80, with the Escape tap. The ten
    // after it end with frame 90, the one with P.
    h.frames(9);
    EXPECT_EQ(GameHarness::escVisits, 0);
    h.frames(1);
    EXPECT_EQ(GameHarness::escVisits, 1);
    h.frames(10);
    EXPECT_EQ(GameHarness::escVisits, 2);
    EXPECT_EQ(countUsed(currentMatch().world.bullets), 1); // one shot in all
}
