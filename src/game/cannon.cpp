// The cannon: firing, the aim and its spread, the critical latch, the sight,
// bullet flight, sparks, homing and the reload interval.
#include "game.h"

#include "draw.h"
#include "shell.h"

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

void addParticle(short kind, float x, float y, float speed, float damping, float direction)
{
    int i = freeSlot(particles);
    if (i < 0) {
        return;
    }
    Particle &p = particles[i];
    p.state = 1;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.speed = speed;
    p.damping = damping;
    p.direction = direction;
}

void fire()
{
    if (!leftButtonDown || reloadFrames > 0 || escMenuPending) {
        return;
    }
    int i = freeSlot(bullets);
    if (i < 0) {
        return; // twelve in flight: no shot, no reload
    }
    Bullet &a = bullets[i];
    a.state = 1;
    shotOffsetDirection = (float)(rand() % 359);
    if (critArmed) {
        shotOffsetDistance = 0;
        a.crit = true;
        playSound(critShotSound);
    } else {
        shotOffsetDistance = (float)(rand() % (sightSize > 0 ? sightSize : 1));
        a.crit = false;
        playSound(shotSound);
    }
    a.x = 400 + 30 * cos(aimAngle);
    a.y = 550 - 30 * sin(aimAngle);
    // The square root spreads the shots evenly over the circle.
    double d = sqrt(sightSize * shotOffsetDistance);
    double direction = shotOffsetDirection / 180 * 3.14159265;
    a.targetX = aimX + d * cos(direction);
    a.targetY = aimY - d * sin(direction);
    if (a.targetY > 549) {
        a.targetY = 549;
    }
    a.angle = angleBetween(400, 550, a.targetX, a.targetY);
    a.markerTimer = 16;
    a.hits = 0;
    reloadFrames += reloadInterval;
    critArmed = false;
    a.angle = clampBulletAngle(a.angle);
    aimSpread += 5;
    muzzleFlashTimer = 9;
    muzzleFlashVariant = (short)(rand() % 2);
    muzzleFlashAngle = aimAngle;
}

void aim()
{
    aimX = mouseX;
    if (aimX <= 149) {
        aimX = 150;
    }
    if (aimX > 650) {
        aimX = 650;
    }
    aimY = mouseY;
    if (aimY > 550) {
        aimY = 550;
    }
    aimAngle = angleBetween(400, 550, aimX, aimY);
    aimDistance = distanceBetween(400, 550, aimX, aimY);

    if (!critArmed) {
        aimSpread += 20 * std::fabs(previousAimAngle - aimAngle);
        if (accuracyLevel >= 5) {
            critArmed = true;
        } else if (accuracyLevel == 4) {
            aimSpread *= 0.965;
        } else {
            aimSpread *= 0.99 - 0.005 * accuracyLevel;
        }
        if (accuracyLevel >= 4) {
            if (aimSpread > 14) {
                aimSpread = 14;
            }
        } else if (aimSpread > 25 - 2.5 * accuracyLevel) {
            aimSpread = 25 - 2.5 * accuracyLevel;
        }
    }
    if (aimSpread < 1.5) {
        critArmed = true;
    }
    if (critArmed) {
        // An armed shot closes the sight to nothing and keeps it there.
        if (aimSpread > 0) {
            aimSpread = aimSpread * 0.9 - 0.02;
        }
        if (aimSpread < 0) {
            aimSpread = 0;
            critSightClock = 0;
        }
    }
    critSightClock++;

    double w = 0.013 * aimSpread;
    sightLeftEndX = 400 + 610 * cos(aimAngle + w);
    sightLeftEndY = 550 - 610 * sin(aimAngle + w);
    sightRightEndX = 400 + 610 * cos(aimAngle - w);
    sightRightEndY = 550 - 610 * sin(aimAngle - w);
    int size = roundHalfAway(tan(w * 2 / 3) * aimDistance);
    if (size > 109) {
        size = 109;
    }
    if (size < 1) {
        size = 1;
    }
    sightSize = (short)size;
}

void countDownTimers()
{
    if (reloadFrames > 0) {
        reloadFrames--;
    }
    if (killSpeedCounter > 1) {
        killSpeedCounter--;
    }
    muzzleFlashTimer--;
}

void moveBullets()
{
    for (int i = 0; i < maxBullets && bullets[i].state != 0; i++) {
        Bullet &a = bullets[i];
        if (a.state != 1) {
            continue;
        }
        if (a.x < 140 || a.x > 660 || a.y < -10 || a.y > 600) {
            a.state = 2;
            if (a.hits == 0) {
                shotsCounted++; // a miss counts as a shot
            }
        }
        a.x += 15 * cos(a.angle);
        a.y -= 15 * sin(a.angle);
        a.markerTimer--;
        if (a.crit && frameNumber % 2 == 0) {
            addParticle(3, a.x, a.y, 1.5f, 0.95f, (float)(rand() % 360));
        }
    }
}

void emitAimSparks()
{
    if (aimSpread == 0 && frameNumber % 3 == 0) {
        addParticle(1, (float)aimX, (float)aimY, 1.5f, 0.95f, (float)(rand() % 360));
    }
}

void homeBullet(int b, int target)
{
    Bullet &a = bullets[b];
    float targetAngle = angleBetween(a.x, a.y, enemies[target].x, enemies[target].y);
    if (homingLevel >= 1 && homingLevel <= 4) {
        float step = homingLevel == 4 ? 0.02f : (float)(0.0015 * homingLevel);
        if (a.angle < targetAngle) {
            a.angle = targetAngle - a.angle < step ? targetAngle : a.angle + step;
        } else {
            a.angle = a.angle - targetAngle < step ? targetAngle : a.angle - step;
        }
    } else if (homingLevel >= 5) {
        a.angle = targetAngle;
    }
    a.angle = clampBulletAngle(a.angle);
}

void updateDerivedValues()
{
    static const short damageByLevel[6] = {1, 2, 3, 4, 7, 14};
    static const float reloadByLevel[6] = {60.0f, 37.8f, 23.8f, 15.0f, 9.4f, 5.8f};
    int v = damageLevel < 0 ? 0 : damageLevel > 5 ? 5 : damageLevel;
    hitDamage = damageByLevel[v];
    if (homingLevel == 5) {
        hitDamage += 2;
    } else if (homingLevel == 4) {
        hitDamage += 1;
    } else if (accuracyLevel == 4) {
        hitDamage += 1;
    }
    int n = speedLevel < 0 ? 0 : speedLevel > 5 ? 5 : speedLevel;
    reloadInterval = reloadByLevel[n];
}
