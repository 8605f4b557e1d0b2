/*
 * Runs the training room: it takes settings from remote documents or the local store, loads the
 * room scene for the player's map, and drives a repeating income cycle that taps shorten. Update
 * counts the cycle down and UpdateIncomeSpeed starts the next one from generator levels, speed
 * bonuses and the tap factor. Animation messages enter through AlertObservers, which plays the
 * payout effects or passes the event to the character, machine scene or fight. Payout positions,
 * level rows and task income are kept between calls and worked out again when their inputs change.
 * Configuration and generators must be in place before a cycle is computed.
 */
#include "room/game_room_manager.h"
#include "ui/main_menu.h"

#include "fights/game_mini_manager.h"
#include "fights/minigame_scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "ads/att_manager.h"
#include "ads/game_ads_manager.h"
#include "core/canvas_extensions.h"
#include "core/currency.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/short_names.h"
#include "core/time_sync.h"
#include "core/timer.h"
#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/time.h"
#include "progression/game_tutorial_manager.h"
#include "room/character_manager.h"
#include "room/dolly_track_handler.h"
#include "room/new_model_type_review_handler.h"
#include "room/economy_database.h"
#include "room/game_offline_earning_manager.h"
#include "room/head_menu.h"
#include "engine/find.h"
#include "room/pet_patrol_handler.h"
#include "ui/input_handler.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

namespace {

// ApplyRemoteDocuments writes under this prefix and ReadCachedValues reads under it. Changing it
// would make values already stored on a device unreachable, and the current ones would apply
// instead.
constexpr const char* kPrefix = "GameRoomManager_";

// Answers a null document when there is no configuration, the text is empty or the root is not an
// object. Read looks for keys in objects only, so callers can use the result unchecked and their
// fields keep their values.
nlohmann::json Document(const char* key) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameConfigManager) return nlohmann::json();
  const std::string text = gm->GameConfigManager->GetValueString(key, "");
  if (text.empty()) return nlohmann::json();
  nlohmann::json doc = engine::ParseJson(text);
  if (!doc.is_object()) {
    engine::Log::Warning("[GameRoomManager] {} is not a JSON object; the current values stay", key);
    return nlohmann::json();
  }
  return doc;
}

// A missing key or a value of the wrong kind leaves the field alone. Booleans are strict in both
// directions: 1 does not switch a bool on, and true does not fill a number. A fractional number
// read into an int field loses its fraction, so 2.7 becomes 2.
template <typename T>
void Read(const nlohmann::json& doc, const char* key, T& field) {
  const auto it = doc.is_object() ? doc.find(key) : doc.end();
  if (it == doc.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) field = it->get<bool>();
  } else if (it->is_number()) {
    field = it->get<T>();
  }
}

// A cycle length or tap factor of 0 or below (or not a number) would pay every frame or switch
// taps off: such a value is refused and the current one kept.
void ReadPositive(const nlohmann::json& doc, const char* key, float& field) {
  // Starting from the current value means a missing or mistyped key simply passes the check below
  // and changes nothing.
  float v = field;
  Read(doc, key, v);
  if (std::isfinite(v) && v > 0) field = v;
}

// Applies the rule of ReadPositive to stored values: a zero, negative or non-finite number in the
// store gives way to the current one, as does a missing key.
float CachedPositive(const engine::SettingsStore& s, const std::string& key, float current) {
  const float v = s.GetFloat(key, current);
  return std::isfinite(v) && v > 0 ? v : current;
}

}  // namespace

// ---- Remote configuration ----

std::string GameRoomManager::EconomyCoinRewardDetailDefault() {
  // Builds one entry for each level from 1 to 100, every one worth 1 coin. The comma goes before
  // every entry but the first, so the text stays valid JSON.
  std::string text = "[";
  for (int n = 1; n <= 100; ++n) {
    if (n > 1) text += ",";
    text += "{\"TaskLevel\":" + std::to_string(n) + ",\"coin\":1}";
  }
  return text + "]";
}

// Adds to the table without emptying it; RemoteConfigUpdate clears it beforehand, otherwise levels
// absent from the new list would keep their old coins. When a level appears twice the later entry
// wins.
void GameRoomManager::FillRewardTable(const std::string& text) {
  nlohmann::json node = engine::ParseJson(text);
  if (!node.is_array()) {
    engine::Log::Warning("[GameRoomManager] The economy reward table is not a list; the built-in table applies");
    node = nlohmann::json::parse(EconomyCoinRewardDetailDefault());
  }
  for (const auto& e : node) {
    if (!e.is_object()) continue;
    const auto level = e.find("TaskLevel"), coin = e.find("coin");
    // An entry lacking either key, or holding a fraction or text, is passed over alone; the rest
    // of the list still counts.
    if (level == e.end() || coin == e.end() || !level->is_number_integer() || !coin->is_number_integer()) continue;
    economyCoinRewardDetailDict[level->get<int>()] = coin->get<int>();
  }
  // Kept as text so that ApplyRemoteDocuments can store it and an offline start can feed it
  // through this same method. It holds the whole list, including entries skipped above.
  rewardDetailText_ = node.dump();
}

