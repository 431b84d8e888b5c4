// The autoplayer. It sees what a player sees (the world tables and the
// panels, read from the game's globals) and acts only through the pointer
// and the left button, moving the pointer a limited distance per frame.
#include "bot.h"

#include "game.h"
#include "enemy_kinds.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

const float pivotx = 400, pivoty = 550;
const float muzzle = 30, bulletspeed = 15;
const int horizon = 90; // frames of forecast

struct Point {
    float x, y;
};

// Forecast of every enemy slot: positions after 0..horizon frames of motion.
Point forecastPath[maxEnemies][horizon + 1];
int framesToGround[maxEnemies]; // frames until it reaches the ground (a large number if never)
float healthLeft[maxEnemies];   // hit points left once the bullets in flight have landed
int slotsInUse = 0;             // slots in use: 0 .. slotsInUse - 1

bool isAlive(int i)
{
    return currentMatch().world.enemies[i].state == SlotState::Live && !currentMatch().world.enemies[i].passedGround;
}

// One frame of an enemy's motion without the random parts (crowding,
// wandering): walls, ceiling, damping, cruising, move.
void stepMotion(const Enemy &v, float &x, float &y, float &vx, float &vy)
{
    float r = enemyRadius(v.size);
    if (x < r + 150)
        vx += 0.1f;
    if (x > 650 - r)
        vx -= 0.1f;
    if (y < -5 - r)
        vy += 0.1f;
    vx *= 0.95f;
    if (vy < v.speed) {
        vy += 0.02f;
    } else if (vy > v.speed) {
        vy -= 0.02f;
    }
    y += vy;
    x += vx;
}

// Share of a disc of radius R (uniform) whose offset across the line of fire
// lies between a and b.
float discShare(float R, float a, float b)
{
    auto F = [R](float z) {
        if (z <= -R)
            return 0.0f;
        if (z >= R)
            return 1.0f;
        float u = z / R;
        return 0.5f + (std::asin(u) + u * std::sqrt(1 - u * u)) / 3.14159265f;
    };
    return b <= a ? 0.0f : F(b) - F(a);
}

int freeBulletSlots()
{
    Match &m = currentMatch();
    int n = 0;
    for (int i = 0; i < maxBullets; i++) {
        n += m.world.bullets[i].state != SlotState::Live;
    }
    return n;
}

// Frames a still pointer needs until the critical shot is armed.
int framesToArm()
{
    Match &m = currentMatch();
    if (m.cannon.critArmed)
        return 0;
    if (m.game.skill(SkillId::Accuracy).level >= 5)
        return 1;
    float f =
        m.game.skill(SkillId::Accuracy).level == 4 ? 0.965f : 0.99f - 0.005f * m.game.skill(SkillId::Accuracy).level;
    float cap =
        m.game.skill(SkillId::Accuracy).level == 4 ? 14.0f : 25.0f - 2.5f * m.game.skill(SkillId::Accuracy).level;
    float s = m.cannon.aimSpread > cap ? cap : m.cannon.aimSpread;
    if (s < 1.5f)
        return 1;
    return (int)std::ceil(std::log(1.5f / s) / std::log(f)) + 1;
}

bool canLevelUp(short level)
{
    return level != 5 && !(level == 3 && currentMatch().game.skillLimit != SkillLimit::Open);
}

// ORBITANE_SIM_TRACE=1 tells on standard error what the bot does in overlays.
const bool trace = getenv("ORBITANE_SIM_TRACE") != nullptr;
// ORBITANE_SIM_DUMP=1: a line for every frame of play, for tuning the bot.
const bool dump = getenv("ORBITANE_SIM_DUMP") != nullptr;

} // namespace

Bot::Bot(BotKind kind, long seed) : kind_(kind)
{
    step_ = kind == BotKind::Good ? 60.0f : 15.0f;
    random_ = (uint64_t)seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    px_ = 400;
    py_ = 300;
    memset(seenState_, 0, sizeof seenState_);
    memset(seenPassedGround_, 0, sizeof seenPassedGround_);
}

