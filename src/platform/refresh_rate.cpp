// The display's refresh rate from the X server's RandR (or on Wayland from
// SDL 2 under sdl12-compat), the player's --refresh, and whether a flip
// waits for the refresh.
#include "sdl_platform.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

int requestedRate = 0; // 0: the display's own

int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// The middle of the window on the root window; false when it cannot be
// placed (no window, or one gone).
bool windowMiddle(Display *x, Window window, int *rootX, int *rootY)
{
    if (!window) {
        return false;
    }
    // A window id that is stale must not end the game through Xlib's
    // default handler.
    XSync(x, False);
    int (*oldHandler)(Display *, XErrorEvent *) = XSetErrorHandler(ignoreXError);
    Window root, child;
    int wx, wy;
    unsigned width = 0, height = 0, border, depth;
    bool placed = XGetGeometry(x, window, &root, &wx, &wy, &width, &height, &border, &depth) &&
                  XTranslateCoordinates(x, window, root, (int)width / 2, (int)height / 2, rootX, rootY, &child);
    XSync(x, False);
    XSetErrorHandler(oldHandler);
    return placed;
}

double crtcRate(XRRScreenResources *resources, XRRCrtcInfo *crtc)
{
    for (int n = 0; n < resources->nmode; n++) {
        const XRRModeInfo &m = resources->modes[n];
        if (m.id == crtc->mode) {
            return modeRefreshRate(m.dotClock, m.hTotal, m.vTotal, (m.modeFlags & RR_Interlace) != 0,
                                   (m.modeFlags & RR_DoubleScan) != 0);
        }
    }
    return 0;
}

// RandR 1.2's outputs: the lit CRTC under the window's middle, else the
// primary output's, else the first lit one.
double crtcRateFor(Display *x, Window root, Window window)
{
    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(x, root);
    if (!resources) {
        return 0;
    }
    RRCrtc primaryCrtc = None;
    RROutput primary = XRRGetOutputPrimary(x, root);
    if (primary != None) {
        if (XRROutputInfo *output = XRRGetOutputInfo(x, resources, primary)) {
            primaryCrtc = output->crtc;
            XRRFreeOutputInfo(output);
        }
    }
    int midX = 0, midY = 0;
    bool placed = windowMiddle(x, window, &midX, &midY);
    double under = 0, ofPrimary = 0, first = 0;
    for (int n = 0; n < resources->ncrtc; n++) {
        XRRCrtcInfo *crtc = XRRGetCrtcInfo(x, resources, resources->crtcs[n]);
        if (!crtc) {
            continue;
        }
        if (crtc->mode != None) {
            double rate = crtcRate(resources, crtc);
            bool holds = placed && midX >= crtc->x && midX < crtc->x + (int)crtc->width && midY >= crtc->y &&
                         midY < crtc->y + (int)crtc->height;
            if (holds && under == 0) {
                under = rate;
            }
            if (resources->crtcs[n] == primaryCrtc) {
                ofPrimary = rate;
            }
            if (first == 0) {
                first = rate;
            }
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return under > 0 ? under : ofPrimary > 0 ? ofPrimary : first;
}

// SDL 2's display mode, as sdl12-compat's SDL 2 lays it out.
struct Sdl2DisplayMode {
    Uint32 format;
    int w, h;
    int refresh_rate;
    void *driverdata;
};

// The first display's rate as SDL 2 has it from the compositor: SDL 1.2
// has no call for it. Only an SDL 2 that sdl12-compat loaded already is
// asked; 0 where there is none.
int sdl2RefreshRate()
{
    void *sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) {
        return 0;
    }
    int rate = 0;
    using ModeCall = int (*)(int, Sdl2DisplayMode *);
    if (auto current = (ModeCall)dlsym(sdl2, "SDL_GetCurrentDisplayMode")) {
        Sdl2DisplayMode mode = {};
        if (current(0, &mode) == 0) {
            rate = roundedRefreshRate(mode.refresh_rate);
        }
    }
    dlclose(sdl2);
    return rate;
}

double secondsNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

} // namespace

