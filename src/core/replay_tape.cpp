// The tape of a replay: the frame's input recorded where readInput,
// readFocus and handleEvents take it, or given back there from a replay,
// with the viewer's pause, speed and progress line while one is watched.
#include "replay.h"

#include "core.h"
#include "platform.h"

#include <algorithm>
#include <cstring>

// Packs held keys into bits, records input frame by frame, and plays such a recording back by
// overwriting the global input with it. ReplayRecorder keeps one frame open from sample to sample,
// so focus, quit and choices that come in between join it before it is packed. ReplayPlayer reads
// the viewer's own keys and mouse first, then takes the next recorded frame and puts it in their
// place. A viewer's jump swaps the global platform for a QuietPlatform until jumping(false) puts
// the real one back. Progress is drawn between beforeFlip and afterFlip, which save and restore
// the pixels under it.
const SDLKey tapedKeys[tapedKeyCount] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_p, SDLK_q, SDLK_w,
                                         SDLK_e,      SDLK_r,      SDLK_t, SDLK_y, SDLK_u};

// Bit n stands for tapedKeys[n], so the table's order is part of the recorded data: moving an
// entry changes what earlier recordings mean. Return and q held together give bits 1 and 3, that
// is 2 + 8 = 10. A null key state gives 0, and the 16 bits set the limit for the table's length.
Uint16 tapedKeyBits(const Uint8 *keyState)
{
    Uint16 keys = 0;
    for (int n = 0; n < tapedKeyCount; n++) {
        if (keyState && keyState[tapedKeys[n]]) {
            keys |= (Uint16)(1u << n);
        }
    }
    return keys;
}

// Reads back what tapedKeyBits packed. A key outside the table was not recorded, so it reads as
// not held.
bool tapedKeyHeld(Uint16 keys, SDLKey key)
{
    for (int n = 0; n < tapedKeyCount; n++) {
        if (tapedKeys[n] == key) {
            return (keys >> n) & 1;
        }
    }
    return false;
}

// ------------------------------------------------------------ the tape

namespace
{
// Not owned here: whoever sets the tape must clear or replace it before destroying it. Null means
// no tape is in use.
FrameTape *activeTape = nullptr;
// While this is null, the player falls back to its own two-row line at the bottom of the display.
ViewerDrawing viewerDrawing = nullptr;
const Uint32 keysShownMs = 5000;

// The whole display, kept while the viewer draws over it.
bool copyDisplay(SDL_Surface *display, std::vector<Uint8> &pixels, bool back)
{
    if (SDL_MUSTLOCK(display) && SDL_LockSurface(display) != 0) {
        return false;
    }
    size_t rowBytes = (size_t)display->w * display->format->BytesPerPixel;
    pixels.resize(rowBytes * display->h);
    // Rows go one at a time because pitch may be larger than the visible bytes of a row, while the
    // saved copy is packed tight.
    for (int row = 0; row < display->h; row++) {
        Uint8 *line = (Uint8 *)display->pixels + row * display->pitch;
        if (back) {
            memcpy(line, &pixels[row * rowBytes], rowBytes);
        } else {
            memcpy(&pixels[row * rowBytes], line, rowBytes);
        }
    }
    if (SDL_MUSTLOCK(display)) {
        SDL_UnlockSurface(display);
    }
    return true;
}

// The machine while a watched replay jumps: what the skipped frames would
// start (sounds, music) or show is left out, so no burst of them comes
// out at the landing; stops and volumes go through, as does everything else.
class QuietPlatform : public Platform
{
public:
    // Keeps only a reference, so the real platform must outlive this object.
    explicit QuietPlatform(Platform &real) : real_(real) {}

