// Replays played. The first byte is the format version, the rest the body
// of a replay file: the target packs them into a whole file with its
// lengths and checksum, so that a change reaches the reader's checks
// instead of failing the checksum. Whatever the reader takes is played as
// the viewer or the simulator plays it, headless, with the real shop, esc
// menu and tutorial pages, in format 2 with the overlays' choices from the
// tape and on the map carried inside when there is one: under the
// sanitizers no value it lets through may overflow or read outside an
// array, and the game may take no more frames than the tape holds (a hang
// shows as a timeout).
//
// Half the changes are the fuzzer's own, on the bytes; the other half keep
// the body whole and change one of its values to one at or past a bound
// (a header field, or a frame's pointer, window state, keys, button, quit
// or choices over a stretch of frames, a line of the map inside with its
// checksum made to match), or cut the tape, so that most of them reach the
// game.
#include "fuzz_support.h"
#include "game_harness.h"

#include "game.h"
#include "replay.h"
#include "settings.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>

// Frames played of every replay: a drawn game costs ten times as much as
// one whose overlays alone are drawn, so it is played shorter. Enough for
// the level texts (200 frames), the esc menu and the shop; undrawn, for the
// tutorial's first pages (near frame 630). ORBITANE_FUZZ_FRAMES=N plays N
// frames of every replay and ORBITANE_FUZZ_PICTURES=1 draws with the game's
// pictures (build the target assets first; they take 13 s to load under the
// sanitizers), for long runs. Without them the drawing code runs all the
// same and leaves out the blits.
static uint32_t mostFramesPlayed(bool drawn)
{
    static const char *asked = getenv("ORBITANE_FUZZ_FRAMES");
    return asked ? (uint32_t)atol(asked) : drawn ? 200 : 1000;
}

// ------------------------------------------------------------ the body

static void putLe(std::string &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; i++) {
        out += (char)((v >> (8 * i)) & 0xFF);
    }
}

