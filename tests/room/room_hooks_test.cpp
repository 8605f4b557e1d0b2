// The room's hooks on the whole game: the Santa check among the start hooks, the pet started
// through its handler, the transformation music, the character's nodes read from one place, the
// level-up button at the end of the table and the new-item lists shown in turn.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "core/game_sound_manager.h"
#include "engine/audio.h"
#include "fights/new_item_equipment.h"
#include "level_up_fixture.h"
#include "room/character_manager.h"
#include "room/economy_database.h"
#include "room/head_menu.h"
#include "room/pet_behavior.h"
#include "room/pet_patrol_handler.h"
#include "shop/cat_offer_popup.h"
#include "ui/iap_impression_source.h"
#include "ui/main_menu.h"

namespace {

using RoomHooksTest = LevelUpFixture;

int CatsUnder(const PetPatrolHandler& pet) {
  int cats = 0;
  for (const auto& child : pet.gameObject().children())
    if (child && child->IsAlive() && child->GetComponentInChildren<PetBehavior>(true)) ++cats;
  return cats;
}

TEST_F(RoomHooksTest, StartUpSettlesTheSantaSkinFromTheOwnedSkinModels) {
  ASSERT_NE(CharacterManager::Instance(), nullptr);
  EXPECT_FALSE(CharacterManager::Instance()->_isUnlockSkinSanta);  // a fresh player owns none
  State().AddNewModel("Santa");
  Run("quit");
  Run("start");
  Run("wait 3");
  ASSERT_NE(CharacterManager::Instance(), nullptr);
  EXPECT_TRUE(CharacterManager::Instance()->_isUnlockSkinSanta);
}

TEST_F(RoomHooksTest, ThePetStartsThroughItsHandlerOnceTheCatLevelIsReached) {
  const int catLevel = GameAdsManager::Instance()->levelEnableCat;
  ASSERT_GT(catLevel, 1);
  EXPECT_EQ(Room()->PetPatrolHandler(), nullptr);  // level 1: no cat yet
  SetLevel(catLevel - 1);
  ASSERT_TRUE(LevelUpOnce());
  PetPatrolHandler* pet = Room()->PetPatrolHandler();
  ASSERT_NE(pet, nullptr);
  EXPECT_TRUE(pet->isInitDone);
  ASSERT_NE(pet->PetGo(), nullptr);
  EXPECT_EQ(CatsUnder(*pet), 1);
  // The checks after the next level-up ask again: still one cat.
  ASSERT_TRUE(LevelUpOnce());
  EXPECT_EQ(CatsUnder(*pet), 1);

  Room()->ActivePetRootParent(false);
  EXPECT_FALSE(pet->gameObject().activeSelf());
  Room()->ActivePetRootParent(true);
  EXPECT_TRUE(pet->gameObject().activeSelf());
}

TEST_F(RoomHooksTest, TheTransformationMusicRequestPlaysTheRoomsMusicEntry) {
  GameSoundManager* sound = GameSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  sound->SetMusicEnabled(true);
  auto theme = AudioClip::Create("transform_theme", 20);
  auto jingle = AudioClip::Create("transform_jingle", 2);
  const AudioClipPtr before = sound->data()._audio;
  // An entry not marked as music plays nothing.
  Room()->m_BGM[Exercise::Transform] = SoundData(jingle, 0.5f, false, false);
  CharacterManager::Instance()->musicRequested.Invoke(Exercise::Transform);
  EXPECT_EQ(sound->data()._audio, before);
  Room()->m_BGM[Exercise::Transform] = SoundData(theme, 0.7f, true, true);
  CharacterManager::Instance()->musicRequested.Invoke(Exercise::Transform);
  EXPECT_EQ(sound->data()._audio, theme);
  EXPECT_FLOAT_EQ(sound->data()._audioVolume, 0.7f);
  EXPECT_TRUE(sound->data()._loop);
}

TEST_F(RoomHooksTest, TheCycleSpeedReachesTheAvatarTheCharacterHoldsNow) {
  CharacterManager* character = CharacterManager::Instance();
  character->SetUnlockSanta();  // replaces the avatar
  engine::Animator* animator = character->focusingData.characterAvatarAnimator.Get();
  ASSERT_NE(animator, nullptr);
  animator->SetFloat("Speed", -1);
  Room()->UpdateIncomeSpeed(0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), Room()->FinalAnimSpeed());
}

TEST_F(RoomHooksTest, TheLastLevelOfTheTableShowsNoLevelUpButton) {
  const auto& levels = MainDatabase::GetAllLevels(State().CurrentCustomer());
  ASSERT_GE(levels.size(), 2u);
  const int last = levels.back()->ID;
  HeadMenu* bar = HeadMenu::Instance();
  ASSERT_NE(bar, nullptr);
  struct Case {
    int level;
    bool button;
  } cases[] = {{last - 1, true}, {last, false}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    FillBar();
    driver_->RunFrames(2);
    EXPECT_EQ(bar->_btnLevelUp->gameObject().activeSelf(), c.button) << "level " << c.level;
  }
  // A tap at the last level (the button is gone, the call still arrives) leaves the bar alone.
  const std::string label = bar->_userProgressPercent->text;
  bar->LevelUp();
  driver_->RunFrames(2);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_EQ(bar->_userProgressPercent->text, label);
  EXPECT_NE(label, "0%");
  EXPECT_TRUE(bar->_userProgressPercent->gameObject().activeSelf());
}

