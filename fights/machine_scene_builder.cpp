/*
 * Assembles the machine minigame's object tree in code and hands the scene component references to
 * the parts it works with. BuildMachineScene creates the root, keeps it inactive while cameras,
 * machines, timing bar, canvas and backgrounds are added and wired, and activates it last.
 * RegisterScene makes that build run whenever the engine builds the machine scene.
 * AddMachineAttackStates stands apart: it extends a character's animator with two blow clips whose
 * timed events carry the "Punch." names.
 */
#include "fights/machine_scene_builder.h"

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/renderer.h"
#include "engine/ui/ui.h"
#include "fights/fight_scene_builder.h"
#include "fights/game_mini_manager.h"
#include "fights/machines.h"
#include "fights/machines_punch_score.h"
#include "fights/minigame_scene.h"
#include "fights/timing_bar_swing.h"
#include "room/scene_map_config.h"
#include "ui/haptic_handler.h"
#include "ui/sound_handler.h"

namespace machine_scene {

namespace {

using engine::GameObject;

GameObject* Child(GameObject& parent, const std::string& name) { return GameObject::Create(name, &parent); }

using fight_scene::BarController;
using fight_scene::ButtonOn;
using fight_scene::Label;

// One controller is built on first use and shared by both machines. Setting isHited leads from
// Idle to Hit; the event at the clip's end reaches Machines::OnAnimationDone, which clears the
// flag, and only then does the way back to Idle open. Without that event a machine would stay in
// Hit.
std::shared_ptr<const engine::AnimatorController> MachineController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("isHited");
    auto hit = engine::AnimationClip::Create("MachineHit", kHitSeconds);
    hit->AddEvent(kHitSeconds, "OnAnimationDone");
    c->AddState("Idle");
    c->AddState("Hit", hit);
    c->AddTransition("Idle", "Hit", {{"isHited", engine::AnimatorConditionMode::If}});
    c->AddTransition("Hit", "Idle", {{"isHited", engine::AnimatorConditionMode::IfNot}});
    return c;
  }();
  return controller;
}

// The list keeps the order Open, Zoom, Score, so a step can be found by its index. Each camera
// starts inactive, and other code has to turn on the one it wants.
std::vector<engine::Ref<GameObject>> Cameras(GameObject& root, const char* name) {
  GameObject* set = Child(root, name);
  std::vector<engine::Ref<GameObject>> cameras;
  for (const char* step : {"Open", "Zoom", "Score"}) {
    GameObject* camera = Child(*set, step);
    camera->AddComponent<engine::VirtualCamera>();
    camera->SetActive(false);
    cameras.emplace_back(camera);
  }
  return cameras;
}

MachinesPunchScore* Reel(GameObject& reels, const char* name) {
  GameObject* go = Child(reels, name);
  auto* reel = go->AddComponent<MachinesPunchScore>();
  reel->background = Child(*go, "Scroll")->AddComponent<engine::RawImage>();
  int i = 0;
  for (const char* text : {"Top", "Middle", "Bottom"}) {
    GameObject* digit = Child(*go, text);
    // With i at 0, 1 and 2 the digits rest at y 80, 0 and -80. The middle one lands in texts[1],
    // where SetData writes the reel's value.
    digit->transform().SetLocalPosition({0, 80.0f * static_cast<float>(1 - i), 0});
    auto* label = digit->AddComponent<engine::Text>();
    label->SetText("0");
    reel->texts[static_cast<std::size_t>(i++)] = label;
  }
  return reel;
}

