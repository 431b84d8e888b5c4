// Frame drawing and the status panels: the whole picture, back to front,
// every frame, into the surface the game chose for it; between two steps
// with what moves carried forward (motion_ahead.cpp).
#include "game.h"

#include "enemy_kinds.h"
#include "draw.h"
#include "assets.h"
#include "core.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace
{

// Both bounds are inclusive. Many of the picture indices below go through here, so a value outside
// its table picks the nearest end instead of reading past the array.
int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Size class to picture index 0-4.
int sizeIndex(float size)
{
    // The cast drops the fraction before 1 is taken off: size 3.7 gives 3 and so index 2, anything
    // below 2 gives 0, and 5 or more gives 4.
    return clamp((int)size - 1, 0, 4);
}

// A splatter's direction in degrees to one of 30 turned pictures.
int splatterAngleIndex(float direction)
{
    // Rounding down before the remainder keeps the 12 degree steps even across zero: -5 becomes -1
    // and then 29, where a plain cast would put it in picture 0 with the small positive angles.
    // 365 comes round to 0 again.
    int a = (int)floor(direction / 12.0f) % 30;
    return a < 0 ? a + 30 : a;
}

// Indexed by Game::levelText, so the order is fixed. Entry 0 only holds the place of "no text":
// drawMessages draws 1 to 8.
const char *const levelTexts[] = {
    "",
    "Super damage reached!",
    "Super accuracy reached!",
    "Super speed reached!",
    "Super homing reached!",
    "Ultimate damage reached!",
    "Ultimate accuracy reached!",
    "Ultimate speed reached!",
    "Ultimate homing reached!",
};
// A replay may name any of them and no other.
static_assert(sizeof levelTexts / sizeof *levelTexts == replayLastLevelText + 1, "one text for each level text");

// Text that rushes in from the left, glides through the centre at frame
// centreFrame and rushes out to the right.
float sweepX(int t, int centreFrame, double factor)
{
    // The cubic term is tiny near the centre frame and takes over away from it. With centre 60 and
    // factor 0.003, frame 0 gives 400 - 60 - 648 = -308, frame 60 gives 400, the middle of the
    // picture, and frame 120 gives 1108.
    double d = t - centreFrame;
    return (float)(400 + d + factor * d * d * d);
}

void drawEnemies(const Match &m, const GameView &view, float ahead)
{
    // The walk ends at the first Unused slot, so the slots in use have to stay one unbroken run
    // from 0. A slot that is neither Unused nor Live leaves a gap, which is stepped over. The
    // emitter, splatter, bullet and particle loops rely on the same rule.
    for (int n = 0; n < maxEnemies && m.world.enemies[n].state != SlotState::Unused; n++) {
        const Enemy &shown = m.world.enemies[n];
        if (shown.state != SlotState::Live) {
            continue;
        }
        ShownPlace at = enemyAhead(shown, ahead);
        drawLiveEnemyAt(shown, at.x, at.y, m.game.frameNumber);
        if (view.mapDebug) {
            float r = enemyRadius(shown.size);
            // The label stands 12 pixels above the top of the enemy's circle. For an enemy still
            // partly above the picture it is held at the upper edge, so the name can be read.
            float y = at.y - r - 12;
            // The name is copied so that the last byte can be forced to zero: drawText then meets
            // an end even if the name fills its whole array.
            char name[sizeof shown.name];
            memcpy(name, shown.name, sizeof name);
            name[sizeof name - 1] = '\0';
            drawText(name, at.x - r, y < 0 ? 0 : y, FontSize::Tiny, TextAlign::Left);
        }
    }
}

void drawEmitters(const Match &m, float ahead)
{
    for (int n = 0; n < maxEmitters && m.world.emitters[n].state != SlotState::Unused; n++) {
        const Splatter &emitter = m.world.emitters[n];
        if (emitter.state != SlotState::Live) {
            continue;
        }
        // A kind without emitter bodies has a null table here, and its emitters are left undrawn.
        SDL_Surface **bodies = enemyKind(emitter.type).pictures.emitterBodies;
        if (bodies) {
            ShownPlace at = emitterAhead(emitter, ahead);
            // For an emitter the direction serves as a picture number from 0 to 9, not as degrees
            // as it does for a splatter.
            drawImage(bodies[clamp((int)emitter.direction, 0, 9)], at.x, at.y);
        }
    }
}

void drawSplatters(const Match &m, float ahead)
{
    for (int n = 0; n < maxSplatters && m.world.splatters[n].state != SlotState::Unused; n++) {
        const Splatter &s = m.world.splatters[n];
        if (s.state != SlotState::Live) {
            continue;
        }
        // The more life frames, the lower the picture: 24 and up give 0, 13 gives 4 - 2 = 2, and
        // below 6 gives 4.
        int f = clamp(4 - s.lifeFrames / 6, 0, 4);
        int angle = splatterAngleIndex(s.direction);
        const EnemyPictures &pictures = enemyKind(s.type).pictures;
        // The one-size table wins when a kind has both. With neither, the image stays null and is
        // handed to drawImage like that.
        SDL_Surface *image = nullptr;
        if (pictures.oneSizeSplatters) {
            image = pictures.oneSizeSplatters[f][angle];
        } else if (pictures.splattersBySize) {
            image = pictures.splattersBySize[sizeIndex(s.size)][f][angle];
        }
        ShownPlace at = splatterAhead(s, ahead);
        drawImage(image, at.x, at.y);
    }
}

void drawBullets(const Match &m, float ahead)
{
    for (int n = 0; n < maxBullets && m.world.bullets[n].state != SlotState::Unused; n++) {
        const Bullet &bullet = m.world.bullets[n];
        if (bullet.state != SlotState::Live) {
            continue;
        }
        // A negative timer means no marker. Otherwise each picture lasts four counts, 0 to 3
        // showing the first and 16 upwards the last. The marker stands at the target and is not
        // carried forward, and it is drawn before the bullet so that the bullet lies on top.
        if (bullet.markerTimer >= 0) {
            int marker = clamp(bullet.markerTimer / 4, 0, 4);
            drawImage(bullet.crit ? effectSprites.critImpactMarkerImages[marker]
                                  : effectSprites.impactMarkerImages[marker],
                      bullet.targetX, bullet.targetY);
        }
        short k = angleIndex(bullet.angle);
        ShownPlace at = bulletAhead(bullet, ahead);
        // The picture's centre lies 10 pixels further along the flight than the bullet's own
        // place. The sine is subtracted because y grows downwards on the screen while the angle
        // turns upwards.
        drawImage(bullet.crit ? cannonSprites.critBulletImages[k] : cannonSprites.bulletImages[k],
                  at.x + 10 * cosf(bullet.angle), at.y - 10 * sinf(bullet.angle));
    }
}

void drawParticles(const Match &m, float ahead)
{
    for (int n = 0; n < maxParticles && m.world.particles[n].state != SlotState::Unused; n++) {
        const Particle &p = m.world.particles[n];
        if (p.state != SlotState::Live) {
            continue;
        }
        // The look stays the step's: it changes with the speed only at whole steps.
        ShownPlace at = particleAhead(p, ahead);
        if (p.kind == ParticleKind::AimSpark) {
            // Slower sparks get higher pictures: speed 0 gives 2, 0.5 gives 2 - 1 = 1, and 1 gives
            // 2 - 2 = 0.
            drawImage(effectSprites.aimSparkImages[clamp(2 - roundHalfAway(p.speed * 1.6f), 0, 2)], at.x, at.y);
        } else if (p.kind == ParticleKind::LevelSpark) {
            // A negative speed is taken as 0, since its square root would not be a number and
            // could not be turned into an index. Speed 4 gives 1.58, rounded to 2, and so picture
            // 2; speed 25 gives picture 0.
            float speed = p.speed > 0 ? p.speed : 0;
            drawImage(effectSprites.levelSparkImages[clamp(4 - roundHalfAway(sqrtf(speed) * 0.79f), 0, 4)], at.x, at.y);
        } else if (p.kind == ParticleKind::CritTrail) {
            drawAnimationFrame(effectSprites.critTrailStrip, at.x, at.y, 5, 5,
                               (short)clamp(2 - roundHalfAway(p.speed * 1.6f), 0, 4));
        }
    }
}

// The flash keeps the angle of its shot, and its look changes only at whole
// steps: between steps it stands as the step left it.
void drawCannon(const Match &m, const ShownAim &aim)
{
    // Base, flash and barrel overlap at the pivot (400, 550), so their order counts: the barrel
    // comes last and covers the inner end of the flash.
    drawImage(cannonSprites.cannonBaseImage, 400, 550);
    if (m.cannon.muzzleFlashTimer > 0) {
        // The flame picture rises as the timer runs down: 9 gives 0, 6 gives 1 and 3 gives 2.
        // Higher timers stay at 0.
        int flame = clamp(3 - (int)ceilf(m.cannon.muzzleFlashTimer / 3), 0, 2);
        int mirror = clamp(m.cannon.muzzleFlashVariant, 0, 1);
        // The flash sits 52 pixels out from the pivot along the angle of the shot, which may no
        // longer be the angle the barrel is drawn at below.
        drawImage(cannonSprites.muzzleFlashImages[flame][mirror][angleIndex(m.cannon.muzzleFlashAngle)],
                  400 + 52 * cosf(m.cannon.muzzleFlashAngle), 550 - 52 * sinf(m.cannon.muzzleFlashAngle));
    }
    drawImage(cannonSprites.cannonImages[angleIndex(aim.aimAngle)], 400, 550);
}

void drawSight(const Match &m, const GameView &view, const ShownAim &aim)
{
    // The two lines mark the left and right ends of the spread. With no spread one line is enough,
    // and the left one is drawn.
    if (view.sightLine) {
        drawSightLine(400, 550, aim.ends.leftX, aim.ends.leftY);
        if (m.cannon.aimSpread != 0) {
            drawSightLine(400, 550, aim.ends.rightX, aim.ends.rightY);
        }
    }
    if (!view.sightCircle) {
        return;
    }
    if (m.cannon.aimSpread != 0) {
        drawImage(effectSprites.sightCircles[clamp(aim.sightSize, 0, 109)], (float)aim.aimX, (float)aim.aimY);
        return;
    }
    // Critical shot armed: the sight closes in (frames 0-3), then loops over 4-7.
    int c = m.cannon.critSightClock;
    // Clock values 0 to 2 give -1 and draw nothing. 3 to 5 give frame 0, and 12 gives frame 3.
    // From 13 the loop runs: 13 and 14 give 4, 15 gives 5, 21 gives 7, and 24 is back at 4.
    int image = c <= 12 ? c / 3 - 1 : 4 + (c / 3) % 4;
    if (image >= 0) {
        drawAnimationFrame(effectSprites.critSightStrip, (float)aim.aimX, (float)aim.aimY, 20, 20, (short)image);
    }
}

void drawMessages(const Match &m)
{
    // The opening text runs on the frame number itself. By frame 199 even the slower sweep has its
    // centre near x = 887, to the right of the 800 pixel picture, so stopping there cuts nothing
    // off in view.
    if (m.game.frameNumber <= 199) {
        int t = m.game.frameNumber;
        // The message is either one of three keywords, which stand for fixed texts, or the text to
        // show. The two-line greeting uses the gentler factor 0.0004 and so stays near the centre
        // for longer.
        if (strcmp(m.game.openingMessage, "secret") == 0) {
            float x = sweepX(t, 100, 0.0004);
            drawText("\"  Greetings Mortal,  \"", x, 159, FontSize::Medium, TextAlign::Centre);
            drawText("are you ready to die?", x, 209, FontSize::Medium, TextAlign::Centre);
        } else if (strcmp(m.game.openingMessage, "boss") == 0) {
            drawText("Here comes the boss!", sweepX(t, 60, 0.003), 159, FontSize::Medium, TextAlign::Centre);
        } else if (strcmp(m.game.openingMessage, "tutorial") == 0) {
            drawText("Welcome to Orbitane", sweepX(t, 60, 0.003), 159, FontSize::Medium, TextAlign::Centre);
        } else {
            drawText(m.game.openingMessage, sweepX(t, 60, 0.003), 151, FontSize::Large, TextAlign::Centre);
        }
    }
    // The counter is 0 until the map is completed, and then serves as the sweep's time. At 1 the
    // text is still far to the left, near x = -393.
    if (m.game.completionCounter != 0) {
        drawText("Completed!", sweepX(m.game.completionCounter, 120, 0.0004), 151, FontSize::Large, TextAlign::Centre);
    }
    // The bounds on levelText keep the lookup inside levelTexts and pass over its empty entry 0. A
    // counter above 199 means the text has gone by.
    if (m.game.levelTextCounter <= 199 && m.game.levelText >= 1 && m.game.levelText <= 8) {
        drawText(levelTexts[m.game.levelText], sweepX(m.game.levelTextCounter, 100, 0.0004), 159, FontSize::Medium,
                 TextAlign::Centre);
    }
}

// Up to four hearts fit the panel; more are one heart and a count. With
// none left the game goes on until the next enemy through, which the
// broken heart says.
void drawLives(short lives)
{
    if (lives <= 0) {
        drawImageTopLeft(gameImages.lastLifeImage, 718, 268);
        return;
    }
    if (lives <= shownHearts) {
        // The hearts stand 20 pixels apart from x = 718, the place of the single heart used in the
        // other two cases. Three lives give 758, 738 and 718.
        for (int n = lives; n >= 1; n--) {
            drawImageTopLeft(gameImages.lifeImage, (float)(698 + 20 * n), 268);
        }
        return;
    }
    drawImageTopLeft(gameImages.lifeImage, 718, 268);
    // Room enough for any short: "x32767" takes seven bytes with its end.
    char count[12];
    snprintf(count, sizeof count, "x%i", (int)lives);
    // The count starts beside the heart and ends inside the panel.
    bool fits = 740 + (int)strlen(count) * glyphWidths[(int)FontSize::Small] <= 796;
    // The small font is used only if the whole count fits the 56 pixels from 740 to 796; otherwise
    // the tiny one is drawn three pixels lower. The width lookup uses the FontSize value as an
    // index, so that enum and glyphWidths must keep the same order.
    drawText(count, 740, fits ? 268 : 271, fits ? FontSize::Small : FontSize::Tiny, TextAlign::Left);
}

SDL_Surface *levelImageFor(const Match &m, short level)
{
    // Any limit on skills caps them at 3, and a skill standing there gets its own picture.
    // drawPanels repeats this test for the bars, so the two have to change together.
    if (m.game.skillLimit != SkillLimit::Open && level == 3) {
        return gameImages.levelCappedImage;
    }
    return gameImages.levelImages[clamp(level, 0, 5)];
}

void drawPanels(const Match &m, const GameView &view)
{
    // The edges go on after the panels and reach into the field, beyond the strips 0 to 150 and
    // 650 to 800. That is why drawPanelsKept has to draw them again over each new field.
    drawImageTopLeft(gameImages.leftPanelImage, 0, 0);
    drawImageTopLeft(gameImages.rightPanelImage, 650, 0);
    drawImageTopLeft(gameImages.leftPanelEdgeImage, 150, 0);
    drawImageTopLeft(gameImages.rightPanelEdgeImage, 645, 0);

    drawImageTopLeft(m.game.exitButtonHover == 1 ? gameImages.gameExitButtonHover : gameImages.gameExitButton, 750, 0);

    // The order here is the order of the rows from top to bottom. It also has to match the number
    // slots that follow DamageExpSlot, which are reached below by adding the row number.
    const short levels[4] = {m.game.skill(SkillId::Damage).level, m.game.skill(SkillId::Accuracy).level,
                             m.game.skill(SkillId::Speed).level, m.game.skill(SkillId::Homing).level};
    const int experiences[4] = {m.game.skill(SkillId::Damage).exp, m.game.skill(SkillId::Accuracy).exp,
                                m.game.skill(SkillId::Speed).exp, m.game.skill(SkillId::Homing).exp};

    for (int k = 0; k < 4; k++) {
        drawImageTopLeft(levelImageFor(m, levels[k]), 105, (float)(55 + 100 * k));
    }
    // Common levels 0 to 3 share the skills' pictures. From 4 on they have a table of their own,
    // so level 4 is its entry 0 and level 9 its entry 5.
    drawImageTopLeft(m.game.commonLevel <= 3 ? gameImages.levelImages[clamp(m.game.commonLevel, 0, 3)]
                                             : gameImages.commonLevelImages[clamp(m.game.commonLevel - 4, 0, 5)],
                     105, 455);

    // A skill at 5, or held at 3 by the limit, has no goal and no fill.
    bool hasFill[4];
    for (int k = 0; k < 4; k++) {
        hasFill[k] = levels[k] != 5 && !(m.game.skillLimit != SkillLimit::Open && levels[k] == 3);
        bool showGoal = hasFill[k] && view.expGoals;
        drawImageTopLeft(showGoal ? gameImages.expBarImages[clamp(levels[k], 0, 4)] : gameImages.expBarEmptyImage, 15,
                         (float)(110 + 100 * k));
    }
    // One table holds both sets of goal bars: entries 0 to 4 are for the skill levels and 5 to 14
    // for common levels 0 to 9. Common level 3 therefore uses entry 8.
    drawImageTopLeft(view.expGoals ? gameImages.expBarImages[5 + clamp(m.game.commonLevel, 0, 9)]
                                   : gameImages.expBarEmptyImage,
                     15, 510);

    for (int k = 0; k < 4; k++) {
        drawSlotNumber(experiences[k], (short)(DamageExpSlot + k));
    }
    drawSlotNumber(m.game.commonExp, CommonExpSlot);

    for (int k = 0; k < 4; k++) {
        if (hasFill[k]) {
            drawImageTopLeft(gameImages.levelBarFills[barFillIndex(experiences[k], levels[k], skillLevelThresholds, 5)],
                             15, (float)(110 + 100 * k));
        }
    }
    // At level 9 there is no next threshold. barFillIndex would answer 0 there, which would still
    // put the first fill picture on the bar, so the drawing is left out altogether.
    if (m.game.commonLevel != 9) {
        drawImageTopLeft(
            gameImages.levelBarFills[barFillIndex(m.game.commonExp, m.game.commonLevel, commonLevelThresholds, 9)], 15,
            510);
    }

    drawSlotNumber(m.game.score, ScoreSlot);

    if (view.showFps) {
        drawImageTopLeft(gameImages.fpsBoxImage, 655, 160);
        drawSlotNumber(view.fps, FpsSlot);
    }

    // Survival is tested first, so a map marked as both shows the survival picture. Only a map
    // that is neither shows the time left.
    if (m.game.isSurvival) {
        drawImageTopLeft(gameImages.survivalTimeImage, 703, 218);
    } else if (m.game.isBossMap) {
        drawImageTopLeft(gameImages.bossTimeImage, 703, 218);
    } else {
        int minutes = 0, seconds = 0;
        splitTimeLeft(m.game.timeLeft, &minutes, &seconds);
        drawImageTopLeft(gameImages.timeSeparatorImage, 726, 221);
        drawSlotNumber(minutes, MinutesSlot);
        drawSlotNumber(seconds, SecondsSlot);
    }

    if (m.game.hasLives) {
        drawImageTopLeft(gameImages.livesLabelImage, 655, 267);
        drawLives(m.game.lives);
    }

    drawText(currentMap, 790, 578, FontSize::Tiny, TextAlign::Right);
}

} // namespace

