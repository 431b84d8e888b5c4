// Replays: the packed frames, the file format and the player's replays
// folder.
#include "replay.h"

#include "core.h"
#include "game_files.h"
#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <tuple>

// Turns a replay into bytes and back, and keeps the saved ones in a folder. encodeReplay writes
// the fields into a body in a fixed order, compresses it and puts a header with sizes and a CRC-32
// in front. decodeReplay checks that header, inflates the body and hands it to decodeBody, which
// must read the fields in the same order. FramePacker and FrameUnpacker both start from a default
// FrameInput and move their last frame in step, since a packed frame holds only differences.
// saveReplay encodes, writes under a dated name and then removes the oldest files.
const char *outcomeName(ReplayOutcome outcome)
{
    switch (outcome) {
    case ReplayOutcome::Won:
        return "won";
    case ReplayOutcome::Lost:
        return "lost";
    default:
        return "quit";
    }
}

bool ReplayResult::operator==(const ReplayResult &o) const
{
    return outcome == o.outcome && score == o.score && frames == o.frames && lives == o.lives &&
           std::equal(levels, levels + 5, o.levels);
}

std::string resultFields(const char *map, const ReplayResult &r)
{
    char line[160];
    snprintf(line, sizeof line, "map=%s outcome=%s score=%d frames=%d lives=%d levels=%d,%d,%d,%d,%d", map,
             outcomeName(r.outcome), r.score, r.frames, r.lives, r.levels[0], r.levels[1], r.levels[2], r.levels[3],
             r.levels[4]);
    return line;
}

// ------------------------------------------------------------ bytes

namespace
{

const char magic[8] = {'O', 'R', 'B', 'R', 'E', 'P', 'L', 'Y'};
// Magic, format version, body size, body CRC-32 and compressed size make 22 bytes; decodeReplay
// reads them at offsets 0, 8, 10, 14 and 18.
const size_t fileHeaderSize = 8 + 2 + 4 + 4 + 4;
// zlib cannot make more than about 1032 bytes of one.
const size_t mostInflation = 1100;

void put8(std::string &out, uint32_t v)
{
    // The mask drops the higher bits, so the wider writers can pass shifted values as they are:
    // put16 of 0x1234 writes 0x34, then 0x12.
    out += (char)(v & 0xFF);
}
void put16(std::string &out, uint32_t v)
{
    put8(out, v);
    put8(out, v >> 8);
}
void put32(std::string &out, uint32_t v)
{
    put16(out, v);
    put16(out, v >> 16);
}
void put64(std::string &out, uint64_t v)
{
    put32(out, (uint32_t)v);
    put32(out, (uint32_t)(v >> 32));
}
// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02,
// and anything below 128 takes one byte.
void putVarint(std::string &out, uint32_t v)
{
    while (v >= 0x80) {
        put8(out, (v & 0x7F) | 0x80);
        v >>= 7;
    }
    put8(out, v);
}
void putText(std::string &out, const char *text)
{
    size_t n = strlen(text);
    putVarint(out, (uint32_t)n);
    out.append(text, n);
}

// Reads what put* wrote; every read checks the end of the data, and once
// one fails every later one fails too.
struct ByteReader {
    // A reference, not a copy: the string must outlive the reader and stay unchanged while it
    // reads.
    const std::string &data;
    size_t at = 0;
    bool ok = true;

