// Replays: the packed frames and the file, games recorded where their
// frames sample input and played back from it, the replays folder.
#include "game_harness.h"

#include "assets.h"
#include "game.h"
#include "game_files.h"
#include "records.h"
#include "replay.h"
#include "screens.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Unpacks until next gives no more frames, which happens both at a proper end and at a fault. ok
// tells them apart: it is true only if all the declared frames were read and no bytes are left
// over.
std::vector<FrameInput> unpackAll(const std::string &packed, uint32_t count, bool *ok)
{
    std::vector<FrameInput> frames;
    FrameUnpacker u(packed, count);
    FrameInput f;
    while (u.next(&f)) {
        frames.push_back(f);
    }
    *ok = u.atEnd();
    return frames;
}

// The defaults describe an ordinary frame: button up, no keys, window with full focus. choices
// packs two picks into one byte, the first in the low four bits and the second in the high four,
// so 0x44 is the fourth skill twice and 0 is no choice.
FrameInput frame(int x, int y, bool left = false, Uint16 keys = 0, Uint8 focus = fullFocus, bool quit = false,
                 Uint8 choices = 0)
{
    FrameInput f;
    f.mouseX = x;
    f.mouseY = y;
    f.leftButton = left;
    f.keys = keys;
    f.focus = focus;
    f.quit = quit;
    f.choices = choices;
    return f;
}

// Gives the fields values that show a wrong width or sign after a round trip: the seed and one
// hash need all 32 bits unsigned, and the score is negative. The result need not fit the frames;
// the reader takes 123 game frames beside 2400 taped ones.
Replay sampleReplay(const std::vector<FrameInput> &frames)
{
    Replay r;
    snprintf(r.header.gameVersion, sizeof r.header.gameVersion, "1.0");
    snprintf(r.header.map, sizeof r.header.map, "Stage1");
    r.header.mapCrc = 0xDEADBEEF;
    r.header.mapSize = 1234;
    r.header.seed = 4000000000u;
    r.header.mapDebugKeys = 1;
    r.header.date = 1765900000;
    r.header.previousLeftButton = true;
    r.header.levelText = 3;
    r.header.levelTextCounter = 77;
    r.header.frameBudgetMs = 18;
    FramePacker p;
    for (const FrameInput &f : frames) {
        p.add(f);
    }
    // The packer must be finished before its bytes and count are taken.
    p.finish();
    r.frames = p.bytes();
    r.frameCount = p.count();
    r.checkpoints = {{40, 1}, {80, 0xFFFFFFFF}, {120, 7}};
    r.result.outcome = ReplayOutcome::Lost;
    r.result.score = -5;
    r.result.frames = 123;
    r.result.lives = 0;
    int levels[5] = {5, 4, 3, 2, 9};
    std::copy(levels, levels + 5, r.result.levels);
    return r;
}

// A minute of a player's pointer: a wandering course, the button held in bursts.
std::vector<FrameInput> aMinuteOfPlay()
{
    std::vector<FrameInput> frames;
    for (int i = 0; i < 2400; i++) {
        int x = 400 + (int)(200 * sin(i / 37.0)) + (i % 7 == 0 ? 1 : 0);
        int y = 300 + (int)(150 * cos(i / 53.0));
        frames.push_back(frame(x, y, (i / 30) % 3 != 0));
    }
    return frames;
}

} // namespace

// ------------------------------------------------------------ packing

TEST(ReplayFrames, PackedFramesUnpackAsTheyWere)
{
    // The case with the extreme coordinates needs steps that do not fit a signed 32-bit number, so
    // packing and unpacking have to wrap alike to come back to the same values.
    std::vector<std::vector<FrameInput>> cases = {
        {},
        {frame(0, 0)}, // the packer's starting frame: a run from the first frame
        {frame(400, 300), frame(401, 300), frame(401, 299, true), frame(401, 299, false, 0x3FF)},
        {frame(-2147483647 - 1, 2147483647), frame(2147483647, -2147483647 - 1), frame(0, 0)},
        {frame(5, 5, false, 0, 0), frame(5, 5, false, 0, fullFocus), frame(5, 5, false, 1, 0, true),
         frame(5, 5, false, 1, 0, false)},
        // choices come and go with their frame, also in a run
        {frame(5, 5, false, 0, fullFocus, false, 2), frame(5, 5), frame(5, 5, false, 0, fullFocus, false, 0x11),
         frame(5, 5, false, 0, fullFocus, false, 0x11), frame(6, 5)},
    };
    // Runs longer than one run byte holds, then a change.
    std::vector<FrameInput> runs(300, frame(10, 20, true));
    runs.push_back(frame(11, 20, true));
    runs.insert(runs.end(), 128, frame(11, 20, true));
    cases.push_back(runs);
    cases.push_back(aMinuteOfPlay());

    for (size_t c = 0; c < cases.size(); c++) {
        FramePacker p;
        for (const FrameInput &f : cases[c]) {
            p.add(f);
        }
        p.finish();
        ASSERT_EQ(p.count(), cases[c].size()) << c;
        bool ok = false;
        std::vector<FrameInput> back = unpackAll(p.bytes(), p.count(), &ok);
        EXPECT_TRUE(ok) << c;
        EXPECT_TRUE(back == cases[c]) << "case " << c;
    }
}

// The bound is 5 bytes for the first frame, its change byte and two steps of two bytes each, plus
// 2527 / 128 = 19 run bytes for the other 2399 frames, so 24 in all.
TEST(ReplayFrames, StillFramesCostAByteFor128AndAMinuteOfPlayAFewKilobytes)
{
    FramePacker still;
    for (int i = 0; i < 2400; i++) {
        still.add(frame(400, 300));
    }
    still.finish();
    EXPECT_LE(still.bytes().size(), 5 + (2400u + 127) / 128); // the first frame, then runs

    std::string file = encodeReplay(sampleReplay(aMinuteOfPlay()));
    // Under 4096 bytes for 2400 frames is less than two bytes a frame, with the header and the
    // checkpoints included.
    EXPECT_LT(file.size(), 4096u);
}

TEST(ReplayFrames, BadPackedFramesAreFaults)
{
    struct Case {
        std::string bytes;
        uint32_t count;
    } cases[] = {
        {"", 1},                                 // nothing where a frame should be
        {std::string(1, '\x40'), 1},             // an unknown change bit
        {std::string(1, '\x01'), 1},             // a pointer step missing
        {"\x01\xFF\xFF\xFF\xFF\x7F", 1},         // a step of more than 32 bits
        {std::string("\x08\x80\x08", 3), 1},     // keys beyond the taped ones
        {std::string(1, '\x85'), 3},             // a run of 6 where 3 frames are left
        {std::string("\x01\x02\x01\x02", 4), 1}, // bytes left over
        {std::string(1, '\x40'), 1},             // a choice's byte missing
    };
    for (const Case &c : cases) {
        // Starts as true, so that the false expected below must come from the unpacker.
        bool ok = true;
        unpackAll(c.bytes, c.count, &ok);
        EXPECT_FALSE(ok) << "bytes of length " << c.bytes.size();
        // In a file whose checksums hold, the reader finds them too.
        Replay r = sampleReplay({});
        // The faulty bytes go in before encoding, so the file's checksums are right for them and
        // the refusal has to come from reading the frames.
        r.frames = c.bytes;
        r.frameCount = c.count;
        std::string file = encodeReplay(r);
        Replay out;
        EXPECT_EQ(decodeReplay(file.data(), file.size(), &out), ReplayError::Corrupt) << c.bytes.size();
    }
    // Format 1 had no choices: what is a choice now is a fault there.
    const std::string choice("\x40\x01", 2);
    // These two bytes are one good frame in the current format: the change bit 0x40 and the choice
    // 1. The same bytes read as format 1 must fail, since that bit has no meaning there.
    bool ok = false;
    unpackAll(choice, 1, &ok);
    EXPECT_TRUE(ok);
    FrameUnpacker old(choice, 1, 1);
    FrameInput f;
    EXPECT_FALSE(old.next(&f));
    EXPECT_TRUE(old.failed());
    Replay oldFile = sampleReplay({frame(3, 3, false, 0, fullFocus, false, 1)});
    // encodeReplay puts the packed frames into a format 1 file as they are, the choice included,
    // which gives the reader something to refuse.
    oldFile.version = 1;
    std::string bytes = encodeReplay(oldFile);
    Replay refused;
    EXPECT_EQ(decodeReplay(bytes.data(), bytes.size(), &refused), ReplayError::Corrupt);

    // A run may cover many frames: a week of a paused game is one byte for every 128 frames.
    Replay week = sampleReplay({});
    FramePacker p;
    // A week at 40 frames a second is 24,192,000 frames, or 189,000 run bytes. The longest replay
    // allowed must still be read back.
    for (uint32_t i = 0; i < maxReplayFrames; i++) {
        p.add(frame(1, 2));
    }
    p.finish();
    week.frames = p.bytes();
    week.frameCount = p.count();
    std::string file = encodeReplay(week);
    Replay out;
    EXPECT_EQ(decodeReplay(file.data(), file.size(), &out), ReplayError::None);
    // Only the declared count grows, to one past maxReplayFrames; the packed bytes are the same as
    // in the file just accepted.
    week.frameCount++;
    file = encodeReplay(week);
    EXPECT_EQ(decodeReplay(file.data(), file.size(), &out), ReplayError::Corrupt) << "more frames than a replay holds";
}

// ------------------------------------------------------------ the file

