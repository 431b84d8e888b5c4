// One page showing every picture with its name, for reviewing the art.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen
{

struct SheetEntry {
    std::string path;
    Image img;
};

bool write_contact_sheet(const std::vector<SheetEntry> &entries, const std::string &path, int zoom = 1);

} // namespace assetgen
