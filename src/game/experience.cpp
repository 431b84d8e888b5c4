// Experience, score and levels: the rewards of a kill, the floating figures,
// level gains with the skill limit, the shop visit and the level-up sound.
#include "game.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

#include <climits>
#include <cmath>
#include <cstdlib>

void showExpPopup(int slot, short count, float y)
{
    ExpPopup &e = world.expPopups[slot];
    e.state = SlotState::Live;
    e.amount = count;
    e.x = 155;
    e.y = y;
    e.speed = -6; // stands still for 60 frames
}

static int clampAward(int value)
{
    return value > 100 ? 100 : value <= 0 ? 1 : value;
}

void rewardKill(int b, int enemyIndex)
{
    const Bullet &a = world.bullets[b];
    const Enemy &v = world.enemies[enemyIndex];

    // Damage: the kind of shot.
    int d = a.crit ? (a.hits > 1 ? 100 : 85) : 70;
    game.skill(SkillId::Damage).exp += d;
    showExpPopup(0, (short)d, 125);

    // Accuracy: the hit ratio so far.
    int p = game.shotsCounted > 0 ? roundHalfAway(game.hitsCounted / game.shotsCounted * 100) : 100;
    int accuracyAward = clampAward(p);
    game.skill(SkillId::Accuracy).exp += accuracyAward;
    showExpPopup(1, (short)accuracyAward, 225);

    // Speed: how soon after the previous kill.
    int s = game.killSpeedCounter > 100 ? 100 : game.killSpeedCounter;
    game.skill(SkillId::Speed).exp += s;
    game.killSpeedCounter = (short)(105 + roundHalfAway(cannon.reloadInterval * 1.2));
    showExpPopup(2, (short)s, 325);

    // Homing: how high up.
    int h = clampAward(roundHalfAway((450 - v.y) / 4));
    game.skill(SkillId::Homing).exp += h;
    showExpPopup(3, (short)h, 425);

    game.commonExp += d + accuracyAward + s + h;
    showExpPopup(4, (short)(d + accuracyAward + s + h), 525);

    float product = (float)d * (float)accuracyAward * (float)s * (float)h;
    addScore(roundHalfAway(sqrt(product) / 10) * v.value);
}

void addScore(int points)
{
    // A map may make kills worth so much that the sum would wrap round
    // negative; it stops at the largest int instead.
    long long sum = (long long)game.score + points;
    game.score = sum > INT_MAX ? INT_MAX : sum < 0 ? 0 : (int)sum;
}

void moveExpPopups()
{
    for (ExpPopup &e : world.expPopups) {
        e.speed += 0.1;
        if (e.speed > 0) {
            e.x -= e.speed;
        }
        if (e.x < 100) {
            e.state = SlotState::Unused;
        }
    }
}

void emitLevelUpSparks(short y)
{
    for (int n = 0; n < 20; n++) {
        int i = freeSlot(world.particles);
        if (i < 0) {
            return;
        }
        Particle &p = world.particles[i];
        p.state = SlotState::Live;
        p.kind = ParticleKind::LevelSpark;
        p.x = 135;
        p.y = y;
        p.speed = 2 + 0.3 * (rand() % 100);
        p.damping = 0.94f;
        p.direction = (float)(rand() % 40 - 20);
    }
}

// One skill's rise; superText and ultimateText are the texts of reaching 4 and 5.
static void raiseSkill(short &level, int experience, short superText, short ultimateText, int slot, short y)
{
    if (level < 0 || level > 4 || experience < skillLevelThresholds[level]) {
        return;
    }
    if (level == 3) {
        if (game.skillLimit != SkillLimit::Open) {
            return; // only one skill goes beyond 3
        }
        game.levelText = superText;
        game.levelTextCounter = 0;
    } else if (level == 4) {
        game.levelText = ultimateText;
        game.levelTextCounter = 0;
    }
    level++;
    showExpPopup(slot, -1, y);
    emitLevelUpSparks(y);
    game.levelGained = true;
}

void applyLevelGains()
{
    raiseSkill(game.skill(SkillId::Damage).level, game.skill(SkillId::Damage).exp, 1, 5, 20, 75);
    raiseSkill(game.skill(SkillId::Accuracy).level, game.skill(SkillId::Accuracy).exp, 2, 6, 21, 175);
    raiseSkill(game.skill(SkillId::Speed).level, game.skill(SkillId::Speed).exp, 3, 7, 22, 275);
    raiseSkill(game.skill(SkillId::Homing).level, game.skill(SkillId::Homing).exp, 4, 8, 23, 375);

    const short levels[4] = {game.skill(SkillId::Damage).level, game.skill(SkillId::Accuracy).level,
                             game.skill(SkillId::Speed).level, game.skill(SkillId::Homing).level};
    bool anyAbove3 = false, allAtLeast3 = true, anyAt5 = false;
    for (short t : levels) {
        anyAbove3 = anyAbove3 || t > 3;
        allAtLeast3 = allAtLeast3 && t > 2;
        anyAt5 = anyAt5 || t == 5;
    }
    if (game.skillLimit == SkillLimit::Open && anyAbove3) {
        game.skillLimit = SkillLimit::OneSkillAbove3;
    }
    if (game.skillLimit == SkillLimit::OneSkillAbove3 && allAtLeast3 && anyAt5) {
        game.skillLimit = SkillLimit::ShopClosed;
    }

    if (game.commonLevel >= 0 && game.commonLevel <= 8 && game.commonExp >= commonLevelThresholds[game.commonLevel]) {
        game.commonLevel++;
        showExpPopup(24, -1, 475);
        emitLevelUpSparks(475);
        game.levelGained = true;
        if (game.skillLimit != SkillLimit::ShopClosed) {
            game.shopPending = true;
            drawTarget = program.screenshot;
        }
    }
}

void visitShop()
{
    if (!game.shopPending || game.gameOver) {
        return;
    }
    game.shopPending = false;
    if (!gameHooks.shop) {
        return;
    }
    switch (gameHooks.shop()) {
    case ShopResult::Damage:
        game.skill(SkillId::Damage).exp += 1000;
        break;
    case ShopResult::Accuracy:
        game.skill(SkillId::Accuracy).exp += 1000;
        break;
    case ShopResult::Speed:
        game.skill(SkillId::Speed).exp += 1000;
        break;
    case ShopResult::Homing:
        game.skill(SkillId::Homing).exp += 1000;
        break;
    case ShopResult::Quit:
        game.levelGained = false;
        game.leaveGame = true;
        break;
    case ShopResult::MainMenu:
        game.levelGained = false;
        game.leaveGame = true;
        program.nextScreen = Screen::MainMenuIntro;
        break;
    }
    cannon.critArmed = true; // the first shot after the shop is critical
    drawTarget = program.display;
}

void playLevelUpSound()
{
    // Gains in consecutive frames sound every other frame.
    if (game.levelGained && !game.levelSoundPlayed) {
        playSound(sounds.levelUpSound);
        game.levelGained = false;
        game.levelSoundPlayed = true;
    } else {
        game.levelGained = false;
        game.levelSoundPlayed = false;
    }
}
