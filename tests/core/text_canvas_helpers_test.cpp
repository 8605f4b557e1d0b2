/*
 * Drives two UI helpers frame by frame through a real engine. The typewriter tests watch the
 * label's text change over time, while the canvas tests set a screen size, step the engine and
 * read back what the scaler was given. Both depend on engine time, so the lengths of the runs are
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include "core/canvas_reference_scaler.h"
#include "core/typewriter_ui.h"
#include "engine/engine.h"
#include "engine/ui/text.h"

namespace {

class TypewriterTest : public ::testing::Test {
 protected:
  // Members are built in this order: the engine exists before the object is created, and the
  // object before its label.
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("Label");
  engine::Text* label = go->AddComponent<engine::Text>("Hi!");
};

TEST_F(TypewriterTest, CursorSequenceAndTiming) {
  // The object is inactive while the options are set, so typing begins with them only on the
  // activation below.
  go->SetActive(false);
  auto* writer = go->AddComponent<TypewriterUI>();
  writer->leadingChar = "_";
  writer->leadingCharBeforeDelay = true;
  writer->delayBeforeStart = 0.5f;
  go->SetActive(true);
  // The cursor is already visible on activation, before the first frame, which is why "_" is the
  // first text seen.
  std::vector<std::string> seen{label->text};
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step(1.0 / 60);
    if (label->text != seen.back()) seen.push_back(label->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"_", "H_", "Hi_", "Hi!_", "Hi!"}));
}

TEST_F(TypewriterTest, TwentyCharactersTakeAboutTwoSeconds) {
  label->text = "abcdefghijklmnopqrst";
  auto* writer = go->AddComponent<TypewriterUI>();
  // At roughly 0.1 s per character, 20 characters need about 2 s, so typing is still under way at
  // 1.9 s.
  engine.RunFor(1.9);
  EXPECT_TRUE(writer->IsTyping());
  EXPECT_LT(label->text.size(), 20u);
  engine.RunFor(0.6);  // frames of 1/60 s round each pause up to whole frames
  EXPECT_FALSE(writer->IsTyping());
  EXPECT_EQ(label->text, "abcdefghijklmnopqrst");
}

TEST_F(TypewriterTest, ReenablingRestartsFromTheCurrentText) {
  label->text = "abcdef";
  go->AddComponent<TypewriterUI>();
  engine.RunFor(0.25);  // three characters typed
  go->SetActive(false);
  // Characters appear at about 0, 0.1 and 0.2 s, giving "abc". Enabling again takes this shortened
  // text as the whole text, so "def" does not come back.
  const std::string partial = label->text;
  EXPECT_EQ(partial, "abc");
  go->SetActive(true);
  engine.RunFor(1);
  EXPECT_EQ(label->text, partial);
}

TEST(CanvasReferenceScaler, ReferenceResolutionFollowsTheScreen) {
  // For a tall or matching screen the reference keeps its width and takes the height that fits:
  // 1080x2340 gives 2340. On the wide screen the height becomes 1080 and the width 1080 * 2340 /
  // 1080 = 2340.
  struct Case {
    int w, h;
    float refX, refY, match;
  } cases[] = {
      {1080, 2340, 1080, 2340, 0},
      {1080, 1920, 1080, 1920, 0},
      {1536, 2048, 1080, 1920, 1},  // a 3:4 tablet matches the height and keeps the reference
      {2340, 1080, 1080 * 2340 / 1080.f, 1080, 0},
  };
  for (const auto& c : cases) {
    engine::Engine e;
    e.platform().screen.width = c.w;
    e.platform().screen.height = c.h;
    auto* go = engine::GameObject::Create("Canvas");
    auto* cs = go->AddComponent<engine::CanvasScaler>();
    cs->referenceResolution = {1080, 1920};
    go->AddComponent<CanvasReferenceScaler>();
    e.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(cs->referenceResolution.x, c.refX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(cs->referenceResolution.y, c.refY) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(cs->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
}

TEST(CanvasReferenceScaler, RotationIsPickedUpWithinOneSecond) {
  engine::Engine e;
  e.platform().screen.width = 1080;
  e.platform().screen.height = 2340;
  auto* go = engine::GameObject::Create("Canvas");
  auto* cs = go->AddComponent<engine::CanvasScaler>();
  cs->referenceResolution = {1080, 1920};
  go->AddComponent<CanvasReferenceScaler>();
  e.Step(1.0 / 60);
  e.platform().screen.width = 2340;
  e.platform().screen.height = 1080;
  // The new size need not be noticed in the next frame, so the run lasts slightly more than a
  // second.
  e.RunFor(1.05);
  EXPECT_FLOAT_EQ(cs->referenceResolution.y, 1080);
  EXPECT_FLOAT_EQ(cs->referenceResolution.x, 2340);
}

}  // namespace
