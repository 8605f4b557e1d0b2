// What the analytics and attribution services receive while a player plays, read back with the
// driver's `events`: a launch, the first level-up through taps, Power steps, the level-up button
// and the claim, a restart, an offline run, and an events file that is broken or cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/driver.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/screen_readout.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"
#include "ui/level_up_popup_menu.h"
#include "ui/menu_manager.h"

namespace {

struct AnalyticsScenario : ScenarioTest {
  bool offline = false;
  cavolta::DriverOptions Options() const {
    auto o = ScenarioTest::Options();
    o.offline = offline;
    return o;
  }
  // `events N [NAME]` as lines.
  std::vector<std::string> Events(cavolta::Driver& d, const std::string& args) {
    out.str("");
    Run(d, {"events " + args});
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string NameOf(const std::string& line) {
    const auto a = line.find(' ');
    return line.substr(a + 1, line.find(' ', a + 1) - a - 1);
  }
  static LevelUpPopupMenu* OpenLevelUpPopup() {
    MenuManager* hub = MenuManager::Instance();
    if (!hub) return nullptr;
    for (auto* p : hub->PopupTransform()->gameObject().GetComponentsInChildren<LevelUpPopupMenu>(true))
      if (p->gameObject().activeInHierarchy() && p->goContinue && p->goContinue->activeInHierarchy()) return p;
    return nullptr;
  }
  // Plays from a fresh start to level 2 as a player would; returns the events of the run.
  std::vector<std::string> PlayToLevelTwo(cavolta::Driver& d) {
    Run(d, {"wait 5", "tap 5", "click Power/None", "click Power/None"});
    for (int i = 0; i < 120 && !engine::ScreenReadout::FindButton("BtnLevelUp"); ++i) Run(d, {"wait 5"});
    Run(d, {"click BtnLevelUp"});
    bool claimed = false;
    for (int i = 0; i < 400; ++i) {
      if (OpenLevelUpPopup()) {
        Run(d, {"click Claim"});
        claimed = true;
      }
      if (claimed && !GameRoomManager::Instance()->IsLevelUpInProgress()) break;
      Run(d, {"wait 0.25"});
    }
    EXPECT_TRUE(claimed);
    EXPECT_EQ(State().Progress, 2);
    Run(d, {"wait 3"});
    return Events(d, "4000");
  }
};

// The names of `lines` that are in `wanted`, in order.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    const std::string name = AnalyticsScenario::NameOf(l);
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) out.push_back(name);
  }
  return out;
}

const std::vector<std::string> kProgress = {"game_start", "power_tap",   "level_up_ready", "levelup_tap",
                                            "levelup_tap_tutorial", "levelup_tap_success", "level_up_success",
                                            "levelup_reward", "money_receive"};

std::string Find(const std::vector<std::string>& lines, const std::string& name) {
  for (const auto& l : lines)
    if (AnalyticsScenario::NameOf(l) == name) return l;
  return "";
}

