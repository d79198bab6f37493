/*
 * Tests the page tree and the container beneath it. TDynamicArray stores pointers it does not own,
 * removes the first matching entry and answers nullptr for indexes out of range. TPage and TBook
 * form a tree through AddPage and AttachPage; pages are numbered in preorder, and NextPage walks
 * that same order. Deleting a page frees its subtree and removes it from its parent, which
 * CountingPage measures through a global counter that each test resets.
 */
#include <gtest/gtest.h>

#include <regex>

#include "uBook.h"

using namespace lectern;

namespace {
// Empty type used only for its address; the array stores pointers and never copies or frees the
// objects.
struct Obj {};

// Counts destructions so that ownership can be observed.
int g_destroyed = 0;
// Page that counts its own destructions in g_destroyed, so deletion through the tree can be
// counted.
struct CountingPage : TPage {
    ~CountingPage() override { ++g_destroyed; }
};
} // namespace

TEST(DynamicArray, IdentityAndMisses) {
    TDynamicArray<Obj> list;
    Obj a, b, c, same;
    // Any index out of range, including on an empty list or a negative index, yields nullptr.
    EXPECT_EQ(list.Items(0), nullptr);
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(3), nullptr);
    EXPECT_EQ(list.IndexOf(&same), -1);
    // Removing a pointer that is not stored leaves the count at 3.
    list.Remove(&same);
    EXPECT_EQ(list.Count(), 3);

    list.Remove(&b);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), &a);
    EXPECT_EQ(list.Items(1), &c);

    // Duplicates are allowed: after this the list is a, c, a; IndexOf finds the first a, and
    // Remove drops only that one, leaving c, a.
    list.Add(&a);
    EXPECT_EQ(list.IndexOf(&a), 0);
    list.Remove(&a);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), &c);
    EXPECT_EQ(list.Items(1), &a);
}

TEST(Page, AssignIdLowerCasesAndGeneratesV4Guids) {
    TPage p;
    EXPECT_EQ(p.ID, "");
    p.AssignID("{ABCDEF00-AAAA-BBBB-CCCC-DDDDEEEEFFFF}");
    EXPECT_EQ(p.ID, "{abcdef00-aaaa-bbbb-cccc-ddddeeeeffff}");
    // Lower-casing also applies to Cyrillic letters, and the value does not need to be in GUID
    // form.
    p.AssignID("ГЛАВА-Z");
    EXPECT_EQ(p.ID, "глава-z");

    // Version-4 GUID in lower case: the third group starts with 4 and the fourth with 8, 9, a or
    // b.
    const std::regex guid(
        R"(\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\})");
    p.AssignID("");
    const std::string first = p.ID;
    EXPECT_EQ(first.size(), 38u);
    EXPECT_TRUE(std::regex_match(first, guid)) << first;
    // Each empty ID generates a new value.
    p.AssignID("");
    EXPECT_NE(p.ID, first);
}

TEST(Page, NewBookDefaults) {
    TBook book;
    EXPECT_EQ(book.Title, "Новая книга");
    EXPECT_EQ(book.ID.size(), 38u);
    EXPECT_TRUE(book.Author.empty());
    EXPECT_TRUE(book.AuthorMail.empty());
    EXPECT_TRUE(book.Info.empty());
    EXPECT_EQ(book.Count(), 0);
    EXPECT_EQ(book.Parent, nullptr);
    // Every new book gets its own generated ID.
    EXPECT_NE(TBook().ID, book.ID);
}

TEST(Page, AddPageAttachesAsLastChild) {
    TBook book;
    TPage* a = book.AddPage("A", "{ID-A}");
    TPage* b = book.AddPage("B", "");
    EXPECT_EQ(book.Pages(0), a);
    EXPECT_EQ(book.Pages(1), b);
    EXPECT_EQ(book.Pages(2), nullptr);
    EXPECT_EQ(book.Pages(-1), nullptr);
    EXPECT_EQ(a->Parent, &book);
    EXPECT_EQ(a->Title, "A");
    // The ID passed to AddPage goes through the same lower-casing as AssignID, and an empty one is
    // generated.
    EXPECT_EQ(a->ID, "{id-a}");
    EXPECT_EQ(b->ID.size(), 38u);
}

TEST(Page, NumbersAndReadingOrder) {
    // book(0) -> first(1) -> {c1(2), c2(3)}, second(4)
    TBook book;
    TPage* first = book.AddPage("first", "");
    TPage* c1 = first->AddPage("c1", "");
    TPage* c2 = first->AddPage("c2", "");
    TPage* second = book.AddPage("second", "");

    const std::vector<const TPage*> order{&book, first, c1, c2, second};
    // Numbers follow preorder from the book at 0, matching the diagram above.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->PageNumber(), static_cast<int>(i)) << order[i]->Title;

    std::vector<const TPage*> walked;
    for (const TPage* p = &book; p; p = p->NextPage())
        walked.push_back(p);
    EXPECT_EQ(walked, order);

    TPage lone;
    // A page with no parent and no children is number 0 and has no next page.
    EXPECT_EQ(lone.PageNumber(), 0);
    EXPECT_EQ(lone.NextPage(), nullptr);
}

TEST(Page, NextPageClimbsToTheNearestAncestorWithASibling) {
    TBook book;
    TPage* a = book.AddPage("a", "");
    TPage* deep = a->AddPage("a1", "")->AddPage("a11", "")->AddPage("a111", "");
    TPage* b = book.AddPage("b", "");
    // After the last page in a branch, NextPage goes up until it finds an ancestor with a next
    // sibling; here that is a, whose sibling is b.
    EXPECT_EQ(deep->NextPage(), b);
    // book 0, a 1, a1 2, a11 3, a111 4.
    EXPECT_EQ(deep->PageNumber(), 4);
    EXPECT_EQ(b->NextPage(), nullptr);
}

TEST(Page, DestroyingAPageDestroysItsSubtreeAndLeavesItsParent) {
    g_destroyed = 0;
    TBook book;
    TPage* keep = book.AddPage("keep", "");
    // keep is a plain TPage, so only the CountingPage pages are counted.
    TPage* doomed = book.AttachPage(std::make_unique<CountingPage>());
    for (int i = 0; i < 5; ++i) {
        TPage* child = doomed->AttachPage(std::make_unique<CountingPage>());
        child->AttachPage(std::make_unique<CountingPage>());
    }
    ASSERT_EQ(book.Count(), 2);
    delete doomed;
    // doomed, its 5 children and their 5 children: 1 + 5 + 5 = 11.
    EXPECT_EQ(g_destroyed, 11);
    // The deleted page has removed itself from the book, leaving only keep.
    EXPECT_EQ(book.Count(), 1);
    EXPECT_EQ(book.Pages(0), keep);
}

TEST(Page, DestroyingTheBookDestroysEveryPage) {
    g_destroyed = 0;
    {
        TBook book;
        TPage* a = book.AttachPage(std::make_unique<CountingPage>());
        a->AttachPage(std::make_unique<CountingPage>());
        book.AttachPage(std::make_unique<CountingPage>());
    }
    // When the book goes out of scope, all three attached pages are destroyed, the nested one
    // included.
    EXPECT_EQ(g_destroyed, 3);
}
