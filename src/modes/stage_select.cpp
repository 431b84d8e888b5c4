// Stage selection: the ten stages of the campaign in two rows, locked, open
// or completed; a press on an open stage frames it and raises the play
// button.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <cstdio>

Screen stageSelect()
{
    ScreenState r(0, Screen::StageSelect);
    bool stageCompleted[10];
    loadProgress(stageCompleted);
    short count = stageCount(stageCompleted);
    MapSelection chosen;

    while (!r.done) {
        beginMapScreenFrame(r);
        if (chosen.made) {
            chosen.timer += 1;
        }

        bool inputOpen = r.clock > 20;
        r.hoveredItem = 0;
        if (inputOpen) {
            if (chosen.timer > 10 && mouseInside(338, 500, 462, 549)) {
                r.hoveredItem = 100;
            } else {
                r.hoveredItem = hoveredBackButton();
            }
        }
        if (inputOpen && itemClicked(r)) {
            playSound(sounds.buttonClickSound);
            if (r.hoveredItem == -1) {
                leaveMapScreen(r);
            } else {
                beginGameStart(r);
            }
        }
        playButtonSounds(r);

        // Stages take the press, not the release.
        if (input.leftButtonDown && !input.previousLeftButtonDown && r.clock > 20) {
            int x = input.mouseX, y = input.mouseY;
            int row = y > 163 && y <= 237 ? 0 : y > 263 && y <= 337 ? 1 : -1;
            for (int column = 0; column < 5 && row >= 0; column++) {
                if (x > 100 + 125 * column && x < 200 + 125 * column && count >= 5 * row + column) {
                    playSound(sounds.buttonClickSound);
                    chosen.index = (short)(5 * row + column + 1);
                    chosen.made = true;
                    char name[20];
                    snprintf(name, sizeof name, "Stage%i", (int)chosen.index);
                    setCurrentMap(name);
                }
            }
        }

        mapScreenKeys(r, chosen.timer > 10);

        bool starting = r.next == Screen::Game;
        bool sliding = r.clock < 20 && !starting;
        float slide = sliding ? 700 - 35 * r.clock : 0;
        drawMapScreenBackground(r, 10);
        drawBackButton(r, false);
        for (int k = 0; k < 10; k++) {
            int row = k / 5, column = k % 5;
            float x = 150 + 125 * column + slide, y = (float)(200 + 100 * row);
            drawImage(count >= k ? mapImages.mapButtons[column] : mapImages.mapLockedButton, x, y);
            if (stageCompleted[k]) {
                drawImageTopLeft(mapImages.mapCompletedMark, x + 7, y - 16);
            }
        }
        if (chosen.index <= 5) {
            drawImage(mapImages.mapSelectionFrame, 25 + 125 * chosen.index + slide, 200);
        } else {
            drawImage(mapImages.mapSelectionFrame, 125 * chosen.index - 600 + slide, 300);
        }
        if (starting) {
            drawImage(buttons.playButtonHover, 400, 525);
        } else {
            drawRisingButton(r, 100, buttons.playButton, 400, chosen.timer);
        }

        if (endScreenFrame(r, starting && r.clock < 20 ? menuImages.whiteFade : nullptr)) {
            r.done = true;
        }
    }
    return r.next;
}