// Reads each document over the current fields, then writes the result to the local store, which is
// what ReadCachedValues finds when the next start is offline.
void GameRoomManager::ApplyRemoteDocuments() {
  Read(Document("config_splash_screen"), "SetBG", splashscreenBGIndex);
  const nlohmann::json room = Document("config_room");
  ReadPositive(room, "MinSpeed", m_MinSpeed);
  ReadPositive(room, "BotSpeed", m_BotSpeed);
  ReadPositive(room, "TopSpeed", m_TopSpeed);
  ReadPositive(room, "MaxSpeed", m_MaxSpeed);
  ReadPositive(room, "TapIncomeDelta", m_TapIncomeDelta);
  Read(room, "CameraRotateTrack", m_cameraRotateTrack);
  // The key SetBG occurs in two documents with different targets. This one is stored as SetBG_3D
  // below, because both share one prefix and would otherwise overwrite each other.
  Read(room, "SetBG", m_setRoomBG_3D);
  Read(room, "SetFlyingObjectLoop", m_setFlyingObjectLoop);
  Read(room, "SetFlyingObjectShowInterval", m_setFlyingObjectShowInterval);

  const nlohmann::json banner = Document("config_banner");
  // A missing or non-boolean flag counts as off. The list is built anew each time, so an exercise
  // whose flag has gone from the document drops out, and an absent document leaves the list empty.
  auto on = [&banner](const char* key) {
    bool v = false;
    Read(banner, key, v);
    return v;
  };
  std::vector<Exercise> list;
  if (on("BannerMainScreen")) list.push_back(Exercise::Training);
  if (on("BannerPunch")) list.push_back(Exercise::Punch);
  if (on("BannerBoss")) list.push_back(Exercise::Boss);
  if (on("BannerSubmain")) list.push_back(Exercise::Submain);
  // One flag governs both machine exercises.
  if (on("BannerMiniGame")) {
    list.push_back(Exercise::Mini_Punch);
    list.push_back(Exercise::Mini_Hammer);
  }
  if (on("BannerBattle")) list.push_back(Exercise::Battle);
  // The banner list is not written to the store below, so an offline update leaves it as it
  // stands.
  _exercisesOnBanner = std::move(list);

  Read(Document("config_levelup_transformation"), "flowTransformationIndex", m_flowTransformationIndex);
  const nlohmann::json reward = Document("config_economy_coin_reward");
  Read(reward, "enable", economyCoinRewardEnable);
  const auto detail = reward.is_object() ? reward.find("rewardDetail") : reward.end();
  // An absent, empty or non-list rewardDetail becomes the built-in table here, so an empty list
  // cannot leave every level without an entry.
  FillRewardTable(detail != reward.end() && detail->is_array() && !detail->empty() ? detail->dump()
                                                                                  : EconomyCoinRewardDetailDefault());

  auto& s = engine::Engine::Current().settings();
  const std::string p = kPrefix;
  s.SetInt(p + "SetBG", splashscreenBGIndex);
  s.SetFloat(p + "MinSpeed", m_MinSpeed);
  s.SetFloat(p + "BotSpeed", m_BotSpeed);
  s.SetFloat(p + "TopSpeed", m_TopSpeed);
  s.SetFloat(p + "MaxSpeed", m_MaxSpeed);
  s.SetFloat(p + "TapIncomeDelta", m_TapIncomeDelta);
  s.SetInt(p + "CameraRotateTrack", m_cameraRotateTrack);
  s.SetInt(p + "SetBG_3D", m_setRoomBG_3D);
  s.SetFloat(p + "SetFlyingObjectLoop", m_setFlyingObjectLoop);
  s.SetFloat(p + "SetFlyingObjectShowInterval", m_setFlyingObjectShowInterval);
  s.SetInt(p + "flowTransformationIndex", m_flowTransformationIndex);
  // Stored as 1 or -1; ReadCachedValues takes exactly 1 as enabled and every other number as
  // disabled.
  s.SetInt(p + "enable", economyCoinRewardEnable ? 1 : -1);
  s.SetString(p + "rewardDetail", rewardDetailText_);
  s.Save();
}

// Each lookup passes the current field as its default, so on a device with nothing stored the
// values stay as they are. The keys must match those written by ApplyRemoteDocuments.
void GameRoomManager::ReadCachedValues() {
  const auto& s = engine::Engine::Current().settings();
  const std::string p = kPrefix;
  splashscreenBGIndex = s.GetInt(p + "SetBG", splashscreenBGIndex);
  // Cycle lengths and the tap factor get the positive check again here, since UpdateIncomeSpeed
  // divides by the first and multiplies by the second.
  m_MinSpeed = CachedPositive(s, p + "MinSpeed", m_MinSpeed);
  m_BotSpeed = CachedPositive(s, p + "BotSpeed", m_BotSpeed);
  m_TopSpeed = CachedPositive(s, p + "TopSpeed", m_TopSpeed);
  m_MaxSpeed = CachedPositive(s, p + "MaxSpeed", m_MaxSpeed);
  m_TapIncomeDelta = CachedPositive(s, p + "TapIncomeDelta", m_TapIncomeDelta);
  m_cameraRotateTrack = s.GetInt(p + "CameraRotateTrack", m_cameraRotateTrack);
  m_setRoomBG_3D = s.GetInt(p + "SetBG_3D", m_setRoomBG_3D);
  m_setFlyingObjectLoop = s.GetFloat(p + "SetFlyingObjectLoop", m_setFlyingObjectLoop);
  m_setFlyingObjectShowInterval = s.GetFloat(p + "SetFlyingObjectShowInterval", m_setFlyingObjectShowInterval);
  m_flowTransformationIndex = s.GetInt(p + "flowTransformationIndex", m_flowTransformationIndex);
  economyCoinRewardEnable = s.GetInt(p + "enable", economyCoinRewardEnable ? 1 : -1) == 1;
  FillRewardTable(s.GetString(p + "rewardDetail", EconomyCoinRewardDetailDefault()));
}

// The reward table is emptied before either source is read, because both only add to it. The
// finish callback runs within this call, after the theme has been set.
void GameRoomManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  economyCoinRewardDetailDict.clear();
  if (isOnline)
    ApplyRemoteDocuments();
  else
    ReadCachedValues();
  // Derived after both branches so that it follows whichever source supplied the index. Only 2
  // selects winter; every other number, negative ones included, means summer.
  splashScreenTheme = splashscreenBGIndex == 2 ? ::SplashScreenTheme::WINTER : ::SplashScreenTheme::SUMMER;
  if (finish) finish();
}

// ---- Start hook and the room scene ----