void Bot::moveToward(float tx, float ty)
{
    float dx = tx - px_, dy = ty - py_;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d <= step_) {
        px_ = tx;
        py_ = ty;
    } else {
        px_ += dx / d * step_;
        py_ += dy / d * step_;
    }
}

bool Bot::at(float tx, float ty) const
{
    return std::fabs(px_ - tx) < 0.5f && std::fabs(py_ - ty) < 0.5f;
}

void Bot::sample(int *x, int *y, bool *left)
{
    Match &m = currentMatch();
    samples_++;
    // The tutorial holds its clock by setting it back from 241 to 200 after
    // the frame's picture; an explanation page opened in that same frame
    // then sees 200 although no game frame has passed.
    bool tutorialRewound = m.game.isTutorial && m.game.frameNumber == 200 && lastFrameNumber_ == 241;
    if (tutorialRewound) {
        lastFrameNumber_ = m.game.frameNumber;
    }
    if (m.game.frameNumber != lastFrameNumber_) {
        // A frame of the game: the clock moved since the last sample.
        inGame_ = true;
        gameFrames_++;
        gameFrame();
        lastFrameNumber_ = m.game.frameNumber;
        lastCommonLevel_ = m.game.commonLevel;
        lastTutorialStep_ = m.game.tutorialStep;
    } else {
        if (inGame_) {
            inGame_ = false;
            startOverlays();
        }
        overlayFrame();
    }
    *x = (int)std::lround(px_);
    *y = (int)std::lround(py_);
    *left = button_;
}

// ------------------------------------------------------------- overlays

void Bot::startOverlays()
{
    Match &m = currentMatch();
    queued_ = current_ = 0;
    overlayFrame_ = 0;
    clicksDone_ = 0;
    clicked_ = false;
    // The tutorial's explanation pages open with the frame's picture, the
    // shop after it, so both can follow one frame in that order.
    if (m.game.isTutorial && ((m.game.tutorialStep == 450 && lastTutorialStep_ == 449) ||
                              (m.game.tutorialStep == 453 && lastTutorialStep_ == 452))) {
        queue_[queued_++] = Overlay::Tutorial;
    }
    if (m.game.commonLevel > lastCommonLevel_ && m.game.skillLimit != SkillLimit::ShopClosed && !m.game.gameOver) {
        queue_[queued_++] = Overlay::Shop;
    }
}

void Bot::overlayFrame()
{
    Match &m = currentMatch();
    if (current_ >= queued_) {
        button_ = false; // something we did not ask for: leave it alone
        return;
    }
    overlayFrame_++;
    if (queue_[current_] == Overlay::Tutorial) {
        bool second = m.game.tutorialStep == 453;
        clicksWanted_ = second ? 1 : 5;
        buttonX_ = 400;
        buttonY_ = second ? 375 : 475;
        if (overlayFrame_ == 1) {
            // The page takes only a press of its own: the game's fire held
            // into it is let go first; else pressing now makes every later
            // release a counted one.
            button_ = !button_;
            return;
        }
        moveToward(buttonX_, buttonY_);
        if (at(buttonX_, buttonY_)) {
            if (button_) {
                button_ = false;
                if (trace)
                    fprintf(stderr, "bot: frame %ld: continue clicked on a tutorial page\n", gameFrames_);
                if (++clicksDone_ >= clicksWanted_) {
                    current_++;
                    overlayFrame_ = 0;
                    clicksDone_ = 0;
                }
            } else {
                button_ = true;
            }
        }
        return;
    }

    // The shop: buttons answer once its clock has passed 60.
    if (overlayFrame_ == 1) {
        choice_ = chooseSkill();
        buttonX_ = 495;
        buttonY_ = 48 + 100.0f * choice_;
        button_ = false;
    }
    moveToward(buttonX_, buttonY_);
    if (clicked_ || overlayFrame_ <= 62 || !at(buttonX_, buttonY_)) {
        button_ = false;
        return;
    }
    if (!button_) {
        button_ = true;
    } else {
        button_ = false; // the release over the button is the click
        clicked_ = true;
        bought_[choice_]++;
        if (trace)
            fprintf(stderr, "bot: frame %ld: shop, skill %d bought (levels %d,%d,%d,%d)\n", gameFrames_, choice_,
                    m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Accuracy).level,
                    m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Homing).level);
    }
}

