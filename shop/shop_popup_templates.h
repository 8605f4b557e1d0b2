#pragma once
// The shop's templates under the popup hub's template folder: the shop tab with its currency
// header, and the two subscription information popups.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class ShopPopupModel;
class ShopPopupView;

namespace shop_popups {

void RegisterTemplates(engine::Engine& engine);

// A shop view of the store's diamond packs alone, with its close button, for a model built on
// the given root (the diamond offers' layout).
ShopPopupView& BuildDiamondPacksView(engine::GameObject& root, ShopPopupModel& model);

inline constexpr const char* kShop = "Prefabs/Popup/ShopPopupModel";
inline constexpr const char* kSubscriptionInfo = "Prefabs/Popup/ShopSubscriptionInfoPopup";
inline constexpr const char* kGoldMembershipInfo = "Prefabs/Popup/ShopSubGoldMembershipPopup";

}  // namespace shop_popups
