// The hiscore table display and the new hiscore entry, run frame by frame.
#include "screen_fixture.h"

#include "game.h"
#include "modes.h"
#include "text_reading.h"

#include <sys/stat.h>

#include <sstream>

namespace
{

// Runs the hiscore table and the name entry with scripted input and checks what they draw, save,
// play and return. A script is called once per frame with the frame number and sets the pointer,
// the button and the keys; a screen function then runs to its end and the test compares frame
// counts, sounds, files and pixels. The score comes from the current match and the map from
// currentMap, both global, so the fixture sets them before each test and clears them afterwards.
// Several tests also rely on newHiscoreRow, which carries the new row from the entry to the table.
const char *const table = "maps/Survival/Survival1_hiscores.dat";

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the line feed and gives no empty line after the last one, so a full table of
    // ten rows yields exactly 20 lines.
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

class HiscoreScreens : public ScreenTest
{
protected:
    GameSandbox sandbox;

    void SetUp() override
    {
        ScreenTest::SetUp();
        currentMatch().game = Game();
        // The default scores go from 100000 down to 10000 in steps of 10000, so 95000 falls
        // between the first two.
        currentMatch().game.score = 95000; // second in the default table
        setCurrentMap("Survival1");
    }
    void TearDown() override
    {
        setCurrentMap("");
        currentMatch().game = Game();
        ScreenTest::TearDown();
    }
};

// ------------------------------------------------------------ table display

TEST_F(HiscoreScreens, TableKeysAndBackButton)
{
    struct Case {
        const char *what;
        bool afterGame;
        std::function<void(int, InputFrame &)> input;
        int expectedFrames;
    } cases[] = {
        {"after a game keys wait 21 frames", true, [](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); }, 21 + 20},
        {"after a game Enter too", true,
         [](int f, InputFrame &in) {
             // Enter is down from frame 10 on, before the table takes keys, and is still held when
             // it starts to. The expected count is the same as for Esc held from the beginning.
             if (f >= 10)
                 keys(in, {SDLK_RETURN});
         },
         21 + 20},
        {"a pop-up takes Esc at once", false, [](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); }, 2},
        {"a pop-up takes Enter at frame 5", false,
         [](int f, InputFrame &in) {
             if (f == 5)
                 keys(in, {SDLK_RETURN});
         },
         12},
        {"back button", true,
         [](int f, InputFrame &in) {
             in.x = 60;
             in.y = 580;
             // Pressed in frame 29 and let go in frame 30, where the click counts: frames 0 to 30
             // are 31, and 20 closing frames follow.
             in.left = f == 29;
         },
         31 + 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        script(c.input);
        next = showHiscores(c.afterGame);
        // A pop-up left early closes in as many frames as it had been open: 1 + 1 for Esc in frame
        // 0, 6 + 6 for Enter in frame 5. The cases that stay longer end with 20.
        EXPECT_EQ(frames(), c.expectedFrames);
        EXPECT_EQ(next, Screen::MainMenu);
        EXPECT_EQ(count(sounds.buttonClickSound), 1); // once, however long the key is held
        EXPECT_EQ(drawTarget(), program.display);
    }
    EXPECT_EQ(fake.musics.size(), 1u); // the menu music, as none was playing
}

TEST_F(HiscoreScreens, TableOfAMapWithoutFileShowsEmptyRowsAfterOneBox)
{
    setCurrentMap("Gone");
    script([](int f, InputFrame &in) {
        if (f == 3)
            keys(in, {SDLK_ESCAPE});
    });
    next = showHiscores(false);
    // The table is up for several frames without its file, yet the message must come once and not
    // with each frame.
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Couldn't find Gone map or create 'hiscores.dat' file for it");
    EXPECT_EQ(next, Screen::MainMenu);
}

