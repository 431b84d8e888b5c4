// Replay files through the real reader. Whatever the bytes: no read outside
// them (the sanitizer), no allocation larger than the reader's bound for
// an input of that size, one reason in one line for a refused file, and
// for an accepted one values a game can write (the header's and every
// frame's, the overlays' choices among them), a map inside that matches
// its checksum, frames that unpack to their count, checkpoints in order, a
// file that writes back to the same replay, and a player that takes every
// frame, gives its choices, and then runs out. The game's check of the file
// and its map refuses it too when the map is not there, or when the map
// inside is one the map reader refuses.
#include "fuzz_support.h"

#include "game.h"
#include "replay.h"

#include <sanitizer/allocator_interface.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The largest single allocation since the last reset, as the sanitizer's
// allocator sees every one of them.
static size_t largestAllocation = 0;

static void noteAllocation(const volatile void *, size_t size)
{
    if (size > largestAllocation) {
        largestAllocation = size;
    }
}

static void noteFree(const volatile void *) {}

static const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);

static bool sameReplay(const Replay &a, const Replay &b)
{
    const ReplayHeader &x = a.header, &y = b.header;
    bool header = strcmp(x.gameVersion, y.gameVersion) == 0 && strcmp(x.map, y.map) == 0 && x.mapCrc == y.mapCrc &&
                  x.mapSize == y.mapSize && x.seed == y.seed && x.mapDebugKeys == y.mapDebugKeys && x.date == y.date &&
                  x.previousLeftButton == y.previousLeftButton && x.levelText == y.levelText &&
                  x.levelTextCounter == y.levelTextCounter && x.frameBudgetMs == y.frameBudgetMs &&
                  x.mapText == y.mapText;
    bool checkpoints = a.checkpoints.size() == b.checkpoints.size();
    for (size_t i = 0; checkpoints && i < a.checkpoints.size(); i++) {
        checkpoints =
            a.checkpoints[i].frame == b.checkpoints[i].frame && a.checkpoints[i].hash == b.checkpoints[i].hash;
    }
    return header && checkpoints && a.version == b.version && a.frames == b.frames && a.frameCount == b.frameCount &&
           a.result == b.result;
}

