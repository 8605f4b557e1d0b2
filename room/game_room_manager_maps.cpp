// The room scene of the current map: its root objects, exercise areas, background variant and
// outro, the intro timeline, and the swap to the next map's room during a level-up.
#include <algorithm>
#include <string>

#include "core/canvas_extensions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_vital_manager.h"
#include "progression/game_tutorial_manager.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/timeline.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "room/game_room_manager_private.h"
#include "room/scene_map_config.h"
#include "room/scene_mini_to_hide.h"
#include "room/scene_winter_deer_controller.h"
#include "ui/menu_manager.h"
#include "ui/visible_group_type.h"

namespace {

using game_room::After;

// The seasonal "Santa" objects of the shown background fly only when the configuration gives
// them a loop and an interval; otherwise they stay hidden.
void ShowSpecialObjects(SceneMap& entry, float loop, float interval) {
  // Both values must be above zero: a loop of 3 with an interval of 0 gives false, and the object
  // is hidden.
  const bool flying = loop > 0 && interval > 0;
  for (SceneMapSpecialGO& special : entry.specialObjectLst) {
    engine::GameObject* go = special.GO.Get();
    // Special objects with another name, and entries whose object is gone, keep the state they
    // have.
    if (special.name != "Santa" || !go) continue;
    if (go->activeSelf() != flying) go->SetActive(flying);
    if (!flying) continue;
    // The object is active by now, so the controller gets its start position and then its sequence
    // on a live object.
    if (auto* deer = go->GetComponent<SceneWinterDeerController>()) {
      deer->SetStartPosition();
      deer->StartMovingSequence(loop, interval);
    }
  }
}

// The name of the object a timeline output is bound to ("" when unbound).
std::string BoundName(const engine::Object* bound) {
  // A track may be bound to an object or to a component on one; both come down to the object's
  // name, so the caller can compare them with the placeholder. A null pointer fails both casts.
  if (const auto* go = dynamic_cast<const engine::GameObject*>(bound)) return go->name();
  if (const auto* c = dynamic_cast<const engine::Component*>(bound)) return c->gameObject().name();
  return {};
}

// With the Santa skin a cutscene plays Santa: one is made in the placeholder's place, takes
// every output bound to the placeholder, and the placeholder goes. False when no Santa could be made.
bool SwapInSanta(engine::Transform& placeholder, engine::PlayableDirector* director) {
  const CharacterManager* character = CharacterManager::Instance();
  // A placeholder at the root of its scene has no parent; Santa is then made with a null parent.
  engine::GameObject* parent = placeholder.parent() ? &placeholder.parent()->gameObject() : nullptr;
  engine::GameObject* santa =
      character ? engine::Engine::Current().resources().Instantiate(character->goCharacterSanta, parent) : nullptr;
  // Nothing has been rebound or destroyed yet, so a false result leaves the cutscene as it was and
  // UpdateIntroScene can still bind the room's avatar.
  if (!santa) {
    engine::Log::Warning("[GameRoomManager] No Santa character to play '{}'", placeholder.gameObject().name());
    return false;
  }
  santa->SetName(CharacterManager::kAvatarName);
  // Santa sits at the parent's origin with unit scale; the placeholder's own offset is not taken
  // over.
  santa->transform().SetLocalPosition({});
  santa->transform().SetLocalRotation(engine::Quat::Identity());
  santa->transform().SetLocalScale({1, 1, 1});
  // The name is copied while the placeholder exists. Tracks are matched by this name, not by
  // identity, so a track bound to another object of the same name is redirected too.
  const std::string name = placeholder.gameObject().name();
  if (director && director->playableAsset())
    for (const auto& track : director->playableAsset()->tracks())
      if (BoundName(director->GetGenericBinding(track.name)) == name) director->SetGenericBinding(track.name, santa);
  // Last step, because the loop above still compares bindings with the placeholder. Callers must
  // not use the reference after a true result.
  engine::Destroy(&placeholder.gameObject());
  return true;
}

// The search goes through all descendants, but a hit counts only when it and its parents are
// active. A null root gives null, so callers can pass an absent intro or outro.
engine::Transform* ActivePlaceholder(engine::GameObject* root, const char* name) {
  engine::Transform* found = root ? CanvasExtensions::RecursiveFindChild(&root->transform(), name) : nullptr;
  return found && found->gameObject().activeInHierarchy() ? found : nullptr;
}

}  // namespace

