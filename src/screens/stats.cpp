// Statistics after a game: the four skills' experience as bars that count
// up together with a ticking sound, the score, and on request the
// masterpiece: the playfield as the game left it.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "records.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <cstring>

namespace
{

const int tickChannel = 3;
const float barReference = 50000; // the top skill threshold: a full bar below it

bool isStageMap(const char *name)
{
    char stage[20];
    for (int i = 1; i <= 10; i++) {
        snprintf(stage, sizeof stage, "Stage%i", i);
        if (strcmp(name, stage) == 0) {
            return true;
        }
    }
    return false;
}

void composeMasterpiece()
{
    DrawingInto still(program.playfieldScreenshot);
    drawImageTopLeft(gameImages.playfieldImage, 0, 0);
    drawImageTopLeft(gameImages.playfieldFrameImage, 0, 0);
}

// Position of a part that eases into place: q(c) rounded.
int easeIn(double a, double b, float c)
{
    return roundHalfAway(a * c * c + b * c);
}

void startTick()
{
    if (platform().playChannelLooped(tickChannel, sounds.tickSound, -1) == -1) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Mix_PlayChannel: %s", SDL_GetError());
        showError(program.messageBuffer);
    }
}

} // namespace

StatsBars statsBarsFor(const int experience[4])
{
    StatsBars bars;
    bars.largest = 0;
    for (int k = 0; k < 4; k++) {
        if ((float)experience[k] > bars.largest) {
            bars.largest = (float)experience[k];
        }
    }
    float largest = bars.largest;
    bars.step = (short)(barReference * largest / (120 * largest + 40 * barReference));
    // Below about 40 the step would be 0: the bars would never count and the
    // tick would never stop.
    if (bars.step < 1 && largest > 0) {
        bars.step = 1;
    }
    bars.value = -40.0f * bars.step;
    bars.scale = largest > barReference ? largest : barReference;
    return bars;
}

namespace
{

// The masterpiece button, top left, shows the picture of the game while the
// pointer is over its corner; it is not clicked.
const Button masterpieceButton = {
    0,
    134,
    25,
    {-farSide, -farSide, 125, 19},
    {&statsImages.statsMasterpieceButton, nullptr, nullptr, &statsImages.statsMasterpieceButtonActive}};

class StatsScreen : public ScreenSteps
{
public:
    explicit StatsScreen(bool survivalGame) : ScreenSteps(0, survivalGame ? Screen::StatsSurvival : Screen::Stats)
    {
        table[0] = resultsContinueButton;
        table[1] = offer.buttons()[0];
        table[2] = offer.buttons()[1];
        buttonTable = table;
        buttonCount = 3;
        const Game &game = currentMatch().game;
        experience[0] = game.skill(SkillId::Damage).exp;
        experience[1] = game.skill(SkillId::Accuracy).exp;
        experience[2] = game.skill(SkillId::Speed).exp;
        experience[3] = game.skill(SkillId::Homing).exp;
        bars = statsBarsFor(experience);
        bool newHiscore = survivalGame && hiscoreQualifies(game.score);
        composeMasterpiece();
        if (survivalGame) {
            state.next = newHiscore ? Screen::NewHiscore : Screen::HiscoreTable;
        } else {
            state.next = isStageMap(currentMap) ? Screen::StageEnd : Screen::MainMenuIntro;
        }
    }

private:
    // Bottom left, clear of the score and the continue button.
    RunOffer offer{110, 528};
    Button table[3];
    int experience[4];
    StatsBars bars;
    float titleClock = -25;
    float pictureClock = 0;
    bool pictureShown = false;
    bool keyLatch = true; // over Esc and Enter
    bool esc = false, enter = false;
    bool tickRunning = false, tickStarted = false;
    bool whiteShown = true;

    // The picture slides back out.
    void hidePicture()
    {
        pictureShown = false;
        if (pictureClock > 80) {
            pictureClock = 80;
        }
    }

    void update() override
    {
        esc = keyDown(SDLK_ESCAPE);
        enter = keyDown(SDLK_RETURN);
        if (!keyLatch && !esc && !enter) {
            keyLatch = true;
        }

        state.clock += state.leaving ? -1 : 1;
        titleClock += 1;
        bars.value += bars.step;
        if (bars.value > bars.largest) {
            bars.value = bars.largest;
        }
        pictureClock += pictureShown ? 1 : -1;
        if (state.leaving && state.clock < 1) {
            state.done = true;
        }
        whiteShown = state.clock < 40;
        setAlpha(menuImages.whiteFade, whiteShown ? roundHalfAway(255 - 5.625 * state.clock) : 0);
    }

    bool inputOpen() const override { return state.clock > 40; }

    // The picture comes out while the pointer is over its button, top left,
    // and goes once the pointer is over the right side.
    void pointer() override
    {
        if (underPointer(masterpieceButton)) {
            if (!pictureShown) {
                playSound(sounds.buttonClickSound);
            }
            pictureShown = true;
            if (pictureClock < 0) {
                pictureClock = 0;
            }
        }
        if (input.mouseX > 550) {
            hidePicture();
        }
    }

