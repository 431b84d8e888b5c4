// Hiscore tables on disk: where they are found and made, how every reader
// takes whatever is in them, the insertion of a new entry, and saves that
// fail or are killed halfway.
#include "harness.h"

#include "game.h"
#include "modes.h"
#include "safe_file.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Relative to the sandbox, and the table of the map that SetUp selects.
const char *const survivalTable = "maps/Survival/Survival1_hiscores.dat";

// Two lines a row, the name and then the score: {"Ann", 5} becomes "Ann\n5\n". Ten rows make the
// twenty lines of a full table.
std::string entries(const std::vector<std::pair<std::string, int>> &rows)
{
    std::string s;
    for (const auto &r : rows) {
        s += r.first + "\n" + std::to_string(r.second) + "\n";
    }
    return s;
}

// Scores from 100000 down to 10000, so 10001 is the lowest score that gets in.
std::string defaultTable()
{
    std::string s;
    for (int k = 10; k >= 1; k--) {
        s += "-\n" + std::to_string(k * 10000) + "\n";
    }
    return s;
}

class HiscoreFiles : public ::testing::Test
{
protected:
    GameSandbox sandbox;
    FakePlatformScope scope;
    // Refers into scope and so has to be declared after it: members are set up in the order they
    // are written.
    FakePlatform &fake = scope.fake;

    void SetUp() override
    {
        setCurrentMap("Survival1");
        // A global that would otherwise carry over what earlier tests left in it.
        recordNotices = RecordNotices{};
    }
    void TearDown() override
    {
        setSafeFileOpsForTests(nullptr);
        setCurrentMap("");
    }

    // Returns what f printed, which also keeps it out of the test's own output. Only one capture
    // can run at a time, so f must not start another.
    std::string captured(const std::function<void()> &f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> boxes() const { return fake.boxTexts(); }
};

TEST_F(HiscoreFiles, FirstVisitMakesTheDefaultTableBesideTheSurvivalMap)
{
    bool qualifies = true;
    // Asking about a score is what makes the table. The 10000 only equals the tenth score, and a
    // score has to be higher to get in.
    std::string log = captured([&] { qualifies = hiscoreQualifies(10000); });
    EXPECT_FALSE(qualifies);
    EXPECT_EQ(sandbox.readFile(survivalTable), defaultTable());
    EXPECT_EQ(log, "Created new 'hiscores.dat' file for Survival1\n");
    EXPECT_TRUE(boxes().empty());
    // The second look finds the table and makes nothing.
    log = captured([&] { qualifies = hiscoreQualifies(10001); });
    EXPECT_TRUE(qualifies);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(sandbox.exists("maps/Survival1_hiscores.dat"));
}

// The cases share one sandbox and their files pile up, so each uses a map of its own. Where no
// table can be found or made, no score qualifies.
TEST_F(HiscoreFiles, WhereTablesAreFoundAndMade)
{
    struct Case {
        const char *what;
        const char *map;
        std::vector<std::pair<std::string, std::string>> files; // before
        const char *madeAt;                                     // "" none
        bool qualifies;                                         // with 10001
        bool box;
    } cases[] = {
        {"a custom map gets its table in maps/",
         "Mine",
         {{"maps/Mine.txt", "x"}},
         "maps/Mine_hiscores.dat",
         true,
         false},
        {"the Survival folder comes first",
         "Both",
         {{"maps/Both.txt", "x"}, {"maps/Survival/Both.txt", "x"}},
         "maps/Survival/Both_hiscores.dat",
         true,
         false},
        {"a table in maps/ serves a survival map too",
         "Survival2",
         {{"maps/Survival2_hiscores.dat", entries(std::vector<std::pair<std::string, int>>(10, {"a", 20000}))}},
         "",
         false,
         false},
        {"no map file: the box, and nothing made", "Nowhere", {}, "", false, true},
        {"stages keep no table", "Stage1", {}, "", false, true},
    };
    // The third case tells a found table from a new one by the score: 10001 would beat the
    // default's tenth, but not a table with 20000 in every row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake.boxes.clear();
        for (const auto &f : c.files) {
            sandbox.writeFile(f.first, f.second);
        }
        setCurrentMap(c.map);
        bool qualifies = false;
        captured([&] { qualifies = hiscoreQualifies(10001); });
        EXPECT_EQ(qualifies, c.qualifies);
        // An empty madeAt means that there is no new table to compare.
        if (c.madeAt[0]) {
            EXPECT_EQ(sandbox.readFile(c.madeAt), defaultTable());
        }
        if (c.box) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0], std::string("Couldn't find ") + c.map + " map or create 'hiscores.dat' file for it");
        } else {
            EXPECT_TRUE(boxes().empty());
        }
    }
    // Stage1 is looked for in the stages' own folder, where a table beside its map would have been
    // made.
    EXPECT_FALSE(sandbox.exists("maps/Stages/Stage1_hiscores.dat"));
    EXPECT_FALSE(sandbox.exists("maps/Nowhere_hiscores.dat"));
}

