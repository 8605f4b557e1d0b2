// The lucky spin on the level-up, offline-earning and machine-win popups, through the driver: the
// ad claim pays the reward times the multiplier of the slot where the player stopped the arrow
// (as `ui` shows it), the claim pays the reward alone, and with a popup's spin switched off
// remotely no spin shows and the ad pays that popup's fixed multiplier, also at a later start
// without a network.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "engine/ui/screen_readout.h"
#include "fights/machine_board.h"
#include "fights/minigame_scene.h"
#include "core/new_tutorial_system_database.h"
#include "room/level_up_fixture.h"
#include "ui/offline_earning_popup.h"

namespace {

struct LuckySpinScenario;

// One reward popup as the player reaches it, and what its ad pays without a spin.
struct RewardPopup {
  const char* name;      // the popup's object, without "(Clone)"
  const char* position;  // where "money_receive" reports its payment
  int fixedMultiplier;
  double aim;  // the slot multiplier the player waits for before pressing the ad
  void (LuckySpinScenario::*open)();
  void (LuckySpinScenario::*settle)();  // after a press, until the payment is made
};

struct LuckySpinScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }

  // A player at level 6, past the tutorials that unlock the tabs, started online with `remote`.
  void BootAt6(const std::string& remote) {
    const std::string file = dir + "-remote.json";
    engine::files::WriteFileAtomic(file, remote);
    for (int launch = 0; launch < 2; ++launch) {
      if (driver_) driver_->Quit();
      cavolta::DriverOptions o = ScenarioTest::Options();
      o.offline = false;
      o.remoteConfigFile = file;
      driver_ = std::make_unique<cavolta::Driver>(o, out, err);
      Start(*driver_);
      if (HasFatalFailure()) return;
      Run("wait 8");
      if (launch == 1) break;
      for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                                NewTutorialName::LevelUpTutorial, NewTutorialName::EquipmentTutorial,
                                NewTutorialName::BattlePassTutorial})
        State().SaveTutorialProgress(t);
      State().Progress = 6;  // an hour of play away
    }
    ASSERT_TRUE(Room()->IsRoomSceneLoaded());
  }
  std::string Print(const std::string& line) {
    out.str("");
    Run(line);
    return out.str();
  }
  AdsPopupMenu* Popup(const RewardPopup& p) {
    for (AdsPopupMenu* popup : FindAll<AdsPopupMenu>())
      if (popup->gameObject().activeInHierarchy() && popup->gameObject().name() == std::string(p.name) + "(Clone)")
        return popup;
    return nullptr;
  }
  // Opens the popup as the player reaches it, for the ad once one is ready; its reward, or -1
  // when it did not show.
  double Open(const RewardPopup& p, bool forAd) {
    (this->*p.open)();
    const AdsPopupMenu* shown = Popup(p);
    EXPECT_NE(shown, nullptr) << Screen();
    if (forAd) WaitForAd();
    return shown ? shown->RewardValue : -1;
  }
  // The value of the last "money_receive" at `position`, or -1.
  double LastPaid(const std::string& position) {
    const std::string events = Print("events 200 money_receive");
    double value = -1;
    const std::regex paid("\"position\":\"" + position + "\".*?\"value\":([-0-9.e+]+)|\"value\":([-0-9.e+]+).*?\"position\":\"" +
                          position + "\"");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), paid); it != std::sregex_iterator(); ++it)
      value = std::stod((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return value;
  }

  // The level-up popup from a full bar, its claim shown.
  void OpenLevelUp() {
    FillBar();
    Run("frames 2");
    callbacks_ = Room()->levelUpCallbacks;
    Run("click BtnLevelUp");
    for (int i = 0; i < 240; ++i) {
      if (FightStep()) continue;
      auto* popup = ActivePopup<LevelUpPopupMenu>();
      if (popup && popup->goContinue && popup->goContinue->activeInHierarchy()) return;
      Run("wait 0.25");
    }
    FAIL() << Screen();
  }
  // The ad's time, then the rest of the level-up.
  void EndLevelUp() {
    Run("wait 8");
    ASSERT_TRUE(FinishFlow(120)) << Screen();
  }
  // An hour away, then the pet's offline-earnings icon.
  void OpenOfflineEarning() {
    Run("quit");
    Run("clock +3600");
    Run("start");
    Run("wait 8");
    Run("click OfflineEarningIcon");
    Run("wait 1");
  }
  // One blow on the punch machine from its card, its board and league popups closed.
  void OpenMachineWin() {
    // The machine's close lands on the Minigames tab; the tab opens only when it is not open.
    if (!MenuManager::Instance()->IsMiniGamesPopupOpen()) Run("click BtnMiniGames");
    Run("click BtnPlayPunch");
    Run("wait 3");
    ASSERT_NE(_MinigameScene::Instance(), nullptr) << Screen();
    Run("fight aim 0");
    Run("tap");
    Run("wait 8");
    LeaveMachineBoard([this](const std::string& line) { Run(line); });
  }
  // The ad's time and the machine's loading fade.
  void Wait() { Run("wait 15"); }
  void WaitForAd() {
    for (int i = 0; i < 40 && !GameAdsManager::Instance()->IsRewardedReady(); ++i) Run("wait 0.5");
    EXPECT_TRUE(GameAdsManager::Instance()->IsRewardedReady());
  }
};

const RewardPopup kPopups[] = {
    {"LevelUpPopup", "level_up", 5, 3.5, &LuckySpinScenario::OpenLevelUp, &LuckySpinScenario::EndLevelUp},
    {"OfflineEarningPopup", "offline_earning", 2, 1.5, &LuckySpinScenario::OpenOfflineEarning, &LuckySpinScenario::Wait},
    {"miniGameWinPopup", "minigame_punch", 2, 7, &LuckySpinScenario::OpenMachineWin, &LuckySpinScenario::Wait},
};

