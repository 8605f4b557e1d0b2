// The small generic popups built from their templates: what they show and when they close.
#include <gtest/gtest.h>

#include "core/currency.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/info_popup_menu.h"
#include "ui/rewarded_popup_menu.h"
#include "ui/shell_popup_templates.h"
#include "ui/text_timer_popup_menu.h"

namespace {

struct GenericPopupsTest : ::testing::Test {
  // Templates have to be registered before Make can instantiate them by path. The engine member
  // already exists when this body runs.
  GenericPopupsTest() { shell_popups::RegisterTemplates(engine_); }
  // Instantiates the template without a parent and returns its T switched off, so the popup
  // appears only through its own calls. The result is null if the root has no T, which the tests
  // check before using it.
  template <typename T>
  T* Make(const char* path) {
    engine::GameObject* go = engine_.resources().Instantiate(path, nullptr);
    EXPECT_NE(go, nullptr) << path;
    go->SetActive(false);
    return go ? go->GetComponent<T>() : nullptr;
  }
  engine::Engine engine_;
};

TEST_F(GenericPopupsTest, ARewardedPopupShowsTheAmountUntilItsFadeOutHasPlayed) {
  auto* popup = Make<RewardedPopupMenu>(shell_popups::kRewarded);
  ASSERT_NE(popup, nullptr);
  popup->Claimed(2500000);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->moneyValue->text, Currency::KiloFormat(2500000));
  engine_.RunFor(0.5);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  // Claimed again while visible: the guard is not restarted, and it still closes.
  popup->Claimed(3);
  engine_.RunFor(1.1);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  // The second claim replaced the amount even though it left the closing time alone.
  EXPECT_EQ(popup->value(), 3);
}

TEST_F(GenericPopupsTest, TextRowsFollowTheValuesAndTimedPopupsCloseThemselves) {
  auto* timer = Make<TextTimerPopupMenu>(shell_popups::kTextTimer);
  auto* info = Make<InfoPopupMenu>(shell_popups::kInfo);
  ASSERT_TRUE(timer && info);
  timer->Set({"first", "second"});
  ASSERT_EQ(timer->optionals.size(), 3u);
  EXPECT_TRUE(timer->optionals[1]->activeSelf());
  EXPECT_EQ(timer->optionals[1]->GetComponentInChildren<engine::Text>(true)->text, "second");
  // Two values for three rows: the first two rows are filled and the spare one is switched off.
  EXPECT_FALSE(timer->optionals[2]->activeSelf());
  info->Set("Title", "Text");
  // The casts give both entries the one type that a braced list in a range-for needs.
  for (PopupMenu* popup : {static_cast<PopupMenu*>(timer), static_cast<PopupMenu*>(info)}) {
    popup->MoveOnscreen(false);
    // Brackets the closing time: still open 0.1 s before the delay ends, gone 0.1 s after it.
    engine_.RunFor(popup->TimeDelay() - 0.1);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    engine_.RunFor(0.2);
    EXPECT_FALSE(popup->gameObject().activeSelf());
  }
}

}  // namespace
