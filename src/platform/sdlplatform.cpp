// The platform layer over SDL 1.2 and the operating system.
#include "platform.h"

#include <SDL_gfxPrimitives.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>

namespace {

// Puts SDL calls behind the Platform interface and hands that interface to callers, with a modal
// message box drawn on the game's own screen. platform() gives the object set by setPlatform, or
// else the one SDL object that realPlatform holds. A messageBox call goes on to windowMessageBox,
// which breaks the text with rivita, sizes the panel, then alternates between drawing through
// piirraboksi and reading events until there is an answer. The box and takeQuitRequests read the
// same SDL event queue, so whatever one takes is gone for the other.
class SdlPlatform : public Platform {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override { SDL_Delay(ms); }

    // Reads SDL's stored state without pumping, so the values are as fresh as the last event pump.
    // The key array belongs to SDL: callers must not free it, and later pumps change it in place.
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        SDL_GetMouseState(x, y);
        *keys = SDL_GetKeyState(nullptr);
        *leftButton = (SDL_GetMouseState(nullptr, nullptr) & 1) != 0;
    }

    Uint8 appState() override { return SDL_GetAppState(); }

    // Empties the whole queue and counts only the quits; every other event is dropped. Polling
    // also pumps, which renews the state that sampleInput reads.
    int takeQuitRequests() override
    {
        int pyynnot = 0;
        SDL_Event tapahtuma;
        while (SDL_PollEvent(&tapahtuma)) {
            if (tapahtuma.type == SDL_QUIT) {
                pyynnot++;
            }
        }
        return pyynnot;
    }

    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        return windowMessageBox(title, text, yesNo);
    }

    // The names come in the order readdir gives them, unsorted and without the folder's path. A
    // folder that cannot be opened gives an empty list, just as an empty one does.
    std::vector<std::string> listDirectory(const char *path) override
    {
        std::vector<std::string> nimet;
        DIR *kansio = opendir(path);
        if (!kansio) {
            return nimet;
        }
        while (dirent *d = readdir(kansio)) {
            if (strcmp(d->d_name, ".") != 0 && strcmp(d->d_name, "..") != 0) {
                nimet.emplace_back(d->d_name);
            }
        }
        closedir(kansio);
        return nimet;
    }

    // Channel -1 lets SDL_mixer pick the first free channel, and 0 loops plays the chunk once.
    int playChannel(Mix_Chunk *chunk) override { return Mix_PlayChannel(-1, chunk, 0); }
    int playMusic(Mix_Music *music, int loops) override { return Mix_PlayMusic(music, loops); }
};

// Not owned. Null means that platform() falls back to the real one.
Platform *nykyinen = nullptr;

// ------------------------------------------------------------ message box

const int merkki = 8; // SDL_gfx's built-in font is 8 x 8
// Line pitch in pixels: the 8 of a glyph and 4 of space.
const int rivivali = 12;
// The widest line is 70 * 8 = 560 pixels.
const int maxsarakkeet = 70;

// Breaks the text at line feeds and, where a line is too long, at spaces.
std::vector<std::string> rivita(const char *teksti)
{
    std::vector<std::string> rivit;
    std::string rivi;
    for (const char *p = teksti;; p++) {
        if (*p == '\n' || *p == '\0') {
            while ((int)rivi.size() > maxsarakkeet) {
                // The search starts at index 70, so a space right after 70 characters still gives
                // a full line. With no space, or only a leading one, the line is cut hard at 70.
                size_t katko = rivi.rfind(' ', maxsarakkeet);
                if (katko == std::string::npos || katko == 0) {
                    katko = maxsarakkeet;
                }
                rivit.push_back(rivi.substr(0, katko));
                // The space at the break is dropped with the piece before it, so the next line
                // does not start indented.
                rivi.erase(0, katko + (rivi[katko] == ' ' ? 1 : 0));
            }
            rivit.push_back(rivi);
            rivi.clear();
            if (*p == '\0') {
                break;
            }
        } else if (*p != '\r') {
            rivi += *p;
        }
    }
    // One line always stays, so an empty text still gives a box one row high.
    while (rivit.size() > 1 && rivit.back().empty()) {
        rivit.pop_back();
    }
    // Thirty rows take 360 pixels, which bounds the panel's height at 460.
    if (rivit.size() > 30) {
        rivit.resize(30);
    }
    return rivit;
}

