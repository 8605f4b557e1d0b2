// The generators' upgrade effects on the whole game: a Power upgrade plays on the avatar, a new
// Power level plays its own effect for 2.5 s, a Weight upgrade plays on the held tool.
#include <gtest/gtest.h>

#include "engine/particles.h"
#include "room/character_manager.h"
#include "room/economy_database.h"
#include "room/level_up_fixture.h"

namespace {

struct UpgradeEffectsTest : LevelUpFixture {
  static engine::GameObject* AvatarChild(const char* name) {
    engine::Animator* avatar = CharacterManager::Instance()->focusingData.characterAvatarAnimator.Get();
    engine::Transform* child = avatar ? avatar->transform().Find(name) : nullptr;
    return child ? &child->gameObject() : nullptr;
  }
  static bool Playing(const engine::GameObject* effect) {
    const auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    return effect && effect->activeInHierarchy() && particles && particles->isPlaying();
  }
};

TEST_F(UpgradeEffectsTest, EachGeneratorsUpgradePlaysItsEffectWhereItBelongs) {
  State().SetMoney(1e6);
  engine::GameObject* upgrade = AvatarChild("UpgradePower");
  engine::GameObject* fresh = AvatarChild("NewPower");
  ASSERT_TRUE(upgrade && fresh);
  EXPECT_FALSE(upgrade->activeSelf());
  Run("click Power/None");
  EXPECT_TRUE(Playing(upgrade));
  EXPECT_FALSE(fresh->activeSelf()) << "a step is no new level";

  const auto& tools = CharacterManager::Instance()->_accessories;
  ASSERT_FALSE(tools.empty());
  for (const auto& tool : tools) ASSERT_FALSE(tool->transform().Find("Upgrade")->gameObject().activeSelf());
  Run("click Weight/None");
  for (const auto& tool : tools) EXPECT_TRUE(Playing(&tool->transform().Find("Upgrade")->gameObject()));

  // A new Power level shows its own effect, for 2.5 s.
  Room()->Power()->LevelUpGenerator(0);
  EXPECT_TRUE(Playing(fresh));
  Run("wait 2.4");
  EXPECT_TRUE(fresh->activeSelf());
  Run("wait 0.2");
  EXPECT_FALSE(fresh->activeSelf());
}

}  // namespace
