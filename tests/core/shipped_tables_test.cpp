// The built-in tables load completely and agree with each other and with the ids other features
// name, so the whole game can be played from the shipped data.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/equipment_database.h"
#include "core/leader_board_database.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "core/outfit_database.h"
#include "core/submain_database.h"
#include "core/trivia_database.h"
#include "data_tables_fixture.h"
#include "engine/log.h"

namespace {

// The fixture loads the tables before each test, so the test bodies can query the static database
// classes straight away without any set-up of their own.
class ShippedTables : public DataTablesFixture {
 protected:
  // The log capture has to exist before the two loads, since it is what collects their messages. A
  // table that logs "cannot be read" fails the test here, with that line as the failure text,
  // instead of showing up later as a puzzling missing row.
  void SetUp() override {
    engine::LogCapture log;
    LoadBuiltIn();
    LeaderBoardDatabase::LoadDatabase("LeaderBoard");
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("cannot be read"), std::string::npos) << line;
  }
  // All checks on levels use the list of "C1". It is handed out by reference, so callers bind or
  // loop over it without copying the rows.
  const MainDatabase::LevelList& Levels() { return MainDatabase::GetAllLevels("C1"); }
};

TEST_F(ShippedTables, LevelsRunFromOneToOneHundredInOrderOverFiveMapsOrMore) {
  const auto& levels = Levels();
  // The count is asserted first because the loop below takes exactly the IDs 1 to 100 from it:
  // index 0 must hold ID 1 and index 99 must hold ID 100.
  ASSERT_EQ(levels.size(), 100u);
  std::map<int, int> rowsPerMap;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i]->ID, static_cast<int>(i) + 1);
    // The first row has no predecessor to compare with. After that Map and MaxLevel may stay equal
    // from one level to the next, but Target has to grow strictly, so two levels with the same
    // target fail.
    if (i > 0) {
      EXPECT_GE(levels[i]->Map, levels[i - 1]->Map);
      EXPECT_GE(levels[i]->MaxLevel, levels[i - 1]->MaxLevel);
      EXPECT_GT(levels[i]->Target, levels[i - 1]->Target);
    }
    EXPECT_GT(levels[i]->HP, 0);
    EXPECT_GT(levels[i]->Damage.y, 0);
    EXPECT_FALSE(levels[i]->TransformationPart(1).empty()) << "every level names its form";
    // Because Map never falls along the list, the rows counted for a map form one unbroken stretch
    // of levels.
    ++rowsPerMap[levels[i]->Map];
  }
  EXPECT_GE(rowsPerMap.size(), 5u);
  for (const auto& [map, rows] : rowsPerMap) EXPECT_GE(rows, 6) << "map " << map;
}

TEST_F(ShippedTables, GeneratorRowsCoverEveryLevelTheCharacterLevelsAllow) {
  // The highest MaxLevel of any level decides how many generator rows are needed. Lookups take a
  // zero-based index while IDs start at 1, so a maximum of 30 would mean indices 0 to 29 holding
  // IDs 1 to 30.
  int maxAllowed = 0;
  for (const auto& level : Levels()) maxAllowed = std::max(maxAllowed, level->MaxLevel);
  for (const char* group : {"Power", "Weight"}) {
    for (int index = 0; index < maxAllowed; ++index) {
      // Wrapping the literal in std::string makes this a comparison of text. Comparing two const
      // char* values would compare their addresses.
      const auto row = group == std::string("Power") ? MainDatabase::GetPower("C1", index)
                                                     : MainDatabase::GetWeight("C1", index);
      // The row is dereferenced right below, so a gap in the table ends the test here.
      ASSERT_TRUE(row) << group << " level " << index;
      EXPECT_EQ(row->GetInfoDatabase().ID, index + 1);
      EXPECT_GE(row->GetInfoDatabase().Exp, 1);
      // A row with Exp steps carries one more cost than steps, and as many incomes as costs. With
      // Exp 4, for example, both lists must hold 5 entries, indices 0 to 4.
      EXPECT_EQ(row->Costs().size(), static_cast<std::size_t>(row->GetInfoDatabase().Exp) + 1);
      EXPECT_EQ(row->Incomes().size(), row->Costs().size());
      if (index > 0) {
        const auto below = group == std::string("Power") ? MainDatabase::GetPower("C1", index - 1)
                                                         : MainDatabase::GetWeight("C1", index - 1);
        // Income is compared across the boundary: the first entry of this level against the last
        // entry of the level below. The cost check that follows is looser, first entry against
        // first entry, so a cost may drop when a new level begins.
        EXPECT_GE(row->GetIncomeDatabase(0), below->Incomes().back()) << "income never drops at a new level";
        EXPECT_GE(row->GetCostDatabase(0), below->GetCostDatabase(0));
      }
    }
  }
}

