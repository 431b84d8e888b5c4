// Spawners and enemies: releases, motion, the ground and lives, crowding.
#include "game.h"

#include "enemy_kinds.h"
#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Takes enemies from release to the ground. Each frame runSpawners counts down the spawners and
// has releaseEnemy fill a free slot; moveEnemies then charges lives, steers through steerEnemy and
// moves. resolveCrowding runs later in the frame and changes velocities only, so its pushes show
// in the next frame's movement. Spawning stops once endConditions is set, and moveEnemies reports
// through noEnemiesAlive, which together let checkCompletion end the map. The enemy loops stop at
// the first unused slot, so used slots must stay together at the front.
void releaseEnemy(Match &m, int s)
{
    const Spawner &sp = m.world.spawners[s];
    int i = freeSlot(m.world.enemies);
    if (i < 0) {
        return;
    }
    Enemy &released = m.world.enemies[i];
    released.state = SlotState::Live;
    static_assert(sizeof released.name >= sizeof sp.name, "an enemy holds its spawner's name");
    memcpy(released.name, sp.name, sizeof sp.name);
    // Ends the name even when the spawner's bytes fill the whole field without a zero.
    released.name[sizeof sp.name - 1] = '\0';
    released.value = sp.value;
    // A spawner of type Auto has no row: its enemies take the map's size.
    const EnemyKind &kind = enemyKind(sp.type);
    released.size = kind.fixedSize != 0 ? kind.fixedSize : sp.size;
    // Whole positions from 160 to 639, inside the side limits of 150 and 650 that steerEnemy works
    // with.
    released.x = (float)(160 + m.random.next() % 480);
    released.y = -enemyRadius(released.size); // just above the top edge
    // speedRandom is a percentage of possible extra speed: with 50, the highest draw of 100 gives
    // 1 + 50 * 100 / 10000 = 1.5 times the speed.
    released.speed = sp.speed * (1 + sp.speedRandom * (m.random.next() % 101) / 10000);
    released.velocityY = released.speed;
    if (kind.wanders) {
        released.velocityX = (float)((m.random.next() % 101) / 100.0);
        if (m.random.next() % 2 == 1) {
            released.velocityX = -released.velocityX;
        }
    } else {
        released.velocityX = 0;
    }
    released.variant = (short)(m.random.next() % 10);
    released.maxHealth = released.health = sp.health;
    if (sp.type == EnemyType::Auto) {
        // Health against speed scaled by size. Size 1 would make the divisor zero, so 0.5 stands
        // in for size - 1: health 10 at speed 0.5 gives 40 at size 1 and 10 at size 3.
        double toughness = released.size == 1 ? released.health / (released.speed * 0.5)
                                              : released.health / ((released.size - 1) * released.speed);
        released.type = swarmKind(toughness);
    } else {
        released.type = sp.type;
    }
    released.passedGround = false;
}

void runSpawners(Match &m)
{
    // The scan ends at the first spawner that is not live, so live ones must come first in the
    // table.
    for (int i = 0; i < maxSpawners && m.world.spawners[i].state == SlotState::Live && m.game.endConditions == 0; i++) {
        Spawner &s = m.world.spawners[i];
        // Both ends are exclusive: a start of 100 and an end of 200 release during frames 101 to
        // 199.
        if (s.start < m.game.frameNumber && m.game.frameNumber < s.end) {
            s.releaseCountdown -= 1;
            // A positive progress shortens the wait frame by frame until minRate, so releases come
            // closer together.
            s.rate -= s.progress;
            if (s.rate < s.minRate) {
                s.rate = s.minRate;
            }
            // At most one release per frame. The rate is added to the countdown, not put in its
            // place: without randomness, -1 and a rate of 60 give 59, which keeps releases 60
            // frames apart.
            if (s.releaseCountdown < 0) {
                releaseEnemy(m, i);
                // Reloaded even when the table was full.
                s.releaseCountdown += s.rate * (1 + s.rateRandom * (m.random.next() % 101) / 10000);
            }
        }
    }
}

// Changes velocities only; the caller moves the enemy afterwards. The side limits push gently
// instead of stopping it, so an enemy can go over them for a while.
void steerEnemy(Enemy &moving, float r)
{
    if (moving.x < r + 150) {
        moving.velocityX += 0.1;
    }
    if (moving.x > 650 - r) {
        moving.velocityX -= 0.1;
    }
    if (moving.y < -5 - r) {
        moving.velocityY += 0.1;
    }
    // Damping makes sideways pushes fade. Against the steady 0.1 of a side limit it holds the
    // sideways speed below 1.9.
    moving.velocityX *= 0.95;
    // The fall speed returns to the enemy's own by 0.02 a frame, so a push from the crowd wears
    // off gradually.
    if (moving.velocityY < moving.speed) {
        moving.velocityY += 0.02;
    } else if (moving.velocityY > moving.speed) {
        moving.velocityY -= 0.02;
    }
}