void GameRoomManager::LoadingStartGame() {
  // This hook may run again: the music subscription returns early for the same character, and the
  // tap and drag listeners below are added only while their tokens are empty. Without those guards
  // one tap would be handled twice.
  ListenToCharacterMusic();
  if (InputHandler* zone = m_InputHandler.Get()) {
    engine::Ref<GameRoomManager> self(this);
    if (!tapListener_) tapListener_ = zone->onClick.Add([self] {
      if (self) self->OnTap();
    });
    if (!dragListener_) dragListener_ = zone->onDrag.Add([self](float v) {
      if (self) self->OnDrag(v);
    });
  }
  // The boxer wears what the state says, from now on.
  state_.WhenLoaded([this](GameState& loaded) {
    // These callbacks hold a plain this, unlike the input listeners with their Ref, so state_ must
    // be reset while the manager still exists; OnDestroy does that first.
    state_.Listen(loaded, &GameState::ToolEquipped, [this](const std::string& tool) {
      UpdateAccessory(tool, true);
      UpdateAccessoryEquipmentCam();
    });
    state_.Listen(loaded, &GameState::BodySkinShown, [this](BodyAvatarType type) { UpdateCharacterBodyModelSkin(type); });
  });
  // A machine reward that a quit left owed is paid once play begins.
  if (GameManager* gm = GameManager::Instance()) gm->CallbackWhenLoadGameDone.Add([] { _MinigameScene::PayOwedReward(); });
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  // Takes the map from the first level row whose ID equals the player's progress. LoadRoomScene
  // builds the scene name from this map, so this has to come earlier. Without a matching row the
  // saved map stays.
  for (const auto& level : MainDatabase::GetAllLevels(state->CurrentCustomer()))
    if (level && level->ID == state->Progress) {
      state->Map = level->Map;
      break;
    }
}