// The shop plan. The beginner buys the top one. The good player builds rate of fire and accuracy first,
// then damage and homing, and takes accuracy past 3: at 5 every bullet is
// critical. The easy player evens its skills out.
short Bot::chooseSkill() const
{
    Match &m = currentMatch();
    short level[5] = {0, m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Accuracy).level,
                      m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Homing).level};
    if (kind_ == BotKind::Beginner) {
        // No plan: the first Buy from the top that still takes experience.
        for (short k = 1; k <= 4; k++) {
            if (canLevelUp(level[k])) {
                return k;
            }
        }
        return 1;
    }
    if (kind_ == BotKind::Good) {
        static const short buyPlan[][2] = {{3, 1}, {2, 1}, {3, 2}, {2, 2}, {1, 1}, {3, 3}, {2, 3}, {1, 2}, {4, 1},
                                           {1, 3}, {2, 4}, {2, 5}, {4, 2}, {4, 3}, {1, 5}, {3, 5}, {4, 5}};
        for (auto &s : buyPlan) {
            short k = s[0];
            if (level[k] < s[1] && canLevelUp(level[k])) {
                return k;
            }
        }
    }
    short best = 0;
    for (short k = 1; k <= 4; k++) {
        if (canLevelUp(level[k]) && (best == 0 || level[k] < level[best])) {
            best = k;
        }
    }
    return best != 0 ? best : 1;
}

// ----------------------------------------------------------- game frames

void Bot::countKills()
{
    Match &m = currentMatch();
    if (trace) {
        for (int i = 0; i < maxEnemies; i++) {
            if (m.world.enemies[i].state == SlotState::Live && m.world.enemies[i].passedGround &&
                seenState_[i] == SlotState::Live && !seenPassedGround_[i]) {
                fprintf(stderr, "bot: frame %ld: %.*s (type %d, health %d/%d) got through at x %.0f; target was %d\n",
                        gameFrames_, (int)strcspn(m.world.enemies[i].name, "\r\n"), m.world.enemies[i].name,
                        (int)m.world.enemies[i].type, m.world.enemies[i].health, m.world.enemies[i].maxHealth,
                        m.world.enemies[i].x, target_);
            }
        }
    }
    for (int i = 0; i < maxEnemies; i++) {
        if (seenState_[i] == SlotState::Live) {
            const Enemy &v = m.world.enemies[i];
            bool sameEnemy = v.state == SlotState::Live && std::fabs(v.x - seenX_[i]) < 40 &&
                             std::fabs(v.y - seenY_[i]) < 40 && v.maxHealth == seenMax_[i];
            if (!sameEnemy && !seenPassedGround_[i] && seenY_[i] < 600) {
                kills_++;
            }
        }
        seenState_[i] = m.world.enemies[i].state;
        seenX_[i] = m.world.enemies[i].x;
        seenY_[i] = m.world.enemies[i].y;
        seenPassedGround_[i] = m.world.enemies[i].passedGround;
        seenMax_[i] = m.world.enemies[i].maxHealth;
    }
}

