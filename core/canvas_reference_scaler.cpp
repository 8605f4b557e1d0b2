/*
 * Start stores the scaler, the screen size and the original reference resolution, applies the rule
 * once and starts the routine that reapplies it when the size changes. Each new resolution is
 * worked out from the original, so repeated rotations do not compound.
 */
#include "core/canvas_reference_scaler.h"

#include "engine/engine.h"

void CanvasReferenceScaler::Start() {
  _cs = GetComponent<engine::CanvasScaler>();
  if (!_cs) return;
  const auto& screen = engine::Engine::Current().platform().screen;
  _displayWidth = screen.width;
  _displayHeight = screen.height;
  // Must be read before Apply, which overwrites it on the scaler.
  _initialRefRes = _cs->referenceResolution;
  Apply(_displayWidth, _displayHeight);
  StartRoutine(C_WatchScreen());
}

void CanvasReferenceScaler::Apply(int width, int height) {
  if (!_cs || width <= 0 || height <= 0) return;
  const float x = _initialRefRes.x;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (height >= width) {
    if (h / w >= 1.777f) {
      // With x = 1080, a 1080 by 2400 screen gives 1080 by 2400.
      _cs->referenceResolution = {x, x * h / w};
    } else {
      // Back from landscape the reference must not keep the landscape proportions.
      _cs->referenceResolution = _initialRefRes;
      _cs->matchWidthOrHeight = 1;
    }
  } else {
    // The original width becomes the height here.
    _cs->referenceResolution = {x * w / h, x};
  }
}

engine::Routine CanvasReferenceScaler::C_WatchScreen() {
  while (true) {
    co_await engine::WaitRealtime{1.0};
    const auto& screen = engine::Engine::Current().platform().screen;
    if (screen.width != _displayWidth || screen.height != _displayHeight) {
      _displayWidth = screen.width;
      _displayHeight = screen.height;
      Apply(_displayWidth, _displayHeight);
    }
  }
}
