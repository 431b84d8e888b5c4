// Sprite drawing primitives.
#include "draw.h"

#include "settings.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {
SDL_Surface *scopedTarget = nullptr;
bool scoped = false;
} // namespace

SDL_Surface *drawTarget()
{
    return scoped ? scopedTarget : program.display;
}

DrawingInto::DrawingInto(SDL_Surface *target) : savedTarget(scopedTarget), savedScoped(scoped)
{
    scopedTarget = target;
    scoped = true;
}

DrawingInto::~DrawingInto()
{
    scopedTarget = savedTarget;
    scoped = savedScoped;
}

int roundHalfAway(double value)
{
    if (!(value == value)) {
        return 0;
    }
    double r = value < 0 ? -floor(-value + 0.5) : floor(value + 0.5);
    if (r > INT_MAX) {
        return INT_MAX;
    }
    if (r < INT_MIN) {
        return INT_MIN;
    }
    return (int)r;
}

Sint16 toCoordinate(double value)
{
    int p = roundHalfAway(value);
    return (Sint16)(p > SHRT_MAX ? SHRT_MAX : p < SHRT_MIN ? SHRT_MIN : p);
}

static void blitAt(SDL_Surface *image, SDL_Rect *source, SDL_Surface *target, double x, double y)
{
    if (!image || !target || !(x == x) || !(y == y)) {
        return;
    }
    blitSurface(image, source, target, toCoordinate(x), toCoordinate(y));
}

void drawImage(SDL_Surface *image, float x, float y)
{
    if (image) {
        blitAt(image, nullptr, drawTarget(), x - (float)(image->w / 2), y - (float)(image->h / 2));
    }
}

void drawImageTopLeft(SDL_Surface *image, float x, float y) { blitAt(image, nullptr, drawTarget(), x, y); }

void paintImageOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y)
{
    if (image) {
        blitAt(image, nullptr, playfield, x - 150.0f - (float)(image->w / 2),
                y - (float)(image->h / 2));
    }
}

static void blitAnimationFrame(SDL_Surface *image, SDL_Surface *target, float x, float y, short width, short height,
                     short frameIndex)
{
    long frameTop = (long)frameIndex * height;
    if (!image || width <= 0 || height <= 0 || frameTop > SHRT_MAX || frameTop < SHRT_MIN) {
        return; // a frame that far down is past the end of any strip
    }
    SDL_Rect source;
    source.x = 0;
    source.y = (Sint16)frameTop;
    source.w = (Uint16)width;
    source.h = (Uint16)height;
    blitAt(image, &source, target, x - (float)(width / 2), y - (float)(height / 2));
}

void drawAnimationFrame(SDL_Surface *image, float x, float y, short width, short height, short frameIndex)
{
    blitAnimationFrame(image, drawTarget(), x, y, width, height, frameIndex);
}

void paintAnimationFrameOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y, short width, short height,
                                short frameIndex)
{
    blitAnimationFrame(image, playfield, x - 150.0f, y, width, height, frameIndex);
}

void drawSightLine(float x1, float y1, float x2, float y2)
{
    SDL_Surface *target = drawTarget();
    if (!target || target->format->BytesPerPixel != 4) {
        return;
    }
    Uint32 sightLinePixel = SDL_MapRGB(target->format, (Uint8)settings.sightLineColour[0],
                                       (Uint8)settings.sightLineColour[1], (Uint8)settings.sightLineColour[2]);
    double length = ceil((double)distanceBetween(x1, y1, x2, y2));
    if (!(length >= 1) || !std::isfinite(length)) {
        return;
    }
    float angle = angleBetween(x1, y1, x2, y2);
    float c = cosf(angle), s = sinf(angle);

    // Only the steps that can land on the 800 x 600 area are walked, so a
    // far-off end point costs no more than a short line.
    int width = target->w < 800 ? target->w : 800, height = target->h < 600 ? target->h : 600;
    double firstStep = 1, lastStep = length;
    const double edges[2][3] = {{x1, c, (double)width}, {y1, -s, (double)height}};
    for (const auto &r : edges) {
        double start = r[0], direction = r[1], limit = r[2];
        if (fabs(direction) < 1e-9) {
            if (start < -1 || start > limit) {
                return;
            }
            continue;
        }
        double t1 = (-1 - start) / direction, t2 = (limit - start) / direction;
        if (t1 > t2) {
            double t = t1;
            t1 = t2;
            t2 = t;
        }
        firstStep = fmax(firstStep, floor(t1) - 1);
        lastStep = fmin(lastStep, ceil(t2) + 1);
    }
    if (firstStep > lastStep) {
        return;
    }

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) < 0) {
        return;
    }
    Uint8 *pixels = (Uint8 *)target->pixels;
    for (long i = (long)lastStep; i >= (long)firstStep; i--) {
        int px = roundHalfAway(x1 + (float)i * c);
        int py = roundHalfAway(y1 - (float)i * s);
        if (px >= 0 && px < width && py >= 0 && py < height) {
            *(Uint32 *)(pixels + py * target->pitch + px * 4) = sightLinePixel;
        }
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
}
