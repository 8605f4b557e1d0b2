// The name editor's rules and the profile's flag lookup.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "ui/char_profile_popup.h"
#include "ui/edit_name_popup_menu.h"
#include "fights/flag_item.h"
#include "ui/select_flag_popup_menu.h"

namespace {

TEST(EditNameRules, LengthInCharactersAndNoControlCharacters) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"ABCDE", true},       {"ABCDEF", false},         {"", true},
      {"\xC3\x89L\xC3\x89O", true},  // four characters in six bytes
      {"AB\tC", false},      {"AB\nC", false},          {"A\x7F", false},
  };
  // The limit is 5 characters, not bytes, and it is inclusive. An empty name passes because
  // StoredName replaces it.
  for (const Case& c : cases) EXPECT_EQ(EditNamePopupMenu::IsAcceptableName(c.name, 5), c.accepted) << c.name;
  EXPECT_EQ(EditNamePopupMenu::StoredName(""), "ROOKIE");
  // A name made only of blanks counts as empty, even with a tab that the other rule would refuse.
  EXPECT_EQ(EditNamePopupMenu::StoredName("  \t "), "ROOKIE");
  EXPECT_EQ(EditNamePopupMenu::StoredName("slugger"), "slugger");
}

TEST(ProfileFlags, TheFlagIsFoundByTheEndOfItsNameOnly) {
  engine::Engine engine;
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<CharProfilePopup>();
  // The order matters: "flags_ag" comes first and also contains "la", so a search anywhere in the
  // name would return the wrong flag for "la".
  profile->spriteFlags = {{"Sprites/Flags/flags_ag"}, {"Sprites/Flags/flags_la"}, {"Sprites/Flags/flags_US"}};
  // "ag" and "la" also sit inside "flags_": only the ending counts.
  EXPECT_EQ(profile->FlagOf("la")->name, "Sprites/Flags/flags_la");
  // Case is ignored: the lower-case code finds the upper-case ending.
  EXPECT_EQ(profile->FlagOf("us")->name, "Sprites/Flags/flags_US");
  EXPECT_EQ(profile->FlagOf("fl"), nullptr);
  // Every name ends with the empty string, so an empty code has to be answered with no flag and
  // not with the first one.
  EXPECT_EQ(profile->FlagOf(""), nullptr);
}

// A picker with `cells` cells already in its layout and `flags` flags, created as the hub creates it.
SelectFlagPopupMenu* MakePicker(engine::Engine& engine, int cells, int flags) {
  FlagItem::RegisterTemplate(engine);
  auto* root = engine::GameObject::Create("Picker");
  // The picker stays inactive until its layout, cells and flags are in place, so that it meets
  // them complete when it is switched on.
  root->SetActive(false);
  auto* picker = root->AddComponent<SelectFlagPopupMenu>();
  picker->templateFlag = FlagItem::kTemplatePath;
  picker->transContent = engine::GameObject::Create("Flags", root);
  for (int i = 0; i < cells; ++i) FlagItem::Build(*engine::GameObject::Create("Cell", picker->transContent.Get()));
  // Gives flags_ax, flags_bx and so on, a different letter for each flag, so at most 26 keep to
  // letters.
  for (int i = 0; i < flags; ++i) picker->lsSpriteFlags.push_back({"flags_" + std::string(1, char('a' + i)) + "x"});
  root->SetActive(true);
  return picker;
}

TEST(FlagPicker, OneCellPerFlagWhateverTheLayoutHolds) {
  struct Case {
    int cells, flags, shownChildren;
  } cases[] = {{2, 5, 5}, {5, 2, 2}, {3, 3, 3}, {0, 4, 4}};
  // Covers too few cells, too many, just enough and none: with 2 cells and 5 flags three are
  // added, and with 5 and 2 only two may remain visible.
  for (const Case& c : cases) {
    engine::Engine engine;
    SelectFlagPopupMenu* picker = MakePicker(engine, c.cells, c.flags);
    EXPECT_EQ(picker->lsFlagItems.size(), static_cast<std::size_t>(c.flags)) << c.cells << "/" << c.flags;
    int shown = 0;
    for (const auto& child : picker->transContent->children()) shown += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shownChildren) << c.cells << "/" << c.flags;
  }
}

TEST(FlagPicker, OneSelectionAndConfirmHandsBackTheSelectedFlag) {
  engine::Engine engine;
  SelectFlagPopupMenu* picker = MakePicker(engine, 2, 4);
  std::vector<std::string> answers;
  auto record = [&answers](const engine::Sprite* s) { answers.push_back(s ? s->name : "(none)"); };
  // A copy, so the picker has to recognise the saved flag by its content and not by its address in
  // the list.
  const engine::Sprite saved = picker->lsSpriteFlags[2];
  picker->OnSetup(&saved, record);
  ASSERT_NE(picker->CurrentFlag(), nullptr);
  EXPECT_EQ(picker->CurrentFlag()->FlagSprite()->name, "flags_cx");
  picker->lsFlagItems[0]->OnSelectFlag(true);
  EXPECT_FALSE(picker->lsFlagItems[2]->IsSelected());
  // The cell existed before as "Cell", so a reused cell takes its name from the flag it now shows.
  EXPECT_EQ(picker->transContent->children()[0]->name(), "Flag_ax");
  picker->OnClickConfirm();

  // A flag that is not in the list selects nothing, and confirming then hands back none.
  const engine::Sprite unknown{"flags_zz"};
  // The earlier selection must be cleared as well, or confirming would hand back the first flag
  // again. The callback then receives null, which is recorded as "(none)".
  picker->OnSetup(&unknown, record);
  EXPECT_EQ(picker->CurrentFlag(), nullptr);
  for (const auto& cell : picker->lsFlagItems) EXPECT_FALSE(cell->IsSelected());
  picker->OnClickConfirm();
  EXPECT_EQ(answers, (std::vector<std::string>{"flags_ax", "(none)"}));
}

}  // namespace
