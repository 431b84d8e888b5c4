// Main menu and new-game menu driven frame by frame with the fast clock.
#include "screen_fixture.h"

#include "game.h"

#include <cstring>

namespace
{

const int kNewX = 400, kNewY = 175;
const int kSettingsX = 400, kSettingsY = 275;
const int kEmptyX = 100, kEmptyY = 100;

} // namespace

using MainMenu = ScreenTest;

// menu(0) plays a 135-frame intro during which Esc, Enter and clicks do
// nothing; the first frame after it takes them.
TEST_F(MainMenu, IntroIgnoresInputFor135Frames)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        int expectedFrames;
        short expectedCode;
        bool quits;
    } cases[] = {
        {"Enter held from the start", [](int, InputFrame &in) { keys(in, {SDLK_RETURN}); }, 136, 1, false},
        // Esc acts in frame 136, then the exit fade runs 40 frames.
        {"Esc held from the start", [](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); }, 176, -1, true},
        {"a click released in the 135th frame is lost",
         [](int f, InputFrame &in) {
             in.x = kSettingsX;
             in.y = kSettingsY;
             in.left = f == 133;
             if (f >= 150)
                 keys(in, {SDLK_RETURN});
         },
         151, 1, false},
        {"a click released in the 136th frame counts",
         [](int f, InputFrame &in) {
             in.x = kSettingsX;
             in.y = kSettingsY;
             in.left = f == 134;
         },
         136, 3, false},
    };
    for (const Case &c : cases) {
        reset();
        script(c.input);
        next = menu(0);
        EXPECT_EQ(frames(), c.expectedFrames) << c.what;
        EXPECT_EQ(next, (Screen)c.expectedCode) << c.what;
        EXPECT_EQ(program.quitRequested, c.quits) << c.what;
    }
}

TEST_F(MainMenu, WithoutIntroInputCountsInTheFirstFrame)
{
    script([](int, InputFrame &in) { keys(in, {SDLK_RETURN}); });
    next = menu(1000);
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(next, Screen::NewGameMenu);
    EXPECT_FALSE(program.quitRequested);
    EXPECT_EQ(count(sounds.buttonClickSound), 1);
    ASSERT_EQ(fake.musics.size(), 1u); // no music was playing: the menu starts its own
    EXPECT_EQ(fake.musics[0], music.menuMusic);
}

TEST_F(MainMenu, ExitButtonFadesToWhiteOver40FramesAndQuits)
{
    // Press and release on the exit button; afterwards the pointer sits on
    // new game with the button pressed and released again: no reaction.
    script([](int f, InputFrame &in) {
        in.x = 400;
        in.y = 475;
        in.left = f == 0;
        if (f >= 2) {
            in.x = kNewX;
            in.y = kNewY;
            in.left = f % 2 == 0;
        }
    });
    next = menu(1000);
    EXPECT_EQ(frames(), 2 + 40); // up to the release, then clock 117 down to 0
    EXPECT_EQ(fake.musicFades, std::vector<int>{1000});
    EXPECT_TRUE(program.quitRequested);
    EXPECT_EQ(next, Screen::MainMenuIntro);
    EXPECT_EQ(alpha(menuImages.whiteFade), 255);
    EXPECT_EQ(count(sounds.buttonClickSound), 1);
}

TEST_F(MainMenu, ReleaseOverAButtonClicksIt)
{
    struct Case {
        const char *what;
        int pressX, pressY, releaseX, releaseY;
        bool clicks;
    } cases[] = {
        {"press on empty space, release on settings", kEmptyX, kEmptyY, kSettingsX, kSettingsY, true},
        {"press and release on settings", kSettingsX, kSettingsY, kSettingsX, kSettingsY, true},
        {"press on settings, release on empty space", kSettingsX, kSettingsY, kEmptyX, kEmptyY, false},
        // Rectangles: 250 < x <= 549 and 245 < y <= 304.
        {"release on the rectangle's inclusive corner", kEmptyX, kEmptyY, 549, 304, true},
        {"release just outside its exclusive edge", kEmptyX, kEmptyY, 250, 275, false},
    };
    for (const Case &c : cases) {
        reset();
        script([&c](int f, InputFrame &in) {
            // frames 0-2 held at the press point, 3 held at the release point, 4 let go there
            in.x = f <= 2 ? c.pressX : c.releaseX;
            in.y = f <= 2 ? c.pressY : c.releaseY;
            in.left = f <= 3;
            if (f >= 10) {
                in.x = kEmptyX;
                in.y = kEmptyY;
                keys(in, {SDLK_RETURN});
            }
        });
        next = menu(1000);
        if (c.clicks) {
            EXPECT_EQ(next, Screen::Settings) << c.what;
            EXPECT_EQ(frames(), 5) << c.what;
        } else {
            EXPECT_EQ(next, Screen::NewGameMenu) << c.what; // only Enter ended it
            EXPECT_EQ(frames(), 11) << c.what;
        }
    }
}