TEST_F(HiscoreScreens, TableIsDrawnAsStored)
{
    // The fresh table: ten "-" names with 100000 down to 10000. The font
    // sheet is a stand-in whose cells are all white, so a drawn character
    // is a white cell on the table's plate, a shade darker over the black
    // backdrop.
    SDL_Surface *savedFont = textImages.fontSheets[1], *savedBig = textImages.fontSheets[0];
    // The sheet is large enough for 29 by 48 cells, and the 19 by 31 cells used below fit into it
    // as well.
    SDL_Surface *sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 29 * 29, 48 * 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 255, 255, 255));
    // The blank cell stays black.
    SDL_Rect blank = {(Sint16)(27 * 19), (Sint16)(2 * 31), 19, 31};
    // This is column 27 of the third row of cells, x 513 to 531 and y 62 to 92. Were it white too,
    // the gap between name and score would read as lit.
    SDL_FillRect(sheet, &blank, 0);
    textImages.fontSheets[1] = sheet;
    textImages.fontSheets[0] = nullptr;
    SDL_FillRect(program.screenshot, nullptr, 0);
    SDL_Surface *black = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface *fixtureWhite = menuImages.whiteFade;
    // With the white veil the plate could come out as bright as the letters, and the test for lit
    // cells would no longer tell them apart.
    menuImages.whiteFade = black; // the veil becomes black too
    bool checked = false;
    std::string row0, row9;
    script([&](int f, InputFrame &in) {
        if (f == 30 && !checked) {
            checked = true;
            // Reads cells along a row: 1 lit, 0 dark.
            auto cells = [](int y, int x0, int n) {
                std::string s;
                for (int i = 0; i < n; i++) {
                    SDL_LockSurface(program.display);
                    // One pixel near the middle of each 19 pixel wide cell stands for the whole
                    // cell. With x0 150 and y 230, cell 0 is read at 159, 240 and cell 19 at 520,
                    // 240.
                    Uint32 p = *(Uint32 *)((Uint8 *)program.display->pixels + (y + 10) * program.display->pitch +
                                           (x0 + 19 * i + 9) * 4);
                    SDL_UnlockSurface(program.display);
                    Uint8 r, g, b;
                    SDL_GetRGB(p, program.display->format, &r, &g, &b);
                    s += r > 252 ? '1' : '0';
                }
                return s;
            };
            row0 = cells(230, 150, 26);
            // The tenth row starts nine steps of 32 below the first, at y 518.
            row9 = cells(230 + 32 * 9, 150, 26);
        }
        if (f == 31)
            keys(in, {SDLK_ESCAPE});
    });
    next = showHiscores(false);
    // The shared image pointers are put back before the surfaces made here are freed, so none of
    // them is left pointing at freed memory.
    menuImages.whiteFade = fixtureWhite;
    SDL_FreeSurface(black);
    textImages.fontSheets[1] = savedFont;
    textImages.fontSheets[0] = savedBig;
    SDL_FreeSurface(sheet);
    // "-" at 150, then blank; the score ends one cell before 650 (its line feed).
    EXPECT_EQ(row0, "1" + std::string(18, '0') + "111111" + "0");
    // 10000 has one digit fewer than 100000. The scores are set flush right, so the digits start
    // at cell 20 instead of 19 and both end at cell 24.
    EXPECT_EQ(row9, "1" + std::string(19, '0') + "11111" + "0");
}

// -------------------------------------------------------- new hiscore entry

// The name saved in second place of the default table after the screen.
std::string savedName(const GameSandbox &s)
{
    auto l = lines(s.readFile(table));
    // Each row is a name line and a score line, so second place is l[2] and l[3]. The size is
    // tested first, which keeps the index in range when the file is missing or short.
    return l.size() == 20 && l[3] == "95000" ? l[2] : "(nothing saved)";
}

// The keys that are down in one frame. A key counts as let go in a frame that has no entry for it,
// so holding a key takes an entry for every frame.
struct Press {
    int frame;
    std::vector<SDLKey> keys;
};

