/*
 * Plays the sponsor service from its scripted fields, calling the game's stored actions
 * synchronously inside each call. Init must come first: it stores the actions and sets the flags,
 * and until then Reward and Event return false and the intro does nothing.
 */
#include "sdk/sponsor_service.h"

namespace sdk {

void LocalSponsorService::Init(const std::string&, Actions actions) {
  actions_ = std::move(actions);
  initialized = true;
  active = serverHasCampaigns;
  if (actions_.requestsCompleted) actions_.requestsCompleted();
}

void LocalSponsorService::ShowTinyMenuTeaser() {
  teaserCanBeVisible = true;
  // The teaser is permitted even without campaigns, but shown only with active ones.
  teaserShown = HasCampaignsAndActive();
}

void LocalSponsorService::DeactivateCampaigns() {
  active = false;
  teaserShown = false;
}

void LocalSponsorService::RestartClient() {
  ++restarts;
  active = initialized && serverHasCampaigns;
  if (actions_.requestsCompleted) actions_.requestsCompleted();
}

// Without active campaigns it returns without calling done. Otherwise uiVisible(true) and
// uiVisible(false) bracket the impression event and the answer.
void LocalSponsorService::ShowCampaignNotificationAndEngage(std::function<void(int status)> done) {
  if (!HasCampaignsAndActive()) return;
  ++intros;
  if (actions_.uiVisible) actions_.uiVisible(true);
  Event("NotificationScreen", Impression);
  if (done) done(nextEngageStatus);
  if (actions_.uiVisible) actions_.uiVisible(false);
}

bool LocalSponsorService::Reward(double amount) {
  if (!initialized) return false;
  ++rewards;
  if (actions_.uiVisible) actions_.uiVisible(true);
  if (asset_.addCurrency) asset_.addCurrency(amount);
  if (actions_.uiVisible) actions_.uiVisible(false);
  return true;
}

bool LocalSponsorService::Event(const std::string& placement, int eventType) {
  if (!initialized) return false;
  if (actions_.userEvent) actions_.userEvent("local-campaign", placement, eventType);
  return true;
}

}  // namespace sdk
