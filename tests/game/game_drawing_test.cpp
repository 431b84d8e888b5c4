// The game's frame picture: the panel figures and where things land.
// Pictures under test are swapped for small surfaces of a colour no real
// picture uses, and the frame is drawn into a cleared work surface.
#include "screen_fixture.h"

#include "game.h"
#include "text_reading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

const Uint8 kMark[3] = {1, 254, 3};

SDL_Surface *markSurface(int w, int h)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, kMark[0], kMark[1], kMark[2]));
    return s;
}

Uint32 pixel(SDL_Surface *s, int x, int y)
{
    return *(Uint32 *)((Uint8 *)s->pixels + y * s->pitch + x * 4);
}

bool marked(SDL_Surface *s, int x, int y)
{
    return pixel(s, x, y) == SDL_MapRGB(s->format, kMark[0], kMark[1], kMark[2]);
}

// Left edges of the marked runs on row y.
std::vector<int> markedRuns(SDL_Surface *s, int y)
{
    std::vector<int> runs;
    for (int x = 0; x < s->w; x++) {
        if (marked(s, x, y) && (x == 0 || !marked(s, x - 1, y))) {
            runs.push_back(x);
        }
    }
    return runs;
}

// Swaps one picture pointer for the length of a test.
class Swap
{
public:
    Swap(SDL_Surface *&slot, SDL_Surface *with) : slot_(slot), old_(slot) { slot_ = with; }
    ~Swap()
    {
        SDL_FreeSurface(slot_);
        slot_ = old_;
    }

private:
    SDL_Surface *&slot_;
    SDL_Surface *old_;
};

} // namespace

class GameDrawing : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(currentMatch().world.enemies, 0, sizeof currentMatch().world.enemies);
        memset(currentMatch().world.bullets, 0, sizeof currentMatch().world.bullets);
        memset(currentMatch().world.splatters, 0, sizeof currentMatch().world.splatters);
        memset(currentMatch().world.emitters, 0, sizeof currentMatch().world.emitters);
        memset(currentMatch().world.particles, 0, sizeof currentMatch().world.particles);
        memset(currentMatch().world.expPopups, 0, sizeof currentMatch().world.expPopups);
        currentMatch().game.frameNumber = 100;
        currentMatch().game.completionCounter = 0;
        currentMatch().game.gameOver = currentMatch().game.isTutorial = currentMatch().game.isSurvival =
            currentMatch().game.isBossMap = currentMatch().game.hasLives = false;
        currentMatch().game.levelTextCounter = 1000;
        currentMatch().cannon.aimSpread = 25;
        skillsAt(0, 0);
        currentMatch().game.commonLevel = 0;
        currentMatch().game.commonExp = 0;
        currentMatch().game.skillLimit = SkillLimit::Open;
        savedSight_ = settings.sightSetting;
        savedExpGoals_ = settings.showExpGoals;
        savedMapdebug_ = settings.mapDebug;
        settings.mapDebug = 0;
        settings.showExpGoals = 1;
        strcpy(currentMatch().game.openingMessage, "Get ready!");
    }
    void TearDown() override
    {
        settings.sightSetting = savedSight_;
        settings.showExpGoals = savedExpGoals_;
        settings.mapDebug = savedMapdebug_;
        ScreenTest::TearDown();
    }

    static void skillsAt(short level, int experience)
    {
        currentMatch().game.skill(SkillId::Damage).level = currentMatch().game.skill(SkillId::Accuracy).level =
            currentMatch().game.skill(SkillId::Speed).level = currentMatch().game.skill(SkillId::Homing).level = level;
        currentMatch().game.skill(SkillId::Damage).exp = currentMatch().game.skill(SkillId::Accuracy).exp =
            currentMatch().game.skill(SkillId::Speed).exp = currentMatch().game.skill(SkillId::Homing).exp = experience;
    }

    // The frame into a black work surface, as the player's settings show it.
    SDL_Surface *draw()
    {
        SDL_FillRect(program.screenshot, nullptr, 0);
        GameView view = playerView(-200, -200); // the cursor out of the way
        drawGame(currentMatch(), view, program.screenshot);
        drawGameFades(currentMatch(), view, program.screenshot);
        return program.screenshot;
    }

private:
    short savedSight_ = 0, savedExpGoals_ = 0, savedMapdebug_ = 0;
};

