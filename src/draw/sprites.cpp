// Sprite drawing primitives.
#include "draw.h"

#include "settings.h"

#include <SDL_gfxPrimitives.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// Draws sprites, animation frames, plates and a sight line onto the current target or a given
// playfield, and keeps the display's pixels under the pointer so that it can be moved or taken
// out. Sprites pass through blitAt, which rounds the position, blits unless the open record only
// records, and tells noteDrawing; that fills the record and repeats the drawing over the kept
// pixels. drawPointer starts the keeping, and movePointer and takePointerOut rely on it.
// DrawingInto and DrawingRecord scopes nest through the shared state here, so they must end in the
// reverse order of opening.
SDL_Surface *scopedTarget = nullptr;
// Kept apart from scopedTarget because null is a valid scoped target: it swallows the drawing
// instead of falling back to the display.
bool scoped = false;
DrawingRecord *openRecord = nullptr;

// The display's pixels under the pointer of the frame it holds, as the
// frame would look without it.
struct UnderPointer {
    SDL_Surface *pixels = nullptr; // display format; as large as the largest pointer yet
    SDL_Rect area = {0, 0, 0, 0};  // where on the display
    unsigned frame = 0;            // program.displayFlips while that frame was drawn
    bool kept = false;
    // The pointer itself: its picture, where the frame drew it and where it
    // stands now, and whether the frame drew anything over it.
    SDL_Surface *image = nullptr;
    // frameLeft and frameTop stay as drawPointer set them, while left and top follow movePointer.
    double frameLeft = 0, frameTop = 0, left = 0, top = 0;
    bool covered = false;
} underPointer;
} // namespace

SDL_Surface *drawTarget()
{
    return scoped ? scopedTarget : program.display;
}

// The initialisers save the outer scope's state before the body overwrites it.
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
    // Plain floor(value + 0.5) would take -2.5 to -2; mirroring the negative side gives -3.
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
    // Rounded once, so that the blit and the note agree on the pixel.
    Sint16 px = toCoordinate(x), py = toCoordinate(y);
    if (!onlyRecording()) {
        blitSurface(image, source, target, px, py);
    }
    noteDrawing(image, source, target, px, py);
}

bool onlyRecording()
{
    // Only the innermost record counts: a drawing record opened inside one that only records draws
    // again.
    return openRecord && openRecord->onlyRecord;
}

DrawingRecord::DrawingRecord(bool recordOnly) : onlyRecord(recordOnly), outer(openRecord)
{
    openRecord = this;
}

DrawingRecord::~DrawingRecord()
{
    openRecord = outer;
}

void noteDrawing(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, int x, int y)
{
    if (openRecord && image) {
        DrawnPicture drawn = {image, x, y, target};
        if (source) {
            drawn.part = *source;
        }
        openRecord->pictures.push_back(drawn);
        // Nothing reached the display, so the kept pixels must not change either.
        if (openRecord->onlyRecord) {
            return;
        }
    }
    UnderPointer &u = underPointer;
    if (!u.kept || target != program.display || !image) {
        return;
    }
    if (program.displayFlips != u.frame) {
        u.kept = false; // a later frame is being drawn
        return;
    }
    int w = source ? source->w : image->w, h = source ? source->h : image->h;
    // Areas that only touch do not overlap: with the kept area at x 100 and 32 wide, a picture at
    // x 132 is skipped.
    if (x >= u.area.x + u.area.w || y >= u.area.y + u.area.h || x + w <= u.area.x || y + h <= u.area.y) {
        return;
    }
    // Shifted into the kept area's own coordinates: for an area at (100, 50), a picture at (90,
    // 60) goes to (-10, 10), and clipping cuts the rest.
    blitSurface(image, source, u.pixels, x - u.area.x, y - u.area.y);
    u.covered = true;
}

