// Enemy kinds as one table: a row per kind says how big it comes, how it
// moves, what hits and crowds do to it, what letting it through costs, what
// its death leaves and how it is drawn. The rules and the drawing read the
// row; none of them asks which kind an enemy is.
#pragma once

#include "game.h"

#include "assets.h"

// What an enemy through the ground costs.
enum class GroundCost : short { OneLife, AllLives };

// How a kill's emitters fly: they stand where the enemy died, scatter
// outward in random directions, or fly on along the enemy's course.
enum class EmitterFlight : short { Standing, Burst, Trail };

// The picks of a spawner of type Auto, by the enemy's toughness.
enum class SwarmPick : short { Never, Frail, Middle, Tough };

// How a live enemy is drawn from its picture set.
enum class LiveLook : short {
    None,             // not drawn
    BySize,           // bySize[size - 1]
    TurnedBySize,     // turnedBySize[size - 1][variant]
    Single,           // *single
    StretchedBySpeed, // stretched[0 to 4] by the vertical speed
    Animated,         // frames[0 to 11], five game frames each, 120 x 120 from the top left
};

// What a kill paints into the playfield where the enemy died.
enum class BodyLook : short {
    None,   // nothing (a moving emitter leaves the body where it stops)
    BySize, // bodiesBySize[size - 1][a random one of ten]
    Single, // *singleBody
};

// Where a kind's pictures are, in the sets the catalogue makes. Only the
// sets its looks name are read.
struct EnemyPictures {
    LiveLook live = LiveLook::None;
    SDL_Surface **bySize = nullptr; // 5
    SDL_Surface *(*turnedBySize)[10] = nullptr;
    SDL_Surface **single = nullptr;
    SDL_Surface **stretched = nullptr; // 5
    SDL_Surface **frames = nullptr;    // 12
    BodyLook body = BodyLook::None;
    SDL_Surface *(*bodiesBySize)[10] = nullptr; // [size - 1][variant]
    SDL_Surface **singleBody = nullptr;
    // Splatters of this kind: by size ([size - 1][frame][angle]) or, for a
    // kind of one size, [frame][angle]; none when both are missing.
    SDL_Surface *(*splattersBySize)[5][30] = nullptr;
    SDL_Surface *(*oneSizeSplatters)[30] = nullptr;
    // What an emitter of this kind shows while it flies, and leaves where
    // it stops, by its direction; none when missing.
    SDL_Surface **emitterBodies = nullptr; // 10
};

struct EnemyKind {
    // Size: 0 takes the spawner's; otherwise every enemy of the kind has this.
    float fixedSize = 0;
    // Darts sideways now and then, and starts with a sideways drift.
    bool wanders = false;
    // How far a hit throws it (doubled for a critical one); 0: not at all.
    double knockback = 0;
    // Whether overlapping enemies push it aside (it pushes them either way).
    bool pushedByCrowd = true;
    GroundCost groundCost = GroundCost::OneLife;

    // Splatters thrown by the killing hit (any other hit throws two).
    short killSplatters = 8;
    // The kind and size its splatters and emitters are made as; a size of 0
    // is the enemy's own.
    EnemyType bitsKind = EnemyType::Basic;
    float bitsSize = 0;
    short killEmitters = 0;
    EmitterFlight emitterFlight = EmitterFlight::Standing;
    // An emitter of this kind releases a splatter in every frame whose
    // count has none of these bits set.
    short emitterReleaseMask = 1;
    // Splits into two or three smaller ones of its kind when killed.
    bool splits = false;
    // Hits knock young enemies of youngKind loose from it.
    bool shedsYoung = false;
    EnemyType youngKind = EnemyType::Light;
    // The kill's sound; missing: one of the three splats at random.
    Mix_Chunk *Sounds::*killSound = nullptr;

    EnemyPictures pictures;
    SwarmPick swarmPick = SwarmPick::Never;
};

// The row of an enemy, splatter or emitter type. A type without a row
// (which no map can ask for) is a plain enemy that is drawn as nothing.
const EnemyKind &enemyKind(EnemyType type);
// Whether the table has a row for this type number (the map reader's test).
bool hasEnemyKind(int type);
// The number of rows: types 0 to enemyKindCount() - 1.
int enemyKindCount();
// What a spawner of type Auto releases for an enemy of this toughness
// (its health over its speed and size).
EnemyType swarmKind(double toughness);

// The shipped rows, for tests that build a longer table from them.
const EnemyKind *shippedEnemyKinds();
int shippedEnemyKindCount();
// Tests put a longer table in place (the shipped rows first, so every
// shipped type keeps its row); nullptr puts the shipped table back.
void useEnemyKinds(const EnemyKind *rows, int count);