TEST(TimeDisplay, WholeSecondsLeftWithStartedSecondsInFull)
{
    struct Case {
        int timeLeft, minutes, seconds;
    } cases[] = {
        {2400, 1, 0}, {2399, 1, 0}, {2361, 1, 0}, {2360, 0, 59}, {2321, 0, 59}, {41, 0, 2},    {40, 0, 1},
        {1, 0, 1},    {0, 0, 0},    {-500, 0, 0}, {4800, 2, 0},  {4761, 2, 0},  {4760, 1, 59}, {144000, 60, 0},
    };
    for (const Case &c : cases) {
        int m = -1, s = -1;
        splitTimeLeft(c.timeLeft, &m, &s);
        EXPECT_EQ(m, c.minutes) << c.timeLeft;
        EXPECT_EQ(s, c.seconds) << c.timeLeft;
    }
}

TEST(BarFill, IndexWithinTheLevelsBand)
{
    struct Case {
        int experience;
        short level;
        bool common;
        short expected;
    } cases[] = {
        {4000, 1, false, 65}, // (4000 - 2000) / (6000 - 2000) x 130
        {2000, 1, false, 0},  // just risen
        {1999, 0, false, 129},  {0, 0, false, 0},
        {49999, 4, false, 129}, {7000, 1, false, 129}, // beyond the band for a frame: held at the end
        {1000, 2, false, 0},                           // a map's start below the band
        {3000, 1, true, 0},     {8999, 1, true, 129},
        {134999, 8, true, 129}, {73500, 6, true, 65}, // band 63000-84000
    };
    for (const Case &c : cases) {
        short n = c.common ? barFillIndex(c.experience, c.level, commonLevelThresholds, 9)
                           : barFillIndex(c.experience, c.level, skillLevelThresholds, 5);
        EXPECT_EQ(n, c.expected) << c.experience << " at " << c.level;
    }
    // Levels without a band never index past the table.
    EXPECT_EQ(barFillIndex(60000, 5, skillLevelThresholds, 5), 0);
    EXPECT_EQ(barFillIndex(200000, 9, commonLevelThresholds, 9), 0);
}

TEST(AngleIndex, FortySixDirections)
{
    const float fourDegreeStep = 3.14159265f / 45; // one step of the set
    EXPECT_EQ(angleIndex(0), 0);
    EXPECT_EQ(angleIndex(10.4f * fourDegreeStep), 10);
    EXPECT_EQ(angleIndex(10.6f * fourDegreeStep), 11);
    EXPECT_EQ(angleIndex(3.14159265f), 45);
    EXPECT_EQ(angleIndex(3.3f), 45); // a little below the left horizon
    EXPECT_EQ(angleIndex(6.2f), 0);  // a little below the right horizon
}

TEST_F(GameDrawing, LivesFromTheRightHeartInwards)
{
    Match &m = currentMatch();
    Swap heart(gameImages.lifeImage, markSurface(12, 10));
    m.game.hasLives = true;
    struct Case {
        short lives;
        std::vector<int> lefts;
    } cases[] = {
        {3, {718, 738, 758}}, {1, {718}}, {0, {}}, {4, {718, 738, 758, 778}},
        {5, {718}},     // past four: one heart and the count
        {30000, {718}}, // (LivesPastFourAreCountedAndTheLastIsMarked)
    };
    for (const Case &c : cases) {
        m.game.lives = c.lives;
        SDL_Surface *s = draw();
        EXPECT_EQ(markedRuns(s, 268), c.lefts) << c.lives;
        EXPECT_TRUE(markedRuns(s, 267).empty()) << c.lives;
    }
    m.game.hasLives = false;
    m.game.lives = 3;
    EXPECT_TRUE(markedRuns(draw(), 268).empty()); // a map without lives shows none
}

// The gain figures stand at the field's left edge, then slide toward the
// panel: they stop at its edge instead of going half under it.
TEST_F(GameDrawing, GainFiguresStayClearOfTheLeftPanel)
{
    Match &m = currentMatch();
    Swap hundred(textImages.expPopup100Image, markSurface(48, 15));
    Swap level(textImages.levelUpPopupImage, markSurface(33, 15));
    struct Case {
        short amount;
        float x;
        int left; // of the figure drawn
    } cases[] = {
        {100, 155, 155}, // as it appears
        {100, 153.5f, 154}, {100, 140, 152}, {100, 120.4f, 152}, {100, 100.5f, 152},
        {-1, 155, 155},     {-1, 140, 152},  {-1, 100.5f, 152},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.x);
        ExpPopup &e = m.world.expPopups[c.amount == -1 ? 24 : 4];
        memset(m.world.expPopups, 0, sizeof m.world.expPopups);
        e.state = SlotState::Live;
        e.amount = c.amount;
        e.x = c.x;
        e.y = 300;
        SDL_Surface *s = draw();
        EXPECT_EQ(markedRuns(s, 300), std::vector<int>{c.left});
        EXPECT_EQ(e.x, c.x) << "drawing moved the figure";
    }
}

