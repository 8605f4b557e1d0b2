/*
 * Turns the current game state into two pages of cells and lets their buttons change that state.
 * Preparing the popup clears the selection, builds the equipment cells and ends on the first tab.
 * A cell click records the selection and fills its panel, and the upgrade, equip and buy buttons
 * then act on that selection. Prices and gains are stored while a label or panel is drawn and read
 * again on the press, so drawing has to come first. Actions change the state before they refresh
 * the cells, panel, totals and top bar, since those read the state afresh.
 */
#include "progression/equipment_popup.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/culture_info.h"
#include "core/currency.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/tween_ui.h"
#include "progression/daily_mission_manager.h"
#include "progression/equipment_item.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_ui_private.h"
#include "progression/outfit_item.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

// The three helpers look the object up on each call instead of storing it, and callers test the
// result for null before using it.
GameState* State() { return GameManager::CurrentState(); }
EquipmentManager* Rules() { return EquipmentManager::Instance(); }
GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

using equipment_ui::N1;
using equipment_ui::SetText;
using equipment_ui::Show;

// "{0}{1}</color>/{2}": the diamonds, red when short of the price, then the price.
std::string DiamondPriceText(int price) {
  // With no state the player counts as having 0 diamonds. The comparison is strict: 120 diamonds
  // against a price of 150 gives a red "120" before "/150", while 150 against 150 is already
  // green.
  const GameState* state = State();
  const int diamonds = state ? state->GetCoin() : 0;
  return fmt::format("{}{}</color>/{}", diamonds < price ? "<color=red>" : "<color=green>", diamonds, price);
}

// The room's cycle follows the new speed sum at once; its income reads the sums live.
void RefreshRoomSpeed() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateIncomeSpeed(0);
}

void ReportMission(DailyMissionType type) {
  if (DailyMissionManager* missions = DailyMissionManager::Instance()) missions->CheckingUpdateMissionProgress(type);
}

// The flag is handed on as the bar's last argument. The paid unlock passes true because it leaves
// the page's cells out of date; upgrades and outfit purchases pass false because they refresh
// their own cells and panels.
void SetTopBarDiamonds(bool rebuildEquipmentPage) {
  const GameState* state = State();
  if (HeadMenu* bar = HeadMenu::Instance(); bar && state)
    bar->UpdateCoinValue(state->GetCoin(), false, false, 0.5f, rebuildEquipmentPage);
}

}  // namespace

// ---- Preparing and tabs -------------------------------------------------------------------------

void EquipmentPopup::Set(bool isNeedToActiveCam) {
  // The selection goes before the list is built, so the new cells are drawn unselected and
  // FinishZones finds no item to reopen the panel for.
  SelectingEquipmentItemIndex = -1;
  _currentSelectEquipmentItem = nullptr;
  if (itemInformationUpgradeBtnLoadingRing) itemInformationUpgradeBtnLoadingRing->SetActive(false);
  if (itemInformationUpgradeBtn) itemInformationUpgradeBtn->SetInteractable(true);
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    room->ActiveEquipment3DAvatar(isNeedToActiveCam);
    room->UpdateAccessoryEquipmentCam();
  }
  ShowUpgradeGains(false);
  // The cells must exist before the first tab is selected, because selecting it only refreshes
  // cells and does not create them. In a staged rebuild just the owned cells are there by then;
  // FinishZones refreshes the rest later.
  UpdateEquipmentPopupList();
  SelectPopupActive(0);
}

// Index 0 is the equipment page and 1 the outfit page. Any other value hides both pages but still
// refreshes the equipment cells, as the last branch tests only for 1. The selections of both pages
// are dropped on every switch, so neither panel can stay open for an item of the page being left.
void EquipmentPopup::SelectPopupActive(int index) {
  SelectingEquipmentItemIndex = -1;
  SelectingOutfitItemIndex = -1;
  _currentSelectEquipmentItem = nullptr;
  _currentSelectOutfitSetItem = nullptr;
  Show(trainingActiveGO, index == 0);
  Show(trainingPopupGO, index == 0);
  Show(trainingDeactiveGO, index != 0);
  Show(outfitActiveGO, index == 1);
  Show(outfitPopupGO, index == 1);
  Show(outfitDeactiveGO, index != 1);
  // Both panels are closed below, so both previews return to their resting place, whichever page
  // was open before.
  SlidePreview(playerPreviewRect.Get(), 0);
  SlidePreview(playerPreviewRectOutfit.Get(), 0);
  Show(itemInformationPanel, false);
  Show(outfitInformationPanel, false);
  // Clicking an outfit previews it on the character even when it is not owned. The selection
  // behind that preview has just been cleared, so the preview is reset with it.
  if (GameState* state = State()) state->ResetCharacterBodySkinType();
  // Outfit cells are created anew each time their tab is selected, while the equipment cells were
  // built by UpdateEquipmentPopupList and just need their marks brought up to date.
  if (index == 1) {
    UpdateOutfitPopupList();
  } else {
    UpdateAllEquipmentItemStatus();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  }
}

void EquipmentPopup::OnTabClicked(int index) {
  SelectPopupActive(index);
  // Only the player's press is a click: preparing the screen selects its first tab too.
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventEquipmentClick(index != 1);
}

