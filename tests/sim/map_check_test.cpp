// orbitane-sim --check: the line and message of every kind of fault, the
// summary of a good map, warnings that agree with what the game does, and
// the exit statuses.
#include "game_harness.h"
#include "map_check.h"
#include "map_refusals.h"

#include "game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Each test gets a fresh harness, writes its maps into that harness's sandbox and looks at the
// checker's text and exit status. check() captures what the checker prints, while releasesInPlay()
// lets the game itself run the same map text, so that the two can be held to each other.
class MapCheck : public ::testing::Test
{
protected:
    GameHarness h;

    // Runs the check on the arguments; the status goes to *status.
    std::string check(const std::vector<std::string> &args, int *status, std::string *errors = nullptr)
    {
        FILE *out = tmpfile();
        FILE *err = tmpfile();
        *status = checkMaps(args, out, err, nullptr);
        std::string text = readBack(out), errorText = readBack(err);
        if (errors) {
            *errors = errorText;
        }
        return text;
    }

    // The enemies the game releases when the map is played out with nobody
    // at the mouse.
    int releasesInPlay(const std::string &text)
    {
        h.writeMap("Played", text);
        // A map the game refuses gives -1, which fits neither an expected count of 0 or 1 nor the
        // demand for two or more, so it cannot pass for a map that releases nothing.
        if (!h.start("Played")) {
            return -1;
        }
        // Holds each slot's state at the previous frame: an enemy is counted in the frame its slot
        // turns live and not again while it stays live.
        bool live[maxEnemies] = {};
        int released = 0;
        // At 40 frames a second 20000 frames are 500 s, well past the 120 s and 10 s maps played
        // here, so the limit matters only if a game does not end by itself.
        for (int frame = 0; frame < 20000 && !h.match().game.leaveGame; frame++) {
            h.frames(1);
            for (int i = 0; i < maxEnemies; i++) {
                bool now = h.match().world.enemies[i].state == SlotState::Live;
                released += now && !live[i];
                live[i] = now;
            }
        }
        return released;
    }
};

std::string lastLine(const std::string &text)
{
    // Without a newline rfind gives npos, and npos + 1 wraps to 0, so a message of a single line
    // comes back whole.
    return text.substr(text.rfind('\n') + 1);
}

TEST_F(MapCheck, AFolderOfBrokenMapsGivesTheLineAndTheMessageOfEach)
{
    const std::vector<MapRefusal> refusals = mapRefusals();
    mkdir((h.sandbox.path() + "/broken").c_str(), 0755);
    std::string expected;
    for (size_t i = 0; i < refusals.size(); i++) {
        // Files are numbered from 1 and expected grows in that order, so with ten or more of them
        // the checker has to list map2 before map10, which plain byte order would not do.
        std::string file = "broken/map" + std::to_string(i + 1) + ".txt";
        h.sandbox.writeFile(file, refusals[i].text);
        expected += file + ":" + std::to_string(refusals[i].line) + ": " + lastLine(refusals[i].message) +
                    (refusals[i].hint.empty() ? "" : " " + refusals[i].hint) + "\n";
    }
    int status = -1;
    std::string out = check({"broken"}, &status);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(h.fake.boxes.empty()) << "a box reached the screen";
}