// Every count of lives draws whole inside the right panel: up to four as
// hearts, beyond as one heart and "x" with the count, and none left (the
// next enemy through ends the game) as the broken heart.
TEST_F(GameDrawing, LivesPastFourAreCountedAndTheLastIsMarked)
{
    Match &m = currentMatch();
    Swap heart(gameImages.lifeImage, markSurface(18, 18));
    Swap lastLife(gameImages.lastLifeImage, markSurface(14, 18));
    ReadableSmallFonts fonts;
    m.game.hasLives = true;
    const short counts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99, 9999, 10000, 32767};
    const int row = 276; // through the hearts and either font's glyphs
    for (short lives : counts) {
        m.game.lives = lives;
        SDL_Surface *s = draw();
        std::vector<int> lefts, widths;
        for (int x : markedRuns(s, row)) {
            int end = x;
            while (end < s->w && marked(s, end, row)) {
                end++;
            }
            lefts.push_back(x);
            widths.push_back(end - x);
        }
        int left = -1, right = -1;
        std::string text = textOnRow(s, row, 650, 800, &left, &right);
        char count[12] = "";
        if (lives > shownHearts) {
            snprintf(count, sizeof count, "x%i", (int)lives);
        }
        EXPECT_EQ(text, count) << lives;
        if (lives == 0) {
            EXPECT_EQ(lefts, std::vector<int>{718}) << "the broken heart";
            EXPECT_EQ(widths, std::vector<int>{14});
        } else if (lives <= shownHearts) {
            std::vector<int> hearts;
            for (int n = lives; n >= 1; n--) {
                hearts.push_back(698 + 20 * n);
            }
            std::sort(hearts.begin(), hearts.end());
            EXPECT_EQ(lefts, hearts) << lives;
            EXPECT_EQ(widths, std::vector<int>(hearts.size(), 18)) << lives;
        } else {
            EXPECT_EQ(lefts, std::vector<int>{718}) << lives;
            EXPECT_EQ(widths, std::vector<int>{18}) << lives;
            EXPECT_GT(left, 718 + 18) << lives << ": the count right of the heart";
        }
        // Whole inside the panel, clear of the screen's edge.
        int last = lefts.empty() ? -1 : lefts.back() + widths.back() - 1;
        EXPECT_LE(std::max(last, right), 797) << lives;
        for (int y = 262; y < 292; y++) {
            EXPECT_FALSE(marked(s, 799, y)) << lives;
        }
    }
    m.game.lives = 0;
    m.game.hasLives = false;
    EXPECT_TRUE(markedRuns(draw(), row).empty()); // a map without lives shows no mark
}

TEST_F(GameDrawing, BarFillsOnlyWhereASkillCanStillRise)
{
    Match &m = currentMatch();
    Swap fill(gameImages.levelBarFills[65], markSurface(66, 4));
    m.game.skill(SkillId::Damage).level = 1;
    m.game.skill(SkillId::Damage).exp = 4000; // 65
    m.game.skill(SkillId::Accuracy).level = 0;
    m.game.skill(SkillId::Accuracy).exp = 1000; // 65
    m.game.skill(SkillId::Speed).level = 5;
    m.game.skill(SkillId::Speed).exp = 50000; // top level: no fill
    m.game.skill(SkillId::Homing).level = 3;
    m.game.skill(SkillId::Homing).exp = 18000; // 65 in its band, but held at 3 by the limit
    m.game.skillLimit = SkillLimit::OneSkillAbove3;
    m.game.commonLevel = 9;
    m.game.commonExp = 3000 + 3000; // level 9 has no fill even where the index would be 65
    SDL_Surface *s = draw();
    EXPECT_TRUE(marked(s, 15, 110));
    EXPECT_TRUE(marked(s, 80, 113));
    EXPECT_FALSE(marked(s, 81, 110));
    EXPECT_TRUE(marked(s, 15, 210));
    EXPECT_FALSE(marked(s, 15, 310));
    EXPECT_FALSE(marked(s, 15, 410));
    EXPECT_FALSE(marked(s, 15, 510));

    m.game.skillLimit = SkillLimit::Open; // the homing skill may rise again
    m.game.commonLevel = 1;               // common: (6000 - 3000) / 6000 x 130 = 65
    s = draw();
    EXPECT_TRUE(marked(s, 15, 410));
    EXPECT_TRUE(marked(s, 15, 510));
}

