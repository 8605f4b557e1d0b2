// The sponsor's amounts in the service's unsigned type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ads/monetizr_sponsored_manager.h"

namespace {

TEST(SaturatingWholeTest, BrokenAndOutOfRangeValuesSaturate) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    double value;
    std::uint64_t whole;
  };
  for (const Case& c : {Case{12.9, 12}, Case{-3, 0}, Case{std::nan(""), 0}, Case{1e114, kMax},
                        Case{std::numeric_limits<double>::infinity(), kMax}, Case{18446744073709551615.0, kMax}})
    EXPECT_EQ(SaturatingWhole(c.value), c.whole) << c.value;
}

}  // namespace
