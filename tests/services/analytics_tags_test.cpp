// The analytics tags: the reward-ad click's delivery slot and a shop cell's scroll impression.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "services/game_analytics_manager.h"
#include "services/iap_impression_events.h"
#include "services/reward_ad_event_click.h"
#include "services/reward_ad_event_manager.h"
#include "services/analytics_fixture.h"

namespace {

struct TagsFixture : AnalyticsFixture {
  // The base constructor has already made the engine, so the slot can be created here, before
  // SetUp runs the first frames.
  TagsFixture() {
    engine::BuildScope build;
    slot_ = engine::GameObject::Create("slot")->AddComponent<RewardAdEventManager>();
  }
  // A rewarded ad that loads, shows and pays (or not).
  void WatchAd(bool pays) {
    max_->MakeReady(sdk::AdFormat::Rewarded);
    max_->outcome = pays ? sdk::AdShowOutcome::Complete : sdk::AdShowOutcome::Fail;
    ads_->ShowRewardedVideo(nullptr, nullptr);
    engine_.RunFrames(2);
  }
  // Hides the base fixture's Last(), which takes the newest event whatever its name. Later matches
  // overwrite earlier ones, and a default record comes back when the name was not sent.
  RecordedCall Last(const std::string& name) const {
    RecordedCall last;
    for (const auto& c : rec_.Of("analytics", "event"))
      if (c.name == name) last = c;
    return last;
  }
  // SetUp clears the record, so totals grow over the whole test and an unchanged total means
  // nothing new was sent.
  long Count(const std::string& name) const {
    const auto names = rec_.EventNames();
    return std::count(names.begin(), names.end(), name);
  }
  RewardAdEventManager* slot_ = nullptr;
};

TEST_F(TagsFixture, ARewardAdClickArmsOneDeliveryReportForTheAdThatPays) {
  auto* click = engine::GameObject::Create("offer")->AddComponent<RewardAdEventClick>();
  click->rewardAdType = RewardAdType::INCOME_X2;

  // Without a ready ad the click still reports itself but arms nothing, so the slot holds no
  // callback afterwards.
  click->OnEventClick();  // no ad ready
  EXPECT_EQ(Count("videoads_offer_click"), 1);
  EXPECT_EQ(Count("videoads_show_notready"), 1);
  EXPECT_FALSE(slot_->HasFinishWatchAdCallback());

  max_->MakeReady(sdk::AdFormat::Rewarded);
  click->OnEventClick();
  click->rewardAdType = RewardAdType::AUTO_TAP;
  click->OnEventClick();  // the second click's delivery replaces the first's
  WatchAd(true);
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);
  EXPECT_EQ(Last("video_ads_reward_delivered").Text("reward"), "auto_tap");
  // No click came before this ad and the earlier delivery used up the callback, so the total stays
  // at 1.
  WatchAd(true);
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);

  // An ad that pays nothing leaves no stale report for the next one.
  max_->MakeReady(sdk::AdFormat::Rewarded);
  click->OnEventClick();
  WatchAd(false);
  WatchAd(true);
  // The failed ad dropped what the click had armed, so the paying ad after it has nothing to
  // report.
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);
}

TEST_F(TagsFixture, AMinigameRewardNamesItsMachineOrNull) {
  auto* tag = engine::GameObject::Create("x2")->AddComponent<RewardAdMinigameEventClick>();
  tag->rewardAdType = RewardAdType::INSTANT_MONEY;
  tag->OnEventClick();
  const auto names = rec_.EventNames();
  // The end() - 2 below needs at least two events. With no ad ready, this click sends the
  // not-ready event before the offer click.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"videoads_show_notready", "videoads_offer_click"}));
  // INSTANT_MONEY has no machine name, so the reward is sent as the text null, while MINIGAMES_DMG
  // maps to dmg_hammer.
  EXPECT_EQ(Last("videoads_offer_click").Text("reward"), "null");
  EXPECT_EQ(MinigameRewardName(RewardAdType::MINIGAMES_DMG), "dmg_hammer");
}

TEST_F(TagsFixture, AShopCellReportsOnceItHasRestedFullyVisibleAndAgainAfterLeavingTheView) {
  engine::GameObject* root = engine::GameObject::Create("view");
  engine::RectTransform& view = engine::RectOf(*root);
  view.SetSizeDelta({100, 100});
  auto* scroll = root->AddComponent<engine::ScrollRect>();
  scroll->inertia = false;
  engine::GameObject* cellObject = engine::GameObject::Create("cell", root);
  engine::RectTransform& cell = engine::RectOf(*cellObject);
  cell.SetSizeDelta({20, 20});
  auto* tag = cellObject->AddComponent<IAPImpressionEvents>();
  tag->isNeedCheckScrollViewState = true;
  tag->scrollView = engine::Ref<engine::ScrollRect>(scroll);
  tag->impressionItem = IAPImpressionItem::coin_big;
  engine_.RunFrames(1);

  auto rest = [&](double seconds) { engine_.RunFor(seconds); };
  // Gives the scroll view a speed for one frame, so the cell's new position is met while the view
  // is moving, then stops it so that resting can begin.
  auto move = [&](engine::Vec2 at) {
    scroll->SetVelocity({5, 0});
    cell.SetAnchoredPosition(at);
    engine_.RunFrames(1);
    scroll->SetVelocity({0, 0});
  };
  rest(0.3);
  // 0.3 s, one frame and 0.25 s make about 0.57 s in view, and one report is expected by then
  // although the view moved in between.
  move({1, 0});  // still fully visible
  rest(0.25);
  EXPECT_EQ(Count("iap_impression_show"), 1);
  EXPECT_EQ(rec_.Of("analytics", "event").back().Text("imp_source"), "shop");
  rest(2);
  EXPECT_EQ(Count("iap_impression_show"), 1);
  move({500, 0});  // out of the view while moving: armed again
  move({0, 0});
  rest(0.6);
  EXPECT_EQ(Count("iap_impression_show"), 2);
}

}  // namespace
