#pragma once
// Decimal digits of unsigned integers, two at a time from a table: shared by the save text's
// numbers and the money texts.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace decimal_digits {

inline constexpr auto kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t p = 1;
  for (std::uint64_t& power : powers) power = p, p *= 10;
  return powers;
}();

// From the bit width: 1233 / 4096 is just above log10(2), so `t` is the digit count or one less.
inline int Count(std::uint64_t v) {
  v |= 1;  // zero has one digit
  const int t = (std::bit_width(v) * 1233) >> 12;
  return t + (v >= kPowersOfTen[static_cast<std::size_t>(t)] ? 1 : 0);
}

// The `count` digits of `v` at `to`, two at a time from the end.
inline void Put(std::uint64_t v, int count, char* to) {
  char* p = to + count;
  while (v >= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    p -= 2;
    std::memcpy(p, kPairs.data() + pair, 2);
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kPairs.data() + static_cast<std::size_t>(v) * 2, 2);
  } else {
    *--p = static_cast<char>('0' + v);
  }
}

}  // namespace decimal_digits
