#pragma once
// The training room's controller: the length of the training cycle (Power against Weight, the
// equipment's speed bonus, the tap factor), the room's remote configuration, the tap and drag of
// the tap zone, the generators' queries, the room scene of the current map, and the saves on pause
// and quit. The player state pays the income once per cycle.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/body_avatar_type.h"
#include "core/currency.h"
#include "core/game_sound_manager.h"
#include "core/singleton.h"
#include "core/state_subscriptions.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/transform_path_cache.h"
#include "room/exercise.h"
#include "room/focusing_data.h"
#include "room/room_message.h"
#include "room/trigger_is_revamp_point.h"
#include "ui/hb_loading_screen_hud.h"

class CharacterManager;
class PetPatrolHandler;
class SceneMiniToHide;
class _EconomyDatabase;
class InputHandler;
struct LevelSet;
class GameState;
namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine


class GameRoomManager : public Singleton<GameRoomManager> {
 public:
  static constexpr const char* kPower = "Power";
  static constexpr const char* kWeight = "Weight";
  // Below this, a cycle would pay more than once a frame: the cycle never gets shorter.
  static constexpr float kMinCycleSeconds = 0.01f;

  // ---- Set with the scene ----
  float m_MinSpeed = 3;
  float m_BotSpeed = 2;
  float m_TopSpeed = 1;
  float m_MaxSpeed = 0.5f;
  float m_TapIncomeDelta = 0.2f;
  int m_LevelUpExp = 50;
  engine::Ref<InputHandler> m_InputHandler;
  std::vector<engine::Ref<_EconomyDatabase>> economyDatabases;
  // Background music per room state.
  std::map<Exercise, SoundData> m_BGM;
  SoundData victorySFX;  // a won battle-pass fight
  // Speed-up effect templates: one on the character's spine, a trail on each hand.
  std::string m_FXSpeedUp = "Prefabs/Effects/SpeedUp";
  std::string m_FXTrailSpeedUp = "Prefabs/Effects/TrailSpeedUp";

  // ---- Remote configuration ----
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  static std::string EconomyCoinRewardDetailDefault();
  ::SplashScreenTheme SplashScreenTheme() const { return splashScreenTheme; }
  int SetRoomBg3D() const { return m_setRoomBG_3D; }
  const std::optional<std::vector<Exercise>>& ExercisesOnBanner() const { return _exercisesOnBanner; }
  bool EconomyCoinRewardEnable() const { return economyCoinRewardEnable; }
  const std::map<int, int>& EconomyCoinRewardDetailDict() const { return economyCoinRewardDetailDict; }
  float TapIncomeDelta() const { return m_TapIncomeDelta; }
  int CameraRotateTrack() const { return m_cameraRotateTrack; }
  int FlowTransformationIndex() const { return m_flowTransformationIndex; }

  // ---- Start hook and the room scene ----
  void LoadingStartGame();
  // Loads the room scene of the current map ("C{Map}", "C{Map}B" as a fallback) beside the game scene.
  void LoadRoomScene(std::function<void(bool)> loadFinish = nullptr);
  void InitTheRoomScene();
  // What follows every room scene's load: the tutorial's loaned tickets, the room's mapping and
  // generators, the frame-rate profile 3 s later, Training, the intro's bindings, the tutorial
  // check (after the tracking explainer when it shows; skipped after a map change), the objects
  // minigames hide, the host's character parent, the body skin and a save; then loadFinish(true).
  void PostLoadRoomScene(bool isNeedToAutoCheckTutorial, std::function<void(bool)> loadFinish);
  // With true, the tutorial checks what to start 1 s later.
  void CallCheckingTutorial(bool isNeedToAutoCheckTutorial);
  void UpdateFpsProfile();
  void UpdateExercise(Exercise exercise);
  Exercise CurrentExercise() const { return _currentExercise; }
  bool IsRoomSceneLoaded() const { return roomSceneLoaded_; }

