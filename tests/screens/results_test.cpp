// Game over and statistics: their course frame by frame, their keys, the
// counting sound and the screen each one leads to.
#include "screen_fixture.h"

#include "game.h"
#include "modes.h"

#include <SDL_rotozoom.h>

#include <functional>
#include <sstream>

namespace
{

// Fixture for the two end screens. SetUp swaps the sounds and the spotlight for stand-alone
// objects the tests can recognise, then puts the match and map into a known state. Each test
// scripts input by frame number, runs a screen to its end and reads the frame count, next screen
// and recorded events. Sounds, images, match and map are shared globals, so TearDown must undo
// every change.
class Results : public ScreenTest
{
protected:
    // gtest builds a new fixture object for each TEST_F, so no test sees files from another test's
    // sandbox.
    GameSandbox sandbox;
    // Empty chunks that serve only by their addresses. Three distinct addresses let a test tell
    // the bass, the hit and the tick apart in the recorded sounds.
    Mix_Chunk bass_ = {}, hit_ = {}, tick_ = {};
    Mix_Chunk *savedSounds_[3] = {};
    SDL_Surface *savedSpotlight_ = nullptr;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The slots 0, 1 and 2 stand for bass, hit and tick; TearDown relies on the same order.
        savedSounds_[0] = sounds.endBassSound;
        savedSounds_[1] = sounds.gameOverHitSound;
        savedSounds_[2] = sounds.tickSound;
        sounds.endBassSound = &bass_;
        sounds.gameOverHitSound = &hit_;
        sounds.tickSound = &tick_;
        savedSpotlight_ = statsImages.gameOverSpotlight;
        // Black with a see-through square where the disc would be.
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 1300, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        // The hole spans x 600 to 699 and y 490 to 589, so its middle is (650, 540), and 650 is
        // half the picture's width of 1300. The game-over test samples the still at (200, 540),
        // which matches this middle once it is moved to a groundBreakX of 200.
        SDL_Rect hole = {600, 490, 100, 100};
        SDL_FillRect(s, &hole, SDL_MapRGB(s->format, 255, 255, 255));
        // White becomes the colour key, so a blit skips the hole and leaves what lies beneath
        // untouched, while the black part darkens it.
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 255, 255, 255));
        statsImages.gameOverSpotlight = s;
        currentMatch().game = Game();
        setCurrentMap("Survival1");
    }
    void TearDown() override
    {
        sounds.endBassSound = savedSounds_[0];
        sounds.gameOverHitSound = savedSounds_[1];
        sounds.tickSound = savedSounds_[2];
        // Frees the test's own picture, so this has to come before the saved pointer goes back;
        // the other way round it would free the picture that later tests still use.
        SDL_FreeSurface(statsImages.gameOverSpotlight);
        statsImages.gameOverSpotlight = savedSpotlight_;
        setCurrentMap("");
        currentMatch().game = Game();
        ScreenTest::TearDown();
    }

    // Sets the experience points alone; the skill levels stay as they are. The order is damage,
    // accuracy, speed, homing, the same as in the exp arrays of the cases.
    void experience(int d, int a, int s, int h)
    {
        currentMatch().game.skill(SkillId::Damage).exp = d;
        currentMatch().game.skill(SkillId::Accuracy).exp = a;
        currentMatch().game.skill(SkillId::Speed).exp = s;
        currentMatch().game.skill(SkillId::Homing).exp = h;
    }

    // Returns a copy of all channel events, not just those of the tick. A started sound has its
    // chunk in the event, a halt has a null chunk.
    std::vector<FakePlatform::ChannelEvent> tickEvents() const { return fake.channelEvents; }
};

