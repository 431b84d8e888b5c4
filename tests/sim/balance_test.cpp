// orbitane-sim --balance in process: what a game's process tells is read
// back whole, the table's figures from a set of known games, the picture.
#include "balance.h"
#include "harness.h"

#include "game.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

// A lost game's course and the enemy that broke through, as a game's
// process writes them, read back by the run.
TEST(Balance, TheCourseAndTheBreakThroughAreReadBack)
{
    auto m = std::make_unique<Match>();
    m->world.enemies[0] = Enemy{};
    m->world.enemies[0].state = SlotState::Live;
    noteGameFrame(39, *m); // only whole seconds are kept
    noteGameFrame(40, *m);
    m->game.score = 1500;
    m->world.enemies[1].state = SlotState::Live;
    noteGameFrame(80, *m);

    // Lost at x 231. At the start of the last frame: one enemy that paid
    // earlier and falls on, one high up at the same x, one on the ground
    // elsewhere, and the one that broke through; in that frame a shot
    // killed it.
    Enemy paid{}, high{}, aside{}, through{};
    paid.state = high.state = aside.state = through.state = SlotState::Live;
    paid.passedGround = true;
    paid.x = high.x = 231;
    paid.y = 600;
    high.y = 100;
    aside.x = 260;
    aside.y = through.y = 540; // size 2 reaches the ground below 535
    through.x = 230.5f;
    paid.size = high.size = aside.size = through.size = 2;
    snprintf(paid.name, sizeof paid.name, "Paid\n");
    snprintf(high.name, sizeof high.name, "High\n");
    snprintf(aside.name, sizeof aside.name, "Aside\n");
    snprintf(through.name, sizeof through.name, "Big\tbrutes\r\n");
    m->world.enemies[0] = paid;
    m->world.enemies[1] = high;
    m->world.enemies[2] = aside;
    m->world.enemies[3] = through;
    noteGameFrame(94, *m);
    m->game.gameOver = true;
    m->game.groundBreakX = 231;
    m->game.score = 2100;
    m->world.enemies[3].state = SlotState::Spent;
    m->world.enemies[3].y = 541;

    FILE *out = tmpfile();
    writeGameCourse(out, 95, *m);
    std::string text = readBack(out);
    EXPECT_EQ(text, "COURSE 40:1:0 80:2:1500 95:3:2100\nBREAK 231 Big?brutes\n");

    PlayedGame g;
    EXPECT_FALSE(readPlayedGame(text, g)) << "no RESULT line yet";
    text += "STATS kills=12 shots=40 hits=30 bought=1,0,0,0\n"
            "RESULT map=X outcome=lost score=2100 frames=95 lives=0 levels=1,0,0,0,1 fps=900\n";
    ASSERT_TRUE(readPlayedGame(text, g));
    EXPECT_EQ(g.outcome, "lost");
    EXPECT_EQ(g.score, 2100);
    EXPECT_EQ(g.frames, 95);
    EXPECT_EQ(g.lives, 0);
    EXPECT_EQ(g.kills, 12);
    EXPECT_EQ(g.shots, 40);
    EXPECT_EQ(g.hits, 30);
    EXPECT_EQ(g.breakX, 231);
    EXPECT_EQ(g.breakName, "Big?brutes");
    // The young of a split have no name: the type tells what broke through.
    m->world.enemies[3].state = SlotState::Live;
    m->world.enemies[3].name[0] = '\0';
    m->world.enemies[3].type = EnemyType::Splitter;
    noteGameFrame(96, *m);
    out = tmpfile();
    writeGameCourse(out, 96, *m);
    std::string young = readBack(out);
    EXPECT_EQ(young.substr(young.find("BREAK")), "BREAK 231 type 3\n");

    ASSERT_EQ(g.course.size(), 3u);
    EXPECT_EQ(g.course[1].frame, 80);
    EXPECT_EQ(g.course[1].alive, 2);
    EXPECT_EQ(g.course[1].score, 1500);
    EXPECT_EQ(g.course[2].frame, 95);
}

