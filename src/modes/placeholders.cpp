// TEMPORARY: stand-ins for the mode screens that are not built yet.
#include "modes.h"

#include "game.h"
#include "shell.h"

void showHiscores(bool) { program.nextScreen = Screen::MainMenu; }
void newHiscore() { program.nextScreen = Screen::HiscoreTable; }
void stageEnd() { program.nextScreen = Screen::MainMenuIntro; }
void customMap() { program.nextScreen = Screen::NewGameMenu; }
TutorialRequest tutorial(SlotState) { return TutorialRequest::None; }

void stageSelect()
{
    setCurrentMap("Stage1");
    program.nextScreen = Screen::Game;
}

void survival()
{
    setCurrentMap("Survival1");
    program.nextScreen = Screen::Game;
}
