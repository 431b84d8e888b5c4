// Taps on the mode screens: a click or a key whose press and release fall
// between two samples acts as one held for a frame.
#include "mode_fixture.h"

class ModeTaps : public ModeScreensTest
{
};

TEST_F(ModeTaps, OnEveryModeScreen)
{
    // In the table a row with no key is a mouse tap at its x and y; rows with a real key leave the
    // position at 0, 0.
    const SDLKey click = SDLK_UNKNOWN;
    sandbox->writeFile("maps/Mine.txt", "time\t\t0\n");
    auto stageTwoWon = stageWon("Stage2");
    // Each row gives a name, an optional setup, the screen to run, the frames of the taps, the
    // position, the key and the expected result. The stage end taps come in frame 30, since input
    // there is lost until the clock passes 20. The tutorial pages need two taps, five frames
    // apart.
    const Tap cases[] = {
        {"stage selection: Back clicked", nullptr, stages, {30}, 75, 575, click, code(Screen::NewGameMenu)},
        {"stage selection: Esc", nullptr, stages, {30}, 0, 0, SDLK_ESCAPE, code(Screen::NewGameMenu)},
        {"survival maps: Back clicked", nullptr, survivalMaps, {30}, 75, 575, click, code(Screen::NewGameMenu)},
        {"survival maps: Esc", nullptr, survivalMaps, {30}, 0, 0, SDLK_ESCAPE, code(Screen::NewGameMenu)},
        {"custom maps: Back clicked", nullptr, customMaps, {30}, 75, 575, click, code(Screen::NewGameMenu)},
        {"custom maps: Esc", nullptr, customMaps, {30}, 0, 0, SDLK_ESCAPE, code(Screen::NewGameMenu)},
        {"hiscore table: Back clicked", survivalScore, table, {29}, 60, 580, click, code(Screen::MainMenu)},
        {"hiscore table: Esc", survivalScore, table, {25}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenu)},
        {"name entry: Enter", survivalScore, nameEntry, {30}, 0, 0, SDLK_RETURN, code(Screen::HiscoreTable)},
        {"stage end: Yes clicked", stageTwoWon, stageEnds, {30}, 365, 325, click, code(Screen::Game)},
        {"stage end: Enter", stageTwoWon, stageEnds, {30}, 0, 0, SDLK_RETURN, code(Screen::Game)},
        {"stage end: Esc", stageTwoWon, stageEnds, {30}, 0, 0, SDLK_ESCAPE, code(Screen::MainMenuIntro)},
        {"tutorial pages: Continue clicked twice", nullptr, pages, {5, 10}, 400, 375, click, 0},
        {"tutorial pages: Enter twice", nullptr, pages, {5, 10}, 0, 0, SDLK_RETURN, 0},
    };
    for (const Tap &c : cases) {
        // Each row starts from a fresh state, so a map or score set up for one screen does not
        // reach the next.
        resetMode();
        expectTapActs(c);
    }
}

// Letters tapped into the name entry are typed, each tap once.
TEST_F(ModeTaps, TappedLettersTypeTheName)
{
    // The whole game is reset before the score is set; the other way round the score would be
    // wiped.
    currentMatch().game = Game();
    currentMatch().game.score = 95000; // second in the fresh table
    setCurrentMap("Survival1");
    // The letters come two frames apart, leaving a frame without input between them, and Enter
    // follows well after the last one.
    script([](int f, InputFrame &in) {
        if (f == 25)
            in.tapKeys = {SDLK_t};
        if (f == 27)
            in.tapKeys = {SDLK_a};
        if (f == 29)
            in.tapKeys = {SDLK_p};
        if (f == 40)
            in.tapKeys = {SDLK_RETURN};
    });
    startLog();
    next = newHiscore();
    std::string log = stopLog();
    EXPECT_EQ(next, Screen::HiscoreTable);
    // The full line is matched, so a letter lost or typed twice, as in "ttap", would fail here.
    EXPECT_NE(log.find("New hiscore for Survival1 saved: tap - 95000\n"), std::string::npos) << log;
}
