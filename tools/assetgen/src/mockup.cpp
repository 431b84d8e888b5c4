// Preview screens composed from the generated pictures the way the game
// places them, for judging the art in context (not shipped with the game).
#include "mockup.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace assetgen
{

namespace
{

// Composes eleven still screens of 800 by 600 from the pictures kept in memory by the generator.
// write_mockup indexes the pictures by path, runs each screen function on a fresh image and writes
// one file per screen. Lib holds pointers only, so the entries must outlive it; a missing picture
// throws out of at(), which write_mockup turns into a message and a false result. The screen
// functions share a few helpers for placing, rotating, cutting strips and setting text. Drawing
// order matters throughout, as later pictures cover earlier ones.
struct Lib {
    std::map<std::string, const Image *> m;
    const Image &operator[](const std::string &name) const { return *m.at("images/" + name); }
};

// Places the top left corner at x, y. The save and restore pair keeps the source picture from
// leaking into the caller's state; painting is bounded by whatever clip the caller has set.
void blit(cairo_t *cr, const Image &img, double x, double y, double alpha = 1)
{
    cairo_save(cr);
    cairo_set_source_surface(cr, img.surface(), x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void centred(cairo_t *cr, const Image &img, double x, double y)
{
    // Rounding puts the corner on a whole pixel, so the picture is copied without being resampled.
    // A 212 by 40 button centred at 681, 575 starts at 575, 555.
    blit(cr, img, std::round(x - img.w() / 2), std::round(y - img.h() / 2));
}

// Rotated and zoomed about the centre, like the game's pre-rendered sets.
void rotozoom(cairo_t *cr, const Image &img, double x, double y, double deg, double zx, double zy)
{
    // Cairo applies the last transform first: the picture is shifted so its centre is at the
    // origin, then scaled, then rotated, and finally moved to x, y. Reordering these calls would
    // make it swing round a corner or skew.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // With y pointing down, a positive cairo angle turns clockwise; the minus sign makes deg count
    // anticlockwise.
    cairo_rotate(cr, -deg * M_PI / 180);
    cairo_scale(cr, zx, zy);
    cairo_set_source_surface(cr, img.surface(), -img.w() / 2.0, -img.h() / 2.0);
    // The filter belongs to the current source pattern, so it has to be set after the source and
    // would be lost if the source were set again.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Shows cell n, counted from 0, of a strip whose cells are stacked downwards. The clip is one cell
// in size and the strip is slid up behind it.
void frame(cairo_t *cr, const Image &strip, double x, double y, int w, int h, int n)
{
    cairo_save(cr);
    double x0 = std::round(x - w / 2), y0 = std::round(y - h / 2);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    // For frame 3 of the 120 pixel strip centred at 330, 400, the window starts at 270, 340 and
    // the strip at y -20, so its rows 360 to 479 show.
    cairo_set_source_surface(cr, strip.surface(), x0, y0 - n * h);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Digits copied cell by cell, as the game's number renderers do.
void digits(cairo_t *cr, const Image &strip, int cw, int ch, int value, double x, double y, bool right)
{
    std::string s = std::to_string(value);
    // With right set, x is the edge where the number ends: 128410 has six digits of 11 pixels, so
    // with x at 780 it starts at 714.
    double x0 = right ? x - cw * static_cast<double>(s.size()) : x;
    for (size_t i = 0; i < s.size(); ++i) {
        cairo_save(cr);
        // Without this window the neighbouring digits of the strip would show as well.
        cairo_rectangle(cr, x0 + cw * i, y, cw, ch);
        cairo_clip(cr);
        // The strip runs from 0 to 9, so moving it left by the digit's value times cw brings that
        // digit under the window. Values must not be negative: a minus sign would shift the strip
        // the other way and leave its cell empty.
        cairo_set_source_surface(cr, strip.surface(), x0 + cw * i - cw * (s[i] - '0'), y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// Bitmap font text in one of the game's four sizes.
void text(cairo_t *cr, const Image &font, const std::string &t, double x, double y, int size, int align)
{
    // Cell width and height on screen for sizes 0 to 3. The size is used as an index without a
    // check.
    const double cw[4] = {29, 19, 7, 10}, chh[4] = {48, 31, 12, 17};
    double sx = cw[size] / 29, sy = chh[size] / 48;
    double n = static_cast<double>(t.size());
    // Align 0 starts at x, 1 centres on x, and anything else ends at x. "Stage3" in size 2 is six
    // cells of 7, or 42 pixels, so right-aligned at 790 it starts at 748.
    double left = align == 0 ? x : align == 1 ? std::round(x - n * 0.5 * cw[size]) : x - n * cw[size];
    for (size_t i = 0; i < t.size(); ++i) {
        // One byte is one cell, so a character stored as several bytes takes several cells. The
        // unsigned type keeps bytes above 127 from turning negative in the comparisons.
        unsigned char c = static_cast<unsigned char>(t[i]);
        // Starts from the cell for unknown characters; it stays in force if none of the tests
        // below matches.
        int col = 28, row = 2;
        if (c >= 'A' && c <= 'Z')
            col = c - 'A', row = 0;
        else if (c >= 'a' && c <= 'z')
            col = c - 'a', row = 1;
        else if (c >= '1' && c <= '9')
            col = c - '1', row = 2;
        else if (c == '0')
            col = 9, row = 2;
        else if (c == ' ')
            col = 27, row = 2;
        else {
            // The order of this string must follow the font sheet, where these signs come right
            // after the ten digits: "." is column 10, "!" is 13 and ")" is 19.
            const char *p = ".,:!?\"'-()";
            for (int k = 0; p[k]; ++k)
                if (p[k] == c)
                    col = 10 + k, row = 2;
        }
        double gx = left + i * cw[size];
        cairo_save(cr);
        cairo_rectangle(cr, gx, y, cw[size], chh[size]);
        cairo_clip(cr);
        // The shift comes before the scaling, so it is in screen pixels: "H" in size 0 is column 7
        // and moves the sheet 203 pixels left of the cell.
        cairo_translate(cr, gx - col * cw[size], y - row * chh[size]);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, font.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// Paints from back to front: field, marks, enemies, cannon and shots, then the panels with their
// numbers. It undoes its own move and clip at the end, so other screens can use it as a backdrop.
void game_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["background.png"], 150, 0);
    // marks of earlier kills painted into the playfield
    const struct {
        // Counted from 0, so type 0 uses enemysplatter1.png.
        int type;
        double x, y, z, deg;
        // Sets how stretched the splatter is. The factors are 1.6 by 0.65 for 2 and 1.2 by 0.8 for
        // 4, before z is applied, so a higher value gives a rounder shape.
        int m;
    } marks[] = {{0, 260, 420, 0.5, 30, 4},  {2, 520, 380, 0.6, 200, 3}, {3, 340, 300, 0.4, 95, 4},
                 {1, 450, 470, 0.5, 310, 2}, {5, 590, 250, 0.6, 20, 4},  {6, 220, 200, 0.5, 140, 4}};
    const char *splat[7] = {"enemysplatter1.png", "enemysplatter2.png", "enemysplatter3.png", "enemysplatter4.png",
                            "enemysplatter5.png", "enemysplatter6.png", "enemysplatter7.png"};
    for (auto &m : marks) {
        // Four copies of one splatter, each turned 84 degrees further and moved by up to 18 pixels
        // across and 14 down, blend into one irregular stain. The first lies 18 pixels right of
        // the mark.
        for (int k = 0; k < 4; ++k)
            rotozoom(cr, L[splat[m.type]], m.x + 18 * std::cos(k * 1.7), m.y + 14 * std::sin(k * 2.3), m.deg + k * 84,
                     (2 - 0.2 * m.m) * m.z, (0.5 + 0.075 * m.m) * m.z);
        // Types 4 and 5 have no body picture in this list and must be skipped; bodies from
        // deadenemy5.png and deadenemy6.png are placed separately after the loop.
        if (m.type != 4 && m.type != 5) {
            const char *dead[7] = {"deadenemy1.png", "deadenemy2.png", "deadenemy3.png", "deadenemy4.png", "", "",
                                   "deadenemy7.png"};
            rotozoom(cr, L[dead[m.type]], m.x, m.y, m.deg, m.z, m.z);
        }
    }
    rotozoom(cr, L["deadenemy6.png"], 300, 120, 36 * 8 - 110, 0.6, 0.6);
    // Three bodies along a slanting line at angles -110, -2 and 106, so the turned picture can be
    // compared side by side.
    for (int k = 0; k < 3; ++k)
        rotozoom(cr, L["deadenemy5.png"], 470 + k * 40, 150 + k * 25, 36 * (k * 3) - 110, 1, 1);
    // the living
    rotozoom(cr, L["enemy1.png"], 230, 90, 0, 0.5, 0.5);
    rotozoom(cr, L["enemy2.png"], 300, 230, 0, 0.3, 0.3);
    rotozoom(cr, L["enemy3.png"], 380, 150, 0, 0.7, 0.7);
    rotozoom(cr, L["enemy4.png"], 500, 300, 108, 0.6, 0.6);
    rotozoom(cr, L["enemy4.png"], 560, 340, 36, 0.3, 0.3);
    centred(cr, L["enemy5.png"], 470, 60);
    // Unequal factors show the enemy squeezed: 0.6 times 0.84 across and 0.6 times 1.16 down.
    rotozoom(cr, L["enemy6.png"], 600, 420, 0, 0.504, 0.696);
    rotozoom(cr, L["enemy7.png"], 210, 330, 0, 0.4, 0.4);
    frame(cr, L["enemy8.png"], 330, 400, 120, 120, 3);
    // shots
    double aim = 62 * M_PI / 180;
    // The cannon turns about 400, 550. The bottom panel painted later starts at y 550 and hides
    // the lower half of the base.
    centred(cr, L["cannonbase.png"], 400, 550);
    // The flame sits 52 pixels along the aim, near 424, 504; sine is subtracted because y grows
    // downwards. The art points straight up, hence the turn of 62 - 90, or 28 degrees clockwise.
    // It is drawn before the cannon so that the barrel covers its root.
    rotozoom(cr, L["flame2.png"], 400 + 52 * std::cos(aim), 550 - 52 * std::sin(aim), 62 - 90, 1, 1);
    rotozoom(cr, L["cannon.png"], 400, 550, 62 - 90, 1, 1);
    // Shots lie on the same line at 170, 250 and 330 pixels from the pivot, the middle one being
    // bulletcrit.png.
    for (int i = 1; i < 4; ++i) {
        double d = 90 + i * 80;
        rotozoom(cr, L[i == 2 ? "bulletcrit.png" : "bullet.png"], 400 + d * std::cos(aim), 550 - d * std::sin(aim),
                 62 - 90, 1, 1);
    }
    rotozoom(cr, L["yelloweffect.png"], 505, 352, 0, 0.6, 0.6);
    frame(cr, L["critcrosshair.png"], 560, 195, 20, 20, 5);
    for (int i = 0; i < 3; ++i)
        frame(cr, L["particle3.png"], 540 - i * 9, 215 + i * 6, 5, 5, i);
    // floating experience figure
    double fx = 180, fy = 125;
    // The picture is 48 pixels wide, so adding 24 puts its left edge at fx, in line with the
    // number below it.
    centred(cr, L["expnumber_100.png"], fx + 24, fy);
    {
        int y0 = static_cast<int>(fy + 100 - 6);
        cairo_save(cr);
        // The eleventh cell of the strip starts at pixel 110. Shifting the strip left by that much
        // behind an 11 pixel window shows this cell alone, and the number 35 follows one cell to
        // the right.
        cairo_rectangle(cr, fx, y0, 11, 12);
        cairo_clip(cr);
        blit(cr, L["expnumbers2.png"], fx - 110, y0);
        cairo_restore(cr);
        digits(cr, L["expnumbers2.png"], 11, 12, 35, fx + 11, y0, false);
    }
    blit(cr, L["background_bottom.png"], 150, 550);
    blit(cr, L["background_bottom2.png"], 150, 545);
    // The 17 pixel cursor is placed by its corner, which puts its centre on the yellow effect at
    // about 505, 352.
    blit(cr, L["gamecursor.png"], 497, 343);
    text(cr, L["font.png"], "Here they come!", 400, 151, 0, 1);
    // panels
    blit(cr, L["background_left.png"], 0, 0);
    // The side panels come after the field, so enemies or splatter reaching past x 150 or 650 end
    // up behind them.
    blit(cr, L["background_right.png"], 650, 0);
    blit(cr, L["background_left2.png"], 150, 0);
    blit(cr, L["background_right2.png"], 645, 0);
    blit(cr, L["game_exit1.png"], 750, 0);
    const int lv[5] = {2, 1, 4, 3, 5};
    const char *badge[6] = {"level0.png", "level1.png", "level2.png", "level3.png", "level4_2.png", "level5_2.png"};
    const int goal[5] = {12000, 6000, 50000, 24000, 45000};
    const int exp[5] = {8120, 4410, 31840, 13022, 38210};
    for (int k = 0; k < 5; ++k) {
        double y = 55 + 100 * k;
        // The first four rows take their badge from lv, so the third, with 4, shows level4_2.png;
        // the fifth row has a fixed picture.
        blit(cr, L[k == 4 ? "level6.png" : badge[lv[k]]], 105, y);
        blit(cr, L["expbar.png"], 15, y + 55);
        std::string g = std::to_string(goal[k]);
        // Right-aligns the goal in a field of five digits: 12000 starts at 86, and 6000 one cell
        // later at 97. A longer number would start too far left.
        digits(cr, L["expnumbers.png"], 11, 13, goal[k], 15 + 71 + 11 * (5 - static_cast<int>(g.size())), y + 55 + 9,
               false);
        digits(cr, L["expnumbers.png"], 11, 13, exp[k], 22, 100 * (k + 1) + 18, false);
        // The blue tint goes over bar and digits alike. Its width grows by 18 pixels per row and
        // is not worked out from the two numbers.
        cairo_rectangle(cr, 15, y + 55, 40 + 18 * k, 30);
        cairo_set_source_rgba(cr, 0, 0, 1, 64 / 255.0);
        cairo_fill(cr);
    }
    digits(cr, L["expnumbers.png"], 11, 13, 128410, 780, 118, true);
    blit(cr, L["fps.png"], 655, 160);
    digits(cr, L["expnumbers_red.png"], 11, 13, 38, 694, 168, true);
    digits(cr, L["expnumbers.png"], 11, 13, 2, 724, 218, true);
    blit(cr, L["time_separator.png"], 726, 221);
    {
        // Draws 7 into both seconds cells, then lays 0 over the first. The digit strip is opaque,
        // so the 0 hides the 7 fully and the clock reads 2:07.
        cairo_save(cr);
        cairo_rectangle(cr, 732, 218, 22, 13);
        cairo_clip(cr);
        digits(cr, L["expnumbers.png"], 11, 13, 7, 732, 218, false);
        digits(cr, L["expnumbers.png"], 11, 13, 7, 743, 218, false);
        cairo_restore(cr);
        digits(cr, L["expnumbers.png"], 11, 13, 0, 732, 218, false);
    }
    blit(cr, L["lives.png"], 655, 267);
    for (int n = 3; n >= 1; --n)
        blit(cr, L["life.png"], 698 + 20 * n, 268);
    text(cr, L["font.png"], "Stage3", 790, 578, 2, 2);
    cairo_restore(cr);
}

void menu_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["menu_background.png"], 0, 0);
    centred(cr, L["menu_logo.png"], 400, 50);
    // The highlighted button is drawn enlarged and slightly turned, next to plain ones at rest,
    // with the cursor placed over it.
    rotozoom(cr, L["menu_button_new2.png"], 400, 175, 2.2, 1.1, 1.1);
    centred(cr, L["menu_button_settings1.png"], 400, 275);
    centred(cr, L["menu_button_credits1.png"], 400, 375);
    centred(cr, L["menu_button_exit1.png"], 400, 475);
    centred(cr, L["button_back1.png"], 75, 575);
    text(cr, L["font.png"], "Thank you for playing!", 400, 540, 1, 1);
    blit(cr, L["menucursor.png"], 452, 180);
    cairo_restore(cr);
}

void shop_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    game_screen(cr, L, 0, 0);
    cairo_rectangle(cr, 0, 0, 800, 600);
    // Black at 200 of 255 leaves about a fifth of the game's brightness, enough to recognise it
    // behind the shop. The shop pictures must come after this fill.
    cairo_set_source_rgba(cr, 0, 0, 0, 200 / 255.0);
    cairo_fill(cr);
    blit(cr, L["shop_background.png"], 200, 100);
    const char *badge[4] = {"level2.png", "level1.png", "level4_2.png", "level3_2.png"};
    const int goal[4] = {12000, 6000, 50000, 0};
    const int exp[4] = {8120, 4410, 31840, 13022};
    for (int k = 0; k < 4; ++k) {
        blit(cr, L[badge[k]], 200 + 165, 100 + 7 + 100 * k);
        blit(cr, L[k == 3 ? "expbar_empty.png" : "expbar.png"], 200 + 75, 100 + 62 + 100 * k);
        // A goal of 0 means there is no number to print; that last row also gets the empty bar.
        if (goal[k]) {
            std::string g = std::to_string(goal[k]);
            // Same offsets from the bar's corner as on the game screen: 71 across and 9 down, with
            // one more cell for every digit short of five.
            digits(cr, L["expnumbers.png"], 11, 13, goal[k], 275 + 71 + 11 * (5 - static_cast<int>(g.size())),
                   162 + 100 * k + 9, false);
        }
        digits(cr, L["expnumbers.png"], 11, 13, exp[k], 200 + 82, 100 + 100 * (k + 1) - 30, false);
        blit(cr, L[k == 3 ? "buy2.png" : k == 1 ? "buy3.png" : "buy1.png"], 438, 100 + 10 + 100 * k);
    }
    centred(cr, L["1000freexp.png"], 400, 50);
    blit(cr, L["menucursor.png"], 480, 225);
    cairo_restore(cr);
}

void pause_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // The game screen clips itself and drops that clip on return. What follows stays in bounds
    // because the dimming fill is limited to its own rectangle.
    game_screen(cr, L, 0, 0);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_set_source_rgba(cr, 0, 0, 0, 200 / 255.0);
    cairo_fill(cr);
    centred(cr, L["esc_background.png"], 400, 300);
    centred(cr, L["exit.png"], 400, 50);
    centred(cr, L["esc_button_continue2.png"], 400, 261);
    centred(cr, L["esc_button_menu1.png"], 400, 339);
    cairo_restore(cr);
}

void stats_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["menu_background.png"], 0, 0);
    centred(cr, L["stats.png"], 400, 50);
    const int v[4] = {21000, 15400, 30560, 9800};
    const double S = 50000;
    for (int k = 0; k < 4; ++k) {
        double y = 210 + 50 * k;
        // Turns a value into a step from 0 to 224, where 224 stands for S. For 21000 it is 94,
        // which makes a bar 190 pixels wide; values must not exceed S.
        int i = static_cast<int>(std::lround(v[k] * 224 / S));
        double w = 2 * i + 2;
        cairo_rectangle(cr, 200, y, w, 30);
        // Higher bars are lighter: step 94 gives red and green 76 and blue 229. At step 224 blue
        // reaches exactly 255.
        cairo_set_source_rgb(cr, std::round(0.8 * (i + 1)) / 255, std::round(0.8 * (i + 1)) / 255,
                             std::round(0.2 * (i + 1) + 210) / 255);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The four edges are gathered in one path and filled together. The right one starts at 200
        // + 2 * i, so its two pixels end flush with the bar.
        cairo_rectangle(cr, 200, y, w, 2);
        cairo_rectangle(cr, 200, y + 28, w, 2);
        cairo_rectangle(cr, 200, y, 2, 30);
        cairo_rectangle(cr, 200 + 2 * i, y, 2, 30);
        cairo_fill(cr);
        // The number moves with the bar: for 21000 it starts at 402, 12 pixels past the bar's end
        // at 390.
        digits(cr, L["commonnumbers.png"], 11, 13, v[k], std::round(213 + v[k] * 450 / S), y + 7, false);
    }
    blit(cr, L["stats_dash.png"], 50, 200);
    blit(cr, L["stats_score.png"], 300, 500);
    digits(cr, L["commonnumbers.png"], 11, 13, 1284105, 486, 517, true);
    centred(cr, L["stats_continue1.png"], 681, 575);
    centred(cr, L["stats_masterpiece1.png"], 134, 25);
    blit(cr, L["menucursor.png"], 600, 420);
    cairo_restore(cr);
}

void settings_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["menu_background.png"], 0, 0);
    centred(cr, L["menu_logo.png"], 400, 50);
    blit(cr, L["settings.png"], 50, 102);
    // In each of the option rows exactly one choice uses its "2" picture, so both looks can be
    // compared. The x positions leave 11 pixels between neighbours.
    blit(cr, L["settings_on1.png"], 350, 100);
    blit(cr, L["settings_off2.png"], 436, 100);
    blit(cr, L["settings_on2.png"], 350, 200);
    blit(cr, L["settings_off1.png"], 436, 200);
    blit(cr, L["settings_circle1.png"], 350, 300);
    blit(cr, L["settings_line1.png"], 528, 300);
    blit(cr, L["settings_both2.png"], 648, 300);
    blit(cr, L["settings_on2.png"], 350, 375);
    blit(cr, L["settings_off1.png"], 436, 375);
    for (int k = 0; k < 2; ++k) {
        int vol = k ? 96 : 128;
        centred(cr, L["settingsbar.png"], 475, 475 + 50 * k);
        cairo_save(cr);
        // The volume runs from 0 to 128 and 2.734375 pixels per step makes 350, the full width of
        // settingsbar3.png. The window uncovers only the part up to the value: 96 gives 263
        // pixels.
        cairo_rectangle(cr, 300, 472 + 50 * k, std::round(vol * 2.734375), 6);
        cairo_clip(cr);
        blit(cr, L["settingsbar3.png"], 300, 472 + 50 * k);
        cairo_restore(cr);
        centred(cr, L["settingsbar2.png"], 300 + vol * 2.734375, 475 + 50 * k);
        // Whole-number percentage: 128 prints 100 and 96 prints 75.
        text(cr, L["font.png"], std::to_string(vol * 100 / 128), 750, 460 + 50 * k, 1, 2);
    }
    centred(cr, L["button_back2.png"], 75, 575);
    blit(cr, L["menucursor.png"], 60, 570);
    cairo_restore(cr);
}

void stage_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["menu_background.png"], 0, 0);
    centred(cr, L["menu_logo.png"], 400, 50);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            // Counts from 1 along the rows: row 1, column 2 is stage 8. Stages 7 to 10 show the
            // lock, and the first four get the ok mark.
            int stage = 5 * r + c + 1;
            centred(cr, L[stage <= 6 ? "button_map" + std::to_string(c + 1) + ".png" : "button_maplock.png"],
                    150 + 125 * c, 200 + 100 * r);
            if (stage <= 4)
                blit(cr, L["ok.png"], 157 + 125 * c, 184 + 100 * r);
        }
    // Lies over stage 5, the first without an ok mark. At 112 by 87 it reaches 6 pixels past the
    // map button on every side, so it must be drawn after it.
    centred(cr, L["button_map0.png"], 25 + 125 * 5, 200);
    centred(cr, L["button_play2.png"], 400, 525);
    centred(cr, L["button_back1.png"], 75, 575);
    blit(cr, L["menucursor.png"], 410, 530);
    cairo_restore(cr);
}

