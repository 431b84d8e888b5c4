/*
 * Drives replaceFile and removeUnusedTemporaryFile on real files, in a new folder for each test,
 * and judges them by what is left there: bytes, modes, inodes and the folder's listing, where a
 * forgotten temporary file would show. Fakes handed over through setSafeFileOpsForTests stand in
 * for write, fsync, close and rename. Several of them work from globals, so a test sets those
 * before it calls replaceFile, and TearDown takes the fakes out again. The locking tests open a
 * file a second time to learn whether its writer still holds it.
 */
#include "safe_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A file that cannot be opened reads as "<missing>", so a lost file and an empty one compare
// differently.
std::string readFile(const std::string &path)
{
    std::string content;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    char buf[4096];
    size_t n;
    // Appending by the count from fread keeps zero bytes, which the exact-bytes test writes on
    // purpose.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        content.append(buf, n);
    fclose(f);
    return content;
}

// Goes through stdio and not through replaceFile, so a test can prepare files while fakes are
// installed. A failed ASSERT here leaves this helper but not the test that called it.
void writeFile(const std::string &path, const std::string &content)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. A file that is
// not there gives 0.
mode_t modeOf(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Fakes for the system calls. They keep their state in globals because the
// seam takes plain function pointers.
int injectedErrno;
size_t writeBudget; // bytes writeThenFail lets through before failing
bool interruptNext;

// The budget lasts over several calls. With 5 left and 35 bytes offered, the first call really
// writes 5 and returns a short count; the next finds 0 and fails with injectedErrno.
ssize_t writeThenFail(int fd, const void *buf, size_t count)
{
    if (writeBudget == 0) {
        errno = injectedErrno;
        return -1;
    }
    ssize_t n = write(fd, buf, std::min(count, writeBudget));
    if (n > 0)
        writeBudget -= static_cast<size_t>(n);
    return n;
}

// At most 7 bytes a call, and every other call interrupted by a signal.
ssize_t choppyWrite(int fd, const void *buf, size_t count)
{
    // Flipped before it is looked at, so from its initial false the first call is interrupted and
    // the second writes. Ten thousand bytes at 7 a call need at least 1429 calls that write.
    interruptNext = !interruptNext;
    if (interruptNext) {
        errno = EINTR;
        return -1;
    }
    return write(fd, buf, std::min<size_t>(count, 7));
}

int failingFsync(int)
{
    errno = injectedErrno;
    return -1;
}

// The descriptor is gone either way, as with the real close.
int failingClose(int fd)
{
    close(fd);
    // Set after the real close, which may change errno itself.
    errno = injectedErrno;
    return -1;
}

// Touches neither path, so the finished temporary file still stands under its own name and
// replaceFile has to remove it.
int failingRename(const char *, const char *)
{
    errno = injectedErrno;
    return -1;
}

struct SyncRecord {
    bool isFolder;
    // Tells which folder was synced, since a descriptor carries no name.
    ino_t inode;
    std::string targetContent; // what the target held when the sync came
};
std::vector<SyncRecord> syncs;
// An fsync gets a descriptor alone, so the test names here the target whose content is to be
// noted.
std::string watchedPath;

// Takes its note before the real fsync, so the content is what a reader of the target would have
// found at that moment. The order of syncs is the order of the calls.
int recordingFsync(int fd)
{
    struct stat st;
    fstat(fd, &st);
    syncs.push_back({S_ISDIR(st.st_mode), st.st_ino, readFile(watchedPath)});
    return fsync(fd);
}

class ReplaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/safe_file_test.XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be an array and not a
        // literal.
        ASSERT_NE(mkdtemp(pattern), nullptr) << strerror(errno);
        dir = pattern;
        // The mask decides the mode of new files and belongs to the whole process. It is fixed
        // here for the tests and put back in TearDown.
        savedMask = umask(022);
    }

    void TearDown() override
    {
        // Done here because a test that stops at an ASSERT does not reach its own last lines.
        setSafeFileOpsForTests(nullptr);
        umask(savedMask);
        std::error_code ignored;
        // With an error code to fill, a folder that cannot be removed does not throw out of
        // TearDown.
        std::filesystem::remove_all(dir, ignored);
    }

    std::string pathOf(const std::string &name) const { return dir + "/" + name; }

    // The iterator gives names in no set order, so they are sorted before they are compared. It
    // leaves out "." and ".." but not other names with a leading dot, so a hidden temporary file
    // would be listed too.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
    // Has a value from the start because TearDown runs even when SetUp stopped at its ASSERT,
    // before the mask was read.
    mode_t savedMask = 022;
};

