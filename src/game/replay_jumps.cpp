// A replay's game played frame by frame with jumps: the game kept as it
// stood now and then on the way, and a jump that goes back to the nearest
// one kept and plays on from there without pictures, sounds or waits.
#include "game.h"

#include "assets.h"
#include "core.h"

#include <cstring>

// Everything a game frame reads that outlives it: the match, the kill marks
// painted into the playfield, the tape, and the two values of the program
// the frames carry over.
struct PlayedReplay::Kept {
    int frames = 0;
    Match match;
    std::vector<Uint8> playfield; // rows without their pitch's padding
    TapePlace tape;
    bool previousLeftButton = false;
    short frameBudgetMs = 25;
};

namespace
{

// The playfield picture's rows, out of it and back into it.
class LockedPlayfield
{
public:
    LockedPlayfield() : s_(gameImages.playfieldImage)
    {
        locked_ = s_ && (!SDL_MUSTLOCK(s_) || SDL_LockSurface(s_) == 0);
        rowBytes_ = locked_ ? (size_t)s_->w * s_->format->BytesPerPixel : 0;
    }
    ~LockedPlayfield()
    {
        if (locked_ && SDL_MUSTLOCK(s_)) {
            SDL_UnlockSurface(s_);
        }
    }
    LockedPlayfield(const LockedPlayfield &) = delete;
    LockedPlayfield &operator=(const LockedPlayfield &) = delete;

    void keep(std::vector<Uint8> &pixels) const
    {
        pixels.resize(rowBytes_ * (locked_ ? s_->h : 0));
        for (int row = 0; locked_ && row < s_->h; row++) {
            memcpy(&pixels[row * rowBytes_], (Uint8 *)s_->pixels + row * s_->pitch, rowBytes_);
        }
    }
    void putBack(const std::vector<Uint8> &pixels) const
    {
        if (!locked_ || pixels.size() != rowBytes_ * s_->h) {
            return; // another picture than the one kept: a new game's
        }
        for (int row = 0; row < s_->h; row++) {
            memcpy((Uint8 *)s_->pixels + row * s_->pitch, &pixels[row * rowBytes_], rowBytes_);
        }
    }

private:
    SDL_Surface *s_;
    bool locked_ = false;
    size_t rowBytes_ = 0;
};

} // namespace

PlayedReplay::PlayedReplay(Match &m, ReplayPlayer &player, const GameOptions &options, bool keepGames)
    : m_(m), player_(player), replay_(*options.playback->replay), options_(options), unseen_(options),
      keeping_(keepGames)
{
    unseen_.drawn = false;
}

PlayedReplay::~PlayedReplay() = default;

int PlayedReplay::keptCount() const
{
    return (int)(kept_.size() + recent_.size());
}

bool PlayedReplay::start()
{
    const ReplayHeader &h = replay_.header;
    frameClock.frameBudgetMs = h.frameBudgetMs;
    input.previousLeftButtonDown = h.previousLeftButton;
    m_.game.levelText = h.levelText;
    m_.game.levelTextCounter = h.levelTextCounter;
    if (!replay_.header.mapText.empty()) {
        readMapFromText(&replay_.header.mapText);
    }
    bool started = startGameSeeded(m_, replay_.header.seed);
    readMapFromText(nullptr);
    frames_ = 0;
    player_.played(0);
    kept_.clear();
    recent_.clear();
    spacing_ = keptGameSpacing;
    if (started) {
        keepIfDue();
    }
    return started;
}

void PlayedReplay::frame()
{
    runGameFrame(m_, player_.seeking() ? unseen_ : options_);
    if (++frames_ % checkpointFrames == 0) {
        player_.checkpoint(frames_, matchChecksum(m_));
    }
    player_.played(frames_);
    keepIfDue();
}

void PlayedReplay::take(Kept &k) const
{
    k.frames = frames_;
    k.match = m_;
    LockedPlayfield().keep(k.playfield);
    k.tape = player_.place();
    k.previousLeftButton = input.previousLeftButtonDown;
    k.frameBudgetMs = frameClock.frameBudgetMs;
}

void PlayedReplay::keepIfDue()
{
    if (!keeping_ || m_.game.leaveGame || frames_ % keptGameSpacing != 0) {
        return;
    }
    // The last few every 10 seconds, wherever the game got to from: a jump
    // back from here plays no more than 10 seconds of frames.
    bool recentHas = false;
    for (const Kept &k : recent_) {
        recentHas = recentHas || k.frames == frames_;
    }
    if (!recentHas) {
        if ((int)recent_.size() >= recentKeptGames) {
            recent_.erase(recent_.begin());
        }
        recent_.emplace_back();
        take(recent_.back());
    }
    if (frames_ % spacing_ != 0 || (!kept_.empty() && frames_ <= kept_.back().frames)) {
        return;
    }
    kept_.emplace_back();
    take(kept_.back());
    if ((int)kept_.size() > maxKeptGames) {
        // Every other one goes: the memory stays bounded however long the run.
        spacing_ *= 2;
        std::vector<Kept> thinned;
        thinned.reserve(maxKeptGames);
        for (Kept &old : kept_) {
            if (old.frames % spacing_ == 0) {
                thinned.push_back(std::move(old));
            }
        }
        kept_.swap(thinned);
    }
}

void PlayedReplay::restore(const Kept &k)
{
    frames_ = k.frames;
    m_ = k.match;
    LockedPlayfield().putBack(k.playfield);
    player_.goTo(k.tape);
    input.previousLeftButtonDown = k.previousLeftButton;
    frameClock.frameBudgetMs = k.frameBudgetMs;
}

void PlayedReplay::playUnseen(int gameFrame)
{
    while (frames_ < gameFrame && !m_.game.leaveGame) {
        frame();
    }
}

void PlayedReplay::jumpTo(int gameFrame)
{
    int target = gameFrame < 0 ? 0 : gameFrame > replay_.result.frames ? replay_.result.frames : gameFrame;
    player_.jumping(true);
    const Kept *from = nullptr;
    for (const std::vector<Kept> *list : {&kept_, &recent_}) {
        for (const Kept &k : *list) {
            if (k.frames <= target && (!from || k.frames > from->frames)) {
                from = &k;
            }
        }
    }
    if (from && (target < frames_ || from->frames > frames_)) {
        restore(*from);
    }
    playUnseen(target);
    player_.jumping(false);
    showLanding();
}

// The picture of the game where it landed, before its next frame: a paused
// viewer shows it at once.
void PlayedReplay::showLanding()
{
    if (!options_.drawn || !program.display || m_.game.leaveGame) {
        return;
    }
    GameView view = playerView(input.mouseX, input.mouseY);
    drawGame(m_, view, program.display);
    if (m_.game.isTutorial && options_.hooks.tutorialHints) {
        DrawingInto into(program.display);
        options_.hooks.tutorialHints(m_);
    }
    drawGameFades(m_, view, program.display);
    flipDisplay();
}
