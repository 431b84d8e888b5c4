// The player's runs: listed newest first, kept out of the rotation, deleted,
// and each row's reason when a run cannot play here.
#include "harness.h"

#include "game.h"
#include "game_files.h"
#include "records.h"
#include "replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <string>
#include <vector>

namespace
{

// Holds just the two declarations the row test needs. Its replays carry no map text, so the map is
// found by name and only the file's checksum and size are compared.
const char mineMap[] = "time\t\t30\nlives\t\t3\n";

// Builds a run without packed frames or checkpoints. The list and its summaries use only the
// header and the result.
Replay runOf(const char *map, int score, int64_t date = 1765900000)
{
    Replay r;
    // This game's own version, as a run it recorded carries.
    snprintf(r.header.gameVersion, sizeof r.header.gameVersion, "%s",
             replayHeaderBeforeGame(currentMatch()).gameVersion);
    snprintf(r.header.map, sizeof r.header.map, "%s", map);
    r.header.date = date;
    r.result.score = score;
    // The game runs 40 frames a second, so 3000 frames are the 75 seconds the row test expects.
    r.result.frames = 40 * 75;
    r.result.outcome = ReplayOutcome::Lost;
    return r;
}

class RunLibrary : public ::testing::Test
{
protected:
    GameSandbox sandbox{false};
    FakePlatformScope scope;

    void SetUp() override
    {
        // mkdir makes one level at a time, so each parent stands before its children. Failures are
        // ignored here and would show up when a file is written into the folder.
        for (const char *folder : {"replays", "replays/kept", "replays/hiscores", "replays/hiscores/Survival1"}) {
            mkdir((sandbox.path() + "/" + folder).c_str(), 0755);
        }
    }

    // A run written straight into the folder, dated by its file's time.
    std::string writeRun(const std::string &path, const Replay &r, long seconds)
    {
        // The file is written before its times are set, since writing would move the modification
        // time to now. Both entries get the same second: the first is the access time, the second
        // the modification time the list sorts by.
        sandbox.writeFile(path, encodeReplay(r));
        struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        utimes((sandbox.path() + "/" + path).c_str(), times);
        return path;
    }
    // Flattens the list to one string per run, with " kept" after the path where the flag is set,
    // so a single comparison checks order, paths and flags.
    std::vector<std::string> listed()
    {
        std::vector<std::string> paths;
        for (const RunFile &run : listRuns()) {
            paths.push_back(run.path + (run.kept ? " kept" : ""));
        }
        return paths;
    }
};

} // namespace

// The kept run is written second but carries the latest time, 3000, so neither the folder nor the
// order of writing can explain its first place. The text file and the hiscore copy must be absent
// from the list.
TEST_F(RunLibrary, NewestFirstByTheFilesTimeKeptOnesAmongThem)
{
    writeRun("replays/b.replay", runOf("Stage1", 1), 2000);
    writeRun("replays/kept/a.replay", runOf("Stage1", 2), 3000);
    writeRun("replays/c.replay", runOf("Stage1", 3), 1000);
    sandbox.writeFile("replays/notes.txt", "not a run");
    sandbox.writeFile("replays/hiscores/Survival1/5_A.replay", encodeReplay(runOf("Survival1", 5)));
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"replays/kept/a.replay kept", "replays/b.replay", "replays/c.replay"}));
}

// Fills the folder with exactly keptReplays runs, dated 100 upwards, and keeps the oldest, which
// the rotation would otherwise take first. After a hundred saves, keptReplays unkept runs and the
// one kept remain.
TEST_F(RunLibrary, AKeptRunNeverRotatesOut)
{
    std::string oldest = writeRun("replays/0000_Stage1.replay", runOf("Stage1", 7), 100);
    for (int i = 1; i < keptReplays; i++) {
        char name[64];
        snprintf(name, sizeof name, "replays/%04d_Stage1.replay", i);
        writeRun(name, runOf("Stage1", i), 100 + i);
    }
    std::string to, reason;
    ASSERT_TRUE(keepRun(oldest, &to, &reason)) << reason;
    EXPECT_EQ(to, "replays/kept/0000_Stage1.replay");
    EXPECT_FALSE(sandbox.exists(oldest));
    // A hundred more games: the rotation takes the unkept ones only.
    for (int i = 0; i < 100; i++) {
        saveReplay(runOf("Stage2", i, 1765900000 + i));
    }
    EXPECT_TRUE(sandbox.exists(to));
    // The move must leave the bytes alone, so the file is compared with a fresh encoding of the
    // run it was written from.
    EXPECT_EQ(sandbox.readFile(to), encodeReplay(runOf("Stage1", 7)));
    // Dated 101, this is the oldest run left unkept, so its absence proves that the rotation did
    // run.
    EXPECT_FALSE(sandbox.exists("replays/0001_Stage1.replay"));
    EXPECT_EQ(listRuns().size(), (size_t)keptReplays + 1);
}

