// Hits and kills: the line test, damage, critical pass-through, knockback,
// splatters, emitters, splits and shedding, dead bodies painted into the
// playfield, and the motion of particles, splatters and emitters.
#include "game.h"

#include "enemy_kinds.h"
#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>

// Tests live bullets against live enemies and carries each hit through damage, splatters,
// knockback and, on a kill, the body, the emitters, the split and the reward. The debris goes into
// fixed slot arrays in m.world, which the move functions advance frame by frame and finally paint
// into gameImages.playfieldImage, where it stays without a slot. Finished entries become Spent,
// not Unused, because the loops stop at the first Unused slot and would miss live entries behind
// it. Random choices draw from m.random, so adding, dropping or reordering a draw changes how a
// game from the same seed unfolds.
static const double pi = 3.14159265;

// Maps a size to a picture row from 0 to 4, dropping the fraction: 2.7 gives 1. Sizes below 1 or
// from 6 up give -1, and callers must then paint nothing.
static int sizeIndex(float size)
{
    int k = (int)size - 1;
    return k >= 0 && k < 5 ? k : -1;
}

// Turns degrees into one of 30 pictures, 12 degrees apart: 359 gives 29. Negative angles and 360
// or more are not wrapped but give -1.
static int angleIndex30(float direction)
{
    int a = (int)floor(direction / 12);
    return a >= 0 && a < 30 ? a : -1;
}

// The last frame of a splatter, left in the playfield.
static void paintSplatter(const Splatter &s)
{
    int angle = angleIndex30(s.direction);
    if (angle < 0) {
        return;
    }
    const EnemyPictures &pictures = enemyKind(s.type).pictures;
    if (pictures.oneSizeSplatters) {
        paintImageOnPlayfield(gameImages.playfieldImage, pictures.oneSizeSplatters[4][angle], s.x, s.y);
    } else {
        int k = sizeIndex(s.size);
        if (pictures.splattersBySize && k >= 0) {
            paintImageOnPlayfield(gameImages.playfieldImage, pictures.splattersBySize[k][4][angle], s.x, s.y);
        }
    }
}

