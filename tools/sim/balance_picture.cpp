// The picture of a balance run, drawn with Cairo: enemies alive and the
// score over game time for every game, and the spread of the results.
#include "balance.h"

#include "safe_file.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// Turns the results of a balance run into one PNG. writeBalancePicture first scans the played
// games for the largest time, score and enemy count, rounds these up to scales, and then draws a
// title and key, two plots of lines over time and two plots of dots. Each plot is a Plot, which
// maps values to pixels; drawAxes draws its grid first so that the courses or dots land on top.
// All drawing goes through one Cairo context, so colour, font and line width stay as the last
// helper left them. The finished image is collected in memory before the target file is touched.
const int width = 1000, height = 820;
const double left = 80, right = 970; // the plots' horizontal extent

struct Colour {
    double r, g, b;
};

Colour botColour(const std::string &bot)
{
    if (bot == "good") {
        return {0.16, 0.38, 0.75};
    }
    // Bots other than "good" and "beginner" all share the orange.
    return bot == "beginner" ? Colour{0.20, 0.60, 0.30} : Colour{0.90, 0.49, 0.13};
}

Colour outcomeColour(const std::string &outcome)
{
    if (outcome == "won") {
        return {0.18, 0.62, 0.25};
    }
    if (outcome == "lost") {
        return {0.84, 0.15, 0.16};
    }
    return {0.55, 0.55, 0.55};
}

void setColour(cairo_t *cr, Colour c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// y is the baseline. align says which part of the text sits at x: negative the left end, 0 the
// middle, positive the right end. The font set here stays on cr, and the key relies on that when
// it measures a label after drawing it.
void text(cairo_t *cr, double x, double y, const std::string &s, double size, bool bold = false, int align = -1)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double at = align < 0 ? x : align == 0 ? x - e.x_advance / 2 : x - e.x_advance;
    cairo_move_to(cr, at, y);
    cairo_show_text(cr, s.c_str());
}

// A round step for about count ticks up to max: 1, 2 or 5 times a power of ten.
double tickStep(double max, int count)
{
    // max must be above 0, because the logarithm has no finite value at 0. For max 1234 and count
    // 5, raw is 246.8 and power 100; 100 and 200 are too small, so the step is 500.
    double raw = max / count;
    double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    return 10 * power;
}

// Ticks of game time fall on whole minutes or round parts of one.
double timeStep(double maxFrames)
{
    const double steps[] = {400, 800, 1200, 2400, 4800, 7200, 12000, 24000, 48000, 72000, 144000};
    for (double s : steps) {
        // Takes the finest step that needs at most 8 intervals. At 40 frames a second 2400 is one
        // minute: 10000 frames would need 8.3 steps of 1200, so they get 2400.
        if (maxFrames / s <= 8) {
            return s;
        }
    }
    return tickStep(maxFrames, 8);
}

std::string clockText(double frames)
{
    // 40 frames make a second, so 2400 frames read "1:00".
    long seconds = std::lround(frames / 40);
    char t[32];
    snprintf(t, sizeof t, "%ld:%02ld", seconds / 60, seconds % 60);
    return t;
}

std::string numberText(double v)
{
    char t[32];
    // %g drops trailing zeros, so 15000 becomes "15k" and 1500000 becomes "1.5M".
    if (v >= 1000000) {
        snprintf(t, sizeof t, "%gM", v / 1000000);
    } else if (v >= 10000) {
        snprintf(t, sizeof t, "%gk", v / 1000);
    } else {
        snprintf(t, sizeof t, "%g", v);
    }
    return t;
}

// Maps values to pixels, with 0 at the left and bottom edges. Cairo's y grows downward, hence the
// subtraction from y1: with y0 75, y1 300 and yMax 40, a value of 10 lands at 243.75. xMax and
// yMax are divisors and must not be 0.
struct Plot {
    double x0, y0, x1, y1; // the area, top left to bottom right
    double xMax, yMax;
    double x(double v) const { return x0 + (x1 - x0) * v / xMax; }
    double y(double v) const { return y1 - (y1 - y0) * v / yMax; }
};

