/*
 * Keeps one current culture for the whole program and a counter that rises each time it is set.
 * FormatN1 rounds with the C library, then puts in that culture's symbols.
 */
#include "core/culture_info.h"

#include <cmath>
#include <cstdio>

namespace {
CultureInfo& Current() {
  static CultureInfo current{"en-US", ",", "."};
  return current;
}
unsigned& Revision() {
  static unsigned revision = 0;
  return revision;
}
}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant{"", ",", "."};
  return invariant;
}

const CultureInfo& CultureInfo::CurrentCulture() { return Current(); }

void CultureInfo::SetCurrentCulture(CultureInfo culture) {
  // Assigned in place, so references from CurrentCulture stay valid and see the new symbols.
  Current() = std::move(culture);
  ++Revision();
}

unsigned CultureInfo::CurrentRevision() { return Revision(); }

std::string CultureInfo::FormatN1(double value) {
  const CultureInfo& culture = CurrentCulture();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", std::fabs(value));
  std::string digits(buffer);
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) return digits;  // not finite
  const std::string whole = digits.substr(0, point);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes where a multiple of three digits remains: 1234 gets one before the 2.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += culture.numberGroupSeparator;
    grouped += whole[i];
  }
  // -0.04 rounds to 0.0 and loses its minus.
  const bool negative = value < 0 && digits != "0.0";
  return (negative ? "-" : "") + grouped + culture.numberDecimalSeparator + digits.substr(point + 1);
}