void game_over_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    game_screen(cr, L, 0, 0);
    // Horizontal centre of the break: the broken piece, the two strips beside it and the hole in
    // the dark sheet are all placed from this value.
    double g = 300;
    blit(cr, L["background_bottom.png"], 150, 550);
    cairo_save(cr);
    // The strips are 500 wide and pushed apart, reaching from x -250 to 850; the clip keeps them
    // off the side panels.
    cairo_rectangle(cr, 150, 0, 500, 600);
    cairo_clip(cr);
    blit(cr, L["background_broken.png"], g - 50, 545);
    blit(cr, L["background_bottom2.png"], g - 550, 545);
    blit(cr, L["background_bottom2.png"], g + 50, 545);
    cairo_restore(cr);
    // the black sheet with its white-keyed hole, at alpha 128
    cairo_surface_t *sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1300, 600);
    cairo_t *s = cairo_create(sheet);
    cairo_set_source_rgb(s, 0, 0, 0);
    cairo_paint(s);
    const Image &circle = L["circle.png"];
    // Centres the circle at 650, 540 of the sheet. As the sheet is later placed at g - 650, the
    // hole lands at x = g, and a width of 1300 covers the whole screen for g from 150 to 650.
    cairo_set_source_surface(s, circle.surface(), 650 - circle.w() / 2, 540 - circle.h() / 2);
    cairo_paint(s);
    cairo_destroy(s);
    // Cairo may still hold unfinished drawing; the flush is needed before the pixels are touched
    // directly.
    cairo_surface_flush(sheet);
    unsigned char *d = cairo_image_surface_get_data(sheet);
    for (int y = 0; y < 600; ++y) {
        // Rows are stepped by the stride and not by the width, since a surface may pad its rows.
        uint32_t *row = reinterpret_cast<uint32_t *>(d + y * cairo_image_surface_get_stride(sheet));
        // Pure white becomes fully transparent. The mask ignores the alpha byte, and near-white
        // pixels on the circle's edge stay as they are.
        for (int x = 0; x < 1300; ++x)
            if ((row[x] & 0xffffff) == 0xffffff)
                row[x] = 0;
    }
    // Tells cairo that the pixels changed behind its back; otherwise it could draw from an
    // outdated copy.
    cairo_surface_mark_dirty(sheet);
    cairo_set_source_surface(cr, sheet, g - 650, 0);
    cairo_paint_with_alpha(cr, 128 / 255.0);
    // The context keeps its own reference while the sheet is its source, so giving up ours here is
    // fine.
    cairo_surface_destroy(sheet);
    rotozoom(cr, L["game_over.png"], 420, 110, 9.5, 1, 1);
    cairo_restore(cr);
}

