/*
 * Setters that drop a text or slider write when the widget is null or no longer alive, and leave
 * switching objects on or off to HbUtils.
 */
#pragma once
// Writes to widgets that may be missing from a screen.
#include <string>

#include "core/hb_utils.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class UIExtensions {
 public:
  static void SafeText(engine::Text* label, const std::string& value) {
    if (label && label->IsAlive()) label->SetText(value);
  }
  static void SafeValue(engine::Slider* slider, float value) {
    if (slider && slider->IsAlive()) slider->SetValue(value);
  }
  static void SafeSetActive(engine::GameObject* go, bool value) { HbUtils::SetActiveIfNot(go, value); }
};
