#pragma once

#include <memory>
#include <string>

#include "uDynamicArray.h"

namespace lectern {

// One page of a book; its elements are its child pages, which it owns: destroying a page
// destroys its subtree. Every text is UTF-8.
class TPage : public TDynamicArray<TPage> {
public:
    TPage() = default;
    ~TPage() override;

    std::string ID;
    std::string Title;
    TPage* Parent = nullptr;

    // A non-empty text is taken as it is, an empty one gets a fresh random identifier in
    // braces; either way the result is lower-cased.
    void AssignID(const std::string& text);

    // Takes ownership of page, which must not stand in any list yet, and appends it.
    TPage* AttachPage(std::unique_ptr<TPage> page);
    TPage* AddPage(const std::string& title, const std::string& id);

    TPage* Pages(int index) const { return Items(index); }

    // Pre-order index within the root's tree (root = 0); -1 if the root does not hold it.
    int PageNumber() const;
    // The page after this one in pre-order, or nullptr after the last.
    TPage* NextPage() const;

    const TPage* Root() const;
};

// A version-4 UUID in braces, lower case: {xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}.
// Empty when no random source is available.
std::string NewGuidText();

} // namespace lectern