void Bot::forecast()
{
    Match &m = currentMatch();
    slotsInUse = 0;
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        slotsInUse = i + 1;
        const Enemy &v = m.world.enemies[i];
        if (v.state != SlotState::Live)
            continue;
        float x = v.x, y = v.y, vx = v.velocityX, vy = v.velocityY;
        float r = enemyRadius(v.size);
        framesToGround[i] = 100000;
        forecastPath[i][0] = {x, y};
        for (int t = 1; t <= horizon; t++) {
            stepMotion(v, x, y, vx, vy);
            forecastPath[i][t] = {x, y};
            if (framesToGround[i] == 100000 && y > 555 - r)
                framesToGround[i] = t;
        }
        if (framesToGround[i] == 100000) {
            float vy0 = vy > 0.05f ? vy : 0.05f;
            framesToGround[i] = horizon + (int)((555 - r - y) / vy0);
        }
        healthLeft[i] = v.health;
    }
}

// The bullets in flight will land where they land: count their damage so
// that no shot is wasted on an enemy that is dead already.
void Bot::reserveInFlight()
{
    Match &m = currentMatch();
    for (int b = 0; b < maxBullets && m.world.bullets[b].state != SlotState::Unused; b++) {
        const Bullet &a = m.world.bullets[b];
        if (a.state != SlotState::Live)
            continue;
        float c = std::cos(a.angle), s = std::sin(a.angle);
        int bulletDamage = a.crit ? 2 * m.cannon.hitDamage : m.cannon.hitDamage;
        bool end = false;
        for (int k = 1; k <= horizon && !end; k++) {
            float bx = a.x + bulletspeed * k * c, by = a.y - bulletspeed * k * s;
            if (bx < 140 || bx > 660 || by < -10 || by > 600)
                break;
            for (int i = 0; i < slotsInUse; i++) {
                if (!isAlive(i) || healthLeft[i] <= 0)
                    continue;
                // The game's own test: near enough, and the line of flight
                // within the radius.
                float r = enemyRadius(m.world.enemies[i].size);
                float dx = forecastPath[i][k].x - bx, dy = forecastPath[i][k].y - by;
                if (dx * dx + dy * dy <= (r + 5) * (r + 5) && std::fabs(dx * s + dy * c) <= r - 1) {
                    healthLeft[i] -= bulletDamage;
                    if (!a.crit || healthLeft[i] > 0) {
                        end = true;
                        break;
                    }
                }
            }
        }
    }
}

// Chance that a shot toward (aimx, aimy), fired `delay` frames from now with
// the current sight, hits enemy i; *frame gets the frame of the crossing.
float Bot::hitChance(int i, float aimx, float aimy, int delay, int *frame) const
{
    float ux = aimx - pivotx, uy = aimy - pivoty;
    float da = std::sqrt(ux * ux + uy * uy);
    if (da < 1)
        return 0;
    ux /= da;
    uy /= da;
    float r = enemyRadius(currentMatch().world.enemies[i].size);
    for (int k = 1; delay + k <= horizon; k++) {
        const Point &e = forecastPath[i][delay + k];
        float ex = e.x - pivotx, ey = e.y - pivoty;
        float along = ex * ux + ey * uy;
        float dist = muzzle + bulletspeed * k;
        if (along > dist + bulletspeed * 0.5f)
            continue; // the bullet has not got there yet
        if (along < dist - bulletspeed * 1.5f)
            return 0; // passed by
        float across = ex * uy - ey * ux;
        if (frame)
            *frame = delay + k;
        float m = r * 0.85f;
        if (currentMatch().cannon.critArmed) {
            return std::fabs(across) <= m ? 1.0f : 0.0f;
        }
        float R = currentMatch().cannon.sightSize * (along / da);
        if (R < 0.5f) {
            return std::fabs(across) <= m ? 1.0f : 0.0f;
        }
        return discShare(R, -m - across, m - across);
    }
    return 0;
}