TEST_F(HiscoreFiles, SomethingUnreadableInThePlaceOfATableIsNeverReplaced)
{
    // A folder at the table's path can be neither read as a table nor taken for a missing one. The
    // file inside it shows whether it was replaced.
    mkdir((sandbox.path() + "/" + survivalTable).c_str(), 0755);
    sandbox.writeFile(std::string(survivalTable) + "/keep", "mine");
    bool qualifies = true;
    // A million would beat every default score, so false means that no default table was used in
    // its place.
    captured([&] { qualifies = hiscoreQualifies(1000000); });
    EXPECT_FALSE(qualifies);
    EXPECT_EQ(sandbox.readFile(std::string(survivalTable) + "/keep"), "mine");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_FALSE(saveHiscore("Ann", 1000000));
}

// The rule in these cases: the last of at most twenty lines read is turned into a number, and the
// score has to be above it. Text counts 0, "100 points" counts 100, and a number too large for an
// int counts as the largest int, which no score exceeds. An empty file counts 0, so 1 gets in and
// 0 does not.
TEST_F(HiscoreFiles, QualificationReadsWhateverIsOnDisk)
{
    // Eighteen lines. A case adds a tenth row to them, or only part of one, to choose what the
    // last line read will be.
    std::string nineEntries = entries(
        {{"a", 900}, {"b", 800}, {"c", 700}, {"d", 600}, {"e", 500}, {"f", 400}, {"g", 300}, {"h", 200}, {"i", 150}});
    struct Case {
        const char *what;
        std::string table;
        int score;
        bool qualifies;
    } cases[] = {
        {"default, equal to the tenth", defaultTable(), 10000, false},
        {"default, one more", defaultTable(), 10001, true},
        {"tenth 100, equal", nineEntries + "j\n100\n", 100, false},
        {"tenth 100, above", nineEntries + "j\n100\n", 101, true},
        {"windows line ends", nineEntries + "j\r\n100\r\n", 100, false},
        {"a tenth score that is no number counts 0", nineEntries + "j\nlots\n", 1, true},
        {"digits first, then text", nineEntries + "j\n100 points\n", 100, false},
        {"nine entries: the last line read, the ninth score, decides", nineEntries, 150, false},
        {"nine entries, one above the ninth", nineEntries, 151, true},
        {"nineteen lines: the last is a name, worth 0", nineEntries + "j\n", 1, true},
        {"nineteen lines ending in a name of digits", nineEntries + "777\n", 777, false},
        {"one line", "a\n", 1, true},
        {"empty file", "", 1, true},
        {"empty file and a score of 0", "", 0, false},
        {"a score too large for an int", nineEntries + "j\n99999999999999999\n", 2147483647, false},
        {"stale text after line twenty is ignored", nineEntries + "j\n100\n5000000\nx\n", 101, true},
        {"a long name shifts the lines", entries({{std::string(30, 'n'), 900}}) + nineEntries.substr(6) + "j\n100\n",
         101, true},
    };
    // In the long-name case a read takes 19 characters at most, so the 30 fill two lines and push
    // the rest down by one. Line twenty is then "j", worth 0, and no longer "100".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.writeFile(survivalTable, c.table);
        EXPECT_EQ(hiscoreQualifies(c.score), c.qualifies);
    }
    // Odd content is still a table; the box is for one that could be neither found nor made.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(HiscoreFiles, BinaryAndHugeTablesReadWithinTheirBuffers)
{
    std::string binary;
    for (int i = 0; i < 4096; i++) {
        // 37 shares no factor with 256, so 256 steps go through each byte value once and 4096 do
        // so sixteen times, zero bytes and line ends included.
        binary += (char)(i * 37 % 256);
    }
    // Counted before and after all the loads and saves, so a file left open on any of their paths
    // shows as a difference.
    const size_t descriptors = openDescriptors();
    // A megabyte of one line; of digits it would be a table no score beats,
    // which takes no entry at all.
    for (const std::string &content : {binary, std::string(1 << 20, 'n'), std::string(100000, '\n')}) {
        sandbox.writeFile(survivalTable, content);
        HiscoreTable t;
        ASSERT_TRUE(loadHiscores(t));
        for (int i = 0; i < hiscoreRows; i++) {
            // A length below the buffer's size means that the text ends inside its own slot.
            EXPECT_LT(strlen(t.names[i]), (size_t)hiscoreLineSize);
            EXPECT_LT(strlen(t.scoreTexts[i]), (size_t)hiscoreLineSize);
        }
        // Still a table the game can rewrite into twenty good lines.
        std::string log = captured([] { EXPECT_TRUE(saveHiscore("Ann", 5)); });
        std::string after = sandbox.readFile(survivalTable);
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 20);
        EXPECT_NE(after.find("Ann\n5\n"), std::string::npos);
    }
    EXPECT_EQ(openDescriptors(), descriptors);
}