PlayedGame game(const char *bot, int seed, const char *outcome, long score, long frames, long kills, long shots,
                long hits, long lives, int breakX = -1, const char *breakName = "")
{
    PlayedGame g;
    g.bot = bot;
    g.seed = seed;
    g.played = true;
    g.outcome = outcome;
    g.score = score;
    g.frames = frames;
    g.kills = kills;
    g.shots = shots;
    g.hits = hits;
    g.lives = lives;
    g.breakX = breakX;
    g.breakName = breakName;
    return g;
}

// Four games of the good bot (an even count: a median is the mean of the
// middle two), three of the easy one and one of them not played.
TEST(Balance, TheTablesFigures)
{
    PlayedGame failed;
    failed.bot = "easy";
    failed.seed = 3;
    failed.error = "exited with 2";
    const std::vector<PlayedGame> games = {
        game("good", 1, "won", 5000, 4840, 40, 50, 45, 3),
        game("good", 2, "lost", 1000, 2410, 10, 20, 10, 0, 150, "Runners"),
        game("good", 3, "won", 7000, 4840, 60, 80, 60, 2),
        game("good", 4, "timeout", 3001, 6000, 30, 40, 20, 1),
        game("easy", 1, "lost", 800, 1220, 8, 16, 4, 0, 483, "Drones"),
        game("easy", 2, "lost", 900, 1300, 9, 10, 9, 0, 484, "Brutes"),
        failed,
    };
    EXPECT_EQ(balanceReport("Test", {"good", "easy"}, 4, 6000, games),
              "Test: 4 seeds a bot, at most 6000 frames (2:30) a game\n"
              "\n"
              "good bot: won 2 of 4, lost 1, timeout 1\n"
              "  seed  outcome    time     score   kills   shots  hit ratio  lives  broke through\n"
              "     1  won        2:01      5000      40      50       0.90      3\n"
              "     2  lost       1:00      1000      10      20       0.50      0  x 150 (left), Runners\n"
              "     3  won        2:01      7000      60      80       0.75      2\n"
              "     4  timeout    2:30      3001      30      40       0.50      1\n"
              "  median           2:01      4000      35      45       0.62\n"
              "  worst            1:00      1000\n"
              "  lost games broke through: left 1, centre 0, right 0\n"
              "\n"
              "easy bot: won 0 of 2, lost 2, timeout 0, 1 not played\n"
              "  seed  outcome    time     score   kills   shots  hit ratio  lives  broke through\n"
              "     1  lost       0:30       800       8      16       0.25      0  x 483 (centre), Drones\n"
              "     2  lost       0:32       900       9      10       0.90      0  x 484 (right), Brutes\n"
              "     3  not played: exited with 2\n"
              "  median           0:31       850       8      13       0.57\n"
              "  worst            0:30       800\n"
              "  lost games broke through: left 0, centre 1, right 1\n");
}

TEST(Balance, ThePictureIsAPngWrittenInPlace)
{
    GameSandbox sandbox(false);
    std::vector<PlayedGame> games = {game("good", 1, "won", 5000, 4840, 40, 50, 45, 3),
                                     game("easy", 1, "lost", 800, 1220, 8, 16, 4, 0, 483, "Drones")};
    games[0].course = {{40, 2, 100}, {80, 3, 900}, {4840, 0, 5000}};
    games[1].course = {{40, 4, 0}, {1220, 9, 800}};
    std::string error;
    const std::string path = sandbox.path() + "/picture.png";
    sandbox.writeFile("picture.png", "an older picture");
    ASSERT_TRUE(writeBalancePicture(path, "Test", {"good", "easy"}, games, &error)) << error;
    SDL_Surface *picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1000);
    EXPECT_EQ(picture->h, 820);
    SDL_FreeSurface(picture);

    EXPECT_FALSE(writeBalancePicture(sandbox.path() + "/no/such/folder/p.png", "Test", {"good"}, games, &error));
    EXPECT_NE(error, "");
    struct stat st;
    EXPECT_NE(stat((sandbox.path() + "/no").c_str(), &st), 0);
}

} // namespace
