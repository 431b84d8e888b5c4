// The platform layer over SDL 1.2 and the operating system.
#include "sdl_platform.h"

#include <SDL_gfxPrimitives.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Presses taken off the queue at the end of a frame, for the next sample;
// a message box empties it, as it takes the input while it is open.
PressLatch queuedPresses;

// The input as the last pump of the frame left it, kept while the newest
// pointer pumps ahead of the next sample: that sample reads what it read
// before pictures came between the samples.
struct HeldInput {
    bool kept = false;
    int x = 0, y = 0;
    bool button = false;
    Uint8 appState = 0;
    Uint8 keys[SDLK_LAST] = {};
} heldAtFrameEnd;

void keepHeldInput()
{
    if (heldAtFrameEnd.kept) {
        return;
    }
    heldAtFrameEnd.button = (SDL_GetMouseState(&heldAtFrameEnd.x, &heldAtFrameEnd.y) & SDL_BUTTON(1)) != 0;
    heldAtFrameEnd.appState = SDL_GetAppState();
    int count = 0;
    const Uint8 *keys = SDL_GetKeyState(&count);
    memset(heldAtFrameEnd.keys, 0, sizeof heldAtFrameEnd.keys);
    if (keys) {
        memcpy(heldAtFrameEnd.keys, keys, (size_t)std::min(count, (int)SDLK_LAST));
    }
    heldAtFrameEnd.kept = true;
}

// The queue was read up to now (the frame's end, a box): the live state is
// the sample's again.
void dropHeldInput()
{
    heldAtFrameEnd.kept = false;
}

Platform *currentPlatform = nullptr;

volatile sig_atomic_t terminationSignal = 0;

void noteTermination(int signal)
{
    terminationSignal = signal;
}

// ------------------------------------------------------------ message box

const int maxLines = 30;
const int maxTextWidth = 620; // pixels, so that the box stays on an 800 x 600 screen

// Breaks the text at line feeds and, where a line is too long, at spaces.
std::vector<std::string> wrapLines(const char *text, int maxColumns)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char *p = text;; p++) {
        if (*p == '\n' || *p == '\0') {
            while ((int)line.size() > maxColumns) {
                size_t breakAt = line.rfind(' ', maxColumns);
                if (breakAt == std::string::npos || breakAt == 0) {
                    breakAt = maxColumns;
                }
                lines.push_back(line.substr(0, breakAt));
                line.erase(0, breakAt + (line[breakAt] == ' ' ? 1 : 0));
            }
            lines.push_back(line);
            line.clear();
            if (*p == '\0') {
                break;
            }
        } else if (*p != '\r') {
            line += *p;
        }
    }
    while (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
    }
    return lines;
}

