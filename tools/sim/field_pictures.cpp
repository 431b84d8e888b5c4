#include "field_pictures.h"

#include "draw.h"
#include "game.h"
#include "core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::vector<PictureAsked> picturesAsked(const char *text)
{
    std::vector<PictureAsked> asked;
    if (!text) {
        return asked;
    }
    std::string all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        std::string part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = part.find(':');
        char *end = nullptr;
        long frame = colon == std::string::npos ? 0 : strtol(part.c_str(), &end, 10);
        if (colon != std::string::npos && end == part.c_str() + colon && frame > 0 && colon + 1 < part.size()) {
            asked.push_back({frame, part.substr(colon + 1)});
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return asked;
}

namespace
{

// The playfield, where the panels do not cover it.
const int fieldLeft = 150, fieldRight = 650, fieldBottom = 550;

SDL_Surface *plainSurface()
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xff0000, 0xff00, 0xff, 0);
}

std::string besideFile(const std::string &file, const char *suffix)
{
    std::string stem = file;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".bmp") == 0) {
        stem.resize(stem.size() - 4);
    }
    return stem + suffix;
}

// Draws the same thing over black and over white and hands each field pixel
// of the mask to mark with how much of the backdrop shows through it: the
// least and the most over its three channels (0 covered, 255 clear).
template <class Draw, class Mark>
void throughPixels(SDL_Surface *overBlack, SDL_Surface *overWhite, SDL_Surface *mask, Draw draw, Mark mark)
{
    SDL_FillRect(overBlack, nullptr, SDL_MapRGB(overBlack->format, 0, 0, 0));
    SDL_FillRect(overWhite, nullptr, SDL_MapRGB(overWhite->format, 255, 255, 255));
    {
        DrawingInto into(overBlack);
        draw();
    }
    {
        DrawingInto into(overWhite);
        draw();
    }
    SDL_LockSurface(overBlack);
    SDL_LockSurface(overWhite);
    SDL_LockSurface(mask);
    for (int y = 0; y < fieldBottom; y++) {
        const Uint32 *b = (const Uint32 *)((const Uint8 *)overBlack->pixels + y * overBlack->pitch);
        const Uint32 *w = (const Uint32 *)((const Uint8 *)overWhite->pixels + y * overWhite->pitch);
        Uint32 *out = (Uint32 *)((Uint8 *)mask->pixels + y * mask->pitch);
        for (int x = fieldLeft; x < fieldRight; x++) {
            int least = 255, most = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int through = (int)((w[x] >> shift) & 0xff) - (int)((b[x] >> shift) & 0xff);
                least = through < least ? through : least;
                most = through > most ? through : most;
            }
            mark(out[x], least, most);
        }
    }
    SDL_UnlockSurface(mask);
    SDL_UnlockSurface(overWhite);
    SDL_UnlockSurface(overBlack);
}

// Which pixels of the field one enemy covers at least half: drawn alone over
// black and over white, a pixel it covers moves less than half the way.
void markEnemy(const Enemy &enemy, int frameNumber, SDL_Surface *overBlack, SDL_Surface *overWhite, Uint32 mark,
               SDL_Surface *mask, long *pixels)
{
    throughPixels(
        overBlack, overWhite, mask, [&] { drawLiveEnemy(enemy, frameNumber); },
        [&](Uint32 &out, int, int most) {
            if (most < 128) {
                out = mark;
                (*pixels)++;
            }
        });
}

// What is drawn over the enemies for a moment (a kill's splatter in flight,
// sparks, gains) is no part of the field: the pixels it covers a quarter or
// more are marked white, neither field nor enemy. The sight is left out: it
// follows a pointer the picture does not know.
void markCover(const Match &m, SDL_Surface *overBlack, SDL_Surface *overWhite, SDL_Surface *mask)
{
    GameView view;
    view.sightLine = view.sightCircle = false;
    Uint32 white = SDL_MapRGB(mask->format, 255, 255, 255);
    throughPixels(
        overBlack, overWhite, mask, [&] { drawAboveEnemies(m, view); },
        [&](Uint32 &out, int least, int) {
            if (least < 192) {
                out = white;
            }
        });
}

void saveEnemies(const Match &m, const std::string &file)
{
    SDL_Surface *mask = plainSurface(), *overBlack = plainSurface(), *overWhite = plainSurface();
    std::string listName = besideFile(file, ".enemies.txt");
    FILE *list = fopen(listName.c_str(), "w");
    if (mask && overBlack && overWhite && list) {
        SDL_FillRect(mask, nullptr, 0);
        // The picture was drawn before this frame's clocks moved on.
        int drawnFrame = m.game.frameNumber - 1;
        for (int n = 0; n < maxEnemies && m.world.enemies[n].state != SlotState::Unused; n++) {
            const Enemy &e = m.world.enemies[n];
            if (e.state != SlotState::Live) {
                continue;
            }
            int id = n + 1;
            Uint32 mark = SDL_MapRGB(mask->format, (Uint8)(id & 0xff), (Uint8)(id >> 8), (Uint8)((int)e.type + 1));
            long pixels = 0;
            markEnemy(e, drawnFrame, overBlack, overWhite, mark, mask, &pixels);
            fprintf(list, "%d %d %.1f %.1f %.1f %ld\n", n, (int)e.type, e.x, e.y, e.size, pixels);
        }
        markCover(m, overBlack, overWhite, mask);
        SDL_SaveBMP(mask, besideFile(file, ".enemies.bmp").c_str());
    } else {
        fprintf(stderr, "orbitane-sim: could not write the enemies of %s\n", file.c_str());
    }
    if (list) {
        fclose(list);
    }
    SDL_FreeSurface(overWhite);
    SDL_FreeSurface(overBlack);
    SDL_FreeSurface(mask);
}

} // namespace

void saveFieldPicture(const Match &m, const std::string &file, bool withEnemies)
{
    if (!program.display) {
        return;
    }
    SDL_SaveBMP(program.display, file.c_str());
    if (withEnemies) {
        saveEnemies(m, file);
    }
}
