#pragma once
// The network that served an ad, as analytics name it.
#include <string_view>

enum class SourceTypeAds { max = 0, bigo_CB = 1 };

constexpr std::string_view ToString(SourceTypeAds source) { return source == SourceTypeAds::bigo_CB ? "bigo_CB" : "max"; }