// The offset is negated, so callers give a positive distance: 250 moves the preview to an anchored
// x of -250, and 0 brings it back. A missing rect is ignored.
void EquipmentPopup::SlidePreview(engine::RectTransform* rect, float offset) {
  if (rect) engine::DOAnchorPosX(*rect, -offset, 0.3f);
}

// Returning the flag lets a caller close the panel and leave in one statement when it has nothing
// to show. The preview slides even if the panel reference is null.
bool EquipmentPopup::OpenPanel(engine::GameObject* panel, engine::RectTransform* preview, float offset, bool open) {
  if (panel) panel->SetActive(open);
  SlidePreview(preview, open ? offset : 0);
  return open;
}

void EquipmentPopup::ActiveEquipmentInfoPanel(bool isActive) { Show(itemInformationPanel, isActive); }
void EquipmentPopup::ActiveOutfitInfoPanel(bool isActive) { Show(outfitInformationPanel, isActive); }

// ---- The equipment page -------------------------------------------------------------------------

void EquipmentPopup::ClearCells() {
  // The two lists point at components on the objects destroyed below, so they are emptied together
  // with them. The destruction runs over cellObjects_ because locked cells are in neither list and
  // would otherwise stay on screen.
  availableEquipmentItems.clear();
  availableSilhouetteEquipmentItems.clear();
  for (auto& cell : cellObjects_)
    if (cell) engine::Destroy(cell.Get());
  cellObjects_.clear();
}

// Gives null when the parent is missing, the prefab cannot be created or it carries no
// EquipmentItem. In the last case the new object is destroyed again, so nothing unrecorded is left
// under the parent. A cell that is returned is already in cellObjects_, which is how the next
// ClearCells finds it.
EquipmentItem* EquipmentPopup::AddCell(engine::GameObject* parent) {
  if (!parent) return nullptr;
  engine::GameObject* go = engine::Engine::Current().resources().Instantiate(equipmentItemCell, parent);
  EquipmentItem* cell = go ? go->GetComponent<EquipmentItem>() : nullptr;
  if (!cell) {
    if (go) engine::Destroy(go);
    return nullptr;
  }
  cellObjects_.emplace_back(go);
  return cell;
}

void EquipmentPopup::UpdateEquipmentPopupList() {
  const GameState* state = State();
  if (!state) return;
  // Raised before anything is cleared, so that zone steps still waiting from an earlier call find
  // a different number and stop instead of adding their cells to the new page.
  ++rebuild_;
  ClearCells();
  if (state->GymBagCount > 0) SetText(gymBagAmountTxt, fmt::format("{} {}", state->GymBagCount, GYMBAG_STRUCTURE));
  SetUnlockButton();
  UpdateTotalStats();

  const bool anyOwned = !state->EquipmentItems.empty();
  Show(unlockedZone.header, anyOwned);
  Show(unlockedZone.content, anyOwned);
  for (const EquipmentItemProperty& record : state->EquipmentItems) {
    if (!EquipmentDatabase::GetEquipmentItem(record.ID)) continue;  // a saved id the table no longer has
    if (EquipmentItem* cell = AddCell(unlockedZone.Content())) {
      cell->Set(this, EquipmentItemType::Owned, record, true);
      availableEquipmentItems.emplace_back(cell);
    }
  }
  // The owned grid is laid out as soon as its cells are in, ahead of the zones. FinishZones
  // repeats this for the whole popup once the zones are built.
  if (ownedScrollContent)
    if (auto* rect = ownedScrollContent->GetComponent<engine::RectTransform>())
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);

  // The zone pointer refers to a member of this popup, so a delayed step may follow it only after
  // checking that the popup still exists.
  struct ZoneStep {
    EquipmentRarityZone* zone;
    EquipmentItemRarity rarity;
  };
  // This order is also the build order, so the rarest items appear first and the common zone is
  // the one that triggers FinishZones in a staged rebuild.
  const std::vector<ZoneStep> zones = {{&legendaryZone, EquipmentItemRarity::Legendary},
                                       {&epicZone, EquipmentItemRarity::Epic},
                                       {&rareZone, EquipmentItemRarity::Rare},
                                       {&uncommonZone, EquipmentItemRarity::Uncommon},
                                       {&commonZone, EquipmentItemRarity::Common}};
  // With a threshold of 9, a count of 8 builds all zones within this call and a count of 9 goes to
  // the timed steps below.
  if (state->GetEquipmentCount() < kStagedZonesFrom) {
    // An earlier staged rebuild may have been cut short with zones still counted, so the count is
    // reset here as well.
    pendingZones_ = 0;
    for (const ZoneStep& step : zones) BuildZone(*step.zone, step.rarity);
    FinishZones();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    return;
  }
  // Many owned items: the zones come in timed steps, so the rebuild's frame stays short.
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  // Headers and contents stay hidden until BuildZone shows each one in its own step, so no empty
  // zone is visible while waiting.
  for (const ZoneStep& step : zones) Show(step.zone->header, false), Show(step.zone->content, false);
  pendingZones_ = static_cast<int>(zones.size());
  const int rebuild = rebuild_;
  // The steps outlive this call, so they hold a reference they can test rather than a bare pointer
  // to the popup.
  engine::Ref<EquipmentPopup> self(this);
  float delay = kFirstZoneDelay;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    // Copied into the step by value, because the zones vector is gone by the time the timer fires.
    const ZoneStep step = zones[i];
    const bool last = i + 1 == zones.size();
    Timer::DelayedCall(delay, [self, rebuild, step, last] {
      // If rebuild 4 starts while steps of rebuild 3 are waiting, those steps see 4 instead of 3
      // and return. They leave pendingZones_ alone too, since it counts the newer rebuild's zones
      // by then.
      if (!self || self->rebuild_ != rebuild) return;
      self->BuildZone(*step.zone, step.rarity);
      --self->pendingZones_;
      // The last step has the longest delay, so the closing layout and refresh come after the
      // other zones have their cells.
      if (last) self->FinishZones();
    }, this);
    delay += kNextZoneDelay;
  }
}

