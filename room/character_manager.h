#pragma once
// The training room's character: the avatar form of each level, the level body clip and the body
// transformation, the body skin, the Santa skin, the tool in the hands, the lobby face and the
// gold-membership model preview. The training room (GameRoomManager) forwards its character
// operations here and maps the room scene's character nodes into `focusingData`.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/body_avatar_type.h"
#include "core/singleton.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/timeline.h"
#include "engine/transform_path_cache.h"
#include "room/exercise.h"
#include "room/focusing_data.h"

class CharacterFaceHandler;
class NewModelTypeReviewHandler;

class CharacterManager : public Singleton<CharacterManager> {
 public:
  static constexpr const char* kAvatarName = "Avatar";
  static constexpr const char* kAvatarTrackName = "Animation Track (3)";

  // ---- Set with the scene ----
  // The Training area (the exercise mapping's Training entry): holds "Character/Avatar".
  engine::Ref<engine::GameObject> trainingArea;
  FocusingData focusingData;
  std::string defaultEquipItem = "20-MeatLeg_2_2";
  std::string m_CharacterAccessoriesHammer = "Prefabs/Tool/Hammer";  // template path
  std::string goCharacterSanta = "Prefabs/Character/Santa";           // template path
  std::string m_CharacterWeaponL = "Avatar/Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/Weapon";
  std::string m_CharacterWeaponR = "Avatar/Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/Weapon";
  std::string m_CharacterBoxingL = m_CharacterWeaponL + "/Boxing";
  std::string m_CharacterBoxingR = m_CharacterWeaponR + "/Boxing";
  std::string m_CharacterSpine = "Avatar/Hip/Spine";
  std::string m_CharacterPower = "Avatar/Hip/Spine/Spine2";
  std::string m_CharacterMotion = "Avatar/Hip/Spine/Spine2/Chest/Neck/Head/RootHead/Head_Source";
  engine::Ref<engine::GameObject> TrainingEquipmentCam;
  // The preview set's template and where its single copy goes.
  std::string reviewModelSkinGO = "Prefabs/Cutscenes/ModelReview";
  engine::Ref<engine::GameObject> reviewModelSkinGOParent;

  // ---- State ----
  // True from construction until start-up reads the owned skin models; SetUnlockSanta sets it for good.
  bool _isUnlockSkinSanta = true;
  std::vector<engine::Ref<engine::GameObject>> _accessories;
  std::string _accessoryName;
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> _FXs;
  std::vector<engine::Ref<engine::GameObject>> _fxsSpeedUp = std::vector<engine::Ref<engine::GameObject>>(3);
  bool _isInitSpeedUpVFX = false;
  bool _isPlayingSpeedupVFX = false;
  engine::Ref<engine::GameObject> reviewModelSkin;
  engine::Ref<NewModelTypeReviewHandler> reviewModelSkinHandler;
  std::function<void()> OnGoldMembershipPreviewPopupBack;

  // What the room does for the character: switch the room state (the training room's
  // UpdateExercise runs first when it exists), play an exercise's background music.
  engine::Event<Exercise> exerciseRequested;
  engine::Event<Exercise> musicRequested;

  // ---- Start-up ----
  // Santa skin on exactly when the player owns a skin model (a start hook, before the room loads).
  void LoadingStartGame();
  // A loaded scene with a "Training" area holding the form set is the room: its character is
  // mapped here, and the room reads these nodes from `focusingData`.
  void OnSceneLoaded(engine::Scene& scene);

  // ---- Body type and skins ----
  void UpdateCharacterBodyModelSkin(BodyAvatarType type);
  void SetUnlockSanta();

  // ---- Form and transformation ----
  // Maps the Training area's character nodes (the character part of the room scene's mapping).
  void MapRoomCharacterScene(bool reUpdateAvatar);
  void UpdateCharacterAvatarTemplate();
  void CheckUpdateCharacterAvatarAnimatorRef();
  void UpdateCharacterTransformationTimelineAuto();
  void UpdateCharacterTransformationTimelineManual(const std::string& oldName, engine::GameObject* newOne);
  void UpdateLevelAnim(int level, bool equal = false);
  void PlayTransformationClip(const std::string& transformation);
  float PlayTransformationAnim(int level, bool cutscene);
  float LevelUpAnim(bool cutscene);
  void ChangeCharacter(const std::string& form);
  float PlayTransformationCutscene(const std::string& cutsceneName);
  engine::AnimationClipPtr GetTransformationClip(const std::string& clipName) const;
  engine::PlayableDirector* GetTransformationCutscene(const std::string& name) const;
  // Seconds the level-up flow waits; run while the state still holds the completed level.
  float LevelUpTransformation();
  void UpdateMotion();
  void SetCharacterObjectInPositionScene();

  // ---- Tools ----
  engine::Transform* GetCharacterNodeTrans(const std::string& path) const;
  void CleanAccessory();
  void UpdateAccessory(const std::string& accessory, bool isNew);
  void UpdateAccessory();
  void UpdateAccessoryHammer();
  // The tool's template path, or "" when the name is unsafe or has no template (logged).
  std::string GetAccessoryTemplate(const std::string& name) const;
  void ShowBoxing();
  void HideBoxing();
  void UpdateAccessoryEquipmentCam();
  void ActiveEquipment3DAvatar(bool isActive);
  void CleanupFX();
  // The training camera path: the level's camera position plus the worn item's adjustment.
  void UpdateMainCamPosition();

  // ---- Gold-membership model preview ----
  void InitModelReviewSkinGO();
  void ShowModelSkinReview(int index, std::function<void()> onBack);
  void IncreaseModelSkinReview();
  void DecreaseModelSkinReview();
  void HideModelSkinReviewScreen();
  // The training animation speed screen 0 of the preview plays at (the room's `finalAnimSpeed`,
  // read from the avatar before the room leaves Training).
  float reviewTrainingSpeed = 1;

  // A tool template name "<id>-<Name>_<exercise>_<hands>": false with fewer than three parts or
  // numbers that do not parse.
  struct ToolSpec {
    float exercise = 0;
    int hands = 0;
  };
  static bool ParseToolName(const std::string& templateName, ToolSpec& spec);
  static std::vector<std::string> SplitTransformation(const std::string& text);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RequestExercise(Exercise exercise);
  engine::ListenerId sceneListener_ = 0;
  engine::GameObject* TrainingAvatar() const;
  engine::GameObject* InstantiateAvatar(const std::string& templatePath, engine::GameObject* parent);
  void ReplaceAvatar(engine::GameObject* oldAvatar, const std::string& templatePath);
  // Puts the tool into the hands under `root`; returns the instances.
  std::vector<engine::Ref<engine::GameObject>> HoldTool(const std::string& templatePath, const ToolSpec& spec,
                                                        engine::Transform* right, engine::Transform* left,
                                                        bool name);
  void CompleteTransformation(engine::Ref<engine::GameObject> hiddenAvatar);
  int CurrentLevel() const;
  // The lobby face found on the avatar, kept while it stays alive on that same avatar.
  engine::Ref<CharacterFaceHandler> lobbyFace_;
  // The avatar under the character, looked up on every training pass.
  engine::TransformPathCache avatar_;
};
