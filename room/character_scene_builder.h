#pragma once
// Scene content of the character, the pet, the finishing moves and the cutscenes: the templates
// (avatar forms, tools, hammer, cat, cutscene manager, model preview) and the builders the game
// scene's and the room scenes' builders call.
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class CharacterManager;
class FinishMoveManager;
class PetPatrolHandler;

namespace character_scene {

inline constexpr const char* kFormFolder = "Prefabs/Character/";
inline constexpr int kFormCount = 9;  // "Form_0" .. "Form_8"

// Registers every template above with the engine's resources.
void RegisterCharacterTemplates(engine::Engine& engine);
// Game scene: the character manager, the finishing-move set and the preview's parent.
CharacterManager* BuildGameSceneObjects(engine::GameObject* parent);
// Room scene: under the Training area, "Character" with its clip player and "Avatar", "NextForm",
// "Transformation", the level-up and training cameras, and the form set.
void BuildTrainingCharacter(engine::GameObject& trainingArea);
// Room scene: the pet's handler (tag "PetHandler") with its waypoints.
PetPatrolHandler* BuildPetHandler(engine::GameObject* parent, int waypointCount = 4);
// An avatar object named "Avatar" (animator, event relay, limbs, face, skins) under the parent.
engine::GameObject* BuildAvatar(engine::GameObject& parent, const std::string& formName);
// Gives an object the avatar's parts; its face material is named "<formName>_Face".
void FillAvatar(engine::GameObject& avatar, const std::string& formName);

}  // namespace character_scene
