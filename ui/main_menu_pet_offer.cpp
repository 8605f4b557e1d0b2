// The pet offer beside the pet: the purchase for a while, then a trial for a rewarded ad for a
// while, again and again; a watched ad starts a timed trial of the pet, a few a day.
#include <algorithm>

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "fights/check_free_ads_ui.h"
#include "fights/game_mini_manager.h"
#include "room/game_room_manager.h"
#include "room/pet_patrol_handler.h"
#include "services/analytics_enums.h"
#include "services/game_analytics_manager.h"
#include "ui/iap_impression_source.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// Switches the whole game object that holds the component, so anything else on that object goes
// with it.
template <class C>
void ShowComponent(const engine::Ref<C>& c, bool on) {
  if (c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

// The two rules the pet offer asks every frame, from the state and the ad policy in hand.
bool CatRWOfferAvailable(const GameState& s, const GameAdsManager& ads) {
  // Both level limits must be met, so the higher one decides: with 5 and 8, the offer opens at 8.
  return ads.enableCatOffer && ads.enableCatRWAds && s.Progress >= ads.levelEnableCat &&
         s.Progress >= ads.levelEnableCatRWAds && !s.CatOfferPurchased();
}
bool CatOfferAdsAvailable(const GameState& s, const GameAdsManager& ads, bool online) {
  // The count is of trials already started today, so a limit of 3 lets counts 0, 1 and 2 through
  // and stops at 3.
  return online && ads.IsRewardedReady() && s.CatOfferTrialCountPerDay < ads.catRWAdsLimitQuantityReceivePerDay;
}
bool CatOfferAdsAvailable(const GameState& s, const GameAdsManager& ads) {
  return CatOfferAdsAvailable(s, ads, NetworkUtils::HasConnection());
}

constexpr const char* kReward = "cat";
constexpr const char* kPosition = "main_gameplay";

}  // namespace

bool MainMenu::IsCatOfferAdsAvailable() {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  return s && ads && CatOfferAdsAvailable(*s, *ads);
}

bool MainMenu::IsCatRWOfferAvailable() const {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  return s && ads && CatRWOfferAvailable(*s, *ads);
}

// Tells only that the purchase phase has run its time; whether an ad can be shown is asked
// separately in ActiveCatOfferRWAdsButton.
bool MainMenu::IsCanShowCatRWOffer() const {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return IsCatRWOfferAvailable() && ads && catRWCountDurationTime >= ads->durationTimeToShowCatRWAdsIcon;
}

// The elapsed time is cut to whole seconds, so the rest is rounded up: of 300 seconds, 0.9 elapsed
// still gives 300 and 1.0 gives 299. It can drop below zero, which UpdateCatTrial clamps.
int MainMenu::GetCatOfferTrialTimeRemain() const {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const int total = ads ? ads->catRWAdsTrialCatOfferSecond : 300;
  return total - static_cast<int>(catRWTrialTimeCountdown);
}

void MainMenu::StartPetOffer() {
  const GameState* s = State();
  // No event is asked for here because the tracking is started right after in any case, even while
  // the tutorial is unfinished.
  if (s && s->IsTutorialManualTapFinish() && s->IsFinishBeginningTutorial())
    ActiveCatOfferRWAdsButton(IsCanShowCatRWOffer(), false);
  CheckCatBuffEventTracking();
}

// The trial flag outranks both arguments: while a trial runs they are ignored and the button is
// locked under the trial's clock. Set or clear isUsingCatOfferTrial before calling this, or the
// wrong face is drawn.
void MainMenu::ActiveCatOfferRWAdsButton(bool isActive, bool isCanFireCatShowEvent) {
  if (!isUsingCatOfferTrial) {
    // Asking for the ad face is only a wish: without a connection, a ready ad or a trial left
    // today, the purchase face is shown instead.
    EnableCatRWAds(isActive && NetworkUtils::HasConnection() && IsCatOfferAdsAvailable(), isCanFireCatShowEvent);
    return;
  }
  if (catOfferRWBtn) catOfferRWBtn->SetInteractable(false);
  Show(offerCountdownTimeGO, true);
  ShowComponent(offerEffectedTimeTxt, true);
  ShowComponent(catOfferRWCountdownSlider, false);
  UpdateCatOfferIconAndFreeTicketStatus(CatIconStatus::TrialOfferAds);
}

void MainMenu::EnableCatRWAds(bool ads, bool fire) {
  // Both phase counters restart on every change of face, so each phase is timed from its own
  // beginning.
  catRWCountDurationTime = 0;
  catRWCountIntervalTime = 0;
  if (catOfferRWBtn) catOfferRWBtn->SetInteractable(true);
  Show(catOfferRWIcon, ads);
  Show(offerCountdownTimeGO, ads);
  ShowComponent(catOfferRWCountdownSlider, true);
  ShowComponent(offerEffectedTimeTxt, false);
  UpdateCatOfferIconAndFreeTicketStatus(ads ? CatIconStatus::OfferAds : CatIconStatus::OfferIAP);
  // The status was set by the call just above, so this tests the new face: the icon event is
  // tracked only when the purchase face comes up.
  if (fire && catIconStatus == CatIconStatus::OfferIAP) CheckCatBuffEventTracking();
}

void MainMenu::UpdateCatOfferIconAndFreeTicketStatus(CatIconStatus status) {
  // Stored first, because ApplyCatOfferBadge reads the field and not the argument.
  catIconStatus = status;
  if (catOfferIcon) {
    const std::string& sprite = status == CatIconStatus::OfferIAP  ? catOfferIconOfferIAP
                                : status == CatIconStatus::OfferAds ? catOfferIconOfferAds
                                                                    : catOfferIconTrialAds;
    catOfferIcon->sprite = engine::Sprite{sprite};
  }
  ApplyCatOfferBadge();
}

void MainMenu::ApplyCatOfferBadge() {
  if (!catOfferCheckFreeAdsUI) return;
  // The badge belongs to the ad face alone. On that face with no ad available it is left as it
  // was.
  if (catIconStatus != CatIconStatus::OfferAds)
    catOfferCheckFreeAdsUI->ToggleActivation(false);
  else if (IsCatOfferAdsAvailable())
    catOfferCheckFreeAdsUI->CheckFreeUI();
}

// Runs the cycle of the two faces. With a duration of 60 and an interval of 30, the purchase face
// stays 60 seconds, then the ad face 30, and so on. A running trial takes the frame over, so
// neither phase counter moves until it ends.
void MainMenu::UpdateCatOffer(float dt, bool online) {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!s || !ads || !CatRWOfferAvailable(*s, *ads)) return;
  if (isUsingCatOfferTrial) {
    UpdateCatTrial(dt);
    return;
  }
  // A hidden container pauses the cycle where it stands, and a used-up daily limit stops it.
  if (!catOfferRWContainer || !catOfferRWContainer->activeInHierarchy() ||
      s->CatOfferTrialCountPerDay >= ads->catRWAdsLimitQuantityReceivePerDay)
    return;
  const float interval = static_cast<float>(ads->intervalShowTimeCatRWAdsIcon);
  // This counter rises in both phases, but its end matters only on the ad face. The slider runs
  // from full to empty: 7.5 of 30 seconds gives 0.75.
  if (catRWCountIntervalTime < interval) {
    catRWCountIntervalTime += dt;
    if (catOfferRWCountdownSlider && interval > 0)
      catOfferRWCountdownSlider->SetValueWithoutNotify(1 - std::clamp(catRWCountIntervalTime / interval, 0.0f, 1.0f));
  } else if (catIconStatus == CatIconStatus::OfferAds) {
    EnableCatRWAds(false, true);
  }
  // The purchase phase counts only while an ad could be offered.
  if (!CatOfferAdsAvailable(*s, *ads, online)) return;
  if (catRWCountDurationTime < static_cast<float>(ads->durationTimeToShowCatRWAdsIcon)) {
    catRWCountDurationTime += dt;
  } else if (catIconStatus != CatIconStatus::OfferAds) {
    // The ad face is set directly, as the availability test has just passed this frame. The status
    // then blocks this branch, so the offer event goes out once per ad phase.
    EnableCatRWAds(true, true);
    if (GameAnalyticsManager* a = Analytics()) a->VideoAdOfferEvent(kReward, kPosition);
  }
}