void requestRefreshRate(int hz)
{
    requestedRate = hz >= minRefreshRate && hz <= maxRefreshRate ? hz : 0;
}

double modeRefreshRate(unsigned long dotClock, unsigned hTotal, unsigned vTotal, bool interlaced, bool doubleScan)
{
    if (dotClock == 0 || hTotal == 0 || vTotal == 0) {
        return 0;
    }
    double rate = (double)dotClock / ((double)hTotal * (double)vTotal);
    // An interlaced mode shows half the lines per field, a double-scanned one each line twice.
    if (interlaced) {
        rate *= 2;
    }
    if (doubleScan) {
        rate /= 2;
    }
    return rate;
}

int roundedRefreshRate(double hz)
{
    if (!(hz >= 0.5 && hz < maxRefreshRate + 0.5)) { // NaN fails too
        return 0;
    }
    return (int)std::lround(hz);
}

int xRefreshRate(unsigned long window)
{
    if (!getenv("DISPLAY")) {
        return 0;
    }
    Display *x = XOpenDisplay(nullptr);
    if (!x) {
        return 0;
    }
    int rate = 0;
    int event, error, major = 0, minor = 0;
    if (XRRQueryExtension(x, &event, &error) && XRRQueryVersion(x, &major, &minor)) {
        Window root = DefaultRootWindow(x);
        if (major > 1 || (major == 1 && minor >= 2)) {
            rate = roundedRefreshRate(crtcRateFor(x, root, (Window)window));
        }
        // RandR 1.1 knows only the screen's rate.
        if (rate == 0) {
            if (XRRScreenConfiguration *config = XRRGetScreenInfo(x, root)) {
                rate = roundedRefreshRate(XRRConfigCurrentRate(config));
                XRRFreeScreenConfigInfo(config);
            }
        }
    }
    XCloseDisplay(x);
    return rate;
}

int displayRefreshRate()
{
    char driver[32] = "";
    if (!SDL_VideoDriverName(driver, sizeof driver)) {
        return 0;
    }
    bool x11 = strcmp(driver, "x11") == 0;
    if (!x11 && strcmp(driver, "wayland") != 0) {
        return 0;
    }
    // A DISPLAY beside Wayland may be another server than the compositor's
    // XWayland: the compositor's own word comes first.
    if (!x11) {
        if (int rate = sdl2RefreshRate()) {
            return rate;
        }
    }
    unsigned long window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x11 && SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11) {
        window = info.info.x11.window;
    }
    return xRefreshRate(window);
}

bool flipsKeepRefreshPace(const double *intervals, int count, int hz)
{
    if (count < 1 || hz <= 0) {
        return false;
    }
    double period = 1000.0 / hz;
    for (int n = 0; n < count; n++) {
        if (intervals[n] < 0.7 * period || intervals[n] > 1.5 * period) {
            return false;
        }
    }
    return true;
}

void SdlPlatform::readRefresh(SDL_Surface *display)
{
    int fromDisplay = displayRefreshRate();
    rate = requestedRate ? requestedRate : fromDisplay ? fromDisplay : unknownRefreshRate;
    flipsWait = false;
    if (!display || !verticalSyncAsked()) {
        return;
    }
    // A driver may ignore the request: a few flips of the fresh black
    // screen tell. The first ones may go into free buffers at once.
    const int flips = 6, timed = 3;
    double times[flips + 1];
    times[0] = secondsNow();
    for (int n = 1; n <= flips; n++) {
        SDL_Flip(display);
        times[n] = secondsNow();
    }
    double intervals[timed];
    for (int n = 0; n < timed; n++) {
        intervals[n] = (times[flips - timed + 1 + n] - times[flips - timed + n]) * 1000;
    }
    flipsWait = flipsKeepRefreshPace(intervals, timed, fromDisplay ? fromDisplay : rate);
}

int SdlPlatform::refreshRate()
{
    return rate;
}

bool SdlPlatform::showWaitsForRefresh()
{
    return flipsWait;
}
