// Custom map browser: the listing and its checks, scrolling and paging,
// the hiscore pop-up of maps without a time limit, and play.
#include "mode_fixture.h"

#include <cstdio>

namespace
{

// Checks the custom map browser on a sandbox folder of map files, through listCustomMaps alone or
// through customMap with scripted input. A script acts by frame number and clicks at fixed points,
// and the outcome is read from next, currentMap, the recorded pop-ups, the sounds and the message
// boxes. Leaving takes time, 20 more frames after Esc and 80 after starting a map, so the expected
// frame totals contain these. Clicks are spaced out because rows do not react while the list is
// scrolling.
const char kTimed[] = "time\t\t120\nlives\t\t3\n";
const char kUntimed[] = "time\t\t0\nlives\t\t3\n";

// Row j of the nine visible rows.
const int kRowX = 200;
// Rows are 32 pixels apart: row 0 is at 165 and row 8, the last visible one, at 421.
int rowY(int j)
{
    return 165 + 32 * j;
}
const int kPlayX = 212, kScoresX = 506, kButtonY = 525;
const int kPageX = 700, kPageUpY = 125, kPageDownY = 463;

// Copies only the first count names; entries after them may be left from an earlier listing.
std::vector<std::string> listed(const CustomMapList &list)
{
    return std::vector<std::string>(list.names, list.names + list.count);
}

} // namespace

class CustomMaps : public ModeTest
{
protected:
    void writeMap(const std::string &name, const char *text = kTimed) { sandbox->writeFile("maps/" + name, text); }

    // maps/ with n maps "map00.txt" ...
    void writeMaps(int n, const char *text = kTimed)
    {
        for (int i = 0; i < n; i++) {
            char name[20];
            // Three digits make the order by name the same as the order by number, also past 99.
            snprintf(name, sizeof name, "map%03i.txt", i);
            writeMap(name, text);
        }
    }

    void freshFolder()
    {
        sandbox.reset(); // back to the old working folder first
        sandbox = std::make_unique<GameSandbox>(false);
    }

    // Runs the browser as the new-game menu opens it; the script's frames
    // count from its first frame.
    void run(std::function<void(int, InputFrame &)> f)
    {
        script(f);
        // The browser's first frame then is 0. Without this, a second run in the same test would
        // go on counting from the first, and its clicks would come at the wrong time.
        fake.frameNo = -1;
        next = customMap(recordPopup);
    }
};

// A map needs a name of 1 to 19 characters before a lower-case .txt, and only the last .txt is cut
// off, so a.txt.txt is listed as a.txt. Files failing this are passed over silently, while a bad
// first line costs a box. The boxes come in name order, not in the order the files were written.
TEST_F(CustomMaps, ListingTakesMapFilesSortedByName)
{
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, const char *>> files; // name, content (nullptr: a folder)
        std::vector<std::string> maps;
        std::vector<std::string> boxes;
    } cases[] = {
        {"only the shipped folders", {}, {}, {}},
        {"sorted without regard to case",
         {{"beta.txt", kTimed}, {"Delta.txt", kTimed}, {"alpha.txt", kTimed}, {"Gamma.txt", kTimed}},
         {"alpha", "beta", "Delta", "Gamma"},
         {}},
        {"only names ending in .txt",
         {{"notes.txt.bak", kTimed},
          {"a.txt.txt", kTimed},
          {"readme.md", kTimed},
          {"Arena_hiscores.dat", kTimed},
          {"Arena.txt", kUntimed},
          {"upper.TXT", kTimed},
          {".txt", kTimed}},
         {"a.txt", "Arena"},
         {}},
        {"names up to 19 characters",
         {{"nineteen_characters.txt", kTimed}, {"twenty_characters_xy.txt", kTimed}},
         {"nineteen_characters"},
         {}},
        {"sub-folders are no maps", {{"folder.txt", nullptr}, {"plain", nullptr}, {"m.txt", kTimed}}, {"m"}, {}},
        {"one bad first line among good maps",
         {{"a.txt", kTimed}, {"b.txt", "time\t5\n"}, {"c.txt", kUntimed}},
         {"a", "c"},
         {"Declaration for 'time' missing or invalid in map b\nmaps/b.txt:1"}},
        {"spaces where the tabs belong",
         {{"spaced.txt", "time    120\n"}, {"tabbed.txt", "time\t\t 120\n"}},
         {"tabbed"},
         {"Declaration for 'time' missing or invalid in map spaced\nmaps/spaced.txt:1\n"
          "Use two tabs after 'time', not spaces."}},
        {"empty, binary and wrongly cased files",
         {{"empty.txt", ""}, {"bin.txt", "\x7f\x45\x4c\x46\x00\x01"}, {"caps.txt", "TIME\t\t60\n"}, {"ok.txt", kTimed}},
         {"ok"},
         {"Declaration for 'time' missing or invalid in map bin\nmaps/bin.txt:1",
          "Declaration for 'time' missing or invalid in map caps\nmaps/caps.txt:1",
          "Declaration for 'time' missing or invalid in map empty\nmaps/empty.txt:1"}},
    };
    for (const Case &c : cases) {
        resetMode();
        freshFolder();
        for (const auto &file : c.files) {
            if (file.second) {
                writeMap(file.first, file.second);
            } else {
                mkdir((sandbox->path() + "/maps/" + file.first).c_str(), 0755);
            }
        }
        // Static, so it still holds the previous case's maps; the listing has to start its count
        // anew.
        static CustomMapList list;
        // The listing succeeds even when single files are refused.
        EXPECT_TRUE(listCustomMaps(list)) << c.what;
        EXPECT_EQ(listed(list), c.maps) << c.what;
        EXPECT_EQ(fake.boxTexts(), c.boxes) << c.what;
    }
}

