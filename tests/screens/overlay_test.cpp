// The shop and the esc menu, run as the game runs them: from inside a
// frame, with the draw target already pointing at the screenshot.
#include "screen_fixture.h"

#include "game.h"

namespace
{

// A point on the buy button of skill row k (1-4) with the panel at rest.
int buyX()
{
    return 490;
}
int buyY(int k)
{
    return 150 + 100 * (k - 1);
}

void skills(short d, short a, short s, short h, short limit = 0)
{
    Match &m = currentMatch();
    m.game.skill(SkillId::Damage).level = d;
    m.game.skill(SkillId::Accuracy).level = a;
    m.game.skill(SkillId::Speed).level = s;
    m.game.skill(SkillId::Homing).level = h;
    m.game.skill(SkillId::Damage).exp = m.game.skill(SkillId::Accuracy).exp = m.game.skill(SkillId::Speed).exp =
        m.game.skill(SkillId::Homing).exp = 0;
    m.game.skillLimit = (SkillLimit)limit;
}

// Frames from a choice until the shop has slid away (60 down by 1.75 to below 1.75).
const int kShopClosing = 34;

} // namespace

class Shop : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        skills(0, 0, 0, 0);
    }
    short run()
    {
        short result = (short)shop(currentMatch().game);
        EXPECT_EQ(drawTarget(), program.display);
        return result;
    }
};

TEST_F(Shop, ClicksCountOnlyAfter60Frames)
{
    struct Case {
        int release; // frame of the release (frame f has clock f + 1)
        bool accepted;
    } cases[] = {{59, false}, {60, true}, {10, false}};
    for (const Case &c : cases) {
        reset();
        script([&c](int f, InputFrame &in) {
            in.x = buyX();
            in.y = buyY(2);
            in.left = f == c.release - 1 || f == 99;
        });
        short result = run();
        EXPECT_EQ(result, 2) << c.release;
        int choice = c.accepted ? c.release : 100;
        EXPECT_EQ(frames(), choice + 1 + kShopClosing) << c.release;
        EXPECT_EQ(count(sounds.shopSound), 1);
        EXPECT_EQ(count(sounds.buttonClickSound), 1) << c.release;
    }
}

TEST_F(Shop, SkillsThatCannotLevelCannotBeChosen)
{
    Match &m = currentMatch();
    // Damage at 5, accuracy held at 3 by the skill limit; speed is free.
    skills(5, 3, 2, 4, 1);
    m.game.skill(SkillId::Speed).exp = 7000;
    script([](int f, InputFrame &in) {
        in.x = buyX();
        in.y = f < 75 ? buyY(1) : f < 85 ? buyY(2) : buyY(3);
        in.left = f == 70 || f == 80 || f == 90;
    });
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(frames(), 92 + kShopClosing);
    EXPECT_EQ(count(sounds.buttonHoverSound), 1); // only the speed row lit up
}

// The level-gained mark stands right of the Buy of each skill that the
// gift would raise, and of no other, with the panel at rest.
TEST_F(Shop, MarksTheBuysThatRaiseALevel)
{
    Match &m = currentMatch();
    skills(0, 1, 5, 3, 1);
    m.game.skill(SkillId::Damage).exp = 1000;   // reaches 2000
    m.game.skill(SkillId::Accuracy).exp = 4999; // 5999, one short of 6000
    m.game.skill(SkillId::Speed).exp = 60000;   // at 5: nothing left to raise
    m.game.skill(SkillId::Homing).exp = 23500;  // held at 3 by the skill limit
    SDL_Surface *mark = SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 9, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(mark, nullptr, SDL_MapRGB(mark->format, 1, 254, 3));
    SDL_Surface *saved = textImages.levelUpPopupImage;
    textImages.levelUpPopupImage = mark;
    bool marked[4] = {};
    script([&marked](int f, InputFrame &in) {
        in.x = 700;
        in.y = 50;
        if (f == 70) {
            for (int k = 1; k <= 4; k++) {
                SDL_LockSurface(program.display);
                Uint32 p =
                    *(Uint32 *)((Uint8 *)program.display->pixels + (buyY(k) - 2) * program.display->pitch + 564 * 4);
                SDL_UnlockSurface(program.display);
                marked[k - 1] = p == SDL_MapRGB(program.display->format, 1, 254, 3);
            }
        }
        in.left = f == 72;
        in.x = f >= 72 ? buyX() : 700;
        in.y = f >= 72 ? buyY(2) : 50;
    });
    EXPECT_EQ(run(), 2);
    textImages.levelUpPopupImage = saved;
    SDL_FreeSurface(mark);
    EXPECT_TRUE(marked[0]);
    EXPECT_FALSE(marked[1]);
    EXPECT_FALSE(marked[2]);
    EXPECT_FALSE(marked[3]);
}

