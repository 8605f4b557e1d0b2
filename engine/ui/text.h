#pragma once
// A text label. With rich text on, the text may carry markup tags (<b>, <color=#fff>, <size=40>, ...);
// PlainText() is what a reader sees.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
 public:
  std::string text;
  bool richText = true;
  float fontSize = 36;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  int maxVisibleCharacters = -1;  // -1 shows all (typewriter effects lower it)

  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  void SetText(std::string value) { text = std::move(value); }
  // The text without markup (when rich text is on) and cut to maxVisibleCharacters.
  std::string PlainText() const;
};

// Removes the markup tags a rich-text label understands; anything else in angle brackets stays.
std::string StripRichText(std::string_view text);

}  // namespace engine
