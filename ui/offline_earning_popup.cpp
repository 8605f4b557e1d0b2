/*
 * Presents what was earned while away, with a bar that fills by itself, a plain claim and an
 * ad-multiplied claim. OnSet loads the texts, stores the bar's target and decides which side
 * offers show; Update then raises the bar frame by frame until it reaches the target. The plain
 * claim goes through the base popup's actions, while the ad action is held apart in onRewardX and
 * survives being run. The side offers open their own popups through the menu hub.
 */
#include "ui/offline_earning_popup.h"

#include <algorithm>
#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/time.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/iap_impression_source.h"
#include "ui/menu_manager.h"
#include "ui/show_subscription_banner_state.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// The progress is brought into 0 to 1: 1.4 becomes 1 and -0.2 becomes 0. NaN is caught before the
// clamp, which would let it through, and it gives 0, as does an infinite value.
void OfflineEarningPopup::OnSet(const std::string& timeText, float progress, double reward, double rewardX,
                                std::function<void()> ok, std::function<void()> back) {
  // The base gets no back action, because `back` is here the action of the ad button and goes to
  // onRewardX.
  Set("Offline Earnings", reward, rewardX, std::move(ok), nullptr);
  onRewardX = std::move(back);
  if (m_time) m_time->SetText(timeText);
  // The claimable time may pass the capped share (cap times factor): the bar stops at full.
  offlineProgress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
  // The bar starts empty on each opening, without telling its listeners, and Update does the
  // filling.
  if (m_progress) m_progress->SetValueWithoutNotify(0);
  isUpdateSlider = true;
  // Hidden again because an earlier opening may have ended with a full bar.
  if (maxTxt) maxTxt->SetActive(false);
  const GameOfflineEarningManager* offline = GameOfflineEarningManager::Instance();
  if (maxTimeOffline && offline) maxTimeOffline->SetText(offline->MaxEarningHour() + "h");
  const GameManager* gm = GameManager::Instance();
  // A missing manager or state counts as no offer.
  DisplayNoAdsOfflineOffer(gm && gm->GameState && gm->GameState->NoAnyRemoveAdsPurchased());
  DisplayCatOfflineOffer();
}

void OfflineEarningPopup::Update() {
  // Comes before the early returns, so the base still gets its update once the bar is at rest.
  AdsPopupMenu::Update();
  if (!isUpdateSlider) return;
  engine::Slider* bar = m_progress.Get();
  if (bar && bar->value() < offlineProgress) {
    // Adding the frame's seconds fills a whole bar in one second and half a bar in half a second.
    // The minimum stops an overshoot: at 0.49 with a target of 0.5, a frame of 0.02 lands on 0.5
    // and not 0.51, and the fill ends in that same frame.
    bar->SetValueWithoutNotify(std::min(offlineProgress, bar->value() + engine::Time::deltaTime()));
    if (bar->value() < offlineProgress) return;
  }
  // Reached when the fill is over, or at once when there is no bar. The target never passes 1, so
  // the label shows only for a full share.
  if (maxTxt) maxTxt->SetActive(offlineProgress >= 1);
  if (bar) bar->SetValueWithoutNotify(offlineProgress);
  // Ends the animation; the next OnSet starts it again.
  isUpdateSlider = false;
}

void OfflineEarningPopup::DisplayNoAdsOfflineOffer(bool active) {
  const GameOfflineEarningManager* offline = GameOfflineEarningManager::Instance();
  // The caller's wish is not enough: the earning manager must exist and have the offer enabled.
  if (noAdsOfferObj) noAdsOfferObj->SetActive(active && offline && offline->EnableOfferRemoteAds);
}

void OfflineEarningPopup::DisplayCatOfflineOffer() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  // The null tests come first because the rest reads through both pointers. The level is
  // inclusive: with levelEnableCat at 5, a Progress of 4 hides the offer and 5 can show it, unless
  // it was already purchased.
  if (catOfferObj)
    catOfferObj->SetActive(ads && state && ads->enableCatOffer && state->Progress >= ads->levelEnableCat &&
                           !state->CatOfferPurchased());
}

void OfflineEarningPopup::ForceHideCatOfflineEarningOffer() {
  // Holds until the next OnSet or DisplayCatOfflineOffer, which works out the visibility anew.
  if (catOfferObj) catOfferObj->SetActive(false);
}