bool contains(const SDL_Rect &r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The built-in look: SDL_gfx's 8 x 8 font on a dark panel, and an arrow
// for the pointer.
class PlainLook : public MessageBoxLook
{
public:
    int glyphWidth() override { return 8; }
    int lineHeight() override { return 12; }
    int titleHeight() override { return 22; }
    void buttonSize(const char *, int *w, int *h) override
    {
        *w = 88;
        *h = 26;
    }

    void draw(SDL_Surface *target, const MessageBoxView &v) override
    {
        Sint16 x1 = v.panel.x, y1 = v.panel.y;
        Sint16 x2 = v.panel.x + v.panel.w - 1, y2 = v.panel.y + v.panel.h - 1;
        boxRGBA(target, x1 + 6, y1 + 6, x2 + 6, y2 + 6, 0, 0, 0, 110); // shadow
        boxRGBA(target, x1, y1, x2, y2, 24, 30, 48, 245);              // body
        boxRGBA(target, x1, y1, x2, y1 + 21, 52, 70, 120, 255);        // title bar
        rectangleRGBA(target, x1, y1, x2, y2, 150, 180, 240, 255);
        stringRGBA(target, x1 + 10, y1 + 7, v.title.empty() ? " " : v.title.c_str(), 255, 255, 255, 255);
        if (v.mark == MessageBoxView::ErrorMark) {
            // a red disc with a white cross
            filledCircleRGBA(target, x1 + 30, y1 + 52, 14, 210, 40, 40, 255);
            aacircleRGBA(target, x1 + 30, y1 + 52, 14, 255, 120, 120, 255);
            thickLineRGBA(target, x1 + 24, y1 + 46, x1 + 36, y1 + 58, 3, 255, 255, 255, 255);
            thickLineRGBA(target, x1 + 36, y1 + 46, x1 + 24, y1 + 58, 3, 255, 255, 255, 255);
        } else if (v.mark == MessageBoxView::QuestionMark) {
            filledCircleRGBA(target, x1 + 30, y1 + 52, 14, 60, 110, 210, 255);
            aacircleRGBA(target, x1 + 30, y1 + 52, 14, 150, 190, 255, 255);
            stringRGBA(target, x1 + 27, y1 + 48, "?", 255, 255, 255, 255);
        }
        for (size_t n = 0; n < v.lines.size(); n++) {
            stringRGBA(target, v.textX, v.textY + (Sint16)(n * lineHeight()), v.lines[n].c_str(), 235, 235, 240, 255);
        }
        for (size_t n = 0; n < v.buttons.size(); n++) {
            const SDL_Rect &r = v.buttons[n].area;
            bool hovered = (int)n == v.hovered;
            boxRGBA(target, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, hovered ? 90 : 60, hovered ? 130 : 90,
                    hovered ? 210 : 150, 255);
            rectangleRGBA(target, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 200, 215, 255, 255);
            int length = (int)strlen(v.buttons[n].text);
            stringRGBA(target, r.x + (r.w - length * 8) / 2, r.y + (r.h - 8) / 2, v.buttons[n].text, 255, 255, 255,
                       255);
        }
        if (v.pointerDrawn) {
            drawPointer(target, v.pointerX, v.pointerY);
        }
    }

    // a white arrow with a dark edge, its tip at the hot spot
    void drawPointer(SDL_Surface *target, int x, int y) override
    {
        Sint16 px = (Sint16)x, py = (Sint16)y;
        Sint16 xs[3] = {px, px, (Sint16)(px + 11)}, ys[3] = {py, (Sint16)(py + 16), (Sint16)(py + 11)};
        filledPolygonRGBA(target, xs, ys, 3, 255, 255, 255, 255);
        polygonRGBA(target, xs, ys, 3, 20, 24, 40, 255);
    }
    SDL_Rect pointerArea(int x, int y) override { return {(Sint16)x, (Sint16)y, 12, 17}; }
};

PlainLook plainLook;
MessageBoxLook *currentLook = nullptr;
void (*backdropMender)(SDL_Surface *) = nullptr;
bool (*boxSmoothMotion)() = nullptr;

// Before the game's window exists (or when it could not be made) a box
// drawn in a small X window of its own, so that a player who started the
// game from a menu sees why it stops. False when there is no X display.
bool ownWindowMessageBox(const char *title, const char *text, bool yesNo, bool *answer)
{
    Display *x = XOpenDisplay(nullptr);
    if (!x) {
        return false;
    }
    std::vector<std::string> lines = wrapLines(text, 60);
    XFontStruct *font = XLoadQueryFont(x, "fixed");
    int charWidth = font ? font->max_bounds.width : 8;
    int ascent = font ? font->ascent : 11;
    int lineHeight = font ? font->ascent + font->descent + 2 : 14;
    int textWidth = 0;
    for (const std::string &l : lines) {
        textWidth = std::max(textWidth, (int)l.size() * charWidth);
    }
    int width = std::max(textWidth + 40, 260);
    int height = 24 + (int)lines.size() * lineHeight + 56;

    int screen = DefaultScreen(x);
    Window w = XCreateSimpleWindow(x, RootWindow(x, screen), 0, 0, (unsigned)width, (unsigned)height, 1,
                                   BlackPixel(x, screen), WhitePixel(x, screen));
    char name[64];
    snprintf(name, sizeof name, "Orbitane%s%s", title[0] ? ": " : "", title);
    XStoreName(x, w, name);
    Atom closeAtom = XInternAtom(x, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x, w, &closeAtom, 1);
    XSelectInput(x, w, ExposureMask | KeyPressMask | ButtonPressMask);
    XMapRaised(x, w);
    GC gc = XCreateGC(x, w, 0, nullptr);
    if (font) {
        XSetFont(x, gc, font->fid);
    }

    struct XButton {
        int x, y, w, h;
        const char *text;
        bool answer;
    };
    std::vector<XButton> buttons;
    int by = height - 38;
    if (yesNo) {
        buttons.push_back({width / 2 - 100, by, 88, 26, "Yes", true});
        buttons.push_back({width / 2 + 12, by, 88, 26, "No", false});
    } else {
        buttons.push_back({width / 2 - 44, by, 88, 26, "OK", true});
    }

    *answer = !yesNo;
    bool done = false;
    while (!done && !terminationRequested()) {
        if (!XPending(x)) {
            SDL_Delay(10);
            continue;
        }
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XClearWindow(x, w);
            for (size_t n = 0; n < lines.size(); n++) {
                XDrawString(x, w, gc, 20, 20 + ascent + (int)n * lineHeight, lines[n].c_str(), (int)lines[n].size());
            }
            for (const XButton &b : buttons) {
                XDrawRectangle(x, w, gc, b.x, b.y, (unsigned)b.w, (unsigned)b.h);
                int length = (int)strlen(b.text);
                XDrawString(x, w, gc, b.x + (b.w - length * charWidth) / 2, b.y + (b.h + ascent) / 2 - 1, b.text,
                            length);
            }
        } else if (e.type == ButtonPress) {
            for (const XButton &b : buttons) {
                if (e.xbutton.x >= b.x && e.xbutton.x < b.x + b.w && e.xbutton.y >= b.y && e.xbutton.y < b.y + b.h) {
                    *answer = b.answer;
                    done = true;
                }
            }
        } else if (e.type == KeyPress) {
            KeySym k = XLookupKeysym(&e.xkey, 0);
            bool enter = k == XK_Return || k == XK_KP_Enter;
            if (!yesNo && (enter || k == XK_space || k == XK_Escape)) {
                done = true;
            } else if (yesNo && (enter || k == XK_y || k == XK_n || k == XK_Escape)) {
                *answer = enter || k == XK_y;
                done = true;
            }
        } else if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == closeAtom) {
            done = true; // closing the box is its safe answer
        }
    }
    XFreeGC(x, gc);
    if (font) {
        XFreeFont(x, font);
    }
    XDestroyWindow(x, w);
    XCloseDisplay(x);
    return true;
}

} // namespace

