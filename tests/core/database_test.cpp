// Where each table comes from, and the tables' edge cases.
#include <gtest/gtest.h>

#include <limits>

#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/leader_board_database.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "core/outfit_database.h"
#include "core/submain_database.h"
#include "core/trivia_database.h"
#include "data_tables_fixture.h"
#include "engine/log.h"
#include "services/asset_bundle_manager.h"
#include "support/error_line_guard.h"

namespace {

// Loads the game's data tables from small JSON documents and checks which source wins and what the
// queries answer at their limits. A test puts documents in an AssetBundle or the writable folder,
// runs the manager or one table's loader, then reads through the static query functions. Those
// tables belong to the process and not to a test, so each test loads what it reads. For main
// tables the bundle comes before the writable folder and the built-in copy; the other tables skip
// the folder. The equipment tests also share a GameState, which queries can change by granting
// items.
const char* kTinyMain = R"({"info":{"ID":7,"Name":"Tiny"},"level":{"1":{"Map":1,"MaxLevel":9,"Target":42,
  "Transformation":"","Minigame":"","Damage":"1;2","HP":5}}})";

// Builds a question bank with consecutive ids, so Questions(2, 500) holds 500 and 501. A count of
// 0 gives an empty object.
std::string Questions(int count, int firstId = 1) {
  std::string doc = "{";
  for (int i = 0; i < count; ++i) {
    if (i) doc += ",";
    doc += "\"" + std::to_string(firstId + i) + "\":{\"Question\":\"Q\",\"Correct\":\"a\",\"Incorrect\":\"b\"}";
  }
  return doc + "}";
}

// ---- sources and precedence -------------------------------------------------------------------

class TableSources : public DataTablesFixture {};

TEST_F(TableSources, EveryTableLoadsFromTheBuiltInResources) {
  LoadBuiltIn();
  EXPECT_EQ(MainDatabase::GetInfo("C1")->ID, 1);
  // The built-in C1 table has 100 levels and ID 1. Later tests use these numbers to tell it from
  // kTinyMain, which has one level and ID 7.
  EXPECT_EQ(MainDatabase::GetAllLevels("C1").size(), 100u);
  EXPECT_FALSE(MinigameDatabase::Punches().empty());
  EXPECT_FALSE(MinigameDatabase::Bosses().empty());
  EXPECT_FALSE(MinigameDatabase::BattlePassBosses().empty());
  EXPECT_FALSE(MinigameDatabase::GetAllBattlePasses().empty());
  EXPECT_FALSE(SubmainDatabase::Items().empty());
  EXPECT_FALSE(EquipmentDatabase::GetAllEquipmentItems().empty());
  EXPECT_GT(TriviaDatabase::GetTriviaCount(), 0);
  EXPECT_TRUE(OutfitDatabase::GetOutfitItem(0));
}

TEST_F(TableSources, ABundleDocumentReplacesOnlyItsOwnTable) {
  AssetBundle bundle;
  // Ids from 500 and a count of 2 show that the bundle's questions took the place of the built-in
  // bank and were not added to it.
  bundle.SetText("Trivia", Questions(2, 500));
  Manager().LoadConfigs(&bundle);
  EXPECT_EQ(TriviaDatabase::GetTriviaCount(), 2);
  EXPECT_TRUE(TriviaDatabase::GetQuestion(500));
  EXPECT_EQ(MainDatabase::GetAllLevels("C1").size(), 100u);  // the rest stays built-in
  EXPECT_GT(EquipmentDatabase::GetAllEquipmentItems().size(), 30u);
}

// Each document carries a value that identifies it when read back, such as ID 7, the target bag_x
// or a single equipment row. A loader that asked the bundle for the wrong name would end up with
// the built-in table and fail its check.
TEST_F(TableSources, EachTableReadsTheBundleDocumentOfItsName) {
  AssetBundle bundle;
  // The main table of customer C1 is stored under the name C1_A, while the queries take just C1.
  bundle.SetText("C1_A", kTinyMain);
  bundle.SetText("Punch", R"({"9":{"Turns":"3","Target":"bag_x","Damage":"1:2","HP":"5","TargetHP":"6","Destroy":"1:2","CoinRandom":"","CoinReward":"1"}})");
  bundle.SetText("Boss", R"({"9":{"Target":"b","HP":"5","TargetHP":"6","Damage":"","TargetDamage":"","CoinRandom":"","CoinReward":"0","Type":"","TargetAttackRatio":"","TargetAttackDelta":""}})");
  bundle.SetText("Boss_Battle_Pass_Xmas", R"({"4":{"Avatar":"a","Target":"t","Stage":"","Level":"2","Name":"N","Flag":"vn","Damage":"1;2","HP":"3","TargetDamage":"1;2","TargetHP":"3","TargetAttackRatio":"1:1:1:1:1","TargetAttackDelta":"0:0:0:0:0"}})");
  bundle.SetText("BattlePass_Xmas", R"({"1":{"Boss":4,"Free Ticket Reward":"a:i:coin:constant:5","VIP Ticket Reward":"a:i:cash:time:60"}})");
  bundle.SetText("Submain", R"({"level":{"1":{"Exp":3}},"item":{"5":{"Name":"x","Item":"it","Node":"n","Group":"Room"}}})");
  bundle.SetText("Equipment", R"({"0":{"name":"Only","type":"free","rarity":"Common"}})");
  bundle.SetText("Outfit", R"({"0":{"name":"Bundled"}})");
  Manager().LoadConfigs(&bundle);
  EXPECT_EQ(MainDatabase::GetInfo("C1")->ID, 7);
  EXPECT_EQ(MinigameDatabase::GetPunch(9)->Target, "bag_x");
  EXPECT_TRUE(MinigameDatabase::GetBoss(9));
  EXPECT_EQ(MinigameDatabase::GetBossBattlePass(1)->ID, 4);  // falls back to the highest id
  // The reward text is split at its colons, and the part after the type and the kind is the
  // amount: a:i:cash:time:60 gives 60.
  EXPECT_EQ(MinigameDatabase::GetBattlePass(1)->VipRewardValue(), 60);
  EXPECT_TRUE(SubmainDatabase::GetItem(5));
  EXPECT_EQ(EquipmentDatabase::GetAllEquipmentItems().size(), 1u);
  EXPECT_EQ(OutfitDatabase::GetOutfitItem(0)->Name, "Bundled");
}

