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

void addParticle(ParticleKind kind, float x, float y, float speed, float damping, float direction)
{
    int i = freeSlot(world.particles);
    if (i < 0) {
        return;
    }
    Particle &p = world.particles[i];
    p.state = SlotState::Live;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.speed = speed;
    p.damping = damping;
    p.direction = direction;
}

void fire()
{
    if (!input.leftButtonDown || cannon.reloadFrames > 0 || game.escMenuPending) {
        return;
    }
    int i = freeSlot(world.bullets);
    if (i < 0) {
        return; // twelve in flight: no shot, no reload
    }
    Bullet &a = world.bullets[i];
    a.state = SlotState::Live;
    cannon.shotOffsetDirection = (float)(rand() % 359);
    if (cannon.critArmed) {
        cannon.shotOffsetDistance = 0;
        a.crit = true;
        playSound(sounds.critShotSound);
    } else {
        cannon.shotOffsetDistance = (float)(rand() % (cannon.sightSize > 0 ? cannon.sightSize : 1));
        a.crit = false;
        playSound(sounds.shotSound);
    }
    a.x = 400 + 30 * cos(cannon.aimAngle);
    a.y = 550 - 30 * sin(cannon.aimAngle);
    // The square root spreads the shots evenly over the circle.
    double d = sqrt(cannon.sightSize * cannon.shotOffsetDistance);
    double direction = cannon.shotOffsetDirection / 180 * 3.14159265;
    a.targetX = cannon.aimX + d * cos(direction);
    a.targetY = cannon.aimY - d * sin(direction);
    if (a.targetY > 549) {
        a.targetY = 549;
    }
    a.angle = angleBetween(400, 550, a.targetX, a.targetY);
    a.markerTimer = 16;
    a.hits = 0;
    cannon.reloadFrames += cannon.reloadInterval;
    cannon.critArmed = false;
    a.angle = clampBulletAngle(a.angle);
    cannon.aimSpread += 5;
    cannon.muzzleFlashTimer = 9;
    cannon.muzzleFlashVariant = (short)(rand() % 2);
    cannon.muzzleFlashAngle = cannon.aimAngle;
}

void aim()
{
    cannon.aimX = input.mouseX;
    if (cannon.aimX <= 149) {
        cannon.aimX = 150;
    }
    if (cannon.aimX > 650) {
        cannon.aimX = 650;
    }
    cannon.aimY = input.mouseY;
    if (cannon.aimY > 550) {
        cannon.aimY = 550;
    }
    cannon.aimAngle = angleBetween(400, 550, cannon.aimX, cannon.aimY);
    cannon.aimDistance = distanceBetween(400, 550, cannon.aimX, cannon.aimY);

    if (!cannon.critArmed) {
        cannon.aimSpread += 20 * std::fabs(cannon.previousAimAngle - cannon.aimAngle);
        if (game.skill(SkillId::Accuracy).level >= 5) {
            cannon.critArmed = true;
        } else if (game.skill(SkillId::Accuracy).level == 4) {
            cannon.aimSpread *= 0.965;
        } else {
            cannon.aimSpread *= 0.99 - 0.005 * game.skill(SkillId::Accuracy).level;
        }
        if (game.skill(SkillId::Accuracy).level >= 4) {
            if (cannon.aimSpread > 14) {
                cannon.aimSpread = 14;
            }
        } else if (cannon.aimSpread > 25 - 2.5 * game.skill(SkillId::Accuracy).level) {
            cannon.aimSpread = 25 - 2.5 * game.skill(SkillId::Accuracy).level;
        }
    }
    if (cannon.aimSpread < 1.5) {
        cannon.critArmed = true;
    }
    if (cannon.critArmed) {
        // An armed shot closes the sight to nothing and keeps it there.
        if (cannon.aimSpread > 0) {
            cannon.aimSpread = cannon.aimSpread * 0.9 - 0.02;
        }
        if (cannon.aimSpread < 0) {
            cannon.aimSpread = 0;
            cannon.critSightClock = 0;
        }
    }
    cannon.critSightClock++;

    double w = 0.013 * cannon.aimSpread;
    cannon.sightLeftEndX = 400 + 610 * cos(cannon.aimAngle + w);
    cannon.sightLeftEndY = 550 - 610 * sin(cannon.aimAngle + w);
    cannon.sightRightEndX = 400 + 610 * cos(cannon.aimAngle - w);
    cannon.sightRightEndY = 550 - 610 * sin(cannon.aimAngle - w);
    int size = roundHalfAway(tan(w * 2 / 3) * cannon.aimDistance);
    if (size > 109) {
        size = 109;
    }
    if (size < 1) {
        size = 1;
    }
    cannon.sightSize = (short)size;
}

