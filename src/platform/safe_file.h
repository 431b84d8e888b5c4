// Whole-file replacement for the player's files (hiscores, stage progress,
// settings). The new content goes to a temporary file beside the target,
// is synced, and is renamed over the target, so a crash, a kill or a full
// disk leaves either the old file or the new one, never half of either.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Replaces the file at path with length bytes of data. A new file gets the
// mode fopen(path, "w") would give it (0666 less the umask); an existing one
// keeps its mode. A path that names anything but a regular file (a folder,
// a device, a FIFO, a socket, or a link to one) is refused and left as it
// is. On failure the old file is untouched, no temporary file is
// left, error receives a short reason with the system's message (cut to
// errorSize, nothing written when errorSize is 0) and the result is false.
// On success error is set to an empty string.
//
// The temporary file is locked (flock, exclusive) from its creation until
// the rename, so that removeUnusedTemporaryFile of another copy leaves it.
bool replaceFile(const char *path, const char *data, size_t length, char *error, size_t errorSize);
bool replaceFile(const char *path, const std::string &data, char *error, size_t errorSize);

// A name replaceFile gives its temporary files: the target's name (cut
// to fit) and ".tmp-" with six letters or digits. Left behind only when
// the game was killed between creating one and the rename.
bool isTemporaryFileName(const char *name);

// Removes the file at path, a temporary file of replaceFile, when no
// running writer holds it: true when it went. One being written stays, and
// so does one that is not a regular file or cannot be opened to ask.
bool removeUnusedTemporaryFile(const char *path);

// The system calls replaceFile goes through, so tests can make any step fail
// with a chosen errno or write in short pieces. A null member uses the real
// call. Not for the game's own use.
struct SafeFileOps {
    ssize_t (*writeFn)(int fd, const void *buf, size_t count);
    int (*fsyncFn)(int fd); // the temporary file and then its folder
    int (*closeFn)(int fd); // the temporary file
    int (*renameFn)(const char *from, const char *to);
};

// Installs ops (copied); nullptr goes back to the real calls.
void setSafeFileOpsForTests(const SafeFileOps *ops);
// The lock replaceFile takes on its temporary file just after creating it
// (flock exclusive); nullptr goes back to the real call.
void setTemporaryLockForTests(int (*lockFn)(int fd));