// A room scene is named after its map with or without a trailing B, and the plain name wins: map 7
// tries "C7", then "C7B".
std::string GameRoomManager::RoomSceneName(int map) {
  const auto& scenes = engine::Engine::Current().scenes();
  const std::string name = "C" + std::to_string(map);
  if (scenes.SceneExists(name)) return name;
  if (scenes.SceneExists(name + "B")) return name + "B";
  // A map from a broken save or table: the first map's room, so the game still starts.
  engine::Log::Error("[GameRoomManager] No room scene for map {}; the room of map 1 loads", map);
  // "C1B" is chosen only when it exists and "C1" does not. With neither present the result is
  // still "C1", so the caller never gets an empty name.
  return scenes.SceneExists("C1") || !scenes.SceneExists("C1B") ? "C1" : "C1B";
}

// Rebuilds the root list from the scene named in _sceneLoaded, which must therefore be set first.
// The list stays empty when that scene is not loaded.
void GameRoomManager::MapRootSceneObjects() {
  rootSceneObjects_.clear();
  // Exact names: "C1" must not match "C10" or "C1B".
  engine::Scene* scene = engine::Engine::Current().scenes().GetSceneByName(_sceneLoaded);
  if (!scene) return;
  for (engine::GameObject* root : scene->GetRootGameObjects()) rootSceneObjects_.emplace_back(root);
}

// Gives the first live root with exactly this name, or null. References whose object is gone are
// passed over.
engine::GameObject* GameRoomManager::FindRootObject(const std::string& name) const {
  for (const auto& root : rootSceneObjects_)
    if (root && root->name() == name) return root.Get();
  return nullptr;
}

// Null covers two cases: an exercise without an entry, such as Mini_Hammer, and an entry whose
// area is absent from this room.
engine::GameObject* GameRoomManager::ExerciseArea(Exercise exercise) const {
  auto it = _exerciseMapping.find(exercise);
  return it == _exerciseMapping.end() ? nullptr : it->second.Get();
}

// The root list comes first, because the intro, the outro, the hideable decorations and the four
// exercise areas are all looked up in it.
void GameRoomManager::MapExerciseAreas() {
  MapRootSceneObjects();
  if (engine::GameObject* intro = FindRootObject("IntroScene"); intro && intro->activeSelf()) intro->SetActive(false);
  FindLoadScene();
  // Cleared before it is refilled, so no entry of the previously mapped room remains.
  SceneMiniToHides.clear();
  for (const auto& root : rootSceneObjects_)
    if (root)
      for (SceneMiniToHide* hide : root->GetComponentsInChildren<SceneMiniToHide>(true)) SceneMiniToHides.emplace_back(hide);
  _exerciseMapping.clear();
  for (auto [exercise, name] : {std::pair{Exercise::Training, "Training"}, std::pair{Exercise::Punch, "Punch"},
                                std::pair{Exercise::Boss, "Boss"}, std::pair{Exercise::Battle, "Battle"}})
    _exerciseMapping[exercise] = FindRootObject(name);
}

