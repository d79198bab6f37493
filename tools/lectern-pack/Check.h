#pragma once

#include <string>
#include <vector>

#include "BookSource.h"

namespace lectern::pack {

// Whatever would break the book, one line a finding, each naming the file or entry.
std::vector<std::string> CheckBook(const BookSource& src);

} // namespace lectern::pack