// Where to point so that a bullet fired `delay` frames from now meets enemy i.
bool Bot::leadPoint(int i, int delay, float *ax, float *ay) const
{
    if (delay > horizon - 1)
        delay = horizon - 1;
    Point e = forecastPath[i][delay];
    if (kind_ == BotKind::Good) {
        for (int k = 1; delay + k <= horizon; k++) {
            e = forecastPath[i][delay + k];
            float d = std::sqrt((e.x - pivotx) * (e.x - pivotx) + (e.y - pivoty) * (e.y - pivoty));
            if (muzzle + bulletspeed * k >= d)
                break;
        }
    } else {
        e = forecastPath[i][0]; // the easy player shoots where the enemy is
    }
    float x = e.x, y = e.y;
    if (y < 5) {
        // Above the top edge: the same direction, on screen.
        float t = (pivoty - 5) / (pivoty - y);
        x = pivotx + (x - pivotx) * t;
        y = 5;
    }
    if (x < 151)
        x = 151;
    if (x > 649)
        x = 649;
    if (y > 549)
        y = 549;
    *ax = x;
    *ay = y;
    return true;
}

int Bot::chooseTarget()
{
    Match &m = currentMatch();
    int best = -1;
    float bestKey = 1e9f;
    float currentTargetKey = 1e9f;
    for (int i = 0; i < slotsInUse; i++) {
        if (!isAlive(i) || healthLeft[i] <= 0)
            continue;
        const Enemy &v = m.world.enemies[i];
        float r = enemyRadius(v.size);
        if (v.y < -r - 20)
            continue; // not in sight yet
        float key = (float)framesToGround[i];
        if (enemyKind(v.type).groundCost == GroundCost::AllLives)
            key *= 0.5f; // one of these through and the game is lost
        // Turning the cannon widens the sight: among enemies about as urgent,
        // the one nearer the present aim comes first.
        key += 60 * std::fabs(angleBetween(pivotx, pivoty, v.x, v.y) - m.cannon.aimAngle);
        if (m.game.isBossMap && i == 0 && kind_ == BotKind::Good && othersGroundFrames_ > 240) {
            key = 0; // nothing else pressing: work on the boss, whose fall ends the map
        }
        if (key < bestKey) {
            bestKey = key;
            best = i;
        }
        if (i == target_)
            currentTargetKey = key;
    }
    // Stay on the current target unless another one is clearly more urgent.
    if (target_ >= 0 && target_ < slotsInUse && isAlive(target_) && healthLeft[target_] > 0 &&
        currentTargetKey < bestKey + 40) {
        return target_;
    }
    return best;
}

