// The progress file: reading rule, the two counts, creation, saving a won
// stage, and a save that fails or is killed half-way.
#include "mode_fixture.h"

#include "safe_file.h"

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

using Progress = ModeTest;

// Shows ten flags as a string of 1 and 0, so that a failed comparison prints all the stages at
// once. The array arrives as a pointer, so the caller must pass at least ten entries.
std::string flags(const bool stageCompleted[10])
{
    std::string s;
    for (int i = 0; i < 10; i++) {
        s += stageCompleted[i] ? '1' : '0';
    }
    return s;
}

// A marker recognised by its address, not its text: the cases compare pointers with ==, so they
// must use this very array.
const char kDirectory[] = "<directory>";

} // namespace

// Just the character 0 means not completed; other characters and missing ones count as completed.
// The stage count is the completed count plus one if stage 5 is done: "1111100000" gives 5
// completed and a count of 6, while "10" reads as nine completed and a count of 10.
TEST_F(Progress, ReadingRuleAndCountsOverFileContents)
{
    struct Case {
        const char *what;
        const char *content; // nullptr: no file; kDirectory: a folder in its place
        // The length is given apart from the text because the binary case is made of zero bytes,
        // where a search for the end of the string would find nothing.
        size_t length;
        const char *flags;
        short stageCount, completedCount;
        const char *fileAfter; // nullptr: as before
        bool createdLine;
    } cases[] = {
        {"no file", nullptr, 0, "0000000000", 0, 0, "0000000000", true},
        {"stages 1-4", "1111000000", 10, "1111000000", 4, 4, nullptr, false},
        {"stages 1-5 count one more", "1111100000", 10, "1111100000", 6, 5, nullptr, false},
        {"stage 5 alone still counts twice", "0000100000", 10, "0000100000", 2, 1, nullptr, false},
        {"all ten", "1111111111", 10, "1111111111", 11, 10, nullptr, false},
        {"reads past the end count as completed", "10", 2, "1011111111", 10, 9, nullptr, false},
        {"an empty file reads as all completed", "", 0, "1111111111", 11, 10, nullptr, false},
        {"other characters count as completed", "0x0 0\n0000", 10, "0101010000", 3, 3, nullptr, false},
        {"binary", "\0\0\0\0\0\0\0\0\0\0", 10, "1111111111", 11, 10, nullptr, false},
        {"only the first ten characters", "000000000011111", 15, "0000000000", 0, 0, nullptr, false},
        {"a folder in its place holds nothing", kDirectory, 0, "0000000000", 0, 0, nullptr, false},
    };
    for (const Case &c : cases) {
        resetMode();
        if (c.content == kDirectory) {
            setProgress(nullptr);
            ASSERT_EQ(mkdir((sandbox->path() + "/maps/Stages/progress.dat").c_str(), 0755), 0);
        } else {
            setProgress(c.content, c.length);
        }
        bool stageCompleted[10];
        // Starts with every flag set, so the cases that expect ten zeros prove that loadProgress
        // clears the flags itself when there is no file to read.
        std::fill(stageCompleted, stageCompleted + 10, true);
        startLog();
        loadProgress(stageCompleted);
        std::string log = stopLog();

        EXPECT_EQ(flags(stageCompleted), c.flags) << c.what;
        EXPECT_EQ(stageCount(stageCompleted), c.stageCount) << c.what;
        EXPECT_EQ(completedCount(stageCompleted), c.completedCount) << c.what;
        if (c.fileAfter) {
            // The case without a file must name its fileAfter: its content is nullptr, and the
            // branch below builds a string from the content.
            EXPECT_EQ(progress(), c.fileAfter) << c.what;
        } else if (c.content != kDirectory) {
            EXPECT_EQ(progress(), std::string(c.content, c.length)) << c.what;
        }
        EXPECT_EQ(countOf(log, "Created new 'progress.dat' file with 0 stages completed\n"), c.createdLine ? 1 : 0)
            << c.what;
        if (c.content == kDirectory) {
            // This relative path names the folder made above through the sandbox's full path, so
            // the test relies on the sandbox being the working directory.
            struct stat st;
            ASSERT_EQ(stat("maps/Stages/progress.dat", &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the folder is left alone";
            EXPECT_EQ(countOf(log, "Couldn't read 'progress.dat'"), 1) << log;
        }
    }
}

// What the locked tiles say: stage k opens once the stage count reaches
// k - 1, and stage 5 counts twice, so that stages 6 and 7 open together;
// the survival maps open at five and at ten completed stages.
TEST(LockHints, NameWhatOpensEachTile)
{
    // Stage 7 names stage 5 and not 6: it needs a count of 6, and finishing stages 1 to 5 gives 5
    // plus the extra one. Stage 1 is never locked, so its hint is empty.
    const char *stages[10] = {"",
                              "Finish Stage 1",
                              "Finish Stage 2",
                              "Finish Stage 3",
                              "Finish Stage 4",
                              "Finish Stage 5",
                              "Finish Stage 5",
                              "Finish Stage 6",
                              "Finish Stage 7",
                              "Finish Stage 8"};
    for (int k = 1; k <= 10; k++) {
        char hint[40];
        stageLockHint((short)k, hint, sizeof hint);
        EXPECT_STREQ(hint, stages[k - 1]) << "Stage" << k;
    }
    const char *maps[3] = {"", "Finish 5 stages", "Finish all stages"};
    for (int i = 1; i <= 3; i++) {
        char hint[40];
        survivalLockHint((short)i, hint, sizeof hint);
        EXPECT_STREQ(hint, maps[i - 1]) << "Survival" << i;
    }
    // Eight bytes hold seven characters and the terminator, so "Finish Stage 8" is cut right after
    // the space.
    char cut[8];
    stageLockHint(10, cut, sizeof cut); // a short buffer keeps its end
    EXPECT_STREQ(cut, "Finish ");
}

TEST_F(Progress, NewFileWithTheFirstStagesCompleted)
{
    const std::pair<short, const char *> cases[] = {
        {0, "0000000000"}, {1, "1000000000"}, {7, "1111111000"}, {10, "1111111111"}};
    for (const auto &c : cases) {
        // The file begins with all ten completed, so a 1 left over from the old content would show
        // in every case but the last.
        setProgress("1111111111");
        startLog();
        EXPECT_TRUE(writeProgressFile(c.first));
        std::string log = stopLog();
        EXPECT_EQ(progress(), c.second);
        char line[100];
        snprintf(line, sizeof line, "Created new 'progress.dat' file with %i stages completed\n", c.first);
        EXPECT_EQ(log, line);
    }
}

// A save reads the old flags by the same rule as loading, sets one and writes all ten back. So
// "0x0\n000000" with stage 1 becomes "1101000000", and "01" becomes ten ones because its missing
// characters count as completed. Without a file, one is created first with all stages up to the
// won one.
TEST_F(Progress, SavingAWonStage)
{
    struct Case {
        const char *what;
        const char *before; // nullptr: no file
        short stage;
        const char *after;
        const char *log;
    } cases[] = {
        {"third stage", "1100000000", 3, "1110000000", "Saved progress: stage 3 completed\n"},
        {"again", "1110000000", 3, "1110000000", "Saved progress: stage 3 completed\n"},
        {"out of order", "0000000000", 8, "0000000100", "Saved progress: stage 8 completed\n"},
        {"the last", "1111111110", 10, "1111111111", "Saved progress: stage 10 completed\n"},
        {"no file: the stages up to it count as completed", nullptr, 3, "1110000000",
         "Created new 'progress.dat' file with 3 stages completed\nSaved progress: stage 3 completed\n"},
        {"other characters are rewritten as 1", "0x0\n000000", 1, "1101000000", "Saved progress: stage 1 completed\n"},
        {"a short file is completed on rewrite", "01", 1, "1111111111", "Saved progress: stage 1 completed\n"},
    };
    for (const Case &c : cases) {
        setProgress(c.before);
        startLog();
        EXPECT_TRUE(saveStageCompleted(c.stage)) << c.what;
        EXPECT_EQ(stopLog(), c.log) << c.what;
        EXPECT_EQ(progress(), c.after) << c.what;
    }
}

TEST_F(Progress, FolderInPlaceOfTheFileSavesNothing)
{
    setProgress(nullptr);
    ASSERT_EQ(mkdir((sandbox->path() + "/maps/Stages/progress.dat").c_str(), 0755), 0);
    startLog();
    EXPECT_FALSE(saveStageCompleted(2));
    std::string log = stopLog();
    EXPECT_EQ(countOf(log, "Saved progress"), 0);
    EXPECT_EQ(countOf(log, "\n"), 1) << log; // one line says why
}

namespace
{

// Stands in for rename on a full disk. errno has to be set, because the logged reason is the
// system's text for it.
int failingRename(const char *, const char *)
{
    errno = ENOSPC;
    return -1;
}

} // namespace

TEST_F(Progress, FailedWriteKeepsTheOldFileAndSaysWhyOnce)
{
    struct Case {
        const char *before; // nullptr: no file
        short stage;
    } cases[] = {{"1100000000", 3}, {nullptr, 3}};
    for (const Case &c : cases) {
        setProgress(c.before);
        SafeFileOps ops = {};
        ops.renameFn = failingRename;
        setSafeFileOpsForTests(&ops);
        startLog();
        bool saved = saveStageCompleted(c.stage);
        std::string log = stopLog();
        // The test's operations are taken back within the loop body, because ops lives only for
        // this pass.
        setSafeFileOpsForTests(nullptr);

        EXPECT_FALSE(saved);
        if (c.before) {
            EXPECT_EQ(progress(), c.before);
        } else {
            // When there was no file before, the failed save must not leave one behind, nor log
            // that it created one.
            EXPECT_FALSE(hasProgress());
        }
        EXPECT_EQ(countOf(log, "Couldn't save 'progress.dat'"), 1) << log;
        EXPECT_EQ(countOf(log, "No space left on device"), 1) << log;
        EXPECT_EQ(countOf(log, "\n"), 1) << log;
        EXPECT_EQ(countOf(log, "Saved progress"), 0);
        EXPECT_EQ(countOf(log, "Created new"), 0);
    }
}

namespace
{

// The process dies at one step of the rewrite, as a kill -9 would end it.
ssize_t dieAfterHalfAWrite(int fd, const void *buf, size_t count)
{
    if (write(fd, buf, count / 2) < 0) {
        _exit(3);
    }
    raise(SIGKILL);
    return -1;
}
int dieAtSync(int)
{
    raise(SIGKILL);
    return -1;
}
int dieAtRename(const char *, const char *)
{
    raise(SIGKILL);
    return -1;
}

} // namespace

TEST_F(Progress, KilledDuringTheRewriteLeavesTheOldFile)
{
    for (int step = 0; step < 3; step++) {
        setProgress("1100000000");
        // Output still buffered at the fork would be copied into the child and could appear twice.
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            // The operations are replaced in the child only. The parent has its own memory after
            // the fork, so its later saves use the real ones.
            SafeFileOps ops = {};
            if (step == 0)
                ops.writeFn = dieAfterHalfAWrite;
            if (step == 1)
                ops.fsyncFn = dieAtSync;
            if (step == 2)
                ops.renameFn = dieAtRename;
            setSafeFileOpsForTests(&ops);
            saveStageCompleted(3);
            // Reached only if the chosen step was never called. The normal exit then fails the
            // check for a signal, and _exit keeps the child from running the rest of the tests.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << step;
        EXPECT_EQ(WTERMSIG(status), SIGKILL) << step;
        EXPECT_EQ(progress(), "1100000000") << step;
        // The next visit reads the old progress, and the next win saves.
        bool stageCompleted[10];
        // The array is left unset on purpose of brevity alone: loadProgress fills all ten entries.
        // What the killed rewrite left behind must not disturb this read or the save after it.
        loadProgress(stageCompleted);
        EXPECT_EQ(completedCount(stageCompleted), 2) << step;
        // Captures the save's log line to keep it out of the test output; the text is dropped.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(saveStageCompleted(3)) << step;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(progress(), "1110000000") << step;
    }
}
