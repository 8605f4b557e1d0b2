#include "services/game_pn_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/game_ads_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

TEST(GamePNManager, MoneyPlaceholdersAreFilledWithTheIncomeOverTheWait) {
  engine::Engine e;
  EXPECT_EQ(GamePNManager::FillMoney("Collect [MONEY]!", 120, 1500), "Collect 10.800M!");
  EXPECT_EQ(GamePNManager::FillMoney("[MONEY] and [MONEY]", 1, 10), "600 and 600");
  EXPECT_EQ(GamePNManager::FillMoney("no money", 1, 10), "no money");
}

struct PauseFixture : ::testing::Test {
  engine::Engine e;
  std::string dir = ::testing::TempDir() + "/pn_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::shared_ptr<sdk::LocalNotificationService> layer = std::make_shared<sdk::LocalNotificationService>(dir);
  GamePNManager* manager = nullptr;
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::GameObject* go = engine::GameObject::Create("GamePNManager");
    manager = go->AddComponent<GamePNManager>();
    manager->SetLayer(layer);
    e.settings().SetString(GamePNManager::SETTINGS_PN_KEY,
                           R"({"a":{"Title":"T [MONEY]","Content":"C"},"b":{"Time":"x","Content":"D"}})");
    manager->RemoteConfigUpdate(false);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PauseFixture, AnObjectDocumentServesInOrderAndMissingFieldsAreEmpty) {
  ASSERT_EQ(manager->database().size(), 2u);
  EXPECT_EQ(manager->database()[0].Title, "T [MONEY]");
  EXPECT_EQ(manager->database()[1].Time, 0.f);
  EXPECT_EQ(manager->database()[1].Title, "");
}

TEST_F(PauseFixture, NothingIsScheduledBeforeTheLayerIsReadyOrWhileAnAdShows) {
  e.SendApplicationPause(true);  // the layer initialises over the first frame
  EXPECT_TRUE(layer->Scheduled().empty());
  e.RunFrames(2);
  ASSERT_TRUE(layer->Initialized());
  EXPECT_EQ(layer->channels().at(0).id, "harbisk");

  auto* ads = engine::GameObject::Create("GameAdsManager")->AddComponent<GameAdsManager>();
  ads->isAdShowing = true;
  e.SendApplicationPause(true);
  EXPECT_TRUE(layer->Scheduled().empty());
  ads->isAdShowing = false;
  e.SendApplicationPause(true);
  e.SendApplicationPause(false);
  e.SendApplicationPause(true);
  ASSERT_EQ(layer->Scheduled().size(), 2u);
  EXPECT_EQ(layer->Scheduled()[0].title, "T [MONEY]");
  // Time 0 is due at the moment of the pause.
  EXPECT_NEAR(static_cast<double>(layer->Scheduled()[0].deliveryUtcMicros), static_cast<double>(e.clock().UtcNowMicros()), 1e6);
}

// A schedule file damaged on disk: a mistyped entry is skipped with a log line, a delivery beyond
// the calendar is held to it, and a pause still replaces the schedule.
TEST_F(PauseFixture, ADamagedScheduleIsReadEntryByEntryAndAPauseStillSchedules) {
  e.RunFrames(2);
  ASSERT_TRUE(layer->Initialized());
  ASSERT_TRUE(engine::files::WriteFileAtomic(dir + "/" + sdk::LocalNotificationService::kFileName, R"([
      {"title": 5, "group": "harbisk"}, {"title": "late", "group": "other", "deliveryUtcMicros": 1e300},
      {"title": "badge", "group": "other", "badge": "one"}, "x",
      {"title": "kept", "group": "other", "deliveryUtcMicros": 9223372036854775807, "badge": 3}])"));
  engine::LogCapture log;
  const auto read = layer->Scheduled();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].deliveryUtcMicros, engine::kMaxUtcMicros);
  EXPECT_EQ(read[1].badgeNumber, 3);
  EXPECT_TRUE(log.Contains("notification 0 skipped (\"title\" is not a text (number))"));
  EXPECT_TRUE(log.Contains("notification 1 held out of range: deliveryUtcMicros"));
  e.SendApplicationPause(true);
  EXPECT_EQ(layer->Scheduled().size(), 4u);  // the two kept and this pause's two
}

// A configured wait beyond a year is refused with a log line (the entry is due at the pause), and
// no wait a caller asks for overflows the delivery time.
TEST_F(PauseFixture, AWaitBeyondTheCalendarNeverOverflows) {
  e.settings().SetString(GamePNManager::SETTINGS_PN_KEY, R"([{"Time": 3e38, "Title": "far"}, {"Time": -1e30, "Title": "past"}])");
  engine::LogCapture log;
  manager->RemoteConfigUpdate(false);
  ASSERT_EQ(manager->database().size(), 2u);
  EXPECT_EQ(manager->database()[0].Time, 0.f);
  EXPECT_TRUE(log.Contains("\"Time\" = 3e+38 is out of range"));
  e.RunFrames(2);
  manager->RegisterScheduleNotification(3e38f, "far", "body");
  manager->RegisterScheduleNotification(-3e38f, "past", "body");
  const auto scheduled = layer->Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].deliveryUtcMicros, engine::kMinUtcMicros);
  EXPECT_EQ(scheduled[1].deliveryUtcMicros, engine::kMaxUtcMicros);
}

}  // namespace
