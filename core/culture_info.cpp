#include "core/culture_info.h"

namespace {
CultureInfo& Current() {
  static CultureInfo current{"en-US", ",", "."};
  return current;
}
}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant{"", ",", "."};
  return invariant;
}

const CultureInfo& CultureInfo::CurrentCulture() { return Current(); }

void CultureInfo::SetCurrentCulture(CultureInfo culture) { Current() = std::move(culture); }