    explicit ByteReader(const std::string &d) : data(d) {}
    // Zero after a failure, so a size compared with it cannot pass on the strength of bytes that
    // were never reached.
    size_t left() const { return ok ? data.size() - at : 0; }
    uint32_t get8()
    {
        if (!ok || at >= data.size()) {
            ok = false;
            return 0;
        }
        return (uint8_t)data[at++];
    }
    uint32_t get16()
    {
        // The low half is read in a statement of its own because C++ does not fix the order in
        // which the two sides of | are evaluated.
        uint32_t lo = get8();
        return lo | get8() << 8;
    }
    uint32_t get32()
    {
        uint32_t lo = get16();
        return lo | get16() << 16;
    }
    uint64_t get64()
    {
        uint64_t lo = get32();
        return lo | (uint64_t)get32() << 32;
    }
    uint32_t getVarint()
    {
        uint32_t v = 0;
        for (int i = 0; i < 5; i++) {
            uint32_t b = get8();
            // Four bytes have given 28 bits, so the fifth may add only four. A value above 0x0F
            // also covers a set continuation bit, so no sixth byte is ever read.
            if (i == 4 && b > 0x0F) {
                ok = false; // more than 32 bits
            }
            v |= (b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                return ok ? v : 0;
            }
        }
        ok = false;
        return 0;
    }
    // Text of at most size - 1 characters, no NUL among them.
    void getText(char *out, size_t size)
    {
        uint32_t n = getVarint();
        // n must stay below size to leave room for the terminator. The test against left() comes
        // before memchr, which keeps the search inside the data; a NUL within the text would make
        // the C string shorter than the length stored for it.
        if (!ok || n >= size || n > left() || memchr(data.data() + at, 0, n)) {
            ok = false;
            out[0] = '\0';
            return;
        }
        memcpy(out, data.data() + at, n);
        out[n] = '\0';
        at += n;
    }
};

uint32_t readLe16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}
uint32_t readLe32(const unsigned char *p)
{
    // The top byte is made unsigned before the shift, as 0x80 or more shifted by 24 would reach
    // the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// Signed steps of the pointer as small unsigned numbers: 0, -1, 1, -2, ...
uint32_t zigzag(uint32_t step)
{
    // The second term is all ones for a negative step and zero otherwise, so the sign ends up in
    // the lowest bit: 3 becomes 6 and -3 becomes 5. Steps from -64 to 63 thus fit in one varint
    // byte.
    return (step << 1) ^ (0u - (step >> 31));
}
uint32_t unzigzag(uint32_t z)
{
    return (z >> 1) ^ (0u - (z & 1));
}

// The first byte of a packed frame: a run of the frame before, or what changed.
enum : uint32_t {
    // With this bit set the other seven are a run length less one and not flags: 0x84 is a run of
    // five frames, while 0x04 is a toggled button.
    RunMark = 0x80,
    MouseXChanged = 0x01,
    MouseYChanged = 0x02,
    ButtonToggled = 0x04,
    KeysChanged = 0x08,
    FocusChanged = 0x10,
    QuitToggled = 0x20,
    ChoicesChanged = 0x40, // format 2 on; in format 1 a fault
};
// The length less one has to fit in the seven bits below RunMark, so 128 is stored as 127.
const uint32_t longestRun = 128;

} // namespace

// ------------------------------------------------------------ frames

Uint8 packChoices(int first, int second)
{
    // Each choice keeps four bits: packChoices(3, 2) gives 0x23, from which choiceAt takes 3 for n
    // 0 and 2 for n 1.
    return (Uint8)((first & 0x0F) | (second & 0x0F) << 4);
}

int choiceAt(Uint8 choices, int n)
{
    return n == 0 ? choices & 0x0F : choices >> 4;
}

// A frame equal to last_ only lengthens the run. As last_ starts as a default FrameInput, even the
// first frame can be part of a run, and the unpacker has to start from the same default.
void FramePacker::add(const FrameInput &frame)
{
    count_++;
    if (frame == last_) {
        if (++run_ == longestRun) {
            finish();
        }
        return;
    }
    // The pending run came before this frame, so it must be written before it.
    finish();
    uint32_t tag = 0;
    // Gathered apart because the tag stands first in the output but is complete only after the
    // last comparison. The order of the fields must match the order in which FrameUnpacker::next
    // reads them.
    std::string fields;
    if (frame.mouseX != last_.mouseX) {
        tag |= MouseXChanged;
        // Subtracted as unsigned so that any two positions wrap instead of overflowing; from 100
        // to 97 the step is -3, written as 5.
        putVarint(fields, zigzag((uint32_t)frame.mouseX - (uint32_t)last_.mouseX));
    }
    if (frame.mouseY != last_.mouseY) {
        tag |= MouseYChanged;
        putVarint(fields, zigzag((uint32_t)frame.mouseY - (uint32_t)last_.mouseY));
    }
    if (frame.leftButton != last_.leftButton) {
        tag |= ButtonToggled;
    }
    if (frame.keys != last_.keys) {
        tag |= KeysChanged;
        putVarint(fields, frame.keys);
    }
    if (frame.focus != last_.focus) {
        tag |= FocusChanged;
        put8(fields, frame.focus);
    }
    if (frame.quit != last_.quit) {
        tag |= QuitToggled;
    }
    if (frame.choices != last_.choices) {
        tag |= ChoicesChanged;
        put8(fields, frame.choices);
    }
    put8(out_, tag);
    out_ += fields;
    last_ = frame;
}

