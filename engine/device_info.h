#pragma once
// What the device says about itself. The defaults describe a mid-range Android phone; tests set
// other values to reach the low-end rules.
#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct DeviceInfo {
  std::string deviceModel = "Generic Android M52";
  std::string deviceName = "Android Phone";
  int systemMemorySize = 4096;     // megabytes
  int processorCount = 8;
  int processorFrequency = 2200;   // megahertz
  std::string processorType = "ARM64 FP ASIMD AES";
  int graphicsMemorySize = 1024;   // megabytes
  std::string graphicsDeviceName = "Mobile GPU";
  std::string deviceUniqueIdentifier = "5f2b1c9e8d7a4b3c9e0f1a2b3c4d5e6f";
  std::string operatingSystem = "Android OS 12 / API-31";
  DeviceType deviceType = DeviceType::Handheld;
};

}  // namespace engine