// Loads the new room beside the old one and then hands over to PostLoadRoomScene. A missing scene
// or a load that cannot start reports false; success is reported at the end of PostLoadRoomScene.
// If the manager is destroyed while waiting, loadFinish is not called.
void GameRoomManager::LoadRoomScene(std::function<void(bool)> loadFinish) {
  const GameState* state = GameManager::CurrentState();
  auto& scenes = engine::Engine::Current().scenes();
  // Without a player state the room of map 1 is used.
  std::string name = RoomSceneName(state ? state->Map : 1);
  if (!scenes.SceneExists(name)) {
    engine::Log::Error("[GameRoomManager] There is no room scene {}", name);
    if (loadFinish) loadFinish(false);
    return;
  }
  engine::Ref<GameRoomManager> self(this);
  Timer::DelayedCall(0.5f, [self, name, loadFinish] {
    GameRoomManager* me = self.Get();
    if (!me) return;
    auto& sm = engine::Engine::Current().scenes();
    // The old name is read when the timer fires, just before loading, because _sceneLoaded is
    // overwritten on completion.
    const std::string previous = me->_sceneLoaded;
    auto op = sm.LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (!op) {
      if (loadFinish) loadFinish(false);
      return;
    }
    op->completed.Add([self, name, previous, loadFinish](engine::AsyncOperation&) {
      GameRoomManager* room = self.Get();
      if (!room) return;
      // The old room is unloaded only once the new one has completed, so both are loaded for a
      // while. The name comparison keeps a reload of the same room from unloading by a name that
      // now also fits the new scene.
      if (!previous.empty() && previous != name) engine::Engine::Current().scenes().UnloadSceneAsync(previous);
      room->_sceneLoaded = name;
      room->PostLoadRoomScene(true, loadFinish);
    });
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

// The order matters: the scene is mapped first, then the generators are refreshed, and only then
// does UpdateExercise start a training cycle, whose length is computed from the generators'
// levels.
void GameRoomManager::PostLoadRoomScene(bool isNeedToAutoCheckTutorial, std::function<void(bool)> loadFinish) {
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance()) tutorial->CheckClearTempRewardForBeginningTutorial();
  MapRoomScene();
  InitTheRoomScene();
  // The profile is updated three seconds later. The Ref makes the callback do nothing if the
  // manager has gone by then, and the same holds for the other delayed calls that capture one.
  Timer::DelayedCall(3, [self = engine::Ref<GameRoomManager>(this)] {
    if (self) self->UpdateFpsProfile();
  }, this);
  UpdateExercise(Exercise::Training);
  UpdateIntroScene(nullptr);
  GameState* state = GameManager::CurrentState();
  ATTManager* att = ATTManager::Instance();
  // Shown at most once per player state: IsShowATT is set before the explainer opens, so another
  // room load during or after it goes straight to the tutorial check.
  if (state && att && !state->IsShowATT && att->AllowToShow()) {
    // The tracking explainer first; its confirmation asks the phone, then the tutorial checks.
    state->IsShowATT = true;
    engine::Ref<GameRoomManager> self(this);
    att->ShowPreATT([self, isNeedToAutoCheckTutorial] {
      if (ATTManager* a = ATTManager::Instance()) a->ShowATT();
      if (self) self->CallCheckingTutorial(isNeedToAutoCheckTutorial);
    });
  } else {
    CallCheckingTutorial(isNeedToAutoCheckTutorial);
  }
  // The character goes back under this room's "Training" after a minigame.
  if (GameMiniManager* host = GameMiniManager::Instance())
    if (engine::GameObject* training = ExerciseArea(Exercise::Training)) host->SetCharacterParent(training);
  if (state) state->UpdateCharacterBodySkinType(state->CurrentBodyAvatarType, false);
  roomSceneLoaded_ = true;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  // Called without waiting for the tracking explainer, the tutorial check or the frame-rate
  // update, so true means that the room is set up, not that these have run.
  if (loadFinish) loadFinish(true);
}

void GameRoomManager::CallCheckingTutorial(bool isNeedToAutoCheckTutorial) {
  if (!isNeedToAutoCheckTutorial) return;
  // The tutorial manager is looked up when the timer fires rather than captured, so one that has
  // gone in the meantime is simply skipped.
  Timer::DelayedCall(1, [] {
    if (GameTutorialManager* tutorial = GameTutorialManager::Instance()) tutorial->CheckingToStart();
  }, this);
}

void GameRoomManager::UpdateFpsProfile() {
  if (GameProfileManager* profile = GameProfileManager::Instance()) profile->UpdateFpsProfile();
}

void GameRoomManager::MapRoomScene() {
  // Root objects, outro and background variant, exercise areas (room/game_room_manager_maps.cpp).
  // The character's nodes are the character manager's (`CharacterManager::focusingData`).
  MapExerciseAreas();
}

// ---- Music ----

void GameRoomManager::ListenToCharacterMusic() {
  // Keeps a single music subscription, moved to the present character manager when that changes.
  // Calling it again with the same manager, or with none, does nothing.
  CharacterManager* character = CharacterManager::Instance();
  if (!character || musicSource_ == character) return;
  // The old subscription must be removed before musicListener_ is overwritten; afterwards the
  // token needed to remove it would be lost.
  if (CharacterManager* old = musicSource_.Get()) old->musicRequested.Remove(musicListener_);
  engine::Ref<GameRoomManager> self(this);
  musicSource_ = character;
  musicListener_ = character->musicRequested.Add([self](Exercise key) {
    if (self) self->PlayBackgroundMusic(key);
  });
}

void GameRoomManager::PlayBackgroundMusic(Exercise key) {
  // An exercise without a complete entry is ignored, so music that is already playing goes on. The
  // lookup uses find because indexing the map would insert an empty entry.
  const auto it = m_BGM.find(key);
  if (it == m_BGM.end() || !it->second._audio || !it->second._music) return;
  if (GameSoundManager* sound = GameSoundManager::Instance())
    sound->PlayBackgroundMusic(it->second._audio, it->second._audioVolume, it->second._loop);
}

// ---- Pet hooks ----

void GameRoomManager::CheckInitCatModel() {
  const GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // The level itself is included: with levelEnableCat at 5, progress 4 brings no cat and progress
  // 5 does.
  if (state && ads && state->Progress >= ads->levelEnableCat) InitPet();
}

void GameRoomManager::InitPet() {
  engine::GameObject* holder = engine::FindWithTag("PetHandler");
  if (!holder) return;
  ::PetPatrolHandler* pet = holder->GetComponent<::PetPatrolHandler>();
  if (!pet) return;
  // Stored before the check for an existing cat, so that Update and ForceSleepWhenEndTrialTime
  // reach this room's handler even when no new model is needed.
  _petPatrolHandler = pet;
  // One cat per room: the checks after each level-up ask again.
  if (pet->isInitDone && pet->PetGo()) return;
  pet->InitPetModel();
  if (MainMenu* screen = MainMenu::Instance()) screen->ActiveCatOfferContainer(true);
}

bool GameRoomManager::IsPetPurchasedOrTrial() const { return ::PetPatrolHandler::IsPetPurchasedOrTrial(); }

void GameRoomManager::ForceSleepWhenEndTrialTime() {
  if (::PetPatrolHandler* pet = _petPatrolHandler.Get()) pet->SettingForDeactivatePet();
}

void GameRoomManager::ActivePetRootParent(bool isActive) {
  ::PetPatrolHandler* pet = _petPatrolHandler.Get();
  // Update calls this every frame, so the active state is set only when it really changes.
  if (pet && pet->gameObject().activeSelf() != isActive) pet->gameObject().SetActive(isActive);
}

void GameRoomManager::SetPetPatrolHandlerForTest(::PetPatrolHandler* handler) { _petPatrolHandler = handler; }

void GameRoomManager::InitTheRoomScene() {
  for (auto& g : economyDatabases)
    if (g) {
      // Old data is cleared before the generator is filled again. Empty slots are allowed in the
      // list, which is why the loops over it test each entry.
      g->ClearData();
      g->UpdateDatabase();
    }
}

void GameRoomManager::UpdateExercise(Exercise exercise) {
  // Idle is applied below but not remembered, so the pet check in Update and the preview check in
  // AlertObservers go on seeing the exercise before it.
  if (exercise != Exercise::Idle) _currentExercise = exercise;
  if (exercise == Exercise::Training) {
    // Entering training starts a fresh unboosted cycle, dropping what was left of a tapped one.
    UpdateIncomeSpeed(0);
    UpdateDatabaseEconomy();
  }
  // Areas, animator flags, lock screen, music, gloves and tools (room/game_room_manager_minigames.cpp).
  ApplyExerciseState(exercise);
}

// ---- The cycle ----

float GameRoomManager::ComputeIncomeSpeed(int powerLevel, std::optional<int> otherLevel, float t, float minSpeed,
                                          float botSpeed, float topSpeed, float maxSpeed) {
  // The result is a cycle length in seconds, so smaller is faster. A non-finite t counts as 0.
  // With lengths of 4, 3, 2 and 1 from min to max and t at 0.5, power one level behind gives 3.5,
  // level gives 2.5 and one ahead gives 1.5. Two or more behind gives 4, two or more ahead gives
  // 1. Each range ends where the next begins, so gaining a level causes no jump.
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  if (!otherLevel) return botSpeed + (topSpeed - botSpeed) * t;
  // Widened so that adding or subtracting 1 cannot overflow at the limits of int. The other level
  // must differ from the power level: equal levels are expressed by an empty optional, and passing
  // them as a number would fall through to maxSpeed.
  const long long p = powerLevel, l = *otherLevel;
  if (p == l - 1) return minSpeed + (botSpeed - minSpeed) * t;
  if (p < l - 1) return minSpeed;
  if (p == l + 1) return topSpeed + (maxSpeed - topSpeed) * t;
  return maxSpeed;
}

// Compares power with the first generator, in list order, that stands at another level. With power
// at 5 and levels 5, 5 and 6 the other level is 6; with all at 5 it stays empty. A missing power
// generator counts as level 0 with no experience.
float GameRoomManager::IncomeSpeed() {
  const _EconomyDatabase* power = Power();
  const int p = power ? power->Level() : 0;
  const float t = power ? power->ExpPercent() : 0;
  std::optional<int> other;
  for (const auto& g : economyDatabases) {
    if (!g) continue;
    const int level = g.Get() == power ? p : g->Level();
    if (level != p) {
      other = level;
      break;
    }
  }
  return ComputeIncomeSpeed(p, other, t, m_MinSpeed, m_BotSpeed, m_TopSpeed, m_MaxSpeed);
}

// Starts a new cycle at once, whatever remained of the last. A factor above 0 means a tap and
// multiplies the length; 0 means a plain cycle and hides the speed-up effect.
void GameRoomManager::UpdateIncomeSpeed(float factor) {
  if (factor > 0)
    PlaySpeedUpVFX();
  else
    HideSpeedUpVFX();
  // For example, a base of 4 seconds with a bonus of 0.25 gives 4 / 1.25 = 3.2 seconds. A tap
  // factor of 0.5 makes it 1.6, and the animator then runs at 1 / 1.6 = 0.625.
  const float base = IncomeSpeed();
  const GameState* state = GameManager::CurrentState();
  const float addon = state ? state->TotalSpeedAddonPercent() : 0;
  // A speed bonus of -100 % or less would stop the clock or run it backwards.
  float cycle = base / (addon > -1 && std::isfinite(addon) ? 1 + addon : 1);
  if (factor > 0) cycle *= factor;
  // The floor is applied after bonus and tap factor, so no combination of them can bring the
  // length below it, and the division for the animation speed stays bounded.
  if (!std::isfinite(cycle) || cycle < kMinCycleSeconds) cycle = kMinCycleSeconds;
  // This field is the countdown as well: Update subtracts frame time from it until it drops below
  // zero.
  _animSpeedFactor = cycle;
  finalAnimSpeed = 1 / cycle;
  CharacterManager* character = CharacterManager::Instance();
  if (engine::Animator* animator = character ? character->focusingData.characterAvatarAnimator.Get() : nullptr)
    animator->SetFloat("Speed", finalAnimSpeed);
  // The state receives both lengths, the one before bonus and tap and the one in force.
  if (GameState* s = GameManager::CurrentState()) s->SetSpeed(base, cycle);
}

// Nothing counts down until loading has finished, so no cycle runs on a player state that is still
// being prepared.
void GameRoomManager::Update() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->LoadingStartGameFinished) return;
  _animSpeedFactor -= engine::Time::deltaTime();
  // A tap's boost lasts for its own shortened cycle: after a tap sets 1.6 seconds, going that long
  // without another returns to the plain length.
  if (_animSpeedFactor < 0) UpdateIncomeSpeed(0);
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Auto-tap renews the boosted cycle in every frame, so the boost holds for as long as it is on.
  // It comes after the plain restart so that it has the last word, and it does not add to the tap
  // count as OnTap does.
  if (ads && ads->IsAutoTap()) UpdateIncomeSpeed(m_TapIncomeDelta);
  // The cat keeps the boxer company in training only: not in fights, cutscenes or a level-up.
  if (_petPatrolHandler)
    ActivePetRootParent(_currentExercise == Exercise::Training && !_isPlayingCutScene && !isLevelUpInProgress);
  // The pet offer asked for after a trial belongs to the training room too.
  if (MainMenu* screen = MainMenu::Instance(); screen && screen->isShowingCatOfferPopup && _currentExercise != Exercise::Training) {
    // The flag is cleared before the hub is asked, so the request to hide is made once and not in
    // every following frame.
    screen->isShowingCatOfferPopup = false;
    if (MenuManager* hub = MenuManager::Instance()) hub->HideCatOfferPopup();
  }
}

