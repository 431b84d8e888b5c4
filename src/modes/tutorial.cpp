// The tutorial: a script laid over the game on the map "Tutorial". It holds
// the clock while it explains, drops single practice enemies into slot 0,
// waits for the player to do what its hints ask, and twice stops the game
// for pages that explain the panels and the skills.
#include "modes.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{

struct PageText {
    const char *text;
    short y;
};

struct Page {
    TextAlign alignment; // left at x 200, or centred on x 400
    short arrowCount;
    short arrowY[2]; // arrows at x 175
    short lineCount;
    PageText lines[4];
};

// Pages 0-4 open after the practice, 6 just before the first common level;
// 5 and 7 only end their overlay.
const Page pages[8] = {
    {TextAlign::Left,
     2,
     {75, 125},
     3,
     {{"This shows your current level.", 66},
      {"This shows the amount of gained experience,", 106},
      {"the bar shows the progress to the next level.", 126}}},
    {TextAlign::Centre,
     0,
     {},
     4,
     {{"The damage skill", 56},
      {"makes your bullets more deadly.", 76},
      {"You get more damage experience", 106},
      {"from critical and multikills.", 126}}},
    {TextAlign::Centre,
     0,
     {},
     4,
     {{"The accuracy skill", 156},
      {"increases your accuracy.", 176},
      {"You get more accuracy experience", 206},
      {"the more accurate you are.", 226}}},
    {TextAlign::Centre,
     0,
     {},
     4,
     {{"The speed skill", 256},
      {"increases your firing rate.", 276},
      {"You get more speed experience", 306},
      {"the faster you kill.", 326}}},
    {TextAlign::Centre,
     0,
     {},
     4,
     {{"The homing skill", 356},
      {"makes your bullets home to the enemies.", 376},
      {"You get more homing experience", 406},
      {"by killing enemies that are far away.", 426}}},
    {TextAlign::Left, 0, {}, 0, {}},
    {TextAlign::Left,
     1,
     {525},
     3,
     {{"When you get new common level", 447},
      {"you are awarded with 1000 free experience", 467},
      {"for a level you choose.", 487}}},
    {TextAlign::Left, 0, {}, 0, {}},
};

void drawPage(short page)
{
    if (page < 0 || page > 7) {
        return;
    }
    const Page &p = pages[page];
    for (int n = 0; n < p.arrowCount; n++) {
        drawImage(settingsImages.tutorialArrow, 175, p.arrowY[n]);
    }
    for (int n = 0; n < p.lineCount; n++) {
        float x = p.alignment == TextAlign::Centre ? 400.0f : 200.0f;
        drawText(p.lines[n].text, x, p.lines[n].y, FontSize::Small, p.alignment);
    }
}

// Lines centred on x 400 at the given tops, on one plate that holds the
// widest of them, so they read over the stains of the field.
void drawHintLines(const char *const *lines, const short *tops, int count)
{
    int widest = 0;
    for (int n = 0; n < count; n++) {
        widest = std::max(widest, (int)strlen(lines[n]) * glyphWidths[(int)FontSize::Small]);
    }
    const int padX = 8, padY = 8;
    int top = tops[0] - padY, bottom = tops[count - 1] + glyphHeights[(int)FontSize::Small] + padY;
    // Never over the panels: the field runs from x 150 to 649.
    int left = std::max(400 - widest / 2 - padX, 152), right = std::min(400 + (widest + 1) / 2 + padX, 647);
    drawPlate(left, top, right, bottom, hintPlate);
    for (int n = 0; n < count; n++) {
        drawText(lines[n], 400, tops[n], FontSize::Small, TextAlign::Centre);
    }
}

} // namespace

GameHooks playerGameHooks()
{
    GameHooks hooks;
    hooks.shop = shop;
    hooks.escMenu = escMenu;
    hooks.tutorial = tutorial;
    hooks.tutorialHints = [](const Match &m) { drawTutorialHints(m.game.tutorialStep); };
    return hooks;
}

void drawTutorialHints(short step)
{
    if (step >= 141 && step <= 299) {
        const char *const lines[] = {"Shoot the enemies with mouse1.",
                                     "Don't let them reach the bottom of the screen."};
        const short tops[] = {166, 216};
        drawHintLines(lines, tops, 2);
    }
    if (step >= 341 && step <= 409) {
        const char *const lines[] = {"Keep your mouse still to get perfect accuracy.",
                                     "With perfect accuracy you shoot critical bullets", "that deal double damage."};
        const short tops[] = {166, 216, 266};
        drawHintLines(lines, tops, 3);
    }
}