// Has to be called after the last add and before bytes() is used: until then a trailing run is in
// count() but not in the bytes. A second call writes nothing.
void FramePacker::finish()
{
    if (run_ > 0) {
        put8(out_, RunMark | (run_ - 1));
        run_ = 0;
    }
}

bool FrameUnpacker::next(FrameInput *frame)
{
    if (failed_ || taken_ >= count_) {
        return false;
    }
    // Frames left over from a run byte are handed out without touching the data.
    if (run_ > 0) {
        run_--;
        taken_++;
        *frame = last_;
        return true;
    }
    ByteReader in(data_);
    in.at = at_;
    uint32_t tag = in.get8();
    // Decoded into a copy and taken over only when every read succeeded, so a fault leaves the
    // position, the count and the last frame as they were before it.
    FrameInput f = last_;
    if (tag & RunMark) {
        // The byte holds the length less one, and this call already gives one frame of the run:
        // 0x84 leaves four for the calls that follow.
        run_ = tag & 0x7F;
    } else {
        if ((tag & ChoicesChanged) && version_ < 2) {
            in.ok = false;
        }
        if (tag & MouseXChanged) {
            f.mouseX = (int)((uint32_t)last_.mouseX + unzigzag(in.getVarint()));
        }
        if (tag & MouseYChanged) {
            f.mouseY = (int)((uint32_t)last_.mouseY + unzigzag(in.getVarint()));
        }
        if (tag & ButtonToggled) {
            f.leftButton = !f.leftButton;
        }
        if (tag & KeysChanged) {
            uint32_t keys = in.getVarint();
            // With ten taped keys the largest valid value is 1023; a higher bit would stand for no
            // key.
            if (keys >= 1u << tapedKeyCount) {
                in.ok = false;
            }
            f.keys = (Uint16)keys;
        }
        if (tag & FocusChanged) {
            f.focus = (Uint8)in.get8();
        }
        if (tag & QuitToggled) {
            f.quit = !f.quit;
        }
        if (tag & ChoicesChanged) {
            f.choices = (Uint8)in.get8();
        }
    }
    if (!in.ok) {
        failed_ = true;
        return false;
    }
    at_ = in.at;
    last_ = f;
    taken_++;
    *frame = f;
    return true;
}

// Costs a step per packed byte group, not per frame: after next has read a run of 128, one call
// passes over the other 127. The frame it returns can still equal the one before, as a run byte
// may be what comes next.
bool FrameUnpacker::nextChange(FrameInput *frame)
{
    if (!failed_) {
        // A run longer than the frames left stays partly untaken, for atEnd.
        uint32_t n = std::min(run_, count_ - taken_);
        run_ -= n;
        taken_ += n;
    }
    return next(frame);
}

bool FrameUnpacker::skipAll()
{
    FrameInput f;
    while (nextChange(&f)) {
    }
    return !failed_;
}

bool FrameUnpacker::atEnd() const
{
    // Each test catches a different mismatch: a run_ left over means the last run goes past the
    // frame count, and unread bytes mean more frames were packed than counted. Too few bytes
    // already set failed_.
    return !failed_ && taken_ == count_ && run_ == 0 && at_ == data_.size();
}

// ------------------------------------------------------------ the file

