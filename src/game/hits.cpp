// Hits and kills: the line test, damage, critical pass-through, knockback,
// splatters, emitters, splits and shedding, dead bodies painted into the
// playfield, and the motion of particles, splatters and emitters.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>

static const double pi = 3.14159265;

// Picture set of a splatter or a body by enemy type: Basic to Splitter
// their own, Wanderer the fifth.
static int pictureSet(EnemyType type)
{
    if (type >= EnemyType::Basic && type <= EnemyType::Splitter) {
        return (int)type;
    }
    return type == EnemyType::Wanderer ? 4 : -1;
}

static int sizeIndex(float size)
{
    int k = (int)size - 1;
    return k >= 0 && k < 5 ? k : -1;
}

static int angleIndex30(float direction)
{
    int a = (int)floor(direction / 12);
    return a >= 0 && a < 30 ? a : -1;
}

// The last frame of a splatter, left in the playfield.
static void paintSplatter(const Splatter &s)
{
    int a = angleIndex30(s.direction);
    if (a < 0) {
        return;
    }
    if (s.type == EnemyType::Fatal) {
        paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.fatalSplatterImages[4][a], s.x, s.y);
    } else if (s.type == EnemyType::Fast) {
        paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.fastSplatterImages[4][a], s.x, s.y);
    } else {
        int setIndex = pictureSet(s.type), k = sizeIndex(s.size);
        if (setIndex >= 0 && k >= 0) {
            paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.splatterImages[setIndex][k][4][a], s.x, s.y);
        }
    }
}

static void addSplatter(Match &m, EnemyType type, float size, float x, float y, float speed, float direction)
{
    int i = freeSlot(m.world.splatters);
    if (i < 0) {
        return;
    }
    Splatter &s = m.world.splatters[i];
    s.state = SlotState::Live;
    s.lifeFrames = 24;
    s.type = type;
    s.size = size;
    s.x = x;
    s.y = y;
    s.speed = speed;
    s.direction = direction;
}

void moveParticles(Match &m)
{
    for (int i = 0; i < maxParticles && m.world.particles[i].state != SlotState::Unused; i++) {
        Particle &p = m.world.particles[i];
        if (p.state != SlotState::Live) {
            continue;
        }
        p.speed *= p.damping;
        double direction = p.direction / 180 * pi;
        p.x += p.speed * cos(direction);
        p.y -= p.speed * sin(direction);
        if (p.speed < 0.1) {
            p.state = SlotState::Spent;
            if (p.kind == ParticleKind::CritTrail) {
                paintAnimationFrameOnPlayfield(gameImages.playfieldImage, effectSprites.critTrailStrip, p.x, p.y, 5, 5,
                                               3);
            }
        }
    }
}

void moveSplatters(Match &m)
{
    for (int i = 0; i < maxSplatters && m.world.splatters[i].state != SlotState::Unused; i++) {
        Splatter &s = m.world.splatters[i];
        if (s.state != SlotState::Live) {
            continue;
        }
        s.speed *= 0.88;
        double direction = s.direction / 180 * pi;
        s.x += s.speed * cos(direction);
        s.y -= s.speed * sin(direction);
        s.lifeFrames--;
        if (s.lifeFrames < 0) {
            s.state = SlotState::Spent;
            paintSplatter(s);
        }
    }
}

void moveEmitters(Match &m)
{
    for (int i = 0; i < maxEmitters && m.world.emitters[i].state != SlotState::Unused; i++) {
        Splatter &e = m.world.emitters[i];
        if (e.state != SlotState::Live) {
            continue;
        }
        e.speed *= 0.96;
        double direction = e.direction / 5 * pi;
        e.x += e.speed * cos(direction);
        e.y -= e.speed * sin(direction);
        bool releaseNow = (e.type == EnemyType::Fatal || e.type == EnemyType::Fast) ? (e.lifeFrames & 3) == 0
                                                                                    : (e.lifeFrames & 1) == 0;
        if (releaseNow) {
            float speed = sqrt(e.size) * (0.5 + 0.165 * (m.random.next() % 10)) * 3;
            addSplatter(m, e.type, e.size, e.x, e.y, speed, (float)(m.random.next() % 360));
        }
        e.lifeFrames--;
        if (e.lifeFrames < 0 && e.speed < 0.5) {
            // A moving emitter ends where it stops, as a dead body.
            e.state = SlotState::Spent;
            int s = (int)e.direction;
            if (s >= 0 && s < 10) {
                if (e.type == EnemyType::Fatal) {
                    paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.deadFatalEnemyImages[s], e.x, e.y);
                } else if (e.type == EnemyType::Fast) {
                    paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.deadFastEnemyImages[s], e.x, e.y);
                }
            }
        }
    }
}