void countDownTimers()
{
    if (cannon.reloadFrames > 0) {
        cannon.reloadFrames--;
    }
    if (game.killSpeedCounter > 1) {
        game.killSpeedCounter--;
    }
    cannon.muzzleFlashTimer--;
}

void moveBullets()
{
    for (int i = 0; i < maxBullets && world.bullets[i].state != SlotState::Unused; i++) {
        Bullet &a = world.bullets[i];
        if (a.state != SlotState::Live) {
            continue;
        }
        if (a.x < 140 || a.x > 660 || a.y < -10 || a.y > 600) {
            a.state = SlotState::Spent;
            if (a.hits == 0) {
                game.shotsCounted++; // a miss counts as a shot
            }
        }
        a.x += 15 * cos(a.angle);
        a.y -= 15 * sin(a.angle);
        a.markerTimer--;
        if (a.crit && game.frameNumber % 2 == 0) {
            addParticle(ParticleKind::CritTrail, a.x, a.y, 1.5f, 0.95f, (float)(rand() % 360));
        }
    }
}

void emitAimSparks()
{
    if (cannon.aimSpread == 0 && game.frameNumber % 3 == 0) {
        addParticle(ParticleKind::AimSpark, (float)cannon.aimX, (float)cannon.aimY, 1.5f, 0.95f, (float)(rand() % 360));
    }
}

void homeBullet(int b, int target)
{
    Bullet &a = world.bullets[b];
    float targetAngle = angleBetween(a.x, a.y, world.enemies[target].x, world.enemies[target].y);
    if (game.skill(SkillId::Homing).level >= 1 && game.skill(SkillId::Homing).level <= 4) {
        float step =
            game.skill(SkillId::Homing).level == 4 ? 0.02f : (float)(0.0015 * game.skill(SkillId::Homing).level);
        if (a.angle < targetAngle) {
            a.angle = targetAngle - a.angle < step ? targetAngle : a.angle + step;
        } else {
            a.angle = a.angle - targetAngle < step ? targetAngle : a.angle - step;
        }
    } else if (game.skill(SkillId::Homing).level >= 5) {
        a.angle = targetAngle;
    }
    a.angle = clampBulletAngle(a.angle);
}

void updateDerivedValues()
{
    static const short damageByLevel[6] = {1, 2, 3, 4, 7, 14};
    static const float reloadByLevel[6] = {60.0f, 37.8f, 23.8f, 15.0f, 9.4f, 5.8f};
    int v = game.skill(SkillId::Damage).level < 0   ? 0
            : game.skill(SkillId::Damage).level > 5 ? 5
                                                    : game.skill(SkillId::Damage).level;
    cannon.hitDamage = damageByLevel[v];
    if (game.skill(SkillId::Homing).level == 5) {
        cannon.hitDamage += 2;
    } else if (game.skill(SkillId::Homing).level == 4) {
        cannon.hitDamage += 1;
    } else if (game.skill(SkillId::Accuracy).level == 4) {
        cannon.hitDamage += 1;
    }
    int n = game.skill(SkillId::Speed).level < 0   ? 0
            : game.skill(SkillId::Speed).level > 5 ? 5
                                                   : game.skill(SkillId::Speed).level;
    cannon.reloadInterval = reloadByLevel[n];
}
