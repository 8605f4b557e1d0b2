#pragma once
// The notification dots, saved with the player state as the keys of a dictionary (by name).
#include <cstdint>
#include <optional>
#include <string_view>

enum class NotificationType : std::uint8_t {
  None = 0,
  IAP_RemoveAds = 1,
  IAP_GoldMembership = 2,
  IAP_NoAdsSub = 3,
  IAP_StarterPack = 4,
  IAP_Epic_LegendaryPack = 5,
  IAP_PawfectPack = 6,
  Shop_SpecialTab = 7,
  Shop_ItemsTab = 8,
  Shop_AdsSkipTab = 9,
  Shop_MoneyTab = 10,
};

std::string_view ToString(NotificationType type);
std::optional<NotificationType> ParseNotificationType(std::string_view text);
