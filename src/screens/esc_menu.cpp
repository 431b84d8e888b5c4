// The esc menu overlay: continue, or leave to the main menu through white.
#include "screens.h"
#include "platform.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

namespace {

const ButtonArea escMenuAreas[2] = {
    {1, 250, 239, 548, 281}, // continue
    {2, 250, 317, 548, 359}, // main menu
};

void leaveToMainMenu(ScreenState &r)
{
    r.leaving = true;
    r.clock = 40;
    platform().fadeOutMusic(1000);
}

} // namespace

bool escMenu()
{
    ScreenState r(-1);
    bool keyLatch = false; // over Esc and Enter: the key that opened the menu must be let go first

    {
        // The caller's last frame is the backdrop: darken it once and put
        // the panel on it.
        DrawingInto backdrop(program.escMenuScreenshot);
        setAlpha(menuImages.blackFade, 200);
        drawImageTopLeft(menuImages.blackFade, 0, 0);
        drawImage(escMenuImages.escMenuPanel, 400, 300);
        drawImage(escMenuImages.escMenuTitle, 400, 50);
    }
    DrawingInto screen(program.display); // opened from inside a game's frame too

    while (!r.done) {
        beginScreenFrame();
        bool esc = keyDown(SDLK_ESCAPE);
        bool enter = keyDown(SDLK_RETURN);
        if (!keyLatch && !esc && !enter) {
            keyLatch = true;
        }

        r.clock -= 1;
        if (r.leaving && r.clock < 1) {
            r.done = true;
        }
        setAlpha(menuImages.whiteFade, r.clock > -1 ? 255 - roundHalfAway(6.375 * r.clock) : 0);

        bool isOpen = r.clock < -1;
        if (isOpen) {
            r.hoveredItem = hoveredArea(escMenuAreas, 2);
        }
        if (isOpen && itemClicked(r)) {
            playSound(sounds.buttonClickSound);
            if (r.hoveredItem == 1) {
                r.done = true;
            } else {
                leaveToMainMenu(r);
            }
        }
        playButtonSounds(r, isOpen);

        if (keyLatch && r.clock < -1) {
            if (esc) {
                playSound(sounds.buttonClickSound);
                r.hoveredItem = 1;
                r.done = true;
            } else if (enter) {
                playSound(sounds.buttonClickSound);
                r.hoveredItem = 2;
                leaveToMainMenu(r);
            }
        }

        drawImageTopLeft(program.escMenuScreenshot, 0, 0);
        drawImage(r.hoveredItem == 1 ? escMenuImages.escContinueButtonHover : escMenuImages.escContinueButton, 400,
                  261);
        drawImage(r.hoveredItem == 2 ? escMenuImages.escMainMenuButtonHover : escMenuImages.escMainMenuButton, 400,
                  339);

        if (endScreenFrame(r, r.clock > -1 ? menuImages.whiteFade : nullptr)) {
            r.done = true;
        }
    }

    if (r.hoveredItem == 1) {
        return false;
    }
    platform().haltMusic();
    return true;
}
