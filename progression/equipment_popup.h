/*
 * Keeps the widget references of one popup next to the selection, prices and cell lists that its
 * methods share. The references come from the template and are tested before use, so a template
 * without some of them still works. Cells report clicks through the two item-click methods, which
 * set the selection; the button methods then act on it. A selection is held twice, as a public id
 * and as a private shared row, and the two must change together. Full rebuilds replace the
 * equipment cells, while the status methods just update those present.
 */
#pragma once
// The Equipment tab's full-screen popup. Tab 0: the owned items and every catalogue row by
// rarity, the diamond unlock, gym bags, the item panel with upgrade and equip. Tab 1: the outfits,
// previewed, bought and worn. The rules are EquipmentManager's; the bag and the item card are
// the popup hub's EquipmentPackagePopup.
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "core/equipment_item_property.h"
#include "core/outfit_database.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class EquipmentItem;
class OutfitItem;

// One section of the equipment page: a heading, the parent its cells are created under and an
// optional counter. Each reference may be null; without a content object AddCell creates no cells,
// and without a counter the owned total is not printed. The section for owned items uses the same
// type but its counter is not written.
class EquipmentRarityZone {
 public:
  engine::Ref<engine::GameObject> header, content;
  engine::Ref<engine::Text> unlockCounter;
  engine::GameObject* Header() const { return header.Get(); }
  engine::GameObject* Content() const { return content.Get(); }
  engine::Text* UnlockCounter() const { return unlockCounter.Get(); }
};

class EquipmentPopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EquipmentPopup";
  // Icon markup joined to a number: the bag icon follows the count, while the price icon stands
  // between the "NEW ITEM" label and the price.
  static constexpr const char* GYMBAG_STRUCTURE = "<size=80><sprite=4></size>";
  static constexpr const char* PRICE_STRUCTURE = "     <size=80><sprite=0></size>";
  static constexpr const char* EQUIP_TAG = "EQUIP";
  static constexpr const char* EQUIPPED_TAG = "EQUIPPED";
  // Owned items from which the rarity zones are built in timed steps.
  static constexpr int kStagedZonesFrom = 9;
  static constexpr float kFirstZoneDelay = 0.3f;
  // Added for each zone after the first, so the fifth and last zone is built after 0.3 + 4 * 0.15
  // = 0.9 seconds.
  static constexpr float kNextZoneDelay = 0.15f;

  // ---- Set with the template ----
  engine::Ref<engine::GameObject> trainingActiveGO, trainingDeactiveGO, trainingPopupGO;
  engine::Ref<engine::GameObject> outfitActiveGO, outfitDeactiveGO, outfitPopupGO;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::VerticalLayoutGroup> generalVerticalLayoutGroup;
  engine::Ref<engine::GameObject> ownedScrollContent;
  engine::Ref<engine::GridLayoutGroup> ownedGridLayoutGroup;
  engine::Ref<engine::ContentSizeFitter> ownedContentSizeFitter;
  // The first zone holds the owned items and the other five hold the catalogue by rarity, so an
  // owned item normally has a cell in two zones.
  EquipmentRarityZone unlockedZone, legendaryZone, epicZone, rareZone, uncommonZone, commonZone;
  // The prefab needs an EquipmentItem component; AddCell discards an instance without one.
  std::string equipmentItemCell = "Prefabs/Popup/EquipmentItemCell";
  engine::Ref<engine::Text> totalIncomeStats, totalSpeedStats;
  engine::Ref<engine::Button> unlockButton, gymBagButton, unlockFreeButton;
  engine::Ref<engine::Text> unlockPriceTxt, gymBagAmountTxt;
  engine::Ref<engine::GameObject> btnUnlockNoticed;
  std::string upgradeSoundFX = "EquipmentUpgrade";
  engine::Ref<engine::GameObject> incomeUpgradeFX, speedUpgradeFX;
  engine::Ref<engine::Text> incomeUpgradeFX_Txt, speedUpgradeFX_Txt;

  engine::Ref<engine::RectTransform> playerPreviewRect;
  // A positive distance, applied as a negative x while the item panel is open.
  float positionOfOpenInformationPanel = 250;
  engine::Ref<engine::GameObject> itemInformationPanel;
  engine::Ref<engine::Text> itemInformationName, itemInformationLevel, itemInformationCurrentIncome,
      itemInformationCurrentSpeed, itemInformationAddonIncome, itemInformationAddonSpeed, itemInformationUpgradePrice,
      itemInformationEquipBtnTxt;
  // Once the panel is filled, one of the price, maximum-level and free marks is visible, chosen by
  // the level and the tutorial flag.
  engine::Ref<engine::GameObject> itemInformationAddonIncomeGO, itemInformationAddonSpeedGO, upgradePriceGO,
      upgradeMaxLevelGO, upgradeFreeLevelGO, itemInformationUpgradeBtnLoadingRing;
  engine::Ref<engine::Button> itemInformationUpgradeBtn, itemInformationEquipBtn;

  engine::Ref<engine::GameObject> outfitScrollViewContent;
  engine::Ref<engine::GridLayoutGroup> outfitGridLayout;
  std::string outfitItemCell = "Prefabs/Popup/OutfitItemCell";
  engine::Ref<engine::RectTransform> playerPreviewRectOutfit;
  float positionOfOpenOutfitInfoPanel = 250;
  // The button group and the coming-soon mark exclude each other. The price is shown only for an
  // outfit that can be bought with diamonds and is not owned yet.
  engine::Ref<engine::GameObject> outfitInformationPanel, showOutfitPriceGO, outfitComingSoonGO, outfitButtonsGO;
  engine::Ref<engine::Text> outfitInformationName, outfitDescription, outfitBuyPriceTxt, outfitEquipButtonTxt;
  engine::Ref<engine::Button> outfitBuyBtn, outfitBuyInShopBtn, outfitEquipBtn;

  // ---- State ----
  bool IsCanDeselectEquipmentItem = true;
  // Holds the selected item's id, or -1 for none. The panel stays closed while it is negative,
  // even if a row is passed in.
  int SelectingEquipmentItemIndex = -1;
  // When false, a second click on the selected outfit keeps it selected.
  bool IsCanDeselectOutfitItem = true;
  int SelectingOutfitItemIndex = -1;

  // Prepares the popup for showing: drops the selection, rebuilds the equipment cells and ends on
  // tab 0. The flag is passed to the room to switch its 3D avatar.
  void Set(bool isNeedToActiveCam);
  void SelectPopupActive(int index);
  // A tab pressed by the player: selects it and reports the click.
  void OnTabClicked(int index);
  // Destroys and recreates the equipment cells, so it is needed when items are added. For a change
  // of level, selection or worn item the cheaper status methods below are enough.
  void UpdateEquipmentPopupList();
  void UpdateAllEquipmentItemStatus();
  void UpdateItemStatus(int id);
  void UpdateEquipmentUsingStatus();
  void UpdateEquipmentInfoPanel(const EquipmentDataSet* itemSet, bool isFirstTimeOpen);
  void EquippedStatus(bool isFirstTimeOpen);
  void ActiveEquipmentInfoPanel(bool isActive);
  void ActiveOutfitInfoPanel(bool isActive);
  // Tutorial hooks.
  void CheckTutorial(bool isInTutorial);
  // Upgrades stay free from a call with true until a call with false.
  void CheckUpgradeTutorial(bool isInTutorial);
  void EnableContentGridLayout(bool isEnabled);
  void ManualSelectOutfitItem(int index);

  // Buttons.
  void UnlockItemClicked();
  void GymBagClicked();
  void UnlockTutorialItemFree();
  void UpgradeItem();
  void EquipTool();
  void BuyOutfit();
  void OpenShop();
  void EquipOutfit();
  void OnBack() override;

  // What the cells call.
  void OnEquipmentItemClicked(int id, const EquipmentDataSet& row, bool wasNew);
  void OnOutfitItemClicked(const OutfitSet& outfit);
  void UpdateOutfitPopupList();

  // Lists the cells of the owned grid, without their counterparts in the rarity zones. A rebuild
  // destroys these cells, so entries should be tested and not kept across one.
  const std::vector<engine::Ref<EquipmentItem>>& AvailableEquipmentItems() const { return availableEquipmentItems; }
  const std::vector<engine::Ref<OutfitItem>>& AvailableOutfitItems() const { return availableOutfitItems; }
  // Rarity zones still to be built by the staged rebuild.
  int PendingZones() const { return pendingZones_; }


 private:
  void SetUnlockButton();
  void SetButtonStates(bool isActive);
  void UpdateTotalStats();
  void BuildZone(EquipmentRarityZone& zone, EquipmentItemRarity rarity);
  void FinishZones();
  // The result may be null. A cell that is returned has already been recorded for ClearCells.
  EquipmentItem* AddCell(engine::GameObject* parent);
  void ClearCells();
  void SlidePreview(engine::RectTransform* rect, float offset);
  // Shows or hides a panel with its preview slid aside or back; returns `open`.
  bool OpenPanel(engine::GameObject* panel, engine::RectTransform* preview, float offset, bool open);
  void OpenGymBagOpening(const EquipmentDataSet& item, std::pair<float, float> oldSums);
  void RefreshOutfitCells();
  void SetOutfitButtonsState(bool available, bool purchaseInShop, bool owned);
  void UpdateOutfitInfoPanel();
  void ShowUpgradeGains(bool show);
  void CheckEquipmentNotification();

  // Cells of owned items, first from the owned grid and then from the rarity zones. Locked cells
  // are in neither list.
  std::vector<engine::Ref<EquipmentItem>> availableEquipmentItems, availableSilhouetteEquipmentItems;
  // The objects behind all equipment cells, locked ones included; ClearCells destroys from this
  // list.
  std::vector<engine::Ref<engine::GameObject>> cellObjects_;
  std::vector<engine::Ref<OutfitItem>> availableOutfitItems;
  // The price last printed on the unlock button, which is also the amount charged.
  int _unlockItemPrice = 0;
  bool _isUnlockItemFree = false;
  // Null when nothing is selected. Holding the shared row keeps it alive while the panel and an
  // upgrade use it.
  EquipmentDatabase::Row _currentSelectEquipmentItem;
  // Used to decide whether an upgrade is affordable; the charge itself is calculated from the
  // record on the press.
  int _upgradeEquipmentItemPrice = 0;
  // Fractions, not percentages: 0.05 is displayed as 5 percent.
  float _currentLevelIncomeAddOnPercent = 0, _currentLevelSpeedAddOnPercent = 0;
  // The gain of a single level, to be added to the current value and not shown as the next total.
  float _nextLevelIncomeAddOnPercent = 0, _nextLevelSpeedAddOnPercent = 0;
  std::shared_ptr<OutfitSet> _currentSelectOutfitSetItem;
  int _buyOutfitItemPrice = 0;
  int rebuild_ = 0;  // a newer rebuild drops the zone steps of an older one
  // Counts down from 5 to 0 during a staged rebuild and is 0 after a direct one.
  int pendingZones_ = 0;
};
