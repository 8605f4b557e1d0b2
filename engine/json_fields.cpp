/*
 * Reads typed members out of one JSON object through chained calls that share one lasting error.
 * The constructor refuses a non-object, and the readers look members up through Find, which yields
 * nothing once an error stands, so later calls leave their outputs untouched. Numbers are clamped
 * or truncated rather than refused, and their names gather in adjusted_. Check ok() after the
 * chain: outputs read before a refusal have already been written.
 */
#include "engine/json_fields.h"

#include <cmath>
#include <limits>

namespace engine {

JsonFields::JsonFields(const nlohmann::json& entry) : entry_(entry) {
  if (!entry.is_object()) error_ = std::string("the entry is not an object (") + entry.type_name() + ")";
}

const nlohmann::json* JsonFields::Find(const char* name) {
  if (!ok()) return nullptr;  // the first refusal stands; the entry is skipped anyway
  const auto it = entry_.find(name);
  return it == entry_.end() ? nullptr : &*it;
}

void JsonFields::Refuse(const char* name, const nlohmann::json& value, const char* wanted) {
  error_ = std::string("\"") + name + "\" is not " + wanted + " (" + value.type_name() + ")";
}

JsonFields& JsonFields::Text(const char* name, std::string& out) {
  if (const nlohmann::json* v = Find(name)) {
    if (v->is_string()) out = v->get<std::string>();
    else Refuse(name, *v, "a text");
  }
  return *this;
}

JsonFields& JsonFields::Flag(const char* name, bool& out) {
  if (const nlohmann::json* v = Find(name)) {
    if (v->is_boolean()) out = v->get<bool>();
    else Refuse(name, *v, "true or false");
  }
  return *this;
}

JsonFields& JsonFields::Integer(const char* name, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
  const nlohmann::json* v = Find(name);
  if (!v) return *this;
  if (!v->is_number()) {
    Refuse(name, *v, "a number");
    return *this;
  }
  std::int64_t value = 0;
  bool exact = true;
  // Compared as unsigned first, because a value above the signed maximum would turn negative when
  // cast and end up at the wrong end of the range.
  if (v->is_number_unsigned()) {
    const std::uint64_t u = v->get<std::uint64_t>();
    exact = u <= static_cast<std::uint64_t>(hi);
    value = exact ? static_cast<std::int64_t>(u) : hi;
  } else if (v->is_number_integer()) {
    value = v->get<std::int64_t>();
  } else {
    // A double is compared before it is converted: beyond the range (or infinite) it saturates.
    const double d = v->get<double>();
    // NaN fails every ordering test, so it is caught by name here and becomes lo, reported as
    // adjusted.
    if (std::isnan(d) || d <= static_cast<double>(lo)) {
      value = lo;
      exact = d == static_cast<double>(lo);
    } else if (d >= static_cast<double>(hi)) {
      value = hi;
      exact = d == static_cast<double>(hi);
    } else {
      // Strictly between the bounds the cast cannot overflow. It drops the fraction: 2.7 in a
      // range of 0 to 10 gives 2 and is reported.
      value = static_cast<std::int64_t>(d);
      exact = static_cast<double>(value) == d;
    }
  }
  if (value < lo || value > hi) {
    value = value < lo ? lo : hi;
    exact = false;
  }
  if (!exact) adjusted_ += (adjusted_.empty() ? "" : ", ") + std::string(name);
  out = value;
  return *this;
}

JsonFields& JsonFields::Integer(const char* name, int& out, int lo, int hi) {
  // Starting from out lets an absent or refused member hand the caller's own value back unchanged.
  std::int64_t wide = out;
  Integer(name, wide, lo, hi);
  out = static_cast<int>(wide);
  return *this;
}

}  // namespace engine
