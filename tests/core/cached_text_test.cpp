#include <gtest/gtest.h>

#include <string>

#include "core/cached_text.h"
#include "engine/ui/text.h"

namespace {

// Every length across the load widths' edges, each pair differing at one place (or nowhere),
// against std::string's own comparison.
TEST(SameText, AgreesWithStringEqualityAtEveryLengthAndPlace) {
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string a;
    for (std::size_t i = 0; i < n; ++i) a += static_cast<char>('a' + i % 26);
    const std::string copy = a;
    EXPECT_TRUE(SameText(a, copy)) << n;
    EXPECT_FALSE(SameText(a, a + "x")) << n;
    EXPECT_FALSE(SameText(a + "x", a)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string b = a;
      b[at] = '%';
      EXPECT_EQ(SameText(a, b), a == b) << n << " at " << at;
      EXPECT_FALSE(SameText(b, a)) << n << " at " << at;
    }
  }
  // Same length and bytes, one of them on the heap.
  std::string big(64, 'z'), small(8, 'z');
  big.resize(8);
  EXPECT_TRUE(SameText(big, small));
}

TEST(CachedText, WritesAgainWhenTheLabelWasWrittenOverWithTextOfTheSameLength) {
  engine::Text label;
  CachedText<long long> cache;
  int formats = 0;
  const auto percent = [&formats](long long p) {
    ++formats;
    return std::to_string(p) + "%";
  };
  cache.Show(&label, 100, percent);
  cache.Show(&label, 100, percent);
  EXPECT_EQ(label.text, "100%");
  EXPECT_EQ(formats, 1);
  label.SetText("99%!");
  cache.Show(&label, 100, percent);
  EXPECT_EQ(label.text, "100%");
  EXPECT_EQ(formats, 2);
}

}  // namespace
