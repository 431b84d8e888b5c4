// orbitane-assetgen: draws and synthesises every image, sound and piece of
// music of the game into a game folder.
//
//   orbitane-assetgen [--contact-sheet FILE] [--mockup FILE] [--only TEXT] GAME_DIR
//
// Pictures are drawn on one thread and sounds on another; the output is the
// same byte for byte on every run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio.h"
#include "contact_sheet.h"
#include "mockup.h"
#include "generators.h"
#include "manifest.h"

using namespace assetgen;

namespace
{

// Main registers the drawing and sound generators, then two threads walk kManifest and call the
// generator filed under each row's path, so the table and not the registry decides what gets
// written. A failed row is reported through one shared, locked counter and the loops go on to the
// next row. Fonts and registry must be ready before the second thread starts, because from then on
// both threads look generators up in it. Finished pictures can be kept in memory for the previews,
// which are made once both threads are done.
std::mutex g_log;
// Raised under g_log while two threads run. Main reads it without the lock only after the join, or
// in the icon branch, where no thread was started.
int g_errors = 0;

void fail(const std::string &msg)
{
    std::lock_guard<std::mutex> lock(g_log);
    std::fprintf(stderr, "assetgen: %s\n", msg.c_str());
    ++g_errors;
}

// A case-sensitive substring test over the whole path, folder included: "menu" picks both
// images/menu_logo.png and sounds/menu.mp3.
bool wanted(const char *path, const std::string &only)
{
    return only.empty() || std::strstr(path, only.c_str());
}

void make_images(const Registry &reg, const std::string &dir, const std::string &only, std::vector<SheetEntry> *sheet)
{
    for (const Asset &a : kManifest) {
        if (a.kind != Kind::Alpha && a.kind != Kind::Opaque && a.kind != Kind::Bmp)
            continue;
        if (!wanted(a.path, only))
            continue;
        auto it = reg.images.find(a.path);
        if (it == reg.images.end()) {
            fail(std::string("no generator for ") + a.path);
            continue;
        }
        Image img = it->second();
        bool want_alpha = a.kind == Kind::Alpha;
        // A picture of the wrong shape is reported and neither written nor added to the sheet.
        // Opaque and Bmp rows both demand a picture without alpha.
        if (img.w() != a.w || img.h() != a.h || img.alpha() != want_alpha) {
            fail(std::string(a.path) + ": drawn " + std::to_string(img.w()) + "x" + std::to_string(img.h()) +
                 (img.alpha() ? " alpha" : " opaque") + ", manifest wants " + std::to_string(a.w) + "x" +
                 std::to_string(a.h) + (want_alpha ? " alpha" : " opaque"));
            continue;
        }
        std::string out = dir + "/" + a.path;
        bool ok = a.kind == Kind::Bmp ? write_bmp24(img, out) : write_png(img, out);
        if (!ok)
            fail("cannot write " + out);
        // The picture is moved into the sheet, so it has to be written first and img must not be
        // used afterwards.
        if (sheet)
            sheet->push_back({a.path, std::move(img)});
    }
}

// The game track is the longest job; the menu music goes to the picture
// thread so that both threads finish at about the same time.
bool on_picture_thread(const Asset &a)
{
    return std::strcmp(a.path, "sounds/menu.mp3") == 0;
}

// Runs once per thread with opposite picture_thread values; the test against on_picture_thread
// splits the sound rows so that no sound is made by both calls.
void make_sounds(const Registry &reg, const std::string &dir, const std::string &only, bool picture_thread)
{
    for (const Asset &a : kManifest) {
        if (a.kind != Kind::Wav && a.kind != Kind::Mp3)
            continue;
        if (!wanted(a.path, only) || on_picture_thread(a) != picture_thread)
            continue;
        auto it = reg.sounds.find(a.path);
        if (it == reg.sounds.end()) {
            fail(std::string("no generator for ") + a.path);
            continue;
        }
        std::vector<float> pcm = it->second();
        std::string out = dir + "/" + a.path;
        bool ok = a.kind == Kind::Wav ? write_wav(pcm, out) : write_mp3(pcm, out);
        // for listening to or measuring the music before encoding
        if (a.kind == Kind::Mp3 && std::getenv("ASSETGEN_KEEP_PCM"))
            write_wav(pcm, out + ".wav");
        if (!ok)
            fail("cannot write " + out);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string dir, sheet_path, mockup_path, only, icon_dir;
    int zoom = 1;
    // An option given last without its value fails its own test and, as it starts with a dash,
    // ends in the usage message. A second folder name ends there too.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc)
            sheet_path = argv[++i];
        else if (arg == "--mockup" && i + 1 < argc)
            mockup_path = argv[++i];
        else if (arg == "--zoom" && i + 1 < argc)
            zoom = std::atoi(argv[++i]);
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--icons" && i + 1 < argc)
            icon_dir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && dir.empty())
            dir = arg;
        else {
            std::fprintf(stderr,
                         "usage: %s [--contact-sheet FILE] [--mockup FILE] [--only TEXT] GAME_DIR | --icons DIR\n",
                         argv[0]);
            return 2;
        }
    }
    // --icons DIR: only the desktop icons, as DIR/SIZExSIZE/apps/orbitane.png
    if (!icon_dir.empty() && dir.empty()) {
        for (int size : {48, 128, 256}) {
            std::string sub = icon_dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
            std::error_code ec;
            std::filesystem::create_directories(sub, ec);
            if (ec || !write_png(app_icon(size), sub + "/orbitane.png"))
                fail("cannot write " + sub + "/orbitane.png");
        }
        return g_errors ? 1 : 0;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: %s [--contact-sheet FILE] [--mockup FILE] [--only TEXT] GAME_DIR\n", argv[0]);
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    std::error_code ec;
    for (const char *sub : {"images", "sounds", "sounds/soundeffects"}) {
        // A folder that already exists is not an error here, so the tool can run again over an
        // earlier result.
        std::filesystem::create_directories(dir + "/" + sub, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s/%s: %s\n", dir.c_str(), sub, ec.message().c_str());
            return 1;
        }
    }
    init_fonts();
    Registry reg;
    add_sprites(reg);
    add_hud(reg);
    add_menus(reg);
    add_sfx(reg);
    add_music(reg);

    std::vector<SheetEntry> sheet;
    // The lambda holds references to locals of main, so the join has to come before any of them
    // goes away.
    std::thread sounds([&] { make_sounds(reg, dir, only, false); });
    // With no preview asked for, nullptr lets each picture be freed as soon as it is written.
    make_images(reg, dir, only, sheet_path.empty() && mockup_path.empty() ? nullptr : &sheet);
    make_sounds(reg, dir, only, true);
    sounds.join();

    if (!mockup_path.empty() && !write_mockup(sheet, mockup_path))
        fail("cannot write " + mockup_path);
    // atoi gives 0 for text that is not a number; the clamp turns that, and negative values, into
    // 1.
    if (!sheet_path.empty() && !write_contact_sheet(sheet, sheet_path, zoom < 1 ? 1 : zoom))
        fail("cannot write " + sheet_path);

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (g_errors) {
        std::fprintf(stderr, "assetgen: %d error(s)\n", g_errors);
        return 1;
    }
    std::printf("assetgen: wrote %zu files to %s in %.2f s\n", only.empty() ? kManifestSize : 0, dir.c_str(), secs);
    return 0;
}
