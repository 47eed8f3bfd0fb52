#pragma once
// A chained hash map with power-of-two capacity. Keys are texts or integers;
// the hash, its mixing and the order of the chains are fixed so that key
// iteration order is the same on every run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

inline constexpr int MAP_DEFAULT_CAPACITY = 16;
inline constexpr float MAP_DEFAULT_LOAD_FACTOR = 0.75f;

// h = 31 * h + c over the bytes taken as signed characters, from 0.
inline std::uint32_t text_hash(std::string_view text) {
    std::uint32_t h = 0;
    for (char c : text) h = 31u * h + static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(c)));
    return h;
}

// Spreads the high bits into the low ones, which choose the bucket.
inline std::uint32_t mix_hash(std::uint32_t h) {
    h ^= (h >> 20) ^ (h >> 12);
    return h ^ (h >> 7) ^ (h >> 4);
}

inline std::uint32_t key_hash(const std::string& key) { return mix_hash(text_hash(key)); }
inline std::uint32_t key_hash(int key) { return mix_hash(static_cast<std::uint32_t>(key)); }

template <typename K, typename V>
struct MapEntry {
    std::uint32_t hash;
    K key;
    V value;
};

template <typename K, typename V>
struct HashMap {
    static_assert(std::is_same_v<K, std::string> || std::is_same_v<K, int>,
                  "keys are texts or integers");
    int capacity = 0;  // a power of two
    int count = 0;
    int threshold = 0;  // count at which the capacity doubles
    float loadFactor = MAP_DEFAULT_LOAD_FACTOR;
    std::vector<std::vector<MapEntry<K, V>>> buckets;  // each in chain order
};

namespace detail {

inline int map_threshold(int capacity, float load_factor) {
    // At least 1, so that a tiny map still grows instead of doubling on every put.
    int threshold = static_cast<int>(static_cast<float>(capacity) * load_factor);
    return threshold > 0 ? threshold : 1;
}

template <typename K, typename V>
void map_double(HashMap<K, V>& map) {
    std::vector<std::vector<MapEntry<K, V>>> old = std::move(map.buckets);
    map.capacity *= 2;
    map.buckets.assign(static_cast<std::size_t>(map.capacity), {});
    for (auto& chain : old) {
        for (auto& entry : chain) {
            map.buckets[entry.hash & static_cast<std::uint32_t>(map.capacity - 1)].push_back(std::move(entry));
        }
    }
    map.threshold = map_threshold(map.capacity, map.loadFactor);
}

template <typename K, typename V>
std::vector<MapEntry<K, V>>& map_chain(HashMap<K, V>& map, std::uint32_t hash) {
    return map.buckets[hash & static_cast<std::uint32_t>(map.capacity - 1)];
}

}  // namespace detail

// The capacity is the smallest power of two not below `capacity` (1 for 1 or
// less); a load factor that is not positive means 0.75.
template <typename K, typename V>
HashMap<K, V> map_new(int capacity = MAP_DEFAULT_CAPACITY, float load_factor = MAP_DEFAULT_LOAD_FACTOR) {
    HashMap<K, V> map;
    map.capacity = 1;
    while (map.capacity < capacity) map.capacity *= 2;
    map.loadFactor = load_factor > 0.0f ? load_factor : MAP_DEFAULT_LOAD_FACTOR;
    map.threshold = detail::map_threshold(map.capacity, map.loadFactor);
    map.buckets.assign(static_cast<std::size_t>(map.capacity), {});
    return map;
}

// Replaces the value of an equal key and returns the old one; otherwise appends
// a new entry to the end of its chain and returns nothing.
template <typename K, typename V>
std::optional<V> map_put(HashMap<K, V>& map, std::type_identity_t<K> key, std::type_identity_t<V> value) {
    std::uint32_t hash = key_hash(key);
    auto& chain = detail::map_chain(map, hash);
    for (auto& entry : chain) {
        if (entry.hash == hash && entry.key == key) return std::exchange(entry.value, std::move(value));
    }
    chain.push_back({hash, std::move(key), std::move(value)});
    if (++map.count >= map.threshold) detail::map_double(map);
    return std::nullopt;
}

template <typename K, typename V>
V* map_get(HashMap<K, V>& map, const std::type_identity_t<K>& key) {
    std::uint32_t hash = key_hash(key);
    for (auto& entry : detail::map_chain(map, hash)) {
        if (entry.hash == hash && entry.key == key) return &entry.value;
    }
    return nullptr;
}

template <typename K, typename V>
const V* map_get(const HashMap<K, V>& map, const std::type_identity_t<K>& key) {
    return map_get(const_cast<HashMap<K, V>&>(map), key);
}

// All keys, bucket 0 first and within a bucket in chain order.
template <typename K, typename V>
std::vector<K> map_keys(const HashMap<K, V>& map) {
    std::vector<K> keys;
    keys.reserve(static_cast<std::size_t>(map.count));
    for (const auto& chain : map.buckets) {
        for (const auto& entry : chain) keys.push_back(entry.key);
    }
    return keys;
}

}  // namespace corvane
