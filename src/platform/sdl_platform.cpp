// The platform layer over SDL 1.2 and the operating system.
#include "platform.h"

#include <SDL_gfxPrimitives.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>

namespace {

class SdlPlatform : public Platform {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override { SDL_Delay(ms); }

    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        SDL_GetMouseState(x, y);
        *keys = SDL_GetKeyState(nullptr);
        *leftButton = (SDL_GetMouseState(nullptr, nullptr) & 1) != 0;
    }

    Uint8 appState() override { return SDL_GetAppState(); }

    int takeQuitRequests() override
    {
        int quitRequests = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quitRequests++;
            }
        }
        return quitRequests;
    }

    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        return windowMessageBox(title, text, yesNo);
    }

    std::vector<std::string> listDirectory(const char *path, bool *opened) override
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

    int playChannel(Mix_Chunk *chunk) override { return Mix_PlayChannel(-1, chunk, 0); }
    int playMusic(Mix_Music *music, int loops) override { return Mix_PlayMusic(music, loops); }
};

Platform *currentPlatform = nullptr;

// ------------------------------------------------------------ message box

const int glyphSize = 8; // SDL_gfx's built-in font is 8 x 8
const int lineSpacing = 12;
const int maxColumns = 70;

// Breaks the text at line feeds and, where a line is too long, at spaces.
std::vector<std::string> wrapLines(const char *text)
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
    if (lines.size() > 30) {
        lines.resize(30);
    }
    return lines;
}

struct BoxButton {
    SDL_Rect area;
    const char *text;
    bool answer;
};

bool contains(const SDL_Rect &r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void drawMessageBox(SDL_Surface *target, const char *title, const std::vector<std::string> &lines,
                 const std::vector<BoxButton> &buttons, int hover, const SDL_Rect &panel, bool error)
{
    Sint16 x1 = panel.x, y1 = panel.y;
    Sint16 x2 = panel.x + panel.w - 1, y2 = panel.y + panel.h - 1;
    boxRGBA(target, x1 + 6, y1 + 6, x2 + 6, y2 + 6, 0, 0, 0, 110); // shadow
    boxRGBA(target, x1, y1, x2, y2, 24, 30, 48, 245);              // body
    boxRGBA(target, x1, y1, x2, y1 + 21, 52, 70, 120, 255);        // title bar
    rectangleRGBA(target, x1, y1, x2, y2, 150, 180, 240, 255);
    stringRGBA(target, x1 + 10, y1 + 7, title[0] ? title : " ", 255, 255, 255, 255);
    int tx = x1 + 16;
    if (error) {
        // The error mark: a red disc with a white cross.
        filledCircleRGBA(target, x1 + 30, y1 + 52, 14, 210, 40, 40, 255);
        aacircleRGBA(target, x1 + 30, y1 + 52, 14, 255, 120, 120, 255);
        thickLineRGBA(target, x1 + 24, y1 + 46, x1 + 36, y1 + 58, 3, 255, 255, 255, 255);
        thickLineRGBA(target, x1 + 36, y1 + 46, x1 + 24, y1 + 58, 3, 255, 255, 255, 255);
        tx = x1 + 58;
    } else if (!buttons.empty() && buttons.size() == 2) {
        // The question mark of a Yes/No box.
        filledCircleRGBA(target, x1 + 30, y1 + 52, 14, 60, 110, 210, 255);
        aacircleRGBA(target, x1 + 30, y1 + 52, 14, 150, 190, 255, 255);
        stringRGBA(target, x1 + 27, y1 + 48, "?", 255, 255, 255, 255);
        tx = x1 + 58;
    }
    for (size_t n = 0; n < lines.size(); n++) {
        stringRGBA(target, tx, y1 + 36 + (Sint16)(n * lineSpacing), lines[n].c_str(), 235, 235, 240, 255);
    }
    for (size_t n = 0; n < buttons.size(); n++) {
        const SDL_Rect &r = buttons[n].area;
        bool hovered = (int)n == hover;
        boxRGBA(target, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, hovered ? 90 : 60, hovered ? 130 : 90,
                hovered ? 210 : 150, 255);
        rectangleRGBA(target, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 200, 215, 255, 255);
        int length = (int)strlen(buttons[n].text);
        stringRGBA(target, r.x + (r.w - length * glyphSize) / 2, r.y + (r.h - glyphSize) / 2, buttons[n].text,
                   255, 255, 255, 255);
    }
}

} // namespace

