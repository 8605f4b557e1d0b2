/*
 * Builds object trees in code: avatars, tools, a cat, cutscene screens, finishing moves and the
 * training area. RegisterCharacterTemplates hands the resources callbacks that fill a root object
 * on demand, while the Build functions create their objects at once under a given parent.
 * FillAvatar serves both routes, so a template copy and a directly built avatar have the same
 * parts. Objects that wait for a later moment are created inactive, with play on awake turned off
 * for their particles, video and timelines. Object, signal and parameter names are the link to the
 * code that looks them up, so they must change together.
 */
#include "room/character_scene_builder.h"

#include "engine/engine.h"
#include "fights/fight_scene_builder.h"
#include "fights/machine_scene_builder.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video.h"
#include "room/animation_event_handler.h"
#include "room/character_anim_handler.h"
#include "room/character_face_handler.h"
#include "room/character_manager.h"
#include "room/character_model_handler.h"
#include "room/character_training.h"
#include "room/character_transformation.h"
#include "room/cutscene_manager.h"
#include "room/dolly_track_handler.h"
#include "room/finish_move_manager.h"
#include "room/finish_move_timeline_handler.h"
#include "room/new_model_type_review_handler.h"
#include "room/pet_behavior.h"
#include "room/pet_patrol_handler.h"

namespace character_scene {
namespace {

using engine::GameObject;

// Walks a slash-separated path one name at a time, going into a child that exists and creating one
// that does not, then returns the last object. After "Hip/Spine" was built, "Hip/LeftUpLeg" reuses
// the same "Hip" and adds only "LeftUpLeg". Calling it twice with one path therefore gives the
// same object, which FillAvatar relies on.
GameObject* Node(GameObject* parent, const std::string& path) {
  GameObject* cur = parent;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    engine::Transform* found = cur->transform().Find(name);
    cur = found ? &found->gameObject() : GameObject::Create(name, cur);
    // No further slash means this was the last name, so a path without a slash takes one pass.
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

// The controller is built on the first call and shared by the avatars and the preview characters,
// so a change here reaches them all. It is handed out as const because of that sharing.
std::shared_ptr<const engine::AnimatorController> AvatarController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    // Parameters are declared before the fight and machine builders add their states to the same
    // controller. The names are matched as text, so the odd spelling "isTrainning" has to be the
    // same here and in the transitions below.
    for (const char* b : {"isTrainning", "isFight", "isPunch", "isPunchGame", "isHammer", "isWin", "isLose", "isLevelUp"})
      c->AddBool(b);
    c->AddFloat("Speed", 1).AddFloat("Exercise", 0).AddFloat("Emotion", 2).AddFloat("Style2", 0).AddInt("Combo", 0);
    c->AddInt("FaceHpType", 0);
    for (const char* t : {"FaceFullHp", "FaceMidHp", "FaceLowHp", "FaceWinner", "FaceHit", "Down", "Up", "Idle", "FaceCool",
                          "HammerAtk"})
      c->AddTrigger(t);
    auto training = engine::AnimationClip::Create("Training", 1.0f, true);
    // The clip lasts 1.0, so the first event falls halfway through and the second just before the
    // end. Both call the same receiver name and differ only in the text they pass.
    training->AddEvent(0.5f, "AlertObservers", "Trainning.Up");
    training->AddEvent(0.95f, "AlertObservers", "Trainning.Finished");
    c->AddState("Idle");
    // The last member names the "Speed" float declared above with a start value of 1, so renaming
    // one means renaming the other.
    engine::AnimatorStateDef trainingState{"Training", training, 1, "Speed"};
    c->AddState(trainingState);
    // One bool drives both directions: true leads from Idle to Training, false leads back.
    c->AddTransition("Idle", "Training", {{"isTrainning", engine::AnimatorConditionMode::If}});
    c->AddTransition("Training", "Idle", {{"isTrainning", engine::AnimatorConditionMode::IfNot}});
    fight_scene::AddAttackStates(*c);
    machine_scene::AddMachineAttackStates(*c);
    return c;
  }();
  return controller;
}

// Built once like the avatar's controller. The cat's body and face each have their own animator
// but share this definition.
std::shared_ptr<const engine::AnimatorController> CatController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* b : {"IsMove", "IsSit", "IsLie", "IsSleep"}) c->AddBool(b);
    c->AddFloat("LickBlend", 0);
    for (const char* t : {"toIdle", "toLaugh", "toAmaze", "toEvil", "toSad", "toSatisfy", "toMischief", "to2EyesClose"})
      c->AddTrigger(t);
    c->AddState("Idle");
    return c;
  }();
  return controller;
}