// When the slots are full the splatter is silently dropped, so callers need not check first.
static void addSplatter(Match &m, EnemyType type, float size, float x, float y, float speed, float direction)
{
    int i = freeSlot(m.world.splatters);
    if (i < 0) {
        return;
    }
    Splatter &s = m.world.splatters[i];
    s.state = SlotState::Live;
    // moveSplatters lowers this before testing for a value below zero, so 24 gives 25 moves.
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
        // Damping comes before the move, so even the first step is shorter than the starting
        // speed.
        p.speed *= p.damping;
        double direction = p.direction / 180 * pi;
        p.x += p.speed * cos(direction);
        // Subtracted because y grows downward on the screen while angles turn counterclockwise.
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

// Each emitter drifts, slows and drops splatters on the way. It must both use up its frames and
// fall below speed 0.5 to end, so a fast one lives longer than its count.
void moveEmitters(Match &m)
{
    for (int i = 0; i < maxEmitters && m.world.emitters[i].state != SlotState::Unused; i++) {
        Splatter &emitter = m.world.emitters[i];
        if (emitter.state != SlotState::Live) {
            continue;
        }
        const EnemyKind &kind = enemyKind(emitter.type);
        emitter.speed *= 0.96;
        // An emitter's direction is in tenths of a turn, unlike the degrees of splatters and
        // particles: 5 gives pi, half a turn.
        double direction = emitter.direction / 5 * pi;
        emitter.x += emitter.speed * cos(direction);
        emitter.y -= emitter.speed * sin(direction);
        // The mask spaces the releases: with a mask of 3, a splatter would come at counts 40, 36,
        // 32 and so on. The count is tested before it is lowered, so the starting value takes
        // part.
        if ((emitter.lifeFrames & kind.emitterReleaseMask) == 0) {
            // For size 4 the speed runs from 2 * 0.5 * 3 = 3 up to 2 * 1.985 * 3 = 11.91.
            float speed = sqrt(emitter.size) * (0.5 + 0.165 * (m.random.next() % 10)) * 3;
            addSplatter(m, emitter.type, emitter.size, emitter.x, emitter.y, speed, (float)(m.random.next() % 360));
        }
        emitter.lifeFrames--;
        if (emitter.lifeFrames < 0 && emitter.speed < 0.5) {
            // A moving emitter ends where it stops, as a dead body.
            emitter.state = SlotState::Spent;
            // The whole-numbered tenth of a turn doubles as the index of the body picture, hence
            // the bounds 0 to 9.
            int turn = (int)emitter.direction;
            if (turn >= 0 && turn < 10 && kind.pictures.emitterBodies) {
                paintImageOnPlayfield(gameImages.playfieldImage, kind.pictures.emitterBodies[turn], emitter.x,
                                      emitter.y);
            }
        }
    }
}

// A young enemy knocked loose from its parent by a hit.
static void shedSmallEnemy(Match &m, const Enemy &parent, EnemyType youngKind)
{
    int i = freeSlot(m.world.enemies);
    if (i < 0) {
        return;
    }
    Enemy &young = m.world.enemies[i];
    young.state = SlotState::Live;
    young.value = 1;
    young.size = 2.0f;
    young.type = youngKind;
    young.maxHealth = young.health = 1;
    young.speed = 0.8 + (m.random.next() % 11) / 50.0;
    young.velocityX = young.velocityY = 0;
    young.variant = 0;
    young.passedGround = false;
    // One draw picks the side for both axes, so the young one lands 6 to 15 pixels up and left, or
    // 5 to 14 pixels down and right.
    if (m.random.next() % 2 == 0) {
        young.x = parent.x + (m.random.next() % 10) - 15;
        young.y = parent.y + (m.random.next() % 10) - 15;
    } else {
        young.x = parent.x + (m.random.next() % 10) + 5;
        young.y = parent.y + (m.random.next() % 10) + 5;
    }
}

// Depends on size and maxHealth, not on current health, so applyHit and hitEnemy get the same
// answer before and after the damage. A maxHealth of 1 halves to 0 and rules a split out.
static bool willSplit(const Enemy &victim)
{
    return enemyKind(victim.type).splits && victim.size != 1 && victim.maxHealth / 2 > 0;
}

// Two or three smaller ones of the parent's kind.
static void splitEnemy(Match &m, const Enemy &parent)
{
    int childCount = 2 + m.random.next() % 2;
    for (int c = childCount; c >= 1 && !parent.passedGround; c--) {
        // f is the extra shrink. The last child always gets 0, so it is just one size smaller than
        // the parent.
        int f = c == 1 ? 0 : m.random.next() % 2;
        int i = freeSlot(m.world.enemies);
        if (i < 0) {
            continue;
        }
        Enemy &child = m.world.enemies[i];
        child.state = SlotState::Live;
        // A parent with value 3, size 3 and maxHealth 10 gives a child of value 2, size 2 and
        // health 5 for f = 0, or value 1, size 1 and health 3 for f = 1.
        int value = parent.value - 1 - f;
        child.value = (short)(value < 0 ? 0 : value);
        child.size = parent.size - 1 - f;
        if (child.size < 1) {
            child.state = SlotState::Spent; // too small to exist
        }
        child.x = parent.x + (m.random.next() % 10) - 5;
        child.y = parent.y + (m.random.next() % 10) - 5;
        child.speed = parent.speed;
        child.velocityX = child.velocityY = 0;
        child.variant = (short)(m.random.next() % 10);
        child.maxHealth = child.health = (short)(parent.maxHealth / 2 - 2 * f);
        if (child.health <= 0) {
            child.state = SlotState::Spent;
        }
        child.type = parent.type;
        child.passedGround = false;
    }
}

// The bullet's damage (double for a critical one, which goes on through
// what it kills unless that splits) and the hit count.
static void applyHit(Match &m, Bullet &bullet, Enemy &victim)
{
    if (!bullet.crit) {
        bullet.state = SlotState::Spent;
        victim.health -= m.cannon.hitDamage;
    } else {
        // Must be decided before the damage is taken off. With hitDamage 3, a victim at health 7
        // stops the bullet, while one at 6 dies and lets it fly on, unless it splits.
        if (victim.health > 2 * m.cannon.hitDamage || willSplit(victim)) {
            bullet.state = SlotState::Spent;
        }
        victim.health -= 2 * m.cannon.hitDamage;
        startSound(m, sounds.critHitSound);
    }

    if (bullet.hits == 0) {
        m.game.shotsCounted++; // one shot, however many it hits
    }
    m.game.hitsCounted++;
    // A bullet passing through several enemies adds several hits but one shot; the cap keeps hits
    // from exceeding shots.
    if (m.game.hitsCounted > m.game.shotsCounted) {
        m.game.hitsCounted = m.game.shotsCounted;
    }
    bullet.hits++;
}

// The kind and size a victim's splatters and emitters are made as.
struct Bits {
    EnemyType kind;
    // Taken from the kind's bitsSize, or from the victim's own size when that is 0.
    float size;
};

// What a hit throws off: splatters, young ones knocked loose, the push.
static void showHit(Match &m, const Bullet &bullet, Enemy &victim, const EnemyKind &kind, Bits bits)
{
    int n = 2;
    // Health is already reduced by applyHit here, so this tells a killing hit from a wound.
    if (victim.health <= 0) {
        n = kind.killSplatters;
    }
    startSound(m, sounds.hitSound);
    for (int k = 0; k < n; k++) {
        if (freeSlot(m.world.splatters) < 0) {
            break;
        }
        float speed = sqrt(victim.size) * (0.5 + 0.055 * (m.random.next() % 10)) * 3;
        addSplatter(m, bits.kind, bits.size, victim.x, victim.y, speed, (float)(m.random.next() % 360));
    }

    if (kind.shedsYoung) {
        // Each point of damage is one try with a chance of one in four: a critical hit with
        // hitDamage 4 makes 8 tries, shedding two on average.
        int tries = bullet.crit ? 2 * m.cannon.hitDamage : m.cannon.hitDamage;
        for (int k = 0; k < tries; k++) {
            // The draw stands first so that it is used up even when the victim has passed the
            // ground.
            if (m.random.next() % 4 == 0 && !victim.passedGround) {
                shedSmallEnemy(m, victim, kind.youngKind);
            }
        }
    }

    if (kind.knockback != 0) {
        double k = kind.knockback;
        if (bullet.crit) {
            k *= 2;
        }
        // The sideways push is half as strong again as the vertical one: knockback 2 in a critical
        // hit at angle 0 adds 1.5 * 4 = 6 to velocityX.
        victim.velocityX += 1.5 * k * cos(bullet.angle);
        victim.velocityY -= k * sin(bullet.angle);
    }
}

// The kill's sound and the body painted into the playfield.
static void showKill(Match &m, const Enemy &dead, const EnemyKind &kind)
{
    if (kind.killSound) {
        startSound(m, sounds.*kind.killSound);
    } else if (m.random.next() % 3 == 0) {
        startSound(m, sounds.splatSound1);
    } else if (m.random.next() % 2 == 0) {
        startSound(m, sounds.splatSound2);
    } else {
        startSound(m, sounds.splatSound3);
    }

    const EnemyPictures &pictures = kind.pictures;
    if (pictures.body == BodyLook::Single) {
        // singleBody is dereferenced unchecked, so a kind with BodyLook::Single must set it.
        paintImageOnPlayfield(gameImages.playfieldImage, *pictures.singleBody, dead.x, dead.y);
    } else if (pictures.body == BodyLook::BySize) {
        int k = sizeIndex(dead.size);
        int variant = m.random.next() % 10;
        if (pictures.bodiesBySize && k >= 0) {
            paintImageOnPlayfield(gameImages.playfieldImage, pictures.bodiesBySize[k][variant], dead.x, dead.y);
        }
    }
}

// The emitters a kill leaves, standing, bursting outward or trailing on
// along the enemy's course.
static void emitKillEmitters(Match &m, const Enemy &dead, const EnemyKind &kind, Bits bits)
{
    for (int k = 0; k < kind.killEmitters; k++) {
        int i = freeSlot(m.world.emitters);
        if (i < 0) {
            break;
        }
        Splatter &emitter = m.world.emitters[i];
        emitter.state = SlotState::Live;
        emitter.lifeFrames = 40;
        emitter.type = bits.kind;
        emitter.size = bits.size;
        emitter.x = dead.x;
        emitter.y = dead.y;
        int f = m.random.next() % 10;
        emitter.speed = kind.emitterFlight != EmitterFlight::Standing ? 2 * sqrt(dead.size) * (0.5 + 0.02 * f) : 0;
        if (kind.emitterFlight == EmitterFlight::Trail) {
            // Flies on along the enemy's course, in tenths of a turn.
            int turn = roundHalfAway(angleBetween(0, 0, dead.velocityX, dead.velocityY) / pi * 5);
            // Rounding can reach a full turn: 6.2 radians gives 9.87, rounded to 10, which is the
            // same course as 0 and must fit the ten body pictures.
            emitter.direction = (float)(turn == 10 ? 0 : turn);
        } else {
            emitter.direction = (float)(m.random.next() % 10);
        }
    }
}

// Both indices must name live entries. The order matters: showHit and the kill steps read the
// reduced health, and a trailing emitter follows a velocity that already includes this hit's
// knockback. The victim stays Live until its children are placed, so its slot is not reused while
// splitEnemy still reads from it.
void hitEnemy(Match &m, int b, int enemyIndex)
{
    Bullet &bullet = m.world.bullets[b];
    Enemy &victim = m.world.enemies[enemyIndex];
    const EnemyKind &kind = enemyKind(victim.type);
    Bits bits = {kind.bitsKind, kind.bitsSize != 0 ? kind.bitsSize : victim.size};

    applyHit(m, bullet, victim);
    showHit(m, bullet, victim, kind, bits);
    if (victim.health > 0) {
        return;
    }
    showKill(m, victim, kind);
    emitKillEmitters(m, victim, kind, bits);
    if (willSplit(victim)) {
        splitEnemy(m, victim);
    }
    victim.state = SlotState::Spent;
    rewardKill(m, b, enemyIndex);
}

// Each live bullet is checked against the enemies in slot order until it is spent, and on the way
// the enemy lying closest to its heading is noted for homeBullet.
void checkBulletHits(Match &m)
{
    for (int b = 0; b < maxBullets && m.world.bullets[b].state != SlotState::Unused; b++) {
        Bullet &bullet = m.world.bullets[b];
        if (bullet.state != SlotState::Live) {
            continue;
        }
        int target = -1, best = 0;
        for (int i = 0;
             i < maxEnemies && m.world.enemies[i].state != SlotState::Unused && bullet.state == SlotState::Live; i++) {
            Enemy &candidate = m.world.enemies[i];
            if (candidate.state != SlotState::Live) {
                continue;
            }
            float r = enemyRadius(candidate.size);
            // This cheap test limits the line test to enemies near the bullet; the line alone runs
            // endlessly both ways and would also match distant ones.
            if (distanceBetween(bullet.x, bullet.y, candidate.x, candidate.y) <= r + 5) {
                // Distance from the line of flight covers the whole 15-pixel step.
                double t = tan(pi - bullet.angle);
                // Perpendicular distance from the enemy's centre to the line of flight, signed by
                // side. At angle 0, t is about 0 and it becomes candidate.y - bullet.y.
                double distance = (t * (bullet.x - candidate.x) + candidate.y - bullet.y) / sqrt(t * t + 1);
                if (std::fabs(ceil(distance)) <= r) {
                    hitEnemy(m, b, i);
                }
            }
            // The heading error in thousandths of a radian, so 0.05 radians off counts as 50. On a
            // tie the earlier slot stays the target.
            int error = std::abs(
                roundHalfAway(1000 * (angleBetween(bullet.x, bullet.y, candidate.x, candidate.y) - bullet.angle)));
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
