// The cannon: firing, the aim and its spread, the critical latch, the sight,
// bullet flight, sparks, homing and the reload interval.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>

// Runs the cannon and its bullets one frame at a time. Angles are in radians with sines subtracted
// from y, since y grows downward, and the cannon turns about (400, 550). stepGame calls fire
// before aim, so a shot uses the aim and sight size left by the previous frame. aimCannon sets
// critArmed when the spread has closed far enough, and the next shot uses it up.
// updateDerivedValues comes after the hits, so a new damage or reload value counts from the
// following frame.
static const float minBulletAngle = 0.1f;
static const float maxBulletAngle = (float)(3.14159265 - 0.1);

// Keeps every bullet at least 0.1 radians above the horizontal on both sides: 0.02 becomes 0.1,
// and 3.12 becomes about 3.04.
static float clampBulletAngle(float angle)
{
    if (angle < minBulletAngle) {
        angle = minBulletAngle;
    }
    if (angle > maxBulletAngle) {
        angle = maxBulletAngle;
    }
    return angle;
}

// When the table is full the particle is dropped without notice, so nothing may depend on it
// having been added.
void addParticle(Match &m, ParticleKind kind, float x, float y, float speed, float damping, float direction)
{
    int i = freeSlot(m.world.particles);
    if (i < 0) {
        return;
    }
    Particle &p = m.world.particles[i];
    p.state = SlotState::Live;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.speed = speed;
    p.damping = damping;
    p.direction = direction;
}

void fire(Match &m, const GameInput &in)
{
    // Tests that the button is held, not that it was just pressed, so holding it fires again
    // whenever the reload has run out.
    if (!in.leftButton || m.cannon.reloadFrames > 0 || m.game.escMenuPending) {
        return;
    }
    int i = freeSlot(m.world.bullets);
    if (i < 0) {
        return; // twelve in flight: no shot, no reload
    }
    Bullet &a = m.world.bullets[i];
    a.state = SlotState::Live;
    m.cannon.shotOffsetDirection = (float)(m.random.next() % 359);
    if (m.cannon.critArmed) {
        // With no offset the distance below is 0 and the bullet goes exactly for the aim point.
        m.cannon.shotOffsetDistance = 0;
        a.crit = true;
        startSound(m, sounds.critShotSound);
    } else {
        // The draw is from 0 to sightSize - 1, and the 1 avoids a modulo by zero. With a sight of
        // 40 and a draw of 10, the shot lands sqrt(400) = 20 from the aim point.
        m.cannon.shotOffsetDistance = (float)(m.random.next() % (m.cannon.sightSize > 0 ? m.cannon.sightSize : 1));
        a.crit = false;
        startSound(m, sounds.shotSound);
    }
    a.x = 400 + 30 * cos(m.cannon.aimAngle);
    a.y = 550 - 30 * sin(m.cannon.aimAngle);
    // The square root spreads the shots evenly over the circle.
    double d = sqrt(m.cannon.sightSize * m.cannon.shotOffsetDistance);
    double direction = m.cannon.shotOffsetDirection / 180 * 3.14159265;
    a.targetX = m.cannon.aimX + d * cos(direction);
    a.targetY = m.cannon.aimY - d * sin(direction);
    // Keeps the target above the pivot's height of 550, so the shot is directed upward.
    if (a.targetY > 549) {
        a.targetY = 549;
    }
    a.angle = angleBetween(400, 550, a.targetX, a.targetY);
    a.markerTimer = 16;
    a.hits = 0;
    // Added rather than assigned, so whatever the countdown left at or below zero is credited to
    // the next wait.
    m.cannon.reloadFrames += m.cannon.reloadInterval;
    m.cannon.critArmed = false;
    a.angle = clampBulletAngle(a.angle);
    // Each shot opens the sight. Held still from a spread of 5, it takes about 120 frames at
    // accuracy 0 and 34 at accuracy 4 to fall below 1.5 and arm again.
    m.cannon.aimSpread += 5;
    m.cannon.muzzleFlashTimer = 9;
    m.cannon.muzzleFlashVariant = (short)(m.random.next() % 2);
    m.cannon.muzzleFlashAngle = m.cannon.aimAngle;
}

