/*
 * Runs the name editor from opening to confirmation. OnSetup fills in the name and flag and has
 * CheckLength follow the text, which enables or greys the confirm button. OnClickConfirm checks
 * the text again, shows the success object and one second later passes the name and flag code to
 * onConfirm before closing. The flag has no field of its own: the image's sprite holds the choice,
 * and the code is read from that sprite's name on confirming.
 */
#include "ui/edit_name_popup_menu.h"

#include <algorithm>
#include <cctype>

#include "core/timer.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/menu_manager.h"

namespace {

std::string AsciiUpper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for the negative values
  // a plain char can have in non-ASCII text.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string FormatLimit(const std::string& format, int limit) {
  std::string out = format;
  // Fills the first placeholder only: "Max {0} characters" with 15 becomes "Max 15 characters". A
  // format without a placeholder is returned unchanged.
  if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(limit));
  return out;
}

}  // namespace

bool EditNamePopupMenu::IsAcceptableName(const std::string& name, int lengthName) {
  return static_cast<int>(engine::InputField::CharacterCount(name)) <= lengthName &&
         !engine::InputField::HasControlCharacter(name);
}

std::string EditNamePopupMenu::StoredName(const std::string& typed) {
  // std::all_of is true for an empty range, so an empty name takes the fallback without a test of
  // its own.
  const bool blank = std::all_of(typed.begin(), typed.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  return blank ? kFallbackName : typed;
}

void EditNamePopupMenu::OnSetup(const std::string& curName, int lengthName, const engine::Sprite* spriteFlag,
                                std::function<void(const std::string&, const std::string&)> confirm,
                                std::function<void()> close) {
  lengthName_ = lengthName;
  // Lets a popup that is set up again accept a new confirmation.
  confirming_ = false;
  if (txtLimitName) txtLimitName->SetText(FormatLimit(strLimitName, lengthName));
  if (imgFlag) {
    imgFlag->sprite = spriteFlag ? std::optional<engine::Sprite>(*spriteFlag) : std::nullopt;
    imgFlag->SetNativeSize();
  }
  // The OK action stays empty because confirming goes through onConfirm, which carries the name
  // and flag; only the back answer uses the base class.
  ConfirmPopupMenu::Set(nullptr, std::move(close));
  if (goConfirmSuccess) goConfirmSuccess->SetActive(false);
  if (inpName) {
    // Old listeners go first, otherwise each further setup would add another length check to every
    // change. onConfirm is cleared below for the same reason, so an earlier caller is not told of
    // this name.
    inpName->onValueChanged.Clear();
    engine::Ref<EditNamePopupMenu> self(this);
    inpName->onValueChanged.Add([self](const std::string& text) {
      if (self) self->CheckLength(text);
    });
    inpName->SetText(AsciiUpper(curName));
    // Sets the button for the initial text directly, without relying on SetText to raise the
    // change event.
    CheckLength(inpName->text());
  }
  onConfirm.Clear();
  if (confirm) onConfirm.Add(std::move(confirm));
}

void EditNamePopupMenu::CheckLength(const std::string& text) {
  if (!btnConfirm) return;
  // Uses the same test as OnClickConfirm, so the look of the button and the answer to a press
  // agree.
  const bool ok = IsAcceptableName(text, lengthName_);
  btnConfirm->SetInteractable(ok);
  if (auto* image = btnConfirm->gameObject().GetComponent<engine::Image>())
    image->color = ok ? engine::Color::White() : colorDisableBtn;
}

void EditNamePopupMenu::OnClickConfirm() {
  const std::string typed = inpName ? inpName->text() : std::string();
  // Refused names keep the stored one; a second press while the first is on its way does nothing.
  if (confirming_ || !IsAcceptableName(typed, lengthName_)) return;
  confirming_ = true;
  std::string flag;
  // The code is the last two characters of the sprite name, so "flag_us" gives "us". With no
  // sprite or a shorter name it stays empty.
  if (imgFlag && imgFlag->sprite && imgFlag->sprite->name.size() >= 2)
    flag = imgFlag->sprite->name.substr(imgFlag->sprite->name.size() - 2);
  if (goConfirmSuccess) goConfirmSuccess->SetActive(true);
  engine::Ref<EditNamePopupMenu> self(this);
  // Name and flag are captured by value, so typing or changing the flag during this second does
  // not alter what is confirmed.
  Timer::DelayedCall(1, [self, name = StoredName(typed), flag] {
    if (!self) return;
    self->onConfirm.Invoke(name, flag);
    self->MoveOffscreen();
  }, this);
}

void EditNamePopupMenu::OnClickEditFlag() {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  engine::Ref<EditNamePopupMenu> self(this);
  const engine::Sprite* shown = imgFlag && imgFlag->sprite ? &*imgFlag->sprite : nullptr;
  hub->DisplaySelectFlag(shown, [self](const engine::Sprite* chosen) {
    // Without a chosen flag the present one stays. A choice changes only the image here and
    // reaches the caller on confirming.
    if (!self || !self->imgFlag || !chosen) return;
    self->imgFlag->sprite = *chosen;
    self->imgFlag->SetNativeSize();
  });
}

void EditNamePopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<EditNamePopupMenu>();
    // The button handlers hold this reference and test it, so a press after the popup is gone does
    // nothing.
    engine::Ref<EditNamePopupMenu> ref(popup);
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("EDIT NAME");
    GameObject* input = GameObject::Create("InputName", &root);
    popup->inpName = input->AddComponent<engine::InputField>();
    popup->inpName->textComponent = GameObject::Create("Text", input)->AddComponent<engine::Text>();
    popup->txtLimitName = GameObject::Create("LimitName", &root)->AddComponent<engine::Text>();
    popup->imgFlag = GameObject::Create("Flag", &root)->AddComponent<engine::Image>();
    popup->goConfirmSuccess = GameObject::Create("Saved", &root);
    GameObject::Create("Text", popup->goConfirmSuccess.Get())->AddComponent<engine::Text>()->SetText("Saved!");
    popup->goConfirmSuccess->SetActive(false);
    auto button = [&root](const char* name, const char* caption, std::function<void()> press) {
      GameObject* go = GameObject::Create(name, &root);
      go->AddComponent<engine::Image>();
      auto* b = go->AddComponent<engine::Button>();
      GameObject::Create("Label", go)->AddComponent<engine::Text>()->SetText(caption);
      b->onClick.Add(std::move(press));
      return b;
    };
    popup->btnConfirm = button("ConfirmName", "CONFIRM", [ref] {
      if (ref) ref->OnClickConfirm();
    });
    button("EditFlag", "FLAG", [ref] {
      if (ref) ref->OnClickEditFlag();
    });
    button("CloseEditName", "X", [ref] {
      if (ref) ref->OnBack();
    });
  });
}
