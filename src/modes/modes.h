// Modes: the hiscore screens, the stage campaign, the survival and custom
// map selections, the tutorial.
#pragma once

#include "assets.h"
#include "game.h"
#include "records.h"
#include "screens.h"

#include <cstddef>
#include <cstdio>

Screen showHiscores(bool afterGame); // code 104, or a pop-up from the map screens
// The row of the current map's table that a name has just gone into, lit
// by the table shown after the game; the table takes it as it opens (-1:
// none).
extern int newHiscoreRow;
// The hiscore pop-up the map screens open: showHiscores(false), or what a
// test records instead.
using HiscorePopup = Screen (*)(bool afterGame);
Screen newHiscore();                                 // code 103
Screen stageSelect();                                // code 10
Screen stageEnd();                                   // code 107
Screen survival(HiscorePopup popup = showHiscores);  // code 11
Screen customMap(HiscorePopup popup = showHiscores); // code 12
Screen replaysScreen();                              // code 6: the player's runs
// A replay file watched in the window with the player's overlays (the
// screens after a game get it as their RunWatcher).
void watchRunInWindow(const char *path);

// The tutorial overlay, called from the game frame with its match; the
// practice enemies live in the first enemy slot.
TutorialRequest tutorial(Match &m);
// The explanation pages over the frozen game: from page 0 up to 5, or page
// 6 up to 7. True when the player left the game from inside them.
bool tutorialPages(short page);
// The hints of tutorial step step over the field, on a plate; none
// outside the steps that show them.
void drawTutorialHints(short step);
// The overlays and the tutorial's script of a game the player plays or watches.
GameHooks playerGameHooks();

// --------------------------------------- shared by the map selection screens

// The map picked on a map screen, and the frames since, which raise the
// buttons under the list.
struct MapSelection {
    short index = -10;
    bool made = false;
    float timer = 0;
};
// The hiscores button of the map screens: the frame that asks for the
// pop-up is drawn into its backdrop instead of the screen, and the pop-up
// opens after that frame; back from it, the screen goes on (or ends when a
// quit was confirmed).
class HiscorePopupRequest
{
public:
    explicit HiscorePopupRequest(HiscorePopup opens) : popup(opens) {}
    void ask(ScreenState &state);
    SDL_Surface *frameTarget() const;
    void openIfAsked(ScreenState &state);

private:
    HiscorePopup popup;
    bool asked = false;
};

// A locked stage or survival tile centred at (x, y), and under it what
// opens it.
void drawLockedTile(float x, float y, const char *hint);

// The buttons under the list; the custom maps add their page buttons.
enum class MapScreenItem : short { Play = 100, Hiscores = 2 };
// Their pointer areas and pictures; each screen places them. Play's chosen
// look shows while its game starts, the hiscores' disabled look on a map
// without a table.
inline constexpr PointerArea playButtonArea = {-62, -25, 62, 24};
inline constexpr PointerArea hiscoresButtonArea = {-143, -25, 143, 24};
inline constexpr ButtonPictures playButtonPictures = {&buttons.playButton[0], &buttons.playButton[1],
                                                      &buttons.playButton[2], &buttons.playButtonHover};
inline constexpr ButtonPictures hiscoresButtonPictures = {&buttons.hiscoresButton[0], &buttons.hiscoresButton[1],
                                                          &buttons.hiscoresButton[2], nullptr,
                                                          &buttons.hiscoresButton[3]};

// A map selection screen (stages, survival maps, custom maps): it opens
// while the new-game menu's buttons leave, a chosen map raises the buttons
// under the list, Esc or the back button returns to the new-game menu, and
// Play or Enter starts the game through white. Each screen gives its
// buttons, its presses and its drawing.
class MapScreen : public ScreenSteps
{
public:
    // screen: its own code, which also names the new-game menu's button
    // that opened it. table: its buttons, a play button among them; they
    // answer by buttonAnswers(), then the back button.
    // popup: what the hiscores button opens (none on a screen without one).
    MapScreen(Screen screen, const Button *table, int count, HiscorePopup popup = nullptr);

protected:
    MapSelection chosen;

    bool gameStarting() const { return state.next == Screen::Game; }
    // The clock: +1 while open; while leaving -1, or -0.25 while a game
    // starts; done below 1 (0.25). Then the white fade of a starting game.
    void advanceClock();
    // By default a button answers once the buttons have risen.
    bool buttonAnswers(short item) const override;
    // The maps sliding in from the right during the opening.
    float mapSlide() const;
    // The row of the screen's button for item.
    const Button &buttonFor(short item) const;
    // A play or hiscores button that rises over 10 frames once something
    // is chosen and slides in from the right with the screen; a disabled
    // one in its disabled look throughout.
    void drawRisingButton(const Button &button, bool disabled = false) const;
    // The play button, rising, or in its chosen look while the game starts.
    void drawPlayButton() const;
    // A press of the left button while the screen is open, for the maps
    // or rows, which take the press rather than the release.
    virtual void pressed(int x, int y) = 0;
    // All but the background and the back button.
    virtual void drawScreen() = 0;

    void update() override; // the clock, then the timer of a chosen map
    bool inputOpen() const override { return state.clock > 20; }
    void clicked(short item) override;
    void presses() override; // pressed() on a fresh press
    void keys() override;
    void draw() override;
    SDL_Surface *frameTarget() const override { return hiscorePopupRequest.frameTarget(); }
    SDL_Surface *fade() const override;
    void afterFrame() override { hiscorePopupRequest.openIfAsked(state); }

private:
    Screen self; // also the new-game menu's button that opened the screen
    HiscorePopupRequest hiscorePopupRequest;

    // Back to the new-game menu over 20 frames.
    void leave();
};

// ---------------------------------------------------- custom map browser

// The maps in maps/ itself, sorted by name without regard to case.
struct CustomMapList {
    static const int capacity = 100;
    char names[capacity][20]; // file names without ".txt"
    bool timed[capacity];     // a time limit above 0: no hiscore table
    short count = 0;
    int leftOut = 0; // maps past the capacity, not listed
};
// Lists maps/*.txt and checks that each begins with its time declaration.
// A file that cannot be opened or lacks the declaration gets its error box
// and is left out; names longer than a map name holds and entries that are
// no plain files are left out silently. False when the folder could not be
// read (its error box shown). Maps past the capacity are counted and logged.
bool listCustomMaps(CustomMapList &list);
// Set once the browser has said in a box that maps were left out: once a run.
extern bool customMapsLeftOutShown;