using Names = std::vector<std::string>;

TEST_F(ReplaceFileTest, CreatesNewFileWithExactBytes)
{
    static const char bytes[] = "12 340\0\xff\r\nno newline at end";
    // The size less one drops the literal's own terminator but keeps the zero inside. Built from
    // the pointer alone, the string would end after "12 340".
    const std::string content(bytes, sizeof bytes - 1);
    std::string path = pathOf("progress.dat");
    // Filled beforehand to show that a success empties the buffer.
    char error[64] = "left from before";

    EXPECT_TRUE(replaceFile(path.c_str(), content, error, sizeof error));

    EXPECT_EQ(readFile(path), content);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(entries(), Names{"progress.dat"});
}

// The expected mode is 0666 without the bits of the mask: 022 leaves 0644 and 077 leaves 0600.
TEST_F(ReplaceFileTest, NewFileGetsTheModeFopenWouldGive)
{
    const struct {
        mode_t mask, expected;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mask);
        umask(c.mask);
        // A name for each mask keeps each file new. One that existed already would keep its mode
        // and ignore the mask. The number is written in decimal, so 022 gives "mask18".
        std::string path = pathOf("mask" + std::to_string(c.mask));
        ASSERT_TRUE(replaceFile(path.c_str(), "x", 1, nullptr, 0));
        EXPECT_EQ(modeOf(path), c.expected);
    }
}

TEST_F(ReplaceFileTest, ExistingFileKeepsItsMode)
{
    std::string path = pathOf("settings.txt");
    writeFile(path, "old\n");
    // Under the fixture's mask a new file would get 0644, so 0600 afterwards can only come from
    // the old file.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);

    ASSERT_TRUE(replaceFile(path.c_str(), "new\n", 4, nullptr, 0));

    EXPECT_EQ(modeOf(path), 0600u);
}

// In the first case 20 bytes become 2, and writing over the old file without cutting it would
// leave a tail. An empty content is a valid one: the file stays and has no bytes.
TEST_F(ReplaceFileTest, ReplacesTheWholeContent)
{
    const struct {
        const char *name, *before, *after;
    } cases[] = {
        {"shorter", "1000 2000 3000 4000\n", "5\n"},
        {"longer", "5\n", "1000 2000 3000 4000\n"},
        {"emptied", "fullscreen 1\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = pathOf(c.name);
        writeFile(path, c.before);
        ASSERT_TRUE(replaceFile(path.c_str(), c.after, strlen(c.after), nullptr, 0));
        EXPECT_EQ(readFile(path), c.after);
    }
    EXPECT_EQ(entries(), (Names{"emptied", "longer", "shorter"}));
}

TEST_F(ReplaceFileTest, WritesEverythingThroughShortAndInterruptedWrites)
{
    std::string content;
    // The alphabet repeats every 26 bytes and the fake writes 7 at most, so a piece lost or
    // written twice puts the letters after it out of step.
    for (int i = 0; i < 10000; ++i)
        content += static_cast<char>('a' + i % 26);
    // Fields left null stand for the real calls, so a test names just the step it changes.
    SafeFileOps ops = {};
    ops.writeFn = choppyWrite;
    setSafeFileOpsForTests(&ops);
    std::string path = pathOf("hiscores.dat");
    writeFile(path, "old");

    ASSERT_TRUE(replaceFile(path.c_str(), content, nullptr, 0));

    EXPECT_EQ(readFile(path), content);
}

// Each case breaks one step of the save. Whichever it is, the target keeps its old bytes, and the
// error names the step, the target's path (not the temporary file's) and the system's reason.
TEST_F(ReplaceFileTest, FailedStepLeavesOldFileAndNoTemporary)
{
    SafeFileOps atWrite = {}, atSync = {}, atClose = {}, atRename = {};
    atWrite.writeFn = writeThenFail;
    atSync.fsyncFn = failingFsync;
    atClose.closeFn = failingClose;
    atRename.renameFn = failingRename;
    const struct {
        const char *verb;
        const SafeFileOps &ops;
        int err;
    } cases[] = {
        {"write", atWrite, ENOSPC},
        {"sync", atSync, EIO},
        {"close", atClose, EDQUOT},
        {"replace", atRename, EACCES},
    };
    const std::string before = "AAA 9000\nBBB 8000\n";
    const std::string after = "ZZZ 9999\nAAA 9000\nBBB 8000\nCCC 100\n";
    std::string path = pathOf("hiscores.dat");
    std::string absent = pathOf("absent.dat");
    writeFile(path, before);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.verb);
        injectedErrno = c.err;
        writeBudget = 5; // a partial write reaches the disk first
        setSafeFileOpsForTests(&c.ops);
        char error[256];

        EXPECT_FALSE(replaceFile(path.c_str(), after, error, sizeof error));
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(std::string(error), std::string("could not ") + c.verb + " '" + path + "': " + strerror(c.err));

        // The first call used the budget up. It is filled again so that this save too fails after
        // a partial write.
        writeBudget = 5;
        // With no old file to keep, a failed save must not leave a new one. The listing checks
        // that and the temporary file at once.
        EXPECT_FALSE(replaceFile(absent.c_str(), after, error, sizeof error));
        EXPECT_EQ(entries(), Names{"hiscores.dat"});
    }
}

