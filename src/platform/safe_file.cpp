#include "safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef NAME_MAX
#define NAME_MAX 255
#endif

namespace
{

SafeFileOps ops = {};
int (*lockOp)(int fd) = nullptr;

ssize_t callWrite(int fd, const void *buf, size_t count)
{
    return ops.writeFn ? ops.writeFn(fd, buf, count) : write(fd, buf, count);
}
int callFsync(int fd)
{
    return ops.fsyncFn ? ops.fsyncFn(fd) : fsync(fd);
}
int callClose(int fd)
{
    return ops.closeFn ? ops.closeFn(fd) : close(fd);
}
int callRename(const char *from, const char *to)
{
    return ops.renameFn ? ops.renameFn(from, to) : rename(from, to);
}
int callLock(int fd)
{
    return lockOp ? lockOp(fd) : flock(fd, LOCK_EX);
}

void reportText(char *error, size_t errorSize, const char *what, const char *path, const char *reason)
{
    if (error && errorSize > 0)
        snprintf(error, errorSize, "could not %s '%s': %s", what, path, reason);
}

void report(char *error, size_t errorSize, const char *what, const char *path, int err)
{
    reportText(error, errorSize, what, path, strerror(err));
}

// A rename puts a regular file in the place of whatever the name held: a
// device, a FIFO or a socket there would be replaced, not written.
const char *refusedTarget(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0 || S_ISREG(st.st_mode))
        return nullptr;
    return S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a plain file";
}

// The temporary file, created and locked. The lock tells the start-up
// clean-up of another copy that the file is being written; one that
// removed it in the moment before the lock leaves it unlinked, and then
// the writer starts again with a new name.
int createLockedTemporary(std::string *temp, int *err)
{
    const std::string pattern = *temp;
    for (int attempt = 0; attempt < 10; attempt++) {
        *temp = pattern;
        int fd = mkostemp(&(*temp)[0], O_CLOEXEC);
        if (fd < 0) {
            *err = errno;
            return -1;
        }
        // A file system without locks still gets the file, unguarded.
        if (callLock(fd) != 0)
            return fd;
        struct stat st;
        if (fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        close(fd);
    }
    *err = EAGAIN;
    return -1;
}

// The mode fopen(path, "w") ends with: an existing file keeps its own,
// a new one gets 0666 less the umask. umask can only be read by setting it.
mode_t modeFor(const char *path)
{
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        ssize_t n = callWrite(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // A write that makes no progress would loop forever.
            errno = EIO;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void setSafeFileOpsForTests(const SafeFileOps *replacement)
{
    ops = replacement ? *replacement : SafeFileOps{};
}

void setTemporaryLockForTests(int (*lockFn)(int fd))
{
    lockOp = lockFn;
}

bool replaceFile(const char *path, const char *data, size_t length, char *error, size_t errorSize)
{
    std::string target = path ? path : "";
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    // The temporary file must sit in the same folder so that the rename is
    // atomic; its name is cut so that a name near the limit still fits.
    static const char suffix[] = ".tmp-XXXXXX";
    size_t room = NAME_MAX - (sizeof suffix - 1);
    std::string temp = folder + name.substr(0, room) + suffix;

    if (const char *reason = refusedTarget(target.c_str())) {
        reportText(error, errorSize, "replace", target.c_str(), reason);
        return false;
    }
    int err = 0;
    int fd = createLockedTemporary(&temp, &err);
    if (fd < 0) {
        report(error, errorSize, "create a temporary file for", target.c_str(), err);
        return false;
    }
    // The lock belongs to the open file, so this copy keeps it from the
    // close until the rename is done.
    int lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);

    const char *what = nullptr;
    if (fchmod(fd, modeFor(target.c_str())) != 0)
        what = "set the mode of";
    else if (!writeAll(fd, data, length))
        what = "write";
    else if (callFsync(fd) != 0)
        what = "sync";
    if (what) {
        err = errno;
        callClose(fd);
    } else if (callClose(fd) != 0) {
        // Some file systems only report a failed write back at close.
        err = errno;
        what = "close";
    }
    const char *refused = what ? nullptr : refusedTarget(target.c_str());
    if (!what && !refused && callRename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        what = "replace";
    }
    if (what || refused) {
        unlink(temp.c_str());
        if (lockFd >= 0)
            close(lockFd);
        if (refused)
            reportText(error, errorSize, "replace", target.c_str(), refused);
        else
            report(error, errorSize, what, target.c_str(), err);
        return false;
    }
    if (lockFd >= 0)
        close(lockFd);

    // Makes the rename itself survive a power cut. The new file is in place
    // by now, so a failure here is not reported: false would claim the old
    // file is still there.
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        callFsync(dir);
        close(dir);
    }
    if (error && errorSize > 0)
        error[0] = '\0';
    return true;
}

bool isTemporaryFileName(const char *name)
{
    static const char marker[] = ".tmp-";
    size_t length = name ? strlen(name) : 0;
    size_t tail = sizeof marker - 1 + 6;
    if (length <= tail || strncmp(name + length - tail, marker, sizeof marker - 1) != 0) {
        return false;
    }
    for (size_t i = length - 6; i < length; i++) {
        unsigned char c = (unsigned char)name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

bool removeUnusedTemporaryFile(const char *path)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = open(path, O_WRONLY | flags); // a file of mode 0200 is still ours to ask
    if (fd < 0)
        return false;
    // Taken without waiting: a writer holds it until its rename. The name
    // must still be this file's, not one made under it since.
    struct stat held, named;
    bool removed = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                   lstat(path, &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
                   unlink(path) == 0;
    close(fd);
    return removed;
}

bool replaceFile(const char *path, const std::string &data, char *error, size_t errorSize)
{
    return replaceFile(path, data.data(), data.size(), error, errorSize);
}