TEST_F(ShippedTables, EveryGateHasItsFightRow) {
  // Collects the fight names actually used. The comparison after the loop then fails both when a
  // name is unknown and when one of the two known kinds no longer appears in any level.
  std::set<std::string> kinds;
  for (const auto& level : Levels()) {
    // A level without a Minigame has no fight in front of it and needs no row.
    if (!level->Minigame) continue;
    kinds.insert(level->Minigame->Name);
    // The fight's name picks the table and its ID picks the row in it, so the same ID may appear
    // once as a Punch and once as a Boss.
    if (level->Minigame->Name == "Punch") EXPECT_TRUE(MinigameDatabase::GetPunch(level->Minigame->ID)) << level->ID;
    else if (level->Minigame->Name == "Boss") EXPECT_TRUE(MinigameDatabase::GetBoss(level->Minigame->ID)) << level->ID;
    else ADD_FAILURE() << "level " << level->ID << " names the unknown fight " << level->Minigame->Name;
    EXPECT_GT(level->Minigame->Speed, 0);
    EXPECT_GE(level->ID, 2) << "fights below level 2 belong to the tutorial";
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Punch", "Boss"}));
  for (const auto& boss : MinigameDatabase::Bosses()) {
    // Both lists can be absent, so they are tested before their sizes are read. A boss may have
    // more than five ratios, but the deltas must number exactly five.
    ASSERT_TRUE(boss->TargetAttackRatio && boss->TargetAttackDelta);
    EXPECT_GE(boss->TargetAttackRatio->size(), 5u);
    EXPECT_EQ(boss->TargetAttackDelta->size(), 5u);
  }
  for (int id = 0; id < 3; ++id) EXPECT_TRUE(MainDatabase::GetTutorialBoss(id)) << "tutorial boss " << id;
}

TEST_F(ShippedTables, TransformationsRiseThroughEveryBodyStage) {
  std::vector<int> transforming;
  for (const auto& level : Levels()) {
    if (level->HasTransformation()) transforming.push_back(level->ID);
  }
  // A minimum count keeps the loop below from passing merely because nothing transforms.
  ASSERT_GE(transforming.size(), 8u);
  // A transforming level names the form it turns into; the levels after it keep that form.
  for (int id : transforming) {
    // Compares the row of the transforming level with the row of the level after it, so the lookup
    // must also answer for id + 1, even when id is the last transforming level.
    const auto row = MainDatabase::GetLevelTransform("C1", 1, id);
    const auto next = MainDatabase::GetLevelTransform("C1", 1, id + 1);
    ASSERT_TRUE(row && next);
    EXPECT_EQ(row->TransformationPart(1), next->TransformationPart(1));
    // Asked about the level after a transformation, the lookup must look back and return the
    // transforming level itself. If level 10 transforms, asking for 11 has to give 10.
    EXPECT_EQ(MainDatabase::GetLevelTransformed("C1", id + 1)->ID, id);
  }
}

TEST_F(ShippedTables, RewardsOfTheLevelsNameRowsThatExist) {
  // Gathers the items over all levels, so a repeat is noticed even when the two levels are far
  // apart: insert reports false in second for an id already present.
  std::set<int> unlockedItems;
  bool gymBags = false;
  for (const auto& level : Levels()) {
    for (int item : level->SubmainIds()) {
      EXPECT_TRUE(SubmainDatabase::GetItem(item)) << "dress-up item " << item;
      EXPECT_TRUE(unlockedItems.insert(item).second) << "item " << item << " unlocked twice";
    }
    // An empty text means the level gives no equipment, and std::stoi would throw on it. Otherwise
    // the text holds a one-based number while the lookup is zero-based, so "1" leads to index 0.
    if (!level->FreeEquipment.empty()) {
      const auto row = EquipmentDatabase::GetEquipmentItem(std::stoi(level->FreeEquipment) - 1);
      ASSERT_TRUE(row) << "level " << level->ID;
      EXPECT_TRUE(row->IsFree());
    }
    // One level with a positive result is enough. The flag stays true once set, and the call is
    // then skipped for the remaining levels.
    gymBags = gymBags || MainDatabase::GetLevelHasGachaBag("C1", level->ID) > 0;
  }
  EXPECT_TRUE(gymBags);
  // The ids gathered above are distinct and each has been looked up, so equal counts mean that no
  // dress-up item is left without a level that unlocks it.
  EXPECT_EQ(unlockedItems.size(), SubmainDatabase::Items().size()) << "every dress-up item can be unlocked";
  // The bound is the same level 11 that the SubmainTutorial entry needs in the tutorial test
  // below. Moving one of them calls for a look at the other.
  EXPECT_LE(MainDatabase::GetLevelHasSubmainID("C1", 12), 11) << "the dress-up tutorial's item opens with the room";
}

TEST_F(ShippedTables, EquipmentHasEveryDrawnRarityAndTheIdsOtherFeaturesName) {
  for (auto rarity : {EquipmentItemRarity::Uncommon, EquipmentItemRarity::Rare, EquipmentItemRarity::Epic,
                      EquipmentItemRarity::Legendary}) {
    // A rarity counts as covered only through a row that is not free. One that consists solely of
    // free rows fails.
    bool paid = false;
    for (const auto& row : EquipmentDatabase::GetAllEquipmentItemsWithRarity(rarity)) paid = paid || !row->IsFree();
    EXPECT_TRUE(paid) << ToString(rarity);
  }
  // These rows are requested by fixed ids, so deleting or renumbering one of them in the table
  // fails here.
  for (int id : {0, 8, 11, 27, 31, 32, 37}) EXPECT_TRUE(EquipmentDatabase::GetEquipmentItem(id)) << id;
  EXPECT_EQ(EquipmentDatabase::GetEquipmentItem(0)->Thumbnail, "20-MeatLeg_2_2");
  for (const auto& row : EquipmentDatabase::GetAllEquipmentItems()) {
    // Rarity is stored as text, so a misspelt value would only surface when it is parsed.
    EXPECT_TRUE(ParseEquipmentItemRarity(row->Rarity)) << row->ID;
    EXPECT_GE(row->Max_level_upgrade, 2) << row->ID;
  }
}

TEST_F(ShippedTables, OutfitsAreNamedAsTheBodyTypes) {
  // The position in this list is the outfit's id, so the order matters as much as the spelling. A
  // new outfit needs its name added at the index equal to its id, or the size check stops the
  // test.
  const std::vector<std::string> names = {"Default",        "The Midas",      "The Brute",
                                          "Caribbean Pirate", "Sparta Warrior", "Arabian Knight",
                                          "The Ninja",      "Shaolin Monk",   "The Titan"};
  ASSERT_EQ(OutfitDatabase::GetAllOutfitData().size(), names.size());
  for (int id = 0; id < static_cast<int>(names.size()); ++id) {
    ASSERT_TRUE(OutfitDatabase::GetOutfitItem(id));
    EXPECT_EQ(OutfitDatabase::GetOutfitItem(id)->Name, names[static_cast<std::size_t>(id)]);
  }
}

TEST_F(ShippedTables, BattlePassLadderPairsEveryRungWithItsBoss) {
  const auto& rungs = MinigameDatabase::GetAllBattlePasses();
  ASSERT_GE(rungs.size(), 10u);
  for (std::size_t i = 0; i < rungs.size(); ++i) {
    // IDs are one-based and run without gaps, and each rung shares its ID with its boss: the rung
    // at index 0 has ID 1 and BossID 1. The boss is therefore looked up by ID, not by list index.
    EXPECT_EQ(rungs[i]->ID, static_cast<int>(i) + 1);
    EXPECT_EQ(rungs[i]->BossID, rungs[i]->ID);
    const auto boss = MinigameDatabase::GetBossBattlePass(rungs[i]->BossID);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->ID, rungs[i]->BossID);
    // The braces build a list of string copies that lives as long as the loop, so the reference
    // stays valid even though the kinds come from function calls.
    for (const std::string& kind : {rungs[i]->TypeOfFreeReward(), rungs[i]->TypeOfVipReward()}) {
      // The accepted kinds are a closed set, so a new kind of reward must be added here too. The
      // extra parentheses keep the macro from splitting its argument at the commas inside the
      // braces.
      EXPECT_TRUE((std::set<std::string>{"hp", "damage", "speed", "cash", "item", "coin", "multiplier"}.count(kind)))
          << kind;
    }
    EXPECT_GT(rungs[i]->FreeRewardValue(), 0);
    EXPECT_GT(rungs[i]->VipRewardValue(), 0);
  }
}

