/*
 * Keeps one Page record per page of a book and extracts each page's text at most once, on
 * whichever thread claims it first. The atomic state moves from 0 to 1 by compare-exchange, and
 * the claimer stores 2 with release after writing text, lowered and error, so any reader that sees
 * 2 with acquire also sees those fields. LoweredText is the single way in: it claims or waits,
 * then rethrows a stored error. Run starts helper threads that claim pages ahead through a shared
 * counter while the calling thread walks the pages in order; Describe and Find build on
 * LoweredText and Run.
 */
#include "Search.h"

#include <thread>

#include <libxml/parser.h>

#include "ContentAccess.h"
#include "HtmlParser.h"
#include "TextCase.h"
#include "uBook.h"

namespace lectern {

// pages_ holds each Page by unique_ptr, so a record never moves while threads refer to it.
struct BookSearch::Page {
    int number = 0;
    const TPage* page = nullptr;
    std::string title;
    bool hasResource = false;
    // 0: not read, 1: being read, 2: ready.
    std::atomic<int> state{0};
    std::string text;     // title and body text as shown
    std::string lowered;  // the same, lower-cased
    // Set when extraction threw; the page still reaches state 2, and every later LoweredText
    // rethrows it.
    std::exception_ptr error;
};

// Example: " \tМир\r\n" gives "мир"; bytes of UTF-8 sequences are all above 32, so they are never
// trimmed.
std::string NormalizeQuery(std::string_view raw) {
    std::size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 32)
        --e;
    return LowerRussian(raw.substr(b, e - b));
}

// Walks the page chain starting at the book itself, numbering from 0 in chain order. hasResource
// is recorded up front so Run can skip pages without an entry. xmlInitParser runs before any
// helper thread can parse.
BookSearch::BookSearch(const TBook& book, const Package& package) : package_(package) {
    xmlInitParser();
    int number = 0;
    for (const TPage* p = &book; p; p = p->NextPage(), ++number) {
        auto page = std::make_unique<Page>();
        page->number = number;
        page->page = p;
        page->title = p->Title;
        page->hasResource = package.HasPageResource(number);
        pages_.push_back(std::move(page));
    }
}

BookSearch::~BookSearch() = default;

// Joins title and body text with no separator. Any exception from reading the entry or parsing is
// stored, not thrown, so it never escapes a helper thread.
void BookSearch::Extract(Page& p) {
    try {
        p.text = p.title + ExtractBodyText(package_.PageBytes(p.number));
        p.lowered = LowerRussian(p.text);
    } catch (...) {
        p.error = std::current_exception();
    }
}

// at() throws out_of_range for a bad index. Only the caller whose compare-exchange succeeds
// extracts the page.
const std::string& BookSearch::LoweredText(int i) {
    Page& p = *pages_.at(static_cast<std::size_t>(i));
    int expected = 0;
    if (p.state.compare_exchange_strong(expected, 1)) {
        Extract(p);
        p.state.store(2, std::memory_order_release);
    }
    // If another thread holds the page, this waits, yielding so the wait does not monopolise a
    // core.
    while (p.state.load(std::memory_order_acquire) != 2)
        std::this_thread::yield();
    if (p.error)
        std::rethrow_exception(p.error);
    return p.lowered;
}

bool BookSearch::Run(const std::string& query, const std::function<void(const SearchHit&)>& onHit,
                     const std::function<bool(int, int)>& keepGoing) {
    const int total = PageCount();
    std::atomic<bool> stop{false};
    // Helpers read pages ahead while this thread consumes them in order.
    std::atomic<int> next{0};
    std::vector<std::thread> helpers;
    bool pending = false;
    for (const auto& p : pages_)
        pending = pending || (p->hasResource && p->state.load() == 0);
    if (pending) {
        // hardware_concurrency may return 0, hence the floor of 1; one fewer helper than cores is
        // started because this thread extracts too.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned t = 1; t < cores; ++t)
            helpers.emplace_back([&] {
                // next++ hands each index to one helper only. A page this thread has already
                // claimed fails the exchange and is skipped.
                for (int i = next++; i < total && !stop; i = next++) {
                    Page& p = *pages_[static_cast<std::size_t>(i)];
                    int expected = 0;
                    if (p.hasResource && p.state.compare_exchange_strong(expected, 1)) {
                        Extract(p);
                        p.state.store(2, std::memory_order_release);
                    }
                }
            });
    }
    // The destructor sets stop and joins the helpers on every way out of Run, including the early
    // return and an exception from LoweredText or onHit. It is declared after stop, next and
    // helpers, so it runs before they are destroyed.
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Joiner() {
            stop = true;
            for (auto& t : threads)
                t.join();
        }
    } joiner{stop, helpers};

    for (int i = 0; i < total; ++i) {
        // keepGoing sees how many pages are done so far; when it returns false, Run returns false
        // at once.
        if (keepGoing && !keepGoing(i, total))
            return false;
        Page& p = *pages_[static_cast<std::size_t>(i)];
        if (!p.hasResource)
            continue;
        // May rethrow a page's stored error, which ends the search.
        const std::string& text = LoweredText(i);
        const auto at = text.find(query);
        // An empty query still reads every page but reports none.
        if (query.empty() || at == std::string::npos)
            continue;
        onHit(SearchHit{p.number, p.page, p.title});
    }
    // The final progress report; its return value is ignored.
    if (keepGoing)
        keepGoing(total, total);
    return true;
}

// Returns empty details for a bad index, an empty query, a page without a resource, or a query
// that is not on the page. Occurrences do not overlap because each search resumes after the
// previous match, so "aaaa" with "aa" counts 2.
HitDetails BookSearch::Describe(int i, const std::string& query) {
    HitDetails d;
    if (i < 0 || i >= PageCount() || query.empty() || !pages_[static_cast<std::size_t>(i)]->hasResource)
        return d;
    const std::string& text = LoweredText(i);
    const std::string& shown = pages_[static_cast<std::size_t>(i)]->text;
    const auto at = text.find(query);
    if (at == std::string::npos)
        return d;
    for (auto pos = at; pos != std::string::npos; pos = text.find(query, pos + query.size()))
        ++d.occurrences;
    // The context comes from the text as shown when lower-casing kept its length.
    const std::string& source = shown.size() == text.size() ? shown : text;
    // Example: at = 100 with a 6-byte query gives bytes 60 to 146, before widening.
    std::size_t from = at > 40 ? at - 40 : 0;
    std::size_t to = std::min(source.size(), at + query.size() + 40);
    // Moves each end off UTF-8 continuation bytes (10xxxxxx) so that no character is split: from
    // steps back to a lead byte and to steps forward past the tail.
    while (from > 0 && (static_cast<unsigned char>(source[from]) & 0xC0) == 0x80)
        --from;
    while (to < source.size() && (static_cast<unsigned char>(source[to]) & 0xC0) == 0x80)
        ++to;
    // An ellipsis marks each side where the text was cut.
    d.context = (from > 0 ? "…" : "") + source.substr(from, to - from) + (to < source.size() ? "…" : "");
    // Line and cell separators become spaces so the context reads as one line.
    for (char& c : d.context)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return d;
}

// No keepGoing is passed, so Run's result is always true here unless a page error is thrown.
std::vector<SearchHit> BookSearch::Find(const std::string& query) {
    std::vector<SearchHit> hits;
    Run(query, [&](const SearchHit& h) { hits.push_back(h); });
    return hits;
}

} // namespace lectern