// Makes a cell for every catalogue row of the rarity, owned or not. Owned rows use the saved
// record and join the silhouette list, so later refreshes reach them. The others get a temporary
// record and are tracked in cellObjects_ alone. A rarity without rows hides its whole zone.
void EquipmentPopup::BuildZone(EquipmentRarityZone& zone, EquipmentItemRarity rarity) {
  const GameState* state = State();
  const auto rows = EquipmentDatabase::GetAllEquipmentItemsWithRarity(rarity);
  Show(zone.header, !rows.empty());
  Show(zone.content, !rows.empty());
  if (rows.empty() || !state) return;
  int owned = 0;
  for (const auto& row : rows) {
    EquipmentItem* cell = AddCell(zone.Content());
    if (const EquipmentItemProperty* record = state->GetEquipmentItem(row->ID)) {
      // Counted before the cell is checked, so the counter stays right even when a cell could not
      // be created. Three owned rows out of twelve read "3/12".
      ++owned;
      if (!cell) continue;
      cell->Set(this, EquipmentItemType::Silhouette, *record, true);
      availableSilhouetteEquipmentItems.emplace_back(cell);
    } else if (cell) {
      cell->Set(this, EquipmentItemType::Silhouette, EquipmentItemProperty(row->ID, 1, 0, 0), false);
    }
  }
  if (engine::Text* counter = zone.UnlockCounter())
    counter->SetText(fmt::format("<color=#fff>{}</color>/{}", owned, rows.size()));
}

// Runs once the zones have their cells, at the end of a direct build or from the last timed step.
void EquipmentPopup::FinishZones() {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  UpdateAllEquipmentItemStatus();
  // The player can select an owned item while the zones are still being built, so the panel is
  // refilled from the present selection. With no selection this keeps it closed.
  UpdateEquipmentInfoPanel(_currentSelectEquipmentItem.get(), false);
}

// The price is stored before SetButtonStates runs, because the notice mark there compares that
// price with the player's diamonds. When no item is left to unlock the price is not recalculated
// and the button falls back to its plain label.
void EquipmentPopup::SetUnlockButton() {
  const EquipmentManager* rules = Rules();
  const bool active = !EquipmentDatabase::GetAllEquipmentLockedAvailable().empty();
  if (active && rules) {
    _unlockItemPrice = rules->CalculatePriceUnlockItem();
    SetText(unlockPriceTxt, fmt::format("NEW ITEM {} {}", PRICE_STRUCTURE, _unlockItemPrice));
  }
  SetButtonStates(active);
}

// One of the two buttons is shown at a time, and gym bags come first: as long as a bag is left,
// the diamond button stays hidden. When inactive, the diamond button remains visible but cannot be
// pressed, and bags are not offered even if the player has some.
void EquipmentPopup::SetButtonStates(bool isActive) {
  const GameState* state = State();
  const EquipmentManager* rules = Rules();
  if (gymBagButton) gymBagButton->SetInteractable(isActive);
  if (unlockButton) unlockButton->SetInteractable(isActive);
  if (!isActive) {
    Show(btnUnlockNoticed, false);
    Show(gymBagButton.Get(), false);
    Show(unlockButton.Get(), true);
    SetText(unlockPriceTxt, "NEW ITEM");
    return;
  }
  const bool bags = state && state->GymBagCount > 0;
  Show(gymBagButton.Get(), bags);
  Show(unlockButton.Get(), !bags);
  // The mark means an item can be had right now, either from a bag or because the diamonds cover
  // the stored price.
  Show(btnUnlockNoticed, bags || (rules && !rules->IsOutOfCoin(_unlockItemPrice)));
}

// The sums are printed as they come, so they have to be percentages already. The item panel
// differs: it multiplies a single record's add-on by 100.
void EquipmentPopup::UpdateTotalStats() {
  const GameState* state = State();
  if (!state) return;
  const auto [income, speed] = state->GetTotalEquipmentAddOn();
  SetText(totalIncomeStats, "+" + N1(income) + "%");
  SetText(totalSpeedStats, "+" + N1(speed) + "%");
}

// An owned item has two cells, one in the owned grid and one in its rarity zone, so both lists are
// refreshed.
void EquipmentPopup::UpdateAllEquipmentItemStatus() {
  for (auto* list : {&availableEquipmentItems, &availableSilhouetteEquipmentItems})
    for (auto& cell : *list)
      if (cell) cell->Refresh();
  // Locked cells only follow the selection.
  for (auto& go : cellObjects_)
    if (go)
      if (auto* cell = go->GetComponent<EquipmentItem>(); cell && cell->IsLocked()) cell->CheckingSelectingItem();
}