// Reads a whole Uint32 at the pixel, so the surface must have 32 bits per pixel, and x and y must
// lie inside it because nothing checks them. SDL_GetRGB then applies the surface's own masks,
// which makes the result independent of the channel order.
Uint8 redAt(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 p = *(Uint32 *)((Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return r;
}

// ---------------------------------------------------------------- game over

TEST_F(Results, GameOverRunsItsCourseAndLeadsToTheStatistics)
{
    Match &m = currentMatch();
    for (bool survival : {true, false}) {
        reset();
        m.game.groundBreakX = 200;
        // An all-white still makes the result easy to read: black blended in at about half
        // strength takes 255 down to about 127, and a pixel under the hole stays at 255.
        SDL_FillRect(program.screenshot, nullptr, SDL_MapRGB(program.screenshot->format, 255, 255, 255));
        int spotlightCheckedAt = -1;
        Uint8 darkened = 0, spotlit = 0;
        // The still is sampled while the screen runs, since later frames could change it. The two
        // points are one far from the hole and one in its middle.
        script([&](int f, InputFrame &) {
            if (f == 41 && spotlightCheckedAt < 0) {
                // Frame 39 (clock 40) put the darkening into the still.
                spotlightCheckedAt = f;
                darkened = redAt(program.screenshot, 600, 100);
                spotlit = redAt(program.screenshot, 200, 540);
            }
        });
        next = gameOverScreen(survival);
        EXPECT_EQ(frames(), 201); // clock 1 to 201
        EXPECT_EQ(next, survival ? Screen::StatsSurvival : Screen::Stats);
        ASSERT_FALSE(fake.sounds.empty());
        EXPECT_EQ(fake.sounds.front(), &bass_);
        EXPECT_EQ(count(&hit_), 1);
        EXPECT_EQ(count(sounds.buttonClickSound), 0);
        EXPECT_NEAR(darkened, 127, 2);
        EXPECT_EQ(spotlit, 255);
        EXPECT_EQ(drawTarget(), program.display);
    }
}

// The game's music stops the moment either screen opens; the statistics
// also hold every sound channel at the settings' volume from their first
// frame, whether or not a sound plays.
TEST_F(Results, GameOverAndStatisticsStopTheGameMusic)
{
    // Mix_Music is an opaque type that a test cannot create, so a borrowed address stands in for
    // the playing music. It must never be used as real music.
    Mix_Music *gameMusic = reinterpret_cast<Mix_Music *>(&bass_);
    short savedVolume = settings.soundVolume;
    settings.soundVolume = 77;
    struct Case {
        const char *what;
        bool gameOver, survival;
    } cases[] = {
        {"game over", true, false},
        {"game over, survival", true, true},
        {"statistics", false, false},
        {"statistics, survival", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        fake.playing = gameMusic;
        // The two start values differ on purpose: a final -1 means the screen never set the
        // volume, a final -2 means the script never reached frame 1.
        fake.soundVolume = -1;
        bool playingAtFirstFrame = true;
        int volumeAtSecondFrame = -2;
        // Music is checked at frame 0, so it has to stop before the first input is taken. The
        // volume is checked one frame later, when the first frame has had its chance to set it.
        // The window close in frame 1 then ends the screen.
        script([&](int f, InputFrame &in) {
            if (f == 0)
                playingAtFirstFrame = fake.musicPlaying();
            if (f == 1)
                volumeAtSecondFrame = fake.soundVolume;
            in.quitRequests = f == 1 ? 1 : 0;
        });
        if (c.gameOver) {
            gameOverScreen(c.survival);
        } else {
            stats(c.survival);
        }
        EXPECT_FALSE(playingAtFirstFrame);
        EXPECT_EQ(fake.musicHalts, 1);
        EXPECT_TRUE(fake.musics.empty());
        if (!c.gameOver) {
            EXPECT_EQ(volumeAtSecondFrame, 77);
        }
    }
    settings.soundVolume = savedVolume;
}

// Turning a w by h picture by 7 degrees gives a height of about 0.993 h + 0.122 w. For 400 by 100
// that is about 148, above the limit of 100 + 40 = 140, while an untilted title would stay at 100.
// Three runs make an occasional upright title more likely to show.
TEST_F(Results, GameOverTitleIsTiltedEveryTime)
{
    SDL_Surface *upright = loadPngAlpha("images/game_over.png");
    ASSERT_NE(upright, nullptr);
    for (int n = 0; n < 3; n++) {
        reset();
        script([](int, InputFrame &in) { in.quitRequests = 1; });
        next = gameOverScreen(true);
        ASSERT_NE(statsImages.gameOverTitle, nullptr);
        // At least 7 degrees: the turned picture is clearly taller.
        EXPECT_GT(statsImages.gameOverTitle->h, upright->h + upright->w / 10);
    }
    SDL_FreeSurface(upright);
}

// Everything a caller can see of a turned picture: size, layout, flags,
// key, alpha and the bytes of every row.
std::string surfaceFacts(const SDL_Surface *s)
{
    std::ostringstream o;
    const SDL_PixelFormat *f = s->format;
    o << s->w << "x" << s->h << " pitch " << s->pitch << " flags " << std::hex << s->flags << " masks " << f->Rmask
      << " " << f->Gmask << " " << f->Bmask << " " << f->Amask << " key " << f->colorkey << " alpha " << (int)f->alpha
      << std::dec << " bpp " << (int)f->BitsPerPixel;
    for (int y = 0; y < s->h; y++) {
        o << " " << std::hash<std::string>()(std::string((const char *)s->pixels + y * s->pitch, s->w * 4));
    }
    return o.str();
}

// The title drawn centred on a grey picture, as the screen draws it.
std::string drawnOnGrey(SDL_Surface *title)
{
    SDL_Surface *picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 90, 100, 110));
    {
        // This object lives only in the inner block, so it is gone before the pixels are copied
        // and the picture is freed.
        DrawingInto into(picture);
        drawImage(title, 400, 150);
    }
    std::string pixels((const char *)picture->pixels, (size_t)picture->pitch * picture->h);
    SDL_FreeSurface(picture);
    return pixels;
}

// The screen turns the title with the game's own rotation; at every tilt it
// can pick (7 to 12 degrees in half degrees, either way) the picture, and
// what it draws, are the image library's turn of it exactly.
TEST_F(Results, GameOverTitleIsTurnedExactlyAsTheLibraryTurnsIt)
{
    SDL_Surface *upright = loadPngAlpha("images/game_over.png");
    ASSERT_NE(upright, nullptr);
    std::vector<std::string> libraryTurns;
    // Eleven steps on two sides give 22 turns. For example, r = 3 with side -1 gives -(7 + 1.5) =
    // -8.5 degrees.
    for (int r = 0; r <= 10; r++) {
        for (int side : {1, -1}) {
            float angle = side * (7.0f + (float)r / 2.0f);
            SDL_Surface *library = rotozoomSurface(upright, angle, 1.0, SMOOTHING_ON);
            SDL_Surface *ours = rotateSmooth(upright, angle, 1.0);
            ASSERT_NE(library, nullptr);
            ASSERT_NE(ours, nullptr);
            EXPECT_EQ(surfaceFacts(ours), surfaceFacts(library)) << angle;
            // Compared with == inside EXPECT_TRUE because each string holds 800 * 600 * 4 =
            // 1,920,000 bytes, which EXPECT_EQ would try to print on a mismatch.
            EXPECT_TRUE(drawnOnGrey(ours) == drawnOnGrey(library)) << angle;
            libraryTurns.push_back(surfaceFacts(library));
            SDL_FreeSurface(library);
            SDL_FreeSurface(ours);
        }
    }
    SDL_FreeSurface(upright);
    // The tilt the screen picks is not known here, so its title only has to equal one of the 22
    // collected turns. The first run is survival, the other two are not.
    for (int n = 0; n < 3; n++) {
        reset();
        script([](int, InputFrame &in) { in.quitRequests = 1; });
        gameOverScreen(n == 0);
        ASSERT_NE(statsImages.gameOverTitle, nullptr);
        std::string title = surfaceFacts(statsImages.gameOverTitle);
        EXPECT_NE(std::find(libraryTurns.begin(), libraryTurns.end(), title), libraryTurns.end()) << n;
    }
}

// Frames spent in the esc menu count toward the total but do not advance the sequence. Esc in
// frame 30 opens the menu, frames 31 to 33 belong to it, and so the usual 201 become 204. Leaving
// through Enter in frame 32 gives 33 frames plus the 40 of the fade. A window close has no fade:
// frame 50 is the 51st and last.
TEST_F(Results, GameOverEscMenuAndWindowClose)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        Screen next;
        int expectedFrames;
        int clicks;
    } cases[] = {
        {"Esc held from the start never opens the menu", [](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); },
         Screen::StatsSurvival, 201, 0},
        {"Esc, then continue: the sequence goes on where it was",
         [](int f, InputFrame &in) {
             if (f == 30 || f == 33)
                 keys(in, {SDLK_ESCAPE});
         },
         Screen::StatsSurvival, 201 + 3, 2},
        {"Esc, then the main menu",
         [](int f, InputFrame &in) {
             if (f == 30)
                 keys(in, {SDLK_ESCAPE});
             if (f == 32)
                 keys(in, {SDLK_RETURN});
         },
         Screen::MainMenuIntro, 33 + 40, 2},
        {"window closed", [](int f, InputFrame &in) { in.quitRequests = f == 50 ? 1 : 0; }, Screen::MainMenuIntro, 51,
         0},
        {"window closed inside the esc menu",
         [](int f, InputFrame &in) {
             if (f == 30)
                 keys(in, {SDLK_ESCAPE});
             in.quitRequests = f == 35 ? 1 : 0;
         },
         Screen::MainMenuIntro, 36, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        script(c.input);
        next = gameOverScreen(true);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(frames(), c.expectedFrames);
        EXPECT_EQ(count(sounds.buttonClickSound), c.clicks);
        EXPECT_EQ(drawTarget(), program.display);
    }
}

