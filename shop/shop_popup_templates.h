#pragma once
// The shop's templates under the popup hub's template folder: the shop tab with its currency
// header, and the two subscription information popups.
#include "engine/engine.h"

namespace shop_popups {

void RegisterTemplates(engine::Engine& engine);

inline constexpr const char* kShop = "Prefabs/Popup/ShopPopupModel";
inline constexpr const char* kSubscriptionInfo = "Prefabs/Popup/ShopSubscriptionInfoPopup";
inline constexpr const char* kGoldMembershipInfo = "Prefabs/Popup/ShopSubGoldMembershipPopup";

}  // namespace shop_popups
