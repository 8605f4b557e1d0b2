// The result popups from their templates: the level-up bar, the level's stats, the new-item rows
// and their one-shot answers, the league promotion.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/engine.h"
#include "fights/new_item_equipment.h"
#include "ui/level_up_popup_menu.h"
#include "ui/new_item_popup_menu.h"
#include "ui/new_league_popup_menu.h"
#include "ui/offline_earning_popup.h"
#include "ads/game_ads_manager.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"

namespace {

struct ResultPopupsTest : ::testing::Test {
  // The state is declared before the engine and so destroyed after it; the game manager points to
  // it without owning it.
  GameState state_;
  engine::Engine engine_;
  GameManager* gm_ = nullptr;

  ResultPopupsTest() {
    state_.Init("1.0.0");
    const auto table = engine_.resources().LoadText("C1_A");
    EXPECT_TRUE(table && MainDatabase::LoadDatabase("C1", *table));
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    // The manager stays inactive and is made the instance by hand, so it serves only as the way to
    // the state.
    go->SetActive(false);
    gm_ = go->AddComponent<GameManager>();
    GameManager::SetInstance(gm_);
    gm_->GameState = &state_;
    LevelUpPopupMenu::RegisterTemplate(engine_);
    NewItemPopupMenu::RegisterTemplate(engine_);
    NewLeaguePopupMenu::RegisterTemplate(engine_);
    OfflineEarningPopup::RegisterTemplate(engine_);
  }
  ~ResultPopupsTest() override {
    // The instance and the loaded table are global, so they are cleared before the members go and
    // the next test starts without them.
    GameManager::SetInstance(nullptr);
    MainDatabase::Cleanup("C1");
  }
  template <typename T>
  T* Make(const char* path) {
    engine::GameObject* go = engine_.resources().Instantiate(path, nullptr);
    // A missing template gives a failed expectation and null, and so does a missing component
    // without the message, hence the null checks in the tests.
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(ResultPopupsTest, TheLevelBarAnimatesFromItsValueOrFromZeroWhenItWasFull) {
  LevelUpPopupMenu* popup = Make<LevelUpPopupMenu>(LevelUpPopupMenu::kTemplatePath);
  ASSERT_NE(popup, nullptr);
  struct Case {
    float before, target, halfway;
  } cases[] = {{0.995f, 0.4f, 0.2f}, {0.5f, 0.9f, 0.7f}};
  // The same popup serves both cases, so the second also shows that a new run hides the effect
  // left visible by the first.
  for (const Case& c : cases) {
    popup->m_progress->SetValue(c.before);
    popup->SetProgress(c.target);
    // The live bar jumps to the target at once, while the other bar catches up over about two
    // seconds.
    EXPECT_FLOAT_EQ(popup->m_progressLive->value(), c.target);
    EXPECT_FALSE(popup->m_fx->activeSelf());
    engine_.RunFor(1.0);
    const float mid = popup->m_progress->value();
    // From 0.995, above 0.99, the bar restarts at zero and rises to 0.4; without the restart it
    // would have to fall. From 0.5 it simply goes on to 0.9.
    EXPECT_GT(mid, std::min(c.before > 0.99f ? 0.0f : c.before, c.target));
    EXPECT_LT(mid, c.target);
    engine_.RunFor(1.1);
    EXPECT_NEAR(popup->m_progress->value(), c.target, 1e-4) << c.before;
    EXPECT_TRUE(popup->m_fx->activeSelf());
  }
}

TEST_F(ResultPopupsTest, TheContinueControlShowsThreeSecondsAfterTheOpening) {
  LevelUpPopupMenu* popup = Make<LevelUpPopupMenu>(LevelUpPopupMenu::kTemplatePath);
  ASSERT_NE(popup, nullptr);
  // The instance comes out active, so it is switched off first to make the next call a real
  // opening; the three seconds run from there.
  popup->gameObject().SetActive(false);
  popup->MoveOnscreen(false);
  EXPECT_FALSE(popup->goContinue->activeSelf());
  engine_.RunFor(2.9);
  EXPECT_FALSE(popup->goContinue->activeSelf());
  engine_.RunFor(0.2);
  EXPECT_TRUE(popup->goContinue->activeSelf());
}

TEST_F(ResultPopupsTest, StatsRiseFromTheLevelToTheNext) {
  state_.Progress = 4;
  // The damage entry has two parts and the stat uses y, with the player's bonus added before
  // rounding to a whole number.
  const auto damage = [](int level) { return MainDatabase::GetCharacterDamage("C1", level).y; };
  EXPECT_EQ(LevelUpPopupMenu::LevelDamage(4), static_cast<int>(std::nearbyint(damage(4) + state_.GetBonusDamagePlayer())));
  EXPECT_EQ(LevelUpPopupMenu::LevelHealth(5), MainDatabase::GetCharacterHP("C1", 5) + state_.GetBonusHPPlayer());
  LevelUpPopupMenu* popup = Make<LevelUpPopupMenu>(LevelUpPopupMenu::kTemplatePath);
  popup->SetLevelStatUpdate();
  // Current value plus addition must give the figure of level 5, one above the progress of 4, so
  // the sum is checked and not the two parts.
  EXPECT_EQ(popup->dmgUpdate->current + popup->dmgUpdate->addition, LevelUpPopupMenu::LevelDamage(5));
  EXPECT_EQ(popup->healthUpdate->current + popup->healthUpdate->addition, LevelUpPopupMenu::LevelHealth(5));
}

TEST_F(ResultPopupsTest, NewItemRowsAreRebuiltAtEachOpeningAndOkAnswersOnce) {
  NewItemPopupMenu* popup = Make<NewItemPopupMenu>(NewItemPopupMenu::kTemplatePath);
  ASSERT_NE(popup, nullptr);
  auto item = std::make_shared<SubmainItemDataSet>();
  item->Name = "Cap";
  item->Group = "Dress-up";
  item->Item = "Cap_01";
  auto tool = std::make_shared<EquipmentDataSet>();
  tool->Name = "Dumbbell";
  // Two items, one tool and one row for all three bags make four rows, with the bags last. The
  // same item given twice is not merged.
  popup->Set({item, item}, {tool}, 3, nullptr);
  ASSERT_EQ(popup->Items().size(), 4u);
  auto* first = popup->Items()[0]->GetComponent<NewItemEquipment>();
  EXPECT_EQ(first->m_icon->sprite->name, "Sprites/Submain/_Options/C1/Cap_01");
  // The dress-up row marks its own group only; the gym-bag row shows the bags, not an item.
  for (const auto& group : first->m_groups) EXPECT_EQ(group->activeSelf(), group->name() == "Dress-up") << group->name();
  auto* bags = popup->Items()[3]->GetComponent<NewItemEquipment>();
  EXPECT_EQ(bags->txtGymBagAmount->text, "x3");
  EXPECT_TRUE(bags->gymBagObj->activeSelf());
  EXPECT_FALSE(bags->equipmentObj->activeSelf());

  // Closed another way, then opened empty: the old rows are gone, OK still answers both, once.
  int oks = 0, finishes = 0;
  // Starts at a count that no list here can have, so the final 0 proves that the callback ran and
  // was given an empty list.
  std::size_t rowsSeen = 99;
  // The qualified call is needed because the popup's own Set hides the base class's. Both answers
  // are wired, and a single OK must run both.
  popup->ConfirmPopupMenu::Set([&oks] { ++oks; }, nullptr);
  popup->Set({}, {}, 0, [&](const std::vector<engine::GameObject*>& rows) {
    ++finishes;
    rowsSeen = rows.size();
  });
  // The old rows are checked one frame after the new Set, when their removal has had time to take
  // effect.
  engine_.RunFrames(1);
  EXPECT_EQ(popup->m_content->transform().childCount(), 0);
  popup->gameObject().SetActive(false);
  // Opening again starts a new guard period, so the answer just below is refused without using up
  // the one-shot answers.
  popup->MoveOnscreen(false);
  popup->OnOK();  // during the guard: nothing
  EXPECT_EQ(oks, 0);
  engine_.RunFor(0.8);
  popup->OnOK();
  popup->OnOK();
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(rowsSeen, 0u);
}

TEST_F(ResultPopupsTest, IconNamesFromTheTablesStayInsideTheIconFolder) {
  struct Case {
    const char* item;
    const char* expected;
  } cases[] = {
      {"Cap_01", "Sprites/Submain/_Options/C1/Cap_01"},
      {"../../game-save", "Sprites/Submain/_Options/C1/Default"},
      {"/etc/passwd", "Sprites/Submain/_Options/C1/Default"},
      {"a\\b", "Sprites/Submain/_Options/C1/Default"},
      {"C:x", "Sprites/Submain/_Options/C1/Default"},
      {"", "Sprites/Submain/_Options/C1/Default"},
  };
  // A plain name is joined to the folder. A name holding a slash, a backslash or a colon, or no
  // name at all, gives the default icon instead, so no name can lead out of the folder.
  for (const Case& c : cases) EXPECT_EQ(NewItemPopupMenu::SubmainIconPath(c.item), c.expected) << c.item;
}

TEST_F(ResultPopupsTest, ALeaguePromotionNamesTheLeagueReachedAndStoresIt) {
  NewLeaguePopupMenu* popup = Make<NewLeaguePopupMenu>(NewLeaguePopupMenu::kTemplatePath);
  ASSERT_NE(popup, nullptr);
  // Four boards make index 1 valid and index 7, used at the end, out of range.
  state_.lsLeaderBoardProfile.assign(4, LeaderBoardProfile::Default());
  popup->OnSetup(1, static_cast<int>(LeagueIndex::Silver_I), nullptr, nullptr, 2, nullptr);
  EXPECT_TRUE(popup->lsTitles[1]->activeSelf());
  EXPECT_FALSE(popup->lsTitles[0]->activeSelf());
  EXPECT_EQ(popup->txtCurLeague->text, "Silver I");
  EXPECT_EQ(popup->txtNextLeague->text, "Gold I");
  // The state keeps the name with an underscore, while the label shows it with a space.
  EXPECT_EQ(state_.lsLeaderBoardProfile[1].league, "Gold_I");
  // Up to the last league, past it, and a board the state does not have: nothing breaks.
  popup->OnSetup(1, static_cast<int>(LeagueIndex::Diamond_II), nullptr, nullptr, 3, nullptr);
  EXPECT_EQ(popup->txtNextLeague->text, "Diamond V");
  EXPECT_EQ(state_.lsLeaderBoardProfile[1].league, "Diamond_V");
  popup->OnSetup(7, static_cast<int>(LeagueIndex::Diamond_IV), nullptr, nullptr, 3, nullptr);
  // Starting from Diamond_IV with the same step of 3 ends at the same last league, so the result
  // is capped. The label is filled although there is no board 7 to store it in.
  EXPECT_EQ(popup->txtNextLeague->text, "Diamond V");
}

TEST_F(ResultPopupsTest, TheOfflineBarFillsWithinASecondAndMarksTheCap) {
  GameOfflineEarningManager* offline = nullptr;
  GameAdsManager* ads = nullptr;
  GameRoomManager* room = nullptr;
  {
    // The three managers are created in a block of their own, so the scope has closed before the
    // popup is made.
    engine::BuildScope build;
    offline = engine::GameObject::Create("offline")->AddComponent<GameOfflineEarningManager>();
    ads = engine::GameObject::Create("ads")->AddComponent<GameAdsManager>();
    room = engine::GameObject::Create("room")->AddComponent<GameRoomManager>();
  }
  OfflineEarningPopup* popup = Make<OfflineEarningPopup>(OfflineEarningPopup::kTemplatePath);
  ASSERT_NE(popup, nullptr);
  struct Case {
    float share;
    bool capped;
  } cases[] = {{2.86f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    // The popup is closed before each case, so the bar has to start from zero again and not from
    // the previous case's value.
    popup->gameObject().SetActive(false);
    popup->OnSet("1h", c.share, 10, 20, nullptr, nullptr);
    popup->MoveOnscreen(false);
    EXPECT_FLOAT_EQ(popup->m_progress->value(), 0);
    engine_.RunFor(1.05);
    // A share of 2.86 fills the bar only to 1.0 and shows the cap label; 0.5 stops halfway without
    // it.
    EXPECT_FLOAT_EQ(popup->m_progress->value(), std::min(c.share, 1.0f));
    EXPECT_EQ(popup->maxTxt->activeSelf(), c.capped) << c.share;
  }
  // The remove-ads offer: only while nothing removes ads and the configuration allows it.
  offline->EnableOfferRemoteAds = false;
  popup->DisplayNoAdsOfflineOffer(true);
  EXPECT_FALSE(popup->noAdsOfferObj->activeSelf());
  // The argument stays the same as before and only the configuration changes, so this pair tests
  // the switch alone.
  offline->EnableOfferRemoteAds = true;
  popup->DisplayNoAdsOfflineOffer(true);
  EXPECT_TRUE(popup->noAdsOfferObj->activeSelf());
  popup->DisplayNoAdsOfflineOffer(false);
  EXPECT_FALSE(popup->noAdsOfferObj->activeSelf());
  // The pet offer from its level on.
  state_.Progress = ads->levelEnableCat - 1;
  popup->DisplayCatOfflineOffer();
  EXPECT_FALSE(popup->catOfferObj->activeSelf());
  state_.Progress = ads->levelEnableCat;
  popup->DisplayCatOfflineOffer();
  EXPECT_TRUE(popup->catOfferObj->activeSelf());
  // Back during the guard keeps the popup but clears the room's flag.
  room->SetHasEarning(true);
  popup->gameObject().SetActive(false);
  popup->MoveOnscreen(false);
  popup->OnBack();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_FALSE(room->HasEarning());
}

}  // namespace
