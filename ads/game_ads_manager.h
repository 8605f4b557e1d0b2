#pragma once
// The ad policy, as the player state and the save manager reach it. Least behaviour for now: no
// advertisement is ever on screen, the cat-offer income bonus is its built-in 20 percent, and the
// double income comes from the purchase or a running boost. The ad policy's own work completes
// this class in place.
#include <functional>

#include "core/date_time.h"
#include "core/singleton.h"
#include "shop/shop_popup_item_type.h"

class GameAdsManager : public Singleton<GameAdsManager> {
 public:
  // True while a full-screen advertisement is on screen.
  bool isAdShowing = false;
  // The cat offer's income bonus in percent ("GameAdsManager_IncomeSpeedAddOnPercent").
  int IncomeSpeedAddOnPercent = 20;
  // Seconds left of the timed double-income boost.
  float x2Remaining = 0;

  // The double-income product is bought or the timed boost runs.
  bool IsX2() const;

  // ---- What start-up calls ----
  bool maxApplovinSupport = true;
  bool bigoSupport = true;
  bool bigoBiddingEnable = false;

  // Least behaviour: applies nothing yet and calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Initialises each enabled network. Least behaviour: with no ad SDK, each enabled network reports
  // at once, unless `holdNetworkInit` keeps them silent (a network that never answers).
  void Init();
  // Least behaviour: counts the request.
  void FirstPreLoadAds() { ++firstPreloadCalls; }
  // Least behaviour: no shop cooldown is kept yet.
  int GetAdsCooldownDuration(ShopPopupItemType /*type*/) const { return 0; }
  // remain = cooldown minus the whole seconds since the item's last ad start; true when 0 < remain <= cooldown.
  bool ShouldStartAdsCountDown(DateTime currentTime, ShopPopupItemType type, int cooldown, int& remain) const;

  bool holdNetworkInit = false;
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
  int initCalls = 0;
  int firstPreloadCalls = 0;

 protected:
  void Awake() override;
};
