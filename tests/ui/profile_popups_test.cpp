// The name editor's rules and the profile's flag lookup.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "ui/char_profile_popup.h"
#include "ui/edit_name_popup_menu.h"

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
  for (const Case& c : cases) EXPECT_EQ(EditNamePopupMenu::IsAcceptableName(c.name, 5), c.accepted) << c.name;
  EXPECT_EQ(EditNamePopupMenu::StoredName(""), "ROOKIE");
  EXPECT_EQ(EditNamePopupMenu::StoredName("  \t "), "ROOKIE");
  EXPECT_EQ(EditNamePopupMenu::StoredName("slugger"), "slugger");
}

TEST(ProfileFlags, TheFlagIsFoundByTheEndOfItsNameOnly) {
  engine::Engine engine;
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<CharProfilePopup>();
  profile->spriteFlags = {{"Sprites/Flags/flags_ag"}, {"Sprites/Flags/flags_la"}, {"Sprites/Flags/flags_US"}};
  // "ag" and "la" also sit inside "flags_": only the ending counts.
  EXPECT_EQ(profile->FlagOf("la")->name, "Sprites/Flags/flags_la");
  EXPECT_EQ(profile->FlagOf("us")->name, "Sprites/Flags/flags_US");
  EXPECT_EQ(profile->FlagOf("fl"), nullptr);
  EXPECT_EQ(profile->FlagOf(""), nullptr);
}

}  // namespace
