/*
 * Computes the equipment economy from configured numbers and the current player state, and manages
 * the pictures and 3D models of items. RemoteConfigUpdate fills the price parameters, gacha ratios
 * and outfit list; until it runs, the defaults in the class apply. The price methods feed the
 * affordability checks, which in turn feed the upgrade alerts and the badge count. The model
 * methods share DictIcon3D, a cache by name in which one model at a time is switched on.
 */
#include "progression/equipment_manager.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "room/equipment_icon3d_position_config.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

// Leaves the field as it was when the key is missing, the value is not an integer (60.0 is
// refused) or it does not fit an int, so the former value or default stays in force.
void ReadInt(const nlohmann::json& node, const char* key, int& field) {
  if (!node.is_object()) return;
  const auto it = node.find(key);
  if (it == node.end() || !it->is_number_integer()) return;
  const auto v = it->get<long long>();
  if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) field = static_cast<int>(v);
}

void ReadRatio(const nlohmann::json& node, const char* key, float& field) {
  // A probability outside [0, 1] is a broken document.
  if (auto v = RemoteConfigReader::NumberAsFloat(node, key, 0, 1, "EquipmentManager")) field = *v;
}

// A nested node of the document, cached as its JSON text; a node the document lacks leaves no text.
nlohmann::json CachedNode(const RemoteConfigReader& reader, const std::string& member) {
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  const std::string key = reader.CacheKey(member);
  // Offline, the text stored by an earlier online read stands in for the document. Missing or
  // unparsable text gives a null node, on which ReadInt changes nothing.
  if (!reader.isOnline()) {
    if (!settings.HasKey(key)) return {};
    nlohmann::json cached = engine::ParseJson(settings.GetString(key));
    return cached.is_discarded() ? nlohmann::json() : cached;
  }
  const nlohmann::json& doc = reader.document();
  const auto it = doc.is_object() ? doc.find(member) : doc.end();
  if (it == doc.end() || !(it->is_object() || it->is_array())) return {};
  settings.SetString(key, it->dump());
  return *it;
}

// Without a store manager, purchases count as switched on.
bool StorePurchasesOn() {
  const IAPManager* store = IAPManager::Instance();
  return !store || store->enableGameIAP;
}

}  // namespace

void EquipmentManager::Awake() {
  Singleton<EquipmentManager>::Awake();
  // A second instance stops here, before it touches the camera.
  if (Instance() != this) return;
  ActiveEquipmentAvatar3DCam(false);
  IsEnableAvatar3D = true;
}

// ---- Configuration ------------------------------------------------------------------------------

void EquipmentManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader equipment = RemoteConfigReader::ForKey("EquipmentManager", "config_equipment", isOnline);
  equipment.Int("first_unlock", first_unlock_)
      .Int("unlock_first_item_price", unlockFirstItemPrice)
      .Int("upgrade_first_level_price", upgradeFirstItemPrice);
  const nlohmann::json gacha = CachedNode(equipment, "gachaRatio");
  const nlohmann::json unlockFormula = CachedNode(equipment, "unlock_cost_formula");
  const nlohmann::json upgradeFormula = CachedNode(equipment, "upgrade_cost_formula");
  const nlohmann::json outfitItems =
      CachedNode(RemoteConfigReader::ForKey("EquipmentManager", "config_outfit", isOnline), "outfitItems");
  equipment.Save();

  // Each member is read by itself: one bad value keeps its former setting while its neighbours are
  // still updated.
  ReadRatio(gacha, "uncommonRatio", ratios_.uncommon);
  ReadRatio(gacha, "rareRatio", ratios_.rare);
  ReadRatio(gacha, "epicRatio", ratios_.epic);
  ReadRatio(gacha, "legendaryRatio", ratios_.legendary);
  ReadInt(unlockFormula, "firstParam", unlockFirstParam);
  ReadInt(unlockFormula, "secondParam", unlockSecondParam);
  ReadInt(upgradeFormula, "firstParam", upgradeFirstParam);
  ReadInt(upgradeFormula, "secondParam", upgradeSecondParam);

  // The list is rebuilt, not merged. Without an outfitItems array it stays empty, and then
  // CheckOutfitAvailable answers (false, false) and GetOutfitPurchasePrice gives the default
  // price.
  OutfitConfigItems.clear();
  if (outfitItems.is_array()) {
    for (const auto& entry : outfitItems) {
      if (!entry.is_object()) continue;
      const auto text = [&](const char* key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      const auto flag = [&](const char* key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_boolean() && it->get<bool>();
      };
      // An entry with missing or mistyped fields is still added, with an empty name, false flags
      // or a price of 0 in their place.
      int price = 0;
      ReadInt(entry, "priceDiamond", price);
      OutfitConfigItems.emplace_back(text("name"), flag("available"), flag("purchaseInShop"), price);
    }
  }
  if (finish) finish();
}

