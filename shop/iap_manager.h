#pragma once
// The store layer, as the player state reaches it. Least behaviour for now: the built-in product
// ids; the store's own work (remote product ids, purchase and restore) completes it in place.
#include <functional>
#include <string>

#include "core/iap_item.h"
#include "core/singleton.h"

class IAPManager : public Singleton<IAPManager> {
 public:
  // The store product id configured for the item.
  std::string GetProductId(IAPItem item) const { return DefaultProductId(item); }
  // The item named by a pack id, NA when it names none.
  static IAPItem GetIapType(const std::string& packId) { return ParseIAPItem(packId).value_or(IAPItem::NA); }
  // The name of the item with this product id; empty when none has it.
  std::string GetPackIdWithProductId(const std::string& productId) const;

  // ---- What start-up calls ----
  // In-app purchases are on.
  bool enableGameIAP = true;
  // Not online: returns at once and calls neither action. Online: reads "config_control_IAP"
  // {EnableGameIAP} (kept when absent), then calls isEnable or isDisable.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> isEnable, std::function<void()> isDisable = nullptr);
  // Starts the store's initialisation when no store runs yet. Least behaviour: with no store
  // service it succeeds in the next frame (fails with `failInit`; never answers with `holdInit`).
  void InitIAPStore();
  bool IsInitFinished() const { return initFinished_; }
  bool IsInitialized() const { return initialized_; }

  bool failInit = false;
  bool holdInit = false;
  int initStoreCalls = 0;

 private:
  bool initStarted_ = false;
  bool initFinished_ = false;
  bool initialized_ = false;
};
