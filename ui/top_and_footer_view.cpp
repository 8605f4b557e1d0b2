/*
 * Shows and hides parts of the screen frame: the footer, the ads banner with its remove-ads offer,
 * the tap zone variants and the objects that give way to a popup. IsEnableRemoveAdInBottomBanner
 * decides about the offer for both ToggleFooter and ToggleAdsBanner, and the latter also sizes the
 * banner for it. During the tutorial a routine waits, then switches off the footer layout and the
 * banner and runs the caller's callback.
 */
#include "ui/top_and_footer_view.h"

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/ui/layout_rebuilder.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The frame's remote keys are read live, without a cache; nothing when absent or broken.
std::optional<nlohmann::json> ReadLiveConfig(const std::string& key) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameConfigManager) return std::nullopt;
  const std::string text = gm->GameConfigManager->GetValueString(key, "");
  if (text.empty()) return std::nullopt;
  nlohmann::json doc = engine::ParseJson(text);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Warning("[TopAndFooterView] '{}' is not a JSON object; defaults apply", key);
    return std::nullopt;
  }
  return doc;
}

// A missing field or one of another type reads as false; the text "true" does not count as true.
bool ReadBool(const nlohmann::json& doc, const char* field) {
  auto it = doc.find(field);
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

bool TopAndFooterView::IsEnableRemoveAdInBottomBanner() {
  MenuManager* hub = MenuManager::Instance();
  const TopAndFooterView* frame = hub ? hub->TopAndFooterView() : nullptr;
  if (!frame || !frame->isRemoveAdOfferEnabled || !NetworkUtils::HasConnection()) return false;
  const GameManager* gm = GameManager::Instance();
  // Ownership rules the offer out only when the game state is there to ask.
  if (gm && gm->GameState && !gm->GameState->NoAnyRemoveAdsPurchased()) return false;
  const GameRoomManager* room = GameRoomManager::Instance();
  // A level-up in progress hides the offer, except in the Boss exercise. Without a room nothing is
  // held back here.
  return !(room && room->IsLevelUpInProgress() && room->CurrentExercise() != Exercise::Boss);
}

void TopAndFooterView::ToggleFooter(bool isEnable) {
  Show(footer, isEnable);
  // Runs on hiding too: the offer follows its own conditions, not isEnable.
  if (GameRoomManager::Instance()) ToggleOfferRemoveAdBannerBottom(IsEnableRemoveAdInBottomBanner());
  if (isEnable) ToggleTapZoneButtonAutoTap(true);
}

void TopAndFooterView::ToggleOnPopup(bool isPopupEnable) {
  onPopup_ = isPopupEnable;
  for (const auto& go : toDeActiveOnPopupShow) Show(go, !isPopupEnable);
}

// Hides the popup's objects again in case something switched one on while the popup was open; does
// nothing when no popup is up.
void TopAndFooterView::KeepPopupObjectsHidden() {
  if (onPopup_) ToggleOnPopup(true);
}

void TopAndFooterView::ToggleAdsBanner(bool isEnable) {
  const bool withOffer = isEnable && IsEnableRemoveAdInBottomBanner();
  ToggleOfferRemoveAdBannerBottom(withOffer);
  if (adsBanner) {
    adsBanner->gameObject().SetActive(isEnable);
    if (isEnable) {
      // The banner grows by the offer's height when both are shown, and the offer is then given
      // the same total height.
      const float height = withOffer ? kBannerHeight + kRemoveAdOfferHeight : kBannerHeight;
      adsBanner->SetSizeDelta({adsBanner->sizeDelta().x, height});
      if (withOffer) SetOfferRemoveAdBannerBottomHeight(height);
    }
  }
  // Visibility and height have just changed, so the container is laid out at once instead of at a
  // later layout pass.
  if (bottomContainerRectTransform) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*bottomContainerRectTransform);
}

void TopAndFooterView::ToggleOfferRemoveAdBannerBottom(bool isEnable) { Show(removeAdOfferGO, isEnable); }

void TopAndFooterView::SetOfferRemoveAdBannerBottomHeight(float height) {
  if (removeAdOfferRect) removeAdOfferRect->SetSizeDelta({removeAdOfferRect->sizeDelta().x, height});
  if (removeAdOfferBGRect)
    removeAdOfferBGRect->SetSizeDelta({removeAdOfferBGRect->sizeDelta().x, height - kRemoveAdOfferBackgroundInset});
}

