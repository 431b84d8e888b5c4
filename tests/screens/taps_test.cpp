// Taps on the menus and overlays: a click or a key whose press and release
// fall between two samples acts as one held for a frame.
#include "screen_fixture.h"

#include "game.h"

namespace
{

// Adds nothing to MenuTableTest; it only gives the table below a suite name of its own.
class Taps : public MenuTableTest
{
};

} // namespace

// Each row is one tap on one screen, and the last column is the value that tap must lead to. A new
// menu or button is covered by adding a row.
TEST_F(Taps, OnEveryMenuAndOverlay)
{
    // Marks a row as a mouse click: no key is named, so the two numbers before it, the pointer's x
    // and y, pick the button.
    const SDLKey click = SDLK_UNKNOWN;
    // The last column depends on the screen: menus give a screen code, the shop a ShopResult, the
    // esc menu a bare 0 for Continue or 1 for Main menu. Enter there expects 1, the same as
    // clicking Main menu.
    const Tap cases[] = {
        {"main menu: Settings clicked", nullptr, mainMenu, {1}, 400, 275, click, code(Screen::Settings)},
        {"main menu: Enter", nullptr, mainMenu, {1}, 0, 0, SDLK_RETURN, code(Screen::NewGameMenu)},
        {"main menu: Esc", nullptr, mainMenu, {1}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenuIntro)},
        {"new-game menu: Back clicked", nullptr, newGameMenu, {1}, 75, 575, click, code(Screen::MainMenu)},
        {"new-game menu: Stages clicked", nullptr, newGameMenu, {1}, 400, 275, click, code(Screen::StageSelect)},
        {"new-game menu: Esc", nullptr, newGameMenu, {1}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenu)},
        {"new-game menu: Enter", nullptr, newGameMenu, {1}, 0, 0, SDLK_RETURN, code(Screen::Game)},
        {"settings: Back clicked", nullptr, settingsMenu, {30}, 75, 575, click, code(Screen::MainMenu)},
        {"settings: Esc", nullptr, settingsMenu, {30}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenu)},
        {"settings: Enter", nullptr, settingsMenu, {30}, 0, 0, SDLK_RETURN, code(Screen::MainMenu)},
        {"credits: Back clicked", nullptr, creditsScreen, {100}, 75, 575, click, code(Screen::MainMenu)},
        {"credits: Esc", nullptr, creditsScreen, {100}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenu)},
        {"shop: damage bought", noSkills, shopOverlay, {61}, 490, 150, click, (short)ShopResult::Damage},
        {"esc menu: Continue clicked", nullptr, escOverlay, {0}, 400, 261, click, 0},
        {"esc menu: Main menu clicked", nullptr, escOverlay, {0}, 400, 339, click, 1},
        {"esc menu: Enter", nullptr, escOverlay, {1}, 0, 0, SDLK_RETURN, 1},
        {"statistics: Continue clicked", stageStats, statsScreen, {59}, 700, 580, click, code(Screen::StageEnd)},
        {"statistics: Enter", stageStats, statsScreen, {59}, 400, 300, SDLK_RETURN, code(Screen::StageEnd)},
    };
    for (const Tap &c : cases) {
        // Settings are shared by all rows, so each starts from defaults and cannot inherit a
        // change made in an earlier one.
        settings = Settings();
        expectTapActs(c);
    }
}
