// Every screen, driven as a player drives it (the splash, the main menu and
// its buttons, keys, a few games), compared pixel for pixel with the
// pictures in tests/screens_pixels/expected/ at fixed frames.
//
// A change that is meant to change what the player sees rewrites them:
//   ORBITANE_UPDATE_SCREENS=1 build/tests/test_screens_pixels
// and the new pictures are looked at before they are committed. On a
// mismatch the actual picture and a diff land in build/screens_pixels/.
// ORBITANE_SCREENS_DUMP=N also saves every Nth frame there, to find frames.
#include "game_harness.h"
#include "harness.h"
#include "platform.h"
#include "screens.h"
#include "app.h"
#include "assets.h"
#include "core.h"
#include "game.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

const int W = 800, H = 600;

// ------------------------------------------------------------ pictures

struct Picture {
    std::vector<Uint8> rgb; // W * H * 3
};

Picture grab(SDL_Surface *s)
{
    Picture p;
    p.rgb.resize((size_t)W * H * 3);
    SDL_LockSurface(s);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            Uint32 v = 0;
            const Uint8 *at = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
            memcpy(&v, at, s->format->BytesPerPixel);
            Uint8 *o = &p.rgb[((size_t)y * W + x) * 3];
            SDL_GetRGB(v, s->format, &o[0], &o[1], &o[2]);
        }
    }
    SDL_UnlockSurface(s);
    return p;
}