// Gives a tool its "Model" child and an "Upgrade" effect that stays silent and inactive until it
// is switched on.
void BuildToolTemplate(GameObject& root) {
  GameObject::Create("Model", &root);
  // The Weight generator's upgrade plays on the held tool.
  GameObject* upgrade = GameObject::Create("Upgrade", &root);
  upgrade->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
  upgrade->SetActive(false);
}

// Fills the cat's root and wires each created child into PetBehavior's fields, so the behavior
// does not need to search for them by name.
void BuildCat(GameObject& root) {
  auto* behavior = root.AddComponent<PetBehavior>();
  GameObject* body = GameObject::Create("Body", &root);
  behavior->mainAnim = body->AddComponent<engine::Animator>();
  behavior->mainAnim->SetController(CatController());
  GameObject* face = GameObject::Create("Face", &root);
  behavior->emotionAnim = face->AddComponent<engine::Animator>();
  behavior->emotionAnim->SetController(CatController());
  // Each pair holds the address of a PetBehavior field and the name of the child to put in it. The
  // three children start inactive, and adding another such child takes one more pair.
  for (auto [field, name] : {std::pair{&behavior->sleepEffect, "SleepEffect"}, std::pair{&behavior->buffEffect, "BuffEffect"},
                             std::pair{&behavior->shadow, "Shadow"}}) {
    GameObject* go = GameObject::Create(name, &root);
    go->SetActive(false);
    *field = go;
  }
  behavior->uiFollowingGO = GameObject::Create("UIFollow", &root);
  // The follow point sits 0.6 above the cat's root and, as its child, moves with it.
  behavior->uiFollowingGO->transform().SetLocalPosition({0, 0.6f, 0});
}

// Creates one story: a root with the timeline director, and its frames as hidden children. A
// frame's position in the list is the story index passed to ActiveCutsceneCanvas2D, so a story
// with 3 frames accepts indexes 0 to 2.
void BuildStory(GameObject& parent, const char* name, int frames, CutsceneObject& story) {
  GameObject* root = GameObject::Create(name, &parent);
  auto* director = root->AddComponent<engine::PlayableDirector>();
  director->playOnAwake = false;
  // Each frame pauses for the continue button, then ends.
  auto asset = engine::TimelineAsset::Create(name, 4.0);
  // CutsceneManager::OnSignal compares these names as text. The pause at 2.0 waits for the player
  // or the timer; the one at 3.6 comes after the end signal at 3.5, so the timeline is held once
  // more before its length of 4.0 runs out.
  asset->AddSignal(0.0, "SetCutsceneStart");
  asset->AddSignal(2.0, "PauseTutorialCutscene");
  asset->AddSignal(3.5, "SetCutsceneEnd");
  asset->AddSignal(3.6, "PauseTutorialCutscene");
  director->SetPlayableAsset(asset);
  // CutsceneManager subscribes to the director's signals in Awake and passes over a story without
  // one, so this field has to be set by then.
  story.Director = director;
  for (int i = 0; i < frames; ++i) {
    GameObject* frame = GameObject::Create("Frame_" + std::to_string(i), root);
    // Frames start hidden because the manager shows just the one for the requested index and hides
    // them all again on closing.
    frame->SetActive(false);
    story.frames.emplace_back(frame);
  }
}

// A full-screen canvas over the game's screens, shown by the manager while a story plays.
GameObject* CutsceneCanvas(GameObject& root, const char* name) {
  GameObject* screen = GameObject::Create(name, &root);
  screen->AddComponent<engine::Canvas>()->sortingOrder = 100;
  engine::RectOf(*screen).Stretch();
  return screen;
}

// The buttons only forward to the manager; the story's own timeline decides the rest.
engine::Button* CutsceneButton(GameObject& parent, const char* name, engine::Ref<CutsceneManager> manager,
                               void (*action)(CutsceneManager&)) {
  GameObject* go = GameObject::Create(name, &parent);
  engine::RectOf(*go);
  auto* button = go->AddComponent<engine::Button>();
  // The handler keeps a reference and resolves it at each click, so a click does nothing when the
  // manager is no longer there.
  button->onClick.Add([manager, action] {
    if (CutsceneManager* m = manager.Get()) action(*m);
  });
  return button;
}