// Works in a fixed order: limit the pointer, find the angle, update the spread, update the latch,
// then derive the sight from the result. The turn is measured against previousAimAngle, which
// keepFrameValues must store between frames.
void aimCannon(Cannon &c, short accuracyLevel, int pointerX, int pointerY)
{
    c.aimX = pointerX;
    if (c.aimX <= 149) {
        c.aimX = 150;
    }
    if (c.aimX > 650) {
        c.aimX = 650;
    }
    c.aimY = pointerY;
    if (c.aimY > 550) {
        c.aimY = 550;
    }
    c.aimAngle = angleBetween(400, 550, c.aimX, c.aimY);
    c.aimDistance = distanceBetween(400, 550, c.aimX, c.aimY);

    if (!c.critArmed) {
        // Turning widens the spread by 20 per radian, so a turn of 0.1 adds 2. The shrinking below
        // works against it.
        c.aimSpread += 20 * std::fabs(c.previousAimAngle - c.aimAngle);
        // From accuracy 5 the shot is armed at once, whatever the spread.
        if (accuracyLevel >= 5) {
            c.critArmed = true;
        } else if (accuracyLevel == 4) {
            c.aimSpread *= 0.965;
        } else {
            c.aimSpread *= 0.99 - 0.005 * accuracyLevel;
        }
        // The cap falls with the level: 25 at 0, 17.5 at 3 and 14 from 4 on.
        if (accuracyLevel >= 4) {
            if (c.aimSpread > 14) {
                c.aimSpread = 14;
            }
        } else if (c.aimSpread > 25 - 2.5 * accuracyLevel) {
            c.aimSpread = 25 - 2.5 * accuracyLevel;
        }
    }
    if (c.aimSpread < 1.5) {
        c.critArmed = true;
    }
    if (c.critArmed) {
        // An armed shot closes the sight to nothing and keeps it there.
        if (c.aimSpread > 0) {
            // The small subtraction carries the spread past zero; the factor alone would only come
            // ever nearer to it.
            c.aimSpread = c.aimSpread * 0.9 - 0.02;
        }
        // Runs once per closing, since a spread of exactly 0 is no longer reduced. critSightClock
        // therefore counts the frames since the sight closed, and emitAimSparks can compare the
        // spread with 0 exactly.
        if (c.aimSpread < 0) {
            c.aimSpread = 0;
            c.critSightClock = 0;
        }
    }
    c.critSightClock++;

    SightLineEnds ends = sightLineEnds(c.aimAngle, c.aimSpread);
    c.sightLeftEndX = ends.leftX;
    c.sightLeftEndY = ends.leftY;
    c.sightRightEndX = ends.rightX;
    c.sightRightEndY = ends.rightY;
    c.sightSize = sightSizeFor(c.aimSpread, c.aimDistance);
}

// Each line ends 610 pixels from the pivot, 0.013 radians per unit of spread to either side: a
// spread of 25 gives 0.325.
SightLineEnds sightLineEnds(float aimAngle, float aimSpread)
{
    double w = 0.013 * aimSpread;
    SightLineEnds ends;
    ends.leftX = 400 + 610 * cos(aimAngle + w);
    ends.leftY = 550 - 610 * sin(aimAngle + w);
    ends.rightX = 400 + 610 * cos(aimAngle - w);
    ends.rightY = 550 - 610 * sin(aimAngle - w);
    return ends;
}

// Uses two thirds of the angle of the sight lines. A spread of 25 at distance 400 gives
// tan(0.2167) * 400, about 88. The result stays within 1 to 109.
short sightSizeFor(float aimSpread, float aimDistance)
{
    double w = 0.013 * aimSpread;
    int size = roundHalfAway(tan(w * 2 / 3) * aimDistance);
    if (size > 109) {
        size = 109;
    }
    if (size < 1) {
        size = 1;
    }
    return (short)size;
}

void aim(Match &m, const GameInput &in)
{
    aimCannon(m.cannon, m.game.skill(SkillId::Accuracy).level, in.mouseX, in.mouseY);
}

