// Stage end: records a won stage, then offers the next stage, a retry of a
// lost one, or, after the last stage, the end of the campaign.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <cstdio>
#include <cstring>

Screen stageEnd()
{
    ScreenState r(0, Screen::StageEnd);
    bool campaignComplete = currentMatch().game.gameWon && strcmp(currentMap, "Stage10") == 0;
    if (currentMatch().game.gameWon) {
        short stage = 10;
        for (int i = 1; i <= 9; i++) {
            char name[20];
            snprintf(name, sizeof name, "Stage%i", i);
            if (strcmp(currentMap, name) == 0) {
                stage = (short)i;
                // The next stage is the current map whatever the player picks.
                snprintf(name, sizeof name, "Stage%i", i + 1);
                setCurrentMap(name);
                break;
            }
        }
        saveStageCompleted(stage);
    }
    SDL_Surface *banner = campaignComplete ? mapImages.stageCompletedBanner
                          : currentMatch().game.gameWon   ? mapImages.stagePlayNextBanner
                                           : mapImages.stageRetryBanner;

    while (!r.done) {
        beginScreenFrame();

        advanceScreenClock(r);

        r.hoveredItem = 0;
        if (r.clock > 20 && input.mouseY > 305 && input.mouseY <= 343) {
            if (campaignComplete) {
                r.hoveredItem = input.mouseX > 371 && input.mouseX <= 428 ? -1 : 0;
            } else {
                int x = input.mouseX;
                r.hoveredItem = x > 328 && x <= 400 ? 100 : x > 405 && x <= 463 ? -1 : 0;
            }
        }
        if (r.clock > 20 && itemClicked(r)) {
            r.leaving = true;
            r.next = (Screen)r.hoveredItem;
            r.clock = 20;
            playSound(sounds.buttonClickSound);
        }
        playButtonSounds(r);

        if (r.clock > 20) {
            if (keyDown(SDLK_RETURN)) {
                playSound(sounds.buttonClickSound);
                r.leaving = true;
                r.next = campaignComplete ? Screen::MainMenuIntro : Screen::Game;
                r.clock = 20;
            } else if (keyDown(SDLK_ESCAPE)) {
                playSound(sounds.buttonClickSound);
                r.leaving = true;
                r.next = Screen::MainMenuIntro;
                r.clock = 20;
            }
        }

        setAlpha(menuImages.whiteFade, 255);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
        bool sliding = r.clock < 20;
        // In from the right, out to the left.
        float shift = !sliding ? 0 : r.leaving ? 35 * r.clock - 700 : 700 - 35 * r.clock;
        drawImage(banner, 400 + shift, 275);
        if (campaignComplete) {
            SDL_Surface *ok = sliding ? buttons.stageOkButton[0] : otherButtonImage(r, -1, buttons.stageOkButton);
            drawImage(ok, 400 + shift, 325);
        } else {
            SDL_Surface *yes = sliding ? buttons.stageYesButton[0] : otherButtonImage(r, 100, buttons.stageYesButton);
            SDL_Surface *no = sliding ? buttons.stageNoButton[0] : otherButtonImage(r, -1, buttons.stageNoButton);
            drawImage(yes, 365 + shift, 325);
            drawImage(no, 435 + shift, 325);
        }

        if (endScreenFrame(r)) {
            r.done = true;
        }
    }
    return r.next;
}
