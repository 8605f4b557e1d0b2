// The tutorial director's rules on a headless engine with a small tutorial table: the older
// progress's mapping, switches and pass-overs, upgrade counting, the resume with nothing
// recorded, the opening's loaned ad-free tickets, and the dress-up picker tile's hold on its step.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/tutorial_states.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "progression/game_tutorial_manager.h"
#include "progression/submain_optional_popup_menu.h"
#include "progression/tutorial_purchased_item_handler.h"

namespace {

// A main table with only tutorials, each step pointing at a control that is not there.
std::string Table(const std::vector<std::pair<NewTutorialName, std::vector<std::string>>>& tutorials) {
  // Builds the table as text, with tutorials and steps in the order given. That order matters,
  // because a tutorial starts at its first listed step and moves down the list.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [name, steps] : tutorials) {
    // Each inner list is a text key followed by a value, so the JSON library builds an object here
    // and not an array.
    nlohmann::json entry{{"Name", ToString(name)}, {"Level", 1}, {"Steps", nlohmann::json::array()}};
    for (const std::string& step : steps)
      entry["Steps"].push_back({{"StepName", step}, {"Name", "Coach"}, {"Emotion", "Coach_Happy"}, {"HasBackground", false},
                                {"Conversion", "Upgrade [0] more"}, {"Tutorial", "TopAndFooterCanvas/Missing"},
                                {"UIDisplay", nlohmann::json::array()}, {"AutoShowNextStep", true}});
    list.push_back(entry);
  }
  return nlohmann::json{{"info", {{"ID", 1}, {"Name", "Classic"}}}, {"newTutorialSystem", list}}.dump();
}

// Each test gets its own engine, state and managers, with no frames running unless the test asks
// for them. Tests therefore call the director directly and read the result at once, either from
// its current step or from the finished list in the state.
class GameTutorialManagerTest : public ::testing::Test {
 protected:
  GameTutorialManagerTest() {
    game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The game manager only has to hand out the state here, so it is disabled and pointed at the
    // fixture's own state.
    game->SetEnabled(false);
    state.Init("1.0.0");
    game->GameState = &state;
    tutorial = engine::GameObject::Create("GameTutorialManager")->AddComponent<GameTutorialManager>();
    ads = engine::GameObject::Create("GameAdsManager")->AddComponent<GameAdsManager>();
    // Only these five tutorials have a definition. Any other, such as the first boss's, cannot
    // start, and one of the tests depends on that.
    MainDatabase::LoadDatabase(state.CurrentCustomer(), Table({{NewTutorialName::Prologue, {"S2-1", "S2-4"}},
                                                               {NewTutorialName::UpgradeTapTutorial, {"S3-1", "S3-2", "S3-3"}},
                                                               {NewTutorialName::ManualSpeedUpTutorial, {"S4"}},
                                                               {NewTutorialName::LevelUpProgressTutorial, {"S6"}},
                                                               {NewTutorialName::LevelUpTutorial, {"S7"}}}));
  }
  ~GameTutorialManagerTest() override {
    MainDatabase::Cleanup(state.CurrentCustomer());
    // The state is a member of this fixture and is about to be destroyed, so the manager must not
    // keep pointing at it.
    game->GameState = nullptr;
  }
  // Replaces the whole list, so the given state is the only older progress on record.
  void SetOld(TutorialStates last) { state.GetUserProperty()->TutorialViewed = {last}; }
  // Adds an entry without looking for an earlier one of the same name. A tutorial with no entry
  // counts as switched on.
  void Switch(const char* name, bool on) { tutorial->NewTutorialConfigItemLst.push_back({name, on}); }

  // Declared before the state, so it is constructed first and destroyed last. The objects made in
  // the constructor body need it running.
  engine::Engine engine;
  GameState state;
  GameManager* game = nullptr;
  GameTutorialManager* tutorial = nullptr;
  GameAdsManager* ads = nullptr;
};

