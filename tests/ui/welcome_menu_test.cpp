// The welcome menu's play button: only an empty name is refused.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/welcome_menu.h"

namespace {

TEST(WelcomeMenuTest, AnEmptyNameKeepsTheMenuAndAnyOtherIsAccepted) {
  engine::Engine engine;
  auto* menu = engine::GameObject::Create("Welcome")->AddComponent<WelcomeMenu>();
  menu->m_nickName = engine::GameObject::Create("Name", &menu->gameObject())->AddComponent<engine::InputField>();
  std::vector<std::string> accepted;
  menu->onAccept.Add([&](std::string) { accepted.push_back("dropped"); });
  menu->Set([&](std::string name) { accepted.push_back(name); });  // replaces the earlier listener
  // No text has been set yet, so this press hands over the empty name, and the menu must stay open
  // without calling a listener.
  menu->PlayClicked();
  engine.RunFrames(2);
  EXPECT_TRUE(accepted.empty());
  EXPECT_TRUE(menu->gameObject().activeSelf());
  // Three spaces are not empty, so they must arrive untrimmed. The whole-vector comparison below
  // also proves that "dropped" was never added.
  menu->m_nickName->SetText("   ");
  menu->PlayClicked();
  engine.RunFrames(2);
  EXPECT_EQ(accepted, std::vector<std::string>{"   "});
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

}  // namespace
