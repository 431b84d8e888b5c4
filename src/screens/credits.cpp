// The credits: lines fly across the screen one after another and the
// screen returns to the main menu by itself at the end.
#include "screens.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

namespace
{

// start is the frame around which the line comes in, and speed divides its time on the way.
// Direction 1 flies left to right, -1 right to left. Rows are 50 pixels apart.
struct CreditLine {
    const char *text;
    short start, speed, direction, row;
    FontSize size;
};

// The size must match the entries: with fewer, the rest would have a null text. Rows are used
// again by later groups, so a new line needs a start late enough for the one before it to have
// moved away. A last line that ends later also needs a later closing frame in keys().
const CreditLine creditLines[23] = {
    {"Orbitane", 20, 4, -1, 2, FontSize::Large},
    {"Design", 110, 1, -1, 0, FontSize::Medium},
    {"Coding", 120, 1, 1, 1, FontSize::Medium},
    {"Graphics", 130, 1, -1, 2, FontSize::Medium},
    {"Music", 140, 1, 1, 3, FontSize::Medium},
    {"by the Orbitane team", 150, 1, -1, 4, FontSize::Large},
    {"Sounds", 540, 2, -1, 2, FontSize::Medium},
    {"from various free places", 550, 2, 1, 3, FontSize::Medium},
    {"and by...", 660, 4, -1, 4, FontSize::Medium},
    // What made the art, the sound and the music.
    {"our own sound synthesiser", 750, 1, -1, 0, FontSize::Medium},
    {"our own music sequencer", 760, 1, 1, 1, FontSize::Medium},
    {"our own picture generator", 770, 1, -1, 2, FontSize::Medium},
    {"Cairo graphics library", 780, 1, 1, 3, FontSize::Medium},
    {"FreeType font engine", 790, 1, -1, 4, FontSize::Medium},
    {"DejaVu typefaces", 800, 1, 1, 5, FontSize::Medium},
    {"LAME mp3 encoder", 810, 1, -1, 6, FontSize::Medium},
    {"libpng and zlib", 820, 1, 1, 7, FontSize::Medium},
    {"Additional libraries:", 1210, 1, -1, 0, FontSize::Medium},
    {"SDL", 1220, 1, 1, 1, FontSize::Medium},
    {"SDL Image", 1230, 1, -1, 2, FontSize::Medium},
    {"SDL gfx", 1240, 1, 1, 3, FontSize::Medium},
    {"SDL Mixer", 1250, 1, -1, 4, FontSize::Medium},
    {"Thank you for playing!", 1640, 2, -1, 2, FontSize::Large},
};

} // namespace

void drawCreditLine(const char *text, short frame, short clock, short start, short speed, short direction, short row,
                    FontSize size)
{
    // From clock 20 on the lines are at their final place. Below it the shift 2000 - 80 * clock
    // moves them right: 400 at clock 20, 1200 at clock 10.
    if (clock > 20) {
        clock = 20;
    }
    // Skips a line that is outside its flight. With start 20 and speed 4 it is drawn from frame 16
    // to 124.
    if (!(frame > start - 20 / speed && frame < start + 420 / speed)) {
        return;
    }
    // u is 0 halfway through the flight, at frame start + 200 / speed, when the line is centred on
    // x 400.
    double u = speed * (frame - start) - 200;
    // The fifth power keeps the line slow in the middle and fast at the edges: u = 100 is 25
    // pixels off centre, u = 200 is 500. The linear part keeps it moving at the centre.
    double x = (1.5e-9 * u * u * u * u * u + 0.1 * u) * direction + 2000 - 80 * clock;
    double y = 50 * row + 8 * (short)size + 151;
    drawText(text, (float)x, (float)y, size, TextAlign::Centre);
}

namespace
{

class Credits : public ScreenSteps
{
public:
    Credits() : ScreenSteps(0, Screen::Credits) { backButton = true; }

private:
    short frame = 0; // frames the lines have run

    // Esc, Enter, the back button and the end of the lines all close the same
    // way: back to the main menu, running the opening backwards from clock 20.
    void beginClosing() { closeSubmenu(state, Screen::MainMenu); }

    void update() override
    {
        advanceScreenClock(state);
        // The lines wait until the opening is over. When closing sets the clock back to 20, frame
        // stops, so the lines hold their places in the flight while the clock slides them out.
        if (state.clock > 20) {
            frame++;
        }
    }

    bool inputOpen() const override { return state.clock > 20; }
    void clicked(short) override { beginClosing(); }

    void keys() override
    {
        if (keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN)) {
            // Once the main menu is already the next screen the sound is left out, so a key held
            // down does not repeat it.
            if (state.next != Screen::MainMenu) {
                playSound(sounds.buttonClickSound);
            }
            beginClosing();
        }
        // The last line starts at 1640 with speed 2 and is gone at 1640 + 420 / 2 = 1850, so the
        // screen closes shortly after it.
        if (frame > 1860) {
            beginClosing();
        }
    }

    void draw() override
    {
        drawImageTopLeft(menuImages.menuBackground, 0, 0);
        drawImage(menuImages.logoImage, 400, 50);
        drawMenuButtonsLeaving(state.clock, Screen::Credits);
        drawBackButton(state, true);
        // Drawn last, so the lines pass over the logo and the buttons. All of them are handed over
        // every frame, and drawCreditLine drops those not in flight.
        for (const CreditLine &line : creditLines) {
            drawCreditLine(line.text, frame, (short)state.clock, line.start, line.speed, line.direction, line.row,
                           line.size);
        }
    }
};

} // namespace

Screen credits()
{
    Credits screen;
    runScreen(screen);
    return screen.state.next;
}