    // The run's buttons answer while the picture is in, and not while the screen leaves.
    bool buttonAnswers(short item) const override
    {
        if (offer.offers(item)) {
            return offer.answers(item) && !pictureShown && pictureClock <= 0 && !state.leaving;
        }
        return true;
    }

    void clicked(short item) override
    {
        if (offer.offers(item)) {
            if (item == RunOffer::Watch) {
                tickRunning = false;
                platform().haltChannel(tickChannel);
            }
            offer.clicked(item);
            return;
        }
        state.leaving = true;
        state.clock = 40;
    }

    void afterFrame() override
    {
        if (offer.afterFrame()) {
            keyLatch = false; // the viewer's Esc is not this screen's
            bars.value = bars.largest;
            if (program.quitRequested) {
                state.done = true;
            }
        }
    }

    void keys() override
    {
        if (keyLatch && (esc || enter)) {
            if (pictureShown) {
                playSound(sounds.buttonClickSound);
                hidePicture();
            } else {
                if (state.next == Screen::StageEnd) {
                    playSound(sounds.buttonClickSound);
                }
                state.leaving = true;
                if (state.clock > 40) {
                    state.clock = 40;
                }
            }
            keyLatch = false;
        }

        // The tick runs while the bars count: once from the frame they start.
        if (bars.value == 0 && !tickStarted) {
            tickStarted = tickRunning = true;
            startTick();
        }
        platform().setSoundVolume(settings.soundVolume);
        if (bars.value == bars.largest && tickRunning) {
            tickRunning = false;
            platform().haltChannel(tickChannel);
        }
    }

    void draw() override
    {
        drawImageTopLeft(menuImages.menuBackground, 0, 0);
        drawImage(statsImages.statsTitle, 400, 50);
        const Button &continueButton = resultsContinueButton, &masterpiece = masterpieceButton;
        if (state.clock < 40) {
            // Both come in: the continue button from below, the masterpiece button from above.
            drawImage(loaded(continueButton.pictures.normal), (float)continueButton.x,
                      (float)(continueButton.y + 200) - 5 * state.clock);
            drawImage(loaded(masterpiece.pictures.normal), (float)masterpiece.x,
                      5 * state.clock + (float)(masterpiece.y - 200));
            offer.draw(state, 0, 200 - 5 * state.clock);
        } else {
            drawButton(state, continueButton);
            offer.draw(state);
        }
        drawBars();
        drawScore();
        if (pictureClock > 79) {
            drawImageTopLeft(program.playfieldScreenshot, 50, 25);
        } else if (pictureClock > 0) {
            drawImageTopLeft(program.playfieldScreenshot, (float)(easeIn(-0.075, 12.875, pictureClock) - 500), 25);
        }
        if (state.clock >= 40) {
            // Over the picture, whose top reaches into the button: the button
            // that shows it stays whole and lit while it is out.
            SDL_Surface *const *look = pictureShown ? masterpiece.pictures.chosen : masterpiece.pictures.normal;
            drawImage(loaded(look), (float)masterpiece.x, (float)masterpiece.y);
        }
    }

    void drawBars() const
    {
        if (bars.value <= 0) {
            return;
        }
        for (int k = 0; k < 4; k++) {
            float counted = (float)experience[k] <= bars.value ? (float)experience[k] : bars.value;
            float y = (float)(210 + 50 * k);
            int image = roundHalfAway(counted * 224 / bars.scale);
            if (image >= 0 && image < 225) {
                drawStatsBar(k, image, 200, y);
            }
            drawNumber((int)counted, 213 + counted * 450 / bars.scale, y + 7, true);
        }
    }

    void drawScore() const
    {
        int score = currentMatch().game.score;
        if (titleClock < 80) {
            drawImageTopLeft(statsImages.statsDash, (float)(easeIn(-0.03, 4.9, titleClock) - 150), 200);
            float y = (float)easeIn(0.0225, -3.675, titleClock);
            drawImageTopLeft(statsImages.statsScoreLabel, 300, y + 650);
            drawNumber(score, 486, y + 667, false);
        } else {
            drawImageTopLeft(statsImages.statsDash, 50, 200);
            drawImageTopLeft(statsImages.statsScoreLabel, 300, 500);
            drawNumber(score, 486, 517, false);
        }
    }

    SDL_Surface *fade() const override { return whiteShown ? menuImages.whiteFade : nullptr; }

    void quit() override
    {
        platform().haltChannel(tickChannel);
        state.done = true;
    }
};

} // namespace

Screen stats(bool survivalGame)
{
    platform().haltMusic();
    StatsScreen screen(survivalGame);
    runScreen(screen);
    platform().haltChannel(tickChannel);
    return screen.state.next;
}
