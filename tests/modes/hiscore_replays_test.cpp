// The replay of a hiscore row: kept beside the table for as long as the
// row stays, marked in the table, and played from it.
#include "screen_fixture.h"

#include "game.h"
#include "game_files.h"
#include "modes.h"
#include "replay.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{

// Checks that a hiscore row keeps the replay of its game under a path made from map, score and
// name. HiscoreReplays works on files alone: saveGameOf saves a run as the last one, saveHiscore
// then enters the row, and the sandbox shows which replay files exist. HiscoreTableRuns goes
// through the screen instead, with a run recorded by the real game loop and started by a click in
// the table. In both, the current map must be set first and is cleared again at the end, as it is
// global.
std::string entries(const std::vector<std::pair<std::string, int>> &rows)
{
    std::string s;
    for (const auto &r : rows) {
        s += r.first + "\n" + std::to_string(r.second) + "\n";
    }
    return s;
}

// The replay of a game of the current map that reached score, saved as
// the last one of the program.
std::string saveGameOf(const char *map, int score)
{
    Replay r;
    snprintf(r.header.map, sizeof r.header.map, "%s", map);
    // The date moves with the score, so games with different scores are saved with different
    // dates.
    r.header.date = 1765900000 + score;
    r.result.score = score;
    return saveReplay(r);
}

class HiscoreReplays : public ::testing::Test
{
protected:
    GameSandbox sandbox;
    FakePlatformScope scope;

    void SetUp() override
    {
        setCurrentMap("Survival1");
        // Ten rows fill the table, so each score entered by the tests pushes the lowest row out.
        // The steps between the scores leave room to aim at a place: 650 lands between Third and
        // Fourth.
        sandbox.writeFile("maps/Survival/Survival1_hiscores.dat", entries({{"Top", 900},
                                                                           {"Second", 800},
                                                                           {"Third", 700},
                                                                           {"Fourth", 600},
                                                                           {"Fifth", 500},
                                                                           {"Sixth", 400},
                                                                           {"Seventh", 300},
                                                                           {"Eighth", 200},
                                                                           {"Ninth", 100},
                                                                           {"Tenth", 50}}));
    }
    void TearDown() override { setCurrentMap(""); }

    HiscoreTable table()
    {
        HiscoreTable t;
        loadHiscores(t);
        return t;
    }
};

} // namespace

TEST_F(HiscoreReplays, ANewRowKeepsTheRunOfItsGame)
{
    // The game has to be saved before the hiscore, because saveHiscore gets only a name and a
    // score and takes the run from the last game saved.
    std::string saved = saveGameOf("Survival1", 650);
    ASSERT_TRUE(saveHiscore("Ace Pilot", 650));
    const std::string kept = "replays/hiscores/Survival1/650_Ace~20Pilot.replay";
    ASSERT_TRUE(sandbox.exists(kept));
    EXPECT_EQ(sandbox.readFile(kept), sandbox.readFile(saved));

    HiscoreTable t = table();
    for (int row = 0; row < hiscoreRows; row++) {
        // 650 goes below 900, 800 and 700, which makes it row 3 counted from 0. The other nine
        // rows have no file and must give an empty path.
        EXPECT_EQ(rowReplay(t, row), row == 3 ? kept : "") << row;
    }
}

TEST_F(HiscoreReplays, OnlyTheRunOfThatGameIsKept)
{
    struct Case {
        const char *what;
        const char *map;
        int score;
    } cases[] = {
        {"another map's game", "Survival2", 650},
        {"a game with another score", "Survival1", 651},
    };
    for (const Case &c : cases) {
        // Each case differs from the row in one thing only, the map or the score, so each shows
        // that this one difference is enough to refuse the run. The table is not refilled in
        // between; 650 still beats its tenth score the second time.
        saveGameOf(c.map, c.score);
        ASSERT_TRUE(saveHiscore("Ace", 650));
        EXPECT_FALSE(sandbox.exists("replays/hiscores/Survival1/650_Ace.replay")) << c.what;
    }
}

