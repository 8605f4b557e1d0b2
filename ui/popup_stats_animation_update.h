#pragma once
// A stat row of a popup: shows the old value with a "+" difference, then counts the value up
// one step per animation event of the row's clip ("LevelUpPopupAnimUpdate").
#include "engine/animation.h"
#include "engine/animation_clip.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

class PopupStatsAnimationUpdate : public engine::Component, public engine::AnimationEventListener {
 public:
  float delayTime = 1;
  engine::Ref<engine::Text> currentText;
  engine::Ref<engine::Text> addText;
  engine::Ref<engine::Animation> _animation;
  int current = 0;
  int addition = 0;
  float currentF = 0;
  float additionF = 0;

  void PlayUpdateAnim(int previousStat, int currentStat);
  void PlayUpdateAnimFloat(float previousStat, float currentStat);
  // One counting step; the clip's events call it. The step that takes the difference below 0
  // stops the clip and hides the "+" text.
  void LevelUpPopupAnimUpdate();
  // Waits delayTime seconds of game time, then plays the row's clip.
  engine::Routine AnimationDelay(float delayTime);

  void OnAnimationEvent(const engine::AnimationEvent& e) override;

 private:
  void ShowCount();
  void StartClipLater();
};
