// A press belongs to the screen it began on, on the mode screens too: held
// into one and let go over its buttons or maps it does nothing; pressed and
// let go there, it works.
#include "mode_fixture.h"

#include "records.h"
#include "replay.h"

#include <string>

// Plays a table of held presses on the mode screens: each case gives a screen, a point on one of
// its buttons or maps and what is expected there, and expectHeldPressIgnored from the fixture does
// the playing and checking. The replay cases first save a run of the current map and install a
// counting function as the run watcher. Its counter, runsWatched, is shared by the cases, and
// nothing here sets it back to zero.
class HeldModePresses : public ModeScreensTest
{
};

namespace
{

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
    // snprintf cuts a map name that is too long and still ends it with a zero. The name comes from
    // currentMap, so the map has to be set before this runs.
    snprintf(r.header.map, sizeof r.header.map, "%s", currentMap);
    r.header.date = 1765900000;
    saveReplay(r);
    setRunWatcher(countWatched);
}
std::string runsSeen()
{
    // Only the first 13 characters of the path are kept, so the rest of the file name may differ
    // from run to run.
    return std::to_string(runsWatched) + " watched, kept: " + lastRunPath().substr(0, 13);
}
} // namespace

TEST_F(HeldModePresses, ClickNothingOnAnyModeScreen)
{
    const short any = kAnyResult;
    sandbox->writeFile("maps/Mine.txt", "time\t\t0\n");
    auto enterLater = [](int f, InputFrame &in) {
        // Frame 60 lies well after the 28 and 30 of the cases that use this, so Enter cannot mix
        // with the mouse press.
        if (f == 60)
            keys(in, {SDLK_RETURN});
    };
    auto mapChosen = [] { return std::string(currentMap); };
    auto quit = [] { return std::to_string(program.quitRequested) + " quit"; };
    auto saved = [this] { return sandbox->readFile("maps/Survival/Survival1_hiscores.dat"); };
    auto wonStage = stageWon("Stage2");
    auto stageWonWithRun = [wonStage] {
        wonStage();
        runJustPlayed();
    };
    const HeldPress cases[] = {
        {"stage selection: Back", nullptr, stages, 75, 575, 28, 30, code(Screen::NewGameMenu), nullptr},
        {"stage selection: Stage 1, then Enter", nullptr, stages, 150, 200, 28, 30, code(Screen::Game), mapChosen, true,
         true, enterLater},
        {"survival maps: Back", nullptr, survivalMaps, 75, 575, 28, 30, code(Screen::NewGameMenu), nullptr},
        {"survival maps: Survival 1, then Enter", nullptr, survivalMaps, 275, 250, 28, 30, code(Screen::Game),
         mapChosen, true, true, enterLater},
        {"custom maps: Back", nullptr, customMaps, 75, 575, 28, 30, code(Screen::NewGameMenu), nullptr},
        {"custom maps: the first map, then Enter", nullptr, customMaps, 250, 165, 28, 30, code(Screen::Game), mapChosen,
         true, true, enterLater},
        {"hiscore table: Back", survivalScore, table, 60, 580, 27, 29, code(Screen::MainMenu), nullptr},
        {"hiscore pop-up: Back", survivalScore, popup, 60, 580, 27, 29, any, quit},
        {"name entry: Continue", survivalScore, nameEntry, 700, 580, 28, 30, code(Screen::HiscoreTable), saved},
        {"stage end: Yes", stageWon("Stage2"), stageEnds, 365, 325, 28, 30, code(Screen::Game), nullptr},
        {"stage end: No", stageWon("Stage2"), stageEnds, 435, 325, 28, 30, any, quit},
        {"stage end: OK after the last stage", stageWon("Stage10"), stageEnds, 400, 325, 28, 30, any, quit},
        {"stage end: Watch replay", stageWonWithRun, stageEnds, 400, 420, 28, 30, any, runsSeen, false},
        {"stage end: Keep replay", stageWonWithRun, stageEnds, 400, 466, 28, 30, any, runsSeen, false},
        {"tutorial pages: Continue", nullptr, pages, 400, 375, 3, 5, 0, nullptr},
    };
    for (const HeldPress &c : cases) {
        resetMode();
        expectHeldPressIgnored(c);
    }
    // The watcher outlives the test, so it is taken out again; otherwise countWatched would be
    // called in later tests of the same program.
    setRunWatcher(nullptr);
}
