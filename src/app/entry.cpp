// The start-up layer: the log is standard output, line by line.
#include "app.h"
#include "assets.h"
#include "core.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return SDL_main(argc, argv);
}