    Uint32 ticks() override { return real_.ticks(); }
    // Skipped frames must not wait, or a jump would take as long as watching them.
    void delay(Uint32) override {}
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override
    {
        real_.sampleInput(x, y, leftButton, keys);
    }
    Uint8 appState() override { return real_.appState(); }
    int takeQuitRequests() override { return real_.takeQuitRequests(); }
    void forgetPresses() override { real_.forgetPresses(); }
    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        return real_.messageBox(title, text, yesNo);
    }
    std::vector<std::string> listDirectory(const char *path, bool *opened) override
    {
        return real_.listDirectory(path, opened);
    }
    int openAudio(int frequency, Uint16 format, int channels, int chunkSize) override
    {
        return real_.openAudio(frequency, format, channels, chunkSize);
    }
    int querySpec(int *frequency, Uint16 *format, int *channels) override
    {
        return real_.querySpec(frequency, format, channels);
    }
    int allocateChannels(int count) override { return real_.allocateChannels(count); }
    void closeAudio() override { real_.closeAudio(); }
    std::string audioDriverProblem() override { return real_.audioDriverProblem(); }
    // SDL_mixer reports failure as -1, so 0 looks like a successful start to the caller.
    int playChannel(Mix_Chunk *) override { return 0; }
    int playMusic(Mix_Music *, int) override { return 0; }
    // Hands back the requested channel as if the sound had started on it.
    int playChannelLooped(int channel, Mix_Chunk *, int) override { return channel; }
    void haltChannel(int channel) override { real_.haltChannel(channel); }
    bool musicPlaying() override { return real_.musicPlaying(); }
    void haltMusic() override { real_.haltMusic(); }
    void fadeOutMusic(int ms) override { real_.fadeOutMusic(ms); }
    void setMusicVolume(int volume) override { real_.setMusicVolume(volume); }
    void setSoundVolume(int volume) override { real_.setSoundVolume(volume); }
    SDL_Surface *setVideoMode(bool fullScreen) override { return real_.setVideoMode(fullScreen); }
    bool setWindowIcon(const char *bmpPath) override { return real_.setWindowIcon(bmpPath); }
    void setCaption(const char *title) override { real_.setCaption(title); }
    void flip(SDL_Surface *) override {}
    void showRect(SDL_Surface *, Sint32, Sint32, Uint32, Uint32) override {}
    void closeSdl() override { real_.closeSdl(); }
    void closeSdlAtExit() override { real_.closeSdlAtExit(); }
    int refreshRate() override { return real_.refreshRate(); }
    void newestPointer(int *x, int *y) override { real_.newestPointer(x, y); }
    // With flip doing nothing, there is no refresh wait for the frame pacing to count on.
    bool showWaitsForRefresh() override { return false; }

private:
    Platform &real_;
};

} // namespace

void setViewerDrawing(ViewerDrawing drawing)
{
    viewerDrawing = drawing;
}

void setFrameTape(FrameTape *tape)
{
    activeTape = tape;
}

FrameTape *frameTape()
{
    return activeTape;
}

bool replaySeeking()
{
    return activeTape && activeTape->seeking();
}

// Closes the frame before this one and opens a new one. The previous frame can't be packed any
// earlier, because focus, quitDecided and chose may still change it after its sample. The first
// call has nothing to close, so open_ guards the add.
void ReplayRecorder::sampled()
{
    if (open_) {
        packer_.add(current_);
    }
    // The focus and the quit carry on: only the game frame reads them.
    current_.mouseX = input.mouseX;
    current_.mouseY = input.mouseY;
    current_.leftButton = input.leftButtonDown;
    current_.keys = tapedKeyBits(input.keyState);
    current_.choices = 0; // a choice belongs to the frame that made it
    open_ = true;
}

Uint8 ReplayRecorder::focus(Uint8 platformFocus)
{
    current_.focus = platformFocus;
    return platformFocus;
}

void ReplayRecorder::quitDecided(bool quit)
{
    current_.quit = quit;
}

// A slot that reads 0 counts as free. The first choice takes slot 0, the second slot 1, and a
// further one in the same frame is dropped.
void ReplayRecorder::chose(int choice)
{
    // Two in one frame at most: a click and a key that both choose.
    if (choiceAt(current_.choices, 0) == 0) {
        current_.choices = packChoices(choice, 0);
    } else if (choiceAt(current_.choices, 1) == 0) {
        current_.choices = packChoices(choiceAt(current_.choices, 0), choice);
    }
}

void ReplayRecorder::checkpoint(int frame, uint32_t hash)
{
    checkpoints_.push_back({frame, hash});
}

// The last frame has no later sample to close it, so it is added here, before the packer is
// finished and its bytes and count are read.
Replay ReplayRecorder::finish(const ReplayHeader &header, const ReplayResult &result)
{
    if (open_) {
        packer_.add(current_);
        open_ = false;
    }
    packer_.finish();
    Replay r;
    r.header = header;
    r.frames = packer_.bytes();
    r.frameCount = packer_.count();
    r.checkpoints = checkpoints_;
    r.result = result;
    return r;
}

