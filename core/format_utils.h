#pragma once
// The packed texts of the data tables: pairs and lists joined by ':'.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

class FormatUtils {
 public:
  // "3:5" or "3;5" -> (3, 5), parsed in the invariant culture; any other shape -> (0, 0).
  static engine::Vec2 StringToVector2(std::string_view value);
  // Split at ':' (empty parts kept), each part an int; a part that is not one throws
  // std::invalid_argument to the table's reader.
  static std::vector<int> StringToListInt(std::string_view value);
  // Split at ':' (empty parts kept).
  static std::vector<std::string> StringToListString(std::string_view value);

  // Invariant-culture parsers shared by the table readers; false when the text is not a number.
  static bool TryParseFloat(std::string_view text, float& out);
  static bool TryParseInt(std::string_view text, int& out);
};