TEST_F(GameDrawing, SightBySetting)
{
    Match &m = currentMatch();
    Swap circle(effectSprites.sightCircles[40], markSurface(9, 9));
    Uint8 strip[3] = {200, 0, 200};
    SDL_Surface *crit = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 160, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(crit, nullptr, SDL_MapRGB(crit->format, strip[0], strip[1], strip[2]));
    Swap critical(effectSprites.critSightStrip, crit);
    int savedLine[3] = {settings.sightLineColour[0], settings.sightLineColour[1], settings.sightLineColour[2]};
    settings.sightLineColour[0] = 3;
    settings.sightLineColour[1] = 250;
    settings.sightLineColour[2] = 7;

    m.cannon.sightSize = 40;
    m.cannon.aimX = 300;
    m.cannon.aimY = 200;
    // The two sight lines run from the cannon to points either side of the aim.
    m.cannon.sightLeftEndX = 290;
    m.cannon.sightLeftEndY = 100;
    m.cannon.sightRightEndX = 310;
    m.cannon.sightRightEndY = 100;
    m.cannon.critSightClock = 20;

    auto linePixels = [](SDL_Surface *s) {
        Uint32 c = SDL_MapRGB(s->format, 3, 250, 7);
        int n = 0;
        for (int y = 100; y < 550; y++)
            for (int x = 250; x < 420; x++)
                n += pixel(s, x, y) == c;
        return n;
    };
    auto critShown = [&](SDL_Surface *s) {
        return pixel(s, 300, 200) == SDL_MapRGB(s->format, strip[0], strip[1], strip[2]);
    };

    struct Case {
        short setting;
        bool armed;
        int lines; // 0, 1 or 2 lines
        bool circleShown, critSightShown;
    } cases[] = {
        {0, false, 2, true, false}, {1, false, 2, false, false}, {2, false, 0, true, false},
        {0, true, 1, false, true},  {1, true, 1, false, false},  {2, true, 0, false, true},
    };
    for (const Case &c : cases) {
        settings.sightSetting = c.setting;
        m.cannon.aimSpread = c.armed ? 0.0f : 25.0f;
        if (c.armed) {
            m.cannon.sightRightEndX = m.cannon.sightLeftEndX; // at spread 0 both lines coincide
            m.cannon.sightRightEndY = m.cannon.sightLeftEndY;
        } else {
            m.cannon.sightRightEndX = 310;
            m.cannon.sightRightEndY = 100;
        }
        SDL_Surface *s = draw();
        int n = linePixels(s);
        if (c.lines == 0) {
            EXPECT_EQ(n, 0) << c.setting << c.armed;
        } else if (c.lines == 1) {
            EXPECT_GT(n, 440) << c.setting << c.armed; // about 464 pixels long
            EXPECT_LT(n, 480) << c.setting << c.armed;
        } else {
            EXPECT_GT(n, 520) << c.setting << c.armed;
        }
        EXPECT_EQ(marked(s, 300, 200), c.circleShown) << c.setting << c.armed;
        EXPECT_EQ(critShown(s), c.critSightShown) << c.setting << c.armed;
    }
    for (int k = 0; k < 3; k++)
        settings.sightLineColour[k] = savedLine[k];
}

TEST_F(GameDrawing, FadesFromAndToWhite)
{
    Match &m = currentMatch();
    struct Case {
        int frames;
        short end;
        int alpha; // -1: not drawn, the alpha stays at its marker value
    } cases[] = {
        {0, 0, 255},    {1, 0, 249},   {39, 0, 6},      {40, 0, -1},
        {500, 160, -1}, {500, 161, 3}, {500, 200, 128}, {500, 240, 255},
    };
    for (const Case &c : cases) {
        SDL_SetAlpha(menuImages.whiteFade, SDL_SRCALPHA, 77);
        m.game.frameNumber = c.frames;
        m.game.completionCounter = c.end;
        draw();
        EXPECT_EQ(alpha(menuImages.whiteFade), c.alpha < 0 ? 77 : c.alpha) << c.frames << " " << c.end;
    }
}

TEST_F(GameDrawing, BrokenGroundAfterALoss)
{
    Match &m = currentMatch();
    Swap line(gameImages.groundLineImage, markSurface(500, 5));
    m.game.gameOver = true;
    m.game.groundBreakX = 150;
    SDL_Surface *s = draw();
    // Left part from -400 (clipped) to 99, the gap 100-199, the right part from 200.
    EXPECT_TRUE(marked(s, 0, 546));
    EXPECT_TRUE(marked(s, 99, 546));
    EXPECT_FALSE(marked(s, 100, 546));
    EXPECT_FALSE(marked(s, 199, 546));
    EXPECT_TRUE(marked(s, 200, 546));

    m.game.gameOver = false;
    s = draw();
    EXPECT_FALSE(marked(s, 149, 546));
    EXPECT_TRUE(marked(s, 150, 546));
    EXPECT_TRUE(marked(s, 649, 546));
}
