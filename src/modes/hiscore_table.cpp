// The hiscore table of the current map, over a whitened picture of the
// main menu (after a game) or of the map screen that opened it.
#include "modes.h"
#include "platform.h"

#include "draw.h"
#include "screens.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <SDL_gfxPrimitives.h>

#include <string>

namespace
{

// The main menu at rest, as the table shows it behind its veil.
void drawMainMenuAtRest()
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawMainMenuButtonsAtRest();
}

// A surface's pixels kept while a replay draws over them.
class KeptPicture
{
public:
    explicit KeptPicture(SDL_Surface *picture)
        : surface(picture), copy(picture ? SDL_ConvertSurface(picture, picture->format, picture->flags) : nullptr)
    {
    }
    ~KeptPicture()
    {
        if (copy) {
            SDL_BlitSurface(copy, nullptr, surface, nullptr);
            SDL_FreeSurface(copy);
        }
    }
    KeptPicture(const KeptPicture &) = delete;
    KeptPicture &operator=(const KeptPicture &) = delete;

private:
    SDL_Surface *surface, *copy;
};

// The play mark of a row with a kept replay, right of its score.
void drawReplayMark(float x, float y, bool hovered)
{
    SDL_Surface *target = drawTarget();
    if (!target) {
        return;
    }
    Sint16 x1 = toCoordinate(x), x2 = toCoordinate(x + 14);
    Sint16 y1 = toCoordinate(y + 7), y2 = toCoordinate(y + 15), y3 = toCoordinate(y + 23);
    Uint8 red = hovered ? 200 : 20, green = hovered ? 40 : 30, blue = hovered ? 40 : 70;
    filledTrigonRGBA(target, x1, y1, x1, y3, x2, y2, red, green, blue, 255);
    aatrigonRGBA(target, x1, y1, x1, y3, x2, y2, 255, 255, 255, 255);
}

// The top of a row of the table, and the right end of the scores at rest.
int rowTop(int row)
{
    return 230 + 32 * row;
}
const int scoresRight = 650;
// A kept replay's play mark stands right of its row's score; the pointer is
// taken a little around it.
const PointerArea replayMarkArea = {-6, 3, 18, 27};

// A light plate behind the heading and the rows, its left edge offset
// from the names' left; it slides with them. Over it the whitened screen
// behind no longer reads into the table.
const int plateLeft = -14, plateRight = 524, plateTop = 140, plateBottom = 556;

const PlateLook tablePlate = {14, {255, 255, 255, 250}, {74, 90, 122, 150}};
// The row that the player's name has just gone into, in the warm highlight.
const PlateLook litRowPlate = {8, {255, 181, 72, 150}, {214, 120, 20, 220}};

void drawTablePlate(float left)
{
    drawPlate(toCoordinate(left + plateLeft), plateTop, toCoordinate(left + plateRight), plateBottom, tablePlate);
}

void drawLitRow(float left, int top)
{
    drawPlate(toCoordinate(left + plateLeft + 6), top - 1, toCoordinate(left + plateRight - 6), top + 31, litRowPlate);
}

} // namespace

int newHiscoreRow = -1;

namespace
{

class HiscoreTableScreen : public ScreenSteps
{
public:
    explicit HiscoreTableScreen(bool afterGame)
        : ScreenSteps(0, afterGame ? Screen::HiscoreTable : Screen::HiscorePopup), fromGame(afterGame),
          litRow(afterGame ? newHiscoreRow : -1)
    {
        newHiscoreRow = -1;
        backButton = true;
        loadHiscores(table);
        for (int i = 0; i < hiscoreRows; i++) {
            replays[i] = rowReplay(table, i);
            if (!replays[i].empty()) {
                marks[buttonCount++] = {(short)(i + 1), scoresRight + 2, rowTop(i), replayMarkArea, {}};
            }
        }
        buttonTable = marks;
    }

private:
    // After a game the screen comes out of white and keys wait 21 frames.
    bool fromGame;
    int litRow; // the player's new row, or -1
    HiscoreTable table;
    // The rows' kept replays (real paths, empty for none), and the marks of
    // the rows that have one, in order; item row + 1 is a row's mark.
    std::string replays[hiscoreRows];
    Button marks[hiscoreRows];
    // Esc or Enter still held from watching a run must be let go first.
    bool keysHeldFromRun = false;

