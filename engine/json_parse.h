#pragma once
// Parsing outside JSON text (saves, settings, downloaded documents, tables) without trusting its
// shape: a document nested deeper than MaxJsonDepth is refused (the parse stops where it gets too
// deep), since the library's recursive copy, dump and destruction paths would exhaust the stack on it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t MaxJsonDepth = 128;

// The deepest nesting of arrays and objects in the text (strings skipped), counting stops once
// `limit` is passed.
std::size_t JsonNestingDepth(std::string_view text, std::size_t limit = MaxJsonDepth);

// A discarded value when the text is not JSON or nests deeper than MaxJsonDepth; never throws.
nlohmann::json ParseJson(std::string_view text);
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// Parses text that must be one JSON object, handing each of its members to `member` (name and
// value, in the text's order, duplicates included) as soon as the member is complete, so a large
// document is never held whole. True when the whole text is such an object within MaxJsonDepth and
// `member` returned true each time; false as soon as any of that fails (members before the fault
// have been handed over by then).
using JsonMemberSink = std::function<bool(const std::string& name, nlohmann::ordered_json&& value)>;
bool ParseOrderedJsonMembers(std::string_view text, const JsonMemberSink& member);

}  // namespace engine
