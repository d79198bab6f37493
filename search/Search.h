#pragma once
// Full-text search over a book's pages, without a window: lectern-pack, the benchmarks and
// the viewer's search pane run this same code.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lectern {

class Package;
class TBook;
class TPage;

// The query as a search uses it: blanks and control characters (bytes 0 to 32) trimmed at
// both ends, lower-cased with the rules for Russian.
std::string NormalizeQuery(std::string_view raw);

struct SearchHit {
    int pageNumber = 0;
    const TPage* page = nullptr;
    std::string title;
};

// How a query stands on one page, for a result's tooltip.
struct HitDetails {
    int occurrences = 0;  // in title and text together
    std::string context;  // the first occurrence with some text around it
};

// The pages of one book, in page-number order, with their texts once read. The package
// never changes while the program runs, so a text, once extracted, serves every later
// search. Run may be called from any one thread at a time.
class BookSearch {
public:
    BookSearch(const TBook& book, const Package& package);
    ~BookSearch();

    int PageCount() const { return static_cast<int>(pages_.size()); }

    // Visits every page with a resource in page-number order and reports the pages whose
    // title and text, joined and lower-cased, contain query (already normalized). Returns
    // false when keepGoing said stop. Errors of a page (an unreadable entry) propagate.
    bool Run(const std::string& query, const std::function<void(const SearchHit&)>& onHit,
             const std::function<bool(int done, int total)>& keepGoing = {});

    std::vector<SearchHit> Find(const std::string& query);

    // Occurrences and context of query on page i; may run beside Run on another thread.
    HitDetails Describe(int i, const std::string& query);

    // The lower-cased title-and-text of page i (extracting it when needed).
    const std::string& LoweredText(int i);

private:
    struct Page;
    void Extract(Page& p);

    const Package& package_;
    std::vector<std::unique_ptr<Page>> pages_;
};

} // namespace lectern
