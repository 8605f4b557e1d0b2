#include "ui/main_menu.h"

#include <cmath>
#include <limits>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "engine/time.h"

namespace {
// The ad policy's economy-offer settings, with its built-in values when it is missing.
bool IsActiveOfferEconomyAds() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads ? ads->IsActiveOfferEconomyAds : true;
}
int LevelOfferEconomyAds() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads ? ads->LevelOfferEconomyAds : 5;
}
float ShowIntervalOfferEconomyAdsSecond() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads ? ads->ShowIntervalOfferEconomyAdsSecond : 20;
}
}  // namespace

void MainMenu::Update() {
  // Nothing runs on the screen before start-up has finished.
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->LoadingStartGameFinished) return;
  // The frame's length is fixed for the whole frame: read once.
  const float dt = engine::Time::deltaTime();
  // Nothing in the update switches the connection: read once for the offers and the pet offer.
  const bool online = NetworkUtils::HasConnection();
  UpdateOffers(dt, online);
  UpdateCatOffer(dt, online);
  UpdatePurchaseOffers(dt);
  if (!IsActiveOfferEconomyAds()) return;
  if (CountTimeOfferEconomyAds >= 0 && IsCanCountTimeOffer) {
    CountTimeOfferEconomyAds -= dt;
  } else {
    IsCanCountTimeOffer = false;
    CountTimeOfferEconomyAds = ShowIntervalOfferEconomyAdsSecond();
  }
}

bool MainMenu::CheckCanOfferAdsStatus(double cost, double money, int levelDifference, bool hasOfferingAds) const {
  const GameManager* gm = GameManager::Instance();
  const int progress = gm && gm->GameState ? gm->GameState->Progress : 0;
  if (progress < LevelOfferEconomyAds() || !IsActiveOfferEconomyAds() || (IsCanCountTimeOffer && !hasOfferingAds))
    return false;
  return levelDifference > 0 && cost > money;
}

void MainMenu::CheckCountdownShowIntervalEconomyAdsNoClick() {
  if (std::fabs(CountTimeOfferEconomyAds - ShowIntervalOfferEconomyAdsSecond()) < std::numeric_limits<float>::epsilon())
    IsCanCountTimeOffer = true;
}

void MainMenu::SetOfferAdsRW() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  CountTimeOfferEconomyAds = ads ? ads->intervalOfferEconomyAdsSecond : 30;
  IsCanCountTimeOffer = true;
}
