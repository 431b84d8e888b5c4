// The game's files as an installed copy sees them: shipped files from the
// data folder, the player's files from and to the player's folder.
#include "game_files.h"

#include "game.h"
#include "modes.h"
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"
#include "line_reader.h"
#include "safe_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string &path, const std::string &text)
{
    std::string folder = path.substr(0, path.rfind('/'));
    std::string cmd = "mkdir -p '" + folder + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Two fresh folders, installed as data and player folders for the test.
class InstalledFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/orbitane-installed-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        data = root + "/share/games/orbitane/";
        player = root + "/home/.local/share/orbitane/";
        put(data + "images/background.png", "shipped picture");
        put(data + "maps/Stages/Stage1.txt", "shipped stage");
        put(data + "maps/Tutorial/Tutorial.txt", "shipped tutorial");
        put(data + "maps/Shared.txt", "shipped custom");
        put(player + "maps/Mine.txt", "player's map");
        put(player + "maps/Shared.txt", "player's custom");
        put(player + "maps/Stage1.txt", "player's stage1 beside the slots");
        put(player + "maps/Stages/Stage1.txt", "player's stage1 in the slot");
        put(player + "images/background.png", "player's picture");
        put(player + "settings.dat", "player's settings");
        setGameFolders(data, player);
    }
    void TearDown() override
    {
        setGameFolders("", "");
        std::string cmd = "rm -rf '" + root + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    std::string root, data, player;
};

TEST(GameFiles, PlayerFilesAreTheDatFilesAndTheMapsDirectlyInMaps)
{
    struct Case {
        const char *path;
        bool player;
    } cases[] = {
        {"settings.dat", true},
        {"images/graphic_settings.dat", true},
        {"maps/Stages/progress.dat", true},
        {"maps/Survival/Survival1_hiscores.dat", true},
        {"maps/Mine_hiscores.dat", true},
        {"maps/Mine.txt", true},
        {"./maps/Mine.txt", true},
        {"maps/Stages/Stage1.txt", false},
        {"maps/Tutorial/Tutorial.txt", false},
        {"maps/Survival/Survival2.txt", false},
        {"images/background.png", false},
        {"images/icon.bmp", false},
        {"sounds/soundeffects/shot.wav", false},
        {"maps", false},
        {"maps/", false},
        {"replays/2026-12-15_18-32-05_Stage1.replay", true},
        {"replays/hiscores/Survival1/120000_Ace.replay", true},
        {"./replays/x.replay", true},
        {"replays", false},
        {"replaysx/y", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isPlayerFile(c.path), c.player) << c.path;
    }
}

TEST(GameFiles, PortablePathsStayAsTheyAre)
{
    setGameFolders("", "");
    EXPECT_FALSE(installedMode());
    for (const char *path : {"settings.dat", "./maps", "maps/Stages/progress.dat", "images/background.png"}) {
        EXPECT_EQ(readPath(path), path);
        EXPECT_EQ(writePath(path), path);
    }
}