// The search goes on after a match, because the same id can be present in both lists.
void EquipmentPopup::UpdateItemStatus(int id) {
  for (auto* list : {&availableEquipmentItems, &availableSilhouetteEquipmentItems})
    for (auto& cell : *list)
      if (cell && cell->ID() == id) cell->Refresh();
}

// Updates the worn marks alone, which is enough after equipping since levels and selection stay as
// they were.
void EquipmentPopup::UpdateEquipmentUsingStatus() {
  for (auto* list : {&availableEquipmentItems, &availableSilhouetteEquipmentItems})
    for (auto& cell : *list)
      if (cell) cell->CheckActiveEquippingIcon();
}

void EquipmentPopup::CheckEquipmentNotification() {
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckEquipmentNotification();
}

// ---- Item panel ---------------------------------------------------------------------------------

void EquipmentPopup::OnEquipmentItemClicked(int id, const EquipmentDataSet& row, bool) {
  // A second click on the selected item clears the selection when deselecting is allowed; -1 then
  // stands for no item. Index and row change together, as the panel needs both.
  const bool deselect = IsCanDeselectEquipmentItem && SelectingEquipmentItemIndex == id;
  SelectingEquipmentItemIndex = deselect ? -1 : id;
  _currentSelectEquipmentItem = deselect ? nullptr : EquipmentDatabase::GetEquipmentItem(row.ID);
  UpdateAllEquipmentItemStatus();
  CheckEquipmentNotification();
  // After a deselect this passes null, which closes the panel and slides the preview back.
  UpdateEquipmentInfoPanel(_currentSelectEquipmentItem.get(), false);
}

// Opens only for an item the player owns: without a row, a state, a selected index or a saved
// record, the record is null and the panel closes. Selecting a locked item therefore marks its
// cell but shows no panel. Past the OpenPanel test, itemSet, record and rules are known to be set.
void EquipmentPopup::UpdateEquipmentInfoPanel(const EquipmentDataSet* itemSet, bool isFirstTimeOpen) {
  const GameState* state = State();
  const EquipmentManager* rules = Rules();
  const EquipmentItemProperty* record =
      itemSet && state && SelectingEquipmentItemIndex >= 0 ? state->GetEquipmentItem(itemSet->ID) : nullptr;
  if (!OpenPanel(itemInformationPanel.Get(), playerPreviewRect.Get(), positionOfOpenInformationPanel, record && rules))
    return;
  const int max = itemSet->Max_level_upgrade;
  const bool belowMax = record->CurrentLevel < max;
  SetText(itemInformationName, itemSet->Name);
  SetText(itemInformationLevel, fmt::format("Lv. {}/{}", record->CurrentLevel, max));
  _currentLevelIncomeAddOnPercent = record->CurrentIncomeAddOn;
  _currentLevelSpeedAddOnPercent = record->CurrentSpeedAddOn;
  SetText(itemInformationCurrentIncome, N1(_currentLevelIncomeAddOnPercent * 100.0) + "%");
  SetText(itemInformationCurrentSpeed, N1(_currentLevelSpeedAddOnPercent * 100.0) + "%");
  // These two hold what one level adds, not the total at the next level. A current add-on of 0.10
  // with a step of 0.02 shows 10 percent now and 12 percent as the next value.
  _nextLevelIncomeAddOnPercent = EquipmentManager::CalculateAddOnPercentPerLevel(max, itemSet->Base_income, itemSet->Max_income);
  _nextLevelSpeedAddOnPercent = EquipmentManager::CalculateAddOnPercentPerLevel(max, itemSet->Base_speed, itemSet->Max_speed);
  SetText(itemInformationAddonIncome, N1((_currentLevelIncomeAddOnPercent + _nextLevelIncomeAddOnPercent) * 100.0) + "%");
  SetText(itemInformationAddonSpeed, N1((_currentLevelSpeedAddOnPercent + _nextLevelSpeedAddOnPercent) * 100.0) + "%");
  // At the top level there is no next value to show, so the preview figures, the price and the
  // upgrade button all give way to the maximum-level mark.
  Show(itemInformationAddonIncomeGO, belowMax);
  Show(itemInformationAddonSpeedGO, belowMax);
  // Kept for the affordability check in UpgradeItem, so a press is judged by the price on display.
  _upgradeEquipmentItemPrice = rules->CalculatePriceUpgradeItem(*record);
  Show(upgradeMaxLevelGO, !belowMax);
  Show(itemInformationUpgradeBtn.Get(), belowMax);
  Show(upgradePriceGO, belowMax && !_isUnlockItemFree);
  Show(upgradeFreeLevelGO, belowMax && _isUnlockItemFree);
  if (belowMax) SetText(itemInformationUpgradePrice, DiamondPriceText(_upgradeEquipmentItemPrice));
  // This looks at the selected item and not at itemSet, so callers have to pass the row that is
  // selected.
  EquippedStatus(isFirstTimeOpen);
}

