// The dress-up room played through the driver: it opens from the home screen's entry at its
// level, an item bought there is paid once, owned and worn after a restart, a saved choice that
// names no item falls back to the default look, a room level-up raises the booster a fight then
// uses, and leaving always brings the training room back. The level is set through the player
// state (a test-only shortcut for the hour of play before the room opens); diamonds are bought in
// the store stand-in.
#include <gtest/gtest.h>

#include <regex>

#include "ads/game_ads_manager.h"
#include "core/game_sound_manager.h"
#include "core/submain_database.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/screen_readout.h"
#include "fights/game_mini_manager.h"
#include "nlohmann/json.hpp"
#include "progression/submain.h"
#include "progression/submain_database_base.h"
#include "progression/submain_optional_popup_menu.h"
#include "room/level_up_fixture.h"
#include "shop/iap_manager.h"

namespace {

struct SubmainScenario : StoreBootFixture {
  void SetUp() override {
    ScenarioTest::SetUp();
    BootOnline();
    if (HasFatalFailure()) return;
    SetLevel(11);
    Restart();
  }
  static Submain* DressUp() {
    MenuManager* hub = MenuManager::Instance();
    if (!hub) return nullptr;
    const auto it = hub->m_minigames.find(Exercise::Submain);
    return it != hub->m_minigames.end() && it->second ? it->second->GetComponent<Submain>() : nullptr;
  }
  static bool SceneOpen() { return engine::Engine::Current().scenes().GetSceneByName("Room_00") != nullptr; }
  void OpenRoom() {
    Run("click BtnSubmain");
    Run("wait 2");
    ASSERT_TRUE(SceneOpen());
    ASSERT_TRUE(DressUp() && DressUp()->IsOpen()) << Screen();
  }
  void LeaveRoom() {
    Run("wait 1");
    Run("click SubmainBack");
    Run("wait 3");
  }
  std::string Worn(const char* catalogue, const char* node) {
    _SubmainDatabase* db = DressUp() ? DressUp()->Database(catalogue) : nullptr;
    return db ? db->ShownItem(node) : "(no room)";
  }
  // Opens a slot's picker and taps one tile twice: a preview, then the purchase, then yes.
  void Buy(const std::string& tab, const std::string& node, int tile) {
    Run("click Tabs/" + tab);
    Run("click " + tab + "Icons/" + node);
    Run("click Tiles/" + std::to_string(tile));
    Run("click Tiles/" + std::to_string(tile));
    Run("wait 1.5");
  }
  void BuyDiamonds() { Run("store buy IAP_COIN_PACK_1"), Run("wait 2"); }
  static int Gem() { return State().GetCoin(); }
  std::string SavePath() const { return dir + "/game-save.json"; }
  static int Price(int id) { return SubmainDatabase::GetItem(id)->Price; }
  std::string StoreReadout() {
    out.str("");
    Run("store");
    return out.str();
  }
  // The receipts the store holds: every charge it made.
  int Charges() {
    const std::string store = StoreReadout();
    const auto from = store.find("receipts:\n"), to = store.find("subscriptions:");
    if (from == std::string::npos || to == std::string::npos) return 0;
    return static_cast<int>(std::count(store.begin() + static_cast<long>(from), store.begin() + static_cast<long>(to), '\n')) - 1;
  }
};

TEST_F(SubmainScenario, AnItemBoughtInTheRoomIsPaidOnceAndWornAfterARestart) {
  BuyDiamonds();
  OpenRoom();
  EXPECT_NE(Screen().find("SubmainDiamonds"), std::string::npos) << Screen();
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_00") << "the default look";
  const int before = Gem();
  Run("click Tabs/Dress-up");
  Run("click Dress-upIcons/Hair");
  Run("click Tiles/0");  // a preview
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_01");
  Run("click Tiles/0");  // the purchase: paid when the experience icon lands, the picker locked meanwhile
  EXPECT_EQ(Gem(), before);
  EXPECT_NE(engine::ScreenReadout::FindObject("SubmainLock"), nullptr);
  Run("wait 1.5");
  EXPECT_EQ(Gem(), before - Price(1));
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_01");
  // The payment's save holds the goods it bought: a kill now loses neither.
  const nlohmann::json saved = nlohmann::json::parse(engine::files::ReadFile(SavePath()).value_or("{}"));
  EXPECT_EQ(saved["Submain"]["ItemsPurchased"], nlohmann::json::array({1})) << saved["Submain"].dump();
  EXPECT_EQ(saved["submainBestScore"], Price(1));
  Run("click SubmainYes");
  Run("click Dress-upIcons/Hair");
  Run("click Tiles/0");  // in use: chosen again, not paid again
  EXPECT_EQ(Gem(), before - Price(1));
  Run("click SubmainYes");
  LeaveRoom();
  EXPECT_FALSE(SceneOpen());

  Restart();
  EXPECT_EQ(Gem(), before - Price(1));
  EXPECT_TRUE(State().Submain.IsPurchased(1));
  OpenRoom();
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_01");
  // Back to the default look: a choice, nothing paid.
  Run("click Tabs/Dress-up");
  Run("click Dress-upIcons/Hair");
  Run("click Tiles/3");
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_00");
  Run("click SubmainYes");
  LeaveRoom();
  Restart();
  EXPECT_EQ(Gem(), before - Price(1));
  OpenRoom();
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_00");
}

TEST_F(SubmainScenario, ASavedChoiceThatNamesNoItemStartsWithTheDefaultLook) {
  Run("quit");
  const std::string save = SavePath();
  std::optional<std::string> text = engine::files::ReadFile(save);
  ASSERT_TRUE(text);
  nlohmann::json doc = nlohmann::json::parse(*text);
  doc["Submain"]["ItemsSet"] = nlohmann::json::array({{{"Node", "Hair"}, {"Selected", 40}}});
  engine::files::WriteFileAtomic(save, doc.dump(1));
  BootOnline();
  engine::LogCapture log;
  OpenRoom();
  EXPECT_TRUE(log.Contains("names no item")) << err.str();
  EXPECT_EQ(Worn("Dress-up", "Hair"), "Dressup_Hair_00");
  EXPECT_EQ(Worn("Dress-up", "Top"), "Dressup_Top_00");
  LeaveRoom();
  EXPECT_FALSE(SceneOpen());
}

TEST_F(SubmainScenario, ARoomLevelUpRaisesTheDamageBoosterOfTheNextFight) {
  BuyDiamonds();
  OpenRoom();
  const int before = Gem();
  Buy("Dress-up", "Shoes", 2);  // item 12: 25 experience fill the level's 20
  EXPECT_EQ(Gem(), before - Price(12));
  Run("wait 1");
  EXPECT_NE(Screen().find("+3%"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("+6%"), std::string::npos) << Screen();
  Run("click SubmainLevelUpOK");
  Run("wait 1");
  EXPECT_EQ(State().Submain.Level, 2);
  EXPECT_EQ(State().Submain.Exp, 0);
  // The confirmed level-up hands over to the room's leaderboard.
  ASSERT_NE(engine::ScreenReadout::FindButton("CloseLeaderBoard"), nullptr) << Screen();
  Run("wait 3");
  if (engine::ScreenReadout::FindButton("CloseLeaderBoard")) Run("click CloseLeaderBoard");
  Run("wait 1");
  Run("click SubmainYes");
  LeaveRoom();

  // The level-up at 11 is a boss fight: its damage booster now adds the room level's 4 %.
  FillBar();
  Run("frames 2");
  Run("click BtnLevelUp");
  for (int i = 0; i < 80 && !RunningFight(); ++i) {
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
        popup && popup->goContinue && popup->goContinue->activeInHierarchy() && popup->TimeRemaining() <= 0)
      Run("click LevelUpPopup(Clone)/Claim");
    Run("wait 0.25");
  }
  ASSERT_NE(RunningFight(), nullptr) << Screen();
  for (int i = 0; i < 20 && !(RunningFight()->Me.Ready && GameAdsManager::Instance()->IsRewardedReady()); ++i)
    Run("wait 0.5");
  const float damage = RunningFight()->Me.Damage.y;
  Run("ads next complete");
  Run("click DamageBooster");
  Run("wait 6");
  EXPECT_NEAR(RunningFight()->Me.Damage.y, damage * 1.04f, 1e-3);
}

TEST_F(SubmainScenario, TheMinigamesTabOpensTheRoomAndLeavingEndsThere) {
  Run("click BtnMiniGames");
  Run("wait 1");
  Run("click BtnPlaySubmain");
  Run("wait 2");
  ASSERT_TRUE(SceneOpen());
  ASSERT_TRUE(DressUp() && DressUp()->IsOpen()) << Screen();
  LeaveRoom();
  EXPECT_FALSE(SceneOpen());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
}

TEST_F(SubmainScenario, LeavingTheRoomRestoresTheTrainingRoom) {
  OpenRoom();
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Submain);
  EXPECT_FALSE(GameManager::Instance()->MainCamera->gameObject().activeSelf());
  // Closing the picker with no brings the way out back.
  Run("click Tabs/Dress-up");
  Run("click Dress-upIcons/Hair");
  Run("click SubmainNo");
  Run("sounds");
  out.str("");
  LeaveRoom();
  Run("sounds");
  EXPECT_NE(out.str().find("Music/Training"), std::string::npos) << out.str();
  EXPECT_FALSE(SceneOpen());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  EXPECT_TRUE(GameManager::Instance()->MainCamera->gameObject().activeSelf());
  Run("tap 3");  // input reaches the training room again
  // A second visit has its way out again.
  OpenRoom();
  ASSERT_NE(engine::ScreenReadout::FindButton("SubmainBack"), nullptr) << Screen();
  LeaveRoom();
  EXPECT_FALSE(SceneOpen());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
}

