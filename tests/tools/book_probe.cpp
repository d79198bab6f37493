// A stand-in viewer for the command-line tests: prints the book it carries.
#include <iostream>

#include "ContentAccess.h"
#include "uBook.h"

// Prints the book title, then hidden string 1 from its own package, then one line per page, so
// command-line tests can compare output.
int main() {
    using namespace lectern;
    try {
        TBook book;
        book.LoadFromStream(*OpenManifestStream());
        std::cout << book.Title << '\n' << Package::Self().ReadHiddenString(1) << '\n';
        int number = 0;
        // Counting starts at the book itself as page 0, and number advances with each NextPage so
        // that it matches the page numbering HasPageResource expects.
        for (const TPage* p = &book; p; p = p->NextPage(), ++number)
            std::cout << number << ' ' << p->Title << (HasPageResource(number) ? "" : " (no page)")
                      << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << ExecutablePath() << ": " << e.what() << '\n';
        return 1;
    }
}