std::string encodeReplay(const Replay &replay)
{
    const ReplayHeader &h = replay.header;
    std::string body;
    putText(body, h.gameVersion);
    putText(body, h.map);
    put32(body, h.mapCrc);
    put32(body, h.mapSize);
    put32(body, h.seed);
    // Going through uint16_t keeps the bits of a negative value; decodeBody gets the sign back
    // through int16_t.
    put16(body, (uint16_t)h.mapDebugKeys);
    put64(body, (uint64_t)h.date);
    put8(body, h.previousLeftButton ? 1 : 0);
    put16(body, (uint16_t)h.levelText);
    put32(body, (uint32_t)h.levelTextCounter);
    put16(body, (uint16_t)h.frameBudgetMs);
    // An empty text still writes its length of 0, which decodeBody expects from format 2 on. In
    // format 1 a text held by the header is left out without an error.
    if (replay.version >= 2) {
        putVarint(body, (uint32_t)h.mapText.size());
        body += h.mapText;
    }

    putVarint(body, replay.frameCount);
    putVarint(body, (uint32_t)replay.frames.size());
    body += replay.frames;

    putVarint(body, (uint32_t)replay.checkpoints.size());
    int previous = 0;
    for (const ReplayCheckpoint &c : replay.checkpoints) {
        // Stored as steps from the checkpoint before: frames 40, 80 and 120 become 40, 40 and 40,
        // a byte each. decodeBody refuses a step of 0, so the frames must start above 0 and rise.
        putVarint(body, (uint32_t)(c.frame - previous));
        put32(body, c.hash);
        previous = c.frame;
    }

    const ReplayResult &r = replay.result;
    put8(body, (uint32_t)r.outcome);
    put32(body, (uint32_t)r.score);
    put32(body, (uint32_t)r.frames);
    put32(body, (uint32_t)r.lives);
    for (int level : r.levels) {
        put32(body, (uint32_t)level);
    }

    // compressBound is the room the worst case needs; compress2 then puts the real size into
    // packedSize, and the string is cut to it. The empty string returned on failure is what
    // saveReplay tests for.
    uLongf packedSize = compressBound((uLong)body.size());
    std::string packed(packedSize, '\0');
    if (compress2((Bytef *)&packed[0], &packedSize, (const Bytef *)body.data(), (uLong)body.size(), 9) != Z_OK) {
        return std::string();
    }
    packed.resize(packedSize);

    std::string file(magic, sizeof magic);
    put16(file, (uint32_t)replay.version);
    put32(file, (uint32_t)body.size());
    // Taken over the body before compression, so the reader can check it only after inflating.
    put32(file, (uint32_t)crc32(0L, (const Bytef *)body.data(), (uInt)body.size()));
    put32(file, (uint32_t)packed.size());
    file += packed;
    return file;
}

