#pragma once
// What the equipment screens' sources share: the percent format and null-safe widget switches.
#include <string>

#include "core/culture_info.h"
#include "core/currency.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace equipment_ui {

// "{0:N1}" in the device's culture.
inline std::string N1(double value) { return Currency::FormatFixed(value, 1, true, CultureInfo::CurrentCulture()); }

inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
inline void Show(engine::Button* button, bool on) {
  if (button) button->gameObject().SetActive(on);
}
inline void Show(const engine::Ref<engine::Button>& button, bool on) { Show(button.Get(), on); }
inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace equipment_ui