TEST_F(ReplaceFileTest, SyncsTheFolderAfterTheRename)
{
    std::string path = pathOf("progress.dat");
    writeFile(path, "old");
    watchedPath = path;
    syncs.clear();
    SafeFileOps ops = {};
    ops.fsyncFn = recordingFsync;
    setSafeFileOpsForTests(&ops);

    ASSERT_TRUE(replaceFile(path.c_str(), "new", 3, nullptr, 0));

    struct stat folder;
    ASSERT_EQ(stat(dir.c_str(), &folder), 0);
    // Exactly two syncs, in this order. The file's bytes go to disk while the target still reads
    // "old", so the new name cannot outlive a crash without its content; the folder follows once
    // the target reads "new", which makes the rename itself last. ASSERT, because the lines below
    // index both.
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_FALSE(syncs[0].isFolder);
    EXPECT_EQ(syncs[0].targetContent, "old");
    EXPECT_TRUE(syncs[1].isFolder);
    EXPECT_EQ(syncs[1].inode, folder.st_ino);
    EXPECT_EQ(syncs[1].targetContent, "new");
}

TEST_F(ReplaceFileTest, PathWithoutFolderIsInTheWorkingFolder)
{
    std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.c_str()), 0);

    // The result is kept and judged later, so that the working folder, which the whole process
    // shares, is put back first.
    bool ok = replaceFile("settings.txt", "fullscreen 0\n", 13, nullptr, 0);

    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(pathOf("settings.txt")), "fullscreen 0\n");
    EXPECT_EQ(entries(), Names{"settings.txt"});
}

// replaceFile does not make folders. It fails at its first step, the temporary file, because that
// belongs in the same folder as the target.
TEST_F(ReplaceFileTest, MissingFolderFailsCleanly)
{
    std::string path = pathOf("Stages/progress.dat");
    char error[256];

    EXPECT_FALSE(replaceFile(path.c_str(), "1 2 3\n", 6, error, sizeof error));

    EXPECT_EQ(std::string(error), "could not create a temporary file for '" + path + "': " + strerror(ENOENT));
    EXPECT_TRUE(entries().empty());
}

TEST_F(ReplaceFileTest, LongNamesAndPaths)
{
    // The longest name a file can have still leaves room for the temporary one.
    std::string longest = std::string(NAME_MAX, 'n');
    // A name of NAME_MAX bytes with ".tmp-" after it would be too long to create, so the temporary
    // name cannot simply be the target's with an ending.
    EXPECT_TRUE(replaceFile(pathOf(longest).c_str(), "kept", 4, nullptr, 0));
    EXPECT_EQ(readFile(pathOf(longest)), "kept");
    EXPECT_EQ(entries(), Names{longest});

    // One more and only the rename can fail; the temporary must not stay.
    std::string tooLong = std::string(NAME_MAX + 1, 'n');
    char error[512];
    EXPECT_FALSE(replaceFile(pathOf(tooLong).c_str(), "lost", 4, error, sizeof error));
    EXPECT_NE(std::string(error).find(strerror(ENAMETOOLONG)), std::string::npos) << error;
    EXPECT_EQ(entries(), Names{longest});

    // A path far beyond PATH_MAX, reported into a short buffer.
    std::string huge = dir;
    while (huge.size() < 3 * PATH_MAX)
        huge += "/Stages";
    huge += "/progress.dat";
    char small[80];
    memset(small, 'x', sizeof small);
    // The buffer has 80 bytes but the call is told 64: 63 characters and the terminator fit, and
    // the last 16 bytes must still be 'x'.
    EXPECT_FALSE(replaceFile(huge.c_str(), "1", 1, small, 64));
    EXPECT_EQ(strlen(small), 63u);
    EXPECT_EQ(std::string(small, 38), "could not create a temporary file for ");
    EXPECT_EQ(std::string(small + 64, 16), std::string(16, 'x'));
}