  // ---- The cycle ----
  // Recomputes the cycle; a factor above 0 shortens it and restarts the countdown from it.
  void UpdateIncomeSpeed(float factor);
  // Base cycle seconds from Power against Weight.
  float IncomeSpeed();
  // The base cycle for Power level P, the first other generator level that differs (none when all
  // are equal) and Power's progress t inside its level.
  static float ComputeIncomeSpeed(int powerLevel, std::optional<int> otherLevel, float t, float minSpeed, float botSpeed,
                                  float topSpeed, float maxSpeed);
  void TapIncome() { UpdateIncomeSpeed(m_TapIncomeDelta); }
  // The tap zone's tap and drag.
  void OnTap();
  void OnDrag(float velocity);
  // The training camera, its dolly following the room's rotate track (bound once per camera);
  // nullptr without a training camera.
  engine::VirtualCamera* GetVirtualCamInfo();
  float FinalAnimSpeed() const { return finalAnimSpeed; }
  float CycleCountdown() const { return _animSpeedFactor; }
  // The speed-up effects (room/game_room_manager_speed_up.cpp), kept with the character's effects.
  static constexpr const char* kSpeedUpFx = "SpeedUp";
  // Fight booster effects on the character, kept per key in the character's effect table.
  std::string m_FXDamage = "Prefabs/Effects/DamageBooster";
  std::string m_FXHealth = "Prefabs/Effects/HealthBooster";
  std::string m_CharacterWeaponL = "Avatar/Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/Weapon";
  std::string m_CharacterWeaponR = "Avatar/Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/Weapon";
  // Shown until stopped; `duration` is not used.
  void PlayDamageBooster(const std::string& key, float duration);
  // Shown for `duration` seconds.
  void PlayHealthBooster(const std::string& key, float duration);
  void StopBooster(const std::string& key) { PlayFX(key, false); }
  void PlayFX(const std::string& key, bool value);
  void PlaySpeedUpVFX();
  void HideSpeedUpVFX();
  bool IsPlayingSpeedUpVFX() const;
  // Level progress: MoneyEarned over the level's target; 0 without a level row.
  float GetProgressValue();
  bool IsShowTargetDebug = false;

  // Routes an animation event "group.event[.limb]".
  void AlertObservers(const std::string& message);
  // The same for a message already split (its views point into the event's text, which the
  // handler holds unchanged while it sends).
  void AlertObservers(const RoomMessage& message);
  void GenerateMoney();
  // Where a payout's icons start (the character's chest, on the canvas) and where its money icon
  // lands (the anchor, on the canvas).
  struct PayoutEnds {
    engine::Vec3 start, target;
  };
  PayoutEnds WorkOutPayoutEnds(const engine::Camera& camera, const engine::Canvas& canvas,
                               const engine::RectTransform& anchor) const;
  // The same, kept between payouts while nothing it reads has changed (see keptEnds_).
  PayoutEnds KeptPayoutEnds(const engine::Camera& camera, const engine::Canvas& canvas,
                            const engine::RectTransform& anchor) const;
  void ShowOfflineEarning();
  bool HasEarning() const { return hasEarning; }
  void SetHasEarning(bool v) { hasEarning = v; }

  // ---- Level-up flag (the level-up flow sets and clears it) ----
  bool IsLevelUpInProgress() const { return isLevelUpInProgress; }
  void SetIsLevelUpInProgress(bool v) { isLevelUpInProgress = v; }
  // Raised once per completed level update (the tab buttons re-check their locks).
  engine::Event<> LevelUpFinished;

