#pragma once
// The application's identity and folders, as the platform reports them.
#include <string>

namespace engine {

// How much of the device background scene loads may take.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

struct Application {
  std::string version = "1.0.0";
  std::string platform = "Android";  // "Android" or "IPhonePlayer"
  std::string identifier = "com.harbisk.cavolta";
  std::string persistentDataPath;    // the writable folder
  bool isFocused = true;
  bool isPaused = false;
  bool quitRequested = false;
  bool isEditor = false;
  // Priority of background loads (scenes, bundles); set by whoever starts one.
  ThreadPriority backgroundLoadingPriority = ThreadPriority::BelowNormal;

  bool IsAndroid() const { return platform == "Android"; }
  bool IsIOS() const { return platform == "IPhonePlayer"; }
};

}  // namespace engine
