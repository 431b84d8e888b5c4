// A map's hiscore table through the real readers and the real save: the
// table reads as a second, plain reading of the bytes says, the
// qualification test is strict, and a saved entry comes back in its place
// from a file of exactly twenty lines that every reader takes whole.
//
// The first byte picks the table's folder and the score to save, the
// second the name; the rest is the table.
#include "fuzz_support.h"

#include "game.h"
#include "modes.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

static FuzzWorld &fuzzWorld()
{
    static FuzzWorld w;
    static bool made = false;
    if (!made) {
        made = mkdir("maps/Survival", 0755) == 0;
        w.writeInput("maps/Survival/Fuzz.txt", reinterpret_cast<const uint8_t *>("time\t\t0\n"), 8);
        w.writeInput("maps/Fuzz.txt", reinterpret_cast<const uint8_t *>("time\t\t0\n"), 8);
    }
    return w;
}

namespace
{

// The longest name or score a line can hold and still come back in one
// read of the 20-character buffer, line feed included.
const size_t longestLine = hiscoreLineSize - 2;

// One line as fgets with the 20-character buffer takes it: up to and with
// the line feed, at most 19 bytes. False at the end of the data.
bool nextRead(const std::string &data, size_t &at, std::string &slot)
{
    if (at >= data.size()) {
        return false;
    }
    size_t end = at;
    while (end < data.size() && end - at < (size_t)hiscoreLineSize - 1) {
        if (data[end++] == '\n') {
            break;
        }
    }
    // The slot is a C string: a zero byte ends it early.
    std::string read = data.substr(at, end - at);
    slot = read.substr(0, read.find('\0'));
    at = end;
    return true;
}

// Decimal value of the leading digits after blanks, held to the int range.
int plainValue(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && strchr(" \t\n\v\f\r", text[i]) && text[i]) {
        i++;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    long long v = 0;
    for (; i < text.size() && isdigit((unsigned char)text[i]); i++) {
        v = std::min(v * 10 + (text[i] - '0'), (long long)INT_MAX + 1);
    }
    v = negative ? -v : v;
    return (int)std::max(std::min(v, (long long)INT_MAX), (long long)INT_MIN);
}

struct Entry {
    std::string name; // without its line end
    int score;
};

// A name as a save writes it back: up to its line end, no longer than a
// line the reader takes whole.
std::string writtenName(const std::string &slot)
{
    std::string name = slot.substr(0, slot.find_first_of("\r\n"));
    return name.substr(0, std::min(name.size(), longestLine));
}

// Returns the value of the last line read (0 when there is none), the bar
// a new score must clear.
int checkRead(const HiscoreTable &t, const std::string &data, std::vector<Entry> &entries)
{
    size_t at = 0;
    bool more = true;
    std::string last;
    int lines = 0;
    for (int i = 0; i < hiscoreRows; i++) {
        FUZZ_CHECK(memchr(t.names[i], '\0', hiscoreLineSize) != nullptr, "name %d unterminated", i);
        FUZZ_CHECK(memchr(t.scoreTexts[i], '\0', hiscoreLineSize) != nullptr, "score %d unterminated", i);
        std::string name, score;
        more = more && nextRead(data, at, name);
        if (more) {
            last = name, lines++;
        }
        more = more && nextRead(data, at, score);
        if (more) {
            last = score, lines++;
        }
        FUZZ_CHECK(name == t.names[i], "name %d: '%s', not '%s'", i, t.names[i], name.c_str());
        FUZZ_CHECK(score == t.scoreTexts[i], "score text %d: '%s', not '%s'", i, t.scoreTexts[i], score.c_str());
        FUZZ_CHECK(t.scores[i] == plainValue(score), "score %d: %d, not %d", i, t.scores[i], plainValue(score));
        entries.push_back({writtenName(t.names[i]), t.scores[i]});
    }
    FUZZ_CHECK(t.linesRead == lines, "%d lines read, not %d", t.linesRead, lines);
    return lines == 0 ? 0 : plainValue(last);
}

std::string nameFor(uint8_t pick)
{
    // Whatever the entry screen can type: 1 to 15 of space, letters, digits.
    static const char typed[] = " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name;
    int length = 1 + pick % 15;
    for (int k = 0; k < length; k++) {
        name += typed[(pick * 7 + k * 13) % (sizeof typed - 1)];
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &w = fuzzWorld();
    uint8_t mode = size > 0 ? data[0] : 0;
    uint8_t namePick = size > 1 ? data[1] : 0;
    size_t skip = std::min(size, (size_t)2);
    std::string table(reinterpret_cast<const char *>(data) + skip, size - skip);

    // Bit 0: the table beside a custom map instead of in the Survival folder.
    bool custom = mode & 1;
    const char *folder = custom ? "maps" : "maps/Survival";
    const char *path = custom ? "maps/Fuzz_hiscores.dat" : "maps/Survival/Fuzz_hiscores.dat";
    unlink("maps/Fuzz_hiscores.dat");
    unlink("maps/Survival/Fuzz_hiscores.dat");
    w.writeInput(path, reinterpret_cast<const uint8_t *>(table.data()), table.size());
    w.fake.boxes.clear();
    setCurrentMap("Fuzz");
    size_t descriptors = openDescriptors();
    w.startLog();

    HiscoreTable t;
    FUZZ_CHECK(loadHiscores(t), "a readable table was not opened");
    FUZZ_CHECK(openDescriptors() == descriptors, "left open by the read");
    std::vector<Entry> old;
    int bar = checkRead(t, table, old);
    int tenth = t.scores[hiscoreRows - 1];

    int probes[] = {bar, bar == INT_MAX ? bar : bar + 1, bar == INT_MIN ? bar : bar - 1, INT_MAX, INT_MIN, 0};
    for (int score : probes) {
        FUZZ_CHECK(hiscoreQualifies(score) == (score > bar), "score %d against a last line worth %d", score, bar);
    }
    FUZZ_CHECK(openDescriptors() == descriptors, "left open by the qualification test");
    FUZZ_CHECK(w.takeLog().empty(), "reading logged: %s", w.takeLog().c_str());

    // Bits 1-2 the score, bits 3-6 the entry it is measured on.
    int at = (mode >> 3) % hiscoreRows;
    int score = 0;
    switch ((mode >> 1) & 3) {
    case 0:
        score = old[at].score;
        break;
    case 1:
        score = old[at].score == INT_MAX ? INT_MAX : old[at].score + 1;
        break;
    case 2:
        score = INT_MAX;
        break;
    default:
        score = tenth == INT_MAX ? INT_MAX : tenth + 1;
        break;
    }
    std::string name = nameFor(namePick);
    if (t.linesRead >= 2 * hiscoreRows - 1 && score <= bar) {
        // A score a full table does not take is refused, and nothing is
        // written (a shorter table has room for any score).
        FUZZ_CHECK(!saveHiscore(name.c_str(), score), "a score of %d saved over a last line worth %d", score, bar);
        FUZZ_CHECK(readFile(path) == table, "a refused score changed the table");
        FUZZ_CHECK(openDescriptors() == descriptors, "left open by the refused save");
        FUZZ_CHECK(w.takeLog().find("no longer beats") != std::string::npos, "the refusal was not logged");
        FUZZ_CHECK(w.fake.boxes.size() == 1, "%zu boxes for a refused score", w.fake.boxes.size());
        return 0;
    }
    FUZZ_CHECK(saveHiscore(name.c_str(), score), "the save failed");
    FUZZ_CHECK(openDescriptors() == descriptors, "left open by the save");
    std::string expectedLog = "New hiscore for Fuzz saved: " + name + " - " + std::to_string(score) + "\n";
    std::string log = w.takeLog();
    FUZZ_CHECK(log == expectedLog, "the save logged: %s", log.c_str());

    // Before the first of the first nine that the score reaches, else tenth.
    int place = hiscoreRows - 1;
    for (int i = 0; i < hiscoreRows - 1; i++) {
        if (old[i].score <= score) {
            place = i;
            break;
        }
    }
    std::vector<Entry> expected(old.begin(), old.end() - 1);
    expected.insert(expected.begin() + place, Entry{name, score});

    std::string after = readFile(path);
    FUZZ_CHECK(std::count(after.begin(), after.end(), '\n') == 2 * hiscoreRows && after.back() == '\n',
               "the saved table is not twenty lines");
    size_t lineStart = 0;
    for (size_t i = 0; i < after.size(); i++) {
        FUZZ_CHECK(after[i] != '\0' && after[i] != '\r', "a zero byte or carriage return in the saved table");
        if (after[i] == '\n') {
            FUZZ_CHECK(i - lineStart <= longestLine, "a saved line of %zu characters", i - lineStart);
            lineStart = i + 1;
        }
    }

    HiscoreTable back;
    FUZZ_CHECK(loadHiscores(back), "the saved table was not opened");
    for (int i = 0; i < hiscoreRows; i++) {
        FUZZ_CHECK(back.names[i] == expected[i].name + "\n", "row %d reads back as '%s', not '%s'", i, back.names[i],
                   expected[i].name.c_str());
        FUZZ_CHECK(back.scores[i] == expected[i].score, "row %d scores %d, not %d", i, back.scores[i],
                   expected[i].score);
        FUZZ_CHECK(back.scoreTexts[i] == std::to_string(expected[i].score) + "\n", "row %d score text '%s'", i,
                   back.scoreTexts[i]);
    }
    // Everything above the new entry beats it; a table that was in order
    // stays in order, the new entry above its equals.
    for (int i = 0; i < place; i++) {
        FUZZ_CHECK(back.scores[i] > score, "row %d (%d) above a new %d", i, back.scores[i], score);
    }
    bool wasSorted =
        std::is_sorted(old.begin(), old.end(), [](const Entry &a, const Entry &b) { return a.score > b.score; });
    if (wasSorted) {
        FUZZ_CHECK(std::is_sorted(back.scores, back.scores + hiscoreRows, [](int a, int b) { return a > b; }),
                   "a table in order came back out of order");
        FUZZ_CHECK(place == hiscoreRows - 1 || back.scores[place + 1] <= score, "the new entry below an equal score");
    }

    // Nothing left behind: no descriptor, no temporary file, no box.
    FUZZ_CHECK(openDescriptors() == descriptors, "%zu descriptors open, %zu before", openDescriptors(), descriptors);
    std::vector<std::string> files = folderEntries(folder);
    std::vector<std::string> expectedFiles = {"Fuzz.txt", "Fuzz_hiscores.dat"};
    if (!custom) {
        std::sort(files.begin(), files.end());
        FUZZ_CHECK(files == expectedFiles, "%zu files in the Survival folder", files.size());
    } else {
        for (const std::string &f : files) {
            FUZZ_CHECK(f == "Survival" || f == "Fuzz.txt" || f == "Fuzz_hiscores.dat", "left in maps/: %s", f.c_str());
        }
    }
    FUZZ_CHECK(w.fake.boxes.empty(), "a box for a readable table: %s", w.fake.boxes[0].text.c_str());
    return 0;
}
