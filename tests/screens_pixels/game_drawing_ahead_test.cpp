// Pictures between two rule steps: a thing drawn half a step past its step
// stands halfway to where the next step puts it, a slot taken again within
// a step shows no jump, the newest pointer moves the aim and the sight but
// not the rules, and half a step of nothing is the step's own picture.
#include "game_harness.h"
#include "world_builder.h"

#include "draw.h"
#include "game.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

struct Point {
    double x, y;
};

struct Recorded {
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnLine> lines;
};

// What the drawing of the match draws where with the view's pointer and ahead.
Recorded recordPicture(const Match &m, int pointerX, int pointerY, float ahead)
{
    GameView view = playerView(pointerX, pointerY);
    view.ahead = ahead;
    DrawingRecord record;
    drawGame(m, view, program.screenshot);
    return {record.pictures, record.lines};
}

std::vector<DrawnPicture> picturesOf(const Match &m, int pointerX, int pointerY, float ahead)
{
    return recordPicture(m, pointerX, pointerY, ahead).pictures;
}

Point centreOf(const DrawnPicture &p)
{
    return {p.x + p.image->w / 2.0, p.y + p.image->h / 2.0};
}

bool samePicture(const DrawnPicture &a, const DrawnPicture &b)
{
    return a.image == b.image && a.x == b.x && a.y == b.y;
}

// The pictures in with that without lacks, in drawing order.
std::vector<DrawnPicture> added(const std::vector<DrawnPicture> &with, std::vector<DrawnPicture> without)
{
    std::vector<DrawnPicture> extra;
    for (const DrawnPicture &p : with) {
        bool found = false;
        for (DrawnPicture &q : without) {
            if (q.image && samePicture(p, q)) {
                q.image = nullptr;
                found = true;
                break;
            }
        }
        if (!found) {
            extra.push_back(p);
        }
    }
    return extra;
}

// Where the thing in the slot is drawn: the centre of the first picture the
// picture has with it that it lacks without it.
Point drawnPlace(Match &m, SlotState &slot, float ahead)
{
    std::vector<DrawnPicture> with = picturesOf(m, 400, 300, ahead);
    SlotState kept = slot;
    slot = SlotState::Spent;
    std::vector<DrawnPicture> without = picturesOf(m, 400, 300, ahead);
    slot = kept;
    std::vector<DrawnPicture> extra = added(with, without);
    if (extra.empty()) {
        ADD_FAILURE() << "the thing is not drawn";
        return {-1000, -1000};
    }
    return centreOf(extra[0]);
}

// Half a step past its step, the thing stands within a pixel of halfway to
// its place of the next step, as the rules move it.
void expectHalfway(GameHarness &h, SlotState &slot, const char *what)
{
    Match &m = currentMatch();
    Point before = drawnPlace(m, slot, 0);
    Point half = drawnPlace(m, slot, 0.5f);
    h.frames(1);
    ASSERT_EQ(slot, SlotState::Live) << what;
    Point after = drawnPlace(m, slot, 0);
    double stepLength = std::hypot(after.x - before.x, after.y - before.y);
    EXPECT_GE(stepLength, 3) << what << ": too slow to tell a carried picture from a held one";
    EXPECT_LE(std::fabs(half.x - (before.x + after.x) / 2), 1)
        << what << " at x " << before.x << ", " << half.x << ", " << after.x;
    EXPECT_LE(std::fabs(half.y - (before.y + after.y) / 2), 1)
        << what << " at y " << before.y << ", " << half.y << ", " << after.y;
}

class DrawingAhead : public ::testing::Test
{
protected:
    GameHarness h{true, true};
    short savedParticles = settings.showParticles, savedSight = settings.sightSetting;

    void SetUp() override
    {
        settings.showParticles = 1;
        settings.sightSetting = 0; // line and circle
        ASSERT_TRUE(startQuiet(h));
        h.mouse(400, 300, false);
        h.frames(1);
    }
    void TearDown() override
    {
        settings.showParticles = savedParticles;
        settings.sightSetting = savedSight;
    }
};

} // namespace

