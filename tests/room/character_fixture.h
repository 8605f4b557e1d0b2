#pragma once
// A room with the character: the built-in level table, the character's templates, the game
// scene's character objects and a Training area; the player state is reached through a
// GameManager that never starts its start-up sequence.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/main_database.h"
#include "engine/engine.h"
#include "room/camera_training_config.h"
#include "room/camera_training_config_equipment_adjust.h"
#include "room/character_manager.h"
#include "room/character_scene_builder.h"

class CharacterFixture : public ::testing::Test {
 protected:
  CharacterFixture() {
    MainDatabase::LoadVariantDatabase("C1", "A", nullptr);
    character_scene::RegisterCharacterTemplates(engine_);
    // Inactive: the entry component never starts its start-up sequence here.
    engine::GameObject* gmObject = engine::GameObject::Create("GameManager");
    gmObject->SetActive(false);
    gm_ = gmObject->AddComponent<GameManager>();
    GameManager::SetInstance(gm_);
    state_.Init("1.0.0");
    gm_->GameState = &state_;
    engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    manager_ = character_scene::BuildGameSceneObjects(nullptr);
    training_ = engine::GameObject::Create("Training");
    character_scene::BuildTrainingCharacter(*training_);
    manager_->trainingArea = training_;
    manager_->_isUnlockSkinSanta = false;
  }
  ~CharacterFixture() override {
    GameManager::SetInstance(nullptr);
    CameraTrainingConfig::Unload();
    CameraTrainingConfig_EquipmentAdjust::Unload();
  }

  void SetLevel(int level) {
    state_.Progress = level;
    state_.Map = MainDatabase::GetLevelTransform("C1", 1, level) ? MainDatabase::GetLevelTransform("C1", 1, level)->Map : 1;
  }
  engine::GameObject* Avatar() const {
    engine::Transform* t = training_->transform().Find("Character/Avatar");
    return t ? &t->gameObject() : nullptr;
  }
  // The avatar's form, read from the name of its face material ("Form_2_Face").
  std::string AvatarForm() const;
  void Frames(int n) { engine_.RunFrames(n); }
  void Seconds(double s) { engine_.RunFor(s); }

  engine::Engine engine_;
  GameState state_;
  GameManager* gm_ = nullptr;
  CharacterManager* manager_ = nullptr;
  engine::GameObject* training_ = nullptr;
};
