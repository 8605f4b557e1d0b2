#pragma once
// The shop popup's tabs, in their order.
#include <string_view>

enum class ShopTabType { SPECIAL = 0, ITEM = 1, SKIP_IT = 2, CURRENCY = 3 };

// The tab's analytics text; empty outside the enumeration.
constexpr std::string_view ShopTabText(ShopTabType tab) {
  switch (tab) {
    case ShopTabType::SPECIAL: return "special";
    case ShopTabType::ITEM: return "items";
    case ShopTabType::SKIP_IT: return "skipit";
    case ShopTabType::CURRENCY: return "money";
  }
  return {};
}
