// Every file the game reads from images/ and sounds/, with the size the
// layout of the screens needs and the way the game loads it. The generator
// checks each picture it makes against this table, and the asset tests check
// the written files against it.
#pragma once

#include <cstddef>

namespace assetgen
{

// Ties each game file to its kind and pixel size in one table, and adds the cell layout of the
// font sheet and the sample rate as shared constants. The generator walks the table from top to
// bottom: a row's kind sends it to the picture or the sound loop and chooses the file writer, and
// its path selects the generator to call. All of it is constant data, so several threads can read
// it without a lock. The inline keyword lets many source files include the header and still share
// one definition.
enum class Kind { Alpha, Opaque, Bmp, Wav, Mp3 };

// The members are filled by position in the table below, so changing their order means changing
// every row. A picture row states a demand and not a hint: the generator refuses a picture whose
// width, height or alpha differs from it.
struct Asset {
    // Serves as the key for finding the generator, as the text that --only searches, and as the
    // tail of the output file name. It must therefore match the registered name exactly, including
    // case and the spaces in names such as "sounds/menu intro.mp3".
    const char *path; // relative to the game folder
    // Alpha requires a picture with an alpha channel, Opaque and Bmp one without. Alpha and Opaque
    // are written as PNG, Bmp as a 24-bit bitmap, and Wav and Mp3 take the sound path. The file
    // extension is not looked at, so kind and extension have to be kept in step by hand.
    Kind kind;
    // Width of the whole file, not of one cell. A digit strip of ten 11-pixel cells is 110 wide,
    // and images/expnumbers2.png is 121 because it has an eleventh cell after the digits.
    int w; // pixels; 0 for sounds
    // Height of the whole file. Animation strips stack their frames downwards, so this is the
    // frame height times the number of frames: images/critcrosshair.png is 160 high for eight
    // frames of 20.
    int h;
};

// The order of the rows is the order in which files are made and in which pictures enter the
// contact sheet. A row whose path has no generator is an error, while a generator without a row is
// never called, so a new file needs both. A path listed twice would be made and written twice.
// Strip sizes must stay a multiple of their cell: images/enemy8.png is 1440 high, twelve frames of
// 120, and images/particle3.png is 20 high, four frames of 5. The mock-up cuts those strips with
// its own literal cell sizes.
inline constexpr Asset kManifest[] = {
    // Screen furniture
    {"images/mouse-only_game.png", Kind::Opaque, 800, 600},
    {"images/background.png", Kind::Opaque, 500, 550},
    {"images/background_frame.png", Kind::Alpha, 500, 550},
    {"images/background_left.png", Kind::Opaque, 150, 600},
    {"images/background_right.png", Kind::Opaque, 150, 600},
    {"images/background_bottom.png", Kind::Opaque, 500, 50},
    {"images/background_left2.png", Kind::Alpha, 10, 600},
    {"images/background_right2.png", Kind::Alpha, 10, 600},
    {"images/background_bottom2.png", Kind::Alpha, 500, 12},
    {"images/background_broken.png", Kind::Alpha, 100, 12},
    {"images/fps.png", Kind::Opaque, 80, 29},
    {"images/icon.bmp", Kind::Bmp, 32, 32},

    // Digits and font
    {"images/debugnumbers.png", Kind::Opaque, 77, 10},
    {"images/commonnumbers.png", Kind::Alpha, 110, 13},
    {"images/font.png", Kind::Alpha, 841, 144},
    {"images/expnumbers.png", Kind::Opaque, 110, 13},
    {"images/expnumbers_red.png", Kind::Opaque, 110, 13},
    {"images/expnumbers2.png", Kind::Alpha, 121, 12},
    {"images/expnumber_1.png", Kind::Alpha, 33, 15},
    {"images/expnumber_100.png", Kind::Alpha, 48, 15},
    {"images/expnumber_400.png", Kind::Alpha, 48, 15},

    // Particles
    {"images/particle1.png", Kind::Alpha, 7, 7},
    {"images/particle2.png", Kind::Alpha, 13, 13},
    {"images/particle3.png", Kind::Alpha, 5, 20},

    // Game display
    {"images/game_exit1.png", Kind::Alpha, 50, 21},
    {"images/game_exit2.png", Kind::Alpha, 50, 21},
    {"images/time_survival.png", Kind::Alpha, 52, 14},
    {"images/time_separator.png", Kind::Alpha, 5, 9},
    {"images/time_boss.png", Kind::Alpha, 52, 14},
    {"images/lives.png", Kind::Alpha, 60, 20},
    {"images/life.png", Kind::Opaque, 18, 18},
    {"images/life_last.png", Kind::Opaque, 18, 18},

    // Cannon and shots
    {"images/cannon.png", Kind::Alpha, 27, 97},
    {"images/cannonbase.png", Kind::Alpha, 81, 61},
    {"images/flame1.png", Kind::Alpha, 21, 33},
    {"images/flame2.png", Kind::Alpha, 21, 33},
    {"images/flame3.png", Kind::Alpha, 21, 33},
    {"images/bullet.png", Kind::Alpha, 7, 19},
    {"images/bulletcrit.png", Kind::Alpha, 11, 23},

    // Cursors and effects
    {"images/gamecursor.png", Kind::Alpha, 17, 17},
    {"images/menucursor.png", Kind::Alpha, 20, 26},
    {"images/critcrosshair.png", Kind::Alpha, 20, 160},
    {"images/yelloweffect.png", Kind::Alpha, 31, 31},
    {"images/redeffect.png", Kind::Alpha, 31, 31},

    // Enemies: enemyN is type N-1
    {"images/enemy1.png", Kind::Alpha, 100, 100},
    {"images/enemy2.png", Kind::Alpha, 100, 100},
    {"images/enemy3.png", Kind::Alpha, 100, 100},
    {"images/enemy4.png", Kind::Alpha, 100, 100},
    {"images/enemy5.png", Kind::Alpha, 96, 96},
    {"images/enemy6.png", Kind::Alpha, 100, 100},
    {"images/enemy7.png", Kind::Alpha, 100, 100},
    {"images/enemy8.png", Kind::Alpha, 120, 1440},

    {"images/enemysplatter1.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter2.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter3.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter4.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter5.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter6.png", Kind::Alpha, 100, 100},
    {"images/enemysplatter7.png", Kind::Alpha, 100, 100},

    {"images/deadenemy1.png", Kind::Alpha, 100, 100},
    {"images/deadenemy2.png", Kind::Alpha, 100, 100},
    {"images/deadenemy3.png", Kind::Alpha, 100, 100},
    {"images/deadenemy4.png", Kind::Alpha, 100, 100},
    {"images/deadenemy5.png", Kind::Alpha, 64, 64},
    {"images/deadenemy6.png", Kind::Alpha, 100, 100},
    {"images/deadenemy7.png", Kind::Alpha, 100, 100},
    {"images/deadenemy8.png", Kind::Alpha, 120, 120},

    // Experience display
    {"images/expbar.png", Kind::Opaque, 130, 30},
    {"images/expbar_empty.png", Kind::Opaque, 130, 30},
    {"images/level0.png", Kind::Opaque, 40, 40},
    {"images/level1.png", Kind::Opaque, 40, 40},
    {"images/level2.png", Kind::Opaque, 40, 40},
    {"images/level3.png", Kind::Opaque, 40, 40},
    {"images/level4_2.png", Kind::Opaque, 40, 40},
    {"images/level5_2.png", Kind::Opaque, 40, 40},
    {"images/level3_2.png", Kind::Opaque, 40, 40},
    {"images/level4.png", Kind::Opaque, 40, 40},
    {"images/level5.png", Kind::Opaque, 40, 40},
    {"images/level6.png", Kind::Opaque, 40, 40},
    {"images/level7.png", Kind::Opaque, 40, 40},
    {"images/level8.png", Kind::Opaque, 40, 40},
    {"images/level9.png", Kind::Opaque, 40, 40},

    // Shop
    {"images/shop_background.png", Kind::Opaque, 400, 400},
    {"images/buy1.png", Kind::Alpha, 113, 76},
    {"images/buy2.png", Kind::Alpha, 113, 76},
    {"images/buy3.png", Kind::Alpha, 113, 76},
    {"images/1000freexp.png", Kind::Alpha, 560, 80},

    // Menus
    {"images/menu_background.png", Kind::Opaque, 800, 600},
    {"images/esc_background.png", Kind::Opaque, 400, 200},
    {"images/exit.png", Kind::Alpha, 400, 80},
    {"images/esc_button_continue1.png", Kind::Alpha, 298, 42},
    {"images/esc_button_continue2.png", Kind::Alpha, 298, 42},
    {"images/esc_button_menu1.png", Kind::Alpha, 298, 42},
    {"images/esc_button_menu2.png", Kind::Alpha, 298, 42},
    {"images/menu_logo.png", Kind::Alpha, 520, 96},
    {"images/playnextstage.png", Kind::Alpha, 520, 50},
    {"images/retry.png", Kind::Alpha, 520, 50},
    {"images/completed.png", Kind::Alpha, 520, 50},

    // Buttons with a highlighted twin
    {"images/button_back1.png", Kind::Alpha, 150, 50},
    {"images/button_back2.png", Kind::Alpha, 150, 50},
    {"images/button_moreu.png", Kind::Alpha, 140, 44},
    {"images/button_moreu2.png", Kind::Alpha, 140, 44},
    {"images/button_mored.png", Kind::Alpha, 140, 44},
    {"images/button_mored2.png", Kind::Alpha, 140, 44},
    {"images/button_play1.png", Kind::Alpha, 124, 50},
    {"images/button_play2.png", Kind::Alpha, 124, 50},
    {"images/button_hiscores1.png", Kind::Alpha, 286, 50},
    {"images/button_hiscores2.png", Kind::Alpha, 286, 50},
    {"images/button_hiscores3.png", Kind::Alpha, 286, 50},
    {"images/stats_continue1.png", Kind::Alpha, 212, 40},
    {"images/stats_continue2.png", Kind::Alpha, 212, 40},
    {"images/tutorial_continue1.png", Kind::Alpha, 181, 40},
    {"images/tutorial_continue2.png", Kind::Alpha, 181, 40},
    {"images/button_yes1.png", Kind::Alpha, 72, 38},
    {"images/button_yes2.png", Kind::Alpha, 72, 38},
    {"images/button_no1.png", Kind::Alpha, 58, 38},
    {"images/button_no2.png", Kind::Alpha, 58, 38},
    {"images/button_ok1.png", Kind::Alpha, 57, 38},
    {"images/button_ok2.png", Kind::Alpha, 57, 38},
    {"images/menu_button_new1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_new2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_scores1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_scores2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_settings1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_settings2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_credits1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_credits2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_exit1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_exit2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_tutorial1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_tutorial2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_stages1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_stages2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_survival1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_survival2.png", Kind::Alpha, 300, 60},
    {"images/menu_button_custom1.png", Kind::Alpha, 300, 60},
    {"images/menu_button_custom2.png", Kind::Alpha, 300, 60},

    // Map buttons
    {"images/button_map0.png", Kind::Alpha, 112, 87},
    {"images/button_maplock.png", Kind::Opaque, 100, 75},
    {"images/ok.png", Kind::Alpha, 38, 34},
    {"images/button_map1.png", Kind::Opaque, 100, 75},
    {"images/button_map2.png", Kind::Opaque, 100, 75},
    {"images/button_map3.png", Kind::Opaque, 100, 75},
    {"images/button_map4.png", Kind::Opaque, 100, 75},
    {"images/button_map5.png", Kind::Opaque, 100, 75},
    {"images/button_map6.png", Kind::Opaque, 100, 75},
    {"images/button_map7.png", Kind::Opaque, 100, 75},
    {"images/button_map8.png", Kind::Opaque, 100, 75},
    {"images/button_map9.png", Kind::Opaque, 100, 75},
    {"images/button_map10.png", Kind::Opaque, 100, 75},
    {"images/buttonmapfade.png", Kind::Alpha, 250, 32},

    // Statistics
    {"images/stats.png", Kind::Alpha, 400, 80},
    // The replays: the list's title and buttons, the main menu's way in,
    // and the offer of the run just played after a game
    {"images/replays.png", Kind::Alpha, 400, 80},
    {"images/button_replays1.png", Kind::Alpha, 150, 50},
    {"images/button_replays2.png", Kind::Alpha, 150, 50},
    {"images/button_watch1.png", Kind::Alpha, 140, 44},
    {"images/button_watch2.png", Kind::Alpha, 140, 44},
    {"images/button_watch3.png", Kind::Alpha, 140, 44},
    {"images/button_keep1.png", Kind::Alpha, 140, 44},
    {"images/button_keep2.png", Kind::Alpha, 140, 44},
    {"images/button_keep3.png", Kind::Alpha, 140, 44},
    {"images/button_delete1.png", Kind::Alpha, 140, 44},
    {"images/button_delete2.png", Kind::Alpha, 140, 44},
    {"images/button_delete3.png", Kind::Alpha, 140, 44},
    {"images/run_watch1.png", Kind::Alpha, 200, 40},
    {"images/run_watch2.png", Kind::Alpha, 200, 40},
    {"images/run_keep1.png", Kind::Alpha, 200, 40},
    {"images/run_keep2.png", Kind::Alpha, 200, 40},
    {"images/run_keep3.png", Kind::Alpha, 200, 40},
    {"images/stats_dash.png", Kind::Alpha, 145, 190},
    {"images/stats_score.png", Kind::Alpha, 200, 48},
    {"images/stats_masterpiece1.png", Kind::Alpha, 250, 40},
    {"images/stats_masterpiece2.png", Kind::Alpha, 250, 40},

    // Game over
    {"images/circle.png", Kind::Opaque, 300, 300},
    {"images/game_over.png", Kind::Alpha, 420, 110},

    // New hiscore
    {"images/newhiscorebar.png", Kind::Opaque, 300, 50},
    {"images/newhiscore.png", Kind::Alpha, 360, 50},
    {"images/newhiscoretype.png", Kind::Alpha, 300, 50},

    // Settings
    {"images/settings.png", Kind::Alpha, 290, 445},
    {"images/settingsbar.png", Kind::Alpha, 370, 24},
    {"images/settingsbar2.png", Kind::Alpha, 22, 36},
    {"images/settingsbar3.png", Kind::Alpha, 350, 6},
    {"images/settings_on1.png", Kind::Alpha, 75, 50},
    {"images/settings_on2.png", Kind::Alpha, 75, 50},
    {"images/settings_off1.png", Kind::Alpha, 94, 50},
    {"images/settings_off2.png", Kind::Alpha, 94, 50},
    {"images/settings_circle1.png", Kind::Alpha, 167, 50},
    {"images/settings_circle2.png", Kind::Alpha, 167, 50},
    {"images/settings_line1.png", Kind::Alpha, 109, 50},
    {"images/settings_line2.png", Kind::Alpha, 109, 50},
    {"images/settings_both1.png", Kind::Alpha, 128, 50},
    {"images/settings_both2.png", Kind::Alpha, 128, 50},

    // Tutorial and loading screen
    {"images/tutorialarrow.png", Kind::Alpha, 40, 26},
    {"images/loading.png", Kind::Opaque, 800, 400},
    {"images/loadingbar.png", Kind::Opaque, 800, 450},

    // Music
    {"sounds/Delight Progression.mp3", Kind::Mp3, 0, 0},
    {"sounds/menu.mp3", Kind::Mp3, 0, 0},
    {"sounds/menu intro.mp3", Kind::Mp3, 0, 0},

    // Sound effects
    {"sounds/soundeffects/shot.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/shot2.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/bass.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/gameover.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/tick.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/splat1.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/splat2.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/splat3.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/splat4.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/hit.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/hitzap.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/levelup.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/shop.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/button1.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/button2.wav", Kind::Wav, 0, 0},
    {"sounds/soundeffects/buttonon.wav", Kind::Wav, 0, 0},
};

// Number of rows, pictures and sounds together. It is worked out from the array itself, so adding
// or removing a row needs no change here; it works only where the full array is visible, not on a
// pointer to it.
inline constexpr std::size_t kManifestSize = sizeof(kManifest) / sizeof(kManifest[0]);

// Layout facts shared by the generator and the tests.
inline constexpr int kFontCellW = 29;
// Height of one cell before any scaling. Three rows of 48 give the 144 pixels that the table
// demands for images/font.png, so this value, kFontRows and that row have to change together.
inline constexpr int kFontCellH = 48;
// Cells per row, each 29 pixels wide: 29 times 29 gives the 841 pixel width of images/font.png.
// The cell width and the column count being equal is a coincidence to watch when editing, since
// they are separate quantities. Letters take columns 0 to 25 in their rows.
inline constexpr int kFontCols = 29;
// Capitals are in row 0, small letters in row 1, digits and signs in row 2. Text drawing finds a
// cell's top by multiplying the row by the cell height, so row 2 starts at pixel 96.
inline constexpr int kFontRows = 3;
// Glyphs fill row 2 from column 0 in the order of the string, which puts "1" in column 0, "0" in
// column 9, "." in column 10 and "~" in column 22. A further glyph would go to column 23 and must
// stop short of the blank cell at column 27.
inline constexpr int kFontRow2Glyphs = 23;    // "1234567890.,:!?\"'-()/_~"
// In row 2, like the signs. Sending a space to a cell of its own lets text drawing treat it as any
// other character and still advance by one cell width.
inline constexpr int kFontBlankColumn = 27;   // space, line feed, carriage return
// The last column, also in row 2, starting at pixel 28 times 29, which is 812. It gives characters
// without a glyph something to show, so text keeps its length instead of losing a position.
inline constexpr int kFontUnknownColumn = 28; // any byte without a cell

// Samples per second for each channel, so half a second of sound is 11025 samples. Frequencies
// must stay below half the rate, 11025 Hz, or they fold back as false lower tones. A file played
// at another rate changes both its pitch and its length.
inline constexpr int kSampleRate = 22050;

} // namespace assetgen
