#pragma once
// Writes a 32-bit .res image, the form in which a book travels inside an executable.

#include <map>
#include <string>
#include <vector>

#include "ResourceFile.h"

namespace lectern {

// Entries in the given order, each with its data, after the leading empty entry.
std::string WriteRes(const std::vector<ResourceEntry>& entries);

// A string-table block (16 slots) from slot -> UTF-8 text; absent slots are empty.
std::string BuildStringBlock(const std::map<int, std::string>& slots);

} // namespace lectern
