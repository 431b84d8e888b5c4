// The shop overlay: after every common level the player gives 1000
// experience to one skill.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

namespace
{

// The buy buttons, one for each skill, answer as the result they give.
// Their places are the top left of their pictures while the panel is at
// rest: the pictures rise and fall with the panel, and the pointer is taken
// at rest only, over the middle of a picture.
const PointerArea buyButtonArea = {17, 17, 96, 59};
const ButtonPictures buyButtonPictures = {&shopImages.buyButton, &shopImages.buyButtonHover, &shopImages.buyButtonHover,
                                          nullptr, &shopImages.buyButtonDisabled};
const Button buyButtons[4] = {
    {(short)ShopResult::Damage, 438, 110, buyButtonArea, buyButtonPictures},
    {(short)ShopResult::Accuracy, 438, 210, buyButtonArea, buyButtonPictures},
    {(short)ShopResult::Speed, 438, 310, buyButtonArea, buyButtonPictures},
    {(short)ShopResult::Homing, 438, 410, buyButtonArea, buyButtonPictures},
};
// The panel's top at rest.
const int panelRestY = 100;
// The centre of a Buy's level-up mark from its button's top left: in the
// panel's margin right of the button.
const int levelUpMarkX = 126, levelUpMarkY = 38;

bool canLevelUp(const Game &game, short level)
{
    return level != 5 && !(level == 3 && game.skillLimit != SkillLimit::Open);
}

SDL_Surface *levelImageFor(const Game &game, short level)
{
    if (game.skillLimit != SkillLimit::Open && level == 3) {
        return gameImages.levelCappedImage;
    }
    return level >= 0 && level <= 5 ? gameImages.levelImages[level] : nullptr;
}

// The levels, bars and figures of the four skills into shopPanel.
void composeShopPanel(const Game &game)
{
    DrawingInto panel(shopImages.shopPanel);
    drawImageTopLeft(shopImages.shopBackground, 0, 0);
    for (int k = 0; k < 4; k++) {
        drawImageTopLeft(levelImageFor(game, game.skills[k].level), 165, 7 + 100 * k);
    }
    for (int k = 0; k < 4; k++) {
        short level = game.skills[k].level;
        bool showGoal = canLevelUp(game, level) && settings.showExpGoals != 0 && level >= 0 && level < 5;
        drawImageTopLeft(showGoal ? gameImages.expBarImages[level] : gameImages.expBarEmptyImage, 75, 62 + 100 * k);
    }
    for (int k = 0; k < 4; k++) {
        drawSlotNumber(game.skills[k].exp, (short)(ShopDamageExpSlot + k));
    }
    for (int k = 0; k < 4; k++) {
        short level = game.skills[k].level;
        if (canLevelUp(game, level) && level >= 0) {
            drawImageTopLeft(gameImages.levelBarFills[barFillIndex(game.skills[k].exp, level, skillLevelThresholds, 5)],
                             75, 62 + 100 * k);
        }
    }
}

// The panel, then the finished still into composedScreenshot.
void composeShop(const Game &game)
{
    composeShopPanel(game);
    DrawingInto still(program.composedScreenshot);
    drawImageTopLeft(program.screenshot, 0, 0);
    setAlpha(menuImages.blackFade, 200);
    drawImageTopLeft(menuImages.blackFade, 0, 0);
    drawImageTopLeft(shopImages.shopPanel, 200, panelRestY);
    drawImage(shopImages.shopTitleImage, 400, 50);
}

// The panel rises from below, and a purchase lets it fall away.
class Shop : public ScreenSteps
{
public:
    explicit Shop(const Game &played) : game(played)
    {
        buttonTable = buyButtons;
        buttonCount = 4;
        hoverKeptWhileClosed = true;
        choicesTaped = true;
    }

    ShopResult result() const { return (ShopResult)state.hoveredItem; }

private:
    const Game &game;
    EscMenuKey escMenuKey{true}; // armed at entry: Esc held into the shop opens the esc menu
    int blackAlpha = 0;
    int panelY = 0;

    void update() override
    {
        if (state.leaving) {
            state.clock -= 1.75f;
            if (state.clock < 1.75f) {
                state.done = true;
            }
        } else {
            state.clock += 1;
        }
        blackAlpha = state.clock < 40 ? roundHalfAway(5 * state.clock) : 200;
        float t = state.clock - 20;
        panelY = state.clock < 60 ? roundHalfAway(0.325 * t * t - 25.5 * t) + 600 : panelRestY;
    }

    bool inputOpen() const override { return state.clock > 60; }
    bool pressSounds() const override { return inputOpen(); }

    // A skill that cannot rise any more has its button disabled.
    bool canBuy(short item) const { return canLevelUp(game, game.skills[item - 1].level); }
    bool buttonAnswers(short item) const override { return canBuy(item); }

    void clicked(short item) override { choice(item); }

    // A skill bought: the result is the item hovered. A replay's choice of
    // a skill that cannot rise is not taken, as its click would not be.
    void choose(short item) override
    {
        if (item < 1 || item > 4 || !canBuy(item)) {
            return;
        }
        state.hoveredItem = item;
        state.leaving = true;
        state.clock = 60;
    }

    void keys() override { escMenuKey.check(); }
    SDL_Surface *frameTarget() const override { return escMenuKey.frameTarget(); }

    void draw() override
    {
        if (state.clock < 60) {
            drawImageTopLeft(program.screenshot, 0, 0);
            setAlpha(menuImages.blackFade, blackAlpha);
            drawImageTopLeft(menuImages.blackFade, 0, 0);
        } else {
            drawImageTopLeft(program.composedScreenshot, 0, 0);
        }
        if (state.clock > 20 && state.clock < 60) {
            drawImageTopLeft(shopImages.shopPanel, 200, (float)panelY);
            drawImage(shopImages.shopTitleImage, 400, (float)(150 - panelY));
        }
        for (const Button &button : buyButtons) {
            SDL_Surface *picture =
                canBuy(button.item) ? buttonPicture(state, button) : loaded(button.pictures.disabled);
            float y = (float)(button.y + panelY - panelRestY);
            drawImageTopLeft(picture, (float)button.x, y);
            // The panel's own level-gained mark, right of a Buy that would raise the level.
            if (canBuy(button.item) && shopGiftRaisesLevel(game, (SkillId)(button.item - 1))) {
                drawImage(textImages.levelUpPopupImage, (float)button.x + levelUpMarkX, y + levelUpMarkY);
            }
        }
    }

    void quit() override
    {
        state.done = true;
        state.hoveredItem = (short)ShopResult::Quit;
    }

    void afterFrame() override
    {
        switch (escMenuKey.openIfAsked()) {
        case EscMenuOutcome::MainMenu:
            state.done = true;
            state.hoveredItem = (short)ShopResult::MainMenu;
            break;
        case EscMenuOutcome::Quit:
            state.done = true;
            state.hoveredItem = (short)ShopResult::Quit;
            break;
        case EscMenuOutcome::NotAsked:
        case EscMenuOutcome::Continue:
            break;
        }
    }
};

} // namespace

ShopResult shop(const Game &game)
{
    Shop screen(game);
    if (!replaySeeking()) {
        composeShop(game);
    }
    playSound(sounds.shopSound);
    runScreen(screen);
    return screen.result();
}
