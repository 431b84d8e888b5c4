// Frame services: the event pump with the quit question, the frame limiter
// and meter, angle and distance, and the music and sound wrappers.
#include "shell.h"

#include "platform.h"
#include "settings.h"

#include <cmath>

// Asks about closing the window, paces the frames, computes angles and distances, and starts music
// and sounds through the platform. A yes in hoidatapahtumat sets kokonaanpois, and nothing here
// clears it again. laskefps first adds the previous frame's time to the sum and then measures the
// current one from alkuaika, which must be set when a frame starts.
Uint32 alkuaika = 0, loppuaika = 0;
short frame = 0, framerate = 25;
int fps = 999;
short fpslaskuri = 9;
int fpssumma = 0;

bool hoidatapahtumat()
{
    int pyynnot = platform().takeQuitRequests();
    for (int n = 0; n < pyynnot; n++) {
        if (platform().messageBox("", "Really quit?", true)) {
            menuvalinta = -1;
            kokonaanpois = true;
        }
    }
    return kokonaanpois;
}

void laskefps()
{
    fpslaskuri++;
    fpssumma += frame;
    if (fpslaskuri >= 20) {
        if (fpssumma != 0) {
            fps = 20000 / fpssumma;
        }
        if (fps > 999) {
            fps = 999;
        }
        fpslaskuri = 0;
        fpssumma = 0;
    }
    loppuaika = platform().ticks();
    Uint32 kesto = loppuaika - alkuaika; // wraps with the 32-bit counter
    frame = kesto > 32767 ? 32767 : (short)kesto;
    // Only the remainder is slept: 10 ms of work in a 25 ms frame waits 15. The wait is not part
    // of frame, so fps follows the work.
    if (frame < framerate) {
        platform().delay((Uint32)(framerate - frame));
    }
}

float laskekulma(float x1, float y1, float x2, float y2)
{
    if (x1 == x2) {
        return y1 >= y2 ? 1.5707964f : 4.712389f;
    }
    float k = (y1 - y2) / (x2 - x1);
    double kulma = x2 > x1 ? atan((double)k) : atan((double)k) + 3.14159265;
    // Brings the result into 0 to 2 pi: from (0,0) to (1,1) k is -1, and -0.785 becomes 5.498.
    if (kulma < 0) {
        kulma += 6.2831853;
    }
    return (float)kulma;
}

float laskeetaisyys(float x1, float y1, float x2, float y2)
{
    double dx = (double)x1 - x2, dy = (double)y1 - y2;
    return (float)sqrt(dx * dx + dy * dy);
}

void soitamusiikki(Mix_Music *musiikki, short kerrat)
{
    if (platform().playMusic(musiikki, kerrat) == -1) {
        snprintf(viesti, sizeof viesti, "Mix_PlayMusic: %s", SDL_GetError());
        naytavirhe(viesti);
    }
    Mix_VolumeMusic(musiikinvoimakkuus);
}

void soitaaani(Mix_Chunk *aani)
{
    if (platform().playChannel(aani) == -1) {
        snprintf(viesti, sizeof viesti, " ERROR: Mix_PlayChannel: %s", SDL_GetError());
        log(viesti);
    }
    Mix_Volume(-1, aanenvoimakkuus);
}