ReplayPlayer::ReplayPlayer(const Replay &replay, bool watching)
    : replay_(replay), frames_(replay.frames, replay.frameCount, replay.version), watching_(watching)
{
}

// A player destroyed in the middle of a jump must give the real platform back, or the global one
// would point into the freed quiet_.
ReplayPlayer::~ReplayPlayer()
{
    jumping(false);
}

// Acts on the press and not on the hold: held_ remembers each watched key from the call before, so
// a key kept down counts once. Entries 1 to 4 of watched line up with speeds[i - 1], so SDLK_4 at
// index 3 picks speeds[2], which is 4. Null keys read as all released.
void ReplayPlayer::viewerKeys(const Uint8 *keys)
{
    static const SDLKey watched[8] = {SDLK_SPACE, SDLK_1, SDLK_2, SDLK_4, SDLK_8, SDLK_ESCAPE, SDLK_LEFT, SDLK_RIGHT};
    static const int speeds[4] = {1, 2, 4, 8};
    for (int i = 0; i < 8; i++) {
        bool down = keys && keys[watched[i]];
        bool pressed = down && !held_[i];
        held_[i] = down;
        if (!pressed) {
            continue;
        }
        if (i == 0) {
            paused_ = !paused_;
        } else if (i == 5) {
            left_ = true;
        } else if (i == 6 || i == 7) {
            askJump(played_ + (i == 6 ? -viewerJumpFrames : viewerJumpFrames));
        } else {
            speed_ = speeds[i - 1];
            // A remainder gathered at the old speed means nothing at the new one.
            paceCarry_ = 0;
        }
    }
}

// A press on the progress line jumps to the point under it.
void ReplayPlayer::viewerPointer(int x, int y, bool button, const SDL_Surface *display)
{
    bool pressed = button && !buttonHeld_;
    buttonHeld_ = button;
    if (!pressed || !display) {
        return;
    }
    // Without a viewer drawing, the bottom thinLinePressRows rows take the press across the full
    // width, which is easier to hit than the two rows drawn.
    int left = 0, width = display->w, top = display->h - thinLinePressRows, bottom = display->h;
    if (viewerDrawing) {
        left = viewerTrack.x;
        width = viewerTrack.w;
        top = viewerTrackTop;
        bottom = viewerTrackBottom;
    }
    // The right edge is included, so that x == left + width reaches the very last frame. The width
    // test also keeps the division below from dividing by zero.
    if (y < top || y >= bottom || x < left || x > left + width || width <= 0) {
        return;
    }
    // With a track 640 wide and 1000 frames, a press 160 from its left end gives 160 * 1000 / 640
    // = 250. The product is taken in long long so a long replay can't overflow it.
    askJump((int)((long long)(x - left) * replay_.result.frames / width));
}

void ReplayPlayer::askJump(int gameFrame)
{
    if (jumpAsked_ >= 0) {
        return; // one at a time: the next key press asks again
    }
    // Jumps past either end are held to 0 and the replay's frame total. A value of 0 or more marks
    // a jump as pending until jumping(false) sets it back to -1.
    jumpAsked_ = std::max(0, std::min(gameFrame, replay_.result.frames));
    jumping(true);
}

void ReplayPlayer::jumping(bool on)
{
    // Repeated calls must do nothing: a second start would store the quiet platform as the real
    // one and wrap it again, and an end without a start would install a null platform.
    if (on == jumping_) {
        return;
    }
    jumping_ = on;
    if (on) {
        unquiet_ = &platform();
        quiet_.reset(new QuietPlatform(*unquiet_));
        setPlatform(quiet_.get());
        return;
    }
    // The real platform goes in before quiet_ is freed, so the global pointer never refers to a
    // destroyed object.
    setPlatform(unquiet_);
    quiet_.reset();
    unquiet_ = nullptr;
    jumpAsked_ = -1;
    // The jump's time is no work of a frame.
    frameClock.frameStartTicks = platform().ticks();
    paceCarry_ = 0;
}

