// The rows of the enemy kinds, and the one way the game looks them up.
#include "enemy_kinds.h"

namespace
{

EnemyKind plain(EnemyType type, double knockback, SwarmPick pick)
{
    EnemyKind k;
    k.knockback = knockback;
    k.bitsKind = type;
    k.swarmPick = pick;
    return k;
}

// Dead bodies and splatters from the sets the catalogue makes by size.
EnemyPictures sizedRemains(int set)
{
    EnemyPictures p;
    p.body = BodyLook::BySize;
    p.bodiesBySize = enemySprites.deadEnemyImages[set];
    p.splattersBySize = enemySprites.splatterImages[set];
    return p;
}

// Live pictures by size, too.
EnemyPictures sizedPictures(int liveSet, int remainsSet)
{
    EnemyPictures p = sizedRemains(remainsSet);
    p.live = LiveLook::BySize;
    p.bySize = enemySprites.enemyImages[liveSet];
    return p;
}

EnemyKind basic()
{
    EnemyKind k = plain(EnemyType::Basic, 0.8, SwarmPick::Middle);
    k.pictures = sizedPictures(0, 0);
    return k;
}

EnemyKind light() // easy to push back
{
    EnemyKind k = plain(EnemyType::Light, 1.5, SwarmPick::Frail);
    k.pictures = sizedPictures(1, 1);
    return k;
}

EnemyKind heavy() // hard to push back
{
    EnemyKind k = plain(EnemyType::Heavy, 0.3, SwarmPick::Tough);
    k.pictures = sizedPictures(2, 2);
    return k;
}

EnemyKind splitter()
{
    EnemyKind k = plain(EnemyType::Splitter, 0.8, SwarmPick::Never);
    k.killSplatters = 0;
    k.killEmitters = 1;
    k.splits = true;
    k.pictures = sizedRemains(3);
    k.pictures.live = LiveLook::TurnedBySize;
    k.pictures.turnedBySize = enemySprites.splitterEnemyImages;
    return k;
}

EnemyKind fatal() // through the ground loses the game
{
    EnemyKind k = plain(EnemyType::Fatal, 0, SwarmPick::Never);
    k.fixedSize = 7.0f; // radius 45
    k.pushedByCrowd = false;
    k.groundCost = GroundCost::AllLives;
    k.killSplatters = 10;
    k.killEmitters = 3;
    k.emitterFlight = EmitterFlight::Burst;
    k.emitterReleaseMask = 3;
    k.killSound = &Sounds::splatSound4;
    k.pictures.live = LiveLook::Single;
    k.pictures.single = &enemySprites.fatalEnemyImage;
    k.pictures.oneSizeSplatters = enemySprites.fatalSplatterImages;
    k.pictures.emitterBodies = enemySprites.deadFatalEnemyImages;
    return k;
}

EnemyKind fast() // stretches with its speed
{
    EnemyKind k = plain(EnemyType::Fast, 2.5, SwarmPick::Never);
    k.fixedSize = 4.0f; // radius 30
    k.killSplatters = 0;
    k.killEmitters = 1;
    k.emitterFlight = EmitterFlight::Trail;
    k.emitterReleaseMask = 3;
    k.pictures.live = LiveLook::StretchedBySpeed;
    k.pictures.stretched = enemySprites.fastEnemyImages;
    k.pictures.oneSizeSplatters = enemySprites.fastSplatterImages;
    k.pictures.emitterBodies = enemySprites.deadFastEnemyImages;
    return k;
}

EnemyKind wanderer() // darts sideways
{
    EnemyKind k = plain(EnemyType::Wanderer, 1.1, SwarmPick::Never);
    k.wanders = true;
    k.pictures = sizedPictures(3, 4);
    return k;
}

EnemyKind shedder() // hits knock young ones loose
{
    EnemyKind k = plain(EnemyType::Shedder, 0, SwarmPick::Never);
    k.fixedSize = 9.0f; // radius 55
    k.pushedByCrowd = false;
    // Its bits look like light enemies of the largest size.
    k.bitsKind = EnemyType::Light;
    k.bitsSize = 5.0f;
    k.killEmitters = 1;
    k.shedsYoung = true;
    k.youngKind = EnemyType::Light;
    k.killSound = &Sounds::splatSound4;
    k.pictures.live = LiveLook::Animated;
    k.pictures.frames = enemySprites.shedderEnemyFrames;
    k.pictures.body = BodyLook::Single;
    k.pictures.singleBody = &enemySprites.deadShedderImage;
    return k;
}

// Indexed by type number.
const EnemyKind shippedKinds[] = {basic(), light(), heavy(), splitter(), fatal(), fast(), wanderer(), shedder()};
const int shippedKindCount = sizeof shippedKinds / sizeof shippedKinds[0];

// A type without a row: a plain enemy that no picture shows. Its kill
// still takes the draw for a body, as every plain enemy's does.
EnemyKind unknownKind()
{
    EnemyKind k = plain(EnemyType::Auto, 0.3, SwarmPick::Never);
    k.pictures.body = BodyLook::BySize;
    return k;
}
const EnemyKind noKind = unknownKind();

const EnemyKind *kinds = shippedKinds;
int kindCount = shippedKindCount;

} // namespace

const EnemyKind &enemyKind(EnemyType type)
{
    int n = (int)type;
    return n >= 0 && n < kindCount ? kinds[n] : noKind;
}

bool hasEnemyKind(int type)
{
    return type >= 0 && type < kindCount;
}

int enemyKindCount()
{
    return kindCount;
}

EnemyType swarmKind(double toughness)
{
    // Slow, tough enemies are hard to push back, fast, frail ones easy.
    SwarmPick pick = toughness < 1.5 ? SwarmPick::Frail : toughness > 5.5 ? SwarmPick::Tough : SwarmPick::Middle;
    for (int n = 0; n < kindCount; n++) {
        if (kinds[n].swarmPick == pick) {
            return (EnemyType)n;
        }
    }
    return EnemyType::Basic;
}

const EnemyKind *shippedEnemyKinds()
{
    return shippedKinds;
}

int shippedEnemyKindCount()
{
    return shippedKindCount;
}

void useEnemyKinds(const EnemyKind *rows, int count)
{
    if (rows == nullptr) {
        kinds = shippedKinds;
        kindCount = shippedKindCount;
    } else {
        kinds = rows;
        kindCount = count;
    }
}