TEST_F(GameTutorialManagerTest, TheOlderProgressMapsToItsTutorialAndRecordsEveryOneUpToIt) {
  struct Case {
    TutorialStates old;
    NewTutorialName mapped;
  };
  for (const Case& c : {Case{TutorialStates::S5, NewTutorialName::LevelUpTutorial},
                        Case{TutorialStates::S12, NewTutorialName::EconomyHoldingTutorial},  // no free item owned
                        Case{TutorialStates::S16, NewTutorialName::EquipmentTutorial},
                        Case{TutorialStates::S17, NewTutorialName::MinigameTutorial},
                        Case{TutorialStates::S24, NewTutorialName::BattlePassTutorial},
                        Case{TutorialStates::EndTutorial, NewTutorialName::SubmainTutorial}}) {
    SCOPED_TRACE(static_cast<int>(c.old));
    // All cases share one state, so the names recorded by the case before would spoil the count.
    state.ClearAllNewTutorialList();
    SetOld(c.old);
    EXPECT_EQ(tutorial->CheckAndSyncWithNewTutorial(), c.mapped);
    // The enumerators count from zero, so a tutorial with value n must leave n + 1 recorded names,
    // its own being the last.
    ASSERT_EQ(state.FinishedNewTutorial.size(), static_cast<std::size_t>(c.mapped) + 1);
    EXPECT_EQ(state.FinishedNewTutorial.back(), ToString(c.mapped));
    // This variant must stay out of the record whichever tutorial the older progress maps to.
    EXPECT_FALSE(state.IsTutorialFinished(NewTutorialName::AutoSpeedUpTutorial_2));
  }
}

TEST_F(GameTutorialManagerTest, ACompleteOlderTutorialRecordsEverythingAtTheFirstStartAndPlaysNothing) {
  SetOld(TutorialStates::EndTutorial);
  // The start itself does the mapping: no separate sync call is needed, and with everything
  // recorded there is nothing left to play.
  tutorial->CheckingToStart();
  EXPECT_TRUE(state.IsAllNewTutorialFinish());
  EXPECT_FALSE(tutorial->IsNewTutorialPlaying);
}

TEST_F(GameTutorialManagerTest, TheNextTutorialFollowsTheChain) {
  // After the manual speed-up, the second argument picks the variant: true leads to
  // AutoSpeedUpTutorial_2, false to AutoSpeedUpTutorial. The former then rejoins the chain at the
  // level bar.
  EXPECT_EQ(GameTutorialManager::CheckNextNewTutorialStep(NewTutorialName::ManualSpeedUpTutorial, true),
            NewTutorialName::AutoSpeedUpTutorial_2);
  EXPECT_EQ(GameTutorialManager::CheckNextNewTutorialStep(NewTutorialName::ManualSpeedUpTutorial, false),
            NewTutorialName::AutoSpeedUpTutorial);
  EXPECT_EQ(GameTutorialManager::CheckNextNewTutorialStep(NewTutorialName::AutoSpeedUpTutorial_2, true),
            NewTutorialName::LevelUpProgressTutorial);
  EXPECT_EQ(GameTutorialManager::CheckNextNewTutorialStep(NewTutorialName::Prologue, true), NewTutorialName::UpgradeTapTutorial);
}

TEST_F(GameTutorialManagerTest, ASwitchIsOnUnlessTurnedOffByNameAndATutorialWithoutADefinitionNeverStarts) {
  // A name that matches no switch is ignored and must not turn off any other. The boss tutorial
  // has no entry at all and so stays on.
  Switch("Unknown", false);
  Switch("MinigameTutorial", false);
  EXPECT_TRUE(tutorial->IsNewTutorialEnable(NewTutorialConfigType::BossTutorial));
  EXPECT_FALSE(tutorial->IsNewTutorialEnable(NewTutorialConfigType::MinigameTutorial));
  // The first boss's fight switches input off only when its tutorial really starts.
  EXPECT_FALSE(tutorial->StartNewTutorial(NewTutorialName::FirstBossTutorial));
  // A refused start must not leave the playing flag set, as nothing would ever clear it by
  // finishing.
  EXPECT_FALSE(tutorial->IsNewTutorialPlaying);
}

TEST_F(GameTutorialManagerTest, APrologueSwitchedOffIsPassedOverRecordedAndTheUpgradeTutorialStarts) {
  Switch("PrologueDialogue", false);
  // The call reports true although the prologue itself does not play, because the next tutorial in
  // the chain has started in its place.
  ASSERT_TRUE(tutorial->StartNewTutorial(NewTutorialName::Prologue));
  EXPECT_TRUE(state.IsTutorialFinished(NewTutorialName::Prologue));
  // Passing over the prologue also has to credit the bosses it would have led through, or the
  // progress would not match the record.
  EXPECT_EQ(state.PassedTutorialBossesCount, 3);
  EXPECT_TRUE(tutorial->IsPlayingTutorial(NewTutorialName::UpgradeTapTutorial));
  EXPECT_EQ(tutorial->CurrentStepName(), "S3-1");
}

