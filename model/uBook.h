#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "uPage.h"

namespace lectern {

// Raised when a manifest cannot be read; the message says what is wrong and where.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The root page: the book itself, with its own details.
class TBook : public TPage {
public:
    TBook();

    std::string Author;
    std::string AuthorMail;
    std::string Info;

    // Fills the book from a manifest. A document that is not XML, or whose Version is not
    // a whole number, leaves the book unchanged; an error later in the document leaves
    // the pages read before it.
    void LoadFromStream(std::istream& stream);
    void LoadFromBytes(std::string_view manifest);
};

} // namespace lectern
