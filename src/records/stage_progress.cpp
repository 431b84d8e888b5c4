// The campaign's progress file: which of the ten stages are completed.
#include "records.h"

#include "game_files.h"
#include "assets.h"
#include "core.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char progressFilePath[] = "maps/Stages/progress.dat";

RecordNotices recordNotices;

void reportRecordSaveError(const std::string &text)
{
    // The flag is tested first, so after one box the folder check is no longer called. When that
    // check returns true, the text is only logged and the flag stays unset here, which leaves the
    // box available for a later failure.
    if (recordNotices.saveErrorShown || reportPlayerFolderProblem()) {
        log((" ERROR: " + text).c_str());
        return;
    }
    recordNotices.saveErrorShown = true;
    showFullError(text);
}

namespace
{

// Missing and Unreadable are kept apart because callers create a missing file but must leave an
// unreadable one alone.
enum class ReadResult { Read, Missing, Unreadable };

// Why a file that is there could not be read goes to reason when given
// (the caller then reports it), else to the log.
ReadResult readFlags(bool stageCompleted[10], std::string *reason = nullptr)
{
    // Cleared first, so that both failure results hand back ten false flags.
    for (int i = 0; i < 10; i++) {
        stageCompleted[i] = false;
    }
    FILE *f = openGameFile(progressFilePath, "r");
    if (!f) {
        // errno has to be looked at before any other call can change it.
        if (errno == ENOENT) {
            return ReadResult::Missing;
        }
        const char *why = fileErrorText(errno);
        if (reason) {
            *reason = why;
        } else {
            snprintf(program.messageBuffer, sizeof program.messageBuffer, "Couldn't read 'progress.dat': %s", why);
            log(program.messageBuffer);
        }
        return ReadResult::Unreadable;
    }
    // A folder opens for reading here; it holds no progress.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        if (reason) {
            *reason = "not a plain file";
        } else {
            log("Couldn't read 'progress.dat': not a plain file");
        }
        return ReadResult::Unreadable;
    }
    for (int i = 0; i < 10; i++) {
        // At the end of the file getc returns EOF, which is not '0' either. A file holding just
        // "10" therefore reads as stage 1 completed, stage 2 not, and stages 3 to 10 completed.
        stageCompleted[i] = getc(f) != '0';
    }
    fclose(f);
    return ReadResult::Read;
}

bool replaceProgress(const bool stageCompleted[10])
{
    // Ten bytes without a terminating zero; sizeof text below is the exact length of the file.
    char text[10];
    for (int i = 0; i < 10; i++) {
        text[i] = stageCompleted[i] ? '1' : '0';
    }
    std::string path = writePath(progressFilePath);
    if (isReadOnlyFile(path)) {
        // The player's choice: the file stays as it is.
        if (!recordNotices.progressReadOnly) {
            recordNotices.progressReadOnly = true;
            log(("Progress not saved: " + fullPath(path) + " is read-only").c_str());
        }
        return false;
    }
    char error[400];
    if (!replaceGameFile(progressFilePath, text, sizeof text, error, sizeof error)) {
        reportRecordSaveError(std::string("Couldn't save 'progress.dat': ") + error);
        return false;
    }
    return true;
}

} // namespace

bool writeProgressFile(short completedStages)
{
    bool stageCompleted[10];
    for (int i = 0; i < 10; i++) {
        // The first stages in order are marked: 5 writes "1111100000".
        stageCompleted[i] = i < completedStages;
    }
    if (!replaceProgress(stageCompleted)) {
        return false;
    }
    snprintf(program.messageBuffer, sizeof program.messageBuffer,
             "Created new 'progress.dat' file with %i stages completed", (int)completedStages);
    log(program.messageBuffer);
    return true;
}

bool readProgressFile(bool stageCompleted[10])
{
    return readFlags(stageCompleted) == ReadResult::Read;
}

