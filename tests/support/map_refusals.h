// Small maps that the map reader refuses, one for each kind of fault: the
// text, the message of the one box it shows and the line it was reading.
// Shared by the reader's tests and the map checker's.
#pragma once

#include "game_harness.h"

#include <string>
#include <vector>

// Short ways to write map texts in tables of cases.
namespace maptext
{
extern const std::string E;              // the first line of every refusal's message
MapText with(void (*change)(MapText &)); // the canonical map, changed
std::string replaced(std::string text, const std::string &from, const std::string &to); // its first from
MapText threeBlocks();
} // namespace maptext

struct MapRefusal {
    const char *what;
    std::string text;
    std::string message;
    int line;
    std::string hint = ""; // said after the place, for spaces where tabs belong
};

std::vector<MapRefusal> mapRefusals();

// The whole text of the refusal's box for the map read from file: the
// message, the file and line, and the hint when there is one.
std::string refusalBox(const MapRefusal &r, const std::string &file);