TEST_F(AnalyticsScenario, PlayingToLevelTwoReportsEachStepInOrderOnlineAndOffline) {
  std::vector<std::string> online, away;
  for (bool off : {false, true}) {
    offline = off;
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    cavolta::Driver driver(Options(), out, err);
    Start(driver);
    if (HasFatalFailure()) return;
    std::vector<std::string> events = PlayToLevelTwo(driver);
    (off ? away : online) = Only(events, kProgress);

    // The launch: the user properties, then "game_start" with the state's values.
    EXPECT_EQ(Events(driver, "1 property_play_time").size(), 1u);
    const std::string start = Find(events, "game_start");
    EXPECT_NE(start.find(R"("att":0,"launch_option":1,"level_main":1,"level_submain":1,)"), std::string::npos) << start;
    EXPECT_NE(start.find(R"("current_map":1,"user_device_id":")"), std::string::npos) << start;
    // Two Power steps at level 1, then the funnel with the level left and the reward paid.
    EXPECT_NE(Find(events, "power_tap").find(R"("level_generator":1,"cost":)"), std::string::npos);
    EXPECT_NE(Find(events, "level_up_ready").find(R"({"level_main":1,"current_map":1,)"), std::string::npos);
    EXPECT_NE(Find(events, "level_up_success").find(R"({"level_main":1,"current_map":1,)"), std::string::npos);
    EXPECT_NE(Find(events, "levelup_reward").find(R"({"type":0,"level_main":1,)"), std::string::npos)
        << Find(events, "levelup_reward");
    EXPECT_NE(Find(events, "money_receive").find(R"({"position":"level_up","value":)"), std::string::npos);
    EXPECT_NE(Find(events, "money_receive").find(R"("multiplier":"null")"), std::string::npos);
    Run(driver, {"quit"});
    // Everything reported is on disk, with its time.
    const std::string file = engine::files::ReadFile(engine::files::Join(dir, "analytics-events.jsonl")).value_or("");
    EXPECT_NE(file.find(R"("event":"money_receive")"), std::string::npos);
    EXPECT_EQ(file.rfind(R"({"time":")", 0), 0u);
  }
  // The claim pays before the level rises; the funnel's last two report the level left.
  EXPECT_EQ(online, (std::vector<std::string>{"game_start", "power_tap", "power_tap", "level_up_ready",
                                               "levelup_tap_tutorial", "levelup_reward", "money_receive",
                                               "levelup_tap_success", "level_up_success"}));
  EXPECT_EQ(online, away);  // offline, nothing is dropped
}

TEST_F(AnalyticsScenario, ARestartSendsGameStartAgainAndKeepsTheReportedSteps) {
  offline = true;
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  EXPECT_EQ(Events(driver, "100 game_start").size(), 1u);
  // Loading start and end and the skipped opening story, first launch.
  EXPECT_EQ(Events(driver, "100 user_ftue_4").size(), 3u);
  Run(driver, {"quit", "start", "wait 5"});
  EXPECT_EQ(Events(driver, "100 game_start").size(), 1u);
  EXPECT_TRUE(Events(driver, "100 user_ftue_4").empty());
  EXPECT_TRUE(Events(driver, "100 firstOpen").empty());
  Run(driver, {"quit"});
  const std::string file = engine::files::ReadFile(engine::files::Join(dir, "analytics-events.jsonl")).value_or("");
  std::size_t starts = 0;
  for (auto at = file.find(R"("event":"game_start")"); at != std::string::npos; at = file.find(R"("event":"game_start")", at + 1))
    ++starts;
  EXPECT_EQ(starts, 2u);
}

TEST_F(AnalyticsScenario, ABrokenOrUnwritableEventsFileCostsOneLogLineAndPlayGoesOn) {
  offline = true;
  for (bool broken : {true, false}) {
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    const std::string path = engine::files::Join(dir, "analytics-events.jsonl");
    if (broken)
      ASSERT_TRUE(engine::files::WriteFileAtomic(path, "not json\n"));
    else
      std::filesystem::create_directories(path);  // nothing can be written there
    std::vector<std::string> log;
    engine::Log::Sink previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) {
      if (line.find("[Analytics] The events file") != std::string_view::npos) log.emplace_back(line);
    });
    cavolta::Driver driver(Options(), out, err);
    Start(driver);
    Run(driver, {"wait 5", "tap 3", "click Power/None", "wait 10", "pause", "resume", "wait 5"});
    EXPECT_FALSE(Events(driver, "5 power_tap").empty());
    EXPECT_GT(State().GetMoney(), 0);
    Run(driver, {"quit"});
    engine::Log::SetSink(previous);
    EXPECT_EQ(log.size(), 1u);
    if (broken) {
      EXPECT_NE(engine::files::ReadFile(path).value_or("").find("power_tap"), std::string::npos);
    }
  }
}

}  // namespace