// The new row goes in front of the first row whose score is not higher. For 80000 the rows with
// 100000 and 90000 are higher and the third is not, so it becomes third, the old third moves to
// fourth and the row with 10000 falls off the end.
TEST_F(HiscoreFiles, NewEntryGoesAboveEqualScoresAndTheTenthDropsOut)
{
    struct Case {
        const char *what;
        std::string before;
        const char *name;
        int score;
        std::string after;
    } cases[] = {
        {"equal to the third", defaultTable(), "Ann", 80000,
         entries({{"-", 100000},
                  {"-", 90000},
                  {"Ann", 80000},
                  {"-", 80000},
                  {"-", 70000},
                  {"-", 60000},
                  {"-", 50000},
                  {"-", 40000},
                  {"-", 30000},
                  {"-", 20000}})},
        {"above the first", defaultTable(), "Top", 250000,
         entries({{"Top", 250000},
                  {"-", 100000},
                  {"-", 90000},
                  {"-", 80000},
                  {"-", 70000},
                  {"-", 60000},
                  {"-", 50000},
                  {"-", 40000},
                  {"-", 30000},
                  {"-", 20000}})},
        {"just above the tenth", defaultTable(), "Low", 10001,
         entries({{"-", 100000},
                  {"-", 90000},
                  {"-", 80000},
                  {"-", 70000},
                  {"-", 60000},
                  {"-", 50000},
                  {"-", 40000},
                  {"-", 30000},
                  {"-", 20000},
                  {"Low", 10001}})},
        {"the newest of three equal scores stands first",
         entries({{"a", 500},
                  {"b", 300},
                  {"c", 300},
                  {"d", 100},
                  {"e", 0},
                  {"f", 0},
                  {"g", 0},
                  {"h", 0},
                  {"i", 0},
                  {"j", 0}}),
         "New", 300,
         entries({{"a", 500},
                  {"New", 300},
                  {"b", 300},
                  {"c", 300},
                  {"d", 100},
                  {"e", 0},
                  {"f", 0},
                  {"g", 0},
                  {"h", 0},
                  {"i", 0}})},
        {"fifteen characters", defaultTable(), "Abcdefghij 1234", 95000,
         entries({{"-", 100000},
                  {"Abcdefghij 1234", 95000},
                  {"-", 90000},
                  {"-", 80000},
                  {"-", 70000},
                  {"-", 60000},
                  {"-", 50000},
                  {"-", 40000},
                  {"-", 30000},
                  {"-", 20000}})},
        {"a short table fills up with empty rows", entries({{"a", 500}, {"b", 300}}), "New", 400,
         entries(
             {{"a", 500}, {"New", 400}, {"b", 300}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}})},
        {"stale text after line twenty is cut", defaultTable() + "junk\n123\n", "Ann", 10001,
         entries({{"-", 100000},
                  {"-", 90000},
                  {"-", 80000},
                  {"-", 70000},
                  {"-", 60000},
                  {"-", 50000},
                  {"-", 40000},
                  {"-", 30000},
                  {"-", 20000},
                  {"Ann", 10001}})},
        {"windows line ends come back as plain ones", "x\r\n7\r\n", "Ann", 5,
         entries({{"x", 7}, {"Ann", 5}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}})},
        {"an unsorted table gets the entry once", entries({{"a", 5}, {"b", 900}, {"c", 5}, {"d", 900}}), "New", 50,
         entries(
             {{"New", 50}, {"a", 5}, {"b", 900}, {"c", 5}, {"d", 900}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}})},
    };
    // In the unsorted case 50 already beats the first row's 5, so the entry goes on top. The
    // search ends there, and the later 5 does not bring a second copy.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.writeFile(survivalTable, c.before);
        std::string log = captured([&] { EXPECT_TRUE(saveHiscore(c.name, c.score)); });
        // Compared as a whole: ten rows with plain line ends, missing rows as an empty name and 0,
        // and nothing after line twenty.
        EXPECT_EQ(sandbox.readFile(survivalTable), c.after);
        EXPECT_EQ(log,
                  "New hiscore for Survival1 saved: " + std::string(c.name) + " - " + std::to_string(c.score) + "\n");
    }
}