TEST_F(ShippedTables, DressUpRoomHasEveryCatalogueAndEveryReachableLevel) {
  for (const char* group : {"Dress-up", "Make-up", "Room"}) EXPECT_GE(SubmainDatabase::GetItems(group).size(), 3u);
  // A purchase raises the room level at most once; default looks are never bought.
  const auto bought = std::count_if(SubmainDatabase::Items().begin(), SubmainDatabase::Items().end(),
                                    [](const auto& item) { return item->Exp > 0; });
  // The room starts at level 1 and gains at most one level per purchase, so 12 items with a
  // positive Exp would require rows for levels 1 to 13.
  for (int level = 1; level <= static_cast<int>(bought) + 1; ++level) {
    EXPECT_TRUE(SubmainDatabase::GetLevel(level)) << "room level " << level;
  }
}

TEST_F(ShippedTables, TriviaQuestionsCarryBothAnswers) {
  ASSERT_GE(TriviaDatabase::GetTriviaCount(), 20);
  for (const auto& q : TriviaDatabase::GetAllQuestions()) {
    EXPECT_FALSE(q->Question.empty());
    EXPECT_FALSE(q->Correct.empty());
    EXPECT_FALSE(q->Wrong.empty());
    // Filled-in answers are not enough: if both were the same text, the player could not tell the
    // right one from the wrong one.
    EXPECT_NE(q->Correct, q->Wrong);
    EXPECT_FALSE(q->ExplainationCorrect.empty());
    EXPECT_FALSE(q->ExplainationWrong.empty());
  }
}