// --------------------------------------------------------------- statistics

// Leaves with Esc at frame 50: 51 frames, then 40 closing ones.
void leaveAt50(int f, InputFrame &in)
{
    // The key is down for a single frame, so it counts as one fresh press and is up again during
    // the closing frames.
    if (f == 50)
        in.keys = {SDLK_ESCAPE};
}

// In survival the score must beat the tenth entry, as 10000 against 10000 is not enough. A missing
// map file rules out a new hiscore however high the score, and shows one message box. Outside
// survival the map's name decides between the stage end and the main menu.
TEST_F(Results, StatisticsDecideTheNextScreenAtEntry)
{
    Match &m = currentMatch();
    struct Case {
        const char *what;
        bool survival;
        const char *map;
        int score;
        Screen next;
        int clicks; // the leaving key sounds only toward the stage end
        size_t boxes;
    } cases[] = {
        {"survival, one point above the tenth", true, "Survival1", 10001, Screen::NewHiscore, 0, 0},
        {"survival, equal to the tenth", true, "Survival1", 10000, Screen::HiscoreTable, 0, 0},
        {"survival map without a map file", true, "Gone", 999999, Screen::HiscoreTable, 0, 1},
        {"the tenth stage", false, "Stage10", 5, Screen::StageEnd, 1, 0},
        {"no eleventh stage", false, "Stage11", 5, Screen::MainMenuIntro, 0, 0},
        {"the tutorial", false, "Tutorial", 5, Screen::MainMenuIntro, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        setCurrentMap(c.map);
        m.game.score = c.score;
        script(leaveAt50);
        next = stats(c.survival);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(frames(), 91);
        EXPECT_EQ(count(sounds.buttonClickSound), c.clicks);
        EXPECT_EQ(fake.boxes.size(), c.boxes);
    }
    // The run on the missing map must not leave a hiscore file behind either.
    EXPECT_FALSE(sandbox.exists("maps/Gone_hiscores.dat"));
}

// Every bar shares one step and starts 40 steps below zero, so all of them reach zero together
// after 40 additions. With a step of 312 the start is -12480. The scale stays at 50000 until a
// single skill exceeds it.
TEST_F(Results, BarsCountTogetherAndScaleToTheLargest)
{
    struct Case {
        int exp[4];
        short step;
        float scale;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 50000},
        {{30, 0, 0, 0}, 1, 50000}, // would be 0: never counting, never stopping the tick
        {{100, 20, 0, 0}, 2, 50000},
        {{50000, 1, 2, 3}, 312, 50000},
        {{10, 120000, 0, 5}, 365, 120000}, // one skill above 50000 sets the scale
    };
    for (const Case &c : cases) {
        StatsBars b = statsBarsFor(c.exp);
        SCOPED_TRACE(c.exp[0] + c.exp[1]);
        EXPECT_EQ(b.step, c.step);
        EXPECT_EQ(b.value, -40.0f * c.step);
        EXPECT_EQ(b.scale, c.scale);
    }
}