// A size of 16 leaves room for 15 characters, "could not creat", and the terminator. A size of 1
// gives an empty string, and at 0 not even a terminator may be written.
TEST_F(ReplaceFileTest, ErrorBufferIsNeverOverrun)
{
    std::string missing = pathOf("Stages/progress.dat");
    for (size_t size : {0, 1, 2, 16}) {
        SCOPED_TRACE(size);
        char buf[32];
        memset(buf, 'x', sizeof buf);
        EXPECT_FALSE(replaceFile(missing.c_str(), "1", 1, buf, size));
        size_t written = size == 0 ? 0 : size - 1;
        // At size 0 the buffer holds nothing but 'x' and no terminator, so strlen must not run on
        // it.
        if (size > 0) {
            EXPECT_EQ(strlen(buf), written);
            EXPECT_EQ(std::string(buf, written), std::string("could not create").substr(0, written));
        }
        EXPECT_EQ(std::string(buf + size, sizeof buf - size), std::string(sizeof buf - size, 'x'));
    }
    EXPECT_FALSE(replaceFile(missing.c_str(), "1", 1, nullptr, 0));
    EXPECT_TRUE(replaceFile(pathOf("ok").c_str(), "1", 1, nullptr, 0));
}

// Whatever stands at the path and is not a regular file stays as it is:
// the rename would put a regular file in a device's or a FIFO's place.
TEST_F(ReplaceFileTest, RefusesWhatIsNotARegularFile)
{
    std::string fifo = pathOf("pipe.replay"), folder = pathOf("folder.replay"), socketPath = pathOf("socket.replay");
    std::string device = pathOf("null.replay"), link = pathOf("link.replay");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The link leads to the FIFO. It must be refused for what it leads to, and must itself still
    // be a link afterwards.
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what makes the socket's file. Closing the socket later does not remove it, so it
    // belongs in the final listing.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << strerror(errno);
    // A character device of our own (the null device's numbers) where we may.
    bool withDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const struct {
        const std::string &path;
        mode_t type;
        const char *reason;
    } cases[] = {
        {fifo, S_IFIFO, "not a plain file"},        {folder, S_IFDIR, strerror(EISDIR)},
        {socketPath, S_IFSOCK, "not a plain file"}, {link, S_IFLNK, "not a plain file"},
        {device, S_IFCHR, "not a plain file"},
    };
    for (const auto &c : cases) {
        if (c.type == S_IFCHR && !withDevice)
            continue;
        SCOPED_TRACE(c.path);
        struct stat before, after;
        // lstat looks at the link itself where stat would follow it to the FIFO.
        ASSERT_EQ(lstat(c.path.c_str(), &before), 0);
        char error[300];
        EXPECT_FALSE(replaceFile(c.path.c_str(), "replay", 6, error, sizeof error));
        EXPECT_EQ(std::string(error), "could not replace '" + c.path + "': " + c.reason);
        ASSERT_EQ(lstat(c.path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
        // The same inode shows that the entry was not removed and made again as the same type.
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    close(sock);
    Names expected = {"folder.replay", "link.replay", "pipe.replay", "socket.replay"};
    // Index 2 lies between "link.replay" and "pipe.replay", which keeps the expected names in the
    // sorted order of entries().
    if (withDevice)
        expected.insert(expected.begin() + 2, "null.replay");
    EXPECT_EQ(entries(), expected) << "a temporary file was left";
}

// Whether another open of the file could take the writer's lock now.
bool lockedElsewhere(const char *path)
{
    // A flock belongs to one opening of a file, so a new open conflicts with the writer's lock
    // even inside the same process. A file that cannot be opened counts as not locked.
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // Also lets go of the lock, if the line above got it.
    close(fd);
    return locked;
}

std::string tempSeen;
std::vector<std::string> lockedAt;

// Asks Linux's /proc for the name behind a descriptor. readlink adds no terminator, so the length
// it returns sets the end; a failure gives an empty string.
std::string pathOfDescriptor(int fd)
{
    char link[64], target[PATH_MAX] = "";
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

ssize_t noteLockAtWrite(int fd, const void *buf, size_t count)
{
    tempSeen = pathOfDescriptor(fd);
    if (lockedElsewhere(tempSeen.c_str()))
        lockedAt.push_back("write");
    return write(fd, buf, count);
}
int noteLockAtSync(int fd)
{
    struct stat st;
    // The folder's sync comes through here too and is left out, as it is no regular file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockedElsewhere(pathOfDescriptor(fd).c_str()))
        lockedAt.push_back("sync");
    return fsync(fd);
}
int noteLockAtRename(const char *from, const char *to)
{
    // Looked at before the rename, since afterwards nothing stands at the old name.
    if (lockedElsewhere(from))
        lockedAt.push_back("rename");
    return rename(from, to);
}

// The writer's temporary file is locked from its first byte to the rename,
// so that another copy can tell it from a kill's leftover; the file in
// place afterwards is free.
TEST_F(ReplaceFileTest, TheTemporaryFileIsLockedUntilTheRename)
{
    SafeFileOps ops = {};
    ops.writeFn = noteLockAtWrite;
    ops.fsyncFn = noteLockAtSync;
    ops.renameFn = noteLockAtRename;
    setSafeFileOpsForTests(&ops);
    lockedAt.clear();
    std::string path = pathOf("progress.dat");

    ASSERT_TRUE(replaceFile(path.c_str(), "1100000000", 10, nullptr, 0));

    // A step that ran without the lock would be absent from this list, and a second write would
    // appear twice.
    EXPECT_EQ(lockedAt, (Names{"write", "sync", "rename"}));
    EXPECT_NE(tempSeen.find("progress.dat.tmp-"), std::string::npos) << tempSeen;
    EXPECT_FALSE(lockedElsewhere(path.c_str()));
    EXPECT_EQ(readFile(path), "1100000000");
}

// Another copy's clean-up that took the new temporary file in the moment
// before the writer locked it: the writer starts over with a new one.
int locksTaken;
// On its first call the file loses its name and is then locked all the same: flock succeeds on a
// file that no path leads to. A granted lock is therefore not enough, and the writer has to check
// that its file is still in place.
int lockAfterItWasTaken(int fd)
{
    if (locksTaken++ == 0)
        unlink(pathOfDescriptor(fd).c_str());
    return flock(fd, LOCK_EX);
}

TEST_F(ReplaceFileTest, ATemporaryFileTakenBeforeItsLockIsMadeAgain)
{
    locksTaken = 0;
    setTemporaryLockForTests(lockAfterItWasTaken);
    std::string path = pathOf("settings.dat");
    char error[300] = "";

    bool saved = replaceFile(path.c_str(), "soundvolume\n77\n", 15, error, sizeof error);

    // TearDown does not reset this hook, so it is taken out before any check.
    setTemporaryLockForTests(nullptr);
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(locksTaken, 2);
    EXPECT_EQ(readFile(path), "soundvolume\n77\n");
    EXPECT_EQ(entries(), Names{"settings.dat"});
}

// The clean-up's side: a leftover goes, a file being written stays, and
// what is not a regular file is never touched.
TEST_F(ReplaceFileTest, OnlyAnUnusedTemporaryFileIsRemoved)
{
    std::string leftover = pathOf("a.dat.tmp-aaaaaa"), held = pathOf("b.dat.tmp-bbbbbb");
    std::string fifo = pathOf("c.dat.tmp-cccccc"), link = pathOf("d.dat.tmp-dddddd");
    writeFile(leftover, "left by a kill");
    writeFile(held, "being written");
    // Write permission alone: an ordinary user cannot open this leftover for reading, and it still
    // has to go.
    ASSERT_EQ(chmod(leftover.c_str(), 0200), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink(leftover.c_str(), link.c_str()), 0);
    // Plays the other copy that is still writing. Its lock is all that sets this file apart from
    // the leftover.
    int writer = open(held.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    EXPECT_TRUE(removeUnusedTemporaryFile(leftover.c_str()));
    EXPECT_FALSE(removeUnusedTemporaryFile(held.c_str()));
    EXPECT_FALSE(removeUnusedTemporaryFile(fifo.c_str()));
    EXPECT_FALSE(removeUnusedTemporaryFile(link.c_str()));
    // Nothing there to remove is false as well; true means that a file was removed.
    EXPECT_FALSE(removeUnusedTemporaryFile(pathOf("gone.dat.tmp-eeeeee").c_str()));
    EXPECT_EQ(entries(), (Names{"b.dat.tmp-bbbbbb", "c.dat.tmp-cccccc", "d.dat.tmp-dddddd"}));
    // Closing drops the lock, and the file that was refused above is now a leftover.
    close(writer);
    EXPECT_TRUE(removeUnusedTemporaryFile(held.c_str()));
}

} // namespace
