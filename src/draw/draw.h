// Drawing and text: sprite primitives onto the current drawing target and
// the bitmap-font text and number renderers.
#pragma once

#include <SDL.h>

#include <vector>

#include "core.h"

// Where drawing goes: the display, unless a DrawingInto scope is open.
SDL_Surface *drawTarget();

// Draws into another surface until the scope ends, then where it drew
// before. A null surface takes the drawing (nothing is drawn).
class DrawingInto
{
public:
    explicit DrawingInto(SDL_Surface *target);
    ~DrawingInto();
    DrawingInto(const DrawingInto &) = delete;
    DrawingInto &operator=(const DrawingInto &) = delete;

private:
    SDL_Surface *savedTarget;
    bool savedScoped;
};

// Draws the picture (or its source rectangle) with its top left at (x, y),
// clipped as SDL_BlitSurface clips. Between 32-bit surfaces the colours are
// those of classic SDL 1.2 on either library (sdl12-compat's SDL 2 blends
// otherwise); other layouts are left to the library.
void blitSurface(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, int x, int y);

// A sprite with per-pixel alpha and clear pixels, kept as runs of its
// visible pixels: the clear ones take no memory and no time to draw, and
// it draws the same colours onto any 32-bit target. The surface handed in
// is freed and a handle without pixels of its own returned; one without a
// clear pixel, or of another layout, comes back as it was.
SDL_Surface *encodeSparse(SDL_Surface *image);
bool isSparse(const SDL_Surface *image);
// A plain surface with the picture's pixels (an encoded sprite's clear
// ones 0), alpha and key: for tests and measurements.
SDL_Surface *plainCopyOf(const SDL_Surface *image);

// The bitmap font and digit strips text is drawn from; the catalogue
// loads them.
struct TextImages {
    SDL_Surface *fontSheets[4];
    SDL_Surface *commonDigits = nullptr;
    SDL_Surface *expDigits = nullptr;
    SDL_Surface *expDigitsRed = nullptr;
    SDL_Surface *expPopupDigits = nullptr;
    SDL_Surface *expPopup100Image = nullptr;
    SDL_Surface *expPopup400Image = nullptr;
    SDL_Surface *levelUpPopupImage = nullptr;
    SDL_Surface *debugDigits = nullptr;
};
extern TextImages textImages;

// Nearest integer, halves away from zero, as every position is rounded.
int roundHalfAway(double value);
// The same as a rectangle coordinate, held to the 16-bit range so that a
// far-away point stays far away instead of wrapping onto the screen.
Sint16 toCoordinate(double value);

void drawImage(SDL_Surface *image, float x, float y);
void drawImageTopLeft(SDL_Surface *image, float x, float y);
// The part of image in the rectangle, its top left corner at (x, y).
void drawImagePartTopLeft(SDL_Surface *image, const SDL_Rect &part, float x, float y);
// The pointer, drawn as drawImage (centred) or drawImageTopLeft draws. Drawn
// into the display, the pixels it covers are kept, and whatever the frame
// draws over that spot afterwards goes over them too, so that a message box
// opened over the frame can show it without this pointer: the box draws
// the live one, and a second would stand where the pointer was.
void drawPointer(SDL_Surface *image, float x, float y, bool centred);
// Puts the kept pixels back into a copy of the display's picture, while the
// display still holds the pointer's frame (nothing drawn into it since);
// once per pointer. The message box's backdrop mender (platform.h).
void takePointerOut(SDL_Surface *copyOfDisplay);
// The pointer of the frame last shown moved to (dx, dy) from where that
// frame drew it, in the display, for a picture between two frames: the
// areas it left and now covers (w 0 for none) are the ones to show. False,
// with nothing changed, when it has not moved since, or the shown frame has
// no pointer of its own or drew over it.
bool movePointer(int dx, int dy, SDL_Rect areas[2]);
// Every drawing primitive tells it what it drew where: drawn into the
// display in the pointer's frame, the same goes over the kept pixels; in a
// later frame they are given up.
void noteDrawing(SDL_Surface *image, const SDL_Rect *source, SDL_Surface *target, int x, int y);
// An open record that draws nothing: the primitives only note what they would draw.
bool onlyRecording();
// While one is open, what the drawing primitives drew into any target, in
// order: each picture (or part) by its top left, and each sight line by its
// ends. For tests and measurements that ask where something was drawn, and
// for pictures that draw again only where another differs. One that only
// records draws nothing: it lists what would be drawn.
struct DrawnPicture {
    const SDL_Surface *image;
    int x, y;
    const SDL_Surface *target = nullptr;
    SDL_Rect part = {0, 0, 0, 0}; // of the image; all of it when w is 0
};
struct DrawnLine {
    float x1, y1, x2, y2;
};
class DrawingRecord
{
public:
    explicit DrawingRecord(bool onlyRecord = false);
    ~DrawingRecord();
    DrawingRecord(const DrawingRecord &) = delete;
    DrawingRecord &operator=(const DrawingRecord &) = delete;