std::function<void(int, InputFrame &)> presses(std::vector<Press> p, int enterAt)
{
    // The list is captured by value, because the function is called long after the argument is
    // gone. Enter replaces whatever else is pressed in its frame.
    return [p, enterAt](int f, InputFrame &in) {
        for (const Press &x : p) {
            if (x.frame == f)
                in.keys = x.keys;
        }
        if (f == enterAt)
            in.keys = {SDLK_RETURN};
    };
}

TEST_F(HiscoreScreens, TypingTheName)
{
    std::vector<Press> sixteen;
    for (int i = 0; i < 16; i++) {
        // Every other frame is left without a key, so each letter is a press of its own: a in
        // frame 30, b in 32, up to p in 60. SDL numbers the letter keys in alphabetical order,
        // which makes SDLK_a + i work.
        sixteen.push_back({30 + 2 * i, {(SDLKey)(SDLK_a + i)}});
    }
    std::vector<Press> heldFromTheStart;
    for (int f = 0; f <= 30; f++) {
        heldFromTheStart.push_back({f, {SDLK_q}});
    }
    // Frame 31 is missing from the list, so the key is up there and frame 32 is a new press. Only
    // that one types.
    heldFromTheStart.push_back({32, {SDLK_q}});
    // Frames count from 0, so the first one that types, the twenty-first, is frame 20: c gets
    // through there, while b in frame 19 is lost.
    struct Case {
        const char *what;
        std::vector<Press> input;
        std::string name;
        int typingSounds;
    } cases[] = {
        {"typing waits until frame 21", {{5, {SDLK_a}}, {19, {SDLK_b}}, {20, {SDLK_c}}}, "c", 1},
        {"a held key types once", {{25, {SDLK_a}}, {26, {SDLK_a}}, {27, {SDLK_a}}, {29, {SDLK_a}}}, "aa", 2},
        {"a key held through the slide-in must be pressed again", heldFromTheStart, "q", 1},
        {"shift gives capitals, either one",
         {{25, {SDLK_LSHIFT, SDLK_a}}, {27, {SDLK_RSHIFT, SDLK_b}}, {29, {SDLK_c}}},
         "ABc",
         3},
        {"space and the digit row; the keypad types nothing",
         {{25, {SDLK_x}}, {27, {SDLK_SPACE}}, {29, {SDLK_KP1}}, {31, {SDLK_1}}, {33, {SDLK_0}}},
         "x 10",
         4},
        {"backspace on an empty name does nothing",
         {{25, {SDLK_BACKSPACE}}, {27, {SDLK_a}}, {29, {SDLK_b}}, {31, {SDLK_BACKSPACE}}},
         "a",
         3},
        {"two keys in one frame type in key order", {{25, {SDLK_z, SDLK_b}}}, "bz", 1},
        {"the sixteenth character is refused", sixteen, "abcdefghijklmno", 15},
        {"punctuation types nothing", {{25, {SDLK_PERIOD}}, {27, {SDLK_MINUS}}, {29, {SDLK_k}}}, "k", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Without this the row of the case before would still be in the file, and savedName could
        // read it although nothing new was saved.
        sandbox.remove(table);
        script(presses(c.input, 80));
        testing::internal::CaptureStdout();
        next = newHiscore();
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(savedName(sandbox), c.name);
        // The sound belongs to the frame and not to the letter: z and b pressed together give two
        // letters and one sound. A backspace that removes a letter sounds as well, while one on an
        // empty name, a refused sixteenth letter and punctuation are silent.
        EXPECT_EQ(count(sounds.buttonPressSound), c.typingSounds);
        EXPECT_EQ(next, Screen::HiscoreTable);
        EXPECT_EQ(frames(), 81 + 20);
        EXPECT_NE(log.find("New hiscore for Survival1 saved: " + c.name + " - 95000\n"), std::string::npos) << log;
    }
}

// Under the name: the score and the place it takes, which is the row the
// name is then saved into (ties go above the older equal score).
TEST_F(HiscoreScreens, NameEntryShowsTheScoreAndThePlaceItTakes)
{
    loadCatalogueOnce();
    setPlatform(&fake);
    // The cases sit on the edges of the default table. 100000 ties with the first row and goes
    // above it, 99999 just misses it; 20000 ties with the ninth row, 19999 falls to the tenth, and
    // 10001 is the lowest score that beats 10000.
    struct Case {
        int score;
        int place; // 1 to 10
    } cases[] = {{150000, 1}, {100000, 1}, {99999, 2}, {95000, 2}, {20000, 9}, {19999, 10}, {10001, 10}};
    for (const Case &c : cases) {
        reset();
        sandbox.remove(table);
        testing::internal::CaptureStdout();
        writeDefaultHiscores(); // as the statistics left it
        testing::internal::GetCapturedStdout();
        currentMatch().game.score = c.score;
        std::string shown;
        {
            // The fonts object must live as long as the screen draws and is read; the block ends
            // it before the next case. The text is kept in a string outside the block for that
            // reason.
            ReadableSmallFonts fonts;
            script([&shown](int f, InputFrame &in) {
                in.x = 700;
                in.y = 50;
                // The line is read before any key is pressed; z follows in frame 32 and Enter in
                // frame 40.
                if (f == 30) {
                    shown = textOnRow(program.display, 350, 200, 600);
                }
                if (f == 32)
                    in.keys = {SDLK_z};
                if (f == 40)
                    in.keys = {SDLK_RETURN};
            });
            testing::internal::CaptureStdout();
            next = newHiscore();
            testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(shown, "Score " + std::to_string(c.score) + "   Place " + std::to_string(c.place));
        auto l = lines(sandbox.readFile(table));
        ASSERT_EQ(l.size(), 20u);
        EXPECT_EQ(l[2 * (c.place - 1)], "z") << c.score;
        EXPECT_EQ(l[2 * (c.place - 1) + 1], std::to_string(c.score));
        EXPECT_EQ(newHiscoreRow, c.place - 1) << "for the table shown next";
        // No table is shown here to use up the row, so it is cleared by hand before the next case.
        newHiscoreRow = -1;
    }
}

// After the name entry the table lights the new row, and only that once:
// the next visit, or the pop-up, lights none.
TEST_F(HiscoreScreens, TheNewRowIsLitOnceAfterTheEntry)
{
    loadCatalogueOnce();
    setPlatform(&fake);
    sandbox.remove(table);
    currentMatch().game.score = 45000; // seventh of the default table, under 50000
    script(presses({{25, {SDLK_a}}}, 40));
    testing::internal::CaptureStdout();
    next = newHiscore();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(next, Screen::HiscoreTable);
    // The warm light left of the names, row by row.
    auto litRows = [this](bool afterGame) {
        std::string rows;
        reset();
        script([&rows](int f, InputFrame &in) {
            in.x = 700;
            in.y = 50;
            if (f == 30) {
                for (int i = 0; i < 10; i++) {
                    SDL_LockSurface(program.display);
                    // The point is at x 146, just left of the names, which start at 150, and 15
                    // pixels down in each row of 32. Row 6 is read at y 437.
                    Uint32 p = *(Uint32 *)((Uint8 *)program.display->pixels +
                                           (230 + 32 * i + 15) * program.display->pitch + 146 * 4);
                    SDL_UnlockSurface(program.display);
                    Uint8 r, g, b;
                    SDL_GetRGB(p, program.display->format, &r, &g, &b);
                    // Warm means a strong red with blue well below green. A colour of 255, 220,
                    // 150 passes, since 190 is less than 220; a light grey of 230, 230, 230 fails,
                    // since 270 is not. The sum is an int, so it does not wrap at 255.
                    rows += r > 200 && b + 40 < g ? '1' : '0';
                }
            }
            if (f == 31)
                in.keys = {SDLK_ESCAPE};
        });
        testing::internal::CaptureStdout();
        showHiscores(afterGame);
        testing::internal::GetCapturedStdout();
        return rows;
    };
    // The seventh place is index 6 of the string. The second call has the same arguments and finds
    // no row left to light, as the first one used it up.
    EXPECT_EQ(litRows(true), "0000001000");
    EXPECT_EQ(litRows(true), "0000000000");
    // A row is set by hand to show that the pop-up does not light it and still clears it, so it
    // cannot turn up in a later table.
    newHiscoreRow = 5;
    EXPECT_EQ(litRows(false), "0000000000") << "the pop-up of a map screen";
    EXPECT_EQ(newHiscoreRow, -1);
}

TEST_F(HiscoreScreens, EveryWayOutSavesTheTypedName)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        Screen next;
        bool quits;
        int expectedFrames;
    } cases[] = {
        {"continue button",
         [](int f, InputFrame &in) {
             if (f == 25)
                 keys(in, {SDLK_j});
             in.x = 700;
             in.y = 580;
             in.left = f == 29;
         },
         Screen::HiscoreTable, false, 31 + 20},
        {"the esc menu's main menu",
         [](int f, InputFrame &in) {
             if (f == 25)
                 keys(in, {SDLK_j});
             if (f == 30)
                 keys(in, {SDLK_ESCAPE});
             if (f == 32)
                 keys(in, {SDLK_RETURN});
         },
         Screen::MainMenuIntro, false, 33 + 40},
        {"window closed",
         [](int f, InputFrame &in) {
             if (f == 25)
                 keys(in, {SDLK_j});
             // A close request ends the screen in its own frame: frames 0 to 27 are 28, with no
             // closing frames added, unlike the other two ways out.
             in.quitRequests = f == 27 ? 1 : 0;
         },
         Screen::MainMenuIntro, true, 28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Each case must make its own entry for "j"; a file left by the one before would hide a
        // way out that saves nothing.
        sandbox.remove(table);
        script(c.input);
        testing::internal::CaptureStdout();
        next = newHiscore();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(savedName(sandbox), "j");
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(program.quitRequested, c.quits);
        EXPECT_EQ(frames(), c.expectedFrames);
        EXPECT_EQ(drawTarget(), program.display);
    }
}

TEST_F(HiscoreScreens, EscHeldIntoTheScreenAndEmptyNames)
{
    // Esc held from the start opens nothing until it is let go; the
    // esc menu's continue comes back to the entry, and Enter with an
    // empty name leaves the table as it was.
    const std::string before = "x\n1\n";
    sandbox.writeFile(table, before);
    script([](int f, InputFrame &in) {
        // Frames 15 and 18 are separate presses, as Esc is up in 16 and 17: the first opens the
        // menu, the second continues from it.
        if (f <= 10 || f == 15 || f == 18)
            keys(in, {SDLK_ESCAPE});
        if (f == 40)
            keys(in, {SDLK_RETURN});
    });
    testing::internal::CaptureStdout();
    next = newHiscore();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sandbox.readFile(table), before);
    // An empty log shows that no save was reported; the unchanged file alone would not tell this
    // from a save of the same content.
    EXPECT_EQ(log, "");
    EXPECT_EQ(next, Screen::HiscoreTable);
    EXPECT_EQ(count(sounds.buttonClickSound), 3); // Esc, continue in the esc menu, Enter
    // Entry frames 0-15 and 19-60, esc menu frames 16-18.
    EXPECT_EQ(frames(), 41 + 20);
}

