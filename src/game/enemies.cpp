// Spawners and enemies: releases, motion, the ground and lives, crowding.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void releaseEnemy(Match &m, int s)
{
    const Spawner &sp = m.world.spawners[s];
    int i = freeSlot(m.world.enemies);
    if (i < 0) {
        return;
    }
    Enemy &v = m.world.enemies[i];
    v.state = SlotState::Live;
    static_assert(sizeof v.name >= sizeof sp.name, "an enemy holds its spawner's name");
    memcpy(v.name, sp.name, sizeof sp.name);
    v.name[sizeof sp.name - 1] = '\0';
    v.value = sp.value;
    if (sp.type == EnemyType::Fatal) {
        v.size = (100 - minEnemySize) / enemySizeStep;
    } else if (sp.type == EnemyType::Shedder) {
        v.size = (120 - minEnemySize) / enemySizeStep;
    } else if (sp.type == EnemyType::Fast) {
        v.size = 4.0f;
    } else {
        v.size = sp.size;
    }
    v.x = (float)(160 + m.random.next() % 480);
    v.y = -enemyRadius(v.size); // just above the top edge
    v.speed = sp.speed * (1 + sp.speedRandom * (m.random.next() % 101) / 10000);
    v.velocityY = v.speed;
    if (sp.type == EnemyType::Wanderer) {
        v.velocityX = (float)((m.random.next() % 101) / 100.0);
        if (m.random.next() % 2 == 1) {
            v.velocityX = -v.velocityX;
        }
    } else {
        v.velocityX = 0;
    }
    v.variant = (short)(m.random.next() % 10);
    v.maxHealth = v.health = sp.health;
    if (sp.type == EnemyType::Auto) {
        // Slow, tough enemies are hard to push back, fast, frail ones easy.
        double q = v.size == 1 ? v.health / (v.speed * 0.5) : v.health / ((v.size - 1) * v.speed);
        v.type = q < 1.5 ? EnemyType::Light : q > 5.5 ? EnemyType::Heavy : EnemyType::Basic;
    } else {
        v.type = sp.type;
    }
    v.passedGround = false;
}

void runSpawners(Match &m)
{
    for (int i = 0; i < maxSpawners && m.world.spawners[i].state == SlotState::Live && m.game.endConditions == 0; i++) {
        Spawner &s = m.world.spawners[i];
        if (s.start < m.game.frameNumber && m.game.frameNumber < s.end) {
            s.releaseCountdown -= 1;
            s.rate -= s.progress;
            if (s.rate < s.minRate) {
                s.rate = s.minRate;
            }
            if (s.releaseCountdown < 0) {
                releaseEnemy(m, i);
                // Reloaded even when the table was full.
                s.releaseCountdown += s.rate * (1 + s.rateRandom * (m.random.next() % 101) / 10000);
            }
        }
    }
}

void moveEnemies(Match &m)
{
    m.game.noEnemiesAlive = true;
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        Enemy &v = m.world.enemies[i];
        if (v.state != SlotState::Live) {
            continue;
        }
        m.game.noEnemiesAlive = false;
        float r = enemyRadius(v.size);

        if (v.y > 555 - r && !v.passedGround) {
            if (v.type == EnemyType::Fatal) {
                m.game.lives = -1;
            } else {
                m.game.lives--;
            }
            if (m.game.lives < 0 || !m.game.hasLives) {
                m.game.gameOver = true;
                m.game.pictureTarget = PictureTarget::Still;
                int groundX = roundHalfAway(v.x);
                m.game.groundBreakX = groundX < 150 ? 150 : groundX > 650 ? 650 : groundX;
            } else {
                v.passedGround = true; // paid; it falls on
            }
        }

        if (v.x < r + 150) {
            v.velocityX += 0.1;
        }
        if (v.x > 650 - r) {
            v.velocityX -= 0.1;
        }
        if (v.y < -5 - r) {
            v.velocityY += 0.1;
        }
        v.velocityX *= 0.95;
        if (v.velocityY < v.speed) {
            v.velocityY += 0.02;
        } else if (v.velocityY > v.speed) {
            v.velocityY -= 0.02;
        }
        if (v.type == EnemyType::Wanderer && m.random.next() % 40 == 0) {
            // Darts further the way it already drifts.
            double k = 0.037 * ((v.size - 1) * enemySizeStep + minEnemySize);
            if (v.velocityX < -0.1) {
                v.velocityX -= k;
            } else if (v.velocityX > 0.1) {
                v.velocityX += k;
            } else if (m.random.next() % 2 == 0) {
                v.velocityX += k;
            } else {
                v.velocityX -= k;
            }
        }
        v.y += v.velocityY;
        v.x += v.velocityX;
        if (v.y > 650) {
            v.state = SlotState::Spent;
        }
        if (m.game.debugAutoKill && v.y > 450) {
            v.state = SlotState::Spent;
            m.game.skill(SkillId::Damage).exp += 75;
            m.game.skill(SkillId::Accuracy).exp += 75;
            m.game.skill(SkillId::Speed).exp += 75;
            m.game.skill(SkillId::Homing).exp += 75;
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
        Enemy *enemy;
        bool yields;
    };
    Place live[maxEnemies];
    int count = 0;
    for (int n = 0; n < maxEnemies && m.world.enemies[n].state != SlotState::Unused; n++) {
        Enemy &v = m.world.enemies[n];
        if (v.state == SlotState::Live) {
            live[count++] = {v.x, v.y, enemyRadius(v.size), &v,
                             v.type != EnemyType::Fatal && v.type != EnemyType::Shedder};
        }
    }
    for (int a = 0; a < count; a++) {
        const Place &A = live[a];
        for (int b = a + 1; b < count; b++) {
            const Place &B = live[b];
            float rr = A.radius + B.radius;
            // Far apart along either axis is far apart: the distance is at
            // least that, so most pairs are settled without a square root.
            float dx = A.x - B.x, dy = A.y - B.y;
            if (dx >= rr || -dx >= rr || dy >= rr || -dy >= rr) {
                continue;
            }
            if (distanceBetween(A.x, A.y, B.x, B.y) >= rr) {
                continue;
            }
            float k = angleBetween(A.x, A.y, B.x, B.y);
            double sine = sin(k), cosine = cos(k);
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
