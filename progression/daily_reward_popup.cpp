/*
 * Builds the calendar popup's object tree and drives its cells. RegisterTemplate creates the cells
 * in day order, and a cell's place in rewardItems is the day index used everywhere else. Set must
 * run before the popup is shown: it fills the cells, sets every status and stores the close
 * action. MoveOnscreen then refreshes only the past days.
 */
#include "progression/daily_reward_popup.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "fights/check_free_ads_ui.h"
#include "progression/daily_event_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/sound_handler.h"

void DailyRewardPopup::Set(std::function<void()> onBack) {
  const DailyEventManager* calendar = DailyEventManager::Instance();
  if (!filled_ && calendar) {
    const auto& days = calendar->DailyRewardItemProperties;
    // A cell without a day in the reward list stays hidden.
    for (std::size_t i = 0; i < rewardItems.size(); ++i) {
      DailyRewardItem* cell = rewardItems[i].Get();
      if (!cell) continue;
      const bool hasDay = i < days.size();
      cell->gameObject().SetActive(hasDay);
      if (hasDay) cell->Fill(static_cast<int>(i), days[i]);
    }
    // Set only when a calendar existed, so a popup opened without one tries to fill again next
    // time.
    filled_ = true;
  }
  RefreshStatuses(false);
  onBack_ = std::move(onBack);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventDailyRewardShow((calendar ? calendar->TimeSpanDaysPassed.Days() : 0) + 1);
}

void DailyRewardPopup::RefreshStatuses(bool pastOnly) {
  const DailyEventManager* calendar = DailyEventManager::Instance();
  if (!calendar) return;
  const int today = calendar->DaysPassed;
  const bool reclaimable = DailyEventManager::CanReclaimWithAds();
  const int days = static_cast<int>(calendar->DailyRewardItemProperties.size());
  for (std::size_t i = 0; i < rewardItems.size(); ++i) {
    DailyRewardItem* cell = rewardItems[i].Get();
    const int index = static_cast<int>(i);
    // Skips missing cells and cells beyond the reward list. With pastOnly and today at 3, only
    // indexes 0, 1 and 2 are updated.
    if (!cell || index >= days || (pastOnly && index >= today)) continue;
    bool isToday = false;
    const ButtonClaimDailyRewardStatus status = calendar->StatusOfDay(index, today, reclaimable, isToday);
    cell->SetCurrentDayStatus(isToday, status);
  }
}

void DailyRewardPopup::MoveOnscreen(bool autokill) {
  PopupMenu::MoveOnscreen(autokill);
  RefreshStatuses(true);
}

void DailyRewardPopup::OnBack() {
  PopupMenu::OnBack();
  // The action is moved out and the member cleared before the call, so it runs once, and an action
  // that calls Set again can store a new one without losing it.
  if (std::function<void()> back = std::move(onBack_)) {
    onBack_ = nullptr;
    back();
  }
}

void DailyRewardPopup::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<DailyRewardPopup>();
    auto child = [](engine::GameObject* parent, const std::string& name, bool active = true) {
      engine::GameObject* go = engine::GameObject::Create(name, parent);
      engine::RectOf(*go);
      go->SetActive(active);
      return go;
    };
    child(&root, "Title")->AddComponent<engine::Text>()->SetText("Daily Reward");
    for (int i = 0; i < kCellCount; ++i) {
      const std::string day = std::to_string(i + 1);
      engine::GameObject* go = child(&root, "Day" + day);
      auto* cell = go->AddComponent<DailyRewardItem>();
      // State objects start inactive; SetCurrentDayStatus switches on those that fit.
      cell->activeBg = child(go, "ActiveBg", false);
      cell->inactiveBg = child(go, "InactiveBg", false);
      cell->offlineBg = child(go, "OfflineBg", false);
      cell->todayHighlight = child(go, "Today", false);
      cell->titleText = child(go, "DayTitle")->AddComponent<engine::Text>();
      cell->rewardText = child(go, "DayReward")->AddComponent<engine::Text>();
      engine::GameObject* button = child(go, "ClaimDay" + day);
      cell->claimButton = button->AddComponent<engine::Button>();
      cell->claimText = child(button, "Label")->AddComponent<engine::Text>();
      cell->checkFreeAdsUI = button->AddComponent<CheckFreeAdsUI>();
      cell->claimedTick = child(go, "Claimed", false);
      cell->notiDot = child(go, "NotiDot", false);
      // The handler holds a Ref and tests it, so a click after the cell is gone does nothing.
      engine::Ref<DailyRewardItem> ref(cell);
      cell->claimButton->onClick.Add([ref] {
        if (ref) ref->OnClaimClicked();
      });
      AddClickSound(*button);
      // The order of insertion matters, because Set and RefreshStatuses pair cell i with day i.
      popup->rewardItems.push_back(ref);
    }
    engine::Ref<DailyRewardPopup> ref(popup);
    auto* close = child(&root, "Close")->AddComponent<engine::Button>();
    close->onClick.Add([ref] {
      if (ref) ref->OnBack();
    });
    AddClickSound(close->gameObject());
  });
}
