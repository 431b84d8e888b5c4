// Custom map browser: the maps that the player put into maps/, checked for
// their time declaration, in a scrolling list of nine rows with page
// buttons; play one, or look at the hiscore table of one without a time
// limit.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "game_files.h"
#include "platform.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// One map file: false with its error box when it cannot be played.
bool checkMapFile(const char *name, bool *timed)
{
    char path[64];
    snprintf(path, sizeof path, "maps/%s.txt", name);
    FILE *file = openGameFile(path, "r");
    if (!file) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Couldn't open map %s", name);
        showError(program.messageBuffer);
        return false;
    }
    char line[20] = "";
    if (!fgets(line, 7, file)) {
        line[0] = '\0';
    }
    if (strcmp(line, "time\t\t") != 0) {
        fclose(file);
        // Where to look and, for spaces in place of the tabs, what to write.
        std::string hint = tabsHint("time\t\t", line);
        char text[300];
        snprintf(text, sizeof text, "Declaration for 'time' missing or invalid in map %s\n%s%s%s", name,
                 mapFaultPlace(readPath(path), 1).c_str(), hint.empty() ? "" : "\n", hint.c_str());
        showError(text);
        return false;
    }
    if (!fgets(line, 20, file)) {
        line[0] = '\0';
    }
    fclose(file);
    long value = strtol(line, nullptr, 10);
    *timed = value > 0;
    return true;
}

bool isPlainFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool customMapsLeftOutShown = false;

bool listCustomMaps(CustomMapList &list)
{
    list.count = 0;
    list.leftOut = 0;
    bool opened = false;
    std::vector<std::string> names = listGameDirectory("./maps", &opened);
    if (!opened) {
        showError("Couldn't open \"maps\" directory");
        return false;
    }
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        int byCase = strcasecmp(a.c_str(), b.c_str());
        return byCase != 0 ? byCase < 0 : a < b;
    });

    for (const std::string &entry : names) {
        // Only a name that ends in ".txt" is a map: "notes.txt.bak" is not
        // maps/notes.txt.
        static const size_t extension = 4;
        if (entry.size() <= extension || entry.compare(entry.size() - extension, extension, ".txt") != 0) {
            continue;
        }
        std::string name = entry.substr(0, entry.size() - extension);
        // A longer name would be cut when the map is chosen, and another
        // file would be looked for.
        if (name.size() > sizeof list.names[0] - 1 || !isPlainFile(readPath(("maps/" + entry).c_str()))) {
            continue;
        }
        if (list.count == CustomMapList::capacity) {
            list.leftOut++;
            continue;
        }
        bool timed = false;
        if (!checkMapFile(name.c_str(), &timed)) {
            continue;
        }
        snprintf(list.names[list.count], sizeof list.names[0], "%s", name.c_str());
        list.timed[list.count] = timed;
        list.count++;
    }
    if (list.leftOut > 0) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Custom map list is full: %i more maps left out",
                 list.leftOut);
        log(program.messageBuffer);
    }
    return true;
}

namespace
{

// x of a page button at rest at restX: sliding in from the right over 10
// frames when it becomes available, out to the right when it stops being so.
float pageButtonX(float restX, float clock, float pause, bool shown, bool returning)
{
    if (!shown) {
        return clock < 20 ? restX + 200 + 20 * pause - 20 * clock : restX + 20 * pause;
    }
    if (clock < 20) {
        return pause < 10 && returning ? restX + 600 - 20 * pause - 20 * clock : restX + 400 - 20 * clock;
    }
    return pause < 10 && returning ? restX + 200 - 20 * pause : restX;
}

// The page buttons, besides the buttons every map screen has.
enum class PageItem : short { Up = 10, Down = 11 };

const PointerArea pageButtonArea = {-70, -22, 69, 21};
const Button customMapButtons[4] = {
    {(short)MapScreenItem::Play, 212, 525, playButtonArea, playButtonPictures},
    {(short)MapScreenItem::Hiscores, 506, 525, hiscoresButtonArea, hiscoresButtonPictures},
    {(short)PageItem::Up, 700, 125, pageButtonArea, pictureSet(buttons.pageUpButton)},
    {(short)PageItem::Down, 700, 463, pageButtonArea, pictureSet(buttons.pageDownButton)},
};

class CustomMapBrowser : public MapScreen
{
public:
    CustomMapBrowser(const CustomMapList &maps, HiscorePopup popup)
        : MapScreen(Screen::CustomMaps, customMapButtons, 4, popup), list(maps),
          maxScroll(std::max(0, 32 * list.count - 288))
    {
    }

private:
    const CustomMapList &list;
    int targetScroll = 0;
    float scroll = 0;
    int maxScroll;
    float scrollPause = 100;

    bool selectedTimed() const { return chosen.index >= 0 && list.timed[chosen.index]; }
    bool pageUpShown() const { return targetScroll != 0; }
    bool pageDownShown() const { return targetScroll != maxScroll && maxScroll != 0; }

    // Without a choice the timer runs down, so the buttons sink again.
    void update() override
    {
        advanceClock();
        chosen.timer += chosen.made ? 1 : -1;
        if (scroll > targetScroll) {
            scroll -= 4;
        } else if (scroll < targetScroll) {
            scroll += 4;
        }
        scrollPause += 1;
    }

