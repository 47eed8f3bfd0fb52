#pragma once
// A singly linked list with a counted head. Appending and indexing walk the
// list, which stays cheap for the album's at most 1000 pictures.
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

template <typename T>
struct ListNode {
    T value;
    std::unique_ptr<ListNode> next;
};

template <typename T>
struct LinkedList {
    int count = 0;
    std::unique_ptr<ListNode<T>> first;

    LinkedList() = default;
    LinkedList(LinkedList&& other) noexcept
        : count(std::exchange(other.count, 0)), first(std::move(other.first)) {}
    LinkedList& operator=(LinkedList&& other) noexcept {
        if (this != &other) {
            release_nodes();
            count = std::exchange(other.count, 0);
            first = std::move(other.first);
        }
        return *this;
    }
    ~LinkedList() { release_nodes(); }

    // Frees the nodes one by one so that a long list cannot exhaust the stack.
    void release_nodes() {
        while (first) first = std::move(first->next);
        count = 0;
    }
};

// A cursor placed before the first node.
template <typename T>
struct ListCursor {
    ListNode<T>* node = nullptr;  // the node last returned; nullptr before the first
    ListNode<T>* head = nullptr;
};

template <typename T>
LinkedList<T> list_new() {
    return {};
}

template <typename T>
void list_append(LinkedList<T>& list, T value) {
    auto node = std::make_unique<ListNode<T>>(ListNode<T>{std::move(value), nullptr});
    std::unique_ptr<ListNode<T>>* slot = &list.first;
    while (*slot) slot = &(*slot)->next;
    *slot = std::move(node);
    ++list.count;
}

// Removes the first node whose value matches `value`; false when none does.
template <typename T, typename Key, typename Equal>
bool list_remove_match(LinkedList<T>& list, const Key& value, Equal equal) {
    for (std::unique_ptr<ListNode<T>>* slot = &list.first; *slot; slot = &(*slot)->next) {
        if (equal((*slot)->value, value)) {
            *slot = std::move((*slot)->next);
            --list.count;
            return true;
        }
    }
    return false;
}

// Removes the node at `index` and returns its value, or nothing outside 0 .. count - 1.
template <typename T>
std::optional<T> list_remove_at(LinkedList<T>& list, int index) {
    if (index < 0 || index >= list.count) return std::nullopt;
    std::unique_ptr<ListNode<T>>* slot = &list.first;
    for (int i = 0; i < index; ++i) slot = &(*slot)->next;
    std::optional<T> removed(std::move((*slot)->value));
    *slot = std::move((*slot)->next);
    --list.count;
    return removed;
}

// The value at `index`, or nothing when the list ends before it.
template <typename T>
T* list_get(LinkedList<T>& list, int index) {
    if (index < 0) return nullptr;
    ListNode<T>* node = list.first.get();
    for (int i = 0; node && i < index; ++i) node = node->next.get();
    return node ? &node->value : nullptr;
}

template <typename T>
const T* list_get(const LinkedList<T>& list, int index) {
    return list_get(const_cast<LinkedList<T>&>(list), index);
}

// The first or last value, or nothing for an empty list.
template <typename T>
T* list_first(LinkedList<T>& list) {
    return list_get(list, 0);
}

template <typename T>
const T* list_first(const LinkedList<T>& list) {
    return list_get(list, 0);
}

template <typename T>
T* list_last(LinkedList<T>& list) {
    return list_get(list, list.count - 1);
}

template <typename T>
const T* list_last(const LinkedList<T>& list) {
    return list_get(list, list.count - 1);
}

template <typename T>
void list_clear(LinkedList<T>& list) {
    list.release_nodes();
}

template <typename T>
ListCursor<T> list_iter(const LinkedList<T>& list) {
    return {nullptr, list.first.get()};
}

template <typename T>
bool list_iter_has_next(const ListCursor<T>& cursor) {
    return cursor.node ? cursor.node->next != nullptr : cursor.head != nullptr;
}

// Moves to the next node and returns it; nullptr past the end.
template <typename T>
ListNode<T>* list_iter_next(ListCursor<T>& cursor) {
    if (!list_iter_has_next(cursor)) return nullptr;
    cursor.node = cursor.node ? cursor.node->next.get() : cursor.head;
    return cursor.node;
}

}  // namespace corvane
