#pragma once
// The level-up reward popup: the reward (plain, or multiplied by a rewarded ad), the progress
// toward the next body transformation, and the damage and health the new level brings.
#include <functional>

#include "engine/ui/slider.h"
#include "ui/ads_popup_menu.h"
#include "ui/popup_stats_animation_update.h"

class LevelUpPopupMenu : public AdsPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/LevelUpPopup";

  engine::Ref<engine::Slider> m_progress;
  engine::Ref<engine::Slider> m_progressLive;
  engine::Ref<engine::GameObject> m_fx;
  engine::Ref<engine::GameObject> goContinue;
  engine::Ref<PopupStatsAnimationUpdate> dmgUpdate;
  engine::Ref<PopupStatsAnimationUpdate> healthUpdate;
  float timerShowText = 3;

  // The live bar at once; the animated bar over 2 s from its value (from 0 when it was full).
  void SetProgress(float value);
  void SetLevelStatUpdate();
  // D(n): the level's damage (y) plus the bonus, rounded half to even; H(n): health plus bonus.
  static int LevelDamage(int level);
  static int LevelHealth(int level);
  void MoveOnscreen(bool autokill = false) override;
  void OnOK() override;
  void OnBack() override;
  // The ad button: a paid ad turns the reward into the multiplied one and closes as OK does.
  void OnRewardClicked();
  // The shown reward was claimed through a paid ad (analytics' "type" 1).
  bool RewardedWithAd = false;

  static void RegisterTemplate(engine::Engine& engine);
};