  // ---- Level-up flow (room/game_room_manager_level_up.cpp) ----
  // The chain tap -> presentation -> reward popup and transformation -> training view and story
  // cutscene -> fight gate -> level and map update -> interstitial point -> after-level-up checks.
  // Every path of the chain ends in LevelUpCallback, which clears the flag.
  void LevelUp(std::function<void()> finish);
  void LevelUpForTool();
  void LevelUpSet(std::function<void()> finish);
  void LevelUpProcess();
  void LevelUpActionProcess();
  void LevelUpMinigame();
  void LevelUpDatabase(std::function<void()> finish);
  float LevelUpAnim(bool cutscene);
  void GenerateExp();
  // A level row follows the current level: the level-up never goes past the table.
  bool HasNextLevel() const;
  bool IsFightingBoss() const { return _isFightingBoss; }
  // The lost level-up fight was abandoned (the minigame host's reset).
  void OnLevelUpFightAbandoned();
  // The story cutscene played after the level `progress` is completed, if any.
  struct LevelUpStory {
    int type = 0;  // CutsceneType
    int index = 0;
    float r = 0, g = 0, b = 0;
  };
  static std::optional<LevelUpStory> GetLevelUpStory(int progress);
  // Seconds after which an interstitial that never reports is taken as closed.
  float m_interstitialTimeout = 30;

  // ---- After-level-up checks (room/game_room_manager_level_up_checks.cpp) ----
  void LevelUpCallback(bool isDisplayRating);
  void UpdateMainCamPosition();
  void CheckUnlockNewSubmainItem(std::function<void()> finish);
  void CheckShowPunchTutorial();
  void CheckShowDisplayRatingManual();
  void ShowSubscriptionIAPIntro();
  void ShowRemoveAdIAPIntro();
  void ShowGoldMembershipIAPIntro();
  int levelUpCallbacks = 0;

  // ---- Room scenes and maps (room/game_room_manager_maps.cpp) ----
  // "C{map}", "C{map}B" when only that exists; an unknown map falls back to the first map's scene.
  static std::string RoomSceneName(int map);
  void MapRootSceneObjects();
  void FindLoadScene();
  void CacheNextMap(const std::string& name);
  void LoadNextMapCache(const std::string& name, std::function<void()> onComplete);
  void UpdateIntroScene(std::function<void()> finish);
  void ResetIntroScene();
  void UpdateCutscene();
  engine::GameObject* FindRootObject(const std::string& name) const;
  engine::GameObject* OutroCutscene() const { return _outroCutscene.Get(); }
  engine::Vec3 GetCharacterPowerPosition() const;
  bool IsPlayingCutScene() const { return _isPlayingCutScene; }
  bool IsLoadNextMapCache() const { return _isLoadNextMapCache; }
  const std::string& SceneLoaded() const { return _sceneLoaded; }
  engine::GameObject* ExerciseArea(Exercise exercise) const;
  // The exercise's own animator flags, music, gloves and tools (after the area switch).
  void ApplyExerciseState(Exercise exercise);
  // Fog of the map's variant: only in "C1", and only while training or at a machine.
  void UpdateFogSetting(bool isActiveFogInSetting, engine::Color color);
  // Covers (false) or uncovers (true) the room's root objects for a minigame scene.
  void ShowSceneSceneObject(bool value);
  // The objects that step aside for minigames, collected at the last room load.
  std::vector<SceneMiniToHide*> FindSceneMiniToHideObjs();
  void ActiveBattleAreaForTutorialBoss(bool isActive);
  // The tutorial's scripted beginning boss of that index; `finish` once the fight is over (after
  // the win's outro and result popup).
  void ShowTutorialBeginningBoss(int bossIndex, std::function<void()> finish);
  bool IsActiveTrainingRoom = true;