void GameRoomManager::OnTap() {
  if (MenuManager* hub = MenuManager::Instance()) hub->IncreaseTapCount();
  UpdateIncomeSpeed(m_TapIncomeDelta);
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // Only the first tap during this tutorial starts its three-second wait; the flag keeps later
  // taps from starting it again.
  if (tutorial && tutorial->IsPlayingTutorial(NewTutorialName::ManualSpeedUpTutorial) && !callManualSpeedUpTapFinish) {
    callManualSpeedUpTapFinish = true;
    tutorial->StartWaitToFinishManualSpeedUpTapTutorial(3, false);
  }
}

void GameRoomManager::OnDrag(float velocity) {
  CharacterManager* character = CharacterManager::Instance();
  engine::VirtualCamera* cam = character ? character->focusingData.trainingCamera.Get() : nullptr;
  if (!cam || !cam->gameObject().activeInHierarchy()) return;
  // GetVirtualCamInfo is called for its effect as much as its answer: it binds the camera to its
  // track before the position on that track is moved.
  if (!GetVirtualCamInfo() || !std::isfinite(velocity)) return;
  // The position is a fraction of the path and stops at the ends: 0.9 plus a drag of 0.25 gives 1.
  // A non-finite drag was refused above because clamp would let a NaN through.
  cam->dolly.pathPosition = std::clamp(cam->dolly.pathPosition + velocity, 0.0f, 1.0f);
}

engine::VirtualCamera* GameRoomManager::GetVirtualCamInfo() {
  CharacterManager* character = CharacterManager::Instance();
  engine::VirtualCamera* cam = character ? character->focusingData.trainingCamera.Get() : nullptr;
  // A new room scene brings a new camera: bind that one once too.
  if (cam && _dollyCamera != cam) {
    // Remembered even when the camera has no track handler, so the component search happens once
    // per camera. A changed m_cameraRotateTrack therefore takes effect with the next new camera.
    _dollyCamera = cam;
    if (DollyTrackHandler* tracks = cam->gameObject().GetComponent<DollyTrackHandler>())
      cam->dolly.SetPath(tracks->ActiveDollyTrack(m_cameraRotateTrack));
  }
  return cam;
}

// The quick path compares a pointer and numbers only. When one of them differs, FindLevelRows
// decides whether the rows must really be looked up again.
inline const GameRoomManager::LevelRows& GameRoomManager::CurrentLevelRows(const GameState& state) const {
  const LevelRows& kept = levelRows_;
  if (kept.state == &state && kept.tasks == state.TasksRevision() && kept.progress == state.Progress &&
      kept.tables == MainDatabase::LevelTablesRevision())
    return kept;
  return FindLevelRows(state);
}

// Updates the kept rows although the method is const. When only the task revision moved, it stamps
// the new revision so that the next call takes the quick path again.
const GameRoomManager::LevelRows& GameRoomManager::FindLevelRows(const GameState& state) const {
  LevelRows& kept = levelRows_;
  // Read before the lookups: should the tables change during them, the kept stamp is already out
  // of date and the next call searches again.
  const std::uint64_t tables = MainDatabase::LevelTablesRevision();
  // The task revision moves with every task record too: the same customer keeps what was found.
  if (kept.state == &state && kept.progress == state.Progress && kept.tables == tables &&
      SameShortName(kept.customer, state.CurrentCustomer())) {
    kept.tasks = state.TasksRevision();
    return kept;
  }
  // The row does not depend on the map: the level rows are found by level alone.
  kept.row = MainDatabase::LevelRowOf(state.CurrentCustomer(), state.Map, state.Progress);
  // Only existence is kept for the next level. Finding no row is remembered too, until the
  // customer, progress or tables change.
  kept.hasNext = MainDatabase::LevelRowOf(state.CurrentCustomer(), 0, state.Progress + 1) != nullptr;
  kept.state = &state;
  kept.customer = state.CurrentCustomer();
  kept.tasks = state.TasksRevision();
  kept.progress = state.Progress;
  kept.tables = tables;
  return kept;
}