TEST(ReplayFile, EveryFieldComesBack)
{
    Replay r = sampleReplay(aMinuteOfPlay());
    std::string file = encodeReplay(r);
    Replay back;
    ASSERT_EQ(decodeReplay(file.data(), file.size(), &back), ReplayError::None);
    EXPECT_STREQ(back.header.gameVersion, "1.0");
    EXPECT_STREQ(back.header.map, "Stage1");
    EXPECT_EQ(back.header.mapCrc, 0xDEADBEEF);
    EXPECT_EQ(back.header.mapSize, 1234u);
    EXPECT_EQ(back.header.seed, 4000000000u);
    EXPECT_EQ(back.header.mapDebugKeys, 1);
    EXPECT_EQ(back.header.date, 1765900000);
    EXPECT_TRUE(back.header.previousLeftButton);
    EXPECT_EQ(back.header.levelText, 3);
    EXPECT_EQ(back.header.levelTextCounter, 77);
    EXPECT_EQ(back.header.frameBudgetMs, 18);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.frameCount, 2400u);
    ASSERT_EQ(back.checkpoints.size(), 3u);
    EXPECT_EQ(back.checkpoints[1].frame, 80);
    EXPECT_EQ(back.checkpoints[1].hash, 0xFFFFFFFF);
    EXPECT_TRUE(back.result == r.result);
    // The same text follows "RESULT " in the simulator's output, so its field order and spelling
    // matter beyond this test.
    EXPECT_EQ(resultFields("Stage1", back.result),
              "map=Stage1 outcome=lost score=-5 frames=123 lives=0 levels=5,4,3,2,9");
}

