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

namespace
{

// Yes plays the next stage or the retry; no, or ok after the last stage,
// goes to the main menu.
enum class StageEndItem : short { Leave = backButtonItem, Play = 100 };

const Button yesNoButtons[2] = {
    {(short)StageEndItem::Play, 365, 325, {-37, -20, 35, 18}, pictureSet(buttons.stageYesButton)},
    {(short)StageEndItem::Leave, 435, 325, {-30, -20, 28, 18}, pictureSet(buttons.stageNoButton)},
};
const Button okButtons[1] = {
    {(short)StageEndItem::Leave, 400, 325, {-29, -20, 28, 18}, pictureSet(buttons.stageOkButton)},
};

// Records a won stage; the next stage becomes the current map.
void recordWonStage()
{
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

class StageEndScreen : public ScreenSteps
{
public:
    StageEndScreen() : ScreenSteps(0, Screen::StageEnd)
    {
        bool won = currentMatch().game.gameWon;
        campaignComplete = won && strcmp(currentMap, "Stage10") == 0;
        if (won) {
            recordWonStage();
        }
        banner = campaignComplete ? mapImages.stageCompletedBanner
                 : won            ? mapImages.stagePlayNextBanner
                                  : mapImages.stageRetryBanner;
        const Button *answers = campaignComplete ? okButtons : yesNoButtons;
        int answerCount = campaignComplete ? 1 : 2;
        for (int n = 0; n < answerCount; n++) {
            table[n] = answers[n];
        }
        table[answerCount] = offer.buttons()[0];
        table[answerCount + 1] = offer.buttons()[1];
        buttonTable = table;
        buttonCount = answerCount + 2;
    }

private:
    // Under the question, clear of its answers.
    RunOffer offer{400, 420};
    Button table[4];
    bool keysHeldFromRun = false; // the viewer's Esc or Enter is let go first
    bool campaignComplete;
    SDL_Surface *banner;

    void leaveTo(Screen next)
    {
        state.leaving = true;
        state.next = next;
        state.clock = 20;
    }

    void update() override { advanceScreenClock(state); }

    bool inputOpen() const override { return state.clock > 20; }

    bool buttonAnswers(short item) const override { return !offer.offers(item) || offer.answers(item); }

    void afterFrame() override
    {
        if (offer.afterFrame()) {
            keysHeldFromRun = true;
            if (program.quitRequested) {
                state.done = true;
            }
        }
    }

    void clicked(short item) override
    {
        if (offer.offers(item)) {
            offer.clicked(item);
            return;
        }
        switch ((StageEndItem)item) {
        case StageEndItem::Play:
            leaveTo(Screen::Game);
            break;
        case StageEndItem::Leave:
            leaveTo(Screen::MainMenuIntro);
            break;
        }
    }

    void keys() override
    {
        if (keysHeldFromRun) {
            keysHeldFromRun = keyDown(SDLK_RETURN) || keyDown(SDLK_ESCAPE);
            return;
        }
        if (state.clock <= 20) {
            return;
        }
        if (keyDown(SDLK_RETURN)) {
            playSound(sounds.buttonClickSound);
            leaveTo(campaignComplete ? Screen::MainMenuIntro : Screen::Game);
        } else if (keyDown(SDLK_ESCAPE)) {
            playSound(sounds.buttonClickSound);
            leaveTo(Screen::MainMenuIntro);
        }
    }

    void draw() override
    {
        setAlpha(menuImages.whiteFade, 255);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
        bool sliding = state.clock < 20;
        // In from the right, out to the left.
        float shift = !sliding ? 0 : state.leaving ? 35 * state.clock - 700 : 700 - 35 * state.clock;
        drawImage(banner, 400 + shift, 275);
        offer.draw(state, shift);
        for (int n = 0; n < buttonCount - RunOffer::buttonCount; n++) {
            const Button &button = buttonTable[n];
            if (sliding) {
                drawImage(loaded(button.pictures.normal), (float)button.x + shift, (float)button.y);
            } else {
                drawButton(state, button);
            }
        }
    }
};

} // namespace

Screen stageEnd()
{
    StageEndScreen screen;
    runScreen(screen);
    return screen.state.next;
}