namespace
{

// The steps that wait for the player instead of counting frames.
bool stepMayAdvance(const Match &m, short step)
{
    switch (step) {
    case 281:
    case 391:
    case 410:
        return m.world.enemies[0].state == SlotState::Spent; // the practice enemy is gone
    case 380:
        return m.cannon.critArmed;
    case 451:
        return m.game.commonExp > 2599;
    default:
        return true;
    }
}

enum class PagesItem : short { Continue = backButtonItem };

// The continue button under the pages, for each overlay.
const PointerArea pagesButtonArea = {-91, -20, 90, 19};
const Button firstPagesButton = {(short)PagesItem::Continue, 400, 475, pagesButtonArea,
                                 pictureSet(buttons.tutorialContinueButton)};
const Button secondPagesButton = {(short)PagesItem::Continue, 400, 375, pagesButtonArea,
                                  pictureSet(buttons.tutorialContinueButton)};

class TutorialPages : public ScreenSteps
{
public:
    explicit TutorialPages(short first) : page(first)
    {
        ownFrameEnd = true;
        choicesTaped = true;
    }

    bool left = false; // the player left the game from inside the pages

private:
    short page;
    EscMenuKey escMenuKey;
    bool enterLatch = false; // a key held into the pages must be let go first

    void turnPage()
    {
        page++;
        if (page == 5 || page == 7) {
            state.done = true;
        }
    }

    void update() override
    {
        // Pages from 6 on belong to the second overlay, whose button sits higher.
        bool second = page >= 6;
        buttonTable = second ? &secondPagesButton : &firstPagesButton;
        buttonCount = 1;
    }

    // The one choice of the pages: the next one, by the button or Enter.
    static const short nextPage = 1;
    void clicked(short) override { choice(nextPage); }
    void choose(short item) override
    {
        if (item == nextPage) {
            turnPage();
        }
    }

    void keys() override
    {
        escMenuKey.check();
        if (!keyDown(SDLK_RETURN)) {
            enterLatch = true;
        } else if (enterLatch && !choicesFromTape()) {
            playSound(sounds.buttonClickSound);
            enterLatch = false;
            choice(nextPage);
        }
    }

    SDL_Surface *frameTarget() const override { return escMenuKey.frameTarget(); }

    void draw() override
    {
        drawImageTopLeft(program.screenshot, 0, 0);
        drawButton(state, *buttonTable);
        drawPage(page);
        // The game's rule for the figure, not the menus': these pages are part of a game.
        if (fpsDisplay() != FpsDisplay::Never) {
            drawSlotNumber(frameClock.fps, FpsSlot);
        }
        drawPointer(menuImages.menuCursor, (float)(input.mouseX - 1), (float)(input.mouseY - 1), false);
    }

    void quit() override
    {
        state.done = true;
        left = true;
    }

    // Out of the game from the esc menu, or a quit confirmed meanwhile.
    void afterFrame() override
    {
        bool toMainMenu = escMenuKey.openIfAsked() == EscMenuOutcome::MainMenu;
        if (toMainMenu || program.quitRequested) {
            leave();
        }
    }

    void leave()
    {
        state.done = true;
        left = true;
        state.next = Screen::MainMenuIntro;
    }
};

} // namespace

bool tutorialPages(short page)
{
    TutorialPages screen(page);
    runScreen(screen);
    return screen.left;
}

// The pages over the still, then the game's picture back on the screen.
static TutorialRequest showTutorialPages(Match &m, short page)
{
    bool quit = tutorialPages(page);
    m.game.pictureTarget = PictureTarget::Screen;
    return quit ? TutorialRequest::LeaveGame : TutorialRequest::None;
}

TutorialRequest tutorial(Match &m)
{
    short &step = m.game.tutorialStep;
    if (stepMayAdvance(m, step) && step < SHRT_MAX) {
        step++;
    }

    // While it explains, the time limit stands still and the map's schedule
    // keeps going round between frames 200 and 240.
    if (step <= 450) {
        if (m.game.frameNumber > 240) {
            m.game.frameNumber = 200;
        }
        m.game.timeLeft++;
    }

    if (!replaySeeking()) {
        drawTutorialHints(step); // a jump's frames are never shown
    }

    switch (step) {
    case 280:
    case 390:
    case 402:
        return TutorialRequest::SpawnPracticeEnemy;
    case 449:
    case 452:
        // The rest of this frame and the next one go to the still behind the pages.
        m.game.pictureTarget = PictureTarget::Still;
        return TutorialRequest::None;
    case 450:
    case 453:
        return showTutorialPages(m, step == 450 ? 0 : 6);
    default:
        return TutorialRequest::None;
    }
}
