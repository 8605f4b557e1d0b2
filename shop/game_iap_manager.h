#pragma once
// The shop catalogue: "config_shop_product". A plain object owned by the entry component.
#include <functional>
#include <string>

class GameIAPManager {
 public:
  GameIAPManager() = default;  // an empty catalogue
  // Least behaviour: the catalogue's content comes with the shop's own work; calls finish.
  void RemoteConfigUpdate(std::function<void()> finish = nullptr) {
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  // Whether the product of this pack id is sold at a discount now. Least behaviour: none is.
  bool IsItemDiscounting(const std::string& /*packId*/) const { return false; }
  int remoteConfigUpdateCalls = 0;
};
