#pragma once
// A single text input. What the player types is checked against the content type and the
// character limit (counted in characters, not bytes); the shown label mirrors the text.
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
  };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit
  bool readOnly = false;
  Ref<Text> textComponent;   // the label that shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Sets the text as code would: cut to the limit, no content check (as the platform does).
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing: onEndEdit with the text.
  void DeactivateInputField();
  // The player types: focuses the field, keeps the characters the content type allows, up to the limit.
  void Type(std::string_view typed);
  // The player deletes the last character.
  void Backspace();
  // The player presses return: onSubmit and onEndEdit.
  void Submit();

  void OnPointerClick(PointerEventData& data) override;

  // Characters (code points) of a UTF-8 text, as the limit counts them; whether it holds a control character.
  static std::size_t CharacterCount(std::string_view text);
  static bool HasControlCharacter(std::string_view text);

 protected:
  void OnDisable() override;

 private:
  bool Accepts(const std::string& current, char32_t c) const;
  void Apply(std::string value, bool notify);
  void Refresh();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