TEST_F(TableSources, AMainTableInTheWritableFolderBeatsTheBuiltInOneAndLosesToTheBundle) {
  // In the writable folder the table is a file with a .json ending; in the bundle the same table
  // is named without it.
  WriteWritable("C1_A.json", kTinyMain);
  LoadBuiltIn();
  EXPECT_EQ(MainDatabase::GetInfo("C1")->ID, 7);

  AssetBundle bundle;
  // A third ID, so the result tells all three sources apart: 1 is built in, 7 is the folder's and
  // 3 is the bundle's.
  bundle.SetText("C1_A", R"({"info":{"ID":3},"level":{}})");
  Manager().LoadConfigs(&bundle);
  EXPECT_EQ(MainDatabase::GetInfo("C1")->ID, 3);
}

TEST_F(TableSources, OnlyMainTablesAreReadFromTheWritableFolder) {
  // Asks for id 900 afterwards, because a mere count would not show which bank was loaded.
  WriteWritable("Trivia.json", Questions(1, 900));
  LoadBuiltIn();
  EXPECT_FALSE(TriviaDatabase::GetQuestion(900));
}

TEST_F(TableSources, ACopyNestedFarTooDeepIsUnreadableAndTheBuiltInTableServes) {
  // The brackets match, so this is well-formed JSON that is refused for its depth alone: 200,000
  // nested arrays could exhaust the stack of a parser that recurses.
  const std::string deep = "{\"1\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  WriteWritable("C1_A.json", deep);
  AssetBundle bundle;
  bundle.SetText("Equipment", deep);
  // The capture has to exist before LoadConfigs runs, since the lines it looks for are logged
  // during the load.
  engine::LogCapture log;
  Manager().LoadConfigs(&bundle);
  // The same text was placed in the folder for the main table and in the bundle for the equipment,
  // so both routes have to reject it and move on.
  EXPECT_EQ(MainDatabase::GetAllLevels("C1").size(), 100u);
  EXPECT_GT(EquipmentDatabase::GetAllEquipmentItems().size(), 30u);
  EXPECT_TRUE(log.Contains("C1 main table' is not valid JSON or nests too deep"));
  EXPECT_TRUE(log.Contains("Table 'Equipment' is not valid JSON or nests too deep"));
}

TEST_F(TableSources, ABrokenCopyFallsBackToTheNextSourceWithALogLine) {
  // Three kinds of damage are covered: text that is not JSON, a row key that is no number, and a
  // field, Turns, that does not parse.
  WriteWritable("C1_A.json", "{ not json");
  AssetBundle bundle;
  bundle.SetText("Equipment", R"({"0":{"name":"x"}, "oops":{}})");  // a row id that is no number
  bundle.SetText("Punch", R"({"1":{"Turns":"many"}})");
  engine::LogCapture log;
  Manager().LoadConfigs(&bundle);
  EXPECT_EQ(MainDatabase::GetAllLevels("C1").size(), 100u);
  // One bad row rejects the whole document: the good row 0 beside it is not kept, and the full
  // built-in table is used.
  EXPECT_GT(EquipmentDatabase::GetAllEquipmentItems().size(), 30u);
  EXPECT_GT(MinigameDatabase::Punches().size(), 5u);
  // The log line names the source that failed, so a broken folder copy can be told from a broken
  // bundle.
  EXPECT_TRUE(log.Contains("Table 'C1_A' from the writable folder cannot be read"));
  EXPECT_TRUE(log.Contains("Table 'Punch' from the configuration bundle cannot be read"));
}

TEST_F(TableSources, WithoutAnOpenableBundleEveryTableIsBuiltIn) {
  // A bundle that cannot be opened is treated like no bundle at all, and loading still completes.
  Manager().LoadConfigsFromAssetBundle("/no/such/bundle");
  EXPECT_EQ(MainDatabase::GetAllLevels("C1").size(), 100u);
  EXPECT_GT(TriviaDatabase::GetTriviaCount(), 0);
}

