#pragma once
// Name tables for enumerations written by name (save file, analytics, pack ids): one array of
// {value, name} per enumeration, searched both ways.
#include <optional>
#include <string_view>
#include <utility>

template <typename E, std::size_t N>
constexpr std::string_view EnumNameOf(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return {};
}

template <typename E, std::size_t N>
constexpr std::optional<E> EnumParse(const std::pair<E, std::string_view> (&table)[N], std::string_view text) {
  for (const auto& [v, name] : table)
    if (name == text) return v;
  return std::nullopt;
}
