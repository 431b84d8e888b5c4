// Shared set-up for the screen tests: headless SDL, a fake platform with a
// scripted frame input, distinct stand-in sounds so that every button sound
// can be told apart, and fade surfaces whose alpha can be read back.
#pragma once

#include "harness.h"
#include "screens.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"
#include "draw.h"
#include "game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class ScreenTest : public ::testing::Test
{
protected:
    FakePlatform &fake = scope_.fake;
    Screen next = Screen::MainMenuIntro; // where the last screen run left to

    // Frames after which a test that lost its way is ended with a
    // confirmed window close, instead of hanging.
    static constexpr int kGuardFrame = 5000;

    void SetUp() override
    {
        startHeadlessSdl();
        saved_ = {sounds.buttonPressSound, sounds.buttonClickSound, sounds.buttonHoverSound, sounds.shopSound};
        sounds.buttonPressSound = &chunks_[0];
        sounds.buttonClickSound = &chunks_[1];
        sounds.buttonHoverSound = &chunks_[2];
        sounds.shopSound = &chunks_[3];
        savedMusic_ = music.menuMusic;
        music.menuMusic = reinterpret_cast<Mix_Music *>(&musicStandIn_); // never played, only recorded
        savedWhite_ = menuImages.whiteFade;
        savedBlack_ = menuImages.blackFade;
        menuImages.whiteFade = fadeSurface(255, 255, 255);
        menuImages.blackFade = fadeSurface(0, 0, 0);
        savedFps_ = settings.showFpsEverywhere;
        settings.showFpsEverywhere = 0;
        reset();
    }

    // A fresh start for the next case of a table.
    void reset()
    {
        next = Screen::MainMenuIntro;
        program.quitRequested = false;
        input.leftButtonDown = input.previousLeftButtonDown = false;
        fake.frameNo = -1;
        fake.sounds.clear();
        fake.musics.clear();
        fake.playing = nullptr;
        fake.musicHalts = 0;
        fake.musicFades.clear();
        fake.videoModes.clear();
        fake.boxes.clear();
        fake.answers.clear();
        fake.defaultAnswer = true;
        fake.input = InputFrame();
        fake.script = nullptr;
        SDL_SetAlpha(menuImages.whiteFade, SDL_SRCALPHA, 255);
        SDL_SetAlpha(menuImages.blackFade, SDL_SRCALPHA, 255);
    }

    void TearDown() override
    {
        sounds.buttonPressSound = saved_[0];
        sounds.buttonClickSound = saved_[1];
        sounds.buttonHoverSound = saved_[2];
        sounds.shopSound = saved_[3];
        music.menuMusic = savedMusic_;
        SDL_FreeSurface(menuImages.whiteFade);
        SDL_FreeSurface(menuImages.blackFade);
        menuImages.whiteFade = savedWhite_;
        menuImages.blackFade = savedBlack_;
        settings.showFpsEverywhere = savedFps_;
        program.quitRequested = false;
    }

    // Input for every frame; frames are numbered from 0 across all the
    // screens the test runs.
    void script(std::function<void(int, InputFrame &)> f)
    {
        fake.script = [f](int frame, InputFrame &in) {
            in = InputFrame();
            f(frame, in);
            if (frame == kGuardFrame) {
                in.quitRequests = 1;
            }
        };
    }

    // A press and release that fall between two samples (a touchpad's tap,
    // a quick key) must act as a press held for that one frame does: the
    // screen is run both ways, from the same start, and must leave the
    // same way after the same frames with the same sounds. Without a key
    // it is the left button at (x, y); the pointer stays there throughout.
    struct Tap {
        const char *what;
        std::function<void()> prepare; // the screen's start, before each run (may be null)
        std::function<short()> run;    // runs the screen, returns where it left to
        std::vector<int> frames;       // the frames with a tap
        int x, y;
        SDLKey key;
        short expected;
    };
    void expectTapActs(const Tap &c)
    {
        int framesRun[2] = {0, 0};
        std::vector<Mix_Chunk *> soundsPlayed[2];
        for (int tapped = 0; tapped < 2; tapped++) {
            SCOPED_TRACE(std::string(c.what) + (tapped ? ", tapped" : ", held for one frame"));
            reset();
            if (c.prepare) {
                c.prepare();
            }
            script([&c, tapped](int f, InputFrame &in) {
                in.x = c.x;
                in.y = c.y;
                if (std::find(c.frames.begin(), c.frames.end(), f) == c.frames.end()) {
                    return;
                }
                if (c.key == SDLK_UNKNOWN) {
                    (tapped ? in.tapLeft : in.left) = true;
                } else {
                    (tapped ? in.tapKeys : in.keys) = {c.key};
                }
            });
            EXPECT_EQ(c.run(), c.expected);
            framesRun[tapped] = frames();
            soundsPlayed[tapped] = fake.sounds;
            EXPECT_LT(frames(), kGuardFrame); // it acted, and did not run on until the guard
        }
        EXPECT_EQ(framesRun[1], framesRun[0]) << c.what;
        EXPECT_EQ(soundsPlayed[1], soundsPlayed[0]) << c.what;
    }

    // A press belongs to the screen it began on. For one button of a
    // screen, the screen is run three times from the same start with the
    // pointer on the button throughout: never pressed; held from before
    // the screen opened (the game's fire, or the screen before) and let go
    // at `release`; and pressed at `press` and let go at `release`. The
    // window is closed 100 frames after the release (the pressed run only
    // when its click leaves the screen open). The untouched and the held
    // runs must go exactly alike: the same result, frames, sounds and what
    // `after` reads (a setting, a file, a music fade). The pressed run must
    // click as today: another result or another `after`, the result it is
    // to give, and the click's sound.
    static constexpr short kAnyResult = SHRT_MIN;
    struct HeldPress {
        const char *what;
        std::function<void()> prepare; // the screen's start, before each run (may be null)
        std::function<short()> run;    // runs the screen, returns where it left to
        int x, y;
        int press, release;                 // frames of the own press and of every release
        short clicked;                      // what the pressed run gives back, or kAnyResult
        std::function<std::string()> after; // what else a click changes (may be null)
        bool clickEndsScreen = true;
        bool clickSounds = true;                               // a volume slider sounds only for the sound volume
        std::function<void(int, InputFrame &)> more = nullptr; // keys of every run (may be null)
    };
    void expectHeldPressIgnored(const HeldPress &c)
    {
        enum Run { Untouched, HeldIn, PressedIn };
        const char *names[] = {"untouched", "held into the screen", "pressed on the screen"};
        short result[3] = {0, 0, 0};
        int framesRun[3] = {0, 0, 0};
        std::vector<Mix_Chunk *> soundsPlayed[3];
        std::string changed[3];
        for (int run = Untouched; run <= PressedIn; run++) {
            SCOPED_TRACE(std::string(c.what) + ", " + names[run]);
            reset();
            if (c.prepare) {
                c.prepare();
            }
            input.leftButtonDown = input.previousLeftButtonDown = run == HeldIn;
            fake.input.left = run == HeldIn;
            script([&c, run](int f, InputFrame &in) {
                in.x = c.x;
                in.y = c.y;
                if (c.more) {
                    c.more(f, in);
                }
                in.left = (run == HeldIn && f < c.release) || (run == PressedIn && f >= c.press && f < c.release);
                if ((run != PressedIn || !c.clickEndsScreen) && f == c.release + 100) {
                    in.quitRequests = 1;
                }
            });
            result[run] = c.run();
            framesRun[run] = frames();
            soundsPlayed[run] = fake.sounds;
            changed[run] = c.after ? c.after() : "";
            EXPECT_LT(frames(), kGuardFrame);
        }
        EXPECT_EQ(result[HeldIn], result[Untouched]) << c.what;
        EXPECT_EQ(framesRun[HeldIn], framesRun[Untouched]) << c.what;
        EXPECT_EQ(soundsPlayed[HeldIn], soundsPlayed[Untouched]) << c.what;
        EXPECT_EQ(changed[HeldIn], changed[Untouched]) << c.what;
        EXPECT_TRUE(result[PressedIn] != result[Untouched] || changed[PressedIn] != changed[Untouched])
            << c.what << ": a click that does what no click does shows nothing";
        if (c.clicked != kAnyResult) {
            EXPECT_EQ(result[PressedIn], c.clicked) << c.what;
        }
        if (c.clickSounds) {
            EXPECT_GE(
                std::count(soundsPlayed[PressedIn].begin(), soundsPlayed[PressedIn].end(), sounds.buttonClickSound), 1)
                << c.what;
        }
    }

    int frames() const { return fake.frameNo + 1; }
    int count(Mix_Chunk *c) const { return fake.countSound(c); }
    static int alpha(SDL_Surface *s) { return s->format->alpha; }

    static bool within(int frame, int from, int to) { return frame >= from && frame <= to; }
    static void keys(InputFrame &in, std::initializer_list<SDLKey> k) { in.keys = k; }

private:
    static SDL_Surface *fadeSurface(Uint8 r, Uint8 g, Uint8 b)
    {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        SDL_SetAlpha(s, SDL_SRCALPHA, 255);
        return s;
    }

    FakePlatformScope scope_;
    Mix_Chunk chunks_[4] = {};
    int musicStandIn_ = 0;
    Mix_Music *savedMusic_ = nullptr;
    std::vector<Mix_Chunk *> saved_;
    SDL_Surface *savedWhite_ = nullptr, *savedBlack_ = nullptr;
    short savedFps_ = 0;
};

