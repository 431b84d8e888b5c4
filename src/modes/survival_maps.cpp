// Survival map selection: three maps in a row, the second and third opened
// by progress in the campaign; play one or look at its hiscore table.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

#include <cstdio>

namespace
{

const Button survivalButtons[2] = {
    {(short)MapScreenItem::Play, 212, 525, playButtonArea, playButtonPictures},
    {(short)MapScreenItem::Hiscores, 506, 525, hiscoresButtonArea, hiscoresButtonPictures},
};

// A press on an open map records it in chosen and makes it the current map; drawScreen then frames
// the tile that chosen.index names. Maps count from 1, so map i is centred on x 275 + 125 * (i -
// 1) and its picture is mapButtons[i - 1].
class SurvivalSelection : public MapScreen
{
public:
    explicit SurvivalSelection(HiscorePopup popup) : MapScreen(Screen::SurvivalSelect, survivalButtons, 2, popup)
    {
        loadProgress(stageCompleted);
    }

private:
    bool stageCompleted[10];

    void pressed(int x, int y) override
    {
        // The tiles are centred on y 250 and take presses from y 214 to 287.
        if (y <= 213 || y > 287) {
            return;
        }
        for (int i = 1; i <= 3; i++) {
            // Map 1 takes x 226 to 324 and map 2 takes 351 to 449; a press in the gap matches
            // neither. On a locked map nothing changes, so the earlier choice stands.
            if (x > 225 + 125 * (i - 1) && x < 325 + 125 * (i - 1) && survivalMapOpen((short)i, stageCompleted)) {
                playSound(sounds.buttonClickSound);
                chosen.index = (short)i;
                chosen.made = true;
                char name[20];
                snprintf(name, sizeof name, "Survival%i", i);
                setCurrentMap(name);
            }
        }
    }

    void drawScreen() override
    {
        float slide = mapSlide();
        for (int i = 1; i <= 3; i++) {
            float x = 275 + 125 * (i - 1) + slide;
            if (survivalMapOpen((short)i, stageCompleted)) {
                drawImage(mapImages.mapButtons[i - 1], x, 250);
            } else {
                char hint[40];
                survivalLockHint((short)i, hint, sizeof hint);
                drawLockedTile(x, 250, hint);
            }
        }
        // The centre of the chosen tile: index 1 gives 275, index 2 gives 400. The slide is added
        // as for the tiles, so the frame moves with them.
        drawImage(mapImages.mapSelectionFrame, 150 + 125 * chosen.index + slide, 250);
        drawPlayButton();
        const Button &hiscores = buttonFor((short)MapScreenItem::Hiscores);
        if (gameStarting()) {
            drawImage(loaded(hiscores.pictures.normal), (float)hiscores.x, (float)hiscores.y);
        } else {
            drawRisingButton(hiscores);
        }
    }
};

} // namespace

Screen survival(HiscorePopup popup)
{
    SurvivalSelection screen(popup);
    runScreen(screen);
    return screen.state.next;
}