    // No hiscores for a map with a time limit; the page buttons answer
    // while shown and some frames after a page turn.
    bool buttonAnswers(short item) const override
    {
        if (item == (short)PageItem::Up) {
            return scrollPause > 10 && pageUpShown();
        }
        if (item == (short)PageItem::Down) {
            return scrollPause > 10 && pageDownShown();
        }
        if (item == (short)MapScreenItem::Hiscores && selectedTimed()) {
            return false;
        }
        return MapScreen::buttonAnswers(item);
    }

    void clicked(short item) override
    {
        if (item != (short)PageItem::Up && item != (short)PageItem::Down) {
            MapScreen::clicked(item);
            return;
        }
        targetScroll += item == (short)PageItem::Up ? -288 : 288;
        targetScroll = std::max(0, std::min(targetScroll, maxScroll));
        chosen.index = -10;
        chosen.made = false;
        scrollPause = 0;
        if (chosen.timer > 10) {
            chosen.timer = 10; // the buttons start sinking at once
        }
    }

    // Rows take the press, and only while the list stands still.
    void pressed(int x, int y) override
    {
        if (scroll != targetScroll || x <= 150 || x > 399) {
            return;
        }
        int first = (int)scroll / 32;
        for (int j = std::min(list.count - first - 1, 8); j >= 0; j--) {
            if (y > 150 + 32 * j && y < 181 + 32 * j) {
                playSound(sounds.buttonClickSound);
                chosen.index = (short)(first + j);
                chosen.made = true;
                if (chosen.timer < 0) {
                    chosen.timer = 0;
                }
                setCurrentMap(list.names[chosen.index]);
            }
        }
    }

    void drawScreen() override
    {
        bool starting = gameStarting();
        float x0 = state.clock < 20 && !starting ? 850 - 35 * state.clock : 150;
        drawImageTopLeft(mapImages.mapRowHighlight, x0, 150 + 32 * chosen.index - scroll);
        for (int j = list.count - 1; j >= 0; j--) {
            float row = 32 * j - scroll;
            if (row >= 0 && row <= 256) {
                drawText(list.names[j], x0, 150 + row, FontSize::Medium, TextAlign::Left);
            } else if (!starting) {
                // Rows leaving the window slide off to the right.
                if (row < 0) {
                    drawText(list.names[j], x0 + 20.3125f * -row, 150, FontSize::Medium, TextAlign::Left);
                } else {
                    drawText(list.names[j], x0 + 20.3125f * (row - 256), 406, FontSize::Medium, TextAlign::Left);
                }
            }
        }
        const Button &hiscores = buttonFor((short)MapScreenItem::Hiscores);
        const Button &down = buttonFor((short)PageItem::Down), &up = buttonFor((short)PageItem::Up);
        if (starting) {
            // The page buttons shown fly off to the right.
            if (pageDownShown()) {
                drawImage(loaded(down.pictures.normal), (float)(down.x + 1600) - 80 * state.clock, (float)down.y);
            }
            if (pageUpShown()) {
                drawImage(loaded(up.pictures.normal), (float)(up.x + 1600) - 80 * state.clock, (float)up.y);
            }
            drawPlayButton();
            SDL_Surface *const *look = selectedTimed() ? hiscores.pictures.disabled : hiscores.pictures.normal;
            drawImage(loaded(look), (float)hiscores.x, (float)hiscores.y);
            return;
        }
        drawPlayButton();
        drawRisingButton(hiscores, selectedTimed());
        bool downReturning = scroll > targetScroll && targetScroll >= maxScroll - 288;
        bool upReturning = scroll < targetScroll && targetScroll <= 288;
        float downX = pageButtonX((float)down.x, state.clock, scrollPause, pageDownShown(), downReturning);
        float upX = pageButtonX((float)up.x, state.clock, scrollPause, pageUpShown(), upReturning);
        bool atRest = state.clock >= 20;
        bool downMoving = !(atRest && pageDownShown() && downX == (float)down.x);
        bool upMoving = !(atRest && pageUpShown() && upX == (float)up.x);
        drawImage(downMoving ? loaded(down.pictures.normal) : buttonPicture(state, down), downX, (float)down.y);
        drawImage(upMoving ? loaded(up.pictures.normal) : buttonPicture(state, up), upX, (float)up.y);
    }
};

} // namespace

Screen customMap(HiscorePopup popup)
{
    static CustomMapList list; // large; one visit at a time
    listCustomMaps(list);
    if (list.leftOut > 0 && !customMapsLeftOutShown) {
        // Said in the game too: a player who added the maps looks here, not in the log.
        customMapsLeftOutShown = true;
        snprintf(program.messageBuffer, sizeof program.messageBuffer,
                 "Custom map list is full: the first %i are listed, %i more map%s left out", CustomMapList::capacity,
                 list.leftOut, list.leftOut == 1 ? "" : "s");
        showError(program.messageBuffer);
    }
    CustomMapBrowser screen(list, popup);
    runScreen(screen);
    return screen.state.next;
}