struct Nappi {
    SDL_Rect alue;
    const char *teksti;
    bool arvo;
};

// The right and bottom edges are outside: a button at x 300 and 88 wide takes 300 to 387.
bool sisalla(const SDL_Rect &r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Draws one full frame of the box; hover is the index of the lit button, or -1. The shadow and
// body are translucent, so the caller puts the old picture back before each call, or they would
// build up.
void piirraboksi(SDL_Surface *kohde, const char *title, const std::vector<std::string> &rivit,
                 const std::vector<Nappi> &napit, int hover, const SDL_Rect &paneeli, bool virhe)
{
    Sint16 x1 = paneeli.x, y1 = paneeli.y;
    Sint16 x2 = paneeli.x + paneeli.w - 1, y2 = paneeli.y + paneeli.h - 1;
    boxRGBA(kohde, x1 + 6, y1 + 6, x2 + 6, y2 + 6, 0, 0, 0, 110);                     // shadow
    boxRGBA(kohde, x1, y1, x2, y2, 24, 30, 48, 245);                                   // body
    boxRGBA(kohde, x1, y1, x2, y1 + 21, 52, 70, 120, 255);                             // title bar
    rectangleRGBA(kohde, x1, y1, x2, y2, 150, 180, 240, 255);
    stringRGBA(kohde, x1 + 10, y1 + 7, title[0] ? title : " ", 255, 255, 255, 255);
    int tx = x1 + 16;
    if (virhe) {
        // The error mark: a red disc with a white cross.
        filledCircleRGBA(kohde, x1 + 30, y1 + 52, 14, 210, 40, 40, 255);
        aacircleRGBA(kohde, x1 + 30, y1 + 52, 14, 255, 120, 120, 255);
        thickLineRGBA(kohde, x1 + 24, y1 + 46, x1 + 36, y1 + 58, 3, 255, 255, 255, 255);
        thickLineRGBA(kohde, x1 + 36, y1 + 46, x1 + 24, y1 + 58, 3, 255, 255, 255, 255);
        tx = x1 + 58;
    } else if (!napit.empty() && napit.size() == 2) {
        // The question mark of a Yes/No box.
        filledCircleRGBA(kohde, x1 + 30, y1 + 52, 14, 60, 110, 210, 255);
        aacircleRGBA(kohde, x1 + 30, y1 + 52, 14, 150, 190, 255, 255);
        stringRGBA(kohde, x1 + 27, y1 + 48, "?", 255, 255, 255, 255);
        tx = x1 + 58;
    }
    for (size_t n = 0; n < rivit.size(); n++) {
        stringRGBA(kohde, tx, y1 + 36 + (Sint16)(n * rivivali), rivit[n].c_str(), 235, 235, 240, 255);
    }
    for (size_t n = 0; n < napit.size(); n++) {
        const SDL_Rect &r = napit[n].alue;
        bool paalla = (int)n == hover;
        boxRGBA(kohde, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, paalla ? 90 : 60, paalla ? 130 : 90,
                paalla ? 210 : 150, 255);
        rectangleRGBA(kohde, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 200, 215, 255, 255);
        int pituus = (int)strlen(napit[n].teksti);
        // Centres the label: "Yes" is 24 pixels wide, so it starts (88 - 24) / 2 = 32 into its
        // button.
        stringRGBA(kohde, r.x + (r.w - pituus * merkki) / 2, r.y + (r.h - merkki) / 2, napit[n].teksti,
                   255, 255, 255, 255);
    }
}

} // namespace

// Built at the first call, so it can be used whatever order the program's globals start in.
Platform &realPlatform()
{
    static SdlPlatform todellinen;
    return todellinen;
}

Platform &platform()
{
    return nykyinen ? *nykyinen : realPlatform();
}

// Null brings the real platform back. The object must outlive its use here, as only the pointer is
// kept.
void setPlatform(Platform *p)
{
    nykyinen = p;
}

