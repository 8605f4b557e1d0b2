#pragma once
// One shop item: title, reward text, the first-purchase badge of a diamond pack and the press
// scaling, around its price button. An offer card carries the offer type it shows.
#include <string>

#include "core/shop_popup_offer_type.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "shop/shop_item_view_data.h"

class ShopPopupButtonView;
namespace engine {
class Text;
}  // namespace engine

class ShopPopupItemView : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<ShopPopupButtonView> buttonView;
  engine::Ref<engine::Text> itemDisplayTitle, itemDisplayValue;
  engine::Ref<engine::GameObject> promotionReward;
  engine::Ref<engine::Text> promotionRewardText;
  ShopPopupOfferType offerType = ShopPopupOfferType::None;
  engine::Vec3 buttonPressedScale{0.9f, 0.9f, 1};

  engine::Event<std::string, engine::Vec3> OnShopButtonClick;

  void InitItemView(const ShopItemViewData& viewData);
  void ForceUpdateBtnView();
  void ToggleIAPPromotion(bool isActive);
  const std::string& PackId() const { return packId; }
  ShopPopupOfferType OfferType() const { return offerType; }
  bool IsFreeRewardItem() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string packId;
  engine::ListenerId pressListener_ = 0, pressingListener_ = 0;
};
