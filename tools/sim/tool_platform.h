// The platform the authors' tools build on: each tool says what its clock,
// input, boxes and sounds do; the mixer's set-up, the window and SDL's
// shut-down stay SDL's own, on whichever drivers the tool started it with.
#pragma once

#include "platform.h"

#include <string>
#include <vector>

class ToolPlatform : public Platform
{
public:
    std::vector<std::string> listDirectory(const char *path, bool *opened) override
    {
        return realPlatform().listDirectory(path, opened);
    }
    int openAudio(int frequency, Uint16 format, int channels, int chunkSize) override
    {
        return realPlatform().openAudio(frequency, format, channels, chunkSize);
    }
    int querySpec(int *frequency, Uint16 *format, int *channels) override
    {
        return realPlatform().querySpec(frequency, format, channels);
    }
    int allocateChannels(int count) override { return realPlatform().allocateChannels(count); }
    void closeAudio() override { realPlatform().closeAudio(); }
    std::string audioDriverProblem() override { return realPlatform().audioDriverProblem(); }
    int playChannelLooped(int channel, Mix_Chunk *chunk, int loops) override
    {
        return realPlatform().playChannelLooped(channel, chunk, loops);
    }
    void haltChannel(int channel) override { realPlatform().haltChannel(channel); }
    bool musicPlaying() override { return realPlatform().musicPlaying(); }
    void fadeOutMusic(int ms) override { realPlatform().fadeOutMusic(ms); }
    SDL_Surface *setVideoMode(bool fullScreen) override { return realPlatform().setVideoMode(fullScreen); }
    bool setWindowIcon(const char *bmpPath) override { return realPlatform().setWindowIcon(bmpPath); }
    void setCaption(const char *title) override { realPlatform().setCaption(title); }
    void flip(SDL_Surface *display) override { realPlatform().flip(display); }
    void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) override
    {
        realPlatform().showRect(display, x, y, w, h);
    }
    void closeSdl() override { realPlatform().closeSdl(); }
    void closeSdlAtExit() override { realPlatform().closeSdlAtExit(); }
    // The tools show the classic 40 pictures a second unless one says otherwise.
    int refreshRate() override { return 40; }
    void newestPointer(int *x, int *y) override
    {
        *x = 0;
        *y = 0;
    }
    bool showWaitsForRefresh() override { return false; }
};
