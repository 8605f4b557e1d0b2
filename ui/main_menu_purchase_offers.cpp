// The main screen's store offer icons: the remove-ads, no-ads subscription and gold membership
// buttons (the popup hub decides when they show), the starter pack and pack-sale icons with their
// countdowns from the device clock, the no-ads intro popup once enough ads were watched, and the
// progression pack popup after a level-up.
#include <fmt/format.h>

#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/combo_icon_behavior.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/show_subscription_banner_state.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

GameState* State() { return GameManager::CurrentState(); }

// The store is initialised, then the action runs (at once when it already is).
void WithStore(std::function<void()> open) {
  if (GameManager* gm = GameManager::Instance())
    gm->EnsureInitIAPManager(std::move(open));
  else if (open)
    open();
}

void Click(const char* offer) {
  if (auto* a = GameAnalyticsManager::Instance()) a->EventIAPButtonClick("main_screen", offer);
}

// Whole hours (not only the day's), minutes and seconds.
std::string Countdown(TimeSpan left) {
  return fmt::format("{:02}:{:02}:{:02}", static_cast<long long>(std::trunc(left.TotalHours())), left.Minutes(), left.Seconds());
}

bool StoreDisabled() {
  const IAPManager* store = IAPManager::Instance();
  return store && !store->enableGameIAP;
}

// Shows or hides a pack icon once a second; its carousel re-checks itself when the icon changes.
// The availability is asked only on the second it is used.
void EvaluateIcon(float dt, float& counter, const engine::Ref<engine::GameObject>& icon,
                  const engine::Ref<ComboIconBehavior>& carousel, bool (*isAvailable)(), const engine::Ref<engine::Text>& remaining,
                  void (*countdown)(engine::Text*)) {
  if (!icon) return;
  if (StoreDisabled()) {
    Show(icon, false);
    return;
  }
  if (counter > 0) {
    counter -= dt;
    return;
  }
  if (isAvailable()) {
    if (!icon->activeSelf()) {
      icon->SetActive(true);
      if (ComboIconBehavior* c = carousel.Get()) c->CheckDragAble();
    }
    countdown(remaining.Get());
  } else if (icon->activeSelf()) {
    icon->SetActive(false);
    if (ComboIconBehavior* c = carousel.Get()) c->CheckDragAble();
  }
  counter = 1;
}

}  // namespace

// ---- Availability ----------------------------------------------------------------------------------

bool MainMenu::IsStarterPackAvailable() {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  return s && ads && ads->enableStarterPack && s->Progress >= ads->levelActiveStarterPack &&
         !s->HasEquipmentItem(ads->starterPackItemRewardID - 1) && !(s->EndTimeOfStarterPack < DateTime::Now());
}

bool MainMenu::IsEpicPackAvailable() {
  const GameManager* gm = GameManager::Instance();
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  return gm && gm->GameIAPManager && s && ads && ads->enableEpicPack && s->Progress >= ads->levelActiveEpicPack &&
         !s->HasEquipmentItem(ads->epicPackItemID - 1);
}

bool MainMenu::IsLegendaryPackAvailable() {
  const GameManager* gm = GameManager::Instance();
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  return gm && gm->GameIAPManager && s && ads && ads->enableLegendaryPack && s->Progress >= ads->levelActiveLegendaryPack &&
         !s->HasEquipmentItem(ads->legendaryPackItemID - 1);
}

bool MainMenu::IsProgressionPackAvailable(IAPItem item) {
  switch (item) {
    case IAPItem::IAP_EPIC_PACK:
    case IAPItem::IAP_EPIC_PACK_SALE: return IsEpicPackAvailable();
    case IAPItem::IAP_LEGENDARY_PACK:
    case IAPItem::IAP_LEGENDARY_PACK_SALE: return IsLegendaryPackAvailable();
    default: return false;
  }
}

