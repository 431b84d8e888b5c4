// The course of a game as rules: the frame's clocks, what the player asks
// for (the debug keys, the exit button, Esc and P, the focus), time-out and
// completion, the tutorial's script, the esc menu's answer, quit and loss.
// They read the match and the frame's input alone, and leave the sounds and
// the game's end to the loop.
#include "game.h"

#include "assets.h"
#include "core.h"

void stepGame(Match &m, const GameInput &in, const RuleOptions &rules)
{
    readGameInput(m, in, rules); // 2
    fire(m, in);                 // 3
    aim(m, in);                  // 4
    countDownTimers(m);          // 5
    moveBullets(m);              // 6
    emitAimSparks(m);            // 7
    moveParticles(m);            // 8
    checkTimeAndBoss(m);         // 9a
    runSpawners(m);              // 9b
    moveEnemies(m);              // 10a
    checkCompletion(m);          // 10b
    moveSplatters(m);            // 11
    moveEmitters(m);             // 12
    moveExpPopups(m);            // 13
    checkBulletHits(m);          // 14
    resolveCrowding(m);          // 15
    updateDerivedValues(m);      // 16
    applyLevelGains(m);          // 17
}

void advanceClocks(Match &m)
{
    m.game.frameNumber++;
    m.game.timeLeft--;
    if (m.game.mapCompleted) {
        m.game.completionCounter++;
        if (m.game.completionCounter == 160) {
            m.events.musicFadeMs = 2000;
        }
        if (m.game.completionCounter == 240) {
            // The closing fade is white: on to the statistics.
            m.game.leaveGame = true;
            m.game.end = GameEnd::Won;
            m.game.gameWon = true;
        }
    }
    m.game.levelTextCounter++;
    if (m.game.frameNumber == 1) {
        m.cannon.aimSpread = 25.0f;
    }
}

static void requestEscMenu(Match &m, bool withSound)
{
    if (withSound) {
        startSound(m, sounds.buttonClickSound);
    }
    m.game.escMenuPending = true;
    m.game.pictureTarget = PictureTarget::EscMenuBackdrop;
}

void readGameInput(Match &m, const GameInput &in, const RuleOptions &rules)
{
    if (rules.mapDebugKeys) {
        if (in.keyHeld(SDLK_q))
            m.events.frameBudgetMs = 200;
        if (in.keyHeld(SDLK_w))
            m.events.frameBudgetMs = 25;
        if (in.keyHeld(SDLK_e))
            m.events.frameBudgetMs = 18;
        if (in.keyHeld(SDLK_r))
            m.events.frameBudgetMs = 10;
        if (in.keyHeld(SDLK_t))
            m.events.frameBudgetMs = 2;
        if (in.keyHeld(SDLK_y))
            m.game.debugAutoKill = true;
        if (in.keyHeld(SDLK_u))
            m.game.debugAutoKill = false;
    }

    // The exit button reacts to the press, not the release.
    m.game.exitButtonHover = (in.mouseX > 750 && in.mouseY <= 21) ? 1 : 0;
    if (m.game.exitButtonHover == 1 && in.leftButton && !in.previousLeftButton) {
        m.game.escMenuPending = true;
        m.game.pictureTarget = PictureTarget::EscMenuBackdrop;
        startSound(m, sounds.buttonClickSound);
    } else if (m.game.exitButtonHover != m.game.previousExitButtonHover && m.game.exitButtonHover == 1) {
        startSound(m, sounds.buttonHoverSound);
    }

    if (!m.game.escReleased && !in.keyHeld(SDLK_ESCAPE)) {
        m.game.escReleased = true;
    }
    if (in.keyHeld(SDLK_ESCAPE) && m.game.escReleased && !m.game.shopPending) {
        requestEscMenu(m, true);
    }
    if (in.keyHeld(SDLK_p)) {
        requestEscMenu(m, true);
    }

    m.game.focus = in.focus;
    if (!(m.game.focus & SDL_APPINPUTFOCUS)) {
        requestEscMenu(m, false);
    }
}

void checkTimeAndBoss(Match &m)
{
    m.game.endConditions = 0;
    if (!m.game.isSurvival && m.game.timeLeft <= 0) {
        m.game.endConditions = 1;
    }
    if (m.game.isBossMap && m.world.enemies[0].state == SlotState::Spent) {
        m.game.timeLeft = 0;
    }
}

void checkCompletion(Match &m)
{
    if (m.game.noEnemiesAlive) {
        m.game.endConditions++;
    }
    if (m.game.endConditions == 2) {
        m.game.mapCompleted = true;
    }
}

// The tutorial's script, over the frame's picture: it draws its hints,
// holds the clocks while it explains, and may ask for a practice enemy or
// end the game.
void runTutorialHook(Match &m, const GameHooks &hooks)
{
    if (!hooks.tutorial) {
        return;
    }
    TutorialRequest request = hooks.tutorial(m);
    if (request == TutorialRequest::SpawnPracticeEnemy) {
        Enemy &practice = m.world.enemies[0];
        practice.state = SlotState::Live;
        practice.type = EnemyType::Basic;
        practice.value = 1;
        practice.speed = 0.25f;
        practice.velocityX = 0;
        practice.velocityY = 0.25f;
        practice.size = 2.0f;
        practice.x = (float)(160 + m.random.next() % 480);
        practice.y = -(enemySizeStep + minEnemySize) / 2;
        practice.variant = (short)(m.random.next() % 10);
        practice.maxHealth = 1;
        practice.health = 1;
        practice.passedGround = false;
    } else if (request == TutorialRequest::LeaveGame) {
        m.game.leaveGame = true;
        m.game.end = GameEnd::Left;
    }
}

void keepFrameValues(Match &m)
{
    m.cannon.previousAimX = m.cannon.aimX;
    m.cannon.previousAimY = m.cannon.aimY;
    m.cannon.previousAimAngle = m.cannon.aimAngle;
    m.game.previousExitButtonHover = m.game.exitButtonHover;
}

bool escMenuDue(const Game &game)
{
    return game.escMenuPending && !game.gameOver;
}

void visitEscMenu(Match &m, const GameHooks &hooks)
{
    if (!escMenuDue(m.game)) {
        return;
    }
    m.game.escMenuPending = false;
    m.game.escReleased = false;
    if (hooks.escMenu && hooks.escMenu()) {
        m.game.leaveGame = true;
        m.game.end = GameEnd::Left;
    }
    m.game.pictureTarget = PictureTarget::Screen;
}

void checkQuitAndLoss(Match &m, const GameInput &in)
{
    if (in.quit) {
        m.game.leaveGame = true;
        m.game.end = GameEnd::Quit;
    }
    // A loss in the same frame still shows the game-over screen, which
    // then ends at once on the quit that stays asked for.
    if (m.game.gameOver) {
        m.game.leaveGame = true;
        m.game.end = GameEnd::Lost;
    }
}
