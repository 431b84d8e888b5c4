// The game fires while the button is held; the shop and the esc menu that
// open over it take only presses of their own. Played through a real game
// with the real overlays: fire held as the shop opens mid-burst and let go
// over a Buy button buys nothing, and fire held through Esc or P and let go
// over the esc menu's "Main menu" does not leave the game.
#include "game_harness.h"

#include "modes.h"
#include "screens.h"
#include "core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

// A player who holds fire on the lowest enemy in every frame of the game,
// and in the frames of an overlay does what the test says.
struct Player {
    std::function<void(int overlayFrame, InputFrame &in)> inOverlay;
    std::function<void(int gameFrame, InputFrame &in)> inGame = nullptr;
    int lastFrameNumber = -1000, gameFrames = 0, overlayFrame = -1, overlayVisits = 0;
    bool overlayOpen = false;

    void operator()(int, InputFrame &in)
    {
        const Match &m = currentMatch();
        in.keys.clear();
        if (m.game.frameNumber != lastFrameNumber) {
            lastFrameNumber = m.game.frameNumber;
            gameFrames++;
            overlayOpen = false;
            in.left = true;
            in.x = 400;
            in.y = 100;
            if (const Enemy *v = lowestLiveEnemy(m)) {
                in.x = std::min(std::max((int)v->x, 150), 649);
                in.y = std::min(std::max((int)v->y + 10, 0), 540);
            }
            if (inGame) {
                inGame(gameFrames, in);
            }
            return;
        }
        if (!overlayOpen) {
            overlayOpen = true;
            overlayVisits++;
            overlayFrame = -1;
        }
        overlayFrame++;
        inOverlay(overlayFrame, in);
    }
};

class HeldFire : public ::testing::Test
{
protected:
    HeldFire() : h(false, false, true) {}
    GameHarness h;

    void SetUp() override { h.writeMap("Arena", frailSurvivalMap().str()); }
};

// Where the pointer stands over the shop's Buy buttons, rows 1-4 (the Buy
// column is x 455-534).
int buyY(int row)
{
    return 148 + 100 * (row - 1);
}

} // namespace

TEST_F(HeldFire, TheShopOpeningMidBurstBuysOnlyWhatIsClickedInIt)
{
    int skillsAtOpen[4] = {0, 0, 0, 0};
    Player player;
    player.inOverlay = [&skillsAtOpen](int f, InputFrame &in) {
        const Match &m = currentMatch();
        if (f == 0) {
            for (int k = 0; k < 4; k++) {
                skillsAtOpen[k] = m.game.skill((SkillId)k).exp;
            }
        }
        // The burst goes on into the shop and is let go over Speed's Buy
        // once the shop takes clicks; a while later Damage is clicked.
        in.x = 495;
        in.y = f < 100 ? buyY(3) : buyY(1);
        in.left = f < 70 || (f >= 110 && f < 112);
    };
    h.script(std::ref(player));
    ASSERT_TRUE(h.start("Arena", 11));
    const Match &m = h.match();
    h.framesUntil([&player] { return player.overlayVisits == 1 && !player.overlayOpen; }, 4000);
    ASSERT_EQ(player.overlayVisits, 1) << "no common level, no shop";
    EXPECT_GE(player.overlayFrame, 112) << "the shop closed before Damage was clicked";
    EXPECT_EQ(m.game.skill(SkillId::Speed).exp, skillsAtOpen[2]) << "the held fire bought Speed";
    EXPECT_EQ(m.game.skill(SkillId::Damage).exp, skillsAtOpen[0] + 1000) << "the click in the shop bought nothing";
    EXPECT_EQ(m.game.skill(SkillId::Accuracy).exp, skillsAtOpen[1]);
    EXPECT_EQ(m.game.skill(SkillId::Homing).exp, skillsAtOpen[3]);
    EXPECT_FALSE(m.game.leaveGame);
}

TEST_F(HeldFire, FireHeldThroughTheEscMenuNeverLeavesTheGame)
{
    const int mainMenuX = 400, mainMenuY = 339;
    struct Case {
        const char *what;
        SDLKey key;
        bool ownPress; // a press made in the menu, after the fire is let go
        bool left;
    } cases[] = {
        {"Esc, fire let go over Main menu", SDLK_ESCAPE, false, false},
        {"P, fire let go over Main menu", SDLK_p, false, false},
        {"Esc, Main menu clicked in the menu", SDLK_ESCAPE, true, true},
        {"P, Main menu clicked in the menu", SDLK_p, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Player player;
        player.inGame = [&c](int gameFrame, InputFrame &in) {
            if (gameFrame == 200) {
                in.keys = {c.key};
            }
        };
        player.inOverlay = [&c](int f, InputFrame &in) {
            // Fire held into the menu, the pointer moved onto Main menu and
            // the button let go there; then a click of the menu's own, or
            // Esc (once Esc and Enter were seen up) to continue.
            in.x = mainMenuX;
            in.y = mainMenuY;
            in.left = f < 10 || (c.ownPress && f >= 20 && f < 22);
            if (!c.ownPress && f == 40) {
                in.keys = {SDLK_ESCAPE};
            }
        };
        h.script(std::ref(player));
        ASSERT_TRUE(h.start("Arena", 11));
        const Match &m = h.match();
        h.framesUntil([&player] { return player.overlayVisits == 1 && !player.overlayOpen; }, 400);
        if (!m.game.leaveGame) {
            h.frames(20); // and the game goes on
        }
        ASSERT_EQ(player.overlayVisits, 1) << "the esc menu did not open";
        EXPECT_EQ(m.game.leaveGame, c.left);
        EXPECT_EQ(m.game.end == GameEnd::Left, c.left);
        if (!c.left) {
            EXPECT_GE(player.gameFrames, 220) << "the game stopped";
            EXPECT_EQ(player.overlayFrame, 40) << "the menu closed before Esc";
        }
    }
}
