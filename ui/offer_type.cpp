/*
 * Turns offers into names and names into offers through one table, so both directions agree.
 * Matching is exact; an unlisted value gives an empty view and unknown text gives nullopt.
 */
#include "ui/offer_type.h"

#include <array>
#include <utility>

namespace {
// A new offer needs a row here and a higher count.
constexpr std::array<std::pair<OFFER_TYPE, std::string_view>, 4> kNames{{
    {OFFER_TYPE::random, "random"},
    {OFFER_TYPE::x2, "x2"},
    {OFFER_TYPE::auto_tap, "auto_tap"},
    {OFFER_TYPE::offline_earning, "offline_earning"},
}};
}  // namespace

std::string_view ToString(OFFER_TYPE type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return name;
  return {};
}

std::optional<OFFER_TYPE> ParseOfferType(std::string_view text) {
  for (const auto& [value, name] : kNames)
    if (name == text) return value;
  return std::nullopt;
}
