// The player's recorded games, newest first, a page at a time: the map,
// the date, the outcome, the score and the length of each, the hiscore
// runs and the kept ones marked, and why a run cannot play here. A run is
// watched, kept out of the rotation, or deleted after a question.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "game_files.h"
#include "platform.h"
#include "records.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// No id is 0, because asked uses 0 to mean that no work is waiting.
enum class RunItem : short { Watch = 20, Keep = 21, Delete = 22, PageUp = 23, PageDown = 24 };

const PointerArea runButtonArea = {-70, -22, 69, 21};
// The array order is the drawing order, and the constructor's buttonCount has to match its length.
// The first three carry a disabled picture because draw() still shows them when they do not
// answer; the page buttons are skipped instead.
const Button runButtons[5] = {
    {(short)RunItem::Watch,
     250,
     525,
     runButtonArea,
     {&replayImages.watchButton[0], &replayImages.watchButton[1], &replayImages.watchButton[2], nullptr,
      &replayImages.watchButton[3]}},
    {(short)RunItem::Keep,
     400,
     525,
     runButtonArea,
     {&replayImages.keepButton[0], &replayImages.keepButton[1], &replayImages.keepButton[2], nullptr,
      &replayImages.keepButton[3]}},
    {(short)RunItem::Delete,
     550,
     525,
     runButtonArea,
     {&replayImages.deleteButton[0], &replayImages.deleteButton[1], &replayImages.deleteButton[2], nullptr,
      &replayImages.deleteButton[3]}},
    {(short)RunItem::PageUp, 700, 125, runButtonArea, pictureSet(buttons.pageUpButton)},
    {(short)RunItem::PageDown, 700, 463, runButtonArea, pictureSet(buttons.pageDownButton)},
};

const int rowsPerPage = 8;
const int firstRowY = 105, rowHeight = 45;
const int rowLeft = 30, rowRight = 625;

const PlateLook chosenRowPlate = {8, {40, 70, 140, 170}, {0x4f, 0xe3, 0xff, 160}};

class ReplaysScreen : public ScreenSteps
{
public:
    // The rows are sized from the list just read, which works because runs is declared before
    // summaries and so is initialised first.
    ReplaysScreen() : ScreenSteps(0, Screen::Replays), runs(listRuns()), summaries(runs.size())
    {
        buttonTable = runButtons;
        buttonCount = 5;
        backButton = true;
    }

    // Rounds up, and an empty list still has one page: 0 runs give 1, 16 give 2, 17 give 3.
    int pageCount() const { return std::max(1, ((int)runs.size() + rowsPerPage - 1) / rowsPerPage); }

private:
    struct Row {
        bool read = false;
        RunSummary summary;
    };
    // Parallel vectors: an index means the same run in both, so whatever removes from one must
    // remove from the other.
    std::vector<RunFile> runs;
    std::vector<Row> summaries;
    int page = 0;
    // Counts through the whole list, not the page; -1 when no row is chosen. watch(), keep() and
    // askDelete() index with it unchecked and rely on buttonAnswers() to refuse their buttons at
    // -1.
    int chosen = -1;     // index into runs
    short asked = 0;     // a button's work done after the frame is shown
    bool escHeld = true; // Esc from the screen before, or from the viewer, is let go first

    // Summarises a run the first time it is asked for and keeps the result, so opening a long list
    // reads only the rows of the page shown. The reference lasts until a run is erased.
    const RunSummary &summary(int index)
    {
        Row &row = summaries[(size_t)index];
        if (!row.read) {
            row.summary = summarizeRun(runs[(size_t)index]);
            row.read = true;
        }
        return row.summary;
    }
    // Being const, this cannot load a summary; a row not yet read counts as one that does not
    // play. drawRows() reads the rows of the page before the buttons are drawn.
    bool chosenPlays() const
    {
        return chosen >= 0 && summaries[(size_t)chosen].read && summaries[(size_t)chosen].summary.problem.empty();
    }