void loadProgress(bool stageCompleted[10])
{
    // Only a missing file is created: one that exists but cannot be read
    // keeps the player's progress for a later, readable visit.
    if (readFlags(stageCompleted) == ReadResult::Missing && writeProgressFile(0)) {
        readFlags(stageCompleted);
    }
}

short completedCount(const bool stageCompleted[10])
{
    short n = 0;
    for (int i = 0; i < 10; i++) {
        n += stageCompleted[i];
    }
    return n;
}

short stageCount(const bool stageCompleted[10])
{
    // Index 4 is stage 5. With stages 1 to 5 completed the count is 6, which reaches the 6 that
    // stage 7 asks for.
    return (short)(completedCount(stageCompleted) + (stageCompleted[4] ? 1 : 0));
}

bool stageOpen(short stage, const bool stageCompleted[10])
{
    // Stage 1 asks for 0 and is always open. The count matters, not which stages make it up, apart
    // from the extra one for stage 5.
    return stageCount(stageCompleted) >= stage - 1;
}

bool survivalMapOpen(short map, const bool stageCompleted[10])
{
    // Map 1 needs 0 completed stages, map 2 needs 5 and map 3 all 10.
    return completedCount(stageCompleted) >= 5 * (map - 1);
}

namespace
{

// The fewest stages, finished in the campaign's order, that open a tile;
// 11 when none do.
template <class Opens> int stagesToFinish(Opens opens)
{
    for (int finished = 0; finished <= 10; finished++) {
        bool stageCompleted[10];
        for (int i = 0; i < 10; i++) {
            stageCompleted[i] = i < finished;
        }
        if (opens(stageCompleted)) {
            return finished;
        }
    }
    return 11;
}

} // namespace

void stageLockHint(short stage, char *out, size_t size)
{
    // As stages are finished in order here, the count is also the number of the last one. For
    // stage 7 the rule first holds at 5 finished, giving "Finish Stage 5"; for stage 8 it holds at
    // 6.
    int last = stagesToFinish([stage](const bool *stageCompleted) { return stageOpen(stage, stageCompleted); });
    if (last == 0 || last > 10) {
        snprintf(out, size, "%s", "");
    } else {
        snprintf(out, size, "Finish Stage %i", last);
    }
}

void survivalLockHint(short map, char *out, size_t size)
{
    // Map 2 gives 5 and "Finish 5 stages", map 3 gives 10 and "Finish all stages", and map 1 gives
    // 0 and an empty hint.
    int count = stagesToFinish([map](const bool *stageCompleted) { return survivalMapOpen(map, stageCompleted); });
    if (count == 0 || count > 10) {
        snprintf(out, size, "%s", "");
    } else if (count == 10) {
        snprintf(out, size, "Finish all stages");
    } else {
        snprintf(out, size, "Finish %i %s", count, count == 1 ? "stage" : "stages");
    }
}

bool saveStageCompleted(short stage)
{
    // Keeps the index stage - 1 inside the ten flags.
    if (stage < 1 || stage > 10) {
        return false;
    }
    bool stageCompleted[10];
    std::string reason;
    ReadResult read = readFlags(stageCompleted, &reason);
    if (read == ReadResult::Missing) {
        if (!writeProgressFile(stage)) {
            return false;
        }
        // The file just created is read back, so both cases go on with flags taken from the file.
        read = readFlags(stageCompleted, &reason);
    }
    // Going on here would write ten false flags plus this stage over the progress the player
    // already has.
    if (read != ReadResult::Read) {
        // The won stage is lost: the box a failed save gets, not a log line only.
        if (read == ReadResult::Unreadable) {
            reportRecordSaveError("Couldn't save 'progress.dat': could not read '" +
                                  fullPath(readPath(progressFilePath)) + "': " + reason);
        }
        return false;
    }
    stageCompleted[stage - 1] = true;
    // The whole file is rewritten, with the other nine flags as they were read.
    if (!replaceProgress(stageCompleted)) {
        return false;
    }
    snprintf(program.messageBuffer, sizeof program.messageBuffer, "Saved progress: stage %i completed", (int)stage);
    log(program.messageBuffer);
    return true;
}
