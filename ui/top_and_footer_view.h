#pragma once
// The main screen's frame: the footer with the tab bar, the banner-ad strip with the optional
// remove-ads offer above it, the tap zone's auto-tap button variant, and the objects that hide
// while a tab popup is open.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "room/exercise.h"
#include "services/analytics_enums.h"
#include "ui/menu_tab_route.h"

class TopAndFooterView : public engine::Component {
 public:
  static constexpr float kBannerHeight = 168;
  static constexpr float kRemoveAdOfferHeight = 67;
  static constexpr float kRemoveAdOfferBackgroundInset = 47;
  static constexpr float kTutorialFooterSeconds = 0.1f;

  // ---- Set with the scene ----
  engine::Ref<engine::GameObject> topBar, footer;
  engine::Ref<engine::RectTransform> adsBanner;
  std::vector<engine::Ref<engine::GameObject>> toDeActiveOnPopupShow;
  engine::Ref<engine::VerticalLayoutGroup> bottomContainerVerticalLayout;
  engine::Ref<engine::RectTransform> bottomContainerRectTransform;
  engine::Ref<engine::GameObject> tapZoneBtnAutoTapExpanded, tapZoneBtnAutoTapDefault;
  engine::Ref<engine::GameObject> removeAdOfferGO;
  engine::Ref<engine::RectTransform> removeAdOfferRect, removeAdOfferBGRect;
  // The ad policy's switch for the bottom remove-ads offer; off until the ad policy owns it.
  bool isRemoveAdOfferEnabled = false;

  void ToggleFooter(bool isEnable);
  void ToggleOnPopup(bool isPopupEnable);
  // While a tab popup is up, its hidden objects are hidden again (a group that holds one of them
  // was shown under the popup).
  void KeepPopupObjectsHidden();
  void ToggleAdsBanner(bool isEnable);
  void ToggleOfferRemoveAdBannerBottom(bool isEnable);
  void SetOfferRemoveAdBannerBottomHeight(float height);
  void ToggleTapZoneButtonAutoTap(bool isVisible);
  void ToggleFooterVerticalLayout(bool isEnable);
  void DisableFooterOnTutorialUiUpdate(std::function<void()> callBack);
  void OfferRemoveAdProductClicked();

  // Whether the bottom remove-ads offer may show: connected, the switch on, nothing that removes
  // ads owned, and no level-up running.
  static bool IsEnableRemoveAdInBottomBanner();
  // The "banner_close_button" screen type for the open route and the room's exercise; none for
  // the trivia quiz and the model review.
  static std::optional<::ScreenTypeOfRemoveAdBottomPlacement> ScreenTypeOfRemoveAdBottomPlacement(MenuTabRoute route, Exercise exercise);

 private:
  engine::Routine C_DisableFooterOnTutorial(std::function<void()> callBack);
  engine::RoutineId tutorialFooterRoutine_;
  bool onPopup_ = false;
};