    void update() override { advanceScreenClock(state); }
    bool inputOpen() const override { return state.clock > 20 && !state.leaving; }

    bool buttonAnswers(short item) const override
    {
        switch ((RunItem)item) {
        case RunItem::Watch:
            return chosenPlays();
        case RunItem::Keep:
            return chosen >= 0 && !runs[(size_t)chosen].kept;
        case RunItem::Delete:
            return chosen >= 0;
        case RunItem::PageUp:
            return page > 0;
        case RunItem::PageDown:
            return page + 1 < pageCount();
        }
        return true;
    }

    void clicked(short item) override
    {
        if (item == backButtonItem) {
            closeSubmenu(state, Screen::MainMenu);
        } else if (item == (short)RunItem::PageUp || item == (short)RunItem::PageDown) {
            page += item == (short)RunItem::PageUp ? -1 : 1;
            // The chosen row is no longer on view, so Watch, Keep and Delete must not go on acting
            // on it.
            chosen = -1;
        } else {
            asked = item;
        }
    }

    // A press on a row chooses it.
    void presses() override
    {
        if (!pressBegan() || !inputOpen() || input.mouseX <= rowLeft || input.mouseX > rowRight) {
            return;
        }
        for (int j = 0; j < rowsPerPage; j++) {
            int index = page * rowsPerPage + j;
            int top = firstRowY + rowHeight * j;
            // The last 4 pixels of each row are a gap that chooses nothing: the first row takes y
            // from 106 to 146, the second starts at 151. The index test keeps presses below the
            // last run from choosing.
            if (index < (int)runs.size() && input.mouseY > top && input.mouseY <= top + rowHeight - 4) {
                playSound(sounds.buttonClickSound);
                chosen = index;
            }
        }
    }

    void keys() override
    {
        bool esc = keyDown(SDLK_ESCAPE);
        if (!esc) {
            // Esc counts only after a frame in which it was seen up, so one long press cannot
            // close two screens in a row.
            escHeld = false;
        } else if (!escHeld && !state.leaving) {
            playSound(sounds.buttonClickSound);
            closeSubmenu(state, Screen::MainMenu);
        }
    }

    void afterFrame() override
    {
        // Taken and cleared before the work starts, so one click does its work once.
        short item = asked;
        asked = 0;
        if (item == (short)RunItem::Watch) {
            watch();
        } else if (item == (short)RunItem::Keep) {
            keep();
        } else if (item == (short)RunItem::Delete) {
            askDelete();
        }
        if (item != 0) {
            startOwnPresses(); // the box or the viewer had the button
        }
        if (program.quitRequested) {
            state.done = true;
        }
    }

    void watch()
    {
        // The string from writePath() lives until the end of this statement, so the pointer stays
        // valid for the whole viewing.
        watchRunInWindow(writePath(runs[(size_t)chosen].path.c_str()).c_str());
        platform().haltMusic();
        startMusic(music.menuMusic, -1);
        escHeld = true;
    }

    void keep()
    {
        std::string to, reason;
        RunFile &run = runs[(size_t)chosen];
        if (keepRun(run.path, &to, &reason)) {
            // The entry must follow the file to its new path, since a later watch or delete goes
            // by it. A failed keep leaves the entry as it was.
            run.path = to;
            run.kept = true;
        } else {
            snprintf(program.messageBuffer, sizeof program.messageBuffer, "The replay was not kept: %s",
                     reason.c_str());
            showError(program.messageBuffer);
        }
    }

    void askDelete()
    {
        if (!platform().messageBox("", "Delete this replay?", true)) {
            return;
        }
        std::string reason;
        // The file goes first; if that fails the run stays in the list, still chosen.
        if (!deleteRun(runs[(size_t)chosen].path, &reason)) {
            snprintf(program.messageBuffer, sizeof program.messageBuffer, "The replay was not deleted: %s",
                     reason.c_str());
            showError(program.messageBuffer);
            return;
        }
        runs.erase(runs.begin() + chosen);
        summaries.erase(summaries.begin() + chosen);
        chosen = -1;
        // Deleting the only run of the last page would leave page past the end: with 9 runs on
        // page index 1, 8 remain, pageCount() is 1 and page becomes 0.
        page = std::min(page, pageCount() - 1);
    }

