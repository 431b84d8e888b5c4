// The real platform: every service of the seam over SDL 1.2, SDL_mixer and
// the operating system. Nothing outside src/platform needs this header; the
// game reaches it through platform() and realPlatform(). Final, so that a
// test's platform cannot inherit the real services without saying so.
#pragma once

#include "platform.h"

class SdlPlatform final : public Platform
{
public:
    Uint32 ticks() override;
    void delay(Uint32 ms) override;
    // The state as of the last pump of the queue (the end of the previous
    // frame), with the presses that queue held.
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys) override;
    Uint8 appState() override;
    int takeQuitRequests() override;
    void forgetPresses() override;
    bool messageBox(const char *title, const char *text, bool yesNo) override;
    std::vector<std::string> listDirectory(const char *path, bool *opened) override;

    int openAudio(int frequency, Uint16 format, int channels, int chunkSize) override;
    int querySpec(int *frequency, Uint16 *format, int *channels) override;
    int allocateChannels(int count) override;
    void closeAudio() override;
    std::string audioDriverProblem() override;
    int playChannel(Mix_Chunk *chunk) override;
    int playMusic(Mix_Music *music, int loops) override;
    int playChannelLooped(int channel, Mix_Chunk *chunk, int loops) override;
    void haltChannel(int channel) override;
    bool musicPlaying() override;
    void haltMusic() override;
    void fadeOutMusic(int ms) override;
    void setMusicVolume(int volume) override;
    void setSoundVolume(int volume) override;

    SDL_Surface *setVideoMode(bool fullScreen) override; // in video_mode.cpp
    bool setWindowIcon(const char *bmpPath) override;
    void setCaption(const char *title) override;
    void flip(SDL_Surface *display) override;
    void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) override;
    void closeSdl() override;
    void closeSdlAtExit() override;
    // Read with every video mode (refresh_rate.cpp).
    int refreshRate() override;
    bool showWaitsForRefresh() override;
    // Pumps the queue; the next sample still gives the state as of the
    // previous frame's end, as it would have without this pump.
    void newestPointer(int *x, int *y) override;

private:
    Uint8 sampledKeys[SDLK_LAST] = {};
    int rate = unknownRefreshRate;
    bool flipsWait = false;
    void readRefresh(SDL_Surface *display);
};