void hiscore_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    blit(cr, L["menu_background.png"], 0, 0);
    centred(cr, L["menu_button_new1.png"], 400, 175);
    centred(cr, L["menu_button_settings1.png"], 400, 275);
    centred(cr, L["menu_button_credits1.png"], 400, 375);
    centred(cr, L["menu_button_exit1.png"], 400, 475);
    cairo_rectangle(cr, 0, 0, 800, 600);
    // White at 235 of 255 leaves only a faint trace of the menu buttons. The logo is drawn
    // afterwards to stay at full strength.
    cairo_set_source_rgba(cr, 1, 1, 1, 235 / 255.0);
    cairo_fill(cr);
    centred(cr, L["menu_logo.png"], 400, 50);
    text(cr, L["font.png"], "Survival1", 150, 151, 0, 0);
    const char *names[10] = {"Ninja", "Ann", "-", "-", "-", "-", "-", "-", "-", "-"};
    for (int i = 0; i < 10; ++i) {
        text(cr, L["font.png"], names[i], 150, 230 + 32 * i, 1, 0);
        // The trailing space counts as a cell in right alignment, so the score ends 19 pixels
        // before x 650.
        text(cr, L["font.png"], std::to_string(100000 - 10000 * i) + " ", 650, 230 + 32 * i, 1, 2);
    }
    centred(cr, L["button_back1.png"], 75, 575);
    cairo_restore(cr);
}

