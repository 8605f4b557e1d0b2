#include "shop/iap_manager.h"

#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/ref.h"

std::string IAPManager::GetPackIdWithProductId(const std::string& productId) const {
  for (int i = 1; i <= static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP); ++i) {
    const auto item = static_cast<IAPItem>(i);
    if (GetProductId(item) == productId) return std::string(ToString(item));
  }
  return {};
}

void IAPManager::RemoteConfigUpdate(bool isOnline, std::function<void()> isEnable, std::function<void()> isDisable) {
  if (!isOnline) return;
  RemoteConfigReader reader("IAPManager", true, RemoteConfigReader::ValueOf("config_control_IAP"));
  reader.Bool("EnableGameIAP", enableGameIAP);
  reader.Save();
  if (enableGameIAP) {
    if (isEnable) isEnable();
  } else if (isDisable) {
    isDisable();
  }
}

void IAPManager::InitIAPStore() {
  ++initStoreCalls;
  if (initialized_ || (initStarted_ && !initFinished_)) return;
  initStarted_ = true;
  initFinished_ = false;
  if (holdInit) return;
  engine::Ref<IAPManager> self(this);
  engine::Engine::Current().dispatcher().Post([self] {
    IAPManager* me = self.Get();
    if (!me) return;
    me->initialized_ = !me->failInit;
    me->initFinished_ = true;
  });
}
