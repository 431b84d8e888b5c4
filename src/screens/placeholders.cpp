// TEMPORARY: stand-ins for the screens that are not built yet. Each one
// passes straight on to the next screen so that every game ends back at
// the main menu.
#include "screens.h"

#include "platform.h"
#include "shell.h"
#include "game.h"

#include <cstdio>
#include <cstring>

void gameOverScreen(bool survivalGame) { program.nextScreen = survivalGame ? Screen::StatsSurvival : Screen::Stats; }
void stats(bool survivalGame)
{
    program.nextScreen = survivalGame ? Screen::HiscoreTable : Screen::MainMenuIntro;
    for (int i = 1; i <= 10 && !survivalGame; i++) {
        char name[20];
        snprintf(name, sizeof name, "Stage%i", i);
        if (strcmp(currentMap, name) == 0) {
            program.nextScreen = Screen::StageEnd;
        }
    }
}
void credits() { program.nextScreen = Screen::MainMenu; }

void splashScreen()
{
    char line[100];
    snprintf(line, sizeof line, "It took %.0f milliseconds to load the game\n", (double)platform().ticks());
    log(line);
}