void EquipmentPopup::EquippedStatus(bool) {
  const GameState* state = State();
  // The thumbnail string identifies the worn item, the same value EquipTool hands to the state.
  // Comparing ids here would not match.
  const bool worn = state && _currentSelectEquipmentItem && state->CurrentEquipItem == _currentSelectEquipmentItem->Thumbnail;
  if (itemInformationEquipBtn) itemInformationEquipBtn->SetInteractable(!worn);
  SetText(itemInformationEquipBtnTxt, worn ? EQUIPPED_TAG : EQUIP_TAG);
}

// When shown, the texts use the per-level gains stored by UpdateEquipmentInfoPanel, so the panel
// has to be filled before this is called with true.
void EquipmentPopup::ShowUpgradeGains(bool show) {
  Show(incomeUpgradeFX, show);
  Show(speedUpgradeFX, show);
  if (!show) return;
  SetText(incomeUpgradeFX_Txt, "+" + N1(_nextLevelIncomeAddOnPercent * 100.0) + "%");
  SetText(speedUpgradeFX_Txt, "+" + N1(_nextLevelSpeedAddOnPercent * 100.0) + "%");
}

// ---- Unlock, gym bag, upgrade, equip -------------------------------------------------------------

void EquipmentPopup::OpenGymBagOpening(const EquipmentDataSet& item, std::pair<float, float> oldSums) {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayEquipmentUnlockPopup(item, oldSums.first, oldSums.second);
}

void EquipmentPopup::UnlockItemClicked() {
  GameState* state = State();
  EquipmentManager* rules = Rules();
  if (!state || !rules) return;
  // Checks and later charges the price that SetUnlockButton last printed, so the player pays the
  // amount on the button. When the diamonds fall short the coin offer opens and the state is left
  // alone.
  if (rules->IsOutOfCoin(_unlockItemPrice)) {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayEquipmentOfferCoin(IAPImpressionSource::new_item_button, IAPImpressionPosition::custom, nullptr);
    return;
  }
  // Switched off before the draw so that a second press cannot start another one; SetButtonStates
  // decides again on the next rebuild.
  if (unlockButton) unlockButton->SetInteractable(false);
  // Read before the draw because the opening popup is given the sums from before the new item.
  const auto sums = state->GetTotalEquipmentAddOn();
  const auto item = EquipmentDatabase::GachaProcess(rules->Ratios());
  if (!item) return;  // nothing left to draw: nothing charged
  // The item and its price change the state together; they reach the save file together.
  const int price = _unlockItemPrice;
  if (UserProperty* wallet = state->GetUserProperty()) wallet->Gem -= price;
  // Counts paid unlocks: the gym bag and tutorial paths do not raise it.
  state->EquipmentItemBuy += 1;
  if (GameAnalyticsManager* analytics = Analytics()) {
    analytics->EventEquipmentUnlock("new_item_button", item->ID, item->Name, item->Rarity, true);
    analytics->EquipmentNewItemButtonClicked(EquipmentItemReceiveType::equipment, item->ID, item->Name, item->Rarity);
    analytics->EventCoinSpend(CoinSpendPosition::equipment_buy, price);
  }
  // Comes after the state has changed, so the room works with the new speed sum.
  RefreshRoomSpeed();
  OpenGymBagOpening(*item, sums);
  // The diamonds are already gone from the state; the bar follows 0.7 seconds later. Passing true
  // also asks for the equipment page to be rebuilt, which this method does not do itself. The
  // callback captures nothing because the helper reads the state when it runs.
  Timer::DelayedCall(0.7f, [] { SetTopBarDiamonds(true); }, this);
  CheckEquipmentNotification();
  ReportMission(DailyMissionType::EQUIPMENT_UNLOCK);
}

void EquipmentPopup::GymBagClicked() {
  GameState* state = State();
  EquipmentManager* rules = Rules();
  // Refusing a count of 0 here keeps the subtraction below from going negative.
  if (!state || !rules || state->GymBagCount <= 0) return;
  if (gymBagButton) gymBagButton->SetInteractable(false);
  const auto sums = state->GetTotalEquipmentAddOn();
  const auto item = EquipmentDatabase::GachaProcess(rules->Ratios());
  if (!item) return;
  // The bag is used up only after the draw has given an item, so an empty draw costs nothing.
  state->GymBagCount -= 1;
  RefreshRoomSpeed();
  CheckEquipmentNotification();
  if (GameAnalyticsManager* analytics = Analytics()) {
    analytics->EventEquipmentUnlock("free_gym_bag", item->ID, item->Name, item->Rarity, true);
    analytics->EquipmentNewItemButtonClicked(EquipmentItemReceiveType::gym_bag, item->ID, item->Name, item->Rarity);
  }
  OpenGymBagOpening(*item, sums);
  engine::Ref<EquipmentPopup> self(this);
  // The rebuild waits as in the paid unlock and reads the bag count when it fires, so it picks the
  // right button for what is left by then. The popup may have gone in the meantime, hence the
  // test.
  Timer::DelayedCall(0.7f, [self] {
    if (self) self->UpdateEquipmentPopupList();
  }, this);
}

