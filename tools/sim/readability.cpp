// orbitane-readability: how far each live enemy's outline stands from the
// field right around it, in pictures the simulator saved with
// ORBITANE_SIM_PICTURE and ORBITANE_SIM_ENEMIES=1 (tools/sim/readability.sh
// plays the games and sums it up).
//
//   orbitane-readability [--percentile P] PICTURE.bmp ...
//
// For every live enemy of every picture one line:
//   ENEMY file=F slot=S type=T box=X0,Y0,X1,Y1 edges=N score=D
// What a player sees is the enemy's own colour against the field around it,
// not its outermost pixel: that pixel and the next (the light halo every
// sprite has, 2 px wide) blend into the field. So at each point of the
// enemy's edge (its pixel beside the open field) the rim is the mean of its
// own pixels 2 to 5 in from the outermost one (ink and body) within 7 px, the
// field is the mean of the open pixels 2 to 4 out (none nearer than 2 to any
// enemy), and the point's distance is CIE76 (CIELAB, D65) between the two. D
// is the P-th percentile over the points (default 50, the median: half the
// outline stands at least D from the field). An enemy with fewer than 16 such
// points shows too little to judge: its line says score=none. What flies over
// the enemies for a moment (white in the mask) is neither field nor enemy.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const int fieldLeft = 150, fieldRight = 650, fieldBottom = 550;
const int fieldWidth = fieldRight - fieldLeft;
const int minimumEdges = 16;
// The rim: an enemy's pixels this deep (1 is the outermost); the field: open
// pixels up to this far out; reach covers both from an edge point.
const int rimShallowest = 3, rimDeepest = 6, fieldFurthest = 4, reach = 7;

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t)
{
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
}

Lab toLab(int r8, int g8, int b8)
{
    double r = linear(r8), g = linear(g8), b = linear(b8);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double distance(const Lab &p, const Lab &q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// A picture's field as 24-bit colours, read whatever the BMP's depth.
bool readField(const char *path, std::vector<Uint32> *pixels)
{
    SDL_Surface *loaded = SDL_LoadBMP(path);
    if (!loaded) {
        fprintf(stderr, "orbitane-readability: %s: %s\n", path, SDL_GetError());
        return false;
    }
    bool fits = loaded->w >= fieldRight && loaded->h >= fieldBottom;
    if (fits) {
        pixels->assign((size_t)fieldWidth * fieldBottom, 0);
        SDL_LockSurface(loaded);
        int bpp = loaded->format->BytesPerPixel;
        for (int y = 0; y < fieldBottom; y++) {
            const Uint8 *row = (const Uint8 *)loaded->pixels + y * loaded->pitch;
            for (int x = fieldLeft; x < fieldRight; x++) {
                Uint32 raw = 0;
                memcpy(&raw, row + x * bpp, (size_t)bpp);
                Uint8 r, g, b;
                SDL_GetRGB(raw, loaded->format, &r, &g, &b);
                (*pixels)[(size_t)y * fieldWidth + (x - fieldLeft)] = (Uint32)r << 16 | (Uint32)g << 8 | b;
            }
        }
        SDL_UnlockSurface(loaded);
    } else {
        fprintf(stderr, "orbitane-readability: %s: smaller than the game's screen\n", path);
    }
    SDL_FreeSurface(loaded);
    return fits;
}

struct EnemyScore {
    int slot = 0, type = 0;
    int x0 = fieldRight, y0 = fieldBottom, x1 = -1, y1 = -1;
    std::vector<double> edges;
};

std::string besideFile(const std::string &file, const char *suffix)
{
    std::string stem = file;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".bmp") == 0) {
        stem.resize(stem.size() - 4);
    }
    return stem + suffix;
}

// Chessboard distance, up to reach, from each pixel to the nearest pixel
// that is not its own: for an enemy's pixel, to the nearest pixel not of that
// enemy; for an open pixel, to the nearest enemy.
std::vector<int> distances(const std::vector<int> &owner, int w, int h, int upTo)
{
    std::vector<int> d(owner.size(), upTo);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int own = owner[(size_t)y * w + x];
            int best = upTo;
            for (int dy = -upTo + 1; dy < upTo; dy++) {
                for (int dx = -upTo + 1; dx < upTo; dx++) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= w || ny < 0 || ny >= h) {
                        continue;
                    }
                    int other = owner[(size_t)ny * w + nx];
                    bool differs = own == 0 ? other != 0 : other != own;
                    if (differs) {
                        best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
                    }
                }
            }
            d[(size_t)y * w + x] = best;
        }
    }
    return d;
}