TEST_F(MapCheck, NamesAreFoundAsTheGameFindsThem)
{
    h.writeMap("Mine", MapText().str());
    int status = -1;
    std::string errors;
    // One name for each outcome: a shipped stage, a map directly in maps/, a name without a file,
    // and one of 21 characters, over the limit of 19. The two faults do not keep the other maps
    // from being summed, but they make the status 1.
    std::string out = check({"Stage3", "Mine", "Nowhere", "AMapNameOfTwentyOneCh"}, &status, &errors);
    EXPECT_EQ(out, "maps/Stages/Stage3.txt: ok: 3 spawners, time 120 s, 4 lives\n"
                   "maps/Mine.txt: ok: 1 spawner, time 120 s, 3 lives\n"
                   "Nowhere: Couldn't find map file 'Nowhere.txt'\n"
                   "AMapNameOfTwentyOneCh: a map's name has at most 19 characters\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "");
}

TEST_F(MapCheck, AGoodMapIsSummed)
{
    struct Case {
        const char *what;
        void (*change)(MapText &);
        const char *summary;
    } cases[] = {
        {"the canonical map", [](MapText &) {}, "1 spawner, time 120 s, 3 lives"},
        {"survival without lives",
         [](MapText &m) {
             m.time = "0";
             m.lives = "0";
             m.spawners.resize(3);
         },
         "3 spawners, survival, no lives"},
        {"a boss map with one life",
         [](MapText &m) {
             m.lives = "1";
             m.spawners.resize(2);
             // A rate of "boss" puts the word boss where the time would stand. The second spawner
             // starts later, at 5 s, because one that came before the boss would add a warning to
             // the single line expected.
             m.spawners[0].rate = "boss";
             m.spawners[1].start = "5";
         },
         "2 spawners, boss, 1 life"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapText m;
        c.change(m);
        h.writeMap("Good", m.str());
        int status = -1;
        EXPECT_EQ(check({"Good"}, &status), std::string("maps/Good.txt: ok: ") + c.summary + "\n");
        EXPECT_EQ(status, 0);
    }
}

// Each warning that a spawner releases nothing, or only one enemy, holds
// exactly when the game plays it so; its neighbour across the boundary
// gives no warning.
TEST_F(MapCheck, SpawnerWarningsAgreeWithTheGame)
{
    // At 40 frames a second a spawner that starts at 119 s of 120 has 40 frames left; less 2 that
    // is 38, the 0.95 s of the first message, and its rate of 2.5 s is 100 frames, so no second
    // release fits. The number that opens each warning is a line of the map: 10 is start, 11 end,
    // 12 rate.
    struct Case {
        const char *what;
        void (*change)(MapText &);
        const char *warning; // "" for none
        int released;        // in play; -1: two or more
    } cases[] = {
        {"starts a second before the time is up", [](MapText &m) { m.spawners[0].start = "119"; },
         "12: warning: spawner 1 (Basic enemies) releases only one enemy: its rate (2.5 s) is longer than the 0.95 s "
         "it is active",
         1},
        {"starts when the time is up", [](MapText &m) { m.spawners[0].start = "120"; },
         "10: warning: spawner 1 (Basic enemies) starts at 120 s, when the map's time (120 s) is over: it "
         "releases nothing",
         0},
        {"ends before it starts",
         [](MapText &m) {
             m.spawners[0].start = "50";
             m.spawners[0].end = "20";
         },
         "11: warning: spawner 1 (Basic enemies) ends at 20 s, before it has released anything (it starts at 50 s)", 0},
        {"ends as it starts",
         [](MapText &m) {
             // An end equal to the start already counts as too early: the boundary itself gives
             // the warning and releases nothing.
             m.spawners[0].start = "30";
             m.spawners[0].end = "30";
         },
         "11: warning: spawner 1 (Basic enemies) ends at 30 s, before it has released anything (it starts at 30 s)", 0},
        // A 10 s map stops releasing in frame 399: the first release comes
        // in frame 2, the second 396 or 397 frames later.
        {"a second release just in time",
         [](MapText &m) {
             m.time = "10";
             // With no randomness and no progress the interval is the rate itself: 9.9 s is 396
             // frames, so the second release comes in frame 398, one before the stop.
             m.spawners[0].rate = "9.9";
             m.spawners[0].rateRandom = "0";
             m.spawners[0].progress = "0";
         },
         "", -1},
        {"a second release a frame too late",
         [](MapText &m) {
             m.time = "10";
             // 9.925 s is 397 frames, one more than in the case above, so the second release would
             // fall in frame 399, when releasing has stopped.
             m.spawners[0].rate = "9.925";
             m.spawners[0].rateRandom = "0";
             m.spawners[0].progress = "0";
         },
         "12: warning: spawner 1 (Basic enemies) releases only one enemy: its rate (9.925 s) is longer than the "
         "9.95 s it is active",
         1},
        {"a rate that shrinks in time for a second release",
         [](MapText &m) {
             m.time = "10";
             m.spawners[0].rate = "9.925";
             m.spawners[0].rateRandom = "0";
             // The rate is that of the case before, but progress shortens the interval in time, so
             // the checker must not judge by the starting rate alone.
             m.spawners[0].progress = "0.5";
         },
         "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapText m;
        m.lives = "30000"; // nothing is lost while the clock runs
        c.change(m);
        h.writeMap("Timing", m.str());
        int status = -1;
        std::string expected = "maps/Timing.txt: ok: 1 spawner, time " + m.time + " s, 30000 lives\n";
        if (c.warning[0]) {
            expected += std::string("maps/Timing.txt:") + c.warning + "\n";
        }
        EXPECT_EQ(check({"Timing"}, &status), expected);
        EXPECT_EQ(status, 0);
        int released = releasesInPlay(m.str());
        if (c.released >= 0) {
            EXPECT_EQ(released, c.released);
        } else {
            EXPECT_GE(released, 2);
        }
    }
}

TEST_F(MapCheck, MapWideWarnings)
{
    struct Case {
        const char *what;
        void (*change)(MapText &);
        const char *warning;
    } cases[] = {
        {"minrate above rate",
         [](MapText &m) {
             m.spawners[0].rate = "1";
             m.spawners[0].minRate = "3";
         },
         "maps/Map.txt:14: warning: spawner 1 (Basic enemies): its minrate (3 s) is above its rate (1 s), so the "
         "interval is the minrate from the start\n"},
        {"the boss is not the first spawner",
         [](MapText &m) {
             m.spawners.resize(2);
             m.spawners[0].name = "Escort";
             m.spawners[1].rate = "boss";
             m.spawners[1].start = "5";
         },
         "maps/Map.txt:10: warning: spawner 1 (Escort) releases the first enemy, before the boss: the map is over "
         "once that enemy is gone\n"},
        {"another spawner starts before the boss",
         [](MapText &m) {
             m.spawners.resize(2);
             m.spawners[0].rate = "boss";
             m.spawners[0].start = "10";
             m.spawners[1].name = "Early";
             m.spawners[1].start = "9";
         },
         "maps/Map.txt:25: warning: spawner 2 (Early) releases the first enemy, before the boss: the map is over "
         "once that enemy is gone\n"},
        {"the boss first and the others with it",
         [](MapText &m) {
             m.spawners.resize(2);
             m.spawners[0].rate = "boss";
             // An equal start is allowed as long as the boss is the first block, so this boundary
             // gives no warning.
             m.spawners[1].start = "0";
         },
         ""},
        {"no empty line between two blocks",
         [](MapText &m) {
             m.spawners.resize(2);
             m.spawners[1].name = "Drones";
             m.separator = "";
         },
         "maps/Map.txt:23: warning: spawner 2 (nes) has no empty line before it: the game took the first three "
         "characters of that line as the line between the blocks\n"},
        {"a survival map whose spawners all stop",
         [](MapText &m) {
             m.time = "0";
             m.spawners.resize(2);
             // The warning gives the latest end, 90 s and not 60 s, and points to the end line of
             // the spawner that has it.
             m.spawners[0].end = "90";
             m.spawners[1].end = "60";
         },
         "maps/Map.txt:11: warning: every spawner has stopped by 90 s: after that nothing comes, and a map without "
         "a time limit never ends\n"},
        {"a survival map with one spawner to the end",
         [](MapText &m) {
             m.time = "0";
             m.spawners.resize(2);
             // The second spawner keeps its default end, and one spawner that goes on is enough to
             // keep the warning away.
             m.spawners[0].end = "90";
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapText m;
        c.change(m);
        h.writeMap("Map", m.str());
        int status = -1;
        std::string out = check({"maps/Map.txt"}, &status);
        // Cuts off the summary line. When no warning follows, its newline is the last character,
        // and substr from the end of the text gives an empty string.
        EXPECT_EQ(out.substr(out.find('\n') + 1), c.warning);
        EXPECT_EQ(status, 0);
        check({"--strict", "maps/Map.txt"}, &status);
        EXPECT_EQ(status, c.warning[0] ? 1 : 0);
    }
}

TEST_F(MapCheck, AFileTheGameWouldNotPlayIsNamed)
{
    mkdir((h.sandbox.path() + "/drafts").c_str(), 0755);
    h.writeMap("Stage1", MapText().str());                    // shadowed by the shipped stage
    h.sandbox.writeFile("drafts/Draft.txt", MapText().str()); // not in maps/
    h.sandbox.writeFile("maps/Draft.map", MapText().str());
    h.writeMap("ANameOfTwentyCharacters", MapText().str());
    h.writeMap("Fine", MapText().str());
    int status = -1;
    // Given as paths, all five files are read and get their ok line, even those the game would not
    // play. The warnings carry no line number, as they concern the file's name or place and not
    // its text.
    std::string out = check(
        {"maps/Stage1.txt", "drafts/Draft.txt", "maps/Draft.map", "maps/ANameOfTwentyCharacters.txt", "maps/Fine.txt"},
        &status);
    const std::string ok = ": ok: 1 spawner, time 120 s, 3 lives\n";
    EXPECT_EQ(out, "maps/Stage1.txt" + ok +
                       "maps/Stage1.txt: warning: the game plays maps/Stages/Stage1.txt for the name 'Stage1', "
                       "never this file\n"
                       "drafts/Draft.txt" +
                       ok +
                       "drafts/Draft.txt: warning: the game does not find it by its name 'Draft': put it in the "
                       "game's maps/\n"
                       "maps/Draft.map" +
                       ok + "maps/Draft.map: warning: the game reads only maps named NAME.txt\n" +
                       "maps/ANameOfTwentyCharacters.txt" + ok +
                       "maps/ANameOfTwentyCharacters.txt: warning: its name 'ANameOfTwentyCharacters' is longer "
                       "than 19 characters: the game does not list it\n"
                       "maps/Fine.txt" +
                       ok);
    EXPECT_EQ(status, 0);
    check({"--strict", "maps/Fine.txt"}, &status);
    EXPECT_EQ(status, 0);
    check({"--strict", "maps/Stage1.txt"}, &status);
    EXPECT_EQ(status, 1);
}

TEST_F(MapCheck, WithoutNamesEveryMapOfTheMapsFolderIsChecked)
{
    h.writeMap("Mine", MapText().str());
    h.writeMap("Old", [] {
        MapText m;
        m.spawners[0].health = "0";
        return m.str();
    }());
    int status = -1;
    std::string out = check({}, &status);
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    // The two maps written here and the 14 shipped ones make 16. The test stops on any other
    // number, because the lines below index into the list.
    ASSERT_EQ(lines.size(), 16u) << out;
    EXPECT_EQ(lines[0], "maps/Mine.txt: ok: 1 spawner, time 120 s, 3 lives");
    EXPECT_EQ(lines[1], "maps/Old.txt:22: At enemy 1: value for 'health' must be an integer larger than 0.");
    EXPECT_EQ(lines[2].substr(0, 24), "maps/Stages/Stage1.txt: ");
    EXPECT_EQ(lines[3].substr(0, 24), "maps/Stages/Stage2.txt: ");
    // Stage10 stands nine lines after Stage1, so the order goes by the number; byte order would
    // put it directly behind Stage1.
    EXPECT_EQ(lines[11].substr(0, 25), "maps/Stages/Stage10.txt: ");
    EXPECT_EQ(lines[15].substr(0, 27), "maps/Tutorial/Tutorial.txt:");
    EXPECT_EQ(status, 1);
}

TEST_F(MapCheck, ExitStatuses)
{
    int status = -1;
    std::string errors;
    std::string out = check({"--strict"}, &status);
    EXPECT_EQ(status, 0) << "a shipped map has a warning:\n" << out;
    // An unknown option stops the run before any map is checked: Stage1 prints nothing, and the
    // status is 2, for the command line, instead of 1, for a map.
    EXPECT_EQ(check({"--fast", "Stage1"}, &status, &errors), "");
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("unknown option '--fast'"), std::string::npos) << errors;
    check({""}, &status);
    EXPECT_EQ(status, 2);
    mkdir((h.sandbox.path() + "/empty").c_str(), 0755);
    h.sandbox.writeFile("empty/readme", "no maps here");
    // A folder named on the command line but without .txt files is reported in the normal output
    // with status 1; below, the missing default folder goes to the error stream with status 2.
    EXPECT_EQ(check({"empty"}, &status), "empty: no maps (.txt files) in this folder\n");
    EXPECT_EQ(status, 1);
    // Has to come last, since the checks above need the shipped maps.
    ASSERT_EQ(std::system(("rm -rf '" + h.sandbox.path() + "/maps'").c_str()), 0);
    EXPECT_EQ(check({}, &status, &errors), "");
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("no maps in maps"), std::string::npos) << errors;
}

} // namespace
