/*
 * Tests three small containers and two hash functions: PtrList, a vector-backed list whose
 * capacity grows by a fixed step; LinkedList, a singly linked list of owned nodes read through a
 * cursor; and HashMap, a chained table with power-of-two capacity that doubles when its count
 * reaches a threshold. The helper values_by_cursor reads a LinkedList through its cursor and
 * checks that the cursor returns null once exhausted. Several cases pin exact capacities,
 * thresholds and key order after doubling, so any change to growth or bucket order shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hash_map.h"
#include "support/linked_list.h"
#include "support/ptr_list.h"

namespace corvane {
namespace {

TEST(PtrList, GrowsByItsStepAndKeepsOrder) {
    PtrList<std::string> list = ptrlist_new<std::string>();
    EXPECT_EQ(list.capacity, 10);
    // ptrlist_push returns the new count; ten pushes fill the default capacity of 10 exactly
    // without growing.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ptrlist_push(list, std::to_string(i)), i + 1);
    EXPECT_EQ(list.capacity, 10);
    // The eleventh push finds capacity 10 full and grows by one step to 20.
    EXPECT_EQ(ptrlist_push(list, std::string("10")), 11);
    EXPECT_EQ(list.capacity, 20);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(*ptrlist_get(list, i), std::to_string(i));

    PtrList<int> odd = ptrlist_new<int>(3, -1);  // a step of 0 or less means 10
    for (int i = 0; i < 4; ++i) ptrlist_push(odd, i);
    // The list starts at capacity 3; the fourth push finds it full and adds the fallback step of
    // 10, giving 13.
    EXPECT_EQ(odd.capacity, 13);
    // An initial capacity of 0 also yields 10.
    EXPECT_EQ(ptrlist_new<int>(0, 0).capacity, 10);
}

TEST(PtrList, FindRemoveAndOutOfRangeAccess) {
    PtrList<std::string> list = ptrlist_new<std::string>();
    for (const char* text : {"a", "b", "c", "b"}) ptrlist_push(list, std::string(text));
    auto same_text = [](const std::string& item, const std::string& key) { return item == key; };
    // The index of the first match is returned, so the second "b" at index 3 is never reported; -1
    // means no match.
    EXPECT_EQ(ptrlist_find(list, std::string("b"), same_text), 1);
    EXPECT_EQ(ptrlist_find(list, std::string("z"), same_text), -1);

    // Removal returns the item and shifts later items down, keeping their order.
    EXPECT_EQ(ptrlist_remove_at(list, 1), "b");
    EXPECT_EQ(list.items, (std::vector<std::string>{"a", "c", "b"}));
    // Negative and past-the-end indexes give null from get and an empty result from remove instead
    // of failing.
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(ptrlist_get(list, index), nullptr) << index;
        EXPECT_FALSE(ptrlist_remove_at(list, index)) << index;
    }
    ptrlist_clear(list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(ptrlist_get(list, 0), nullptr);
}

// Collects values in list order, then checks that one more next past the end returns null.
std::vector<int> values_by_cursor(const LinkedList<int>& list) {
    std::vector<int> values;
    ListCursor<int> cursor = list_iter(list);
    while (list_iter_has_next(cursor)) values.push_back(list_iter_next(cursor)->value);
    EXPECT_EQ(list_iter_next(cursor), nullptr);
    return values;
}

TEST(LinkedList, AppendGetRemoveAndIterate) {
    LinkedList<int> list = list_new<int>();
    EXPECT_EQ(list_first(list), nullptr);
    EXPECT_EQ(list_last(list), nullptr);
    EXPECT_TRUE(values_by_cursor(list).empty());

    for (int value : {10, 20, 30, 20}) list_append(list, value);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(*list_first(list), 10);
    EXPECT_EQ(*list_last(list), 20);
    EXPECT_EQ(*list_get(list, 2), 30);
    EXPECT_EQ(list_get(list, 4), nullptr);
    EXPECT_EQ(list_get(list, -1), nullptr);

    auto same = [](int a, int b) { return a == b; };
    EXPECT_TRUE(list_remove_match(list, 20, same));  // the first match only
    EXPECT_FALSE(list_remove_match(list, 99, same));
    EXPECT_EQ(values_by_cursor(list), (std::vector<int>{10, 30, 20}));

    // Index 2 now holds the last 20. After it is removed only two nodes remain, so index 2 is out
    // of range.
    EXPECT_EQ(list_remove_at(list, 2), 20);
    EXPECT_FALSE(list_remove_at(list, 2));
    EXPECT_EQ(values_by_cursor(list), (std::vector<int>{10, 30}));
}

TEST(LinkedList, MovingHandsOverTheNodesAndTheCount) {
    LinkedList<int> source = list_new<int>();
    list_append(source, 1);
    list_append(source, 2);
    // Move construction leaves the source with count 0 and no nodes.
    LinkedList<int> moved(std::move(source));
    EXPECT_EQ(source.count, 0);
    EXPECT_EQ(list_get(source, 0), nullptr);
    EXPECT_EQ(values_by_cursor(moved), (std::vector<int>{1, 2}));
    // Move assignment hands the nodes back and leaves moved empty.
    source = std::move(moved);
    EXPECT_EQ(moved.count, 0);
    EXPECT_EQ(source.count, 2);
    list_append(moved, 3);  // a moved-from list is empty and usable
    EXPECT_EQ(*list_last(moved), 3);
}

TEST(LinkedList, RemovingTheOnlyNodeLeavesAnEmptyList) {
    LinkedList<int> list = list_new<int>();
    list_append(list, 7);
    EXPECT_EQ(list_remove_at(list, 0), 7);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list_first(list), nullptr);
    list_append(list, 8);  // still usable
    EXPECT_EQ(*list_last(list), 8);
}

TEST(LinkedList, AVeryLongListIsFreedWithoutExhaustingTheStack) {
    LinkedList<int> list = list_new<int>();
    ListNode<int>* last = nullptr;
    for (int i = 0; i < 200000; ++i) {  // appended at the known tail to keep the test fast
        auto node = std::make_unique<ListNode<int>>(ListNode<int>{i, nullptr});
        ListNode<int>* raw = node.get();
        (last ? last->next : list.first) = std::move(node);
        last = raw;
    }
    // The nodes were linked by hand, so the count is set to match before clearing.
    list.count = 200000;
    // Each node owns the next through unique_ptr, so freeing by chained destructors would nest
    // 200000 calls; clearing must release them without that depth.
    list_clear(list);
    EXPECT_EQ(list.count, 0);
}

TEST(HashMap, TextHashIsSignedCharTimes31) {
    EXPECT_EQ(text_hash(""), 0u);
    EXPECT_EQ(text_hash("hello"), 99162322u);
    EXPECT_EQ(text_hash("\xe4"), 0xffffffe4u);       // bytes above 0x7f count as negative
    EXPECT_EQ(text_hash("\xe4\xb8\xad"), 0xffff8dd9u);  // "中" in UTF-8
    EXPECT_EQ(mix_hash(16), 17u);
    EXPECT_EQ(mix_hash(0x12345678u), 0x133249b7u);
}

TEST(HashMap, CapacityIsTheNextPowerOfTwo) {
    struct Case {
        int start;
        int capacity;
        int threshold;
    };
    for (Case c : {Case{-5, 1, 1}, Case{1, 1, 1}, Case{2, 2, 1}, Case{16, 16, 12}, Case{17, 32, 24},
                   Case{32, 32, 24}}) {
        // The threshold is the capacity times 0.75, truncated, with 1 as the least. 16 gives 12, 2
        // gives 1.5 truncated to 1, and 1 gives 1 rather than 0. Any start of 1 or less gives
        // capacity 1.
        auto map = map_new<int, int>(c.start, 0.75f);
        EXPECT_EQ(map.capacity, c.capacity) << c.start;
        EXPECT_EQ(map.threshold, c.threshold) << c.start;
    }
}

TEST(HashMap, TheTwelfthTextKeyDoublesTheDefaultMap) {
    auto map = map_new<std::string, int>();
    // map_put returns the old value, empty for a new key. Eleven keys stay below the threshold of
    // 12.
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(map_put(map, "key" + std::to_string(i), i));
    EXPECT_EQ(map.capacity, 16);
    // The twelfth entry reaches threshold 12, so capacity doubles to 32 and the threshold becomes
    // 24.
    map_put(map, "key11", 11);  // literal keys convert
    EXPECT_EQ(map.capacity, 32);
    EXPECT_EQ(map.threshold, 24);
    for (int i = 0; i < 12; ++i) ASSERT_NE(map_get(map, "key" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(*map_get(map, std::string("key7")), 7);
    EXPECT_EQ(map_get(map, std::string("key12")), nullptr);

    EXPECT_EQ(map_put(map, "key7", 70), 7);  // the old value comes back
    EXPECT_EQ(*map_get(map, "key7"), 70);
    EXPECT_EQ(map.count, 12);
    // Replacing a value keeps the count at 12.
    EXPECT_EQ(map_keys(map).size(), 12u);
}

TEST(HashMap, KeysFollowBucketsAndChainOrderAcrossDoubling) {
    // With 16 buckets 50, 1, 16 and 35 share bucket 1; with 32 buckets 1 and 35
    // stay in bucket 1 and 50 and 16 move to bucket 17. Keys 2..9 sit in buckets 2..9.
    auto map = map_new<int, int>();
    for (int key : {50, 1, 16, 35}) map_put(map, key, key);
    for (int key = 2; key <= 8; ++key) map_put(map, key, key);
    // map_keys lists buckets in index order and each chain in the order its keys were added.
    EXPECT_EQ(map_keys(map), (std::vector<int>{50, 1, 16, 35, 2, 3, 4, 5, 6, 7, 8}));

    map_put(map, 9, 9);  // the twelfth entry
    EXPECT_EQ(map.capacity, 32);
    // After doubling, 1 and 35 keep their relative order in bucket 1, and bucket 17 with 50 and 16
    // comes after buckets 2 to 9.
    EXPECT_EQ(map_keys(map), (std::vector<int>{1, 35, 2, 3, 4, 5, 6, 7, 8, 9, 50, 16}));
    for (int key : {50, 1, 16, 35, 9}) EXPECT_EQ(*map_get(map, key), key);
}

TEST(HashMap, NegativeIntegerKeysAndATinyMapStayUsable) {
    auto map = map_new<int, std::string>(1, 0.75f);
    for (int key = -50; key < 50; ++key) map_put(map, key, std::to_string(key));
    EXPECT_EQ(map.count, 100);
    // Doubling at 0.75 of capacity, 100 entries end at 256 buckets: 128 buckets give a threshold
    // of 96, which the 96th entry reaches.
    EXPECT_LE(map.capacity, 256);  // grows with its threshold, not on every put
    for (int key = -50; key < 50; ++key) EXPECT_EQ(*map_get(map, key), std::to_string(key));
}

}  // namespace
}  // namespace corvane
