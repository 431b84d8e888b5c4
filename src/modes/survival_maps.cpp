// Survival map selection: three maps in a row, the second and third opened
// by progress in the campaign; play one or look at its hiscore table.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <cstdio>

Screen survival()
{
    ScreenState r(0, Screen::SurvivalSelect);
    bool stageCompleted[10];
    loadProgress(stageCompleted);
    short count = completedCount(stageCompleted);
    MapSelection chosen;
    HiscorePopupRequest hiscorePopupRequest;

    while (!r.done) {
        beginMapScreenFrame(r);
        if (chosen.made) {
            chosen.timer += 1;
        }

        bool inputOpen = r.clock > 20;
        r.hoveredItem = 0;
        if (inputOpen) {
            if (chosen.timer > 10 && input.mouseY > 500 && input.mouseY <= 549) {
                int x = input.mouseX;
                r.hoveredItem = x > 150 && x <= 274 ? 100 : x > 363 && x <= 649 ? 2 : 0;
            }
            if (r.hoveredItem == 0) {
                r.hoveredItem = hoveredBackButton();
            }
        }
        if (inputOpen && itemClicked(r)) {
            playSound(sounds.buttonClickSound);
            if (r.hoveredItem == -1) {
                leaveMapScreen(r);
            } else if (r.hoveredItem == 100) {
                beginGameStart(r);
            } else {
                // The rest of this frame becomes the pop-up's backdrop.
                hiscorePopupRequest.ask(r);
            }
        }
        playButtonSounds(r);

        bool freshPress = input.leftButtonDown && !input.previousLeftButtonDown;
        if (freshPress && r.clock > 20 && input.mouseY > 213 && input.mouseY <= 287) {
            for (int i = 1; i <= 3; i++) {
                if (input.mouseX > 225 + 125 * (i - 1) && input.mouseX < 325 + 125 * (i - 1) && count >= 5 * (i - 1)) {
                    playSound(sounds.buttonClickSound);
                    chosen.index = (short)i;
                    chosen.made = true;
                    char name[20];
                    snprintf(name, sizeof name, "Survival%i", i);
                    setCurrentMap(name);
                }
            }
        }

        mapScreenKeys(r, chosen.timer > 10);

        bool starting = r.next == Screen::Game;
        float slide = r.clock < 20 && !starting ? 700 - 35 * r.clock : 0;
        DrawingInto frame(hiscorePopupRequest.frameTarget());
        drawMapScreenBackground(r, 11);
        drawBackButton(r, false);
        for (int i = 1; i <= 3; i++) {
            SDL_Surface *button = count >= 5 * (i - 1) ? mapImages.mapButtons[i - 1] : mapImages.mapLockedButton;
            drawImage(button, 275 + 125 * (i - 1) + slide, 250);
        }
        drawImage(mapImages.mapSelectionFrame, 150 + 125 * chosen.index + slide, 250);
        if (starting) {
            drawImage(buttons.playButtonHover, 212, 525);
            drawImage(buttons.hiscoresButton[0], 506, 525);
        } else {
            drawRisingButton(r, 100, buttons.playButton, 212, chosen.timer);
            drawRisingButton(r, 2, buttons.hiscoresButton, 506, chosen.timer);
        }

        if (endScreenFrame(r, starting && r.clock < 20 ? menuImages.whiteFade : nullptr)) {
            r.done = true;
        }
        hiscorePopupRequest.openIfAsked(r);
    }
    return r.next;
}