bool scorePicture(const char *path, double percentile)
{
    std::vector<Uint32> picture, mask;
    if (!readField(path, &picture) || !readField(besideFile(path, ".enemies.bmp").c_str(), &mask)) {
        return false;
    }
    const int w = fieldWidth, h = fieldBottom;
    auto at = [](int x, int y) { return (size_t)y * fieldWidth + x; };
    std::vector<int> owner(picture.size());
    std::vector<Lab> lab(picture.size());
    for (size_t i = 0; i < picture.size(); i++) {
        owner[i] = (int)(mask[i] >> 16 & 0xff) | (int)(mask[i] >> 8 & 0xff) << 8;
        lab[i] = toLab(picture[i] >> 16 & 0xff, picture[i] >> 8 & 0xff, picture[i] & 0xff);
    }
    // depth: 1 on an enemy's outermost pixel, 2 one pixel in; away: 1 on
    // the open pixel beside an enemy. Both of those blend enemy and field.
    std::vector<int> depth = distances(owner, w, h, rimDeepest + 1);
    std::vector<int> away = distances(owner, w, h, fieldFurthest + 1);
    std::vector<EnemyScore> enemies(257);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int id = owner[at(x, y)];
            if (id == 0 || id > 256) {
                continue;
            }
            EnemyScore &e = enemies[id];
            e.slot = id - 1;
            e.type = (int)(mask[at(x, y)] & 0xff) - 1;
            e.x0 = std::min(e.x0, x + fieldLeft);
            e.y0 = std::min(e.y0, y);
            e.x1 = std::max(e.x1, x + fieldLeft);
            e.y1 = std::max(e.y1, y);
            // An edge: beside the open field; off the field's border is no edge.
            bool edge = false;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto &s : steps) {
                int nx = x + s[0], ny = y + s[1];
                edge = edge || (nx >= 0 && nx < w && ny >= 0 && ny < h && owner[at(nx, ny)] == 0);
            }
            if (!edge) {
                continue;
            }
            // Its rim here, inside the halo, and the field here, clear of
            // every enemy's blended pixels.
            Lab rim, field;
            int rims = 0, fields = 0;
            for (int dy = -reach; dy <= reach; dy++) {
                for (int dx = -reach; dx <= reach; dx++) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= w || ny < 0 || ny >= h) {
                        continue;
                    }
                    size_t p = at(nx, ny);
                    const Lab &q = lab[p];
                    Lab *sum = nullptr;
                    if (owner[p] == id && depth[p] >= rimShallowest && depth[p] <= rimDeepest &&
                        std::max(std::abs(dx), std::abs(dy)) <= rimDeepest + 1) {
                        sum = &rim;
                        rims++;
                    } else if (owner[p] == 0 && std::max(std::abs(dx), std::abs(dy)) <= fieldFurthest && away[p] >= 2 &&
                               away[p] <= fieldFurthest) {
                        sum = &field;
                        fields++;
                    }
                    if (sum) {
                        sum->l += q.l;
                        sum->a += q.a;
                        sum->b += q.b;
                    }
                }
            }
            if (rims >= 3 && fields >= 3) {
                Lab r{rim.l / rims, rim.a / rims, rim.b / rims};
                Lab f{field.l / fields, field.a / fields, field.b / fields};
                e.edges.push_back(distance(r, f));
            }
        }
    }
    for (EnemyScore &e : enemies) {
        if (e.x1 < 0) {
            continue;
        }
        char score[32] = "none";
        if ((int)e.edges.size() >= minimumEdges) {
            std::sort(e.edges.begin(), e.edges.end());
            size_t k = (size_t)(percentile / 100 * (double)(e.edges.size() - 1) + 0.5);
            snprintf(score, sizeof score, "%.1f", e.edges[std::min(k, e.edges.size() - 1)]);
        }
        printf("ENEMY file=%s slot=%d type=%d box=%d,%d,%d,%d edges=%zu score=%s\n", path, e.slot, e.type, e.x0, e.y0,
               e.x1, e.y1, e.edges.size(), score);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    double percentile = 50;
    int status = 0, pictures = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--percentile") == 0 && i + 1 < argc) {
            char *end = nullptr;
            percentile = strtod(argv[++i], &end);
            if (*end || !(percentile >= 0 && percentile <= 100)) {
                fprintf(stderr, "orbitane-readability: a percentile is 0 to 100, not '%s'\n", argv[i]);
                return 2;
            }
            continue;
        }
        pictures++;
        if (!scorePicture(argv[i], percentile)) {
            status = 1;
        }
    }
    if (pictures == 0) {
        fprintf(stderr, "usage: orbitane-readability [--percentile P] PICTURE.bmp ...\n");
        return 2;
    }
    return status;
}