  // ---- Generators ----
  _EconomyDatabase* MinGenerator() const;
  int MinGeneratorLevel() const;
  // Read in place: Power and Weight are asked on every training cycle.
  _EconomyDatabase* GetGenerator(std::string_view name) const;
  _EconomyDatabase* Power() const { return GetGenerator(kPower); }
  _EconomyDatabase* Weight() const { return GetGenerator(kWeight); }
  // Income per training cycle of the generators alone.
  double TotalMoneyPerSecondByTask() const;
  // The kept sum of TotalMoneyPerSecondByTask, when it still holds for the current state, its task
  // revision and the generators' income generation (asked several times a frame).
  const double* KeptTaskIncome(const GameState* state, std::uint64_t tasks, std::uint64_t generators) const {
    const TaskIncome& kept = taskIncome_;
    if (!kept.set || kept.state != state || kept.tasks != tasks || kept.generators != generators ||
        kept.slots.size() != economyDatabases.size())
      return nullptr;
    for (std::size_t i = 0; i < kept.slots.size(); ++i)
      if (economyDatabases[i].Get() != kept.slots[i]) return nullptr;
    return &kept.sum;
  }
  void UpdateDatabaseEconomy();
  void TurnOffAllEconomyHolding();
  // Restarts the generator rows' upgradeable-arrow animations together.
  void ResetUpgradeableIconAnim();
  float GetPowerPercent() const;
  float GetWeightPercent() const;
  float GetPWPercentDelta() const { return GetPowerPercent() - GetWeightPercent(); }
  bool CheckOutOfMoneyForShowRandomMoneyAds() const;

  // ---- Effects and interstitial points (room/game_room_manager_minigames.cpp) ----
  // The generators' upgrade effects: Power's on the avatar ("New" shows "NewPower" for
  // kNewPowerFxSeconds, "Upgrade" shows "UpgradePower"), Weight's on the held tools' child of
  // that name; each shown child's particles play.
  static constexpr float kNewPowerFxSeconds = 2.5f;
  void PlayPowerFx(const std::string& name);
  void PlayToolFx(const std::string& name);
  // The point's record decides; `finish` runs exactly once on every path (also when the ad never
  // reports: after m_interstitialTimeout seconds).
  void PlayISWithCheck(TriggerISRevampPoint point, float duration, std::function<void()> finish,
                       std::function<void()> loadAdSuccess = nullptr);
  void PlayISWithCheck(TriggerISRevampPoint point, const std::string& analyticsPosition, float duration,
                       std::function<void()> finish, std::function<void()> loadAdSuccess);
  void PlayISIfAvailable(float duration, const std::string& analyticsPosition, std::function<void()> loadAdSuccess,
                         std::function<void()> finish);
  void PlayISLevelUpIfAvailable(float duration, std::function<void()> finish);
  void PlayISBattlePassIfAvailable(float duration, std::function<void()> finish);
  void PlayISMinigameIfAvailable(float duration, std::function<void()> finish);
  void PlayISEconomyUpgradeIfAvailable(float duration, std::function<void()> finish,
                                       std::function<void()> loadAdSuccess);
  void PlayISTriviaIfAvailable(float duration, std::function<void()> finish);
  void PlayISPracticeLoseIfAvailable(float duration, std::function<void()> finish);
  void PlayISBossLoseIfAvailable(float duration, std::function<void()> finish);
  void PlayISLevelUpPopupIfAvailable(float duration, std::function<void()> finish);
  void PlayISIdlePopupIfAvailable(float duration, std::function<void()> finish);
  void DisplayCoinRewardEffect(int number, float duration, std::function<void()> finish);
  // Fight entries: by area name ("Punch", "Boss"; an unknown name starts nothing).
  void GotoMinigame(const std::string& name, int id);
  // The dress-up room: nothing while a minigame scene is open. From the minigames popup, and from
  // the home screen's icon (which also reports the icon's tap).
  void ShowSubmain();
  void ShowSubmainMinigame() { ShowSubmain(); }
  void SubmainMiniagmeClicked();
  // The battle-pass fight of rung `gameID`: a win moves the active ladder one rung up; win or
  // lose, the battle pass opens again.
  void GotoMinigame(Exercise exercise, int gameID);
  // The trivia quiz's scene, unless a minigame scene is open.
  void ShowMinigameTrivia();
  // The punch machine (Mini_Punch) or the hammer machine (Mini_Hammer): the machine scene opens
  // through the host and the machine starts with the character once it has loaded.
  void ShowMinigamePunchHammer(Exercise minigame);
  // The character's win pose after a machine's score.
  void UpdateCharacterWin();
  // The debug console's fight and minigame commands (game_room_manager_console.cpp).
  static void SetTimingSpeed(float value);
  static void Punch(int id);
  static void Boss(int id);
  static void Battle(int id);
  static void Trivia();
  static void Mini_Punch();
  static void Mini_Hammer();
  int interstitialPointsFired = 0;

