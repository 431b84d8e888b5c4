// What the viewer draws over a watched game: that it is a replay and at
// what speed, its keys for the first seconds, and along the bottom the
// time played of the whole, the score and how far it has come.
#include "game.h"

#include "draw.h"

#include <algorithm>
#include <cstdio>

namespace
{

void clock(char *out, size_t size, int frames)
{
    int seconds = std::max(0, frames) / 40;
    snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
}

} // namespace

void drawReplayViewer(SDL_Surface *display, const ViewerShown &shown)
{
    DrawingInto into(display);
    const Game &game = currentMatch().game;
    char text[96];
    if (shown.paused) {
        snprintf(text, sizeof text, "REPLAY  paused");
    } else {
        snprintf(text, sizeof text, "REPLAY  x%d", shown.speed);
    }
    drawPlate(330, 6, 470, 30, hintPlate);
    drawText(text, 400, 10, FontSize::Small, TextAlign::Centre);
    if (shown.keysShown) {
        static const char *const keys[] = {"Space  pause", "1 2 4 8  speed", "Left Right  10 s back, ahead",
                                           "Click the line  jump there", "Esc  leave"};
        drawPlate(215, 226, 585, 354, hintPlate);
        for (int n = 0; n < 5; n++) {
            drawText(keys[n], 240, 234 + 24 * n, FontSize::Small, TextAlign::Left);
        }
    }
    // The game frames played, not the map's clock: the tutorial's stands
    // still while it explains, and a jump lands on played frames.
    char played[16], whole[16];
    clock(played, sizeof played, shown.playedFrames);
    clock(whole, sizeof whole, shown.totalFrames);
    snprintf(text, sizeof text, "%s / %s   score %d", played, whole, game.score);
    drawPlate(150, viewerTrackTop, 650, viewerTrackBottom, hintPlate);
    drawText(text, 160, 583, FontSize::Tiny, TextAlign::Left);
    double done = shown.totalFrames > 0 ? std::min(1.0, (double)shown.playedFrames / shown.totalFrames) : 1.0;
    SDL_Rect track = viewerTrack;
    SDL_FillRect(display, &track, SDL_MapRGB(display->format, 48, 48, 64));
    SDL_Rect bar = track;
    bar.w = (Uint16)(track.w * done);
    SDL_FillRect(display, &bar,
                 shown.paused ? SDL_MapRGB(display->format, 255, 200, 0) : SDL_MapRGB(display->format, 255, 255, 255));
}
