// The stage progress file through the real reader and the real save: the
// flags follow the reading rule, the counts stay in range, and saving a
// won stage marks that stage and keeps every other flag as it was read.
//
// The first byte picks what stands at the file's place (the rest of the
// input as the file, nothing, or a folder) and the stage to save.
#include "fuzz_support.h"

#include "modes.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <algorithm>

static FuzzWorld &fuzzWorld()
{
    static FuzzWorld w;
    static bool made = false;
    if (!made) {
        made = mkdir("maps/Stages", 0755) == 0;
    }
    return w;
}

namespace
{

enum class Kind { File, Missing, Folder };

// The reading rule: the first ten characters, anything but "0" completed,
// and so is every position past the end of a shorter file.
std::string ruleFlags(const std::string &file)
{
    std::string flags;
    for (size_t i = 0; i < 10; i++) {
        flags += i < file.size() && file[i] == '0' ? '0' : '1';
    }
    return flags;
}

std::string asText(const bool stageCompleted[10])
{
    std::string s;
    for (int i = 0; i < 10; i++) {
        s += stageCompleted[i] ? '1' : '0';
    }
    return s;
}

void checkCounts(const bool stageCompleted[10])
{
    std::string flags = asText(stageCompleted);
    short n = completedCount(stageCompleted);
    short stages = stageCount(stageCompleted);
    FUZZ_CHECK(n >= 0 && n <= 10 && n == std::count(flags.begin(), flags.end(), '1'), "%d completed for %s", n,
               flags.c_str());
    FUZZ_CHECK(stages >= 0 && stages <= 11 && stages == n + (stageCompleted[4] ? 1 : 0), "stage count %d for %s",
               stages, flags.c_str());
}

bool isFolder(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = fuzzWorld();
    uint8_t mode = size > 0 ? data[0] : 0;
    std::string file;
    if (size > 0) {
        file.assign(reinterpret_cast<const char *>(data) + 1, size - 1);
    }
    // Low three bits: mostly a file; 6 none; 7 a folder in its place.
    Kind kind = (mode & 7) == 6 ? Kind::Missing : (mode & 7) == 7 ? Kind::Folder : Kind::File;
    // The stage, 0 to 11: the two ends are out of range.
    short stage = (short)((mode >> 3) % 12);
    bool inRange = stage >= 1 && stage <= 10;

    unlink(progressFilePath);
    rmdir(progressFilePath);
    if (kind == Kind::File) {
        w.writeInput(progressFilePath, data + (size > 0), file.size());
    } else if (kind == Kind::Folder && mkdir(progressFilePath, 0755) != 0) {
        abort();
    }
    w.fake.boxes.clear();
    size_t descriptors = openDescriptors();
    w.startLog();

    bool stageCompleted[10];
    std::fill(stageCompleted, stageCompleted + 10, true);
    bool read = readProgressFile(stageCompleted);
    FUZZ_CHECK(read == (kind == Kind::File), "read %d for kind %d", read, (int)kind);
    std::string flags = asText(stageCompleted);
    if (kind == Kind::File) {
        FUZZ_CHECK(flags == ruleFlags(file), "read as %s, not %s", flags.c_str(), ruleFlags(file).c_str());
    } else {
        FUZZ_CHECK(flags == "0000000000", "no file read as %s", flags.c_str());
    }
    checkCounts(stageCompleted);
    std::string log = w.takeLog();
    const char *unreadable = "Couldn't read 'progress.dat': Is a directory\n";
    FUZZ_CHECK(log == (kind == Kind::Folder ? unreadable : ""), "the read logged: %s", log.c_str());

    w.startLog();
    bool saved = saveStageCompleted(stage);
    log = w.takeLog();
    std::string after = readFile(progressFilePath);
    std::string savedLine = "Saved progress: stage " + std::to_string(stage) + " completed\n";
    if (!inRange) {
        FUZZ_CHECK(!saved && log.empty(), "stage %d saved", stage);
        FUZZ_CHECK(kind != Kind::File || after == file, "stage %d changed the file", stage);
        FUZZ_CHECK(kind != Kind::Missing || access(progressFilePath, F_OK) != 0, "stage %d made a file", stage);
    } else if (kind == Kind::Folder) {
        FUZZ_CHECK(!saved, "saved over a folder");
        // The won stage is lost: said with the file's full path and the reason.
        const std::string said = " ERROR: Couldn't save 'progress.dat': could not read '";
        const std::string why = "/maps/Stages/progress.dat': Is a directory\n";
        FUZZ_CHECK(log.compare(0, said.size(), said) == 0 && log.size() > said.size() + why.size() &&
                       log.compare(log.size() - why.size(), why.size(), why) == 0,
                   "the save over a folder logged: %s", log.c_str());
        // The first such loss of the run is also shown in a box, then only logged.
        FUZZ_CHECK(w.fake.boxes.size() <= 1, "%zu boxes for one lost stage", w.fake.boxes.size());
        w.fake.boxes.clear();
    } else {
        FUZZ_CHECK(saved, "stage %d not saved", stage);
        // A first save marks stages 1 to the won one; later ones keep what was read.
        std::string expected = kind == Kind::File ? flags : std::string(stage, '1') + std::string(10 - stage, '0');
        expected[stage - 1] = '1';
        FUZZ_CHECK(after == expected, "saved as '%s', not %s", after.c_str(), expected.c_str());
        std::string created = "Created new 'progress.dat' file with " + std::to_string(stage) + " stages completed\n";
        FUZZ_CHECK(log == (kind == Kind::Missing ? created + savedLine : savedLine), "the save logged: %s",
                   log.c_str());
        std::fill(stageCompleted, stageCompleted + 10, false);
        FUZZ_CHECK(readProgressFile(stageCompleted) && asText(stageCompleted) == expected, "read back as %s",
                   asText(stageCompleted).c_str());
        checkCounts(stageCompleted);
    }

    // What the selection screens read: a missing file is made with nothing completed.
    bool existed = access(progressFilePath, F_OK) == 0;
    std::string before = readFile(progressFilePath);
    std::fill(stageCompleted, stageCompleted + 10, true);
    w.startLog();
    loadProgress(stageCompleted);
    log = w.takeLog();
    if (kind == Kind::Folder) {
        FUZZ_CHECK(asText(stageCompleted) == "0000000000" && isFolder(progressFilePath), "a folder read as progress");
        FUZZ_CHECK(log == unreadable, "the load logged: %s", log.c_str());
    } else if (!existed) {
        FUZZ_CHECK(readFile(progressFilePath) == "0000000000" && asText(stageCompleted) == "0000000000",
                   "made as '%s', read as %s", readFile(progressFilePath).c_str(), asText(stageCompleted).c_str());
        FUZZ_CHECK(log == "Created new 'progress.dat' file with 0 stages completed\n", "the load logged: %s",
                   log.c_str());
    } else {
        FUZZ_CHECK(readFile(progressFilePath) == before, "the load changed the file");
        FUZZ_CHECK(asText(stageCompleted) == ruleFlags(before), "loaded as %s", asText(stageCompleted).c_str());
        FUZZ_CHECK(log.empty(), "the load logged: %s", log.c_str());
    }
    checkCounts(stageCompleted);

    // Nothing left behind: no descriptor, no temporary file, no box.
    FUZZ_CHECK(openDescriptors() == descriptors, "%zu descriptors open, %zu before", openDescriptors(), descriptors);
    std::vector<std::string> files = folderEntries("maps/Stages");
    FUZZ_CHECK(files.size() == 1 && files[0] == "progress.dat", "%zu entries in maps/Stages", files.size());
    FUZZ_CHECK(w.fake.boxes.empty(), "a box: %s", w.fake.boxes[0].text.c_str());
    return 0;
}
