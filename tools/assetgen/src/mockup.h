// Preview screens composed from the pictures as the game places them.
#pragma once

#include <string>
#include <vector>

#include "contact_sheet.h"

namespace assetgen
{

bool write_mockup(const std::vector<SheetEntry> &entries, const std::string &path);

} // namespace assetgen
