#pragma once
// Customer and generator names are a few letters and are compared several times a frame: compared
// in place, without a library call.
#include <cstddef>
#include <string>

inline bool SameShortName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
