// The player's files as an attacker or an unlucky player leaves them: a
// FIFO or a link to one, a folder, a dangling link, no permission, a file
// made read-only, a disk that refuses the save. Every reader carries on,
// the file stays as it was, and the player is told once which file and why.
#include "harness.h"

#include "forked.h"

#include "game.h"
#include "game_files.h"
#include "modes.h"
#include "safe_file.h"
#include "settings.h"
#include "app.h"
#include "core.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

const char *const progressFile = "maps/Stages/progress.dat";
const char *const survivalTable = "maps/Survival/Survival1_hiscores.dat";

std::string cwd()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string fileType(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    return S_ISFIFO(st.st_mode) ? "fifo" : S_ISLNK(st.st_mode) ? "link" : S_ISDIR(st.st_mode) ? "folder" : "file";
}

std::string flagsText(const bool stageCompleted[10])
{
    std::string s;
    for (int i = 0; i < 10; i++) {
        s += stageCompleted[i] ? '1' : '0';
    }
    return s;
}

std::string colours()
{
    std::string s;
    for (int i = 0; i < 3; i++) {
        s += std::to_string(settings.sightLineColour[i]) + " ";
    }
    for (int i = 0; i < 3; i++) {
        s += std::to_string(settings.sightCircleColour[i]) + " ";
    }
    return s;
}

// Makes the sandbox open to everyone and, when the tests run as root,
// becomes an ordinary user, so that the permission bits count.
bool becomeOrdinaryUser(const std::string &sandbox)
{
    for (const char *sub : {"", "/images", "/maps", "/maps/Stages", "/maps/Survival"}) {
        chmod((sandbox + sub).c_str(), 0777);
    }
    return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

int refuseRenameNoSpace(const char *, const char *)
{
    errno = ENOSPC;
    return -1;
}

class HostilePlayerFiles : public ::testing::Test
{
protected:
    GameSandbox sandbox{false};
    FakePlatformScope scope;
    FakePlatform &fake = scope.fake;

    void SetUp() override
    {
        setCurrentMap("Survival1");
        settings = Settings{};
        settingsWriteErrorShown = false;
        settingsNotices = SettingsNotices{};
        recordNotices = RecordNotices{};
    }
    void TearDown() override
    {
        setSafeFileOpsForTests(nullptr);
        setCurrentMap("");
        settings = Settings{};
        settingsWriteErrorShown = false;
        settingsNotices = SettingsNotices{};
        recordNotices = RecordNotices{};
    }

    std::string boxes() const
    {
        std::string s;
        for (const std::string &b : fake.boxTexts()) {
            s += "[" + b + "]";
        }
        return s;
    }

    // Runs body in a child, with a guard that turns a hang into a failure,
    // and returns the boxes, the log and what body returned.
    std::string inChild(const std::function<std::string()> &body, bool ordinaryUser = false)
    {
        std::string root = cwd();
        std::string r = runInChild([&] {
            alarm(20); // a blocked open would otherwise hang the test
            if (ordinaryUser && !becomeOrdinaryUser(root)) {
                return std::string("could not become an ordinary user");
            }
            testing::internal::CaptureStdout();
            std::string result = body();
            std::string log = testing::internal::GetCapturedStdout();
            return boxes() + " log{" + log + "} " + result;
        });
        for (const char *sub : {"", "/images", "/maps", "/maps/Stages", "/maps/Survival"}) {
            chmod((root + sub).c_str(), 0755);
        }
        return r;
    }
};

} // namespace