void EquipmentPopup::UnlockTutorialItemFree() {
  GameState* state = State();
  EquipmentManager* rules = Rules();
  if (!state || !rules) return;
  // Hidden first so that the free item cannot be requested twice.
  Show(unlockFreeButton.Get(), false);
  const auto sums = state->GetTotalEquipmentAddOn();
  // Adds a fixed item chosen by the rules instead of drawing one, and neither diamonds nor bags
  // are taken.
  const auto item = EquipmentDatabase::AddEquipmentWithIndex(rules->First_unlock_item(), true, "free_tutorial");
  if (item) {
    if (GameAnalyticsManager* analytics = Analytics())
      analytics->EquipmentNewItemButtonClicked(EquipmentItemReceiveType::free, item->ID, item->Name, item->Rarity);
    RefreshRoomSpeed();
    OpenGymBagOpening(*item, sums);
  }
  // Runs even if no item was added, as the rebuild also brings back the ordinary buttons that
  // CheckTutorial hid.
  UpdateEquipmentPopupList();
}

// Charges for and applies one level to the selected item. The gain effects are hidden before the
// checks, so a press that ends early does not leave the previous upgrade's figures on screen.
void EquipmentPopup::UpgradeItem() {
  ShowUpgradeGains(false);
  GameState* state = State();
  EquipmentManager* rules = Rules();
  if (!state || !rules || !_currentSelectEquipmentItem) return;
  EquipmentItemProperty* record = state->GetEquipmentItem(_currentSelectEquipmentItem->ID);
  // An item at its top level stops here, before any diamonds are compared or taken.
  if (!record || record->CurrentLevel >= _currentSelectEquipmentItem->Max_level_upgrade) return;
  if (!_isUnlockItemFree && rules->IsOutOfCoin(_upgradeEquipmentItemPrice)) {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayEquipmentOfferCoin(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr);
    return;
  }
  if (itemInformationUpgradeBtn) itemInformationUpgradeBtn->SetInteractable(false);
  if (itemInformationUpgradeBtnLoadingRing) itemInformationUpgradeBtnLoadingRing->SetActive(true);
  const EquipmentDataSet& row = *_currentSelectEquipmentItem;
  // Must be calculated before UpgradeRecord, because the price depends on the record and a raised
  // level could give the price of the following upgrade instead.
  const int price = rules->CalculatePriceUpgradeItem(*record);
  EquipmentManager::UpgradeRecord(*record, row);
  // During the upgrade tutorial the level is gained without payment, so the wallet, the top bar
  // and the spending report are skipped. The upgrade itself is still reported below, with the new
  // level.
  if (!_isUnlockItemFree) {
    if (UserProperty* wallet = state->GetUserProperty()) wallet->Gem -= price;
    SetTopBarDiamonds(false);
    if (GameAnalyticsManager* analytics = Analytics()) analytics->EventCoinSpend(CoinSpendPosition::equipment_upgrade, price);
  }
  if (GameAnalyticsManager* analytics = Analytics())
    analytics->EventEquipmentUpgrade(row.ID, row.Name, std::to_string(record->CurrentLevel), row.Rarity);
  RefreshRoomSpeed();
  UpdateAllEquipmentItemStatus();
  // Has to run before ShowUpgradeGains, which prints the gains this call stores. It also moves the
  // price and the level text on to the next step.
  UpdateEquipmentInfoPanel(_currentSelectEquipmentItem.get(), false);
  UpdateTotalStats();
  ShowUpgradeGains(true);
  // The payment may have left too few diamonds for a new item, so the unlock button and its notice
  // mark are worked out again.
  SetUnlockButton();
  if (itemInformationUpgradeBtnLoadingRing) itemInformationUpgradeBtnLoadingRing->SetActive(false);
  if (itemInformationUpgradeBtn) itemInformationUpgradeBtn->SetInteractable(true);
  CheckEquipmentNotification();
  ReportMission(DailyMissionType::EQUIPMENT_UPGRADE);
}

void EquipmentPopup::EquipTool() {
  GameState* state = State();
  if (!state || !_currentSelectEquipmentItem) return;
  const EquipmentDataSet& row = *_currentSelectEquipmentItem;
  state->EquipEquipmentItem(row.Thumbnail);
  UpdateEquipmentUsingStatus();
  EquippedStatus(false);
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventEquipmentEquip(row.ID, row.Name, row.Rarity, true);
}

// ---- Tutorial hooks -----------------------------------------------------------------------------

void EquipmentPopup::CheckTutorial(bool isInTutorial) {
  // In the tutorial the free button takes the place of both ordinary buttons and their notice
  // mark.
  Show(unlockFreeButton.Get(), isInTutorial);
  if (isInTutorial) {
    Show(gymBagButton.Get(), false);
    Show(unlockButton.Get(), false);
    Show(btnUnlockNoticed, false);
  } else {
    SetButtonStates(true);
  }
}

// The flag lasts until this is called with false. It is read when the panel is redrawn and when an
// upgrade is pressed; the two labels are switched here as well, so a panel that is already open
// changes at once.
void EquipmentPopup::CheckUpgradeTutorial(bool isInTutorial) {
  _isUnlockItemFree = isInTutorial;
  Show(upgradeFreeLevelGO, isInTutorial);
  Show(upgradePriceGO, !isInTutorial);
}

void EquipmentPopup::EnableContentGridLayout(bool isEnabled) {
  if (generalVerticalLayoutGroup) generalVerticalLayoutGroup->SetEnabled(isEnabled);
  if (ownedGridLayoutGroup) ownedGridLayoutGroup->SetEnabled(isEnabled);
  if (ownedContentSizeFitter) ownedContentSizeFitter->SetEnabled(isEnabled);
}