// FireSkipEvent reads the manager's current cutscene type and story index, and opening another
// story overwrites both. Swapping the two calls could report the skip against the wrong story.
void Skip(CutsceneManager& m) {
  m.FireSkipEvent();  // reported while the story is still open
  m.CloseCutScene();
}

// Builds two separate screens under the manager, one for drawn stories and one for the video, and
// fills the manager's fields with their parts. Both screens end up inactive, since the manager
// shows the one it needs.
void BuildCutsceneManager(GameObject& root) {
  auto* manager = root.AddComponent<CutsceneManager>();
  const engine::Ref<CutsceneManager> ref(manager);
  GameObject* screen2D = CutsceneCanvas(root, "StoryScreen2D");
  manager->storyScreenCanvas2D = screen2D;
  // The background is created before the stories, so by the same child order it lies beneath their
  // frames.
  manager->bossCutsceneBG = GameObject::Create("BossBG", screen2D)->AddComponent<engine::Image>();
  BuildStory(*screen2D, "BeginningCutscene", 2, manager->beginningCutscene);
  BuildStory(*screen2D, "BossStory_1", 3, manager->BossStory_1);
  BuildStory(*screen2D, "BossStory_2", 4, manager->BossStory_2);
  BuildStory(*screen2D, "BossStory_3", 3, manager->BossStory_3);
  BuildStory(*screen2D, "BossStory_4", 3, manager->BossStory_4);
  // The controls come after the frames, so they sit above them.
  engine::Button* next = CutsceneButton(*screen2D, "ContinueButton", ref, [](CutsceneManager& m) { m.ResumeTutorialCutscene(); });
  // The button stays hidden until a pause signal makes the manager show it.
  next->gameObject().SetActive(false);
  manager->continueBtn = &next->gameObject();
  engine::Button* skip = CutsceneButton(*screen2D, "SkipButton", ref, Skip);
  // Labels in this list are recoloured for each 2D story. The video screen's label below is not
  // added to it, so it keeps its own colour.
  manager->skipLabels.emplace_back(GameObject::Create("Label", &skip->gameObject())->AddComponent<engine::Text>("Skip"));
  screen2D->SetActive(false);
  GameObject* screen3D = CutsceneCanvas(root, "StoryScreen3D");
  manager->storyScreenCanvas3D = screen3D;
  manager->videoPicture = GameObject::Create("Video", screen3D)->AddComponent<engine::RawImage>();
  // The player sits on the same object as the picture that shows the video.
  manager->videoPlayer3D = manager->videoPicture->gameObject().AddComponent<engine::VideoPlayer>();
  manager->videoPlayer3D->playOnAwake = false;
  // The manager waits for the clip's length plus its own extra delay before it closes the screen,
  // so a length of 12 and a delay of 1 would mean 13 seconds.
  manager->beginningCutscene3D = engine::VideoClip::Create("BeginningCutscene3D", 12.0);
  engine::Button* skip3D = CutsceneButton(*screen3D, "SkipButton3D", ref, Skip);
  skip3D->gameObject().AddComponent<engine::Text>("Skip");
  // The manager switches this object by the allowSkip value of the configured video.
  manager->skipButton3D = &skip3D->gameObject();
  screen3D->SetActive(false);
}

