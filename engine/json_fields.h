#pragma once
// Typed members of one entry of a file the game keeps (receipts, a notification schedule, a mail
// outbox), read without trusting the file: a member that is absent keeps the value it is read
// into; one of another type refuses the entry (`ok()` false, `error()` names it) so the caller
// skips that entry with a log line and keeps the rest; a number outside its range, or not whole,
// is held to the nearer end of the range and named in `adjusted()` for the caller's log line.
// Nothing here throws or converts a number out of range.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFields {
 public:
  // The entry is read in place; it must outlive the reader.
  explicit JsonFields(const nlohmann::json& entry);
  explicit JsonFields(const nlohmann::json&& entry) = delete;

  JsonFields& Text(const char* name, std::string& out);
  JsonFields& Flag(const char* name, bool& out);
  JsonFields& Integer(const char* name, std::int64_t& out, std::int64_t lo, std::int64_t hi);
  JsonFields& Integer(const char* name, int& out, int lo, int hi);

  bool ok() const { return error_.empty(); }
  // Why the entry is refused ("\"id\" is not a text (number)"); empty when it is not.
  const std::string& error() const { return error_; }
  // The members whose numbers were held to their range, comma-separated; empty when none.
  const std::string& adjusted() const { return adjusted_; }

 private:
  const nlohmann::json* Find(const char* name);
  void Refuse(const char* name, const nlohmann::json& value, const char* wanted);

  const nlohmann::json& entry_;
  std::string error_;
  std::string adjusted_;
};

}  // namespace engine
