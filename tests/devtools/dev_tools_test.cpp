// The debug panel's options, the console's commands and the cheat popup on a running game.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/equipment_database.h"
#include "core/game_state.h"
#include "devtools/cheat_popup_menu.h"
#include "devtools/debug_console.h"
#include "devtools/sr_options.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/find.h"
#include "engine/time.h"
#include "support/fake_web_client.h"
#include "support/scenario_test.h"
#include "ui/menu_manager.h"

namespace {

// Shares the steps for booting a scenario and reaching the debug tools. Each test builds its own
// driver, because the options it is given decide whether the console is enabled.
struct DevToolsTest : ScenarioTest {
  void Boot(cavolta::Driver& driver) {
    Start(driver);
    Run(driver, {"wait 5"});
  }
  // Looks up the current engine on each call, so it needs a booted game and follows a restart.
  static engine::DebugPanel& Panel() { return engine::Engine::Current().platform().debugPanel; }
  // Dereferences the console instance without a null check, so boot a driver from Enabled() first.
  static engine::Console::Result Console(const std::string& line) { return DebugConsole::Instance()->Run(line); }
  // Answers the online configuration with the console flag on. The panel tests do without it and
  // use plain Options().
  cavolta::Driver Enabled() {
    return cavolta::Driver(OnlineOptions(R"({"config_game": {"enable_debug_console": true}})"), out, err);
  }
};

TEST_F(DevToolsTest, ThePanelGroupsItsOptionsByCategoryInSortOrder) {
  cavolta::Driver driver(Options(), out, err);
  Boot(driver);
  ASSERT_NE(SROptions::Current(), nullptr);
  std::vector<std::string> names;
  for (const auto& category : Panel().Categories()) {
    if (category.name != "User Progress") continue;
    for (const auto& option : category.options) names.push_back(option.name);
  }
  // Comparing whole vectors pins the order as well as the members, so a new option in this
  // category has to be listed here at its sorted place.
  const std::vector<std::string> expected{"NextLevel", "UserLevel",    "SetUserProgress", "MoneyQuantity",
                                          "SetMoney",  "AddExpWhenSetMoney", "UserReset",  "CoinQuantity",
                                          "SetCoin",   "DebugMCStats", "DebugLevelTarget"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Panel().Categories().size(), 13u);
  // Options are found by name, while the label is the text shown, and the two may differ.
  EXPECT_EQ(Panel().Find("TriggerIsRevampPoint")->Label(), "IS Ad Type");
  std::string error;
  // Set refuses text that is not a number for a numeric option, and refuses any value for a
  // button, which can only be pressed.
  EXPECT_FALSE(Panel().Set("UserLevel", "two", &error));
  EXPECT_FALSE(Panel().Set("SetMoney", "1", &error));
}

TEST_F(DevToolsTest, PanelButtonsActOnTheGame) {
  cavolta::Driver driver(Options(), out, err);
  Boot(driver);
  GameState& state = State();
  const double money = state.GetMoney();
  // Setting the quantity only stores it; the press applies it. Despite its name, the button adds
  // to the balance instead of replacing it.
  ASSERT_TRUE(Panel().Set("MoneyQuantity", "500"));
  ASSERT_TRUE(Panel().Press("SetMoney"));
  EXPECT_DOUBLE_EQ(state.GetMoney(), money + 500);

  // Sets the unopened gym bags, whatever the count was.
  state.GymBagCount = 7;
  ASSERT_TRUE(Panel().Set("GymBag", "3"));
  Panel().Press("AddGymBag");
  EXPECT_EQ(state.GymBagCount, 3);

  Panel().Press("AddAllEquipmentItems");
  const std::size_t owned = state.EquipmentItems.size();
  EXPECT_GE(owned, EquipmentDatabase::GetAllPaidEquipmentItems().size());
  // A second press must not add duplicates of items already owned.
  Panel().Press("AddAllEquipmentItems");
  EXPECT_EQ(state.EquipmentItems.size(), owned);
  Panel().Press("SetAllOwnedEquipmentToMaxLevel");
  for (const auto& item : state.EquipmentItems)
    if (const auto row = EquipmentDatabase::GetEquipmentItem(item.ID)) {
      EXPECT_EQ(item.CurrentLevel, row->Max_level_upgrade);
    }

  // The speed buttons multiply the current scale: 1 becomes 0.5, then 0.25, and doubling gives
  // 0.5, not 2.
  Panel().Press("PlayHalfSpeed");
  Panel().Press("PlayHalfSpeed");
  EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.25);
  Panel().Press("PlayX2Speed");
  EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.5);
  engine::Time::SetTimeScale(1);

  // A level the table does not have changes the level and leaves the map.
  const int map = state.Map;
  Panel().Set("UserLevel", "9999");
  Panel().Press("SetUserProgress");
  EXPECT_EQ(state.Progress, 9999);
  EXPECT_EQ(state.Map, map);
}