TEST_F(RoomHooksTest, ASecondNewItemListWaitsForTheFirstAndBothAreShown) {
  MenuManager* hub = MenuManager::Instance();
  int submainId = 0;
  for (const auto& level : MainDatabase::GetAllLevels(State().CurrentCustomer()))
    if (level && !level->SubmainIds().empty()) {
      submainId = level->SubmainIds().front();
      break;
    }
  ASSERT_NE(submainId, 0);
  std::vector<std::string> finished;
  hub->DisplayNewItemPopup({}, {}, 3, [&] { finished.push_back("bags"); });
  hub->DisplayNewItemPopup({submainId}, {}, 0, [&] { finished.push_back("submain"); });
  EXPECT_EQ(hub->PendingNewItemPopups(), 1u);
  auto rowText = [](NewItemPopupMenu* popup) {
    std::string text;
    for (const auto& row : popup->Items())
      if (auto* cell = row ? row->GetComponent<NewItemEquipment>() : nullptr)
        text += (cell->gymBagObj->activeSelf() ? cell->txtGymBagAmount->text : cell->m_name->text) + ";";
    return text;
  };
  std::vector<std::string> shown;
  for (int i = 0; i < 40 && finished.size() < 2; ++i) {
    driver_->RunFrames(15);
    NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>();
    if (!popup || popup->TimeRemaining() > 0) continue;
    shown.push_back(rowText(popup));
    popup->OnOK();
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("x3"), std::string::npos) << shown[0];  // the gym-bag row
  EXPECT_EQ(shown[1].find("x3"), std::string::npos) << shown[1];
  EXPECT_EQ(finished, (std::vector<std::string>{"bags", "submain"}));
  EXPECT_EQ(hub->PendingNewItemPopups(), 0u);
}

// The money listeners leave a state that is gone first alone (under the sanitizer a reach into it
// would fail the run).
TEST(MoneyListenerTeardown, AStateDestroyedFirstIsNotReachedAtTeardown) {
  engine::Engine engine;
  engine::GameObject* gmObject = engine::GameObject::Create("GameManager");
  gmObject->SetActive(false);
  GameManager* gm = gmObject->AddComponent<GameManager>();
  GameManager::SetInstance(gm);
  auto state = std::make_unique<GameState>();
  state->Init("1.0.0");
  gm->GameState = state.get();
  HeadMenu* bar = engine::GameObject::Create("HeadMenu")->AddComponent<HeadMenu>();
  bar->LoadingStartGame();
  auto* generator = engine::GameObject::Create("Power")->AddComponent<_EconomyDatabase>();
  engine.RunFrames(1);  // the generator subscribes when it starts
  EXPECT_EQ(state->MoneyAdded.Count(), 2u);
  const std::shared_ptr<engine::LifeToken> token = state->Token();
  state.reset();  // gm->GameState now dangles, as when the state goes first
  EXPECT_FALSE(token->alive);
  engine::Destroy(&bar->gameObject());
  engine::Destroy(&generator->gameObject());
  engine.RunFrames(1);
  GameManager::SetInstance(nullptr);
}

TEST(MoneyListenerTeardown, ALivingStateLosesItsListenersAndACopyHasItsOwnToken) {
  engine::Engine engine;
  engine::GameObject* gmObject = engine::GameObject::Create("GameManager");
  gmObject->SetActive(false);
  GameManager* gm = gmObject->AddComponent<GameManager>();
  GameManager::SetInstance(gm);
  GameState state;
  state.Init("1.0.0");
  gm->GameState = &state;
  HeadMenu* bar = engine::GameObject::Create("HeadMenu")->AddComponent<HeadMenu>();
  bar->LoadingStartGame();
  EXPECT_EQ(state.MoneyAdded.Count(), 1u);
  engine::Destroy(&bar->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(state.MoneyAdded.Count(), 0u);
  {
    GameState copy = state;
    EXPECT_NE(copy.Token(), state.Token());
    copy = state;  // an assignment keeps the target's own token
    EXPECT_NE(copy.Token(), state.Token());
  }
  EXPECT_TRUE(state.Token()->alive);
  GameManager::SetInstance(nullptr);
}

// The pet offer that follows a trial is the training room's: when the room turns to anything
// else, the popup closes and the main screen no longer counts it as showing.
struct OnlineRoomHooksTest : StoreBootFixture {
  void SetUp() override {
    ScenarioTest::SetUp();
    BootOnline();
  }
};

TEST_F(OnlineRoomHooksTest, ThePetOfferAfterATrialClosesWhenTheRoomLeavesTraining) {
  SetLevel(GameAdsManager::Instance()->levelEnableCat);
  Restart();
  MainMenu* screen = MainMenu::Instance();
  engine::Ref<MainMenu> ref(screen);
  MenuManager::Instance()->DisplayCatOfferPopup(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr,
                                                [ref] {
                                                  if (ref) ref->isShowingCatOfferPopup = true;
                                                });
  Run("frames 2");
  ASSERT_TRUE(screen->IsShowingCatOfferPopup());
  ASSERT_NE(ActivePopup<CatOfferPopup>(), nullptr);
  // Training goes on: the popup stays.
  Run("wait 1");
  EXPECT_NE(ActivePopup<CatOfferPopup>(), nullptr);
  Room()->UpdateExercise(Exercise::Punch);
  Run("frames 2");
  EXPECT_FALSE(screen->IsShowingCatOfferPopup());
  EXPECT_EQ(ActivePopup<CatOfferPopup>(), nullptr);
  Room()->UpdateExercise(Exercise::Training);
}

}  // namespace
