// TEMPORARY: stand-ins for the screens that are not built yet. Each one
// passes straight on to the next screen so that every game ends back at
// the main menu.
#include "screens.h"

#include "platform.h"
#include "shell.h"

void gameoverf(bool survivalpeli) { menuvalinta = survivalpeli ? 102 : 106; }
void stats(bool survivalpeli) { menuvalinta = survivalpeli ? 104 : -1; }
void tekijat() { menuvalinta = 0; }

void splashruutu()
{
    char rivi[100];
    snprintf(rivi, sizeof rivi, "It took %.0f milliseconds to load the game\n", (double)platform().ticks());
    log(rivi);
}
