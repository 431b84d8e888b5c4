// A map named on the command line: the program starts in its game.
#include "app.h"

#include "platform.h"
#include "screens.h"

#include <cstring>

bool readStartMap(int argc, char *argv[], std::string *map, std::string *error)
{
    for (int i = 1; i < argc; i++) {
        const char *value = nullptr;
        if (strcmp(argv[i], "--map") == 0) {
            value = i + 1 < argc ? argv[++i] : "";
        } else if (strncmp(argv[i], "--map=", 6) == 0) {
            value = argv[i] + 6;
        } else {
            continue;
        }
        if (!value[0]) {
            *error = "--map needs the name of a map (Stage3, MyMap)";
            return false;
        }
        *map = value;
    }
    return true;
}

Screen runScreens(const StartOptions &options, const std::string &startMap)
{
    if (startMap.empty()) {
        if (!terminationRequested()) {
            splashScreen();
        }
        return runDispatcher(options);
    }
    // The name goes to the game as a menu would give it; the map reader
    // reports a map it cannot find or read, and the main menu follows.
    setCurrentMap(startMap.c_str());
    return runDispatcher(options, Screen::Game);
}