void PressLatch::apply(bool *leftButton, const Uint8 *heldKeys, Uint8 *keys)
{
    *leftButton = *leftButton || button_;
    for (int k = 0; k < SDLK_LAST; k++) {
        keys[k] = (heldKeys && heldKeys[k]) || keys_[k] ? 1 : 0;
    }
    clear();
}

void PressLatch::clear()
{
    button_ = false;
    memset(keys_, 0, sizeof keys_);
}

// ------------------------------------------------------------ SdlPlatform

Uint32 SdlPlatform::ticks()
{
    return SDL_GetTicks();
}

void SdlPlatform::delay(Uint32 ms)
{
    SDL_Delay(ms);
}

void SdlPlatform::sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys)
{
    if (heldAtFrameEnd.kept) {
        *x = heldAtFrameEnd.x;
        *y = heldAtFrameEnd.y;
        *leftButton = heldAtFrameEnd.button;
        queuedPresses.apply(leftButton, heldAtFrameEnd.keys, sampledKeys);
    } else {
        SDL_GetMouseState(x, y);
        *leftButton = (SDL_GetMouseState(nullptr, nullptr) & 1) != 0;
        queuedPresses.apply(leftButton, SDL_GetKeyState(nullptr), sampledKeys);
    }
    *keys = sampledKeys;
}

Uint8 SdlPlatform::appState()
{
    return heldAtFrameEnd.kept ? heldAtFrameEnd.appState : SDL_GetAppState();
}

int SdlPlatform::takeQuitRequests()
{
    dropHeldInput();
    int quitRequests = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quitRequests++;
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            queuedPresses.buttonPressed();
        } else if (event.type == SDL_KEYDOWN) {
            queuedPresses.keyPressed(event.key.keysym.sym);
        }
    }
    return quitRequests;
}

void SdlPlatform::forgetPresses()
{
    dropHeldInput();
    SDL_PumpEvents();
    SDL_Event events[64];
    while (SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_MOUSEBUTTONDOWNMASK | SDL_KEYDOWNMASK) > 0) {
    }
    queuedPresses.clear();
}

bool SdlPlatform::messageBox(const char *title, const char *text, bool yesNo)
{
    return windowMessageBox(title, text, yesNo);
}