  // Plays the room state's music: only an entry with a clip that is marked as music.
  void PlayBackgroundMusic(Exercise key);

  // ---- Pet hooks ----
  // Creates the pet once the player's level reaches the ad policy's cat level.
  void CheckInitCatModel();
  // Starts the pet of the handler tagged "PetHandler", when the room has one.
  void InitPet();
  bool IsPetPurchasedOrTrial() const;
  void ForceSleepWhenEndTrialTime();
  // Shows or hides the pet handler's object, only on a change.
  void ActivePetRootParent(bool isActive);

  // ---- Character and tool (least until the avatar exists) ----
  void UpdateAccessory(const std::string& accessory, bool isNew);
  // Forwarded to the character (room/character_manager).
  void UpdateAccessoryEquipmentCam();
  // The character preview camera of the equipment screen, on or off.
  void ActiveEquipment3DAvatar(bool isActive);
  void UpdateCharacterBodyModelSkin(BodyAvatarType type);
  ::PetPatrolHandler* PetPatrolHandler() const { return _petPatrolHandler.Get(); }

  // What the stand-ins were last asked to show (tests).
  const std::string& ShownAccessory() const { return shownAccessory_; }
  BodyAvatarType ShownBodyType() const { return shownBodyType_; }
  // Income per cycle for tests that have no generators.
  void SetPetPatrolHandlerForTest(::PetPatrolHandler* handler);

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  StateSubscriptions state_;
  // The last payout's flying number: the income it shows rarely changes between payouts.
  KiloFormatted payoutNumber_;
  // The character's chest, where each payout's icons start.
  mutable engine::TransformPathCache chest_;
  engine::Transform* CharacterPowerTransform() const;
  // KeptPayoutEnds' answer and what it read: the chest (or none), camera, canvas and anchor, whose
  // chains' links are all watched; the camera's lens and the screen; the hierarchy and layout
  // generations (no object or component came or went, none was re-parented, no rectangle changed);
  // `moves` is the transform generation it was worked out at.
  struct KeptEnds {
    bool set = false;
    const engine::Transform* chest = nullptr;
    const engine::Camera* camera = nullptr;
    const engine::Canvas* canvas = nullptr;
    const engine::RectTransform* anchor = nullptr;
    float fieldOfView = 0, orthographicSize = 0;
    bool orthographic = false;
    int width = 0, height = 0;
    std::uint64_t hierarchy = 0, layout = 0, watched = 0, moves = 0;
    PayoutEnds ends;
  };
  mutable KeptEnds keptEnds_;
  bool KeptEndsStand() const;
  // TotalMoneyPerSecondByTask's sum, asked several times a frame: kept while the state, its task
  // records (TasksRevision), the generators' rows and overrides (IncomeGeneration) and the live
  // generator in each slot of economyDatabases are those it was taken with.
  struct TaskIncome {
    const GameState* state = nullptr;
    std::uint64_t tasks = 0;
    std::uint64_t generators = 0;
    std::vector<const _EconomyDatabase*> slots;
    double sum = 0;
    bool set = false;
  };
  mutable TaskIncome taskIncome_;
  [[gnu::noinline]] double WorkOutTaskIncome(const GameState* state) const;
  // The current level's row and whether the table has a next one, asked every frame by the top
  // bar: kept while the state, its customer and level and the level tables are those they were
  // found with (the row's fields are read from it each time). The customer is compared only when
  // the state's task revision, which moves with every change of customer, has moved.
  struct LevelRows {
    const GameState* state = nullptr;
    std::string customer;
    std::uint64_t tasks = 0;
    int progress = 0;
    std::uint64_t tables = 0;
    const LevelSet* row = nullptr;
    bool hasNext = false;
  };
  mutable LevelRows levelRows_;
  const LevelRows& CurrentLevelRows(const GameState& state) const;
  [[gnu::noinline]] const LevelRows& FindLevelRows(const GameState& state) const;
  void ApplyRemoteDocuments();
  void ReadCachedValues();
  void FillRewardTable(const std::string& text);
  // Saves at once, then asks the network time in the background and saves it when it comes.
  void SaveLastPlayTime();
  void MapRoomScene();