TEST_F(HiscoreReplays, ARowPushedOutOfTheTableTakesItsRunAlong)
{
    saveGameOf("Survival1", 60);
    ASSERT_TRUE(saveHiscore("Low", 60)); // tenth
    ASSERT_TRUE(sandbox.exists("replays/hiscores/Survival1/60_Low.replay"));
    // A file that belongs to no row is put beside the runs, to show that clearing out a dropped
    // row's replay leaves other files in the folder alone.
    sandbox.writeFile("replays/hiscores/Survival1/notes.txt", "the player's");

    saveGameOf("Survival1", 850);
    ASSERT_TRUE(saveHiscore("High", 850)); // second; Low drops out
    EXPECT_FALSE(sandbox.exists("replays/hiscores/Survival1/60_Low.replay"));
    EXPECT_TRUE(sandbox.exists("replays/hiscores/Survival1/850_High.replay"));

    saveGameOf("Survival1", 1000);
    ASSERT_TRUE(saveHiscore("Best", 1000)); // first; High stays
    EXPECT_TRUE(sandbox.exists("replays/hiscores/Survival1/850_High.replay"));
    EXPECT_TRUE(sandbox.exists("replays/hiscores/Survival1/notes.txt"));
    HiscoreTable t = table();
    // After three entries the table reads Best 1000, Top 900, High 850, then Second to Eighth.
    // High has moved from row 1 to row 2 and is still found, as its path depends on name and score
    // and not on the place. Row 9 is Eighth, which never had a run.
    EXPECT_EQ(rowReplay(t, 0), "replays/hiscores/Survival1/1000_Best.replay");
    EXPECT_EQ(rowReplay(t, 2), "replays/hiscores/Survival1/850_High.replay");
    EXPECT_EQ(rowReplay(t, 9), "");
}

TEST_F(HiscoreReplays, AnyNameMakesOneFileName)
{
    // Letters stay as they are, and other bytes become a tilde and two hex digits: a space gives
    // ~20, a dot ~2E, a slash ~2F. So a name cannot add folders to the path. The tilde itself
    // becomes ~7E, which keeps a name containing "~20" apart from one with a space. The minus sign
    // of a score is not changed.
    struct Case {
        const char *name;
        int score;
        const char *path;
    } cases[] = {
        {"Ace Pilot", 120000, "replays/hiscores/M/120000_Ace~20Pilot.replay"},
        {"../../x", 5, "replays/hiscores/M/5_~2E~2E~2F~2E~2E~2Fx.replay"},
        {"\xE4~", -3, "replays/hiscores/M/-3_~E4~7E.replay"},
        {"", 0, "replays/hiscores/M/0_.replay"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hiscoreReplayPath("M", c.name, c.score), c.path) << c.name;
    }
}

// ------------------------------------------------------------ the table

namespace
{

class HiscoreTableRuns : public ScreenTest
{
protected:
    GameSandbox sandbox;
    long long musicStandIn = 0;
    Mix_Music *savedGameMusic = nullptr;

    void SetUp() override
    {
        ScreenTest::SetUp();
        savedGameMusic = music.gameMusic;
        // Only the address counts here: it is not null and differs from the menu music, so the
        // test can tell which of the two was played last.
        music.gameMusic = reinterpret_cast<Mix_Music *>(&musicStandIn);
        setCurrentMap("Survival1");
    }
    void TearDown() override
    {
        music.gameMusic = savedGameMusic;
        setCurrentMap("");
        ScreenTest::TearDown();
    }

    // A game of Survival1 left by closing the window after 30 frames, kept
    // for the table's first row ("-", 100000).
    int recordRunOfFirstRow()
    {
        GameOptions o;
        o.drawn = false;
        o.seed = 3;
        o.recordReplay = true;
        o.replayFile = sandbox.path() + "/run.replay";
        reset();
        script([](int f, InputFrame &in) {
            in.x = 300 + f;
            in.y = 200;
            in.left = f % 9 < 5;
            // The close request in frame 30 is the last input, so the recording has frames 0 to
            // 30, 31 in all.
            in.quitRequests = f == 30 ? 1 : 0;
        });
        gameLoop(o);
        // Closing the window ended the game through this flag; left set, it would carry over into
        // the table screen that runs next.
        program.quitRequested = false;
        // mkdir makes one level at a time, so the parents come first.
        mkdir("replays", 0755);
        mkdir("replays/hiscores", 0755);
        mkdir("replays/hiscores/Survival1", 0755);
        sandbox.writeFile(hiscoreReplayPath("Survival1", "-", 100000), sandbox.readFile("run.replay"));
        Replay r;
        std::string reason;
        EXPECT_EQ(readReplayFile("run.replay", &r, &reason), ReplayError::None) << reason;
        return (int)r.frameCount;
    }

