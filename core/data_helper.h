#pragma once
// Typed access to the device's key-value settings store. Booleans are the ints 1 and 0 here;
// the remote-configuration caches use 1 and -1 and must not be read through GetBool.
#include <string>

class DataHelper {
 public:
  static int GetInt(const std::string& key, int defaultValue);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue);
  static void SetFloat(const std::string& key, float value);
  // True when the stored int is not 0; an absent key gives `defaultValue`.
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetBool(const std::string& key, bool value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetString(const std::string& key, const std::string& value);
};
