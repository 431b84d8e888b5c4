// Map files: the name of the map to play, the file search and the reader.
#include "game.h"

#include "shell.h"

#include <cstring>

char nykyinenkartta[20] = "";

void asetakartta(const char *nimi)
{
    strncpy(nykyinenkartta, nimi, 19);
    nykyinenkartta[19] = '\0';
}

bool avaakartta() { return false; }
bool lataakartta() { return false; }