    void draw() override
    {
        drawImageTopLeft(menuImages.menuBackground, 0, 0);
        drawMenuButtonsLeaving(state.clock, Screen::Replays);
        // 700 at clock 0, 350 at clock 10, and 0 from clock 20 on.
        float shift = state.clock < 20 ? 700 - 35 * state.clock : 0; // in from the right
        drawImage(replayImages.replaysTitle, 400 + shift, 50);
        drawRows(shift);
        for (const Button &button : runButtons) {
            bool answers = buttonAnswers(button.item);
            bool pager = button.item == (short)RunItem::PageUp || button.item == (short)RunItem::PageDown;
            if (pager && !answers) {
                continue;
            }
            // drawButton() takes no offset, so a sliding button is drawn here from its plain
            // picture, as is one that does not answer.
            if (shift != 0 || !answers) {
                SDL_Surface *const *look = answers ? button.pictures.normal : button.pictures.disabled;
                drawImage(loaded(look), (float)button.x + shift, (float)button.y);
            } else {
                drawButton(state, button);
            }
        }
        char pages[24];
        snprintf(pages, sizeof pages, "%d/%d", page + 1, pageCount());
        drawText(pages, 700 + shift, 285, FontSize::Small, TextAlign::Centre);
        drawBackButton(state, true);
    }

    void drawRows(float shift)
    {
        if (runs.empty()) {
            drawText("No replays yet: every game you play is kept here", 400 + shift, 280, FontSize::Small,
                     TextAlign::Centre);
            return;
        }
        for (int j = 0; j < rowsPerPage; j++) {
            int index = page * rowsPerPage + j;
            if (index >= (int)runs.size()) {
                break;
            }
            float x = rowLeft + 8 + shift;
            int top = firstRowY + rowHeight * j;
            // The plate is placed without the shift, so it waits until the rows are at rest.
            if (index == chosen && shift == 0) {
                drawPlate(rowLeft, top, rowRight, top + rowHeight - 4, chosenRowPlate);
            }
            const RunSummary &s = summary(index);
            char line[120];
            int seconds = s.seconds;
            if (s.readable) {
                // Each text is both padded and clipped to its column, so a long map name cannot
                // push the others along; 125 seconds print as 2:05.
                snprintf(line, sizeof line, "%-19.19s %-16.16s %-4.4s %8d %3d:%02d", s.map.c_str(), s.date.c_str(),
                         s.outcome, s.score, seconds / 60, seconds % 60);
            } else {
                // Without a readable summary the row falls back on the path, from its ninth
                // character on.
                snprintf(line, sizeof line, "%-40.40s", runs[(size_t)index].path.c_str() + 8);
            }
            drawText(line, x, (float)top + 4, FontSize::Small, TextAlign::Left);
            std::string marks;
            if (s.hiscore) {
                marks += "hiscore  ";
            }
            if (runs[(size_t)index].kept) {
                marks += "kept  ";
            }
            // The same text that makes chosenPlays() refuse Watch, so the row explains the
            // disabled button.
            if (!s.problem.empty()) {
                marks += "cannot play: " + s.problem;
            }
            drawText(marks.c_str(), x, (float)top + 24, FontSize::Tiny, TextAlign::Left);
        }
    }
};

} // namespace

void watchRunInWindow(const char *path)
{
    GameOptions options;
    options.hooks = playerGameHooks();
    watchReplayFile(path, options);
}

Screen replaysScreen()
{
    // A new screen object each time, so the list is read afresh whenever the screen opens.
    ReplaysScreen screen;
    runScreen(screen);
    return screen.state.next;
}