    static Uint32 pixel(int x, int y)
    {
        SDL_LockSurface(program.display);
        // The pitch is in bytes and a pixel takes four, which holds for a 32 bit display only.
        // There is no range check: x and y must lie on the screen.
        Uint32 p = *(Uint32 *)((Uint8 *)program.display->pixels + y * program.display->pitch + x * 4);
        SDL_UnlockSurface(program.display);
        return p;
    }
};

} // namespace

TEST_F(HiscoreTableRuns, ARowWithARunIsMarkedAndPlaysItThenTheTableGoesOn)
{
    const int runFrames = recordRunOfFirstRow();
    ASSERT_EQ(runFrames, 31);
    const Uint32 mark = SDL_MapRGB(program.display->format, 20, 30, 70);
    const Uint32 markHovered = SDL_MapRGB(program.display->format, 200, 40, 40);
    Uint32 row0 = 0, row1 = 0, hovered = 0;

    // Frames 0-29: the table opens; 30: the mark is pressed, 31: let go, and
    // the run plays to its end in samples 32 to 62. Pressed again at 70, the
    // run is left with Esc at 80, held on into the table until 95; Esc
    // again at 110 leaves the table.
    reset();
    script([&](int f, InputFrame &in) {
        // The pixels are read before this frame's input is set. Frame 25 therefore shows the marks
        // with the pointer still at 400, 100, and frame 29 shows the first one after the pointer
        // has been on it since frame 26. Rows are 32 pixels apart.
        if (f == 25) {
            row0 = pixel(657, 245);
            row1 = pixel(657, 245 + 32);
        }
        if (f == 29) {
            hovered = pixel(657, 245);
        }
        in.x = f < 26 ? 400 : 650;
        in.y = f < 26 ? 100 : 245;
        in.left = f == 30 || f == 70;
        if ((f >= 80 && f <= 95) || f == 110) {
            keys(in, {SDLK_ESCAPE});
        }
    });
    testing::internal::CaptureStdout();
    next = showHiscores(false);
    std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(row0, mark);
    EXPECT_NE(row1, mark) << "a row without a run has no mark";
    EXPECT_EQ(hovered, markHovered);
    const std::string playing = "Playing replay replays/hiscores/Survival1/100000_~2D.replay\n";
    size_t first = log.find(playing);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(playing, first + 1), std::string::npos) << "played twice";
    // The outcome is "quit" because the recording itself ended with the window closed. This must
    // stay inside the playback, which is why quitRequested is checked to be false further down.
    EXPECT_NE(log.find("Replay ended: map=Survival1 outcome=quit score=0 frames=31"), std::string::npos) << log;
    EXPECT_NE(log.find("(as recorded)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(left before its end)\n"), std::string::npos) << log;
    EXPECT_EQ(next, Screen::MainMenu);
    // Frames 0 to 110 are 111, and 20 more follow while the table closes. Had the Esc held from
    // the run counted, the table would have closed some 15 frames earlier or more.
    EXPECT_EQ(frames(), 111 + 20) << "the table left on the last Esc, not on the one held from the run";
    ASSERT_GE(fake.musics.size(), 2u);
    EXPECT_EQ(fake.musics.back(), music.menuMusic) << "the menu music again after the run";
    EXPECT_FALSE(program.quitRequested);
    EXPECT_STREQ(currentMap, "Survival1");
}

TEST_F(HiscoreTableRuns, ARunThatCannotBePlayedIsReportedAndTheTableStays)
{
    recordRunOfFirstRow();
    // The file still exists under the row's path, so the row can still be clicked, but its content
    // is no replay.
    sandbox.writeFile(hiscoreReplayPath("Survival1", "-", 100000), "damaged");
    reset();
    script([](int f, InputFrame &in) {
        in.x = 650;
        in.y = 245;
        in.left = f == 30;
        if (f == 40) {
            keys(in, {SDLK_ESCAPE});
        }
    });
    next = showHiscores(false);
    EXPECT_EQ(fake.boxTexts(), std::vector<std::string>{"This replay cannot be played: not a replay"});
    EXPECT_EQ(frames(), 41 + 20);
}
