#pragma once
// Images: a sprite (by resource name) tinted by a colour, optionally filled part way.
#include <optional>
#include <string>

#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::optional<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool fillClockwise = true;
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = mathf::Clamp01(v); }
  // Sprites carry no pixel size here, so the rectangle keeps its size.
  void SetNativeSize() {}
  std::string spriteName() const { return sprite ? sprite->name : std::string(); }

 private:
  float fillAmount_ = 1;
};

// A texture shown as is, with a UV window that scrolling backgrounds move.
class RawImage : public Graphic {
 public:
  std::string texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
