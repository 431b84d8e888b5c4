// TEMPORARY: stand-ins for the mode screens that are not built yet.
#include "modes.h"

#include "game.h"
#include "shell.h"

void showHiscores(bool) { program.nextScreen = 0; }
void newHiscore() { program.nextScreen = 104; }
void stageEnd() { program.nextScreen = -1; }
void customMap() { program.nextScreen = 1; }
TutorialRequest tutorial(SlotState) { return TutorialRequest::None; }

void stageSelect()
{
    setCurrentMap("Stage1");
    program.nextScreen = 100;
}

void survival()
{
    setCurrentMap("Survival1");
    program.nextScreen = 100;
}
