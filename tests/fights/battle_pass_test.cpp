// The battle pass's rules apart from the screen: the lucky spin's configuration and arrow, the
// ticket states and texts, the event countdown and the list's opening index, and what the event
// ticket popup shows for each reward kind.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_fixture.h"
#include "core/hb_vital_manager.h"
#include "engine/find.h"
#include "fights/battle_pass_popup_menu.h"
#include "fights/battle_pass_scene_builder.h"
#include "fights/get_reward_event_popup.h"
#include "fights/lucky_spin_2d.h"
#include "fights/lucky_spin_manager.h"
#include "fights/ticket_item.h"
#include "core/date_time.h"

namespace {

// Checks the battle pass's rules mostly as plain calls with tables of inputs and expected results,
// without running a fight. The spin tests feed a remote configuration to a manager, then build a
// second manager that can read only what the first one stored in the settings. The arrow, ticket
// and countdown tests call functions directly, while the last fixture instantiates the real popup
// and reuses it for every row, so each Setup must undo what the one before it showed.
struct Spin {
  bool enable;
  float m1, m2, m3;
};

// The trace names the spin type, since callers run this in loops where a bare line would not tell
// which type failed.
void ExpectSpin(const LuckySpinManager& spins, LuckySpinType type, Spin want) {
  const LuckySpinRewardData got = spins.GetRewardData(type);
  SCOPED_TRACE(LuckySpinManager::NodeName(type));
  EXPECT_EQ(got.enable, want.enable);
  EXPECT_FLOAT_EQ(got.multiplier1, want.m1);
  EXPECT_FLOAT_EQ(got.multiplier2, want.m2);
  EXPECT_FLOAT_EQ(got.multiplier3, want.m3);
}

struct LuckySpinConfigTest : AdsFixture {
  // Removes the old manager and runs a frame before adding the new one, so nothing held in memory
  // carries over. The engine's settings survive, and they are what the offline cases read.
  LuckySpinManager* NewManager() {
    if (spins_) engine::Destroy(&spins_->gameObject());
    engine_.RunFrames(1);
    spins_ = engine::GameObject::Create("spins")->AddComponent<LuckySpinManager>();
    return spins_;
  }
  LuckySpinManager* spins_ = nullptr;
};

constexpr LuckySpinType kAll[] = {LuckySpinType::LEVEL_UP, LuckySpinType::OFFLINE_EARNING, LuckySpinType::MINIGAME,
                                  LuckySpinType::BATTLEPASS, LuckySpinType::TRIVIA};

TEST_F(LuckySpinConfigTest, AbsentNodesAndFieldsKeepTheBuiltInSpinOnlineAndOfflineAlike) {
  // No key online, and a first start offline without caches: every spin is the built-in one.
  FetchRemoteConfig({});
  NewManager()->RemoteConfigUpdate(true);
  for (LuckySpinType type : kAll) ExpectSpin(*spins_, type, {true, 2, 3, 5});
  // The online update may have written caches; without this wipe the offline run would not be a
  // first start.
  engine_.settings().DeleteAll();
  NewManager()->RemoteConfigUpdate(false);
  for (LuckySpinType type : kAll) ExpectSpin(*spins_, type, {true, 2, 3, 5});

  FetchRemoteConfig({{"config_spin_multiplier",
                      R"({"levelup": {"enable": false}, "minigame": {"multiplierValue_1": 4, "multiplierValue_3": 10},
                          "battlepass": {"enable": true, "multiplierValue_2": 1.5}, "offline_earning": 7})"}});
  int finished = 0;
  NewManager()->RemoteConfigUpdate(true, [&finished] { ++finished; });
  // The callback has already run once when RemoteConfigUpdate returns, so no frames are needed.
  EXPECT_EQ(finished, 1);
  // The next start without a fetch reads the same from the caches.
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "from the caches");
    if (!online) NewManager()->RemoteConfigUpdate(false);
    // Fields fall back one by one: only enable was given, so the multipliers stay 2, 3 and 5.
    ExpectSpin(*spins_, LuckySpinType::LEVEL_UP, {false, 2, 3, 5});
    ExpectSpin(*spins_, LuckySpinType::MINIGAME, {true, 4, 3, 10});
    ExpectSpin(*spins_, LuckySpinType::BATTLEPASS, {true, 2, 1.5f, 5});
    ExpectSpin(*spins_, LuckySpinType::OFFLINE_EARNING, {true, 2, 3, 5});  // not an object
    ExpectSpin(*spins_, LuckySpinType::TRIVIA, {true, 2, 3, 5});
  }
  // A node missing online is cached as an empty object, which later reads as all defaults.
  EXPECT_EQ(engine_.settings().GetString("LuckySpinManager_trivia"), "{}");
  EXPECT_THROW(spins_->GetRewardData(static_cast<LuckySpinType>(5)), std::out_of_range);
}