TEST_F(ShippedTables, EveryLeaderboardHasRivalsInEveryLeague) {
  for (auto board : {LeaderBoardTitleIndex::Punch, LeaderBoardTitleIndex::Hammer, LeaderBoardTitleIndex::Trivia,
                     LeaderBoardTitleIndex::Submain}) {
    // Starts below zero so that the first league passes even if its best score is 0. It is reset
    // for each board, since scores are compared only between the leagues of one board.
    int previousBest = -1;
    // COUNT is the loop bound, so a league added before it in the enum is checked without touching
    // this test.
    for (int league = 0; league < static_cast<int>(LeagueIndex::COUNT); ++league) {
      const LeaderBoardLeague* record = LeaderBoardDatabase::GetLeaderBoardByLeague(board, static_cast<LeagueIndex>(league));
      ASSERT_TRUE(record);
      ASSERT_FALSE(record->lsLeaderBoardProfiles.empty()) << ToString(board) << " " << league;
      int best = 0;
      for (const auto& rival : record->lsLeaderBoardProfiles) best = std::max(best, rival.score);
      // The best rival must be strictly better than the best of the league before. Lower-placed
      // rivals may overlap between leagues.
      EXPECT_GT(best, previousBest) << "scores rise by league";
      previousBest = best;
    }
  }
}

TEST_F(ShippedTables, TheTutorialsProgressionNeedsAreDefined) {
  // Pairs each tutorial with the exact level its table row must carry. Changing a level in the
  // table means changing it here as well.
  const std::vector<std::pair<NewTutorialName, int>> expected = {
      {NewTutorialName::FirstBossTutorial, 1},   {NewTutorialName::SecondBossTutorial, 1},
      {NewTutorialName::Prologue, 1},            {NewTutorialName::UpgradeTapTutorial, 1},
      {NewTutorialName::ManualSpeedUpTutorial, 1}, {NewTutorialName::AutoSpeedUpTutorial, 1},
      {NewTutorialName::AutoSpeedUpTutorial_2, 1}, {NewTutorialName::LevelUpProgressTutorial, 1},
      {NewTutorialName::LevelUpTutorial, 1},     {NewTutorialName::InstanceMoneyTutorial, 2},
      {NewTutorialName::EconomyHoldingTutorial, 2}, {NewTutorialName::EquipmentTutorial, 3},
      {NewTutorialName::MinigameTutorial, 5},    {NewTutorialName::BattlePassTutorial, 6},
      {NewTutorialName::SubmainTutorial, 11}};
  for (const auto& [name, level] : expected) {
    const auto tutorial = MainDatabase::GetNewTutorialSystem(name);
    ASSERT_TRUE(tutorial) << ToString(name);
    EXPECT_EQ(tutorial->Level, level) << ToString(name);
    // The step checks after the loop take the last or first step, which needs a list with at least
    // one entry.
    EXPECT_FALSE(tutorial->Steps.empty());
  }
  // The chains the director follows end on these steps.
  EXPECT_EQ(MainDatabase::GetNewTutorialSystem(NewTutorialName::Prologue)->Steps.back()->StepName, "S2-4");
  EXPECT_EQ(MainDatabase::GetNewTutorialSystem(NewTutorialName::UpgradeTapTutorial)->Steps.back()->StepName, "S3-3");
  // Checks the first step through CompareTutorialStep, so the match between the step's data and
  // the enum value is tested along with the table.
  EXPECT_TRUE(MainDatabase::CompareTutorialStep(
      NewTutorialStepType::S7, *MainDatabase::GetNewTutorialSystem(NewTutorialName::LevelUpTutorial)->GetStep(0)));
}

}  // namespace