  int splashscreenBGIndex = 1;
  ::SplashScreenTheme splashScreenTheme = ::SplashScreenTheme::SUMMER;
  int m_cameraRotateTrack = 0;
  int m_setRoomBG_3D = 2;
  float m_setFlyingObjectLoop = 0;
  float m_setFlyingObjectShowInterval = 15;
  int m_flowTransformationIndex = 0;
  std::optional<std::vector<Exercise>> _exercisesOnBanner;
  bool economyCoinRewardEnable = true;
  std::map<int, int> economyCoinRewardDetailDict;
  std::string rewardDetailText_;

  Exercise _currentExercise = Exercise::Training;
  float _animSpeedFactor = 1;
  float finalAnimSpeed = 1;
  bool isLevelUpInProgress = false;
  bool hasEarning = false;
  bool callManualSpeedUpTapFinish = false;
  engine::Ref<engine::VirtualCamera> _dollyCamera;
  bool roomSceneLoaded_ = false;
  std::string _sceneLoaded;
  engine::ListenerId tapListener_ = 0, dragListener_ = 0;
  // The character's music request (the transformation); removed while the character lives.
  engine::Ref<CharacterManager> musicSource_;
  engine::ListenerId musicListener_ = 0;
  void ListenToCharacterMusic();

  // ---- Level-up flow and maps ----
  void LevelUpStart(std::function<void()> completion);
  void FinishLevelUpPlain();
  void FinishLevelUpAfterFight(bool showFS, int coinReward);
  void ChangeMap(int nextMap, std::function<void()> finish);
  void LoadNextMap(int nextMap, std::function<void()> finish);
  void PlayNextMapIntro(int nextMap, std::function<void()> finish);
  void MapExerciseAreas();
  void CheckShowFreeSponsorTutorial();
  void CheckingRewardGachaBagAndFreeEquipment();
  void CheckingActiveStarterPack();
  void CheckingShowStarterPackIntro();
  void CheckingShowProgressionPacksPopup();
  bool _isFightingBoss = false;
  bool _isPlayingCutScene = false;
  bool _isLoadNextMapCache = true;
  int levelUpRun_ = 0;
  engine::Ref<engine::GameObject> _outroCutscene;
  std::shared_ptr<engine::AsyncOperation> _nextMapAsync;
  std::string _nextMapName;
  std::vector<engine::Ref<engine::GameObject>> rootSceneObjects_;
  std::map<Exercise, engine::Ref<engine::GameObject>> _exerciseMapping;
  std::vector<int> _datasetsSubmainItem;
  std::vector<std::string> _datasetsEquipmentItem;
  bool isEnableFog = false;
  engine::Color fogColor = engine::Color::White();
  bool fogEnabledInitially = false;
  std::vector<engine::Ref<SceneMiniToHide>> SceneMiniToHides;
  std::vector<engine::Ref<engine::GameObject>> hiddenRootObjects_;
  bool manualRatingPending_ = false;
  int manualRatingRun_ = 0;

  // Goes with the room scene it belongs to.
  engine::Ref<::PetPatrolHandler> _petPatrolHandler;
  std::string shownAccessory_;
  BodyAvatarType shownBodyType_ = BodyAvatarType::DEFAULT;
};