// The entry opens on the check made when the statistics ended; another
// copy or a hand edit may change the table while the name is typed. The
// save checks again on the table it reads: a score that no longer beats
// the tenth writes nothing, keeps the run of every row and says why.
TEST_F(HiscoreScreens, AScoreTheTableNoLongerTakesIsNotEntered)
{
    auto tableWith = [](int ninth, const std::string &tenthName, int tenth) {
        // The first eight rows are fixed, r1 with 900 down to r8 with 200. Only the ninth score
        // and the tenth row vary, which is where the scores of these cases decide.
        std::string s;
        for (int k = 1; k <= 8; k++) {
            s += "r" + std::to_string(k) + "\n" + std::to_string(1000 - 100 * k) + "\n";
        }
        return s + "r9\n" + std::to_string(ninth) + "\n" + tenthName + "\n" + std::to_string(tenth) + "\n";
    };
    struct Case {
        const char *what;
        int score;
        std::string changed; // the table as it is when the name is saved
        const char *keptRun; // the kept run of the changed table's tenth row
        bool saved;
    } cases[] = {
        {"the new tenth beats the score", 60, tableWith(150, "other10", 90), "90_other10", false},
        {"the new tenth equals the score", 90, tableWith(150, "other10", 90), "90_other10", false},
        {"the ninth and tenth equal the score", 90, tableWith(90, "other10", 90), "90_other10", false},
        {"no score beats a table of huge numbers", 2000000000, std::string(1 << 16, '7'), nullptr, false},
        {"still above the new tenth", 95, tableWith(150, "other10", 90), "90_other10", true},
    };
    for (const char *folder : {"replays", "replays/hiscores", "replays/hiscores/Survival1"}) {
        // The folders are made from the outside in, as mkdir makes only the last part of a path.
        mkdir((sandbox.path() + "/" + folder).c_str(), 0755);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // The boxes are compared as a whole list below, so a message from the case before must not
        // be in it.
        fake.boxes.clear();
        currentMatch().game.score = c.score;
        // Each case starts from a tenth score of 50, which all the scores beat, so the entry opens
        // rightly. Only the change made during typing can turn the score away.
        sandbox.writeFile(table, tableWith(150, "low10", 50));
        ASSERT_TRUE(hiscoreQualifies(c.score)) << "the check when the statistics end";
        // keptRun is null for the table without a kept run, and a string must not be built from a
        // null pointer, so an empty one takes its place.
        const std::string run = std::string("replays/hiscores/Survival1/") + (c.keptRun ? c.keptRun : "") + ".replay";
        if (c.keptRun) {
            sandbox.writeFile(run, "the run of the tenth row");
            ASSERT_TRUE(sandbox.exists(run));
        }
        auto typing = presses({{25, {SDLK_x}}, {27, {SDLK_y}}}, 40);
        script([&](int f, InputFrame &in) {
            typing(f, in);
            // Frame 30 lies after both letters (25 and 27) and before Enter (40), so the table
            // changes while the entry is open and the save is the first to meet the new one.
            if (f == 30) {
                sandbox.writeFile(table, c.changed);
            }
        });
        testing::internal::CaptureStdout();
        next = newHiscore();
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(next, Screen::HiscoreTable);
        if (c.saved) {
            // The text after << is evaluated only when the check fails, which means there is a
            // box; front() is not called on an empty list.
            EXPECT_TRUE(fake.boxes.empty()) << fake.boxes.front().text;
            // 95 beats 90 but not 150, so xy takes the tenth row from other10.
            EXPECT_NE(sandbox.readFile(table).find("r9\n150\nxy\n95\n"), std::string::npos);
            EXPECT_FALSE(sandbox.exists(run)) << "the row left the table and its run with it";
        } else {
            // The huge table has digits far beyond the range of an int. The message is expected to
            // give its tenth score as 2147483647, the largest 32 bit int, and 2000000000 stays
            // below that.
            std::string lowest = c.keptRun ? "90" : "2147483647";
            std::string why = "New hiscore for Survival1 not saved: the table has changed and " +
                              std::to_string(c.score) + " no longer beats its tenth score (" + lowest + ")";
            EXPECT_EQ(fake.boxTexts(), std::vector<std::string>{why});
            // The file must be the changed table byte for byte, so a refused score does not even
            // rewrite it.
            EXPECT_EQ(sandbox.readFile(table), c.changed);
            EXPECT_EQ(log.find("saved: xy"), std::string::npos) << log;
            if (c.keptRun) {
                EXPECT_EQ(sandbox.readFile(run), "the run of the tenth row");
            }
        }
        // The same path serves several cases, so the run is removed before the next one begins.
        sandbox.remove(run);
    }
}

} // namespace
