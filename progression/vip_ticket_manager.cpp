/*
 * Copies the remote bonus amounts into the manager's two fields and pays the bonus from them. A
 * config update that runs after a payment changes only later payments. Both methods call finish
 * last, and VipTicketAddOn does so even without a player state, so finish alone doesn't prove that
 * a bonus was paid.
 */
#include "progression/vip_ticket_manager.h"

#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "engine/math.h"
#include "services/game_analytics_manager.h"

void VipTicketManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader r = RemoteConfigReader::ForKey("VipTicketManager", "config_vipTicket_reward", isOnline);
  r.Int("coin", vipTicketAddOn_Coin).Int("InstantMoneySecond", vipTicketAddOn_InstantMoneySecond);
  r.Save();
  if (finish) finish();
}

void VipTicketManager::VipTicketAddOn(std::function<void()> finish) {
  if (GameState* state = GameManager::CurrentState()) {
    // Not AddCoin: it would save the diamonds alone, before the money and the purchase record.
    if (UserProperty* wallet = state->GetUserProperty())
      wallet->Gem = engine::mathf::SaturatingAdd(wallet->Gem, vipTicketAddOn_Coin);
    // Income per second times the configured seconds, taken at the moment of payment: at 20 per
    // second, the default 3600 seconds give 72000.
    const double money = state->TotalMoneyPerSecond() * static_cast<double>(vipTicketAddOn_InstantMoneySecond);
    state->AddMoney(money, true, true);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      analytics->EventMoneyReceive(MoneyReceivePosition::vip_ticket, money);
      analytics->EventCoinReceive(CoinReceivePosition::vip_ticket_purchase, vipTicketAddOn_Coin);
    }
  }
  if (finish) finish();
}