TEST_F(HiscoreFiles, ASavedTableReadsBackAsItWasWrittenWhateverTheOldLinesWere)
{
    // A name slot full to the buffer (19 characters, its line end left for
    // the next read) must not be written back as a line too long to read
    // whole, or every later row is read one line off.
    const std::vector<std::pair<std::string, int>> nine = {{"b", 800}, {"c", 700}, {"d", 600}, {"e", 500}, {"f", 400},
                                                           {"g", 300}, {"h", 200}, {"i", 150}, {"j", 100}};
    // For 19 characters the read fills the slot and leaves the line end, which then reads as that
    // row's score, 0. Written back with 18 characters, the name and its line end come to 19 and
    // fit in one read.
    struct Case {
        const char *what;
        std::string before;
        std::string longName; // as it is written back
    } cases[] = {
        {"a line of 19 characters", std::string(19, 'n') + "\n" + entries(nine), std::string(18, 'n')},
        {"a line of 40 characters", std::string(40, 'n') + "\n" + entries(nine), std::string(18, 'n')},
        {"a huge score where a name should be", "-99999999999999999999\n" + entries(nine), "-99999999999999999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.writeFile(survivalTable, c.before);
        // Loaded before the save as the measure for it: whatever the reader made of the old lines
        // has to come back unchanged, one row lower.
        HiscoreTable old;
        ASSERT_TRUE(loadHiscores(old));
        captured([] { EXPECT_TRUE(saveHiscore("Ann", 900)); });
        HiscoreTable back;
        ASSERT_TRUE(loadHiscores(back));
        // Ann goes first (the long line's row reads score 0 or less), then
        // the long row and the others, one line each.
        EXPECT_STREQ(back.names[0], "Ann\n");
        EXPECT_EQ(back.scores[0], 900);
        // Names are held with their line end, so it is part of what is compared.
        EXPECT_EQ(back.names[1], c.longName + "\n");
        EXPECT_EQ(back.scores[1], old.scores[0]);
        // Row i holds the former row i - 1, down to the last. The former tenth row is gone and is
        // not compared.
        for (int i = 2; i < hiscoreRows; i++) {
            EXPECT_STREQ(back.names[i], old.names[i - 1]);
            EXPECT_EQ(back.scores[i], old.scores[i - 1]);
        }
        std::string after = sandbox.readFile(survivalTable);
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 20);
    }
}