namespace
{

// The game's version as the build names it: printable ASCII. Nothing reads
// it, so an empty one (a replay made in a test) is no harm.
bool isPlainText(const char *text)
{
    for (const char *c = text; *c; c++) {
        // Bytes from 0x80 up are refused whether char is signed or not: they are either negative,
        // so below the space, or above the tilde.
        if (*c < ' ' || *c > '~') {
            return false;
        }
    }
    return true;
}

// The latest time a Linux clock can be set to, in seconds since 1970; it
// cannot be set before 1970.
const int64_t latestClock = INT64_MAX / 1000000000;
// The level text's counter counts the game frames since the last text, from
// 1000 at the start of the program; the half of an int takes 310 days of
// play, and leaves room for every frame a replay can add.
const int mostLevelTextFrames = INT_MAX / 2;

// A header field against what the game writes into it; false and the
// reason in detail when it lies outside.
bool within(const char *what, int64_t value, int64_t low, int64_t high, std::string *detail)
{
    if (value >= low && value <= high) {
        return true;
    }
    char text[160];
    snprintf(text, sizeof text, "%s %lld is outside %lld to %lld", what, (long long)value, (long long)low,
             (long long)high);
    *detail = text;
    return false;
}

bool headerWithinRange(const ReplayHeader &h, std::string *detail)
{
    if (!isPlainText(h.gameVersion)) {
        *detail = "the game's version is not plain text";
        return false;
    }
    // The chain stops at the first field outside its range, so detail names that one.
    return within("date", h.date, 0, latestClock, detail) &&
           within("level text", h.levelText, 0, replayLastLevelText, detail) &&
           within("level text counter", h.levelTextCounter, 0, mostLevelTextFrames, detail) &&
           within("frame budget", h.frameBudgetMs, replayShortestBudget, replayLongestBudget, detail);
}

// Choices as the overlays make them: each 1 to replayLastChoice, a second
// only after a first.
bool choicesWithinRange(Uint8 choices)
{
    int first = choiceAt(choices, 0), second = choiceAt(choices, 1);
    // 0x21 passes as choice 1 followed by 2; 0x20 does not, having a second choice without a
    // first.
    return first <= replayLastChoice && second <= replayLastChoice && (first != 0 || second == 0);
}

// A frame against what SDL can give: the pointer on the screen, the
// window's three state bits. The keys are bounded by the unpacker.
bool frameWithinRange(const FrameInput &f, uint32_t index, std::string *detail)
{
    char text[160];
    if (!choicesWithinRange(f.choices)) {
        snprintf(text, sizeof text, "overlay choices 0x%02x in frame %u are not 1 to %d", f.choices, index + 1,
                 replayLastChoice);
    } else if (f.mouseX < 0 || f.mouseX > replayPointerWidth) {
        snprintf(text, sizeof text, "pointer x %d in frame %u is outside 0 to %d", f.mouseX, index + 1,
                 replayPointerWidth);
    } else if (f.mouseY < 0 || f.mouseY > replayPointerHeight) {
        snprintf(text, sizeof text, "pointer y %d in frame %u is outside 0 to %d", f.mouseY, index + 1,
                 replayPointerHeight);
    } else if (f.focus & ~fullFocus) {
        snprintf(text, sizeof text, "window state 0x%02x in frame %u holds bits SDL never sets", f.focus, index + 1);
    } else {
        return true;
    }
    *detail = text;
    return false;
}

ReplayError decodeBody(const std::string &body, int version, Replay *out, std::string *detail)
{
    // Everything is read into this local replay and moved to out at the very end, so an error on
    // the way leaves the caller's replay untouched.
    Replay r;
    r.version = version;
    ByteReader in(body);
    ReplayHeader &h = r.header;
    in.getText(h.gameVersion, sizeof h.gameVersion);
    in.getText(h.map, sizeof h.map);
    h.mapCrc = in.get32();
    h.mapSize = in.get32();
    h.seed = in.get32();
    h.mapDebugKeys = (short)(int16_t)in.get16();
    h.date = (int64_t)in.get64();
    uint32_t button = in.get8();
    h.previousLeftButton = button == 1;
    h.levelText = (short)(int16_t)in.get16();
    h.levelTextCounter = (int)(int32_t)in.get32();
    h.frameBudgetMs = (short)(int16_t)in.get16();
    if (!in.ok || button > 1 || h.map[0] == '\0') {
        return ReplayError::Corrupt;
    }
    std::string outside;
    // Only remembered here, as are the map and frame results: the rest of the body is parsed
    // first, so that a corrupt part further on is reported as Corrupt.
    bool headerOk = headerWithinRange(h, &outside);
    bool mapMatches = true;
    if (version >= 2) {
        uint32_t textSize = in.getVarint();
        // The size is tested against the bytes left and the limit before the text is copied.
        if (!in.ok || textSize > in.left() || textSize > maxReplayMapText) {
            return ReplayError::Corrupt;
        }
        h.mapText.assign(body, in.at, textSize);
        in.at += textSize;
        mapMatches = textSize == 0 || (textSize == h.mapSize && (uint32_t)crc32(0L, (const Bytef *)h.mapText.data(),
                                                                                (uInt)textSize) == h.mapCrc);
    }

    r.frameCount = in.getVarint();
    uint32_t packedSize = in.getVarint();
    if (!in.ok || r.frameCount > maxReplayFrames || packedSize > in.left()) {
        return ReplayError::Corrupt;
    }
    r.frames.assign(body, in.at, packedSize);
    in.at += packedSize;
    // Keeps a reference to r.frames, which must not change or move until the loop and the atEnd
    // test are done.
    FrameUnpacker frames(r.frames, r.frameCount, version);
    FrameInput f;
    bool framesOk = true;
    while (frames.nextChange(&f)) {
        // Only the first bad frame is described, but the loop goes on so that the packing is
        // checked to its end. Looking at one frame of each run is enough, since the others are the
        // same; taken() - 1 is its index from 0.
        if (framesOk && !frameWithinRange(f, frames.taken() - 1, &outside)) {
            framesOk = false;
        }
    }
    if (!frames.atEnd()) {
        return ReplayError::Corrupt;
    }

    // Every checkpoint takes at least five bytes, which bounds the list.
    uint32_t checkpoints = in.getVarint();
    if (!in.ok || checkpoints > in.left() / 5) {
        return ReplayError::Corrupt;
    }
    r.checkpoints.reserve(checkpoints);
    // Wider than the int it ends up in, so adding a step of up to 32 bits cannot wrap before the
    // limit is tested.
    int64_t frame = 0;
    for (uint32_t i = 0; i < checkpoints && in.ok; i++) {
        uint32_t step = in.getVarint();
        frame += step;
        uint32_t hash = in.get32();
        if (step == 0 || frame > 0x7FFFFFFF) {
            return ReplayError::Corrupt;
        }
        r.checkpoints.push_back({(int)frame, hash});
    }

    uint32_t outcome = in.get8();
    r.result.outcome = (ReplayOutcome)outcome;
    r.result.score = (int)(int32_t)in.get32();
    r.result.frames = (int)(int32_t)in.get32();
    r.result.lives = (int)(int32_t)in.get32();
    for (int &level : r.result.levels) {
        level = (int)(int32_t)in.get32();
    }
    // Bytes left over are damage too. The outcome was cast before this test, which keeps a value
    // outside the enum from reaching the caller.
    if (!in.ok || in.left() != 0 || outcome < 1 || outcome > 3 || r.result.frames < 0) {
        return ReplayError::Corrupt;
    }
    // Damage first: a value out of range in a damaged file says little.
    if (!mapMatches) {
        return ReplayError::MapMismatch;
    }
    if (!headerOk || !framesOk) {
        if (detail) {
            *detail = outside;
        }
        return ReplayError::OutOfRange;
    }
    *out = std::move(r);
    return ReplayError::None;
}

} // namespace

