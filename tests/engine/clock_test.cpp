/*
 * Checks the device clock in its two modes. Frozen, it starts from a given microsecond count and
 * moves only by Tick and Advance; running, it follows the system clock shifted by Advance and
 * ignores Tick. The last test compares the rounding used for frozen readings with std::llround,
 * since fractional frame times are summed before they are rounded.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A frozen clock's reading follows every change made to it: frames, moves and new freezes.
TEST(DeviceClockTest, AFrozenClockReadsEveryChangeAtOnce) {
  enum class Op { Freeze, Tick, Advance, Unfreeze };
  struct Step {
    Op op;
    double amount;           // micros for Freeze, seconds otherwise
    // Steps that leave the clock running carry a 0 here, which is not compared.
    std::int64_t expected;   // reading right after the step (frozen steps only)
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the first case three frames of 16666.67 micros must read 50000 in total; rounding each
  // frame by itself would give 50001. In the last case the 5 seconds advanced while running must
  // not show after the new freeze.
  const Case cases[] = {
      {"frames sum before rounding", {{Op::Freeze, 1e12, 1'000'000'000'000}, {Op::Tick, 1.0 / 60, 1'000'000'016'667},
                                      {Op::Tick, 1.0 / 60, 1'000'000'033'333}, {Op::Tick, 1.0 / 60, 1'000'000'050'000}}},
      {"moved forward and back", {{Op::Freeze, 1e12, 1'000'000'000'000}, {Op::Advance, 3600, 1'003'600'000'000},
                                  {Op::Tick, 0.5, 1'003'600'500'000}, {Op::Advance, -7200, 996'400'500'000}}},
      {"a new freeze drops the moves and frames", {{Op::Freeze, 1e12, 1'000'000'000'000}, {Op::Advance, 10, 1'000'010'000'000},
                                                   {Op::Tick, 1, 1'000'011'000'000}, {Op::Freeze, 2e12, 2'000'000'000'000},
                                                   {Op::Tick, 0.25, 2'000'000'250'000}}},
      {"frozen again after running free", {{Op::Freeze, 1e12, 1'000'000'000'000}, {Op::Unfreeze, 0, 0},
                                           {Op::Advance, 5, 0}, {Op::Freeze, 3e12, 3'000'000'000'000},
                                           {Op::Advance, 1, 3'000'001'000'000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clock for each case, so no freeze or move carries over.
    engine::DeviceClock clock;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::Freeze: clock.Freeze(static_cast<std::int64_t>(s.amount)); break;
        case Op::Tick: clock.Tick(s.amount); break;
        case Op::Advance: clock.Advance(s.amount); break;
        case Op::Unfreeze: clock.Unfreeze(); break;
      }
      if (clock.frozen()) {
        EXPECT_EQ(clock.UtcNowMicros(), s.expected);
      }
    }
  }
}

TEST(DeviceClockTest, ARunningClockFollowsTheSystemClockPlusItsMoves) {
  engine::DeviceClock clock;
  const auto system = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The reading is bracketed by two system readings, both shifted back by the same hour. Had Tick
  // counted, the result would lie 100 seconds above the upper bound.
  const std::int64_t before = system();
  clock.Tick(100);  // frames do not move a running clock
  clock.Advance(-3600);
  const std::int64_t read = clock.UtcNowMicros();
  const std::int64_t after = system();
  EXPECT_GE(read, before - 3'600'000'000);
  EXPECT_LE(read, after - 3'600'000'000);
}

}  // namespace

// The frozen clock's rounding gives std::llround's answer everywhere, halves and the edges of
// exact fractions included.
TEST(DeviceClockTest, RoundingMatchesTheLibrary) {
  // These values break the shortcut of adding 0.5 and truncating. 0.49999999999999994 + 0.5 rounds
  // up to 1.0 in a double, though the answer is 0, and at 2^52 + 1 the added half is itself
  // rounded, giving 2^52 + 2.
  const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, 0.49999999999999994, -0.49999999999999994,
                          1.4999999999999998, 123456.5, -123456.5, 1e15 + 0.5, 0x1p52 + 1, 0x1p52 - 0.5,
                          -0x1p52 + 0.5, 0x1p53 - 1, 0x1p53, -0x1p53, 9.2e18, 86400e6 / 60 * 5184000,
                          1.0 / 60 * 1e6, 7.0 / 60 * 1e6, 1e6 * (0.1 + 0.2)};
  for (double x : cases) EXPECT_EQ(engine::DeviceClock::RoundHalfAway(x), std::llround(x)) << x;
  // The running sum picks up floating point error like a real frame count does, so it lands on
  // fractions the table would not list.
  double sum = 0;
  for (int frame = 0; frame < 100000; ++frame) {
    sum += 1.0 / 60;
    // ASSERT stops at the first bad frame instead of reporting thousands.
    ASSERT_EQ(engine::DeviceClock::RoundHalfAway(sum * 1e6), std::llround(sum * 1e6)) << frame;
  }
}