// The display's pixels where the pointer is about to be drawn.
static void keepUnderPointer(SDL_Surface *image, double left, double top)
{
    UnderPointer &u = underPointer;
    SDL_Surface *d = program.display;
    // Cleared first, so that each early return below leaves nothing marked as kept.
    u.kept = false;
    if (!(left == left) || !(top == top)) {
        return;
    }
    int x = toCoordinate(left), y = toCoordinate(top);
    // Only the part on the display is kept: a pointer 32 wide at x -10 gives columns 0 to 21.
    int x1 = x > 0 ? x : 0, y1 = y > 0 ? y : 0;
    int x2 = x + image->w < d->w ? x + image->w : d->w, y2 = y + image->h < d->h ? y + image->h : d->h;
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const SDL_PixelFormat *f = d->format;
    if (!u.pixels || u.pixels->w < x2 - x1 || u.pixels->h < y2 - y1 ||
        u.pixels->format->BitsPerPixel != f->BitsPerPixel || u.pixels->format->Rmask != f->Rmask ||
        u.pixels->format->Gmask != f->Gmask || u.pixels->format->Bmask != f->Bmask) {
        // Neither side shrinks: pointers of 32x48 and then 48x32 lead to a 48x48 surface, which
        // then serves both.
        int w = u.pixels && u.pixels->w > x2 - x1 ? u.pixels->w : x2 - x1;
        int h = u.pixels && u.pixels->h > y2 - y1 ? u.pixels->h : y2 - y1;
        SDL_FreeSurface(u.pixels);
        u.pixels = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
        if (!u.pixels) {
            return;
        }
    }
    u.area = {(Sint16)x1, (Sint16)y1, (Uint16)(x2 - x1), (Uint16)(y2 - y1)};
    // The surface may be larger than this pointer's area; the clip rectangle holds later drawing
    // to the part in use.
    SDL_Rect within = {0, 0, u.area.w, u.area.h};
    SDL_SetClipRect(u.pixels, &within);
    SDL_Rect from = u.area;
    blitSurface(d, &from, u.pixels, 0, 0);
    u.frame = program.displayFlips;
    u.kept = true;
}

void drawPointer(SDL_Surface *image, float x, float y, bool centred)
{
    if (!image) {
        return;
    }
    float left = centred ? x - (float)(image->w / 2) : x;
    float top = centred ? y - (float)(image->h / 2) : y;
    SDL_Surface *target = drawTarget();
    if (!target) {
        return;
    }
    if (target == program.display) {
        // Must come before the blit below, or the pointer itself would be among the kept pixels.
        keepUnderPointer(image, left, top);
        UnderPointer &u = underPointer;
        u.image = image;
        u.frameLeft = u.left = left;
        u.top = u.frameTop = top;
        u.covered = false;
    }
    if (left == left && top == top) {
        // Not noted: the kept pixels are the frame without it.
        blitSurface(image, nullptr, target, toCoordinate(left), toCoordinate(top));
        // The record still lists the pointer, which bypassed noteDrawing.
        if (openRecord) {
            openRecord->pictures.push_back({image, toCoordinate(left), toCoordinate(top), target});
        }
    }
}

bool movePointer(int dx, int dy, SDL_Rect areas[2])
{
    // The frame test below wants exactly one flip since the drawing: pixels kept at count 7 serve
    // only while the count is 8.
    UnderPointer &u = underPointer;
    SDL_Surface *d = program.display;
    // Only the pointer of the frame on the screen, with nothing over it.
    if (!u.kept || u.covered || !u.image || !d || u.frame + 1 != program.displayFlips) {
        return false;
    }
    // Offsets count from the frame's position and do not add up: a dx of 5 and then 8 leaves the
    // pointer 8 away, not 13.
    double left = u.frameLeft + dx, top = u.frameTop + dy;
    if (left == u.left && top == u.top) {
        return false;
    }
    // Copied now, since keepUnderPointer overwrites the area.
    areas[0] = u.area;
    SDL_Rect from = {0, 0, u.area.w, u.area.h};
    // The old spot is restored before the new one is kept; where the two overlap, the old pointer
    // would otherwise be kept as background.
    blitSurface(u.pixels, &from, d, u.area.x, u.area.y);
    // keepUnderPointer stamps the present flip count. The old stamp is put back so that further
    // moves pass the frame test, and so that drawing of the next frame gives the pixels up.
    unsigned frame = u.frame;
    keepUnderPointer(u.image, left, top);
    u.frame = frame;
    u.left = left;
    u.top = top;
    areas[1] = {0, 0, 0, 0};
    // Not kept means the pointer is now wholly off the display: the area it left still has to be
    // shown, and later moves are refused until drawPointer keeps pixels again.
    if (u.kept) {
        blitSurface(u.image, nullptr, d, toCoordinate(left), toCoordinate(top));
        areas[1] = u.area;
    }
    return true;
}

void takePointerOut(SDL_Surface *copyOfDisplay)
{
    UnderPointer &u = underPointer;
    if (!u.kept || !copyOfDisplay) {
        return;
    }
    // movePointer is refused from here on as well, until the next pointer is kept.
    u.kept = false;
    SDL_Rect from = {0, 0, u.area.w, u.area.h};
    blitSurface(u.pixels, &from, copyOfDisplay, u.area.x, u.area.y);
}

void drawImage(SDL_Surface *image, float x, float y)
{
    if (image) {
        blitAt(image, nullptr, drawTarget(), x - (float)(image->w / 2), y - (float)(image->h / 2));
    }
}

void drawImageTopLeft(SDL_Surface *image, float x, float y)
{
    blitAt(image, nullptr, drawTarget(), x, y);
}

const PlateLook hintPlate = {8, {8, 12, 28, 185}, {0x4f, 0xe3, 0xff, 80}};