static bool knownFormat(uint32_t version)
{
    return version >= (uint32_t)replayOldestFormat && version <= (uint32_t)replayFormatVersion;
}

ReplayError decodeReplay(const char *data, size_t size, Replay *out, int *version, std::string *detail)
{
    if (version) {
        *version = 0;
    }
    // Only the bytes present are compared, so a file cut inside the magic word counts as truncated
    // and not as something else.
    size_t magicPart = std::min(size, sizeof magic);
    if (size == 0 || memcmp(data, magic, magicPart) != 0) {
        return ReplayError::NotAReplay;
    }
    if (size < fileHeaderSize) {
        // The format version stands right after the magic word.
        if (size >= sizeof magic + 2 && !knownFormat(readLe16((const unsigned char *)data + 8))) {
            if (version) {
                *version = (int)readLe16((const unsigned char *)data + 8);
            }
            return ReplayError::UnknownVersion;
        }
        return ReplayError::Truncated;
    }
    const unsigned char *p = (const unsigned char *)data;
    uint32_t fileVersion = readLe16(p + 8);
    if (version) {
        *version = (int)fileVersion;
    }
    if (!knownFormat(fileVersion)) {
        return ReplayError::UnknownVersion;
    }
    uint32_t bodySize = readLe32(p + 10);
    uint32_t bodyCrc = readLe32(p + 14);
    uint32_t packedSize = readLe32(p + 18);
    size_t available = size - fileHeaderSize;
    if (packedSize > available) {
        return ReplayError::Truncated;
    }
    // Tested before the body is allocated, so a small file cannot ask for a large buffer: 100
    // compressed bytes may claim at most 110000. The product is taken in 64 bits so that it cannot
    // wrap.
    if (packedSize < available || bodySize > maxReplayBody || bodySize > (uint64_t)packedSize * mostInflation) {
        return ReplayError::Corrupt;
    }

    std::string body(bodySize, '\0');
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) {
        return ReplayError::Corrupt;
    }
    z.next_in = (Bytef *)(p + fileHeaderSize);
    z.avail_in = packedSize;
    z.next_out = (Bytef *)&body[0];
    // Exactly the size the header claims, so inflate cannot write past the body; data that would
    // unpack to more never reaches Z_STREAM_END.
    z.avail_out = bodySize;
    int status = inflate(&z, Z_FINISH);
    size_t produced = bodySize - z.avail_out;
    bool allUsed = z.avail_in == 0;
    inflateEnd(&z);
    // The stream must end, fill the body exactly and use up its input; a shortfall in any of these
    // means header and data disagree.
    if (status != Z_STREAM_END || produced != bodySize || !allUsed) {
        return ReplayError::Corrupt;
    }
    if ((uint32_t)crc32(0L, (const Bytef *)body.data(), (uInt)body.size()) != bodyCrc) {
        return ReplayError::Corrupt;
    }
    return decodeBody(body, (int)fileVersion, out, detail);
}

