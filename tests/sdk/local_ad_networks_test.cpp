// The local ad networks report each load and show in the first frame at or after its own time,
// whatever else waits or starts meanwhile: their frame ticks sleep until the soonest report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "sdk/app_open_ads_service.h"
#include "sdk/bidding_ads_service.h"
#include "sdk/mediation_ads_service.h"

namespace {

struct Report {
  std::string what;
  double due;  // unscaled seconds
  double at;
};

class LocalAdNetworksTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  std::vector<Report> reports;
  static constexpr double kFrame = 1.0 / 60;

  double Now() const { return engine::Engine::Current().time().unscaledTime; }
  sdk::LocalAdScript& Script() { return sdk::LocalAdScript::Current(); }
  // A report expected `seconds` from now (times here fall between frames).
  double In(double seconds) const { return Now() + seconds; }
  void Got(const std::string& what, double due) { reports.push_back({what, due, Now()}); }
  void Frames(int n) { engine.RunFrames(n, kFrame); }
  void ExpectEachOnItsFrame(const std::vector<std::string>& order) {
    std::vector<std::string> seen;
    for (const Report& r : reports) {
      seen.push_back(r.what);
      // The first frame at or after its time: not before, and not a frame late.
      EXPECT_GE(r.at + 1e-9, r.due) << r.what;
      EXPECT_LT(r.at - kFrame, r.due - 1e-9) << r.what;
    }
    EXPECT_EQ(seen, order);
  }
};

TEST_F(LocalAdNetworksTest, MediationReportsFollowEveryLoadAndShow) {
  sdk::LocalMediationAdsService net;
  // Due times of the reports the listener waits for, set as each request is made.
  double interstitialDue = 0, rewardedDue = 0, hiddenDue = 0;
  std::function<void()> onInterstitialLoaded;  // once
  sdk::MediationAdsService::Listener l;
  l.loaded = [&](const sdk::AdInfo& info) {
    if (info.format == sdk::AdFormat::Interstitial) {
      Got("interstitial loaded", interstitialDue);
      if (auto once = std::exchange(onInterstitialLoaded, nullptr)) once();
    } else {
      Got("rewarded loaded", rewardedDue);
    }
  };
  l.hidden = [&](const sdk::AdInfo&) { Got("hidden", hiddenDue); };
  l.displayFailed = [&](const sdk::AdInfo&, int) { Got("display failed", hiddenDue); };
  net.SetListener(l);
  net.InitializeSdk();
  Frames(1);
  ASSERT_TRUE(net.initialized());

  // A later load first, then a sooner one: the sooner is not held back by the later.
  Script().loadSeconds = 3.005;
  interstitialDue = In(3.005);
  net.Load(sdk::AdFormat::Interstitial, "i");
  Frames(7);
  Script().loadSeconds = 0.505;
  rewardedDue = In(0.505);
  net.Load(sdk::AdFormat::Rewarded, "r");
  // A load asked for from inside a report.
  // A show started from inside a report.
  Script().showSeconds = 0.505;
  onInterstitialLoaded = [&] {
    net.Show(sdk::AdFormat::Rewarded, "r");
    hiddenDue = In(0.505);
  };
  Frames(240);
  // A show that fails reports in the next frame.
  Script().next = sdk::AdShowOutcome::Fail;
  hiddenDue = In(kFrame);
  net.Show(sdk::AdFormat::Interstitial, "i");
  Frames(3);
  // The failed one loads again; a dropped banner load reports nothing.
  Script().loadSeconds = 1.005;
  interstitialDue = In(1.005);
  net.Load(sdk::AdFormat::Interstitial, "i");
  net.CreateBanner("b");
  net.DestroyBanner("b");
  Frames(120);
  ExpectEachOnItsFrame({"rewarded loaded", "interstitial loaded", "hidden", "display failed", "interstitial loaded"});
}

TEST_F(LocalAdNetworksTest, AppOpenAndBiddingReportsFollowEveryLoadAndShow) {
  sdk::LocalAppOpenAdsService appOpen;
  sdk::LocalBiddingAdsService bidding;
  std::shared_ptr<sdk::AppOpenAd> opened;
  double appOpenDue = 0, closedDue = 0, biddingDue = 0;
  Script().loadSeconds = 2.005;
  appOpenDue = In(2.005);
  appOpen.Load("a", [&](std::shared_ptr<sdk::AppOpenAd> ad, int) {
    Got("app-open loaded", appOpenDue);
    opened = ad;
    opened->events.closed = [&] { Got("app-open closed", closedDue); };
  });
  Frames(5);
  // A sooner bidding load beside the app-open one.
  auto ad = bidding.CreateAd(sdk::AdFormat::Interstitial, "s");
  sdk::BiddingAd::Events e;
  e.loaded = [&] { Got("bidding loaded", biddingDue); };
  e.dismissed = [&] { Got("bidding dismissed", biddingDue); };
  ad->SetEvents(e);
  Script().loadSeconds = 0.405;
  biddingDue = In(0.405);
  ad->Load("");
  Frames(150);
  ASSERT_TRUE(opened && opened->CanShowAd());
  // Both show; the app-open one ends sooner.
  Script().showSeconds = 1.005;
  closedDue = In(1.005);
  opened->Show();
  Frames(10);
  Script().showSeconds = 0.105;
  biddingDue = In(0.105);
  ad->Show();
  Frames(100);
  ExpectEachOnItsFrame({"bidding loaded", "app-open loaded", "bidding dismissed", "app-open closed"});
}

}  // namespace
