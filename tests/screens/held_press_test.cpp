// A press belongs to the screen it began on: the left button held into a
// menu or overlay (the game's fire, a press from the screen before) and let
// go over one of its buttons does nothing there; pressed and let go there,
// the button works.
#include "screen_fixture.h"

#include "game.h"
#include "records.h"
#include "replay.h"

#include <string>

namespace
{

class HeldPresses : public MenuTableTest
{
};

// The run of the game just played, and the viewer in its place: it counts
// the runs it was given.
int runsWatched = 0;
void countWatched(const char *)
{
    runsWatched++;
}
void runJustPlayed()
{
    Replay r;
    snprintf(r.header.map, sizeof r.header.map, "%s", currentMap);
    r.header.date = 1765900000;
    saveReplay(r);
    setRunWatcher(countWatched);
}
std::string runsSeen()
{
    return std::to_string(runsWatched) + " watched, kept: " + lastRunPath().substr(0, 13);
}

// A point on the shop's buy button of skill row k (1-4) with the panel at rest.
int buyY(int k)
{
    return 150 + 100 * (k - 1);
}

} // namespace

TEST_F(HeldPresses, ClickNothingOnAnyMenuOrOverlay)
{
    auto statsWithRun = [] {
        stageStats();
        runJustPlayed();
    };
    const short any = kAnyResult;
    auto freshSettings = [] { settings = Settings(); };
    FakePlatform *f = &fake;
    auto fades = [f] { return std::to_string(f->musicFades.size()) + " music fades"; };
    auto quitAndFades = [f] {
        return std::to_string(program.quitRequested) + " quit, " + std::to_string(f->musicFades.size()) + " fades";
    };
    auto chosen = [] {
        char text[120];
        snprintf(text, sizeof text, "full %d particles %d sight %d smooth %d music %d sound %d", settings.fullScreen,
                 settings.showParticles, settings.sightSetting, settings.smoothMotion, settings.musicVolume,
                 settings.soundVolume);
        return std::string(text);
    };
    const HeldPress cases[] = {
        {"main menu: New game", nullptr, mainMenu, 400, 175, 3, 5, code(Screen::NewGameMenu), nullptr},
        {"main menu: Settings", nullptr, mainMenu, 400, 275, 3, 5, code(Screen::Settings), nullptr},
        {"main menu: Credits", nullptr, mainMenu, 400, 375, 3, 5, code(Screen::Credits), nullptr},
        {"main menu: Exit", nullptr, mainMenu, 400, 475, 3, 5, any, fades},
        {"main menu: Replays", nullptr, mainMenu, 725, 575, 3, 5, code(Screen::Replays), nullptr},
        {"new-game menu: Tutorial", nullptr, newGameMenu, 400, 175, 3, 5, code(Screen::Game), nullptr},
        {"new-game menu: Stages", nullptr, newGameMenu, 400, 275, 3, 5, code(Screen::StageSelect), nullptr},
        {"new-game menu: Survival", nullptr, newGameMenu, 400, 375, 3, 5, code(Screen::SurvivalSelect), nullptr},
        {"new-game menu: Custom maps", nullptr, newGameMenu, 400, 475, 3, 5, code(Screen::CustomMaps), nullptr},
        {"new-game menu: Back", nullptr, newGameMenu, 75, 575, 3, 5, code(Screen::MainMenu), nullptr},
        {"settings: Back", freshSettings, settingsMenu, 75, 575, 28, 30, code(Screen::MainMenu), chosen},
        {"settings: full screen on", freshSettings, settingsMenu, 380, 120, 28, 30, any, chosen, false},
        {"settings: particles off", freshSettings, settingsMenu, 470, 220, 28, 30, any, chosen, false},
        {"settings: sight line only", freshSettings, settingsMenu, 560, 320, 28, 30, any, chosen, false},
        {"settings: smooth motion on", freshSettings, settingsMenu, 380, 400, 28, 30, any, chosen, false},
        {"settings: smooth motion off", freshSettings, settingsMenu, 470, 400, 28, 30, any, chosen, false},
        {"settings: music slider", freshSettings, settingsMenu, 600, 475, 28, 30, any, chosen, false, false},
        {"settings: sound slider", freshSettings, settingsMenu, 350, 525, 28, 30, any, chosen, false},
        {"credits: Back", nullptr, creditsScreen, 75, 575, 98, 100, code(Screen::MainMenu), nullptr},
        {"shop: Damage bought", noSkills, shopOverlay, 490, buyY(1), 58, 62, (short)ShopResult::Damage, nullptr},
        {"shop: Accuracy bought", noSkills, shopOverlay, 490, buyY(2), 58, 62, (short)ShopResult::Accuracy, nullptr},
        {"shop: Speed bought", noSkills, shopOverlay, 490, buyY(3), 58, 62, (short)ShopResult::Speed, nullptr},
        {"shop: Homing bought", noSkills, shopOverlay, 490, buyY(4), 58, 62, (short)ShopResult::Homing, nullptr},
        {"esc menu: Continue", nullptr, escOverlay, 400, 261, 2, 4, 0, quitAndFades},
        {"esc menu: Main menu", nullptr, escOverlay, 400, 339, 2, 4, 1, quitAndFades},
        {"esc menu: Main menu at its first frame", nullptr, escOverlay, 400, 339, 0, 1, 1, quitAndFades},
        {"statistics: Continue", stageStats, statsScreen, 700, 580, 57, 59, code(Screen::StageEnd), nullptr},
        {"statistics: Watch replay", statsWithRun, statsScreen, 110, 528, 57, 59, any, runsSeen, false},
        {"statistics: Keep replay", statsWithRun, statsScreen, 110, 574, 57, 59, any, runsSeen, false},
    };
    for (const HeldPress &c : cases) {
        settings = Settings();
        expectHeldPressIgnored(c);
    }
    setRunWatcher(nullptr);
}

// A press held into the settings screen moves no slider while it is held
// and let go there, and the next press is the screen's own.
TEST_F(HeldPresses, TheNextPressWorksOnceTheHeldOneIsLetGo)
{
    settings = Settings();
    short volumeBefore = settings.musicVolume;
    input.leftButtonDown = input.previousLeftButtonDown = true;
    std::vector<short> seen;
    script([&seen](int f, InputFrame &in) {
        in.x = 600;
        in.y = 475;
        in.left = f < 30 || (f >= 40 && f < 45);
        if (f == 35)
            seen.push_back(settings.musicVolume);
        if (f == 50)
            keys(in, {SDLK_ESCAPE});
    });
    next = settingsScreen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], volumeBefore) << "the held press moved the slider";
    EXPECT_NE(settings.musicVolume, volumeBefore) << "the press of its own did not";
}