// Builds the preview stage: three main characters, a boss, the hammer machine, two maps and three
// cameras, all stored in the handler's fields. The cameras and maps are plain objects here,
// without components of their own.
void BuildModelReview(GameObject& root) {
  auto* review = root.AddComponent<NewModelTypeReviewHandler>();
  // Creates a character under the root, writes its animator into the field passed by reference and
  // returns the object, so one call fills two fields. The characters have an animator but none of
  // FillAvatar's body parts.
  auto character = [&](const char* name, engine::Ref<engine::Animator>& animator) {
    GameObject* go = GameObject::Create(name, &root);
    animator = go->AddComponent<engine::Animator>();
    animator->SetController(AvatarController());
    return go;
  };
  review->reviewMainChar_training = character("TrainingCharacter", review->mainCharAnim_Training);
  // The weapon holders are children of the training character, so they follow it when it moves or
  // is hidden.
  review->mainCharWeaponL = Node(review->reviewMainChar_training.Get(), "WeaponL");
  review->mainCharWeaponR = Node(review->reviewMainChar_training.Get(), "WeaponR");
  review->reviewMainChar_hammer = character("HammerCharacter", review->mainCharAnim_hammer);
  review->reviewMainChar_BattlePass = character("BattleCharacter", review->mainCharAnim_BattlePass);
  review->reviewBossChar = character("Boss", review->bossCharAnim);
  review->hammerMachineGO = GameObject::Create("HammerMachine", &root);
  // The effect is a child of the machine, so hiding the machine hides it too.
  review->hammerMachineVFX = GameObject::Create("HammerVFX", review->hammerMachineGO.Get());
  review->beachMap = GameObject::Create("BeachMap", &root);
  review->battleAreaMap = GameObject::Create("BattleArea", &root);
  review->reviewTrainingCam = GameObject::Create("TrainingCam", &root);
  review->reviewHammerCam = GameObject::Create("HammerCam", &root);
  review->reviewBattlePassCam = GameObject::Create("BattleCam", &root);
  review->delayTimeForAutoHammerAtkAction = 2;
}

// Builds one finishing move: the named object nodes, a timeline with its tracks, and the handler
// that is returned through the last parameter. The move stays inactive until something starts it.
void BuildFinishTimeline(GameObject& parent, const std::string& name, double duration,
                         engine::Ref<FinishMoveTimelineHandler>& out) {
  GameObject* root = GameObject::Create(name, &parent);
  Node(root, "MC/Y_axis");
  // The ordinary boss and the battle pass boss have the same inner path under different parents,
  // so each needs its own full set of nodes.
  Node(root, "Boss/MoveBOSS/Y_Boss/Shake");
  Node(root, "Boss_BP/MoveBOSS/Y_Boss/Shake");
  auto* director = root->AddComponent<engine::PlayableDirector>();
  director->playOnAwake = false;
  auto asset = engine::TimelineAsset::Create(name, duration);
  for (int form = 1; form <= 4; ++form) {
    // AddTrack returns an index, which is passed on as the parent of the next track. For form 2
    // this puts "MC_Y_2" inside the group "MC_Form_2", so the group must be added first.
    const int group = asset->AddTrack("MC_Form_" + std::to_string(form), engine::TrackKind::Group);
    asset->AddTrack("MC_Y_" + std::to_string(form), engine::TrackKind::Animation, group);
  }
  // The two bosses get separate groups, as the forms do, which keeps their animation tracks apart;
  // the cameras likewise have one track each.
  const int bp = asset->AddTrack("BossBattlePassGroup", engine::TrackKind::Group);
  asset->AddTrack("BossBattlePass", engine::TrackKind::Animation, bp);
  const int def = asset->AddTrack("BossDefaultGroup", engine::TrackKind::Group);
  asset->AddTrack("BossDefault", engine::TrackKind::Animation, def);
  asset->AddTrack("CAM", engine::TrackKind::Cinemachine);
  asset->AddTrack("CAM_BP", engine::TrackKind::Cinemachine);
  asset->AddTrack("CharacterAnimTrack");
  asset->AddTrack("BossAnimTrack");
  asset->AddTrack("ArenaTrack", engine::TrackKind::Activation);
  director->SetPlayableAsset(asset);
  out = root->AddComponent<FinishMoveTimelineHandler>();
  // Switched off last, after the handler has been added and the timeline assigned.
  root->SetActive(false);
}

}  // namespace

