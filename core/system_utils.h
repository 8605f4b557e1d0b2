#pragma once
// The invariant culture used by the table parsers, and a visibility test for list items.
#include "core/culture_info.h"

namespace engine {
class ScrollRect;
class RectTransform;
}  // namespace engine

class SystemUtils {
 public:
  static const ::CultureInfo& CultureInfo() { return ::CultureInfo::InvariantCulture(); }
  // True when the item's lower-left and upper-right world corners lie at or inside the viewport's.
  static bool IsItemFullyVisible(const engine::ScrollRect& scrollView, const engine::RectTransform& item);
};
