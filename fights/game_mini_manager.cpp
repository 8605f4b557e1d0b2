/*
 * Runs fights inside the room and minigames in additively loaded scenes, and brings the player
 * back afterwards. A fight goes from Show to its controller, whose callback leads to OnFightEnd
 * and GameMiniManagerHide. A scene goes through a load coroutine, then CloseScene or HideMinigame,
 * then an unload coroutine that ends in SceneClosed. Both flows share one loading screen, and
 * _pendingHides keeps scene progress from disturbing a hide under way. isMiniGameSceneOpen admits
 * one scene at a time, and _isSceneClosing one close at a time.
 */
#include "fights/game_mini_manager.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "ads/monetizr_sponsored_manager.h"
#include "core/daily_mission_item_property.h"
#include "core/hb_vital_manager.h"
#include "core/once.h"
#include "core/remote_config_reader.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/find.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/text.h"
#include "fights/boss.h"
#include "fights/minigame.h"
#include "progression/daily_mission_manager.h"
#include "room/character_face_handler.h"
#include "room/exercise.h"
#include "room/finish_move_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/main_punch_config.h"
#include "room/scene_map_config.h"
#include "room/scene_mini_to_hide.h"
#include "services/game_analytics_manager.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/visible_group_type.h"

// Applies the battle-pass and fighting settings, then calls finish before returning, online or
// offline. Offline, the event text handed to the reader is empty.
void GameMiniManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  ++remoteConfigUpdateCalls;
  const std::string eventText = isOnline ? RemoteConfigReader::ValueOf("config_battlepass_event") : "";
  const nlohmann::json eventDoc = engine::ParseJson(eventText);
  RemoteConfigReader event("GameMiniManager", isOnline, eventText);
  // A JSON null leaves the event as it is (and caches it so); any other fetched document
  // without "showIntroPopup" switches the intro off.
  const bool isNull = isOnline && !eventDoc.is_discarded() && eventDoc.is_null() && !eventText.empty();
  if (isOnline && !isNull && !event.document().contains("showIntroPopup")) showBattlePassIntroPopup = false;
  // Kept so that a bad countdown can be undone: a configured 0 falls back to the value held before
  // this call.
  const int previousCountdown = countdownDays;
  event.Bool("enable", isBattlePassEvent).Int("countdown", countdownDays).Bool("showIntroPopup", showBattlePassIntroPopup);
  if (countdownDays < 1 || countdownDays > kMaxCountdownDays) {
    engine::Log::Warning("[GameMiniManager] Battle-pass countdown {} days is out of range; {} days apply",
                         countdownDays, previousCountdown);
    countdownDays = previousCountdown;
  }
  RemoteConfigReader::ForKey("GameMiniManager", "config_fighting", isOnline)
      .Bool("finish_move", isUseNewFinishMove)
      .Bool("idle_moving", isUseIdleMoving)
      .Bool("idle_hp_pose", isUseIdlePoseHP)
      .Bool("facial_expression_training", isUseFacialTraining)
      .Bool("facial_expression_fighting", isUseFacialFighting)
      .Bool("camera_shake", isUseCameraShake)
      .Save();
  // Has to follow the range check, because a run that starts here takes its length from
  // countdownDays.
  UpdateBattlePassEventClock();
  if (finish) finish();
}

// Copies the saved end time and starts a new run only once that time has passed. With a countdown
// of 7 and an end that passed yesterday, the new end is seven days from now. A changed countdown
// does not move the end of a run in progress.
void GameMiniManager::UpdateBattlePassEventClock() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  timeEndBattlePass = state->timeEndBattlePass;
  const DateTime now = DateTime::Now();
  if (now <= timeEndBattlePass) return;
  state->timeEndBattlePass = now.AddDays(countdownDays);
  timeEndBattlePass = state->timeEndBattlePass;
  engine::Log::Info("[GameMiniManager] A battle-pass event run starts; it ends in {} days", countdownDays);
}

