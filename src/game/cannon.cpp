// The cannon: firing, the aim and its spread, the critical latch, the sight,
// bullet flight, sparks, homing and the reload interval.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>

static const float minBulletAngle = 0.1f;
static const float maxBulletAngle = (float)(3.14159265 - 0.1);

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
        m.cannon.shotOffsetDistance = 0;
        a.crit = true;
        startSound(m, sounds.critShotSound);
    } else {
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
    if (a.targetY > 549) {
        a.targetY = 549;
    }
    a.angle = angleBetween(400, 550, a.targetX, a.targetY);
    a.markerTimer = 16;
    a.hits = 0;
    m.cannon.reloadFrames += m.cannon.reloadInterval;
    m.cannon.critArmed = false;
    a.angle = clampBulletAngle(a.angle);
    m.cannon.aimSpread += 5;
    m.cannon.muzzleFlashTimer = 9;
    m.cannon.muzzleFlashVariant = (short)(m.random.next() % 2);
    m.cannon.muzzleFlashAngle = m.cannon.aimAngle;
}

void aim(Match &m, const GameInput &in)
{
    m.cannon.aimX = in.mouseX;
    if (m.cannon.aimX <= 149) {
        m.cannon.aimX = 150;
    }
    if (m.cannon.aimX > 650) {
        m.cannon.aimX = 650;
    }
    m.cannon.aimY = in.mouseY;
    if (m.cannon.aimY > 550) {
        m.cannon.aimY = 550;
    }
    m.cannon.aimAngle = angleBetween(400, 550, m.cannon.aimX, m.cannon.aimY);
    m.cannon.aimDistance = distanceBetween(400, 550, m.cannon.aimX, m.cannon.aimY);

    if (!m.cannon.critArmed) {
        m.cannon.aimSpread += 20 * std::fabs(m.cannon.previousAimAngle - m.cannon.aimAngle);
        if (m.game.skill(SkillId::Accuracy).level >= 5) {
            m.cannon.critArmed = true;
        } else if (m.game.skill(SkillId::Accuracy).level == 4) {
            m.cannon.aimSpread *= 0.965;
        } else {
            m.cannon.aimSpread *= 0.99 - 0.005 * m.game.skill(SkillId::Accuracy).level;
        }
        if (m.game.skill(SkillId::Accuracy).level >= 4) {
            if (m.cannon.aimSpread > 14) {
                m.cannon.aimSpread = 14;
            }
        } else if (m.cannon.aimSpread > 25 - 2.5 * m.game.skill(SkillId::Accuracy).level) {
            m.cannon.aimSpread = 25 - 2.5 * m.game.skill(SkillId::Accuracy).level;
        }
    }
    if (m.cannon.aimSpread < 1.5) {
        m.cannon.critArmed = true;
    }
    if (m.cannon.critArmed) {
        // An armed shot closes the sight to nothing and keeps it there.
        if (m.cannon.aimSpread > 0) {
            m.cannon.aimSpread = m.cannon.aimSpread * 0.9 - 0.02;
        }
        if (m.cannon.aimSpread < 0) {
            m.cannon.aimSpread = 0;
            m.cannon.critSightClock = 0;
        }
    }
    m.cannon.critSightClock++;

    double w = 0.013 * m.cannon.aimSpread;
    m.cannon.sightLeftEndX = 400 + 610 * cos(m.cannon.aimAngle + w);
    m.cannon.sightLeftEndY = 550 - 610 * sin(m.cannon.aimAngle + w);
    m.cannon.sightRightEndX = 400 + 610 * cos(m.cannon.aimAngle - w);
    m.cannon.sightRightEndY = 550 - 610 * sin(m.cannon.aimAngle - w);
    int size = roundHalfAway(tan(w * 2 / 3) * m.cannon.aimDistance);
    if (size > 109) {
        size = 109;
    }
    if (size < 1) {
        size = 1;
    }
    m.cannon.sightSize = (short)size;
}

void countDownTimers(Match &m)
{
    if (m.cannon.reloadFrames > 0) {
        m.cannon.reloadFrames--;
    }
    if (m.game.killSpeedCounter > 1) {
        m.game.killSpeedCounter--;
    }
    m.cannon.muzzleFlashTimer--;
}

void moveBullets(Match &m)
{
    for (int i = 0; i < maxBullets && m.world.bullets[i].state != SlotState::Unused; i++) {
        Bullet &a = m.world.bullets[i];
        if (a.state != SlotState::Live) {
            continue;
        }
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
    if (m.game.skill(SkillId::Homing).level >= 1 && m.game.skill(SkillId::Homing).level <= 4) {
        float step =
            m.game.skill(SkillId::Homing).level == 4 ? 0.02f : (float)(0.0015 * m.game.skill(SkillId::Homing).level);
        if (a.angle < targetAngle) {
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
    int v = m.game.skill(SkillId::Damage).level < 0   ? 0
            : m.game.skill(SkillId::Damage).level > 5 ? 5
                                                      : m.game.skill(SkillId::Damage).level;
    m.cannon.hitDamage = damageByLevel[v];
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