TEST_F(CustomMaps, TimeLimitDecidesTheHiscoreTable)
{
    // Only a number above 0 is a time limit. Negative, unreadable and blank values pass the check
    // of the first line but count as no limit, and a missing line end does no harm.
    const std::pair<const char *, bool> cases[] = {
        {"time\t\t120\n", true}, {"time\t\t1", true},       {"time\t\t0\n", false},
        {"time\t\t-5\n", false}, {"time\t\tsoon\n", false}, {"time\t\t\n", false},
    };
    for (const auto &c : cases) {
        resetMode();
        freshFolder();
        writeMap("m.txt", c.first);
        static CustomMapList list;
        ASSERT_TRUE(listCustomMaps(list));
        ASSERT_EQ(list.count, 1) << c.first;
        EXPECT_EQ(list.timed[0], c.second) << c.first;
    }
}

TEST_F(CustomMaps, MissingFolderAndAFullTable)
{
    static CustomMapList list;
    std::string maps = sandbox->path() + "/maps";
    // Moves the folder aside and keeps its content; it has to be back before the 105 maps are
    // written below.
    ASSERT_EQ(rename(maps.c_str(), (maps + "-gone").c_str()), 0);
    EXPECT_FALSE(listCustomMaps(list));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(fake.boxTexts(), std::vector<std::string>{"Couldn't open \"maps\" directory"});
    // The browser still opens, with nothing in it.
    run([](int f, InputFrame &in) {
        click(f, in, 30, kRowX, rowY(0));
        // With no row to select, Enter must do nothing. It is held until Esc joins it at frame 50.
        if (f >= 40)
            keys(in, {SDLK_RETURN});
        if (f >= 50)
            keys(in, {SDLK_ESCAPE});
    });
    // Esc is read in frame 50, the 51st, and 20 frames of leaving follow.
    EXPECT_EQ(frames(), 51 + 20);
    EXPECT_EQ(next, Screen::NewGameMenu);
    ASSERT_EQ(rename((maps + "-gone").c_str(), maps.c_str()), 0);

    resetMode();
    writeMaps(105);
    startLog();
    EXPECT_TRUE(listCustomMaps(list));
    EXPECT_EQ(stopLog(), "Custom map list is full: 5 more maps left out\n");
    EXPECT_EQ(list.count, 100);
    // The cut has to come after sorting, since a folder may be read in any order; only then are
    // the first hundred names the ones kept.
    EXPECT_STREQ(list.names[99], "map099");
}

// Maps past the hundredth are left out, and the browser says so in a box
// once a run: a player who added them looks in the game, not in the log.
TEST_F(CustomMaps, MapsLeftOutAreToldOnceARun)
{
    struct Case {
        int maps;
        std::vector<std::string> boxes; // over two visits
    } cases[] = {
        {100, {}},
        {101, {"Custom map list is full: the first 100 are listed, 1 more map left out"}},
        {107, {"Custom map list is full: the first 100 are listed, 7 more maps left out"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maps);
        resetMode();
        freshFolder();
        customMapsLeftOutShown = false; // a new run
        writeMaps(c.maps);
        for (int visit = 0; visit < 2; visit++) {
            run([](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); });
            EXPECT_EQ(next, Screen::NewGameMenu);
        }
        EXPECT_EQ(fake.boxTexts(), c.boxes);
    }
    // The flag outlives the test, so it is cleared for whatever runs next in this process.
    customMapsLeftOutShown = false;
}

// A faulty file shows its box once per visit and the others stay playable.
TEST_F(CustomMaps, BadFileDoesNotLockTheBrowser)
{
    writeMap("Alpha.txt", kTimed);
    writeMap("Bravo.txt", "lives\t\t3\n");
    writeMap("Charlie.txt", kUntimed);
    for (int visit = 1; visit <= 2; visit++) {
        run([](int f, InputFrame &in) {
            click(f, in, 30, kRowX, rowY(1)); // the second row: Charlie
            if (f >= 45)
                keys(in, {SDLK_RETURN});
        });
        // Boxes are not cleared between the visits, so the total equals the number of visits.
        EXPECT_EQ((int)fake.boxes.size(), visit);
        EXPECT_EQ(fake.boxes.back().text, "Declaration for 'time' missing or invalid in map Bravo\nmaps/Bravo.txt:1");
        EXPECT_EQ(next, Screen::Game);
        EXPECT_STREQ(currentMap, "Charlie");
        // Enter acts in frame 45 itself, which makes 46 frames, and 80 more pass before the game
        // starts.
        EXPECT_EQ(frames(), 45 + 80 + 1);
    }
}

