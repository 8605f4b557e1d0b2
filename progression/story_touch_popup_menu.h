#pragma once
// The tutorial's dialogue box: a speaker's picture and name and a text typed out character by
// character. A tap completes the text; once it is complete, a tap finishes the dialogue step.
// Touch input is off while the box's appear clip plays (bounded by the director, which switches
// it back on if the box goes away before the clip ends).
#include <optional>
#include <string>

#include "engine/animation.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/haptics_service.h"
#include "ui/popup_menu.h"

class StoryTouchPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kAppear = "tut_appear";
  static constexpr const char* kWait = "tut_wait";
  // One character per fixed-rate step.
  static constexpr float kTypeStep = 0.02f;

  engine::Ref<engine::Image> m_background;
  engine::Ref<engine::Text> m_CharacterName;
  engine::Ref<engine::Text> m_Conversion;
  engine::Ref<engine::Image> m_Avatar;
  std::optional<sdk::HapticPreset> m_haptic;  // none: no haptic on an advancing tap
  engine::Ref<engine::Animation> animationStoryTouch;

  void SetConversation(const std::string& name, const std::string& conversion, const std::string& emotion,
                       bool isBackgroundBlack);
  void OnClicked();
  void SkipTutorial();
  void SetBackgroundColorBlack(bool enable);

  bool IsTyping() const { return typing_.Valid(); }
  bool IsBlocked() const { return blockNextDialog; }
  const std::string& FullText() const { return fullText_; }

 protected:
  // The box's own shown and hidden hooks stand in for the popup's.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override {}

 private:
  void StartTypeWRiterRoutine();
  void StopTyping();
  engine::Routine C_Type();
  float PlayClip(const char* name);

  std::string fullText_;
  engine::RoutineId typing_;
  bool blockNextDialog = false;
};