TEST_F(InstalledFiles, ReadsPlayerFilesFirstAndShippedFilesOnlyFromTheData)
{
    struct Case {
        const char *path;
        std::string expected; // content read
    } cases[] = {
        {"maps/Mine.txt", "player's map"},
        {"./maps/Mine.txt", "player's map"},
        {"maps/Shared.txt", "player's custom"},
        {"settings.dat", "player's settings"},
        // a player's file in a shipped slot or over a shipped image is never used
        {"maps/Stages/Stage1.txt", "shipped stage"},
        {"images/background.png", "shipped picture"},
        {"maps/Tutorial/Tutorial.txt", "shipped tutorial"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(slurp(readPath(c.path)), c.expected) << c.path;
        FILE *f = openGameFile(c.path, "r");
        ASSERT_NE(f, nullptr) << c.path;
        char line[64] = "";
        EXPECT_NE(fgets(line, sizeof line, f), nullptr);
        fclose(f);
        EXPECT_EQ(line, c.expected) << c.path;
    }
    // Not the player's: falls back to the data folder, where it is missing too.
    EXPECT_EQ(openGameFile("maps/Stages/progress.dat", "r"), nullptr);
}

TEST_F(InstalledFiles, EveryWriteGoesToThePlayersFolderWithItsFoldersMade)
{
    std::string cmd = "rm -rf '" + player + "maps/Survival' '" + player + "maps/Stages'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    struct Case {
        const char *path, *mode;
    } cases[] = {
        {"maps/Survival/Survival1_hiscores.dat", "w"},
        {"maps/Stages/progress.dat", "w"},
        {"images/graphic_settings.dat", "a"},
        {"settings.dat", "w"},
    };
    for (const Case &c : cases) {
        FILE *f = openGameFile(c.path, c.mode);
        ASSERT_NE(f, nullptr) << c.path;
        fputs("written", f);
        fclose(f);
        EXPECT_EQ(slurp(player + c.path), "written") << c.path;
        EXPECT_FALSE(exists(data + c.path)) << c.path;
    }
    char error[200];
    ASSERT_TRUE(replaceGameFile("maps/Mine_hiscores.dat", "table", error, sizeof error)) << error;
    EXPECT_EQ(slurp(player + "maps/Mine_hiscores.dat"), "table");
    EXPECT_FALSE(exists(data + "maps/Mine_hiscores.dat"));
}

TEST_F(InstalledFiles, UpdateModeOpensOnlyThePlayersCopy)
{
    put(data + "maps/Survival/Survival1_hiscores.dat", "shipped table");
    EXPECT_EQ(openGameFile("maps/Survival/Survival1_hiscores.dat", "r+"), nullptr);
    put(player + "maps/Survival/Survival1_hiscores.dat", "own table");
    FILE *f = openGameFile("maps/Survival/Survival1_hiscores.dat", "r+");
    ASSERT_NE(f, nullptr);
    fputs("OWN", f);
    fclose(f);
    EXPECT_EQ(slurp(player + "maps/Survival/Survival1_hiscores.dat"), "OWN table");
    EXPECT_EQ(slurp(data + "maps/Survival/Survival1_hiscores.dat"), "shipped table");
}

TEST_F(InstalledFiles, ListingShowsThePlayersEntriesThenTheShippedOnesOnce)
{
    for (const char *folder : {"maps", "./maps", "maps/"}) {
        std::vector<std::string> names = listGameDirectory(folder);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"Mine.txt", "Shared.txt", "Stage1.txt", "Stages", "Tutorial"}))
            << folder;
        // the player's own come first, so a full table keeps them
        auto shippedOnly = std::find(names.begin(), names.end(), "Tutorial");
        for (const char *own : {"Mine.txt", "Shared.txt", "Stage1.txt", "Stages"}) {
            EXPECT_LT(std::find(names.begin(), names.end(), own), shippedOnly) << own;
        }
    }
    std::string cmd = "rm -rf '" + player + "maps'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    bool opened = false;
    std::vector<std::string> shipped = listGameDirectory("maps", &opened);
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(shipped, (std::vector<std::string>{"Shared.txt", "Stages", "Tutorial"}));
    EXPECT_TRUE(opened);
    cmd = "rm -rf '" + data + "maps'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    EXPECT_TRUE(listGameDirectory("maps", &opened).empty());
    EXPECT_FALSE(opened);
}