TEST(LuckySpinArrow, TheSlotUnderTheArrowGivesItsMultiplier) {
  engine::Engine engine;
  auto* spin = engine::GameObject::Create("spin")->AddComponent<LuckySpin2D>();
  spin->multiplierValue_1 = 2;
  spin->multiplierValue_2 = 3;
  spin->multiplierValue_3 = 5;
  // Slots 1 to 5 pay 2, 3, 5, 3, 2, mirrored around 0 degrees: 10 is slot 2 and 350, which is -10,
  // is slot 4, both paying 3. The upper edge of slot 1 is inclusive, so 15 is still slot 1, while
  // 16 falls to slot 5, as does 200 on the far side.
  const struct {
    float degrees;
    float multiplier;
    int slot;
  } cases[] = {{0, 5, 3}, {4, 5, 3}, {10, 3, 2}, {350, 3, 4}, {13, 2, 1}, {347, 2, 5}, {200, 2, 5}, {15, 2, 1}, {16, 2, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const LuckySpin2D::Reading r = spin->Read(c.degrees);
    EXPECT_FLOAT_EQ(r.multiplier, c.multiplier);
    EXPECT_EQ(r.slot, c.slot);
  }
}

// Without the VIP ticket everything is locked. With it, a rung above the progress is locked and
// the rung equal to it is Unlock even if marked claimed; only rungs below look at the claim,
// giving Done or Claim.
TEST(BattlePassTickets, StateFollowsProgressClaimsAndTheVipTicket) {
  const struct {
    bool bought;
    int id, progress;
    bool claimed;
    TicketStatus status;
  } cases[] = {{false, 1, 3, false, TicketStatus::Lock}, {true, 4, 3, false, TicketStatus::Lock},
               {true, 3, 3, true, TicketStatus::Unlock},  {true, 2, 3, true, TicketStatus::Done},
               {true, 2, 3, false, TicketStatus::Claim},  {false, 3, 3, false, TicketStatus::Lock}};
  for (const auto& c : cases)
    EXPECT_EQ(TicketItem::StatusOf(c.bought, c.id, c.progress, c.claimed), c.status) << c.id << " at " << c.progress;
  EXPECT_EQ(TicketItem::ValueText("percent", 5, 100), "+5%");
  // A time reward is its value times the income: 60 x 2.5 = 150. Percent and constant rewards
  // ignore the last argument.
  EXPECT_EQ(TicketItem::ValueText("time", 60, 2.5), "150");  // follows the income
  EXPECT_EQ(TicketItem::ValueText("time", 60, 100), "6,000");
  EXPECT_EQ(TicketItem::ValueText("constant", 12, 100), "12");
  EXPECT_EQ(TicketItem::FindSprite({engine::Sprite{"a"}, engine::Sprite{"b"}}, "b")->name, "b");
  // No match gives an empty result that tests as false, not an exception.
  EXPECT_FALSE(TicketItem::FindSprite({engine::Sprite{"a"}}, "missing"));
}

TEST(BattlePassScreen, OpensAboveTheCurrentRungAndCountsTheEventDown) {
  // The index is count - progress - 1, floored at zero: 10 - 3 - 1 = 6, 10 - 9 - 1 = 0, and 10 -
  // 11 - 1 = -2 becomes 0.
  EXPECT_EQ(BattlePassPopupMenu::JumpIndex(10, 3), 6);
  EXPECT_EQ(BattlePassPopupMenu::JumpIndex(10, 9), 0);
  EXPECT_EQ(BattlePassPopupMenu::JumpIndex(10, 11), 0);
  // Taken once and passed to both sides, so the differences are exact and do not depend on how
  // long the test runs.
  const DateTime now = DateTime::Now();
  EXPECT_EQ(BattlePassPopupMenu::CountdownText(now.AddDays(3).AddHours(4).AddMinutes(5), now), "3 DAYS 04H 05M");
  // The half minute is dropped, not rounded up to 08.
  EXPECT_EQ(BattlePassPopupMenu::CountdownText(now.AddDays(1).AddMinutes(7.5), now), "1 DAY 00H :07M");
  // An end already past counts as zero rather than showing negative hours.
  EXPECT_EQ(BattlePassPopupMenu::CountdownText(now.AddHours(-2), now), "0 DAY 00H :00M");
}

struct EventTicketPopupTest : AdsFixture {
  EventTicketPopupTest() {
    // The templates must be registered before Instantiate asks for the popup by its path.
    battle_pass_scene::RegisterTemplates(engine_);
    engine::GameObject::Create("vital")->AddComponent<HBVitalManager>();
    engine::GameObject::Create("spins")->AddComponent<LuckySpinManager>();
    popup_ = engine_.resources().Instantiate("Prefabs/Popup/GetRewardEvent")->GetComponent<GetRewardEventPopup>();
    engine_.RunFrames(1);
  }
  GetRewardEventPopup* popup_ = nullptr;
};

TEST_F(EventTicketPopupTest, TheAdPartAndTheSpinShowForIncomeRewardsOnly) {
  // Only cash paid by time gets the spin, and there the decline button starts hidden. That row
  // reads +0 because the reward scales with an income that is zero here. An unknown reward kind
  // shows a fixed text that does not use the 12.
  const struct {
    const char *reward, *value;
    bool ads, spin, noThank;
    const char* info;
  } cases[] = {{"coin", "constant", true, false, true, "+12 coin"},
               {"cash", "constant", true, false, true, "+12 Income"},
               {"cash", "time", true, true, false, "+0 Income"},
               {"cash", "percent", true, false, true, "+12% Income/s"},
               {"hp", "constant", false, false, true, "+12 Health point"},
               {"mystery", "constant", false, false, true, "+100 Health point\n +50 Damage"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reward) + " " + c.value);
    popup_->Setup("", "", c.reward, c.value, "{0}", true, nullptr, 12, nullptr);
    EXPECT_EQ(popup_->goAds->activeSelf(), c.ads);
    EXPECT_EQ(popup_->LuckySpin2D()->gameObject().activeSelf(), c.spin);
    EXPECT_EQ(popup_->noThank->activeSelf(), c.noThank);
    EXPECT_EQ(popup_->txtRewardInfo->text, c.info);
  }
  // A preview: neither button pays.
  popup_->Setup("", "", "cash", "constant", "{0}", false, nullptr, 12, nullptr);
  // The false passed to Setup is what disables both buttons; the loop passed true throughout.
  EXPECT_FALSE(popup_->btnClaim->IsInteractable());
  EXPECT_FALSE(popup_->reward->IsInteractable());
}

}  // namespace