std::vector<std::string> SdlPlatform::listDirectory(const char *path, bool *opened)
{
    std::vector<std::string> names;
    DIR *folder = opendir(path);
    if (opened) {
        *opened = folder != nullptr;
    }
    if (!folder) {
        return names;
    }
    while (dirent *d = readdir(folder)) {
        if (strcmp(d->d_name, ".") != 0 && strcmp(d->d_name, "..") != 0) {
            names.emplace_back(d->d_name);
        }
    }
    closedir(folder);
    return names;
}

int SdlPlatform::openAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    return Mix_OpenAudio(frequency, format, channels, chunkSize);
}

int SdlPlatform::querySpec(int *frequency, Uint16 *format, int *channels)
{
    return Mix_QuerySpec(frequency, format, channels);
}

int SdlPlatform::allocateChannels(int count)
{
    return Mix_AllocateChannels(count);
}

void SdlPlatform::closeAudio()
{
    Mix_CloseAudio();
}

std::string SdlPlatform::audioDriverProblem()
{
    char driver[32] = "";
    return SDL_AudioDriverName(driver, sizeof driver) ? "" : SDL_GetError();
}

int SdlPlatform::playChannel(Mix_Chunk *chunk)
{
    return Mix_PlayChannel(-1, chunk, 0);
}

int SdlPlatform::playMusic(Mix_Music *music, int loops)
{
    return Mix_PlayMusic(music, loops);
}

int SdlPlatform::playChannelLooped(int channel, Mix_Chunk *chunk, int loops)
{
    return Mix_PlayChannelTimed(channel, chunk, loops, -1);
}

void SdlPlatform::haltChannel(int channel)
{
    Mix_HaltChannel(channel);
}

bool SdlPlatform::musicPlaying()
{
    return Mix_PlayingMusic() != 0;
}

void SdlPlatform::haltMusic()
{
    Mix_HaltMusic();
}

void SdlPlatform::fadeOutMusic(int ms)
{
    Mix_FadeOutMusic(ms);
}

void SdlPlatform::setMusicVolume(int volume)
{
    Mix_VolumeMusic(volume);
}

void SdlPlatform::setSoundVolume(int volume)
{
    Mix_Volume(-1, volume);
}

// Read through a stream like every BMP of the program: a missing file is
// reported with the stream's reason (sdl12-compat's reader would overwrite
// it with its own about the null stream).
bool SdlPlatform::setWindowIcon(const char *bmpPath)
{
    SDL_RWops *file = SDL_RWFromFile(bmpPath, "rb");
    SDL_Surface *icon = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (!icon) {
        return false;
    }
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
    return true;
}

void SdlPlatform::setCaption(const char *title)
{
    SDL_WM_SetCaption(title, title);
}

// Under the dummy video driver nobody sees the window, yet sdl12-compat
// still copies every frame into it: half the time of a headless run (the
// simulator, the tests).
static bool nothingShown()
{
    char driver[32] = "";
    return SDL_VideoDriverName(driver, sizeof driver) && strcmp(driver, "dummy") == 0;
}

void SdlPlatform::flip(SDL_Surface *display)
{
    if (!nothingShown()) {
        SDL_Flip(display);
    }
}

void SdlPlatform::showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    if (!nothingShown()) {
        SDL_UpdateRect(display, x, y, w, h);
    }
}

void SdlPlatform::closeSdl()
{
    SDL_Quit();
}

void SdlPlatform::closeSdlAtExit()
{
    atexit(SDL_Quit);
}