// A count from -40 steps reaches zero in the 40th frame, frame 39, where the tick starts. With 30
// points and a step of 1 it needs 30 more frames and halts in frame 69. With 100000 points and a
// step of 357, 280 steps reach only 99960, so the 281st ends it in frame 320.
TEST_F(Results, TheTickRunsOnceWhileTheBarsCount)
{
    struct Case {
        const char *what;
        int exp[4];
        int startFrame, haltFrame;
    } cases[] = {
        {"no experience: started and stopped in the first frame", {0, 0, 0, 0}, 0, 0},
        {"a little: counts up one a frame", {30, 10, 0, 0}, 39, 69},
        {"much: 357 a frame from frame 40 to 100000", {100000, 5, 0, 0}, 39, 39 + 281},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        fake.channelEvents.clear();
        experience(c.exp[0], c.exp[1], c.exp[2], c.exp[3]);
        script([](int f, InputFrame &in) {
            // Frame 400 lies well after the longest count, which ends in frame 320, so leaving
            // cannot be what halts the tick.
            if (f == 400)
                keys(in, {SDLK_ESCAPE});
        });
        next = stats(false);
        auto events = tickEvents();
        // An assertion that ends the test, because the lines below index the first two events.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0].channel, 3);
        EXPECT_EQ(events[0].chunk, &tick_);
        EXPECT_EQ(events[0].frame, c.startFrame);
        EXPECT_EQ(events[1].chunk, nullptr);
        EXPECT_EQ(events[1].frame, c.haltFrame);
        int starts = 0;
        for (const auto &e : events) {
            starts += e.chunk != nullptr;
            EXPECT_EQ(e.channel, 3);
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(events.back().chunk, nullptr); // stopped once more at the end
    }
}

TEST_F(Results, ATickThatCannotStartIsReportedOnce)
{
    // -1 is what Mix_PlayChannel returns on failure. A screen that tried again each frame would
    // pile up boxes, hence the check for exactly one.
    fake.channelResult = -1;
    script(leaveAt50);
    next = stats(false);
    ASSERT_EQ(fake.boxes.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this checks the prefix and
    // leaves the error wording after it open.
    EXPECT_EQ(fake.boxes[0].text.rfind("Mix_PlayChannel: ", 0), 0u);
    EXPECT_EQ(frames(), 91);
}

TEST_F(Results, MasterpieceFollowsThePointerAndKeysHideItFirst)
{
    // Over the picture button at 45 (shown, one click), away and back while
    // shown (nothing), right of 550 at 60 (hidden), back at 65 (a click),
    // Esc at 70 only hides it, Esc again at 74 after letting go leaves.
    script([](int f, InputFrame &in) {
        // From frame 65 on this is true, but the override below moves the pointer to x = 400 from
        // frame 66, so the second visit to the button lasts one frame. At x = 400 the pointer is
        // neither over the button nor right of 550, which leaves the picture as it was.
        bool overButton = within(f, 45, 49) || within(f, 55, 59) || f >= 65;
        in.x = overButton ? 100 : f >= 60 ? 600 : 400;
        in.y = overButton ? 20 : 300;
        if (f >= 66)
            in.x = 400, in.y = 300; // shown until a key hides it
        if (f == 70 || f == 74)
            keys(in, {SDLK_ESCAPE});
    });
    next = stats(false);
    // The Esc of frame 74 adds no click, since the way out leads to the main menu and not to the
    // stage end.
    EXPECT_EQ(count(sounds.buttonClickSound), 3); // shown twice, hidden by Esc once
    EXPECT_EQ(frames(), 75 + 40);
    EXPECT_EQ(next, Screen::MainMenuIntro);
}

// The picture slides out under its button, not over it: the button's lit
// look stays whole where the picture's top reaches into it, and the
// picture shows everywhere else at its place.
TEST_F(Results, MasterpieceLiesUnderItsButton)
{
    // The red value tells which surface a pixel came from: 200 for the playfield, 77 for the lit
    // button. The caller owns the result and must free it.
    auto solid = [](int w, int h, Uint8 red) {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, red, 10, 10));
        return s;
    };
    SDL_Surface *savedField = gameImages.playfieldImage, *savedFrame = gameImages.playfieldFrameImage;
    SDL_Surface *savedLit = statsImages.statsMasterpieceButtonActive;
    gameImages.playfieldImage = solid(500, 550, 200);
    gameImages.playfieldFrameImage = nullptr;
    statsImages.statsMasterpieceButtonActive = solid(250, 40, 77);
    Uint8 onButton = 0, belowButton = 0, inPicture = 0, leftOfPicture = 0;
    script([&](int f, InputFrame &in) {
        in.x = 100, in.y = 20; // over the button from frame 45: the picture comes out
        // Clearing the display removes the trail of the slide, so the pixels read in frame 140 can
        // only come from the frames drawn since.
        if (f == 138) {
            SDL_FillRect(program.display, nullptr, 0); // what its slide left
        }
        if (f == 140) { // long after it has eased into place at (50, 25)
            // At (50, 25) the 500 by 550 picture covers x 50 to 549 and y 25 to 574. Both points
            // at x = 134 therefore lie inside it, and only the upper one is also on the button.
            // The point at x = 30 is 20 pixels left of the picture.
            onButton = redAt(program.display, 134, 40);
            belowButton = redAt(program.display, 134, 50);
            inPicture = redAt(program.display, 300, 300);
            leftOfPicture = redAt(program.display, 30, 300);
            // This Esc only hides the picture; the one in frame 145, after the key was let go,
            // leaves the screen.
            keys(in, {SDLK_ESCAPE});
        }
        if (f == 145)
            keys(in, {SDLK_ESCAPE});
    });
    next = stats(false);
    EXPECT_EQ(onButton, 77) << "the picture covers its button";
    EXPECT_EQ(belowButton, 200);
    EXPECT_EQ(inPicture, 200);
    EXPECT_NE(leftOfPicture, 200);
    // The globals still point to the test's surfaces here, so they are freed first and the saved
    // pointers put back afterwards. The checks above are EXPECTs, which do not return early, so
    // this part is reached even when one fails.
    SDL_FreeSurface(gameImages.playfieldImage);
    SDL_FreeSurface(statsImages.statsMasterpieceButtonActive);
    gameImages.playfieldImage = savedField;
    gameImages.playfieldFrameImage = savedFrame;
    statsImages.statsMasterpieceButtonActive = savedLit;
}

