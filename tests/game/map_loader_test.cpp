// The map reader: every refusal with its exact message in exactly one box,
// the values a good map sets, and files that are not maps at all.
#include "game_harness.h"
#include "map_refusals.h"

#include "game.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using namespace maptext;

// Writes map texts into a sandbox, has the game load them, and compares the resulting match,
// message boxes and noted line numbers with the expected ones. A typical test changes a field or
// two of the canonical MapText, stores it with writeMap and calls h.start, which returns whether
// the map was accepted; h.play returns the next screen instead. Tests that call loadMap directly
// bring their own World, Game and MapLines, and must name the map with setCurrentMap first.
// Results are read from the shared currentMatch(), which the next start fills again, and from
// h.fake, whose boxes pile up until a test clears them.
class MapReader : public ::testing::Test
{
protected:
    GameHarness h;
};

TEST_F(MapReader, EveryFaultShowsItsOwnMessageInExactlyOneBox)
{
    Match &m = currentMatch();
    // Taken before the first load, so the comparison at the end of each round shows whether a
    // refusal left the map file open.
    const size_t descriptors = openDescriptors();
    for (const MapRefusal &r : mapRefusals()) {
        SCOPED_TRACE(r.what);
        // The fake keeps its records between starts, so both lists are emptied here; otherwise the
        // second fault would already find two boxes.
        h.fake.boxes.clear();
        h.fake.musics.clear();
        h.writeMap("Broken", r.text);
        EXPECT_FALSE(h.start("Broken"));
        EXPECT_TRUE(m.game.leaveGame);
        ASSERT_EQ(h.fake.boxes.size(), 1u);
        EXPECT_EQ(h.fake.boxes[0].title, "Error");
        EXPECT_EQ(h.fake.boxes[0].text, refusalBox(r, "maps/Broken.txt"));
        // Music starts only for an accepted map, so a refusal must leave no trace of it.
        EXPECT_TRUE(h.fake.musics.empty());
        EXPECT_EQ(openDescriptors(), descriptors);
    }
}

// The authors' checker points at the line the reader was on when it
// refused the map: a missing declaration at the end of the file is placed
// on the line after the last.
TEST_F(MapReader, EveryFaultIsNotedOnTheLineBeingRead)
{
    auto world = std::make_unique<World>();
    auto lines = std::make_unique<MapLines>();
    for (const MapRefusal &r : mapRefusals()) {
        SCOPED_TRACE(r.what);
        h.fake.boxes.clear();
        h.writeMap("Broken", r.text);
        // loadMap is called without h.start here, so the current map has to be named by hand.
        setCurrentMap("Broken");
        *lines = MapLines();
        Game game;
        EXPECT_FALSE(loadMap(*world, game, *lines));
        ASSERT_EQ(h.fake.boxes.size(), 1u);
        EXPECT_EQ(h.fake.boxes[0].text, refusalBox(r, "maps/Broken.txt"));
        // The line number is kept apart from the box text, so a tool can jump to it without
        // parsing the message.
        EXPECT_EQ(lines->fault, r.line);
        EXPECT_EQ(lines->file, "maps/Broken.txt");
        EXPECT_EQ(lines->message, r.message);
        EXPECT_EQ(lines->hint, r.hint);
    }
}

// Loads a two-block map whose second name sits on the separator line, then compares the noted line
// of each header entry and block entry with the line it has in the file.
TEST_F(MapReader, AGoodMapNotesTheLineOfEveryDeclaration)
{
    // The second block's name shares the separator's line.
    MapText m;
    m.spawners.resize(2);
    m.separator = "---Word\n";
    // The second block's own name line is cut out, because the text after the dashes already
    // serves as the name. This makes the second block one line shorter than it would be after a
    // plain separator.
    h.writeMap("Good", replaced(m.str(), "---Word\nBasic enemies\n", "---Word\n"), "maps/Stages");
    setCurrentMap("Good");
    auto world = std::make_unique<World>();
    auto lines = std::make_unique<MapLines>();
    Game game;
    ASSERT_TRUE(loadMap(*world, game, *lines));
    EXPECT_TRUE(h.fake.boxes.empty());
    EXPECT_EQ(lines->fault, 0);
    EXPECT_EQ(lines->file, "maps/Stages/Good.txt");
    for (int i = 0; i < (int)HeaderLine::Count; i++) {
        EXPECT_EQ(lines->header[i], i + 1) << "header line " << i;
    }
    const int first[(int)BlockLine::Count] = {9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22};
    const int second[(int)BlockLine::Count] = {23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36};
    for (int i = 0; i < (int)BlockLine::Count; i++) {
        EXPECT_EQ(lines->blocks[0][i], first[i]) << "first block, line " << i;
        EXPECT_EQ(lines->blocks[1][i], second[i]) << "second block, line " << i;
    }
    EXPECT_EQ(lines->blocks[2][(int)BlockLine::Name], 0);
    EXPECT_EQ(lines->endLine, 37);
    EXPECT_STREQ(world->spawners[1].name, "Word\n");
}