// Places the character in the fight area and remembers its animator and face handler. Without an
// area the references are still taken, but the character stays where it is.
void GameMiniManager::Init(engine::GameObject* character, engine::GameObject* minigame3D, int indexPunch) {
  if (!character) return;
  _character = character;
  // Both components are looked up on the "Avatar" child only; if one is not found, the reference
  // from an earlier call stays.
  if (engine::Transform* avatar = character->transform().Find("Avatar")) {
    if (auto* animator = avatar->gameObject().GetComponent<engine::Animator>()) _characterAnimator = animator;
    if (auto* face = avatar->gameObject().GetComponent<CharacterFaceHandler>()) playerCharFaceHandler = face;
  }
  if (!minigame3D) return;
  // Re-parenting without keeping the world pose, then zeroing position and rotation, puts the
  // character exactly at the area's origin.
  character->transform().SetParent(&minigame3D->transform(), false);
  character->transform().SetLocalPosition({});
  character->transform().SetLocalRotation(engine::Quat::Identity());
  // Only an area with "Punch" in its name is moved to the configured pose for this index; other
  // areas keep their placement.
  if (minigame3D->name().find("Punch") != std::string::npos)
    if (const auto pose = MainPunchConfig::GetCameraPosition(indexPunch)) {
      minigame3D->transform().SetLocalPosition(pose->position);
      minigame3D->transform().SetLocalEulerAngles(pose->rotation);
    }
}

// Saves the game, moves the character into the area and covers the switch with the loading screen
// before handing control to the fight controller on the panel. From then on the controller decides
// when the fight ends and reports it through the callback.
void GameMiniManager::Show(int minigameID, float speed, int level, int coin, engine::GameObject* character,
                           engine::GameObject* minigame3D, engine::GameObject* minigame2D, FightFinish finish) {
  ++fightsShown;
  lastFightId = minigameID;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  Init(character, minigame3D, minigameID);
  FadeLoading(0.7f, nullptr);
  // The search includes inactive children, so a panel that is still hidden can supply its
  // controller.
  _Minigame* fight = minigame2D ? minigame2D->GetComponentInChildren<_Minigame>(true) : nullptr;
  if (!fight) {
    engine::Log::Error("[GameMiniManager] Fight {} has no fight controller on its panel; no fight runs", minigameID);
    return;
  }
  _minigame = fight;
  // The timing bar is created once, for the first fight that has an area, and reused as long as it
  // exists.
  if (!_timingBar && minigame3D) {
    if (engine::GameObject* bar = engine::Engine::Current().resources().Instantiate(m_timingBar, minigame3D)) {
      _timingBar = bar;
      _timingBarAnimator = bar->GetComponent<engine::Animator>();
    }
  }
  engine::GameObject* arrow = nullptr;
  engine::Text* barText = nullptr;
  if (engine::GameObject* bar = _timingBar.Get()) {
    if (engine::Transform* t = bar->transform().Find("Offset/TimingArrow")) arrow = &t->gameObject();
    barText = bar->GetComponentInChildren<engine::Text>(true);
  }
  // Each started fight takes a new number, and its callback carries that number along. If fight 3
  // reports after fight 4 has started, the numbers differ and the report is dropped, so it cannot
  // end or pay the newer fight.
  const int serial = ++fightSerial_;
  engine::Ref<GameMiniManager> self(this);
  fight->Show(minigameID, std::to_string(level), coin, minigame3D, _characterAnimator.Get(), _timingBarAnimator.Get(),
              arrow, speed, barText,
              [self, serial, finish](bool win, bool showFS, int coinReward) {
                if (!self || self->fightSerial_ != serial) return;
                self->OnFightEnd(win, showFS, coinReward, finish);
              },
              playerCharFaceHandler.Get());
}

// Settles a fight that ended normally. Early in the game it only resets the fight's visuals and
// reports; later it also pays, closes the panel, moves the character home and returns the room to
// training.
void GameMiniManager::OnFightEnd(bool win, bool showFS, int coinReward, FightFinish finish) {
  _Minigame* fight = _minigame.Get();
  const GameState* state = GameManager::CurrentState();
  // A missing game state takes this short path as well. Nothing is credited here and _minigame
  // stays set, so the controller can still be reached afterwards.
  if (!state || state->Progress < 2) {
    if (fight) fight->HideSpecialMove(_Minigame::P_OutroWinKey);
    ResetMinigameBossPosition();
    if (finish) finish(win, showFS, coinReward);
    return;
  }
  // The balance grows by the controller's own amount, while the coinReward argument goes to
  // analytics and to finish.
  const int diamonds = fight ? fight->CoinReward() : 0;
  if (GameState* s = GameManager::CurrentState()) {
    s->AddCoin(diamonds);
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateCoinValue(s->GetCoin(), true, false, 1.0f, false);
  }
  // A battle-pass boss sends no coin event. For the rest, "Punch" counts as training and any other
  // Id as a boss.
  if (fight && fight->Id != "BossBattlePass")
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->EventCoinReceive(
          fight->Id == "Punch" ? CoinReceivePosition::story_training : CoinReceivePosition::story_boss, coinReward);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  GameMiniManagerHide(nullptr);
  // Runs right away, not after the fade, and before the room switches back to training.
  if (finish) finish(win, showFS, coinReward);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
}