// ---- Prices and checks --------------------------------------------------------------------------

int EquipmentManager::CalculatePriceUnlockItem() const {
  const GameState* state = State();
  const int n = state ? state->EquipmentItemBuy : 1;
  // The logarithm below is 0 for n = 1 and has no finite value for n = 0, so the first purchase
  // has a fixed price. A missing player state is priced the same way.
  if (n <= 1) return unlockFirstItemPrice;
  // Base-2 logarithm of n, scaled and shifted. With the defaults 60 and 40, n = 2 costs 1 * 60 +
  // 40 = 100, n = 3 costs 135 (from 135.1) and n = 4 costs 160.
  const double price = std::log(static_cast<double>(n)) / std::log(2.0) * unlockFirstParam + unlockSecondParam;
  // Halves go to the even neighbour (the default rounding mode).
  return static_cast<int>(std::nearbyint(price));
}

int EquipmentManager::CalculatePriceUpgradeItem(const EquipmentItemProperty& itemData) const {
  const GameState* state = State();
  const EquipmentItemProperty* owned = state ? state->GetEquipmentItem(itemData.ID) : nullptr;
  const int level = owned ? owned->CurrentLevel : itemData.CurrentLevel;
  if (level <= 1) return upgradeFirstItemPrice;
  // The first parameter is the exponent and the second a flat addition: with the defaults 2 and
  // 10, level 2 costs 4 + 10 = 14 and level 3 costs 9 + 10 = 19.
  const double price = std::pow(static_cast<double>(level), upgradeFirstParam);
  // Bounded while still a double, because converting a value beyond the int range is undefined
  // behaviour.
  const double bounded = std::min(price, static_cast<double>(std::numeric_limits<int>::max() - 1));
  return engine::mathf::SaturatingAdd(static_cast<int>(bounded), upgradeSecondParam);
}

bool EquipmentManager::IsOutOfCoin(int price) const {
  const GameState* state = State();
  // Without a player state the balance counts as 0, so any positive price is out of reach.
  return (state ? state->GetCoin() : 0) < price;
}

bool EquipmentManager::CheckItemCanUpgrade(const EquipmentDataSet& itemSet, const EquipmentItemProperty& itemData) const {
  // The level test comes first, so no price is worked out for an item at its maximum.
  return itemData.CurrentLevel < itemSet.Max_level_upgrade && !IsOutOfCoin(CalculatePriceUpgradeItem(itemData));
}

std::pair<bool, bool> EquipmentManager::CheckTrainingItemUpgradeable(const EquipmentItemProperty& currentItem,
                                                                     const EquipmentDataSet& itemSet) const {
  // For whole levels this is the same limit as in CheckItemCanUpgrade: with a maximum of 5, level
  // 4 gives 5 > 5, false, and level 5 gives 6 > 5, true.
  const bool atMax = currentItem.CurrentLevel + 1 > itemSet.Max_level_upgrade;
  return {!atMax && !IsOutOfCoin(CalculatePriceUpgradeItem(currentItem)), atMax};
}

float EquipmentManager::CalculateAddOnPercentPerLevel(int maxLevel, float baseAddOn, float maxAddOn) {
  // Also keeps the division below from a zero or negative divisor.
  if (maxLevel <= 1) return 0;
  // Going from level 1 to maxLevel takes maxLevel - 1 upgrades: a base of 10, a top of 30 and 5
  // levels give (30 - 10) / 4 = 5 per upgrade.
  const float step = (maxAddOn - baseAddOn) / static_cast<float>(maxLevel - 1);
  return std::isfinite(step) ? step : 0;
}

bool EquipmentManager::UpgradeRecord(EquipmentItemProperty& record, const EquipmentDataSet& itemSet) {
  if (record.CurrentLevel >= itemSet.Max_level_upgrade) return false;
  const int max = itemSet.Max_level_upgrade;
  record.IncreaseItemLevel();
  // The step is the same at each level, so a record that starts at level 1 with the base values
  // arrives at the table's maximum values on its last upgrade, apart from float rounding.
  record.UpdateItemAddOn(record.CurrentIncomeAddOn + CalculateAddOnPercentPerLevel(max, itemSet.Base_income, itemSet.Max_income),
                         record.CurrentSpeedAddOn + CalculateAddOnPercentPerLevel(max, itemSet.Base_speed, itemSet.Max_speed));
  return true;
}

