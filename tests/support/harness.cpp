/*
 * Stands in for the outside world of the game under test. The game's platform calls reach the
 * fake, which answers from a script and a clock of its own and records what was asked; window,
 * display and mixer set-up calls are also handed to the real platform, which runs on SDL's dummy
 * drivers. A sandbox gives each test a temporary folder as its working folder, so it has to
 * outlive whatever opens files by relative path. SDL itself is started once per process and stays
 * up until exit, shared by the tests that follow.
 */
#include "harness.h"

#include "app.h"
#include "assets.h"
#include "core.h"
#include "draw.h"
#include "settings.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Tests never open a real window or sound device, however they are started.
static const int headlessDrivers = (setenv("SDL_VIDEODRIVER", "dummy", 0), setenv("SDL_AUDIODRIVER", "dummy", 0), 0);

// ------------------------------------------------------------ FakePlatform

void FakePlatform::delay(Uint32 ms)
{
    // The wait is only recorded and added to the clock, so a loop that waits for ticks() to
    // advance makes progress without real time passing.
    delays.push_back(ms);
    now += ms;
}

void FakePlatform::sampleInput(int *x, int *y, bool *leftButton, Uint8 **keys)
{
    // frameNo starts at -1, so counting up first gives the script frame 0 at the first sample. The
    // clock moves before the script runs: with workPerFrame 10 the script of frame 0 already sees
    // now at 10.
    frameNo++;
    now += workPerFrame;
    if (script) {
        script(frameNo, input);
    }
    // Rebuilt from nothing at each sample, so a key taken out of input.keys is up again in the
    // next frame. Key codes outside the table are skipped rather than written past its end.
    Uint8 held[SDLK_LAST] = {};
    for (SDLKey k : input.keys) {
        if (k > 0 && k < SDLK_LAST) {
            held[k] = 1;
        }
    }
    // After the script, so a tap it has just set counts in this very sample, and before apply(),
    // which works on the latched presses. The caller gets keystate, a member, because held is gone
    // once this returns.
    latchTaps();
    *x = input.x;
    *y = input.y;
    *leftButton = input.left;
    presses.apply(leftButton, held, keystate);
    *keys = keystate;
}

Uint8 FakePlatform::appState()
{
    return (Uint8)(SDL_APPACTIVE | SDL_APPMOUSEFOCUS | (input.focus ? SDL_APPINPUTFOCUS : 0));
}

// Moves the taps from the input into presses and empties them there. Without the clearing, a tap
// set once would be pressed again at each later sample, as the input persists between frames.
void FakePlatform::latchTaps()
{
    if (input.tapLeft) {
        presses.buttonPressed();
    }
    for (SDLKey k : input.tapKeys) {
        presses.keyPressed(k);
    }
    input.tapLeft = false;
    input.tapKeys.clear();
}

// Drops taps in both places they can wait: still in the input, or already latched. Keys and the
// button that are held stay as they are.
void FakePlatform::forgetPresses()
{
    input.tapLeft = false;
    input.tapKeys.clear();
    presses.clear();
}

int FakePlatform::takeQuitRequests()
{
    // Asking for quit requests polls the events, and that takes waiting taps too. The count is
    // then zeroed, so two queued requests are answered as 2 once and as 0 afterwards.
    latchTaps();
    int n = input.quitRequests;
    input.quitRequests = 0;
    return n;
}

bool FakePlatform::messageBox(const char *title, const char *text, bool yesNo)
{
    // A box with no choice counts as true and leaves the queue alone. Yes/No boxes use up answers
    // from the front and then fall back on defaultAnswer: with true queued and a default of false,
    // three such boxes give true, false, false.
    bool answer = true;
    if (yesNo) {
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        } else {
            answer = defaultAnswer;
        }
    }
    presses.clear(); // as the real box: it takes the input while it is open
    boxes.push_back({title, text, yesNo, answer});
    return answer;
}

std::vector<std::string> FakePlatform::listDirectory(const char *path, bool *opened)
{
    return realPlatform().listDirectory(path, opened);
}

int FakePlatform::openAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    return realPlatform().openAudio(frequency, format, channels, chunkSize);
}

int FakePlatform::querySpec(int *frequency, Uint16 *format, int *channels)
{
    return realPlatform().querySpec(frequency, format, channels);
}

int FakePlatform::allocateChannels(int count)
{
    return realPlatform().allocateChannels(count);
}

void FakePlatform::closeAudio()
{
    realPlatform().closeAudio();
}

