// The one seam between the game and the machine: clock, input sampling,
// window events, message boxes, directory listing, the mixer, sounds and
// music, the video mode, the window's icon and caption, showing a frame,
// and SDL's shut-down. The game calls only these for those services;
// tests install their own implementation (a clock that never sleeps,
// scripted input and answers).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

// Every service is pure virtual: a platform says what each one does, if
// only by passing it on to the real one, or it does not build.
// SdlPlatform (sdl_platform.h) is the real one.
class Platform
{
public:
    virtual ~Platform() = default;

    // Clock: SDL's millisecond counter and a wait.
    virtual Uint32 ticks() = 0;
    virtual void delay(Uint32 ms) = 0;

    // Input, sampled once at the top of every frame of every screen.
    // keys points at an array indexed by SDL key code (SDLK_LAST entries).
    // A press of the left button or of a key that came and went since the
    // previous sample reads as held (a PressLatch), so a tap is never lost.
    virtual void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) = 0;
    // SDL_GetAppState bits (SDL_APPINPUTFOCUS = 2 is the one the game reads).
    virtual Uint8 appState() = 0;

    // Takes every pending window event off the queue and returns how many
    // of them were requests to close the window. Presses among them are
    // latched for the next sample.
    virtual int takeQuitRequests() = 0;
    // Drops every press latched or still queued, keeping close requests:
    // what was pressed while nothing read the input (loading, the splash's
    // white fade) must not act on the screen that follows.
    virtual void forgetPresses() = 0;

    // Modal boxes. yesNo false: an OK box, the result is true.
    // yesNo true: true for Yes, false for No.
    virtual bool messageBox(const char *title, const char *text, bool yesNo) = 0;

    // Names in a folder (without "." and ".."), in the order the system
    // gives them. Missing folder: empty list, and opened (when given) is
    // set false; it is set true when the folder could be read.
    virtual std::vector<std::string> listDirectory(const char *path, bool *opened = nullptr) = 0;

    // The mixer, opened once at start-up and closed at shut-down. Return
    // values as SDL_mixer's.
    virtual int openAudio(int frequency, Uint16 format, int channels, int chunkSize) = 0;
    virtual int querySpec(int *frequency, Uint16 *format, int *channels) = 0;
    virtual int allocateChannels(int count) = 0;
    virtual void closeAudio() = 0;
    // SDL 1.2 starts without a sound device and says why only when asked:
    // SDL's reason when it has no audio driver, empty when it has one.
    virtual std::string audioDriverProblem() = 0;

    // Sound and music starts go through here so that tests see them.
    // Return values as SDL_mixer's: channel or -1, 0 or -1.
    virtual int playChannel(Mix_Chunk *chunk) = 0;
    virtual int playMusic(Mix_Music *music, int loops) = 0;
    // A sound looping on a chosen channel (loops -1: until halted), and the
    // halt of a channel.
    virtual int playChannelLooped(int channel, Mix_Chunk *chunk, int loops) = 0;
    virtual void haltChannel(int channel) = 0;
    // Whether music plays, and stopping it.
    virtual bool musicPlaying() = 0;
    virtual void haltMusic() = 0;
    // The music fading out over ms milliseconds, and the volumes (0 to 128)
    // of the music and of every sound channel.
    virtual void fadeOutMusic(int ms) = 0;
    virtual void setMusicVolume(int volume) = 0;
    virtual void setSoundVolume(int volume) = 0;

    // The 800 x 600 x 32 display, in a window at the window scale or on the
    // whole desktop, without changing the display's mode: sdl12-compat
    // scales the picture to the desktop with its aspect kept and black bars
    // beside it, classic SDL 1.2 shows it unscaled in the middle. Null when
    // the mode cannot be had (SDL_GetError says why).
    virtual SDL_Surface *setVideoMode(bool fullScreen) = 0;
    // The window's icon, read from a BMP file; set before the first video
    // mode. False, with SDL_GetError saying why, when the file cannot be read.
    virtual bool setWindowIcon(const char *bmpPath) = 0;
    // The window's title, also its name when iconified.
    virtual void setCaption(const char *title) = 0;
    // The picture drawn into the display shown: all of it, or one rectangle
    // of it (the rest stays as last shown).
    virtual void flip(SDL_Surface *display) = 0;
    virtual void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) = 0;

    // SDL shut down, the window closed. closeSdlAtExit, asked once SDL has
    // started, shuts it down when the process ends on any path that does
    // not pass closeSdl (an early return after a failed start).
    virtual void closeSdl() = 0;
    virtual void closeSdlAtExit() = 0;

    // The display's refresh rate in Hz: how often a picture can be shown.
    // Smooth motion shows one at each refresh between the rule steps.
    virtual int refreshRate() = 0;
    // Where the mouse is now, for a picture between two input samples:
    // touches neither the sample nor the latched presses.
    virtual void newestPointer(int *x, int *y) = 0;
    // A flip waits for the display's refresh (vertical sync asked for and,
    // as far as the game can tell, in effect): pictures need no clock of
    // their own to keep pace with the display.
    virtual bool showWaitsForRefresh() = 0;
};