TEST_F(Results, StatisticsContinueButtonAndWindowClose)
{
    struct Case {
        const char *what;
        std::function<void(int, InputFrame &)> input;
        int expectedFrames;
        Screen next;
    } cases[] = {
        {"a click before frame 41 is ignored",
         [](int f, InputFrame &in) {
             in.x = 700;
             in.y = 580;
             // A click counts on release, one frame after the press. The release in frame 39 comes
             // too early, the one in frame 60 is taken, which makes 61 frames before the 40
             // closing ones.
             in.left = f == 38 || f == 59;
         },
         61 + 40, Screen::StageEnd},
        {"window closed", [](int f, InputFrame &in) { in.quitRequests = f == 10 ? 1 : 0; }, 11, Screen::MainMenuIntro},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        fake.channelEvents.clear();
        setCurrentMap("Stage3");
        experience(10000, 0, 0, 0);
        script(c.input);
        next = stats(false);
        EXPECT_EQ(frames(), c.expectedFrames);
        EXPECT_EQ(next, c.next);
        // When the window closes in frame 10 the bars are still below zero and no tick has
        // started, yet a halt must be recorded. This shows that the screen stops the channel on
        // every one of these exits, whether or not the tick was running.
        ASSERT_FALSE(fake.channelEvents.empty());
        EXPECT_EQ(fake.channelEvents.back().chunk, nullptr); // no tick left running
    }
}

} // namespace
