// TEMPORARY: stand-ins for the mode screens that are not built yet.
#include "modes.h"

#include "game.h"
#include "shell.h"

void naytahiscoret(bool) { menuvalinta = 0; }
void newhiscore() { menuvalinta = 104; }
void stageloppu() { menuvalinta = -1; }
void custommap() { menuvalinta = 1; }
short tutorial(short) { return 0; }

void staget()
{
    asetakartta("Stage1");
    menuvalinta = 100;
}

void survival()
{
    asetakartta("Survival1");
    menuvalinta = 100;
}
