// Experience, score and levels: the rewards of a kill, the floating figures,
// level gains with the skill limit, the shop visit and the level-up sound.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <climits>
#include <cmath>
#include <cstdlib>

// Restarts the given slot whatever it held, so a second kill soon after the first replaces its
// figures. Callers own fixed slots: 0 to 4 for a kill's awards, 20 to 24 for level gains, which
// pass -1 as the count.
void showExpPopup(Match &m, int slot, short count, float y)
{
    ExpPopup &e = m.world.expPopups[slot];
    e.state = SlotState::Live;
    e.amount = count;
    e.x = 155;
    e.y = y;
    e.speed = -6; // stands still for 60 frames
}

// Holds an award to 1 to 100, so a poor ratio or a low kill cannot bring the score's product to
// zero.
static int clampAward(int value)
{
    return value > 100 ? 100 : value <= 0 ? 1 : value;
}

// Pays out one kill: four awards go to the skills, their sum to the common experience and their
// product to the score. No level changes here; applyLevelGains compares the new totals with the
// thresholds.
void rewardKill(Match &m, int b, int enemyIndex)
{
    const Bullet &killer = m.world.bullets[b];
    const Enemy &dead = m.world.enemies[enemyIndex];

    // Damage: the kind of shot.
    int d = killer.crit ? (killer.hits > 1 ? 100 : 85) : 70;
    m.game.skill(SkillId::Damage).exp += d;
    showExpPopup(m, 0, (short)d, 125);

    // Accuracy: the hit ratio so far.
    int p = m.game.shotsCounted > 0 ? roundHalfAway(m.game.hitsCounted / m.game.shotsCounted * 100) : 100;
    int accuracyAward = clampAward(p);
    m.game.skill(SkillId::Accuracy).exp += accuracyAward;
    showExpPopup(m, 1, (short)accuracyAward, 225);

    // Speed: how soon after the previous kill.
    int s = m.game.killSpeedCounter > 100 ? 100 : m.game.killSpeedCounter;
    m.game.skill(SkillId::Speed).exp += s;
    // At a reload interval of 60 the counter restarts at 105 + 72 = 177, so the next award stays
    // at 100 until more than 77 has been counted off.
    m.game.killSpeedCounter = (short)(105 + roundHalfAway(m.cannon.reloadInterval * 1.2));
    showExpPopup(m, 2, (short)s, 325);

    // Homing: how high up.
    int h = clampAward(roundHalfAway((450 - dead.y) / 4));
    m.game.skill(SkillId::Homing).exp += h;
    showExpPopup(m, 3, (short)h, 425);

    m.game.commonExp += d + accuracyAward + s + h;
    showExpPopup(m, 4, (short)(d + accuracyAward + s + h), 525);

    float product = (float)d * (float)accuracyAward * (float)s * (float)h;
    // Awards of 70, 75, 100 and 50 multiply to 26,250,000; the root over 10 rounds to 512, which
    // is then multiplied by the enemy's value. Four awards of 100 give 1000.
    addScore(m, roundHalfAway(sqrt(product) / 10) * dead.value);
}

void addScore(Match &m, int points)
{
    // A map may make kills worth so much that the sum would wrap round
    // negative; it stops at the largest int instead.
    long long sum = (long long)m.game.score + points;
    m.game.score = sum > INT_MAX ? INT_MAX : sum < 0 ? 0 : (int)sum;
}

void moveExpPopups(Match &m)
{
    for (ExpPopup &e : m.world.expPopups) {
        // The speed climbs from -6 and moves the figure left only once positive, so it waits, then
        // slides away ever faster.
        e.speed += 0.1;
        if (e.speed > 0) {
            e.x -= e.speed;
        }
        if (e.x < 100) {
            e.state = SlotState::Unused;
        }
    }
}

void emitLevelUpSparks(Match &m, short y)
{
    for (int n = 0; n < 20; n++) {
        // A full particle table ends the burst early, and the sparks left out take no random
        // draws.
        int i = freeSlot(m.world.particles);
        if (i < 0) {
            return;
        }
        Particle &p = m.world.particles[i];
        p.state = SlotState::Live;
        p.kind = ParticleKind::LevelSpark;
        p.x = 135;
        p.y = y;
        p.speed = 2 + 0.3 * (m.random.next() % 100);
        p.damping = 0.94f;
        p.direction = (float)(m.random.next() % 40 - 20);
    }
}

bool skillLevelDue(const Game &game, short level, int experience)
{
    // The range test must come first: it keeps the threshold index within 0 to 4 and makes a skill
    // at level 5 never due.
    if (level < 0 || level > 4 || experience < skillLevelThresholds[level]) {
        return false;
    }
    return !(level == 3 && game.skillLimit != SkillLimit::Open); // only one skill goes beyond 3
}