TEST_F(GameTutorialManagerTest, TheFifthWeightUpgradeEndsItsStepAndPowerUpgradesDoNot) {
  ASSERT_TRUE(tutorial->StartNewTutorial(NewTutorialName::UpgradeTapTutorial));
  // Four weight upgrades leave the step one short. The six power upgrades are more than the five
  // needed, so counting them by mistake would end the step here.
  for (int i = 0; i < 4; ++i) tutorial->CountIncreaseEconomyUpgrade("Weight");
  for (int i = 0; i < 6; ++i) tutorial->CountIncreaseEconomyUpgrade("Power");
  EXPECT_EQ(tutorial->CurrentStepName(), "S3-1");
  tutorial->CountIncreaseEconomyUpgrade("Weight");
  EXPECT_EQ(tutorial->CurrentStepName(), "S3-2");
  // The placeholder is replaced even when nothing is left to do, so the text shows 0 and not the
  // raw marker.
  EXPECT_EQ(GameTutorialManager::FillCount("Upgrade [0] more", 4 - 4), "Upgrade 0 more");
}

TEST_F(GameTutorialManagerTest, AResumeWithNothingRecordedStartsThePrologue) {
  // A boss count without any recorded tutorial must not make the resume skip the prologue.
  state.PassedTutorialBossesCount = 3;
  SetOld(TutorialStates::EMPTY);
  tutorial->CheckingToStart();
  EXPECT_TRUE(tutorial->IsPlayingTutorial(NewTutorialName::Prologue));
}

TEST_F(GameTutorialManagerTest, ARestartWithTheLevelUpTutorialNextPlaysTheLevelBarStepAgain) {
  // Records everything up to the level bar tutorial except AutoSpeedUpTutorial, as after a run
  // that took the other variant. The next tutorial due would then be the level-up one.
  for (int t = 0; t <= static_cast<int>(NewTutorialName::LevelUpProgressTutorial); ++t)
    if (t != static_cast<int>(NewTutorialName::AutoSpeedUpTutorial)) state.SaveTutorialProgress(static_cast<NewTutorialName>(t));
  tutorial->CheckingToStart();
  // The start takes the level bar tutorial back out of the record and plays it again, so the
  // level-up tutorial is not entered directly after a restart.
  EXPECT_FALSE(state.IsTutorialFinished(NewTutorialName::LevelUpProgressTutorial));
  EXPECT_TRUE(tutorial->IsPlayingTutorial(NewTutorialName::LevelUpProgressTutorial));
}

TEST_F(GameTutorialManagerTest, TheOpeningLendsAndTakesBackOnlyItsOwnAdFreeTickets) {
  state.GetUserProperty()->AdFreeTicket = 3;  // the player's own
  tutorial->AddRWTicketForPassSecondBossTutorial();
  // Two tickets are lent on top of the player's three.
  EXPECT_EQ(state.GetUserProperty()->AdFreeTicket, 5);
  state.GetUserProperty()->AdFreeTicket -= 1;  // one used on a booster
  tutorial->CheckClearTempRewardForBeginningTutorial();
  // The used ticket counts against the loan: 5 - 1 = 4 are left, only one of them still lent, so 3
  // remain. Taking back the full two would cost the player a ticket.
  EXPECT_EQ(state.GetUserProperty()->AdFreeTicket, 3);
  // The fallback of -1 tells a stored zero from a key that was never written.
  EXPECT_EQ(engine.settings().GetInt(GameTutorialManager::kTempAdFreeTicketKey, -1), 0);
}