// ---- Outfits ------------------------------------------------------------------------------------

void EquipmentPopup::UpdateOutfitPopupList() {
  // Old cells are removed before the checks below, so an empty outfit table leaves an empty page
  // and not the earlier cells.
  for (auto& cell : availableOutfitItems)
    if (cell) engine::Destroy(&cell->gameObject());
  availableOutfitItems.clear();
  const auto rows = OutfitDatabase::GetAllOutfitData();
  if (rows.empty() || !outfitScrollViewContent) return;
  if (outfitGridLayout) {
    // Five or more outfits are centred without padding. Four or fewer start at the upper left with
    // a padding of 30.
    const bool many = rows.size() >= 5;
    outfitGridLayout->padding.left = many ? 0.0f : 30.0f;
    outfitGridLayout->childAlignment = many ? engine::TextAnchor::UpperCenter : engine::TextAnchor::UpperLeft;
  }
  for (const auto& row : rows) {
    engine::GameObject* go = engine::Engine::Current().resources().Instantiate(outfitItemCell, outfitScrollViewContent.Get());
    OutfitItem* cell = go ? go->GetComponent<OutfitItem>() : nullptr;
    if (!cell) continue;
    cell->Set(row, this);
    availableOutfitItems.emplace_back(cell);
  }
}

// Updates the selection mark, the worn mark and the owned icon of the present cells without
// recreating them. The icon is left alone for a cell with a negative id.
void EquipmentPopup::RefreshOutfitCells() {
  const GameState* state = State();
  for (auto& cell : availableOutfitItems) {
    if (!cell) continue;
    cell->CheckingSelectingItem();
    cell->CheckActiveEquippingIcon();
    if (state && cell->ID() >= 0) cell->SetIconState(state->IsOwnedOutfit(cell->ID()));
  }
}

void EquipmentPopup::ManualSelectOutfitItem(int index) {
  // Works on a copy of the list, because a click calls out to other code and a change to the
  // member during the loop would invalidate its iterators.
  const auto cells = availableOutfitItems;
  for (const auto& cell : cells)
    if (cell && cell->ID() == index) cell->ItemClicked();
}

// Unlike equipment, an outfit can be selected and its panel opened before it is owned, since this
// is where it is bought. Clicking the selected outfit again clears the selection if that is
// allowed.
void EquipmentPopup::OnOutfitItemClicked(const OutfitSet& outfit) {
  GameState* state = State();
  const EquipmentManager* rules = Rules();
  if (!state || !rules) return;
  const bool owned = state->IsOwnedOutfit(outfit.ID);
  const bool deselect = IsCanDeselectOutfitItem && SelectingOutfitItemIndex == outfit.ID;
  SelectingOutfitItemIndex = deselect ? -1 : outfit.ID;
  _currentSelectOutfitSetItem = deselect ? nullptr : OutfitDatabase::GetOutfitItem(outfit.ID);
  UpdateOutfitInfoPanel();
  const auto [available, inShop] = rules->CheckOutfitAvailable(outfit.Name);
  // Follows the selection change, because the equip button's text compares the worn outfit with
  // the selected one.
  SetOutfitButtonsState(available, inShop, owned);
  RefreshOutfitCells();
  state->ReviewCharacterBodySkinType(outfit.ID);
}

void EquipmentPopup::UpdateOutfitInfoPanel() {
  const EquipmentManager* rules = Rules();
  if (!OpenPanel(outfitInformationPanel.Get(), playerPreviewRectOutfit.Get(), positionOfOpenOutfitInfoPanel,
                 _currentSelectOutfitSetItem && rules))
    return;
  SetText(outfitInformationName, _currentSelectOutfitSetItem->Name);
  SetText(outfitDescription, _currentSelectOutfitSetItem->Description);
  // Stored for BuyOutfit, which checks and charges this value, so the panel must have been filled
  // for the selected outfit first.
  _buyOutfitItemPrice = rules->GetOutfitPurchasePrice(_currentSelectOutfitSetItem->Name);
  SetText(outfitBuyPriceTxt, DiamondPriceText(_buyOutfitItemPrice));
}

// Ownership comes first: an owned outfit shows the equip button even if it is no longer available.
// An outfit not owned shows the shop button when it is sold there, or its price and the buy button
// when it is available for diamonds. One that is neither owned nor available shows the coming-soon
// mark in place of the buttons.
void EquipmentPopup::SetOutfitButtonsState(bool available, bool purchaseInShop, bool owned) {
  Show(showOutfitPriceGO, available && !owned && !purchaseInShop);
  const bool buttons = owned || available;
  Show(outfitButtonsGO, buttons);
  Show(outfitComingSoonGO, !buttons);
  if (!buttons) return;
  Show(outfitBuyBtn.Get(), !owned && !purchaseInShop);
  Show(outfitBuyInShopBtn.Get(), !owned && purchaseInShop);
  Show(outfitEquipBtn.Get(), owned);
  const GameState* state = State();
  // Outfits are matched by name, while equipment is matched by its thumbnail.
  const bool worn = state && _currentSelectOutfitSetItem && state->CurrentEquipOutfit == _currentSelectOutfitSetItem->Name;
  if (outfitEquipBtn) outfitEquipBtn->SetInteractable(!worn);
  SetText(outfitEquipButtonTxt, worn ? EQUIPPED_TAG : EQUIP_TAG);
}

