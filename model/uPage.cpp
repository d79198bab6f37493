/*
 * Implements page ownership and tree navigation. AttachPage links a child to its parent, and the
 * destructor tears subtrees down through that link. Page numbering and successor lookup both walk
 * the whole tree in pre-order, starting from the root. NewGuidText supplies random identifiers for
 * pages given no ID.
 */
#include "uPage.h"

#include <cstdio>
#include <random>

#include "TextCase.h"

namespace lectern {

std::string NewGuidText() {
    unsigned char b[16];
    try {
        std::random_device rd;
        // Each random_device call yields 32 bits, spread over four bytes, low byte first. If the
        // device throws, the result is empty.
        for (int i = 0; i < 16; i += 4) {
            const unsigned v = rd();
            for (int k = 0; k < 4; ++k)
                b[i + k] = static_cast<unsigned char>(v >> (8 * k));
        }
    } catch (const std::exception&) {
        return {};
    }
    // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10, the RFC 4122
    // variant.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // The buffer holds 38 characters (two braces, 32 hex digits, four dashes) plus the terminator.
    char text[39];
    std::snprintf(text, sizeof text,
                  "{%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x}", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

TPage::~TPage() {
    // Each child takes itself out of this list as it goes.
    while (Count() > 0)
        delete Pages(Count() - 1);
    if (Parent)
        Parent->Remove(this);
}

void TPage::AssignID(const std::string& text) {
    ID = LowerRussian(text.empty() ? NewGuidText() : text);
}

TPage* TPage::AttachPage(std::unique_ptr<TPage> page) {
    TPage* p = page.release();
    p->Parent = this;
    Add(p);
    return p;
}

TPage* TPage::AddPage(const std::string& title, const std::string& id) {
    auto page = std::make_unique<TPage>();
    page->Title = title;
    page->AssignID(id);
    return AttachPage(std::move(page));
}

const TPage* TPage::Root() const {
    const TPage* p = this;
    while (p->Parent)
        p = p->Parent;
    return p;
}

namespace {

// Pre-order walk with an explicit stack so that a deep tree cannot exhaust the call stack.
template <class Visit>
void WalkPreOrder(const TPage* root, Visit visit) {
    // Each stack entry holds a page and the index of its next child to visit. As soon as visit
    // returns false, the whole walk stops.
    std::vector<std::pair<const TPage*, int>> stack;
    if (!visit(root))
        return;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        auto& [page, next] = stack.back();
        if (next >= page->Count()) {
            stack.pop_back();
            continue;
        }
        const TPage* child = page->Pages(next++);
        if (!visit(child))
            return;
        stack.emplace_back(child, 0);
    }
}

} // namespace

// Take a root with children A and B, where A holds A1: the order root, A, A1, B gives numbers 0,
// 1, 2, 3. counter counts the pages visited before this one.
int TPage::PageNumber() const {
    int counter = 0;
    bool found = false;
    WalkPreOrder(Root(), [&](const TPage* p) {
        if (p == this) {
            found = true;
            return false;
        }
        ++counter;
        return true;
    });
    return found ? counter : -1;
}

// The walk stops at the first page visited after this one. For the last page in pre-order it ends
// with result still null.
TPage* TPage::NextPage() const {
    bool found = false;
    TPage* result = nullptr;
    WalkPreOrder(Root(), [&](const TPage* p) {
        if (found) {
            result = const_cast<TPage*>(p);
            return false;
        }
        if (p == this)
            found = true;
        return true;
    });
    return result;
}

} // namespace lectern
