#pragma once
// The device screen: size in pixels, density, the area clear of notches, orientation.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct Screen {
  int width = 1080;
  int height = 2400;
  float dpi = 420;
  bool fullScreen = true;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // The part of the screen clear of the notch and the gesture bar.
  ScreenRect safeArea{0, 63, 1080, 2274};

  // Changes the rendering resolution; the safe area is scaled along. Sizes below 1 are refused.
  void SetResolution(int newWidth, int newHeight, bool newFullScreen = true);
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0; }
};

}  // namespace engine