// SDL_image 1.2 reads PNG but cannot write it.
bool writePng(const std::string &path, const Picture &p)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    // The checked-in pictures stay small.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < H; y++) {
        png_write_row(png, (png_const_bytep)&p.rgb[(size_t)y * W * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

bool readPng(const std::string &path, Picture *p)
{
    SDL_Surface *s = IMG_Load(path.c_str());
    if (!s) {
        return false;
    }
    bool fits = s->w == W && s->h == H;
    if (fits) {
        *p = grab(s);
    }
    SDL_FreeSurface(s);
    return fits;
}

std::string outputDir()
{
    mkdir(SCREENS_OUTPUT_DIR, 0755);
    return SCREENS_OUTPUT_DIR;
}

bool updating()
{
    const char *v = getenv("ORBITANE_UPDATE_SCREENS");
    return v && *v && strcmp(v, "0") != 0;
}

// Compares with the expected picture; on a mismatch leaves the actual one
// and a diff (differences red over a faded copy of the expected one).
void compare(const std::string &name, const Picture &actual)
{
    std::string expectedPath = std::string(SCREENS_EXPECTED_DIR) + "/" + name + ".png";
    if (updating()) {
        EXPECT_TRUE(writePng(expectedPath, actual)) << "could not write " << expectedPath;
        return;
    }
    Picture expected;
    std::string actualPath = outputDir() + "/" + name + ".actual.png";
    if (!readPng(expectedPath, &expected)) {
        writePng(actualPath, actual);
        ADD_FAILURE() << name << ": no 800 x 600 picture at " << expectedPath << "\n  actual: " << actualPath
                      << "\n  to record: ORBITANE_UPDATE_SCREENS=1 " << ORBITANE_BINARY_DIR
                      << "/tests/test_screens_pixels";
        return;
    }
    long differing = 0;
    int firstX = -1, firstY = -1;
    Picture diff = expected;
    for (size_t i = 0; i < actual.rgb.size(); i += 3) {
        Uint8 *d = &diff.rgb[i];
        if (memcmp(&actual.rgb[i], &expected.rgb[i], 3) != 0) {
            if (differing++ == 0) {
                firstX = (int)(i / 3 % W);
                firstY = (int)(i / 3 / W);
            }
            d[0] = 255;
            d[1] = d[2] = 0;
        } else {
            for (int c = 0; c < 3; c++) {
                d[c] = (Uint8)(d[c] / 4 + 160);
            }
        }
    }
    if (differing == 0) {
        return;
    }
    std::string diffPath = outputDir() + "/" + name + ".diff.png";
    writePng(actualPath, actual);
    writePng(diffPath, diff);
    size_t at = ((size_t)firstY * W + firstX) * 3;
    char first[160];
    snprintf(first, sizeof first, "first at (%d, %d): expected #%02x%02x%02x, actual #%02x%02x%02x", firstX, firstY,
             expected.rgb[at], expected.rgb[at + 1], expected.rgb[at + 2], actual.rgb[at], actual.rgb[at + 1],
             actual.rgb[at + 2]);
    ADD_FAILURE() << name << ": " << differing << " pixels differ, " << first << "\n  expected: " << expectedPath
                  << "\n  actual:   " << actualPath << "\n  diff:     " << diffPath
                  << "\n  if the change is meant: ORBITANE_UPDATE_SCREENS=1 " << ORBITANE_BINARY_DIR
                  << "/tests/test_screens_pixels";
}

// ------------------------------------------------------------ journeys

// What the player does at one frame. Frames count every input sample of
// every screen from the start of the journey; at the top of frame N the
// display still shows the picture of frame N - 1.
struct Step {
    enum Kind { Shot, Click, Key, Move, Hold, Release, CloseWindow } kind;
    int frame;
    int x = 0, y = 0;
    SDLKey key = SDLK_UNKNOWN;
    const char *name = nullptr; // a picture to compare: the display, or the quit question for CloseWindow
};

Step shot(const char *name, int frame)
{
    return {Step::Shot, frame, 0, 0, SDLK_UNKNOWN, name};
}
// Press at the frame, let go in the next one.
Step click(int frame, int x, int y)
{
    return {Step::Click, frame, x, y};
}
// Held for this one frame.
Step key(int frame, SDLKey k)
{
    return {Step::Key, frame, 0, 0, k};
}
Step move(int frame, int x, int y)
{
    return {Step::Move, frame, x, y};
}
// The button held down from this frame on, at (x, y).
Step hold(int frame, int x, int y)
{
    return {Step::Hold, frame, x, y};
}
Step release(int frame)
{
    return {Step::Release, frame};
}
// A window close request; the quit question is answered Yes (and saved
// as a picture when named).
Step closeWindow(int frame, const char *name = nullptr)
{
    return {Step::CloseWindow, frame, 0, 0, SDLK_UNKNOWN, name};
}

struct Journey {
    bool withSplash = false;
    std::vector<std::pair<std::string, std::string>> files; // written into the sandbox
    std::vector<Step> steps;
};

// The fake platform, with the message box drawn on the display the way the
// window box draws its first frame, so that it can be compared too.
class CapturingPlatform : public FakePlatform
{
public:
    const char *boxPicture = nullptr;
    std::vector<std::pair<std::string, Picture>> pictures;

    bool messageBox(const char *title, const char *text, bool yesNo) override
    {
        if (boxPicture && program.display) {
            SDL_Surface *d = program.display;
            SDL_Surface *saved = SDL_ConvertSurface(d, d->format, SDL_SWSURFACE);
            MessageBoxView view = layoutMessageBox(title, text, yesNo, d->w, d->h, input.x, input.y);
            messageBoxLook().draw(d, view);
            pictures.push_back({boxPicture, grab(d)});
            SDL_BlitSurface(saved, nullptr, d, nullptr);
            SDL_FreeSurface(saved);
            boxPicture = nullptr;
        }
        return FakePlatform::messageBox(title, text, yesNo);
    }
};

class PlatformInUse
{
public:
    explicit PlatformInUse(Platform *p) { setPlatform(p); }
    ~PlatformInUse() { setPlatform(nullptr); }
};

// A lost script ends here instead of hanging.
const int guardFrames = 3000;

class Screens : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        loadCatalogueOnce();
        useGameMessageBoxLook(); // as start-up does
    }

    void play(const char *journeyName, const Journey &j)
    {
        GameSandbox sandbox;
        for (const auto &f : j.files) {
            sandbox.writeFile(f.first, f.second);
        }
        CapturingPlatform fake;
        PlatformInUse inUse(&fake);
        fake.defaultAnswer = true; // the quit question ends the journey

        int lastFrame = 0;
        for (const Step &s : j.steps) {
            lastFrame = std::max(lastFrame, s.frame);
        }
        const char *dumpEnv = getenv("ORBITANE_SCREENS_DUMP");
        int dumpEvery = dumpEnv ? atoi(dumpEnv) : 0;
        bool guardUsed = false;
        fake.script = [&](int frame, InputFrame &in) {
            in.keys.clear();
            in.quitRequests = 0;
            if (dumpEvery > 0 && frame % dumpEvery == 0) {
                char path[512];
                snprintf(path, sizeof path, "%s/dump_%s_%05d.png", outputDir().c_str(), journeyName, frame);
                writePng(path, grab(program.display));
            }
            for (const Step &s : j.steps) {
                if (s.kind == Step::Click && frame == s.frame + 1) {
                    in.left = false;
                }
                if (s.frame != frame) {
                    continue;
                }
                switch (s.kind) {
                case Step::Shot:
                    fake.pictures.push_back({s.name, grab(program.display)});
                    break;
                case Step::Click:
                case Step::Hold:
                    in.x = s.x;
                    in.y = s.y;
                    in.left = true;
                    break;
                case Step::Move:
                    in.x = s.x;
                    in.y = s.y;
                    break;
                case Step::Release:
                    in.left = false;
                    break;
                case Step::Key:
                    in.keys.push_back(s.key);
                    break;
                case Step::CloseWindow:
                    fake.boxPicture = s.name;
                    in.quitRequests = 1;
                    break;
                }
            }
            if (frame >= lastFrame + guardFrames) {
                guardUsed = true;
                in.quitRequests = 1;
            }
        };

        srand(1); // the menus' and screens' own randomness
        StartOptions options = defaultStartOptions();
        options.game.seed = 7;
        program.quitRequested = false;
        if (j.withSplash) {
            splashScreen();
        }
        runDispatcher(options);
        program.quitRequested = false;

        EXPECT_FALSE(guardUsed) << journeyName << ": the script lost its way; ended at frame " << fake.frameNo;
        for (const FakePlatform::Box &b : fake.boxes) {
            EXPECT_EQ(b.text, "Really quit?") << journeyName << ": unexpected box";
        }
        std::map<std::string, int> taken;
        for (const auto &p : fake.pictures) {
            taken[p.first]++;
            compare(p.first, p.second);
        }
        for (const Step &s : j.steps) {
            if (s.name) {
                EXPECT_EQ(taken[s.name], 1)
                    << journeyName << ": picture " << s.name << " taken " << taken[s.name] << " times";
            }
        }
    }
};

} // namespace