bool GameRoomManager::HasNextLevel() const {
  const GameState* state = GameManager::CurrentState();
  return state && CurrentLevelRows(*state).hasNext;
}

float GameRoomManager::GetProgressValue() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  const LevelSet* row = CurrentLevelRows(*state).row;
  // Written as a negation so that a NaN target is refused along with zero and negative ones,
  // before the division.
  if (!row || !(row->Target > 0)) return 0;
  // Not capped: 30 earned of 120 gives 0.25, and 150 of 100 gives 1.5. Callers that need a
  // fraction must limit it themselves.
  const float progress = static_cast<float>(state->MoneyEarned / row->Target);
  if (IsShowTargetDebug)
    if (HeadMenu* bar = HeadMenu::Instance())
      bar->SetDebugTargetText(row->Target * progress, row->Target);
  return progress;
}

void GameRoomManager::AlertObservers(const std::string& message) {
  // Text that cannot be read as a room message is dropped without any effect.
  if (const std::optional<RoomMessage> read = RoomMessage::Read(message)) AlertObservers(*read);
}

// Gives a message to the first receiver that fits: payout, character, model preview, machine
// scene, then fight. Each branch returns, so moving one changes who gets events when several
// receivers are present.
void GameRoomManager::AlertObservers(const RoomMessage& message) {
  // Tested first, so a finished training move shows its payout whichever scene or exercise is
  // active.
  if (message.trainingFinished) {
    GenerateMoney();
    return;
  }
  const std::string_view group = message.group, event = message.event;
  // The character's lobby face and the model preview (room/character_manager).
  if (CharacterManager* character = CharacterManager::Instance()) {
    if (message.training) {
      character->UpdateMotion();
      return;
    }
    // During a preview the event stops here even without a skin handler, so it cannot reach a
    // fight or machine scene behind it.
    if (_currentExercise == Exercise::Model_Review) {
      if (character->reviewModelSkinHandler) character->reviewModelSkinHandler->AlertObservers(std::string(group), std::string(event));
      return;
    }
  }
  // While a machine scene is open its blow's events are the scene's.
  if (_MinigameScene* machine = _MinigameScene::Instance()) {
    machine->AlertObservers(std::string(group), std::string(event));
    return;
  }
  // The fighters' "Target" and "Finished" go to the running fight (dropped without one).
  if (GameMiniManager* host = GameMiniManager::Instance()) host->AlertObservers(std::string(group), std::string(event));
}

// Purely visual, so it may leave at any missing piece without the player losing money.
void GameRoomManager::GenerateMoney() {
  // The money itself has been paid by the player state; the flying icons end on the money text.
  GameManager* gm = GameManager::Instance();
  // The game manager's camera is preferred, with the engine's main camera as the substitute.
  engine::Camera* camera = gm && gm->MainCamera ? gm->MainCamera.Get() : engine::Camera::main();
  if (!camera || !camera->enabled() || !camera->gameObject().activeInHierarchy()) return;
  MenuManager* hub = MenuManager::Instance();
  engine::Canvas* canvas = hub ? hub->GetMainCanvas() : nullptr;
  engine::RectTransform* anchor = hub ? hub->GetMoneyIconAnchor() : nullptr;
  // Without a visible money icon there is no place for the icons to land, so all effects are left
  // out, the floating number included.
  if (!canvas || !anchor || !anchor->gameObject().activeInHierarchy()) return;
  const PayoutEnds ends = KeptPayoutEnds(*camera, *canvas, *anchor);
  const engine::Vec3 start = ends.start, target = ends.target;
  GamePoolingManager* pool = GamePoolingManager::Instance();
  if (!pool) return;
  // The target is captured by value because the callback runs after this method's locals are gone.
  // It looks the managers up again for the same reason: they may have gone while the icons were in
  // flight.
  pool->AddMoneyEffect(start, target, [target] {
    if (GamePoolingManager* p = GamePoolingManager::Instance()) p->GetMoneyEffect(target);
    if (MenuManager* h = MenuManager::Instance()) h->PulseMoneyText();
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateMoneyTxtUI(false);
  });
  HeadMenu* bar = HeadMenu::Instance();
  // Muscle icons fly only while the bar can still fill. The hub needs no check here, since the
  // canvas was obtained through it.
  if (bar && !bar->IsReadyToLevelUp())
    if (engine::RectTransform* icon = hub->GetProgressIconAnimatorRectAnchor()) {
      // Converted into the canvas's local space, the same space as the start point; mixing it with
      // a world position would send the icons elsewhere.
      const engine::Vec3 muscle = canvas->transform().InverseTransformPoint(icon->transform().position());
      engine::Ref<engine::GameObject> iconRef(&icon->gameObject());
      engine::Ref<GameRoomManager> self(this);
      pool->AddProgressMuscleEffect(start, muscle, [iconRef, self] {
        auto* animator = iconRef ? iconRef->GetComponent<engine::Animator>() : nullptr;
        if (!animator || !self) return;
        // Arm_Idle is played first and Arm_Death slightly later on a timer, so the second state is
        // entered afresh even if the previous payout had left the animator in it.
        animator->Play("Arm_Idle");
        engine::Ref<engine::Animator> animatorRef(animator);
        Timer::DelayedCall(0.001f, [animatorRef] {
          if (animatorRef) animatorRef->Play("Arm_Death");
        }, self.Get());
      });
    }
  // The income is asked for only when a floating number is free to show it.
  if (const GameState* state = GameManager::CurrentState())
    pool->AddMoneyNumberEffect(start, [this, state]() -> const std::string& {
      // Returns a reference into payoutNumber_ and holds plain pointers to the manager and state,
      // so the callback is meant for use during this call, not for keeping.
      return payoutNumber_.Of(state->TotalMoneyPerSecond());
    });
}

// Works out both ends in the canvas's local space: the start goes from the chest's world position
// through screen coordinates, the end directly from the money icon. Without a chest transform the
// world origin stands in.
GameRoomManager::PayoutEnds GameRoomManager::WorkOutPayoutEnds(const engine::Camera& camera, const engine::Canvas& canvas,
                                                               const engine::RectTransform& anchor) const {
  const engine::Transform* chest = CharacterPowerTransform();
  const engine::Vec3 power = chest ? chest->position() : engine::Vec3{};
  return {CanvasExtensions::ScreenToCanvasPosition(canvas, camera.WorldToScreenPoint(power)),
          canvas.transform().InverseTransformPoint(anchor.transform().position())};
}