TEST_F(TableSources, ATableInNoSourceIsEmptyAndAnswersNone) {
  // Replaces the list of customers whose main tables get loaded, so the manager asks for C9_A,
  // which is in none of the sources.
  Manager().m_customers = {"C9"};
  engine::LogCapture log;
  Manager().LoadConfigs(nullptr);
  EXPECT_TRUE(log.Contains("Table 'C9_A' exists in no source"));
  // Queries for a customer without a table have to answer with their empty value, and not throw or
  // create a row. For the free equipment that value is -1, since 0 is a real item id.
  EXPECT_FALSE(MainDatabase::GetInfo("C9"));
  EXPECT_FALSE(MainDatabase::GetLevelInfo("C9", 1, 1));
  EXPECT_FALSE(MainDatabase::GetLevelHasTransform("C9", 1, 1));
  EXPECT_FALSE(MainDatabase::GetLevelTransformed("C9", 5));
  EXPECT_EQ(MainDatabase::GetLevelHasFreeEquipment("C9", 5), -1);
  EXPECT_FALSE(MainDatabase::GetPower("C9", 0));
}

// ---- main table ---------------------------------------------------------------------------------

class MainTable : public DataTablesFixture {};

TEST_F(MainTable, GatesDamageKeysAndCustomerOrder) {
  // Declares the error line that the failing load near the end of this test logs.
  ExpectErrorLines expected{"main table is broken"};
  struct GateCase { const char* text; bool gate; int id; float speed; };
  // A gate needs at least a name and an id. The speed is optional and defaults to 1, so Punch:3
  // and Punch:3:1.5 parse, while Punch alone is no gate.
  for (const GateCase& c : {GateCase{"Punch:3", true, 3, 1}, GateCase{"Punch:3:1.5", true, 3, 1.5f},
                            GateCase{"Punch", false, 0, 0}, GateCase{"", false, 0, 0}}) {
    const auto gate = Minigame::Parse(c.text);
    ASSERT_EQ(gate.has_value(), c.gate) << c.text;
    if (gate) {
      EXPECT_EQ(gate->Name, "Punch");
      EXPECT_EQ(gate->ID, c.id);
      EXPECT_FLOAT_EQ(gate->Speed, c.speed);
    }
  }
  // A C1 table left by an earlier test would otherwise take part in the first-customer query
  // below.
  MainDatabase::Cleanup("C1");  // the tables are process-wide
  ASSERT_TRUE(MainDatabase::LoadDatabase("B", R"({"info":{"ID":2},"data":{"Power":{"3":{"Exp":1},"4.0":{"Exp":1},"x":{},"-1":{}}},
    "level":{"1":{"Map":1,"Damage":"10;20","Minigame":""},"2":{"Map":1,"Damage":"10","Minigame":""}}})"));
  ASSERT_TRUE(MainDatabase::LoadDatabase("A", R"({"info":{"ID":1}})"));
  // B was loaded first, so the order of loading does not decide which customer comes first.
  EXPECT_EQ(MainDatabase::GetFirstCustomerInfo()->Customer, "A");
  // Keys 3 and 4.0 are read as ids 3 and 4, while x and -1 are dropped without failing the
  // document.
  EXPECT_EQ(MainDatabase::GetPower("B").size(), 2u);
  // The second argument is a position and not an id: position 1 holds the row with ID 4.
  EXPECT_EQ(MainDatabase::GetPower("B", 1)->GetInfoDatabase().ID, 4);
  EXPECT_EQ(MainDatabase::GetCharacterDamage("B", 1), (engine::Vec2{10, 20}));
  // Damage needs two numbers. The text 10 has no second part, so the result is 0, 0 and not 10, 0.
  EXPECT_EQ(MainDatabase::GetCharacterDamage("B", 2), (engine::Vec2{0, 0}));
  EXPECT_FALSE(MainDatabase::LoadDatabase("B", R"({"level":{"one":{}}})"));
  // A failed load does not bring back the customer's former rows: after it, B has no power rows at
  // all.
  EXPECT_TRUE(MainDatabase::GetPower("B").empty());
}

TEST(Dataset, TotalCostAndClampedLookups) {
  const Dataset costs({1, 5}, {10, 20, 30.5, 40.25, 50, 60}, {});
  // Starts at index 2 and adds three costs: 30.5 + 40.25 + 50 = 120.75.
  EXPECT_DOUBLE_EQ(costs.GetTotalCostDatabase(2, 3), 120);  // 120.75 floored
  // Five costs are asked of a list of two. The sum stops at the end and does not repeat the last
  // cost: 1.5 + 2.25 = 3.75, with the fraction kept here.
  EXPECT_DOUBLE_EQ(Dataset({1, 1}, {1.5, 2.25}, {}).GetTotalCostDatabase(0, 5), 3.75);
  // Index 6 is just past the last of the six costs. A start outside the list sums to 0, while the
  // single lookup at 99 below is clamped to the last cost, 60.
  EXPECT_DOUBLE_EQ(costs.GetTotalCostDatabase(6, 1), 0);
  EXPECT_DOUBLE_EQ(costs.GetTotalCostDatabase(-1, 2), 0);
  EXPECT_DOUBLE_EQ(costs.GetCostDatabase(99), 60);
  EXPECT_DOUBLE_EQ(costs.GetIncomeDatabase(0), 0) << "an empty list reads 0, not past its end";
}