// The room's level-up popup closed with its X levels the room as OK does, and so after a restart.
TEST_F(SubmainScenario, TheRoomLevelUpPopupsXLevelsTheRoomAsOKDoes) {
  BuyDiamonds();
  OpenRoom();
  Buy("Dress-up", "Shoes", 2);  // item 12: 25 experience fill the level's 20
  Run("wait 1");                // the popup's input delay
  ASSERT_NE(engine::ScreenReadout::FindButton("SubmainLevelUpClose"), nullptr) << Screen();
  Run("click SubmainLevelUpClose");
  Run("wait 1");
  EXPECT_EQ(engine::ScreenReadout::FindButton("SubmainLevelUpOK"), nullptr) << "closed";
  EXPECT_EQ(State().Submain.Level, 2);
  EXPECT_EQ(State().Submain.Exp, 0);
  if (engine::ScreenReadout::FindButton("CloseLeaderBoard")) Run("click CloseLeaderBoard");
  Run("wait 1");
  Run("click SubmainYes");
  LeaveRoom();
  Restart();
  EXPECT_EQ(State().Submain.Level, 2);
  EXPECT_EQ(State().Submain.Exp, 0);
}

// A quit at each step of buying diamonds and spending them in the room, then a start: the store's
// charge is granted once, the item is paid once and owned exactly when it is paid, and the room
// level it earned is applied once.
TEST_F(SubmainScenario, AQuitAtEachStepOfADressUpPurchasePaysAndGrantsOnce) {
  // The diamonds: the game closed before the store's answer, then once it answered but before the
  // game confirmed; each charge the store made is granted once.
  const int start = Gem();
  Run("store buy IAP_COIN_PACK_1");
  Restart();
  Run("wait 2");
  const int pack = Gem() - start;
  const std::string receipts = StoreReadout();
  EXPECT_EQ(pack > 0, receipts.find("finished") != std::string::npos) << receipts;
  Run("store buy IAP_COIN_PACK_1");
  Run("wait 0.6");
  Restart();
  Run("wait 2");
  const int charged = Charges();
  ASSERT_GE(charged, 1) << StoreReadout();
  const int each = (Gem() - start) / charged;
  EXPECT_EQ(Gem(), start + charged * each);
  Restart();
  EXPECT_EQ(Gem(), start + charged * each) << "and only once";
  EXPECT_EQ(Charges(), charged);
  ASSERT_GE(Gem() - start, Price(12));
  const int bought = Gem() - start;

  // The item bought, the game closed while its experience icon flies: nothing paid, nothing owned.
  OpenRoom();
  Run("click Tabs/Dress-up");
  Run("click Dress-upIcons/Shoes");
  Run("click Tiles/2");
  Run("click Tiles/2");
  Restart();
  EXPECT_EQ(Gem(), start + bought);
  EXPECT_FALSE(State().Submain.IsPurchased(12));
  EXPECT_EQ(State().Submain.Exp, 0);

  // Bought again, the game closed with the room's level-up popup open: paid and owned once; the
  // room opens at its new level.
  OpenRoom();
  Buy("Dress-up", "Shoes", 2);
  ASSERT_NE(engine::ScreenReadout::FindAnyButton("SubmainLevelUpOK"), nullptr) << Screen();
  Restart();
  EXPECT_EQ(Gem(), start + bought - Price(12));
  EXPECT_TRUE(State().Submain.IsPurchased(12));
  OpenRoom();
  EXPECT_EQ(State().Submain.Level, 2);
  EXPECT_EQ(State().Submain.Exp, 0);
  LeaveRoom();
  Restart();
  EXPECT_EQ(Gem(), start + bought - Price(12));
  EXPECT_EQ(State().Submain.Level, 2);
}

}  // namespace