bool MainMenu::IsProgressionPackSale() {
  const GameManager* gm = GameManager::Instance();
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!gm || !gm->GameIAPManager || !s || !ads || !ads->enableProgressionPackDiscount) return false;
  // The packs are asked before the clock: reading the local time costs more than both, and once
  // both packs are owned it is not needed.
  if (!IsEpicPackAvailable() && !IsLegendaryPackAvailable()) return false;
  const DateTime now = DateTime::Now();
  const auto& packs = s->ProgressionPacks;
  return !(now < packs.StartDiscountProgressionPackTime) && now < packs.EndDiscountProgressionPackTime;
}

TimeSpan MainMenu::GetTimeRemainingProgressionPackSale() {
  const GameState* s = State();
  return s ? s->ProgressionPacks.EndDiscountProgressionPackTime - DateTime::Now() : TimeSpan();
}

void MainMenu::UpdateTimeCountdownProgressionPacksSale(engine::Text* text) {
  const TimeSpan left = GetTimeRemainingProgressionPackSale();
  if (text && left.Ticks() > 0) text->SetText(Countdown(left));
}

void MainMenu::UpdateTimeCountdownStarterPack(engine::Text* text) {
  const GameState* s = State();
  if (!s || !text) return;
  const TimeSpan left = s->EndTimeOfStarterPack - DateTime::Now();
  if (left.Ticks() > 0) text->SetText(Countdown(left));
}

// ---- Buttons -----------------------------------------------------------------------------------------

void MainMenu::NoAdsClicked() {
  WithStore([] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayNoAdsPopup(static_cast<int>(ShowSubscriptionBannerState::MainPopup), IAPImpressionSource::icon_click,
                             IAPImpressionPosition::none, nullptr);
  });
  Click("remove_ad");
  if (auto* a = GameAnalyticsManager::Instance()) a->AdsRemoveTap();
}

void MainMenu::NoAdsSubscriptionClicked() {
  WithStore([] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayNoAdsSubscriptionPopup(static_cast<int>(ShowSubscriptionBannerState::MainPopup),
                                         IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr);
  });
  Click("noads_subscription");
}

void MainMenu::GoldMembershipSubClicked() {
  WithStore([] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayGoldMembershipPopup(ShowSubscriptionBannerState::MainPopup, IAPImpressionSource::icon_click,
                                      IAPImpressionPosition::none, nullptr);
  });
  Click("gold_subscription");
}

void MainMenu::OnStarterPackClicked() {
  WithStore([] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayStarterPack(IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr);
  });
}

void MainMenu::OnProgressionComboPackClicked() {
  WithStore([] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayProgressionCombo(IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr);
  });
}

void MainMenu::DisplayNoAdsBtn(bool isShow) { Show(noAds, isShow); }
void MainMenu::DisplayNoAdsSubscriptionBtn(bool isShow) { Show(noAdsSub, isShow); }
void MainMenu::DisplayGoldMembershipSubBtn(bool isShow) { Show(goldMembershipSub, isShow); }

void MainMenu::UpdateSubscriptionPackSlider() {
  if (ComboIconBehavior* carousel = _subComboIconBehavior.Get()) {
    carousel->CheckDragAble();
    carousel->RebuildLayout();
  }
}

void MainMenu::ShowProgressionPackIntro(IAPItem iapItem, std::function<void()> finish) {
  const GameState* s = State();
  const GameAdsManager* ads = GameAdsManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  if (!s || !ads || !hub) return;
  const bool shown = iapItem == IAPItem::IAP_EPIC_PACK
                         ? ads->enableEpicPack && !s->HasEquipmentItem(ads->epicPackItemID - 1)
                     : iapItem == IAPItem::IAP_LEGENDARY_PACK
                         ? ads->enableLegendaryPack && !s->HasEquipmentItem(ads->legendaryPackItemID - 1)
                         : false;
  if (!shown) return;
  hub->DisplayProgressionPack(iapItem, IAPImpressionSource::pop_up_direct, IAPImpressionPosition::level_up);
  if (finish) finish();
}

// ---- Per frame ---------------------------------------------------------------------------------------