// Without a gauge, scoreLevel and fx stay null; Machines::Reset then finds no material, and
// ScoreLevel returns without doing anything.
GameObject* Machine(GameObject& root, const char* name, bool gauge) {
  GameObject* go = Child(root, name);
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(MachineController());
  auto* machine = go->AddComponent<Machines>();
  machine->animator = animator;
  machine->dot = Child(*go, "Dot");
  machine->bestScore = Child(*go, "NewBest");
  machine->VFXHit = Child(*go, "VFXHit");
  machine->VFXHit->SetActive(false);
  GameObject* reels = Child(*go, "Reels");
  int i = 0;
  // The order must match the digits of Machines::ReelDigits. Index 0, the tens, is also the reel
  // that reports the end of the spin.
  for (const char* reel : {"Tens", "Units", "Tenths", "Hundredths"})
    machine->punch.numbers[static_cast<std::size_t>(i++)] = Reel(*reels, reel);
  if (gauge) {
    GameObject* level = Child(*go, "Gauge");
    auto* renderer = level->AddComponent<engine::MeshRenderer>();
    // Machines::Reset picks this material up through the renderer and writes the gauge's fill to
    // it.
    renderer->sharedMaterials.push_back(engine::Material::Create("HammerGauge"));
    machine->hammer.scoreLevel = level;
    machine->hammer.fx = Child(*go, "HammerFX");
    machine->hammer.fx->SetActive(false);
  }
  return go;
}

}  // namespace