void MainMenu::CatRWAdsClicked() {
  const GameState* s = State();
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!s || !ads) return;
  // The ad phase offers the trial even when its ad went meanwhile: then the click only reports it.
  const bool adPhase = catIconStatus != CatIconStatus::OfferIAP && NetworkUtils::HasConnection() &&
                       s->CatOfferTrialCountPerDay < ads->catRWAdsLimitQuantityReceivePerDay;
  if (adPhase) {
    if (!ads->IsRewardedReady()) {
      if (GameAnalyticsManager* a = Analytics()) a->VideoAdShowNotReadyEvent(kReward, kPosition);
      return;
    }
    if (GameAnalyticsManager* a = Analytics()) a->VideoAdShowReadyEvent(kReward, kPosition);
    // The reward may arrive after this screen is gone, so the callback holds a reference and
    // checks it instead of using a bare this.
    engine::Ref<MainMenu> self(this);
    ads->ShowRewardedVideo(
        [self] {
          if (MainMenu* me = self.Get()) me->StartCatTrial();
        },
        nullptr);
    if (GameAnalyticsManager* a = Analytics()) a->VideoAdOfferClickEvent(kReward, kPosition);
    return;
  }
  // Reached on the purchase face, and also on the ad face when the connection is lost or the daily
  // limit is used up.
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayCatOfferPopup(IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr, nullptr);
  if (GameAnalyticsManager* a = Analytics()) {
    a->EventIconClick("cat_buff", MenuTabRoute::Home);
    a->EventIAPIconClick(IconEventList::cat_offer);
  }
}

