// Test support: a platform that never sleeps, input scripted frame by frame,
// message boxes answered from a script, every sound recorded; a sandbox copy
// of the game folder; headless SDL.
#pragma once

#include "platform.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct InputFrame {
    int x = 400, y = 300;
    bool left = false;
    std::vector<SDLKey> keys; // keys held in this frame
    // Pressed and let go again since the previous sample (a tap that fell
    // between two samples); spent by the sample that reads it.
    bool tapLeft = false;
    std::vector<SDLKey> tapKeys;
    bool focus = true;    // the window has the keyboard
    int quitRequests = 0; // window close requests queued in this frame
};

class FakePlatform : public Platform
{
public:
    struct Box {
        std::string title, text;
        bool yesNo;
        bool answer;
    };

    // Called at every input sample (once per frame of any screen) with the
    // frame number, from 0; it may change the input of this frame.
    std::function<void(int frame, InputFrame &in)> script;
    InputFrame input;         // persists between frames unless the script changes it
    int frameNo = -1;         // frames sampled so far, minus one
    Uint32 now = 0;           // the clock, ms
    Uint32 workPerFrame = 0;  // ms that every input sample "costs", to model slow frames
    std::deque<bool> answers; // answers of the next Yes/No boxes
    bool defaultAnswer = false;
    std::vector<Box> boxes;
    std::vector<Mix_Chunk *> sounds;
    std::vector<Mix_Music *> musics;
    Mix_Music *playing = nullptr; // the music started last, until halted
    int musicHalts = 0;           // also passed on to the mixer
    std::vector<Uint32> delays;
    // Looped starts and halts on fixed channels, in order: chunk null for a halt.
    struct ChannelEvent {
        int frame; // frameNo when it happened
        int channel;
        Mix_Chunk *chunk;
    };
    std::vector<ChannelEvent> channelEvents;
    int channelResult = 0; // what playChannelLooped answers (-1: the mixer failed)
    // Music fades (ms each), the volumes set last (-1: never), the video
    // modes asked for (true: full screen), what was done to the window in
    // order ("icon FILE", "video mode", "caption TITLE"), and the pictures
    // shown: whole flips and the rectangles shown alone. All of them are
    // also passed on to SDL's dummy drivers, so the display, the window and
    // the mixer's volumes are real.
    std::vector<int> musicFades;
    int musicVolume = -1, soundVolume = -1;
    std::vector<bool> videoModes;
    std::vector<std::string> windowSteps;
    int flips = 0;
    std::vector<SDL_Rect> rectsShown;
    // Called with the display at every flip and shown rectangle, as it is shown.
    std::function<void(SDL_Surface *display)> shown;
    // SDL's shut-down asked for now (recorded only: the test program keeps
    // SDL to its end) and at the process's exit (passed on).
    int sdlCloses = 0, sdlClosesAtExit = 0;
    Uint8 keystate[SDLK_LAST] = {};
    PressLatch presses; // the taps, as the real platform latches them
    // Taps of the input are in the queue until a sample or an event poll
    // takes them, as the real platform's are.
    void latchTaps();

    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override;
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override;
    Uint8 appState() override;
    int takeQuitRequests() override;
    void forgetPresses() override;
    bool messageBox(const char *title, const char *text, bool yesNo) override;
    std::vector<std::string> listDirectory(const char *path, bool *opened) override;
    // The mixer itself is SDL's dummy one.
    int openAudio(int frequency, Uint16 format, int channels, int chunkSize) override;
    int querySpec(int *frequency, Uint16 *format, int *channels) override;
    int allocateChannels(int count) override;
    void closeAudio() override;
    std::string audioDriverProblem() override;
    int playChannel(Mix_Chunk *chunk) override;
    int playMusic(Mix_Music *music, int loops) override;
    int playChannelLooped(int channel, Mix_Chunk *chunk, int loops) override;
    void haltChannel(int channel) override;
    bool musicPlaying() override { return playing != nullptr; }
    void haltMusic() override;
    void fadeOutMusic(int ms) override;
    void setMusicVolume(int volume) override;
    void setSoundVolume(int volume) override;
    SDL_Surface *setVideoMode(bool fullScreen) override;
    bool setWindowIcon(const char *bmpPath) override;
    void setCaption(const char *title) override;
    void flip(SDL_Surface *display) override;
    void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) override;
    void closeSdl() override;
    void closeSdlAtExit() override;
    // A 40 Hz display unless a test says otherwise, so the classic pictures.
    int refreshHz = 40;
    int refreshRate() override { return refreshHz; }
    // The pointer between samples: the input's, unless the test moves it.
    std::function<void(Uint32 now, int *x, int *y)> pointerBetween;
    void newestPointer(int *x, int *y) override;
    // Flips that wait for the refresh (vertical sync): none unless a test says so.
    bool flipsWait = false;
    bool showWaitsForRefresh() override { return flipsWait; }

    int countSound(Mix_Chunk *chunk) const;
    std::vector<std::string> boxTexts() const;
};

// Installs a FakePlatform for the lifetime of the object.
class FakePlatformScope
{
public:
    FakePlatformScope();
    ~FakePlatformScope();
    FakePlatform fake;
};

// A fresh folder laid out like the game folder: images/ and sounds/ as
// folders of links to the built assets (so files written there stay in the
// sandbox), maps/ with links to the shipped maps. The working folder is
// changed to it and restored afterwards.
class GameSandbox
{
public:
    explicit GameSandbox(bool withAssets = true);
    ~GameSandbox();
    const std::string &path() const { return dir_; }
    void writeFile(const std::string &relative, const std::string &contents);
    std::string readFile(const std::string &relative) const;
    bool exists(const std::string &relative) const;
    void remove(const std::string &relative);

private:
    std::string dir_, oldCwd_;
};

// SDL with the dummy drivers, the 800 x 600 x 32 screen, the mixer and the
// work surfaces, as start-up makes them (idempotent within a process).
void startHeadlessSdl();

// startHeadlessSdl, then the whole asset catalogue once per process, loaded
// from the given sandbox with a fake platform (fasterLoading on).
void loadCatalogueOnce();

// Path of the built game folder.
std::string gameDir();

// Descriptors open in the process: a file reader that leaves one behind
// shows here.
size_t openDescriptors();

// Everything written to a stream (a tmpfile a tool wrote its output to),
// read from its start; the stream is closed.
std::string readBack(FILE *f);
