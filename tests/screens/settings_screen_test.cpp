// The settings screen driven frame by frame: switches on the press, sliders
// while held, the figures, and settings.dat written on every way out.
#include "screen_fixture.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Frame f has clock f + 1; the screen takes input from clock 21 on.
const int kOpen = 20;

bool fullScreenMode()
{
    return (SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0;
}

Uint32 pixelAt(int x, int y)
{
    SDL_Surface *s = program.display;
    SDL_LockSurface(s);
    Uint32 p = *(Uint32 *)((Uint8 *)s->pixels + y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    return p;
}

// The volume the sound and music sliders give at x: 0 at 300, 128 at 650.
int volumeForTest(int x)
{
    long v = lround((x - 300) * 128.0 / 350);
    return v < 0 ? 0 : v > 128 ? 128 : (int)v;
}

std::vector<std::string> fileLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

class SettingsScreen : public ScreenTest
{
protected:
    GameSandbox sandbox{false};
    Settings saved = settings;

    void SetUp() override
    {
        ScreenTest::SetUp();
        settings = Settings();
    }

    void TearDown() override
    {
        if (fullScreenMode()) {
            program.display = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
        }
        settings = saved;
        Mix_VolumeMusic(128);
        ScreenTest::TearDown();
    }

    void run() { next = settingsScreen(); }
};

TEST_F(SettingsScreen, SwitchesActOnThePressOncePerPress)
{
    struct Case {
        int x, y;
        short *setting;
        short before, after;
    } cases[] = {
        {380, 120, &settings.fullScreen, 0, 1},
        {480, 120, &settings.fullScreen, 5, 0},
        {380, 220, &settings.showParticles, 0, 1},
        {480, 220, &settings.showParticles, 1, 0},
        {400, 320, &settings.sightSetting, 0, 2},
        {600, 320, &settings.sightSetting, 0, 1},
        {700, 320, &settings.sightSetting, 7, 0},
        {776, 350, &settings.sightSetting, 1, 0},
        {350, 120, &settings.fullScreen, 0, 0}, // left edges belong to nothing
        {517, 301, &settings.sightSetting, 1, 2},
        {380, 251, &settings.showParticles, 0, 0},
        // smooth motion: Auto made explicit either way
        {380, 400, &settings.smoothMotion, 2, 1},
        {480, 400, &settings.smoothMotion, 2, 0},
        {425, 425, &settings.smoothMotion, 0, 1},
        {530, 376, &settings.smoothMotion, 1, 0},
        {436, 400, &settings.smoothMotion, 2, 2},
        {380, 375, &settings.smoothMotion, 2, 2},
        {380, 426, &settings.smoothMotion, 0, 0},
        {400, 351, &settings.sightSetting, 1, 1},
    };
    for (const Case &c : cases) {
        reset();
        settings = Settings();
        *c.setting = c.before;
        bool acted = c.before != c.after;
        // Pressed and held; while held the pointer moves over the other
        // choices, which must not act until the next press.
        script([&c](int f, InputFrame &in) {
            in.x = f < kOpen + 5 ? c.x : 380;
            in.y = f < kOpen + 5 ? c.y : 220 + 100 * ((f / 3) % 2);
            in.left = f >= kOpen && f < kOpen + 30;
            if (f == kOpen + 40)
                keys(in, {SDLK_ESCAPE});
        });
        int clicksAtPress = -1;
        fake.script = [inner = fake.script, &clicksAtPress, this](int f, InputFrame &in) {
            // after the press frame, before any release
            if (f == kOpen + 1)
                clicksAtPress = count(sounds.buttonClickSound);
            inner(f, in);
        };
        run();
        EXPECT_EQ(*c.setting, c.after) << c.x << "," << c.y;
        EXPECT_EQ(clicksAtPress, acted ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(count(sounds.buttonClickSound), (acted ? 1 : 0) + 1) << c.x << "," << c.y; // + Esc
        if (c.setting == &settings.fullScreen && acted) {
            EXPECT_EQ(fullScreenMode(), c.after != 0);
            EXPECT_EQ(fake.videoModes, std::vector<bool>{c.after != 0}); // through the platform
            EXPECT_EQ(program.display, SDL_GetVideoSurface());
            EXPECT_EQ(drawTarget(), program.display);
        }
    }
}

// The smooth-motion switch shows what the setting comes to on this display:
// pictures of one solid colour each tell which look is drawn.
TEST_F(SettingsScreen, SmoothMotionShowsWhatAutoComesTo)
{
    SettingsImages savedImages = settingsImages;
    std::vector<SDL_Surface *> solids;
    auto solid = [&solids](int w, Uint8 red) {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, 50, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, red, 33, 44));
        solids.push_back(s);
        return s;
    };
    settingsImages.settingsOn = solid(75, 1);
    settingsImages.settingsOnSelected = solid(75, 2);
    settingsImages.settingsOff = solid(94, 3);
    settingsImages.settingsOffSelected = solid(94, 4);
    auto redAt = [](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(pixelAt(x, y), program.display->format, &r, &g, &b);
        return g == 33 && b == 44 ? r : 0;
    };
    struct Case {
        short value;
        int refreshHz;
        bool on;
    } cases[] = {{2, 40, false}, {2, 41, true}, {2, 144, true}, {2, 30, false}, {0, 144, false},
                 {1, 40, true},  {7, 60, true}, {7, 40, false}, {-1, 60, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.refreshHz) + " Hz");
        reset();
        settings.smoothMotion = c.value;
        fake.refreshHz = c.refreshHz;
        std::pair<int, int> looks, fullScreenLooks;
        script([&](int f, InputFrame &in) {
            if (f == kOpen + 5) {
                looks = {redAt(360, 400), redAt(446, 400)};
                fullScreenLooks = {redAt(360, 125), redAt(446, 125)};
                keys(in, {SDLK_ESCAPE});
            }
        });
        run();
        EXPECT_EQ(looks, c.on ? std::make_pair(2, 3) : std::make_pair(1, 4));
        EXPECT_EQ(fullScreenLooks, std::make_pair(1, 4)); // its own row, unmoved
        EXPECT_EQ(settings.smoothMotion, c.value);        // looking sets nothing
        EXPECT_EQ(fileLines(sandbox.readFile("settings.dat")).at(37), std::to_string(c.value));
    }
    settingsImages = savedImages;
    for (SDL_Surface *s : solids) {
        SDL_FreeSurface(s);
    }
}

