// The run just played, offered on the screens after a game: watched with
// the game's state put back afterwards, or kept.
#include "screens.h"

#include "assets.h"
#include "core.h"
#include "draw.h"
#include "game.h"
#include "game_files.h"
#include "platform.h"
#include "records.h"

#include <memory>

namespace
{

// Offers two buttons for the last run, one to watch it and one to keep it. A click only stores the
// item; afterFrame carries it out once the frame has been shown, and answers decides for it, and
// for drawing, what is available. Watching lets the watcher run over the live match and three
// shared surfaces, which are then restored from copies.
RunWatcher runWatcher = nullptr;

// The low bounds are exclusive and the high ones inclusive, so this takes 199 by 39 pixels; with
// places 46 apart the two areas cannot overlap.
const PointerArea offerArea = {-100, -20, 99, 19};

// A surface's pixels, put back when the watched run is over.
class KeptSurface
{
public:
    explicit KeptSurface(SDL_Surface *s) : surface(s), copy(s ? SDL_ConvertSurface(s, s->format, s->flags) : nullptr) {}
    ~KeptSurface()
    {
        if (copy) {
            SDL_BlitSurface(copy, nullptr, surface, nullptr);
            SDL_FreeSurface(copy);
        }
    }
    KeptSurface(const KeptSurface &) = delete;
    // Copying is barred because two owners would free the same copy twice.
    KeptSurface &operator=(const KeptSurface &) = delete;

private:
    SDL_Surface *surface, *copy;
};

} // namespace

void setRunWatcher(RunWatcher watcher)
{
    runWatcher = watcher;
}

RunOffer::RunOffer(int x, int y)
    : buttons_{{Watch, x, y, offerArea, pictureSet(replayImages.runWatchButton)},
               {Keep,
                x,
                y + 46,
                offerArea,
                {&replayImages.runKeepButton[0], &replayImages.runKeepButton[1], &replayImages.runKeepButton[2],
                 nullptr, &replayImages.runKeepButton[3]}}},
      path_(lastRunPath())
{
}

bool RunOffer::answers(short item) const
{
    if (item == Watch) {
        // Keeping the run does not end this: only Keep looks at kept_.
        return runWatcher && !path_.empty();
    }
    return item == Keep && !path_.empty() && !kept_;
}

bool RunOffer::afterFrame()
{
    short item = asked_;
    // Cleared before acting, so one click is carried out once and not again on the next frame.
    asked_ = 0;
    if (item == Keep && answers(Keep)) {
        std::string to, reason;
        if (keepRun(path_, &to, &reason)) {
            // From here on Watch plays the path that keepRun gave back.
            path_ = to;
            kept_ = true;
        } else {
            snprintf(program.messageBuffer, sizeof program.messageBuffer, "The replay was not kept: %s",
                     reason.c_str());
            showError(program.messageBuffer);
        }
        return false;
    }
    if (item != Watch || !answers(Watch)) {
        return false;
    }
    // The screen goes on with the game it was about, whatever the run did.
    std::unique_ptr<Match> game(new Match(currentMatch()));
    {
        // The inner block ends right after the watcher, so the pixels are back before the match is
        // restored.
        KeptSurface still(program.screenshot), masterpiece(program.playfieldScreenshot),
            backdrop(program.escMenuScreenshot);
        runWatcher(readPath(path_.c_str()).c_str());
    }
    currentMatch() = *game;
    platform().haltMusic();
    // A button still held from the watched run must not click here when it is let go.
    startOwnPresses();
    return true;
}

void RunOffer::draw(const ScreenState &state, float dx, float dy) const
{
    if (path_.empty()) {
        return;
    }
    for (const Button &button : buttons_) {
        if (button.item == Watch && !runWatcher) {
            continue;
        }
        if (!answers(button.item)) {
            drawImage(loaded(button.item == Keep && kept_ ? button.pictures.disabled : button.pictures.normal),
                      (float)button.x + dx, (float)button.y + dy);
        } else if (dx != 0 || dy != 0) {
            // The pointer areas stay at the rest place while the picture slides, so a hover look
            // would not match what is drawn.
            drawImage(loaded(button.pictures.normal), (float)button.x + dx, (float)button.y + dy);
        } else {
            drawButton(state, button);
        }
    }
}
