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

namespace
{

const Button stageSelectButtons[1] = {
    {(short)MapScreenItem::Play, 400, 525, playButtonArea, playButtonPictures},
};

class StageSelection : public MapScreen
{
public:
    StageSelection() : MapScreen(Screen::StageSelect, stageSelectButtons, 1) { loadProgress(stageCompleted); }

private:
    bool stageCompleted[10];

    // Stages take the press, not the release.
    void pressed(int x, int y) override
    {
        int row = y > 163 && y <= 237 ? 0 : y > 263 && y <= 337 ? 1 : -1;
        for (int column = 0; column < 5 && row >= 0; column++) {
            if (x > 100 + 125 * column && x < 200 + 125 * column &&
                stageOpen((short)(5 * row + column + 1), stageCompleted)) {
                playSound(sounds.buttonClickSound);
                chosen.index = (short)(5 * row + column + 1);
                chosen.made = true;
                char name[20];
                snprintf(name, sizeof name, "Stage%i", (int)chosen.index);
                setCurrentMap(name);
            }
        }
    }

    void drawScreen() override
    {
        float slide = mapSlide();
        for (int k = 0; k < 10; k++) {
            int row = k / 5, column = k % 5;
            float x = 150 + 125 * column + slide, y = (float)(200 + 100 * row);
            // each stage its own world, numbered, so that no two look alike
            if (stageOpen((short)(k + 1), stageCompleted)) {
                drawImage(mapImages.mapButtons[k], x, y);
            } else {
                char hint[40];
                stageLockHint((short)(k + 1), hint, sizeof hint);
                drawLockedTile(x, y, hint);
            }
            if (stageCompleted[k]) {
                drawImageTopLeft(mapImages.mapCompletedMark, x + 7, y - 16);
            }
        }
        if (chosen.index <= 5) {
            drawImage(mapImages.mapSelectionFrame, 25 + 125 * chosen.index + slide, 200);
        } else {
            drawImage(mapImages.mapSelectionFrame, 125 * chosen.index - 600 + slide, 300);
        }
        drawPlayButton();
    }
};

} // namespace

Screen stageSelect()
{
    StageSelection screen;
    runScreen(screen);
    return screen.state.next;
}