// Takes what is needed to resume the tape from this point; goTo puts the same fields back. The
// viewer's pause and speed are left out, as is outOfSyncFrame_, so a mismatch already found
// survives going back.
TapePlace ReplayPlayer::place() const
{
    TapePlace p;
    p.frames = frames_.place();
    p.current = current_;
    p.nextCheckpoint = nextCheckpoint_;
    p.ranOut = ranOut_;
    p.played = played_;
    return p;
}

void ReplayPlayer::goTo(const TapePlace &p)
{
    frames_.goTo(p.frames);
    current_ = p.current;
    nextCheckpoint_ = p.nextCheckpoint;
    ranOut_ = p.ranOut;
    played_ = p.played;
}

void ReplayPlayer::askQuit(int requests)
{
    // One question per request; the first yes ends the asking.
    for (int n = 0; n < requests && !quit_; n++) {
        if (platform().messageBox("", "Really quit?", true)) {
            quit_ = true;
        }
    }
}

// Holds the game at the top of a frame, the last picture and the progress
// line on the screen, until Space again, Esc or a quit.
void ReplayPlayer::pause()
{
    // Each pass draws, flips and restores the picture, so the next pass saves it without the
    // progress line in it. Input goes into locals, leaving the game's input alone.
    while (paused_ && !left_ && !quit_) {
        if (program.display) {
            beforeFlip(program.display);
            platform().flip(program.display);
            afterFlip(program.display);
        }
        askQuit(platform().takeQuitRequests());
        if (terminationRequested()) {
            quit_ = true;
        }
        platform().delay(25);
        int x = 0, y = 0;
        bool button = false;
        Uint8 *keys = nullptr;
        platform().sampleInput(&x, &y, &button, &keys);
        viewerKeys(keys);
        viewerPointer(x, y, button, program.display);
        if (jumping_) {
            break; // the frame goes on unseen, and the pause holds where the jump lands
        }
    }
    // The pause is no work of the frame.
    frameClock.frameStartTicks = platform().ticks();
}

// The order matters: the viewer's controls are read from the real input first, because the lines
// after them replace that input with the recorded one.
void ReplayPlayer::sampled()
{
    if (watching_ && !started_) {
        started_ = true;
        startTicks_ = platform().ticks();
    }
    if (watching_ && !jumping_) {
        viewerKeys(input.keyState);
        viewerPointer(input.mouseX, input.mouseY, input.leftButtonDown, program.display);
        // The calls just above may have started a jump, and a jump must run on even when paused_
        // is set.
        if (paused_ && !jumping_) {
            pause();
        }
    }
    FrameInput f;
    if (frames_.next(&f)) {
        current_ = f;
    } else {
        ranOut_ = true; // the last frame stands in until the game ends, its choices made once
        current_.choices = 0;
    }
    input.mouseX = current_.mouseX;
    input.mouseY = current_.mouseY;
    input.leftButtonDown = current_.leftButton;
    // Keys that aren't on the tape read as up, whatever the viewer is holding. input.keyState then
    // points into this object, so the player has to outlive its readers.
    memset(keys_, 0, sizeof keys_);
    for (int n = 0; n < tapedKeyCount; n++) {
        keys_[tapedKeys[n]] = (current_.keys >> n) & 1;
    }
    input.keyState = keys_;
}

// The recorded focus replaces the real one, so switching windows while watching doesn't change how
// the replay runs.
Uint8 ReplayPlayer::focus(Uint8)
{
    return current_.focus;
}

// Real quit requests are taken here and confirmed by askQuit, apart from the recorded quit. The
// flag is only ever raised, so a quit requested elsewhere is still returned.
bool ReplayPlayer::events()
{
    askQuit(platform().takeQuitRequests());
    if (terminationRequested()) {
        quit_ = true;
    }
    // The game ends the way a confirmed quit ends it, from any screen in it.
    if (current_.quit || ranOut_ || left_ || quit_) {
        program.quitRequested = true;
    }
    return program.quitRequested;
}

// Divides the frame's time by the speed and carries the remainder, so rounding doesn't add up. At
// speed 4 with a budget of 10 ms, the first frame gets 2 and carries 2; the next has 12 and gets
// 3, making 5 ms for 20. A jump gets no waiting time.
int ReplayPlayer::paceBudget(int budgetMs)
{
    if (jumping_) {
        return 0;
    }
    if (!watching_ || speed_ == 1) {
        return budgetMs;
    }
    paceCarry_ += budgetMs;
    int ms = paceCarry_ / speed_;
    paceCarry_ -= ms * speed_;
    return ms;
}

