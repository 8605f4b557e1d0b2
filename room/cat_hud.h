#pragma once
// The pet's icon on the main screen. Least behaviour for now: the offline-earnings icon only
// (shown when earnings can be claimed and the level has reached the pet's level; a click offers
// them), checked once income exists after loading, on enable and after each resume. The pet's own
// icons and timers come with the pet.
#include "core/singleton.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class CatHUD : public Singleton<CatHUD> {
 public:
  engine::Ref<engine::Button> offlineEarningIcon;

  void CheckActiveCatOEIcon();
  void ForceSetActiveOEIcon(bool active);
  void OnOfflineEarningIconClicked();

  // ---- The pet's side: the icon button and the developer texts ----
  engine::Ref<engine::Text> offlineTotalTimeTxt, offlineTotalRewardTxt;
  // Hides the icon, opens the offline earnings and reports the click on the Home tab.
  void CatIconBtnClicked();
  // Developer option: the claimable seconds ("{0:N2}s") and money (KiloFormat).
  void ShowOERewardDebug();
  void DisableOERewardDebug();

 protected:
  void OnEnable() override;

 private:
  engine::Routine C_CheckOfflineEarningIcon();
  engine::RoutineId check_;
};
