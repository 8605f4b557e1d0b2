#pragma once
// A label that shows a value: the text is formatted again only when the value changes (or when
// something else wrote over the label), so a label refreshed every frame costs a comparison.
#include <string>
#include <utility>

#include "engine/ui/text.h"

template <typename T> class CachedText {
 public:
  // Shows `value` on `label` (nothing without a label), formatting it with `format(value)` only
  // when it differs from what this cache last wrote there.
  template <typename Format> void Show(engine::Text* label, const T& value, Format&& format) {
    if (!label) return;
    if (Shows(label, value)) return;
    text_ = std::forward<Format>(format)(value);
    value_ = value;
    label_ = label;
    written_ = true;
    label->SetText(text_);
  }
  // Show(label, value) would write nothing.
  bool Shows(const engine::Text* label, const T& value) const {
    return label && written_ && label == label_ && value == value_ && label->text == text_;
  }
  // The next Show writes whatever the value.
  void Invalidate() { written_ = false; }

 private:
  T value_{};
  std::string text_;
  const engine::Text* label_ = nullptr;
  bool written_ = false;
};