TEST(ReplayFile, DamageIsNamed)
{
    // The offsets changed below are 8 for the format version, 10 to 13 for the declared body
    // length and 14 for the body's checksum. Whoever moves a field in the file's header has to
    // move them too.
    const std::string good = encodeReplay(sampleReplay(aMinuteOfPlay()));
    // Returns a copy with one byte replaced, so the cases do not affect each other.
    auto with = [&](size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    // The expected errors fix the order of the reader's checks. The version is judged before
    // completeness, so version 9 cut to 12 bytes is an unknown version and not a truncated file.
    // The first half of the magic word alone counts as truncated, and a huge declared length as
    // corrupt.
    struct Case {
        const char *what;
        std::string bytes;
        ReplayError error;
        const char *text;
    } cases[] = {
        {"empty", "", ReplayError::NotAReplay, "not a replay"},
        {"a text file", "time\t\t150\nlives\t\t4\n", ReplayError::NotAReplay, "not a replay"},
        {"half the magic word", good.substr(0, 4), ReplayError::Truncated, "truncated"},
        {"cut in the header", good.substr(0, 15), ReplayError::Truncated, "truncated"},
        {"cut in the body", good.substr(0, good.size() / 2), ReplayError::Truncated, "truncated"},
        {"the last byte missing", good.substr(0, good.size() - 1), ReplayError::Truncated, "truncated"},
        {"a byte too many", good + "x", ReplayError::Corrupt, "corrupt"},
        {"another version", with(8, 7), ReplayError::UnknownVersion,
         "unknown format version 7 (this game reads versions 1 to 2)"},
        {"another version, cut short", with(8, 9).substr(0, 12), ReplayError::UnknownVersion,
         "unknown format version 9 (this game reads versions 1 to 2)"},
        {"the body's checksum", with(14, (char)(good[14] ^ 1)), ReplayError::Corrupt, "corrupt"},
        {"the body's length", with(10, (char)(good[10] + 1)), ReplayError::Corrupt, "corrupt"},
        {"a huge body declared", with(13, 0x7F), ReplayError::Corrupt, "corrupt"},
        {"a flipped byte in the data", with(good.size() / 2, (char)(good[good.size() / 2] ^ 0x10)),
         ReplayError::Corrupt, "corrupt"},
    };
    for (const Case &c : cases) {
        Replay out;
        // A marker value: a refused file must leave the caller's replay as it was, so 99 has to
        // survive every case.
        out.frameCount = 99;
        int version = 0;
        ReplayError e = decodeReplay(c.bytes.data(), c.bytes.size(), &out, &version);
        EXPECT_EQ(e, c.error) << c.what;
        EXPECT_EQ(replayErrorText(e, version), c.text) << c.what;
        EXPECT_EQ(out.frameCount, 99u) << c.what << ": a refused file changed the replay";
    }
}

// Tries every length from zero up to one byte short of the whole, so a cut at any field boundary
// is covered as well.
TEST(ReplayFile, NoCutOfAGoodFileIsTakenForOne)
{
    const std::string good = encodeReplay(sampleReplay(aMinuteOfPlay()));
    for (size_t n = 0; n < good.size(); n++) {
        Replay out;
        EXPECT_NE(decodeReplay(good.data(), n, &out), ReplayError::None) << n;
    }
}

// ------------------------------------------------------------ values no game writes

namespace
{

// A good file with one value changed, through the reader: its verdict, and
// the reason as the viewer and the simulator give it (empty when taken).
std::string verdictOn(const Replay &r, ReplayError *error)
{
    // encodeReplay writes values that are out of range without complaint, which lets the reader
    // alone decide.
    std::string file = encodeReplay(r);
    Replay out;
    out.frameCount = 99;
    int version = 0;
    std::string detail;
    *error = decodeReplay(file.data(), file.size(), &out, &version, &detail);
    if (*error != ReplayError::None) {
        EXPECT_EQ(out.frameCount, 99u) << "a refused file changed the replay";
    }
    return replayErrorText(*error, version, detail.c_str());
}

} // namespace

TEST(ReplayFile, HeaderValuesNoGameWritesAreRefused)
{
    struct Case {
        const char *what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(ReplayHeader &);
        const char *reason; // nullptr: taken
    } cases[] = {
        {"the slowest debug key's budget", [](ReplayHeader &h) { h.frameBudgetMs = 200; }, nullptr},
        {"the fastest one's", [](ReplayHeader &h) { h.frameBudgetMs = 2; }, nullptr},
        {"a budget of half a minute", [](ReplayHeader &h) { h.frameBudgetMs = 32767; },
         "out of range: frame budget 32767 is outside 2 to 200"},
        {"a budget past the slowest", [](ReplayHeader &h) { h.frameBudgetMs = 201; },
         "out of range: frame budget 201 is outside 2 to 200"},
        {"a budget of 1 ms", [](ReplayHeader &h) { h.frameBudgetMs = 1; },
         "out of range: frame budget 1 is outside 2 to 200"},
        {"a negative budget", [](ReplayHeader &h) { h.frameBudgetMs = -32768; },
         "out of range: frame budget -32768 is outside 2 to 200"},
        {"no level text", [](ReplayHeader &h) { h.levelText = 0; }, nullptr},
        {"the last level text", [](ReplayHeader &h) { h.levelText = 8; }, nullptr},
        {"a level text past it", [](ReplayHeader &h) { h.levelText = 9; },
         "out of range: level text 9 is outside 0 to 8"},
        {"a negative level text", [](ReplayHeader &h) { h.levelText = -1; },
         "out of range: level text -1 is outside 0 to 8"},
        {"a level text just reached", [](ReplayHeader &h) { h.levelTextCounter = 0; }, nullptr},
        {"the counter of a fresh program", [](ReplayHeader &h) { h.levelTextCounter = 1000; }, nullptr},
        {"a counter of 310 days of play", [](ReplayHeader &h) { h.levelTextCounter = INT_MAX / 2; }, nullptr},
        {"a counter a frame from overflowing", [](ReplayHeader &h) { h.levelTextCounter = INT_MAX; },
         "out of range: level text counter 2147483647 is outside 0 to 1073741823"},
        {"a negative counter", [](ReplayHeader &h) { h.levelTextCounter = INT_MIN; },
         "out of range: level text counter -2147483648 is outside 0 to 1073741823"},
        {"the date a clock starts from", [](ReplayHeader &h) { h.date = 0; }, nullptr},
        {"the latest date a clock can be set to", [](ReplayHeader &h) { h.date = 9223372036; }, nullptr},
        {"a date before 1970", [](ReplayHeader &h) { h.date = -1; },
         "out of range: date -1 is outside 0 to 9223372036"},
        {"a date no clock reaches", [](ReplayHeader &h) { h.date = INT64_MAX; },
         "out of range: date 9223372036854775807 is outside 0 to 9223372036"},
        {"a version with a line feed", [](ReplayHeader &h) { snprintf(h.gameVersion, 16, "1.0\nx"); },
         "out of range: the game's version is not plain text"},
        {"a version in another alphabet", [](ReplayHeader &h) { snprintf(h.gameVersion, 16, "\xc3\xa9"); },
         "out of range: the game's version is not plain text"},
        // what the settings file can hold, every value a game can write
        {"debug keys set to -32768", [](ReplayHeader &h) { h.mapDebugKeys = -32768; }, nullptr},
        {"any seed", [](ReplayHeader &h) { h.seed = 0xFFFFFFFF; }, nullptr},
    };
    for (const Case &c : cases) {
        // Every case changes a fresh replay, so exactly one header value is unusual at a time.
        Replay r = sampleReplay(aMinuteOfPlay());
        c.change(r.header);
        ReplayError error;
        std::string reason = verdictOn(r, &error);
        if (!c.reason) {
            EXPECT_EQ(error, ReplayError::None) << c.what << ": " << reason;
        } else {
            EXPECT_EQ(error, ReplayError::OutOfRange) << c.what;
            EXPECT_EQ(reason, c.reason) << c.what;
        }
    }
}

TEST(ReplayFile, AMapInsideIsCheckedAgainstItsChecksum)
{
    const std::string map = frailSurvivalMap().str();
    // Builds a replay whose checksum and size agree with the text it carries. The last case below
    // relies on that: it is too long but otherwise consistent, so it is refused as corrupt and not
    // as a mismatch.
    auto carrying = [](const std::string &text) {
        Replay r = sampleReplay(aMinuteOfPlay());
        r.header.mapText = text;
        r.header.mapCrc = (uint32_t)crc32(0L, (const Bytef *)text.data(), (uInt)text.size());
        r.header.mapSize = (uint32_t)text.size();
        return r;
    };
    Replay good = carrying(map);
    std::string file = encodeReplay(good);
    Replay back;
    ASSERT_EQ(decodeReplay(file.data(), file.size(), &back), ReplayError::None);
    EXPECT_EQ(back.header.mapText, map);
    EXPECT_EQ(back.version, replayFormatVersion);

    struct Case {
        const char *what;
        Replay replay;
        ReplayError error;
        const char *reason;
    } cases[] = {
        {"a byte of the map changed", good, ReplayError::MapMismatch, "the map inside it does not match its checksum"},
        {"another size", good, ReplayError::MapMismatch, "the map inside it does not match its checksum"},
        {"more than a replay carries", carrying(std::string(maxReplayMapText + 1, 'x')), ReplayError::Corrupt,
         "corrupt"},
    };
    // Only the text changes here and only the size in the next case, while the checksum stays that
    // of the good map. Either difference alone must be enough for a mismatch.
    cases[0].replay.header.mapText[3] ^= 1;
    cases[1].replay.header.mapSize++;
    for (const Case &c : cases) {
        ReplayError error;
        EXPECT_EQ(verdictOn(c.replay, &error), c.reason) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }

    // Format 1 has no place for it: written so, the replay looks its map up.
    Replay old = good;
    old.version = 1;
    file = encodeReplay(old);
    ASSERT_EQ(decodeReplay(file.data(), file.size(), &back), ReplayError::None);
    EXPECT_EQ(back.version, 1);
    EXPECT_EQ(back.header.mapText, "");
    EXPECT_EQ(back.header.mapCrc, good.header.mapCrc);
    EXPECT_EQ(back.frames, good.frames);
}

TEST(ReplayFile, FramesNoGameCanSampleAreRefused)
{
    struct Case {
        const char *what;
        FrameInput frame;
        const char *reason; // nullptr: taken
    } cases[] = {
        {"the pointer in the top left corner", frame(0, 0), nullptr},
        {"on the right and bottom edge, as sdl12-compat holds it", frame(800, 600), nullptr},
        {"left of the screen", frame(-1, 300), "out of range: pointer x -1 in frame 302 is outside 0 to 800"},
        {"right of it", frame(801, 300), "out of range: pointer x 801 in frame 302 is outside 0 to 800"},
        {"far left, the window's focus lost", frame(INT_MIN, 300, false, 0, 0),
         "out of range: pointer x -2147483648 in frame 302 is outside 0 to 800"},
        {"far right", frame(INT_MAX, 300), "out of range: pointer x 2147483647 in frame 302 is outside 0 to 800"},
        {"above the screen", frame(400, -1), "out of range: pointer y -1 in frame 302 is outside 0 to 600"},
        {"below it", frame(400, 601), "out of range: pointer y 601 in frame 302 is outside 0 to 600"},
        {"far below", frame(400, INT_MAX), "out of range: pointer y 2147483647 in frame 302 is outside 0 to 600"},
        {"the window without focus", frame(400, 300, false, 0, 0), nullptr},
        {"every key and the quit", frame(400, 300, true, 0x3FF, fullFocus, true), nullptr},
        {"a window state SDL has not", frame(400, 300, false, 0, 0x08),
         "out of range: window state 0x08 in frame 302 holds bits SDL never sets"},
        {"every bit of it", frame(400, 300, false, 0, 0xFF),
         "out of range: window state 0xff in frame 302 holds bits SDL never sets"},
        {"the shop's last skill, twice", frame(400, 300, false, 0, fullFocus, false, 0x44), nullptr},
        {"a fifth skill", frame(400, 300, false, 0, fullFocus, false, 5),
         "out of range: overlay choices 0x05 in frame 302 are not 1 to 4"},
        {"a second choice past the last", frame(400, 300, false, 0, fullFocus, false, 0xF1),
         "out of range: overlay choices 0xf1 in frame 302 are not 1 to 4"},
        {"a second choice without a first", frame(400, 300, false, 0, fullFocus, false, 0x10),
         "out of range: overlay choices 0x10 in frame 302 are not 1 to 4"},
    };
    for (const Case &c : cases) {
        // the frame after 300 still ones (three runs), then 200 more of the first
        std::vector<FrameInput> frames(301, frame(400, 300));
        frames.push_back(c.frame);
        // Good frames follow the bad one, so a check of the last frame alone would miss it.
        frames.insert(frames.end(), 200, frame(400, 300));
        ReplayError error;
        std::string reason = verdictOn(sampleReplay(frames), &error);
        if (!c.reason) {
            EXPECT_EQ(error, ReplayError::None) << c.what << ": " << reason;
        } else {
            EXPECT_EQ(error, ReplayError::OutOfRange) << c.what;
            EXPECT_EQ(reason, c.reason) << c.what;
        }
    }
    // A value out of range in a damaged file: the damage is named.
    std::vector<FrameInput> frames = {frame(-5, 300)};
    Replay r = sampleReplay(frames);
    r.frames += '\x80'; // a run past the frames' count
    ReplayError error;
    EXPECT_EQ(verdictOn(r, &error), "corrupt");
}

// ------------------------------------------------------------ games

namespace
{

// A player for the recordings: aims at the lowest live enemy with the
// button held; in an overlay it lets the button go over (490, 250) once the
// overlay has been open 62 frames (the shop's accuracy, the esc menu's
// continue). At
// chosen game frames it presses P, lets the window lose the keyboard, and
// closes the window.
struct ScriptedPlayer {
    // These count game frames from 1, so -1 switches a step off, and the default for closing the
    // window lies far beyond the games played here.
    int pressP = 100, loseFocus = 300, closeWindow = 100000;
    // Starts at a number no game frame has, so the first sample is taken for a new game frame.
    int lastFrameNumber = -1000, gameFrames = 0, overlayFrames = 0, overlayVisits = 0;
    bool closed = false;

    void operator()(int, InputFrame &in)
    {
        const Match &m = currentMatch();
        in.keys.clear();
        in.focus = true;
        // A new frame number means the game itself is sampling. The same number again means that
        // an overlay is open and samples while the game stands still, so the player turns from
        // shooting to clicking.
        if (m.game.frameNumber != lastFrameNumber) {
            lastFrameNumber = m.game.frameNumber;
            gameFrames++;
            overlayFrames = 0;
            in.left = true;
            in.x = 400;
            in.y = 100;
            // Without a live enemy the pointer stays at (400, 100). Otherwise it aims 10 pixels
            // below the enemy and is held to the range the replay reader accepts.
            if (const Enemy *v = lowestLiveEnemy(m)) {
                // SDL keeps the pointer on the screen
                in.x = std::min(std::max((int)v->x, 0), replayPointerWidth);
                in.y = std::min(std::max((int)v->y + 10, 0), replayPointerHeight);
            }
            if (gameFrames == pressP) {
                in.keys.push_back(SDLK_p);
            }
            in.focus = gameFrames != loseFocus;
            // closed keeps the request to a single one, though the condition stays true in later
            // frames.
            if (gameFrames >= closeWindow && !closed) {
                in.quitRequests = 1;
                closed = true;
            }
        } else {
            // overlayFrames is back at 0 after each game frame, so this counts one visit for each
            // overlay or for several opened in the same frame.
            if (overlayFrames++ == 0) {
                overlayVisits++;
            }
            in.x = 490;
            in.y = 250;
            // the game's fire let go, then a press of the overlay's own let go over the button
            in.left = overlayFrames >= 58 && overlayFrames < 62;
        }
    }
};

class ReplayGames : public ::testing::Test
{
protected:
    ReplayGames() : h(false, false, true) {}
    GameHarness h;

    void SetUp() override
    {
        h.writeMap("Arena", frailSurvivalMap().str());
        h.fake.defaultAnswer = true; // "Really quit?"
    }

    // One game played by the scripted player and recorded into file.
    ReplayResult record(ScriptedPlayer player, const std::string &file, std::vector<Mix_Chunk *> *sounds = nullptr)
    {
        h.options.recordReplay = true;
        h.options.replayFile = h.sandbox.path() + "/" + file;
        h.fake.sounds.clear();
        h.script(player);
        h.play("Arena", 11);
        h.options.recordReplay = false;
        // Closing the window leaves the quit request set, and it would otherwise carry over into
        // the playback that follows.
        program.quitRequested = false;
        if (sounds) {
            *sounds = h.fake.sounds;
        }
        return matchResult(currentMatch(), framesOf(file));
    }

    int framesOf(const std::string &file)
    {
        Replay r;
        std::string reason;
        EXPECT_EQ(readReplayFile((h.sandbox.path() + "/" + file).c_str(), &r, &reason), ReplayError::None) << reason;
        return r.result.frames;
    }

    // Played back with input that has nothing to do with the game.
    ReplayRun playBack(const std::string &file, bool watching = false)
    {
        h.fake.sounds.clear();
        // With the counter at -1 the first sample is number 0. Tests use this twice: frameNo + 1
        // is the number of samples, and a counter still at -1 shows that no game ran.
        h.fake.frameNo = -1;
        h.script([](int, InputFrame &in) {
            in.x = 3;
            in.y = 590;
            in.left = false;
            in.keys.clear();
            in.focus = true;
        });
        return playReplayFile((h.sandbox.path() + "/" + file).c_str(), h.options, watching);
    }
};

} // namespace

// The window closes at frame 1500, after P at 100 and the lost focus at 300, so the tape holds
// overlay samples as well as game frames. That is why its frameCount is compared with the samples
// and not with 1500.
TEST_F(ReplayGames, APlayedGameReplaysFromItsInputAlone)
{
    ScriptedPlayer player;
    player.closeWindow = 1500;
    std::vector<Mix_Chunk *> recordedSounds;
    ReplayResult played = record(player, "game.replay", &recordedSounds);
    // Taken before the playback, which starts the platform's counter again.
    int samples = h.fake.frameNo + 1;
    ASSERT_EQ(played.outcome, ReplayOutcome::Quit);
    ASSERT_EQ(played.frames, 1500);
    ASSERT_GT(played.score, 0) << "the player hit nothing: the game shows little";

    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    EXPECT_STREQ(r.header.map, "Arena");
    EXPECT_EQ(r.header.seed, 11u);
    EXPECT_EQ((int)r.frameCount, samples) << "every sample of every screen of the game is on the tape";
    // One checkpoint for every 40 game frames: 1500 / 40 gives 37, and the last 20 frames have
    // none of their own.
    EXPECT_EQ(r.checkpoints.size(), 1500u / 40);
    EXPECT_TRUE(r.result == played);

    ReplayRun run = playBack("game.replay");
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_TRUE(run.playback.result == played) << resultFields("Arena", run.playback.result);
    // Sounds are compared because overlays make some that leave no trace in the result.
    EXPECT_EQ(h.fake.sounds, recordedSounds) << "the overlays went otherwise";
    EXPECT_EQ(h.fake.frameNo + 1, samples);
    EXPECT_FALSE(program.quitRequested) << "the recorded quit ended the replay, not the program";
    EXPECT_STREQ(currentMap, "Arena");
}

TEST_F(ReplayGames, OverlaysAndFocusAreReplayed)
{
    // The esc menu from P and from the lost keyboard, the shop from level gains.
    ScriptedPlayer player;
    player.closeWindow = 2500;
    ReplayResult played = record(player, "overlays.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/overlays.replay").c_str(), &r, &reason), ReplayError::None);
    // P and the lost focus each open an overlay, and the player needs 62 samples to leave one, so
    // at least 124 samples must lie on top of the game frames.
    ASSERT_GE((int)r.frameCount, played.frames + 2 * 62) << "no overlay was open";
    ASSERT_GE(played.levels[4], 1) << "no common level, no shop";

    ReplayRun run = playBack("overlays.replay");
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_TRUE(run.playback.result == played);
    EXPECT_EQ(run.playback.result.levels[1], played.levels[1]) << "the shop's choice";
}

