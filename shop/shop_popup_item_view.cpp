/*
 * Fills one shop item's texts and passes the record on to its price button. Button presses travel
 * up through the item's own event, so the owner listens to the item and not the button.
 */
#include "shop/shop_popup_item_view.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "shop/shop_popup_button_view.h"

void ShopPopupItemView::Awake() {
  if (!buttonView) return;
  engine::Ref<ShopPopupItemView> self(this);
  pressListener_ = buttonView->OnShopButtonClick.Add([self](const std::string& id, engine::Vec3 position) {
    if (self) self->OnShopButtonClick.Invoke(id, position);
  });
  pressingListener_ = buttonView->IsPressing.Add([self](bool pressing) {
    // Any release returns to a scale of 1, whatever scale the layout had set.
    if (self) self->transform().SetLocalScale(pressing ? self->buttonPressedScale : engine::Vec3{1, 1, 1});
  });
}

void ShopPopupItemView::OnDestroy() {
  if (!buttonView) return;
  buttonView->OnShopButtonClick.Remove(pressListener_);
  buttonView->IsPressing.Remove(pressingListener_);
}

void ShopPopupItemView::InitItemView(const ShopItemViewData& viewData) {
  packId = viewData.PackId;
  // An empty name or reward leaves the text set in the layout.
  if (itemDisplayTitle && !viewData.ProductDisplayName.empty()) itemDisplayTitle->SetText(viewData.ProductDisplayName);
  if (itemDisplayValue && !viewData.RewardQuantity.empty()) itemDisplayValue->SetText(viewData.RewardQuantity);
  // The badge repeats the whole reward because a first purchase doubles it: a pack of 500 reads
  // "+500 EXTRA".
  if (promotionRewardText && viewData.ShopPopupItemType == ShopPopupItemType::COIN_PACK)
    promotionRewardText->SetText(fmt::format("+{} EXTRA", viewData.RewardQuantity));
  if (buttonView) buttonView->InitItemView(viewData);
}

void ShopPopupItemView::ForceUpdateBtnView() {
  if (buttonView) buttonView->UpdateBtnView();
}

void ShopPopupItemView::ToggleIAPPromotion(bool isActive) {
  if (promotionReward) promotionReward->SetActive(isActive);
}

// An item without a button counts as not free.
bool ShopPopupItemView::IsFreeRewardItem() const { return buttonView && buttonView->IsFreeRewardBtn(); }