void BuildMachineScene(GameObject* parent) {
  GameObject* sceneObject = GameObject::Create(kRoot, parent);
  // The scene object wakes once its content is there, whether or not a build scope holds it.
  sceneObject->SetActive(false);
  auto* scene = sceneObject->AddComponent<_MinigameScene>();
  scene->slowMotion = 0.5f;
  scene->camerasPunch = Cameras(*sceneObject, "CamerasPunch");
  scene->camerasHammer = Cameras(*sceneObject, "CamerasHammer");
  scene->characterPlaceholder = Child(*sceneObject, "CharacterPlaceholder");
  scene->characterStandPoint = Child(*sceneObject, "StandPoint");
  scene->punchMachine = Machine(*sceneObject, "PunchMachine", false);
  scene->hammerMachine = Machine(*sceneObject, "HammerMachine", true);

  GameObject* bar = Child(*sceneObject, "TimingBar");
  auto* barAnimator = bar->AddComponent<engine::Animator>();
  barAnimator->SetController(BarController());
  // The bar keeps its speed while it stands still after the tap.
  barAnimator->keepAnimatorStateOnDisable = true;
  // The bar's animation waits until this animator is enabled from elsewhere.
  barAnimator->SetEnabled(false);
  GameObject* arrow = Child(*Child(*bar, "Offset"), "TimingArrow");
  auto* swing = bar->AddComponent<TimingBarSwing>();
  swing->bar = barAnimator;
  swing->arrow = arrow;
  scene->timingBar = bar;
  scene->timingArrow = arrow;
  scene->timingAnimator = barAnimator;
  scene->timingText = Child(*bar, "Text")->AddComponent<engine::Text>();

  GameObject* canvasObject = Child(*sceneObject, "MachineCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  engine::RectOf(*canvasObject).Stretch();
  scene->canvas = canvasObject;
  // One screen under the canvas, so it reads as one.
  GameObject* canvas = Child(*canvasObject, "MachineScreen");
  engine::RectOf(*canvas).Stretch();
  Label(*canvas, "BestScoreTitle", "BEST");
  scene->bestScoreText = Label(*canvas, kBestScoreText, "0000");
  // Button handlers hold this Ref instead of the raw pointer and test it on each press, so a click
  // that comes after the scene component is gone does nothing.
  engine::Ref<_MinigameScene> ref(scene);
  // The outer lambda may capture by reference because it runs only during this call. The click
  // handler outlives the call, so it copies both the Ref and the member-function pointer.
  auto bind = [&](const char* name, const char* caption, void (_MinigameScene::*press)()) {
    engine::Button* button = ButtonOn(*canvas, name, caption);
    button->onClick.Add([ref, press] {
      if (ref) (ref.Get()->*press)();
    });
    return &button->gameObject();
  };
  GameObject* tap = bind(kTapButton, "TAP!", &_MinigameScene::OnClicked);
  // The tap area fills the whole screen object, so the player can stop the bar without aiming at a
  // small button.
  engine::RectOf(*tap).Stretch();
  tap->AddComponent<SoundHandler>()->button = tap->GetComponent<engine::Button>();
  tap->AddComponent<HapticHandler>()->button = tap->GetComponent<engine::Button>();
  scene->tapButton = tap;
  bind(kBackButton, "BACK", &_MinigameScene::OnBack);
  scene->leaderBoardButton = bind(kLeaderBoardButton, "RANK", &_MinigameScene::OnClickLeaderBoard);
  scene->damageBoosterButton = bind(kDamageBoosterButton, "BOOST", &_MinigameScene::DamageClicked);
  // Hidden from the start; the scene's field still reaches it when it has to be shown.
  scene->damageBoosterButton->SetActive(false);

  // The machines stand in front of the room's background variant.
  GameObject* backgrounds = Child(*sceneObject, "Backgrounds");
  auto* config = backgrounds->AddComponent<SceneMapConfig>();
  // Variants count from 1. The three entries share one scene name, so the ID is what tells them
  // apart: 1 goes with Map3D_1, 3 with Map3D_3.
  for (int variant = 1; variant <= 3; ++variant) {
    SceneMap entry;
    entry.sceneName = GameMiniManager::kMachineScene;
    entry.ID = variant;
    entry.map3D = Child(*backgrounds, "Map3D_" + std::to_string(variant));
    config->_sceneMaps.push_back(std::move(entry));
  }
  backgrounds->AddComponent<SceneMapConfigMinigame>()->sceneMapConfig = config;
  sceneObject->SetActive(true);
}

void RegisterScene(engine::Engine& engine) {
  engine.scenes().RegisterBuilder(GameMiniManager::kMachineScene, [](engine::Scene&) {
    // The scope lives until the lambda returns and so spans the whole build.
    engine::BuildScope build;
    BuildMachineScene(nullptr);
  });
}

void AddMachineAttackStates(engine::AnimatorController& c) {
  // The test keeps a controller that already has a trigger from being given it twice. It covers
  // the triggers alone; the states below are added on each call.
  for (const char* t : {"PunchAtk", "HammerAtk"})
    if (!c.FindParameter(t)) c.AddTrigger(t);
  // Taken before the loop adds its states, so the blows return to the state that was the default
  // on entry, whatever adding states does to it.
  const std::string home = c.defaultState().empty() ? "Idle" : c.defaultState();
  for (const char* name : {"PunchMachine", "HammerMachine"}) {
    // The clip runs 0.2 s past its last event: with kBlowSeconds at 1.2 it lasts 1.4 s, and
    // "Punch.MachineComplete" comes while the clip is still playing.
    auto clip = engine::AnimationClip::Create(name, kBlowSeconds + 0.2f);
    // The times matter relative to each other: "Punch.Target" at 0.5 s falls between
    // "Punch.SlowMotion" at 0.3 s and "Punch.TimeScaleBack" at 0.6 s. Moving one event means
    // checking its neighbours.
    clip->AddEvent(0.2f, "AlertObservers", "Punch.SwitchCamera");
    clip->AddEvent(0.3f, "AlertObservers", "Punch.SlowMotion");
    clip->AddEvent(0.5f, "AlertObservers", "Punch.Target");
    clip->AddEvent(0.6f, "AlertObservers", "Punch.TimeScaleBack");
    clip->AddEvent(0.65f, "AlertObservers", "Punch.MachineFX");
    clip->AddEvent(kBlowSeconds, "AlertObservers", "Punch.MachineComplete");
    c.AddState(name, clip);
    const bool punch = std::string(name) == "PunchMachine";
    // An any-state transition lets a blow begin from whatever state the character is in, each with
    // its own trigger.
    c.AddAnyStateTransition(name, {{punch ? "PunchAtk" : "HammerAtk", engine::AnimatorConditionMode::If}});
    c.AddExitTransition(name, home);
  }
}

}  // namespace machine_scene
