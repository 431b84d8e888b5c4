// The game's files in the portable and the installed mode.
#include "game_files.h"

#include "platform.h"
#include "safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

// Both start empty, so they are equal and the game is portable until setGameFolders is called. A
// root that is not empty ends in '/', which lets the code below join paths by plain concatenation.
std::string dataRoot, playerRoot; // "" is the working folder

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// does not.
bool isFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "./maps/x" and "maps/x" are the same file; a trailing '/' is dropped.
std::string gamePath(const char *path)
{
    // Null is treated as an empty path, and the loop strips repeated prefixes: "././maps/" ends as
    // "maps". The game folder itself, ".", becomes the empty string. Any ".." is left as it
    // stands.
    std::string p = path ? path : "";
    while (p.compare(0, 2, "./") == 0) {
        p.erase(0, 2);
    }
    if (p == ".") {
        p.clear();
    }
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    return p;
}

// An empty p means the root folder itself. With an empty root too, the answer has to be ".",
// because an empty path cannot be opened.
std::string under(const std::string &root, const std::string &p)
{
    if (p.empty()) {
        return root.empty() ? "." : root;
    }
    return root + p;
}

// mkdir -p of every folder above path (not path itself), the ones under
// root only. Errors show up when the file itself is opened.
void makeParents(const std::string &root, const std::string &relative)
{
    // For "maps/Stages/progress.dat" this makes "maps" and then "maps/Stages" under root; the part
    // after the last slash is never made. The root must already exist.
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        mkdir((root + relative.substr(0, slash)).c_str(), 0755);
    }
}

// mkdir -p of an absolute folder; new folders are private to the player.
bool makeFolders(const std::string &folder, std::string *error)
{
    // The search starts at 1 to step over the leading slash: "/a/b" makes "/a", then "/a/b", where
    // slash is npos and substr takes the whole string. A trailing slash ends the loop as well.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = part + ": " + strerror(errno);
            return false;
        }
        if (slash == std::string::npos || slash + 1 >= folder.size()) {
            break;
        }
    }
    // EEXIST was accepted above even when the existing entry is a file, so the result is checked
    // here.
    if (!isFolder(folder)) {
        *error = folder + ": not a folder";
        return false;
    }
    return true;
}