std::string FakePlatform::audioDriverProblem()
{
    return realPlatform().audioDriverProblem();
}

int FakePlatform::playChannel(Mix_Chunk *chunk)
{
    // Recorded even when null, so a test can see that a missing sound was asked for; the result is
    // then -1, as the mixer reports a failure. Nothing is handed to the mixer.
    sounds.push_back(chunk);
    return chunk ? 0 : -1;
}

int FakePlatform::playMusic(Mix_Music *track, int)
{
    musics.push_back(track);
    playing = track;
    return track ? 0 : -1;
}

void FakePlatform::fadeOutMusic(int ms)
{
    // A fade leaves playing set, so musicPlaying() stays true until haltMusic() or a playMusic()
    // with null.
    musicFades.push_back(ms);
    realPlatform().fadeOutMusic(ms);
}

void FakePlatform::setMusicVolume(int volume)
{
    musicVolume = volume;
    realPlatform().setMusicVolume(volume);
}

void FakePlatform::setSoundVolume(int volume)
{
    soundVolume = volume;
    realPlatform().setSoundVolume(volume);
}

SDL_Surface *FakePlatform::setVideoMode(bool fullScreen)
{
    videoModes.push_back(fullScreen);
    windowSteps.push_back("video mode");
    return realPlatform().setVideoMode(fullScreen);
}

int FakePlatform::playChannelLooped(int channel, Mix_Chunk *chunk, int)
{
    channelEvents.push_back({frameNo, channel, chunk});
    return chunk ? channelResult : -1;
}

void FakePlatform::haltChannel(int channel)
{
    channelEvents.push_back({frameNo, channel, nullptr});
}

void FakePlatform::haltMusic()
{
    musicHalts++;
    playing = nullptr;
    realPlatform().haltMusic();
}

bool FakePlatform::setWindowIcon(const char *bmpPath)
{
    windowSteps.push_back(std::string("icon ") + bmpPath);
    return realPlatform().setWindowIcon(bmpPath);
}

void FakePlatform::setCaption(const char *title)
{
    windowSteps.push_back(std::string("caption ") + title);
    realPlatform().setCaption(title);
}

void FakePlatform::flip(SDL_Surface *display)
{
    flips++;
    // The callback comes before the call is passed on, so it can read the pixels of the picture
    // about to be shown.
    if (shown) {
        shown(display);
    }
    realPlatform().flip(display);
}

void FakePlatform::showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    rectsShown.push_back({(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h});
    if (shown) {
        shown(display);
    }
    realPlatform().showRect(display, x, y, w, h);
}

void FakePlatform::newestPointer(int *x, int *y)
{
    *x = input.x;
    *y = input.y;
    if (pointerBetween) {
        pointerBetween(now, x, y);
    }
}

void FakePlatform::closeSdl()
{
    // Only counted: startHeadlessSdl() works once per process, so SDL closed here would stay
    // closed for the tests that follow.
    sdlCloses++;
}

void FakePlatform::closeSdlAtExit()
{
    sdlClosesAtExit++;
    realPlatform().closeSdlAtExit();
}

int FakePlatform::countSound(Mix_Chunk *chunk) const
{
    int n = 0;
    for (Mix_Chunk *c : sounds) {
        n += c == chunk;
    }
    return n;
}

std::vector<std::string> FakePlatform::boxTexts() const
{
    std::vector<std::string> t;
    for (const Box &b : boxes) {
        t.push_back(b.text);
    }
    return t;
}

FakePlatformScope::FakePlatformScope()
{
    setPlatform(&fake);
}
// Sets null and not the platform installed before, so scopes do not nest: when an inner one ends,
// the outer fake is no longer installed.
FakePlatformScope::~FakePlatformScope()
{
    setPlatform(nullptr);
}

// ------------------------------------------------------------- GameSandbox

std::string gameDir()
{
    return ORBITANE_GAME_DIR;
}

// Mirrors a folder with real folders and links to the files. A missing source leaves an empty
// folder, and one that exists already is reused. The source path must be absolute, since a
// relative link target is looked up from the link's own folder. Score, progress and graphics
// settings files are left out, so a game starts without them and cannot write through a link into
// the originals.
static void linkTree(const std::string &from, const std::string &to)
{
    mkdir(to.c_str(), 0755);
    DIR *d = opendir(from.c_str());
    if (!d) {
        return;
    }
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        std::string src = from + "/" + name, dst = to + "/" + name;
        struct stat st;
        // stat follows links, so a dangling one is skipped here and a link to a folder is walked
        // like a folder.
        if (stat(src.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            linkTree(src, dst);
        } else if (name.find("_hiscores.dat") == std::string::npos && name != "progress.dat" &&
                   name != "graphic_settings.dat") {
            if (symlink(src.c_str(), dst.c_str()) != 0) {
                // already there: fine
            }
        }
    }
    closedir(d);
}