// The pump only brings events forward into SDL's queue, in order, where the
// frame's end takes them as before: every press and close request is
// latched or counted once. The moves are dropped at once (the position is
// in the mouse's state, which nothing else reads them for), so a queue of
// 128 filled by a fast mouse between two frames cannot lose a press.
void SdlPlatform::newestPointer(int *x, int *y)
{
    keepHeldInput();
    SDL_PumpEvents();
    SDL_Event moves[64];
    while (SDL_PeepEvents(moves, 64, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0) {
    }
    SDL_GetMouseState(x, y);
}

Platform &realPlatform()
{
    static SdlPlatform instance;
    return instance;
}

Platform &platform()
{
    return currentPlatform ? *currentPlatform : realPlatform();
}

void setPlatform(Platform *p)
{
    currentPlatform = p;
}

void setBoxBackdropMender(void (*mend)(SDL_Surface *backdrop))
{
    backdropMender = mend;
}

void setBoxSmoothMotion(bool (*smoothMotionOn)())
{
    boxSmoothMotion = smoothMotionOn;
}

void setMessageBoxLook(MessageBoxLook *look)
{
    currentLook = look;
}

MessageBoxLook &messageBoxLook()
{
    return currentLook ? *currentLook : plainLook;
}

MessageBoxView layoutMessageBox(const char *title, const char *text, bool yesNo, int screenW, int screenH, int pointerX,
                                int pointerY)
{
    MessageBoxLook &look = messageBoxLook();
    look.prepare(text);
    MessageBoxView v;
    v.title = title;
    v.mark = yesNo                         ? MessageBoxView::QuestionMark
             : strcmp(title, "Error") == 0 ? MessageBoxView::ErrorMark
                                           : MessageBoxView::NoMark;
    bool marked = v.mark != MessageBoxView::NoMark;

    const char *texts[2] = {yesNo ? "Yes" : "OK", "No"};
    int buttonCount = yesNo ? 2 : 1;
    int bw[2] = {0, 0}, bh[2] = {0, 0};
    for (int n = 0; n < buttonCount; n++) {
        look.buttonSize(texts[n], &bw[n], &bh[n]);
    }
    int gap = 24;
    int buttonsW = bw[0] + (yesNo ? gap + bw[1] : 0);
    int buttonsH = std::max(bh[0], bh[1]);
    int titleH = title[0] ? look.titleHeight() : 8;

    // As many lines as the screen holds above the buttons.
    int glyphW = std::max(1, look.glyphWidth());
    int lineH = std::max(1, look.lineHeight());
    v.lines = wrapLines(text, std::max(8, maxTextWidth / glyphW));
    int linesThatFit = std::max(1, (screenH - 20 - titleH - 14 - 18 - buttonsH - 14) / lineH);
    if ((int)v.lines.size() > linesThatFit) {
        v.lines.resize(linesThatFit);
    }
    int width = 0;
    for (const std::string &r : v.lines) {
        width = std::max(width, (int)r.size() * glyphW);
    }

    int textH = (int)v.lines.size() * lineH;
    int markRoom = marked ? 58 : 16;
    int pw = std::max({width + markRoom + 24, buttonsW + 40, yesNo ? 260 : 180});
    int ph = titleH + 14 + std::max(textH, marked ? 40 : 0) + 18 + buttonsH + 14;
    v.panel = {(Sint16)((screenW - pw) / 2), (Sint16)((screenH - ph) / 2), (Uint16)pw, (Uint16)ph};
    v.textX = v.panel.x + markRoom;
    v.textY = v.panel.y + titleH + 14 + (marked && textH < 40 ? (40 - textH) / 2 : 0);

    int bx = v.panel.x + (pw - buttonsW) / 2;
    int by = v.panel.y + ph - 14 - buttonsH;
    for (int n = 0; n < buttonCount; n++) {
        MessageBoxView::Button b;
        b.area = {(Sint16)bx, (Sint16)(by + (buttonsH - bh[n]) / 2), (Uint16)bw[n], (Uint16)bh[n]};
        b.text = texts[n];
        b.answer = n == 0;
        v.buttons.push_back(b);
        bx += bw[n] + gap;
    }
    v.pointerX = pointerX;
    v.pointerY = pointerY;
    v.hovered = messageBoxButtonAt(v, pointerX, pointerY);
    return v;
}

int messageBoxButtonAt(const MessageBoxView &view, int x, int y)
{
    for (size_t n = 0; n < view.buttons.size(); n++) {
        if (contains(view.buttons[n].area, x, y)) {
            return (int)n;
        }
    }
    return -1;
}

DisplayHold::DisplayHold()
{
    const char *driver = getenv("SDL_VIDEODRIVER");
    if ((!driver || strcmp(driver, "x11") == 0) && getenv("DISPLAY")) {
        display = XOpenDisplay(nullptr);
    }
}

DisplayHold::~DisplayHold()
{
    if (display) {
        XCloseDisplay((Display *)display);
    }
}

void installTerminationHandlers()
{
    // Installed after SDL's own, which would turn the signal into a close
    // request and so into a question nobody may be there to answer.
    struct sigaction action = {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A desktop session that ends sends HUP, often after TERM: the same clean end.
    sigaction(SIGHUP, &action, nullptr);
}

bool terminationRequested()
{
    return terminationSignal != 0;
}

bool windowMessageBox(const char *title, const char *text, bool yesNo)
{
    SDL_Surface *display = SDL_GetVideoSurface();
    char driverName[32] = "";
    SDL_VideoDriverName(driverName, sizeof driverName);
    const char *requestedDriver = getenv("SDL_VIDEODRIVER");
    bool headless = strcmp(driverName, "dummy") == 0 || (requestedDriver && strcmp(requestedDriver, "dummy") == 0);
    // On the headless driver nobody can answer: the message goes to
    // standard error and the box takes its safe answer. Without a window
    // it goes there too, and into a small window of its own.
    if (!display || headless) {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        bool answer = !yesNo;
        if (!headless) {
            ownWindowMessageBox(title, text, yesNo, &answer);
        }
        return answer;
    }
    return runMessageBox(display, title, text, yesNo);
}

namespace
{

// How far a box has come to its answer.
struct BoxAnswer {
    bool yesNo;
    bool answer;
    bool done = false;
    SDLKey heldKey = SDLK_UNKNOWN;
};

void boxKey(const SDL_Event &e, BoxAnswer &a)
{
    SDLKey k = e.key.keysym.sym;
    if (e.type == SDL_KEYDOWN) {
        bool yesNo = a.yesNo;
        bool ok = !yesNo && (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE);
        bool yes = yesNo && (k == SDLK_y || k == SDLK_RETURN || k == SDLK_KP_ENTER);
        bool no = yesNo && (k == SDLK_n || k == SDLK_ESCAPE);
        if (ok || yes || no) {
            a.heldKey = k;
            a.answer = ok || yes;
        }
    } else if (a.heldKey != SDLK_UNKNOWN && k == a.heldKey) {
        // Answer on the release, so the key does not reach the screen behind.
        a.done = true;
    }
}

// The whole box drawn again after every batch of events.
void classicBox(SDL_Surface *display, SDL_Surface *savedScreen, MessageBoxView &view, BoxAnswer &a)
{
    Platform &p = platform();
    while (!a.done) {
        if (savedScreen) {
            SDL_BlitSurface(savedScreen, nullptr, display, nullptr);
        }
        messageBoxLook().draw(display, view);
        p.flip(display);

        // Waits for an event, or a signal to end the game: then the box
        // closes with its safe answer.
        SDL_Event e;
        bool gotEvent = false;
        while (!(gotEvent = SDL_PollEvent(&e)) && !terminationRequested()) {
            p.delay(10);
        }
        if (!gotEvent) {
            break;
        }
        do {
            switch (e.type) {
            case SDL_MOUSEMOTION:
                view.pointerX = e.motion.x;
                view.pointerY = e.motion.y;
                view.hovered = messageBoxButtonAt(view, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    view.pressed = view.hovered;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && view.pressed >= 0 && view.pressed == view.hovered) {
                    a.answer = view.buttons[view.pressed].answer;
                    a.done = true;
                }
                view.pressed = -1;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                boxKey(e, a);
                break;
            default: // a close request while the box is open is not a quit
                break;
            }
        } while (!a.done && SDL_PollEvent(&e));
    }
}

SDL_Rect clippedUnion(const SDL_Rect &r, const SDL_Rect &s, const SDL_Surface *screen)
{
    int x1 = std::max(0, std::min((int)r.x, (int)s.x)), y1 = std::max(0, std::min((int)r.y, (int)s.y));
    int x2 = std::min(screen->w, std::max(r.x + r.w, s.x + s.w));
    int y2 = std::min(screen->h, std::max(r.y + r.h, s.y + s.h));
    return {(Sint16)x1, (Sint16)y1, (Uint16)std::max(0, x2 - x1), (Uint16)std::max(0, y2 - y1)};
}

// The pointer taken off the kept box and drawn at its new place; only
// the pixels it left and took are shown.
void movePointer(SDL_Surface *display, SDL_Surface *kept, int fromX, int fromY, int toX, int toY)
{
    MessageBoxLook &look = messageBoxLook();
    SDL_Rect from = look.pointerArea(fromX, fromY), to = look.pointerArea(toX, toY);
    SDL_Rect under = from, at = from; // a blit clips its rectangles in place
    SDL_BlitSurface(kept, &under, display, &at);
    look.drawPointer(display, toX, toY);
    SDL_Rect shown = clippedUnion(from, to, display);
    if (shown.w > 0 && shown.h > 0) {
        platform().showRect(display, shown.x, shown.y, shown.w, shown.h);
    }
}

// The box's own frames, 40 a second (each at the first refresh after its
// time), take its events and change its look; between them the pointer
// alone moves, at every refresh of the display.
void smoothBox(SDL_Surface *display, SDL_Surface *savedScreen, SDL_Surface *kept, MessageBoxView &view, BoxAnswer &a,
               int hz)
{
    Platform &p = platform();
    MessageBoxLook &look = messageBoxLook();
    const Uint32 frameMs = 25;
    Uint32 start = p.ticks(), nextFrame = 0;
    Uint32 refreshes = 0;
    int keptHovered = -2, keptPressed = -2; // the look of the kept box; none yet
    int shownX = 0, shownY = 0;
    while (!terminationRequested()) {
        Uint32 now = p.ticks() - start;
        int x, y;
        if (now >= nextFrame) {
            SDL_Event e;
            while (!a.done && SDL_PollEvent(&e)) {
                if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
                    e.button.button == SDL_BUTTON_LEFT) {
                    // where the press was, not where the pointer is by now
                    int at = messageBoxButtonAt(view, e.button.x, e.button.y);
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        view.pressed = at;
                    } else {
                        if (view.pressed >= 0 && view.pressed == at) {
                            a.answer = view.buttons[view.pressed].answer;
                            a.done = true;
                        }
                        view.pressed = -1;
                    }
                } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                    boxKey(e, a);
                }
            }
            if (a.done) {
                return;
            }
            nextFrame = (now / frameMs + 1) * frameMs; // a late frame is not made up for
            p.newestPointer(&x, &y);
            view.pointerX = x;
            view.pointerY = y;
            view.hovered = messageBoxButtonAt(view, x, y);
            if (view.hovered != keptHovered || view.pressed != keptPressed) {
                SDL_BlitSurface(savedScreen, nullptr, kept, nullptr);
                view.pointerDrawn = false;
                look.draw(kept, view);
                view.pointerDrawn = true;
                keptHovered = view.hovered;
                keptPressed = view.pressed;
                SDL_BlitSurface(kept, nullptr, display, nullptr);
                look.drawPointer(display, x, y);
                p.flip(display);
                shownX = x;
                shownY = y;
            }
        } else {
            p.newestPointer(&x, &y);
        }
        if (x != shownX || y != shownY) {
            movePointer(display, kept, shownX, shownY, x, y);
            shownX = x;
            shownY = y;
        }
        // to the next refresh, skipping those already gone by: a frame that
        // falls between two refreshes waits for the next, so that pictures
        // come only at refreshes
        now = p.ticks() - start;
        Uint32 next;
        do {
            refreshes++;
            next = (Uint32)((Uint64)refreshes * 1000 / (Uint32)hz);
        } while (next <= now);
        p.delay(next - now);
    }
}

} // namespace