std::string replayErrorText(ReplayError error, int version, const char *detail)
{
    char text[200];
    switch (error) {
    case ReplayError::None:
        return "";
    case ReplayError::Unreadable:
        snprintf(text, sizeof text, "cannot be read: %s", detail);
        return text;
    case ReplayError::NotAReplay:
        return "not a replay";
    case ReplayError::Truncated:
        return "truncated";
    case ReplayError::Corrupt:
        return "corrupt";
    case ReplayError::UnknownVersion:
        snprintf(text, sizeof text, "unknown format version %d (this game reads versions %d to %d)", version,
                 replayOldestFormat, replayFormatVersion);
        return text;
    case ReplayError::TooLarge:
        return "too large for a replay";
    case ReplayError::OutOfRange:
        snprintf(text, sizeof text, "out of range: %s", detail);
        return text;
    case ReplayError::MapMismatch:
        return "the map inside it does not match its checksum";
    }
    return "";
}

ReplayError readReplayFile(const char *path, Replay *out, std::string *reason)
{
    // Data that does not shrink comes out slightly larger than it went in, so the limit allows
    // more than the header and the body: 16777216 + 65536 + 64 + 22 bytes.
    const size_t largest = fileHeaderSize + maxReplayBody + (maxReplayBody >> 8) + 64;
    ReplayError error = ReplayError::None;
    int version = 0;
    std::string bytes;
    // Opened without waiting, so a pipe or a device in its place is refused instead of blocking.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FILE *f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    // When fdopen fails the descriptor still belongs to this function; once it succeeds, fclose
    // closes both.
    if (fd >= 0 && !f) {
        close(fd);
    }
    struct stat st;
    std::string errorText;
    // Asks the open file and not the path, so the file examined is the one read below.
    if (!f || fstat(fileno(f), &st) != 0) {
        error = ReplayError::Unreadable;
        errorText = strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = ReplayError::Unreadable;
        errorText = S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a plain file";
    } else {
        char buffer[65536];
        size_t n;
        // Stops once the limit is passed, so an endless or huge file costs at most one buffer
        // beyond it; the excess is then what marks it TooLarge.
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= largest) {
            bytes.append(buffer, n);
        }
        if (ferror(f)) {
            error = ReplayError::Unreadable;
            errorText = strerror(errno);
        } else if (bytes.size() > largest) {
            error = ReplayError::TooLarge;
        }
    }
    if (f) {
        fclose(f);
    }
    if (error == ReplayError::None) {
        error = decodeReplay(bytes.data(), bytes.size(), out, &version, &errorText);
    }
    if (reason) {
        *reason = replayErrorText(error, version, errorText.c_str());
    }
    return error;
}

// When the file cannot be opened, crc and size are left alone. After a read error they hold the
// values for the part that was read, so they count only when the result is true.
bool fileCrc(const char *path, uint32_t *crc, uint32_t *size)
{
    FILE *f = openPlainFile(path, "rb");
    if (!f) {
        return false;
    }
    uLong sum = crc32(0L, Z_NULL, 0);
    uint32_t total = 0;
    unsigned char buffer[16384];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        sum = crc32(sum, buffer, (uInt)n);
        total += (uint32_t)n;
    }
    bool ok = !ferror(f);
    fclose(f);
    *crc = (uint32_t)sum;
    *size = total;
    return ok;
}