GameSandbox::GameSandbox(bool withAssets)
{
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) {
        oldCwd_ = cwd;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and dir_ is
    // taken from it only afterwards.
    char templ[] = "/tmp/orbitane-test-XXXXXX";
    if (!mkdtemp(templ)) {
        throw std::runtime_error("mkdtemp failed");
    }
    dir_ = templ;
    if (withAssets) {
        linkTree(gameDir() + "/images", dir_ + "/images");
        linkTree(gameDir() + "/sounds", dir_ + "/sounds");
    } else {
        mkdir((dir_ + "/images").c_str(), 0755);
        mkdir((dir_ + "/sounds").c_str(), 0755);
    }
    mkdir((dir_ + "/maps").c_str(), 0755);
    for (const char *sub : {"Tutorial", "Stages", "Survival"}) {
        mkdir((dir_ + "/maps/" + sub).c_str(), 0755);
        linkTree(std::string(ORBITANE_SOURCE_DIR) + "/maps/" + sub, dir_ + "/maps/" + sub);
    }
    if (chdir(dir_.c_str()) != 0) {
        throw std::runtime_error("chdir failed");
    }
}

GameSandbox::~GameSandbox()
{
    // Leaves the folder before deleting it. The chmod lets rm empty folders that a test made
    // read-only, and rm removes the links themselves, not the files they point to.
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) {
        // nothing sensible to do in a destructor
    }
    std::string cmd = "chmod -R u+w '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) {
        // leave it behind
    }
}

// The folder of the file must exist already, as ofstream creates none.
void GameSandbox::writeFile(const std::string &relative, const std::string &contents)
{
    std::string full = dir_ + "/" + relative;
    unlink(full.c_str()); // never write through a link into the build
    std::ofstream out(full, std::ios::binary);
    out << contents;
}

// A missing file reads as an empty string, just like an empty one; exists() tells them apart.
std::string GameSandbox::readFile(const std::string &relative) const
{
    std::ifstream in(dir_ + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool GameSandbox::exists(const std::string &relative) const
{
    // lstat looks at the link itself, so a link counts as existing even when its target is gone.
    struct stat st;
    return lstat((dir_ + "/" + relative).c_str(), &st) == 0;
}

void GameSandbox::remove(const std::string &relative)
{
    unlink((dir_ + "/" + relative).c_str());
}

// -------------------------------------------------------------- headless SDL

void startHeadlessSdl()
{
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    // Overwrites any value from the environment, and comes before SDL_Init, which picks the
    // drivers by these variables.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        throw std::runtime_error(SDL_GetError());
    }
    program.display = SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!program.display) {
        throw std::runtime_error(SDL_GetError());
    }
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        throw std::runtime_error(Mix_GetError());
    }
    Mix_AllocateChannels(16);
    createWorkSurfaces();
    // The mixer's thread must stop before the process takes its libraries
    // apart: sdl12-compat's would otherwise call into one already gone.
    atexit([] {
        Mix_CloseAudio();
        SDL_Quit();
    });
}

void loadCatalogueOnce()
{
    static bool loaded = false;
    startHeadlessSdl();
    if (loaded) {
        return;
    }
    loaded = true;
    GameSandbox sandbox;
    FakePlatformScope scope;
    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    // Changed only for the load and after the settings were read, then put back so later tests see
    // the value that was loaded.
    short savedFasterLoading = settings.fasterLoading;
    settings.fasterLoading = 1;
    loadAllAssets();
    settings.fasterLoading = savedFasterLoading;
}

size_t openDescriptors()
{
    size_t n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (struct dirent *e = readdir(d)) {
            // With descriptors 0, 1 and 2 open the folder lists 0 to 3, the last being opendir's
            // own, and the result is 3. It is 0 where /proc cannot be read.
            n += strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0;
        }
        closedir(d);
    }
    // Not counting the one the count itself had open.
    return n > 0 ? n - 1 : 0;
}

std::string readBack(FILE *f)
{
    std::string text;
    if (!f) {
        return text;
    }
    // C requires a repositioning between writing to a stream and reading from it. The bytes are
    // appended by count, so zeros in the output survive.
    rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
    }
    fclose(f);
    return text;
}
