// The top bar's strip of level nodes, on the shipped level table.
#include <gtest/gtest.h>

#include <optional>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "room/head_menu.h"
#include "room/map_item.h"

namespace {

// Checks the bar's five-slot strip of level nodes against the shipped table. The fixture loads the
// table into the static database, registers node templates that carry their kind as a child's
// name, and wires a bar by hand. UpdateMap then builds or advances the strip, and CheckStrip
// compares it with kinds worked out separately from the rows. Frames matter between calls:
// replaced nodes leave at a frame's end, and the fill and zoom advance with frames.
constexpr const char* kCustomer = "C1";
// Must match the length of the position and fill lists given to the bar, as CheckStrip indexes
// positions by slot.
constexpr int kSlots = 5;

class TopBarMapTest : public ::testing::Test {
 protected:
  TopBarMapTest() {
    state_.Init("1.0.0");
    const std::optional<std::string> table = engine_.resources().LoadText("C1_A");
    // A constructor cannot use the ASSERT macros, so a failed load is only recorded here and the
    // row count in SetUp stops the test.
    EXPECT_TRUE(MainDatabase::LoadDatabase(kCustomer, table.value_or("")));
    for (const char* kind : {"Plain", "Punch", "Transformation"})
      engine_.resources().RegisterTemplate(std::string("Strip/") + kind, [kind](engine::GameObject& root) {
        auto* item = root.AddComponent<MapItem>();
        item->activeObj = engine::GameObject::Create("Active", &root);
        // Both markers start hidden, so one seen active later was switched on by the bar.
        item->activeObj->SetActive(false);
        item->readyObj = engine::GameObject::Create("Ready", &root);
        item->readyObj->SetActive(false);
        item->txtLevel = engine::GameObject::Create("Level", &root)->AddComponent<engine::Text>();
        // This child is the label KindOf reads back, for example "kind:Punch".
        engine::GameObject::Create(std::string("kind:") + kind, &root);
      });
    engine::BuildScope build;
    gm_ = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    engine::GameObject* barGo = engine::GameObject::Create("bar");
    bar_ = barGo->AddComponent<HeadMenu>();
    bar_->_content = engine::GameObject::Create("content", barGo);
    bar_->_mapItemDefault = "Strip/Plain";
    // No "Boss" node: a boss gate shows "?".
    bar_->_mapItem = {{"Punch", "Strip/Punch"}, {"Transformation", "Strip/Transformation"}};
    // This list and the next run in parallel by slot: slot 1 sits at x 100 and ends the fill at
    // 0.25.
    bar_->lsPositionMapItems = {0, 100, 200, 300, 400};
    bar_->lsFillRangeMapItems = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    bar_->imgBar = engine::GameObject::Create("bg", barGo)->AddComponent<engine::Image>();
    bar_->imgBarEndMapBG = engine::Sprite{"end"};
    bar_->imgEmptyBar = engine::GameObject::Create("fill", barGo)->AddComponent<engine::Image>();
    bar_->m_userProgressSlider = engine::GameObject::Create("slider", barGo)->AddComponent<engine::Slider>();
  }
  void SetUp() override {
    gm_->GameState = &state_;
    // Only the bar is under test: the game's start-up does not run.
    gm_->SetEnabled(false);
    engine_.RunFrames(1);
    rows_ = MainDatabase::GetLevels(kCustomer, state_.Map);
    // The tests index rows up to rows_[5].
    ASSERT_GE(rows_.size(), 6u);
  }
  // The database is static and would otherwise keep this table for later tests.
  ~TopBarMapTest() override { MainDatabase::Cleanup(kCustomer); }

  // The kind the strip should pick for row r, or "?" when it makes no node.
  std::string ExpectedKind(std::size_t r) const {
    if (r >= rows_.size()) return "?";
    // A node's kind comes from the row before it, because it marks what passing that level leads
    // to; the first row has none before it and uses itself.
    const LevelSet& previous = *rows_[r > 0 ? r - 1 : 0];
    if (previous.Minigame && !previous.Minigame->Name.empty())
      return bar_->_mapItem.count(previous.Minigame->Name) ? previous.Minigame->Name : "?";
    // An ID ending in 1 stays plain: after a level 10 with a transformation part, level 11 gets no
    // transformation node.
    if (!previous.TransformationPart(0).empty() && rows_[r]->ID % 10 != 1) return "Transformation";
    return "Plain";
  }
  static std::string KindOf(const engine::GameObject& node) {
    for (const auto& child : node.children())
      if (child && child->name().rfind("kind:", 0) == 0) return child->name().substr(5);
    return "";
  }
  void CheckStrip(std::size_t offset) {
    std::size_t made = 0;
    int plainUnknown = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot)
      if (ExpectedKind(offset + slot) == "?") ++plainUnknown;
    // slot counts places while n counts nodes made. If slot 2 is "?", the node of slot 3 is
    // MapItems()[2] but still stands at x 300.
    for (std::size_t slot = 0, n = 0; slot < kSlots; ++slot) {
      const std::size_t r = offset + slot;
      if (ExpectedKind(r) == "?") continue;
      SCOPED_TRACE(r);
      ASSERT_LT(n, bar_->MapItems().size());
      const auto& [id, item] = bar_->MapItems()[n++];
      EXPECT_EQ(id, rows_[r]->ID);
      EXPECT_EQ(KindOf(item->gameObject()), ExpectedKind(r));
      EXPECT_FLOAT_EQ(item->transform().localPosition().x, bar_->lsPositionMapItems[slot]);
      EXPECT_EQ(item->txtLevel->text, std::to_string(rows_[r]->ID));
      EXPECT_EQ(item->activeObj->activeSelf(), state_.Progress >= rows_[r]->ID);
      ++made;
    }
    // MapItems must hold no entry for a "?" slot, so its size equals the nodes matched above.
    EXPECT_EQ(bar_->MapItems().size(), made);
    // "?" nodes are plain nodes outside the table, and switch the background to the map's end.
    EXPECT_EQ(static_cast<int>(bar_->_content->children().size() - made), plainUnknown);
    EXPECT_EQ(bar_->imgBar->spriteName() == "end", plainUnknown > 0);
  }