// Adds the components and child nodes of an avatar to an existing object, whose own name is left
// alone. The form name affects only the face material here; the node tree and the skins are the
// same for each form. It adds components without looking for existing ones, so it should run once
// per object.
void FillAvatar(engine::GameObject& avatarObject, const std::string& formName) {
  GameObject* avatar = &avatarObject;
  auto* animator = avatar->AddComponent<engine::Animator>();
  animator->SetController(AvatarController());
  auto* limbs = avatar->AddComponent<CharacterAnimHandler>();
  auto* relay = avatar->AddComponent<AnimationEventHandler>();
  // The relay gets its limb handler directly, as both sit on the same object.
  relay->SetCharacterAnimHander(limbs);
  // These paths share long beginnings, and Node reuses what is already there, so the arms, legs
  // and head all hang from one "Hip" and one "Chest".
  for (const char* path : {"Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/Weapon/Boxing",
                           "Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/Weapon/Boxing",
                           "Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/LeftHandThumb1",
                           "Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/RightHandThumb1",
                           "Hip/LeftUpLeg/LeftLeg/LeftFoot/LeftToeBase", "Hip/RightUpLeg/RightLeg/RightFoot/RightToeBase",
                           "Hip/Spine/Spine2/Chest/Neck/Head/RootHead/Head_Source", "Teeth"})
    Node(avatar, path);
  // The Power generator's effects: its first level and each upgrade.
  for (const char* effect : {"NewPower", "UpgradePower"}) {
    GameObject* fx = Node(avatar, effect);
    // The effects must be both silent and inactive at the start, or they would show as soon as the
    // avatar appears.
    fx->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
    fx->SetActive(false);
  }
  // The glove nodes already exist from the first list, so Node finds them and this loop only turns
  // them off. A path that differed from that list would create a second node and leave the real
  // glove visible.
  for (const char* boxing : {"Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/Weapon/Boxing",
                             "Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/Weapon/Boxing"})
    Node(avatar, boxing)->SetActive(false);

  auto* face = avatar->AddComponent<CharacterFaceHandler>();
  GameObject* faceMesh = Node(avatar, "Face");
  face->faceRenderer = faceMesh->AddComponent<engine::SkinnedMeshRenderer>();
  // For "Form_3" the material is named "Form_3_Face".
  face->faceRenderer->sharedMaterials = {engine::Material::Create(formName + "_Face")};
  // The face handler uses the avatar's one animator, which is why the face triggers live in the
  // same controller as the body's states.
  face->faceAnimator = animator;
  face->faceMidHpTexture = std::make_shared<engine::Texture>(engine::Texture{"FaceMidHp"});
  face->faceLowHpTexture = std::make_shared<engine::Texture>(engine::Texture{"FaceLowHp"});

  auto* model = avatar->AddComponent<CharacterModelHandler>();
  model->hair = Node(avatar, "Hair")->AddComponent<engine::MeshRenderer>();
  model->head = Node(avatar, "HeadMesh")->AddComponent<engine::SkinnedMeshRenderer>();
  model->body = Node(avatar, "BodyMesh")->AddComponent<engine::SkinnedMeshRenderer>();
  // Each renderer needs at least one material from the start, because CharacterModelHandler
  // replaces slot 0 and leaves a renderer with an empty list untouched.
  model->hair->sharedMaterials = {engine::Material::Create("Hair_DEFAULT")};
  model->head->sharedMaterials = {engine::Material::Create("Head_DEFAULT")};
  model->body->sharedMaterials = {engine::Material::Create("Body_DEFAULT")};
  // Covers the avatar type values 0 to 8, both included. Type 4 gets "Hair_4", "Head_4" and
  // "Body_4", and a type outside this range would match no setting and leave the materials as they
  // are.
  for (int type = 0; type <= 8; ++type) {
    const std::string suffix = "_" + std::to_string(type);
    // The values follow the field order of BodyAvatarTypeSetting: type, hair, head, body. All
    // three materials have the same C++ type, so a swap would compile without complaint.
    model->bodyAvatarTypeSetting.push_back({static_cast<BodyAvatarType>(type), engine::Material::Create("Hair" + suffix),
                                            engine::Material::Create("Head" + suffix),
                                            engine::Material::Create("Body" + suffix)});
  }
}

// The object always gets the shared avatar name, whatever the form; a caller that keeps several
// under one parent renames them, as BuildTrainingCharacter does.
engine::GameObject* BuildAvatar(engine::GameObject& parent, const std::string& formName) {
  engine::BuildScope build;
  GameObject* avatar = GameObject::Create(CharacterManager::kAvatarName, &parent);
  FillAvatar(*avatar, formName);
  return avatar;
}

