#include "services/game_pn_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/game_ads_manager.h"
#include "engine/engine.h"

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

}  // namespace
