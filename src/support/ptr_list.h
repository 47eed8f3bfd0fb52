#pragma once
// A growable array that grows by a fixed step (copying its items), as the
// video-size texts, music lists and dialog results use it.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

inline constexpr int PTRLIST_DEFAULT_CAPACITY = 10;
inline constexpr int PTRLIST_DEFAULT_GROW_BY = 10;

template <typename T>
struct PtrList {
    std::vector<T> items;
    int capacity = PTRLIST_DEFAULT_CAPACITY;  // slots held; grows by `growBy` when full
    int growBy = PTRLIST_DEFAULT_GROW_BY;

    int count() const { return static_cast<int>(items.size()); }
};

// A start capacity or growth step of 0 or less means 10.
template <typename T>
PtrList<T> ptrlist_new(int capacity = PTRLIST_DEFAULT_CAPACITY, int grow_by = PTRLIST_DEFAULT_GROW_BY) {
    PtrList<T> list;
    list.capacity = capacity > 0 ? capacity : PTRLIST_DEFAULT_CAPACITY;
    list.growBy = grow_by > 0 ? grow_by : PTRLIST_DEFAULT_GROW_BY;
    list.items.reserve(static_cast<std::size_t>(list.capacity));
    return list;
}

// Appends `item` and returns the new count.
template <typename T>
int ptrlist_push(PtrList<T>& list, T item) {
    if (list.count() >= list.capacity) {
        list.capacity += list.growBy;
        list.items.reserve(static_cast<std::size_t>(list.capacity));
    }
    list.items.push_back(std::move(item));
    return list.count();
}

// Index of the first item for which `equal(item, key)` holds, or -1.
template <typename T, typename Key, typename Equal>
int ptrlist_find(const PtrList<T>& list, const Key& key, Equal equal) {
    for (int i = 0; i < list.count(); ++i) {
        if (equal(list.items[static_cast<std::size_t>(i)], key)) return i;
    }
    return -1;
}

// The item at `index`, or nothing outside 0 .. count - 1.
template <typename T>
T* ptrlist_get(PtrList<T>& list, int index) {
    if (index < 0 || index >= list.count()) return nullptr;
    return &list.items[static_cast<std::size_t>(index)];
}

template <typename T>
const T* ptrlist_get(const PtrList<T>& list, int index) {
    return ptrlist_get(const_cast<PtrList<T>&>(list), index);
}

// Removes and returns the item at `index`; the following items move down one place.
template <typename T>
std::optional<T> ptrlist_remove_at(PtrList<T>& list, int index) {
    if (index < 0 || index >= list.count()) return std::nullopt;
    auto at = list.items.begin() + index;
    std::optional<T> removed(std::move(*at));
    list.items.erase(at);
    return removed;
}

// Empties the list; the capacity stays.
template <typename T>
void ptrlist_clear(PtrList<T>& list) {
    list.items.clear();
}

}  // namespace corvane
