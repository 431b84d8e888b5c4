// New hiscore: the player types a name; when the screen ends, a name that
// is not empty goes into the map's table with the score.
#include "modes.h"

#include "draw.h"
#include "screens.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

namespace {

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

} // namespace

Screen newHiscore()
{
    ScreenState r(0, Screen::NewHiscore);
    char name[maxNameLength + 1] = {};
    short length = 0, previousLength = 0;
    EscMenuKey escMenuKey;
    TypingKey keys[typingKeyCount];
    typingKeys(keys);
    bool held[typingKeyCount] = {};

    while (!r.done) {
        beginScreenFrame();

        advanceScreenClock(r);

        bool inputOpen = r.clock > 20;
        r.hoveredItem = inputOpen && input.mouseX > 575 && input.mouseY > 555 ? -1 : 0;
        if (inputOpen && itemClicked(r)) {
            r.leaving = true;
            r.next = Screen::HiscoreTable;
            r.clock = 20;
            playSound(sounds.buttonClickSound);
        }
        playButtonSounds(r);

        if (!escMenuKey.check() && keyDown(SDLK_RETURN) && r.clock > 20) {
            playSound(sounds.buttonClickSound);
            r.leaving = true;
            r.next = Screen::HiscoreTable;
            r.clock = 20;
        }

        // One character per press: a key must be let go before it types again.
        bool shift = keyDown(SDLK_LSHIFT) || keyDown(SDLK_RSHIFT);
        for (int k = 0; k < typingKeyCount; k++) {
            bool down = keyDown(keys[k].key);
            if (down && !held[k] && r.clock > 20) {
                char c = keys[k].character;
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

        DrawingInto frame(escMenuKey.frameTarget());
        bool entering = r.clock < 20 && !r.leaving;
        bool closing = r.clock < 20 && r.leaving;
        setAlpha(menuImages.whiteFade, 255);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
        if (r.clock < 20) {
            drawImage(buttons.statsContinueButton[0], 681, 675 - 5 * r.clock);
        } else {
            drawImage(otherButtonImage(r, -1, buttons.statsContinueButton), 681, 575);
        }
        float panelX = entering ? 1000 - 30 * r.clock : closing ? 30 * r.clock - 200 : 400;
        drawImage(statsImages.newHiscorePanel, panelX, 300);
        if (length == 0) {
            float promptX = entering ? 850 - 30 * r.clock : closing ? 30 * r.clock - 350 : 250;
            drawImageTopLeft(statsImages.newHiscorePrompt, promptX, 275);
        } else {
            drawText(name, r.clock < 20 ? 30 * r.clock - 341 : 259, 284, FontSize::Medium, TextAlign::Left);
        }

        bool quit = endScreenFrame(r);
        previousLength = length;
        if (quit) {
            r.done = true;
        }

        EscMenuOutcome outcome = escMenuKey.openIfAsked();
        if (outcome == EscMenuOutcome::MainMenu || outcome == EscMenuOutcome::Quit) {
            r.done = true;
            r.next = Screen::MainMenuIntro;
        }
    }

    // Saved however the screen was left: a name typed before quitting counts.
    if (length > 0) {
        saveHiscore(name, currentMatch().game.score);
    }
    return r.next;
}