void MainMenu::StartCatTrial() {
  GameState* s = State();
  if (!s) return;
  // Must be set before ActiveCatOfferRWAdsButton below, which picks the trial face from it.
  isUsingCatOfferTrial = true;
  catRWCountDurationTime = 0;
  catRWCountIntervalTime = 0;
  catRWTrialTimeCountdown = 0;
  // Counted at the start, so a trial that is cut short still uses up one of the day's.
  s->CatOfferTrialCountPerDay += 1;
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    if (::PetPatrolHandler* pet = room->PetPatrolHandler())
      pet->ForceWakeUp();
    else
      room->InitPet();
  }
  ActiveCatOfferRWAdsButton(true, true);
  // The trial face does not touch this icon, which the ad phase had shown, so it is hidden here.
  Show(catOfferRWIcon, false);
  if (offerEffectedTimeTxt) offerEffectedTimeTxt->SetText(fmt::format("{:02}:{:02}:{:02}", 0, 0, 0));
  if (GameAnalyticsManager* a = Analytics()) {
    a->VideoAdRewardDeliveredEvent(kReward, kPosition);
    a->IAPItemReceive("cat_buff", "cat_offer_trial", 1);
  }
}

void MainMenu::UpdateCatTrial(float dt) {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!s || !ads || s->CatOfferPurchased()) return;
  catRWTrialTimeCountdown += dt;
  const int left = std::max(0, GetCatOfferTrialTimeRemain());
  // Seconds are split into hours, minutes and seconds: 3661 is written as 01:01:01.
  catTrialText_.Show(offerEffectedTimeTxt.Get(), left, [](std::int64_t s) {
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s % 3600) / 60, s % 60);
  });
  if (catRWTrialTimeCountdown < static_cast<float>(ads->catRWAdsTrialCatOfferSecond)) return;
  // Cleared before the button is redrawn, which would otherwise draw the trial face again and
  // leave the button locked.
  isUsingCatOfferTrial = false;
  catRWTrialTimeCountdown = 0;
  isShowingCatOfferPopup = false;
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ForceSleepWhenEndTrialTime();
  // The ad face can return at once if an ad is ready. After the day's last trial, the count has
  // reached the limit and the purchase face comes up.
  ActiveCatOfferRWAdsButton(true, true);
  StartRoutine(C_ShowCatOfferAfterTrial());
}

engine::Routine MainMenu::C_ShowCatOfferAfterTrial() {
  co_await engine::WaitSeconds{1};
  engine::Ref<MainMenu> self(this);
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayCatOfferPopup(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr, [self] {
      // The flag is raised from the hub's callback, so without a hub it stays false as
      // UpdateCatTrial left it.
      if (MainMenu* me = self.Get()) me->isShowingCatOfferPopup = true;
    });
}

// Ends a trial without the sleep call and the popup that follow one that runs out, and goes back
// to the purchase face.
void MainMenu::RemoveCatRW() {
  isUsingCatOfferTrial = false;
  catRWTrialTimeCountdown = 0;
  ActiveCatOfferRWAdsButton(false, true);
}

void MainMenu::ActiveCatOfferContainer(bool isEnable) {
  const GameState* s = State();
  // A purchase overrides isEnable. With no state loaded the pet counts as not purchased.
  Show(catOfferRWContainer, isEnable && !(s && s->CatOfferPurchased()));
}

void MainMenu::CheckCatBuffEventTracking() {
  // A routine still waiting is replaced, so quick changes of face do not each report the icon.
  if (_catBuffCheckEvent.Valid()) StopRoutine(_catBuffCheckEvent);
  _catBuffCheckEvent = StartRoutine(C_CatBuffEventTracking());
}

engine::Routine MainMenu::C_CatBuffEventTracking() {
  // Tested every frame until they hold: as next-frame tests, so a waiting frame resumes nothing.
  auto shown = [this] {
    // The container, hidden on most frames, is asked first.
    if (!catOfferRWContainer || !catOfferRWContainer->activeInHierarchy()) return false;
    const GameState* s = State();
    return s && s->IsTutorialManualTapFinish();
  };
  // Tested once before waiting, so a condition that already holds costs no frame.
  if (!shown()) co_await engine::NextFrameUntil{shown};
  auto settled = [] {
    const GameRoomManager* room = GameRoomManager::Instance();
    return Analytics() && !(room && room->IsLevelUpInProgress()) && !GameMiniManager::SceneLoadingNow();
  };
  if (!settled()) co_await engine::NextFrameUntil{settled};
  co_await engine::WaitSeconds{0.45f};
  // The face may have changed during the waits, so it is read again and the purchase icon is
  // reported only if it is still up.
  if (catIconStatus != CatIconStatus::OfferIAP) co_return;
  if (GameAnalyticsManager* a = Analytics()) {
    a->EventIconShow("cat_buff");
    a->EventIAPIconShow(IconEventList::cat_offer);
  }
}