TEST_F(DrawingAhead, HalfAStepPastIsHalfwayToTheNextStep)
{
    struct Case {
        const char *what;
        std::function<SlotState &()> put;
    } cases[] = {{"a falling enemy",
                  [] {
                      Enemy &e = putEnemy(0, (short)EnemyType::Basic, 2, 300, 150, 5);
                      e.speed = e.velocityY = 4;
                      return std::ref(e.state);
                  }},
                 {"an enemy drifting down and aside",
                  [] {
                      Enemy &e = putEnemy(0, (short)EnemyType::Wanderer, 3, 350, 200, 5);
                      e.speed = e.velocityY = 2;
                      e.velocityX = 4;
                      return std::ref(e.state);
                  }},
                 {"a bullet",
                  [] {
                      Bullet &b = putBullet(0, 300, 400, 1.1f, false);
                      b.markerTimer = -1000; // no impact marker
                      return std::ref(b.state);
                  }},
                 {"a critical bullet",
                  [] {
                      Bullet &b = putBullet(0, 500, 420, 2.0f, true);
                      b.markerTimer = -1000;
                      return std::ref(b.state);
                  }},
                 {"a splatter",
                  [] {
                      Splatter &s = currentMatch().world.splatters[0];
                      s = {SlotState::Live, 20, EnemyType::Basic, 7, 2, 400, 200, 30};
                      return std::ref(s.state);
                  }},
                 {"an emitter",
                  [] {
                      Splatter &s = currentMatch().world.emitters[0];
                      s = {SlotState::Live, 30, EnemyType::Fatal, 5, 4, 300, 250, 3};
                      return std::ref(s.state);
                  }},
                 {"a spark",
                  [] {
                      addParticle(currentMatch(), ParticleKind::LevelSpark, 250, 350, 8, 0.94f, 200);
                      return std::ref(currentMatch().world.particles[0].state);
                  }},
                 {"a gain figure sliding away", [] {
                      ExpPopup &e = currentMatch().world.expPopups[3];
                      e = {SlotState::Live, 42, 300, 425, 4};
                      return std::ref(e.state);
                  }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        expectHalfway(h, c.put(), c.what);
    }
}

// Step 8 lets a slow spark go; step 17 of the same step gives its slot to a
// spark of a level gained. The new spark flies from the panel's edge, not
// from where the old one was.
TEST_F(DrawingAhead, ASlotTakenAgainWithinAStepDoesNotJump)
{
    Match &m = currentMatch();
    addParticle(m, ParticleKind::AimSpark, 550, 300, 0.12f, 0.5f, 0);
    m.game.skill(SkillId::Damage).exp = skillLevelThresholds[0];
    picturesOf(m, 400, 300, 0);
    picturesOf(m, 400, 300, 0.5f);
    h.frames(1);
    ASSERT_EQ(m.game.skill(SkillId::Damage).level, 1);
    ASSERT_EQ(m.world.particles[0].kind, ParticleKind::LevelSpark) << "the slot was not taken again";
    expectHalfway(h, m.world.particles[0].state, "the new spark");
}

TEST_F(DrawingAhead, TheNewestPointerMovesTheAimAndNotTheRules)
{
    Match &m = currentMatch();
    m.cannon.aimSpread = 20; // a circle and two lines, not a critical sight
    h.frames(1);
    auto isCircle = [](const DrawnPicture &p) {
        for (SDL_Surface *c : effectSprites.sightCircles) {
            if (p.image == c) {
                return true;
            }
        }
        return false;
    };
    auto isCannon = [](const DrawnPicture &p) {
        for (SDL_Surface *c : cannonSprites.cannonImages) {
            if (p.image == c) {
                return true;
            }
        }
        return false;
    };
    struct Shown {
        Point circle{-1, -1};
        const SDL_Surface *cannon = nullptr;
        double lineAngle = -10; // halfway between the sight lines
    };
    auto shownAt = [&](int x, int y, float ahead) {
        Recorded record = recordPicture(m, x, y, ahead);
        Shown s;
        for (const DrawnPicture &p : record.pictures) {
            if (isCircle(p)) {
                s.circle = centreOf(p);
            }
            if (isCannon(p)) {
                s.cannon = p.image;
            }
        }
        if (record.lines.size() == 2) {
            double a = 0;
            for (const DrawnLine &l : record.lines) {
                a += std::atan2(l.y1 - l.y2, l.x2 - l.x1) / 2;
            }
            s.lineAngle = a;
        }
        return s;
    };
    struct Case {
        int x, y;
    } cases[] = {{250, 200}, {-50, 700}, {900, 40}, {600, 500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        h.mouse(400, 300, false);
        h.frames(1);
        const Shown step = shownAt(400, 300, 0);
        WorldSnapshot kept;
        const uint32_t checksum = matchChecksum(m);
        const Shown between = shownAt(c.x, c.y, 0.5f);
        EXPECT_EQ(matchChecksum(m), checksum) << "the picture moved the rules' aim";
        EXPECT_EQ(m.cannon.aimX, 400);
        EXPECT_EQ(m.cannon.aimY, 300);
        // At the step itself the pointer moves only the cursor.
        const Shown atStep = shownAt(c.x, c.y, 0);
        EXPECT_EQ(atStep.circle.x, step.circle.x);
        EXPECT_EQ(atStep.circle.y, step.circle.y);
        EXPECT_EQ(atStep.cannon, step.cannon);
        // The aim between the steps is the one the next step takes there.
        h.mouse(c.x, c.y, false);
        h.frames(1);
        const Shown next = shownAt(c.x, c.y, 0);
        EXPECT_NE(next.cannon, step.cannon) << "a case that does not turn the cannon";
        EXPECT_EQ(between.circle.x, next.circle.x);
        EXPECT_EQ(between.circle.y, next.circle.y);
        EXPECT_EQ(between.cannon, next.cannon);
        EXPECT_NEAR(between.lineAngle, next.lineAngle, 0.01);
        kept.restore();
    }
    // A lost game aims no more: its picture stays as the step left it.
    m.game.gameOver = true;
    const Shown lost = shownAt(250, 200, 0.5f);
    EXPECT_EQ(lost.circle.x, 400);
    EXPECT_EQ(lost.circle.y, 300);
    m.game.gameOver = false;
}

// At the step itself every motion is left out: scrambling what only carries
// things between steps changes none of a busy picture's pixels, while half
// a step past it does.
TEST_F(DrawingAhead, AtTheStepOnlyTheStepsPlacesCount)
{
    Match &m = currentMatch();
    const EnemyType kinds[] = {EnemyType::Basic, EnemyType::Light, EnemyType::Heavy,    EnemyType::Splitter,
                               EnemyType::Fatal, EnemyType::Fast,  EnemyType::Wanderer, EnemyType::Shedder};
    for (int k = 0; k < 8; k++) {
        Enemy &e = putEnemy(k, (short)kinds[k], k == 4 ? 4 : 3, 190 + 55.0f * k, 120 + 30.0f * k, 5);
        e.speed = e.velocityY = 1.5f;
        e.velocityX = 0.5f;
        e.variant = (short)k;
        putBullet(k % maxBullets, 230 + 40.0f * k, 480 - 20.0f * k, 0.4f + 0.3f * k, k % 2 == 0).markerTimer =
            (short)(4 * k - 8);
        m.world.splatters[k] = {SlotState::Live, (short)(3 * k), kinds[k % 7], 4, 2, 200 + 50.0f * k, 330, 40.0f * k};
        addParticle(m, (ParticleKind)(1 + k % 3), 220 + 45.0f * k, 420, 1.2f, 0.9f, 45.0f * k);
        m.world.expPopups[k % 5] = {SlotState::Live, (short)(20 + k), 200.0f + 2 * k, 125 + 100.0f * (k % 5), 1.5f};
    }
    m.world.emitters[0] = {SlotState::Live, 30, EnemyType::Fatal, 3, 4, 320, 260, 2};
    m.world.emitters[1] = {SlotState::Live, 30, EnemyType::Fast, 3, 4, 480, 260, 7};
    m.cannon.muzzleFlashTimer = 5;
    m.cannon.muzzleFlashAngle = 1.2f;

    auto pixels = [&](float ahead) {
        GameView view = playerView(400, 300);
        view.ahead = ahead;
        SDL_FillRect(program.screenshot, nullptr, 0);
        drawGame(m, view, program.screenshot);
        SDL_Surface *s = program.screenshot;
        std::vector<Uint8> bytes;
        for (int y = 0; y < s->h; y++) {
            const Uint8 *row = (const Uint8 *)s->pixels + y * s->pitch;
            bytes.insert(bytes.end(), row, row + s->w * s->format->BytesPerPixel);
        }
        return bytes;
    };
    const std::vector<Uint8> atStep = pixels(0);
    const std::vector<Uint8> between = pixels(0.5f);
    WorldSnapshot kept;
    for (Enemy &e : m.world.enemies) {
        e.velocityX += 6; // the look of the stretching kind reads velocityY alone
    }
    for (Particle &p : m.world.particles) {
        p.damping = 3;
    }
    for (Splatter &s : m.world.splatters) {
        s.speed = 30;
    }
    for (Splatter &e : m.world.emitters) {
        e.speed = 30;
    }
    for (ExpPopup &e : m.world.expPopups) {
        e.speed = 40;
    }
    m.cannon.previousAimAngle = 0.2f;
    EXPECT_TRUE(pixels(0) == atStep) << "the step's picture reads what carries things between steps";
    EXPECT_FALSE(pixels(0.5f) == between) << "a scramble the carried picture does not show";
    kept.restore();
}

namespace
{

std::vector<Uint8> pixelsOf(SDL_Surface *s)
{
    std::vector<Uint8> bytes;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        const Uint8 *row = (const Uint8 *)s->pixels + y * s->pitch;
        bytes.insert(bytes.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    SDL_UnlockSurface(s);
    return bytes;
}

std::vector<Uint8> pictureOf(const Match &m, const GameView &view, KeptPanels *kept)
{
    SDL_Surface *s = program.screenshot;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 255));
    drawGame(m, view, s, kept);
    drawGameFades(m, view, s);
    return pixelsOf(s);
}

} // namespace

// Between two steps the panels come from the copy kept at the step: the
// same pixels as drawn whole, over things under the panels' edges, and
// again after whatever the panels show has changed.
TEST_F(DrawingAhead, KeptPanelsGiveTheWholePicturesPixels)
{
    Match &m = currentMatch();
    m.game.frameNumber = 300; // past the opening's white fade, which would hide everything
    putEnemy(0, (short)EnemyType::Heavy, 3, 156, 200, 5).velocityY = 1; // under the left edge
    putEnemy(1, (short)EnemyType::Fatal, 4, 646, 320, 5).velocityY = 1; // under the right one
    putBullet(0, 140, 380, 2.9f, true);                                 // over the left panel
    emitLevelUpSparks(m, 175);                                          // from the panel out
    showExpPopup(m, 2, 55, 325);
    m.game.hasLives = true;
    m.game.lives = 3;

    GameView view = playerView(300, 200);
    KeptPanels kept;
    pictureOf(m, view, &kept); // the step's picture keeps them
    ASSERT_TRUE(kept.valid);
    struct Case {
        const char *what;
        std::function<void(GameView &)> change;
    } cases[] = {
        {"nothing changed", [](GameView &) {}},
        {"the score", [&m](GameView &) { m.game.score += 1234; }},
        {"a skill's experience", [&m](GameView &) { m.game.skill(SkillId::Speed).exp += 500; }},
        {"the clock", [&m](GameView &) { m.game.timeLeft -= 40; }},
        {"a life lost", [&m](GameView &) { m.game.lives--; }},
        {"the exit button lit", [&m](GameView &) { m.game.exitButtonHover = 1; }},
        {"the frame rate shown",
         [](GameView &v) {
             v.showFps = true;
             v.fps = 38;
         }},
        {"the frame rate", [](GameView &v) { v.fps = 41; }},
        {"a level risen", [&m](GameView &) { m.game.commonLevel = 2; }},
        {"the map's name", [](GameView &) { setCurrentMap("Quieter"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change(view);
        for (float ahead : {0.0f, 0.5f}) {
            view.ahead = ahead;
            std::vector<Uint8> whole = pictureOf(m, view, nullptr);
            EXPECT_TRUE(pictureOf(m, view, &kept) == whole) << "ahead " << ahead;
            EXPECT_TRUE(pictureOf(m, view, &kept) == whole) << "ahead " << ahead << ", drawn again";
        }
    }
    setCurrentMap("Quiet");
}

// Pictures between steps drawn over the kept picture of the step, again
// only where they differ from it: the same pixels as drawn whole, through
// a fight of a shipped stage, with the pointer still and moving, and after
// the next step.
TEST_F(DrawingAhead, OverTheKeptPictureGiveTheWholePicturesPixels)
{
    Match &m = currentMatch();
    ASSERT_TRUE(h.start("Stage1", 3));
    h.script([](int, InputFrame &in) {
        const Enemy *e = lowestLiveEnemy(currentMatch());
        in.x = e ? (int)e->x : 400;
        in.y = e ? (int)e->y + 10 : 250;
        in.left = e && e->y > 20;
    });
    h.framesUntil([&m] { return countLive(m.world.splatters) > 0 && countLive(m.world.enemies) > 2; }, 4000);
    ASSERT_GT(countLive(m.world.enemies), 2);

    KeptPicture kept;
    int quick = 0, pictures = 0;
    for (int step = 0; step < 12; step++) {
        const InputFrame in = h.fake.input;
        struct Shown {
            float ahead;
            int dx, dy; // the pointer from the step's
        } shown[] = {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.5f, 30, -20}, {0.75f, -200, 150}, {0.9f, 0, 0}};
        for (const Shown &s : shown) {
            SCOPED_TRACE(testing::Message()
                         << "step " << step << ", ahead " << s.ahead << ", pointer moved " << s.dx << ", " << s.dy);
            GameView view = playerView(in.x + s.dx, in.y + s.dy);
            view.ahead = s.ahead;
            std::vector<Uint8> whole = pictureOf(m, view, nullptr);
            SDL_Surface *target = program.screenshot;
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 0, 255));
            size_t drawnOver = 0;
            {
                DrawingRecord outer; // sees the passes over the kept picture, not a whole one
                drawGameOverKept(m, view, target, kept);
                drawnOver = outer.pictures.size();
            }
            drawGameFades(m, view, target);
            EXPECT_TRUE(pixelsOf(target) == whole);
            quick += drawnOver > 1;
            pictures++;
        }
        h.frames(1);
    }
    EXPECT_GT(quick, pictures / 2) << "the pictures between steps were drawn whole";
}
