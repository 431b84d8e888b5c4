// The start-up layer: the log is standard output, line by line.
#include "app.h"
#include "assets.h"
#include "core.h"

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A log whose reader went away (orbitane | head -1) is a failed write,
    // not the end of the game and of what it has yet to save.
    signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return SDL_main(argc, argv);
}
