#include <iostream>

#include "ContentAccess.h"
#include "uBook.h"

int main() {
    using namespace lectern;
    try {
        TBook book;
        book.LoadFromStream(*OpenManifestStream());
        const std::string status = Package::Self().ReadHiddenString(1);
        std::cout << book.Title << '\n';
        if (!status.empty())
            std::cout << status << '\n';
        int number = 0;
        for (const TPage* p = &book; p; p = p->NextPage(), ++number) {
            int depth = 0;
            for (const TPage* q = p->Parent; q; q = q->Parent)
                ++depth;
            std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << p->Title
                      << (HasPageResource(number) ? "" : "  (no page)") << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << ExecutablePath() << ": " << e.what() << '\n';
        return 1;
    }
}