void moveEnemies(Match &m)
{
    // Assumed until a live enemy is met. One that is retired during this pass has already cleared
    // it, so the map can complete on the next frame at the earliest.
    m.game.noEnemiesAlive = true;
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        Enemy &moving = m.world.enemies[i];
        if (moving.state != SlotState::Live) {
            continue;
        }
        const EnemyKind &kind = enemyKind(moving.type);
        m.game.noEnemiesAlive = false;
        float r = enemyRadius(moving.size);

        // True once the lower edge passes 555. passedGround makes each enemy pay only once, though
        // it stays below the line while it falls on.
        if (moving.y > 555 - r && !moving.passedGround) {
            if (kind.groundCost == GroundCost::AllLives) {
                m.game.lives = -1;
            } else {
                m.game.lives--;
            }
            // Zero lives still plays on: with one life, the first enemy through leaves 0 and the
            // second ends the game. Setting -1 above ends it at once, and so does a game without
            // lives.
            if (m.game.lives < 0 || !m.game.hasLives) {
                m.game.gameOver = true;
                m.game.pictureTarget = PictureTarget::Still;
                int groundX = roundHalfAway(moving.x);
                // Keeps the break in the ground within 150 to 650, even if the enemy has drifted
                // over a side limit.
                m.game.groundBreakX = groundX < 150 ? 150 : groundX > 650 ? 650 : groundX;
            } else {
                moving.passedGround = true; // paid; it falls on
            }
        }

        steerEnemy(moving, r);
        if (kind.wanders && m.random.next() % 40 == 0) {
            // Darts further the way it already drifts.
            double k = 0.037 * ((moving.size - 1) * enemySizeStep + minEnemySize);
            // Drift within 0.1 either way counts as none, and a random draw picks the side. The
            // dart grows with the enemy's size.
            if (moving.velocityX < -0.1) {
                moving.velocityX -= k;
            } else if (moving.velocityX > 0.1) {
                moving.velocityX += k;
            } else if (m.random.next() % 2 == 0) {
                moving.velocityX += k;
            } else {
                moving.velocityX -= k;
            }
        }
        moving.y += moving.velocityY;
        moving.x += moving.velocityX;
        // Well below the ground line, so an enemy that has paid falls on for a while before it is
        // retired.
        if (moving.y > 650) {
            moving.state = SlotState::Spent;
        }
        if (m.game.debugAutoKill && moving.y > 450) {
            moving.state = SlotState::Spent;
            m.game.skill(SkillId::Damage).exp += 75;
            m.game.skill(SkillId::Accuracy).exp += 75;
            m.game.skill(SkillId::Speed).exp += 75;
            m.game.skill(SkillId::Homing).exp += 75;
            // Equals the four skill gains of 75 together.
            m.game.commonExp += 300;
        }
    }
}

void resolveCrowding(Match &m)
{
    // Positions and sizes do not change here, only velocities: the live
    // enemies' places are gathered once, in slot order, so the pairs are
    // visited in the same order over a small table instead of the slots.
    struct Place {
        float x, y, radius;
        // Points into the enemy table, so a push reaches the enemy itself while x, y and radius
        // stay as gathered.
        Enemy *enemy;
        bool yields;
    };
    Place live[maxEnemies];
    int count = 0;
    for (int n = 0; n < maxEnemies && m.world.enemies[n].state != SlotState::Unused; n++) {
        Enemy &placed = m.world.enemies[n];
        if (placed.state == SlotState::Live) {
            live[count++] = {placed.x, placed.y, enemyRadius(placed.size), &placed,
                             enemyKind(placed.type).pushedByCrowd};
        }
    }
    // Starting b after a visits each pair once and never pairs an enemy with itself.
    for (int a = 0; a < count; a++) {
        const Place &A = live[a];
        for (int b = a + 1; b < count; b++) {
            const Place &B = live[b];
            float rr = A.radius + B.radius;
            // Far apart along either axis is far apart: the distance is at
            // least that, so most pairs are settled without a square root.
            float dx = A.x - B.x, dy = A.y - B.y;
            // Only a quick first test: with rr 40 and both differences 30 the pair passes here,
            // but its distance of about 42 fails the exact test below.
            if (dx >= rr || -dx >= rr || dy >= rr || -dy >= rr) {
                continue;
            }
            if (distanceBetween(A.x, A.y, B.x, B.y) >= rr) {
                continue;
            }
            // The angle points from A to B with y upward, so subtracting the cosine from A's x
            // velocity and adding the sine to its y velocity drives it away from B; B gets the
            // opposite.
            float k = angleBetween(A.x, A.y, B.x, B.y);
            double sine = sin(k), cosine = cos(k);
            // An enemy that does not yield still pushes those that do. Pushes from several
            // neighbours add up, and they are stronger sideways than up or down.
            if (A.yields) {
                A.enemy->velocityY += 0.03 * sine;
                A.enemy->velocityX -= 0.05 * cosine;
            }
            if (B.yields) {
                B.enemy->velocityY -= 0.03 * sine;
                B.enemy->velocityX += 0.05 * cosine;
            }
        }
    }
}