TEST_F(ReplayGames, ALostGameEndsLost)
{
    ScriptedPlayer player;
    // Neither overlay is opened and the window is not closed, so the game runs until the faster,
    // tougher enemies end it.
    player.pressP = player.loseFocus = -1;
    MapText t = frailSurvivalMap();
    t.spawners[0].speed = "6";
    t.spawners[0].health = "30";
    // This replaces the map SetUp wrote, and it must come before the recording, which takes its
    // map from here.
    h.writeMap("Arena", t.str());
    ReplayResult played = record(player, "lost.replay");
    ASSERT_EQ(played.outcome, ReplayOutcome::Lost);
    ReplayRun run = playBack("lost.replay");
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_EQ(run.playback.result.outcome, ReplayOutcome::Lost);
}

TEST_F(ReplayGames, WhereAReplayPartsFromItsGameIsFound)
{
    ScriptedPlayer player;
    player.closeWindow = 400;
    ReplayResult played = record(player, "game.replay");
    Replay original;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &original, &reason), ReplayError::None);

    // A difference is found at the first check after it. A new seed shows at the first checkpoint,
    // frame 40, and checkpoint 3, the fourth, lies at 4 * 40 = 160. Score and frame count are
    // compared only when the game ends, so those cases name its last frame.
    struct Case {
        const char *what;
        void (*change)(Replay &);
        int frame; // -1: the recorded game's last
    } cases[] = {
        {"another seed", [](Replay &r) { r.header.seed++; }, 40},
        {"another score", [](Replay &r) { r.result.score++; }, -1},
        {"a checkpoint", [](Replay &r) { r.checkpoints[3].hash ^= 1; }, 160},
        {"more frames recorded than played", [](Replay &r) { r.result.frames += 10; }, -1},
    };
    for (const Case &c : cases) {
        // The run is filled in by hand and played without a file, so a changed value reaches the
        // playback directly and not through the reader.
        ReplayRun run;
        run.replay = original;
        c.change(run.replay);
        h.fake.frameNo = -1;
        playReplayRun(run, h.options, false);
        EXPECT_EQ(run.verdict, ReplayRun::OutOfSync) << c.what;
        int expected = c.frame < 0 ? played.frames : c.frame;
        EXPECT_EQ(run.playback.outOfSyncFrame, expected) << c.what;
        EXPECT_EQ(run.reason, "out of sync at frame " + std::to_string(expected)) << c.what;
    }

    // The tape runs out before the game ends: the game is ended there.
    ReplayRun cut;
    cut.replay = original;
    FrameUnpacker u(original.frames, original.frameCount);
    FramePacker shorter;
    FrameInput f;
    // Keeps the first 200 samples. Overlay samples are among them, so the game frames played are
    // at most about as many, which gives the bound of 201 below.
    for (int i = 0; i < 200 && u.next(&f); i++) {
        shorter.add(f);
    }
    shorter.finish();
    cut.replay.frames = shorter.bytes();
    cut.replay.frameCount = shorter.count();
    playReplayRun(cut, h.options, false);
    EXPECT_EQ(cut.verdict, ReplayRun::OutOfSync);
    EXPECT_LE(cut.playback.result.frames, 201);
    // Ending the game where the tape stops must not look like the program being closed.
    EXPECT_FALSE(program.quitRequested);
}

TEST_F(ReplayGames, AMissingOrChangedMapIsNamed)
{
    // A shipped map is looked up by its name, not carried.
    h.sandbox.remove("maps/Arena.txt");
    h.writeMap("Arena", frailSurvivalMap().str(), "maps/Survival");
    ScriptedPlayer player;
    player.closeWindow = 100;
    record(player, "game.replay");

    // A single line feed at the end changes nothing in play but does change the size and the
    // checksum, and that is what decides.
    h.writeMap("Arena", frailSurvivalMap().str() + "\n", "maps/Survival");
    ReplayRun changed = playBack("game.replay");
    EXPECT_EQ(changed.verdict, ReplayRun::Unusable);
    EXPECT_EQ(changed.reason, "map 'Arena' has changed since the game was played");
    EXPECT_EQ(replayProblem(changed.replay), "map changed");

    h.sandbox.remove("maps/Survival/Arena.txt");
    ReplayRun missing = playBack("game.replay");
    EXPECT_EQ(replayProblem(missing.replay), "map missing");
    EXPECT_EQ(missing.verdict, ReplayRun::Unusable);
    EXPECT_EQ(missing.reason, "map 'Arena' is missing");
    EXPECT_EQ(h.fake.frameNo, -1) << "a replay that cannot be played starts no game";

    ReplayRun none = playBack("no such file.replay");
    // The second half is the system's text for a missing file, so the reason comes from the failed
    // open.
    EXPECT_EQ(none.reason, "cannot be read: No such file or directory");
}