bool shopGiftRaisesLevel(const Game &game, SkillId skill)
{
    const Skill &s = game.skill(skill);
    // Tests the headroom before adding, since the sum itself could overflow an int. Nothing is
    // stored; this only previews the purchase.
    int given = s.exp > INT_MAX - shopGift ? INT_MAX : s.exp + shopGift;
    return skillLevelDue(game, s.level, given);
}

// One skill's rise; superText and ultimateText are the texts of reaching 4 and 5.
static void raiseSkill(Match &m, short &level, int experience, short superText, short ultimateText, int slot, short y)
{
    if (!skillLevelDue(m.game, level, experience)) {
        return;
    }
    // The text goes by the level being left, so this must run before the increment.
    if (level == 3) {
        m.game.levelText = superText;
        m.game.levelTextCounter = 0;
    } else if (level == 4) {
        m.game.levelText = ultimateText;
        m.game.levelTextCounter = 0;
    }
    level++;
    showExpPopup(m, slot, -1, y);
    emitLevelUpSparks(m, y);
    m.game.levelGained = true;
}

void applyLevelGains(Match &m)
{
    raiseSkill(m, m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Damage).exp, 1, 5, 20, 75);
    raiseSkill(m, m.game.skill(SkillId::Accuracy).level, m.game.skill(SkillId::Accuracy).exp, 2, 6, 21, 175);
    raiseSkill(m, m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Speed).exp, 3, 7, 22, 275);
    raiseSkill(m, m.game.skill(SkillId::Homing).level, m.game.skill(SkillId::Homing).exp, 4, 8, 23, 375);

    // Read after the four raises, so the limit below takes this frame's gains into account.
    const short levels[4] = {m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Accuracy).level,
                             m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Homing).level};
    bool anyAbove3 = false, allAtLeast3 = true, anyAt5 = false;
    for (short t : levels) {
        anyAbove3 = anyAbove3 || t > 3;
        allAtLeast3 = allAtLeast3 && t > 2;
        anyAt5 = anyAt5 || t == 5;
    }
    if (m.game.skillLimit == SkillLimit::Open && anyAbove3) {
        m.game.skillLimit = SkillLimit::OneSkillAbove3;
    }
    // Follows the test above so that both stages can pass in one call. Levels 5, 3, 3, 3 close the
    // shop; 4, 3, 3, 3 do not.
    if (m.game.skillLimit == SkillLimit::OneSkillAbove3 && allAtLeast3 && anyAt5) {
        m.game.skillLimit = SkillLimit::ShopClosed;
    }

    if (m.game.commonLevel >= 0 && m.game.commonLevel <= 8 &&
        m.game.commonExp >= commonLevelThresholds[m.game.commonLevel]) {
        m.game.commonLevel++;
        showExpPopup(m, 24, -1, 475);
        emitLevelUpSparks(m, 475);
        m.game.levelGained = true;
        // Uses the limit just updated: a common level gained in the frame that closes the shop no
        // longer opens it.
        if (m.game.skillLimit != SkillLimit::ShopClosed) {
            m.game.shopPending = true;
            m.game.pictureTarget = PictureTarget::Still;
        }
    }
}

void visitShop(Match &m, const GameHooks &hooks)
{
    if (!m.game.shopPending || m.game.gameOver) {
        return;
    }
    // Cleared before the shop opens, so one common level gives one visit.
    m.game.shopPending = false;
    if (!hooks.shop) {
        return;
    }
    // A gift adds experience only; the level itself rises at the next applyLevelGains.
    switch (hooks.shop(m.game)) {
    case ShopResult::Damage:
        m.game.skill(SkillId::Damage).exp += shopGift;
        break;
    case ShopResult::Accuracy:
        m.game.skill(SkillId::Accuracy).exp += shopGift;
        break;
    case ShopResult::Speed:
        m.game.skill(SkillId::Speed).exp += shopGift;
        break;
    case ShopResult::Homing:
        m.game.skill(SkillId::Homing).exp += shopGift;
        break;
    case ShopResult::Quit:
        // Dropping the pending gain keeps playLevelUpSound silent as the game is left.
        m.game.levelGained = false;
        m.game.leaveGame = true;
        break;
    case ShopResult::MainMenu:
        m.game.levelGained = false;
        m.game.leaveGame = true;
        m.game.end = GameEnd::Left;
        break;
    }
    m.cannon.critArmed = true; // the first shot after the shop is critical
    m.game.pictureTarget = PictureTarget::Screen;
}

void playLevelUpSound(Match &m)
{
    // Gains in consecutive frames sound every other frame.
    if (m.game.levelGained && !m.game.levelSoundPlayed) {
        startSound(m, sounds.levelUpSound);
        m.game.levelGained = false;
        m.game.levelSoundPlayed = true;
    } else {
        m.game.levelGained = false;
        m.game.levelSoundPlayed = false;
    }
}