void drawPlate(int x1, int y1, int x2, int y2, const PlateLook &look)
{
    SDL_Surface *target = drawTarget();
    if (!target) {
        return;
    }
    const Uint8 *f = look.fill, *r = look.rim;
    // The fill goes first so that the rim is blended over its edge.
    roundedBoxRGBA(target, (Sint16)x1, (Sint16)y1, (Sint16)x2, (Sint16)y2, look.radius, f[0], f[1], f[2], f[3]);
    roundedRectangleRGBA(target, (Sint16)x1, (Sint16)y1, (Sint16)x2, (Sint16)y2, look.radius, r[0], r[1], r[2], r[3]);
}

void drawImagePartTopLeft(SDL_Surface *image, const SDL_Rect &part, float x, float y)
{
    SDL_Rect from = part;
    blitAt(image, &from, drawTarget(), x, y);
}

void paintImageOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y)
{
    if (image) {
        // A picture 40 wide centred at screen x 250 gets its left edge at playfield x 80.
        blitAt(image, nullptr, playfield, x - 150.0f - (float)(image->w / 2), y - (float)(image->h / 2));
    }
}

static void blitAnimationFrame(SDL_Surface *image, SDL_Surface *target, float x, float y, short width, short height,
                               short frameIndex)
{
    long frameTop = (long)frameIndex * height;
    // Tested before the narrowing below: frame 600 at height 64 would start at row 38400, which
    // Sint16 cannot hold.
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

void paintAnimationFrameOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y, short width,
                                    short height, short frameIndex)
{
    blitAnimationFrame(image, playfield, x - 150.0f, y, width, height, frameIndex);
}

void drawSightLine(float x1, float y1, float x2, float y2)
{
    SDL_Surface *target = drawTarget();
    if (!target || target->format->BytesPerPixel != 4) {
        return;
    }
    if (openRecord) {
        // Noted before the length is tested, so a line too short to paint is listed too.
        openRecord->lines.push_back({x1, y1, x2, y2});
        if (openRecord->onlyRecord) {
            return;
        }
    }
    Uint32 sightLinePixel = SDL_MapRGB(target->format, (Uint8)settings.sightLineColour[0],
                                       (Uint8)settings.sightLineColour[1], (Uint8)settings.sightLineColour[2]);
    double length = ceil((double)distanceBetween(x1, y1, x2, y2));
    // Written as a negated >= so that NaN is turned away along with lengths below 1.
    if (!(length >= 1) || !std::isfinite(length)) {
        return;
    }
    float angle = angleBetween(x1, y1, x2, y2);
    float c = cosf(angle), s = sinf(angle);

    // Only the steps that can land on the 800 x 600 area are walked, so a
    // far-off end point costs no more than a short line.
    int width = target->w < 800 ? target->w : 800, height = target->h < 600 ? target->h : 600;
    // Steps start at 1, so the start point itself is not a step.
    double firstStep = 1, lastStep = length;
    const double edges[2][3] = {{x1, c, (double)width}, {y1, -s, (double)height}};
    for (const auto &r : edges) {
        double start = r[0], direction = r[1], limit = r[2];
        // Running along this edge, the line never crosses it and the division below would blow up:
        // it is either outside throughout or not limited by this axis.
        if (fabs(direction) < 1e-9) {
            if (start < -1 || start > limit) {
                return;
            }
            continue;
        }
        double t1 = (-1 - start) / direction, t2 = (limit - start) / direction;
        // Going left or up the crossings come in reverse: from x 700 with direction -1 and limit
        // 800 they are 701 and -100.
        if (t1 > t2) {
            double t = t1;
            t1 = t2;
            t2 = t;
        }
        // One spare step on each side absorbs rounding; the test in the loop decides on each
        // pixel.
        firstStep = fmax(firstStep, floor(t1) - 1);
        lastStep = fmin(lastStep, ceil(t2) + 1);
    }
    // The line is never within both axes' limits at the same step.
    if (firstStep > lastStep) {
        return;
    }

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) < 0) {
        return;
    }
    Uint8 *pixels = (Uint8 *)target->pixels;
    // Within the target's clip rectangle, as the blits are.
    const SDL_Rect &clip = target->clip_rect;
    // A clip from x 200 and 400 wide ends the painting at 600, even on a target 800 wide.
    int clipRight = clip.x + clip.w < width ? clip.x + clip.w : width;
    int clipBottom = clip.y + clip.h < height ? clip.y + clip.h : height;
    for (long i = (long)lastStep; i >= (long)firstStep; i--) {
        int px = roundHalfAway(x1 + (float)i * c);
        int py = roundHalfAway(y1 - (float)i * s);
        if (px >= clip.x && px < clipRight && py >= clip.y && py < clipBottom) {
            *(Uint32 *)(pixels + py * target->pitch + px * 4) = sightLinePixel;
        }
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
}