// The scene flag is raised before loading starts and lowered after unloading, so the manager
// counts as busy during both.
bool GameMiniManager::IsBusy() const {
  const _Minigame* fight = _minigame.Get();
  return isMiniGameSceneOpen || (fight && fight->InProgress());
}

// Drops the controller, returns the character and starts the fade; finish runs when the fade is
// over. Work that needs _minigame, such as resetting the boss's position, must be done before this
// call.
void GameMiniManager::GameMiniManagerHide(std::function<void()> finish) {
  _minigame = nullptr;
  // Without a stored parent the character goes to the room's training area; if there is none
  // either, it stays where it is.
  engine::GameObject* parent = _characterParent.Get();
  if (!parent)
    if (GameRoomManager* room = GameRoomManager::Instance()) parent = room->ExerciseArea(Exercise::Training);
  if (engine::GameObject* character = _character.Get(); character && parent) {
    character->transform().SetParent(&parent->transform(), false);
    character->transform().SetLocalPosition({});
    character->transform().SetLocalRotation(engine::Quat::Identity());
  }
  FadeLoading(0.7f, std::move(finish));
}

void GameMiniManager::ShowTheLoading() {
  HBLoadingScreenHUD* loading = HBLoadingScreenHUD::Instance();
  if (!loading) return;
  loading->Show(true, nullptr, LoadingScreenType::LOADING_SCREEN, SplashScreenTheme::SUMMER);
  loading->UpdateLoadingBar(0);
}