TEST_F(MainTable, PositionQueriesOutsideTheTableAnswerNone) {
  LoadBuiltIn();
  EXPECT_EQ(MainDatabase::GetLevelInfo("C1", 7, 1, true)->ID, 1) << "level 1 is the first row whatever its map";
  // The table ends at level 100, so 101 is the first level past it, and 0 lies just before level
  // 1.
  EXPECT_FALSE(MainDatabase::GetLevelInfo("C1", 1, 101));
  EXPECT_FALSE(MainDatabase::GetLevelHasTransform("C1", 1, 0));
  EXPECT_FALSE(MainDatabase::GetLevelHasTransform("C1", 1, 101));
  EXPECT_FALSE(MainDatabase::GetLevelHasTransform("C1", 1, 100)) << "no transformation after the last";
  EXPECT_EQ(MainDatabase::GetLevelHasTransform("C1", 1, 4)->ID, 4);
  // With the extra flag the query passes over level 4 itself and answers the next transformation,
  // level 9.
  EXPECT_EQ(MainDatabase::GetLevelHasTransform("C1", 1, 4, true)->ID, 9);
  EXPECT_EQ(MainDatabase::GetLevelTransformed("C1", 100)->ID, 81) << "level 100 still has its previous form";
  // Past the end of the table the answer stays at the last transformation, 81, whereas a negative
  // level gives none.
  EXPECT_EQ(MainDatabase::GetLevelTransformed("C1", 500)->ID, 81);
  EXPECT_FALSE(MainDatabase::GetLevelTransformed("C1", -1));
  // Level 4 is the first transformation, so there is no earlier form to answer with.
  EXPECT_FALSE(MainDatabase::GetLevelTransformed("C1", 4));
  EXPECT_FALSE(MainDatabase::GetPower("C1", -1));
  EXPECT_FALSE(MainDatabase::GetWeight("C1", 100));
  EXPECT_EQ(MainDatabase::GetCharacterHP("C1", 0), 0);
  EXPECT_TRUE(MainDatabase::GetLevels("C1", std::numeric_limits<int>::max()).empty()) << "the next map is not past int";
}

// The document has one good entry, a second entry with the same name and one with an unknown name.
// The load succeeds with a single tutorial.
TEST_F(MainTable, ABrokenTutorialEntryIsSkippedNotFatal) {
  ASSERT_TRUE(MainDatabase::LoadDatabase("C1", R"({"newTutorialSystem":[
    {"Name":"Prologue","Level":1,"Steps":[{"StepName":"S2-1","Conversion":"hi"},{"StepName":"x","Conversion":"a","Tutorial":"MenuCanvas/A"},{"StepName":"y"}]},
    {"Name":"Prologue","Level":9,"Steps":[]},{"Name":"NoSuchTutorial","Steps":[]}]})"));
  ASSERT_EQ(MainDatabase::GetAllNewTutorialSystem().size(), 1u);
  const auto prologue = MainDatabase::GetNewTutorialSystem(NewTutorialName::Prologue);
  // The first Prologue is kept: its Level is 1, while the repeated entry says 9.
  EXPECT_EQ(prologue->Level, 1);
  // Steps are found by their position from 0, so y, the third in the list, is step 2.
  EXPECT_EQ(prologue->GetStep(2)->StepName, "y");
  EXPECT_FALSE(prologue->GetStep(3));
  // Three steps occupy positions 0 to 2, so reaching 3 means the tutorial is over.
  EXPECT_TRUE(prologue->IsFinishTutorial(3));
  // Step 0 has text but no target object, which makes it a dialog.
  EXPECT_TRUE(prologue->GetStep(0)->IsDialogStep());
  EXPECT_FALSE(prologue->GetStep(1)->IsDialogStep()) << "text and target make a pointer step";
  EXPECT_TRUE(prologue->GetStep(2)->UIDisplay.empty());
  // The underscores of the enum name become hyphens, the form that step names have in the
  // documents.
  EXPECT_EQ(ToString(NewTutorialStepType::S13_1_1), "S13-1-1");
}

// ---- fight tables -------------------------------------------------------------------------------

class FightTables : public DataTablesFixture {
 protected:
  // Loads a table of identical bosses with ids 1 to bosses, so a test's result depends on the
  // count and on the two limits alone. With 0 it loads an empty table, which is accepted as it is
  // and not replaced by the built-in one.
  void LoadBattlePass(int bosses, int bossHp = 100, int bossDamage = 10) {
    std::string doc = "{";
    for (int id = 1; id <= bosses; ++id) {
      if (id > 1) doc += ",";
      doc += "\"" + std::to_string(id) + "\":{\"Level\":\"1\",\"HP\":\"1\",\"TargetHP\":\"" + std::to_string(bossHp) +
             "\",\"TargetDamage\":\"1;" + std::to_string(bossDamage) +
             "\",\"TargetAttackRatio\":\"1:1:1:1:1\",\"TargetAttackDelta\":\"0:0:0:0:0\"}";
    }
    AssetBundle bundle;
    bundle.SetText("Boss_Battle_Pass_Xmas", doc + "}");
    MinigameDatabase::LoadBossBattlePassDatabase("Boss_Battle_Pass_Xmas", &bundle);
  }
};

