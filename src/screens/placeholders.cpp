// TEMPORARY: stand-ins for the screens that are not built yet. Each one
// passes straight on to the next screen so that every game ends back at
// the main menu.
#include "screens.h"

#include "platform.h"
#include "shell.h"

#include <cstdio>

void credits() { program.nextScreen = Screen::MainMenu; }

void splashScreen()
{
    char line[100];
    snprintf(line, sizeof line, "It took %.0f milliseconds to load the game\n", (double)platform().ticks());
    log(line);
}
