/*
 * Builds the object trees behind the equipment screens in code: each builder takes an empty root,
 * adds the popup or cell component, then creates children and stores them in that component's
 * fields. RegisterEquipmentTemplates pairs the builders with template paths and also registers the
 * catalogue sprites. Buttons are bound to methods of the same component, so the component has to
 * be added before its children are wired. Builders set just the starting look, such as which
 * panels are hidden; later switching is left to the popup classes. BuildEquipmentCamera stands
 * apart and fills two fields of the manager.
 */
#include "progression/equipment_scene_builder.h"

#include <functional>

#include "engine/engine.h"
#include "progression/builder_binding.h"
#include "engine/json_parse.h"
#include "engine/ui/ui.h"
#include "progression/equipment_item.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_offer_currency_popup.h"
#include "progression/equipment_package_popup.h"
#include "progression/equipment_popup.h"
#include "progression/equipment_unlock_item_popup.h"
#include "progression/equipment_upgrade_popup.h"
#include "progression/outfit_item.h"
#include "progression/tutorial_touch_handler.h"
#include "shop/shop_popup_item_view.h"
#include "shop/shop_popup_templates.h"
#include "shop/shop_popup_view.h"

namespace {

using engine::GameObject;

// Passing false for active creates the node hidden, which is how panels, badges and effects that
// wait for a later event start out.
GameObject* Child(GameObject* parent, const char* name, bool active = true) {
  return GameObject::Create(name, parent, active);
}
engine::Text* Label(GameObject* parent, const char* name, const char* text = "") {
  auto* t = GameObject::Create(name, parent)->AddComponent<engine::Text>();
  t->SetText(text);
  return t;
}
engine::Image* Picture(GameObject* parent, const char* name) { return GameObject::Create(name, parent)->AddComponent<engine::Image>(); }
// Creates a button on its own node. An empty action, such as the nullptr BuildCellPart passes,
// adds no click listener instead of adding an empty function that would throw when called.
engine::Button* Press(GameObject* parent, const char* name, std::function<void()> action) {
  auto* b = GameObject::Create(name, parent)->AddComponent<engine::Button>();
  if (action) b->onClick.Add(std::move(action));
  return b;
}

using builder_binding::Call;

// Builds one rarity section as two siblings, a header and a grid, and records both in the zone.
// For "Epic" the nodes are EpicHeader and EpicZone, titled "Epic" with a counter; for "Unlocked"
// they are UnlockedHeader and UnlockedZone, titled "OWNED" without one.
void BuildZone(GameObject* parent, const std::string& name, EquipmentRarityZone& zone) {
  GameObject* header = Child(parent, (name + "Header").c_str());
  Label(header, "Title", name == "Unlocked" ? "OWNED" : name.c_str());
  zone.header = header;
  // The owned section has no counter, so code that writes counters must accept a null here.
  zone.unlockCounter = name == "Unlocked" ? nullptr : Label(header, "Counter");
  GameObject* content = Child(parent, (name + "Zone").c_str());
  content->AddComponent<engine::GridLayoutGroup>();
  zone.content = content;
}

// Fills the fields of the first tab's page: totals and unlock buttons, the scrolling item zones,
// then the panel for the selected item. A node has to exist before anything is parented to it,
// which fixes the order within each group.
void BuildEquipmentPage(GameObject& root, EquipmentPopup* p) {
  GameObject* page = Child(&root, "TrainingPage");
  p->trainingPopupGO = page;
  p->totalIncomeStats = Label(page, "TotalIncome");
  p->totalSpeedStats = Label(page, "TotalSpeed");
  p->unlockButton = Press(page, "UnlockButton", Call(p, &EquipmentPopup::UnlockItemClicked));
  // The price label is a child of the button, so hiding the button hides its text too. The gym bag
  // amount below works the same way.
  p->unlockPriceTxt = Label(&p->unlockButton->gameObject(), "UnlockPrice", "NEW ITEM");
  // The dot stands by both buttons: it shows for gym bags too.
  p->btnUnlockNoticed = Child(page, "UnlockNoticed", false);
  Label(p->btnUnlockNoticed.Get(), "Text", "!");
  p->gymBagButton = Press(page, "GymBagButton", Call(p, &EquipmentPopup::GymBagClicked));
  p->gymBagAmountTxt = Label(&p->gymBagButton->gameObject(), "GymBagAmount");
  p->unlockFreeButton = Press(page, "UnlockFreeButton", Call(p, &EquipmentPopup::UnlockTutorialItemFree));
  // The free unlock starts hidden, leaving the ordinary unlock button as the one on show until the
  // popup switches them.
  p->unlockFreeButton->gameObject().SetActive(false);
  // The gain effects are whole nodes with a text inside: the popup switches the node and writes
  // the number into the text.
  p->incomeUpgradeFX = Child(page, "IncomeGain", false);
  p->incomeUpgradeFX_Txt = Label(p->incomeUpgradeFX.Get(), "Text");
  p->speedUpgradeFX = Child(page, "SpeedGain", false);
  p->speedUpgradeFX_Txt = Label(p->speedUpgradeFX.Get(), "Text");

  GameObject* scroll = Child(page, "Scroll");
  p->scrollRect = scroll->AddComponent<engine::ScrollRect>();
  GameObject* content = Child(scroll, "Content");
  // The scroll view moves this content node, so each zone below is built under it rather than
  // under the page.
  p->scrollRect->content = &engine::RectOf(*content);
  p->generalVerticalLayoutGroup = content->AddComponent<engine::VerticalLayoutGroup>();
  BuildZone(content, "Unlocked", p->unlockedZone);
  // These three fields are aliases into the owned zone, so BuildZone must have filled unlockedZone
  // first; before that, content is unset.
  p->ownedScrollContent = p->unlockedZone.content;
  // BuildZone has already added the grid, so it is fetched here. Adding another would leave the
  // zone with two layout groups.
  p->ownedGridLayoutGroup = p->unlockedZone.content->GetComponent<engine::GridLayoutGroup>();
  p->ownedContentSizeFitter = p->unlockedZone.content->AddComponent<engine::ContentSizeFitter>();
  BuildZone(content, "Legendary", p->legendaryZone);
  BuildZone(content, "Epic", p->epicZone);
  BuildZone(content, "Rare", p->rareZone);
  BuildZone(content, "Uncommon", p->uncommonZone);
  BuildZone(content, "Common", p->commonZone);

  p->playerPreviewRect = &engine::RectOf(*Child(page, "PlayerPreview"));
  GameObject* info = Child(page, "ItemInfo", false);
  p->itemInformationPanel = info;
  p->itemInformationName = Label(info, "ItemName");
  p->itemInformationLevel = Label(info, "ItemLevel");
  p->itemInformationCurrentIncome = Label(info, "ItemIncome");
  p->itemInformationCurrentSpeed = Label(info, "ItemSpeed");
  // The next-level figure sits in a wrapper of its own, so the whole wrapper can be hidden when
  // there is no next level to show; speed is built alike.
  p->itemInformationAddonIncomeGO = Child(info, "NextIncomeGO");
  p->itemInformationAddonIncome = Label(p->itemInformationAddonIncomeGO.Get(), "NextIncome");
  p->itemInformationAddonSpeedGO = Child(info, "NextSpeedGO");
  p->itemInformationAddonSpeed = Label(p->itemInformationAddonSpeedGO.Get(), "NextSpeed");
  // Price, MAX LEVEL and FREE are three separate nodes for one spot of information. The price
  // starts visible and the other two hidden, so code that shows one has to hide the others.
  p->upgradePriceGO = Child(info, "UpgradePriceGO");
  p->itemInformationUpgradePrice = Label(p->upgradePriceGO.Get(), "UpgradePrice");
  p->upgradeMaxLevelGO = Child(info, "MaxLevelGO", false);
  Label(p->upgradeMaxLevelGO.Get(), "Text", "MAX LEVEL");
  p->upgradeFreeLevelGO = Child(info, "FreeLevelGO", false);
  Label(p->upgradeFreeLevelGO.Get(), "Text", "FREE");
  p->itemInformationUpgradeBtn = Press(info, "BtnUpgrade", Call(p, &EquipmentPopup::UpgradeItem));
  // The ring is a child of the upgrade button and starts hidden; it can appear only while the
  // button itself is visible.
  p->itemInformationUpgradeBtnLoadingRing = Child(&p->itemInformationUpgradeBtn->gameObject(), "LoadingRing", false);
  p->itemInformationEquipBtn = Press(info, "BtnEquip", Call(p, &EquipmentPopup::EquipTool));
  // The starting caption comes from the popup's own constant, so the built text and the text the
  // popup uses cannot drift apart.
  p->itemInformationEquipBtnTxt = Label(&p->itemInformationEquipBtn->gameObject(), "EquipText", EquipmentPopup::EQUIP_TAG);
}

// Fills the fields of the second tab's page. It is created hidden because the equipment page is
// the one open at the start.
void BuildOutfitPage(GameObject& root, EquipmentPopup* p) {
  GameObject* page = Child(&root, "OutfitPage", false);
  p->outfitPopupGO = page;
  GameObject* grid = Child(page, "OutfitGrid");
  p->outfitScrollViewContent = grid;
  p->outfitGridLayout = grid->AddComponent<engine::GridLayoutGroup>();
  p->playerPreviewRectOutfit = &engine::RectOf(*Child(page, "OutfitPreview"));
  GameObject* info = Child(page, "OutfitInfo", false);
  p->outfitInformationPanel = info;
  p->outfitInformationName = Label(info, "OutfitName");
  p->outfitDescription = Label(info, "OutfitDescription");
  // The price and COMING SOON start in opposite states, price shown and notice hidden, as for an
  // outfit that can be bought.
  p->showOutfitPriceGO = Child(info, "OutfitPriceGO");
  p->outfitBuyPriceTxt = Label(p->showOutfitPriceGO.Get(), "OutfitPrice");
  p->outfitComingSoonGO = Child(info, "ComingSoon", false);
  Label(p->outfitComingSoonGO.Get(), "Text", "COMING SOON");
  GameObject* buttons = Child(info, "OutfitButtons");
  // Buy, shop and equip share this parent, so one switch hides the whole row, while each button
  // can still be switched by itself.
  p->outfitButtonsGO = buttons;
  p->outfitBuyBtn = Press(buttons, "BtnBuyOutfit", Call(p, &EquipmentPopup::BuyOutfit));
  p->outfitBuyInShopBtn = Press(buttons, "BtnBuyOutfitInShop", Call(p, &EquipmentPopup::OpenShop));
  p->outfitEquipBtn = Press(buttons, "BtnEquipOutfit", Call(p, &EquipmentPopup::EquipOutfit));
  p->outfitEquipButtonTxt = Label(&p->outfitEquipBtn->gameObject(), "OutfitEquipText", EquipmentPopup::EQUIP_TAG);
}

// Builds the tabs and both pages on one component. Tab 0 is equipment and tab 1 is outfits; the
// numbers passed to OnTabClicked must keep this order.
void BuildEquipmentPopup(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* p = root.AddComponent<EquipmentPopup>();
  // The tab handlers need an argument, so they are written as lambdas. They hold a Ref and test
  // it, so a click that comes after the popup is gone does nothing.
  engine::Ref<EquipmentPopup> ref(p);
  GameObject* tabEquipment = &Press(&root, "TabEquipment", [ref] {
    if (ref) ref->OnTabClicked(0);
  })->gameObject();
  // The tab markers must agree with the pages built below: equipment starts active with its page
  // shown, outfits inactive with its page hidden.
  p->trainingActiveGO = Child(tabEquipment, "Active");
  p->trainingDeactiveGO = Child(tabEquipment, "Inactive", false);
  GameObject* tabOutfit = &Press(&root, "TabOutfit", [ref] {
    if (ref) ref->OnTabClicked(1);
  })->gameObject();
  p->outfitActiveGO = Child(tabOutfit, "Active", false);
  p->outfitDeactiveGO = Child(tabOutfit, "Inactive");
  BuildEquipmentPage(root, p);
  BuildOutfitPage(root, p);
}

// Builds one complete face of a cell. Owned and silhouette faces get the same set of widgets, so
// cell code can treat either through the same Part fields.
EquipmentItem::Part BuildCellPart(GameObject* cell, const char* name) {
  EquipmentItem::Part part;
  GameObject* parent = Child(cell, name);
  part.parent = parent;
  part.bg = Picture(parent, "BG");
  part.icon = Picture(parent, "Icon");
  part.newLabel = Child(parent, "New", false);
  Label(part.newLabel.Get(), "Text", "NEW");
  // No action is given here, so this builder leaves the button without a listener. The level text
  // goes under the button and shares its visibility.
  part.levelBtn = Press(parent, "Button", nullptr);
  part.levelTxt = Label(&part.levelBtn->gameObject(), "Level");
  part.upgradeAlert = Child(parent, "UpgradeAlert", false);
  Label(part.upgradeAlert.Get(), "Text", "UP");
  part.equippingIcon = Child(parent, "Equipping", false);
  Label(part.equippingIcon.Get(), "Text", "E");
  return part;
}

// Both faces are created visible; which one is seen is for the cell to decide once it has an item.
// The lock exists just on the silhouette face, while the selection frame belongs to the whole
// cell.
void BuildEquipmentCell(GameObject& root) {
  auto* cell = root.AddComponent<EquipmentItem>();
  cell->owned = BuildCellPart(&root, "Owned");
  cell->silhouette = BuildCellPart(&root, "Silhouette");
  cell->silhouetteLockPanel = Child(cell->silhouette.parent.Get(), "Lock", false);
  Label(cell->silhouetteLockPanel.Get(), "Text", "LOCKED");
  cell->selectingPanel = Child(&root, "Selecting", false);
  // The tutorial points at a whole cell; a tap on its visible part's button reaches the tutorial.
  root.AddComponent<TutorialTouchHandler>();
}

void BuildOutfitCell(GameObject& root) {
  auto* cell = root.AddComponent<OutfitItem>();
  engine::Ref<OutfitItem> ref(cell);
  // The button is on the root, so the cell has one click target whichever face is showing.
  root.AddComponent<engine::Button>()->onClick.Add([ref] {
    if (ref) ref->ItemClicked();
  });
  cell->ownedParent = Child(&root, "Owned");
  cell->ownedIcon = Picture(cell->ownedParent.Get(), "Icon");
  // An outfit cell starts on its owned face, with the silhouette, the equipped mark and the
  // selection frame hidden.
  cell->silhouetteParent = Child(&root, "Silhouette", false);
  cell->silhouetteIcon = Picture(cell->silhouetteParent.Get(), "Icon");
  cell->equippingIcon = Child(&root, "Equipping", false);
  Label(cell->equippingIcon.Get(), "Text", "EQUIPPED");
  cell->selectingPanel = Child(&root, "Selecting", false);
}

void BuildPackagePopup(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<EquipmentPackagePopup>();
  GameObject* bag = Child(&root, "Bag");
  popup->openAnimation = bag->AddComponent<engine::Animator>();
  Press(bag, "OpenBag", Call(popup, &EquipmentPackagePopup::OnOpenPackage));
  Label(&root, "Hint", "TAP TO OPEN");
  // Effects are stored under the rarity text itself, so "Rare" finds Fx_Rare. Common is not in the
  // list and has no effect, so a lookup for it must cope with finding nothing.
  for (const char* rarity : {"Uncommon", "Rare", "Epic", "Legendary"})
    popup->_rarityEffects[rarity] = Child(&root, (std::string("Fx_") + rarity).c_str(), false);
}

// Wires the card shown for a newly won item. Its widgets hang directly on the root, so each can be
// switched without touching the others.
void BuildUnlockItemPopup(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* card = root.AddComponent<EquipmentUnlockItemPopup>();
  card->rarityBG = Picture(&root, "RarityBG");
  card->itemAvatar3D = Picture(&root, "Avatar3D");
  card->itemAvatar2D = Picture(&root, "Avatar2D");
  card->itemName = Label(&root, "ItemName");
  card->rareType = Label(&root, "Rarity");
  card->currentIncomeAddOn = Label(&root, "ItemIncome");
  card->currentSpeedAddOn = Label(&root, "ItemSpeed");
  card->totalIncomeAddOn = Label(&root, "TotalIncome");
  card->addonIncomeAddOn = Label(&root, "AddedIncome");
  card->totalSpeedAddOn = Label(&root, "TotalSpeed");
  card->addonSpeedAddOn = Label(&root, "AddedSpeed");
  card->continueTxt = Child(&root, "ContinueText", false);
  Label(card->continueTxt.Get(), "Text", "TAP TO CONTINUE");
  // The field keeps the button's node rather than the button, because ActiveContinueBtn switches
  // it together with the continue text. Both start hidden, so the card cannot be left at once.
  card->continueBtn = &Press(&root, "BtnContinue", Call(card, &EquipmentUnlockItemPopup::OnBack))->gameObject();
  card->continueBtn->SetActive(false);
  // Here effects are found by position: 0 is Uncommon, 1 Rare, 2 Epic and 3 Legendary. Changing
  // the order would light the wrong effect, since RarityEffectIndex supplies the number.
  for (const char* rarity : {"Uncommon", "Rare", "Epic", "Legendary"})
    card->effects.emplace_back(Child(&root, (std::string("Effect_") + rarity).c_str(), false));
}

void BuildUpgradePopup(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* p = root.AddComponent<EquipmentUpgradePopup>();
  p->boxAppearAnim = Child(&root, "Box");
  p->rarityBG = Picture(&root, "RarityBG");
  p->itemAvatar3D = Picture(&root, "Avatar3D");
  p->itemAvatar2D = Picture(&root, "Avatar2D");
  p->itemName = Label(&root, "ItemName");
  p->rareType = Label(&root, "Rarity");
  p->itemLevel = Label(&root, "ItemLevel");
  p->currentIncomeAddOn = Label(&root, "ItemIncome");
  p->nextLevelIncomeAddOnReview = Label(&root, "NextIncome");
  p->currentSpeedAddOn = Label(&root, "ItemSpeed");
  p->nextLevelSpeedAddOnReview = Label(&root, "NextSpeed");
  p->upgradeBtn = Press(&root, "BtnUpgrade", Call(p, &EquipmentUpgradePopup::UpgradeItem));
  // The price is inside the paid button and vanishes with it at the maximum level. The notice
  // badge below is a sibling, so it has to be hidden separately.
  p->upgradePrice = Label(&p->upgradeBtn->gameObject(), "UpgradePrice");
  p->btnUpgradeNoticed = Child(&root, "UpgradeNoticed", false);
  p->upgradeBtnFree = Press(&root, "BtnUpgradeFree", Call(p, &EquipmentUpgradePopup::UpgradeItemFree));
  // The free button starts hidden; CheckTutorial swaps it with the paid one.
  p->upgradeBtnFree->gameObject().SetActive(false);
  p->equipBtn = Press(&root, "BtnEquip", Call(p, &EquipmentUpgradePopup::EquipTool));
  // The equipped label takes the place of the equip button: EquippedStatus shows exactly one of
  // the two.
  p->equippedTxt = Label(&root, "Equipped", EquipmentPopup::EQUIPPED_TAG);
  p->equipNotedIcon = Child(&root, "EquipNoted", false);
  p->soundEffectUpgrade = Child(&root, "UpgradeSound", false);
  Press(&root, "BtnClose", Call(p, &EquipmentUpgradePopup::OnBack));
  // Same positions as on the unlock card, as both popups pass their list to the same effect
  // switch.
  for (const char* rarity : {"Uncommon", "Rare", "Epic", "Legendary"})
    p->effects.emplace_back(Child(&root, (std::string("Effect_") + rarity).c_str(), false));
}

// The diamond offer: the shop's diamond packs, a purchase reported with the opener's source.
void BuildOfferCurrencyPopup(GameObject& root) {
  auto* popup = root.AddComponent<EquipmentOfferCurrencyPopup>();
  popup->isOnShop = false;
  ShopPopupView& view = shop_popups::BuildDiamondPacksView(root, *popup);
  Label(&view.gameObject(), "Title", "NOT ENOUGH DIAMONDS");
  // Tags are matched to packs by position alone, so this order must follow the order in which the
  // shop view lists its packs.
  const IAPImpressionItem items[] = {IAPImpressionItem::coin_mini, IAPImpressionItem::coin_booster, IAPImpressionItem::coin_big,
                                     IAPImpressionItem::coin_huge, IAPImpressionItem::coin_giant};
  // The loop stops at the shorter list. With three packs the first three tags are used; a sixth
  // pack would be built without a tag.
  for (std::size_t i = 0; i < view.iapItems.size() && i < std::size(items); ++i) {
    auto* tag = view.iapItems[i]->gameObject().AddComponent<IAPImpressionEvents>();
    tag->impressionItem = items[i];
    popup->iapImpressionEventsLst.emplace_back(tag);
  }
}

// Pictures of the built-in catalogues: the item, its silhouette and the outfit thumbnails.
void RegisterPictures(engine::Resources& resources) {
  resources.RegisterSprite(EquipmentManager::AVATAR_PATH_DEFAULT);
  // Both tables share one row shape: an object keyed by id, with a thumbnail name in each row. A
  // missing or malformed table is skipped without stopping the other.
  for (const char* table : {"Equipment", "Outfit"}) {
    const auto text = resources.LoadText(table);
    if (!text) continue;
    const auto doc = engine::ParseJson(*text);
    if (!doc.is_object()) continue;
    for (const auto& [id, row] : doc.items()) {
      // The type is checked before the string is read, so a row with no thumbnail, or a number in
      // its place, is passed over instead of raising a JSON error.
      if (!row.is_object() || !row.contains("thumbnail") || !row["thumbnail"].is_string()) continue;
      const std::string thumb = row["thumbnail"].get<std::string>();
      // One name yields two sprites: "glove" gives glove under the avatar path and glove under the
      // silhouette path.
      resources.RegisterSprite(std::string(EquipmentManager::AVATAR_PATH) + "/" + thumb);
      resources.RegisterSprite(std::string(EquipmentManager::AVATAR_SILHOUETTE_PATH) + "/" + thumb);
    }
  }
}

}  // namespace

