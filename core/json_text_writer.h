#pragma once
// Writes a JSON object model as the save file's text: two-space indentation, "\n" line ends,
// doubles in shortest round-trip form that always carry a point or an exponent ("100.0",
// "1E+36", "1.5E-05"), strings as UTF-8 with only quotes, backslashes and control characters
// escaped. Invalid UTF-8 in a string is written as U+FFFD, so the file always reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonTextWriter {
 public:
  static std::string Write(const nlohmann::ordered_json& value);
  static void Write(const nlohmann::ordered_json& value, std::string& out);

  // A finite double as the file writes it; non-finite values have no number form (the callers
  // store them as the strings "Infinity", "-Infinity" and "NaN").
  static std::string FormatDouble(double value);
  static void AppendDouble(double value, std::string& out);
  // A finite float as the file writes it: the double that its shortest digits name.
  static void AppendFloat(float value, std::string& out);
  static void AppendString(std::string_view text, std::string& out);

  // The same texts written at `to`, which has room for at least kNumberMost bytes (a number) or
  // StringMost(text.size()) bytes (a string); each returns the end of what it wrote.
  static constexpr std::size_t kNumberMost = 40;
  static constexpr std::size_t StringMost(std::size_t length) { return 6 * length + 2; }
  static char* PutDouble(double value, char* to);
  static char* PutFloat(float value, char* to);
  static char* PutInt(std::int64_t value, char* to);
  static char* PutString(std::string_view text, char* to);

 private:
  static void WriteValue(const nlohmann::ordered_json& value, int depth, std::string& out);
};