// The window's whole-number scale: the 800 x 600 picture shown that many
// times as large, with sharp pixels, by sdl12-compat's own scaling (on the
// GPU where there is one); the mouse still reads in the picture's pixels.
// 0, the default, asks for the largest scale at which the picture fits the
// desktop's usable area; 1 to 8 is the player's choice. Classic SDL 1.2
// cannot scale a window without a copy of every frame, so there it stays 1.
const int maxWindowScale = 8;
void requestWindowScale(int scale);
// Once SDL has started, before the first video mode: settles the scale
// every video mode from now on gets. A requested scale that cannot be had
// is said in `unmet` (left alone otherwise).
int settleWindowScale(std::string *unmet = nullptr);
int windowScale();
// The largest scale, 1 to 8, at which 800 x 600 times the scale fits an
// area this large; 1 when nothing is known of it (0 x 0).
int largestFittingScale(int width, int height);

// The display's refresh rate. --refresh N sets it (0: the display's own);
// a display that tells none counts as 60 Hz.
const int unknownRefreshRate = 60;
const int minRefreshRate = 24, maxRefreshRate = 1000;
void requestRefreshRate(int hz);
// The rate of a video mode from its pixel clock (Hz) and totals; 0 when
// they give none (a virtual server's modes have no timings).
double modeRefreshRate(unsigned long dotClock, unsigned hTotal, unsigned vTotal, bool interlaced, bool doubleScan);
// A measured rate in whole Hz, as displays are sold: 59.94 is 60, 143.9
// is 144. 0 for no rate or none a display runs at.
int roundedRefreshRate(double hz);
// The rate the X server gives for the output this X window is on (the
// primary output, or the first lit one, when the window is on none or is
// 0); 0 when there is no X display, no RandR or no rate.
int xRefreshRate(unsigned long window);
// The same for the game's window, once SDL has a video mode on X; on
// Wayland the first output's rate as SDL 2 tells it, else XWayland's.
int displayRefreshRate();
// Whether flips that took these times (ms, one after another) waited for
// a display refreshing at hz: each about one refresh long.
bool flipsKeepRefreshPace(const double *intervals, int count, int hz);
// Vertical sync asked of the library (sdl12-compat over a GPU), unless
// the player turned it off or chose SDL 2's software renderer.
bool verticalSyncAsked();

// The system's pointer made invisible over the window: the game draws its
// own. On sdl12-compat a hidden pointer in a window that holds the mouse
// (full screen does) turns the mouse relative, its moves added up at the
// desktop's scale instead of read where the pointer is; a pointer with no
// visible pixel keeps every position exact.
void hideSystemPointer();

// The SDL 1.2 the program runs on: the classic library, or sdl12-compat,
// the SDL project's SDL 1.2 over SDL 2 (its versions count from 1.2.50),
// which today's systems ship. The name is the log's: "classic 1.2.15",
// "sdl12-compat 1.2.60".
bool onSdl12Compat();
std::string sdlLibraryName();

// SDL's video and audio started; 0, or -1 with SDL_GetError saying why.
// Should the display refuse a connection now and then, a later try opens
// it. A missing audio device is left for the mixer to report, as classic
// SDL 1.2 leaves it (SDL 2 beneath sdl12-compat would refuse to start). On
// sdl12-compat with an X display that has no GPU, SDL 2's software
// renderer is asked for unless the player chose one; with a GPU, vertical
// sync unless the player said otherwise.
int startSdl();

// Presses seen in the event queue between two samples. The frame samples
// the held state once; a press let go before that sample would be missed, so
// it is latched and reads as held in the next sample (and, being up by then,
// as let go in the one after).
class PressLatch
{
public:
    void buttonPressed() { button_ = true; }
    void keyPressed(int key)
    {
        if (key > 0 && key < SDLK_LAST) {
            keys_[key] = 1;
        }
    }
    // The sample: the held button and keys (heldKeys may be null) with the
    // latched presses added, into keys (SDLK_LAST entries); the latches are
    // spent.
    void apply(bool *leftButton, const Uint8 *heldKeys, Uint8 *keys);
    // Forgets every latched press (a message box took the input).
    void clear();

private:
    bool button_ = false;
    Uint8 keys_[SDLK_LAST] = {};
};