void OfflineEarningPopup::RemoveAdsClicked() {
  // The tap is reported before the popup opens, and each service is tested by itself, so a missing
  // one does not stop the other.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    analytics->EventIAPButtonClick("offline_earning", "remove_ad");
    analytics->AdsRemoveTap();
  }
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayNoAdsPopup(static_cast<int>(ShowSubscriptionBannerState::MainPopup), IAPImpressionSource::icon_click,
                           IAPImpressionPosition::none, nullptr);
}

void OfflineEarningPopup::CatOfferClicked() {
  if (MenuManager* hub = MenuManager::Instance())
    hub->DisplayCatOfferPopup(IAPImpressionSource::panel, IAPImpressionPosition::none, nullptr, nullptr);
}

void OfflineEarningPopup::OnBack() {
  ConfirmPopupMenu::OnBack();
  // The room may be absent, in which case closing is all that happens.
  if (GameRoomManager* room = GameRoomManager::Instance()) room->SetHasEarning(false);
}

void OfflineEarningPopup::FireAnalyticsEventPopupClick(const std::string& clickPosition) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventPopupClick("offline_earning", clickPosition);
}

void OfflineEarningPopup::OnRewardClicked() {
  // The ad button keeps to the same input guard as the popup's other actions, and does nothing
  // before OnSet has given it an action.
  if (_timeRemaining > 0 || !onRewardX) return;
  // Kept: an ad that does not pay leaves the popup as it is, to claim or try again.
  const std::function<void()> action = onRewardX;
  // Runs a copy, so an action that calls OnSet, and so replaces onRewardX, does not destroy the
  // function being run.
  action();
}

void OfflineEarningPopup::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<OfflineEarningPopup>();
    popup->m_title = engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>();
    popup->m_time = engine::GameObject::Create("Time", &root)->AddComponent<engine::Text>();
    popup->m_progress = engine::GameObject::Create("Progress", &root)->AddComponent<engine::Slider>();
    popup->m_rewardValue = engine::GameObject::Create("Reward", &root)->AddComponent<engine::Text>();
    popup->m_rewardExtraValue = engine::GameObject::Create("RewardX", &root)->AddComponent<engine::Text>();
    auto* claim = engine::GameObject::Create("Claim", &root)->AddComponent<engine::Button>();
    // All the buttons below share this reference and test it on each click, so none uses the popup
    // once it is gone.
    engine::Ref<OfflineEarningPopup> ref(popup);
    claim->onClick.Add([ref] {
      if (ref) ref->OnOK();
    });
    auto* ad = engine::GameObject::Create("WatchAd", &root)->AddComponent<engine::Button>();
    ad->onClick.Add([ref] {
      if (ref) ref->OnRewardClicked();
    });
    // The popup keeps the ad button and its caption in inherited fields, and the spin is created
    // on the same button.
    popup->reward = ad;
    popup->defaultAdsContextTxt = engine::GameObject::Create("Caption", &ad->gameObject())->AddComponent<engine::Text>();
    LuckySpin2D::Create(root, *popup, LuckySpinType::OFFLINE_EARNING, &ad->gameObject());
    popup->maxTimeOffline = engine::GameObject::Create("MaxTime", &root)->AddComponent<engine::Text>();
    popup->maxTxt = engine::GameObject::Create("Max", &root);
    popup->maxTxt->SetActive(false);
    auto* noAds = engine::GameObject::Create("NoAdsOffer", &root)->AddComponent<engine::Button>();
    noAds->onClick.Add([ref] {
      if (ref) ref->RemoveAdsClicked();
    });
    engine::GameObject::Create("Label", &noAds->gameObject())->AddComponent<engine::Text>()->SetText("REMOVE ADS");
    // The offer's whole button is what gets shown or hidden, so its label goes with it.
    popup->noAdsOfferObj = &noAds->gameObject();
    auto* cat = engine::GameObject::Create("CatOffer", &root)->AddComponent<engine::Button>();
    cat->onClick.Add([ref] {
      if (ref) ref->CatOfferClicked();
    });
    engine::GameObject::Create("Label", &cat->gameObject())->AddComponent<engine::Text>()->SetText("GET THE CAT");
    popup->catOfferObj = &cat->gameObject();
  });
}
