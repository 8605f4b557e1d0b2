#pragma once
// The whole game booted as `cavolta run` does, on a fresh data folder, for the level-up flow:
// helpers fill the level bar through the player state (a test-only shortcut for minutes of play)
// and answer the popups the flow opens, until the flow has ended.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/driver.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/files.h"
#include "shop/iap_manager.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "ui/ads_popup_menu.h"
#include "room/game_room_manager.h"
#include "support/fake_remote_config_service.h"
#include "support/scenario_test.h"
#include "ui/level_up_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/new_item_popup_menu.h"

// The data folder, the start and the script lines are the scenario fixture's; this one boots
// offline and keeps one driver across restarts.
class LevelUpFixture : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    Boot();
  }
  void TearDown() override {
    if (driver_) driver_->Quit();
    driver_.reset();
    ScenarioTest::TearDown();
  }

  cavolta::DriverOptions Options() const {
    cavolta::DriverOptions o = ScenarioTest::Options();
    o.offline = true;
    return o;
  }
  // Starts the game (again, on the same folder) and waits for the room.
  void Boot() {
    if (driver_) driver_->Quit();
    driver_ = std::make_unique<cavolta::Driver>(Options(), out, err);
    Start(*driver_);
    if (HasFatalFailure()) return;
    Run("wait 3");
    ASSERT_NE(Room(), nullptr);
    ASSERT_TRUE(Room()->IsRoomSceneLoaded());
  }
  // Starts the game with the network on or off, with a remote configuration (a JSON object of keys)
  // when one is given, and waits for the room. For fixtures that do not boot in SetUp.
  void BootGame(bool online, const std::string& remoteConfig = {}) {
    cavolta::DriverOptions o = remoteConfig.empty() ? ScenarioTest::Options() : ScenarioTest::OnlineOptions(remoteConfig);
    o.offline = !online;
    driver_ = std::make_unique<cavolta::Driver>(o, out, err);
    Start(*driver_);
    if (HasFatalFailure()) return;
    Run(online ? "wait 8" : "wait 3");
    ASSERT_TRUE(Room()->IsRoomSceneLoaded());
  }
  void Run(const std::string& line) { ScenarioTest::Run(*driver_, std::vector<std::string>{line}); }
  std::string Screen() { return ScenarioTest::Screen(*driver_); }

  static GameRoomManager* Room() { return GameRoomManager::Instance(); }
  static std::shared_ptr<LevelSet> Row(int id) { return MainDatabase::GetLevelInfo(State().CurrentCustomer(), 0, id); }
  // The level's experience target is reached.
  static void FillBar() {
    if (const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), State().Map, State().Progress))
      State().MoneyEarned = row->Target;
  }
  // Jumps to a level (test-only shortcut), with its map.
  static void SetLevel(int level) {
    State().Progress = level;
    if (const auto row = Row(level)) State().Map = row->Map;
  }

  template <typename T>
  static T* ActivePopup() {
    for (T* popup : FindAll<T>())
      if (popup->gameObject().activeInHierarchy()) return popup;
    return nullptr;
  }
  template <typename T>
  static std::vector<T*> FindAll() {
    std::vector<T*> all;
    MenuManager* hub = MenuManager::Instance();
    if (hub)
      for (T* popup : hub->PopupTransform()->gameObject().GetComponentsInChildren<T>(true)) all.push_back(popup);
    return all;
  }

  static _Minigame* RunningFight() {
    GameMiniManager* host = GameMiniManager::Instance();
    _Minigame* fight = host ? host->GetMinigame() : nullptr;
    return fight && fight->InProgress() ? fight : nullptr;
  }
  // The open result popup of that name ("winPopup", "LosePopup"), past its input guard.
  static AdsPopupMenu* ResultPopup(const std::string& name) {
    for (AdsPopupMenu* popup : FindAll<AdsPopupMenu>())
      if (popup->gameObject().activeInHierarchy() && popup->gameObject().name() == name + "(Clone)" &&
          popup->TimeRemaining() <= 0)
        return popup;
    return nullptr;
  }
  // One step of a fight as the player plays it: when the player may tap, aim at `angle` and tap;
  // a win popup is claimed. False when there was nothing to do.
  bool FightStep(double angle = 0) {
    if (_Minigame* fight = RunningFight(); fight && fight->Me.Ready) {
      Run("fight aim " + std::to_string(angle));
      Run("tap");
      return true;
    }
    if (answered_ && !answered_->gameObject().activeInHierarchy()) answered_ = nullptr;
    if (AdsPopupMenu* win = ResultPopup("winPopup"); win && win != answered_.Get()) {
      answered_ = win;
      Run("click winPopup(Clone)/Claim");
      return true;
    }
    return false;
  }

  // Answers the level-up and new-item popups (once their guards are over) and fights a fight at
  // the centre of the timing window, until the flow has ended or `seconds` have passed; true
  // when it ended.
  bool FinishFlow(double seconds = 60) {
    for (double t = 0; t < seconds; t += 0.25) {
      FightStep();
      if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue &&
                                                                     popup->goContinue->activeInHierarchy())
        popup->OnOK();
      if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>()) popup->OnOK();
      if (!Room()->IsLevelUpInProgress() && !ActivePopup<NewItemPopupMenu>() && Room()->levelUpCallbacks > callbacks_)
        return true;
      driver_->RunFrames(15);
    }
    return false;
  }
  // One level-up from a full bar, to its end.
  bool LevelUpOnce() {
    FillBar();
    driver_->RunFrames(2);
    callbacks_ = Room()->levelUpCallbacks;
    Room()->LevelUp(nullptr);
    if (!Room()->IsLevelUpInProgress()) return false;
    return FinishFlow();
  }

  std::unique_ptr<cavolta::Driver> driver_;
  // Puts a fresh configuration facade in place that has fetched `values` online (a test-only
  // shortcut for a start-up with that configuration); managers then read it on their next update.
  void FetchOnline(std::map<std::string, std::string> values) {
    remote_->values = std::move(values);
    bool reported = false;
    GameManager::Instance()->GameConfigManager =
        std::make_unique<GameConfigManager>([&reported](bool) { reported = true; }, remote_, 5);
    for (int i = 0; i < 600 && !reported; ++i) driver_->RunFrames(1);
    ASSERT_TRUE(reported);
  }
  std::shared_ptr<FakeRemoteConfigService> remote_ = std::make_shared<FakeRemoteConfigService>();

  int callbacks_ = 0;
  engine::Ref<AdsPopupMenu> answered_;  // the win popup claimed last, while it is still open
};

// The same booted online with an empty remote configuration and the store ready, so diamonds can
// be bought in the store stand-in.
class StoreBootFixture : public LevelUpFixture {
 protected:
  cavolta::DriverOptions Options() const {
    cavolta::DriverOptions o = ScenarioTest::Options();
    const std::string remote = dir + "-remote.json";
    engine::files::WriteFileAtomic(remote, "{}");
    o.remoteConfigFile = remote;
    return o;
  }
  void BootOnline() {
    if (driver_) driver_->Quit();
    driver_ = std::make_unique<cavolta::Driver>(Options(), out, err);
    Start(*driver_);
    if (HasFatalFailure()) return;
    Run("wait 8");
    ASSERT_TRUE(Room() && Room()->IsRoomSceneLoaded());
    ASSERT_TRUE(IAPManager::Instance() && IAPManager::Instance()->IsInitialized());
  }
  void Restart() {
    Run("quit");
    BootOnline();
  }
};