TEST_F(Shop, EscHeldIntoTheShopOpensTheEscMenuOnce)
{
    // Frame 0: the shop sees Esc (its latch starts set) and the esc menu
    // opens after it. The esc menu ignores the held key until frames 4-5
    // let it go, and continues on the Esc of frame 6. Back in the shop the
    // still-held Esc (7-9) must not reopen it.
    script([](int f, InputFrame &in) {
        if (f <= 3 || within(f, 6, 9))
            keys(in, {SDLK_ESCAPE});
        in.x = buyX();
        in.y = buyY(4);
        in.left = f == 69;
    });
    EXPECT_EQ(run(), 4);
    // Shop frames: 0 and 7 on (clock = f - 5); the release at 70 has clock 65.
    EXPECT_EQ(frames(), 71 + kShopClosing);
    EXPECT_EQ(count(sounds.buttonClickSound), 3); // shop Esc, esc menu Esc, the purchase
}

TEST_F(Shop, QuitAndMainMenuResults)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        short expected;
        int expectedFrames;
        bool quits;
    } cases[] = {
        {"window closed in the shop", [](int f, InputFrame &in) { in.quitRequests = f == 10 ? 1 : 0; }, 5, 11, true},
        {"main menu from the esc menu",
         [](int f, InputFrame &in) {
             if (f == 2)
                 keys(in, {SDLK_ESCAPE});
             if (f == 4)
                 keys(in, {SDLK_RETURN});
         },
         6, 5 + 40, false},
        {"window closed in the esc menu",
         [](int f, InputFrame &in) {
             if (f == 2)
                 keys(in, {SDLK_ESCAPE});
             in.quitRequests = f == 6 ? 1 : 0;
         },
         5, 7, true},
    };
    for (const Case &c : cases) {
        reset();
        script(c.input);
        fake.answers = {true};
        EXPECT_EQ(run(), c.expected) << c.what;
        EXPECT_EQ(frames(), c.expectedFrames) << c.what;
        EXPECT_EQ(program.quitRequested, c.quits) << c.what;
    }
}

class EscMenu : public ScreenTest
{
protected:
    bool run()
    {
        bool result = escMenu();
        EXPECT_EQ(drawTarget(), program.display);
        return result;
    }
};

TEST_F(EscMenu, TheOpeningKeyMustBeLetGoOfFirst)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        bool toMainMenu;
        int expectedFrames;
    } cases[] = {
        {"Esc held, let go, pressed again: continue",
         [](int f, InputFrame &in) {
             if (f <= 5 || f == 8)
                 keys(in, {SDLK_ESCAPE});
         },
         false, 9},
        {"Enter held at first delays Esc as well",
         [](int f, InputFrame &in) {
             if (f <= 5)
                 keys(in, {SDLK_RETURN});
             if (within(f, 3, 4))
                 keys(in, {SDLK_RETURN, SDLK_ESCAPE});
             if (f == 7)
                 keys(in, {SDLK_ESCAPE});
         },
         false, 8},
        {"Enter after both were up: main menu through a 40-frame fade",
         [](int f, InputFrame &in) {
             if (f <= 1)
                 keys(in, {SDLK_ESCAPE});
             if (f == 3)
                 keys(in, {SDLK_RETURN});
         },
         true, 4 + 40},
    };
    for (const Case &c : cases) {
        reset();
        script(c.input);
        EXPECT_EQ(run(), c.toMainMenu) << c.what;
        EXPECT_EQ(frames(), c.expectedFrames) << c.what;
        EXPECT_EQ(count(sounds.buttonClickSound), 1) << c.what;
        if (c.toMainMenu) {
            EXPECT_EQ(alpha(menuImages.whiteFade), 255) << c.what;
        }
    }
}

TEST_F(EscMenu, ContinueReturnsAtOnce)
{
    script([](int f, InputFrame &in) {
        in.x = 400;
        in.y = 261;
        in.left = f == 0;
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(frames(), 2);
}

TEST_F(EscMenu, DuringTheFadeNothingReacts)
{
    // Main menu clicked; then a click on continue and Esc during the fade.
    script([](int f, InputFrame &in) {
        in.x = 400;
        in.y = f <= 1 ? 339 : 261;
        in.left = f == 0 || f == 5;
        if (f == 10)
            keys(in, {SDLK_ESCAPE});
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(frames(), 2 + 40);
    EXPECT_EQ(count(sounds.buttonClickSound), 1);
    EXPECT_EQ(count(sounds.buttonHoverSound), 0); // the pointer over continue stays unheard
}

TEST_F(EscMenu, WindowCloseResultDependsOnThePointer)
{
    struct Case {
        int y;
        bool toMainMenu;
    } cases[] = {{261, false}, {339, true}, {100, true}};
    for (const Case &c : cases) {
        reset();
        script([&c](int f, InputFrame &in) {
            in.x = 400;
            in.y = c.y;
            in.quitRequests = f == 3 ? 1 : 0;
        });
        fake.answers = {true};
        EXPECT_EQ(run(), c.toMainMenu) << c.y;
        EXPECT_EQ(frames(), 4) << c.y;
        EXPECT_TRUE(program.quitRequested);
    }
}
