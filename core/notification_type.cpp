/*
 * Converts NotificationType values to their names and back, both ways over one table, so a name
 * written by ToString is one that ParseNotificationType accepts.
 */
#include "core/notification_type.h"

#include <utility>

#include "core/enum_names.h"

namespace {
// These texts are keys in the save file. After a rename, the save reader meets the old key as
// unknown, warns and skips that entry.
constexpr std::pair<NotificationType, std::string_view> kNames[] = {
    {NotificationType::None, "None"},
    {NotificationType::IAP_RemoveAds, "IAP_RemoveAds"},
    {NotificationType::IAP_GoldMembership, "IAP_GoldMembership"},
    {NotificationType::IAP_NoAdsSub, "IAP_NoAdsSub"},
    {NotificationType::IAP_StarterPack, "IAP_StarterPack"},
    {NotificationType::IAP_Epic_LegendaryPack, "IAP_Epic_LegendaryPack"},
    {NotificationType::IAP_PawfectPack, "IAP_PawfectPack"},
    {NotificationType::Shop_SpecialTab, "Shop_SpecialTab"},
    {NotificationType::Shop_ItemsTab, "Shop_ItemsTab"},
    {NotificationType::Shop_AdsSkipTab, "Shop_AdsSkipTab"},
    {NotificationType::Shop_MoneyTab, "Shop_MoneyTab"},
};
}  // namespace

std::string_view ToString(NotificationType type) { return EnumNameOf(kNames, type); }
std::optional<NotificationType> ParseNotificationType(std::string_view text) { return EnumParse(kNames, text); }