void drawLiveEnemy(const Enemy &shown, int frameNumber)
{
    // Draws the enemy exactly where the last step left it, with nothing carried forward.
    drawLiveEnemyAt(shown, shown.x, shown.y, frameNumber);
}

void drawLiveEnemyAt(const Enemy &shown, float x, float y, int frameNumber)
{
    // The enemy's kind decides which table is read, and the switch picks the matching way to index
    // it. x and y are the centre, given by the caller so that they may run ahead of the enemy's
    // own place.
    const EnemyPictures &pictures = enemyKind(shown.type).pictures;
    switch (pictures.live) {
    case LiveLook::BySize:
        drawImage(pictures.bySize[sizeIndex(shown.size)], x, y);
        break;
    case LiveLook::TurnedBySize:
        drawImage(pictures.turnedBySize[sizeIndex(shown.size)][clamp(shown.variant, 0, 9)], x, y);
        break;
    case LiveLook::Single:
        drawImage(*pictures.single, x, y);
        break;
    case LiveLook::StretchedBySpeed: {
        float vy = shown.velocityY;
        // Rising and falling look alike, since only the size of the speed counts: 3.5 and -3.5
        // both give picture 2. Speeds beyond 7 either way go straight to the last picture.
        int image = vy > 7 || vy < -7 ? 4 : abs(roundHalfAway(vy / 1.75));
        drawImage(pictures.stretched[clamp(image, 0, 4)], x, y);
        break;
    }
    case LiveLook::Animated:
        // Twelve frames of five steps each repeat every 60 steps: frame number 62 gives 2 and so
        // picture 0. Adding 60 before the second remainder keeps a negative number in range, -1
        // giving 59 and picture 11. The offset of 60 turns the centre into the top left corner.
        drawImageTopLeft(pictures.frames[((frameNumber % 60) + 60) % 60 / 5], x - 60.0f, y - 60.0f);
        break;
    case LiveLook::None:
        break;
    }
}

