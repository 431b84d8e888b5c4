/*
 * Runs the game's real load and save functions on settings.dat and images/graphic_settings.dat in
 * a sandbox folder and compares the resulting globals, file bytes and message boxes with expected
 * ones. The fixture resets the shared settings globals before and after a test, and a fake
 * platform answers questions and records the boxes. The last tests run their bodies in a child
 * process with a read-only folder or a file size limit of zero; the child's globals are lost with
 * it, so its findings come back as one string while the parent checks the files on disk.
 */
#include "forked.h"
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sstream>

namespace
{

// The texts must match the game's own byte for byte, because whole files are compared. The reader
// goes by line position and does not look at them: files with "a" in their place load too.
const char *const kExplanations[12] = {
    "faster loading - disables the loading bar",
    "no splash screen",
    "show the time in seconds it took to load the game",
    "show FPS:   1 = show in game   2 = show everywhere   else never show",
    "map debug: show time in seconds in upper left corner and the enemies' names above them",
    ("enable map debug keys to change game speed: q = really slow, w = normal, e = fast, r = faster, "
     "t = ultrafast, y/u = 'invincibility' on/off"),
    "show the experience goals for the next levels also in numbers",
    "fullscreen",
    "show particle effects",
    "sight:   1 = only line   2 = only circle   else both",
    "soundvolume",
    "musicvolume",
};

const char *const kSmoothMotionExplanation =
    "smooth motion:   1 = on   0 = off   else on where the display refreshes faster than 40 Hz";

// settings.dat with the given value lines, in file order: twelve give the
// file an older game writes, a thirteenth adds the smooth-motion entry.
std::string settingsText(const std::vector<std::string> &values)
{
    // An entry is an explanation line and a value line, with an empty line between two entries but
    // none after the last. Twelve entries give 12 * 2 + 11 = 35 lines, thirteen give 13 * 2 + 12 =
    // 38. As the empty line goes in front of an entry, the shorter file is an exact prefix of the
    // longer one.
    std::string s;
    for (size_t n = 0; n < values.size(); n++) {
        if (n > 0) {
            s += "\n";
        }
        s += std::string(n < 12 ? kExplanations[n] : kSmoothMotionExplanation) + "\n" + values[n] + "\n";
    }
    return s;
}

// The twelve values of an older game's file.
std::vector<std::string> defaultValues()
{
    // Tests change single values by index: 0 faster loading, 1 no splash, 4 map debug, 7 full
    // screen, 9 sight, 10 sound volume, 11 music volume.
    return {"0", "0", "0", "0", "0", "0", "0", "0", "1", "0", "128", "128"};
}

// The values as this game writes them: the twelve and smooth motion.
std::vector<std::string> written(std::vector<std::string> values, const char *smoothMotion = "2")
{
    values.push_back(smoothMotion);
    return values;
}

// Red 255 and the others 0 are also the defaults that a bad or missing component falls back to.
const char *const kDefaultGfx = "sight line color RGB\n255 0 0\n\nsight circle color RGB\n255 0 0\n";

// Every setting back to its value before loading.
void resetSettings()
{
    settings.fasterLoading = settings.noSplash = settings.showLoadingTime = settings.showFpsEverywhere = 0;
    settings.mapDebug = settings.mapDebugKeys = settings.showExpGoals = settings.fullScreen = 0;
    settings.showParticles = 1;
    settings.sightSetting = 0;
    settings.soundVolume = settings.musicVolume = 128;
    settings.smoothMotion = (short)SmoothMotion::Auto;
    for (int i = 0; i < 3; i++) {
        // Set to 0 and not to the default 255 0 0, so a red colour in snapshot() proves that
        // loading set it.
        settings.sightLineColour[i] = settings.sightCircleColour[i] = 0;
    }
    // The box for a failed write comes up once; without this, a failure in one test would hide the
    // box the next one expects.
    settingsWriteErrorShown = false;
    settingsNotices = SettingsNotices{};
}

// Full screen has a reader of its own, because loadSettings() passes over that line; without the
// first call it would keep its old value.
void loadAll()
{
    loadFullScreenSetting();
    loadSettings();
    loadGraphicSettings();
}

// Gives the twelve values in file order, then the line colour and the circle colour. Tests that
// look at the colours alone cut the string at the first '|'. Smooth motion is not in it and has to
// be checked apart.
std::string snapshot()
{
    std::ostringstream o;
    o << settings.fasterLoading << " " << settings.noSplash << " " << settings.showLoadingTime << " "
      << settings.showFpsEverywhere << " " << settings.mapDebug << " " << settings.mapDebugKeys << " "
      << settings.showExpGoals << " " << settings.fullScreen << " " << settings.showParticles << " "
      << settings.sightSetting << " " << settings.soundVolume << " " << settings.musicVolume << " |";
    for (int i = 0; i < 3; i++) {
        o << " " << settings.sightLineColour[i];
    }
    o << " |";
    for (int i = 0; i < 3; i++) {
        o << " " << settings.sightCircleColour[i];
    }
    return o.str();
}

// The settings are globals that outlive a test, so they are reset on both sides: to start from
// known values and to leave nothing behind for other tests in the same program.
class SettingsFiles : public ::testing::Test
{
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }
    GameSandbox sandbox{false};
    FakePlatformScope scope;
    FakePlatform &fake = scope.fake;
};

} // namespace