void MainMenu::StartPurchaseOffers() {
  starterPackCheckingCounter = 0;
  progressionCheckingCounter = 0;
  // The buttons follow what was bought before this start.
  if (MenuManager* hub = MenuManager::Instance()) hub->CheckingNoAdButtonsStatus(false);
}

void MainMenu::UpdatePurchaseOffers(float dt) {
  // Between its once-a-second checks a pack icon only counts down (while the store is on: off, it
  // hides the icon at once); the store's switch is the same for both icons.
  const bool counting = !StoreDisabled();
  if (counting && _starterPackContainer && starterPackCheckingCounter > 0)
    starterPackCheckingCounter -= dt;
  else
    UpdateActiveStarterPack(dt);
  if (counting && _progressionComboPackContainer && progressionCheckingCounter > 0)
    progressionCheckingCounter -= dt;
  else
    UpdateActiveProgressionPackComboSale(dt);
  // The ad count holds the intro popup back on most frames: read here before the full rule.
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (ads && ads->numberOfAdsShowed >= ads->numberOfAdsWatchRequireToShow && ads->IsCanShowIntroPopup)
    ShowSubscriptionIntroPopupIfNeeded();
}

void MainMenu::UpdateActiveStarterPack(float dt) {
  EvaluateIcon(dt, starterPackCheckingCounter, _starterPackContainer, _exclusiveComboIconBehavior,
               [] {
                 const GameAdsManager* ads = GameAdsManager::Instance();
                 return IsStarterPackAvailable() && ads && ads->enableMainScreenIcon;
               },
               _starterPackRemaining, &MainMenu::UpdateTimeCountdownStarterPack);
}

void MainMenu::UpdateActiveProgressionPackComboSale(float dt) {
  EvaluateIcon(dt, progressionCheckingCounter, _progressionComboPackContainer, _exclusiveComboIconBehavior,
               &MainMenu::IsProgressionPackSale, _progressionComboPackRemaining,
               &MainMenu::UpdateTimeCountdownProgressionPacksSale);
}

void MainMenu::ShowSubscriptionIntroPopupIfNeeded() {
  GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* s = State();
  const GameRoomManager* room = GameRoomManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  // Asked every frame: the ad count, which holds it back on most frames, is read first.
  if (!ads || ads->numberOfAdsShowed < ads->numberOfAdsWatchRequireToShow || !ads->IsCanShowIntroPopup ||
      !ads->useNewAdsIntroPopupDisplayLogic || !s || !room || !hub || !s->NoAnyRemoveAdsPurchased() ||
      room->CurrentExercise() != Exercise::Training || !IsHomeRouteSelected(currentOpenRoute) || room->IsLevelUpInProgress())
    return;
  ads->IsCanShowIntroPopup = false;
  // Bound to the hub, which outlives this screen: a screen that went away in the meantime re-arms
  // the rule instead of losing it for the run.
  Timer::DelayedCall(0.7f, [] {
    GameAdsManager* a = GameAdsManager::Instance();
    MenuManager* h = MenuManager::Instance();
    MainMenu* screen = MainMenu::Instance();
    if (!a || !h) return;
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    if (!screen || !screen->gameObject().activeInHierarchy() || h->HasOpenPopup(screen->exceptionPopupList) ||
        (tutorial && tutorial->IsShowingTutorial())) {
      h->CloseNoAdsSubscriptionPopupOpen(static_cast<int>(ShowSubscriptionBannerState::IntroPopup));
      a->ResetAdsWatchedCounter();
      a->IsCanShowIntroPopup = true;
      return;
    }
    if (a->enableSubscription && a->IsSubscriptionLevelConditionValid())
      h->DisplayNoAdsSubscriptionPopup(static_cast<int>(ShowSubscriptionBannerState::IntroPopup),
                                       IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr);
    else
      h->DisplayNoAdsPopup(static_cast<int>(ShowSubscriptionBannerState::IntroPopup), IAPImpressionSource::pop_up_direct,
                           IAPImpressionPosition::custom, nullptr);
  }, hub);
}
