// The versus screen from its template on the shipped tables: both sides' numbers, the staged
// reveal, the rename that reaches every board, and a rung past the ladder's end.
#include <gtest/gtest.h>

#include "core/database_manager.h"
#include "core/main_database.h"
#include "engine/log.h"
#include "fights/vs_popup.h"
#include "player_state_fixture.h"

namespace {

struct VSPopupTest : PlayerStateFixture {
  VSPopup* popup_ = nullptr;

  // LoadConfigs comes first because OnSetup and the expected values both read the tables it fills,
  // and the template has to be registered before Instantiate can find its path.
  VSPopupTest() {
    engine::GameObject::Create("DatabaseManager")->AddComponent<DatabaseManager>()->LoadConfigs(nullptr);
    VSPopup::RegisterTemplate(engine_);
    engine::GameObject* popup = engine_.resources().Instantiate(VSPopup::kTemplatePath, nullptr);
    // The popup starts inactive. Two of the tests only call OnSetup and read the labels; the
    // reveal test is the one that brings it on screen.
    popup->SetActive(false);
    popup_ = popup->GetComponent<VSPopup>();
  }
  // A missing label reads as "(none)", which differs from the empty text expected past the
  // ladder's end, so a lost label fails a comparison instead of crashing the run.
  static std::string Text(const engine::Text* text) { return text ? text->text : "(none)"; }
};

TEST_F(VSPopupTest, BothSidesShowTheirFightNumbersWithThePlayersBonuses) {
  state_.Progress = 3;
  state_.lsBonusHPs = {10, 5};
  state_.lsBonusDamages = {2};
  state_.BattleMCName = "Slugger";
  state_.BattleMCFlag = "de";
  popup_->OnSetup(1, nullptr, nullptr);
  // The health bonuses are summed: 10 + 5 adds 15 to the customer's table value at progress 3.
  const int hp = MainDatabase::GetCharacterHP(state_.CurrentCustomer(), 3) + 15;
  EXPECT_EQ(Text(popup_->player.Health()), std::to_string(hp));
  // One damage number is shown, the upper end of the range (y), plus the bonus of 2. The boss side
  // follows the same rule, showing 14 for 8 to 14.
  EXPECT_EQ(Text(popup_->player.Atack()),
            VSPopup::DecimalText(MainDatabase::GetCharacterDamage(state_.CurrentCustomer(), 3).y + 2));
  EXPECT_EQ(Text(popup_->player.Name()), "Slugger");
  EXPECT_EQ(popup_->player.Flag()->spriteName(), "Sprites/Flags/flags_de");
  // Rung 1's boss in the shipped table: 140 health, 8 to 14 damage.
  EXPECT_EQ(Text(popup_->enemy.Name()), "Rocco");
  EXPECT_EQ(Text(popup_->enemy.Health()), "140");
  EXPECT_EQ(Text(popup_->enemy.Atack()), "14");
  EXPECT_EQ(VSPopup::DecimalText(21.5f), "21.5");
}

TEST_F(VSPopupTest, TheRevealTakesFourSecondsAndOnlyTheTapLetsTheFightBegin) {
  int shows = 0, hides = 0;
  popup_->OnSetup(2, [&shows] { ++shows; }, [&hides] { ++hides; });
  popup_->MoveOnscreen(false);
  const auto shown = [](const engine::Ref<engine::GameObject>& stage) { return stage->activeSelf(); };
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(shown(popup_->nextMatch));
  // The waits add up to 1.05, 3.05 and 4.05 seconds; the extra 0.05 keeps each check just past its
  // stage instead of on the boundary.
  engine_.RunFor(1.05);
  EXPECT_TRUE(shown(popup_->nextMatch));
  EXPECT_FALSE(shown(popup_->userProfile));
  engine_.RunFor(2);
  EXPECT_TRUE(shown(popup_->userProfile));
  EXPECT_TRUE(shown(popup_->enemyProfile));
  EXPECT_FALSE(shown(popup_->tapToContinue));
  engine_.RunFor(1);
  EXPECT_TRUE(shown(popup_->tapToContinue));
  EXPECT_EQ(hides, 0);
  popup_->OnClickConfirm();
  // The second tap comes with no frame in between and must not call the hide callback again, or
  // the fight would begin twice.
  popup_->OnClickConfirm();
  EXPECT_EQ(hides, 1);
}

TEST_F(VSPopupTest, ARungPastTheLadderLeavesTheBossSideEmpty) {
  engine::LogCapture log;
  popup_->OnSetup(31, nullptr, nullptr);
  EXPECT_EQ(Text(popup_->enemy.Name()), "");
  EXPECT_EQ(Text(popup_->enemy.Health()), "");
  EXPECT_FALSE(popup_->enemy.Flag()->sprite.has_value());
}

}  // namespace
