#include "engine/json_parse.h"

#include <optional>
#include <utility>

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
  // `depthUsed`: the levels the document already sits below.
  explicit DepthLimitedBuilder(J& root, std::size_t depthUsed = 0)
      : Base(root, /*allow_exceptions=*/false), depth_(depthUsed) {}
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

// The root object's events are handled here; each member's value is built by a builder of its
// own, over a value that goes to the sink once complete.
class MemberStreamer {
  using J = nlohmann::ordered_json;
  using Builder = DepthLimitedBuilder<J>;

 public:
  explicit MemberStreamer(const JsonMemberSink& sink) : sink_(sink) {}

  bool null() { return builder_ ? builder_->null() : Scalar(nullptr); }
  bool boolean(bool v) { return builder_ ? builder_->boolean(v) : Scalar(v); }
  bool number_integer(J::number_integer_t v) { return builder_ ? builder_->number_integer(v) : Scalar(v); }
  bool number_unsigned(J::number_unsigned_t v) { return builder_ ? builder_->number_unsigned(v) : Scalar(v); }
  bool number_float(J::number_float_t v, const J::string_t& text) {
    return builder_ ? builder_->number_float(v, text) : Scalar(v);
  }
  bool string(J::string_t& v) { return builder_ ? builder_->string(v) : Scalar(std::move(v)); }
  bool binary(J::binary_t& v) { return builder_ ? builder_->binary(v) : Scalar(std::move(v)); }
  bool start_object(std::size_t len) {
    if (builder_) return builder_->start_object(len) && Nested(+1);
    if (!inRoot_) {
      if (seenRoot_) return false;
      inRoot_ = seenRoot_ = true;
      return true;
    }
    return Begin() && builder_->start_object(len) && Nested(+1);
  }
  bool start_array(std::size_t len) {
    if (builder_) return builder_->start_array(len) && Nested(+1);
    if (!inRoot_) return false;
    return Begin() && builder_->start_array(len) && Nested(+1);
  }
  bool key(J::string_t& k) {
    if (builder_) return builder_->key(k);
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    if (builder_) return builder_->end_object() && Nested(-1);
    inRoot_ = false;
    return true;
  }
  bool end_array() { return builder_ && builder_->end_array() && Nested(-1); }
  template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception&) {
    errored_ = true;
    return false;
  }
  bool Complete() const { return seenRoot_ && !inRoot_ && !errored_; }

 private:
  // A member that is a plain value; a plain value as the root is no object.
  template <typename V> bool Scalar(V&& v) {
    if (!inRoot_) return false;
    return sink_(key_, J(std::forward<V>(v)));
  }
  // The member's own builder, one level below the root (so its limit is one less).
  bool Begin() {
    value_ = J();
    builder_.emplace(value_, /*depthUsed=*/1);
    depth_ = 0;
    return true;
  }
  bool Nested(int step) {
    depth_ += step;
    if (depth_ > 0) return true;
    builder_.reset();
    return sink_(key_, std::move(value_));
  }

  const JsonMemberSink& sink_;
  std::optional<Builder> builder_;
  J value_;
  std::string key_;
  int depth_ = 0;
  bool inRoot_ = false;
  bool seenRoot_ = false;
  bool errored_ = false;
};

}  // namespace

bool ParseOrderedJsonMembers(std::string_view text, const JsonMemberSink& member) {
  MemberStreamer streamer(member);
  const bool parsed = nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &streamer,
                                                        nlohmann::detail::input_format_t::json,
                                                        /*strict=*/true, /*ignore_comments=*/false);
  return parsed && streamer.Complete();
}

nlohmann::json ParseJson(std::string_view text) { return Parse<nlohmann::json>(text); }
nlohmann::ordered_json ParseOrderedJson(std::string_view text) { return Parse<nlohmann::ordered_json>(text); }

}  // namespace engine
