#pragma once
// The rewarded main-screen offers; they travel as their names ("x2", "auto_tap").
#include <optional>
#include <string_view>

enum class OFFER_TYPE { random = 0, x2 = 1, auto_tap = 2, offline_earning = 3 };

std::string_view ToString(OFFER_TYPE type);
std::optional<OFFER_TYPE> ParseOfferType(std::string_view text);