// Makes the templates known by path; the objects are built later, when a callback is run on a
// root. The paths must match those that other code asks for, such as the ones
// BuildTrainingCharacter stores.
void RegisterCharacterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  for (int form = 0; form < kFormCount; ++form) {
    // The name is captured by value, because the callback outlives this pass of the loop.
    const std::string name = "Form_" + std::to_string(form);
    // The copy is renamed "Avatar" by its user; it carries the avatar's own parts.
    resources.RegisterTemplate(kFormFolder + name, [name](GameObject& root) { FillAvatar(root, name); });
  }
  // This form is outside the numbered range, so loops up to kFormCount do not reach it.
  resources.RegisterTemplate(std::string(kFormFolder) + "Santa", [](GameObject& root) { FillAvatar(root, "Santa"); });
  // The tools of the built-in equipment table, by their template names.
  if (const auto text = resources.LoadText("Equipment")) {
    // Rows that are not objects or lack a text thumbnail are passed over, and without the table
    // only the fixed tools below are registered.
    const auto doc = engine::ParseJson(*text);
    if (doc.is_object())
      for (const auto& [id, row] : doc.items())
        if (row.is_object() && row.contains("thumbnail") && row["thumbnail"].is_string())
          resources.RegisterTemplate("Prefabs/Tool/" + row["thumbnail"].get<std::string>(), BuildToolTemplate);
  }
  // These two tools are registered by hand, so they are available whatever the table holds.
  resources.RegisterTemplate("Prefabs/Tool/20-MeatLeg_2_2", BuildToolTemplate);
  resources.RegisterTemplate("Prefabs/Tool/Hammer", BuildToolTemplate);
  resources.RegisterTemplate("Prefabs/Pet/Cat", BuildCat);
  resources.RegisterTemplate("Prefabs/Cutscenes/CutsceneManager", BuildCutsceneManager);
  resources.RegisterTemplate("Prefabs/Cutscenes/ModelReview", BuildModelReview);
}

// Builds the character manager with its preview parts and the finishing moves beneath it, and
// returns the manager. The moves have their own manager on a child object.
CharacterManager* BuildGameSceneObjects(engine::GameObject* parent) {
  engine::BuildScope build;
  GameObject* root = GameObject::Create("CharacterManager", parent);
  auto* manager = root->AddComponent<CharacterManager>();
  manager->reviewModelSkinGOParent = GameObject::Create("ModelReviewParent", root);
  // The equipment screen's preview of the boxer with the worn tool; off until the screen opens.
  manager->TrainingEquipmentCam = GameObject::Create("TrainingEquipmentCam", root);
  manager->TrainingEquipmentCam->AddComponent<engine::Camera>();
  manager->TrainingEquipmentCam->SetActive(false);

  GameObject* finish = GameObject::Create("FinishMove", root);
  auto* moves = finish->AddComponent<FinishMoveManager>();
  moves->_cameraFinishMove = GameObject::Create("CM FinishMove", finish);
  // The priority of 20 is higher than the 15 of the level-up camera in the training area. The
  // camera is inactive until a move needs it.
  moves->_cameraFinishMove->AddComponent<engine::VirtualCamera>()->priority = 20;
  moves->_cameraFinishMove->SetActive(false);
  moves->bossBattlePassPos = {0, 0, 40};
  // The list must have its two slots before the calls below, since each writes its handler through
  // a reference to an existing element.
  moves->_handlerTimelineList.resize(2);
  BuildFinishTimeline(*finish, "FinishMove_Uppercut", 6.2, moves->_handlerTimelineList[0]);
  BuildFinishTimeline(*finish, "FinishMove_Hook", 5.2, moves->_handlerTimelineList[1]);
  return manager;
}