TEST_F(SettingsFiles, MissingFilesAreCreatedByteForByte)
{
    testing::internal::CaptureStdout();
    loadAll();
    std::string out = testing::internal::GetCapturedStdout();

    std::string expected = settingsText(written(defaultValues()));
    EXPECT_EQ(sandbox.readFile("settings.dat"), expected);
    EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), kDefaultGfx);
    EXPECT_EQ(std::string(kExplanations[5]).size(), 138u);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 38);
    // An older game reads the first 35 lines by position: they are its own default file.
    std::string older = settingsText(defaultValues());
    EXPECT_EQ(std::count(older.begin(), older.end(), '\n'), 35);
    EXPECT_EQ(expected.substr(0, older.size()), older);
    EXPECT_NE(out.find("Created new settings file\n"), std::string::npos);
    EXPECT_NE(out.find("Created new graphic settings file\n"), std::string::npos);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(snapshot(), "0 0 0 0 0 0 0 0 1 0 128 128 | 255 0 0 | 255 0 0");
}

// The twelve values all differ, so two lines read in the wrong order would show up. The last two,
// 11 and 12, are valid volumes and raise no box; the others are taken without a range check.
TEST_F(SettingsFiles, EveryValueComesFromItsOwnLine)
{
    sandbox.writeFile("settings.dat", settingsText({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    sandbox.writeFile("images/graphic_settings.dat", "x\n1 2 3\n\ny\n4 5 6\n");
    loadAll();
    EXPECT_EQ(snapshot(), "1 2 3 4 5 6 7 8 9 10 11 12 | 1 2 3 | 4 5 6");
    EXPECT_TRUE(fake.boxes.empty());
}

// The loaded file has twelve entries but thirteen are expected back: saving adds the smooth-motion
// entry.
TEST_F(SettingsFiles, SaveWritesTheCurrentValues)
{
    sandbox.writeFile("settings.dat", settingsText(defaultValues()));
    loadAll();
    settings.fullScreen = 5;
    settings.sightSetting = -3;
    settings.soundVolume = 300; // written as it is; the reader is the one that checks
    saveSettings();
    std::vector<std::string> v = defaultValues();
    v[7] = "5";
    v[9] = "-3";
    v[10] = "300";
    EXPECT_EQ(sandbox.readFile("settings.dat"), settingsText(written(v)));
}

// The bad volume alone is replaced: 200 becomes 128 while the valid 64 on the music line is kept.
// The error box is not a question, so the one queued No belongs to the second box.
TEST_F(SettingsFiles, SoundVolume200AnsweredNoKeeps128AndTheFile)
{
    std::vector<std::string> v = defaultValues();
    v[10] = "200";
    v[11] = "64";
    std::string file = settingsText(v);
    sandbox.writeFile("settings.dat", file);
    fake.answers = {false};
    loadSettings();

    ASSERT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].title, "Error");
    EXPECT_EQ(fake.boxes[0].text, "Error while loading settings");
    EXPECT_FALSE(fake.boxes[0].yesNo);
    EXPECT_EQ(fake.boxes[1].title, "");
    EXPECT_EQ(fake.boxes[1].text, "Should I create new settings file?");
    EXPECT_TRUE(fake.boxes[1].yesNo);
    EXPECT_EQ(settings.soundVolume, 128);
    EXPECT_EQ(settings.musicVolume, 64);
    EXPECT_EQ(sandbox.readFile("settings.dat"), file);

    // Leaving the settings screen later writes the corrected value.
    saveSettings();
    v[10] = "128";
    EXPECT_EQ(sandbox.readFile("settings.dat"), settingsText(written(v)));
}

// The first value, 1, is a marker: it is valid, so it turns back to 0 only if the new file is
// really read after it was written.
TEST_F(SettingsFiles, BadVolumeAnsweredYesRecreatesAndReadsAgain)
{
    std::vector<std::string> v = defaultValues();
    v[0] = "1";
    v[11] = "-1";
    sandbox.writeFile("settings.dat", settingsText(v));
    fake.answers = {true};
    loadSettings();
    EXPECT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(sandbox.readFile("settings.dat"), settingsText(written(defaultValues())));
    EXPECT_EQ(settings.fasterLoading, 0); // read again from the new file
    EXPECT_EQ(settings.musicVolume, 128);
}

// 129 is the first volume past the range. No answer is queued, and 128 comes out either way: as
// the replacement after No, as the new file's value after Yes.
TEST_F(SettingsFiles, BothVolumesBadGiveOneReportAndOneQuestion)
{
    std::vector<std::string> v = defaultValues();
    v[10] = "129";
    v[11] = "-5";
    sandbox.writeFile("settings.dat", settingsText(v));
    loadSettings();
    EXPECT_EQ(fake.boxTexts(),
              (std::vector<std::string>{"Error while loading settings", "Should I create new settings file?"}));
    EXPECT_EQ(settings.soundVolume, 128);
    EXPECT_EQ(settings.musicVolume, 128);
}

// The same line goes through both readers, full screen by loadFullScreenSetting() and sight by
// loadSettings(), and they have to agree. Reading stops at the first character that does not
// belong to a decimal number, so 0x1F gives 0, and a number too big for a short ends at 32767.
TEST_F(SettingsFiles, ValueLinesReadLikeAtoi)
{
    struct Case {
        const char *line;
        short value;
    } cases[] = {
        {"5abc", 5}, {"abc", 0}, {"  -7", -7}, {"+3", 3}, {"", 0}, {"99999999999999", 32767}, {"0x1F", 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> v = defaultValues();
        v[7] = c.line; // full screen, read alone and passed over by the full read
        v[9] = c.line; // sight
        sandbox.writeFile("settings.dat", settingsText(v));
        settings.fullScreen = settings.sightSetting = 42;
        loadFullScreenSetting();
        loadSettings();
        EXPECT_EQ(settings.fullScreen, c.value) << c.line;
        EXPECT_EQ(settings.sightSetting, c.value) << c.line;
    }
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(SettingsFiles, HugeVolumeDoesNotWrapIntoRange)
{
    std::vector<std::string> v = defaultValues();
    v[10] = "65664"; // 65536 + 128 would wrap to a valid volume in a short
    sandbox.writeFile("settings.dat", settingsText(v));
    loadSettings();
    EXPECT_EQ(settings.soundVolume, 128);
    // The volume alone proves nothing, since 65664 - 65536 = 128 is also the replacement for a bad
    // one; the two boxes show that the value was rejected.
    EXPECT_EQ(fake.boxes.size(), 2u);
}

// The smooth-motion entry after the twelve of old: a file without it reads
// as before with Auto, and its value line reads like every other one.
TEST_F(SettingsFiles, SmoothMotionLine)
{
    // Ten of the twelve differ from the defaults and both volumes are valid, so a smooth-motion
    // line that shifts the others or lands in the wrong setting changes snapshot().
    const std::vector<std::string> twelve = {"1", "0", "1", "2", "1", "1", "1", "0", "0", "1", "77", "40"};
    const std::string older = settingsText(twelve);
    auto withoutLastLineFeed = [](std::string text) { return text.substr(0, text.size() - 1); };
    // Numbers outside 0 to 2 are kept as read and act like Auto: 7 and -1 are off at 40 Hz and on
    // at 60. A value line without a number reads as 0, which is off, while a missing value line
    // leaves Auto.
    struct Case {
        const char *what;
        std::string contents;
        short value;
        bool at40Hz, at60Hz; // smoothMotionOn() on such displays
    } cases[] = {
        {"no entry (an older game's file)", older, 2, false, true},
        {"an empty last line", older + "\n", 2, false, true},
        {"no value line", older + "\n" + kSmoothMotionExplanation + "\n", 2, false, true},
        {"0", settingsText(written(twelve, "0")), 0, false, false},
        {"1", settingsText(written(twelve, "1")), 1, true, true},
        {"2", settingsText(written(twelve, "2")), 2, false, true},
        {"out of range", settingsText(written(twelve, "7")), 7, false, true},
        {"negative", settingsText(written(twelve, "-1")), -1, false, true},
        {"a huge number", settingsText(written(twelve, "99999999999999")), 32767, false, true},
        {"garbage", settingsText(written(twelve, "on")), 0, false, false},
        {"an empty value line", settingsText(written(twelve, "")), 0, false, false},
        {"digits then letters", settingsText(written(twelve, "1x")), 1, true, true},
        {"no line end", withoutLastLineFeed(settingsText(written(twelve, "1"))), 1, true, true},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Line ends of "\r\n", as a file edited elsewhere has them.
    for (const char *value : {"0", "1"}) {
        std::string crlf;
        for (char ch : settingsText(written(twelve, value))) {
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        }
        all.push_back({"CRLF", crlf, (short)atoi(value), *value == '1', *value == '1'});
    }
    for (const Case &c : all) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        resetSettings();
        sandbox.writeFile("settings.dat", c.contents);
        loadAll();
        EXPECT_EQ(snapshot(), "1 0 1 2 1 1 1 0 0 1 77 40 | 255 0 0 | 255 0 0");
        EXPECT_EQ(settings.smoothMotion, c.value);
        // The same loaded value is asked about twice with another display in between: Auto has to
        // follow the refresh rate at the moment of the call, and 40 Hz is not faster than 40.
        fake.refreshHz = 40;
        EXPECT_EQ(smoothMotionOn(), c.at40Hz);
        fake.refreshHz = 60;
        EXPECT_EQ(smoothMotionOn(), c.at60Hz);
        EXPECT_TRUE(fake.boxes.empty());
        EXPECT_EQ(sandbox.readFile("settings.dat"), c.contents); // reading never rewrites
    }
}

// What is saved reads back the same, and the file's first 35 lines are the
// file an older game writes for the same twelve values, so it reads them too.
TEST_F(SettingsFiles, SmoothMotionRoundTrip)
{
    for (short value : {0, 1, 2, 5}) {
        SCOPED_TRACE(value);
        resetSettings();
        sandbox.writeFile("settings.dat", settingsText(defaultValues()));
        loadAll();
        settings.noSplash = 1;
        settings.showFpsEverywhere = 2;
        settings.fullScreen = 1;
        settings.showParticles = 0;
        settings.sightSetting = 2;
        settings.soundVolume = 3;
        settings.musicVolume = 99;
        settings.smoothMotion = value;
        saveSettings();
        std::string file = sandbox.readFile("settings.dat");
        std::string older = settingsText({"0", "1", "0", "2", "0", "0", "0", "1", "0", "2", "3", "99"});
        EXPECT_EQ(file.substr(0, older.size()), older);
        EXPECT_EQ(file.substr(older.size()),
                  std::string("\n") + kSmoothMotionExplanation + "\n" + std::to_string(value) + "\n");

        resetSettings();
        loadAll();
        EXPECT_EQ(snapshot(), "0 1 0 2 0 0 0 1 0 2 3 99 | 255 0 0 | 255 0 0");
        EXPECT_EQ(settings.smoothMotion, value);
    }
}

// Broken files may give odd values but must leave the sound volume between 0 and 128. An empty
// expected string skips the comparison, for the file whose lines are shifted.
TEST_F(SettingsFiles, ShortOrOddFilesNeverCrash)
{
    struct Case {
        std::string contents;
        std::string expected;
    } cases[] = {
        // ends after the second value: the rest stays as it was
        {"a\n3\n\nb\n4\n", "3 4 0 0 0 0 0 0 1 0 128 128"},
        {"", "0 0 0 0 0 0 0 0 1 0 128 128"},
        {std::string("\0\x01\xff\n7\n", 6), "7 0 0 0 0 0 0 0 1 0 128 128"},
        // one line far longer than a read: values come from the wrong lines, but in range
        {std::string(5000, 'x') + "\n" + settingsText(defaultValues()), ""},
    };
    for (const Case &c : cases) {
        resetSettings();
        sandbox.writeFile("settings.dat", c.contents);
        loadSettings();
        std::string s = snapshot();
        if (!c.expected.empty()) {
            EXPECT_EQ(s.substr(0, c.expected.size()), c.expected) << c.contents.size();
        }
        EXPECT_GE(settings.soundVolume, 0);
        EXPECT_LE(settings.soundVolume, 128);
    }
}

// A component out of range takes the default at its own place, not the nearest limit: 300 in the
// red place gives 255, but 256 in the green place gives 0, where a clamp would give 255. Three bad
// components still make one report and one question.
TEST_F(SettingsFiles, ColourComponentsOutOfRange)
{
    sandbox.writeFile("images/graphic_settings.dat",
                      "sight line color RGB\n300 256 -1\n\nsight circle color RGB\n0x10 010 7\n");
    fake.answers = {false};
    loadGraphicSettings();
    EXPECT_EQ(settings.sightLineColour[0], 255);
    EXPECT_EQ(settings.sightLineColour[1], 0);
    EXPECT_EQ(settings.sightLineColour[2], 0);
    // "%i" reads the base from the prefix
    EXPECT_EQ(settings.sightCircleColour[0], 16);
    EXPECT_EQ(settings.sightCircleColour[1], 8);
    EXPECT_EQ(settings.sightCircleColour[2], 7);
    EXPECT_EQ(fake.boxTexts(), (std::vector<std::string>{"Error while loading graphic settings",
                                                         "Should I create new graphic settings file?"}));
    EXPECT_EQ(fake.boxes[1].title, "");
}

// 4294967296 is 2 to the 32nd, which cut to 32 bits would pass as a valid 0; it has to count as an
// error. After Yes the valid 1 2 3 is gone too, because both colours are read again from the new
// file.
TEST_F(SettingsFiles, BadColourAnsweredYesRecreatesTheFile)
{
    sandbox.writeFile("images/graphic_settings.dat", "l\n1 2 3\n\nc\n4 5 4294967296\n");
    fake.answers = {true};
    loadGraphicSettings();
    EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), kDefaultGfx);
    EXPECT_EQ(snapshot().substr(snapshot().find('|')), "| 255 0 0 | 255 0 0");
    EXPECT_EQ(fake.boxes.size(), 2u);
}

// Components that were read are kept, and those not reached or out of range take the default at
// their place: 4 -5 zz gives 4 0 0, and a colour without numbers gives 255 0 0.
TEST_F(SettingsFiles, UnreadableColourComponentsTakeTheirDefaults)
{
    struct Case {
        const char *contents;
        const char *colours; // line | circle after loading
    } cases[] = {
        // the "x" stops the line colour; then three reads skip to the circle line
        {"l\n200 x 1\n\nc\n1 2\n", "| 200 0 0 | 1 2 0"},
        // a file cut short after its first line: nothing to read at all
        {"sight line color RGB\n", "| 255 0 0 | 255 0 0"},
        {"l\n1 2 3\n\nc\n", "| 1 2 3 | 255 0 0"},
        {"l\n1 2 3\n\nc\n4 -5 zz\n", "| 1 2 3 | 4 0 0"},
    };
    for (const Case &c : cases) {
        resetSettings();
        fake.boxes.clear();
        // What was in memory must not leak through: a black sight is what an
        // unread colour gave before.
        for (int i = 0; i < 3; i++) {
            settings.sightLineColour[i] = settings.sightCircleColour[i] = 11 + i;
        }
        sandbox.writeFile("images/graphic_settings.dat", c.contents);
        fake.answers = {false};
        loadGraphicSettings();
        EXPECT_EQ(snapshot().substr(snapshot().find('|')), c.colours) << c.contents;
        EXPECT_EQ(fake.boxTexts(), (std::vector<std::string>{"Error while loading graphic settings",
                                                             "Should I create new graphic settings file?"}))
            << c.contents;
        EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), c.contents); // No leaves the file
    }
}

