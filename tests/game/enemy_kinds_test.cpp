// A kind added as nothing but a row: a ninth kind, put in the table after
// the shipped ones and played on a map of its own. Its rules and its
// picture come from the row alone; no rule knows it by its type.
#include "map_refusals.h"
#include "world_builder.h"

#include "enemy_kinds.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

const EnemyType ninth = (EnemyType)8;

// Unlike any shipped kind: of one size, wandering, thrown far by hits,
// unmoved by crowds, fatal at the ground, and on its death a burst of two
// emitters and a split. Its remains are a basic enemy's; alive it shows the
// fatal enemy's picture.
EnemyKind ninthKind()
{
    EnemyKind k = shippedEnemyKinds()[(int)EnemyType::Basic];
    k.fixedSize = 6.0f;
    k.wanders = true;
    k.knockback = 2.0;
    k.pushedByCrowd = false;
    k.groundCost = GroundCost::AllLives;
    k.killSplatters = 5;
    k.bitsKind = ninth;
    k.killEmitters = 2;
    k.emitterFlight = EmitterFlight::Burst;
    k.splits = true;
    k.killSound = &Sounds::splatSound4;
    k.pictures.live = LiveLook::Single;
    k.pictures.single = &enemySprites.fatalEnemyImage;
    return k;
}

const Uint8 kMark[3] = {1, 254, 3};

class NinthKind : public ::testing::Test
{
protected:
    GameHarness h{false, true}; // frames are drawn
    std::vector<EnemyKind> rows;
    SDL_Surface *savedPicture = nullptr;

    void SetUp() override
    {
        rows.assign(shippedEnemyKinds(), shippedEnemyKinds() + shippedEnemyKindCount());
        rows.push_back(ninthKind());
        useEnemyKinds(rows.data(), (int)rows.size());
        // The reused picture, swapped for a mark no real picture has.
        savedPicture = enemySprites.fatalEnemyImage;
        enemySprites.fatalEnemyImage = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 10, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(enemySprites.fatalEnemyImage, nullptr,
                     SDL_MapRGB(enemySprites.fatalEnemyImage->format, kMark[0], kMark[1], kMark[2]));
    }
    void TearDown() override
    {
        useEnemyKinds(nullptr, 0);
        SDL_FreeSurface(enemySprites.fatalEnemyImage);
        enemySprites.fatalEnemyImage = savedPicture;
    }

    static bool markedAt(float x, float y)
    {
        SDL_Surface *s = program.display;
        SDL_LockSurface(s);
        Uint32 p = *(Uint32 *)((Uint8 *)s->pixels + roundHalfAway(y) * s->pitch + roundHalfAway(x) * 4);
        SDL_UnlockSurface(s);
        return p == SDL_MapRGB(s->format, kMark[0], kMark[1], kMark[2]);
    }
};

MapText ninthMap(const char *type = "8")
{
    MapText m;
    m.time = "0";
    m.lives = "5";
    MapSpawner &s = m.spawners[0];
    s.name = "Ninth";
    s.type = type;
    s.size = "2";
    s.speed = "1.5";
    s.speedRandom = "0";
    s.rate = "1";
    s.rateRandom = "0";
    s.health = "50";
    return m;
}