void GameRoomManager::FindLoadScene() {
  // The outro of the mapped room still exists: this room is mapped already.
  if (_outroCutscene) return;
  SceneMapConfig* config = nullptr;
  // The condition also assigns: a tagged root without the component sets config back to null and
  // the search goes on. After the loop config is either the first match or null.
  for (const auto& root : rootSceneObjects_)
    if (root && root->CompareTag(SceneMapConfig::kTag) && (config = root->GetComponent<SceneMapConfig>())) break;
  IsActiveTrainingRoom = true;
  if (!config) {
    // A room without a configuration has no variants: its outro is the root named "LoadScene", and
    // fog stays off.
    _outroCutscene = FindRootObject("LoadScene");
    isEnableFog = false;
    CheckInitCatModel();
    return;
  }
  // The battle area starts hidden; ActiveBattleAreaForTutorialBoss decides later whether it
  // replaces the background.
  if (engine::GameObject* battle = config->BattleArea()) battle->SetActive(false);
  auto& maps = config->SceneMaps();
  // A local copy, so the fallback below does not alter the configured value. With variants 1 and 2
  // and a configured 5, shown becomes 1; with no variants at all it stays 5 and the loop does
  // nothing.
  int shown = m_setRoomBG_3D;
  if (std::none_of(maps.begin(), maps.end(), [shown](const SceneMap& m) { return m.ID == shown; }) && !maps.empty()) {
    engine::Log::Warning("[GameRoomManager] The room has no background {}; variant {} shows", shown, maps.front().ID);
    shown = maps.front().ID;
  }
  for (SceneMap& entry : maps) {
    engine::GameObject* map3D = entry.map3D.Get();
    if (entry.ID == shown) {
      // The outro belongs to the shown variant, which also supplies the fog values that
      // ApplyExerciseState later hands to UpdateFogSetting.
      _outroCutscene = entry.endCutscene;
      if (map3D) map3D->SetActive(true);
      isEnableFog = entry.isHaveEnableFog;
      fogColor = isEnableFog ? entry.fogColor : engine::Color::White();
      if (entry.isHaveSpecialObjects) ShowSpecialObjects(entry, m_setFlyingObjectLoop, m_setFlyingObjectShowInterval);
      continue;
    }
    if (!map3D) continue;
    map3D->SetActive(false);
    if (auto* hide = map3D->GetComponent<SceneMiniToHide>()) {
      // A fight started by GotoMinigame calls OnReEnable on marked objects, both at its start and
      // at its end. Clearing the callback and the flag keeps that from bringing a hidden variant
      // back over the shown one.
      hide->OnReEnable = nullptr;
      hide->EnableOnReturn = false;
    }
  }
  CheckInitCatModel();
}

// Loads the next room ahead of time beside the current one. Activation is held back until
// LoadNextMapCache releases it.
void GameRoomManager::CacheNextMap(const std::string& name) {
  _nextMapName = name;
  After(this, 0.1f, [this, name] {
    _nextMapAsync = engine::Engine::Current().scenes().LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (_nextMapAsync) _nextMapAsync->allowSceneActivation = false;
  });
}