// The splash, the main menu's intro, settings, credits, the new-game menu
// and the quit question.
TEST_F(Screens, Menus)
{
    Journey j;
    j.withSplash = true;
    j.steps = {
        shot("splash_fading_in", 800), shot("splash", 2100),
        key(2110, SDLK_ESCAPE), // skips the rest
        shot("main_menu_intro", 2170), shot("main_menu", 2300),
        click(2310, 400, 275),                               // Settings
        shot("settings", 2360),        click(2370, 75, 575), // back
        click(2420, 400, 375),                               // Credits
        shot("credits", 2600),         key(2610, SDLK_ESCAPE),
        click(2660, 400, 175), // New game
        shot("new_game_menu", 2700),   key(2710, SDLK_ESCAPE),
        move(2750, 300, 320),          closeWindow(2760, "quit_question"),
    };
    play("menus", j);
}

// A shipped stage: the stage screen with a stage picked, a game with shots
// fired, the esc menu over it, then the game lost to the end: game over,
// statistics and the stage end.
TEST_F(Screens, Stage)
{
    Journey j;
    j.steps = {
        click(150, 400, 175), // New game
        click(180, 400, 275), // Stages
        click(210, 150, 200), // stage 1
        shot("stage_select", 240),
        click(250, 400, 525), // Play
        move(340, 400, 250),
        hold(520, 400, 250),
        shot("game", 600), // bullets in flight
        release(605),
        key(610, SDLK_ESCAPE),
        shot("esc_menu", 650),
        key(660, SDLK_ESCAPE), // continue; no more shots: the ground breaks
        // Before its title lands: the title tilts and sits where the wall clock says.
        shot("game_over", 1910),
        shot("stats", 2270),
        key(2280, SDLK_RETURN),
        shot("stage_end", 2360),
        key(2370, SDLK_ESCAPE),
        closeWindow(2450),
    };
    play("stage", j);
}

