#pragma once
// A small dictionary keyed by an enumeration that keeps insertion order, as the saved
// dictionaries do (the file lists their entries in that order).
#include <utility>
#include <vector>

template <typename K, typename V>
class EnumMap {
 public:
  using Entry = std::pair<K, V>;

  EnumMap() = default;
  EnumMap(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The entry of `key`, appended with a default value when missing.
  V& operator[](K key) {
    if (V* v = Find(key)) return *v;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  V* Find(K key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(K key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool ContainsKey(K key) const { return Find(key) != nullptr; }
  // The value, or `fallback` when the key is missing.
  V GetOr(K key, V fallback) const {
    const V* v = Find(key);
    return v ? *v : fallback;
  }
  std::size_t size() const { return entries_.size(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};