// A map name is a file name, and a file name may hold any byte but '/':
// the reason names it on one line all the same.
TEST_F(ReplayGames, AMapNameWithControlCharactersGivesAOneLineReason)
{
    ScriptedPlayer player;
    player.closeWindow = 100;
    record(player, "game.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    r.header.mapText.clear(); // a shipped map's, looked up by its name
    // Control characters appear as a backslash, x and two hex digits, so a line feed becomes \x0A.
    // A name with a slash is refused as no map name at all, before any file is looked for, and is
    // escaped the same way.
    struct Case {
        const char *map;
        const char *reason;
    } cases[] = {
        {"Are\nna", "map 'Are\\x0Ana' is missing"},
        {"Arena\r", "map 'Arena\\x0D' is missing"},
        {"\x1b[2J\x7f", "map '\\x1B[2J\\x7F' is missing"},
        {"a\n/../b", "names no map ('a\\x0A/../b')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        snprintf(r.header.map, sizeof r.header.map, "%s", c.map);
        h.sandbox.writeFile("odd.replay", encodeReplay(r));
        ReplayRun run = playBack("odd.replay");
        EXPECT_EQ(run.verdict, ReplayRun::Unusable);
        EXPECT_EQ(run.reason, c.reason);
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // pass for control characters.
        EXPECT_TRUE(std::none_of(run.reason.begin(), run.reason.end(), [](char ch) {
            return (unsigned char)ch < 0x20 || ch == 0x7F;
        })) << run.reason;
    }
}

TEST_F(ReplayGames, APlayersMapGoesWithItsReplay)
{
    ScriptedPlayer player;
    player.closeWindow = 400;
    ReplayResult played = record(player, "game.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    EXPECT_EQ(r.header.mapText, frailSurvivalMap().str());

    // A friend without the map, then with another map of its name.
    h.sandbox.remove("maps/Arena.txt");
    ReplayRun without = playBack("game.replay");
    EXPECT_EQ(without.verdict, ReplayRun::InSync) << without.reason;
    EXPECT_TRUE(without.playback.result == played) << resultFields("Arena", without.playback.result);
    EXPECT_FALSE(h.sandbox.exists("maps/Arena.txt")) << "the replay's map was written into the maps";
    EXPECT_EQ(replayProblem(without.replay), "");
    MapText other = frailSurvivalMap();
    other.spawners[0].speed = "6";
    h.writeMap("Arena", other.str());
    ReplayRun beside = playBack("game.replay");
    EXPECT_EQ(beside.verdict, ReplayRun::InSync) << beside.reason;
    EXPECT_TRUE(beside.playback.result == played);
    EXPECT_EQ(h.sandbox.readFile("maps/Arena.txt"), other.str());

    // A map inside that the map reader refuses: one line, and no game.
    r.header.mapText = "time\t\t150\nlives 3\n";
    r.header.mapCrc = (uint32_t)crc32(0L, (const Bytef *)r.header.mapText.data(), (uInt)r.header.mapText.size());
    r.header.mapSize = (uint32_t)r.header.mapText.size();
    h.sandbox.writeFile("refused.replay", encodeReplay(r));
    // Emptied so that a box counted below can only come from this playback.
    h.fake.boxes.clear();
    ReplayRun refused = playBack("refused.replay");
    EXPECT_EQ(refused.verdict, ReplayRun::Unusable);
    EXPECT_EQ(refused.reason, "the map inside it is refused: Declaration for 'lives' missing or invalid.");
    EXPECT_EQ(replayProblem(refused.replay), "map refused");
    EXPECT_EQ(h.fake.frameNo, -1) << "a game was started";
    EXPECT_TRUE(h.fake.boxes.empty()) << "the check showed the reader's box";
}

TEST_F(ReplayGames, ARunOfAnotherVersionSaysSo)
{
    ScriptedPlayer player;
    player.closeWindow = 400;
    record(player, "game.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    EXPECT_EQ(replayProblem(r), "");
    // The version is the only change, and it has two effects: the list names it as a problem,
    // while the playback still runs and ends in sync.
    snprintf(r.header.gameVersion, sizeof r.header.gameVersion, "0.9");
    EXPECT_EQ(replayProblem(r), "recorded with version 0.9");
    h.sandbox.writeFile("old.replay", encodeReplay(r));
    ReplayRun old = playBack("old.replay");
    EXPECT_EQ(old.verdict, ReplayRun::InSync) << "a version alone is no fault: " << old.reason;

    r.checkpoints[3].hash ^= 1;
    h.sandbox.writeFile("parted.replay", encodeReplay(r));
    ReplayRun parted = playBack("parted.replay");
    EXPECT_EQ(parted.verdict, ReplayRun::OutOfSync);
    // The version leads the reason once the game has gone out of sync, since it is a likely cause.
    // Checkpoint 3 again puts the difference at frame 160.
    EXPECT_EQ(parted.reason, "recorded with version 0.9, out of sync at frame 160");
}

// ------------------------------------------------------------ layouts

namespace
{

// The buttons of every screen take the pointer elsewhere than they did
// when the runs were recorded: 150 pixels lower, off every place the
// players let a button go.
struct MovedButtons {
    MovedButtons() { shiftButtonAreas(0, 150); }
    ~MovedButtons() { shiftButtonAreas(0, 0); }
};

// The replay with its choices left out, in format 1, as the game wrote
// it before: the overlays play from the pointer.
Replay asFormat1(const Replay &r)
{
    Replay old = r;
    old.version = 1;
    old.header.mapText.clear();
    FrameUnpacker u(r.frames, r.frameCount);
    FramePacker p;
    FrameInput f;
    while (u.next(&f)) {
        f.choices = 0;
        p.add(f);
    }
    p.finish();
    old.frames = p.bytes();
    return old;
}

// Lists the picks in the order they were made. A frame holds at most two, and the loop stops at
// the first 0, since a second pick cannot stand without a first.
std::vector<int> choicesOf(const Replay &r)
{
    std::vector<int> made;
    FrameUnpacker u(r.frames, r.frameCount, r.version);
    FrameInput f;
    while (u.next(&f)) {
        for (int n = 0; n < 2 && choiceAt(f.choices, n); n++) {
            made.push_back(choiceAt(f.choices, n));
        }
    }
    return made;
}

} // namespace

TEST_F(ReplayGames, OverlaysPlayTheirRecordedChoicesWhereverTheirButtonsAre)
{
    // P and the lost keyboard open the esc menu (continue), level gains the shop (accuracy).
    ScriptedPlayer player;
    player.closeWindow = 2500;
    ReplayResult played = record(player, "overlays.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/overlays.replay").c_str(), &r, &reason), ReplayError::None);
    std::vector<int> made = choicesOf(r);
    ASSERT_GE(played.levels[4], 1) << "no common level, no shop";
    // Choice 1 appears twice, once for the menu P opened and once for the one the lost focus
    // opened. Choice 2 appears once for every common level gained, so the shop must have opened
    // each time.
    EXPECT_EQ(std::count(made.begin(), made.end(), 1), 2) << "the esc menu's continues";
    EXPECT_EQ(std::count(made.begin(), made.end(), 2), played.levels[4]) << "the shop's accuracy";
    // Both files come from one recording and differ only in whether the choices are taped, so a
    // different verdict below can only be due to that.
    h.sandbox.writeFile("old.replay", encodeReplay(asFormat1(r)));

    ReplayRun old = playBack("old.replay");
    EXPECT_EQ(old.verdict, ReplayRun::InSync) << "format 1 plays from the pointer as before: " << old.reason;
    EXPECT_TRUE(old.playback.result == played);

    // Lives until the end of the test, so both later playbacks see the moved buttons. The old file
    // was first played with the buttons in place, which shows that it is good in itself.
    MovedButtons moved;
    ReplayRun now = playBack("overlays.replay");
    EXPECT_EQ(now.verdict, ReplayRun::InSync) << now.reason;
    EXPECT_TRUE(now.playback.result == played) << resultFields("Arena", now.playback.result);
    ReplayRun oldMoved = playBack("old.replay");
    EXPECT_EQ(oldMoved.verdict, ReplayRun::OutOfSync) << "the pointer still clicked the moved buttons";
}

// The simulator's bots' runs of the suite, recorded in both formats: the
// shop's skills and the tutorial's pages.
TEST_F(ReplayGames, TheRecordedRunsOfTheNewFormatSurviveAMovedButton)
{
    struct Case {
        const char *file;
        int version;
    } cases[] = {
        {"stage4_won_shop.replay", 1},
        {"tutorial.replay", 1},
        {"stage4_won_shop_format2.replay", 2},
        {"tutorial_format2.replay", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string(ORBITANE_SOURCE_DIR) + "/tests/replays/recorded/" + c.file;
        ReplayRun run;
        ASSERT_TRUE(openReplayRun(path.c_str(), &run)) << run.reason;
        ASSERT_EQ(run.replay.version, c.version);
        // Confirms that the files are what the table says: format 1 must have no choices and
        // format 2 at least one.
        EXPECT_EQ(choicesOf(run.replay).empty(), c.version == 1);
        {
            // The inner block ends the move before the checks and before the next file is opened.
            MovedButtons moved;
            h.fake.frameNo = -1;
            playReplayRun(run, h.options, false);
        }
        if (c.version == 1) {
            EXPECT_EQ(run.verdict, ReplayRun::OutOfSync) << "a moved button did not matter";
        } else {
            EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
            EXPECT_TRUE(run.playback.result == run.replay.result)
                << resultFields(run.replay.header.map, run.playback.result);
        }
    }
}

TEST_F(ReplayGames, WhatTheGameTookFromBeforeItIsReplayedAndPutBack)
{
    // The debug keys' setting, the frame budget and a button held into the game.
    settings.mapDebugKeys = 1;
    frameClock.frameBudgetMs = 10;
    input.previousLeftButtonDown = true;
    ScriptedPlayer player;
    player.closeWindow = 300;
    ReplayResult played = record(player, "debug.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/debug.replay").c_str(), &r, &reason), ReplayError::None);
    EXPECT_EQ(r.header.mapDebugKeys, 1);
    EXPECT_EQ(r.header.frameBudgetMs, 10);
    EXPECT_TRUE(r.header.previousLeftButton);

    settings.mapDebugKeys = 0;
    frameClock.frameBudgetMs = 25;
    input.previousLeftButtonDown = false;
    ReplayRun run = playBack("debug.replay");
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_EQ(settings.mapDebugKeys, 0);
    EXPECT_EQ(frameClock.frameBudgetMs, 25);
    EXPECT_FALSE(input.previousLeftButtonDown);
    EXPECT_TRUE(run.playback.result == played);
}

TEST_F(ReplayGames, TheSimulatorChecksAReplayTheGameWrote)
{
    ScriptedPlayer player;
    player.closeWindow = 400;
    ReplayResult played = record(player, "game.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    r.result.score++;
    h.sandbox.writeFile("other.replay", encodeReplay(r));

    // Runs the simulator as a separate program inside the sandbox and keeps its two outputs apart
    // in files. It returns the exit code, or -1 if the program did not end by itself.
    auto sim = [&](const char *file, std::string *out, std::string *err) {
        std::string command = "cd '" + h.sandbox.path() + "' && '" + gameDir() + "/orbitane-sim' --replay " + file +
                              " >sim.out 2>sim.err";
        int status = system(command.c_str());
        *out = h.sandbox.readFile("sim.out");
        *err = h.sandbox.readFile("sim.err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out, err;
    const std::string fields = resultFields("Arena", played);
    EXPECT_EQ(sim("game.replay", &out, &err), 0) << err;
    // The speed at the end of the line differs from run to run, so everything from " fps=" on is
    // cut off before comparing.
    EXPECT_EQ(out.substr(0, out.rfind(" fps=")), "RESULT " + fields) << out;

    // Exit code 3 stands for a replay that played but went out of sync; 0 above is a match. The
    // output still carries the result of the game as replayed, while the recorded one appears in
    // the error line.
    EXPECT_EQ(sim("other.replay", &out, &err), 3) << err;
    EXPECT_EQ(out.substr(0, out.rfind(" fps=")), "RESULT " + fields) << "the replayed game's own result";
    // Finds the last line: the search starts one character before the closing line feed, so it
    // stops at the one before it. With a single line nothing is found, and npos + 1 is 0, the
    // start of the text.
    std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
    EXPECT_EQ(last, "orbitane-sim: other.replay: out of sync at frame 400 (recorded: " +
                        resultFields("Arena", r.result) + ")\n");
}

TEST_F(ReplayGames, AHostileReplayIsRefusedBeforeAnyGame)
{
    ScriptedPlayer player;
    player.closeWindow = 200;
    record(player, "game.replay");
    Replay original;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &original, &reason), ReplayError::None);
    // Every frame from the tenth on changed as the file's author likes.
    auto frames = [&](void (*change)(FrameInput &)) {
        FrameUnpacker u(original.frames, original.frameCount);
        FramePacker p;
        FrameInput f;
        for (int i = 0; u.next(&f); i++) {
            if (i >= 9) {
                change(f);
            }
            p.add(f);
        }
        p.finish();
        return p.bytes();
    };
    struct Case {
        const char *file;
        // nullptr marks the case that changes the packed frames. That needs the lambda above,
        // which captures the original and so cannot be a plain function pointer.
        void (*change)(Replay &);
        const char *reason;
    } cases[] = {
        {"slow.replay", [](Replay &r) { r.header.frameBudgetMs = 32767; },
         "out of range: frame budget 32767 is outside 2 to 200"},
        {"counter.replay", [](Replay &r) { r.header.levelTextCounter = INT_MAX; },
         "out of range: level text counter 2147483647 is outside 0 to 1073741823"},
        {"text.replay",
         [](Replay &r) {
             r.header.levelText = 1;
             r.header.levelTextCounter = INT_MIN;
         },
         "out of range: level text counter -2147483648 is outside 0 to 1073741823"},
        {"pointer.replay", nullptr, "out of range: pointer x -2147483648 in frame 10 is outside 0 to 800"},
    };
    for (const Case &c : cases) {
        Replay r = original;
        if (c.change) {
            c.change(r);
        } else {
            r.frames = frames([](FrameInput &f) {
                f.mouseX = INT_MIN;
                f.focus = 0;
            });
        }
        h.sandbox.writeFile(c.file, encodeReplay(r));
        ReplayRun run = playBack(c.file);
        EXPECT_EQ(run.verdict, ReplayRun::Unusable) << c.file;
        EXPECT_EQ(run.reason, c.reason) << c.file;
        // The counter is still where playBack put it, so the refusal came before the first sample.
        EXPECT_EQ(h.fake.frameNo, -1) << c.file << ": a game was started";

        // The simulator says so in one line and exits 2, as the viewer does.
        std::string command = "cd '" + h.sandbox.path() + "' && timeout 60 '" + gameDir() + "/orbitane-sim' --replay " +
                              c.file + " >sim.out 2>sim.err";
        int status = system(command.c_str());
        // Exit code 2 stands for a replay that cannot be used, apart from the 3 for one out of
        // sync. Nothing may be on the normal output, since no game was played.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.file << ": status " << status;
        EXPECT_EQ(h.sandbox.readFile("sim.out"), "") << c.file;
        EXPECT_EQ(h.sandbox.readFile("sim.err"), "orbitane-sim: " + std::string(c.file) + ": " + c.reason + "\n");
    }
}

// ------------------------------------------------------------ watching

namespace
{

// The viewer's keys, pressed in the given platform samples (0 up).
std::function<void(int, InputFrame &)> viewer(std::vector<std::pair<int, SDLKey>> presses)
{
    return [presses](int f, InputFrame &in) {
        in.x = 3;
        in.y = 590;
        in.left = false;
        in.keys.clear();
        for (const auto &p : presses) {
            if (p.first == f) {
                in.keys.push_back(p.second);
            }
        }
    };
}

Uint32 sum(const std::vector<Uint32> &v)
{
    Uint32 total = 0;
    for (Uint32 x : v) {
        total += x;
    }
    return total;
}

} // namespace

TEST_F(ReplayGames, WatchingPausesOnSpaceUntilSpaceAgain)
{
    // The player opens no overlay here, so one sample is one game frame and the numbers below can
    // be exact.
    ScriptedPlayer player;
    player.pressP = player.loseFocus = -1;
    player.closeWindow = 200;
    ReplayResult played = record(player, "game.replay");

    std::vector<int> frameNumbers;
    auto keys = viewer({{20, SDLK_SPACE}, {60, SDLK_SPACE}});
    h.fake.delays.clear();
    h.fake.frameNo = -1;
    // Notes the frame number at each sample next to the key presses, which shows whether the game
    // moved between samples. It calls playReplayFile itself, because playBack would put its own
    // input in place.
    h.script([&](int f, InputFrame &in) {
        keys(f, in);
        frameNumbers.push_back(currentMatch().game.frameNumber);
    });
    ReplayRun run = playReplayFile((h.sandbox.path() + "/game.replay").c_str(), h.options, true);
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_TRUE(run.playback.result == played);
    // The pause begins with the press in sample 20 and ends with the one in 60, which adds 40
    // samples to the 200 of the game.
    ASSERT_EQ((int)frameNumbers.size(), 200 + 40) << "a platform sample for every paused frame";
    for (int f = 21; f <= 60; f++) {
        EXPECT_EQ(frameNumbers[f], frameNumbers[20]) << "the game went on in pause sample " << f;
    }
    // Paused samples wait the normal 25 ms as well, so the pause does not spin.
    EXPECT_EQ(std::count(h.fake.delays.begin(), h.fake.delays.end(), 25u), 200 + 40);
}

TEST_F(ReplayGames, WatchingRunsAtTheChosenSpeed)
{
    ScriptedPlayer player;
    player.pressP = player.loseFocus = -1;
    player.closeWindow = 400;
    record(player, "game.replay");
    // The key is read in the first frame and paces it already.
    struct Case {
        SDLKey key;
        Uint32 waited; // ms over the 400 frames
    } cases[] = {{SDLK_1, 400 * 25}, {SDLK_2, 400 * 25 / 2}, {SDLK_4, 400 * 25 / 4}, {SDLK_8, 400 * 25 / 8}};
    for (const Case &c : cases) {
        h.fake.delays.clear();
        h.fake.frameNo = -1;
        h.script(viewer({{0, c.key}}));
        ReplayRun run = playReplayFile((h.sandbox.path() + "/game.replay").c_str(), h.options, true);
        EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
        // One wait for every frame at each speed: a faster replay waits less but leaves no frame
        // out.
        ASSERT_EQ(h.fake.delays.size(), 400u);
        Uint32 waited = sum(h.fake.delays);
        EXPECT_LE(waited, c.waited) << "key " << c.key;
        EXPECT_GE(waited + 1, c.waited) << "key " << c.key;
    }
}

TEST_F(ReplayGames, WatchingEndsOnEscOrAConfirmedClose)
{
    ScriptedPlayer player;
    player.pressP = player.loseFocus = -1;
    player.closeWindow = 300;
    record(player, "game.replay");
    const std::string file = h.sandbox.path() + "/game.replay";

    h.fake.frameNo = -1;
    h.script(viewer({{50, SDLK_ESCAPE}}));
    ReplayRun esc = playReplayFile(file.c_str(), h.options, true);
    EXPECT_EQ(esc.verdict, ReplayRun::ViewerLeft);
    // Samples count from 0, so the press in sample 50 comes in the 51st frame, and that frame is
    // still played.
    EXPECT_EQ(esc.playback.result.frames, 51);
    EXPECT_FALSE(program.quitRequested);

    // Esc in a replay that is checked, not watched, is the recorded player's.
    h.fake.frameNo = -1;
    // The script still presses Esc in sample 50, but without watching the live keys are not looked
    // at.
    ReplayRun checked = playReplayFile(file.c_str(), h.options, false);
    EXPECT_EQ(checked.verdict, ReplayRun::InSync);

    // Answering no must let the replay run on to its end in sync, and answering yes must end it
    // and the program. The box has to appear exactly once in both cases.
    for (bool yes : {false, true}) {
        h.fake.frameNo = -1;
        h.fake.boxes.clear();
        h.fake.answers = {yes};
        h.script([](int f, InputFrame &in) { in.quitRequests = f == 100 ? 1 : 0; });
        ReplayRun closed = playReplayFile(file.c_str(), h.options, true);
        ASSERT_EQ(h.fake.boxTexts(), std::vector<std::string>{"Really quit?"});
        EXPECT_EQ(closed.verdict, yes ? ReplayRun::ViewerLeft : ReplayRun::InSync) << yes;
        EXPECT_EQ(program.quitRequested, yes) << "the viewer's own quit is the program's";
        // Cleared for the next pass and the tests after it, since the answer yes leaves it set.
        program.quitRequested = false;
    }
}

TEST(ReplayProgress, ALineAlongTheBottomForTheFlipOnly)
{
    startHeadlessSdl();
    SDL_Surface *display = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    const Uint32 blue = SDL_MapRGB(display->format, 0, 0, 200);
    // The pitch is in bytes, so the row is found with a byte pointer before it is read as 32-bit
    // pixels.
    auto pixel = [&](int x, int y) { return ((Uint32 *)((Uint8 *)display->pixels + y * display->pitch))[x]; };
    std::vector<FrameInput> frames(4, frame(1, 1));
    Replay r = sampleReplay(frames);
    // The line's white part is the share of samples taken, over 800 pixels: 1 of 4 gives 200 and 3
    // of 4 gives 600.
    struct Case {
        int taken;
        int lit; // pixels of the line that are white
    } cases[] = {{0, 0}, {1, 200}, {3, 600}, {4, 800}};
    for (const Case &c : cases) {
        ReplayPlayer player(r, true);
        // The player reads the global input for the viewer's keys, so it is cleared while the
        // samples are taken and put back afterwards.
        Input kept = input;
        input = Input(); // no viewer's keys
        for (int i = 0; i < c.taken; i++) {
            player.sampled();
        }
        input = kept;
        SDL_FillRect(display, nullptr, blue);
        player.beforeFlip(display);
        const Uint32 white = SDL_MapRGB(display->format, 255, 255, 255);
        const Uint32 grey = SDL_MapRGB(display->format, 48, 48, 48);
        for (int y = 597; y < 600; y++) {
            // Looks at both ends of the line and at the two pixels where white meets grey. With
            // nothing or everything lit, one of those lies off the screen and is skipped. Row 597
            // must stay blue, as the line covers only 598 and 599.
            for (int x : {0, c.lit - 1, c.lit, 799}) {
                if (x < 0 || x > 799) {
                    continue;
                }
                Uint32 expected = y == 597 ? blue : x < c.lit ? white : grey;
                EXPECT_EQ(pixel(x, y), expected) << c.taken << " taken, at " << x << "," << y;
            }
        }
        // What was under the line has to come back after the flip, or the line would become part
        // of the game's picture.
        player.afterFlip(display);
        EXPECT_EQ(pixel(0, 599), blue);
        EXPECT_EQ(pixel(799, 598), blue);
    }
    // Checking, not watching: nothing is drawn.
    ReplayPlayer checker(r, false);
    SDL_FillRect(display, nullptr, blue);
    checker.beforeFlip(display);
    EXPECT_EQ(pixel(0, 599), blue);
    checker.afterFlip(display);
    SDL_FreeSurface(display);
}

// ------------------------------------------------------------ jumps

namespace
{

// A replay's game played by the test, frame by frame, as a viewer plays it.
class DirectPlay
{
public:
    DirectPlay(const Replay &r, const GameOptions &o)
        : options_(withReplay(o, r, &playback_)), player(r, true), game(currentMatch(), player, options_, true)
    {
        setCurrentMap(r.header.map);
        setFrameTape(&player);
        started = game.start();
    }
    ~DirectPlay()
    {
        // The tape is a global pointer to this object's player, so it has to be taken away before
        // the player is destroyed.
        setFrameTape(nullptr);
        program.quitRequested = false; // the recorded quit ends the game, not the test
    }

private:
    // Static because it runs while the members are still being set up. It works on a copy of the
    // options, so the caller's stay without a playback.
    static GameOptions withReplay(GameOptions o, const Replay &r, ReplayPlayback *p)
    {
        p->replay = &r;
        p->watching = true;
        o.playback = p;
        return o;
    }
    // Members are built in the order declared, and each needs the ones before it: the options
    // point at the playback, and the game takes the player and the options.
    ReplayPlayback playback_;
    GameOptions options_;

public:
    ReplayPlayer player;
    PlayedReplay game;
    bool started = false;
};

// The match's checksum after every game frame of a replay played straight
// through, from its start ([0]) to its end.
std::vector<uint32_t> straightSums(const Replay &r, const GameOptions &o)
{
    DirectPlay play(r, o);
    std::vector<uint32_t> sums{matchChecksum(currentMatch())};
    while (play.started && !play.game.over()) {
        play.game.frame();
        sums.push_back(matchChecksum(currentMatch()));
    }
    return sums;
}

// Copies whole rows of the screen, padding included, which is enough to tell whether anything was
// drawn between two calls.
std::string displayBytes()
{
    SDL_Surface *d = program.display;
    SDL_LockSurface(d);
    std::string bytes((const char *)d->pixels, (size_t)d->pitch * d->h);
    SDL_UnlockSurface(d);
    return bytes;
}

// Puts the pointer above the progress line with the button up and no keys, so the viewer starts
// neither a jump nor a pause.
void neutralViewer(int, InputFrame &in)
{
    in.x = 3;
    in.y = 590;
    in.left = false;
    in.keys.clear();
    in.focus = true;
}

} // namespace

// Runs that visit the shop, the esc menu (P and a lost keyboard) and the
// tutorial's pages, with their choices on the tape and as clicks only.
TEST_F(ReplayGames, AJumpLandsOnTheGameTheRecordingReachesThere)
{
    ScriptedPlayer player;
    player.closeWindow = 2500;
    record(player, "overlays.replay");
    Replay arena;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/overlays.replay").c_str(), &arena, &reason), ReplayError::None);
    auto recorded = [](const char *file) {
        Replay r;
        std::string why;
        std::string path = std::string(ORBITANE_SOURCE_DIR) + "/tests/replays/recorded/" + file;
        EXPECT_EQ(readReplayFile(path.c_str(), &r, &why), ReplayError::None) << file << ": " << why;
        return r;
    };
    struct Case {
        const char *name;
        Replay replay;
    } cases[] = {
        {"arena, choices taped", arena},
        {"arena, clicks only", asFormat1(arena)},
        {"tutorial, choices taped", recorded("tutorial_format2.replay")},
        {"tutorial, clicks only", recorded("tutorial.replay")},
    };
    h.script(neutralViewer);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Replay &r = c.replay;
        const int total = r.result.frames;
        // The straight play ends and is destroyed inside the call, before the one below begins.
        // Both use the same current match and the same global tape, so they must not exist
        // together.
        std::vector<uint32_t> sums = straightSums(r, h.options);
        ASSERT_EQ((int)sums.size(), total + 1) << "the straight play is not the recorded game";

        DirectPlay play(r, h.options);
        ASSERT_TRUE(play.started);
        // Jumps and checks what must not happen on the way: no sound, no flip, no drawing and no
        // wait. The checksum then has to equal that of the straight play at the same frame.
        auto jump = [&](int to, int lands) {
            size_t soundsBefore = h.fake.sounds.size(), delaysBefore = h.fake.delays.size();
            unsigned flips = program.displayFlips;
            // Fills the screen with an odd colour first, so that anything the skipped frames draw
            // changes its bytes.
            SDL_FillRect(program.display, nullptr, SDL_MapRGB(program.display->format, 1, 2, 3));
            const std::string screen = displayBytes();
            play.game.jumpTo(to);
            EXPECT_EQ(h.fake.sounds.size(), soundsBefore) << "sounds of skipped frames, jumping to " << to;
            EXPECT_EQ(program.displayFlips, flips) << "pictures of skipped frames, jumping to " << to;
            EXPECT_TRUE(displayBytes() == screen) << "skipped frames drawn, jumping to " << to;
            EXPECT_EQ(h.fake.delays.size(), delaysBefore) << "waits, jumping to " << to;
            EXPECT_FALSE(replaySeeking());
            ASSERT_EQ(play.game.frames(), lands) << "jumping to " << to;
            EXPECT_EQ(play.player.playedFrames(), lands);
            EXPECT_EQ(matchChecksum(currentMatch()), sums[lands]) << "another game at frame " << lands;
        };
        // taken counts samples, which include those of overlays, while jumps count game frames.
        // More samples than frames used up by the jump proves that it went through an overlay.
        FrameUnpacker::Place before = play.player.place().frames;
        jump(total * 3 / 4, total * 3 / 4); // over every overlay of the first three quarters
        EXPECT_GT(play.player.place().frames.taken - before.taken, (uint32_t)(total * 3 / 4))
            << "no overlay was crossed";
        // Covers the kinds of jump in turn: back and ahead by the viewer's step, far back, and to
        // a target below 0, which lands on 0.
        jump(play.game.frames() - viewerJumpFrames, total * 3 / 4 - viewerJumpFrames);
        jump(play.game.frames() + viewerJumpFrames, total * 3 / 4);
        jump(total / 3, total / 3);
        jump(-5, 0);
        // Plays on normally after the jump to the start. State that a jump failed to bring back
        // could leave the first checksum right and show only in later frames.
        for (int f = 1; f <= 50; f++) {
            play.game.frame();
            ASSERT_EQ(matchChecksum(currentMatch()), sums[f]) << "played on after a jump, frame " << f;
        }
        // A target past the end lands on the last frame and ends the game there, with the recorded
        // result and nothing out of sync.
        jump(total + 1000, total);
        EXPECT_TRUE(play.game.over()) << "a jump past the end ends the game";
        EXPECT_EQ(play.player.outOfSyncFrame(), -1);
        EXPECT_TRUE(matchResult(currentMatch(), play.game.frames()) == r.result)
            << resultFields(r.header.map, matchResult(currentMatch(), play.game.frames()));
        // The number of games kept for jumping back must stay bounded, however many jumps were
        // made.
        EXPECT_LE(play.game.keptCount(), maxKeptGames + recentKeptGames);
    }
}

TEST_F(ReplayGames, AJumpBackTakesOffTheKillMarksPaintedSince)
{
    ScriptedPlayer player;
    player.closeWindow = 1500;
    record(player, "game.replay");
    Replay r;
    std::string reason;
    ASSERT_EQ(readReplayFile((h.sandbox.path() + "/game.replay").c_str(), &r, &reason), ReplayError::None);
    h.script(neutralViewer);
    DirectPlay play(r, h.options);
    ASSERT_TRUE(play.started);
    SDL_Surface *field = gameImages.playfieldImage;
    ASSERT_NE(field, nullptr);
    // Copies the playfield image, where marks stay from frame to frame, unlike the screen that is
    // drawn anew.
    auto pixels = [&] {
        SDL_LockSurface(field);
        std::string bytes((const char *)field->pixels, (size_t)field->pitch * field->h);
        SDL_UnlockSurface(field);
        return bytes;
    };
    const std::string fresh = pixels();
    play.game.jumpTo(1000);
    // The mark is painted while the game stands at frame 1000. It must outlast the jump to 1100
    // and be gone at 500, which lies before it.
    SDL_Rect mark = {100, 200, 50, 50};
    SDL_FillRect(field, &mark, SDL_MapRGB(field->format, 255, 0, 255)); // as a kill would paint it
    play.game.jumpTo(1100);
    EXPECT_NE(pixels(), fresh) << "a jump ahead kept the marks";
    play.game.jumpTo(500);
    EXPECT_EQ(pixels(), fresh) << "the marks of frames after 500 are still on the field";
}

// The viewer's keys and the line in a watched replay: what the game shows
// next is the frame jumped to, and nothing of the frames between is heard.
TEST_F(ReplayGames, WatchingJumpsByTheArrowKeysAndAPressOnTheLine)
{
    ScriptedPlayer player;
    player.closeWindow = 1500;
    ReplayResult played = record(player, "game.replay");
    // A jump by key is 10 seconds, or 400 frames, so 600 goes back to 200 and 100 stops at 0. A
    // press on the line gives 1500 * x / 800: 750 for 400, and 1498 for 799. From 1300 the key
    // would reach 1700, past the end, so the replay ends.
    struct Step {
        int at;     // the frame number shown when the viewer acts
        SDLKey key; // SDLK_UNKNOWN: a press on the line at x
        int x;
        int lands; // the frame number shown next; -1: the replay ends
    } steps[] = {
        {100, SDLK_LEFT, 0, 0},          // back past the start
        {40, SDLK_RIGHT, 0, 440},        // ahead 10 s
        {600, SDLK_LEFT, 0, 200},        // back 10 s
        {300, SDLK_UNKNOWN, 400, 750},   // the middle of the line
        {1000, SDLK_UNKNOWN, 799, 1498}, // its end
        {1498, SDLK_LEFT, 0, 1098},      // back from there
        {1300, SDLK_RIGHT, 0, -1},       // ahead past the end
    };
    size_t next = 0;
    bool acted = false;
    size_t soundsAtPress = 0;
    int flipsAtPress = 0;
    std::vector<std::string> faults;
    h.fake.frameNo = -1;
    h.script([&](int, InputFrame &in) {
        neutralViewer(0, in);
        // Samples taken during a jump belong to frames that are not shown, so they must not count
        // as the landing.
        if (replaySeeking()) {
            return;
        }
        int shown = currentMatch().game.frameNumber;
        // The first shown sample after an action is where the jump landed. The code then goes on
        // to the next step in the same sample, which the sixth needs: it acts at 1498, just where
        // the fifth lands.
        if (acted) {
            acted = false;
            if (shown != steps[next].lands) {
                faults.push_back("step " + std::to_string(next) + " landed on " + std::to_string(shown));
            }
            if (h.fake.sounds.size() != soundsAtPress || h.fake.flips != flipsAtPress) {
                faults.push_back("step " + std::to_string(next) + ": sounds or pictures while jumping");
            }
            next++;
        }
        if (next < sizeof steps / sizeof steps[0] && shown == steps[next].at) {
            if (steps[next].key != SDLK_UNKNOWN) {
                in.keys.push_back(steps[next].key);
            } else {
                in.x = steps[next].x;
                // A little above the line's drawn rows, 598 and 599: presses near it count as
                // well.
                in.y = 596;
                in.left = true;
            }
            acted = true;
            soundsAtPress = h.fake.sounds.size();
            flipsAtPress = h.fake.flips;
        }
    });
    ReplayRun run = playReplayFile((h.sandbox.path() + "/game.replay").c_str(), h.options, true);
    EXPECT_EQ(faults, std::vector<std::string>{});
    // The last step ends the replay, so no sample follows to count it: next stays on its index and
    // acted stays true.
    EXPECT_EQ(next, sizeof steps / sizeof steps[0] - 1) << "not every step was taken";
    EXPECT_TRUE(acted) << "the last jump did not end the replay";
    EXPECT_EQ(run.verdict, ReplayRun::InSync) << run.reason;
    EXPECT_TRUE(run.playback.result == played) << resultFields("Arena", run.playback.result);
}

// ------------------------------------------------------------ the folder

namespace
{

class ReplayFolder : public ::testing::Test
{
protected:
    GameSandbox sandbox{false};
    FakePlatformScope scope;

    static Replay replayOf(const char *map, int64_t date, int score = 10)
    {
        Replay r;
        snprintf(r.header.map, sizeof r.header.map, "%s", map);
        r.header.date = date;
        r.result.score = score;
        return r;
    }
    // Formats the date in local time, as the file names do, so the tests hold in whatever time
    // zone they run.
    static std::string stamp(int64_t date)
    {
        time_t t = (time_t)date;
        struct tm local;
        localtime_r(&t, &local);
        char text[32];
        strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
        return text;
    }
    std::vector<std::string> replays(const char *folder = "replays")
    {
        std::vector<std::string> names;
        for (const std::string &n : realPlatform().listDirectory(folder)) {
            names.push_back(n);
        }
        // A directory listing comes in no fixed order, so the names are sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(ReplayFolder, NamedByDateAndMapNeverOverwritten)
{
    const int64_t when = 1765900000;
    EXPECT_EQ(saveReplay(replayOf("Stage1", when)), "replays/" + stamp(when) + "_Stage1.replay");
    // The same date and map would give the same name, so the second save gets "-2" before the
    // extension. The score of 20 tells the two apart when the last one is read back.
    EXPECT_EQ(saveReplay(replayOf("Stage1", when, 20)), "replays/" + stamp(when) + "_Stage1-2.replay");
    EXPECT_EQ(lastSavedReplay().path, "replays/" + stamp(when) + "_Stage1-2.replay");
    EXPECT_EQ(lastSavedReplay().map, "Stage1");
    EXPECT_EQ(lastSavedReplay().score, 20);
    Replay back;
    std::string reason;
    ASSERT_EQ(readReplayFile(lastSavedReplay().path.c_str(), &back, &reason), ReplayError::None) << reason;
    EXPECT_EQ(back.result.score, 20);
}

TEST_F(ReplayFolder, TheNewestFiftyAreKept)
{
    const int64_t start = 1700000000;
    mkdir("replays", 0755);
    mkdir("replays/hiscores", 0755);
    mkdir("replays/hiscores/Survival1", 0755);
    // With the one saved below there are 56 replays, so six must go: those with i from 0 to 5.
    // Their content is no replay at all, which shows that the rotation does not need to read the
    // files.
    for (int i = 0; i < 55; i++) {
        sandbox.writeFile("replays/" + stamp(start + 60 * i) + "_Old.replay", "x");
    }
    sandbox.writeFile("replays/notes.txt", "mine");
    sandbox.writeFile("replays/hiscores/Survival1/100_a.replay", "kept for a row");
    std::string newest = saveReplay(replayOf("New", start + 100000));
    std::vector<std::string> left = replays();
    int replayFiles = 0;
    for (const std::string &n : left) {
        // The length check comes first because compare would throw if the start lay past the end
        // of a shorter name.
        replayFiles += n.size() > 7 && n.compare(n.size() - 7, 7, ".replay") == 0;
    }
    EXPECT_EQ(replayFiles, 50);
    EXPECT_TRUE(sandbox.exists(newest));
    EXPECT_FALSE(sandbox.exists("replays/" + stamp(start + 60 * 5) + "_Old.replay")) << "the sixth oldest";
    EXPECT_TRUE(sandbox.exists("replays/" + stamp(start + 60 * 6) + "_Old.replay")) << "the seventh oldest";
    EXPECT_TRUE(sandbox.exists("replays/notes.txt"));
    EXPECT_TRUE(sandbox.exists("replays/hiscores/Survival1/100_a.replay"));
}

// Names that sort after the new one's (a clock once ahead, files renamed
// by the player, names made in another time zone): the rotation goes by
// when the files were written, and the replay just saved stays, with the
// hiscore run kept from it.
TEST_F(ReplayFolder, TheRotationGoesByTimeAndKeepsTheReplayJustSaved)
{
    const time_t now = time(nullptr);
    const struct {
        const char *what;
        // The second case makes the new replay the oldest of all by time. It must still stay, and
        // the first written of the others goes in its place.
        time_t firstWritten; // the others a minute apart, each later
    } cases[] = {
        {"written earlier", now - 86400},
        {"written by a clock a year ahead", now + 365 * 86400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system("rm -rf replays maps/Survival/Survival1_hiscores.dat"), 0);
        mkdir("replays", 0755);
        // Written in the reverse order of their names, so that name and time disagree.
        std::vector<std::string> old;
        for (int i = 0; i < keptReplays; i++) {
            char name[64];
            // The first file written gets the highest number, so by name it would be the newest
            // while by time it is the oldest.
            snprintf(name, sizeof name, "replays/2099-12-31_23-59-%02d_Survival1.replay", keptReplays - 1 - i);
            sandbox.writeFile(name, "an older game");
            // Both times are set after the write, which had moved them to now. They lie a minute
            // apart, so the order does not depend on how finely the file system keeps time.
            timespec times[2] = {{c.firstWritten + 60 * i, 0}, {c.firstWritten + 60 * i, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, name, times, 0), 0);
            old.push_back(name);
        }
        // A score of 650 fits between the two rows, so saveHiscore has a place for it and copies
        // the run just saved.
        sandbox.writeFile("maps/Survival/Survival1_hiscores.dat", "Top\n900\nLow\n10\n");
        setCurrentMap("Survival1");

        std::string saved = saveReplay(replayOf("Survival1", now, 650));
        ASSERT_FALSE(saved.empty());
        EXPECT_TRUE(sandbox.exists(saved));
        EXPECT_FALSE(sandbox.exists(old[0])) << "the one written first";
        for (size_t i = 1; i < old.size(); i++) {
            EXPECT_TRUE(sandbox.exists(old[i])) << old[i];
        }
        ASSERT_TRUE(saveHiscore("Ace", 650));
        const std::string run = "replays/hiscores/Survival1/650_Ace.replay";
        EXPECT_TRUE(sandbox.exists(run));
        // The row's copy must hold the bytes of the new replay, which shows that the rotation did
        // not leave another run as the last one.
        EXPECT_EQ(sandbox.readFile(run), sandbox.readFile(saved));
        setCurrentMap("");
    }
}

TEST_F(ReplayFolder, AnInstalledGameSavesIntoThePlayersFolder)
{
    std::string data = sandbox.path() + "/data/", player = sandbox.path() + "/player/";
    mkdir(data.c_str(), 0755);
    // From here on data and the player's files have separate roots. The path saveReplay returns
    // stays relative, so the test puts the player's folder in front of it.
    setGameFolders(data, player);
    std::string saved = saveReplay(replayOf("Stage2", 1765900000));
    // The folders are global, so they are reset before the checks and do not carry over into other
    // tests.
    setGameFolders("", "");
    EXPECT_TRUE(sandbox.exists("player/" + saved));
    EXPECT_FALSE(sandbox.exists("data/replays"));
}