// The survival screen with a map picked, and its hiscore table as a pop-up.
TEST_F(Screens, Survival)
{
    Journey j;
    j.steps = {
        click(150, 400, 175),                               // New game
        click(180, 400, 375),                               // Survival
        click(210, 275, 250),                               // Survival 1
        shot("survival_select", 240), click(250, 506, 525), // Hiscores
        shot("hiscore_popup", 300),   closeWindow(320),
    };
    play("survival", j);
}

// Two maps of the player's own: one without a time limit, where the game
// is lost at once and ends in a new hiscore, and one that opens the shop.
static MapText arenaMap()
{
    MapText m;
    m.time = "0";
    m.lives = "1";
    m.homing = "4";  // homing bullets: a few kills whatever the aim
    MapSpawner prey; // easy kills
    prey.start = "0";
    prey.rate = "0.6";
    prey.size = "3";
    prey.health = "1";
    prey.speed = "1";
    MapSpawner tank = prey; // breaks the ground
    tank.name = "Tanks";
    tank.start = "4";
    tank.health = "40";
    tank.size = "4";
    tank.speed = "3";
    m.spawners = {prey, tank};
    return m;
}

static MapText shopMap()
{
    MapText m;
    // 44000 experience: level 3, a thousand short of the next one.
    m.damage = "1";
    m.accuracy = "3";
    m.speed = "2";
    m.homing = "4";
    m.level = "-1";
    MapSpawner prey;
    prey.start = "0";
    prey.rate = "0.8";
    prey.size = "3";
    prey.health = "1";
    prey.speed = "0.8";
    m.spawners = {prey};
    return m;
}

static std::vector<std::pair<std::string, std::string>> customMaps()
{
    std::string table;
    const char *names[5] = {"Kim", "Ola", "Ruth", "Sam", "Tove"};
    for (int k = 0; k < 10; k++) {
        char row[40];
        snprintf(row, sizeof row, "%s\n%d\n", names[k % 5], 1000 - 90 * k);
        table += row;
    }
    // A table low enough for a short game to enter it.
    return {
        {"maps/Arena.txt", arenaMap().str()}, {"maps/Arena_hiscores.dat", table}, {"maps/Shop.txt", shopMap().str()}};
}

// The custom map browser, a lost game without a time limit, a name typed
// into the table and the table after the game.
TEST_F(Screens, CustomMapToNewHiscore)
{
    Journey j;
    j.files = customMaps();
    j.steps = {
        click(150, 400, 175),                                                     // New game
        click(180, 400, 475),                                                     // Custom maps
        click(210, 250, 165),                                                     // Arena
        shot("custom_maps", 240),  click(250, 212, 525),                          // Play
        hold(340, 400, 200),       release(730),           key(986, SDLK_RETURN), // past the statistics
        key(1060, SDLK_a),         key(1063, SDLK_c),      key(1066, SDLK_e),
        shot("new_hiscore", 1080), key(1090, SDLK_RETURN), shot("hiscore_table", 1160),
        key(1170, SDLK_ESCAPE),    closeWindow(1220),
    };
    play("custom", j);
}

// The shop, opened by the kill that raises the common level.
TEST_F(Screens, Shop)
{
    Journey j;
    j.files = customMaps();
    j.steps = {
        click(150, 400, 175),                                          // New game
        click(180, 400, 475),                                          // Custom maps
        click(210, 250, 197),                                          // Shop
        click(250, 212, 525),                                          // Play
        hold(340, 400, 200),  shot("shop", 662), click(670, 495, 148), // damage
        closeWindow(750),
    };
    play("shop", j);
}

// The tutorial's first hints over the game.
TEST_F(Screens, Tutorial)
{
    Journey j;
    j.steps = {
        click(150, 400, 175),                             // New game
        move(175, 400, 175),        click(180, 400, 175), // Tutorial
        move(270, 400, 300),                              // still: the hints stay
        shot("tutorial_hint", 700), closeWindow(720),
    };
    play("tutorial", j);
}