// A FIFO, or a link to one, in place of any player file: every reader
// refuses it at once (an open that waits for a writer froze the game) and
// reports it as it reports an unreadable file.
TEST_F(HostilePlayerFiles, AFifoInPlaceOfAnyPlayerFileIsRefusedWithoutWaiting)
{
    const std::string root = cwd();
    struct Case {
        const char *file;
        std::function<std::string()> read;
        std::string expected; // the boxes, then what the reader made of it
        const char *logged;   // a line the log must hold
    };
    const std::string unreadableSettings =
        ": not a plain file. The game runs on default settings and leaves the file as it is.]";
    const Case cases[] = {
        {progressFile,
         [] {
             bool flags[10];
             std::fill(flags, flags + 10, true);
             loadProgress(flags);
             return flagsText(flags);
         },
         "0000000000", "Couldn't read 'progress.dat': not a plain file\n"},
        {"settings.dat",
         [] {
             settings.soundVolume = 77;
             loadFullScreenSetting();
             loadSettings();
             return std::to_string(settings.soundVolume);
         },
         "[Couldn't read " + root + "/settings.dat" + unreadableSettings + " 77", "ERROR: Couldn't read "},
        {"images/graphic_settings.dat",
         [] {
             loadGraphicSettings();
             return colours();
         },
         "[Couldn't read " + root + "/images/graphic_settings.dat" + unreadableSettings + " 255 0 0 255 0 0 ",
         "ERROR: Couldn't read "},
        {survivalTable, [] { return std::string(hiscoreQualifies(1) ? "qualifies" : "no table"); },
         "[Couldn't read " + root + "/" + survivalTable + ": not a plain file] no table", "ERROR: Couldn't read "},
        {"maps/Piped.txt",
         [] {
             std::string path;
             return std::string(findMapFile("Piped", &path) ? "found" : "not found");
         },
         "not found", ""},
    };
    for (bool viaLink : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.file) + (viaLink ? " (a link to a FIFO)" : " (a FIFO)"));
            fake.boxes.clear();
            std::string fifo = viaLink ? root + "/elsewhere.fifo" : root + "/" + c.file;
            unlink(fifo.c_str());
            ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
            if (viaLink) {
                ASSERT_EQ(symlink(fifo.c_str(), c.file), 0);
            }
            std::string r = inChild(c.read);
            std::string boxesAndResult = r.substr(0, r.find(" log{")) + r.substr(r.find("} ") + 1);
            EXPECT_EQ(boxesAndResult, c.expected[0] == '[' ? c.expected : " " + c.expected);
            EXPECT_NE(r.find(c.logged), std::string::npos) << r;
            EXPECT_EQ(fileType(c.file), viaLink ? "link" : "fifo");
            unlink(c.file);
            unlink(fifo.c_str());
        }
    }
}