void EquipmentPopup::BuyOutfit() {
  GameState* state = State();
  EquipmentManager* rules = Rules();
  if (!state || !rules) return;
  if (rules->IsOutOfCoin(_buyOutfitItemPrice)) {
    engine::Ref<EquipmentPopup> self(this);
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayEquipmentOfferCoin(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, [self](bool) {
        // The diamond count may have changed while the offer was open, so the price text is drawn
        // again and can turn from red to green. The purchase itself is not retried.
        if (self) self->UpdateOutfitInfoPanel();
      });
    return;
  }
  // An outfit that is already owned is not charged a second time.
  if (!_currentSelectOutfitSetItem || state->IsOwnedOutfit(_currentSelectOutfitSetItem->ID)) return;
  // Outfit and price are copied because the panel refresh below writes the stored price again, and
  // the reports at the end need the values that were paid.
  const OutfitSet outfit = *_currentSelectOutfitSetItem;
  const int price = _buyOutfitItemPrice;
  if (outfitBuyBtn) outfitBuyBtn->SetInteractable(false);
  // The outfit and its price change the state together; they reach the save file together.
  state->AddNewOutfitItem(outfit);
  if (UserProperty* wallet = state->GetUserProperty()) wallet->Gem -= price;
  SetTopBarDiamonds(false);
  RefreshOutfitCells();
  UpdateOutfitInfoPanel();
  // With owned set to true the equip button replaces the buy button, and the in-shop value no
  // longer matters.
  SetOutfitButtonsState(true, false, true);
  // The button is hidden for this outfit now, but it is shared by all outfits and must work for
  // the next one selected.
  if (outfitBuyBtn) outfitBuyBtn->SetInteractable(true);
  if (GameAnalyticsManager* analytics = Analytics()) {
    analytics->EventCoinSpend(CoinSpendPosition::outfit_buy, price);
    // Outfits are reported with an empty rarity and a final false, where equipment passes its
    // rarity and true.
    analytics->EventEquipmentUnlock("new_item_button", outfit.ID, outfit.Name, "", false);
  }
}

void EquipmentPopup::EquipOutfit() {
  GameState* state = State();
  // Unowned outfits can be selected and previewed, so ownership is checked again before one is put
  // on for real.
  if (!state || !_currentSelectOutfitSetItem || !state->IsOwnedOutfit(_currentSelectOutfitSetItem->ID)) return;
  const OutfitSet outfit = *_currentSelectOutfitSetItem;
  state->UpdateCharacterBodySkinWithOutfit(outfit.ID);
  RefreshOutfitCells();
  SetOutfitButtonsState(true, false, true);
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventEquipmentEquip(outfit.ID, outfit.Name, "", false);
}

void EquipmentPopup::OpenShop() {
  if (!_currentSelectOutfitSetItem) return;
  // Copied now because the action below may run later, when another outfit or none is selected.
  const int id = _currentSelectOutfitSetItem->ID;
  engine::Ref<EquipmentPopup> self(this);
  auto open = [self, id] {
    MenuManager* hub = MenuManager::Instance();
    if (!self || !hub) return;
    // The outfit with id 1 comes through the membership popup; the others lead to the shop tab.
    if (id == 1) {
      hub->DisplayGoldMembershipPopup(ShowSubscriptionBannerState::MainPopup, IAPImpressionSource::equipment_outfit,
                                      IAPImpressionPosition::none, [self] {
                                        // The callback does not say whether anything was bought,
                                        // so ownership is looked up in the state. The equip button
                                        // appears only if the outfit selected at that moment is
                                        // owned.
                                        if (!self) return;
                                        self->RefreshOutfitCells();
                                        self->UpdateOutfitInfoPanel();
                                        const GameState* s = State();
                                        if (s && self->_currentSelectOutfitSetItem &&
                                            s->IsOwnedOutfit(self->_currentSelectOutfitSetItem->ID))
                                          self->SetOutfitButtonsState(true, false, true);
                                      });
      return;
    }
    MainMenu* screen = MainMenu::Instance();
    MenuTabBtnUiHandler* shopButton = screen ? screen->GetTabMenuBtn(MenuTabRoute::Shop) : nullptr;
    // Without the main screen or its shop button there is no tab to open, and nothing happens.
    if (!shopButton) return;
    shopButton->Select();
    screen->OpenTabMenu(shopButton, MenuTabRoute::Shop, MainMenu::PopupOpenFrom::TabMenu, nullptr, false);
    // Comes last because the outfit tab lies inside the shop that the lines above open.
    hub->OpenOutfitTab();
  };
  // The action is handed to the purchase setup so that it can run once that is ready. With no game
  // manager there is nothing to wait for and it runs at once.
  GameManager* game = GameManager::Instance();
  if (game)
    game->EnsureInitIAPManager(open);
  else
    open();
}

void EquipmentPopup::OnBack() {
  // The banner check is made before the base class handles the back action.
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  PopupMenu::OnBack();
}