// Blocks until answered: true for OK or Yes, false for No.
bool windowMessageBox(const char *title, const char *text, bool yesNo)
{
    SDL_Surface *ruutu = SDL_GetVideoSurface();
    char ajuri[32] = "";
    SDL_VideoDriverName(ajuri, sizeof ajuri);
    // Without a window, or on the headless driver where nobody can answer,
    // the message goes to standard error and the box takes its safe answer.
    if (!ruutu || strcmp(ajuri, "dummy") == 0) {
        fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", text);
        return !yesNo;
    }

    std::vector<std::string> rivit = rivita(text);
    int leveys = 0;
    for (const std::string &r : rivit) {
        leveys = std::max(leveys, (int)r.size() * merkki);
    }
    bool virhe = !yesNo && strcmp(title, "Error") == 0;
    bool ikoni = virhe || yesNo;
    // The 74 is the 58 pixels that the icon shifts the text by, plus a margin of 16. The minimum
    // of 260 leaves room for two buttons spanning 200.
    int pw = std::max(leveys + (ikoni ? 74 : 32), yesNo ? 260 : 180);
    int ph = 36 + (int)rivit.size() * rivivali + (ikoni ? 24 : 10) + 40;
    // One row beside an icon comes to 36 + 12 + 24 + 40 = 112, and is raised to 120 to keep the
    // disc clear of the buttons.
    if (ikoni && ph < 120) {
        ph = 120;
    }
    SDL_Rect paneeli = {(Sint16)((ruutu->w - pw) / 2), (Sint16)((ruutu->h - ph) / 2), (Uint16)pw, (Uint16)ph};

    std::vector<Nappi> napit;
    Sint16 ny = paneeli.y + ph - 36;
    if (yesNo) {
        napit.push_back({{(Sint16)(paneeli.x + pw / 2 - 100), ny, 88, 26}, "Yes", true});
        napit.push_back({{(Sint16)(paneeli.x + pw / 2 + 12), ny, 88, 26}, "No", false});
    } else {
        napit.push_back({{(Sint16)(paneeli.x + pw / 2 - 44), ny, 88, 26}, "OK", true});
    }

    // Keep what was on screen so the box leaves no trace.
    SDL_Surface *tallessa = SDL_ConvertSurface(ruutu, ruutu->format, SDL_SWSURFACE);
    int hover = -1, painettu = -1;
    // The answering key, once its press has been seen here. The release of a key pressed before
    // the box opened matches nothing and closes nothing.
    SDLKey pohjassa = SDLK_UNKNOWN;
    bool vastaus = !yesNo;
    bool valmis = false;
    while (!valmis) {
        if (tallessa) {
            SDL_BlitSurface(tallessa, nullptr, ruutu, nullptr);
        }
        piirraboksi(ruutu, title, rivit, napit, hover, paneeli, virhe);
        SDL_Flip(ruutu);

        SDL_Event e;
        // If waiting fails, the box closes with the answer as it stands, which is No for a
        // question unless a key has already changed it.
        if (!SDL_WaitEvent(&e)) {
            break;
        }
        // Handles all that is queued before the next redraw, so a burst of mouse motion costs one
        // frame. Once answered, it stops polling and leaves later events in the queue.
        do {
            switch (e.type) {
            case SDL_MOUSEMOTION:
                hover = -1;
                for (size_t n = 0; n < napit.size(); n++) {
                    if (sisalla(napit[n].alue, e.motion.x, e.motion.y)) {
                        hover = (int)n;
                    }
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    painettu = hover;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Press and release must fall on the same button; sliding off before letting go
                // cancels the click.
                if (e.button.button == SDL_BUTTON_LEFT && painettu >= 0 && painettu == hover) {
                    vastaus = napit[painettu].arvo;
                    valmis = true;
                }
                painettu = -1;
                break;
            case SDL_KEYDOWN: {
                SDLKey k = e.key.keysym.sym;
                bool ok = !yesNo && (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE);
                bool kylla = yesNo && (k == SDLK_y || k == SDLK_RETURN || k == SDLK_KP_ENTER);
                bool ei = yesNo && (k == SDLK_n || k == SDLK_ESCAPE);
                if (ok || kylla || ei) {
                    pohjassa = k;
                    // A notice gives true for Escape as well; in a question Escape means No.
                    vastaus = ok || kylla;
                }
                break;
            }
            case SDL_KEYUP:
                // Answer on the release, so the key does not reach the screen behind.
                if (pohjassa != SDLK_UNKNOWN && e.key.keysym.sym == pohjassa) {
                    valmis = true;
                }
                break;
            default: // a close request while the box is open is not a quit
                break;
            }
        } while (!valmis && SDL_PollEvent(&e));
    }
    if (tallessa) {
        SDL_BlitSurface(tallessa, nullptr, ruutu, nullptr);
        SDL_Flip(ruutu);
        SDL_FreeSurface(tallessa);
    }
    return vastaus;
}