void Bot::gameFrame()
{
    Match &m = currentMatch();
    countKills();
    if (kind_ == BotKind::Beginner) {
        beginnerFrame();
        return;
    }
    forecast();
    reserveInFlight();

    bool good = kind_ == BotKind::Good;
    int urgent = 100000;
    int live = 0;
    othersGroundFrames_ = 100000;
    for (int i = 0; i < slotsInUse; i++) {
        if (!isAlive(i) || healthLeft[i] <= 0)
            continue;
        live++;
        bool losesTheGame = enemyKind(m.world.enemies[i].type).groundCost == GroundCost::AllLives;
        int t = losesTheGame ? framesToGround[i] / 2 : framesToGround[i];
        if (t < urgent)
            urgent = t;
        if (!(m.game.isBossMap && i == 0) && t < othersGroundFrames_)
            othersGroundFrames_ = t;
    }

    target_ = chooseTarget();

    // Firing: this frame's shot uses the aim and sight the last frame left.
    bool fire = false;
    bool ready = m.cannon.reloadFrames <= 0 && freeBulletSlots() > 0;
    int arm = framesToArm();
    int reload = m.cannon.reloadFrames > 0 ? (int)std::ceil(m.cannon.reloadFrames) : 0;
    // Hold still for the critical shot while nothing comes near the ground
    // before it is armed; wait for it anyway when it comes with the reload.
    bool holdForCrit = good && !m.cannon.critArmed && urgent > arm + 120 && live <= 2;
    bool cheapCrit = good && !m.cannon.critArmed && arm <= reload + 10;
    if (ready && !m.game.gameOver && !m.game.mapCompleted) {
        if (good) {
            float best = 0;
            int bestI = -1;
            for (int i = 0; i < slotsInUse; i++) {
                if (!isAlive(i) || healthLeft[i] <= 0)
                    continue;
                float p = hitChance(i, (float)m.cannon.aimX, (float)m.cannon.aimY, 0, nullptr);
                if (p > best) {
                    best = p;
                    bestI = i;
                }
            }
            float need = 0.45f;
            if (urgent < 200)
                need = 0.25f;
            if (urgent < 80)
                need = 0.05f;
            if (m.cannon.critArmed || holdForCrit || (cheapCrit && urgent >= 120))
                need = 0.95f;
            if (bestI >= 0 && best >= need) {
                fire = true;
                if (best > 0.6f) {
                    healthLeft[bestI] -= m.cannon.critArmed ? 2 * m.cannon.hitDamage : m.cannon.hitDamage;
                    if (bestI == target_ && healthLeft[bestI] <= 0)
                        target_ = chooseTarget();
                }
            }
        } else if (target_ >= 0) {
            // The easy player keeps firing while the pointer is anywhere
            // near the enemy, and never waits for the sight to settle.
            const Enemy &v = m.world.enemies[target_];
            float r = enemyRadius(v.size);
            float dx = m.cannon.aimX - v.x, dy = m.cannon.aimY - v.y;
            fire = dx * dx + dy * dy <= 4 * r * r;
        }
    }
    button_ = fire;
    if (dump && live > 0 && target_ >= 0) {
        int f = -1;
        float p = hitChance(target_, (float)m.cannon.aimX, (float)m.cannon.aimY, 0, &f);
        const Enemy &v = m.world.enemies[target_];
        fprintf(stderr,
                "dump %ld: aim %d,%d ptr %.0f,%.0f tgt %d at %.0f,%.0f v %.2f,%.2f tg %d chance %.2f@%d sight %d "
                "spread %.1f crit %d hold %d urgent %d fire %d reload %.0f live %d\n",
                gameFrames_, m.cannon.aimX, m.cannon.aimY, px_, py_, target_, v.x, v.y, v.velocityX, v.velocityY,
                framesToGround[target_], p, f, m.cannon.sightSize, m.cannon.aimSpread, m.cannon.critArmed, holdForCrit,
                urgent, fire, m.cannon.reloadFrames, live);
    }
    if (trace && ready && live > 0) {
        static long readyFrames = 0, firedFrames = 0, heldFrames = 0;
        readyFrames++;
        firedFrames += fire;
        heldFrames += holdForCrit;
        if (readyFrames % 200 == 0) {
            fprintf(stderr,
                    "bot: frame %ld: ready with enemies in %ld frames, fired in %ld, holding for critical in %ld\n",
                    gameFrames_, readyFrames, firedFrames, heldFrames);
        }
    }

    // The pointer: toward the lead point for the next possible shot.
    if (target_ < 0 || holdForCrit) {
        return; // stay still: the sight settles
    }
    int wait = fire ? (int)std::ceil(m.cannon.reloadInterval) : reload;
    float ax = px_, ay = py_;
    int delay = wait;
    for (int n = 0; n < 3; n++) {
        leadPoint(target_, delay, &ax, &ay);
        float d = std::sqrt((ax - px_) * (ax - px_) + (ay - py_) * (ay - py_));
        int move = (int)std::ceil(d / step_);
        delay = wait > move ? wait : move;
    }
    moveToward(ax, ay);
}

// ------------------------------------------------------------ the beginner

double Bot::draw()
{
    // splitmix64: the bot's own stream, so the game's draws stay in order.
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (double)(z >> 11) / 9007199254740992.0;
}

double Bot::drawGaussian()
{
    double u = draw(), v = draw();
    return std::sqrt(-2 * std::log(1 - u)) * std::cos(6.2831853 * v);
}

