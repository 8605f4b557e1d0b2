#include "engine/json_parse.h"

namespace engine {

std::size_t JsonNestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

namespace {

// The library's own document builder, stopped as soon as an array or object opens deeper than
// MaxJsonDepth: the same document as a plain parse, without a second pass over the text to
// count the nesting first (a save is hundreds of kilobytes).
template <typename J> class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
  using Base = nlohmann::detail::json_sax_dom_parser<J>;

 public:
  explicit DepthLimitedBuilder(J& root) : Base(root, /*allow_exceptions=*/false) {}
  bool start_object(std::size_t len) { return Open() && Base::start_object(len); }
  bool start_array(std::size_t len) { return Open() && Base::start_array(len); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

 private:
  bool Open() { return ++depth_ <= MaxJsonDepth; }
  std::size_t depth_ = 0;
};

template <typename J> J Parse(std::string_view text) {
  J result;
  DepthLimitedBuilder<J> builder(result);
  const bool parsed = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                   /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed || builder.is_errored()) return J(J::value_t::discarded);
  return result;
}

}  // namespace

nlohmann::json ParseJson(std::string_view text) { return Parse<nlohmann::json>(text); }
nlohmann::ordered_json ParseOrderedJson(std::string_view text) { return Parse<nlohmann::ordered_json>(text); }

}  // namespace engine
