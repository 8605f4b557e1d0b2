/*
 * Builds the room scenes in code and registers them by name, so the engine can call BuildRoomScene
 * for a map when it needs that scene. Each scene gets its exercise areas, an intro and a
 * SceneConfig object holding three background variants. Most optional content is created inactive
 * and recorded in SceneMapConfig, through which other code can find and show it.
 */
#include "room/room_scene_builder.h"

#include <string>

#include "engine/engine.h"
#include "engine/timeline.h"
#include "fights/fight_scene_builder.h"
#include "room/character_scene_builder.h"
#include "room/object_rotator.h"
#include "room/scene_map_config.h"
#include "room/scene_mini_to_hide.h"
#include "room/scene_winter_deer_controller.h"
#include "ui/level_up_popup_menu.h"
#include "ui/lose_popup_v2.h"
#include "ui/new_item_popup_menu.h"
#include "ui/new_league_popup_menu.h"

namespace room_scene {

namespace {

using engine::GameObject;

// Track names are the keys for SetGenericBinding, so "Character" and `boxerTrack` must match the
// names bound by the caller. Track order matters too, as the avatar goes to the third output; the
// optional track therefore comes last.
engine::PlayableDirector* AddTimeline(GameObject& go, const std::string& name, double seconds,
                                      const char* boxerTrack = nullptr) {
  auto asset = engine::TimelineAsset::Create(name, seconds);
  asset->AddTrack("Camera", engine::TrackKind::Cinemachine);
  asset->AddTrack("Activation", engine::TrackKind::Activation);
  // The third output takes the character's avatar.
  asset->AddTrack("Character", engine::TrackKind::Animation);
  // The cutscene's own boxer, when it has one.
  if (boxerTrack) asset->AddTrack(boxerTrack, engine::TrackKind::Animation);
  auto* director = go.AddComponent<engine::PlayableDirector>();
  director->SetPlayableAsset(asset);
  return director;
}

}  // namespace

void BuildRoomScene(engine::Scene&, int map) {
  engine::BuildScope build;
  const std::string id = "C" + std::to_string(map);
  GameObject* training = GameObject::Create("Training");
  character_scene::BuildTrainingCharacter(*training);
  character_scene::BuildPetHandler(nullptr);
  GameObject* punch = GameObject::Create("Punch");
  fight_scene::BuildFightArea(*punch, /*boss=*/false);
  // The punch, boss and battle areas start hidden, which leaves only the training area showing.
  punch->SetActive(false);
  GameObject* boss = GameObject::Create("Boss");
  fight_scene::BuildFightArea(*boss, /*boss=*/true);
  boss->SetActive(false);
  GameObject* battlePass = GameObject::Create("Battle");
  fight_scene::BuildFightArea(*battlePass, /*boss=*/true);
  battlePass->SetActive(false);

  GameObject* intro = GameObject::Create("IntroScene");
  engine::PlayableDirector* introTimeline = AddTimeline(*intro, "Intro_" + id, kIntroSeconds, "Boxer");
  // The intro's own boxer, played as Santa by a player with the Santa skin.
  introTimeline->SetGenericBinding("Boxer", GameObject::Create("Avt_IS", intro));
  intro->SetActive(false);

  // Three background variants; the remote configuration picks one ("config_room" SetBG).
  GameObject* configObject = GameObject::Create("SceneConfig");
  // The object stays active, because scene_find::FindWithTag passes over inactive ones.
  configObject->SetTag(SceneMapConfig::kTag);
  auto* config = configObject->AddComponent<SceneMapConfig>();
  GameObject* battle = GameObject::Create("TutorialBattle", configObject);
  battle->SetActive(false);
  config->battleArea = battle;
  // Every map gets the battle object, but only map 1 reports a tutorial battle.
  config->isHaveTutorialBattle = map == 1;
  for (int variant = 1; variant <= 3; ++variant) {
    SceneMap entry;
    entry.sceneName = id;
    entry.ID = variant;
    // The variants are all left active here; choosing one by its ID is left to other code. Map 2
    // gets Map3D_1 to Map3D_3, with timelines Outro_C2_1 to Outro_C2_3.
    GameObject* map3D = GameObject::Create("Map3D_" + std::to_string(variant), configObject);
    map3D->AddComponent<SceneMiniToHide>();
    entry.map3D = map3D;
    // As a child of its background, the outro can show only while that variant is active.
    GameObject* outro = GameObject::Create("Outro_" + std::to_string(variant), map3D);
    engine::PlayableDirector* outroTimeline = AddTimeline(*outro, "Outro_" + id + "_" + std::to_string(variant), kOutroSeconds);
    outroTimeline->SetGenericBinding("Character", GameObject::Create("Avt_CS", outro));
    outro->SetActive(false);
    entry.isHaveEndCutScene = true;
    entry.endCutscene = outro;
    entry.isHaveEnableFog = map == 1;
    entry.fogColor = {0.8f, 0.85f, 0.9f, 1};
    // The background's turning sign, and the seasonal sleigh the configuration may fly across it.
    GameObject::Create("Sign", map3D)->AddComponent<ObjectRotator>();
    GameObject* santa = GameObject::Create("Santa", map3D);
    // Both times stay 0 here, so enabling the object starts no flight until StartMovingSequence
    // supplies them.
    auto* deer = santa->AddComponent<SceneWinterDeerController>();
    // The two end points are siblings of the moving object, not children, which would travel along
    // with it. The flight covers 60 units along x, from -30 to 30.
    deer->startPosition = GameObject::Create("SleighStart", map3D);
    deer->startPosition->transform().SetPosition({-30, 12, 20});
    deer->endPosition = GameObject::Create("SleighEnd", map3D);
    deer->endPosition->transform().SetPosition({30, 12, 20});
    // The sleigh is a child so that it can be hidden between flights while the controller stays
    // enabled and its repeat timer counts.
    deer->GO = GameObject::Create("Sleigh", santa);
    santa->SetActive(false);
    entry.isHaveSpecialObjects = true;
    entry.specialObjectLst.push_back({"Santa", santa});
    config->_sceneMaps.push_back(std::move(entry));
  }
}

// The lambda captures `map` by value, because the builder may run after the loop has moved on. The
// names run from "C1" to "C10".
void RegisterRoomScenes(engine::Engine& engine) {
  for (int map = 1; map <= kRoomSceneCount; ++map)
    engine.scenes().RegisterBuilder("C" + std::to_string(map), [map](engine::Scene& scene) { BuildRoomScene(scene, map); });
  LevelUpPopupMenu::RegisterTemplate(engine);
  NewItemPopupMenu::RegisterTemplate(engine);
  NewLeaguePopupMenu::RegisterTemplate(engine);
  LosePopupV2::RegisterTemplate(engine);
  fight_scene::RegisterTemplates(engine);
}

}  // namespace room_scene
