// Experience, score and levels: the rewards of a kill, the floating figures,
// level gains with the skill limit, the shop visit and the level-up sound.
#include "game.h"

#include "draw.h"
#include "screens.h"
#include "shell.h"

#include <cmath>
#include <cstdlib>

void showExpPopup(int slot, short count, float y)
{
    ExpPopup &e = expPopups[slot];
    e.state = 1;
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
    const Bullet &a = bullets[b];
    const Enemy &v = enemies[enemyIndex];

    // Damage: the kind of shot.
    int d = a.crit ? (a.hits > 1 ? 100 : 85) : 70;
    damageExp += d;
    showExpPopup(0, (short)d, 125);

    // Accuracy: the hit ratio so far.
    int p = shotsCounted > 0 ? roundHalfAway(hitsCounted / shotsCounted * 100) : 100;
    int accuracyAward = clampAward(p);
    accuracyExp += accuracyAward;
    showExpPopup(1, (short)accuracyAward, 225);

    // Speed: how soon after the previous kill.
    int s = killSpeedCounter > 100 ? 100 : killSpeedCounter;
    speedExp += s;
    killSpeedCounter = (short)(105 + roundHalfAway(reloadInterval * 1.2));
    showExpPopup(2, (short)s, 325);

    // Homing: how high up.
    int h = clampAward(roundHalfAway((450 - v.y) / 4));
    homingExp += h;
    showExpPopup(3, (short)h, 425);

    commonExp += d + accuracyAward + s + h;
    showExpPopup(4, (short)(d + accuracyAward + s + h), 525);

    float product = (float)d * (float)accuracyAward * (float)s * (float)h;
    score += roundHalfAway(sqrt(product) / 10) * v.value;
}

void moveExpPopups()
{
    for (ExpPopup &e : expPopups) {
        e.speed += 0.1;
        if (e.speed > 0) {
            e.x -= e.speed;
        }
        if (e.x < 100) {
            e.state = 0;
        }
    }
}

void emitLevelUpSparks(short y)
{
    for (int n = 0; n < 20; n++) {
        int i = freeSlot(particles);
        if (i < 0) {
            return;
        }
        Particle &p = particles[i];
        p.state = 1;
        p.kind = 2;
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
        if (skillLimit != 0) {
            return; // only one skill goes beyond 3
        }
        levelText = superText;
        levelTextCounter = 0;
    } else if (level == 4) {
        levelText = ultimateText;
        levelTextCounter = 0;
    }
    level++;
    showExpPopup(slot, -1, y);
    emitLevelUpSparks(y);
    levelGained = true;
}

void applyLevelGains()
{
    raiseSkill(damageLevel, damageExp, 1, 5, 20, 75);
    raiseSkill(accuracyLevel, accuracyExp, 2, 6, 21, 175);
    raiseSkill(speedLevel, speedExp, 3, 7, 22, 275);
    raiseSkill(homingLevel, homingExp, 4, 8, 23, 375);

    const short levels[4] = {damageLevel, accuracyLevel, speedLevel, homingLevel};
    bool anyAbove3 = false, allAtLeast3 = true, anyAt5 = false;
    for (short t : levels) {
        anyAbove3 = anyAbove3 || t > 3;
        allAtLeast3 = allAtLeast3 && t > 2;
        anyAt5 = anyAt5 || t == 5;
    }
    if (skillLimit == 0 && anyAbove3) {
        skillLimit = 1;
    }
    if (skillLimit == 1 && allAtLeast3 && anyAt5) {
        skillLimit = 2;
    }

    if (commonLevel >= 0 && commonLevel <= 8 && commonExp >= commonLevelThresholds[commonLevel]) {
        commonLevel++;
        showExpPopup(24, -1, 475);
        emitLevelUpSparks(475);
        levelGained = true;
        if (skillLimit != 2) {
            shopPending = true;
            drawTarget = screenshot;
        }
    }
}

void visitShop()
{
    if (!shopPending || gameOver) {
        return;
    }
    shopPending = false;
    switch (openShop()) {
    case 1:
        damageExp += 1000;
        break;
    case 2:
        accuracyExp += 1000;
        break;
    case 3:
        speedExp += 1000;
        break;
    case 4:
        homingExp += 1000;
        break;
    case 5:
        levelGained = false;
        leaveGame = true;
        break;
    case 6:
        levelGained = false;
        leaveGame = true;
        nextScreen = -1;
        break;
    }
    critArmed = true; // the first shot after the shop is critical
    drawTarget = display;
}

void playLevelUpSound()
{
    // Gains in consecutive frames sound every other frame.
    if (levelGained && !levelSoundPlayed) {
        playSound(levelUpSound);
        levelGained = false;
        levelSoundPlayed = true;
    } else {
        levelGained = false;
        levelSoundPlayed = false;
    }
}