static void putVarint(std::string &out, uint32_t v)
{
    while (v >= 0x80) {
        out += (char)((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += (char)v;
}

// The body in a file of the given format as the game writes one.
static std::string fileOfBody(int version, const uint8_t *data, size_t size)
{
    uLongf packedSize = compressBound((uLong)size);
    std::string packed(packedSize, '\0');
    if (compress2((Bytef *)&packed[0], &packedSize, data, (uLong)size, 1) != Z_OK) {
        abort();
    }
    packed.resize(packedSize);
    std::string file("ORBREPLY", 8);
    putLe(file, (uint64_t)version, 2);
    putLe(file, (uint32_t)size, 4);
    putLe(file, (uint32_t)crc32(0L, data, (uInt)size), 4);
    putLe(file, (uint32_t)packedSize, 4);
    return file + packed;
}

// A body told into its parts, values out of range or not.
struct Body {
    int format = replayFormatVersion;
    std::string version, map;
    std::string fixed;   // map CRC and size, seed, debug keys, date, button, level text and counter, budget
    std::string mapText; // format 2 on
    std::vector<FrameInput> frames;
    std::string rest; // checkpoints and result
};

// Where the fixed part keeps its fields, and their sizes.
struct Field {
    size_t at;
    int bytes;
};
static const Field headerFields[] = {
    {8, 4},  // seed
    {12, 2}, // debug keys
    {14, 8}, // date
    {22, 1}, // button held before
    {23, 2}, // level text
    {25, 4}, // its counter
    {29, 2}, // frame budget
};
static const size_t fixedSize = 31;
// Bodies with more frames are left to the fuzzer's own changes.
static const uint32_t mostFramesTold = 100000;

struct BodyReader {
    const uint8_t *data;
    size_t size, at = 0;
    bool ok = true;
    uint32_t varint()
    {
        uint32_t v = 0;
        for (int i = 0; i < 5 && ok; i++) {
            if (at >= size) {
                break;
            }
            uint8_t b = data[at++];
            v |= (uint32_t)(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                return v;
            }
        }
        ok = false;
        return 0;
    }
    std::string bytes(size_t n)
    {
        if (!ok || n > size - at) {
            ok = false;
            return std::string();
        }
        std::string s((const char *)data + at, n);
        at += n;
        return s;
    }
};

static bool tellBody(int format, const uint8_t *data, size_t size, Body *b)
{
    BodyReader in{data, size};
    b->format = format;
    b->version = in.bytes(in.varint());
    b->map = in.bytes(in.varint());
    b->fixed = in.bytes(fixedSize);
    b->mapText = format >= 2 ? in.bytes(in.varint()) : std::string();
    uint32_t count = in.varint();
    std::string packed = in.bytes(in.varint());
    if (!in.ok || count > mostFramesTold) {
        return false;
    }
    FrameUnpacker frames(packed, count, format);
    FrameInput f;
    b->frames.clear();
    while (frames.next(&f)) {
        b->frames.push_back(f);
    }
    b->rest = in.bytes(size - in.at);
    return frames.atEnd() && in.ok;
}

static std::string bodyBytes(const Body &b)
{
    std::string out;
    putVarint(out, (uint32_t)b.version.size());
    out += b.version;
    putVarint(out, (uint32_t)b.map.size());
    out += b.map;
    std::string fixed = b.fixed;
    if (b.format >= 2) {
        if (!b.mapText.empty()) {
            // The checksum made to match, so that the map reader gets the text.
            std::string named;
            putLe(named, (uint32_t)crc32(0L, (const Bytef *)b.mapText.data(), (uInt)b.mapText.size()), 4);
            putLe(named, (uint32_t)b.mapText.size(), 4);
            fixed.replace(0, 8, named);
        }
        out += fixed;
        putVarint(out, (uint32_t)b.mapText.size());
        out += b.mapText;
    } else {
        out += fixed;
    }
    FramePacker packer;
    for (const FrameInput &f : b.frames) {
        packer.add(f);
    }
    packer.finish();
    putVarint(out, packer.count());
    putVarint(out, (uint32_t)packer.bytes().size());
    out += packer.bytes();
    return out + b.rest;
}

// ------------------------------------------------------------ changes

// Values at and past the bounds of every field, and the extremes.
static const int64_t edgeValues[] = {
    0,
    1,
    -1,
    2,
    3,
    7,
    8,
    9,
    10,
    18,
    25,
    199,
    200,
    201,
    599,
    600,
    601,
    799,
    800,
    801,
    1000,
    1023,
    1024,
    32767,
    -32768,
    65535,
    INT_MAX / 2,
    INT_MAX / 2 + 1,
    INT_MAX,
    INT_MIN,
    INT_MIN + 1,
    0x7FFFFFFFFFFFFFFFLL,
    9223372036LL,
    9223372037LL,
    -9223372036854775807LL - 1,
};

static int64_t pick(std::minstd_rand &random)
{
    if (random() % 4 == 0) {
        return (int64_t)(random() % 2001) - 1000;
    }
    return edgeValues[random() % (sizeof edgeValues / sizeof edgeValues[0])];
}

// One line of a map carried inside: its value at or past a bound, or gone.
static void changeMapLine(std::string &text, std::minstd_rand &random)
{
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i + 1 < text.size(); i++) {
        if (text[i] == '\n') {
            starts.push_back(i + 1);
        }
    }
    size_t line = random() % starts.size();
    size_t from = starts[line];
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end;
    size_t tab = text.rfind('\t', end);
    if (random() % 4 == 0 || tab == std::string::npos || tab < from) {
        text.erase(from, end - from + (end < text.size() ? 1 : 0));
    } else {
        text.replace(tab + 1, end - tab - 1, std::to_string(pick(random)));
    }
}

static void changeBody(Body &b, std::minstd_rand &random)
{
    size_t n = b.frames.size();
    switch (random() % 4) {
    case 0: {
        const Field &f = headerFields[random() % (sizeof headerFields / sizeof headerFields[0])];
        std::string value;
        putLe(value, (uint64_t)pick(random), f.bytes);
        b.fixed.replace(f.at, f.bytes, value);
        break;
    }
    case 1:
    case 2: {
        // One field over a stretch of frames: a page of the tutorial or a
        // menu opens at one frame and lasts for many.
        if (n == 0) {
            b.frames.resize(1);
            n = 1;
        }
        size_t from = random() % n, to = std::min(n, from + 1 + random() % (random() % 2 ? 4 : 2000));
        int which = (int)(random() % (b.format >= 2 ? 7 : 6));
        int64_t value = pick(random);
        for (size_t i = from; i < to; i++) {
            FrameInput &f = b.frames[i];
            switch (which) {
            case 0:
                f.mouseX = (int)value;
                break;
            case 1:
                f.mouseY = (int)value;
                break;
            case 2:
                f.focus = (Uint8)value;
                break;
            case 3:
                f.keys = (Uint16)(value & ((1 << tapedKeyCount) - 1));
                break;
            case 4:
                f.leftButton = !f.leftButton;
                break;
            case 6:
                f.choices = (Uint8)value;
                break;
            default:
                f.quit = !f.quit;
                break;
            }
        }
        break;
    }
    default:
        if (!b.mapText.empty() && random() % 2) {
            changeMapLine(b.mapText, random);
        } else {
            b.frames.resize(n ? random() % n : 0);
        }
        break;
    }
}

// The format the first byte chooses: one the reader knows.
static int formatOf(uint8_t byte)
{
    if (byte >= replayOldestFormat && byte <= replayFormatVersion) {
        return byte;
    }
    return replayOldestFormat + byte % (replayFormatVersion - replayOldestFormat + 1);
}

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    Body b;
    if (random() % 2 == 0 || size < 1 || !tellBody(formatOf(data[0]), data + 1, size - 1, &b) ||
        b.fixed.size() != fixedSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    changeBody(b, random);
    std::string out = (char)b.format + bodyBytes(b);
    if (out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    memcpy(data, out.data(), out.size());
    return out.size();
}

// ------------------------------------------------------------ the game

// A game folder with the shipped maps and, asked for, the built pictures;
// the real overlays.
static GameHarness &harness()
{
    static GameHarness *h = [] {
        // The game logs every map it loads; the fuzzer's own output is on stderr.
        if (!freopen("/dev/null", "w", stdout)) {
            // keep logging to stdout then
        }
        GameHarness *made = new GameHarness(getenv("ORBITANE_FUZZ_PICTURES") != nullptr, true, true);
        made->fake.defaultAnswer = true;
        return made;
    }();
    return *h;
}

// Made before the first input, so that loading the pictures counts against
// no input's time limit.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    harness();
    return 0;
}

// The map to play on: the one carried inside when the game would take it,
// the replay's own when it is a shipped one, else one of them chosen by
// the seed, the tutorial with its script among them.
static void chooseMap(ReplayHeader &h)
{
    static const char *const maps[] = {"Tutorial", "Stage1", "Stage4", "Stage10", "Survival1", "Survival3"};
    if (!h.mapText.empty() && isSafeMapName(h.map) && mapTextFault(h.mapText).empty()) {
        return;
    }
    h.mapText.clear();
    std::string path;
    if (!isSafeMapName(h.map) || !findMapFile(h.map, &path)) {
        snprintf(h.map, sizeof h.map, "%s", maps[h.seed % (sizeof maps / sizeof maps[0])]);
    }
}

// ORBITANE_FUZZ_TALLY=1: how many inputs were played, refused as out of
// range and refused otherwise, on standard error at the end.
static long tally[3];

static void printTally()
{
    fprintf(stderr, "fuzz_replay_play: %ld played, %ld out of range, %ld refused otherwise\n", tally[0], tally[1],
            tally[2]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool tallied = getenv("ORBITANE_FUZZ_TALLY") && atexit(printTally) == 0;
    GameHarness &h = harness();
    if (size < 1) {
        return 0;
    }
    std::string file = fileOfBody(formatOf(data[0]), data + 1, size - 1);
    Replay r;
    int version = -1;
    std::string detail;
    ReplayError error = decodeReplay(file.data(), file.size(), &r, &version, &detail);
    std::string reason = replayErrorText(error, version, detail.c_str());
    FUZZ_CHECK(error == ReplayError::None || (!reason.empty() && reason.find('\n') == std::string::npos), "reason '%s'",
               reason.c_str());
    FUZZ_CHECK(error != ReplayError::NotAReplay && error != ReplayError::Truncated &&
                   error != ReplayError::UnknownVersion,
               "a whole file refused as '%s'", reason.c_str());
    tally[error == ReplayError::None ? 0 : error == ReplayError::OutOfRange ? 1 : 2] += tallied;
    if (error != ReplayError::None) {
        return 0;
    }

    // Bits of the seed choose between watched and checked, drawn and not.
    bool watching = r.header.seed & 0x100, drawn = r.header.seed & 0x200;
    const uint32_t frames = std::min(r.frameCount, mostFramesPlayed(drawn));
    ReplayRun run;
    run.replay = std::move(r);
    run.replay.frameCount = frames; // the player runs out there and ends the game
    chooseMap(run.replay.header);

    h.fake.frameNo = -1;
    h.fake.boxes.clear();
    input = Input();
    program.quitRequested = false;
    GameOptions options = h.options;
    options.drawn = drawn;
    playReplayRun(run, options, watching);

    FUZZ_CHECK(run.verdict != ReplayRun::Unusable, "a replay that was taken did not play");
    // The tape is the game's only input: a frame of any screen takes one
    // sample, and the game ends in the frame that finds the tape empty. The
    // shop and the esc menu open after that frame's events, so each of them
    // takes one sample more before it sees the quit.
    FUZZ_CHECK(run.playback.result.frames <= (int)frames + 1, "%d game frames from a tape of %u",
               run.playback.result.frames, frames);
    FUZZ_CHECK(h.fake.frameNo + 1 <= (int)frames + 3, "%d samples from a tape of %u", h.fake.frameNo + 1, frames);
    FUZZ_CHECK(!program.quitRequested, "the replay's quit ended the program");
    return 0;
}
