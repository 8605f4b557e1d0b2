#pragma once
// Number symbols of a culture: the device's current one for texts shown to the player, the
// invariant one for parsing tables and configuration.
#include <string>

class CultureInfo {
 public:
  std::string name = "";
  std::string numberGroupSeparator = ",";
  std::string numberDecimalSeparator = ".";

  static const CultureInfo& InvariantCulture();
  // The device's culture; English symbols until the platform or a test sets another.
  static const CultureInfo& CurrentCulture();
  static void SetCurrentCulture(CultureInfo culture);
  // Moves on whenever the current culture is set, so a text kept from it knows to be redone.
  static unsigned CurrentRevision();
  // One decimal with group separators, in the player's culture ("1,234.5").
  static std::string FormatN1(double value);
};