// The real implementation over SDL (an SdlPlatform), installed by default.
Platform &realPlatform();

// The implementation in use; never null.
Platform &platform();
void setPlatform(Platform *p); // null restores the real one

// SIGTERM, SIGHUP and SIGINT end the game at once and cleanly, without the
// quit question (a logout, a closed terminal, a service manager, Ctrl-C). The handler only notes
// the signal; the frame services act on it.
void installTerminationHandlers();
bool terminationRequested();

// Keeps a connection to the X display open while it lives. SDL opens and
// closes a probe connection before its real one, and an X server with no
// other client (a bare server, a kiosk, Xvfb) resets when that probe closes:
// the real connection then waits some 85 ms for the reset, or is refused.
// Does nothing when SDL is not to use X.
class DisplayHold
{
public:
    DisplayHold();
    ~DisplayHold();
    DisplayHold(const DisplayHold &) = delete;
    DisplayHold &operator=(const DisplayHold &) = delete;

private:
    void *display = nullptr;
};

// Message box drawn inside the game window (SDL 1.2 has none of its own).
// Without a video surface it writes the message to standard error.
bool windowMessageBox(const char *title, const char *text, bool yesNo);
// The box on this display until it is answered: its events from SDL's
// queue, its clock, pointer and showing from platform().
bool runMessageBox(SDL_Surface *display, const char *title, const char *text, bool yesNo);

// Whether smooth motion is on, asked as each box opens (the setting lives
// above this layer; null: off). On a display faster than 40 Hz the box's
// pointer then moves at every refresh, over a kept copy of the box, which
// itself changes only at its 40 frames a second.
void setBoxSmoothMotion(bool (*smoothMotionOn)());

// The box keeps the display's picture behind it, as the frame left it but
// without the frame's pointer (the box draws the live one): the drawing
// layer installs what puts back the pixels under its pointer. Called once
// per box on the copy the box keeps; null: the copy as it is.
void setBoxBackdropMender(void (*mend)(SDL_Surface *backdrop));

// One frame of a message box, laid out for the look in use.
struct MessageBoxView {
    enum Mark { NoMark, ErrorMark, QuestionMark };
    struct Button {
        SDL_Rect area;
        const char *text;
        bool answer;
    };
    std::string title;
    std::vector<std::string> lines; // the text broken to fit
    Mark mark = NoMark;
    SDL_Rect panel = {0, 0, 0, 0};
    int textX = 0, textY = 0;       // top left of the first line
    std::vector<Button> buttons;    // OK, or Yes and No
    int hovered = -1, pressed = -1; // button indexes, -1 for none
    int pointerX = 0, pointerY = 0; // the game hides the system pointer, so the box draws one
    bool pointerDrawn = true;       // false: the box alone, for a copy kept under a moving pointer
};

// How message boxes look. A plain built-in look serves until the game
// installs its own, once the pictures it needs are loaded.
class MessageBoxLook
{
public:
    virtual ~MessageBoxLook() = default;
    // Called first for each box: a look may choose its sizes by the text.
    virtual void prepare(const char * /*text*/) {}
    virtual int glyphWidth() = 0; // the text is fixed-width
    virtual int lineHeight() = 0;
    virtual int titleHeight() = 0;
    // Width and height of the button with this text.
    virtual void buttonSize(const char *text, int *w, int *h) = 0;
    // The whole box, with the pointer last when the view has it drawn.
    virtual void draw(SDL_Surface *target, const MessageBoxView &view) = 0;
    // The pointer alone, its tip at (x, y), and the pixels it may cover.
    virtual void drawPointer(SDL_Surface *target, int x, int y) = 0;
    virtual SDL_Rect pointerArea(int x, int y) = 0;
};
void setMessageBoxLook(MessageBoxLook *look); // null: the plain look
MessageBoxLook &messageBoxLook();             // the look in use

// The box for this text centred on a screen of the given size, with the
// pointer at (pointerX, pointerY) and the button under it hovered.
MessageBoxView layoutMessageBox(const char *title, const char *text, bool yesNo, int screenW, int screenH, int pointerX,
                                int pointerY);
// Which button, if any, lies under (x, y): its index or -1.
int messageBoxButtonAt(const MessageBoxView &view, int x, int y);
