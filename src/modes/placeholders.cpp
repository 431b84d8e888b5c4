// TEMPORARY: stand-ins for the mode screens that are not built yet.
#include "modes.h"

#include "game.h"
#include "shell.h"

void showHiscores(bool) { nextScreen = 0; }
void newHiscore() { nextScreen = 104; }
void stageEnd() { nextScreen = -1; }
void customMap() { nextScreen = 1; }
short tutorial(short) { return 0; }

void stageSelect()
{
    setCurrentMap("Stage1");
    nextScreen = 100;
}

void survival()
{
    setCurrentMap("Survival1");
    nextScreen = 100;
}