TEST_F(HiscoreFiles, AnEmptyNameSavesNothing)
{
    // The stray ending would be cut by any rewrite, so finding it afterwards shows that the file
    // was not written. 50000 is high enough for this table, which leaves the empty name as the
    // reason.
    sandbox.writeFile(survivalTable, defaultTable() + "stale");
    std::string log = captured([] { EXPECT_FALSE(saveHiscore("", 50000)); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(sandbox.readFile(survivalTable), defaultTable() + "stale");
}

TEST_F(HiscoreFiles, ASaveWithoutAMapSavesNothing)
{
    setCurrentMap("Gone");
    std::string log = captured([] { EXPECT_FALSE(saveHiscore("Ann", 50000)); });
    // Other output is allowed here, but no claim that the score was saved.
    EXPECT_EQ(log.find("saved"), std::string::npos);
    EXPECT_EQ(boxes().size(), 1u);
}

// Writes a few bytes, then the disk is full.
size_t writeBudget = 0;
ssize_t writeThenFail(int fd, const void *buf, size_t count)
{
    size_t &budget = writeBudget;
    if (budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    // Takes the smaller of the two. With a budget of 7 the first call writes 7 bytes and returns a
    // short count, and the call after it gets ENOSPC.
    ssize_t n = write(fd, buf, budget < count ? budget : count);
    if (n > 0) {
        budget -= (size_t)n;
    }
    return n;
}

// Fails at the step where the new table is already written in full beside the old one.
int refuseRename(const char *, const char *)
{
    errno = EACCES;
    return -1;
}

TEST_F(HiscoreFiles, AFailedSaveLeavesTheOldTableByteForByte)
{
    // The 60 characters end inside a score, after "-\n3", so the last line is "3tail" and has no
    // line end. A table written again by the game would not look like this, so equal bytes mean an
    // untouched file.
    const std::string old = entries({{"Keep", 90000}, {"Me", 80000}}) + defaultTable().substr(0, 60) + "tail";
    // The fields stand in the order write, fsync, close, rename; a null keeps the real call.
    SafeFileOps stopsAfterAFewBytes = {writeThenFail, nullptr, nullptr, nullptr};
    SafeFileOps renameRefused = {nullptr, nullptr, nullptr, refuseRename};
    for (const SafeFileOps *ops : {&stopsAfterAFewBytes, &renameRefused}) {
        sandbox.writeFile(survivalTable, old);
        // Filled anew for each round, as the failing save uses it up.
        writeBudget = 7;
        setSafeFileOpsForTests(ops);
        std::string log = captured([] { EXPECT_FALSE(saveHiscore("Ann", 95000)); });
        setSafeFileOpsForTests(nullptr);
        EXPECT_EQ(sandbox.readFile(survivalTable), old);
        // Reported once, and never as saved; one box for the run.
        EXPECT_EQ(log.rfind(" ERROR: New hiscore for Survival1 not saved: ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The boxes are not cleared between the rounds, so the second failure must add none.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].rfind("New hiscore for Survival1 not saved: ", 0), 0u) << boxes()[0];
        // No temporary file is left behind.
        std::string listing;
        // The temporary file is made in the table's own folder, so that is the folder to list.
        for (const std::string &n : realPlatform().listDirectory("maps/Survival")) {
            listing += n + " ";
        }
        EXPECT_EQ(listing.find(".tmp"), std::string::npos) << listing;
    }
}

// A default table that cannot be put in place is reported in the same words as a missing map, and
// the log must not say that one was made.
TEST_F(HiscoreFiles, AFailedFirstTableIsReportedAndNothingIsMade)
{
    SafeFileOps renameRefused = {nullptr, nullptr, nullptr, refuseRename};
    setSafeFileOpsForTests(&renameRefused);
    std::string log = captured([] { EXPECT_FALSE(hiscoreQualifies(1)); });
    setSafeFileOpsForTests(nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Couldn't find Survival1 map or create 'hiscores.dat' file for it");
    EXPECT_EQ(log.find("Created new"), std::string::npos);
    EXPECT_FALSE(sandbox.exists(survivalTable));
}

// The table after n saves of the killed writer below: entry k is "p<k>"
// with 1000 + k, newest first, over the default table.
std::string stateAfter(int n)
{
    // For n = 2 the rows are p2 with 100002, p1 with 100001, then the default rows from 100000
    // down to 30000. From n = 10 on no default row is left. Each p score is above 100000 and above
    // the one before it, so each save goes to the top.
    std::vector<std::pair<std::string, int>> rows;
    for (int k = n; k >= 1 && (int)rows.size() < 10; k--) {
        rows.push_back({"p" + std::to_string(k), 100000 + k});
    }
    for (int k = 10; (int)rows.size() < 10; k--) {
        rows.push_back({"-", k * 10000});
    }
    return entries(rows);
}

// Each round starts a child that saves without pause, kills it, and compares the table with
// stateAfter for the number of saves it shows. A table torn in the middle of a save would match
// none of them.
TEST_F(HiscoreFiles, KilledInTheMiddleOfSavesTheTableIsAlwaysWhole)
{
    sandbox.writeFile(survivalTable, defaultTable());
    int saves = 0; // completed saves so far, as read back from the table
    // A fixed seed gives the same series of delays in each run, though where a kill lands still
    // depends on the machine.
    srand(7);
    for (int round = 0; round < 60; round++) {
        // Through this pipe the child says that its first save is done.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int devNull = open("/dev/null", O_WRONLY);
            // The child prints a line for each save; this keeps them out of the test's output.
            dup2(devNull, 1);
            // Has no end of its own: the child leaves by the kill or by _exit, and so does not run
            // on into the rest of the test.
            for (int k = saves + 1;; k++) {
                saveHiscore(("p" + std::to_string(k)).c_str(), 100000 + k);
                // One byte, after the first save only. The parent waits for it, which is why the
                // table must show more saves than before.
                if (k == saves + 1 && write(ready[1], "x", 1) != 1) {
                    _exit(1);
                }
            }
        }
        // Killed at a random moment after its first save, however slow the build.
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        // Up to 4999 microseconds, so that the kill falls at different points of a save.
        usleep((useconds_t)(rand() % 5000));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up, and it runs
        // no destructor that could clear the sandbox both processes use.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that no late rename can change the table while
        // it is read.
        waitpid(pid, &status, 0);

        std::string now = sandbox.readFile(survivalTable);
        // Whole: the table of some number of completed saves, at least as many as before.
        int n = 0;
        if (now.compare(0, 1, "p") == 0) {
            // The newest entry stands first and its name holds the count: "p37" gives 37, as atoi
            // stops at the line end. A table that begins with "-" leaves 0.
            n = atoi(now.c_str() + 1);
        }
        ASSERT_GT(n, saves) << now;
        // Counting from the table and not from the child's reports allows for a save that was
        // renamed into place just before the kill.
        ASSERT_EQ(now, stateAfter(n)) << "round " << round;
        // The next child goes on from here with n + 1, so the numbers run through all the rounds
        // without a gap.
        saves = n;
    }
    // Sixty rounds with at least one new save each.
    EXPECT_GE(saves, 60);
}

} // namespace