TEST_F(NinthKind, MapReaderTakesItsTypeOnlyWhileTheRowIsThere)
{
    h.writeMap("Ninth", ninthMap().str());
    EXPECT_TRUE(h.start("Ninth"));
    EXPECT_TRUE(h.fake.boxes.empty());

    h.writeMap("Tenth", ninthMap("9").str());
    EXPECT_FALSE(h.start("Tenth"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text, maptext::E + "At enemy 1: value for 'type' must be an integer from 0 to 8 or -1 "
                                                 "for auromatic type.\nmaps/Tenth.txt:17");

    useEnemyKinds(nullptr, 0);
    h.fake.boxes.clear();
    EXPECT_FALSE(h.start("Ninth"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text, maptext::E + "At enemy 1: value for 'type' must be an integer from 0 to 7 or -1 "
                                                 "for auromatic type.\nmaps/Ninth.txt:17");
}

TEST_F(NinthKind, PlayedOnAMapItComesDrawnAndLosesTheGameAtTheGround)
{
    Match &m = currentMatch();
    h.writeMap("Ninth", ninthMap().str());
    ASSERT_TRUE(h.start("Ninth"));
    h.mouse(160, 540, false); // the sight out of the enemies' way

    // Past the opening message, which sweeps across the field.
    int drawn = 0, missing = 0;
    for (int n = 0; n < 300 && !m.game.gameOver; n++) {
        h.frames(1);
        for (const Enemy &e : m.world.enemies) {
            if (e.state != SlotState::Live) {
                continue;
            }
            EXPECT_EQ(e.type, ninth);
            EXPECT_EQ(e.size, 6.0f); // its own size, not the map's
            if (m.game.frameNumber > 200 && e.y > 200 && e.y < 500) {
                (markedAt(e.x, e.y) ? drawn : missing)++;
            }
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(missing, 0);

    // The first one through the ground loses the game, whatever the lives.
    h.framesUntil([&m] { return m.game.gameOver; }, 1000);
    EXPECT_TRUE(m.game.gameOver);
    EXPECT_EQ(m.game.lives, -1);
    for (const Enemy &e : m.world.enemies) {
        EXPECT_FALSE(e.passedGround); // none paid a life and fell on
    }
}

TEST_F(NinthKind, ReleasedFromItsSpawnerItWanders)
{
    Match &m = currentMatch();
    h.writeMap("Ninth", ninthMap().str());
    ASSERT_TRUE(h.start("Ninth"));
    int drifting = 0;
    for (int n = 0; n < 20; n++) {
        m.world.enemies[0].state = SlotState::Unused;
        releaseEnemy(m, 0);
        ASSERT_EQ(m.world.enemies[0].type, ninth);
        EXPECT_EQ(m.world.enemies[0].y, -enemyRadius(6.0f));
        EXPECT_LE(std::fabs(m.world.enemies[0].velocityX), 1.01f);
        drifting += m.world.enemies[0].velocityX != 0;
    }
    EXPECT_GE(drifting, 15);
}

TEST_F(NinthKind, HitsCrowdsAndItsDeathFollowItsRow)
{
    Match &m = currentMatch();
    ASSERT_TRUE(startQuiet(h));

    // Thrown by 2.0, doubled for a critical bullet.
    for (bool crit : {false, true}) {
        Enemy &target = putEnemy(0, 8, 6, 400, 200, 100);
        putBullet(0, 400, 210, straightUp, crit);
        hitEnemy(m, 0, 0);
        EXPECT_NEAR(target.velocityY, crit ? -4.0f : -2.0f, 1e-5);
    }

    // Crowds: it shoves a basic enemy aside and stays on its course.
    putEnemy(0, 8, 6, 400, 200, 100);
    putEnemy(1, 0, 2, 410, 205, 100);
    resolveCrowding(m);
    EXPECT_EQ(m.world.enemies[0].velocityX, 0);
    EXPECT_EQ(m.world.enemies[0].velocityY, 0);
    EXPECT_NE(m.world.enemies[1].velocityX, 0);

    // Its death: five splatters of its own, a burst of two moving emitters,
    // the heavy splat and children of its kind.
    for (int seed = 1; seed <= 10; seed++) {
        m.random.seed(seed);
        for (Enemy &e : m.world.enemies) {
            e.state = SlotState::Unused;
        }
        for (Splatter &s : m.world.splatters) {
            s.state = SlotState::Unused;
        }
        for (Splatter &e : m.world.emitters) {
            e.state = SlotState::Unused;
        }
        h.fake.sounds.clear();
        m.events.sounds.clear();
        Enemy &dying = putEnemy(0, 8, 6, 300, 200, 1);
        dying.maxHealth = 8;
        putBullet(0, 300, 210, straightUp, false);
        hitEnemy(m, 0, 0);
        EXPECT_EQ(dying.state, SlotState::Spent);
        ASSERT_EQ(countLive(m.world.splatters), 5);
        EXPECT_EQ(m.world.splatters[0].type, ninth);
        ASSERT_EQ(countLive(m.world.emitters), 2);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(m.world.emitters[i].type, ninth);
            EXPECT_GT(m.world.emitters[i].speed, 0);
        }
        EXPECT_EQ(soundCount(h, sounds.splatSound4), 1);
        int children = 0;
        for (int i = 1; i < maxEnemies; i++) {
            const Enemy &c = m.world.enemies[i];
            if (c.state == SlotState::Live) {
                children++;
                EXPECT_EQ(c.type, ninth);
                EXPECT_TRUE(c.size == 5 || c.size == 4) << c.size;
            }
        }
        EXPECT_GE(children, 1);
        EXPECT_LE(children, 3);
    }
}

} // namespace