// A taken name gets "-2" before the extension, so both runs survive under the kept folder. Each
// file is read back to show which run it holds. A source that does not exist gives false and a
// reason.
TEST_F(RunLibrary, KeepingNeverReplacesAKeptRunOfTheSameName)
{
    writeRun("replays/kept/x.replay", runOf("Stage1", 1), 100);
    writeRun("replays/x.replay", runOf("Stage1", 2), 200);
    std::string to, reason;
    ASSERT_TRUE(keepRun("replays/x.replay", &to, &reason)) << reason;
    EXPECT_EQ(to, "replays/kept/x-2.replay");
    EXPECT_EQ(sandbox.readFile("replays/kept/x.replay"), encodeReplay(runOf("Stage1", 1)));
    EXPECT_EQ(sandbox.readFile(to), encodeReplay(runOf("Stage1", 2)));
    EXPECT_FALSE(keepRun("replays/gone.replay", &to, &reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(RunLibrary, DeletedRunsLeaveTheList)
{
    writeRun("replays/a.replay", runOf("Stage1", 1), 100);
    writeRun("replays/kept/b.replay", runOf("Stage1", 2), 200);
    std::string reason;
    // The second call on the same path below must fail, because the file is gone by then.
    ASSERT_TRUE(deleteRun("replays/kept/b.replay", &reason)) << reason;
    EXPECT_EQ(listed(), (std::vector<std::string>{"replays/a.replay"}));
    EXPECT_FALSE(deleteRun("replays/kept/b.replay", &reason));
}

// The last game's run, kept on a screen after it, is still the one a new
// hiscore row copies.
TEST_F(RunLibrary, TheLastRunIsFollowedIntoTheKeptFolder)
{
    setCurrentMap("Survival1");
    sandbox.writeFile("maps/Survival/Survival1_hiscores.dat", "Top\n900\n");
    std::string saved = saveReplay(runOf("Survival1", 650));
    std::string to, reason;
    ASSERT_TRUE(keepRun(saved, &to, &reason)) << reason;
    EXPECT_EQ(lastRunPath(), to);
    ASSERT_TRUE(saveHiscore("Ace", 650));
    EXPECT_EQ(sandbox.readFile("replays/hiscores/Survival1/650_Ace.replay"), sandbox.readFile(to));
    std::vector<RunFile> runs = listRuns();
    // The copy under the hiscores folder is not listed, so just the kept run is there, and it is
    // marked as a hiscore's.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(summarizeRun(runs[0]).hiscore);
    ASSERT_TRUE(deleteRun(to, &reason));
    EXPECT_EQ(lastRunPath(), "");
    // The current map is global state, so it is emptied again for the tests that follow.
    setCurrentMap("");
}

TEST_F(RunLibrary, ARowSaysWhyItsRunCannotPlay)
{
    sandbox.writeFile("maps/Mine.txt", mineMap);
    Replay good = runOf("Mine", 1234);
    ASSERT_TRUE(fileCrc((sandbox.path() + "/maps/Mine.txt").c_str(), &good.header.mapCrc, &good.header.mapSize));
    Replay changed = good, missing = good, otherVersion = good;
    // Flipping one bit of the recorded checksum stands in for an edited map, so the map file
    // itself can stay the same for all the cases.
    changed.header.mapCrc ^= 1;
    snprintf(missing.header.map, sizeof missing.header.map, "Gone");
    snprintf(otherVersion.header.gameVersion, sizeof otherVersion.header.gameVersion, "0.1");
    struct Case {
        const char *what;
        std::string bytes;
        std::string problem;
        bool readable;
    } cases[] = {
        {"playable", encodeReplay(good), "", true},
        {"its map changed", encodeReplay(changed), "map changed", true},
        {"its map missing", encodeReplay(missing), "map missing", true},
        {"another version", encodeReplay(otherVersion), "recorded with version 0.1", true},
        {"damaged", encodeReplay(good).substr(0, 30), "truncated", false},
        {"no replay", "hello", "not a replay", false},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same file, which keeps the list at one run.
        sandbox.writeFile("replays/r.replay", c.bytes);
        std::vector<RunFile> runs = listRuns();
        ASSERT_EQ(runs.size(), 1u);
        RunSummary s = summarizeRun(runs[0]);
        EXPECT_EQ(s.problem, c.problem) << c.what;
        EXPECT_EQ(s.readable, c.readable) << c.what;
        if (c.problem.empty()) {
            EXPECT_EQ(s.map, "Mine");
            EXPECT_EQ(s.score, 1234);
            EXPECT_EQ(s.seconds, 75);
            EXPECT_STREQ(s.outcome, "lost");
            EXPECT_FALSE(s.hiscore);
        }
    }
}
