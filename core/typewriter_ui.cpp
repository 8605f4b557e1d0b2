/*
 * Types out the text of up to two labels, each with its own routine. OnEnable takes the label's
 * text, clears the label and hands a copy to TypeWriter, which adds a character per wait and keeps
 * the cursor text at the end.
 */
#include "core/typewriter_ui.h"

#include <vector>

namespace {
// One character is one UTF-8 code point, so multi-byte letters are never split.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte gives the length: 0xC3 starts a two-byte letter, while plain ASCII stays at
    // one.
    std::size_t len = 1;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // A letter cut short at the end of the text yields only the bytes that are left.
    if (i + len > text.size()) len = text.size() - i;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// Cuts by length without comparing, so a non-empty label must end with the cursor when this is
// called.
void RemoveCursor(engine::Text& label, const std::string& cursor) {
  if (cursor.empty() || label.text.empty()) return;
  const std::size_t n = std::min(cursor.size(), label.text.size());
  label.text.erase(label.text.size() - n);
}
}  // namespace

// Labels are taken when the component wakes, so the first enable already types.
void TypewriterUI::Awake() {
  const auto labels = gameObject().GetComponents<engine::Text>();
  if (!labels.empty()) _text = labels[0];
  if (labels.size() > 1) _richText = labels[1];
}

void TypewriterUI::OnEnable() {
  for (engine::Text* label : {_text, _richText}) {
    if (!label || !label->IsAlive()) continue;
    writer = label->text;
    label->text.clear();
    const engine::RoutineId id = StartRoutine(TypeWriter(engine::Ref<engine::Text>(label), writer));
    (label == _text ? textRoutine_ : richRoutine_) = id;
  }
}

bool TypewriterUI::IsTyping() const { return IsRoutineRunning(textRoutine_) || IsRoutineRunning(richRoutine_); }

engine::Routine TypewriterUI::TypeWriter(engine::Ref<engine::Text> label, std::string text) {
  // A copy, so changing leadingChar during the typing cannot upset the length RemoveCursor cuts.
  const std::string cursor = leadingChar;
  if (label) label->text = leadingCharBeforeDelay ? cursor : std::string();
  co_await engine::WaitSeconds{delayBeforeStart};
  for (const std::string& ch : Characters(text)) {
    if (!label) co_return;
    RemoveCursor(*label, cursor);
    label->text += ch;
    label->text += cursor;
    co_await engine::WaitSeconds{timeBtwChars};
  }
  if (label) RemoveCursor(*label, cursor);
}
