// Menus and screens: the shared screen loop, main and new-game menus, the
// shop, the esc menu, game over and statistics, splash and credits.
#pragma once

#include <SDL.h>

#include <climits>
#include <string>

#include "draw.h"
#include "game.h"

// Each screen returns the screen to run next.
Screen menu(float start);                 // codes -1 and 0
Screen newGame(float start);              // code 1
Screen settingsScreen();                  // code 3
ShopResult shop(const Game &game);        // the shop overlay over the game
bool escMenu();                           // the esc menu overlay: true = main menu
Screen gameOverScreen(bool survivalGame); // codes 101 and 105
Screen stats(bool survivalGame);          // codes 102 and 106
// The counting bars of the statistics: the largest experience, the step per
// frame, the count (from 40 steps below 0, never above the largest) and the
// scale (the largest, at least 50000, is a full bar).
struct StatsBars {
    float largest;
    short step;
    float value;
    float scale;
};
StatsBars statsBarsFor(const int experience[4]);
void splashScreen(); // once, after loading
Screen credits();    // code 4

// Message boxes take the game's look; until then (or with a picture
// missing) they keep the plain built-in one.
void useGameMessageBoxLook();

// The version on the splash screen, "v X.Y", from the build.
extern const char versionText[];
// One credit line sweeping across as the credits' frame counter passes (it
// counts from the end of their opening until they begin to close): in from
// one side (direction -1: from the right), near the centre at frame start,
// out to the other side; nothing when it is off screen.
void drawCreditLine(const char *text, short frame, short clock, short start, short speed, short direction, short row,
                    FontSize size);

// Screen-local state of one call of a screen.
struct ScreenState {
    float clock;                   // the screen clock in frames
    Screen next;                   // where the screen leaves to (its own code until it decides)
    short hoveredItem = 0;         // item under the pointer this frame; -1 back/continue
    short previousHoveredItem = 0; // the same in the previous frame
    bool leaving = false;          // the closing animation runs
    bool done = false;             // leave at the top of the next frame
    explicit ScreenState(float start = 0, Screen self = Screen::MainMenuIntro) : clock(start), next(self) {}
};

// ------------------------------------------------------------ buttons
//
// A screen's buttons are one table, a row for each: the item it answers
// as, the place of its picture, the area around that place that takes the
// pointer, and its pictures. Hover and drawing both read the row, so a
// button moves by its place alone.

// Where a button takes the pointer, counted from the place of its picture:
// x1 < dx <= x2 and y1 < dy <= y2. A side at farSide (-farSide for the left
// and top) stops nothing.
struct PointerArea {
    int x1, y1, x2, y2;
};
const int farSide = INT_MAX;

// Where a button's pictures are once loaded: their slots in the asset
// groups. A look the button does not have is left empty.
struct ButtonPictures {
    SDL_Surface *const *normal = nullptr;
    SDL_Surface *const *hover = nullptr;    // under the pointer
    SDL_Surface *const *pressed = nullptr;  // under the pointer with the screen's own press held since the last frame
    SDL_Surface *const *chosen = nullptr;   // picked: a submenu's opener, a starting game's play, a setting's value
    SDL_Surface *const *disabled = nullptr; // while the button cannot be used
};
// The set of three most buttons load: normal, hover look, pressed look.
constexpr ButtonPictures pictureSet(SDL_Surface *const (&set)[3])
{
    return {&set[0], &set[1], &set[2]};
}
// A menu button: its picture and the set of three beside it (the hover
// picture as loaded, which marks the chosen button; the hover look; the
// pressed look).
constexpr ButtonPictures menuPictures(SDL_Surface *const &normal, SDL_Surface *const (&set)[3])
{
    return {&normal, &set[1], &set[2], &set[0]};
}

struct Button {
    short item; // what the screen hears when it is hovered and clicked
    int x, y;   // the place of its picture at rest: the centre (the shop: the top left)
    PointerArea area;
    ButtonPictures pictures;
};

// What a picture slot holds; nothing for an empty look.
SDL_Surface *loaded(SDL_Surface *const *slot);
// The pointer over the button's area at its place.
bool underPointer(const Button &button);
// The button's look this frame: the pressed look while it is hovered and
// the screen's own press was held in the previous frame, the hover look
// while it is hovered, else the normal picture.
SDL_Surface *buttonPicture(const ScreenState &state, const Button &button);
// buttonPicture centred on the button's place moved by (dx, dy).
void drawButton(const ScreenState &state, const Button &button, float dx = 0, float dy = 0);