  GameState state_;
  engine::Engine engine_;
  GameManager* gm_ = nullptr;
  HeadMenu* bar_ = nullptr;
  MainDatabase::LevelList rows_;
};

TEST_F(TopBarMapTest, TheStripShowsTheFirstRowsBelowTheSixthLevelAndTheNextOnesFromIt) {
  state_.Progress = rows_[0]->ID;
  bar_->UpdateMap(state_.Progress, true, false);
  CheckStrip(0);
  ASSERT_NE(bar_->CurrentMapItem(), nullptr);
  EXPECT_TRUE(bar_->CurrentMapItem()->activeObj->activeSelf());
  EXPECT_TRUE(bar_->IsFinishUpdateProgressBar());

  state_.Progress = rows_[5]->ID;
  engine_.RunFrames(1);  // the old nodes are gone at the frame's end
  bar_->UpdateMap(state_.Progress, true, false);
  // CheckStrip counts the content's children, so the replaced nodes must be gone before it runs.
  engine_.RunFrames(1);
  CheckStrip(5);
}

TEST_F(TopBarMapTest, ReachingTheLastNodesLevelRebuildsTheStrip) {
  state_.Progress = rows_[0]->ID;
  bar_->UpdateMap(state_.Progress, true, false);
  const MapItem* first = bar_->MapItems().front().second.Get();
  bar_->UpdateMap(rows_[1]->ID, false, false);
  EXPECT_EQ(bar_->MapItems().front().second.Get(), first);  // same strip
  const int last = bar_->MapItems().back().first;
  bar_->UpdateMap(last, false, false);
  // No frame has run since the rebuild, so the old node still occupies its address and the new one
  // cannot share it.
  EXPECT_NE(bar_->MapItems().front().second.Get(), first);
}

TEST_F(TopBarMapTest, TheFillRunsToTheNextNodeWhichIsReadyAtAFullBar) {
  state_.Progress = rows_[0]->ID;
  state_.SaveTutorialProgress(NewTutorialName::Prologue);
  // The manager is disabled and will not set this itself.
  gm_->LoadingStartGameFinished = true;
  bar_->SetAutoUpdateProgressBar(false);
  bar_->UpdateMap(state_.Progress, true, false);
  MapItem* next = bar_->NextMapItem();
  ASSERT_NE(next, nullptr);
  bar_->m_userProgressSlider->SetValueWithoutNotify(0.5f);
  engine_.RunFrames(1);
  // The fill starts at 0.044, not at the first slot's 0, and ends at the second slot's 0.25. Half
  // a bar gives 0.044 + 0.5 * 0.206 = 0.147.
  EXPECT_NEAR(bar_->imgEmptyBar->fillAmount(), 0.044f + 0.5f * (0.25f - 0.044f), 1e-5);
  EXPECT_FALSE(next->IsReady);
  bar_->m_userProgressSlider->SetValueWithoutNotify(1);
  engine_.RunFrames(1);
  EXPECT_TRUE(next->IsReady);
  EXPECT_TRUE(next->readyObj->activeSelf());
  // A new level hands the ready state on.
  bar_->UpdateMap(rows_[1]->ID, false, false);
  // The second row does not rebuild the strip, so next is still a live node here.
  EXPECT_FALSE(next->IsReady);
}

TEST_F(TopBarMapTest, APassedLevelZoomsItsMarkerInAfterAShortWait) {
  state_.Progress = rows_[1]->ID;
  // The strip is first built one level behind the progress, so the next call has a passed level to
  // animate.
  bar_->UpdateMap(rows_[0]->ID, true, false);
  bar_->UpdateMap(state_.Progress, false, true);
  EXPECT_FALSE(bar_->IsFinishUpdateProgressBar());
  // The two runs of 40 frames bracket the animation: the zoom must not have grown by the first and
  // must be over by the second. Changing the wait or the zoom time means changing these counts.
  engine_.RunFrames(40);  // past the wait: shown at scale 0
  EXPECT_FLOAT_EQ(bar_->CurrentMapItem()->activeObj->transform().localScale().x, 0);
  engine_.RunFrames(40);
  EXPECT_TRUE(bar_->IsFinishUpdateProgressBar());
  EXPECT_FLOAT_EQ(bar_->CurrentMapItem()->activeObj->transform().localScale().x, 1);
}

}  // namespace
