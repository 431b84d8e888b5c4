// Stage selection and stage end, driven frame by frame with the fast clock.
#include "mode_fixture.h"

#include <cstdio>
#include <set>

namespace
{

// The centre of stage k's button at rest.
int stageX(int k)
{
    // Five stages stand in a row, 125 pixels apart, and the remainder starts a new row after the
    // fifth: stage 5 is at 150 + 125 * 4 = 650, stage 6 is back at 150.
    return 150 + 125 * ((k - 1) % 5);
}
// Integer division picks the row: stages 1 to 5 give 0 and y = 200, stages 6 to 10 give 1 and y =
// 300, so stage 7 is centred at (275, 300).
int stageY(int k)
{
    return 200 + 100 * ((k - 1) / 5);
}

const int kPlayX = 400, kPlayY = 525;

std::string stageName(int k)
{
    char name[20];
    snprintf(name, sizeof name, "Stage%i", k);
    return name;
}

} // namespace

using StageSelect = ModeTest;

// Presses all ten buttons in one visit for each progress string and collects those that became the
// current map. The expected sets follow the number of completed stages, not their positions, plus
// one, with one more when the fifth digit is set, up to ten. So "0000000001" opens 1 + 1 = 2
// stages, while "0000100000" opens 1 + 1 + 1 = 3.
TEST_F(StageSelect, OpenStagesFollowTheProgress)
{
    struct Case {
        const char *progress; // nullptr: no file
        std::set<int> open;
    } cases[] = {
        {nullptr, {1}},
        {"0000000000", {1}},
        {"1111000000", {1, 2, 3, 4, 5}},
        {"1111100000", {1, 2, 3, 4, 5, 6, 7}},
        {"0000000001", {1, 2}},
        {"0000100000", {1, 2, 3}},
        {"1111111111", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case &c : cases) {
        resetMode();
        setProgress(c.progress);
        std::set<int> selectable;
        // Stage k is pressed in frame 30 + 3k; the frame after shows
        // whether it became the current map.
        script([&selectable](int f, InputFrame &in) {
            for (int k = 1; k <= 10; k++) {
                // The presses fall in frames 33 to 60, three apart, so each result is read in the
                // frame after its press and before the next one. The last check is in frame 61,
                // well before Esc at 70.
                int p = 30 + 3 * k;
                if (f == p) {
                    // Emptying the name first means that a match in the next frame can only come
                    // from this press, not from a selection left over from earlier.
                    setCurrentMap("");
                }
                if (f == p + 1 && stageName(k) == currentMap) {
                    selectable.insert(k);
                }
                click(f, in, p, stageX(k), stageY(k));
            }
            if (f >= 70) {
                keys(in, {SDLK_ESCAPE});
            }
        });
        next = stageSelect();
        EXPECT_EQ(selectable, c.open) << (c.progress ? c.progress : "no file");
        EXPECT_EQ(next, Screen::NewGameMenu);
        EXPECT_EQ(frames(), 71 + 20); // Esc in frame 70, then 20 frames back
        // Each open stage sounds once and Esc adds one; a press on a locked stage is silent. With
        // five open stages that makes 6.
        EXPECT_EQ(count(sounds.buttonClickSound), (int)c.open.size() + 1);
    }
    // The file still holds the last case's string, so visiting and pressing stages did not rewrite
    // it.
    EXPECT_EQ(progress(), "1111111111");
}

// Esc is down from frame 0, so the file is created even when the player leaves without choosing
// anything.
TEST_F(StageSelect, MissingProgressIsCreatedEmpty)
{
    setProgress(nullptr);
    script([](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); });
    startLog();
    next = stageSelect();
    EXPECT_EQ(stopLog(), "Created new 'progress.dat' file with 0 stages completed\n");
    EXPECT_EQ(progress(), "0000000000");
}