// A settings file that is there but cannot be read is the player's: it is
// kept byte for byte, the game runs on defaults and says once why.
TEST_F(HostilePlayerFiles, AnUnreadableSettingsFileIsKeptAndReportedOnce)
{
    const std::string root = cwd();
    const std::string values = "x\n1\n";
    struct Case {
        const char *file;
        const char *kind; // "mode 000" (read as an ordinary user) or "folder"
        const char *reason;
    } cases[] = {
        {"settings.dat", "mode 000", "Permission denied"},
        {"images/graphic_settings.dat", "mode 000", "Permission denied"},
        {"settings.dat", "folder", "Is a directory"},
        {"images/graphic_settings.dat", "folder", "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.kind);
        fake.boxes.clear();
        bool folder = strcmp(c.kind, "folder") == 0;
        if (folder) {
            ASSERT_EQ(mkdir(c.file, 0755), 0);
        } else {
            sandbox.writeFile(c.file, values);
            chmod(c.file, 0);
        }
        std::string r = inChild(
            [] {
                loadFullScreenSetting();
                loadSettings();
                loadGraphicSettings();
                settings.musicVolume = 5;
                saveSettings(); // the settings screen's save
                return std::to_string(settings.soundVolume) + " " + colours();
            },
            !folder);
        std::string box = "[Couldn't read " + root + "/" + c.file + ": " + c.reason +
                          ". The game runs on default settings and leaves the file as it is.]";
        EXPECT_EQ(r.substr(0, box.size()), box) << r;
        EXPECT_EQ(r.find("[Couldn't read ", 1), std::string::npos) << "said once: " << r;
        bool graphic = strcmp(c.file, "settings.dat") != 0;
        EXPECT_EQ(r.find(graphic ? "Created new graphic settings file" : "Created new settings file"),
                  std::string::npos)
            << r;
        EXPECT_EQ(r.substr(r.find("} ") + 2), "128 255 0 0 255 0 0 ");
        EXPECT_EQ(fileType(c.file), folder ? "folder" : "file");
        if (!folder) {
            chmod(c.file, 0644);
            EXPECT_EQ(sandbox.readFile(c.file), values);
        }
        rmdir(c.file);
        unlink(c.file);
        unlink("settings.dat");
        unlink("images/graphic_settings.dat");
    }
}

// What could not be read at start-up is never written over in that run:
// leaving the settings screen saves nothing and says once why.
TEST_F(HostilePlayerFiles, AnUnreadableSettingsFileIsNeverSavedOver)
{
    const std::string root = cwd();
    const std::string values = "x\n1\n";
    struct Case {
        const char *kind;
        const char *reason;
        bool ordinaryUser; // the tests run as root, who may read mode 0200
    } cases[] = {
        {"mode 0200", "Permission denied", true},
        {"fifo", "not a plain file", false},
        {"folder", "Is a directory", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fake.boxes.clear();
        std::string kind = c.kind;
        if (kind == "folder") {
            ASSERT_EQ(mkdir("settings.dat", 0755), 0);
        } else if (kind == "fifo") {
            ASSERT_EQ(mkfifo("settings.dat", 0644), 0);
        } else {
            sandbox.writeFile("settings.dat", values);
            chmod("settings.dat", 0200);
        }
        std::string r = inChild(
            [] {
                loadFullScreenSetting();
                loadSettings();
                settings.musicVolume = 5;
                saveSettings(); // leaving the settings screen
                settings.soundVolume = 6;
                saveSettings(); // and leaving it again
                return std::string();
            },
            c.ordinaryUser);
        const std::string file = root + "/settings.dat";
        EXPECT_EQ(r.substr(0, r.find(" log{")), "[Couldn't read " + file + ": " + c.reason +
                                                    ". The game runs on default settings and leaves the file as it is.]"
                                                    "[Settings not saved: " +
                                                    file + " could not be read: " + c.reason + "]")
            << r;
        EXPECT_EQ(fileType("settings.dat"), kind == "mode 0200" ? "file" : kind);
        if (kind == "mode 0200") {
            chmod("settings.dat", 0644);
            EXPECT_EQ(sandbox.readFile("settings.dat"), values);
        }
        rmdir("settings.dat");
        unlink("settings.dat");
    }
}

// A won stage that cannot be recorded because the progress file cannot be
// read gets the one box a run of a failed save, with the path and the
// reason; the file stays as it was.
TEST_F(HostilePlayerFiles, AWonStageOverAnUnreadableProgressFileGetsTheBox)
{
    const std::string root = cwd();
    struct Case {
        const char *kind;
        const char *reason;
        bool ordinaryUser;
    } cases[] = {
        {"mode 0200", "Permission denied", true},
        {"fifo", "not a plain file", false},
        {"folder", "Is a directory", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fake.boxes.clear();
        recordNotices = RecordNotices{};
        std::string kind = c.kind;
        if (kind == "folder") {
            ASSERT_EQ(mkdir(progressFile, 0755), 0);
        } else if (kind == "fifo") {
            ASSERT_EQ(mkfifo(progressFile, 0644), 0);
        } else {
            sandbox.writeFile(progressFile, "1100000000");
            chmod(progressFile, 0200);
        }
        std::string r = inChild(
            [] {
                std::string saved = std::to_string(saveStageCompleted(3)); // the stage end of a won stage
                return saved + std::to_string(saveStageCompleted(4));
            },
            c.ordinaryUser);
        std::string line =
            "Couldn't save 'progress.dat': could not read '" + root + "/" + progressFile + "': " + c.reason;
        EXPECT_EQ(r.substr(0, r.find(" log{")), "[" + line + "]") << r;
        EXPECT_NE(r.find(" ERROR: " + line + "\n"), std::string::npos) << "the second is logged: " << r;
        EXPECT_EQ(r.substr(r.find("} ") + 2), "00");
        EXPECT_EQ(fileType(progressFile), kind == "mode 0200" ? "file" : kind);
        if (kind == "mode 0200") {
            chmod(progressFile, 0644);
            EXPECT_EQ(sandbox.readFile(progressFile), "1100000000");
        }
        rmdir(progressFile);
        unlink(progressFile);
    }
}

// An installed game whose folder for the player's files cannot be made:
// the one box names that folder and the real reason, not the missing
// folder of the first file saved; every save after it is logged.
TEST_F(HostilePlayerFiles, APlayersFolderThatCannotBeMadeIsNamedOnce)
{
    const std::string root = cwd();
    const std::string xdg = root + "/xdg";
    struct Case {
        const char *kind; // what XDG_DATA_HOME is
        const char *reason;
        bool ordinaryUser;
    } cases[] = {
        {"a file", "Not a directory", false},
        {"a folder the player may not write", "Permission denied", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fake.boxes.clear();
        if (c.ordinaryUser) {
            ASSERT_EQ(mkdir(xdg.c_str(), 0555), 0);
        } else {
            sandbox.writeFile("xdg", "not a folder");
        }
        std::string r = inChild(
            [&] {
                setGameFolders(root, xdg + "/orbitane/");
                playerFolderProblemShown = false;
                loadFullScreenSetting();
                loadSettings();
                loadGraphicSettings();
                saveSettings();
                return std::to_string(saveStageCompleted(2)) + std::to_string(saveStageCompleted(3));
            },
            c.ordinaryUser);
        EXPECT_EQ(r.substr(0, r.find(" log{")), "[Couldn't create the folder for the player's files: " + xdg +
                                                    "/orbitane: " + c.reason +
                                                    ". Settings, progress and hiscores cannot be saved.]")
            << r;
        EXPECT_NE(r.find(" ERROR: Couldn't write settings.dat: "), std::string::npos) << r;
        EXPECT_NE(r.find(" ERROR: Couldn't save 'progress.dat': "), std::string::npos) << r;
        EXPECT_EQ(r.substr(r.find("} ") + 2), "00");
        rmdir(xdg.c_str());
        unlink(xdg.c_str());
    }
}

// An unreadable hiscore table is named in its box with the reason, not
// reported as a missing map.
TEST_F(HostilePlayerFiles, AnUnreadableHiscoreTableIsNamedWithTheReason)
{
    const std::string root = cwd();
    struct Case {
        const char *kind;
        const char *reason;
        bool ordinaryUser;
    } cases[] = {
        {"folder", "Is a directory", false},
        {"dangling link", "No such file or directory", false},
        {"mode 000", "Permission denied", true},
        {"link to an unreadable file outside", "Permission denied", true},
    };
    char secretName[] = "/tmp/orbitane-secret-XXXXXX";
    int secretFd = mkstemp(secretName);
    ASSERT_GE(secretFd, 0);
    close(secretFd);
    chmod(secretName, 0);
    const std::string secret = secretName;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fake.boxes.clear();
        std::string kind = c.kind;
        if (kind == "folder") {
            ASSERT_EQ(mkdir(survivalTable, 0755), 0);
        } else if (kind == "dangling link") {
            ASSERT_EQ(symlink("gone.dat", survivalTable), 0);
        } else if (kind == "mode 000") {
            sandbox.writeFile(survivalTable, "a\n5\n");
            chmod(survivalTable, 0);
        } else {
            // Like /etc/shadow, whose mode differs between systems: a file
            // outside the player's folder that the player may not read.
            ASSERT_EQ(symlink(secret.c_str(), survivalTable), 0);
        }
        std::string before = fileType(survivalTable);
        std::string r =
            inChild([] { return std::string(hiscoreQualifies(1) ? "qualifies" : "refused"); }, c.ordinaryUser);
        EXPECT_EQ(r.substr(0, r.find(" log{")), "[Couldn't read " + root + "/" + survivalTable + ": " + c.reason + "]");
        EXPECT_EQ(r.substr(r.find("} ") + 2), "refused");
        EXPECT_EQ(fileType(survivalTable), before);
        rmdir(survivalTable);
        unlink(survivalTable);
    }
    unlink(secretName);
}

// Read-only by its bits, whoever runs the game (the tests run as root): the
// file is the player's choice, left as it is and logged once; a score the
// table cannot take does not ask for a name.
TEST_F(HostilePlayerFiles, ReadOnlyFilesAreLeftAndLoggedOnce)
{
    const std::string root = cwd();
    sandbox.writeFile(progressFile, "1100000000");
    chmod(progressFile, 0444);
    std::string r = inChild([] {
        std::string saved = std::to_string(saveStageCompleted(3));
        return saved + std::to_string(saveStageCompleted(4));
    });
    EXPECT_EQ(r, " log{Progress not saved: " + root + "/" + progressFile + " is read-only\n} 00");
    EXPECT_EQ(sandbox.readFile(progressFile), "1100000000");

    settings.soundVolume = 40;
    saveSettings(); // the file as the game writes it
    settings = Settings{};
    std::string settingsFile = sandbox.readFile("settings.dat");
    chmod("settings.dat", 0444);
    r = inChild([] {
        loadSettings();
        settings.musicVolume = 3;
        saveSettings();
        saveSettings();
        return std::to_string(settings.soundVolume);
    });
    EXPECT_EQ(r, " log{Settings not saved: " + root + "/settings.dat is read-only\n} 40");
    EXPECT_EQ(sandbox.readFile("settings.dat"), settingsFile);

    std::string table;
    for (int k = 10; k >= 1; k--) {
        table += "-\n" + std::to_string(k * 10000) + "\n";
    }
    sandbox.writeFile(survivalTable, table);
    chmod(survivalTable, 0444);
    r = inChild([] {
        std::string results = std::to_string(hiscoreQualifies(200000));
        return results + std::to_string(saveHiscore("Ann", 200000));
    });
    EXPECT_EQ(r.substr(0, r.find('\n') + 1),
              " log{Hiscore table " + root + "/" + survivalTable + " is read-only: 200000 not entered\n");
    EXPECT_EQ(r.substr(r.find("} ") + 2), "00");
    EXPECT_EQ(r.find('['), std::string::npos) << "no box: " << r;
    EXPECT_EQ(sandbox.readFile(survivalTable), table);
}

// A record save that fails shows one box a run, with the full path and
// the reason; every failure is logged.
TEST_F(HostilePlayerFiles, AFailedRecordSaveShowsOneBoxARun)
{
    const std::string root = cwd();
    sandbox.writeFile(progressFile, "1100000000");
    std::string table;
    for (int k = 10; k >= 1; k--) {
        table += "-\n" + std::to_string(k * 10000) + "\n";
    }
    sandbox.writeFile(survivalTable, table);
    std::string r = inChild([] {
        SafeFileOps ops = {};
        ops.renameFn = refuseRenameNoSpace;
        setSafeFileOpsForTests(&ops);
        std::string saved = std::to_string(saveStageCompleted(3));
        saved += std::to_string(saveHiscore("Ann", 200000));
        saved += std::to_string(saveStageCompleted(4));
        setSafeFileOpsForTests(nullptr);
        return saved;
    });
    std::string progressLine =
        "Couldn't save 'progress.dat': could not replace '" + root + "/" + progressFile + "': No space left on device";
    std::string hiscoreLine = "New hiscore for Survival1 not saved: could not replace '" + root + "/" + survivalTable +
                              "': No space left on device";
    EXPECT_EQ(r, "[" + progressLine + "] log{ ERROR: " + progressLine + "\n ERROR: " + hiscoreLine +
                     "\n ERROR: " + progressLine + "\n} 000");
    EXPECT_EQ(sandbox.readFile(progressFile), "1100000000");
    EXPECT_EQ(sandbox.readFile(survivalTable), table);
}
