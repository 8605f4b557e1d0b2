/*
 * Turns marked-up text into what a reader sees. StripRichText copies the text in one pass and asks
 * TagName about each bracket pair: known tags are dropped, the rest is kept. PlainText then cuts
 * the result by code points, so tags do not count towards the limit.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

constexpr std::array<std::string_view, 36> kTags = {
    "b",      "i",       "u",         "s",          "color",  "size",    "material", "quad",   "sprite",
    "font",   "mark",    "alpha",     "sup",        "sub",    "align",   "voffset",  "cspace", "mspace",
    "indent", "margin",  "link",      "style",      "width",  "rotate",  "space",    "pos",    "nobr",
    "br",     "noparse", "lowercase", "uppercase",  "smallcaps", "line-height", "line-indent", "allcaps",
    "strikethrough"};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The tag name of "<name...>" or "</name>", or empty when the bracket is not a known tag.
std::string TagName(std::string_view tag) {
  std::string_view body = tag.substr(1, tag.size() - 2);
  if (!body.empty() && body[0] == '/') body.remove_prefix(1);
  std::size_t end = 0;
  while (end < body.size() && body[end] != '=' && body[end] != ' ') ++end;
  // Names are matched in lower case, up to the first '=' or space, so "<COLOR=red>" gives "color".
  const std::string name = Lower(body.substr(0, end));
  for (std::string_view known : kTags)
    if (name == known) return name;
  if (!body.empty() && body[0] == '#') return "color";  // <#ff0000> is a colour shorthand
  return {};
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts each code
  // point once, whatever its length.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string FirstCodePoints(const std::string& s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // The cut falls just before the first code point too many, so no multi-byte character is
      // split.
      if (seen == count) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

}  // namespace

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      out += text[i++];
      continue;
    }
    const std::size_t close = text.find('>', i);
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    const std::string_view tag = text.substr(i, close - i + 1);
    const std::string name = TagName(tag);
    if (name.empty()) {
      // Only the '<' is copied, and the scan goes on right after it, so a tag further inside is
      // still found: "<x <b>" becomes "<x ".
      out += text[i++];
      continue;
    }
    i = close + 1;
    if (name == "br") out += '\n';
    if (name == "noparse" && tag[1] != '/') {
      // Lower changes no lengths, so a position found in the lowered copy also fits the original.
      // Tags up to the closing one are copied as they are: "<noparse><b></noparse>" gives "<b>".
      // Without a closing tag the rest of the text is kept.
      const std::size_t end = Lower(text.substr(i)).find("</noparse>");
      const std::size_t stop = end == std::string::npos ? text.size() : i + end;
      out.append(text.substr(i, stop - i));
      i = end == std::string::npos ? text.size() : stop + std::string_view("</noparse>").size();
    }
  }
  return out;
}

std::string Text::PlainText() const {
  std::string plain = richText ? StripRichText(text) : text;
  if (maxVisibleCharacters >= 0 && CodePoints(plain) > static_cast<std::size_t>(maxVisibleCharacters))
    plain = FirstCodePoints(plain, static_cast<std::size_t>(maxVisibleCharacters));
  return plain;
}

}  // namespace engine
