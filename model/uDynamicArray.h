#pragma once

#include <vector>

namespace lectern {

// A growable list of references. It never owns what it refers to; comparisons are by
// identity. Out-of-range access gives nullptr and a miss gives -1, never an error.
template <class T>
class TDynamicArray {
public:
    TDynamicArray() = default;
    TDynamicArray(const TDynamicArray&) = delete;
    TDynamicArray& operator=(const TDynamicArray&) = delete;
    virtual ~TDynamicArray() = default;

    int Count() const { return static_cast<int>(items_.size()); }

    T* Items(int index) const {
        if (index < 0 || index >= Count())
            return nullptr;
        return items_[static_cast<std::size_t>(index)];
    }

    void Add(T* item) { items_.push_back(item); }

    void Remove(const T* item) {
        const int i = IndexOf(item);
        if (i >= 0)
            items_.erase(items_.begin() + i);
    }

    int IndexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<T*> items_;
};

} // namespace lectern