// Swaps rooms in a fixed order: wait 2.1 seconds in total (0.1 and then 2), activate the new
// scene, unload the old one, and only then map the new room and report completion.
// _isLoadNextMapCache is false while the swap runs.
void GameRoomManager::LoadNextMapCache(const std::string& name, std::function<void()> onComplete) {
  engine::Ref<GameRoomManager> self(this);
  After(this, 0.1f, [self, name, onComplete] {
    self->_isLoadNextMapCache = false;
    After(self.Get(), 2.0f, [self, name, onComplete] {
      // The nested callbacks hold copies of the name and the callback, because they run long after
      // this method has returned. The reference to the room is tested again, as the room may be
      // gone by then.
      auto finishSwap = [self, name, onComplete] {
        if (!self) return;
        auto& scenes = engine::Engine::Current().scenes();
        // Read before complete() overwrites _sceneLoaded with the new name; otherwise the old room
        // could no longer be found.
        const std::string previous = self->_sceneLoaded;
        auto complete = [self, name, onComplete] {
          if (!self) return;
          self->_isLoadNextMapCache = true;
          // The new name must be in place before PostLoadRoomScene, since the root objects are
          // looked up by it.
          self->_sceneLoaded = name;
          self->_nextMapAsync.reset();
          // The map change's own load: no tutorial check and no callback of the start-up.
          self->PostLoadRoomScene(false, nullptr);
          if (onComplete) onComplete();
        };
        std::shared_ptr<engine::AsyncOperation> unload;
        // Comparing the names keeps a reload of the same map from unloading the room by its own
        // name. An empty name or a scene that is not loaded also leaves nothing to unload.
        if (!previous.empty() && previous != name && scenes.GetSceneByName(previous))
          unload = scenes.UnloadSceneAsync(previous);
        // An operation that has already finished is handled directly instead of waiting for its
        // completed event. The load below follows the same pattern.
        if (!unload || unload->isDone())
          complete();
        else
          unload->completed.Add([complete](engine::AsyncOperation&) { complete(); });
      };
      std::shared_ptr<engine::AsyncOperation> load = self->_nextMapAsync;
      // Without a scene prepared by CacheNextMap the load starts here, and the swap simply takes
      // longer.
      if (!load) load = engine::Engine::Current().scenes().LoadSceneAsync(name, engine::LoadSceneMode::Additive);
      if (!load) {
        engine::Log::Error("[GameRoomManager] The room scene {} did not load", name);
        // On failure _sceneLoaded is untouched and the old room stays. The flag and the callback
        // are still served, so whoever waits for the swap goes on.
        self->_isLoadNextMapCache = true;
        if (onComplete) onComplete();
        return;
      }
      // Lifts the hold that CacheNextMap put on the scene.
      load->allowSceneActivation = true;
      if (load->isDone())
        finishSwap();
      else
        load->completed.Add([finishSwap](engine::AsyncOperation&) { finishSwap(); });
    });
  });
}

void GameRoomManager::UpdateIntroScene(std::function<void()> finish) {
  if (MenuManager* hub = MenuManager::Instance()) hub->HideMiniGame();
  engine::GameObject* intro = FindRootObject("IntroScene");
  engine::PlayableDirector* director = intro ? intro->GetComponent<engine::PlayableDirector>() : nullptr;
  // Without a playable intro there is nothing to wait for, so the callback runs at once.
  if (!director || !director->playableAsset()) {
    if (finish) finish();
    return;
  }
  // With the Santa skin the placeholder plays as Santa; otherwise the third output takes the
  // room's avatar.
  const CharacterManager* character = CharacterManager::Instance();
  engine::Transform* placeholder = character && character->_isUnlockSkinSanta ? ActivePlaceholder(intro, "Avt_IS") : nullptr;
  // The avatar fallback covers three cases: no Santa skin, no active placeholder, and a Santa that
  // could not be made.
  if (!placeholder || !SwapInSanta(*placeholder, director)) {
    const auto& tracks = director->playableAsset()->tracks();
    engine::GameObject* training = ExerciseArea(Exercise::Training);
    engine::Transform* avatar = training ? training->transform().Find("Character/Avatar") : nullptr;
    // Index 2 needs at least three tracks; with two, or without an avatar in the training area,
    // the bindings stay as they are.
    if (tracks.size() > 2 && avatar) director->SetGenericBinding(tracks[2].name, &avatar->gameObject());
  }
  // The callback is timed by the timeline's length, not by an event from the director: a 12-second
  // intro calls it after 12 seconds.
  if (finish) After(this, static_cast<float>(director->duration()), finish);
}

void GameRoomManager::ResetIntroScene() {
  _isPlayingCutScene = true;
  if (CharacterManager* character = CharacterManager::Instance()) character->CleanAccessory();
  if (MenuManager* hub = MenuManager::Instance()) {
    hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, true, true);
    hub->HideMiniGame();
  }
}

void GameRoomManager::UpdateCutscene() {
  // The Santa outro replaces the placeholder "Avt_CS"; rooms without it have nothing to replace.
  engine::GameObject* outro = _outroCutscene.Get();
  // A null outro gives no placeholder, so the outro is dereferenced below only when it exists. A
  // failed swap needs no handling, as the placeholder then plays on.
  if (engine::Transform* placeholder = ActivePlaceholder(outro, "Avt_CS"))
    SwapInSanta(*placeholder, outro->GetComponent<engine::PlayableDirector>());
}