namespace
{

// The beginner, tuned against a playtest of someone new to the game.
const int reactionFrames = 24;       // at least this long before turning to a new target
const int reactionSpread = 20;       // and up to this much longer
const float aimError = 11;           // pixels each way (deviation); it does not get better
const int errorHold = 30;            // frames a misjudgement lasts, at least
const float handPull = 0.05f;        // the hand's spring toward the aim point, per frame
const float handDamping = 0.26f;     // too little to stop on the point: it overshoots
const float handAcceleration = 2.5f; // pixels per frame per frame at most
const float handSpeed = 22;          // pixels per frame at most
const float handTremor = 0.6f;       // pixels of jitter a frame: the pointer is seldom still
const float targetStickiness = 60;   // frames sooner another must come
const float fireSlack = 12;          // fires while the pointer is this near the enemy's edge

} // namespace

// The enemy that looks nearest to getting through draws the eye; a new one
// only when it clearly comes sooner.
int Bot::beginnerTarget() const
{
    Match &m = currentMatch();
    auto framesLeft = [&m](int i) {
        const Enemy &v = m.world.enemies[i];
        float fall = v.velocityY > 0.2f ? v.velocityY : 0.2f;
        return (555 - enemyRadius(v.size) - v.y) / fall;
    };
    int first = -1;
    for (int i = 0; i < maxEnemies && m.world.enemies[i].state != SlotState::Unused; i++) {
        const Enemy &v = m.world.enemies[i];
        if (!isAlive(i) || v.y < -0.5f * enemyRadius(v.size))
            continue;
        if (first < 0 || framesLeft(i) < framesLeft(first))
            first = i;
    }
    if (target_ >= 0 && target_ < maxEnemies && isAlive(target_) && first >= 0 &&
        framesLeft(first) > framesLeft(target_) * 0.75f - targetStickiness) {
        return target_;
    }
    return first;
}

// A hand on a mouse: it speeds up and slows down, overshoots and trembles.
void Bot::handToward(float tx, float ty)
{
    float ax = handPull * (tx - px_) - handDamping * vx_;
    float ay = handPull * (ty - py_) - handDamping * vy_;
    float a = std::sqrt(ax * ax + ay * ay);
    if (a > handAcceleration) {
        ax *= handAcceleration / a;
        ay *= handAcceleration / a;
    }
    vx_ += ax;
    vy_ += ay;
    float v = std::sqrt(vx_ * vx_ + vy_ * vy_);
    if (v > handSpeed) {
        vx_ *= handSpeed / v;
        vy_ *= handSpeed / v;
    }
    px_ += vx_ + handTremor * (float)drawGaussian();
    py_ += vy_ + handTremor * (float)drawGaussian();
    px_ = px_ < 0 ? 0 : px_ > 799 ? 799 : px_;
    py_ = py_ < 0 ? 0 : py_ > 599 ? 599 : py_;
}

void Bot::beginnerFrame()
{
    Match &m = currentMatch();
    int t = beginnerTarget();
    if (t != target_) {
        target_ = t;
        reactFrames_ = reactionFrames + (int)(draw() * (reactionSpread + 1));
        errorFrames_ = 0;
    }
    if (target_ < 0 || reactFrames_ > 0) {
        // Not yet turned to it: the hand drifts on and slows.
        reactFrames_ = reactFrames_ > 0 ? reactFrames_ - 1 : 0;
        handToward(px_ + vx_, py_ + vy_);
        button_ = false;
        return;
    }
    if (--errorFrames_ <= 0) {
        errorX_ = aimError * (float)drawGaussian();
        errorY_ = aimError * (float)drawGaussian();
        errorFrames_ = errorHold + (int)(draw() * errorHold);
    }
    // Where the enemy is now, not where it will be.
    const Enemy &v = m.world.enemies[target_];
    handToward(v.x + errorX_, v.y + errorY_);
    float reach = enemyRadius(v.size) + fireSlack;
    float dx = px_ - v.x, dy = py_ - v.y;
    button_ = dx * dx + dy * dy <= reach * reach && !m.game.gameOver && !m.game.mapCompleted;
}
