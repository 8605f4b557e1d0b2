/*
 * Declares a popup that is given a claim position and a callback through Set and has ClaimReward
 * as its separate claim step. The availability flag and ticket count are private with read-only
 * accessors, so outside code can query them without changing them.
 */
#pragma once
// The ad-free tickets the no-ads subscription earns on renewal, on restore and after an update.
#include <functional>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"

class SubscriptionRenewalsReward : public PopupMenu {
 public:
  using SubscriptionReceiveSkipTicketPosition = MenuManager::SubscriptionReceiveSkipTicketPosition;

  engine::Ref<engine::GameObject> adFreeTicketRewardAmountGO;
  engine::Ref<engine::Text> adFreeTicketRewardAmountTxt;
  engine::Ref<engine::Button> claimBtn;

  void Set(SubscriptionReceiveSkipTicketPosition claimPosition, std::function<void()> callback);
  void ClaimReward();

  bool IsAvailableAdFreeTicketReward() const { return isAvailableAdFreeTicketReward; }
  int Tickets() const { return tickets_; }
  static const char* PositionText(SubscriptionReceiveSkipTicketPosition position);

 private:
  // Until something sets these fields, the popup reports no reward, zero tickets and the renewals
  // position.
  bool isAvailableAdFreeTicketReward = false;
  int tickets_ = 0;
  SubscriptionReceiveSkipTicketPosition claimPosition = SubscriptionReceiveSkipTicketPosition::renewals;
  std::function<void()> callback;
};
