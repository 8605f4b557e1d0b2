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
#include "support/recording_analytics.h"

namespace {

class TagsFixture : public ::testing::Test {
 protected:
  TagsFixture() {
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().analyticsService = rec_.analytics;
    state_.Init("1.0.0");
    engine::BuildScope build;
    gm_ = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    ads_ = engine::GameObject::Create("ads")->AddComponent<GameAdsManager>();
    engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
    slot_ = engine::GameObject::Create("slot")->AddComponent<RewardAdEventManager>();
  }
  ~TagsFixture() override { LaunchOptions::Current() = LaunchOptions{}; }
  void SetUp() override {
    gm_->GameState = &state_;
    engine_.RunFrames(1);
  }
  long Count(const std::string& name) const {
    const auto names = rec_.EventNames();
    return std::count(names.begin(), names.end(), name);
  }

  RecordingAnalytics rec_;
  engine::Engine engine_;
  GameState state_;
  GameManager* gm_ = nullptr;
  GameAdsManager* ads_ = nullptr;
  RewardAdEventManager* slot_ = nullptr;
};

TEST_F(TagsFixture, ARewardAdClickArmsOneDeliveryReportForTheAdThatPays) {
  auto* click = engine::GameObject::Create("offer")->AddComponent<RewardAdEventClick>();
  click->rewardAdType = RewardAdType::INCOME_X2;

  click->OnEventClick();  // no ad ready
  EXPECT_EQ(rec_.EventNames(), (std::vector<std::string>{"videoads_offer_click", "videoads_show_notready"}));
  EXPECT_FALSE(slot_->HasFinishWatchAdCallback());

  ads_->simulatedRewardedAd = true;
  click->OnEventClick();
  click->rewardAdType = RewardAdType::AUTO_TAP;
  click->OnEventClick();  // the second click's delivery replaces the first's
  ads_->ShowRewardedVideo(nullptr, nullptr);
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);
  EXPECT_EQ(rec_.Of("analytics", "event").back().Text("reward"), "auto_tap");
  ads_->ShowRewardedVideo(nullptr, nullptr);
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);

  // An ad that pays nothing leaves no stale report for the next one.
  click->OnEventClick();
  ads_->simulatedRewardedAd = false;
  ads_->ShowRewardedVideo(nullptr, nullptr);
  ads_->simulatedRewardedAd = true;
  ads_->ShowRewardedVideo(nullptr, nullptr);
  EXPECT_EQ(Count("video_ads_reward_delivered"), 1);
}

TEST_F(TagsFixture, AMinigameRewardNamesItsMachineOrNull) {
  auto* tag = engine::GameObject::Create("x2")->AddComponent<RewardAdMinigameEventClick>();
  tag->rewardAdType = RewardAdType::INSTANT_MONEY;
  tag->OnEventClick();
  EXPECT_EQ(rec_.EventNames(), (std::vector<std::string>{"videoads_show_notready", "videoads_offer_click"}));
  EXPECT_EQ(rec_.Of("analytics", "event").back().Text("reward"), "null");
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
  auto move = [&](engine::Vec2 at) {
    scroll->SetVelocity({5, 0});
    cell.SetAnchoredPosition(at);
    engine_.RunFrames(1);
    scroll->SetVelocity({0, 0});
  };
  rest(0.3);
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
