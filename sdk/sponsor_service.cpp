#include "sdk/sponsor_service.h"

namespace sdk {

void LocalSponsorService::Init(const std::string&, Actions actions) {
  actions_ = std::move(actions);
  initialized = true;
}

bool LocalSponsorService::Reward(double amount) {
  if (!initialized) return false;
  ++rewards;
  if (actions_.uiVisible) actions_.uiVisible(true);
  if (asset_.addCurrency) asset_.addCurrency(amount);
  if (actions_.uiVisible) actions_.uiVisible(false);
  return true;
}

}  // namespace sdk