// ------------------------------------------------------------ the folder

namespace
{

SavedReplay savedLast;

// mkdir -p of the folders above a real path.
void makeFoldersAbove(const std::string &path)
{
    // Starts after a leading slash and cuts at each later one, so the file name itself is never
    // made into a folder: /a/b/x.replay makes /a and /a/b. Results are ignored because an existing
    // folder fails as well.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

bool endsWith(const std::string &s, const char *tail)
{
    size_t n = strlen(tail);
    // The length is tested first, as the subtraction would wrap for a string shorter than the
    // tail.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The oldest replays go once more than keptReplays are in the folder,
// oldest by when they were written (the file's time), never the one just
// saved: a name says nothing once the player has renamed a file, the clock
// was once ahead or the time zone changed.
void removeOldReplays(const std::string &justSaved)
{
    std::string folder = writePath("replays");
    struct Written {
        timespec time;
        std::string name;
        bool operator<(const Written &o) const
        {
            // The name decides between files with the same time, so the order does not depend on
            // how the directory was listed.
            return std::tie(time.tv_sec, time.tv_nsec, name) < std::tie(o.time.tv_sec, o.time.tv_nsec, o.name);
        }
    };
    std::vector<Written> replays;
    size_t total = 0;
    for (const std::string &name : platform().listDirectory(folder.c_str())) {
        struct stat st;
        std::string path = folder + "/" + name;
        // lstat does not follow links, so a symbolic link is neither counted nor removed.
        if (endsWith(name, ".replay") && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // The replay just saved counts towards the limit but is not put among the candidates.
            total++;
            if (name != justSaved) {
                replays.push_back({st.st_mtim, name});
            }
        }
    }
    if (total <= (size_t)keptReplays) {
        return;
    }
    std::sort(replays.begin(), replays.end());
    // Removes as many as are over the limit, from the oldest on: with 52 files, i is 0 and 1, and
    // 50 stay.
    for (size_t i = 0; i + keptReplays < total && i < replays.size(); i++) {
        remove((folder + "/" + replays[i].name).c_str());
    }
}

} // namespace

const SavedReplay &lastSavedReplay()
{
    return savedLast;
}

std::string saveReplay(const Replay &replay)
{
    std::string bytes = encodeReplay(replay);
    char line[600];
    if (bytes.empty()) {
        log(" ERROR: Replay not saved: it could not be compressed");
        return std::string();
    }
    time_t when = (time_t)replay.header.date;
    struct tm local;
    // Stands in the name when the date cannot be turned into local time.
    char stamp[32] = "0000-00-00_00-00-00";
    if (localtime_r(&when, &local)) {
        strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    }
    char name[128] = "";
    std::string real;
    // A second replay of the same map in the same second gets -2, the next -3. lstat makes a link
    // whose target is gone count as a taken name too.
    for (int n = 1; n <= 100; n++) {
        if (n == 1) {
            snprintf(name, sizeof name, "replays/%s_%s.replay", stamp, replay.header.map);
        } else {
            snprintf(name, sizeof name, "replays/%s_%s-%d.replay", stamp, replay.header.map, n);
        }
        real = writePath(name);
        struct stat st;
        if (lstat(real.c_str(), &st) != 0) {
            break;
        }
    }
    makeFoldersAbove(real);
    char reason[300] = "";
    if (!replaceGameFile(name, bytes, reason, sizeof reason)) {
        snprintf(line, sizeof line, " ERROR: Replay not saved: %s", reason);
        log(line);
        return std::string();
    }
    snprintf(line, sizeof line, "Replay saved: %s", real.c_str());
    log(line);
    // Set only after the file was written, so a failed save leaves lastSavedReplay at the one
    // before.
    savedLast.path = name;
    savedLast.map = replay.header.map;
    savedLast.score = replay.result.score;
    // Passed without its folders because it is compared with bare directory entries.
    removeOldReplays(real.substr(real.rfind('/') + 1));
    return name;
}
