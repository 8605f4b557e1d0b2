#pragma once
// The VIP ticket's one-time bonus: diamonds and seconds of income as money
// ("config_vipTicket_reward"), paid when the purchase flow asks for it.
#include <functional>

#include "core/singleton.h"

class VipTicketManager : public Singleton<VipTicketManager> {
 public:
  int vipTicketAddOn_Coin = 500;
  int vipTicketAddOn_InstantMoneySecond = 3600;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Pays the bonus into the player state and reports it, then finish. The caller saves it
  // together with the purchase that bought it.
  void VipTicketAddOn(std::function<void()> finish = nullptr);
};
