#pragma once
// The shop's model: a popup owning one ShopPopupView. It turns the shop catalogue into display
// records, answers which offer cards may show and carries out every shop button's press: a store
// purchase of a diamond, offer or ticket pack, the free diamond pack (first a community link,
// then a rewarded ad once per cooldown) and the time rush bought with diamonds.
//
// Three kinds of instance: the shop tab ("ShopPopupModel"), the diamond offer when diamonds run
// short (its caller hands a finishCallback, and it closes after a purchase) and the models
// embedded in pack offer popups (isOnShop off).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/shop_popup_offer_type.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "shop/shop_item_view_data.h"
#include "ui/iap_impression_source.h"
#include "ui/main_menu.h"
#include "ui/popup_menu.h"

class GameIAPManager;
class IAPItemSet;
class ShopPopupView;
namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ShopPopupModel : public PopupMenu {
 public:
  static constexpr int FAKE_PRICE_VALUE_MULTIPLIER = 2;
  static constexpr int FAKE_PRICE_VALUE_10_TIMES = 10;
  static constexpr const char* FREE_COIN_PACK = "FREE_COIN_PACK";
  static constexpr const char* TIME_RUSH_4_HOUR_PACK = "TIME_RUSH_4_HOUR";
  static constexpr const char* GIANT_COIN_PACK = "IAP_COIN_PACK_5";
  static constexpr const char* CONFIG_COMMUNITY = "config_community";
  static constexpr const char* DISCORD = "Discord";

  // Set with the layout.
  engine::Ref<ShopPopupView> view;
  bool isOnShop = true;
  bool isOnProgressionComboPopup = false;
  IAPImpressionSource P_IAPImpressionSource = IAPImpressionSource::pop_up_direct;
  IAPImpressionPosition P_IAPImpressionPosition = IAPImpressionPosition::custom;

  void Init() override;
  // Fills the offer and time-rush records and switches the view on for the origin.
  void ShowView(MainMenu::PopupOpenFrom openFrom, std::function<void(bool)> finishCallback = nullptr,
                bool hasPurchasedCoinEffect = true);
  void SetViewDataForOfferPacks();
  void SnapToContent(MainMenu::PopupOpenFrom openFrom);
  void SetImpressionParamsManual(IAPImpressionSource iapSource, IAPImpressionPosition iapPosition);
  // A press of any shop button; the position is where its reward effects start.
  void OnShopButtonClicked(const std::string& packId, engine::Vec3 buttonPosition);

  // Which offer cards may show.
  bool IsShowRemoveAdsOffer() const;
  bool IsShowNoAdsSubscriptionOffer() const;
  bool IsShowGoldMembershipOffer() const;
  bool IsShowVipTicketOffer() const;
  bool IsShowDoubleIncomeOffer() const;
  bool IsShowStarterPackOffer() const;
  bool IsShowEpicPackOffer() const;
  bool IsShowLegendaryPackOffer() const;
  bool IsShowCatOffer() const;
  bool IsIAPFirstTimePurchasePromotionValid(const std::string& packId) const;
  // The pack id names an offer pack (not None).
  static bool IsOfferType(const std::string& packId, ShopPopupOfferType& type);

  void OpenSubscriptionInfoPopup();
  void OpenSubscriptionInfoPopupGoldMembership();
  void UpdateAdFreeTicketAmount();
  engine::Text* GetAdFreeTicketAmountTxt() const;
  engine::RectTransform* GetFreeTicketAmountRect() const;
  void ForceUpdateCoinNotificationOfShopButtons();
  void OnBack() override;
  void HideViewWithoutCallback();
  // The "Discord" entry of "config_community": (android link, iOS link), or two empty texts.
  static std::pair<std::string, std::string> FetchDiscordLink();
  static void SocialButton(const std::string& androidURL, const std::string& iosURL);

  ShopPopupView* View() const { return view.Get(); }
  bool IsOnShop() const { return isOnShop; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetViewDataForShopIAPPacks();
  void SetViewDataForTimeRush();
  // A record with the catalogue's fields; the prices and the reward text are the caller's.
  static ShopItemViewData Record(const IAPItemSet& item);
  // The struck-through price: the store's price times the factor, only while the store gives it.
  std::string FakePrice(const std::string& packId, int factor) const;
  void HandleIAPPurchase(const IAPItemSet& item, engine::Vec3 position);
  void HandleIAPCoinPurchase(const IAPItemSet& item, engine::Vec3 position);
  void HandleIAPOfferPurchase(const IAPItemSet& item, engine::Vec3 position);
  void HandleIAPAdFreeTicketPurchase(const IAPItemSet& item, engine::Vec3 position);
  void HandleSoftCurrencyPurchase(const IAPItemSet& item, engine::Vec3 position);
  void HandleFreeCoinPack(const IAPItemSet& item, engine::Vec3 position);
  void HandleCoinAdsButtonBehaviour(bool isSuccess, const IAPItemSet& item, engine::Vec3 position);
  void HandleTimeRush(const IAPItemSet& item, engine::Vec3 position);
  // Tells the diamond offer's caller and closes it; nothing for the shop tab.
  void FinishWith(bool success);
  std::pair<IAPImpressionSource, IAPImpressionPosition> PurchaseSource() const;
  GameIAPManager* Catalogue() const;

  std::function<void(bool)> finishCallback;
  bool hasPurchasedCoinEffect = true;
  engine::ListenerId closeListener_ = 0, pressListener_ = 0;
};