// Frame, grid and labels; time runs along x unless xIsTime is false.
void drawAxes(cairo_t *cr, const Plot &p, const std::string &title, bool xIsTime, bool yTicks = true)
{
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    double xs = xIsTime ? timeStep(p.xMax) : tickStep(p.xMax, 6);
    // The small allowance keeps the last tick when repeated adding of v has drifted just past the
    // maximum.
    for (double v = xs; v <= p.xMax + 1e-9; v += xs) {
        // Cairo's whole coordinates lie between pixels. The half centres a line of width 1 on one
        // pixel column instead of smearing it over two.
        cairo_move_to(cr, std::round(p.x(v)) + 0.5, p.y0);
        cairo_line_to(cr, std::round(p.x(v)) + 0.5, p.y1);
    }
    double ys = tickStep(p.yMax, 5);
    if (yTicks) {
        for (double v = ys; v <= p.yMax + 1e-9; v += ys) {
            cairo_move_to(cr, p.x0, std::round(p.y(v)) + 0.5);
            cairo_line_to(cr, p.x1, std::round(p.y(v)) + 0.5);
        }
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_rectangle(cr, std::round(p.x0) + 0.5, std::round(p.y0) + 0.5, std::round(p.x1 - p.x0),
                    std::round(p.y1 - p.y0));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (double v = 0; v <= p.xMax + 1e-9; v += xs) {
        text(cr, p.x(v), p.y1 + 15, xIsTime ? clockText(v) : numberText(v), 11, false, 0);
    }
    if (yTicks) {
        for (double v = 0; v <= p.yMax + 1e-9; v += ys) {
            text(cr, p.x0 - 6, p.y(v) + 4, numberText(v), 11, false, 1);
        }
    }
    text(cr, p.x0, p.y0 - 8, title, 13, true);
}

// Every game's course of one measure as a line in its bot's colour; a lost
// game ends in a red cross.
void drawCourses(cairo_t *cr, const Plot &p, const std::vector<PlayedGame> &games, bool alive)
{
    // The clip keeps lines and crosses inside the frame. Cairo can only narrow a clip, so without
    // the restore at the end everything drawn later would be cut to this plot.
    cairo_save(cr);
    cairo_rectangle(cr, p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const PlayedGame &g : games) {
        if (!g.played || g.course.empty()) {
            continue;
        }
        // Partly transparent, so that overlapping games still show through one another.
        setColour(cr, botColour(g.bot), 0.55);
        // Each line starts at zero time and zero value, ahead of the first sample.
        cairo_move_to(cr, p.x(0), p.y(0));
        for (const PlayedGame::Second &s : g.course) {
            cairo_line_to(cr, p.x((double)s.frame), p.y((double)(alive ? s.alive : s.score)));
        }
        cairo_stroke(cr);
    }
    // The crosses get a pass of their own, so that no later game's line covers them.
    cairo_set_line_width(cr, 2);
    setColour(cr, outcomeColour("lost"));
    for (const PlayedGame &g : games) {
        if (!g.played || g.course.empty() || g.outcome != "lost") {
            continue;
        }
        const PlayedGame::Second &s = g.course.back();
        double x = p.x((double)s.frame), y = p.y((double)(alive ? s.alive : s.score));
        cairo_move_to(cr, x - 4, y - 4);
        cairo_line_to(cr, x + 4, y + 4);
        cairo_move_to(cr, x - 4, y + 4);
        cairo_line_to(cr, x + 4, y - 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// One row of dots per bot, coloured by outcome, with the median marked.
void drawSpread(cairo_t *cr, const Plot &p, const std::vector<std::string> &bots, const std::vector<PlayedGame> &games,
                bool time)
{
    // With three bots in a plot 140 high a row is about 47 pixels, and the dots sit at offsets of
    // 0, about 5.6 and about 11.2 either way; the sixth game is back at the first offset.
    double rowHeight = (p.y1 - p.y0) / (double)bots.size();
    for (size_t b = 0; b < bots.size(); b++) {
        double mid = p.y0 + rowHeight * ((double)b + 0.5);
        setColour(cr, botColour(bots[b]));
        text(cr, p.x0 - 6, mid + 4, bots[b], 12, true, 1);
        std::vector<double> values;
        int n = 0;
        for (const PlayedGame &g : games) {
            if (g.bot != bots[b] || !g.played) {
                continue;
            }
            double v = time ? (double)g.frames : (double)g.score;
            values.push_back(v);
            // Spread a little up and down so that equal results stay apart.
            double dy = ((n++ % 5) - 2) * rowHeight * 0.12;
            setColour(cr, outcomeColour(g.outcome), 0.85);
            cairo_arc(cr, p.x(v), mid + dy, 4.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // A bot without a played game keeps its label but gets no bar; the median below would
        // index outside an empty vector.
        if (values.empty()) {
            continue;
        }
        std::sort(values.begin(), values.end());
        size_t k = values.size();
        // An even count takes the mean of the middle two: 10, 20, 30, 40 give 25.
        double median = k % 2 ? values[k / 2] : (values[k / 2 - 1] + values[k / 2]) / 2;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, p.x(median), mid - rowHeight * 0.4);
        cairo_line_to(cr, p.x(median), mid + rowHeight * 0.4);
        cairo_stroke(cr);
    }
}

// Cairo hands over the PNG in pieces, and closure is the string that gathers them. Appending by
// length keeps the zero bytes in the data.
cairo_status_t appendPng(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool writeBalancePicture(const std::string &path, const std::string &map, const std::vector<std::string> &bots,
                         const std::vector<PlayedGame> &games, std::string *error)
{
    // The starting values keep every scale above 0 even when no game was played, as tickStep and
    // Plot need.
    double maxFrames = 40, maxAlive = 1, maxScore = 1;
    int count = 0;
    for (const PlayedGame &g : games) {
        if (!g.played) {
            continue;
        }
        count++;
        maxFrames = std::max(maxFrames, (double)g.frames);
        maxScore = std::max(maxScore, (double)g.score);
        for (const PlayedGame::Second &s : g.course) {
            maxAlive = std::max(maxAlive, (double)s.alive);
            maxScore = std::max(maxScore, (double)s.score);
        }
    }
    // Round the scales up to a tick.
    maxAlive = std::ceil(maxAlive / tickStep(maxAlive, 5)) * tickStep(maxAlive, 5);
    // A top score of 1234 has a step of 500 and becomes 1500. The rounded maximum yields the same
    // step again in drawAxes, so the top grid line meets the frame.
    maxScore = std::ceil(maxScore / tickStep(maxScore, 5)) * tickStep(maxScore, 5);
    maxFrames = std::ceil(maxFrames / timeStep(maxFrames)) * timeStep(maxFrames);

    // A failed creation gives a surface in an error state, not null; drawing on it does nothing,
    // and the error comes out as the status of the PNG write.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    // A new image surface starts out black, so the white ground has to be painted first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    char title[128];
    snprintf(title, sizeof title, "%s: %d games", map.c_str(), count);
    text(cr, left, 30, title, 18, true);
    // The key: the bots' lines, then the outcomes' dots.
    double x = right;
    // The key is laid out from the right edge leftward, each entry moving x by its measured width.
    // The names are therefore listed backward and read won, lost, timeout.
    for (const char *outcome : {"timeout", "lost", "won"}) {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x, 30, outcome, 12, false, 1);
        cairo_text_extents_t e;
        cairo_text_extents(cr, outcome, &e);
        setColour(cr, outcomeColour(outcome));
        cairo_arc(cr, x - e.x_advance - 10, 26, 4.5, 0, 2 * M_PI);
        cairo_fill(cr);
        x -= e.x_advance + 30;
    }
    // Also backward, so the bots read in their given order. The test comes before the decrement,
    // which lets the unsigned index reach 0 and stop there.
    for (size_t b = bots.size(); b-- > 0;) {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::string label = bots[b] + " bot";
        text(cr, x, 30, label, 12, false, 1);
        cairo_text_extents_t e;
        cairo_text_extents(cr, label.c_str(), &e);
        setColour(cr, botColour(bots[b]));
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, x - e.x_advance - 30, 26);
        cairo_line_to(cr, x - e.x_advance - 8, 26);
        cairo_stroke(cr);
        x -= e.x_advance + 50;
    }

    // Both upper plots share their horizontal extent and maxFrames, so a moment in one lies
    // straight above the same moment in the other.
    Plot alive{left, 75, right, 300, maxFrames, maxAlive};
    drawAxes(cr, alive, "Enemies alive", true);
    drawCourses(cr, alive, games, true);
    Plot score{left, 350, right, 575, maxFrames, maxScore};
    drawAxes(cr, score, "Score", true);
    drawCourses(cr, score, games, false);

    // Two plots of 415 pixels with a gap of 60 between them; the right one's bot names are drawn
    // in that gap.
    double half = (right - left - 60) / 2;
    // yMax is only a placeholder of 1 here: drawSpread places its rows from y0 and y1, and the y
    // ticks are off.
    Plot times{left, 640, left + half, 780, maxFrames, 1};
    drawAxes(cr, times, "Time survived", true, false);
    drawSpread(cr, times, bots, games, true);
    Plot scores{right - half, 640, right, 780, maxScore, 1};
    drawAxes(cr, scores, "Final score", false, false);
    drawSpread(cr, scores, bots, games, false);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    text(cr, right, 812, "game time in minutes; a cross ends a lost game; a bar marks the median", 11, false, 1);

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string png;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendPng, &png);
    // Freed before the status is looked at, so both outcomes release it; png already holds its own
    // bytes.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = cairo_status_to_string(status);
        return false;
    }
    char reason[256];
    // Reached only with a complete PNG, so a failure in Cairo leaves whatever is at path alone.
    if (!replaceFile(path.c_str(), png, reason, sizeof reason)) {
        *error = reason;
        return false;
    }
    return true;
}