// ---- Looks --------------------------------------------------------------------------------------

engine::Color EquipmentManager::GetRarityColor(const std::string& equipmentItemRarity) const {
  std::optional<EquipmentItemRarity> rarity = ParseEquipmentItemRarity(equipmentItemRarity);
  // A rarity that is not a known name may be written as its number. The digits-only test keeps
  // std::stoi from throwing on text, and the limit of two digits keeps it from overflowing.
  if (!rarity && !equipmentItemRarity.empty() &&
      equipmentItemRarity.find_first_not_of("0123456789") == std::string::npos && equipmentItemRarity.size() < 3) {
    const int n = std::stoi(equipmentItemRarity);
    if (n <= static_cast<int>(EquipmentItemRarity::Legendary)) rarity = static_cast<EquipmentItemRarity>(n);
  }
  // Unknown names and numbers above Legendary end up here with the clear colour.
  if (!rarity) return engine::Color::Clear();
  switch (*rarity) {
    case EquipmentItemRarity::Common: return commonColor;
    case EquipmentItemRarity::Uncommon: return uncommonColor;
    case EquipmentItemRarity::Rare: return rareColor;
    case EquipmentItemRarity::Epic: return epicColor;
    case EquipmentItemRarity::Legendary: return legendaryColor;
  }
  return engine::Color::Clear();
}

int EquipmentManager::RarityEffectIndex(const std::string& rarity) {
  const auto parsed = ParseEquipmentItemRarity(rarity);
  // The -1 is meant for ActiveEquipmentCardEffect, which then leaves the whole list switched off.
  if (!parsed || *parsed == EquipmentItemRarity::Common) return -1;
  return static_cast<int>(*parsed) - 1;
}

void EquipmentManager::ActiveEquipmentCardEffect(const std::vector<engine::Ref<engine::GameObject>>& effectLst,
                                                 int indexActive) {
  // Everything goes off first, so a reused card does not keep the effect of its previous item.
  for (const auto& effect : effectLst)
    if (effect) effect->SetActive(false);
  if (indexActive < 0 || indexActive >= static_cast<int>(effectLst.size())) return;
  if (const auto& effect = effectLst[static_cast<std::size_t>(indexActive)]) effect->SetActive(true);
}

engine::Sprite EquipmentManager::LoadAvatar2D(const std::string& avatarName, bool isSilhouetteAvatar) const {
  const engine::Resources& resources = engine::Engine::Current().resources();
  const std::string path = std::string(isSilhouetteAvatar ? AVATAR_SILHOUETTE_PATH : AVATAR_PATH) + "/" + avatarName;
  // A name that would leave the folder is no picture.
  const bool plain = !avatarName.empty() && avatarName.find("..") == std::string::npos &&
                     avatarName.find('/') == std::string::npos && avatarName.find('\\') == std::string::npos;
  if (plain)
    if (auto sprite = resources.LoadSprite(path)) return *sprite;
  // Reached both for a refused name and for a picture that did not load, so callers need no
  // failure case.
  return engine::Sprite{AVATAR_PATH_DEFAULT};
}

void EquipmentManager::ActiveEquipmentAvatar3DCam(bool isActive, const std::string& name) {
  if (equipmentCamObj) equipmentCamObj->SetActive(isActive);
  // With isActive false the name has no effect, since GetAvatar3D returns at once; the models keep
  // their own active flags while the camera object is off.
  if (!name.empty()) GetAvatar3D(isActive, name);
  // Undoes any turn of the root, so the next item shown starts from the neutral angle.
  if (!isActive && equipmentCamRootBase) equipmentCamRootBase->transform().SetLocalRotation(engine::Quat::Identity());
}

