// New hiscore: the player types a name; when the screen ends, a name that
// is not empty goes into the map's table with the score.
#include "modes.h"

#include "draw.h"
#include "screens.h"
#include "settings.h"
#include "assets.h"
#include "core.h"
#include "line_reader.h"

#include <cstdio>

namespace
{

const int maxNameLength = 15;

// The keys that type, in the order they are looked at.
const int typingKeyCount = 38;

struct TypingKey {
    SDLKey key;
    char character; // 0: backspace
};

void typingKeys(TypingKey keys[typingKeyCount])
{
    int n = 0;
    keys[n++] = {SDLK_SPACE, ' '};
    for (int c = 0; c < 26; c++) {
        keys[n++] = {(SDLKey)(SDLK_a + c), (char)('a' + c)};
    }
    for (int c = 0; c < 10; c++) {
        keys[n++] = {(SDLKey)(SDLK_0 + c), (char)('0' + c)};
    }
    keys[n++] = {SDLK_BACKSPACE, 0};
}

class NameEntry : public ScreenSteps
{
public:
    NameEntry() : ScreenSteps(0, Screen::NewHiscore)
    {
        buttonTable = &resultsContinueButton; // the same as the statistics'
        buttonCount = 1;
        typingKeys(typing);
        int score = currentMatch().game.score;
        // The place the score goes to, as the table stands now; a table
        // that cannot be read leaves the score alone.
        LineReader reader;
        char place[24] = "";
        if (openHiscores(reader)) {
            HiscoreTable table;
            readHiscoreTable(reader, table);
            snprintf(place, sizeof place, "   Place %i", hiscorePlace(table, score) + 1);
        }
        snprintf(scoreLine, sizeof scoreLine, "Score %i%s", score, place);
    }

    // Saved however the screen was left: a name typed before quitting counts.
    void saveName() const
    {
        int row = -1;
        if (length > 0) {
            saveHiscore(name, currentMatch().game.score, &row);
        }
        newHiscoreRow = state.next == Screen::HiscoreTable ? row : -1;
    }

private:
    char name[maxNameLength + 1] = {};
    char scoreLine[48] = "";
    short length = 0, previousLength = 0;
    EscMenuKey escMenuKey;
    TypingKey typing[typingKeyCount];
    bool held[typingKeyCount] = {};

    void toTable()
    {
        state.leaving = true;
        state.next = Screen::HiscoreTable;
        state.clock = 20;
    }

    void update() override { advanceScreenClock(state); }

    bool inputOpen() const override { return state.clock > 20; }

    void clicked(short) override { toTable(); }

    void keys() override
    {
        if (!escMenuKey.check() && keyDown(SDLK_RETURN) && state.clock > 20) {
            playSound(sounds.buttonClickSound);
            toTable();
        }

        // One character per press: a key must be let go before it types again.
        bool shift = keyDown(SDLK_LSHIFT) || keyDown(SDLK_RSHIFT);
        for (int k = 0; k < typingKeyCount; k++) {
            bool down = keyDown(typing[k].key);
            if (down && !held[k] && state.clock > 20) {
                char c = typing[k].character;
                if (c == 0) {
                    if (length > 0) {
                        length--;
                        name[length] = '\0';
                    }
                } else if (length < maxNameLength) {
                    name[length] = shift && c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
                    length++;
                }
            }
            held[k] = down;
        }
        if (length != previousLength) {
            playSound(sounds.buttonPressSound);
        }
    }

    SDL_Surface *frameTarget() const override { return escMenuKey.frameTarget(); }

    void draw() override
    {
        bool entering = state.clock < 20 && !state.leaving;
        bool closing = state.clock < 20 && state.leaving;
        setAlpha(menuImages.whiteFade, 255);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
        const Button &continueButton = resultsContinueButton;
        if (state.clock < 20) {
            drawImage(loaded(continueButton.pictures.normal), (float)continueButton.x,
                      (float)(continueButton.y + 100) - 5 * state.clock);
        } else {
            drawButton(state, continueButton);
        }
        float panelX = entering ? 1000 - 30 * state.clock : closing ? 30 * state.clock - 200 : 400;
        drawImage(statsImages.newHiscorePanel, panelX, 300);
        if (length == 0) {
            float promptX = entering ? 850 - 30 * state.clock : closing ? 30 * state.clock - 350 : 250;
            drawImageTopLeft(statsImages.newHiscorePrompt, promptX, 275);
        } else {
            drawText(name, state.clock < 20 ? 30 * state.clock - 341 : 259, 284, FontSize::Medium, TextAlign::Left);
        }
        // What goes into the table, under the name bar, travelling with the panel.
        drawText(scoreLine, panelX, 342, FontSize::Small, TextAlign::Centre);
    }

    void afterFrame() override
    {
        previousLength = length;
        EscMenuOutcome outcome = escMenuKey.openIfAsked();
        if (outcome == EscMenuOutcome::MainMenu || outcome == EscMenuOutcome::Quit) {
            state.done = true;
            state.next = Screen::MainMenuIntro;
        }
    }
};

} // namespace

Screen newHiscore()
{
    NameEntry screen;
    runScreen(screen);
    screen.saveName();
    return screen.state.next;
}
