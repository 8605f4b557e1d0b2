#pragma once
// Log helpers of the maker's framework: optional colour markup around the message.
#include <cstdint>
#include <string>

struct LogColor {
  std::uint8_t r = 255, g = 255, b = 255;
  // Six upper-case hex digits, "FFA600".
  std::string Hex() const;
};

class HBLogger {
 public:
  static void LogDebug(const std::string& mess);
  static void LogDebugColor(const std::string& mess);
  static void LogDebug(const std::string& mess, LogColor color);
  static void LogWarning(const std::string& mess);
  static void LogError(const std::string& mess);
  static void LogIAP(const std::string& mess);
  static void LogTemporaryChannel(const std::string& channelName, const std::string& mess);
  static void LogTemporaryChannel(const std::string& channelName, const std::string& mess, LogColor color);

  static std::string Colored(const std::string& mess, LogColor color);
};