TEST_F(SettingsScreen, PressesDuringTheSlideInAreIgnored)
{
    struct Case {
        int pressFrame;
        short sight;
    } cases[] = {{kOpen - 1, 0}, {kOpen, 1}};
    for (const Case &c : cases) {
        reset();
        settings.sightSetting = 0;
        script([&c](int f, InputFrame &in) {
            in.x = 600;
            in.y = 320;
            in.left = f == c.pressFrame;
            if (f == kOpen + 10)
                keys(in, {SDLK_RETURN});
        });
        run();
        EXPECT_EQ(settings.sightSetting, c.sight) << c.pressFrame;
    }
}

TEST_F(SettingsScreen, FullScreenOnIsSetAgainWhenAlreadyOn)
{
    // A mode set gives a fresh, cleared screen: paint it before the press
    // and look at it after.
    for (bool press : {true, false}) {
        reset();
        settings.fullScreen = 1;
        program.display = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN);
        Uint32 painted = SDL_MapRGB(program.display->format, 1, 2, 3);
        Uint32 seen = 0;
        script([&](int f, InputFrame &in) {
            in.x = 380;
            in.y = 120;
            in.left = press && f == kOpen + 2;
            if (f == kOpen + 2) {
                SDL_FillRect(program.display, nullptr, painted);
            }
            if (f == kOpen + 3) {
                seen = pixelAt(10, 590);
            }
            if (f == kOpen + 10)
                keys(in, {SDLK_ESCAPE});
        });
        run();
        EXPECT_TRUE(fullScreenMode());
        EXPECT_EQ(settings.fullScreen, 1);
        EXPECT_EQ(seen != painted, press);
        EXPECT_EQ(count(sounds.buttonClickSound), press ? 2 : 1);
    }
}