TEST_F(CustomMaps, TenMapsScrollByOneRow)
{
    writeMaps(10);
    std::vector<std::string> picked;
    // Clears currentMap in the frame of the click and reads it one frame later, so an empty entry
    // means that the click selected nothing.
    auto record = [&picked](int f, int at) {
        if (f == at)
            setCurrentMap("");
        if (f == at + 1)
            picked.push_back(currentMap);
    };
    run([&](int f, InputFrame &in) {
        click(f, in, 25, kRowX, rowY(0));
        record(f, 25);
        click(f, in, 30, kPageX, kPageUpY);   // no page up on the first page
        click(f, in, 35, kPageX, kPageDownY); // 288 held to the maximum of 32
        click(f, in, 38, kRowX, rowY(0));     // still moving
        record(f, 38);
        // Ten rows of 32 are 320 pixels and nine are visible, 288, so the list moves by just one
        // row: the top is now map001 and the bottom map009.
        click(f, in, 45, kRowX, rowY(0));
        record(f, 45);
        click(f, in, 48, kRowX, rowY(8));
        record(f, 48);
        click(f, in, 55, kPageX, kPageDownY); // gone: the list is at its end
        click(f, in, 60, kPageX, kPageUpY);
        click(f, in, 75, kRowX, rowY(0));
        record(f, 75);
        if (f >= 80)
            keys(in, {SDLK_ESCAPE});
    });
    // The empty second entry is the click at frame 38, three frames after the page click.
    EXPECT_EQ(picked, (std::vector<std::string>{"map000", "", "map001", "map009", "map000"}));
    EXPECT_EQ(next, Screen::NewGameMenu);
}

TEST_F(CustomMaps, NineMapsHaveNoPageButtons)
{
    writeMaps(9);
    std::string picked;
    run([&](int f, InputFrame &in) {
        click(f, in, 30, kPageX, kPageDownY);
        if (f == 40)
            setCurrentMap("");
        click(f, in, 40, kRowX, rowY(0));
        if (f == 42)
            picked = currentMap;
        if (f >= 50)
            keys(in, {SDLK_ESCAPE});
    });
    EXPECT_EQ(picked, "map000");
    // A hidden page button that still reacted would add a third click sound.
    EXPECT_EQ(count(sounds.buttonClickSound), 2); // the row and Esc
}

TEST_F(CustomMaps, PageClickClearsTheSelection)
{
    writeMaps(20);
    run([](int f, InputFrame &in) {
        click(f, in, 25, kRowX, rowY(2));
        click(f, in, 40, kPageX, kPageDownY);
        // Had the selection survived, Enter would have started a game here, long before Esc at 90.
        if (f >= 45 && f < 90)
            keys(in, {SDLK_RETURN}); // nothing selected any more
        if (f >= 90)
            keys(in, {SDLK_ESCAPE});
    });
    EXPECT_EQ(next, Screen::NewGameMenu);
    EXPECT_EQ(frames(), 91 + 20);
}

TEST_F(CustomMaps, HiscoresOnlyForMapsWithoutATimeLimit)
{
    writeMap("Timed.txt", kTimed);
    writeMap("Untimed.txt", kUntimed);
    run([](int f, InputFrame &in) {
        click(f, in, 25, kRowX, rowY(0)); // Timed
        // With a timed map selected this click must do nothing; the single pop-up below comes from
        // the second click.
        click(f, in, 40, kScoresX, kButtonY);
        click(f, in, 45, kRowX, rowY(1)); // Untimed
        click(f, in, 60, kScoresX, kButtonY);
        click(f, in, 65, kPlayX, kButtonY);
    });
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].map, "Untimed");
    EXPECT_FALSE(popups[0].afterGame);
    EXPECT_TRUE(popups[0].intoScreenshot);
    // A button acts one frame after its click: the click at 60 opens the pop-up in 61.
    EXPECT_EQ(popups[0].frame, 61);
    // The selection survives the pop-up: play starts the same map.
    EXPECT_EQ(frames(), 66 + 80 + 1);
    EXPECT_EQ(next, Screen::Game);
    EXPECT_STREQ(currentMap, "Untimed");
    // The pop-up was drawn into the screenshot, so the draw target has to be the display again
    // afterwards.
    EXPECT_EQ(drawTarget(), program.display);
    // The click on hiscores with the timed map selected makes no sound, or there would be five.
    EXPECT_EQ(count(sounds.buttonClickSound), 4); // two rows, hiscores, play
}
