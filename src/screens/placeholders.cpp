// TEMPORARY: stand-ins for the screens that are not built yet. Each one
// passes straight on to the next screen so that every game ends back at
// the main menu.
#include "screens.h"

#include "platform.h"
#include "shell.h"

void gameOverScreen(bool survivalGame) { program.nextScreen = survivalGame ? Screen::StatsSurvival : Screen::Stats; }
void stats(bool survivalGame) { program.nextScreen = survivalGame ? Screen::HiscoreTable : Screen::MainMenuIntro; }
void credits() { program.nextScreen = Screen::MainMenu; }

void splashScreen()
{
    char line[100];
    snprintf(line, sizeof line, "It took %.0f milliseconds to load the game\n", (double)platform().ticks());
    log(line);
}
