#pragma once
// What the device reports and offers beyond scenes and time: screen, input, device identity,
// quality settings, fog, the debug panel, opened links, vibration and low-memory warnings.
#include <string>
#include <vector>

#include "engine/debug_panel.h"
#include "engine/device_info.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/quality_settings.h"
#include "engine/screen.h"

namespace engine {

struct Platform {
  Screen screen;
  Input input;
  DeviceInfo device;
  QualitySettings quality;
  RenderSettings render;
  // The developer's option panel; no game control opens it.
  DebugPanel debugPanel;

  // Opens a link in the browser or the store. Only http and https links are opened; every one
  // that was opened is kept in order (the driver shows them, tests read them).
  bool OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void ClearOpenedUrls() { openedUrls_.clear(); }

  // A short vibration; counted, since there is no motor.
  void Vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  // Raised when the system warns that memory is low; the driver and tests send it.
  Event<> lowMemory;
  void SendLowMemory() { lowMemory.Invoke(); }

 private:
  std::vector<std::string> openedUrls_;
  int vibrations_ = 0;
};

}  // namespace engine