// The play button rises over the 10 frames after the first selection and
// takes clicks and Enter only after that; the game start then fades to
// white over 80 frames.
TEST_F(StageSelect, PlayButtonRisesThenStartsTheStage)
{
    struct Case {
        const char *what;
        bool byEnter;
        // A click counts on its release, one frame after the press in 46, hence 47. Held Enter
        // needs no release and acts as soon as the button is up, in 46.
        int start; // the frame that starts the stage
    } cases[] = {
        {"play clicked", false, 47},
        {"Enter held", true, 46},
    };
    for (const Case &c : cases) {
        resetMode();
        setProgress(nullptr);
        script([&c](int f, InputFrame &in) {
            if (f < 30) {
                keys(in, {SDLK_RETURN}); // nothing selected: Enter does nothing
            }
            click(f, in, 30, stageX(2), stageY(2)); // locked
            click(f, in, 32, kPlayX, kPlayY);       // not up yet
            click(f, in, 35, stageX(1), stageY(1)); // the timer runs from frame 36
            if (c.byEnter) {
                if (f >= 36)
                    keys(in, {SDLK_RETURN});
            } else {
                click(f, in, 43, kPlayX, kPlayY); // released at a timer of 9: too soon
                click(f, in, 46, kPlayX, kPlayY); // released at 11
            }
        });
        next = stageSelect();
        // Frames count from 0, so a start in frame 47 followed by 80 frames of fading makes 47 +
        // 80 + 1 = 128 in all.
        EXPECT_EQ(frames(), c.start + 80 + 1) << c.what;
        EXPECT_EQ(next, Screen::Game) << c.what;
        EXPECT_STREQ(currentMap, "Stage1") << c.what;
        EXPECT_EQ(alpha(menuImages.whiteFade), 255) << c.what;
        // The exact count also shows that Enter without a selection, the locked stage and the
        // early play clicks stayed silent.
        EXPECT_EQ(count(sounds.buttonClickSound), 2) << c.what; // the stage press and the start
    }
}

TEST_F(StageSelect, BackByEscOrTheBackButton)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        // From the open screen the way back takes 20 frames after the one that triggers it. Esc in
        // frame 5 needs only 6 more, 12 in all, because the opening is run back from where it
        // stood.
        int frames;
        Screen code;
        int clicks;
    } cases[] = {
        // Esc works during the opening, from the clock where it is.
        {"Esc in frame 5",
         [](int f, InputFrame &in) {
             if (f >= 5)
                 keys(in, {SDLK_ESCAPE});
         },
         12, Screen::NewGameMenu, 1},
        {"back released in frame 31", [](int f, InputFrame &in) { click(f, in, 30, 60, 580); }, 31 + 20 + 1,
         Screen::NewGameMenu, 1},
        {"Esc wins over Enter",
         [](int f, InputFrame &in) {
             // Stage 1 is selected early enough for the play button to be up by frame 40, so Enter
             // alone would start the game there and the two keys really compete.
             click(f, in, 25, stageX(1), stageY(1));
             if (f >= 40)
                 keys(in, {SDLK_RETURN, SDLK_ESCAPE});
         },
         40 + 20 + 1, Screen::NewGameMenu, 2},
        {"Esc during a game start is too late",
         [](int f, InputFrame &in) {
             click(f, in, 25, stageX(1), stageY(1));
             if (f >= 40)
                 keys(in, {SDLK_RETURN});
             if (f >= 45)
                 keys(in, {SDLK_ESCAPE});
         },
         40 + 80 + 1, Screen::Game, 2},
    };
    for (const Case &c : cases) {
        // No progress is set, as the cases press only stage 1, which is open whatever the file
        // holds.
        resetMode();
        script(c.input);
        next = stageSelect();
        EXPECT_EQ(frames(), c.frames) << c.what;
        EXPECT_EQ(next, c.code) << c.what;
        EXPECT_EQ(count(sounds.buttonClickSound), c.clicks) << c.what;
    }
}

using StageEnd = ModeTest;

