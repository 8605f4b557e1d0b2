#pragma once
// The base of the popups that sell one store product: the price on the buy button, the product
// id handed to the opener's accept action, the impression the purchase analytics report, and an
// optional struck-through before-discount price.
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/text.h"
#include "services/iap_impression_events.h"
#include "ui/iap_impression_source.h"
#include "ui/popup_menu.h"

class PurchasingPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> m_cost;
  // May be absent.
  engine::Ref<engine::Text> m_beforeDiscount;
  engine::Ref<IAPImpressionEvents> iapImpressionEvents;

  IAPImpressionSource P_IAPImpressionSource = IAPImpressionSource::unknown;
  IAPImpressionPosition P_IAPImpressionPosition = IAPImpressionPosition::none;

  // Replaces the price text, the product id and both actions of an earlier opening.
  virtual void Set(const std::string& cost, const std::string& productId, std::function<void(const std::string&)> accept,
                   std::function<void()> back);
  // Stores where and when the offer shows and sends one impression event per call.
  void SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position);
  // The buy button: the accept action with the product id; the popup stays open, no input guard.
  void AcceptClicked();
  // The close button: the back action, then hidden; no close event, no input guard.
  void OnBack() override;
  // Twice the price in the before-discount label, when there is one.
  void SetFakeDiscountPrice(double price);

  const std::string& ProductId() const { return m_productId; }

 protected:
  std::string m_productId;
  std::function<void(const std::string&)> onAccept;
  std::function<void()> onBack;
};
