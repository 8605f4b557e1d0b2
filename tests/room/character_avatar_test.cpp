/*
 * Checks what the character in a training room looks like after the manager has mapped the scene:
 * its form, body clip, materials, hair and held tools. Most tests set a level on the shared game
 * state, call MapRoomCharacterScene and then read the result back from the object tree. Avatar()
 * searches below training_, so a test that swaps rooms must repoint that field as well as the
 * manager's trainingArea. Mapping has to come before any look at the avatar's components, because
 * it fills focusingData and puts the avatar in place. The hair test needs no room and builds its
 * objects by hand on a bare engine.
 */
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "room/character_hair_controller.h"
#include "room/character_model_handler.h"

namespace {

class CharacterAvatarTest : public CharacterFixture {};

// The clip player sits on the "Character" node, the avatar's parent, not on the avatar itself.
// Both lookups are used directly, so the training object must already hold its character.
engine::Animation* ClipPlayer(engine::GameObject* training) {
  return training->transform().Find("Character")->gameObject().GetComponent<engine::Animation>();
}

TEST_F(CharacterAvatarTest, TheRoomShowsTheFormAndBodyClipOfTheLevel) {
  struct Case {
    int level;
    const char* form;
    const char* clip;
  };
  // The number in the form and clip names is the transformation step, not the level: level 10
  // shows step 2 and level 30 shows step 4.
  for (const Case& c : {Case{1, "Form_0", "Body_0"}, Case{10, "Form_2", "Body_2"}, Case{30, "Form_4", "Body_4"}}) {
    SCOPED_TRACE(c.level);
    // A fresh room each time: the forms placed in "NextForm" are used up once worn.
    engine::Destroy(training_);
    // The old pointer is dead after the destroy, and AvatarForm() and Avatar() both search from
    // training_, so it must point at the new room before anything is read.
    training_ = engine::GameObject::Create("Training");
    character_scene::BuildTrainingCharacter(*training_);
    manager_->trainingArea = training_;
    // Drops what was recorded for the previous room, so the mapping fills these references from
    // the new one.
    manager_->focusingData = {};
    SetLevel(c.level);
    manager_->MapRoomCharacterScene(true);
    EXPECT_EQ(AvatarForm(), c.form);
    EXPECT_EQ(Avatar()->name(), "Avatar");
    EXPECT_EQ(ClipPlayer(training_)->currentClipName(), c.clip);
    ASSERT_TRUE(manager_->focusingData.characterAvatarAnimator);
    EXPECT_EQ(&manager_->focusingData.characterAvatarAnimator->gameObject(), Avatar());
    EXPECT_TRUE(manager_->focusingData.characterAvatarAnimator->keepAnimatorStateOnDisable);
  }
}

TEST_F(CharacterAvatarTest, LevelUpAtATransformingLevelPlaysItsCutsceneAndEndsInTheNextForm) {
  SetLevel(9);  // "Transformation_2:Form_2:Body_2"
  manager_->MapRoomCharacterScene(true);
  EXPECT_EQ(AvatarForm(), "Form_1");
  auto* cutscene = training_->transform().Find("Transformation/Transformation_2");
  ASSERT_NE(cutscene, nullptr);

  // The return value is the cutscene's length in seconds. Body clip and avatar have already
  // changed when the call returns, which is why they are checked before any time passes.
  const float length = manager_->LevelUpTransformation();
  EXPECT_FLOAT_EQ(length, 3.0f);
  EXPECT_TRUE(cutscene->gameObject().activeSelf());
  EXPECT_EQ(ClipPlayer(training_)->currentClipName(), "Body_2");
  EXPECT_EQ(AvatarForm(), "Form_2");
  // The cutscene's avatar track follows the new avatar.
  auto* director = cutscene->gameObject().GetComponent<engine::PlayableDirector>();
  EXPECT_EQ(director->GetGenericBinding("Animation Track (3)"), manager_->focusingData.characterAvatarAnimator.Get());
  // 3.1 s is just past the 3.0 s cutscene, so its object must be hidden again while the new avatar
  // stays visible.
  Seconds(3.1);
  EXPECT_FALSE(cutscene->gameObject().activeSelf());
  ASSERT_NE(Avatar(), nullptr);
  EXPECT_TRUE(Avatar()->activeSelf());
  EXPECT_EQ(AvatarForm(), "Form_2");
}

TEST_F(CharacterAvatarTest, LevelWithoutCutsceneTransformsNothingAndTheSantaSkinStopsTransformations) {
  SetLevel(10);
  manager_->MapRoomCharacterScene(true);
  // Kept to compare by address: a replacement avatar of the same form would still fail the check
  // below.
  engine::GameObject* before = Avatar();
  // A length of 0 means that no transformation was started.
  EXPECT_FLOAT_EQ(manager_->LevelUpTransformation(), 0.0f);
  Frames(2);
  EXPECT_EQ(Avatar(), before);
  EXPECT_TRUE(Avatar()->activeSelf());

  SetLevel(16);
  // Puts the Santa skin on at once; the level-up after it must return 0 and leave that skin in
  // place.
  manager_->SetUnlockSanta();
  EXPECT_EQ(AvatarForm(), "Santa");
  EXPECT_FLOAT_EQ(manager_->LevelUpTransformation(), 0.0f);
  Frames(2);
  EXPECT_EQ(AvatarForm(), "Santa");
  EXPECT_TRUE(Avatar()->activeSelf());
}

TEST_F(CharacterAvatarTest, BodySkinPutsTheTypesMaterialsFirst) {
  manager_->MapRoomCharacterScene(true);
  manager_->UpdateCharacterBodyModelSkin(BodyAvatarType::NINJA);
  auto* model = Avatar()->GetComponent<CharacterModelHandler>();
  EXPECT_EQ(model->body->sharedMaterial()->name, "Body_6");
  EXPECT_EQ(model->head->sharedMaterial()->name, "Head_6");
  // A type without a setting leaves the materials as they are.
  model->bodyAvatarTypeSetting.clear();
  model->ActiveCharacterType(BodyAvatarType::TITAN);
  EXPECT_EQ(model->body->sharedMaterial()->name, "Body_6");
}

// Counts the tools held in one hand. The hand's name is put before each arm bone, so "Right" leads
// through RightShoulder, RightArm, RightForeArm and RightHand to Weapon. Only direct children
// named "Tool" add to the count, and the whole path must exist.
int ToolsUnder(engine::GameObject* avatar, const char* hand) {
  engine::Transform* weapon = avatar->transform().Find(
      std::string("Hip/Spine/Spine2/Chest/") + hand + "Shoulder/" + hand + "Arm/" + hand + "ForeArm/" + hand + "Hand/Weapon");
  int n = 0;
  for (int i = 0; i < weapon->childCount(); ++i) n += weapon->GetChild(i).gameObject().name() == "Tool";
  return n;
}

TEST_F(CharacterAvatarTest, ToolsGoIntoTheHandsByTheirNameAndUnknownSavedNamesFallBack) {
  manager_->MapRoomCharacterScene(true);
  // An empty template is enough to make this name loadable. Its last two parts read as exercise
  // 1.5 and three hands.
  engine_.resources().RegisterTemplate("Prefabs/Tool/99-Odd_1.5_3", [](engine::GameObject&) {});
  auto* animator = manager_->focusingData.characterAvatarAnimator.Get();

  // The name ends in _4_1: exercise 4 goes to the animator and one hand means the right one.
  manager_->UpdateAccessory("23-Kettlebell_4_1", true);
  EXPECT_EQ(ToolsUnder(Avatar(), "Right"), 1);
  EXPECT_EQ(ToolsUnder(Avatar(), "Left"), 0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Exercise"), 4);
  EXPECT_EQ(manager_->_accessoryName, "23-Kettlebell_4_1");

  manager_->UpdateAccessory("99-Odd_1.5_3", true);  // three hands: nothing held
  EXPECT_EQ(ToolsUnder(Avatar(), "Right"), 0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Exercise"), 1.5f);

  engine::LogCapture log;
  // Three kinds of bad name: a file path, a real tool with its folder in front, and a well-formed
  // name that has no template.
  for (const char* bad : {"../../etc/passwd", "Prefabs/Tool/20-MeatLeg_2_2", "NoSuchTool_1_1"}) {
    SCOPED_TRACE(bad);
    // Forgets the tool worn in the pass before, so the saved name alone decides what this call
    // puts on.
    manager_->_accessoryName.clear();
    state_.CurrentEquipItem = bad;
    manager_->UpdateAccessory();
    // The fallback is also written back to the saved state, replacing the bad name. It is a
    // two-handed tool, hence one in each hand.
    EXPECT_EQ(state_.CurrentEquipItem, "20-MeatLeg_2_2");
    EXPECT_EQ(ToolsUnder(Avatar(), "Right"), 1);
    EXPECT_EQ(ToolsUnder(Avatar(), "Left"), 1);
  }
  EXPECT_TRUE(log.Contains("[Character]"));
}

TEST_F(CharacterAvatarTest, ToolNamesAreParsedFromTheirLastTwoParts) {
  CharacterManager::ToolSpec spec;
  EXPECT_TRUE(CharacterManager::ParseToolName("20-MeatLeg_2_2", spec));
  EXPECT_FLOAT_EQ(spec.exercise, 2);
  EXPECT_EQ(spec.hands, 2);
  // Parts are taken from the end, so extra underscores in front do no harm: "a_b_1.5_1" gives
  // exercise 1.5 and one hand.
  EXPECT_TRUE(CharacterManager::ParseToolName("a_b_1.5_1", spec));
  EXPECT_FLOAT_EQ(spec.exercise, 1.5f);
  // Two parts are too few, and below "two" is not a number; both make the parse return false.
  EXPECT_FALSE(CharacterManager::ParseToolName("20-MeatLeg_2", spec));
  EXPECT_FALSE(CharacterManager::ParseToolName("x_two_2", spec));
}

}  // namespace

namespace {

TEST_F(CharacterAvatarTest, ALoadedRoomSceneGetsItsCharacterMappedWithTheWornTool) {
  engine::Destroy(training_);
  // With the old area gone and the reference emptied, the later check on trainingArea can only
  // pass if loading the scene set it.
  manager_->trainingArea.Reset();
  engine_.scenes().RegisterBuilder("TestRoom", [](engine::Scene&) {
    engine::GameObject* training = engine::GameObject::Create("Training");
    character_scene::BuildTrainingCharacter(*training);
  });
  // Level and tool must be set before the load, since the mapping happens during it and the test
  // never calls MapRoomCharacterScene itself.
  SetLevel(30);
  state_.CurrentEquipItem = "23-Kettlebell_4_1";
  ASSERT_TRUE(engine_.scenes().LoadScene("TestRoom", engine::LoadSceneMode::Additive));
  ASSERT_TRUE(manager_->trainingArea);
  training_ = manager_->trainingArea.Get();
  EXPECT_EQ(AvatarForm(), "Form_4");
  EXPECT_EQ(ToolsUnder(Avatar(), "Right"), 1);
  EXPECT_FLOAT_EQ(manager_->focusingData.characterAvatarAnimator->GetFloat("Exercise"), 4);
}

}  // namespace

namespace {

TEST(CharacterHairTest, HairFollowsTheTypeListsAndSameTypeSettingsApplyInOrder) {
  engine::Engine engine;
  auto* go = engine::GameObject::Create("Avatar");
  auto* hair = go->AddComponent<CharacterHairController>();
  auto* a = engine::GameObject::Create("HairA", go);
  auto* b = engine::GameObject::Create("HairB", go);
  auto* untouched = engine::GameObject::Create("HairC", go);
  // One hair serves two types, one serves a single type, and the last has an empty list, which
  // means that SelectHair leaves it alone.
  hair->hairLst = {{{BodyAvatarType::NINJA, BodyAvatarType::TITAN}, a}, {{BodyAvatarType::DEFAULT}, b}, {{}, untouched}};
  hair->SelectHair(BodyAvatarType::TITAN);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(untouched->activeSelf());
  hair->SelectHair(BodyAvatarType::PIRATE);  // listed nowhere: every listed hair hides
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(untouched->activeSelf());

  auto* model = go->AddComponent<CharacterModelHandler>();
  model->body = engine::GameObject::Create("Body", go)->AddComponent<engine::SkinnedMeshRenderer>();
  // Two material slots, to show that a setting replaces slot 0 and keeps slot 1.
  model->body->sharedMaterials = {engine::Material::Create("old"), engine::Material::Create("second")};
  // Both entries match BRUTE and are applied in list order, so the second overwrites the first and
  // "later" ends up in slot 0.
  model->bodyAvatarTypeSetting = {{BodyAvatarType::BRUTE, nullptr, nullptr, engine::Material::Create("first")},
                                  {BodyAvatarType::BRUTE, nullptr, nullptr, engine::Material::Create("later")}};
  model->ActiveCharacterType(BodyAvatarType::BRUTE);
  EXPECT_EQ(model->body->sharedMaterials[0]->name, "later");
  EXPECT_EQ(model->body->sharedMaterials[1]->name, "second");
}

}  // namespace