    std::vector<DrawnPicture> pictures;
    std::vector<DrawnLine> lines;
    const bool onlyRecord;

private:
    DrawingRecord *outer;
};
// Painted into the playfield picture (500 wide, its left edge at x 150 of the screen).
void paintImageOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y);
void drawAnimationFrame(SDL_Surface *image, float x, float y, short width, short height, short frameIndex);
void paintAnimationFrameOnPlayfield(SDL_Surface *playfield, SDL_Surface *image, float x, float y, short width,
                                    short height, short frameIndex);
void drawSightLine(float x1, float y1, float x2, float y2);
// A plate with rounded corners between the corners (x1, y1) and (x2, y2),
// drawn straight into the target: its see-through fill and its rim line.
struct PlateLook {
    Sint16 radius;
    Uint8 fill[4], rim[4]; // red, green, blue, alpha
};
void drawPlate(int x1, int y1, int x2, int y2, const PlateLook &look);
// The dark one with a faint cyan rim, under text that must read over
// whatever the field holds: the navy of the menus' panels.
extern const PlateLook hintPlate;

// Glyph cell sizes of the four font sizes.
extern const short glyphWidths[4], glyphHeights[4];
// Column and row of a byte's glyph on the font sheet.
void glyphCell(unsigned char character, int *column, int *line);

// Font sizes: cells of 29x48, 19x31, 7x12 and 10x17 on the one sheet.
enum class FontSize : short { Large = 0, Medium = 1, Tiny = 2, Small = 3 };
// Any value other than Left and Centre aligns right.
enum class TextAlign : short { Left = 0, Centre = 1, Right = 2 };

void drawText(const char *text, float x, float y, FontSize size, TextAlign alignment);
void drawNumber(int value, float x, float y, bool leftAligned);
// The fixed places of drawSlotNumber: the four skills' experience, the
// common experience, score, fps and the clock on the panels; from BarLabel
// on the goal labels, printed onto the experience bar being drawn to (one
// of fifteen); and the four skills' experience on the shop's panel.
enum NumberSlot : short {
    DamageExpSlot = 1,
    AccuracyExpSlot = 2,
    SpeedExpSlot = 3,
    HomingExpSlot = 4,
    CommonExpSlot = 5,
    ScoreSlot = 6,
    FpsSlot = 7,
    MinutesSlot = 8,
    SecondsSlot = 9,
    BarLabelSlot = 20,
    ShopDamageExpSlot = 41,
    ShopAccuracyExpSlot = 42,
    ShopSpeedExpSlot = 43,
    ShopHomingExpSlot = 44,
};
void drawSlotNumber(int value, short slot);
void drawExpPopup(float value, float x, float y);
void drawDecimalNumber(float value, short x, short y);