// A tool's own file reads as the game reads a map of that name, and is closed.
TEST_F(MapReader, AGivenFileIsReadInPlaceOfTheCurrentMap)
{
    // The two files differ on purpose: the one handed over has a size of 6, outside 1 to 5, while
    // the map of the current name is good. Only reading the handed file can give the refusal
    // expected below.
    h.sandbox.writeFile("elsewhere.txt", with([](MapText &m) { m.spawners[0].size = "6"; }).str());
    h.writeMap("Elsewhere", MapText().str());
    setCurrentMap("Elsewhere");
    // Counted before fopen, so the final comparison also covers the handle passed in: loadMap
    // takes it over and closes it even when it refuses the map.
    const size_t descriptors = openDescriptors();
    auto world = std::make_unique<World>();
    auto lines = std::make_unique<MapLines>();
    Game game;
    EXPECT_FALSE(loadMap(*world, game, *lines, fopen("elsewhere.txt", "r")));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    // No file and line follow the message here, unlike for a map found by name, because a handed
    // file has no known path; lines->file is empty for the same reason.
    EXPECT_EQ(h.fake.boxes[0].text, E + "At enemy 1: value for 'size' must be an integer from 1 to 5.");
    EXPECT_EQ(lines->fault, 21);
    EXPECT_EQ(lines->file, "");
    EXPECT_EQ(openDescriptors(), descriptors);
}

// Uses h.play rather than h.start, because the point is the screen that follows: a missing map
// sets the same mapRefused flag as a faulty one and ends before the first frame.
TEST_F(MapReader, MissingMapIsReportedAndTheGameGoesBackToTheMainMenu)
{
    Screen next = h.play("Nowhere");
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text, "Couldn't find map file 'Nowhere.txt'");
    EXPECT_EQ(next, Screen::MainMenuIntro);
    EXPECT_EQ(h.fake.frameNo, -1); // not one frame was played
    EXPECT_TRUE(currentMatch().game.mapRefused);
}

TEST_F(MapReader, RefusedMapLeavesForTheMainMenu)
{
    // A health of 0 is enough to have an otherwise good map refused.
    h.writeMap("Broken", with([](MapText &m) { m.spawners[0].health = "0"; }).str());
    Screen next = h.play("Broken");
    EXPECT_EQ(next, Screen::MainMenuIntro);
    EXPECT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_TRUE(currentMatch().game.mapRefused);
    // The next start is a fresh one.
    h.writeMap("Fine", MapText().str());
    EXPECT_TRUE(h.start("Fine"));
    // The flag belongs to one start only. If it survived, a good map chosen after a bad one would
    // still count as refused.
    EXPECT_FALSE(currentMatch().game.mapRefused);
}

// Checks the values that a good map leaves in the game and its first spawner, after conversion.
// Times are given in seconds and stored as frames at 40 a second, so a start of 5 becomes 200.
TEST_F(MapReader, CanonicalMapSetsTheGameAndItsSpawner)
{
    MapText m;
    m.spawners[0].start = "5";
    h.writeMap("Good", m.str());
    ASSERT_TRUE(h.start("Good"));
    EXPECT_TRUE(h.fake.boxes.empty());
    EXPECT_EQ(currentMatch().game.timeLeft, 4800);
    EXPECT_FALSE(currentMatch().game.isSurvival);
    EXPECT_EQ(currentMatch().game.lives, 3);
    EXPECT_TRUE(currentMatch().game.hasLives);
    EXPECT_FALSE(currentMatch().game.isBossMap);
    const Spawner &s = currentMatch().world.spawners[0];
    EXPECT_EQ(s.state, SlotState::Live);
    // The name keeps its line end, as the reader stores the line as it was read.
    EXPECT_STREQ(s.name, "Basic enemies\n");
    EXPECT_EQ(s.start, 200);
    EXPECT_EQ(s.end, 1000000);
    EXPECT_FLOAT_EQ(s.rate, 100.0f);
    EXPECT_FLOAT_EQ(s.rateRandom, 50.0f);
    EXPECT_FLOAT_EQ(s.minRate, 20.0f);
    EXPECT_FLOAT_EQ(s.progress, 0.001f);
    EXPECT_FLOAT_EQ(s.releaseCountdown, 1.0f);
    EXPECT_EQ(s.type, EnemyType::Basic);
    EXPECT_EQ(s.value, 1);
    EXPECT_FLOAT_EQ(s.speed, 1.2f);
    EXPECT_FLOAT_EQ(s.speedRandom, 20.0f);
    EXPECT_EQ(s.size, 2);
    EXPECT_EQ(s.health, 2);
    // The slot after the last block must stay unused, or the match would run a spawner that the
    // map never declared.
    EXPECT_EQ(currentMatch().world.spawners[1].state, SlotState::Unused);
    ASSERT_EQ(h.fake.musics.size(), 1u);
    EXPECT_EQ(h.fake.musics[0], music.gameMusic);
}

