#pragma once
// A label that shows a value: the text is formatted again only when the value changes (or when
// something else wrote over the label), so a label refreshed every frame costs a comparison.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/ui/text.h"

// a == b for the short texts of labels, without a call to memcmp: two loads of fixed width from
// each end cover any length up to 16 (overlapping when shorter than twice the width).
inline bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  const auto same = [p, q, n]<typename W>(W) {
    W x0, x1, y0, y1;
    std::memcpy(&x0, p, sizeof(W));
    std::memcpy(&y0, q, sizeof(W));
    std::memcpy(&x1, p + n - sizeof(W), sizeof(W));
    std::memcpy(&y1, q + n - sizeof(W), sizeof(W));
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  };
  if (n >= 8) return n <= 16 ? same(std::uint64_t{}) : std::memcmp(p, q, n) == 0;
  if (n >= 4) return same(std::uint32_t{});
  if (n >= 2) return same(std::uint16_t{});
  return n == 0 || *p == *q;
}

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
    return label && written_ && label == label_ && value == value_ && SameText(label->text, text_);
  }
  // The next Show writes whatever the value.
  void Invalidate() { written_ = false; }

 private:
  T value_{};
  std::string text_;
  const engine::Text* label_ = nullptr;
  bool written_ = false;
};