bool runMessageBox(SDL_Surface *display, const char *title, const char *text, bool yesNo)
{
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    MessageBoxView view = layoutMessageBox(title, text, yesNo, display->w, display->h, mx, my);

    // A press from before the box belongs to the screen it covered, and
    // its release went to the box.
    queuedPresses.clear();
    dropHeldInput();

    // Keep what was on screen so the box leaves no trace, less the pointer
    // drawn into it: the box draws the pointer where it is now.
    SDL_Surface *savedScreen = SDL_ConvertSurface(display, display->format, SDL_SWSURFACE);
    if (savedScreen && backdropMender) {
        backdropMender(savedScreen);
    }
    BoxAnswer a;
    a.yesNo = yesNo;
    a.answer = !yesNo;
    int hz = platform().refreshRate();
    SDL_Surface *kept = nullptr;
    if (savedScreen && boxSmoothMotion && hz > 40 && boxSmoothMotion()) {
        kept = SDL_ConvertSurface(savedScreen, savedScreen->format, SDL_SWSURFACE);
    }
    if (kept) {
        smoothBox(display, savedScreen, kept, view, a, hz);
        SDL_FreeSurface(kept);
    } else {
        classicBox(display, savedScreen, view, a);
    }
    if (savedScreen) {
        SDL_BlitSurface(savedScreen, nullptr, display, nullptr);
        platform().flip(display);
        SDL_FreeSurface(savedScreen);
    }
    // The box read the queue itself: what is held now is the next sample's.
    dropHeldInput();
    return a.answer;
}
