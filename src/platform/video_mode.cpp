// Which SDL 1.2 the game runs on, SDL's start, the window's scale and the
// video mode: the places where classic SDL 1.2 and sdl12-compat differ.
#include "sdl_platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

int requestedScale = 0; // 0: the largest that fits
int settledScale = 1;

bool onX11()
{
    char driver[32] = "";
    return SDL_VideoDriverName(driver, sizeof driver) && strcmp(driver, "x11") == 0;
}

// The work area the window manager publishes for the current desktop (the
// screen without its panels and docks): false where there is none.
bool workArea(int *width, int *height)
{
    Display *x = XOpenDisplay(nullptr);
    if (!x) {
        return false;
    }
    bool found = false;
    Window root = DefaultRootWindow(x);
    Atom areaAtom = XInternAtom(x, "_NET_WORKAREA", True), desktopAtom = XInternAtom(x, "_NET_CURRENT_DESKTOP", True);
    long desktop = 0;
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char *data = nullptr;
    if (desktopAtom != None &&
        XGetWindowProperty(x, root, desktopAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data) {
        if (format == 32 && count == 1) {
            desktop = ((long *)data)[0];
        }
        XFree(data);
        data = nullptr;
    }
    if (areaAtom != None &&
        XGetWindowProperty(x, root, areaAtom, 0, 4 * 64, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data) {
        long *area = (long *)data; // x, y, width, height for every desktop
        if (format == 32 && count >= 4) {
            if (desktop < 0 || (unsigned long)(desktop * 4 + 4) > count) {
                desktop = 0;
            }
            *width = (int)area[desktop * 4 + 2];
            *height = (int)area[desktop * 4 + 3];
            found = *width > 0 && *height > 0;
        }
        XFree(data);
    }
    XCloseDisplay(x);
    return found;
}

// sdl12-compat shows every frame through an SDL 2 renderer, and SDL 2 picks
// OpenGL wherever there is OpenGL: without a GPU that is Mesa's software
// rasteriser, which loads LLVM (some 60 MB) and takes a large share of a
// core to show what classic SDL puts on screen with one X call. SDL 2's own
// software renderer, into an X image, does it for a fraction of that. An X
// server without direct rendering (no DRI2, DRI3 or NVIDIA's GLX) has no
// GPU to offer. With a GPU the pictures are shown in step with the
// display's refresh, so that none is torn. A player's own choice of
// renderer or of vertical sync stands.
void chooseRenderer()
{
    const char *driver = getenv("SDL_VIDEODRIVER");
    if ((driver && strcmp(driver, "x11") != 0) || !getenv("DISPLAY")) {
        return;
    }
    Display *x = XOpenDisplay(nullptr);
    if (!x) {
        return;
    }
    int opcode, event, error;
    bool gpu = XQueryExtension(x, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(x, "DRI2", &opcode, &event, &error) ||
               XQueryExtension(x, "NV-GLX", &opcode, &event, &error);
    XCloseDisplay(x);
    if (gpu) {
        setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 0); // read at every video mode
    } else if (!getenv("SDL_RENDER_DRIVER") && !getenv("SDL_FRAMEBUFFER_ACCELERATION")) {
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
}

} // namespace

int startSdl()
{
    if (onSdl12Compat()) {
        chooseRenderer();
        // Sharp pixels when the picture is scaled (read as SDL starts).
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    } else {
        // Full screen on the desktop's own mode: classic SDL 1.2 would
        // switch the display to 800 x 600 through the VidMode extension,
        // which rearranges every other window of today's desktops.
        setenv("SDL_VIDEO_X11_VIDMODE", "0", 0);
    }
    int started = SDL_Init(SDL_INIT_VIDEO);
    for (int retry = 0; started < 0 && retry < 5 && !terminationRequested(); retry++) {
        // sdl12-compat counts a failed start as started: it is undone first.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform().delay(50);
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return started;
}

bool verticalSyncAsked()
{
    // SDL 2's software renderer cannot wait for the refresh.
    const char *sync = getenv("SDL12COMPAT_SYNC_TO_VBLANK"), *renderer = getenv("SDL_RENDER_DRIVER");
    return onSdl12Compat() && sync && atoi(sync) != 0 && !(renderer && strcmp(renderer, "software") == 0);
}

bool onSdl12Compat()
{
    const SDL_version *v = SDL_Linked_Version();
    return v->major == 1 && v->minor == 2 && v->patch >= 50;
}

std::string sdlLibraryName()
{
    const SDL_version *v = SDL_Linked_Version();
    char name[48];
    snprintf(name, sizeof name, "%s %d.%d.%d", onSdl12Compat() ? "sdl12-compat" : "classic", v->major, v->minor,
             v->patch);
    return name;
}

int largestFittingScale(int width, int height)
{
    int scale = std::min(width / 800, height / 600);
    return std::max(1, std::min(maxWindowScale, scale));
}

void requestWindowScale(int scale)
{
    requestedScale = scale >= 1 && scale <= maxWindowScale ? scale : 0;
}

int settleWindowScale(std::string *unmet)
{
    settledScale = 1;
    if (!onSdl12Compat()) {
        if (requestedScale > 1 && unmet) {
            char text[120];
            snprintf(text, sizeof text, "Window scale %d needs sdl12-compat: classic SDL 1.2 shows the window at 1",
                     requestedScale);
            *unmet = text;
        }
        return settledScale;
    }
    if (requestedScale > 0) {
        settledScale = requestedScale;
        return settledScale;
    }
    // The desktop SDL reports (the first monitor), and within it the work
    // area, if the window manager publishes one.
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    int width = info ? info->current_w : 0, height = info ? info->current_h : 0;
    int areaWidth, areaHeight;
    if (onX11() && workArea(&areaWidth, &areaHeight)) {
        width = width > 0 ? std::min(width, areaWidth) : areaWidth;
        height = height > 0 ? std::min(height, areaHeight) : areaHeight;
    }
    settledScale = largestFittingScale(width, height);
    return settledScale;
}

int windowScale()
{
    return settledScale;
}

void hideSystemPointer()
{
    if (!onSdl12Compat()) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    static Uint8 clear[8 * 8 / 8] = {}; // no pixel drawn, none outlined
    static SDL_Cursor *invisible = SDL_CreateCursor(clear, clear, 8, 8, 0, 0);
    if (invisible) {
        SDL_SetCursor(invisible);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

SDL_Surface *SdlPlatform::setVideoMode(bool fullScreen)
{
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (fullScreen) {
        flags |= SDL_FULLSCREEN;
    }
    if (onSdl12Compat()) {
        // Read at every mode set; a full-screen window ignores it and
        // scales to the desktop instead.
        char scale[8];
        snprintf(scale, sizeof scale, "%d", settledScale);
        setenv("SDL12COMPAT_WINDOW_SCALING", scale, 1);
    }
    SDL_Surface *display = SDL_SetVideoMode(800, 600, 32, flags);
    // Classic SDL gives a cleared screen; sdl12-compat a fresh buffer as
    // the allocator left it.
    if (display && onSdl12Compat()) {
        SDL_FillRect(display, nullptr, 0);
    }
    // The window may now be on another output, or the library may have
    // made a new renderer.
    if (display) {
        readRefresh(display);
    }
    return display;
}