// The custom map browser lists and checks the player's maps and the ones
// shipped directly in maps/, each once.
TEST_F(InstalledFiles, CustomBrowserListsThePlayersMaps)
{
    put(player + "maps/Mine.txt", "time\t\t0\n");
    put(player + "maps/Shared.txt", "time\t\t60\n");
    put(player + "maps/Stage1.txt", "time\t\t30\n");
    put(data + "maps/Shared.txt", "not even a map");
    put(data + "maps/Extra.txt", "time\t\t45\n");
    FakePlatformScope scope;
    CustomMapList list;
    ASSERT_TRUE(listCustomMaps(list));
    std::vector<std::string> names;
    for (int i = 0; i < list.count; i++) {
        names.push_back(std::string(list.names[i]) + (list.timed[i] ? " timed" : " survival"));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Extra timed", "Mine survival", "Shared timed", "Stage1 timed"}));
    EXPECT_TRUE(scope.fake.boxes.empty()) << scope.fake.boxes.front().text;
}

// Progress lives with the player: read from and replaced in the player's
// folder, whatever the data folder holds.
TEST_F(InstalledFiles, StageProgressIsThePlayers)
{
    put(data + "maps/Stages/progress.dat", "1111111111");
    FakePlatformScope scope;
    ASSERT_TRUE(writeProgressFile(3));
    EXPECT_EQ(slurp(player + "maps/Stages/progress.dat"), "1110000000");
    EXPECT_EQ(slurp(data + "maps/Stages/progress.dat"), "1111111111");
    put(player + "maps/Stages/progress.dat", "0100000000");
    bool stageCompleted[10];
    ASSERT_TRUE(readProgressFile(stageCompleted));
    EXPECT_FALSE(stageCompleted[0]);
    EXPECT_TRUE(stageCompleted[1]);
    EXPECT_FALSE(stageCompleted[2]);
}

// The map search of the game itself: the shipped folders first, then the
// player's maps, so a player's file never takes a stage's place.
TEST_F(InstalledFiles, MapSearchKeepsShippedMapsAndFindsThePlayersOwn)
{
    FakePlatformScope scope;
    struct Case {
        const char *map, *firstLine;
    } cases[] = {
        {"Stage1", "shipped stage"},
        {"Tutorial", "shipped tutorial"},
        {"Mine", "player's map"},
        {"Shared", "player's custom"},
    };
    for (const Case &c : cases) {
        setCurrentMap(c.map);
        LineReader map;
        ASSERT_TRUE(openMapFile(map)) << c.map;
        EXPECT_TRUE(map.readLine(63));
        EXPECT_STREQ(map.line(), c.firstLine) << c.map;
    }
    EXPECT_TRUE(scope.fake.boxes.empty());
}

// A first start of an installed copy writes the same default settings as
// a portable one, into the player's folder.
TEST(GameFilesSettings, FirstStartCreatesDefaultsInThePlayersFolderOnly)
{
    std::string portableSettings, portableGraphic;
    {
        GameSandbox sandbox;
        FakePlatformScope scope;
        loadSettings();
        loadGraphicSettings();
        portableSettings = sandbox.readFile("settings.dat");
        portableGraphic = sandbox.readFile("images/graphic_settings.dat");
    }
    ASSERT_NE(portableSettings.find("soundvolume\n128\n"), std::string::npos);

    GameSandbox data;
    data.remove("settings.dat");
    char templ[] = "/tmp/orbitane-player-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    std::string player = std::string(templ) + "/orbitane/";
    setGameFolders(data.path(), player);
    {
        FakePlatformScope scope;
        loadSettings();
        loadGraphicSettings();
        EXPECT_TRUE(scope.fake.boxes.empty()) << scope.fake.boxes.front().text;
    }
    setGameFolders("", "");
    EXPECT_EQ(slurp(player + "settings.dat"), portableSettings);
    EXPECT_EQ(slurp(player + "images/graphic_settings.dat"), portableGraphic);
    EXPECT_FALSE(data.exists("settings.dat"));
    EXPECT_FALSE(data.exists("images/graphic_settings.dat"));
    std::string cmd = std::string("rm -rf '") + templ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

} // namespace

namespace
{

// Hiscore tables of an installed game: made, read and replaced in the
// player's folder, for a shipped survival map and for the player's own map.
TEST_F(InstalledFiles, HiscoreTablesAreThePlayers)
{
    put(data + "maps/Survival/Survival1.txt", "time\t\t0\n");
    put(player + "maps/Mine.txt", "time\t\t0\n");
    FakePlatformScope scope;
    struct Case {
        const char *map, *table;
    } cases[] = {
        {"Survival1", "maps/Survival/Survival1_hiscores.dat"},
        {"Mine", "maps/Mine_hiscores.dat"},
    };
    for (const Case &c : cases) {
        setCurrentMap(c.map);
        HiscoreTable table;
        ASSERT_TRUE(loadHiscores(table)) << c.map;
        EXPECT_EQ(table.scores[0], 100000) << c.map;
        ASSERT_TRUE(saveHiscore("Ada", 150000)) << c.map;
        EXPECT_EQ(slurp(player + c.table).compare(0, 11, "Ada\n150000\n"), 0) << slurp(player + c.table);
        EXPECT_FALSE(exists(data + c.table)) << c.map;
        ASSERT_TRUE(loadHiscores(table)) << c.map;
        EXPECT_EQ(table.scores[0], 150000) << c.map;
    }
    EXPECT_TRUE(scope.fake.boxes.empty()) << scope.fake.boxes.front().text;
}

} // namespace

// A kill between the temporary file and the rename leaves NAME.tmp-XXXXXX
// beside the player's file. Start-up removes those of the game's own
// naming, beside the player's files only; everything else stays.
TEST_F(InstalledFiles, StaleTemporaryFilesGoFromThePlayersFoldersOnly)
{
    const char *const stale[] = {
        "settings.dat.tmp-AbC123",
        "images/graphic_settings.dat.tmp-x1Y2z3",
        "maps/Stages/progress.dat.tmp-000000",
        "maps/Survival/Survival1_hiscores.dat.tmp-QwErTy",
        "maps/Mine_hiscores.dat.tmp-a1b2c3",
        "replays/2026-12-15_18-32-05_Survival1.replay.tmp-zzzzzz",
        "replays/hiscores/Survival1/120000_Ann.replay.tmp-A1B2C3",
    };
    const char *const kept[] = {
        "notes.txt.tmp-AbC123",   // not a name the game writes
        "settings.dat.tmp-AbC12", // not the writer's suffix
        "settings.dat.tmp-AbC12!",
        "settings.dat.tmp-AbC1234",
        "maps/Tutorial/x.dat.tmp-AbC123", // not a folder of the player's files
        "sounds/x.dat.tmp-AbC123",
        "replays/hiscores/x.dat.tmp-AbC123", // the folders of the runs are one level deeper
    };
    for (const char *name : stale) {
        put(player + name, "half a save");
    }
    for (const char *name : kept) {
        put(player + name, "someone's");
    }
    put(data + "maps/Survival/Survival1_hiscores.dat.tmp-QwErTy", "shipped tree");
    mkdir((player + "maps/Folder.dat.tmp-AbC123").c_str(), 0755);
    put(root + "/target.dat", "elsewhere");
    ASSERT_EQ(symlink((root + "/target.dat").c_str(), (player + "maps/Link.dat.tmp-AbC123").c_str()), 0);

    EXPECT_EQ(removeStaleTemporaryFiles(), (int)(sizeof stale / sizeof stale[0]));
    for (const char *name : stale) {
        EXPECT_FALSE(exists(player + name)) << name;
    }
    for (const char *name : kept) {
        EXPECT_EQ(slurp(player + name), "someone's") << name;
    }
    EXPECT_EQ(slurp(data + "maps/Survival/Survival1_hiscores.dat.tmp-QwErTy"), "shipped tree");
    EXPECT_TRUE(exists(player + "maps/Folder.dat.tmp-AbC123"));
    EXPECT_TRUE(exists(player + "maps/Link.dat.tmp-AbC123"));
    EXPECT_EQ(slurp(root + "/target.dat"), "elsewhere");
    EXPECT_EQ(slurp(player + "settings.dat"), "player's settings");
    EXPECT_EQ(removeStaleTemporaryFiles(), 0);
}

// What the safe writer names its temporary files, and nothing else.
TEST(SafeFileNames, TemporaryNamesAreTheWritersOwn)
{
    char path[] = "/tmp/orbitane-tempname-XXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    std::string target = std::string(path) + "/progress.dat";
    // Every temporary file the writer makes is named so: one killed at the write keeps its.
    SafeFileOps ops = {};
    ops.renameFn = [](const char *from, const char *) {
        std::string name = strrchr(from, '/') + 1;
        return isTemporaryFileName(name.c_str()) ? (errno = EIO, -1) : (errno = EINVAL, -1);
    };
    setSafeFileOpsForTests(&ops);
    char error[300];
    EXPECT_FALSE(replaceFile(target.c_str(), "x", 1, error, sizeof error));
    setSafeFileOpsForTests(nullptr);
    EXPECT_NE(std::string(error).find(strerror(EIO)), std::string::npos) << error;
    rmdir(path);
}

namespace
{

// The clean-up of a second copy, run at one step of this copy's save.
int removedDuringSave;
ssize_t writeWithCleanUp(int fd, const void *buf, size_t count)
{
    removedDuringSave += removeStaleTemporaryFiles();
    return write(fd, buf, count);
}
int syncWithCleanUp(int fd)
{
    removedDuringSave += removeStaleTemporaryFiles();
    return fsync(fd);
}
int closeWithCleanUp(int fd)
{
    removedDuringSave += removeStaleTemporaryFiles();
    return close(fd);
}
int renameWithCleanUp(const char *from, const char *to)
{
    removedDuringSave += removeStaleTemporaryFiles();
    return rename(from, to);
}

} // namespace

// Another copy starting while this one saves takes only what a kill left:
// the file being written stays, at every step of the save.
TEST_F(InstalledFiles, ACleanUpDuringASaveLeavesTheFileBeingWritten)
{
    SafeFileOps atWrite = {}, atSync = {}, atClose = {}, atRename = {};
    atWrite.writeFn = writeWithCleanUp;
    atSync.fsyncFn = syncWithCleanUp;
    atClose.closeFn = closeWithCleanUp;
    atRename.renameFn = renameWithCleanUp;
    const struct {
        const char *step;
        const SafeFileOps &ops;
    } steps[] = {{"write", atWrite}, {"sync", atSync}, {"close", atClose}, {"rename", atRename}};
    const char *const targets[] = {"settings.dat", "maps/Stages/progress.dat", "maps/Survival/Survival1_hiscores.dat",
                                   "replays/2026-12-15_18-32-05_Survival1.replay"};
    for (const auto &s : steps) {
        for (const char *target : targets) {
            SCOPED_TRACE(std::string(s.step) + " " + target);
            // What a killed copy left: the clean-up must still take it.
            put(player + target + ".tmp-K1lled", "half a save");
            removedDuringSave = 0;
            std::string content = std::string("saved at ") + s.step;
            setSafeFileOpsForTests(&s.ops);
            char error[300] = "";
            bool saved = replaceGameFile(target, content, error, sizeof error);
            setSafeFileOpsForTests(nullptr);
            EXPECT_TRUE(saved) << error;
            EXPECT_EQ(slurp(player + target), content);
            EXPECT_EQ(removedDuringSave, 1);
            EXPECT_FALSE(exists(player + target + ".tmp-K1lled"));
        }
    }
}

// A temporary file another process holds is being written; once let go,
// it is a kill's leftover like any other.
TEST_F(InstalledFiles, ATemporaryFileHeldByAWriterStays)
{
    const std::string temp = player + "maps/Stages/progress.dat.tmp-Wr1t3r";
    put(temp, "being written");
    int fd = open(temp.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(removeStaleTemporaryFiles() == 0 && exists(temp) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process removed a held file";
    EXPECT_EQ(removeStaleTemporaryFiles(), 0);
    EXPECT_EQ(slurp(temp), "being written");
    close(fd);
    EXPECT_EQ(removeStaleTemporaryFiles(), 1);
    EXPECT_FALSE(exists(temp));
}