// Both files are written whole and then one is emptied, so a run shows that the empty one is made
// anew and the other left alone. A new settings.dat gains the smooth-motion entry; an untouched
// one keeps its twelve.
TEST_F(SettingsFiles, EmptyFilesCountAsMissing)
{
    struct Case {
        const char *file;
        const char *logLine;
    } cases[] = {
        {"settings.dat", "Created new settings file\n"},
        {"images/graphic_settings.dat", "Created new graphic settings file\n"},
    };
    for (const Case &c : cases) {
        resetSettings();
        fake.boxes.clear();
        sandbox.writeFile("settings.dat", settingsText(defaultValues()));
        sandbox.writeFile("images/graphic_settings.dat", kDefaultGfx);
        sandbox.writeFile(c.file, ""); // what a first start on a full disk used to leave
        testing::internal::CaptureStdout();
        loadAll();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.logLine), std::string::npos) << c.file;
        std::string kept =
            settingsText(c.file == std::string("settings.dat") ? written(defaultValues()) : defaultValues());
        EXPECT_EQ(sandbox.readFile("settings.dat"), kept) << c.file;
        EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), kDefaultGfx) << c.file;
        EXPECT_EQ(snapshot(), "0 0 0 0 0 0 0 0 1 0 128 128 | 255 0 0 | 255 0 0") << c.file;
        EXPECT_TRUE(fake.boxes.empty()) << c.file;
    }
}