// Gives how far the experience has come from the start of this level to its end as one of 130 fill
// pictures, 0 to 129. The thresholds array must hold thresholdCount entries, entry n being the
// experience at which level n ends.
short barFillIndex(int experience, short level, const int *thresholds, int thresholdCount)
{
    if (level < 0 || level >= thresholdCount) {
        return 0;
    }
    long long start = level == 0 ? 0 : thresholds[level - 1];
    long long end = thresholds[level];
    // Also keeps the division below from having a zero divisor when two thresholds are equal.
    if (end <= start) {
        return 0;
    }
    // Worked out in long long because 130 times a large experience would overflow an int. For a
    // level from 100 to 300 and an experience of 200, this is 13000, and 13000 / 200 gives picture
    // 65. Reaching the end gives 130, which is held at 129.
    long long n = ((long long)experience - start) * 130;
    long long fillIndex = n >= 0 ? n / (end - start) : -1;
    return (short)(fillIndex < 0 ? 0 : fillIndex > 129 ? 129 : fillIndex);
}

// Splits the time left at 40 frames a second and 2400 a minute. Both results are written on every
// path, so neither pointer may be null.
void splitTimeLeft(int frames, int *minutes, int *seconds)
{
    if (frames <= 0) {
        *minutes = 0;
        *seconds = 0;
        return;
    }
    // The 39 rounds up to a started second before the minutes are split off, so the display never
    // reads 0:60. 2361 frames give one minute with -39 left over, shown as 1:00; 2360 give no
    // minutes and 59 seconds.
    int m = (frames + 39) / 2400;
    int leftoverFrames = frames - 2400 * m; // from -39 up: a started second counts in full
    *minutes = m;
    *seconds = leftoverFrames > 0 ? (leftoverFrames + 39) / 40 : -(-leftoverFrames / 40);
}

