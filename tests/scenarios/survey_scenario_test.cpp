// A survey from the remote configuration: offered once after play begins, answered question by
// question (back and forth keeps the choices), its answers reported as one text; a later start
// does not offer the same survey again, and declining it ends it.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/ui/button.h"
#include "engine/ui/screen_readout.h"
#include "support/scenario_test.h"

namespace {

struct SurveyScenario : ScenarioTest {
  cavolta::Driver Launch() {
    const std::string config = dir + "/remote-config.json";
    engine::files::WriteFileAtomic(config, R"({"config_survey": {"id": "winter", "questions": [
        {"surveyType": "single", "questionContent": "How often do you train?", "answers": ["Daily", "Weekly", "Rarely"]},
        {"surveyType": "multiple", "questionContent": "What do you enjoy?", "answers": ["Fights", "Dress-up", "Machines"]}]}})");
    cavolta::DriverOptions options = Options();
    options.remoteConfigFile = config;
    return cavolta::Driver(options, out, err);
  }
  std::string Events(cavolta::Driver& driver, const std::string& name) {
    out.str("");
    Run(driver, {"events 100 " + name});
    return out.str();
  }
  static bool On(const std::string& screen, const std::string& answer) {
    return screen.find("[toggle] ") != std::string::npos &&
           screen.find("/Answer_" + answer + ": on") != std::string::npos;
  }
  static bool NextUsable() { return engine::ScreenReadout::FindButton("NextQuestion") != nullptr; }
};

TEST_F(SurveyScenario, AnsweredOnceAndReportedAsOneText) {
  cavolta::Driver driver = Launch();
  Start(driver);
  Run(driver, {"wait 8"});
  ASSERT_NE(Screen(driver).find("Help us make the game better!"), std::string::npos);
  EXPECT_NE(Events(driver, "survey_show").find("survey_show"), std::string::npos);
  Run(driver, {"click SurveyAccept", "wait 1"});
  EXPECT_NE(Screen(driver).find("How often do you train?"), std::string::npos);
  EXPECT_FALSE(NextUsable());
  // Single choice: the second pick replaces the first.
  Run(driver, {"click Answer_a", "click Answer_b"});
  std::string screen = Screen(driver);
  EXPECT_FALSE(On(screen, "a"));
  EXPECT_TRUE(On(screen, "b"));
  ASSERT_TRUE(NextUsable());
  Run(driver, {"click NextQuestion"});
  screen = Screen(driver);
  EXPECT_NE(screen.find("What do you enjoy?"), std::string::npos);
  EXPECT_NE(screen.find("SUBMIT"), std::string::npos);
  // Multiple choice: c and a, then a taken away again and put back; none left disables next.
  Run(driver, {"click Answer_c", "click Answer_a", "click Answer_a"});
  EXPECT_TRUE(NextUsable());
  Run(driver, {"click Answer_c"});
  EXPECT_FALSE(NextUsable());
  Run(driver, {"click Answer_c", "click Answer_a"});
  // Back and forth shows the earlier choices on.
  Run(driver, {"click PreviousQuestion"});
  EXPECT_TRUE(On(Screen(driver), "b"));
  Run(driver, {"click NextQuestion"});
  screen = Screen(driver);
  EXPECT_TRUE(On(screen, "a"));
  EXPECT_TRUE(On(screen, "c"));
  EXPECT_FALSE(On(screen, "b"));
  Run(driver, {"click NextQuestion"});
  EXPECT_NE(Screen(driver).find("Thank you for your answers!"), std::string::npos);
  EXPECT_NE(Events(driver, "survey_answer").find("[1b]_[2ac]"), std::string::npos);
  Run(driver, {"click CloseSurvey", "wait 1"});
  EXPECT_EQ(Screen(driver).find("Thank you for your answers!"), std::string::npos);
  EXPECT_EQ(Events(driver, "survey_click").find("Close button"), std::string::npos);

  Run(driver, {"quit", "start", "wait 8"});
  EXPECT_EQ(Screen(driver).find("Help us make the game better!"), std::string::npos);
}

TEST_F(SurveyScenario, DecliningClosesItAndReportsNo) {
  cavolta::Driver driver = Launch();
  Start(driver);
  Run(driver, {"wait 8", "click SurveyDeny", "wait 1"});
  EXPECT_EQ(Screen(driver).find("Help us make the game better!"), std::string::npos);
  EXPECT_NE(Events(driver, "survey_click").find("No"), std::string::npos);
}

}  // namespace
