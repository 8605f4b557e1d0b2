#pragma once
// The game's entry component. Its state side (the player state, the offline seconds, the version
// flag, the progression reset) is core/game_manager.cpp; its start-up, which reaches every
// subsystem, is the composition root in game/game_manager_startup.cpp.
#include <functional>
#include <memory>
#include <string>

#include "core/date_time.h"
#include "core/singleton.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"

class GameState;
class GameConfigManager;
class ResourceManager;
class GameIAPManager;
class GamePNManager;
enum class ShopPopupItemType;
namespace engine {
class Camera;
class CameraBrain;
}

class GameManager : public Singleton<GameManager> {
 public:
  // Out of line: the configuration facade and the sprite cache are only declared here.
  GameManager();
  ~GameManager() override;

  // The player state, owned by the save manager; set when the state is loaded.
  ::GameState* GameState = nullptr;
  // The running game's player state, or nullptr before start-up has loaded it.
  static ::GameState* CurrentState() {
    GameManager* gm = Instance();
    return gm ? gm->GameState : nullptr;
  }
  // The shop catalogue; created by the configuration step of start-up.
  std::shared_ptr<::GameIAPManager> GameIAPManager;
  // Seconds between the saved end of play and now, never negative.
  double OfflineTimeSeconds = 0;
  // Set by GameState::Init when the saved app version differs from the running one.
  bool IsVersionUpdate = false;

  // Recomputes OfflineTimeSeconds from the state (at load and on each resume). Measured on a UTC
  // basis, so a clock-zone or daylight-saving change adds or removes nothing.
  void UpdateOfflineTimeSeconds();
  // Profile reset: offline seconds 0, the state's progression reset, then the save file.
  void GameReset();

  // ---- Start-up (the entry component's own sequence) -----------------------------------------
  // Raised when the store re-initialisation has made the store ready.
  engine::Event<> OnReconnectFinish;
  // Raised once, at the very end of start-up.
  engine::Event<> CallbackWhenLoadGameDone;
  // Raised when start-up has loaded (or created) the player state, before the saved settings are
  // pushed out; listeners subscribe to the state here (StateSubscriptions::WhenLoaded).
  engine::Event<::GameState&> StateLoaded;

  // Created by the configuration routine; absent before.
  std::unique_ptr<::GameConfigManager> GameConfigManager;
  std::unique_ptr<::ResourceManager> ResourceManager;
  // Set with the scene.
  engine::Ref<::GamePNManager> GamePNManager;
  // The main screen's and its top bar's objects (set with the scene), switched on by start-up;
  // the shop's top bar, set by the popup hub when it loads the shop.
  engine::Ref<engine::GameObject> mainMenuObject, headMenuObject, headMenuShopObject;
  // The main camera's brain (set with the scene): the end of loading waits while it blends.
  engine::Ref<engine::CameraBrain> cameraBrain;
  // Shows or hides the shop's top bar (the main screen's shop tab).
  void ActiveShopTopBarObject(bool isActive);

  bool IsCheatEnable = false;
  // "config_game" member "enable_debug_console" of an online configuration; off without it, so a
  // store build never has a console, unless the build is a developer build. Never read from the
  // settings store, which the player can edit.
#ifdef CAVOLTA_DEBUG_CONSOLE
  static constexpr bool DebugConsoleInBuild = true;
#else
  static constexpr bool DebugConsoleInBuild = false;
#endif
  bool IsEnableDebugConsole = DebugConsoleInBuild;
  bool LoadingStartGameFinished = false;
  bool isLoadConfigOnline = false;
  bool isInitRemoteConfigDone = false;
  bool isLoadedCutSceneManager = false;
  int _targetFrameRate = 60;
  float _iapTimeout = 30;
  bool _enableMultiTouch = true;
  // Bound, in unscaled seconds, on each outside answer start-up waits for.
  double serviceWaitSeconds = 5;
  std::string termsOfServiceUrl = "https://harbisk.example/terms";
  std::string privacyPolicyUrl = "https://harbisk.example/privacy";

  void RemoteConfigUpdate(bool isOnline);
  void DatabaseLoad(bool isDownloadSuccess, const std::string& savedConfigsPath, std::function<void()> callBack);
  void LoadGameState();
  bool CheckShopAdsReady(ShopPopupItemType shopType, DateTime currentTime) const;
  void LoadCutSceneManager();
  // Switches the cutscene object on or off (when its state differs), then calls callback.
  void SetActiveCutSceneGame(bool isActive, std::function<void()> callback = nullptr);
  // Switches all touch input of the interface off or on (the event system's object).
  void SetActiveEventSystem(bool isActive);
  // The scene's main camera, taken when the component is created.
  engine::Ref<engine::Camera> MainCamera;
  // Switches the main camera's object on or off.
  void SetCamera(bool active);
  void EnsureCutSceneManagerLoaded() { if (!isLoadedCutSceneManager) LoadCutSceneManager(); }
  void CheckDefaultOutfit();
  void OpenServicesLink();
  void OpenPolicyLink();
  void EnsureInitIAPManager(std::function<void()> callback);
  // `onGiveUp` (may be empty) runs when the store turns out to be unavailable, after its alert.
  void EnsureInitIAPManager(std::function<void()> onInternetConnectSuccess, std::function<void()> onInternetConnectFail,
                            std::function<void()> onGiveUp = {});
  engine::Routine ReInitIAPManager(std::function<void()> finish, std::function<void()> isIAPDisable);
  // Whether a cheat list ("1.2.0, 1.3.0") names this version exactly.
  static bool CheatListNamesVersion(const std::string& list, const std::string& version);

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine LoadingGame();
  engine::Routine LoadingGameConfigs(std::function<void(bool)> loadDone);
  engine::Routine WaitForReferenceTime();
  engine::Routine WaitForAdNetworks();
  engine::Routine BundleCheckBound(std::function<void(bool, const std::string&)> onBundle);
  void ApplyDailyResets();
  void OnRemoteConfigReady(bool isOnline);
  void ConfigFanOut();
  void SendFirstOpenEvents();
  void FinishLoading();

  bool isNeedToWaitingForInitIAP = false;
  engine::Ref<engine::GameObject> cutSceneManagerSceneObject;
  engine::Ref<engine::GameObject> eventSystemObject_;
};
