#pragma once
// A shop tab's button: pressing it selects its tab.
#include "engine/game_object.h"
#include "engine/ref.h"
#include "shop/shop_popup_view.h"
#include "shop/shop_tab_type.h"

class ShopTabBtn : public engine::Component {
 public:
  ShopTabType shopTabType = ShopTabType::SPECIAL;
  engine::Ref<ShopPopupView> shopPopupView;

  void SetShopPopupType() {
    if (shopPopupView) shopPopupView->SetShopType(shopTabType);
  }
};