TEST_F(MainMenu, HoverSoundOncePerButtonEntered)
{
    // Pointer path: empty, new game (5 frames), settings (3), empty, new game again.
    auto path = [](int f, InputFrame &in) {
        in.x = kEmptyX;
        in.y = kEmptyY;
        if (within(f, 1, 5)) {
            in.x = kNewX;
            in.y = kNewY;
        }
        if (within(f, 6, 8)) {
            in.x = kSettingsX;
            in.y = kSettingsY;
        }
        if (within(f, 10, 12)) {
            in.x = kNewX;
            in.y = kNewY;
        }
    };
    script([&](int f, InputFrame &in) {
        path(f, in);
        if (f == 14)
            keys(in, {SDLK_RETURN});
    });
    next = menu(1000);
    EXPECT_EQ(count(sounds.buttonHoverSound), 3);
    EXPECT_EQ(count(sounds.buttonPressSound), 0);

    // The same path with the button held from the first frame: buttonPressSound on
    // every entry instead (the press itself was over nothing).
    reset();
    script([&](int f, InputFrame &in) {
        path(f, in);
        in.left = f < 14;
        if (f == 14) {
            in.x = kEmptyX;
            in.y = kEmptyY;
        }
        if (f == 16)
            keys(in, {SDLK_RETURN});
    });
    next = menu(1000);
    EXPECT_EQ(count(sounds.buttonHoverSound), 0);
    EXPECT_EQ(count(sounds.buttonPressSound), 3);
}

TEST_F(MainMenu, WindowCloseEndsAtOnceButNotDuringTheExitFade)
{
    script([](int f, InputFrame &in) { in.quitRequests = f == 3 ? 1 : 0; });
    fake.answers = {true};
    next = menu(1000);
    EXPECT_EQ(frames(), 4);
    EXPECT_TRUE(program.quitRequested);
    EXPECT_EQ(fake.boxTexts().size(), 1u);

    // A close confirmed during the exit fade does not cut the fade short.
    reset();
    script([](int f, InputFrame &in) {
        if (f == 0)
            keys(in, {SDLK_ESCAPE});
        in.quitRequests = f == 5 ? 1 : 0;
    });
    fake.answers = {true};
    next = menu(1000);
    EXPECT_EQ(frames(), 41);
    EXPECT_EQ(alpha(menuImages.whiteFade), 255);
}

TEST_F(MainMenu, DrawsOnTheScreenWhateverTheLastGameLeftAsTarget)
{
    // A lost game ends with its pictures going to the still.
    script([](int f, InputFrame &in) {
        if (f == 2)
            keys(in, {SDLK_RETURN});
        if (f >= 4)
            keys(in, {SDLK_ESCAPE});
    });
    currentMatch().game.pictureTarget = PictureTarget::Still;
    next = menu(1000);
    EXPECT_EQ(drawTarget(), program.display);
    next = newGame(100);
    EXPECT_EQ(drawTarget(), program.display);
    EXPECT_LT(frames(), 100);
}

using NewGameMenu = ScreenTest;

TEST_F(NewGameMenu, EnterEnterStartsTheTutorialAfterTheFade)
{
    // Enter held all the way: the main menu takes it at once, the new-game
    // menu only once its slide-in is over (clock 21, its 21st frame).
    script([](int, InputFrame &in) { keys(in, {SDLK_RETURN}); });
    next = menu(1000);
    ASSERT_EQ(next, Screen::NewGameMenu);
    EXPECT_EQ(frames(), 1);
    next = newGame(0);
    EXPECT_EQ(next, Screen::Game);
    EXPECT_STREQ(currentMap, "Tutorial");
    EXPECT_EQ(frames(), 1 + 21 + 80);
    EXPECT_EQ(fake.musicFades, std::vector<int>{2000}); // the music fades with the white
    EXPECT_EQ(alpha(menuImages.whiteFade), 255);
    EXPECT_EQ(count(sounds.buttonClickSound), 2);
}

TEST_F(NewGameMenu, EscDuringTheSlideInClosesFromWhereItIs)
{
    // Esc from the 5th frame (clock 5): the clock runs back 4, 3, 2, 1, 0.
    script([](int f, InputFrame &in) {
        if (f >= 4)
            keys(in, {SDLK_ESCAPE});
    });
    next = newGame(0);
    EXPECT_EQ(next, Screen::MainMenu);
    EXPECT_EQ(frames(), 5 + 5);
    EXPECT_EQ(count(sounds.buttonClickSound), 1); // held Esc sounds once
}

TEST_F(NewGameMenu, BackButtonAndModeButtons)
{
    struct Case {
        int x, y;
        short expected;
        int expectedFrames;
    } cases[] = {
        {75, 580, 0, 3 + 20}, // back from clock 101: set to 20, then down to 0
        {400, 275, 10, 3},    // stages ends at once
        {400, 375, 11, 3},    {400, 475, 12, 3}, {149, 551, 0, 3 + 20}, // the back button's inclusive corner
    };
    for (const Case &c : cases) {
        reset();
        script([&c](int f, InputFrame &in) {
            in.x = c.x;
            in.y = c.y;
            in.left = f == 1;
        });
        next = newGame(100);
        EXPECT_EQ(next, (Screen)c.expected) << c.x << "," << c.y;
        EXPECT_EQ(frames(), c.expectedFrames) << c.x << "," << c.y;
    }
}

TEST_F(NewGameMenu, HoveringTheTutorialSetsTheMapBeforeTheClick)
{
    script([](int f, InputFrame &in) {
        in.x = 400;
        in.y = f < 3 ? 175 : 275;
        in.left = f == 4;
    });
    next = newGame(100);
    EXPECT_EQ(next, Screen::StageSelect);
    EXPECT_STREQ(currentMap, "Tutorial");
}