namespace {
// Visits the transform itself and then each parent up to the root; a null start visits nothing.
// Moving a parent moves its children, so all of these links affect a payout end.
template <typename F>
void ForEachLink(const engine::Transform* t, F&& f) {
  for (; t; t = t->parent()) f(*t);
}
}  // namespace

// Requires kept pointers that match live objects, since it follows them. KeptPayoutEnds calls it
// last in its condition for that reason.
bool GameRoomManager::KeptEndsStand() const {
  const KeptEnds& k = keptEnds_;
  // The cheap test: no watched transform has moved anywhere, so the chains need no walk.
  if (k.watched == engine::WatchedMoveGeneration()) return true;
  // Some watched transform moved: the ends stand while none of their chains' links did. With the
  // hierarchy unchanged the links are the ones seen then.
  const bool still = (!k.chest || k.chest->StillSince(k.moves)) && k.camera->transform().StillSince(k.moves) &&
                     k.canvas->transform().StillSince(k.moves) && k.anchor->transform().StillSince(k.moves);
  // Notes that the latest moves concerned other transforms, so the next call can answer from the
  // cheap test again.
  if (still) keptEnds_.watched = engine::WatchedMoveGeneration();
  return still;
}

// Reuses the last ends while the same objects, hierarchy, layout, camera lens and screen size
// apply and nothing in the four chains moved. A new input to WorkOutPayoutEnds must be added both
// to this comparison and to the values stored below.
GameRoomManager::PayoutEnds GameRoomManager::KeptPayoutEnds(const engine::Camera& camera, const engine::Canvas& canvas,
                                                            const engine::RectTransform& anchor) const {
  const engine::Transform* chest = CharacterPowerTransform();
  const auto& screen = engine::Engine::Current().platform().screen;
  KeptEnds& k = keptEnds_;
  // The order of the tests counts: the pointers are compared before KeptEndsStand follows them,
  // and k.set keeps the initial values from matching on the first call.
  if (k.set && k.chest == chest && k.camera == &camera && k.canvas == &canvas && k.anchor == &anchor &&
      k.hierarchy == engine::HierarchyGeneration() && k.layout == engine::LayoutGeneration() &&
      k.fieldOfView == camera.fieldOfView && k.orthographicSize == camera.orthographicSize &&
      k.orthographic == camera.orthographic && k.width == screen.width && k.height == screen.height && KeptEndsStand())
    return k.ends;
  // Every link is watched up to its root, because KeptEndsStand trusts the watched-move counter;
  // an unwatched parent could move without being noticed.
  const auto watch = [](const engine::Transform& t) { t.Watch(); };
  ForEachLink(chest, watch);
  ForEachLink(&camera.transform(), watch);
  ForEachLink(&canvas.transform(), watch);
  ForEachLink(&anchor.transform(), watch);
  k.ends = WorkOutPayoutEnds(camera, canvas, anchor);
  k.chest = chest;
  k.camera = &camera;
  k.canvas = &canvas;
  k.anchor = &anchor;
  k.fieldOfView = camera.fieldOfView;
  k.orthographicSize = camera.orthographicSize;
  k.orthographic = camera.orthographic;
  k.width = screen.width;
  k.height = screen.height;
  // The counters are read after the calculation, so any change up to this moment counts as already
  // contained in the ends.
  k.hierarchy = engine::HierarchyGeneration();
  k.layout = engine::LayoutGeneration();
  k.watched = engine::WatchedMoveGeneration();
  k.moves = engine::TransformGeneration();
  k.set = true;
  return k.ends;
}

void GameRoomManager::ShowOfflineEarning() {
  GameOfflineEarningManager* offline = GameOfflineEarningManager::Instance();
  // The offline claim comes first; only when it was not offered is the subscription reward popup
  // considered, so this call does not ask for both.
  hasEarning = offline && offline->UpdateOfflineEarning();
  if (!hasEarning)
    if (MenuManager* hub = MenuManager::Instance()) hub->CheckShowSubscriptionRenewalRewardPopup();
}

// ---- Pause and quit ----

void GameRoomManager::SaveLastPlayTime() {
  // Saves at once with the best time known, then again when the network answers, so a pause that
  // is cut short still leaves a save.
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  // The known network time, when there is one; the save does not wait for the network.
  const DateTime known = TimeSync::GetOnlineTime();
  // With no known time the earlier LastPlayTime stays; a zero here would make the next absence
  // look enormous.
  if (known.Ticks() > 0) state->LastPlayTime = known;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  // The callback captures nothing and fetches the state afresh, so it still works if this manager
  // has been destroyed before the reply. A zero time means no answer and is ignored.
  TimeSync::RequestOnlineTime([](DateTime online) {
    GameState* s = GameManager::CurrentState();
    if (!s || online.Ticks() == 0) return;
    s->LastPlayTime = online;
    if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  });
}

void GameRoomManager::OnApplicationPause(bool paused) {
  // Resuming needs no save; only going into the background records the time.
  if (paused) SaveLastPlayTime();
}

// On quitting, the first save is the one to rely on, since the process may end before the network
// time arrives.
void GameRoomManager::OnApplicationQuit() { SaveLastPlayTime(); }

void GameRoomManager::OnDestroy() {
  // Listeners are taken off before the base class finishes the teardown, starting with those that
  // hold a plain this.
  state_.Reset();
  if (InputHandler* zone = m_InputHandler.Get()) {
    zone->onClick.Remove(tapListener_);
    zone->onDrag.Remove(dragListener_);
  }
  // Removed from the remembered source, not from the current character manager, because the token
  // belongs to the object it was added to.
  if (CharacterManager* character = musicSource_.Get()) character->musicRequested.Remove(musicListener_);
  musicSource_.Reset();
  Singleton<GameRoomManager>::OnDestroy();
}

// ---- Generators ----

_EconomyDatabase* GameRoomManager::MinGenerator() const {
  // The strict comparison lets the earlier generator win a tie: with levels 3, 2 and 2 the second
  // is returned. An empty list, or one with only empty slots, gives null.
  _EconomyDatabase* best = nullptr;
  for (const auto& g : economyDatabases)
    if (g && (!best || g->Level() < best->Level())) best = g.Get();
  return best;
}

