// This executable carries tests/fixtures/searchbook in its own .rsrc section.
#include <gtest/gtest.h>

#include "ContentAccess.h"
#include "Search.h"
#include "uBook.h"

using namespace lectern;

namespace {

struct Fixture : ::testing::Test {
    TBook book;
    std::unique_ptr<BookSearch> search;
    void SetUp() override {
        book.LoadFromStream(*Package::Self().OpenManifestStream());
        search = std::make_unique<BookSearch>(book, Package::Self());
    }
    std::vector<int> Pages(const std::string& raw) {
        std::vector<int> out;
        for (const auto& h : search->Find(NormalizeQuery(raw)))
            out.push_back(h.pageNumber);
        return out;
    }
};

} // namespace

TEST(SearchQuery, TrimsAndLowerCases) {
    EXPECT_EQ(NormalizeQuery("  \t\r\nТОК Сила\x01 "), "ток сила");
    EXPECT_EQ(NormalizeQuery(" \t "), "");
    EXPECT_EQ(NormalizeQuery("ЁЛКА"), "ёлка");
}

TEST_F(Fixture, FindsPagesInPageOrder) {
    const struct {
        const char* query;
        std::vector<int> pages;
    } cases[] = {
        {"ток", {1, 2}},                  // page 2 only by its title
        {"ТОК", {1, 2}},                  // capitals find the same
        {"электричеств", {0, 1}},         // page 0 is searched like any other
        {"токпостоянные", {2}},           // title and text join without a separator
        {"сила тока", {1}},               // across inline elements
        {"ток измеряют", {1}},            // a no-break space is a space
        {"оптика", {3, 6}},               // equal titles give two hits
        {"невидимое", {}},                // scripts are not text
        {"скрытый", {}},
        {"var", {}},
        {"a < b & c > d", {4}},
        {"&", {4}},
        {"«цитата»", {4}},
        {"без страницы", {}},             // a page without a resource is passed over
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pages(c.query), c.pages) << c.query;
}

TEST_F(Fixture, HitsCarryCountsContextAndTheirPage) {
    const auto hits = search->Find(NormalizeQuery("ток"));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].page, book.Pages(0));
    EXPECT_EQ(hits[0].title, "Электричество");
    const HitDetails first = search->Describe(hits[0].pageNumber, "ток");
    EXPECT_EQ(first.occurrences, 3);  // ТОК, Ток, то|ка
    EXPECT_NE(first.context.find("ТОК"), std::string::npos) << first.context;
    EXPECT_EQ(search->Describe(hits[1].pageNumber, "ток").occurrences, 1);
    EXPECT_EQ(search->Describe(5, "ток").occurrences, 0);  // no page resource
}

TEST_F(Fixture, RepeatedSearchesAgreeAndCanStop) {
    EXPECT_EQ(Pages("линз"), (std::vector<int>{3, 6}));
    EXPECT_EQ(Pages("линз"), (std::vector<int>{3, 6}));
    int calls = 0;
    const bool finished = search->Run(
        "о", [](const SearchHit&) {}, [&](int done, int) { return ++calls, done < 2; });
    EXPECT_FALSE(finished);
}