// A pointer step whose control is there but stays hidden (nothing reveals it) cannot be tapped
// under the overlay: it ends itself, and the tutorial goes on.
TEST_F(GameTutorialManagerTest, APointerStepWhoseControlStaysHiddenEndsItself) {
  engine::GameObject* screen = engine::GameObject::Create("MainScreen");
  // This is the control the table's steps point at. It exists but is inactive, which is a
  // different case from a control that cannot be found.
  engine::GameObject::Create("Missing", screen, /*active=*/false);
  // One object stands in for all three canvas roots, so the control is found whichever root its
  // path is resolved against.
  tutorial->rootMenuCanvas = tutorial->rootTopAndFooterCanvas = tutorial->rootUnderTopAndFooterCanvas = screen;
  ASSERT_TRUE(tutorial->StartNewTutorial(NewTutorialName::Prologue));
  EXPECT_EQ(tutorial->CurrentStepName(), "S2-1");
  // Sixty frames have to be enough for both prologue steps to give up in turn, since the tutorial
  // is recorded only after its last step.
  engine.RunFrames(60);
  EXPECT_TRUE(state.IsTutorialFinished(NewTutorialName::Prologue));
  EXPECT_NE(tutorial->CurrentTutorialName, NewTutorialName::Prologue);
}

// A picker tile's item counts as in use for the tutorial only while the dress-up tutorial plays
// and the whole tutorial is unfinished; the tile's preview holds the step, a purchase the diamonds
// cannot pay lets it go.
TEST_F(GameTutorialManagerTest, APickerTileHoldsTheDressUpStepUntilItsItemIsInUseOrOutOfReach) {
  // Loads a second table over the constructor's, because that one has no dress-up tutorial to
  // start.
  MainDatabase::LoadDatabase(state.CurrentCustomer(), Table({{NewTutorialName::UpgradeTapTutorial, {"S3-1"}},
                                                             {NewTutorialName::SubmainTutorial, {"S13-5"}}}));
  auto* picker = engine::GameObject::Create("Picker")->AddComponent<SubmainOptionalPopupMenu>();
  std::vector<std::shared_ptr<SubmainItemDataSet>> items;
  std::vector<TutorialPurchasedItemHandler*> tiles;
  // A tile learns its index from its object's name. The third name is not a number, so that tile
  // can never match the item in use.
  for (const char* name : {"0", "1", "Tile"}) {
    SubmainOptionalPopupMenu::OptionalItem tile;
    tile.GO = engine::GameObject::Create(name, &picker->gameObject());
    tiles.push_back(tile.GO->AddComponent<TutorialPurchasedItemHandler>());
    tiles.back()->purchaseMenu = picker;
    picker->m_options.push_back(tile);
    // All three items cost 130 diamonds, so the balance alone decides whether a purchase can be
    // made.
    items.push_back(std::make_shared<SubmainItemDataSet>(SubmainItemDataSet{.Price = 130, .Exp = 25, .Unlocked = true}));
  }
  picker->Set("Shoes", -1, -1, items);
  state.GetUserProperty()->Gem = 200;

  // Tile 1 is in use from here on. The answer is still false, and it turns true below only because
  // the tutorial has started.
  picker->SetUse(1);
  EXPECT_FALSE(tiles[1]->CheckToSkipIfNeeded()) << "no tutorial plays";
  ASSERT_TRUE(tutorial->StartNewTutorial(NewTutorialName::SubmainTutorial));
  EXPECT_TRUE(tiles[1]->CheckToSkipIfNeeded());
  picker->SetUse(2);
  EXPECT_FALSE(tiles[2]->CheckToSkipIfNeeded()) << "a tile whose name is no index";

  // The first tap only previews. With 200 diamonds the purchase is still possible, so the step has
  // to wait for it.
  picker->OnSelected(&tiles[0]->gameObject());  // the preview
  EXPECT_FALSE(tiles[0]->IsStepDone());
  // One diamond short of 130. The step now counts as done without another tap, otherwise the
  // player would be stuck on a purchase that cannot be paid.
  state.GetUserProperty()->Gem = 129;
  EXPECT_TRUE(tiles[0]->IsPurchaseOutOfReach());
  EXPECT_TRUE(tiles[0]->IsStepDone());
  // Exactly the price again, so the second tap buys and the step ends by the purchase, not by the
  // shortage.
  state.GetUserProperty()->Gem = 130;
  picker->OnSelected(&tiles[0]->gameObject());  // the purchase
  EXPECT_TRUE(tiles[0]->IsStepDone());

  // The tile's item has just been bought, so the false below comes from the finished record and
  // not from the tile.
  state.SaveTutorialProgress(NewTutorialName::SubmainTutorial);
  EXPECT_FALSE(tiles[0]->CheckToSkipIfNeeded()) << "the whole tutorial is finished";
}

}  // namespace