TEST_F(FightTables, RowTextsParseAsTheFightsExpect) {
  AssetBundle bundle;
  // The row keys come in several number formats: 7.0, 8,0 and 5.00 have to become ids 7, 8 and 5.
  // The damage pair may be split by a colon or by a semicolon.
  bundle.SetText("Punch", R"({"7.0":{"Turns":"3","Target":"bag_01","Damage":"10:20","HP":"5","TargetHP":"6","Destroy":"1:2","CoinRandom":"1:2:3","CoinReward":"1"},
                             "8,0":{"Turns":"3","Target":"b","Damage":"10;20","HP":"5","TargetHP":"6","Destroy":"","CoinRandom":"","CoinReward":"1"},
                             "5.00":{"Turns":"3","Target":"b","Damage":"10","HP":"5","TargetHP":"6","Destroy":"","CoinRandom":"","CoinReward":"1"}})");
  bundle.SetText("Boss", R"({"1":{"Target":"b","HP":"5","TargetHP":"6","CoinReward":"0","TargetAttackRatio":"","TargetAttackDelta":"1:2:3:4:5"}})");
  bundle.SetText("BattlePass_Xmas", R"({"4":{"Boss":4,"Free Ticket Reward":"a:b:coin"},"x":{"Boss":5}})");
  MinigameDatabase::LoadPunchDatabase("Punch", &bundle);
  MinigameDatabase::LoadBossDatabase("Boss", &bundle);
  MinigameDatabase::LoadBattlePassDatabase("BattlePass_Xmas", &bundle);

  const auto punch = MinigameDatabase::GetPunch(7);
  ASSERT_TRUE(punch);
  // The document gives no Avatar for this row, so it takes the value of Target.
  EXPECT_EQ(punch->Avatar, "bag_01");
  EXPECT_EQ(punch->Target, "bag_01");
  EXPECT_EQ(punch->Damage, (engine::Vec2{10, 20}));
  // A pair must have exactly two parts. The text 1:2:3 has three and reads as 0, 0.
  EXPECT_EQ(punch->CoinRandom, (engine::Vec2{0, 0}));
  EXPECT_EQ(MinigameDatabase::GetPunch(8)->Damage, (engine::Vec2{10, 20}));
  EXPECT_EQ(MinigameDatabase::GetPunch(5)->Damage, (engine::Vec2{0, 0})) << "5.00 is id 5, not 50";
  const auto boss = MinigameDatabase::GetBoss(1);
  // An empty list text leaves the optional without a value, which callers can tell apart from a
  // list of numbers.
  EXPECT_FALSE(boss->TargetAttackRatio.has_value());
  EXPECT_EQ(boss->TargetAttackDelta->size(), 5u);
  ASSERT_EQ(MinigameDatabase::GetAllBattlePasses().size(), 2u);
  EXPECT_EQ(MinigameDatabase::GetAllBattlePasses()[1]->ID, 4) << "a name that is no number takes the previous id";
  // Both rows now have id 4 and the lookup answers the first of them: the row named x has no free
  // reward, so coin cannot come from it.
  EXPECT_EQ(MinigameDatabase::GetBattlePass(4)->TypeOfFreeReward(), "coin");
  EXPECT_EQ(MinigameDatabase::GetBattlePass(4)->FreeRewardValue(), 0) << "a missing amount reads 0";
  // This row has no VIP reward text at all, and its parts read as empty.
  EXPECT_EQ(MinigameDatabase::GetBattlePass(4)->VipRewardIcon(), "");
}

TEST_F(FightTables, GetBossAnswersFromTheLoadedTableWithAFreshRowEachCall) {
  AssetBundle bundle;
  bundle.SetText("Boss", R"({"1":{"Target":"bundled","HP":"5","TargetHP":"60","CoinReward":"0","TargetAttackRatio":"","TargetAttackDelta":""}})");
  MinigameDatabase::LoadBossDatabase("Boss", &bundle);
  const auto first = MinigameDatabase::GetBoss(1);
  // Changes the returned row in place, the way a fight would, to see whether the change reaches
  // the table.
  first->HP = 999;
  const auto second = MinigameDatabase::GetBoss(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Target, "bundled") << "the bundle's boss, not the built-in one";
  EXPECT_EQ(second->HP, 5) << "a fight's change stays in that fight";
  // An unknown boss id gives none here, unlike GetBossBattlePass, which answers with the highest
  // boss.
  EXPECT_FALSE(MinigameDatabase::GetBoss(2));
}

TEST_F(FightTables, BattlePassBossQueries) {
  LoadBattlePass(30);
  // There are 30 bosses, so id 99 is answered with the last one.
  EXPECT_EQ(MinigameDatabase::GetBossBattlePass(99)->ID, 30);
  EXPECT_EQ(MinigameDatabase::GetHighestBossBattlePassId(), 30);

  LoadBattlePass(5);
  // Each boss has 100 HP and deals up to 10, and matching both values exactly is enough. Counting
  // from boss 2 of 5 gives bosses 2, 3, 4 and 5, so 4.
  EXPECT_EQ(MinigameDatabase::GetBeatableNumberOfBattlePassBoss(100, 10, 2), 4);
  // Being short by one HP, or by half a point of damage on the next line, brings the count down to
  // 1 and not to 0. Zero is the answer for an empty table, checked at the end.
  EXPECT_EQ(MinigameDatabase::GetBeatableNumberOfBattlePassBoss(99, 10, 2), 1);
  EXPECT_EQ(MinigameDatabase::GetBeatableNumberOfBattlePassBoss(100, 9.5f, 2), 1);

  LoadBattlePass(0);
  EXPECT_FALSE(MinigameDatabase::GetBossBattlePass(1));
  EXPECT_EQ(MinigameDatabase::GetHighestBossBattlePassId(), 0);
  EXPECT_EQ(MinigameDatabase::GetBeatableNumberOfBattlePassBoss(100, 10, 1), 0);
}

