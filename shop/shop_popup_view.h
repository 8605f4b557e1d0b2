#pragma once
// The shop's screen: four tabs over one scrolling content, the offer cards, the item lists, the
// placeholder of an empty tab, the ad-free ticket count and the not-enough-diamonds bubble. Its
// model fills the records and answers the offer rules; the view decides what shows, binds every
// shop button to one press event and scrolls to the part that matches where the player came from.
#include <array>
#include <string>
#include <vector>

#include "core/shop_popup_offer_type.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "shop/shop_item_view_data.h"
#include "shop/shop_tab_type.h"
#include "ui/main_menu.h"

class ShopPopupModel;
class ShopPopupItemView;
class ShopPopupCoinAlert;
namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

// One tab: its button and the marker shown while it is selected.
struct ShopMenuTab {
  engine::Ref<engine::Button> shopMenuTabBtn;
  engine::Ref<engine::GameObject> selectingGO;
};

class ShopPopupView : public engine::Component {
 public:
  static constexpr const char* kComingSoon = "Coming soon";
  static constexpr const char* kOutOfOffer = "No more Offers!";

  // ---- Set with the layout; every reference may be missing ----
  engine::Ref<engine::ScrollRect> scrollView;
  ShopMenuTab specialTabMenu, itemTabMenu, skipItTabMenu, currencyTabMenu;
  engine::Ref<engine::GameObject> dailyOfferGroup, noAdsOfferGroup, boosterPackOfferGroup, exclusivePackGroup,
      moneyPackGroup, coinPackGroup;
  std::vector<engine::Ref<ShopPopupItemView>> offerPackItems, timeRushItems, iapItems, adFreeTicketItems, gymBagItems;
  engine::Ref<ShopPopupItemView> freeIAPItem;
  engine::Ref<engine::GameObject> adFreeTicketSlot;
  engine::Ref<engine::Text> adFreeTicketAmountTxt;
  engine::Ref<engine::RectTransform> adFreeTicketAmountRect;
  engine::Ref<engine::GameObject> noneProductGroup;
  engine::Ref<engine::Text> noneProductGroupTxt;
  engine::Ref<ShopPopupCoinAlert> coinsAlert;

  engine::Event<> OnBtnCloseClick;
  engine::Event<std::string, engine::Vec3> OnShopButtonClick;

  void InitView(ShopPopupModel* shopModel) { model = shopModel; }
  void ToggleView(bool isEnable, MainMenu::PopupOpenFrom openFrom);
  void SetShopType(ShopTabType shopTabType);
  void SnapToContentIfNeeded(MainMenu::PopupOpenFrom openFrom);
  void UpdateOfferZoneView();
  void OnShopButtonClicked(const std::string& productID, engine::Vec3 buttonPosition);
  void OnButtonCloseClicked() { OnBtnCloseClick.Invoke(); }
  void OpenSubscriptionInfoPopup();
  void OpenSubscriptionInfoPopupGoldMembership();

  void SetCoinsPackData(ShopItemViewData freePack, std::vector<ShopItemViewData> coinPacks);
  void SetTimeRushViewData(std::vector<ShopItemViewData> records) { timeRushPacks = std::move(records); }
  void SetOfferPacksViewData(std::vector<ShopItemViewData> records) { offerPacks = std::move(records); }
  void SetAdFreeTicketPackData(std::vector<ShopItemViewData> records) { iapAdFreeTicketPacks = std::move(records); }

  void ForceUpdateFreeIAPBtnView();
  void ForceUpdateTimeRushBtnView();
  void UpdateCoinIAPItemView(const std::string& productID, bool isPromotionActive);
  void UpdateAdFreeTicketAmount();
  void ShowCoinsAlert(engine::Vec3 buttonPos);
  // Puts the offer cards in the order of the records.
  void SortOfferOrderIfNeeded();

  engine::Text* GetAdFreeTicketAmountTxt() const { return adFreeTicketAmountTxt.Get(); }
  engine::RectTransform* GetFreeTicketAmountRect() const { return adFreeTicketAmountRect.Get(); }
  ShopTabType GetShopTabType() const { return shopTabType; }
  bool IsNoneProductInTab() const { return isNoneProductInTab; }
  MainMenu::PopupOpenFrom PopupOpenFrom() const { return popupOpenFrom; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetTabItem();
  void ActiveDefaultNoneProductUI(bool isActive, const std::string& txtContent);
  void MarkProgressionNotices();
  // The first card of that offer type, or nullptr.
  ShopPopupItemView* OfferCard(ShopPopupOfferType type) const;
  std::vector<ShopPopupItemView*> AllButtons() const;
  engine::Routine C_SnapAtEndOfFrame();
  engine::Routine C_EnsureContentSizeFitterWorks();

  ShopItemViewData freeCoinPack;
  std::vector<ShopItemViewData> iapCoinPacks, timeRushPacks, iapAdFreeTicketPacks, offerPacks;
  engine::Ref<ShopPopupModel> model;
  MainMenu::PopupOpenFrom popupOpenFrom = MainMenu::PopupOpenFrom::None;
  ShopTabType shopTabType = ShopTabType::SPECIAL;
  std::array<ShopTabType, 4> tabTypes{ShopTabType::SPECIAL, ShopTabType::ITEM, ShopTabType::SKIP_IT, ShopTabType::CURRENCY};
  bool isNoneProductInTab = false;
  std::vector<std::pair<engine::Ref<ShopPopupItemView>, engine::ListenerId>> pressListeners_;
  engine::RoutineId settling_, snap_;
};
