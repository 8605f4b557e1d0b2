#pragma once
// The application's identity and folders, as the platform reports them.
#include <string>

namespace engine {

struct Application {
  std::string version = "1.0.0";
  std::string platform = "Android";  // "Android" or "IPhonePlayer"
  std::string identifier = "com.harbisk.cavolta";
  std::string persistentDataPath;    // the writable folder
  bool isFocused = true;
  bool isPaused = false;
  bool quitRequested = false;
  bool isEditor = false;

  bool IsAndroid() const { return platform == "Android"; }
  bool IsIOS() const { return platform == "IPhonePlayer"; }
};

}  // namespace engine