// A win sets only the digit of the stage played, as Stage9 shows by leaving the eight before it at
// 0, and then moves the current map on by one. Stage10 has no successor: the name stays and Enter
// leads to the main menu.
TEST_F(StageEnd, RecordsAWonStageAndOffersTheNext)
{
    // The reference is taken once and used in every round, so it relies on resetMode keeping the
    // same match object.
    Match &m = currentMatch();
    struct Case {
        const char *map;
        bool won;
        const char *before; // nullptr: no file
        const char *after;  // nullptr: no file
        const char *log;
        const char *mapAfter;
        Screen onEnter;
    } cases[] = {
        {"Stage3", true, "1100000000", "1110000000", "Saved progress: stage 3 completed\n", "Stage4", Screen::Game},
        {"Stage1", true, nullptr, "1000000000",
         "Created new 'progress.dat' file with 1 stages completed\nSaved progress: stage 1 completed\n", "Stage2",
         Screen::Game},
        {"Stage9", true, "0000000000", "0000000010", "Saved progress: stage 9 completed\n", "Stage10", Screen::Game},
        {"Stage10", true, "1111111110", "1111111111", "Saved progress: stage 10 completed\n", "Stage10",
         Screen::MainMenuIntro},
        // A loss writes nothing and offers the same stage again.
        {"Stage5", false, "1111000000", "1111000000", "", "Stage5", Screen::Game},
        {"Stage1", false, nullptr, nullptr, "", "Stage1", Screen::Game},
    };
    for (const Case &c : cases) {
        resetMode();
        setProgress(c.before);
        // The map and the result are set after resetMode, so that the reset cannot undo them;
        // stageEnd reads both.
        setCurrentMap(c.map);
        m.game.gameWon = c.won;
        // Enter is down from frame 0 but has no effect until the clock reaches 21, which gives the
        // 41 frames expected below.
        script([](int, InputFrame &in) { keys(in, {SDLK_RETURN}); });
        startLog();
        next = stageEnd();
        std::string log = stopLog();
        EXPECT_EQ(log, c.log) << c.map;
        if (c.after) {
            EXPECT_EQ(progress(), c.after) << c.map;
        } else {
            // With no file there is no text to compare, so a loss is checked by the file still
            // being absent.
            EXPECT_FALSE(hasProgress()) << c.map;
        }
        EXPECT_STREQ(currentMap, c.mapAfter) << c.map;
        EXPECT_EQ(next, c.onEnter) << c.map;
        EXPECT_EQ(frames(), 21 + 20) << c.map; // Enter from clock 21, 20 frames out
        EXPECT_EQ(count(sounds.buttonClickSound), 1) << c.map;
    }
}

TEST_F(StageEnd, ButtonsAndKeys)
{
    Match &m = currentMatch();
    const int kYesX = 365, kNoX = 435, kOkX = 400, kButtonY = 325;
    struct Case {
        const char *what;
        const char *map;
        std::function<void(int, InputFrame &)> input;
        Screen code;
        // A click pressed in frame 30 is released in 31 and followed by 20 frames: 31 + 20 + 1 =
        // 52. Esc held from frame 10 waits for clock 21 like Enter, giving 41.
        int frames;
    } cases[] = {
        {"yes", "Stage2", [=](int f, InputFrame &in) { click(f, in, 30, kYesX, kButtonY); }, Screen::Game, 52},
        {"no", "Stage2", [=](int f, InputFrame &in) { click(f, in, 30, kNoX, kButtonY); }, Screen::MainMenuIntro, 52},
        {"Esc", "Stage2",
         [](int f, InputFrame &in) {
             if (f >= 10)
                 keys(in, {SDLK_ESCAPE});
         },
         Screen::MainMenuIntro, 41},
        {"clicks before the clock passes 20 are lost", "Stage2",
         [=](int f, InputFrame &in) {
             click(f, in, 18, kYesX, kButtonY);
             click(f, in, 40, kNoX, kButtonY);
         },
         Screen::MainMenuIntro, 62},
        // After the last stage only the ok button stands in the middle.
        {"ok", "Stage10", [=](int f, InputFrame &in) { click(f, in, 30, kOkX, kButtonY); }, Screen::MainMenuIntro, 52},
        {"no yes after the last stage", "Stage10",
         [=](int f, InputFrame &in) {
             // The first two clicks land left and right of the ok button and must be ignored; only
             // the third, released in 51, ends the screen: 51 + 20 + 1 = 72.
             click(f, in, 30, 340, kButtonY);
             click(f, in, 40, 450, kButtonY);
             click(f, in, 50, kOkX, kButtonY);
         },
         Screen::MainMenuIntro, 72},
    };
    for (const Case &c : cases) {
        resetMode();
        setProgress("0000000000");
        setCurrentMap(c.map);
        m.game.gameWon = true;
        script(c.input);
        // The win is saved in every case and logs a line; the capture keeps it out of the test
        // output and its text is dropped.
        testing::internal::CaptureStdout();
        next = stageEnd();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(next, c.code) << c.what;
        EXPECT_EQ(frames(), c.frames) << c.what;
        // One sound per case means the ignored clicks made none.
        EXPECT_EQ(count(sounds.buttonClickSound), 1) << c.what;
    }
}
