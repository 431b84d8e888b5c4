// The hiscore table of the current map, over a whitened picture of the
// main menu (after a game) or of the map screen that opened it.
#include "modes.h"
#include "platform.h"

#include "draw.h"
#include "screens.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

namespace {

// The main menu at rest, as the table shows it behind its veil.
void drawMainMenuAtRest()
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawImage(menuButtons.menuNewGameButton, 400, 175);
    drawImage(menuButtons.menuSettingsButton, 400, 275);
    drawImage(menuButtons.menuCreditsButton, 400, 375);
    drawImage(menuButtons.menuExitButton, 400, 475);
}

class HiscoreTableScreen : public ScreenSteps {
public:
    explicit HiscoreTableScreen(bool afterGame)
        : ScreenSteps(0, afterGame ? Screen::HiscoreTable : Screen::HiscorePopup), fromGame(afterGame)
    {
        backButton = true;
        loadHiscores(table);
    }

private:
    // After a game the screen comes out of white and keys wait 21 frames.
    bool fromGame;
    HiscoreTable table;

    void leave() { closeSubmenu(r, Screen::MainMenu); }

    void update() override
    {
        advanceScreenClock(r);
        if (r.clock > 20) {
            fromGame = false;
        }
    }

    bool inputOpen() const override { return r.clock > 20; }

    void clicked(short) override { leave(); }

    void keys() override
    {
        if (!fromGame && (keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN))) {
            if (r.next != Screen::MainMenu) {
                playSound(sounds.buttonClickSound);
            }
            leave();
        }
    }

    void draw() override
    {
        if (r.clock < 20 && !fromGame) {
            drawImageTopLeft(program.screenshot, 0, 0);
            setAlpha(menuImages.whiteFade, roundHalfAway(11.75 * r.clock));
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        } else {
            drawImageTopLeft(program.composedScreenshot, 0, 0);
        }
        drawImage(menuImages.logoImage, 400, 50);
        if (fromGame) {
            setAlpha(menuImages.whiteFade, roundHalfAway(255 - 12.75 * r.clock));
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        }
        drawBackButton(r, true);

        float left = 150, right = 650;
        if (r.clock < 20) {
            left = 800 - 32.5f * r.clock;
            right = 1300 - 32.5f * r.clock;
        }
        drawText(currentMap, left, 151, FontSize::Large, TextAlign::Left);
        for (int i = 0; i < hiscoreRows; i++) {
            float y = (float)(230 + 32 * i);
            drawText(table.names[i], left, y, FontSize::Medium, TextAlign::Left);
            drawText(table.scoreTexts[i], right, y, FontSize::Medium, TextAlign::Right);
        }
    }
};

} // namespace


Screen showHiscores(bool afterGame)
{
    if (!platform().musicPlaying()) {
        startMusic(music.menuMusic, -1);
    }
    HiscoreTableScreen screen(afterGame);

    if (afterGame) {
        DrawingInto still(program.screenshot);
        drawMainMenuAtRest();
    }
    {
        DrawingInto backdrop(program.composedScreenshot);
        drawImageTopLeft(program.screenshot, 0, 0);
        setAlpha(menuImages.whiteFade, 235);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
    }
    DrawingInto onScreen(program.display); // also a pop-up inside a map screen's frame
    runScreen(screen);
    return screen.r.next;
}