// A small type-1 enemy knocked loose from a type-7 one.
static void shedSmallEnemy(Match &m, const Enemy &v)
{
    int i = freeSlot(m.world.enemies);
    if (i < 0) {
        return;
    }
    Enemy &u = m.world.enemies[i];
    u.state = SlotState::Live;
    u.value = 1;
    u.size = 2.0f;
    u.type = EnemyType::Light;
    u.maxHealth = u.health = 1;
    u.speed = 0.8 + (m.random.next() % 11) / 50.0;
    u.velocityX = u.velocityY = 0;
    u.variant = 0;
    u.passedGround = false;
    if (m.random.next() % 2 == 0) {
        u.x = v.x + (m.random.next() % 10) - 15;
        u.y = v.y + (m.random.next() % 10) - 15;
    } else {
        u.x = v.x + (m.random.next() % 10) + 5;
        u.y = v.y + (m.random.next() % 10) + 5;
    }
}

static bool willSplit(const Enemy &v)
{
    return v.type == EnemyType::Splitter && v.size != 1 && v.maxHealth / 2 > 0;
}

static void splitEnemy(Match &m, const Enemy &v)
{
    int childCount = 2 + m.random.next() % 2;
    for (int c = childCount; c >= 1 && !v.passedGround; c--) {
        int f = c == 1 ? 0 : m.random.next() % 2;
        int i = freeSlot(m.world.enemies);
        if (i < 0) {
            continue;
        }
        Enemy &u = m.world.enemies[i];
        u.state = SlotState::Live;
        int value = v.value - 1 - f;
        u.value = (short)(value < 0 ? 0 : value);
        u.size = v.size - 1 - f;
        if (u.size < 1) {
            u.state = SlotState::Spent; // too small to exist
        }
        u.x = v.x + (m.random.next() % 10) - 5;
        u.y = v.y + (m.random.next() % 10) - 5;
        u.speed = v.speed;
        u.velocityX = u.velocityY = 0;
        u.variant = (short)(m.random.next() % 10);
        u.maxHealth = u.health = (short)(v.maxHealth / 2 - 2 * f);
        if (u.health <= 0) {
            u.state = SlotState::Spent;
        }
        u.type = EnemyType::Splitter;
        u.passedGround = false;
    }
}

// The bullet's damage (double for a critical one, which goes on through
// what it kills unless that splits) and the hit count.
static void applyHit(Match &m, Bullet &a, Enemy &v)
{
    if (!a.crit) {
        a.state = SlotState::Spent;
        v.health -= m.cannon.hitDamage;
    } else {
        if (v.health > 2 * m.cannon.hitDamage || willSplit(v)) {
            a.state = SlotState::Spent;
        }
        v.health -= 2 * m.cannon.hitDamage;
        startSound(m, sounds.critHitSound);
    }

    if (a.hits == 0) {
        m.game.shotsCounted++; // one shot, however many it hits
    }
    m.game.hitsCounted++;
    if (m.game.hitsCounted > m.game.shotsCounted) {
        m.game.hitsCounted = m.game.shotsCounted;
    }
    a.hits++;
}

// What a hit throws off: splatters, a shedder's small enemies, the push.
static void showHit(Match &m, const Bullet &a, Enemy &v, EnemyType stype, float ssize)
{
    int n = 2;
    if (v.health <= 0) {
        n = (v.type == EnemyType::Splitter || v.type == EnemyType::Fast) ? 0 : v.type == EnemyType::Fatal ? 10 : 8;
    }
    startSound(m, sounds.hitSound);
    for (int k = 0; k < n; k++) {
        if (freeSlot(m.world.splatters) < 0) {
            break;
        }
        float speed = sqrt(v.size) * (0.5 + 0.055 * (m.random.next() % 10)) * 3;
        addSplatter(m, stype, ssize, v.x, v.y, speed, (float)(m.random.next() % 360));
    }

    if (v.type == EnemyType::Shedder) {
        int tries = a.crit ? 2 * m.cannon.hitDamage : m.cannon.hitDamage;
        for (int k = 0; k < tries; k++) {
            if (m.random.next() % 4 == 0 && !v.passedGround) {
                shedSmallEnemy(m, v);
            }
        }
    }

    if (v.type != EnemyType::Fatal && v.type != EnemyType::Shedder) {
        double k = v.type == EnemyType::Fast                                       ? 2.5
                   : v.type == EnemyType::Light                                    ? 1.5
                   : v.type == EnemyType::Wanderer                                 ? 1.1
                   : (v.type == EnemyType::Basic || v.type == EnemyType::Splitter) ? 0.8
                                                                                   : 0.3;
        if (a.crit) {
            k *= 2;
        }
        v.velocityX += 1.5 * k * cos(a.angle);
        v.velocityY -= k * sin(a.angle);
    }
}

