// Small helpers for building a world by hand inside a started game.
#pragma once

#include "game_harness.h"

#include "game.h"

#include <algorithm>
#include <cstring>
#include <vector>

// How often the sound was started, or asked for by the rules and not yet
// started (a step called on its own leaves the sounds it asks for with the
// match; the frame starts them).
inline int soundCount(GameHarness &h, Mix_Chunk *sound)
{
    const std::vector<Mix_Chunk *> &asked = currentMatch().events.sounds;
    return h.fake.countSound(sound) + (int)std::count(asked.begin(), asked.end(), sound);
}

// A map whose one spawner never starts: the world stays as a test builds it.
inline MapText quietMap()
{
    MapText m;
    m.spawners[0].start = "100000";
    return m;
}

inline bool startQuiet(GameHarness &h, MapText m = quietMap(), int seed = 1)
{
    h.writeMap("Quiet", m.str());
    bool ok = h.start("Quiet", seed);
    updateDerivedValues(currentMatch()); // hitDamage and reloadInterval from the map's levels
    return ok;
}

inline Enemy &putEnemy(int slot, short type, float size, float x, float y, short health)
{
    Match &m = currentMatch();
    Enemy &v = m.world.enemies[slot];
    memset(&v, 0, sizeof v);
    v.state = SlotState::Live;
    v.type = (EnemyType)type;
    v.value = 1;
    v.size = size;
    v.x = x;
    v.y = y;
    v.maxHealth = v.health = health;
    return v;
}

inline Bullet &putBullet(int slot, float x, float y, float angle, bool crit)
{
    Match &m = currentMatch();
    Bullet &a = m.world.bullets[slot];
    memset(&a, 0, sizeof a);
    a.state = SlotState::Live;
    a.x = x;
    a.y = y;
    a.angle = angle;
    a.crit = crit;
    a.markerTimer = 16;
    return a;
}

template <class T, int N> int countLive(T (&table)[N])
{
    int n = 0;
    for (const T &t : table) {
        n += t.state == SlotState::Live;
    }
    return n;
}

template <class T, int N> int countUsed(T (&table)[N])
{
    int n = 0;
    for (const T &t : table) {
        n += t.state != SlotState::Unused;
    }
    return n;
}

const float straightUp = 1.5707964f;