// Each row changes a few header lines of the canonical map and lists the complete outcome, so a
// change that leaks into another field shows up too. The columns after the lambda follow the order
// of the fields in Case.
TEST_F(MapReader, HeaderValues)
{
    struct Case {
        const char *what;
        void (*change)(MapText &);
        int timeLeft;
        bool survival, lives;
        short damageLevel;
        int damageExp;
        short commonLevel;
        int commonExp;
    };
    // A level given outright brings the experience of its threshold, such as 30000 for level 4. A
    // level of -1 adds up the experience of the four skills and takes the highest level reached:
    // skills of 3, 3 and 2 give 12000 + 12000 + 6000 = 30000, exactly level 4. The sum itself is
    // kept as commonExp, so 2000 stays 2000 at level 0.
    const Case cases[] = {
        {"damage 3", [](MapText &m) { m.damage = "3"; }, 4800, false, true, 3, 12000, 0, 0},
        {"time 0 is survival", [](MapText &m) { m.time = "0"; }, 0, true, true, 0, 0, 0, 0},
        {"negative time is survival", [](MapText &m) { m.time = "-10"; }, -400, true, true, 0, 0, 0, 0},
        {"no lives", [](MapText &m) { m.lives = "0"; }, 4800, false, false, 0, 0, 0, 0},
        {"level 4", [](MapText &m) { m.level = "4"; }, 4800, false, true, 0, 0, 4, 30000},
        {"level 9", [](MapText &m) { m.level = "9"; }, 4800, false, true, 0, 0, 9, 135000},
        // 96000 reaches 84000 (level 7) but not 108000 (level 8).
        {"automatic level, skills at 4",
         [](MapText &m) {
             m.damage = m.accuracy = m.speed = m.homing = "4";
             m.level = "-1";
         },
         4800, false, true, 4, 24000, 7, 96000},
        {"automatic level exactly on a threshold",
         [](MapText &m) {
             m.damage = m.accuracy = "3";
             m.speed = "2";
             m.level = "-1";
         },
         4800, false, true, 3, 12000, 4, 30000},
        {"automatic level, skills at 5",
         [](MapText &m) {
             m.damage = m.accuracy = m.speed = m.homing = "5";
             m.level = "-1";
         },
         4800, false, true, 5, 50000, 9, 200000},
        {"automatic level, skills at 2",
         [](MapText &m) {
             m.damage = m.accuracy = m.speed = m.homing = "2";
             m.level = "-1";
         },
         4800, false, true, 2, 6000, 3, 24000},
        {"automatic level below the first threshold",
         [](MapText &m) {
             m.damage = "1";
             m.level = "-1";
         },
         4800, false, true, 1, 2000, 0, 2000},
        {"a further tab belongs to the value", [](MapText &m) { m.time = "\t30"; }, 1200, false, true, 0, 0, 0, 0},
        {"numbers ignore what follows them",
         [](MapText &m) {
             m.time = "  60 seconds";
             // The fraction is dropped rather than rounded, so 2.9 gives level 2 and its 6000
             // experience.
             m.damage = "2.9";
         },
         2400, false, true, 2, 6000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        h.writeMap("Header", with(c.change).str());
        ASSERT_TRUE(h.start("Header"));
        EXPECT_EQ(currentMatch().game.timeLeft, c.timeLeft);
        EXPECT_EQ(currentMatch().game.isSurvival, c.survival);
        EXPECT_EQ(currentMatch().game.hasLives, c.lives);
        EXPECT_EQ(currentMatch().game.skill(SkillId::Damage).level, c.damageLevel);
        EXPECT_EQ(currentMatch().game.skill(SkillId::Damage).exp, c.damageExp);
        EXPECT_EQ(currentMatch().game.commonLevel, c.commonLevel);
        EXPECT_EQ(currentMatch().game.commonExp, c.commonExp);
    }
    EXPECT_TRUE(h.fake.boxes.empty());
}

TEST_F(MapReader, BossRuleOverridesTheTimeLine)
{
    // The word counts wherever it stands in the value, at the start, after other text or as part
    // of a longer word.
    for (const char *rate : {"boss", "the boss", "bossfight 2"}) {
        SCOPED_TRACE(rate);
        MapText m;
        // Time 0 alone would make this a survival map. The boss rule has to win over it, which the
        // checks of timeLeft and isSurvival show.
        m.time = "0";
        m.spawners.resize(2);
        // The boss is in the second block, long after the time line was read, so the rule must
        // reach back and replace a value already set.
        m.spawners[1].rate = rate;
        h.writeMap("Boss", m.str());
        ASSERT_TRUE(h.start("Boss"));
        EXPECT_TRUE(currentMatch().game.isBossMap);
        EXPECT_EQ(currentMatch().game.timeLeft, 1000000);
        EXPECT_FALSE(currentMatch().game.isSurvival);
        EXPECT_FLOAT_EQ(currentMatch().world.spawners[1].rate, 1000000.0f);
        // Only the block that names the boss gets the huge rate; its neighbour keeps its own.
        EXPECT_FLOAT_EQ(currentMatch().world.spawners[0].rate, 100.0f);
        EXPECT_STREQ(currentMatch().game.openingMessage, "boss");
    }
    // Upper case is not the word.
    MapText m;
    // Without the word the value is read as a number, and text that is no number is refused like
    // any other bad rate.
    m.spawners[0].rate = "BOSS";
    h.writeMap("NotBoss", m.str());
    EXPECT_FALSE(h.start("NotBoss"));
    EXPECT_EQ(h.fake.boxes.back().text,
              E + "At spawner 1: value for 'rate' must be a float larger than 0.\nmaps/NotBoss.txt:12");
}

TEST_F(MapReader, LineEndsAndSeparators)
{
    Match &m = currentMatch();
    // Carriage returns: numbers ignore them, names keep them.
    std::string crlf;
    // Rewrites the canonical map with a carriage return before every newline, as an editor on
    // Windows would save it.
    for (char c : MapText().str()) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    h.writeMap("Crlf", crlf);
    ASSERT_TRUE(h.start("Crlf"));
    EXPECT_STREQ(m.world.spawners[0].name, "Basic enemies\r\n");
    EXPECT_FLOAT_EQ(m.world.spawners[0].rate, 100.0f);
    EXPECT_EQ(m.world.spawners[0].health, 2);

    // A separator with text gives its characters after the third as the next name.
    MapText dashes;
    dashes.spawners.resize(2);
    dashes.separator = "---Word\n";
    h.writeMap("Dashes", replaced(dashes.str(), "---Word\nBasic enemies\n", "---Word\n"));
    ASSERT_TRUE(h.start("Dashes"));
    EXPECT_STREQ(m.world.spawners[1].name, "Word\n");

    // Only three characters of the end line are compared.
    MapText endless;
    // The line begins with the three letters of the end line, so reading stops there and the text
    // below it is never taken for another block.
    endless.ending = "endless fun after this\nrubbish";
    h.writeMap("Endless", endless.str());
    ASSERT_TRUE(h.start("Endless"));
    EXPECT_EQ(m.world.spawners[1].state, SlotState::Unused);

    // A long name is cut to 19 characters.
    MapText longName;
    // The remaining 71 characters must be skipped as part of the same line. If they were read as
    // the next one, the start declaration would be missing and the map refused.
    longName.spawners[0].name = std::string(90, 'x');
    h.writeMap("LongName", longName.str());
    ASSERT_TRUE(h.start("LongName"));
    // The cut also drops the line end, which shorter names keep.
    EXPECT_EQ(std::string(m.world.spawners[0].name), std::string(19, 'x'));
    EXPECT_TRUE(h.fake.boxes.empty());
}

TEST_F(MapReader, LogsTheMapAndItsSpawnerCount)
{
    h.writeMap("Three", threeBlocks().str());
    testing::internal::CaptureStdout();
    bool ok = h.start("Three");
    // Fetched before the first assertion, because a failing ASSERT returns at once and would leave
    // stdout captured for the tests that follow.
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, "Loading map\nThree loaded; 3 different spawners\n");
}