// Turns radians, counted upwards from the right-hand horizon, into one of 46 pictures over the
// half circle, four degrees apart. A quarter of pi gives 11.25 and so picture 11.
short angleIndex(float angle)
{
    double k = angle;
    // Angles in the last quarter turn lie just under the right-hand side. Without this step 6.2
    // would come out near 89 and be held at 45, the far left; with it the result is about -1, held
    // at 0. Angles between pi and one and a half pi do end at 45.
    if (k >= 1.5 * 3.14159265) {
        k -= 2 * 3.14159265; // just below the right-hand horizon: nearest is 0
    }
    return (short)clamp(roundHalfAway(k / 3.14159265 * 45), 0, 45);
}

float gainFigureX(float x)
{
    // The figure's slide ends at the field's edge: further on the panel
    // would cut it in half before it goes.
    const float fieldEdge = 152; // two pixels inside the panel's rim at 150
    return x < fieldEdge ? fieldEdge : x;
}

// Everything that lies over the enemies, back to front, with the messages on top. The caller must
// already have drawn the field and the enemies. The particles setting governs the splatters as
// well as the particles.
void drawAboveEnemies(const Match &m, const GameView &view)
{
    float ahead = shownAhead(m, view);
    drawEmitters(m, ahead);
    if (view.particles) {
        drawSplatters(m, ahead);
    }
    drawBullets(m, ahead);
    if (view.particles) {
        drawParticles(m, ahead);
    }
    ShownAim aim = shownAim(m, view, ahead);
    drawCannon(m, aim);
    drawSight(m, view, aim);

    // Unlike the loops above, this one looks at every slot and does not stop at an unused one, so
    // popups may sit anywhere in their array.
    for (int n = 0; n < maxExpPopups; n++) {
        const ExpPopup &e = m.world.expPopups[n];
        if (e.state == SlotState::Live) {
            drawExpPopup(e.amount, gainFigureX(expPopupXAhead(e, ahead)), e.y);
        }
    }

    drawMessages(m);
}