constexpr const char* kSpins = R"({"config_spin_multiplier": {
    "levelup": {"multiplierValue_1": 1.5, "multiplierValue_2": 3.5, "multiplierValue_3": 7},
    "offline_earning": {"multiplierValue_1": 1.5, "multiplierValue_2": 3.5, "multiplierValue_3": 7},
    "minigame": {"multiplierValue_1": 1.5, "multiplierValue_2": 3.5, "multiplierValue_3": 7}}})";

TEST_F(LuckySpinScenario, TheAdPaysTheSlotWhereTheArrowStoppedAndTheClaimTheRewardAlone) {
  BootAt6(kSpins);
  for (const RewardPopup& p : kPopups) {
    SCOPED_TRACE(p.name);
    const std::string popup = std::string(p.name) + "(Clone)";
    // The ad: the arrow swings over the configured slots, the offered amount follows it.
    const double reward = Open(p, true);
    ASSERT_GT(reward, 0);
    // The player watches the arrow and presses when it stands over the slot they want.
    std::string screen = Screen();
    for (int frame = 0; frame < 120 && Spin(screen, popup) && Spin(screen, popup)->multiplier != p.aim; ++frame) {
      Run("frames 1");
      screen = Screen();
    }
    for (const char* slot : {"Slot_1: X1.5", "Slot_2: X3.5", "Slot_3: X7", "Slot_4: X3.5", "Slot_5: X1.5"})
      EXPECT_NE(screen.find(popup + "/LuckySpin/Slots/" + slot), std::string::npos) << screen;
    EXPECT_NE(screen.find(popup + "/WatchAd/SpinCaption: SPIN"), std::string::npos) << screen;
    const auto spin = Spin(screen, popup);
    ASSERT_TRUE(spin && spin->swinging) << screen;
    EXPECT_EQ(spin->multiplier, p.aim);
    EXPECT_NE(screen.find(popup + "/RewardX: " + Currency::KiloFormat(reward * spin->multiplier) + "\n"),
              std::string::npos)
        << screen;
    Run("ads next complete");
    Run("click " + popup + "/WatchAd");
    // The press stops the arrow where it stood (the machine's popup closes on the press); the ad
    // waits for the spin's pause.
    if (auto stopped = Spin(Screen(), popup)) {
      EXPECT_FALSE(stopped->swinging);
      EXPECT_EQ(stopped->multiplier, spin->multiplier);
    }
    EXPECT_NE(Print("events 1 reward_spin").find("\"spin_status\":\"on\""), std::string::npos);
    EXPECT_FALSE(GameAdsManager::Instance()->isAdShowing);
    Run("wait 0.6");
    EXPECT_TRUE(GameAdsManager::Instance()->isAdShowing);
    (this->*p.settle)();
    EXPECT_DOUBLE_EQ(LastPaid(p.position), reward * spin->multiplier) << Print("events 5 money_receive");

    // The claim: the reward alone.
    const double plain = Open(p, false);
    ASSERT_GT(plain, 0);
    Run("click " + popup + "/Claim");
    (this->*p.settle)();
    EXPECT_DOUBLE_EQ(LastPaid(p.position), plain) << Print("events 5 money_receive");
  }
}

TEST_F(LuckySpinScenario, SwitchedOffRemotelyNoSpinShowsAndTheAdPaysTheFixedMultiplier) {
  BootAt6(R"({"config_spin_multiplier": {"levelup": {"enable": false}, "offline_earning": {"enable": false},
                                          "minigame": {"enable": false}}})");
  for (const RewardPopup& p : kPopups) {
    SCOPED_TRACE(p.name);
    const std::string popup = std::string(p.name) + "(Clone)";
    const double reward = Open(p, true);
    ASSERT_GT(reward, 0);
    const std::string screen = Screen();
    EXPECT_EQ(screen.find(popup + "/LuckySpin"), std::string::npos) << screen;
    EXPECT_FALSE(Spin(screen, popup));
    const std::string caption = "GET X" + std::to_string(p.fixedMultiplier);
    EXPECT_NE(screen.find(popup + "/WatchAd/" + (p.name == std::string("miniGameWinPopup") ? "Text: " : "Caption: ") + caption),
              std::string::npos)
        << screen;
    Run("ads next complete");
    Run("click " + popup + "/WatchAd");
    // No pause without a spin; the fixed multiplier is reported as the slot.
    EXPECT_TRUE(GameAdsManager::Instance()->isAdShowing);
    const std::string event = Print("events 1 reward_spin");
    EXPECT_NE(event.find("\"reward_slot\":" + std::to_string(p.fixedMultiplier)), std::string::npos) << event;
    EXPECT_NE(event.find("\"spin_status\":\"off\""), std::string::npos) << event;
    (this->*p.settle)();
    EXPECT_DOUBLE_EQ(LastPaid(p.position), reward * p.fixedMultiplier) << Print("events 5 money_receive");
  }
  // A start without a network keeps the switch from the device's cache.
  Run("quit");
  Run("network off");
  Run("start");
  Run("wait 8");
  ASSERT_FALSE(GameManager::Instance()->isLoadConfigOnline);
  Open(kPopups[0], false);
  EXPECT_FALSE(Spin(Screen(), "LevelUpPopup(Clone)")) << Screen();
  EXPECT_NE(Screen().find("LevelUpPopup(Clone)/WatchAd/Caption: GET X5"), std::string::npos) << Screen();
}

}  // namespace