// Each path must match the one used when the template is requested. Popups supply theirs as
// kTemplatePath; the two cell paths are literals here, so a change must be made at both ends.
void RegisterEquipmentTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  resources.RegisterTemplate(EquipmentPopup::kTemplatePath, BuildEquipmentPopup);
  resources.RegisterTemplate("Prefabs/Popup/EquipmentItemCell", BuildEquipmentCell);
  resources.RegisterTemplate("Prefabs/Popup/OutfitItemCell", BuildOutfitCell);
  resources.RegisterTemplate(EquipmentPackagePopup::kTemplatePath, BuildPackagePopup);
  resources.RegisterTemplate(EquipmentUnlockItemPopup::kTemplatePath, BuildUnlockItemPopup);
  resources.RegisterTemplate(EquipmentUpgradePopup::kTemplatePath, BuildUpgradePopup);
  resources.RegisterTemplate(EquipmentOfferCurrencyPopup::kTemplatePath, BuildOfferCurrencyPopup);
  // This reads the tables during the call, so the Equipment and Outfit texts must already be
  // loadable; otherwise their pictures are not registered.
  RegisterPictures(resources);
}

// RootBase is nested in the camera node, and that node in the manager's object, so the models'
// parent moves with the camera.
void BuildEquipmentCamera(EquipmentManager& manager) {
  GameObject* cam = GameObject::Create("EquipmentCam", &manager.gameObject());
  manager.equipmentCamObj = cam;
  manager.equipmentCamRootBase = GameObject::Create("RootBase", cam);
}