namespace
{

// The playfield between the two side panels: the panels are opaque, so
// what the field draws under them never shows.
const SDL_Rect fieldBetweenPanels = {150, 0, 500, 600};
// The two strips and the field between them make up the full 800 pixels with no overlap, so each
// pixel of the panels' columns is either copied or drawn again.
const SDL_Rect sidePanels[2] = {{0, 0, 150, 600}, {650, 0, 150, 600}};

// Everything the panels show, and nothing else.
PanelKey panelKey(const Match &m, const GameView &view)
{
    // Whatever drawPanels reads from the match or the view must also go in here. A value left out
    // could change while the key stayed the same, and the old strips would go on being shown.
    PanelKey k;
    // Keys are compared byte by byte with memcmp, so padding and the unused tail of the map name
    // have to be zero and not whatever the stack held.
    memset(&k, 0, sizeof k);
    const Game &g = m.game;
    for (int n = 0; n < 4; n++) {
        k.levels[n] = g.skills[n].level;
        k.experiences[n] = g.skills[n].exp;
    }
    k.commonLevel = g.commonLevel;
    k.commonExp = g.commonExp;
    k.skillLimit = (short)g.skillLimit;
    k.exitButtonHover = g.exitButtonHover;
    k.score = g.score;
    k.timeLeft = g.timeLeft;
    k.lives = g.lives;
    k.flags = (g.isSurvival ? 1 : 0) | (g.isBossMap ? 2 : 0) | (g.hasLives ? 4 : 0) | (view.expGoals ? 8 : 0) |
              (view.showFps ? 16 : 0);
    // The rate counts only while it is shown; otherwise each change of it would throw the kept
    // strips away for nothing.
    k.fps = view.showFps ? view.fps : 0;
    snprintf(k.map, sizeof k.map, "%s", currentMap);
    return k;
}

// True when raw pixels can be copied from one to the other unchanged. The pitch is left out
// because the copying functions step through each surface by its own. Neither pointer may be null.
bool sameLayout(const SDL_Surface *a, const SDL_Surface *b)
{
    const SDL_PixelFormat *f = a->format, *g = b->format;
    return a->w == b->w && a->h == b->h && f->BitsPerPixel == g->BitsPerPixel && f->Rmask == g->Rmask &&
           f->Gmask == g->Gmask && f->Bmask == g->Bmask;
}

// Row by row, whatever alpha the surfaces carry: a copy, never a blend.
void copyPanels(SDL_Surface *from, SDL_Surface *to)
{
    // Pixels may be touched directly only while a surface is locked. The offsets assume four bytes
    // a pixel and a full 800 by 600 surface on both sides, which KeptPanels::keep checks before
    // any strips exist.
    SDL_LockSurface(from);
    SDL_LockSurface(to);
    for (const SDL_Rect &r : sidePanels) {
        for (int y = r.y; y < r.y + r.h; y++) {
            memcpy((Uint8 *)to->pixels + y * to->pitch + r.x * 4,
                   (const Uint8 *)from->pixels + y * from->pitch + r.x * 4, (size_t)r.w * 4);
        }
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

// The panels as drawPanels draws them, from the kept strips where nothing
// they show has changed: only their edges over the field are drawn again.
void drawPanelsKept(const Match &m, const GameView &view, SDL_Surface *target, KeptPanels &kept)
{
    PanelKey key = panelKey(m, view);
    // The order of the tests matters: both surfaces must be known to exist before sameLayout looks
    // into them.
    bool usable = target && kept.strips && sameLayout(kept.strips, target) && kept.valid &&
                  memcmp(&key, &kept.key, sizeof key) == 0;
    if (!usable) {
        // The target is copied straight after the panels are drawn in full, before anything else
        // can be laid over them. keep also copes with a null target, by leaving the strips
        // invalid.
        drawPanels(m, view);
        kept.keep(target, key);
        return;
    }
    copyPanels(kept.strips, target);
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    SDL_Rect field = fieldBetweenPanels;
    // The clip lets only what falls on the field through, which is the panels' edges; the strips
    // just copied stay as they are. The caller's clip is put back afterwards.
    SDL_SetClipRect(target, &field);
    drawPanels(m, view);
    SDL_SetClipRect(target, &clip);
}

} // namespace

KeptPanels::~KeptPanels()
{
    // The strips belong to this object alone. SDL_FreeSurface takes null, so it does not matter if
    // none were ever made.
    SDL_FreeSurface(strips);
}

void KeptPanels::keep(SDL_Surface *picture, const PanelKey &shown)
{
    // Cleared first and set again only at the very end, so each early return leaves strips that
    // drawPanelsKept will not use.
    valid = false;
    if (!picture || picture->w != 800 || picture->h != 600 || picture->format->BytesPerPixel != 4) {
        return;
    }
    if (!strips || !sameLayout(strips, picture)) {
        SDL_FreeSurface(strips);
        const SDL_PixelFormat *f = picture->format;
        // The strips take on the picture's colour masks, which makes a plain copy of bytes
        // possible in both directions. They are made anew only when the size or layout changes. If
        // that fails, strips is null, not a pointer to the freed surface.
        strips = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, f->Rmask, f->Gmask, f->Bmask, 0);
        if (!strips) {
            return;
        }
    }
    copyPanels(picture, strips);
    key = shown;
    valid = true;
}

void drawGame(const Match &m, const GameView &view, SDL_Surface *target)
{
    drawGame(m, view, target, nullptr);
}

namespace
{

// drawGame up to its pointer, into the current target.
void drawGameBeforePointer(const Match &m, const GameView &view, KeptPanels *kept)
{
    drawImageTopLeft(gameImages.playfieldImage, 150, 0);
    drawImageTopLeft(gameImages.groundImage, 150, 550);
    if (m.game.gameOver) {
        // The broken piece spans 100 pixels round the break, and a 500 pixel line joins it on
        // either side. For a break at 400 it covers 350 to 450, with the left line starting at
        // -150. What sticks out beyond the field is covered by the panels, drawn later.
        int g = m.game.groundBreakX;
        drawImageTopLeft(gameImages.brokenGroundImage, (float)(g - 50), 545);
        drawImageTopLeft(gameImages.groundLineImage, (float)(g - 550), 545);
        drawImageTopLeft(gameImages.groundLineImage, (float)(g + 50), 545);
    } else {
        drawImageTopLeft(gameImages.groundLineImage, 150, 545);
    }

    drawEnemies(m, view, shownAhead(m, view));
    drawAboveEnemies(m, view);
    if (kept) {
        drawPanelsKept(m, view, drawTarget(), *kept);
    } else {
        drawPanels(m, view);
    }
}

void drawGamePointer(const GameView &view)
{
    // Kept apart from the rest so that the picture drawGameOverKept stores holds no pointer; each
    // drawing then puts it on last, at its present place.
    drawPointer(gameImages.gameCursor, (float)view.pointerX, (float)view.pointerY, true);
}

SDL_Rect drawnArea(const DrawnPicture &p)
{
    // A part with no width stands for the whole image.
    int w = p.part.w ? p.part.w : p.image->w, h = p.part.w ? p.part.h : p.image->h;
    return {(Sint16)p.x, (Sint16)p.y, (Uint16)w, (Uint16)h};
}

SDL_Rect lineArea(const DrawnLine &l)
{
    // One pixel round the ends: each step of the line is rounded.
    double left = floor(fmin(l.x1, l.x2)) - 1, top = floor(fmin(l.y1, l.y2)) - 1;
    // The right and bottom edges are exclusive, so the margin takes two here: a line from x = 10
    // to 20 gives 9 to 22, which covers pixels 9 to 21.
    double right = ceil(fmax(l.x1, l.x2)) + 2, bottom = ceil(fmax(l.y1, l.y2)) + 2;
    // Held to just outside the screen before the casts, because the far end of a long line may not
    // fit in 16 bits. A line wholly off the screen turns out empty, and onScreen then drops it.
    left = fmax(left, -1), top = fmax(top, -1), right = fmin(right, 801), bottom = fmin(bottom, 601);
    if (right <= left || bottom <= top) {
        return {0, 0, 0, 0};
    }
    return {(Sint16)left, (Sint16)top, (Uint16)(right - left), (Uint16)(bottom - top)};
}

// Held to the screen; false when nothing of it is on it.
bool onScreen(SDL_Rect &r)
{
    // The rectangle is cut in place: x = -10 with a width of 30 becomes x = 0 with a width of 20.
    // When the answer is false it is left as it was.
    int x1 = r.x < 0 ? 0 : r.x, y1 = r.y < 0 ? 0 : r.y;
    int x2 = r.x + r.w > 800 ? 800 : r.x + r.w, y2 = r.y + r.h > 600 ? 600 : r.y + r.h;
    if (x2 <= x1 || y2 <= y1) {
        return false;
    }
    r = {(Sint16)x1, (Sint16)y1, (Uint16)(x2 - x1), (Uint16)(y2 - y1)};
    return true;
}

SDL_Rect unionOf(const SDL_Rect &a, const SDL_Rect &b)
{
    // The smallest rectangle round both, including any space between them that belongs to neither.
    int x1 = a.x < b.x ? a.x : b.x, y1 = a.y < b.y ? a.y : b.y;
    int x2 = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w, y2 = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {(Sint16)x1, (Sint16)y1, (Uint16)(x2 - x1), (Uint16)(y2 - y1)};
}

long areaOf(const SDL_Rect &r)
{
    return (long)r.w * r.h;
}

bool samePicture(const DrawnPicture &a, const DrawnPicture &b)
{
    // Images are compared by pointer, not by their pixels: a surface repainted in place would
    // count as unchanged.
    return a.image == b.image && a.x == b.x && a.y == b.y && a.part.x == b.part.x && a.part.y == b.part.y &&
           a.part.w == b.part.w && a.part.h == b.part.h;
}

bool sameLine(const DrawnLine &a, const DrawnLine &b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// What reaches the picture: not the panels' strips, which the panels'
// own key answers for (their figures are put together in scratch surfaces).
std::vector<DrawnPicture> fieldPictures(const std::vector<DrawnPicture> &all, const SDL_Surface *target)
{
    std::vector<DrawnPicture> field;
    for (const DrawnPicture &p : all) {
        SDL_Rect r = drawnArea(p);
        // The panels reach the target too, so the columns are tested as well: a picture ending
        // exactly at 150 or starting at 650 is left out, while the panels' edges stay in. The
        // order is kept, since differences pairs the lists by position.
        if (p.target == target && r.x + r.w > 150 && r.x < 650) {
            field.push_back(p);
        }
    }
    return field;
}

// Where two drawings of one step differ, in a few rectangles; false when
// they differ too much to be worth it.
bool differences(const KeptPicture &kept, const std::vector<DrawnPicture> &now, const std::vector<DrawnLine> &lines,
                 std::vector<SDL_Rect> *areas)
{
    // Entries are compared by position, which means nothing once one list is longer than the
    // other.
    if (now.size() != kept.pictures.size() || lines.size() != kept.lines.size()) {
        return false;
    }
    std::vector<SDL_Rect> &a = *areas;
    auto add = [&a](SDL_Rect r) {
        if (onScreen(r)) {
            a.push_back(r);
        }
    };
    for (size_t n = 0; n < now.size(); n++) {
        if (!samePicture(now[n], kept.pictures[n])) {
            // Both places need drawing again: the new one to show the picture, the old one to
            // bring back what lay behind it.
            add(drawnArea(now[n]));
            add(drawnArea(kept.pictures[n]));
        }
    }
    for (size_t n = 0; n < lines.size(); n++) {
        if (!sameLine(lines[n], kept.lines[n])) {
            add(lineArea(lines[n]));
            add(lineArea(kept.lines[n]));
        }
    }
    // Each rectangle costs a pass over the whole drawing: a few large ones.
    const size_t most = 8;
    while (a.size() > 1) {
        size_t bestI = 0, bestJ = 1;
        long bestGrowth = -1;
        for (size_t i = 0; i < a.size(); i++) {
            for (size_t j = i + 1; j < a.size(); j++) {
                // How much the union would cover beyond the two areas added up. Two 10 by 10
                // squares side by side give 0, the same squares with a gap of 10 between them give
                // 300 - 200 = 100, and overlapping ones can fall below 0.
                long growth = areaOf(unionOf(a[i], a[j])) - areaOf(a[i]) - areaOf(a[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth, bestI = i, bestJ = j;
                }
            }
        }
        // Merging stops only when the chosen pair would add area and no more than eight rectangles
        // are left. Above eight it goes on whatever it adds; each round removes one, so the loop
        // ends.
        if (bestGrowth > 0 && a.size() <= most) {
            break;
        }
        // bestI is always the lower of the two, so erasing bestJ does not move the merged
        // rectangle.
        a[bestI] = unionOf(a[bestI], a[bestJ]);
        a.erase(a.begin() + (long)bestJ);
    }
    long total = 0;
    for (const SDL_Rect &r : a) {
        total += areaOf(r);
    }
    // Beyond half the screen, 240000 pixels, a full drawing is made instead. No differences at all
    // gives a total of 0 and true: the kept picture can then be used as it is.
    return total <= 800L * 600 / 2;
}

// Sizes are fixed at 800 by 600 with four bytes a pixel. keepPicture checks the target for this
// before its copy, and drawGameOverKept compares layouts before copying back.
void copyPicture(SDL_Surface *from, SDL_Surface *to)
{
    SDL_LockSurface(from);
    SDL_LockSurface(to);
    for (int y = 0; y < 600; y++) {
        memcpy((Uint8 *)to->pixels + y * to->pitch, (const Uint8 *)from->pixels + y * from->pitch, 800 * 4);
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
}

// Stores the finished picture together with the lists of what was drawn and the marks of its step.
// It must run before the pointer is drawn, or the pointer would be stored along with the rest.
void keepPicture(const Match &m, const GameView &view, SDL_Surface *target, KeptPicture &kept,
                 const DrawingRecord &drawn)
{
    kept.valid = false;
    if (!target || target->w != 800 || target->h != 600 || target->format->BytesPerPixel != 4) {
        return;
    }
    if (!kept.pixels || !sameLayout(kept.pixels, target)) {
        SDL_FreeSurface(kept.pixels);
        const SDL_PixelFormat *f = target->format;
        kept.pixels = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, f->Rmask, f->Gmask, f->Bmask, 0);
        if (!kept.pixels) {
            return;
        }
    }
    copyPicture(target, kept.pixels);
    // Filtered just as drawGameOverKept filters its new list, so that the two can be compared
    // entry by entry.
    kept.pictures = fieldPictures(drawn.pictures, target);
    kept.lines = drawn.lines;
    kept.panels = panelKey(m, view);
    kept.frameNumber = m.game.frameNumber;
    kept.timeLeft = m.game.timeLeft;
    // Frame number and time left could be the same in another match; the state of the random
    // generator is one more mark to tell steps apart.
    kept.generator = m.random.fingerprint();
    kept.valid = true;
}

} // namespace

KeptPicture::~KeptPicture()
{
    SDL_FreeSurface(pixels);
}

void drawGame(const Match &m, const GameView &view, SDL_Surface *target, KeptPanels *kept)
{
    DrawingInto into(target);
    drawGameBeforePointer(m, view, kept);
    drawGamePointer(view);
}

// Draws the same picture as drawGame, but between two steps starts from the kept one and renews
// only the rectangles that changed. The kept picture is replaced only by a full drawing, so each
// drawing within a step is compared with that one and small differences do not add up.
void drawGameOverKept(const Match &m, const GameView &view, SDL_Surface *target, KeptPicture &kept)
{
    DrawingInto into(target);
    PanelKey panels = panelKey(m, view);
    // kept.valid comes first because kept.pixels may be null without it. The panels' key is part
    // of the test since fieldPictures leaves their strips out of the lists: a changed score must
    // lead to a full drawing.
    bool sameStep = kept.valid && target && sameLayout(kept.pixels, target) && kept.frameNumber == m.game.frameNumber &&
                    kept.timeLeft == m.game.timeLeft && kept.generator == m.random.fingerprint() &&
                    memcmp(&panels, &kept.panels, sizeof panels) == 0;
    if (sameStep && shownAhead(m, view) > 0) {
        std::vector<DrawnPicture> now;
        std::vector<DrawnLine> lines;
        {
            // This pass is made for its lists. The inner block ends the record before the real
            // drawing below, so that drawing is not added to it.
            DrawingRecord listed(true);
            drawGameBeforePointer(m, view, nullptr);
            now = fieldPictures(listed.pictures, target);
            lines = listed.lines;
        }
        std::vector<SDL_Rect> areas;
        if (differences(kept, now, lines, &areas)) {
            // This also wipes whatever the target held before, such as the pointer from an earlier
            // drawing.
            copyPicture(kept.pixels, target);
            SDL_Rect clip;
            SDL_GetClipRect(target, &clip);
            for (SDL_Rect r : areas) {
                // The whole scene is drawn again for each area with the clip holding it there, so
                // every layer lands in its proper order and nothing outside the area changes.
                SDL_SetClipRect(target, &r);
                drawGameBeforePointer(m, view, nullptr);
            }
            // The clip has to go back before the pointer is drawn, or the pointer would be cut to
            // the last area.
            SDL_SetClipRect(target, &clip);
            drawGamePointer(view);
            return;
        }
    }
    {
        // Reached on a new step, when nothing usable is kept, or when too much has changed. The
        // full drawing is recorded and becomes the picture that later ones are compared with.
        DrawingRecord drawn;
        drawGameBeforePointer(m, view, nullptr);
        keepPicture(m, view, target, kept, drawn);
    }
    drawGamePointer(view);
}

void drawGameFades(const Match &m, const GameView &view, SDL_Surface *target)
{
    DrawingInto into(target);
    // The white thins out over the first second: frame 0 gives 255, frame 20 gives 127.5, rounded
    // to 128, and frame 39 gives 6. The alpha is set before each use because both fades share one
    // surface.
    if (m.game.frameNumber <= 39 && menuImages.whiteFade) {
        SDL_SetAlpha(menuImages.whiteFade, SDL_SRCALPHA,
                     (Uint8)(roundHalfAway(255 - 6.375 * m.game.frameNumber) & 0xFF));
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
    }
    // The way back to white starts from nothing, since 160 would give exactly 0: 161 gives 3, 200
    // gives 128 and 240 gives the full 255.
    if (m.game.completionCounter > 160 && menuImages.whiteFade) {
        SDL_SetAlpha(menuImages.whiteFade, SDL_SRCALPHA,
                     (Uint8)(roundHalfAway(3.1875 * m.game.completionCounter - 510) & 0xFF));
        drawImageTopLeft(menuImages.whiteFade, 0, 0);
    }
    if (view.mapDebug) {
        // Whole seconds since the start: the division is done in integers before the cast, so 79
        // frames still show 1.
        drawDecimalNumber((float)(m.game.frameNumber / 40), 10, 10);
    }
}