void countDownTimers(Match &m)
{
    if (m.cannon.reloadFrames > 0) {
        m.cannon.reloadFrames--;
    }
    // Stops at 1, not 0, unlike the reload; the flash timer below has no floor and goes on into
    // negative numbers.
    if (m.game.killSpeedCounter > 1) {
        m.game.killSpeedCounter--;
    }
    m.cannon.muzzleFlashTimer--;
}

// Stops at the first unused slot, so used slots must stay together at the front; spent ones in
// between are passed over.
void moveBullets(Match &m)
{
    for (int i = 0; i < maxBullets && m.world.bullets[i].state != SlotState::Unused; i++) {
        Bullet &a = m.world.bullets[i];
        if (a.state != SlotState::Live) {
            continue;
        }
        // Tested before the step, so a bullet is retired on the frame after it leaves. Spent
        // bullets are skipped from then on, which keeps a miss from being counted twice.
        if (a.x < 140 || a.x > 660 || a.y < -10 || a.y > 600) {
            a.state = SlotState::Spent;
            if (a.hits == 0) {
                m.game.shotsCounted++; // a miss counts as a shot
            }
        }
        a.x += 15 * cos(a.angle);
        a.y -= 15 * sin(a.angle);
        a.markerTimer--;
        if (a.crit && m.game.frameNumber % 2 == 0) {
            addParticle(m, ParticleKind::CritTrail, a.x, a.y, 1.5f, 0.95f, (float)(m.random.next() % 360));
        }
    }
}

void emitAimSparks(Match &m)
{
    if (m.cannon.aimSpread == 0 && m.game.frameNumber % 3 == 0) {
        addParticle(m, ParticleKind::AimSpark, (float)m.cannon.aimX, (float)m.cannon.aimY, 1.5f, 0.95f,
                    (float)(m.random.next() % 360));
    }
}

void homeBullet(Match &m, int b, int target)
{
    Bullet &a = m.world.bullets[b];
    float targetAngle = angleBetween(a.x, a.y, m.world.enemies[target].x, m.world.enemies[target].y);
    // The largest turn per call is 0.0015 at level 1, 0.0045 at level 3 and 0.02 at level 4; from
    // level 5 the bullet points straight at the target.
    if (m.game.skill(SkillId::Homing).level >= 1 && m.game.skill(SkillId::Homing).level <= 4) {
        float step =
            m.game.skill(SkillId::Homing).level == 4 ? 0.02f : (float)(0.0015 * m.game.skill(SkillId::Homing).level);
        if (a.angle < targetAngle) {
            // When less than one step remains, the angle snaps to the target instead of swinging
            // back and forth across it.
            a.angle = targetAngle - a.angle < step ? targetAngle : a.angle + step;
        } else {
            a.angle = a.angle - targetAngle < step ? targetAngle : a.angle - step;
        }
    } else if (m.game.skill(SkillId::Homing).level >= 5) {
        a.angle = targetAngle;
    }
    a.angle = clampBulletAngle(a.angle);
}

void updateDerivedValues(Match &m)
{
    static const short damageByLevel[6] = {1, 2, 3, 4, 7, 14};
    static const float reloadByLevel[6] = {60.0f, 37.8f, 23.8f, 15.0f, 9.4f, 5.8f};
    // Limits the level to 0 to 5 so that it cannot index outside the table.
    int v = m.game.skill(SkillId::Damage).level < 0   ? 0
            : m.game.skill(SkillId::Damage).level > 5 ? 5
                                                      : m.game.skill(SkillId::Damage).level;
    m.cannon.hitDamage = damageByLevel[v];
    // Only the first matching bonus counts: homing 4 with accuracy 4 adds 1, not 2. Damage level 3
    // with homing 5 gives 4 + 2 = 6.
    if (m.game.skill(SkillId::Homing).level == 5) {
        m.cannon.hitDamage += 2;
    } else if (m.game.skill(SkillId::Homing).level == 4) {
        m.cannon.hitDamage += 1;
    } else if (m.game.skill(SkillId::Accuracy).level == 4) {
        m.cannon.hitDamage += 1;
    }
    int n = m.game.skill(SkillId::Speed).level < 0   ? 0
            : m.game.skill(SkillId::Speed).level > 5 ? 5
                                                     : m.game.skill(SkillId::Speed).level;
    m.cannon.reloadInterval = reloadByLevel[n];
}
