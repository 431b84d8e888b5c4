// Modes: the hiscore screens, the stage campaign, the survival and custom
// map selections, the tutorial.
#pragma once

#include "game.h"
#include "records.h"

#include <cstddef>
#include <cstdio>

Screen showHiscores(bool afterGame); // code 104, or a pop-up from the map screens
// The pop-up the map screens open: showHiscores unless a test records it.
extern Screen (*hiscorePopup)(bool afterGame);
Screen newHiscore();                 // code 103
Screen stageSelect();                // code 10
Screen stageEnd();                   // code 107
Screen survival();                   // code 11
Screen customMap();                  // code 12

// The tutorial overlay, called from the game frame with its match; the
// practice enemies live in the first enemy slot.
TutorialRequest tutorial(Match &m);
// The explanation pages over the frozen game: from page 0 up to 5, or page
// 6 up to 7. True when the player left the game from inside them.
bool tutorialPages(short page);

// --------------------------------------- shared by the map selection screens

struct ScreenState;
struct SDL_Surface;

// The clock: +1 while open; while leaving -1, or -0.25 while a game
// starts; done below 1 (0.25).
void advanceMapScreenClock(ScreenState &r);
// A map screen's frame opening: the frame services, the clock, and the white
// fade of a starting game.
void beginMapScreenFrame(ScreenState &r);
// The map picked on a map screen, and the frames since, which raise the
// buttons under the list.
struct MapSelection {
    short index = -10;
    bool made = false;
    float timer = 0;
};
// Back to the new-game menu over 20 frames.
void leaveMapScreen(ScreenState &r);
// Esc (at any time) goes back; Enter starts the game once the play button
// is up (playReady) and the clock is past 20. Nothing while a game starts.
// True when a key acted.
bool mapScreenKeys(ScreenState &r, bool playReady);
// Menu background, the logo (only when drawing to the screen, not into a
// pop-up's backdrop) and, during the opening, the new-game menu's buttons
// leaving with the opener's in its hover picture.
void drawMapScreenBackground(const ScreenState &r, short openerCode);
// The hiscores button of the map screens: the frame that asks for the
// pop-up is drawn into its backdrop instead of the screen, and the pop-up
// opens after that frame; back from it, the screen goes on (or ends when a
// quit was confirmed).
class HiscorePopupRequest {
public:
    void ask(ScreenState &r);
    SDL_Surface *frameTarget() const;
    void openIfAsked(ScreenState &r);

private:
    bool asked = false;
};
// A play or hiscores button that rises over 10 frames once something is
// selected (timer) and slides in from the right with the screen.
void drawRisingButton(const ScreenState &r, short code, SDL_Surface *const imageSet[3], float restX, float timer);

// ---------------------------------------------------- custom map browser

// The maps in maps/ itself, sorted by name without regard to case.
struct CustomMapList {
    static const int capacity = 100;
    char names[capacity][20]; // file names without ".txt"
    bool timed[capacity];     // a time limit above 0: no hiscore table
    short count = 0;
};
// Lists maps/*.txt and checks that each begins with its time declaration.
// A file that cannot be opened or lacks the declaration gets its error box
// and is left out; names longer than a map name holds and entries that are
// no plain files are left out silently. False when the folder could not be
// read (its error box shown).
bool listCustomMaps(CustomMapList &list);