TEST_F(SettingsScreen, FiguresShowWholePercentages)
{
    // A font sheet whose digit cells are solid colours tells which digit is
    // drawn where.
    int w = glyphWidths[1], h = glyphHeights[1];
    SDL_Surface *sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, w * 32, h * 16, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    for (char d = '0'; d <= '9'; d++) {
        int column = 0, line = 0;
        glyphCell((unsigned char)d, &column, &line);
        SDL_Rect cell = {(Sint16)(column * w), (Sint16)(line * h), (Uint16)w, (Uint16)h};
        SDL_FillRect(sheet, &cell, SDL_MapRGB(sheet->format, (Uint8)d, 10, 20));
    }
    SDL_Surface *savedFont = textImages.fontSheets[1];
    textImages.fontSheets[1] = sheet;
    // The digits ending at x 750 on row y, read leftwards.
    auto digitsAt = [w, h](int y) {
        std::string s;
        for (int x = 750 - w / 2; x > 600; x -= w) {
            Uint8 r, g, b;
            SDL_GetRGB(pixelAt(x, y + h / 2), program.display->format, &r, &g, &b);
            if (r < '0' || r > '9' || g != 10 || b != 20) {
                break;
            }
            s.insert(s.begin(), (char)r);
        }
        return s;
    };

    struct Case {
        short music, sound;
        const char *musicShown, *soundShown;
    } cases[] = {{0, 128, "0", "100"}, {1, 127, "0", "99"}, {64, 65, "50", "50"}, {127, 2, "99", "1"}};
    for (const Case &c : cases) {
        reset();
        settings.musicVolume = c.music;
        settings.soundVolume = c.sound;
        std::string music, sound;
        script([&](int f, InputFrame &in) {
            if (f == 0 || f == kOpen + 3) {
                SDL_FillRect(program.display, nullptr, 0);
            }
            if (f == kOpen + 5) {
                music = digitsAt(460);
                sound = digitsAt(510);
                keys(in, {SDLK_ESCAPE});
            }
        });
        run();
        EXPECT_EQ(music, c.musicShown) << c.music;
        EXPECT_EQ(sound, c.soundShown) << c.sound;
    }
    textImages.fontSheets[1] = savedFont;
    SDL_FreeSurface(sheet);
}