// Menus and overlays as the tables of taps and of held presses run them. The
// settings screen writes its files into a sandbox; what a screen changes of
// the settings, the current map and the game is put back after every test.
class MenuTableTest : public ScreenTest
{
protected:
    GameSandbox sandbox{false};
    Settings saved = settings;

    void TearDown() override
    {
        settings = saved;
        setCurrentMap("");
        currentMatch().game = Game();
        ScreenTest::TearDown();
    }

    static short code(Screen s) { return (short)s; }
    static short mainMenu() { return code(menu(1000)); }
    static short newGameMenu() { return code(newGame(100)); }
    static short settingsMenu() { return code(settingsScreen()); }
    static short creditsScreen() { return code(credits()); }
    static short shopOverlay() { return (short)shop(currentMatch().game); }
    static short escOverlay() { return (short)escMenu(); }
    static short statsScreen() { return code(stats(false)); }
    // A game whose shop sells every skill.
    static void noSkills()
    {
        currentMatch().game = Game();
        currentMatch().game.skillLimit = SkillLimit::Open;
    }
    // The statistics of a stage game with some damage experience.
    static void stageStats()
    {
        currentMatch().game = Game();
        currentMatch().game.skill(SkillId::Damage).exp = 10000;
        setCurrentMap("Stage3");
    }
};
