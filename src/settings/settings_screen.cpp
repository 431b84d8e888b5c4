// TEMPORARY: the settings screen is not built yet; back to the main menu.
#include "settings.h"

#include "shell.h"

void settingsScreen() { program.nextScreen = Screen::MainMenu; }
