// TEMPORARY: stand-ins for the mode screens that are not built yet.
#include "modes.h"

#include "game.h"
#include "shell.h"

void showHiscores(bool) { program.nextScreen = Screen::MainMenu; }
void newHiscore() { program.nextScreen = Screen::HiscoreTable; }
