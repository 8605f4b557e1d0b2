#pragma once
// The sale popup: the epic-sale and legendary-sale packs side by side with the time left on the
// sale. Each cell shows only while its pack is available.
#include <functional>
#include <vector>

#include "core/iap_item.h"
#include "engine/game_object.h"
#include "shop/progression_pack_popup.h"

struct ProgressionPackComboItem {
  IAPItem iapItem = IAPItem::NA;
  engine::Ref<ProgressionPackPopup> progressionPackPopup;
  engine::Ref<engine::GameObject> GO;
};

class ProgressionPackCombo : public PopupMenu {
 public:
  std::vector<ProgressionPackComboItem> progressionPackPopups;
  engine::Ref<engine::Text> countdownTimeTxt;
  IAPImpressionSource P_IAPImpressionSource = IAPImpressionSource::unknown;
  IAPImpressionPosition P_IAPImpressionPosition = IAPImpressionPosition::none;

  const std::vector<ProgressionPackComboItem>& ProgressionPackPopups() const { return progressionPackPopups; }
  void Set(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> onBack);
  // Hides the cell of a pack no longer on offer (bought a moment ago), so it is not sold twice.
  void HideUnavailablePacks();
  // Its close action runs once per opening, whichever way the popup closes.
  void OnBack() override;

 protected:
  void Update() override;

 private:
  std::function<void()> onBack;
};