// The item of the submenus' back button, bottom left.
const short backButtonItem = -1;
// The back button of every submenu: bottom left, and all of the corner to
// the left and below takes the pointer.
extern const Button submenuBackButton;
// The continue button of the statistics and the name entry: bottom right,
// and all of the corner to the right and below takes the pointer.
extern const Button resultsContinueButton;

// ------------------------------------------------------ screens as data
//
// A screen gives its buttons and what it does at each step of a frame; one
// runner drives every screen through the same frame, in this order:
//
//     the frame's start          clock, pointer, left button and keys
//     update()                   clocks and fades
//     hover                      the button under the pointer while
//                                inputOpen(): buttons, then the back button
//     pointer()                  what else the pointer does before a click
//     click                      the release over a button: the click
//                                sound, then clicked(item); an overlay
//                                inside a game whose replay gives its
//                                choices takes them here instead
//     the button sounds          hover and press (press only if pressSounds())
//     presses()                  presses and drags on the screen's own parts
//     keys()
//     draw()                     into frameTarget()
//     the frame's end            fps figure, cursor and fade(), then flip,
//                                events and pace (ownFrameEnd: only those
//                                three, draw() did the rest); a confirmed
//                                quit calls quit()
//     afterFrame()               what opens over the frame just shown
//
// The end flag is tested only at the top, so the frame that sets it is
// still drawn and shown.
class ScreenSteps
{
public:
    ScreenState state; // the clock, the hovered item and where the screen leaves to
    explicit ScreenSteps(float start = 0, Screen self = Screen::MainMenuIntro) : state(start, self) {}
    virtual ~ScreenSteps() = default;
    ScreenSteps(const ScreenSteps &) = delete;
    ScreenSteps &operator=(const ScreenSteps &) = delete;

    // The item under the pointer: the first of the screen's buttons that
    // answers and holds it, then the back button if the screen has one.
    virtual short hover();

protected:
    friend void runScreen(ScreenSteps &screen);

    const Button *buttonTable = nullptr; // the screen's buttons
    int buttonCount = 0;
    bool backButton = false;           // the submenus' back button follows the buttons
    bool hoverKeptWhileClosed = false; // else no item is hovered while input is closed
    bool ownFrameEnd = false;

    // An overlay inside a game (the shop, the esc menu, the tutorial's
    // pages): what it chooses, by a click or a key, goes through choice(),
    // which records it on the replay's tape and makes it with choose().
    // While a replay that holds the choices plays, clicks and keys choose
    // nothing: the tape's choices are made at the click's place of the
    // frame, so a change of the overlay's layout leaves its replays whole.
    bool choicesTaped = false;
    void choice(short item);
    virtual void choose(short) {}
    // A replay gives the choices: a key makes none (nor its click sound).
    static bool choicesFromTape();

    virtual void update() {}
    virtual bool inputOpen() const { return true; }
    // Whether a button takes the pointer now; all do unless the screen says otherwise.
    virtual bool buttonAnswers(short) const { return true; }
    virtual void pointer() {}
    virtual void clicked(short) {}
    virtual bool pressSounds() const { return true; }
    virtual void presses() {}
    virtual void keys() {}
    virtual void draw() = 0;
    virtual SDL_Surface *frameTarget() const { return program.display; }
    virtual SDL_Surface *fade() const { return nullptr; }
    virtual void quit() { state.done = true; }
    virtual void afterFrame() {}
};
// Runs the screen until it is done.
void runScreen(ScreenSteps &screen);
// Moves the places where every screen's buttons take the pointer by
// (dx, dy) from where they are drawn, as a changed layout would: for the
// tests of replays across a change of layout. (0, 0) is the game's own.
void shiftButtonAreas(int dx, int dy);

// The frame's start time, the pointer, its left button and the keys, and
// whose press the button is.
void beginScreenFrame();

// A press belongs to the screen it began on. A left button held into a
// screen (the game's fire, or a press from the screen before) clicks
// nothing there, shows no pressed look, sounds like no press and moves no
// slider until it is let go; the next press is the screen's own.
//
// A screen opens, or gets the input back from one opened over it: the
// button as it is now is not its press. runScreen calls it.
void startOwnPresses();
// The left button went down on this screen this frame.
bool pressBegan();
// The left button is held by a press that went down on this screen.
bool ownPressHeld();
// The same for the previous frame: what a release clicks with, and what
// the pressed look follows.
bool ownPressWasHeld();
// The usual screen clock: up one a frame while open; while leaving down
// one a frame, and done once it falls below 1.
void advanceScreenClock(ScreenState &state);
// The screen's own press was let go over an item this frame (the caller
// applies its own input gate).
bool itemClicked(const ScreenState &state);
// buttonPressSound for a press over an item (only when withPressSound), else buttonPressSound or
// buttonHoverSound when the pointer enters an item.
void playButtonSounds(const ScreenState &state, bool withPressSound = true);
// A key is held this frame.
bool keyDown(SDLKey key);