// Compares the game's hash with the recorded one for the same frame. It walks forward only, so the
// checkpoints must be in rising frame order; those for frames passed without a call are skipped,
// and a frame without a checkpoint is ignored. Only the first mismatch is kept, with a negative
// outOfSyncFrame_ meaning none so far.
void ReplayPlayer::checkpoint(int frame, uint32_t hash)
{
    while (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame < frame) {
        nextCheckpoint_++;
    }
    if (nextCheckpoint_ >= replay_.checkpoints.size() || replay_.checkpoints[nextCheckpoint_].frame != frame) {
        return;
    }
    if (replay_.checkpoints[nextCheckpoint_].hash != hash && outOfSyncFrame_ < 0) {
        outOfSyncFrame_ = frame;
    }
    nextCheckpoint_++;
}

// The bottom two rows of the display, kept while the line is drawn over them.
void ReplayPlayer::beforeFlip(SDL_Surface *display)
{
    if (!watching_ || jumping_ || !display || display->h < 2) {
        return;
    }
    if (viewerDrawing) {
        // On failure viewerDrawn_ stays false, so nothing is drawn and afterFlip won't put back
        // old pixels.
        if (!copyDisplay(display, underViewer_, false)) {
            return;
        }
        viewerDrawn_ = true;
        ViewerShown shown;
        shown.speed = speed_;
        shown.paused = paused_;
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps past
        // zero.
        shown.keysShown = (Uint32)(platform().ticks() - startTicks_) < keysShownMs;
        shown.totalFrames = replay_.result.frames;
        shown.playedFrames = played_;
        viewerDrawing(display, shown);
        return;
    }
    int rowBytes = display->w * display->format->BytesPerPixel;
    underLine_.resize((size_t)rowBytes * 2);
    if (SDL_MUSTLOCK(display) && SDL_LockSurface(display) != 0) {
        return;
    }
    for (int row = 0; row < 2; row++) {
        memcpy(&underLine_[(size_t)row * rowBytes], (Uint8 *)display->pixels + (display->h - 2 + row) * display->pitch,
               (size_t)rowBytes);
    }
    // Unlocked before drawProgress, since SDL fills shouldn't run on a surface the caller holds
    // locked.
    if (SDL_MUSTLOCK(display)) {
        SDL_UnlockSurface(display);
    }
    lineDrawn_ = true;
    drawProgress(display);
}

void ReplayPlayer::drawProgress(SDL_Surface *display)
{
    // Counts tape frames taken, not played_. After 300 of 1200 on a display 640 wide the bar is
    // 160 wide. An empty replay shows as complete instead of dividing by zero.
    double done = replay_.frameCount ? (double)frames_.taken() / replay_.frameCount : 1.0;
    SDL_Rect track = {0, (Sint16)(display->h - 2), (Uint16)display->w, 2};
    SDL_FillRect(display, &track, SDL_MapRGB(display->format, 48, 48, 48));
    SDL_Rect bar = track;
    bar.w = (Uint16)(display->w * std::min(done, 1.0));
    Uint32 colour = paused_ ? SDL_MapRGB(display->format, 255, 200, 0) : SDL_MapRGB(display->format, 255, 255, 255);
    SDL_FillRect(display, &bar, colour);
}

// Must follow beforeFlip on the same display at the same size. The flags say which kind of save
// was made, if any, and are cleared first so a save is put back once at most.
void ReplayPlayer::afterFlip(SDL_Surface *display)
{
    if (viewerDrawn_) {
        viewerDrawn_ = false;
        copyDisplay(display, underViewer_, true);
        return;
    }
    if (!lineDrawn_) {
        return;
    }
    lineDrawn_ = false;
    int rowBytes = display->w * display->format->BytesPerPixel;
    if (SDL_MUSTLOCK(display) && SDL_LockSurface(display) != 0) {
        return;
    }
    for (int row = 0; row < 2; row++) {
        memcpy((Uint8 *)display->pixels + (display->h - 2 + row) * display->pitch, &underLine_[(size_t)row * rowBytes],
               (size_t)rowBytes);
    }
    if (SDL_MUSTLOCK(display)) {
        SDL_UnlockSurface(display);
    }
}