TEST_F(FightTables, ABattlePassBossWithoutAttackListsRejectsTheDocument) {
  // Two lines are expected: the reason for the rejection and the notice that the next source is
  // tried.
  ExpectErrorLines expected{"is broken: a battle-pass boss needs", "cannot be read; trying the next source"};
  AssetBundle bundle;
  // The ratio is empty and the delta is missing. The plain Boss table accepts an empty ratio, but
  // a battle-pass boss must have both lists.
  bundle.SetText("Boss_Battle_Pass_Xmas", R"({"1":{"Level":"1","HP":"1","TargetHP":"1","TargetAttackRatio":""}})");
  MinigameDatabase::LoadBossBattlePassDatabase("Boss_Battle_Pass_Xmas", &bundle);
  EXPECT_EQ(MinigameDatabase::GetHighestBossBattlePassId(), 30) << "the built-in copy serves instead";
}

// ---- equipment ----------------------------------------------------------------------------------

class EquipmentTable : public DataTablesFixture {
 protected:
  // Connects the fixture's own GameState to a GameManager in the test's engine, because the
  // equipment functions read and grant items through it. The reporter records each unlock as its
  // position and item id.
  void SetUp() override {
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->GameState = &state;
    EquipmentDatabase::SetUnlockReporter([this](const std::string& position, int id, const std::string&,
                                                const std::string&, bool) { unlocks.emplace_back(position, id); });
  }
  // Undoes both links of SetUp. The reporter is held statically and captures this, so it must not
  // outlive the fixture. The manager must let go of state, because the members of this class are
  // destroyed before the engine in the base class.
  void TearDown() override {
    EquipmentDatabase::SetUnlockReporter(nullptr);
    manager->GameState = nullptr;
  }
  // Goes through the equipment loader alone, so the other tables keep whatever they held.
  void Load(const std::string& doc) {
    AssetBundle bundle;
    bundle.SetText("Equipment", doc);
    EquipmentDatabase::LoadEquipmentDatabase("Equipment", &bundle);
  }
  // Grants an item straight through the state, without the database functions, so no unlock is
  // reported. The level is set afterwards, on the entry just added.
  void Own(int id, int level = 1) {
    state.AddNewEquipmentItem(id, 1, 0, 0);
    state.GetEquipmentItem(id)->CurrentLevel = level;
  }

  GameState state;
  GameManager* manager = nullptr;
  // Unlocks in the order they were reported, so a test can check the events as well as what is
  // owned.
  std::vector<std::pair<std::string, int>> unlocks;
};

// Item 0 is the one free item. Each rarity above Common has a single paid item, so a draw's result
// follows from its rarity, and item 5 is a paid Common one.
const char* kBag = R"({"0":{"type":"free","rarity":"Common","max_level_upgrade":5},
  "1":{"type":"Free","rarity":"Uncommon","max_level_upgrade":3},
  "2":{"type":"paid","rarity":"Rare","max_level_upgrade":3},
  "3":{"type":"paid","rarity":"Epic","max_level_upgrade":3},
  "4":{"type":"paid","rarity":"Legendary","max_level_upgrade":3},
  "5":{"type":"paid","rarity":"Common","max_level_upgrade":3}})";

TEST_F(EquipmentTable, FreeMeansExactlyFreeAndIsGrantedOnce) {
  Load(kBag);
  EXPECT_FALSE(EquipmentDatabase::GetEquipmentFreeWithIndex(1)) << "\"Free\" is a paid item";
  EXPECT_TRUE(EquipmentDatabase::GetEquipmentFreeWithIndex(0));
  // The item is owned since the call above, so a second request gives nothing and adds no event to
  // the list checked next.
  EXPECT_FALSE(EquipmentDatabase::GetEquipmentFreeWithIndex(0));
  EXPECT_EQ(unlocks, (std::vector<std::pair<std::string, int>>{{"free", 0}}));
  EXPECT_TRUE(state.HasEquipmentItem(0));
  EXPECT_FALSE(EquipmentDatabase::AddEquipmentWithIndex(0, true, "daily_reward"));
  // The second argument decides whether the unlock is reported: item 3 is granted here, but the
  // list stays at one entry.
  EXPECT_TRUE(EquipmentDatabase::AddEquipmentWithIndex(3, false, "daily_reward"));
  EXPECT_EQ(unlocks.size(), 1u) << "no event when not asked";
}

