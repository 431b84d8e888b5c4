// Settings: the two settings files and the settings screen.
#pragma once

extern short fasterloading, nosplash, showloadingtime, showfpseverywhere;
extern short mapdebug, mapdebugkeys, showexpgoals, fullscreen;
extern short showparticles, sightsetting, aanenvoimakkuus, musiikinvoimakkuus;
extern int gfxviivavari[3], gfxpistevari[3];

// Set once a settings file could not be written and that was reported;
// later write failures in the same run are only logged.
extern bool asetuskirjoitusvirhe;

void lataafsasetus();
void lataaasetukset();
void lataagfxasetukset();
void luoasetustiedosto();
void luogfxtiedosto();
void tallennaasetukset();
void naytaasetusvirhe();
void naytagfxvirhe();

// The settings screen (screen code 3).
void asetusruutu();