int Platform::playChannelLooped(int channel, Mix_Chunk *chunk, int loops)
{
    return Mix_PlayChannelTimed(channel, chunk, loops, -1);
}

void Platform::haltChannel(int channel) { Mix_HaltChannel(channel); }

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

bool windowMessageBox(const char *title, const char *text, bool yesNo)
{
    SDL_Surface *display = SDL_GetVideoSurface();
    char driverName[32] = "";
    SDL_VideoDriverName(driverName, sizeof driverName);
    // Without a window, or on the headless driver where nobody can answer,
    // the message goes to standard error and the box takes its safe answer.
    if (!display || strcmp(driverName, "dummy") == 0) {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        return !yesNo;
    }

    std::vector<std::string> lines = wrapLines(text);
    int width = 0;
    for (const std::string &r : lines) {
        width = std::max(width, (int)r.size() * glyphSize);
    }
    bool error = !yesNo && strcmp(title, "Error") == 0;
    bool icon = error || yesNo;
    int pw = std::max(width + (icon ? 74 : 32), yesNo ? 260 : 180);
    int ph = 36 + (int)lines.size() * lineSpacing + (icon ? 24 : 10) + 40;
    if (icon && ph < 120) {
        ph = 120;
    }
    SDL_Rect panel = {(Sint16)((display->w - pw) / 2), (Sint16)((display->h - ph) / 2), (Uint16)pw, (Uint16)ph};

    std::vector<BoxButton> buttons;
    Sint16 ny = panel.y + ph - 36;
    if (yesNo) {
        buttons.push_back({{(Sint16)(panel.x + pw / 2 - 100), ny, 88, 26}, "Yes", true});
        buttons.push_back({{(Sint16)(panel.x + pw / 2 + 12), ny, 88, 26}, "No", false});
    } else {
        buttons.push_back({{(Sint16)(panel.x + pw / 2 - 44), ny, 88, 26}, "OK", true});
    }

    // Keep what was on screen so the box leaves no trace.
    SDL_Surface *savedScreen = SDL_ConvertSurface(display, display->format, SDL_SWSURFACE);
    int hover = -1, pressed = -1;
    SDLKey heldKey = SDLK_UNKNOWN;
    bool answer = !yesNo;
    bool done = false;
    while (!done) {
        if (savedScreen) {
            SDL_BlitSurface(savedScreen, nullptr, display, nullptr);
        }
        drawMessageBox(display, title, lines, buttons, hover, panel, error);
        SDL_Flip(display);

        SDL_Event e;
        if (!SDL_WaitEvent(&e)) {
            break;
        }
        do {
            switch (e.type) {
            case SDL_MOUSEMOTION:
                hover = -1;
                for (size_t n = 0; n < buttons.size(); n++) {
                    if (contains(buttons[n].area, e.motion.x, e.motion.y)) {
                        hover = (int)n;
                    }
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pressed = hover;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed >= 0 && pressed == hover) {
                    answer = buttons[pressed].answer;
                    done = true;
                }
                pressed = -1;
                break;
            case SDL_KEYDOWN: {
                SDLKey k = e.key.keysym.sym;
                bool ok = !yesNo && (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE);
                bool yes = yesNo && (k == SDLK_y || k == SDLK_RETURN || k == SDLK_KP_ENTER);
                bool no = yesNo && (k == SDLK_n || k == SDLK_ESCAPE);
                if (ok || yes || no) {
                    heldKey = k;
                    answer = ok || yes;
                }
                break;
            }
            case SDL_KEYUP:
                // Answer on the release, so the key does not reach the screen behind.
                if (heldKey != SDLK_UNKNOWN && e.key.keysym.sym == heldKey) {
                    done = true;
                }
                break;
            default: // a close request while the box is open is not a quit
                break;
            }
        } while (!done && SDL_PollEvent(&e));
    }
    if (savedScreen) {
        SDL_BlitSurface(savedScreen, nullptr, display, nullptr);
        SDL_Flip(display);
        SDL_FreeSurface(savedScreen);
    }
    return answer;
}