// Tries the limit from both sides: exactly maxSpawners blocks load, one more is refused, and two
// files that break off after a full table get the message for what is missing instead of the one
// for too many.
TEST_F(MapReader, TooManyBlocksAreRefusedWithoutWritingPastTheTable)
{
    Match &m = currentMatch();
    MapText full;
    full.spawners.resize(maxSpawners);
    h.writeMap("Full", full.str());
    ASSERT_TRUE(h.start("Full"));
    EXPECT_EQ(m.world.spawners[maxSpawners - 1].state, SlotState::Live);

    MapText over;
    over.spawners.resize(maxSpawners + 1);
    h.writeMap("Over", over.str());
    EXPECT_FALSE(h.start("Over"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    // The place is the name line of the block that does not fit.
    EXPECT_EQ(h.fake.boxes[0].text, E + "Too many spawners: at most 256 are allowed.\nmaps/Over.txt:3849");

    // A full table and then the end of the file: the end line is what is
    // missing, on the line after the last.
    MapText open;
    // The last line of the 256th block is 3847, so the end of the file is met on 3848. The reader
    // is then looking for block 257, which is why the message names that spawner.
    open.spawners.resize(maxSpawners);
    open.ending = "";
    h.writeMap("Open", open.str());
    h.fake.boxes.clear();
    EXPECT_FALSE(h.start("Open"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text,
              E + "At spawner 257: declaration for 'start' missing or invalid.\nmaps/Open.txt:3848");

    // A 257th block that breaks off early gets its own message too.
    std::string broken = full.str();
    // Cuts off the end line and adds a blank separator on 3848, a name on 3849 and three
    // declarations up to 3852, so the missing raterandom is noted on 3853.
    broken = broken.substr(0, broken.rfind("end\n")) + "\nExtra\nstart\t\t0\nend\t\t-1\nrate\t\t2\n";
    h.writeMap("Broken", broken);
    h.fake.boxes.clear();
    EXPECT_FALSE(h.start("Broken"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text,
              E + "At spawner 257: declaration for 'raterandom' missing or invalid.\nmaps/Broken.txt:3853");
}

TEST_F(MapReader, FilesThatAreNotMapsAreRefusedSafely)
{
    std::string binary;
    for (int i = 0; i < 5000; i++) {
        // 7919 is odd, so every run of 256 steps passes through each byte value once. The data
        // therefore holds NULs, newlines and high bytes, and is the same in every run.
        binary += (char)((i * 7919 + 13) % 256);
    }
    std::string nulls = MapText().str();
    // The string keeps its full length around the NUL, so the file is a good map except for that
    // one byte.
    nulls[2] = '\0';
    const std::pair<const char *, std::string> files[] = {
        {"binary", binary},
        {"one line of 10000 characters", std::string(10000, 'a')},
        {"10000 tabs after time", "time\t\t" + std::string(10000, '\t')},
        {"no line ends", "time\t\t120lives\t\t3damage\t\t0"},
        {"a NUL inside the keyword", nulls},
        {"only line ends", std::string(3000, '\n')},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.first);
        h.fake.boxes.clear();
        h.writeMap("Junk", f.second);
        EXPECT_FALSE(h.start("Junk"));
        EXPECT_EQ(h.fake.boxes.size(), 1u);
    }
    // A good header followed by a block of junk.
    h.fake.boxes.clear();
    std::string half = MapText().str();
    half = half.substr(0, half.find("Basic")) + std::string(20000, 'z');
    h.writeMap("Half", half);
    EXPECT_FALSE(h.start("Half"));
    ASSERT_EQ(h.fake.boxes.size(), 1u);
    EXPECT_EQ(h.fake.boxes[0].text, E + "At spawner 1: declaration for 'start' missing or invalid.\nmaps/Half.txt:9");
}

TEST_F(MapReader, NameIsCutTo19AndTheFoldersAreSearchedInOrder)
{
    Match &m = currentMatch();
    setCurrentMap("abcdefghijklmnopqrstuvwxyz");
    // Nineteen of the 26 letters are kept, a to s.
    EXPECT_STREQ(currentMap, "abcdefghijklmnopqrs");

    MapText stage, custom;
    stage.lives = "7";
    custom.lives = "2";
    // The same name is put into several folders, told apart only by the number of lives, so the
    // value loaded shows which file was taken. Tutorial comes before Stages, and Stages before the
    // plain maps folder.
    h.writeMap("Same", custom.str());
    h.writeMap("Same", stage.str(), "maps/Stages");
    ASSERT_TRUE(h.start("Same"));
    EXPECT_EQ(m.game.lives, 7); // the built-in map shadows the custom one

    MapText tutorial;
    tutorial.lives = "9";
    h.writeMap("Same", tutorial.str(), "maps/Tutorial");
    ASSERT_TRUE(h.start("Same"));
    EXPECT_EQ(m.game.lives, 9);
}

// Numbers too large for their fields must end at a limit and keep their sign instead of wrapping.
// Cut down to 16 bits, a value of 70000 would turn into 4464 and a health of 100000 into a
// negative number; both are held at 32767.
TEST_F(MapReader, HugeNumbersStayInRange)
{
    MapText m;
    m.time = "99999999999";
    m.spawners[0].start = "-99999999999";
    m.spawners[0].value = "70000";
    m.spawners[0].health = "100000";
    // Far beyond the largest float, about 3.4e38, so a plain conversion would give infinity.
    m.spawners[0].speed = "1e300";
    h.writeMap("Huge", m.str());
    ASSERT_TRUE(h.start("Huge"));
    EXPECT_GT(currentMatch().game.timeLeft, 0);
    EXPECT_LT(currentMatch().world.spawners[0].start, 0);
    EXPECT_EQ(currentMatch().world.spawners[0].value, 32767);
    EXPECT_EQ(currentMatch().world.spawners[0].health, 32767);
    EXPECT_TRUE(std::isfinite(currentMatch().world.spawners[0].speed));
}

TEST_F(MapReader, ClockFromAHugeTimeKeepsCountingWithoutWrapping)
{
    // At 40 frames a second even -99999999 seconds makes -3999999960 frames, below the smallest
    // 32-bit integer.
    for (const char *time : {"-99999999", "-2147483648", "99999999999"}) {
        SCOPED_TRACE(time);
        MapText m;
        m.time = time;
        // Keeps the spawner idle during the few frames played here.
        m.spawners[0].start = "100000";
        h.writeMap("Long", m.str());
        ASSERT_TRUE(h.start("Long"));
        const int first = currentMatch().game.timeLeft;
        EXPECT_EQ(currentMatch().game.isSurvival, time[0] == '-');
        ASSERT_EQ(h.frames(5), 5);
        // The clock loses one a frame, survival or not. The starting value therefore needs room
        // below it: at the smallest integer itself, the first step would overflow.
        EXPECT_EQ(currentMatch().game.timeLeft, first - 5);
        EXPECT_EQ(currentMatch().game.timeLeft < 0, time[0] == '-');
    }
}

TEST_F(MapReader, NamesThatLeadOutOfTheMapFoldersAreRefused)
{
    // A good map outside maps/ that such a name would reach.
    h.sandbox.writeFile("secret.txt", MapText().str());
    // mkdir makes one level at a time, so Stages has to exist before Deep.
    mkdir((h.sandbox.path() + "/maps/Stages").c_str(), 0755);
    mkdir((h.sandbox.path() + "/maps/Stages/Deep").c_str(), 0755);
    h.sandbox.writeFile("maps/Stages/Deep/Map.txt", MapText().str());
    const size_t descriptors = openDescriptors();
    // The first two names lead to good maps that exist, so a refusal can only come from the check
    // of the name and not from a file that was not found.
    for (const char *name : {"../secret", "Stages/Deep/Map", "..", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        h.fake.boxes.clear();
        EXPECT_FALSE(h.start(name));
        ASSERT_EQ(h.fake.boxes.size(), 1u);
        EXPECT_EQ(h.fake.boxes[0].text,
                  "Invalid map name '" + std::string(name) + "': a map name may not contain '/' or '..'");
        // Nothing may be left open after the refusal, whichever name was tried.
        EXPECT_EQ(openDescriptors(), descriptors);
    }
    // Dots alone are fine.
    h.writeMap("v1.2", MapText().str());
    h.fake.boxes.clear();
    EXPECT_TRUE(h.start("v1.2"));
    EXPECT_TRUE(h.fake.boxes.empty());
}

} // namespace