TEST_F(EquipmentTable, DrawsFallBackThroughTheRarities) {
  struct Case { std::vector<int> owned; EquipmentItemRarity drawn; int expected; };
  // Uncommon 1, Rare 2, Epic 3, Legendary 4; Common 5 is never drawn.
  for (const Case& c : {Case{{1}, EquipmentItemRarity::Epic, 3}, Case{{3}, EquipmentItemRarity::Epic, 1},
                        Case{{1, 3}, EquipmentItemRarity::Epic, 2}, Case{{1, 2, 3}, EquipmentItemRarity::Epic, 4},
                        Case{{1, 3, 4}, EquipmentItemRarity::Legendary, 2}}) {
    // Items drawn or owned in the previous case would change which rarities are used up, so each
    // case starts with none.
    state.EquipmentItems.clear();
    Load(kBag);
    for (int id : c.owned) Own(id);
    EquipmentDatabase::GachaRatios only;  // one band only: the drawn rarity
    only.uncommon = c.drawn == EquipmentItemRarity::Uncommon ? 1.f : 0.f;
    // No case draws Rare directly. Item 2 is reached just as a substitute for another rarity.
    only.rare = 0;
    only.epic = c.drawn == EquipmentItemRarity::Epic ? 1.f : 0.f;
    only.legendary = c.drawn == EquipmentItemRarity::Legendary ? 1.f : 0.f;
    const auto row = EquipmentDatabase::GachaProcess(only);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ID, c.expected);
    EXPECT_TRUE(state.HasEquipmentItem(c.expected));
  }
  for (int id : {1, 2, 3, 4}) Own(id);
  // The default ratios pick a rarity at random, so the draw is repeated to cover more than one of
  // them.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(EquipmentDatabase::GachaProcess()) << "nothing left to draw";
  EXPECT_FALSE(state.HasEquipmentItem(5));
}

TEST_F(EquipmentTable, OwnedAndMaxLevelCountsOnlyPaidItems) {
  Load(kBag);
  // Level 3 equals the max_level_upgrade of these five items.
  for (int id : {1, 2, 3, 4, 5}) Own(id, 3);
  EXPECT_TRUE(EquipmentDatabase::IsOwnedAndMaxLevelAllEquipment()) << "the free item 0 does not count";
  // A single item one level below its maximum is enough to make the answer false.
  state.GetEquipmentItem(2)->CurrentLevel = 2;
  EXPECT_FALSE(EquipmentDatabase::IsOwnedAndMaxLevelAllEquipment());
  // All the paid items are owned, so none is locked. The free list still holds item 0, which was
  // not granted.
  EXPECT_EQ(EquipmentDatabase::GetAllEquipmentLockedAvailable().size(), 0u);
  EXPECT_EQ(EquipmentDatabase::GetAllEquipmentFreeAvailable().size(), 1u);
  Load("");
  EXPECT_TRUE(EquipmentDatabase::IsOwnedAndMaxLevelAllEquipment());
  EXPECT_FALSE(EquipmentDatabase::GachaProcess());
}

TEST_F(EquipmentTable, LevelRowsGrantTheirFreeItemsUpToTheLevel) {
  LoadBuiltIn();
  // This query also grants items. For level 6 it answers item 2 without granting it, but hands out
  // items 0 and 1 from the rows before.
  EXPECT_EQ(MainDatabase::GetLevelHasFreeEquipment("C1", 6), 2);
  EXPECT_TRUE(state.HasEquipmentItem(0));
  EXPECT_TRUE(state.HasEquipmentItem(1));
  EXPECT_FALSE(state.HasEquipmentItem(2));
  // Called after the checks above, because it grants the remaining items as well and would hide
  // that item 2 was still missing.
  EXPECT_EQ(MainDatabase::GetLevelHasFreeEquipment("C1", 500), -1) << "past the table: all granted, no item";
  EXPECT_TRUE(state.HasEquipmentItem(5));
}

// ---- dress-up, outfits, trivia, leaderboards ----------------------------------------------------

class SmallTables : public DataTablesFixture {};

TEST_F(SmallTables, DressUpQueries) {
  AssetBundle bundle;
  bundle.SetText("Submain", R"({"level":{"1":{"Exp":5},"3":{"Exp":7}},"item":{
    "1":{"Item":"a","Node":"Hair","Group":"Dress-up"},"2":{"Item":"b","Node":"Hair","Group":"Dress-up"},
    "3":{"Item":"c","Node":"Lamp","Group":"Room"},"4":{"Item":"d","Node":"Hair","Group":"Make-up"}}})");
  SubmainDatabase::LoadDatabase("Submain", &bundle);
  // The number is a position among the items of that node, whatever their group: Hair has items 1,
  // 2 and 4, so position 2 is item 4.
  EXPECT_EQ(SubmainDatabase::GetItem("Hair", 2)->ID, 4);
  // Lamp has one item, at position 0. Position 1 and a negative position both answer none.
  EXPECT_FALSE(SubmainDatabase::GetItem("Lamp", 1));
  EXPECT_FALSE(SubmainDatabase::GetItem("Lamp", -1));
  EXPECT_EQ(SubmainDatabase::GetItems("Dress-up").size(), 2u);
  // Group names are matched with their exact case.
  EXPECT_TRUE(SubmainDatabase::GetItems("dress-up").empty());
  // Levels 1 and 3 exist. The gap between them answers none and not the nearest row.
  EXPECT_FALSE(SubmainDatabase::GetLevel(2));
  // Given a single text, the lookup goes by the Item field and not by Node or Name.
  EXPECT_EQ(SubmainDatabase::GetItem("c")->ID, 3);
}