void GameMiniManager::FadeLoading(float duration, std::function<void()> onHideComplete) {
  ShowTheLoading();
  engine::Ref<GameMiniManager> self(this);
  Timer::DelayedCall(duration, [self, onHideComplete] {
    if (self) self->HideTheLoading(onHideComplete);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

// Fills the bar, hides the screen shortly after the bar reports, and calls the completion a second
// later. The completion is optional.
void GameMiniManager::HideTheLoading(std::function<void()> onHideComplete) {
  HBLoadingScreenHUD* loading = HBLoadingScreenHUD::Instance();
  if (!loading) {
    // Nothing to fade: the flow that waits on the fade goes on.
    if (onHideComplete) onHideComplete();
    return;
  }
  engine::Ref<GameMiniManager> self(this);
  engine::Ref<HBLoadingScreenHUD> screen(loading);
  // Counts hides whose bar has not reported yet. While it is above zero, SetSceneLoadingBar sends
  // nothing, since a new target would take the bar's report away.
  ++_pendingHides;
  // The bar's report, or the backstop when a later target took the report away: whichever
  // comes first goes on, once.
  auto reached = Once([self, screen, onHideComplete] {
    if (!self) return;
    // Runs once per hide thanks to the wrapper; a second run would push the count below zero.
    --self->_pendingHides;
    Timer::DelayedCall(0.2f, [self, screen, onHideComplete] {
      if (screen) screen->Hide(true);
      if (!self) return;
      Timer::DelayedCall(1.0f, [onHideComplete] {
        if (onHideComplete) onHideComplete();
      }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
    }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
  });
  loading->UpdateLoadingBar(1, reached);
  Timer::DelayedCall(kHideBackstopSeconds, reached, this, /*forceEvenIfObjectIsInactive=*/true);
}

// Forwards an event to the current fight; once _minigame is cleared, events are dropped.
void GameMiniManager::AlertObservers(const std::string& key, const std::string& value) {
  if (_Minigame* fight = _minigame.Get()) fight->AlertObservers(key, value);
}

// Puts the enemy back at the position and rotation recorded by the controller. It finds the enemy
// through _minigame, so it has no effect after GameMiniManagerHide.
void GameMiniManager::ResetMinigameBossPosition() {
  _Minigame* fight = _minigame.Get();
  engine::GameObject* enemy = fight ? fight->EnemyTrans.Get() : nullptr;
  if (!enemy) return;
  enemy->transform().SetLocalPosition(fight->TargetOriginPosition);
  enemy->transform().SetLocalEulerAngles(fight->TargetOriginRotation);
}

// Abandons a fight without paying coins or calling its finish callback. The enemy reset comes
// before GameMiniManagerHide because that call clears _minigame.
void GameMiniManager::ResetMinigameBoss(bool isNeedToManualSetMaxProgress) {
  _Minigame* fight = _minigame.Get();
  if (!fight) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  ResetMinigameBossPosition();
  if (engine::GameObject* avatar = fight->Target.Avatar.Get()) avatar->SetActive(false);
  fight->Hide();
  GameMiniManagerHide(nullptr);
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    room->UpdateExercise(Exercise::Training);
    room->OnLevelUpFightAbandoned();
  }
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  // Fills the head menu's progress bar on request, after the room has handled the abandoned fight.
  if (isNeedToManualSetMaxProgress)
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateProgress(1);
}

// Callers should ask this first: PlayFinishMoveTimeline returns without calling its callback when
// either the finish-move manager or the fight is absent.
bool GameMiniManager::CanPlayFinishMove() const {
  return _minigame && engine::FindObjectOfType<FinishMoveManager>(true) != nullptr;
}

// Chooses an arena, remembers where both avatars belong, and hands them to the finish-move
// manager. When the move ends, the avatars go back to their parents and the boss is switched off.
void GameMiniManager::PlayFinishMoveTimeline(std::function<void()> completeCallback) {
  FinishMoveManager* moves = engine::FindObjectOfType<FinishMoveManager>(true);
  _Minigame* fight = _minigame.Get();
  if (!moves || !fight) return;
  isPlayFinishMove = true;
  engine::GameObject* arena = nullptr;
  GameRoomManager* room = GameRoomManager::Instance();
  // In a battle the arena is the fight's own 3D object. Otherwise, with the training room active,
  // it is the first active marker tagged "3DMap"; with markers but no active training room, it is
  // the map's battle area. With no markers it stays null.
  if (room && room->CurrentExercise() == Exercise::Battle) {
    arena = fight->Battle3DObj();
  } else if (room) {
    const auto marked = room->FindSceneMiniToHideObjs();
    if (!marked.empty() && room->IsActiveTrainingRoom) {
      for (SceneMiniToHide* m : marked)
        if (m && m->gameObject().CompareTag("3DMap") && m->gameObject().activeInHierarchy()) {
          arena = &m->gameObject();
          break;
        }
    } else if (!marked.empty()) {
      if (auto* config = engine::FindObjectOfType<SceneMapConfig>(true)) arena = config->battleArea.Get();
    }
  }
  engine::GameObject* me = fight->Me.Avatar.Get();
  engine::GameObject* boss = fight->Target.Avatar.Get();
  // Parents are read before the move starts, because afterwards an avatar may hang somewhere else.
  engine::Ref<engine::GameObject> meParent(me && me->transform().parent() ? &me->transform().parent()->gameObject() : nullptr);
  engine::Ref<engine::GameObject> bossParent(boss && boss->transform().parent() ? &boss->transform().parent()->gameObject()
                                                                                : nullptr);
  engine::Ref<engine::GameObject> meRef(me), bossRef(boss);
  engine::Ref<GameMiniManager> self(this);
  moves->PlayFinishMove(me, boss, arena, [self, meRef, bossRef, meParent, bossParent, completeCallback] {
    // Cleared first, so the completion callback already sees the move as finished.
    if (self) self->isPlayFinishMove = false;
    auto home = [](const engine::Ref<engine::GameObject>& avatar, const engine::Ref<engine::GameObject>& parent) {
      if (!avatar || !parent) return;
      avatar->transform().SetParent(&parent->transform(), false);
      avatar->transform().SetLocalPosition({});
      avatar->transform().SetLocalEulerAngles({});
    };
    home(meRef, meParent);
    home(bossRef, bossParent);
    if (bossRef) bossRef->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

// Works only while the current fight is a Boss; for another kind, or for no fight, the cast gives
// null and nothing happens.
void GameMiniManager::PlayCheatFinishMove() {
  if (auto* boss = dynamic_cast<Boss*>(_minigame.Get())) boss->PlayCheatFinishMove();
}

// ---- Minigame scenes ----

namespace {

// A static inside the function is built on first use, so set-ups can be registered even during
// static initialisation.
std::map<MiniGamesItemType, GameMiniManager::PostLoadSetUp>& PostLoadSetUps() {
  static std::map<MiniGamesItemType, GameMiniManager::PostLoadSetUp> setUps;
  return setUps;
}

void SaveGame() {
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

// Treats a load progress of 0.9 as a full bar: 0.45 becomes 0.5, and values above 0.9 are clamped
// to 1.
float BarTarget(const engine::AsyncOperation& op) { return std::clamp(op.progress() / 0.9f, 0.0f, 1.0f); }

}  // namespace

// Returns the first root with that name, or null; roots that are null are skipped.
engine::GameObject* GameMiniManager::SceneLoad::FindRoot(const std::string& name) const {
  for (engine::GameObject* root : roots)
    if (root && root->name() == name) return root;
  return nullptr;
}

// Keeps one set-up per type. A later registration replaces the earlier one, and an empty function
// removes it.
void GameMiniManager::RegisterPostLoadSetUp(MiniGamesItemType type, PostLoadSetUp setUp) {
  if (setUp)
    PostLoadSetUps()[type] = std::move(setUp);
  else
    PostLoadSetUps().erase(type);
}

void GameMiniManager::ShowSubmain(engine::GameObject* minigame2D) {
  LoadMiniGameScene(kSubmainScene, MiniGamesItemType::Submain, minigame2D, true, nullptr);
}

void GameMiniManager::ShowTrivia() { LoadMiniGameScene(kTriviaScene, MiniGamesItemType::Trivia, nullptr, true, nullptr); }

// Repeats the open check of LoadMiniGameScene so that a refused open leaves the frame rate alone.
// The rate raised here is reset by HideMinigame or by a failed load.
void GameMiniManager::ShowMinigame(MiniGamesItemType type, std::function<void()> onSceneLoadComplete) {
  if (isMiniGameSceneOpen) {
    engine::Log::Warning("[GameMiniManager] A minigame scene is already open; {} is not loaded", kMachineScene);
    return;
  }
  if (HBVitalManager* vital = HBVitalManager::Instance()) vital->ChangeTargetFramerate(60);
  LoadMiniGameScene(kMachineScene, type, nullptr, false, std::move(onSceneLoadComplete));
}

void GameMiniManager::LoadMiniGameScene(const std::string& sceneName, MiniGamesItemType type,
                                        engine::GameObject* minigame2D, bool loadRoomScene,
                                        std::function<void()> onComplete) {
  // One scene at a time: a second open (a double tap) would load the scene twice.
  if (isMiniGameSceneOpen) {
    engine::Log::Warning("[GameMiniManager] A minigame scene is already open; {} is not loaded", sceneName);
    return;
  }
  // Set before the coroutine starts, so a second request is refused however long the load takes.
  isMiniGameSceneOpen = true;
  StartRoutine(C_LoadMiniGameScene(sceneName, type, engine::Ref<engine::GameObject>(minigame2D), loadRoomScene,
                                   std::move(onComplete)));
}

// Takes its arguments by value because they must survive the suspensions, when the caller's
// variables may be gone. The panel is held as a reference that can turn null if it is destroyed
// during the load.
engine::Routine GameMiniManager::C_LoadMiniGameScene(std::string sceneName, MiniGamesItemType type,
                                                     engine::Ref<engine::GameObject> panel, bool loadRoomScene,
                                                     std::function<void()> onComplete) {
  _miniGamesItemType = type;
  ShowTheLoading();
  _isSceneLoading = true;
  const std::shared_ptr<engine::AsyncOperation> op =
      engine::Engine::Current().scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  if (!op) {
    // No such scene: back to the room as it was, without the scene's completion.
    engine::Log::Error("[GameMiniManager] There is no minigame scene {}", sceneName);
    _isSceneLoading = false;
    // Without this, a failed load would block every later minigame scene.
    isMiniGameSceneOpen = false;
    // Of the ways to open a scene, only ShowMinigame raises the frame rate, so just the machine
    // types undo it.
    if (type == MiniGamesItemType::Punch || type == MiniGamesItemType::Hammer)
      if (HBVitalManager* vital = HBVitalManager::Instance()) vital->ResetTargetFramerate();
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
    HideTheLoading(nullptr);
    co_return;
  }
  while (!op->isDone()) {
    SetSceneLoadingBar(BarTarget(*op));
    co_await engine::NextFrame{};
  }
  ++sceneLoads;
  // Marked room objects are hidden only after the scene has loaded, so a failed load leaves the
  // room intact. The unload coroutine handles their return.
  if (GameRoomManager* room = GameRoomManager::Instance())
    for (SceneMiniToHide* marker : room->FindSceneMiniToHideObjs()) marker->gameObject().SetActive(false);
  if (loadRoomScene) PostLoadRoomScene(sceneName, type, panel.Get());
  // Gives the new scene half a second behind the loading screen before the hide begins. The hide
  // is not waited for, so onComplete runs while the screen can still be visible.
  co_await engine::WaitSeconds{0.5};
  HideTheLoading(nullptr);
  _isSceneLoading = false;
  SaveGame();
  if (onComplete) onComplete();
}

// Collects the scene's root objects, lets the set-up registered for the type work on them, and
// then hides the room's scene objects. Types other than Submain and Trivia leave before that step.
void GameMiniManager::PostLoadRoomScene(const std::string& sceneName, MiniGamesItemType type,
                                        engine::GameObject* minigame2D) {
  SceneLoad load{type, sceneName, {}, minigame2D};
  _sceneRoots.clear();
  if (engine::Scene* scene = engine::Engine::Current().scenes().GetSceneByName(sceneName))
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      load.roots.push_back(root);
      _sceneRoots.emplace_back(root);
    }
  GameRoomManager* room = GameRoomManager::Instance();
  if (type == MiniGamesItemType::Submain) {
    // Leaves before the room's objects are hidden, so they stay visible when the dress-up room
    // cannot be set up.
    if (!load.FindRoot("Room")) {
      engine::Log::Warning("[GameMiniManager] {} has no root Room; the dress-up room is not set up", sceneName);
      return;
    }
  } else if (type == MiniGamesItemType::Trivia) {
    if (room) room->UpdateExercise(Exercise::Mini_Trivia);
  } else {
    return;
  }
  if (const auto it = PostLoadSetUps().find(type); it != PostLoadSetUps().end() && it->second) it->second(load);
  if (room) room->ShowSceneSceneObject(false);
}

// Progress is dropped while a hide waits for its bar; otherwise the hide would have to fall back
// on its backstop timer.
void GameMiniManager::SetSceneLoadingBar(float progress) {
  if (_pendingHides > 0) return;
  if (HBLoadingScreenHUD* loading = HBLoadingScreenHUD::Instance()) loading->UpdateLoadingBar(progress);
}

void GameMiniManager::HideSubmain() { CloseScene(kSubmainScene, MonetizrOpenRoute::FromSubmain); }

void GameMiniManager::HideTrivia() { CloseScene(kTriviaScene, MonetizrOpenRoute::FromTrivia); }

// Refuses a close when the scene is not there or is already being unloaded, so a double tap cannot
// start two unloads.
bool GameMiniManager::CanClose(const std::string& sceneName) const {
  if (!engine::Engine::Current().scenes().GetSceneByName(sceneName)) {
    engine::Log::Warning("[GameMiniManager] {} is not open; nothing to close", sceneName);
    return false;
  }
  if (_isSceneClosing) {
    engine::Log::Warning("[GameMiniManager] {} is closing already", sceneName);
    return false;
  }
  return true;
}

// Lowers both flags together, after the unload, which is the point from which another scene may
// open.
void GameMiniManager::SceneClosed() {
  _isSceneClosing = false;
  isMiniGameSceneOpen = false;
}

// Closes a scene that replaced the room. The menu, exercise and camera switch back without waiting
// for the unload, while the flags, the hide and the sponsor popup wait for it.
void GameMiniManager::CloseScene(const std::string& sceneName, MonetizrOpenRoute route) {
  if (!CanClose(sceneName)) return;
  _isSceneClosing = true;
  ShowTheLoading();
  engine::Ref<GameMiniManager> self(this);
  UnloadMiniGameScene(sceneName, true, [self, route] {
    if (!self) return;
    self->SceneClosed();
    self->HideTheLoading(nullptr);
    self->ShowMonetizrPopup(route);
  });
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
  if (GameManager* game = GameManager::Instance()) game->SetCamera(true);
}

// Closes a machine scene. The fade and the unload run side by side and each has its own
// completion: finish belongs to the fade, while the flags, the popup and the room's follow-up
// belong to the unload.
void GameMiniManager::HideMinigame(std::function<void()> finish) {
  if (!CanClose(kMachineScene)) return;
  _isSceneClosing = true;
  const MiniGamesItemType kind = _miniGamesItemType;
  // The fade covers the unload too; its completion pays the machine reward, so it runs once.
  GameMiniManagerHide(finish ? Once(std::move(finish)) : nullptr);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, true);
  // Reported before the room leaves the machine: the report is named after it.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MachineClose();
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
  // Hammer advances its own mission; every other kind counts towards the punch mission.
  if (DailyMissionManager* missions = DailyMissionManager::Instance())
    missions->CheckingUpdateMissionProgress(kind == MiniGamesItemType::Hammer ? DailyMissionType::MINIGAME_HAMMER
                                                                              : DailyMissionType::MINIGAME_PUNCH);
  if (HBVitalManager* vital = HBVitalManager::Instance()) vital->ResetTargetFramerate();
  engine::Ref<GameMiniManager> self(this);
  // Passes false because a machine scene is loaded without the room set-up, so the room's scene
  // objects were not hidden by it.
  UnloadMiniGameScene(kMachineScene, false, [self] {
    if (!self) return;
    self->SceneClosed();
    self->ShowMonetizrPopup(MonetizrOpenRoute::FromMiniGame);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayISMinigameIfAvailable(0.2f, nullptr);
  });
}

void GameMiniManager::UnloadMiniGameScene(const std::string& sceneName, bool showSceneObject,
                                          std::function<void()> onComplete) {
  StartRoutine(C_UnloadMiniGameScene(sceneName, showSceneObject, std::move(onComplete)));
}

// Restores the room, unloads the scene and then saves. The completion comes last, so the open and
// closing flags are still set while the menu tab is being opened.
engine::Routine GameMiniManager::C_UnloadMiniGameScene(std::string sceneName, bool showSceneObject,
                                                       std::function<void()> onComplete) {
  // The room's objects return before the unload starts, so the room is there once the scene
  // disappears.
  if (showSceneObject)
    if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowSceneSceneObject(true);
  // The stored roots belong to the scene that is about to go.
  _sceneRoots.clear();
  // If there is no unload operation to wait for, the steps that restore the room still run.
  if (const auto op = engine::Engine::Current().scenes().UnloadSceneAsync(sceneName))
    while (!op->isDone()) {
      SetSceneLoadingBar(BarTarget(*op));
      co_await engine::NextFrame{};
    }
  ++sceneUnloads;
  if (GameRoomManager* room = GameRoomManager::Instance())
    for (SceneMiniToHide* marker : room->FindSceneMiniToHideObjs()) {
      // A marker either comes back by itself or leaves the decision to its callback; one with
      // neither stays hidden.
      if (marker->EnableOnReturn)
        marker->gameObject().SetActive(true);
      else if (marker->OnReEnable)
        marker->OnReEnable();
    }
  // The engine frees an unloaded scene's objects at the end of the frame.
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  if (MenuManager* hub = MenuManager::Instance()) hub->ResetMinigamesNotification();
  // Waits a frame so that the freed scene objects are gone before the save and the completion.
  co_await engine::NextFrame{};
  SaveGame();
  AutoOpenMinigameTab();
  if (onComplete) onComplete();
}

// Brings the player back to the minigames tab after a scene; without a main menu or that tab's
// button it does nothing.
void GameMiniManager::AutoOpenMinigameTab() {
  MainMenu* menu = MainMenu::Instance();
  MenuTabBtnUiHandler* button = menu ? menu->GetTabMenuBtn(MenuTabRoute::MiniGames) : nullptr;
  if (!button) return;
  // The main screen logs "current Route: ..." for a return from a scene.
  menu->OpenTabMenu(button, MenuTabRoute::MiniGames, MainMenu::PopupOpenFrom::TabMenu, nullptr, true);
}

void GameMiniManager::ShowMonetizrPopup(MonetizrOpenRoute route) {
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance()) sponsor->TriggerShowIntroPopup(route);
}
