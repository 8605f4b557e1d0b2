#pragma once
// The on-screen icon over one slot of the dress-up room; its tap opens the slot's picker.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class EconomyOnScreenItem : public engine::Component {
 public:
  static constexpr const char* kIconFolder = "Sprites/Submain/_Mini/";

  engine::Ref<engine::Image> m_Icon;
  engine::Ref<engine::Button> m_Button;

  void Set(const std::string& icon, std::function<void()> call);
  // The icon's picture upright, whatever the anchor's rotation.
  static void SetUprightSprite(engine::Image* image, const std::string& icon);
};