// HOME counts only when it is an absolute path; otherwise the user's passwd entry is asked. Empty
// when neither gives an absolute folder.
std::string homeFolder()
{
    const char *home = getenv("HOME");
    if (home && home[0] == '/') {
        return home;
    }
    const passwd *entry = getpwuid(getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

// An empty folder stays empty: adding a slash would turn the working folder into the file system's
// root.
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace

void setGameFolders(const std::string &data, const std::string &player)
{
    dataRoot = withSlash(data);
    playerRoot = withSlash(player);
}

const std::string &dataFolder()
{
    return dataRoot;
}
const std::string &playerFolder()
{
    return playerRoot;
}
bool installedMode()
{
    return dataRoot != playerRoot;
}

bool findGameFolders(std::string *report)
{
    report->clear();
    char exe[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        return false;
    }
    exe[n] = '\0';
    char *lastSlash = strrchr(exe, '/');
    if (!lastSlash) {
        return false;
    }
    *lastSlash = '\0';
    char data[PATH_MAX];
    std::string candidate = std::string(exe) + "/../share/games/orbitane";
    // realpath also removes the "/../" from the candidate, so the data folder is kept as a plain
    // absolute path.
    if (!isFolder(candidate) || !realpath(candidate.c_str(), data)) {
        return false; // portable: the working folder holds everything
    }

    // XDG: an unset, empty or relative XDG_DATA_HOME means ~/.local/share.
    const char *xdg = getenv("XDG_DATA_HOME");
    std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : homeFolder();
    if (base.empty()) {
        // No home at all: the working folder takes the player's files.
        setGameFolders(data, "");
        *report = "Couldn't find a home folder; the player's files go to the working folder";
        return true;
    }
    if (!(xdg && xdg[0] == '/')) {
        base += "/.local/share";
    }
    std::string player = withSlash(base) + "orbitane";
    setGameFolders(data, player);

    std::string error;
    bool ok = makeFolders(player, &error);
    for (const char *sub : {"images", "maps", "maps/Stages", "maps/Survival"}) {
        // After the first failure the remaining folders are skipped, which keeps the first error
        // for the report. The installed mode is already set by then, so the function still returns
        // true.
        if (ok && mkdir((playerRoot + sub).c_str(), 0755) != 0 && errno != EEXIST) {
            error = playerRoot + sub + ": " + strerror(errno);
            ok = false;
        }
    }
    *report = ok ? "Data in " + dataRoot + ", player's files in " + playerRoot
                 : "Couldn't create the folder for the player's files: " + error;
    return true;
}

namespace
{

// Stays empty when the program was started in its own folder; startedPath then returns paths
// unchanged.
std::string startFolder; // set once the program has left it

} // namespace

bool enterProgramFolder(std::string *report)
{
    report->clear();
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n < 0) {
        *report = std::string("Couldn't find the game's folder: /proc/self/exe: ") + strerror(errno);
        return false;
    }
    exe[n] = '\0';
    char *lastSlash = strrchr(exe, '/');
    if (!lastSlash) {
        *report = std::string("Couldn't find the game's folder: the program is at '") + exe + "'";
        return false;
    }
    *lastSlash = '\0';
    const char *folder = exe[0] ? exe : "/";
    struct stat here, there;
    // Device and inode are compared rather than path text, so the same folder reached through a
    // link is recognised and no move is made.
    if (stat(".", &here) == 0 && stat(folder, &there) == 0 && here.st_dev == there.st_dev &&
        here.st_ino == there.st_ino) {
        return true;
    }
    char cwd[PATH_MAX];
    // Must be read before chdir, after which the starting folder can no longer be asked for.
    std::string before = getcwd(cwd, sizeof cwd) ? cwd : "";
    if (chdir(folder) != 0) {
        *report = std::string("Couldn't enter the game's folder ") + folder + ": " + strerror(errno);
        return false;
    }
    startFolder = before;
    return true;
}

std::string startedPath(const char *path)
{
    if (!path || path[0] == '/' || startFolder.empty()) {
        return path ? path : "";
    }
    // A start folder of "/" already ends in the separator, so none is added.
    return startFolder + (startFolder == "/" ? "" : "/") + path;
}

// The .dat test comes first, so "maps/Stages/progress.dat" is the player's although it lies deeper
// than maps/. Other files under maps/ qualify only without a second slash, which is what the
// search from index 5 checks.
bool isPlayerFile(const char *path)
{
    std::string p = gamePath(path);
    const std::string dat = ".dat";
    if (p.size() >= dat.size() && p.compare(p.size() - dat.size(), dat.size(), dat) == 0) {
        return true;
    }
    if (p.compare(0, 8, "replays/") == 0 && p.size() > 8) {
        return true;
    }
    return p.compare(0, 5, "maps/") == 0 && p.find('/', 5) == std::string::npos && p.size() > 5;
}

// Portable and absolute paths pass through untouched, and null gives an empty string. A player
// file that does not exist yet falls through to the data folder, so a shipped copy serves until
// the first write makes the player's own.
std::string readPath(const char *path)
{
    if (!installedMode() || !path || path[0] == '/') {
        return path ? path : "";
    }
    std::string p = gamePath(path);
    if (isPlayerFile(path)) {
        std::string own = under(playerRoot, p);
        if (access(own.c_str(), F_OK) == 0) {
            return own;
        }
    }
    return under(dataRoot, p);
}

std::string writePath(const char *path)
{
    if (!installedMode() || !path || path[0] == '/') {
        return path ? path : "";
    }
    std::string p = gamePath(path);
    // The player's folder may have gone since start-up: made again here.
    std::string error;
    // makeParents creates only folders below the root, so a lost root has to be made first. An
    // error here is not reported; it shows when the file is opened.
    if (!playerRoot.empty() && !isFolder(playerRoot)) {
        makeFolders(playerRoot.substr(0, playerRoot.size() - 1), &error);
    }
    makeParents(playerRoot, p);
    return under(playerRoot, p);
}

// The type is checked on the open descriptor, not on the path, so the file examined is the one
// that is read. On success the stream owns the descriptor and fclose closes it.
FILE *openPlainFile(const char *realPath, const char *mode)
{
    int fd = open(realPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : notPlainFileError;
    } else {
        // Reads of a regular file never wait; the flag goes all the same.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    FILE *stream = err ? nullptr : fdopen(fd, mode);
    if (!stream) {
        // close may change errno, so the reason is saved before it and put back afterwards for the
        // caller.
        err = err ? err : errno;
        close(fd);
        errno = err;
    }
    return stream;
}

const char *fileErrorText(int err)
{
    return err == notPlainFileError ? "not a plain file" : strerror(err);
}

std::string fullPath(const std::string &realPath)
{
    if (realPath.empty() || realPath[0] == '/') {
        return realPath;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        return realPath;
    }
    std::string p = realPath;
    while (p.compare(0, 2, "./") == 0) {
        p.erase(0, 2);
    }
    // cwd[1] is zero only when the working folder is "/", which needs no further separator.
    return std::string(cwd) + (cwd[1] ? "/" : "") + p;
}

bool playerFolderReady(std::string *problem)
{
    // An empty player root is the working folder, used when no home was found, so there is nothing
    // to create.
    if (!installedMode() || playerRoot.empty()) {
        return true;
    }
    return makeFolders(playerRoot.substr(0, playerRoot.size() - 1), problem);
}

bool isReadOnlyFile(const std::string &realPath)
{
    struct stat st;
    if (stat(realPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return (st.st_mode & S_IWUSR) == 0 || access(realPath.c_str(), W_OK) != 0;
}

namespace
{

// A temporary name of one of the player's files: the target ends in .dat
// or .replay, or was cut to fit the suffix.
bool isStaleTemporaryName(const char *name)
{
    if (!isTemporaryFileName(name)) {
        return false;
    }
    // Only the length of the suffix matters here: eleven characters are cut, leaving
    // "settings.dat" of a name such as "settings.dat.tmp-Ab12Cd".
    std::string target(name, strlen(name) - strlen(".tmp-XXXXXX"));
    auto endsWith = [&target](const char *end) {
        size_t n = strlen(end);
        return target.size() > n && target.compare(target.size() - n, n, end) == 0;
    };
    // A name cut to fit has lost its ending, so its length is the sign instead: with a NAME_MAX of
    // 255 the target is 244 characters long.
    return endsWith(".dat") || endsWith(".replay") || target.size() == NAME_MAX - strlen(".tmp-XXXXXX");
}

// The names are collected and the folder closed before the caller removes anything. They include
// "." and ".."; a folder that cannot be opened gives an empty list.
std::vector<std::string> entriesOf(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

} // namespace

int removeStaleTemporaryFiles()
{
    std::vector<std::string> folders;
    for (const char *sub : {"", "images/", "maps/", "maps/Stages/", "maps/Survival/", "replays/"}) {
        folders.push_back(playerRoot + sub);
    }
    std::string kept = playerRoot + "replays/hiscores/";
    for (const std::string &name : entriesOf(kept)) {
        // Each folder inside replays/hiscores/ is searched too. The dot entries are folders as
        // well, and ".." would bring in replays/ a second time.
        if (name != "." && name != ".." && isFolder(kept + name)) {
            folders.push_back(kept + name + "/");
        }
    }
    int removed = 0;
    for (const std::string &folder : folders) {
        for (const std::string &name : entriesOf(folder)) {
            std::string path = folder + name;
            // The name is tested first, so no other file reaches the removal, and only a removal
            // that succeeds is counted.
            if (isStaleTemporaryName(name.c_str()) && removeUnusedTemporaryFile(path.c_str())) {
                removed++;
            }
        }
    }
    return removed;
}

FILE *openGameFile(const char *path, const char *mode)
{
    // Only these exact modes read; "r+" goes to fopen on the player's path and so never touches
    // the shipped copy.
    bool reading = strcmp(mode, "r") == 0 || strcmp(mode, "rb") == 0;
    return reading ? openPlainFile(readPath(path).c_str(), mode) : fopen(writePath(path).c_str(), mode);
}

bool replaceGameFile(const char *path, const char *data, size_t length, char *error, size_t errorSize)
{
    // writePath runs first and creates the parent folders; fullPath then makes the path absolute,
    // so an error names the whole of it.
    return replaceFile(fullPath(writePath(path)).c_str(), data, length, error, errorSize);
}

bool replaceGameFile(const char *path, const std::string &data, char *error, size_t errorSize)
{
    return replaceGameFile(path, data.data(), data.size(), error, errorSize);
}

std::vector<std::string> listGameDirectory(const char *path, bool *opened)
{
    if (!installedMode()) {
        return platform().listDirectory(path, opened);
    }
    std::string p = gamePath(path);
    bool ownOpened = false, shippedOpened = false;
    std::vector<std::string> names = platform().listDirectory(under(playerRoot, p).c_str(), &ownOpened);
    std::vector<std::string> shipped = platform().listDirectory(under(dataRoot, p).c_str(), &shippedOpened);
    if (opened) {
        *opened = ownOpened || shippedOpened;
    }
    for (const std::string &name : shipped) {
        // A name present in both folders is listed once, at the player's position.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}