// The kill's sound and the body painted into the playfield.
static void showKill(Match &m, const Enemy &v)
{
    if (v.type == EnemyType::Fatal || v.type == EnemyType::Shedder) {
        startSound(m, sounds.splatSound4);
    } else if (m.random.next() % 3 == 0) {
        startSound(m, sounds.splatSound1);
    } else if (m.random.next() % 2 == 0) {
        startSound(m, sounds.splatSound2);
    } else {
        startSound(m, sounds.splatSound3);
    }

    if (v.type == EnemyType::Shedder) {
        paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.deadShedderImage, v.x, v.y);
    } else if (v.type != EnemyType::Fatal && v.type != EnemyType::Fast) {
        int setIndex = pictureSet(v.type), k = sizeIndex(v.size);
        int variant = m.random.next() % 10;
        if (setIndex >= 0 && k >= 0) {
            paintImageOnPlayfield(gameImages.playfieldImage, enemySprites.deadEnemyImages[setIndex][k][variant], v.x,
                                  v.y);
        }
    }
}

// The emitters a kill leaves: three for a fatal enemy, one for a splitter,
// a fast one or a shedder.
static void emitKillEmitters(Match &m, const Enemy &v, EnemyType stype, float ssize)
{
    int emitterCount = v.type == EnemyType::Fatal ? 3
                       : (v.type == EnemyType::Splitter || v.type == EnemyType::Fast || v.type == EnemyType::Shedder)
                           ? 1
                           : 0;
    for (int k = 0; k < emitterCount; k++) {
        int i = freeSlot(m.world.emitters);
        if (i < 0) {
            break;
        }
        Splatter &e = m.world.emitters[i];
        e.state = SlotState::Live;
        e.lifeFrames = 40;
        e.type = stype;
        e.size = ssize;
        e.x = v.x;
        e.y = v.y;
        int f = m.random.next() % 10;
        e.speed = (v.type == EnemyType::Fatal || v.type == EnemyType::Fast) ? 2 * sqrt(v.size) * (0.5 + 0.02 * f) : 0;
        if (v.type == EnemyType::Fast) {
            // Flies on along the enemy's course, in tenths of a turn.
            int s = roundHalfAway(angleBetween(0, 0, v.velocityX, v.velocityY) / pi * 5);
            e.direction = (float)(s == 10 ? 0 : s);
        } else {
            e.direction = (float)(m.random.next() % 10);
        }
    }
}

void hitEnemy(Match &m, int b, int enemyIndex)
{
    Bullet &a = m.world.bullets[b];
    Enemy &v = m.world.enemies[enemyIndex];
    // A shedder's bits look like light enemies of the largest size.
    EnemyType stype = v.type == EnemyType::Shedder ? EnemyType::Light : v.type;
    float ssize = v.type == EnemyType::Shedder ? 5.0f : v.size;

    applyHit(m, a, v);
    showHit(m, a, v, stype, ssize);
    if (v.health > 0) {
        return;
    }
    showKill(m, v);
    emitKillEmitters(m, v, stype, ssize);
    if (willSplit(v)) {
        splitEnemy(m, v);
    }
    v.state = SlotState::Spent;
    rewardKill(m, b, enemyIndex);
}

void checkBulletHits(Match &m)
{
    for (int b = 0; b < maxBullets && m.world.bullets[b].state != SlotState::Unused; b++) {
        Bullet &a = m.world.bullets[b];
        if (a.state != SlotState::Live) {
            continue;
        }
        int target = -1, best = 0;
        for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused && a.state == SlotState::Live;
             i++) {
            Enemy &v = m.world.enemies[i];
            if (v.state != SlotState::Live) {
                continue;
            }
            float r = enemyRadius(v.size);
            if (distanceBetween(a.x, a.y, v.x, v.y) <= r + 5) {
                // Distance from the line of flight covers the whole 15-pixel step.
                double t = tan(pi - a.angle);
                double distance = (t * (a.x - v.x) + v.y - a.y) / sqrt(t * t + 1);
                if (std::fabs(ceil(distance)) <= r) {
                    hitEnemy(m, b, i);
                }
            }
            int error = std::abs(roundHalfAway(1000 * (angleBetween(a.x, a.y, v.x, v.y) - a.angle)));
            if (target < 0 || error < best) {
                target = i;
                best = error;
            }
        }
        if (target >= 0) {
            homeBullet(m, b, target);
        }
    }
}