    // The row's run in the window; Esc or its end comes back here.
    void playRow(int row)
    {
        {
            KeptPicture still(program.screenshot), veiled(program.composedScreenshot);
            GameOptions options;
            options.hooks = playerGameHooks();
            if (watchReplayFile(replays[row].c_str(), options).verdict == ReplayRun::Unusable) {
                return;
            }
        }
        platform().haltMusic();
        startMusic(music.menuMusic, -1);
        keysHeldFromRun = true; // a quit confirmed while watching ends the table at this frame's end
    }

    void leave() { closeSubmenu(state, Screen::MainMenu); }

    void update() override
    {
        advanceScreenClock(state);
        if (state.clock > 20) {
            fromGame = false;
        }
    }

    bool inputOpen() const override { return state.clock > 20; }

    void clicked(short item) override
    {
        if (item >= 1 && item <= hiscoreRows) {
            playRow(item - 1);
        } else {
            leave();
        }
    }

    void keys() override
    {
        if (keysHeldFromRun) {
            keysHeldFromRun = keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN);
            return;
        }
        if (!fromGame && (keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN))) {
            if (state.next != Screen::MainMenu) {
                playSound(sounds.buttonClickSound);
            }
            leave();
        }
    }

    void draw() override
    {
        if (state.clock < 20 && !fromGame) {
            drawImageTopLeft(program.screenshot, 0, 0);
            setAlpha(menuImages.whiteFade, roundHalfAway(11.75 * state.clock));
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        } else {
            drawImageTopLeft(program.composedScreenshot, 0, 0);
        }
        float left = 150, right = scoresRight;
        if (state.clock < 20) {
            left = 800 - 32.5f * state.clock;
            right = 1300 - 32.5f * state.clock;
        }
        drawTablePlate(left);
        if (litRow >= 0 && litRow < hiscoreRows) {
            drawLitRow(left, rowTop(litRow));
        }
        drawImage(menuImages.logoImage, 400, 50);
        if (fromGame) {
            setAlpha(menuImages.whiteFade, roundHalfAway(255 - 12.75 * state.clock));
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        }
        drawBackButton(state, true);

        drawText(currentMap, left, 151, FontSize::Large, TextAlign::Left);
        int markCount = 0;
        for (int i = 0; i < hiscoreRows; i++) {
            float y = (float)rowTop(i);
            drawText(table.names[i], left, y, FontSize::Medium, TextAlign::Left);
            drawText(table.scoreTexts[i], right, y, FontSize::Medium, TextAlign::Right);
            if (markCount < buttonCount && marks[markCount].item == i + 1) {
                const Button &mark = marks[markCount++];
                // The marks slide in with the scores.
                drawReplayMark(right + (float)(mark.x - scoresRight), (float)mark.y, state.hoveredItem == mark.item);
            }
        }
    }
};

} // namespace

Screen showHiscores(bool afterGame)
{
    if (!platform().musicPlaying()) {
        startMusic(music.menuMusic, -1);
    }
    HiscoreTableScreen screen(afterGame);

    if (afterGame) {
        DrawingInto still(program.screenshot);
        drawMainMenuAtRest();
    }
    {
        DrawingInto backdrop(program.composedScreenshot);
        drawImageTopLeft(program.screenshot, 0, 0);
        setAlpha(menuImages.whiteFade, 235);
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
    }
    DrawingInto onScreen(program.display); // also a pop-up inside a map screen's frame
    runScreen(screen);
    return screen.state.next;
}
