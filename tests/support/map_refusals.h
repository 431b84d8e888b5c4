// Small maps that the map reader refuses, one for each kind of fault: the
// text, the message of the one box it shows and the line it was reading.
// Shared by the reader's tests and the map checker's.
#pragma once

#include <string>
#include <vector>

struct MapRefusal {
    const char *what;
    std::string text;
    std::string message;
    int line;
};

std::vector<MapRefusal> mapRefusals();