engine::Transform* GameRoomManager::CharacterPowerTransform() const {
  const CharacterManager* character = CharacterManager::Instance();
  engine::GameObject* body = character ? character->focusingData.character.Get() : nullptr;
  return body ? chest_.Find(body, character->m_CharacterPower) : nullptr;
}

engine::Vec3 GameRoomManager::GetCharacterPowerPosition() const {
  const engine::Transform* chest = CharacterPowerTransform();
  // Without a focused character or a chest node this is the zero vector, so callers always get a
  // usable position.
  return chest ? chest->position() : engine::Vec3{};
}

void GameRoomManager::UpdateFogSetting(bool isActiveFogInSetting, engine::Color color) {
  if (!isActiveFogInSetting) return;
  engine::RenderSettings& render = engine::Engine::Current().platform().render;
  const HBVitalManager* vital = HBVitalManager::Instance();
  // Fog is limited to the scene named exactly "C1"; the "C1B" variant goes to the other branch. A
  // missing vital manager does not prevent fog.
  if (_sceneLoaded == "C1" && !(vital && vital->IsVitalActive_Quality())) {
    const bool on = _currentExercise == Exercise::Training || _currentExercise == Exercise::Mini_Punch ||
                    _currentExercise == Exercise::Mini_Hammer;
    render.fog = on;
    fogEnabledInitially = on;
    if (on) {
      render.fogColor = color;
      render.fogMode = engine::FogMode::Linear;
      // Linear fog begins at distance 31 and is complete at 259, so an object at 145 is half
      // fogged.
      render.fogStartDistance = 31;
      render.fogEndDistance = 259;
    }
    // This branch runs only while fog is on, so repeated calls in other rooms neither write the
    // setting nor log again.
    engine::Log::Info("<color=yellow>[FOG] {} Fog</color>", on ? "Enable" : "Disable");
  } else if (render.fog) {
    render.fog = false;
    fogEnabledInitially = false;
    engine::Log::Info("<color=yellow>[FOG] Disable Fog</color>");
  }
}

// Hiding and showing work as a pair: hiding records which roots were active, and showing turns on
// exactly those. Each hide starts a new record, so it must be followed by a show before the next
// hide.
void GameRoomManager::ShowSceneSceneObject(bool value) {
  if (!value) {
    hiddenRootObjects_.clear();
    for (const auto& root : rootSceneObjects_)
      if (root && root->activeInHierarchy()) {
        hiddenRootObjects_.push_back(root);
        root->SetActive(false);
      }
    return;
  }
  for (const auto& root : hiddenRootObjects_)
    if (root) root->SetActive(true);
  hiddenRootObjects_.clear();
}

// The raw pointers are for immediate use. GotoMinigame asks again when its fight ends instead of
// keeping the list, because marked objects may have gone meanwhile.
std::vector<SceneMiniToHide*> GameRoomManager::FindSceneMiniToHideObjs() {
  std::vector<SceneMiniToHide*> found;
  for (const auto& hide : SceneMiniToHides)
    if (hide) found.push_back(hide.Get());
  return found;
}

void GameRoomManager::ActiveBattleAreaForTutorialBoss(bool isActive) {
  SceneMapConfig* config = nullptr;
  for (const auto& root : rootSceneObjects_)
    if (root && (config = root->GetComponent<SceneMapConfig>())) break;
  if (!config) return;
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // The battle area needs all of these: a room that offers the tutorial battle, a request to show
  // it, and a tutorial manager whose beginning bosses are not all passed.
  const bool battle = config->IsHaveTutorialBattle() && isActive && tutorial && !tutorial->PassAllTutorialBeginningBoss();
  if (engine::GameObject* area = config->BattleArea()) area->SetActive(battle);
  for (SceneMap& entry : config->SceneMaps())
    if (entry.map3D) entry.map3D->SetActive(!battle && entry.ID == m_setRoomBG_3D);
  IsActiveTrainingRoom = !battle;
}