static void checkAccepted(const Replay &r)
{
    FUZZ_CHECK(r.frameCount <= maxReplayFrames, "%u frames", r.frameCount);
    const ReplayHeader &h = r.header;
    FUZZ_CHECK(h.frameBudgetMs >= replayShortestBudget && h.frameBudgetMs <= replayLongestBudget, "budget %d",
               h.frameBudgetMs);
    FUZZ_CHECK(h.levelText >= 0 && h.levelText <= replayLastLevelText, "level text %d", h.levelText);
    FUZZ_CHECK(h.levelTextCounter >= 0 && h.levelTextCounter <= 0x3FFFFFFF, "level text counter %d",
               h.levelTextCounter);
    FUZZ_CHECK(h.date >= 0, "date %lld", (long long)h.date);
    FUZZ_CHECK(r.header.map[0] != '\0' && memchr(r.header.map, '\0', sizeof r.header.map), "map name");
    for (size_t i = 1; i < r.checkpoints.size(); i++) {
        FUZZ_CHECK(r.checkpoints[i].frame > r.checkpoints[i - 1].frame, "checkpoint %zu out of order", i);
    }
    FUZZ_CHECK(r.result.frames >= 0, "result frames %d", r.result.frames);
    FUZZ_CHECK(r.version >= replayOldestFormat && r.version <= replayFormatVersion, "format %d", r.version);
    FUZZ_CHECK(r.version >= 2 || h.mapText.empty(), "a map inside a file of format %d", r.version);
    FUZZ_CHECK(h.mapText.size() <= maxReplayMapText, "a map of %zu bytes inside", h.mapText.size());
    FUZZ_CHECK(h.mapText.empty() ||
                   (h.mapText.size() == h.mapSize &&
                    (uint32_t)crc32(0L, (const Bytef *)h.mapText.data(), (uInt)h.mapText.size()) == h.mapCrc),
               "a map inside that its checksum does not name");

    // Every frame unpacks, each the same as the player gives it.
    std::vector<FrameInput> frames;
    FrameUnpacker u(r.frames, r.frameCount);
    FrameInput f;
    while (u.next(&f) && frames.size() < 100000) {
        FUZZ_CHECK(f.keys < (1u << tapedKeyCount), "keys %x", f.keys);
        FUZZ_CHECK(f.mouseX >= 0 && f.mouseX <= replayPointerWidth && f.mouseY >= 0 && f.mouseY <= replayPointerHeight,
                   "pointer %d,%d", f.mouseX, f.mouseY);
        FUZZ_CHECK((f.focus & ~fullFocus) == 0, "window state %x", f.focus);
        int first = choiceAt(f.choices, 0), second = choiceAt(f.choices, 1);
        FUZZ_CHECK(first <= replayLastChoice && second <= replayLastChoice && (first || !second), "choices %x",
                   f.choices);
        FUZZ_CHECK(r.version >= 2 || f.choices == 0, "choices in a file of format %d", r.version);
        frames.push_back(f);
    }
    FUZZ_CHECK(frames.size() == 100000 || u.atEnd(), "the frames end before their count");

    ReplayPlayer player(r, false);
    size_t played = 0;
    for (; played < frames.size() + 3 && played < 100003; played++) {
        player.sampled();
        if (played < frames.size()) {
            FUZZ_CHECK(input.mouseX == frames[played].mouseX && input.mouseY == frames[played].mouseY &&
                           input.leftButtonDown == frames[played].leftButton,
                       "the player gave frame %zu otherwise", played);
            FUZZ_CHECK(player.givesChoices() == (r.version >= 2) &&
                           player.choices() == (r.version >= 2 ? frames[played].choices : 0),
                       "the player gave the choices of frame %zu otherwise", played);
        } else {
            FUZZ_CHECK(player.choices() == 0, "a choice after the tape ran out");
        }
    }
    FUZZ_CHECK(frames.size() == 100000 || player.ranOut(), "the player did not run out after every frame");
    input = Input();

    // Written again, it reads back the same.
    std::string again = encodeReplay(r);
    Replay back;
    FUZZ_CHECK(decodeReplay(again.data(), again.size(), &back) == ReplayError::None, "a written replay is refused");
    FUZZ_CHECK(sameReplay(r, back), "a written replay reads back otherwise");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = plainFuzzWorld();
    w.fake.boxes.clear();
    FUZZ_CHECK(hooksInstalled, "the allocation hooks are not in place");

    largestAllocation = 0;
    Replay r;
    int version = -1;
    std::string detail;
    ReplayError error = decodeReplay((const char *)data, size, &r, &version, &detail);
    size_t bound = std::max<size_t>(size * 1100, 65536);
    FUZZ_CHECK(largestAllocation <= bound && largestAllocation <= maxReplayBody + 65536,
               "%zu bytes allocated at once for %zu bytes of input", largestAllocation, size);
    std::string reason = replayErrorText(error, version, detail.c_str());
    if (error == ReplayError::None) {
        checkAccepted(r);
    } else {
        FUZZ_CHECK(!reason.empty() && reason.find('\n') == std::string::npos, "reason '%s'", reason.c_str());
        FUZZ_CHECK(r.frameCount == 0 && r.frames.empty(), "a refused file filled the replay");
    }

    // The file as the game opens it: the same verdict, nothing left open,
    // and with no map in the folder never a game.
    w.writeInput("fuzzed.replay", data, size);
    size_t descriptors = openDescriptors();
    Replay fromFile;
    std::string fileReason;
    ReplayError fileError = readReplayFile("fuzzed.replay", &fromFile, &fileReason);
    FUZZ_CHECK(fileError == error, "the file read %d, the bytes %d", (int)fileError, (int)error);
    FUZZ_CHECK(fileReason == reason, "'%s' and '%s'", fileReason.c_str(), reason.c_str());
    ReplayRun run;
    bool opened = openReplayRun("fuzzed.replay", &run);
    bool carried = error == ReplayError::None && !r.header.mapText.empty();
    if (!carried) {
        FUZZ_CHECK(!opened, "a replay without its map was taken");
    } else {
        // Its map inside decides: the map reader's verdict, without a box.
        bool readable = isSafeMapName(r.header.map) && mapTextFault(r.header.mapText).empty();
        FUZZ_CHECK(opened == readable, "a map inside %s", opened ? "that the reader refuses was taken" : "was refused");
        FUZZ_CHECK(readable || !replayProblem(r).empty(), "no problem named for a refused map inside");
    }
    FUZZ_CHECK(opened || (run.verdict == ReplayRun::Unusable && !run.reason.empty() &&
                          run.reason.find('\n') == std::string::npos),
               "reason '%s'", run.reason.c_str());
    FUZZ_CHECK(openDescriptors() == descriptors, "the replay file was left open");
    FUZZ_CHECK(w.fake.boxes.empty(), "a box while only reading");
    return 0;
}
