// Main menu and new-game menu.
#include "screens.h"

#include "shell.h"

void menu(float)
{
    // Stand-in: no menu yet, so leave at once.
    kokonaanpois = true;
    menuvalinta = -1;
}

void newgame(float) { menuvalinta = 0; }
