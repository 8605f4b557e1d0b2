/*
 * Holds the text of a single-line input field and decides which typed characters enter it. Typing
 * and deleting build a new string from the old one and, like the setters, pass it to Apply, which
 * cuts it to the limit, stores it, refreshes the label and then notifies. Text is handled by code
 * point, so a multi-byte character is counted, accepted or deleted whole.
 */
#include "engine/ui/input_field.h"

#include <string_view>
#include <vector>

namespace engine {

namespace {

// Splits UTF-8 into code points; a broken byte becomes U+FFFD so nothing reads past the end.
std::vector<std::pair<char32_t, std::string>> CodePoints(std::string_view s) {
  std::vector<std::pair<char32_t, std::string>> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xC3 starts with 110, so 2. A continuation
    // byte in this place gives 0 and counts as broken.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      out.push_back({0xFFFD, "\xEF\xBF\xBD"});
      // Only one byte is skipped, so reading picks up again at the next: E2 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    // The mask strips the length bits. For C3 A9 it is 0x1F, leaving 3; then (3 << 6) | 0x29 gives
    // U+00E9.
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({cp, std::string(s.substr(i, len))});
    i += len;
  }
  return out;
}

std::size_t Count(std::string_view s) { return CodePoints(s).size(); }

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::size_t InputField::CharacterCount(std::string_view text) { return Count(text); }

bool InputField::HasControlCharacter(std::string_view text) {
  for (const auto& [c, bytes] : CodePoints(text))
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

bool InputField::Accepts(const std::string& current, char32_t c) const {
  if (c < 0x20 || c == 0x7F) return false;  // a single-line field takes no control characters
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password: return true;
    case ContentType::Pin: return IsDigit(c);
    case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == '-') return current.empty();
      if (c == '.') return current.find('.') == std::string::npos;
      return false;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name:
      if (c == ' ') return !current.empty() && current.back() != ' ';
      return IsAsciiLetter(c) || c == '\'' || c >= 0x80;
    case ContentType::EmailAddress:
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == '@') return current.find('@') == std::string::npos;
      return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
  }
  return false;
}

void InputField::Apply(std::string value, bool notify) {
  if (characterLimit > 0) {
    std::string cut;
    std::size_t n = 0;
    for (auto& [cp, bytes] : CodePoints(value)) {
      if (n++ == static_cast<std::size_t>(characterLimit)) break;
      cut += bytes;
    }
    value = std::move(cut);
  }
  // An unchanged text raises no event, so a listener that sets the same text again does not loop.
  if (value == text_) return;
  text_ = std::move(value);
  // The label is brought up to date first, so listeners find it matching the text.
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* label = textComponent.Get())
    label->text = contentType == ContentType::Password || contentType == ContentType::Pin
                      ? std::string(Count(text_), '*')
                      : text_;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::SetText(std::string value) { Apply(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Apply(std::move(value), false); }

void InputField::ActivateInputField() {
  if (IsActive() && IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Focus is cleared before the event, so a listener that ends editing again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view typed) {
  ActivateInputField();
  if (!focused_ || readOnly) return;
  std::string next = text_;
  std::size_t n = Count(next);
  for (auto& [cp, bytes] : CodePoints(typed)) {
    if (characterLimit > 0 && n >= static_cast<std::size_t>(characterLimit)) break;
    // Each character is checked against the text built so far, including this call's input, and a
    // refused one is skipped: "1.2.3" typed into an empty decimal field becomes "1.23".
    if (!Accepts(next, cp)) continue;
    next += bytes;
    ++n;
  }
  Apply(std::move(next), true);
}

void InputField::Backspace() {
  if (!focused_ || readOnly || text_.empty()) return;
  auto cps = CodePoints(text_);
  cps.pop_back();
  std::string next;
  for (auto& [cp, bytes] : cps) next += bytes;
  Apply(std::move(next), true);
}

void InputField::Submit() {
  if (!focused_) return;
  // If a listener already ends the edit here, the call below returns early and onEndEdit still
  // fires once.
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
}

}  // namespace engine