TEST_F(DevToolsTest, ConsoleCommandsOnThePlayerState) {
  cavolta::Driver driver = Enabled();
  Boot(driver);
  ASSERT_NE(DebugConsole::Instance(), nullptr);
  GameState& state = State();
  // Starting from zero tells the two commands apart: u.money adds, giving 0 - 100 = -100, while
  // u.moneyset replaces. Had the second one added too, the balance would be -200.
  state.SetMoney(0);
  ASSERT_TRUE(Console("u.money -100").ok);
  EXPECT_DOUBLE_EQ(state.GetMoney(), -100);
  ASSERT_TRUE(Console("u.moneyset -100").ok);
  EXPECT_DOUBLE_EQ(state.GetMoney(), -100);
  EXPECT_FALSE(Console("u.coin lots").ok);

  // The fraction is cut off, not rounded: 1234.9 prints as 1234, where rounding would give 1235.
  // The search for a point covers the target after the slash too.
  state.MoneyEarned = 1234.9;
  const engine::Console::Result target = Console("u.target");
  ASSERT_TRUE(target.ok);
  EXPECT_EQ(target.output.substr(0, 5), "1234/");
  EXPECT_EQ(target.output.find('.'), std::string::npos);
  state.Progress = 9999;
  EXPECT_EQ(Console("u.target").output, "");
  // Leaves the level that has no target before the remaining commands run.
  state.Progress = 1;

  const engine::Console::Result ads = Console("u.noadspurchased");
  ASSERT_EQ(ads.lines.size(), 2u);
  EXPECT_EQ(ads.lines[0], "No Ads Product: False");
  EXPECT_EQ(ads.lines[1], "Subscription Product: False");
  const engine::Console::Result income = Console("u.equipment");
  ASSERT_EQ(income.lines.size(), 7u);
  EXPECT_EQ(income.lines[3], std::string(52, '='));
  // Searching backwards from position 0 is a prefix test, so the amount itself is left open.
  EXPECT_EQ(income.lines[0].rfind("Base Income: ", 0), 0u);

  ASSERT_TRUE(Console("u.battlepassprogress 4").ok);
  EXPECT_EQ(state.BattlePassProgress, 4);
  // Before the first fight there is no timing bar: nothing happens.
  EXPECT_TRUE(Console("f.timing 2.5").ok);
}

// Commas are accepted only between digits before the decimal point, so a leading, trailing or
// fractional one rejects the whole text. A value too large for a double gives no result instead of
// infinity.
TEST(CheatPopupMenuTest, AmountsAreReadInTheInvariantFormat) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1,000.5", 1000.5}, {"1e3", 1000.0}, {"-2.5", -2.5}, {"+7", 7.0}, {"12,345,678", 12345678.0},
      {"", std::nullopt},  {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1,", std::nullopt},
      {",5", std::nullopt}, {"1.5,0", std::nullopt}, {"1e999", std::nullopt}, {"nan", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CheatPopupMenu::ParseInvariant(c.text), c.value) << c.text;
  EXPECT_EQ(CheatPopupMenu::SavedTableName("C1", "A"), "C1_A.json");
  // A part with a path step yields an empty name, not a path leading out of the save folder.
  EXPECT_EQ(CheatPopupMenu::SavedTableName("C1", "../x"), "");
}

TEST_F(DevToolsTest, TheEconomySyncSavesEachTableWhereTheLoaderReadsIt) {
  cavolta::Driver driver = Enabled();
  Boot(driver);
  // Installed on the running engine, hence after Boot, and before the sync sends its request.
  FakeWebClient& web = FakeWebClient::Install(engine::Engine::Current());
  MenuManager::Instance()->DisplayCheatPopup();
  Run(driver, {"frames 1"});
  auto* popup = engine::FindObjectOfType<CheatPopupMenu>(true);
  ASSERT_NE(popup, nullptr);
  popup->baseURL = "https://bucket.example/economy/";
  // The typed text becomes a folder between the base URL and the table's file name.
  popup->m_inputField->SetText("beta");
  web.AnswerOk("economy/beta/C1.json", R"({"info": {}})");
  popup->EconomySync();
  Run(driver, {"frames 2"});
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].url, "https://bucket.example/economy/beta/C1.json");
  // The download is called C1.json but is stored under the name SavedTableName builds.
  const std::string saved = engine::files::Join(engine::Engine::Current().application().persistentDataPath, "C1_A.json");
  EXPECT_EQ(engine::files::ReadFile(saved).value_or(""), R"({"info": {}})");
  EXPECT_NE(popup->m_log->text.find("\nbeta/C1.json is downloaded"), std::string::npos) << popup->m_log->text;

  // A missing blob says so and leaves the saved copy alone.
  engine::WebResponse missing;
  missing.status = 404;
  missing.error = "HTTP 404";
  web.Answer("economy/C1.json", missing);
  // With no folder typed, the table is requested directly under the base URL, without a doubled
  // slash.
  popup->m_inputField->SetText("");
  popup->EconomySync();
  Run(driver, {"frames 2"});
  EXPECT_NE(popup->m_log->text.find("\nC1.json->HTTP 404"), std::string::npos) << popup->m_log->text;
  EXPECT_EQ(engine::files::ReadFile(saved).value_or(""), R"({"info": {}})");
}

TEST_F(DevToolsTest, ClearSettingsForgetsEveryKeyButNotTheSave) {
  cavolta::Driver driver = Enabled();
  Boot(driver);
  auto& settings = engine::Engine::Current().settings();
  settings.SetString("google_count_rate", "3");
  MenuManager::Instance()->DisplayCheatPopup();
  Run(driver, {"frames 1"});
  auto* popup = engine::FindObjectOfType<CheatPopupMenu>(true);
  ASSERT_NE(popup, nullptr);
  // Coins are added before the clearing, so the clearing has a chance to lose them.
  State().AddCoin(5);
  popup->ClearSettings();
  EXPECT_FALSE(settings.HasKey("google_count_rate"));
  EXPECT_FALSE(settings.HasKey("GameManager_enable_debug_console"));
  // Restarting makes the coin count come from the save. State() is asked again afterwards, as a
  // reference taken earlier may not outlive the quit.
  Run(driver, {"quit", "start", "wait 3"});
  EXPECT_EQ(State().GetCoin(), 5);
}

}  // namespace
