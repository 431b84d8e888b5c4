// Menus and screens: the shared screen loop, main and new-game menus, the
// shop, the esc menu, game over and statistics, splash and credits.
#pragma once

void menu(float alku);      // codes -1 and 0
void newgame(float alku);   // code 1
short kauppa();             // the shop overlay: 1-4 skill, 5 quit, 6 main menu
bool escmenu();             // the esc menu overlay: true = main menu
void gameoverf(bool survivalpeli); // codes 101 and 105
void stats(bool survivalpeli);     // codes 102 and 106
void splashruutu();
void tekijat();             // code 4