// ------------------------------------------------------- read-only folder

namespace
{

// Runs body in a child process after restrict has run there, and returns
// what the body printed into its result.
std::string runInChild(const std::function<bool()> &restrict, const std::function<std::string()> &body)
{
    return ::runInChild([&]() -> std::string {
        if (!restrict()) {
            // If the restriction could not be set up, the body must not run under ordinary
            // conditions and give a misleading result. _exit() ends the child at once, without
            // destructors or exit handlers that would act on things the parent still uses.
            _exit(3);
        }
        return body();
    });
}

// The body cannot create nor rewrite files in the sandbox (as an
// unprivileged user when the tests run as root).
std::string runReadOnly(GameSandbox &sandbox, const std::function<std::string()> &body)
{
    std::string r = runInChild(
        [&sandbox] {
            // Mode 0555 still lets everyone read and enter, so the body can load files. The modes
            // are set before the change of user, who could not change folders that belong to root.
            chmod((sandbox.path() + "/images").c_str(), 0555);
            chmod(sandbox.path().c_str(), 0555);
            // Root is not held back by mode bits, hence the change of user. The group goes first,
            // because without root's rights the process could no longer change it.
            return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
        },
        body);
    // The child changed the modes on disk, so the parent has to restore write access before
    // entries here can be created or removed again.
    chmod(sandbox.path().c_str(), 0700);
    chmod((sandbox.path() + "/images").c_str(), 0755);
    return r;
}

// The body runs as on a full disk: files can be opened, created and
// emptied, but not a byte can be written into them.
std::string runWithFullDisk(const std::function<std::string()> &body)
{
    return runInChild(
        [] {
            signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead
            struct rlimit limit = {0, 0};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        body);
}

// Puts the texts in brackets in the order they appeared, without titles, so a repeated or extra
// box shows up in one string comparison.
std::string boxesOf(const FakePlatform &fake)
{
    std::string s;
    for (const FakePlatform::Box &b : fake.boxes) {
        s += "[" + b.text + "]";
    }
    return s;
}

} // namespace

// Creating the files fails and so does the later save, yet a single box is expected. The colours
// are the default red although no file could be made.
TEST_F(SettingsFiles, ReadOnlyFolderWithoutFilesRunsOnDefaultsAndReportsOnce)
{
    std::string r = runReadOnly(sandbox, [this] {
        loadAll();
        saveSettings();
        return boxesOf(fake) + " " + snapshot();
    });
    EXPECT_EQ(r, "[Couldn't write settings.dat: Permission denied] 0 0 0 0 0 0 0 0 1 0 128 128 | 255 0 0 | 255 0 0");
    EXPECT_FALSE(sandbox.exists("settings.dat"));
    EXPECT_FALSE(sandbox.exists("images/graphic_settings.dat"));
}

// The second value, 1, marks the old file: as no new one can be made, noSplash has to stay 1 and
// the bad volume becomes 128. A reader that tried again after each Yes would not come to an end
// here.
TEST_F(SettingsFiles, ReadOnlyFolderBadVolumeAnsweredYesDoesNotLoop)
{
    std::vector<std::string> v = defaultValues();
    v[10] = "200";
    v[1] = "1";
    std::string file = settingsText(v);
    sandbox.writeFile("settings.dat", file);
    // A folder without write permission does not protect the contents of a file already in it, so
    // the file gets a read-only mode of its own.
    chmod((sandbox.path() + "/settings.dat").c_str(), 0444);
    std::string r = runReadOnly(sandbox, [this] {
        fake.defaultAnswer = true; // Yes to every question
        loadSettings();
        return boxesOf(fake) + " " + std::to_string(settings.soundVolume) + " " + std::to_string(settings.noSplash);
    });
    EXPECT_EQ(r, "[Error while loading settings][Should I create new settings file?]"
                 "[Couldn't write settings.dat: Permission denied] 128 1");
    EXPECT_EQ(sandbox.readFile("settings.dat"), file);
}

// 500 stands in the green place and becomes 0, that place's default, while the valid 4 and 6
// around it are kept.
TEST_F(SettingsFiles, ReadOnlyFolderBadColourAnsweredYesDoesNotLoop)
{
    sandbox.writeFile("images/graphic_settings.dat", "l\n1 2 3\n\nc\n4 500 6\n");
    std::string r = runReadOnly(sandbox, [this] {
        fake.defaultAnswer = true;
        loadGraphicSettings();
        return boxesOf(fake) + " " + snapshot().substr(snapshot().find('|'));
    });
    EXPECT_EQ(r, "[Error while loading graphic settings][Should I create new graphic settings file?]"
                 "[Couldn't write images/graphic_settings.dat: Permission denied] | 1 2 3 | 4 0 6");
}

// ------------------------------------------------------------- full disk

TEST_F(SettingsFiles, FailedWritesKeepThePlayersSettings)
{
    std::vector<std::string> v = defaultValues();
    v[4] = "1";   // map debug, a value only the file holds
    v[10] = "40"; // sound volume
    std::string file = settingsText(v);
    sandbox.writeFile("settings.dat", file);
    sandbox.writeFile("images/graphic_settings.dat", "l\n0 255 0\n\nc\n0 0 255\n");

    std::string r = runWithFullDisk([this] {
        loadAll();
        settings.musicVolume = 3;
        saveSettings();
        saveSettings(); // a second failure only goes to the log
        return boxesOf(fake) + " " + snapshot();
    });
    // The text is cut behind the first box; as the rest has to start with the values, a second box
    // would make the next comparison fail.
    EXPECT_EQ(r.substr(0, r.find(']') + 1), "[Couldn't write settings.dat: File too large]");
    EXPECT_EQ(r.substr(r.find(']') + 1), " 0 0 0 0 1 0 0 0 1 0 40 3 | 0 255 0 | 0 0 255");
    // The old file has to survive whole. Merely opening it for writing with truncation would have
    // emptied it, as the limit stops bytes but not truncation.
    EXPECT_EQ(sandbox.readFile("settings.dat"), file);
    EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), "l\n0 255 0\n\nc\n0 0 255\n");
}

// Opening a file for writing can create it even when no byte can follow, so a failed creation has
// to leave neither file there.
TEST_F(SettingsFiles, FailedCreationLeavesNoEmptyFileBehind)
{
    std::string r = runWithFullDisk([this] {
        loadAll();
        return boxesOf(fake) + " " + snapshot();
    });
    EXPECT_EQ(r, "[Couldn't write settings.dat: File too large] 0 0 0 0 0 0 0 0 1 0 128 128 | 255 0 0 | 255 0 0");
    EXPECT_FALSE(sandbox.exists("settings.dat"));
    EXPECT_FALSE(sandbox.exists("images/graphic_settings.dat"));

    // The next start, with room on the disk, makes both files as new.
    testing::internal::CaptureStdout();
    loadAll();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Created new settings file\n"), std::string::npos);
    EXPECT_NE(out.find("Created new graphic settings file\n"), std::string::npos);
    EXPECT_EQ(sandbox.readFile("images/graphic_settings.dat"), kDefaultGfx);
    EXPECT_EQ(snapshot(), "0 0 0 0 0 0 0 0 1 0 128 128 | 255 0 0 | 255 0 0");
}
