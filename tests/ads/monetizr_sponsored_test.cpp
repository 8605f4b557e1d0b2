// The sponsor's amounts in the service's unsigned type, and its screens reported to analytics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ads/monetizr_sponsored_manager.h"
#include "services/analytics_fixture.h"

namespace {

TEST(SaturatingWholeTest, BrokenAndOutOfRangeValuesSaturate) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    double value;
    std::uint64_t whole;
  };
  // Fractions are cut, so 12.9 gives 12, while negatives and NaN give 0. The last literal has no
  // exact double and rounds up to 2^64, one past kMax, so it must saturate before any integer
  // cast, which would be undefined there.
  for (const Case& c : {Case{12.9, 12}, Case{-3, 0}, Case{std::nan(""), 0}, Case{1e114, kMax},
                        Case{std::numeric_limits<double>::infinity(), kMax}, Case{18446744073709551615.0, kMax}})
    EXPECT_EQ(SaturatingWhole(c.value), c.whole) << c.value;
}

}  // namespace

namespace {

struct MonetizrEventsTest : AnalyticsFixture {};

TEST_F(MonetizrEventsTest, EachScreenIsReportedUnderItsEventAndOtherEventsAreNot) {
  auto* sponsor = engine::GameObject::Create("sponsor")->AddComponent<MonetizrSponsoredManager>();
  struct Case {
    const char* placement;
    int type;
    const char* event;  // nullptr: nothing reported
  };
  // Placement and type decide the event together: EmailEnterScreen gives one event for type 0 and
  // another for type 3, while TinyTeaser reports for 0 but not for 3.
  for (const Case& c : {Case{"TinyTeaser", 0, "monetizr_floatingicon_show"},
                        Case{"CongratsScreen", 0, "monetizr_staticscreens_show"},
                        Case{"Html5VideoScreen", 0, "monetizr_engagementscene_show"},
                        Case{"EmailEnterScreen", 0, "monetizr_brandcoupon_scene_show"},
                        Case{"EmailEnterScreen", 3, "monetizr_brandcoupon_email"}, Case{"TinyTeaser", 3, nullptr},
                        Case{"SurveyScreen", 1, nullptr}, Case{"SomethingNew", 0, nullptr}}) {
    // Without this, calls recorded by earlier cases would be counted for this one.
    rec_.calls.clear();
    sponsor->OnUserEvent("campaign-1", c.placement, c.type);
    const auto events = rec_.Of("analytics", "event");
    if (!c.event) {
      EXPECT_TRUE(events.empty()) << c.placement << " " << c.type;
      continue;
    }
    // Asserting the size first keeps events[0] from reading an empty list.
    ASSERT_EQ(events.size(), 1u) << c.placement << " " << c.type;
    EXPECT_EQ(events[0].name, c.event);
  }
  rec_.calls.clear();
  // The placement name must also travel with the event, unchanged, as its "position" value.
  sponsor->OnUserEvent("campaign-1", "RewardsCenterScreen", 0);
  EXPECT_EQ(Last().Text("position"), "RewardsCenterScreen");
}

}  // namespace
