// The settings files.
#include "settings.h"

#include "shell.h"

short fasterloading = 0, nosplash = 0, showloadingtime = 0, showfpseverywhere = 0;
short mapdebug = 0, mapdebugkeys = 0, showexpgoals = 0, fullscreen = 0;
short showparticles = 1, sightsetting = 0, aanenvoimakkuus = 128, musiikinvoimakkuus = 128;
int gfxviivavari[3] = {0, 0, 0}, gfxpistevari[3] = {0, 0, 0};

void lataafsasetus() {}
void lataaasetukset() {}
void lataagfxasetukset() {}
void luoasetustiedosto() {}
void luogfxtiedosto() {}
void tallennaasetukset() {}
void naytaasetusvirhe() { naytavirhe("Error while loading settings"); }
void naytagfxvirhe() { naytavirhe("Error while loading graphic settings"); }