void name_entry_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    centred(cr, L["esc_background.png"], 400, 300);
    centred(cr, L["newhiscore.png"], 400, 235);
    blit(cr, L["newhiscorebar.png"], 250, 275);
    text(cr, L["font.png"], "Orbiter", 259, 284, 1, 0);
    centred(cr, L["stats_continue2.png"], 681, 575);
    // the stage end banner and buttons, which also sit on white
    centred(cr, L["playnextstage.png"], 400, 445);
    centred(cr, L["button_yes2.png"], 365, 495);
    centred(cr, L["button_no1.png"], 435, 495);
    cairo_restore(cr);
}

void loading_screen(cairo_t *cr, const Lib &L, double ox, double oy)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    centred(cr, L["loading.png"], 400, 200);
    // Both pictures are opaque and overlap between y 150 and 400, so this one has to come second
    // to show there.
    centred(cr, L["loadingbar.png"], 400, 375);
    // Stops after 90 of 130 steps to catch the bar partly filled. Each faint yellow strip overlaps
    // the ones before it, and the layers add up to the glow.
    for (int step = 0; step < 90; ++step) {
        int s = step * 643 / 130;
        // Both ends are inclusive, hence the + 1 in the width. Step 0 gives a single column at
        // 153; step 40 has s = 197 and covers 200 to 350. The limits 153 and 646 keep the strip
        // inside the bar.
        int a = std::max(153, s + 3), b = std::min(646, s + 153);
        cairo_rectangle(cr, a, 353, b - a + 1, 44);
        cairo_set_source_rgba(cr, 1, 1, 0, 10 / 255.0);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace

bool write_mockup(const std::vector<SheetEntry> &entries, const std::string &path)
{
    // path "x.png" gives x-game.png, x-menu.png, ...: one file per screen
    Lib L;
    // Stores addresses of the caller's pictures, so the vector must not change while the screens
    // are drawn.
    for (const auto &e : entries)
        L.m[e.path] = &e.img;
    // A path without the .png ending is used whole, so "x" gives the same names as "x.png".
    std::string stem =
        path.size() > 4 && path.substr(path.size() - 4) == ".png" ? path.substr(0, path.size() - 4) : path;
    using Draw = void (*)(cairo_t *, const Lib &, double, double);
    // The screens share one signature, so a new one needs only a function and a row here. Its
    // first word becomes part of the file name.
    const std::pair<const char *, Draw> screens[] = {
        {"game", game_screen},       {"menu", menu_screen},          {"shop", shop_screen},
        {"pause", pause_screen},     {"stats", stats_screen},        {"settings", settings_screen},
        {"stages", stage_screen},    {"gameover", game_over_screen}, {"hiscores", hiscore_screen},
        {"name", name_entry_screen}, {"loading", loading_screen},
    };
    try {
        for (auto &s : screens) {
            Image out(800, 600, false);
            s.second(out.cr(), L, 0, 0);
            // The first failed write ends the run; screens written before it stay on disk.
            if (!write_png(out, stem + "-" + s.first + ".png"))
                return false;
        }
    } catch (const std::out_of_range &) {
        // Reached when a screen asks for a picture that is not among the entries, be it filtered
        // out or rejected while being made.
        std::fprintf(stderr, "assetgen: the mock-up needs every picture (run without --only)\n");
        return false;
    }
    return true;
}

} // namespace assetgen