int GameRoomManager::MinGeneratorLevel() const {
  const _EconomyDatabase* g = MinGenerator();
  // INT_MAX stands for having no generator. BalanceFraction leaves on an empty list or a null
  // generator before it adds its window to this number.
  return g ? g->Level() : INT_MAX;
}

// Finds a generator by exact ID and answers null for an empty or unknown name, so the result has
// to be checked. The pointer stays owned by the list.
_EconomyDatabase* GameRoomManager::GetGenerator(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& g : economyDatabases)
    if (g && g->ID() == name) return g.Get();
  return nullptr;
}

double GameRoomManager::TotalMoneyPerSecondByTask() const {
  const GameState* state = GameManager::CurrentState();
  // The sum is reused while it still fits the state, its task revision and the generators' income
  // counter. A missing state is looked up with revision 0, matching what WorkOutTaskIncome stores.
  if (const double* sum = KeptTaskIncome(state, state ? state->TasksRevision() : 0, _EconomyDatabase::IncomeGeneration()))
    return *sum;
  return WorkOutTaskIncome(state);
}

// Adds up the generators and records what the sum was based on, even though the method is const.
// Whatever else comes to influence the income has to move one of the recorded values, or the old
// sum would be served.
double GameRoomManager::WorkOutTaskIncome(const GameState* state) const {
  TaskIncome& kept = taskIncome_;
  double sum = 0;
  kept.slots.clear();
  for (const auto& g : economyDatabases) {
    // Empty slots are recorded too, so the kept list matches the generator list position by
    // position.
    kept.slots.push_back(g.Get());
    if (g) sum += g->MoneyPerSecond();
  }
  kept.state = state;
  kept.tasks = state ? state->TasksRevision() : 0;
  kept.generators = _EconomyDatabase::IncomeGeneration();
  kept.sum = sum;
  kept.set = true;
  return sum;
}

void GameRoomManager::UpdateDatabaseEconomy() {
  for (auto& g : economyDatabases)
    if (g) g->UpdateDatabaseEconomy();
}

void GameRoomManager::TurnOffAllEconomyHolding() {
  for (auto& g : economyDatabases)
    if (g) g->DeactiveHoldUpgrade();
}

void GameRoomManager::ResetUpgradeableIconAnim() {
  // Two full passes instead of two calls per generator: all icons have had the first reset before
  // any gets the second, which keeps their animations together.
  for (auto& g : economyDatabases)
    if (g) g->ResetUpgradeIconAnim(false, true);
  for (auto& g : economyDatabases)
    if (g) g->ResetUpgradeIconAnim(true, false);
}

namespace {
// Tells how much of the experience in the rows m to m + threshold - 1 a generator has gathered.
// With m at 3, a threshold of 2 and rows worth 100 and 200, a generator at level 4 holding 50 has
// 50 + 100 of 300, so 0.5. At level 3 with 50 it has 50 of 300, about 0.17.
float BalanceFraction(const std::vector<engine::Ref<_EconomyDatabase>>& all, const _EconomyDatabase* g, int m,
                      int threshold, std::shared_ptr<Dataset> (*row)(const std::string&, int), const std::string& customer) {
  if (all.empty() || !g) return 0;
  double a = g->Exp(), sum = 0;
  for (int i = m; i < m + threshold; ++i) {
    const auto r = row(customer, i);
    // A missing row adds to neither side, so past the end of the table the fraction covers just
    // the rows that exist. With none at all the result is 0.
    if (!r) continue;
    sum += r->GetInfoDatabase().Exp;
    // Only rows below the generator's level count as completed; its progress within the current
    // level is already in the starting value.
    if (i < g->Level()) a += r->GetInfoDatabase().Exp;
  }
  return sum > 0 ? static_cast<float>(a / sum) : 0;
}
using RowFn = std::shared_ptr<Dataset> (*)(const std::string&, int);
}  // namespace

float GameRoomManager::GetPowerPercent() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  // Power and weight are both measured from the lowest generator level over the same two rows,
  // which is what makes their fractions comparable. The cast names the lookup signature to pass as
  // a function pointer.
  return BalanceFraction(economyDatabases, Power(), MinGeneratorLevel(), 2, static_cast<RowFn>(&MainDatabase::GetPower),
                         state->CurrentCustomer());
}

float GameRoomManager::GetWeightPercent() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  return BalanceFraction(economyDatabases, Weight(), MinGeneratorLevel(), 2, static_cast<RowFn>(&MainDatabase::GetWeight),
                         state->CurrentCustomer());
}

bool GameRoomManager::CheckOutOfMoneyForShowRandomMoneyAds() const {
  const GameState* state = GameManager::CurrentState();
  // Both of the first two generators are needed for the comparison; with either missing the answer
  // is no.
  if (!state || economyDatabases.size() < 2 || !economyDatabases[0] || !economyDatabases[1]) return false;
  const GameAdsManager* ads = GameAdsManager::Instance();
  const int n = ads ? ads->RWRandomLevelCheckCost : 1;
  // True only when the cheaper of the two is out of reach. With 90 in hand and costs of 100 and 80
  // the answer is false. The costs are for n levels, or for one without an ads manager.
  return state->GetMoney() < std::min(economyDatabases[0]->Cost(n), economyDatabases[1]->Cost(n));
}

void GameRoomManager::UpdateAccessory(const std::string& accessory, bool isNew) {
  // Remembered before the character is asked, so the choice is known here even when no character
  // manager exists yet.
  shownAccessory_ = accessory;
  // The character's own work (room/character_manager).
  if (CharacterManager* character = CharacterManager::Instance()) character->UpdateAccessory(accessory, isNew);
}

void GameRoomManager::UpdateAccessoryEquipmentCam() {
  if (CharacterManager* character = CharacterManager::Instance()) character->UpdateAccessoryEquipmentCam();
}

void GameRoomManager::ActiveEquipment3DAvatar(bool isActive) {
  if (CharacterManager* character = CharacterManager::Instance()) character->ActiveEquipment3DAvatar(isActive);
}

void GameRoomManager::UpdateCharacterBodyModelSkin(BodyAvatarType type) {
  // Recorded first, as with the accessory, whether or not a character is there to wear it.
  shownBodyType_ = type;
  if (CharacterManager* character = CharacterManager::Instance()) character->UpdateCharacterBodyModelSkin(type);
}