// Per-surface alpha: the low 8 bits of the given whole value. Absent
// surfaces are passed over.
void setAlpha(SDL_Surface *surface, int alpha);

// The FPS figure when it shows on every screen, then the menu cursor.
void drawFpsAndCursor();
// Flip, remember this frame's button and hover, pump the events, cap the
// frame. True when a quit was confirmed in this frame.
bool flipAndPace(ScreenState &state);
// The usual end of a frame: FPS figure, cursor, the fade surface over
// everything (null for none; its alpha is set by the screen), then
// flipAndPace.
bool endScreenFrame(ScreenState &state, SDL_Surface *fade = nullptr);

// Esc over an overlay (the shop, a lost game, the name entry, the
// tutorial's pages) opens the esc menu. It counts once Esc has been seen
// up; the frame that asks is drawn into the menu's backdrop instead of the
// screen, and the menu opens after that frame.
enum class EscMenuOutcome { NotAsked, Continue, MainMenu, Quit };
class EscMenuKey
{
public:
    explicit EscMenuKey(bool armed = false) : latch(armed) {}
    // Reads Esc this frame; true (after the click sound) when it asks for the menu.
    bool check();
    // Where this frame is drawn.
    SDL_Surface *frameTarget() const;
    // After the frame is shown: the menu, if asked. A quit confirmed
    // meanwhile wins over its choice.
    EscMenuOutcome openIfAsked();

private:
    bool latch;
    bool requested = false;
};

// Submenu transitions, shared by the new-game menu, settings, credits and
// the mode screens (clock from 0, input once it is past 20).
//
// The main menu's four buttons leaving to the left while clock < 20; the
// button that opened the screen (the new-game menu, settings or credits)
// in its chosen look.
void drawMenuButtonsLeaving(float clock, Screen opener);
// The new-game menu's four buttons leaving the same way for the map
// screen that one of them opened.
void drawNewGameButtonsLeaving(float clock, Screen opener);
// The main menu's buttons at rest, as the still behind the hiscore table
// after a game shows them.
void drawMainMenuButtonsAtRest();
// The back button at its place in its look; while clock < 20 and rises it
// rises from below with its normal picture, and while a game is starting
// (code 100, closing) it sinks away.
void drawBackButton(const ScreenState &state, bool rises);
// Closing a submenu back to the screen it came from: the opening runs
// backwards from clock 20 (or from where it is, if earlier).
void closeSubmenu(ScreenState &state, Screen to);
// Starting a game from a submenu: code 100, the closing clock from 20 (it
// then falls by 0.25 a frame; the screen ends below 0.25) and the music
// fading out over two seconds.
void beginGameStart(ScreenState &state);
// The white over a starting game, rising from 0 at clock 20 to 255 at 0.
int gameStartFadeAlpha(float clock);

// ------------------------------------------------ the run just played
//
// The screens after a game offer the game's run: watched in the window, or
// kept out of the replays' rotation. Watching needs the game's overlays,
// which live above the screens: the program gives the watcher (none: no
// watch button), which plays a replay file by its real path.
using RunWatcher = void (*)(const char *path);
void setRunWatcher(RunWatcher watcher);
class RunOffer
{
public:
    enum Item : short { Watch = 30, Keep = 31 };
    // The two buttons, centred at (x, y) and (x, y + 46).
    RunOffer(int x, int y);
    const Button *buttons() const { return buttons_; }
    static const int buttonCount = 2;
    // Whether the run is there to watch (kept or not) and can still be kept.
    bool answers(short item) const;
    bool offers(short item) const { return item == Watch || item == Keep; }
    // Clicked: remembered, and done after the frame is shown (afterFrame).
    void clicked(short item) { asked_ = item; }
    // True when something was done over the screen (the viewer ran).
    bool afterFrame();
    // The buttons: sliding by (dx, dy) in their normal look, else as the
    // screen's state shows them; Keep in its disabled look once kept.
    void draw(const ScreenState &state, float dx = 0, float dy = 0) const;

private:
    Button buttons_[2];
    std::string path_; // game path of the run, empty: none saved
    bool kept_ = false;
    short asked_ = 0;
};