void TopAndFooterView::ToggleTapZoneButtonAutoTap(bool isVisible) {
  // false leaves both variants as they are; it doesn't hide them.
  if (!isVisible) return;
  const auto doc = ReadLiveConfig("config_tapzone_button_auto_tap");
  // Without a usable config both variants keep their present state, while a config without the
  // field selects the default one.
  if (!doc) return;
  const bool expanded = ReadBool(*doc, "use_expanded_tapzone");
  Show(tapZoneBtnAutoTapExpanded, expanded);
  Show(tapZoneBtnAutoTapDefault, !expanded);
}

void TopAndFooterView::ToggleFooterVerticalLayout(bool isEnable) {
  if (bottomContainerVerticalLayout) bottomContainerVerticalLayout->SetEnabled(isEnable);
}

void TopAndFooterView::DisableFooterOnTutorialUiUpdate(std::function<void()> callBack) {
  const GameManager* gm = GameManager::Instance();
  // Once the manual tap tutorial is finished nothing changes, and callBack is not run.
  if (gm && gm->GameState && gm->GameState->IsTutorialManualTapFinish()) return;
  const auto banner = ReadLiveConfig("config_banner");
  const bool noAdsOwned = gm && gm->GameState && !gm->GameState->NoAnyRemoveAdsPurchased();
  // The banner needs both: no remove-ads purchase and the config flag set. A missing config counts
  // as a flag that is off.
  ToggleAdsBanner(!noAdsOwned && banner && ReadBool(*banner, "BannerMainScreen"));
  // A newer call replaces a wait still pending.
  if (tutorialFooterRoutine_.Valid()) StopRoutine(tutorialFooterRoutine_);
  tutorialFooterRoutine_ = StartRoutine(C_DisableFooterOnTutorial(std::move(callBack)));
}

engine::Routine TopAndFooterView::C_DisableFooterOnTutorial(std::function<void()> callBack) {
  co_await engine::WaitSeconds{kTutorialFooterSeconds};
  ToggleFooterVerticalLayout(false);
  ToggleAdsBanner(false);
  // Cleared before callBack, so a new DisableFooterOnTutorialUiUpdate made from it doesn't try to
  // stop the routine it is running in.
  tutorialFooterRoutine_ = {};
  if (callBack) callBack();
}

// The open tab decides first and the exercise counts only for the other routes: Shop during Boss
// gives shop. Tournament looks at both, since Battle there gives battlepass_gameplay.
std::optional<::ScreenTypeOfRemoveAdBottomPlacement> TopAndFooterView::ScreenTypeOfRemoveAdBottomPlacement(MenuTabRoute route, Exercise exercise) {
  using S = ::ScreenTypeOfRemoveAdBottomPlacement;
  switch (route) {
    case MenuTabRoute::Shop: return S::shop;
    case MenuTabRoute::Equipment: return S::equipment;
    case MenuTabRoute::Tournament: return exercise == Exercise::Battle ? S::battlepass_gameplay : S::battlepass;
    case MenuTabRoute::MiniGames: return S::minigames;
    default: break;
  }
  switch (exercise) {
    case Exercise::Idle:
    case Exercise::Training:
    case Exercise::Transform: return S::training;
    case Exercise::Punch: return S::levelup_training_battle;
    case Exercise::Boss: return S::fight_boss;
    case Exercise::Submain: return S::submain;
    case Exercise::Mini_Punch: return S::minigames_punch;
    case Exercise::Mini_Hammer: return S::minigames_hammer;
    case Exercise::Battle: return S::battlepass_gameplay;
    // No matching placement; OfferRemoveAdProductClicked then leaves out the banner event.
    default: return std::nullopt;
  }
}

void TopAndFooterView::OfferRemoveAdProductClicked() {
  MenuManager* hub = MenuManager::Instance();
  if (!GameAdsManager::Instance() || !GameManager::Instance() || !hub) return;
  // The subscription variant joins once the ad policy carries its switch and level condition.
  hub->DisplayNoAdsPopup(0, IAPImpressionSource::banner_close, IAPImpressionPosition::none, nullptr);
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  // The popup is already requested by now, so missing analytics costs only the events.
  if (!analytics) return;
  analytics->EventIAPButtonClick("main_screen", "remove_ad");
  analytics->AdsRemoveTap();
  const MainMenu* screen = MainMenu::Instance();
  const GameRoomManager* room = GameRoomManager::Instance();
  // Without a menu or room, Home and Idle stand in, which gives the training placement.
  const auto type = ScreenTypeOfRemoveAdBottomPlacement(screen ? screen->currentOpenRoute : MenuTabRoute::Home,
                                                        room ? room->CurrentExercise() : Exercise::Idle);
  if (type) analytics->EventBannerRemoveAdClicked(*type);
}
