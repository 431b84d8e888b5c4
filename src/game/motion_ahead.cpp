// Pictures between two rule steps: where each moving thing stands a part of
// a step past the last one, carried forward by the motion the next step
// gives it. Each thing is carried by its own fields, never by the change
// since the step before, so a slot freed and taken again within one step
// shows its new thing where that one is.
#include "game.h"

#include "draw.h"
#include "core.h"

#include <cmath>

static const double pi = 3.14159265;

float shownAhead(const Match &m, const GameView &view)
{
    if (!(view.ahead > 0)) {
        return 0;
    }
    // No step follows at once: the game is over or leaves, or an overlay
    // opens over this picture.
    const Game &g = m.game;
    if (g.gameOver || g.leaveGame || g.shopPending || g.escMenuPending) {
        return 0;
    }
    return view.ahead < 1 ? view.ahead : 1;
}

ShownPlace enemyAhead(const Enemy &e, float ahead)
{
    if (ahead <= 0) {
        return {e.x, e.y};
    }
    Enemy next = e;
    steerEnemy(next, enemyRadius(e.size));
    return {e.x + ahead * next.velocityX, e.y + ahead * next.velocityY};
}

ShownPlace bulletAhead(const Bullet &b, float ahead)
{
    if (ahead <= 0) {
        return {b.x, b.y};
    }
    return {(float)(b.x + ahead * 15 * cos(b.angle)), (float)(b.y - ahead * 15 * sin(b.angle))};
}

// A thing moving at speed (px a step) in direction (radians), ahead steps on.
static ShownPlace carriedAlong(float x, float y, float speed, double direction, float ahead)
{
    if (ahead <= 0) {
        return {x, y};
    }
    return {(float)(x + ahead * speed * cos(direction)), (float)(y - ahead * speed * sin(direction))};
}

ShownPlace particleAhead(const Particle &p, float ahead)
{
    return carriedAlong(p.x, p.y, p.speed * p.damping, p.direction / 180 * pi, ahead);
}

ShownPlace splatterAhead(const Splatter &s, float ahead)
{
    return carriedAlong(s.x, s.y, (float)(s.speed * 0.88), s.direction / 180 * pi, ahead);
}

ShownPlace emitterAhead(const Splatter &e, float ahead)
{
    return carriedAlong(e.x, e.y, (float)(e.speed * 0.96), e.direction / 5 * pi, ahead);
}

float expPopupXAhead(const ExpPopup &e, float ahead)
{
    if (ahead <= 0) {
        return e.x;
    }
    float speed = (float)(e.speed + 0.1);
    return speed > 0 ? e.x - ahead * speed : e.x;
}

ShownAim shownAim(const Match &m, const GameView &view, float ahead)
{
    const Cannon &c = m.cannon;
    ShownAim shown = {c.aimX,
                      c.aimY,
                      c.aimAngle,
                      {c.sightLeftEndX, c.sightLeftEndY, c.sightRightEndX, c.sightRightEndY},
                      c.sightSize};
    if (ahead <= 0) {
        return shown;
    }
    // The next step aims at the newest pointer, turning from this step's aim.
    Cannon next = c;
    next.previousAimAngle = c.aimAngle;
    aimCannon(next, m.game.skill(SkillId::Accuracy).level, view.pointerX, view.pointerY);
    shown.aimX = next.aimX;
    shown.aimY = next.aimY;
    shown.aimAngle = next.aimAngle;
    shown.ends = sightLineEnds(next.aimAngle, c.aimSpread);
    float spread = c.aimSpread + ahead * (next.aimSpread - c.aimSpread);
    shown.sightSize = sightSizeFor(spread, next.aimDistance);
    return shown;
}