void EquipmentManager::GetAvatar3D(bool isActive, const std::string& name) {
  if (!isActive) return;
  // Hides the other models and shows the wanted one if it is cached. This happens before loading,
  // so after a failed load no old model is left on display under the new name.
  for (auto& [key, model] : DictIcon3D)
    if (model) model->SetActive(key == name);
  // A cached model is already active from the loop above. An entry whose object is gone falls
  // through and is made again.
  if (auto it = DictIcon3D.find(name); it != DictIcon3D.end() && it->second) return;
  HBAssetLoader* loader = HBAssetLoader::Instance();
  const std::string path = loader ? loader->LoadTool(name) : std::string();
  if (path.empty() || !equipmentCamRootBase) return;
  engine::GameObject* model = engine::Engine::Current().resources().Instantiate(path, equipmentCamRootBase.Get());
  if (!model) return;
  model->transform().SetLocalPosition({});
  model->transform().SetLocalRotation(engine::Quat::Identity());
  // The configured pose goes on the inner child, not on the root that was just reset. Without such
  // a child or a pose for this name, the child keeps the placement it was made with.
  engine::Transform* child = model->transform().Find("Model");
  if (!child) child = model->transform().Find("Model_0");
  if (child)
    if (const auto* pose = EquipmentIcon3DPositionConfig::GetEquipmentIcon3DData(name)) {
      child->SetLocalPosition(pose->position);
      child->SetLocalEulerAngles(pose->rotation);
      child->SetLocalScale(pose->scale);
    }
  // Stored only once the model exists, so a failed load is tried again on the next request.
  DictIcon3D[name] = model;
}

std::string EquipmentManager::ShownAvatar3D() const {
  // A model can keep its active flag while the camera is off, so the camera is tested first.
  if (!equipmentCamObj || !equipmentCamObj->activeInHierarchy()) return {};
  for (const auto& [key, model] : DictIcon3D)
    if (model && model->activeSelf()) return key;
  return {};
}

// ---- Badge --------------------------------------------------------------------------------------

bool EquipmentManager::GetGymBagNotification() const {
  const GameState* state = State();
  return StorePurchasesOn() && state && state->GymBagCount > 0;
}

std::pair<bool, int> EquipmentManager::GetTrainingEquipmentNotificationAmount() const {
  const GameState* state = State();
  int count = 0;
  if (state)
    for (const EquipmentItemProperty& item : state->EquipmentItems)
      if (const auto row = EquipmentDatabase::GetEquipmentItem(item.ID))
        if (CheckTrainingItemUpgradeable(item, *row).first) ++count;
  // A waiting gym bag adds to the badge only when nothing can be upgraded, and not once all
  // equipment is owned at its maximum level. Three upgradeable items and two bags give 3; no
  // upgradeable item and two bags give 1.
  if (GetGymBagNotification() && count == 0 && !EquipmentDatabase::IsOwnedAndMaxLevelAllEquipment()) count = 1;
  return {count > 0, count};
}

int EquipmentManager::CheckEquipmentNotification() const {
  const MainMenu* screen = MainMenu::Instance();
  // No badge is counted while purchases are off or the menu has no equipment tab button to carry
  // it.
  if (!StorePurchasesOn() || !screen || !screen->GetTabMenuBtn(MenuTabRoute::Equipment)) return 0;
  const auto [any, count] = GetTrainingEquipmentNotificationAmount();
  return any ? count : 0;
}

// ---- Outfits ------------------------------------------------------------------------------------

std::pair<bool, bool> EquipmentManager::CheckOutfitAvailable(const std::string& outfitName) const {
  for (const OutfitConfigItem& item : OutfitConfigItems)
    if (item.Name() == outfitName) return {item.Available(), item.PurchaseInShop()};
  return {false, false};
}

int EquipmentManager::GetOutfitPurchasePrice(const std::string& outfitName) const {
  for (const OutfitConfigItem& item : OutfitConfigItems)
    if (item.Name() == outfitName) return item.PriceDiamond();
  // Only an unlisted outfit gets the default price; one listed without a price costs 0.
  return outfitDefaultPrice;
}

// ---- Reward items -------------------------------------------------------------------------------

EquipmentManager::RewardItemGrant EquipmentManager::GrantRewardItem(int itemNumber, int compensationDiamonds,
                                                                    const std::string& position) {
  RewardItemGrant grant;
  // Reward numbers start at 1 and table ids at 0, so reward 1 is item 0.
  grant.item = EquipmentDatabase::AddEquipmentWithIndex(itemNumber - 1, true, position);
  if (!grant.item) {
    // An empty result means either already owned or not in the table; this second lookup tells
    // them apart, and only the missing row is logged.
    if (!EquipmentDatabase::GetEquipmentItem(itemNumber - 1))
      engine::Log::Warning("[EquipmentManager] Reward item {} is not in the equipment table; compensation paid instead",
                           itemNumber);
    grant.compensationDiamonds = compensationDiamonds;
  }
  return grant;
}