TEST_F(SmallTables, OutfitMembersThatAreNoIdAreSkipped) {
  AssetBundle bundle;
  // The key a is no id. Here that drops the one member, whereas the equipment table rejects its
  // whole document for such a key.
  bundle.SetText("Outfit", R"({"a":{"name":"x"},"0":{"name":"Default"},"1":{"name":"The Midas"}})");
  OutfitDatabase::LoadDatabase("Outfit", &bundle);
  ASSERT_EQ(OutfitDatabase::GetAllOutfitData().size(), 2u);
  EXPECT_EQ(OutfitDatabase::GetAllOutfitData()[0]->ID, 0);
  EXPECT_FALSE(OutfitDatabase::GetOutfitItem(7));
}

TEST_F(SmallTables, TheQuizIsUsedUpOnlyWhenNoQuestionOfTheBankIsLeft) {
  AssetBundle bundle;
  bundle.SetText("Trivia", Questions(10));
  TriviaDatabase::LoadDatabase("Trivia", &bundle);
  // Leaves 8 as the one open question. Asking ten times makes it likely that a pick which ignored
  // the answered ids would show up.
  std::vector<int> answered = {1, 2, 3, 4, 5, 6, 7, 9, 10};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TriviaDatabase::GetNextQuestion(answered)->Id, 8);
  answered.push_back(8);
  EXPECT_FALSE(TriviaDatabase::GetNextQuestion(answered));
  // Ten answered ids, two of which left the bank: two questions are still open.
  answered = {1, 2, 3, 4, 5, 6, 7, 8, 100, 101};
  // The answered list is as long as the bank, so comparing the two sizes would wrongly end the
  // quiz. Each answered id has to be looked up in the bank, which leaves 9 and 10.
  for (int i = 0; i < 10; ++i) {
    const auto next = TriviaDatabase::GetNextQuestion(answered);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->Id == 9 || next->Id == 10);
  }
  // Without a bundle the built-in bank is loaded again and replaces the ten test questions.
  TriviaDatabase::LoadDatabase("Trivia", nullptr);
  EXPECT_GT(TriviaDatabase::GetTriviaCount(), 0);
}

// Runs without the fixture, since the table is loaded straight from text and needs no engine.
TEST(LeaderBoardTable, LeaguesBoardsAndOwnProfiles) {
  ASSERT_TRUE(LeaderBoardDatabase::LoadFromText(R"({"Punch":[{"League":"Diamond V","Name":"A","Score":5,"Flag":"de"},
    {"League":"Platinum","Name":"B","Score":1,"Flag":"fr"}],"Trivia":[],"Other":[]})"));
  // Punch and Trivia are kept, Trivia even though its list is empty, while the unknown board Other
  // is dropped.
  EXPECT_EQ(LeaderBoardDatabase::Boards().size(), 2u);
  const LeaderBoardLeague* diamond = LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Punch, LeagueIndex::Diamond_V);
  ASSERT_TRUE(diamond);
  ASSERT_EQ(diamond->lsLeaderBoardProfiles.size(), 1u);
  // The league text is stored in the spelling of the enum: Diamond V becomes Diamond_V.
  EXPECT_EQ(diamond->lsLeaderBoardProfiles[0].league, "Diamond_V");
  int rivals = 0;
  // Adds up the profiles of all the Punch leagues, so a rival filed under a wrong league would be
  // counted too.
  for (const auto& league : LeaderBoardDatabase::Boards().at(LeaderBoardTitleIndex::Punch).lsLeaderBoardLeagues)
    rivals += static_cast<int>(league.lsLeaderBoardProfiles.size());
  EXPECT_EQ(rivals, 1) << "the rival of an unknown league is skipped";
  // A board has its leagues even when nobody is in them, so this gives an empty league and not a
  // null pointer.
  EXPECT_TRUE(LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Trivia, LeagueIndex::Bronze)
                  ->lsLeaderBoardProfiles.empty());
  // The index COUNT still finds an entry, while 16 below lies outside the list and gives null.
  EXPECT_TRUE(LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Trivia, LeagueIndex::COUNT));
  // The document had no Hammer board, so there is no league to point to.
  EXPECT_FALSE(LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Hammer, LeagueIndex::Bronze));
  EXPECT_FALSE(LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Punch, static_cast<LeagueIndex>(16)));

  std::vector<LeaderBoardProfile> own = {LeaderBoardProfile("Gold_I", "Mia", 40, "vn")};
  // Fills the player's own list up to four profiles. The existing one stays first, and the added
  // ones copy its name and flag but start in Bronze with a score of 0.
  LeaderBoardDatabase::CompleteOwnProfiles(own);
  ASSERT_EQ(own.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(own[i].name, "Mia");
    EXPECT_EQ(own[i].flag, "vn");
    EXPECT_EQ(own[i].league, "Bronze");
    EXPECT_EQ(own[i].score, 0);
  }
  std::vector<LeaderBoardProfile> none;
  LeaderBoardDatabase::CompleteOwnProfiles(none);
  ASSERT_EQ(none.size(), 4u);
  // With no profile to copy from, the added ones use the name Player.
  EXPECT_EQ(none[3].name, "Player");
}

}  // namespace