// The track's bright part runs from its left end to the knob's centre, not
// past it: a fill of a colour no picture uses, the knob left out, read along
// the middle row of each track.
TEST_F(SettingsScreen, SliderFillEndsAtTheKnob)
{
    SDL_Surface *fill = SDL_CreateRGBSurface(SDL_SWSURFACE, 350, 6, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    const Uint32 mark = SDL_MapRGB(fill->format, 7, 201, 99);
    SDL_FillRect(fill, nullptr, mark);
    SDL_Surface *savedFill = settingsImages.settingsSliderFill, *savedKnob = settingsImages.settingsSliderKnob;
    settingsImages.settingsSliderFill = fill;
    settingsImages.settingsSliderKnob = nullptr;
    // The marked columns of row y: first and one past the last; {0, 0} for none.
    auto markedSpan = [mark](int y) {
        int first = 0, end = 0;
        for (int x = 0; x < 800; x++) {
            if (pixelAt(x, y) == mark) {
                first = end == 0 ? x : first;
                end = x + 1;
            }
        }
        return std::make_pair(first, end);
    };
    struct Case {
        short music, sound;
    } cases[] = {{0, 128}, {64, 0}, {128, 64}, {1, 127}};
    for (const Case &c : cases) {
        reset();
        settings.musicVolume = c.music;
        settings.soundVolume = c.sound;
        std::pair<int, int> music, sound;
        script([&](int f, InputFrame &in) {
            if (f == kOpen + 3) {
                SDL_FillRect(program.display, nullptr, 0); // what the slide-in left
            }
            if (f == kOpen + 5) {
                music = markedSpan(475);
                sound = markedSpan(525);
                keys(in, {SDLK_ESCAPE});
            }
        });
        run();
        for (auto [volume, span] : {std::make_pair(c.music, music), std::make_pair(c.sound, sound)}) {
            SCOPED_TRACE(volume);
            // The knob is centred on 300 + volume x 350 / 128.
            int knob = (int)lround(300 + volume * 350.0 / 128);
            if (volume == 0) {
                EXPECT_EQ(span, std::make_pair(0, 0)) << "a fill at volume 0";
            } else {
                EXPECT_EQ(span, std::make_pair(300, knob));
            }
        }
    }
    settingsImages.settingsSliderFill = savedFill;
    settingsImages.settingsSliderKnob = savedKnob;
    SDL_FreeSurface(fill);
}

TEST_F(SettingsScreen, MusicSliderFollowsTheDrag)
{
    // Pressed on the track at x 300, dragged to 680 by 10 a frame, held there.
    std::vector<int> heard;
    script([&heard](int f, InputFrame &in) {
        heard.push_back(Mix_VolumeMusic(-1));
        int t = f - kOpen;
        in.left = t >= 0 && t < 60;
        in.x = t < 0 ? 300 : 300 + 10 * (t < 38 ? t : 38);
        in.y = 475;
        if (f == kOpen + 70)
            keys(in, {SDLK_ESCAPE});
    });
    settings.musicVolume = 64;
    Mix_VolumeMusic(64);
    run();
    EXPECT_EQ(settings.musicVolume, 128);
    // The volume a frame heard: the previous frame's, from 0 at x 300 up.
    ASSERT_GT(heard.size(), (size_t)kOpen + 40);
    EXPECT_EQ(heard[kOpen + 1], 0);
    int changes = 0;
    for (int f = kOpen + 2; f <= kOpen + 40; f++) {
        EXPECT_GE(heard[f], heard[f - 1]) << f;
        changes += heard[f] != heard[f - 1];
    }
    EXPECT_EQ(changes, 35); // every step of 10 pixels up to x 650 changes it
    EXPECT_EQ(heard[kOpen + 40], 128);
    EXPECT_EQ(fake.musicVolume, 128);             // set through the platform
    EXPECT_EQ(count(sounds.buttonClickSound), 1); // only Esc: the music slider is silent
}

TEST_F(SettingsScreen, SliderValuesAcrossTheTrack)
{
    struct Case {
        int x, y;
        short music, sound;
    } cases[] = {
        {286, 475, 0, 77},   {300, 475, 0, 77},  {301, 475, 0, 77},   {475, 475, 64, 77}, {650, 475, 128, 77},
        {664, 475, 128, 77}, {665, 475, 77, 77}, {475, 490, 77, 77}, // outside
        {475, 460, 77, 77},  {475, 461, 64, 77}, {580, 525, 77, 102}, {475, 539, 77, 64}, {475, 540, 77, 77},
    };
    for (const Case &c : cases) {
        reset();
        settings.musicVolume = settings.soundVolume = 77;
        script([&c](int f, InputFrame &in) {
            in.x = c.x;
            in.y = c.y;
            in.left = f == kOpen + 1;
            if (f == kOpen + 5)
                keys(in, {SDLK_ESCAPE});
        });
        run();
        EXPECT_EQ(settings.musicVolume, c.music) << c.x << "," << c.y;
        EXPECT_EQ(settings.soundVolume, c.sound) << c.x << "," << c.y;
    }
}

TEST_F(SettingsScreen, SoundSliderClicksAtEachNewVolumeOnly)
{
    // Pressed at x 400, held still for ten frames, then moved right 1 pixel
    // a frame for 20 frames (about every third pixel gives a new volume),
    // then held still again.
    std::vector<int> clicks;
    script([this, &clicks](int f, InputFrame &in) {
        clicks.push_back(count(sounds.buttonClickSound));
        int t = f - kOpen;
        in.left = t >= 0 && t < 50;
        in.x = 400 + (t < 10 ? 0 : t < 30 ? t - 10 : 20);
        in.y = 525;
    });
    fake.script = [inner = fake.script](int f, InputFrame &in) {
        inner(f, in);
        if (f == kOpen + 60)
            in.quitRequests = 1;
    };
    run();
    // From x 400 to 420: volumes 37 .. 44.
    EXPECT_EQ(settings.soundVolume, volumeForTest(420));
    int pressFrameClicks = clicks[kOpen + 1] - clicks[kOpen];
    EXPECT_EQ(pressFrameClicks, 1);                   // 77 -> the volume at x 400
    EXPECT_EQ(clicks[kOpen + 11], clicks[kOpen + 1]); // held still: silent
    EXPECT_EQ(clicks[kOpen + 31] - clicks[kOpen + 11], volumeForTest(420) - volumeForTest(400));
    EXPECT_EQ(clicks[kOpen + 51], clicks[kOpen + 31]);
}

TEST_F(SettingsScreen, EveryWayOutWritesTheFileKeepingFileOnlySettings)
{
    struct Case {
        const char *how;
        std::function<void(int, InputFrame &)> leave; // from frame kOpen + 10
        int frames;
        Screen code;
    } cases[] = {
        {"Esc", [](int, InputFrame &in) { keys(in, {SDLK_ESCAPE}); }, kOpen + 10 + 21, Screen::MainMenu},
        {"Enter", [](int, InputFrame &in) { keys(in, {SDLK_RETURN}); }, kOpen + 10 + 21, Screen::MainMenu},
        {"back button",
         [](int f, InputFrame &in) {
             in.x = 75;
             in.y = 575;
             in.left = f == kOpen + 10;
         },
         kOpen + 11 + 21, Screen::MainMenu},
        {"window closed", [](int f, InputFrame &in) { in.quitRequests = f == kOpen + 10 ? 1 : 0; }, kOpen + 11,
         Screen::MainMenuIntro},
    };
    for (const Case &c : cases) {
        reset();
        sandbox.remove("settings.dat");
        settings = Settings();
        settings.mapDebug = 1;
        settings.showExpGoals = 3;
        settings.fullScreen = 5;
        settings.noSplash = 1;
        script([&c](int f, InputFrame &in) {
            in.x = 600;
            in.y = 320;
            in.left = f == kOpen + 2; // sight: line only
            if (f >= kOpen + 10) {
                in.left = false;
                c.leave(f, in);
            }
        });
        run();
        EXPECT_EQ(frames(), c.frames) << c.how;
        EXPECT_EQ(next, c.code) << c.how;
        // The sight's click and, held or not, one for the way out.
        EXPECT_EQ(count(sounds.buttonClickSound), c.code == Screen::MainMenu ? 2 : 1) << c.how;
        std::vector<std::string> lines = fileLines(sandbox.readFile("settings.dat"));
        ASSERT_EQ(lines.size(), 38u) << c.how;
        EXPECT_EQ(lines[4], "1") << c.how;  // no splash
        EXPECT_EQ(lines[13], "1") << c.how; // map debug
        EXPECT_EQ(lines[19], "3") << c.how; // experience goals
        EXPECT_EQ(lines[22], "5") << c.how; // full screen, as it was
        EXPECT_EQ(lines[28], "1") << c.how; // the sight chosen on screen
        EXPECT_EQ(lines[31], "128") << c.how;
        EXPECT_EQ(lines[37], "2") << c.how; // smooth motion left on Auto, not on what it came to
        program.quitRequested = false;
    }
}

} // namespace