// Fills the training area: the form list, the live avatar, the later forms, the transformation
// cutscenes and the cameras. The tracks are created early under the character but receive their
// paths near the end.
void BuildTrainingCharacter(engine::GameObject& trainingArea) {
  engine::BuildScope build;
  auto* forms = trainingArea.AddComponent<CharacterTraining>();
  for (int form = 0; form < kFormCount; ++form) {
    const std::string name = "Form_" + std::to_string(form);
    // For form 3 this stores "Form_3" and "Prefabs/Character/Form_3". CharacterTraining looks a
    // form up by the last part of the path, so the two must end in the same name.
    forms->set.push_back({name, kFormFolder + name});
  }

  GameObject* character = GameObject::Create("Character", &trainingArea);
  character->SetTag("My_Character");
  auto* clips = character->AddComponent<engine::Animation>();
  clips->playAutomatically = false;
  // One clip per form, "Body_0" to "Body_8", with automatic play turned off above.
  for (int body = 0; body < kFormCount; ++body)
    clips->AddClip(engine::AnimationClip::Create("Body_" + std::to_string(body), 1.0f));
  // The live avatar starts as form 0 with the common avatar name.
  BuildAvatar(*character, "Form_0");
  GameObject* paths = GameObject::Create("DollyTracks", character);

  GameObject* next = GameObject::Create("NextForm", &trainingArea);
  // Starts at 1 because form 0 is already the live avatar, which leaves eight hidden ones here.
  for (int form = 1; form < kFormCount; ++form) {
    const std::string name = "Form_" + std::to_string(form);
    GameObject* placed = BuildAvatar(*next, name);
    // BuildAvatar gives each the same name, so without this the siblings could not be told apart
    // by name.
    placed->SetName(name);
    placed->SetActive(false);
  }

  GameObject* cutscenes = GameObject::Create("Transformation", &trainingArea);
  auto* transformation = cutscenes->AddComponent<CharacterTransformation>();
  // Nine forms have eight steps between them, so the stages run from 1 to 8.
  for (int stage = 1; stage < kFormCount; ++stage) {
    const std::string name = "Transformation_" + std::to_string(stage);
    GameObject* cutscene = GameObject::Create(name, cutscenes);
    auto* director = cutscene->AddComponent<engine::PlayableDirector>();
    director->playOnAwake = false;
    auto asset = engine::TimelineAsset::Create(name, 3.0);
    asset->AddTrack("Animation Track (3)");
    asset->AddTrack("Effects", engine::TrackKind::Activation);
    director->SetPlayableAsset(asset);
    cutscene->SetActive(false);
    // The flag marks the cutscene as one that hides the avatar, and the object's name, such as
    // "Transformation_2", becomes its key in CharacterTransformation.
    transformation->set.push_back({true, cutscene});
  }

  GameObject* levelUp = GameObject::Create("CM CamLevelUp", &trainingArea);
  levelUp->AddComponent<engine::VirtualCamera>()->priority = 15;
  levelUp->SetActive(false);
  GameObject* trainingCam = GameObject::Create("CM CamTrainning", &trainingArea);
  auto* vcam = trainingCam->AddComponent<engine::VirtualCamera>();
  auto* dolly = trainingCam->AddComponent<DollyTrackHandler>();
  for (int i = 0; i < 2; ++i) {
    auto* path = GameObject::Create("DollyTrack_" + std::to_string(i), paths)->AddComponent<engine::CameraPath>();
    // Both tracks get the same gentle arc at height 1.2: from x -2 to 2, with z going from 4 out
    // to 4.5 in the middle and back.
    path->waypoints = {{-2, 1.2f, 4}, {0, 1.2f, 4.5f}, {2, 1.2f, 4}};
    dolly->dollyTracks.emplace_back(path);
  }
  // The camera starts on the first track. Taking the front needs a filled list, which the loop
  // above guarantees.
  vcam->dolly.SetPath(dolly->dollyTracks.front().Get());
}

// Builds the pet's route: a start point, a point to look at and as many waiting points as asked
// for. A count of 0 leaves the waiting list empty.
PetPatrolHandler* BuildPetHandler(engine::GameObject* parent, int waypointCount) {
  engine::BuildScope build;
  GameObject* root = GameObject::Create("PetHandler", parent);
  root->SetTag("PetHandler");
  auto* pet = root->AddComponent<PetPatrolHandler>();
  pet->startPoint = GameObject::Create("StartPoint", root);
  pet->startPoint->transform().SetPosition({-4, 0, 2});
  pet->lookAtPoint = GameObject::Create("LookAtPoint", root);
  pet->lookAtPoint->transform().SetPosition({0, 0, 6});
  for (int i = 0; i < waypointCount; ++i) {
    GameObject* point = GameObject::Create("WaitPoint_" + std::to_string(i), root);
    // The points step 2 to the right and alternate in depth. With four points the x and z values
    // are -3 and 3, -1 and 4, 1 and 3, 3 and 4.
    point->transform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 0, 3.0f + static_cast<float>(i % 2)});
    pet->waitPoints.emplace_back(point);
  }
  pet->mainCharBuffEffect = GameObject::Create("BoxerBuff", root);
  pet->mainCharContinueEffect = GameObject::Create("BoxerAura", root);
  return pet;
}

}  // namespace character_scene
