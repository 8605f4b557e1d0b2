/*
 * Keeps the training room's avatar in the form, tool and camera position that fit the player's
 * level. When a room loads, OnSceneLoaded empties focusingData and MapRoomCharacterScene fills it;
 * most later steps work from those references. The form changes in two ways: ReplaceAvatar makes a
 * copy of a template, and ChangeCharacter moves a ready child of "NextForm" into place. Either way
 * the old avatar is destroyed, so its references have to be renewed. While _isUnlockSkinSanta is
 * set, the level's forms and clips are skipped.
 */
#include "room/character_manager.h"

#include <charconv>
#include <cstdlib>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/main_database.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "room/camera_training_config.h"
#include "room/camera_training_config_equipment_adjust.h"
#include "room/character_face_handler.h"
#include "room/character_model_handler.h"
#include "room/character_training.h"
#include "room/character_transformation.h"
#include "room/game_room_manager.h"
#include "room/new_model_type_review_handler.h"
#include "engine/find.h"
#include "room/training_icon3d_position_config.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"
#include "core/timer.h"
#include "ads/game_ads_manager.h"

namespace {

engine::GameObject* FindTaggedUnder(engine::GameObject& go, const std::string& tag) {
  // An inactive object ends the search of its whole branch, since nothing below it can be active.
  // The object itself is tested before its children, so the topmost match of a branch wins.
  if (!go.activeInHierarchy()) return nullptr;
  if (go.CompareTag(tag)) return &go;
  for (const auto& child : go.children())
    if (child)
      if (engine::GameObject* found = FindTaggedUnder(*child, tag)) return found;
  return nullptr;
}

// The tagged character of the room scene the training area belongs to. During a map change the
// old room is still loaded when the new one is mapped, so a scene-wide search would find the
// old room's character, which is destroyed a moment later.
engine::GameObject* FindRoomCharacter(engine::GameObject& trainingArea) {
  engine::Scene* scene = trainingArea.scene();
  // Without a scene of its own the area can't narrow the search, so the tag is looked up
  // everywhere.
  if (!scene) return engine::FindWithTag("My_Character");
  for (engine::GameObject* root : scene->GetRootGameObjects())
    if (root)
      if (engine::GameObject* found = FindTaggedUnder(*root, "My_Character")) return found;
  return nullptr;
}

std::string Customer() {
  GameState* state = GameManager::CurrentState();
  return state ? state->CurrentCustomer() : std::string("C1");
}

void SetActiveIfNot(engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

engine::Animator* AnimatorOf(engine::GameObject* go) { return go ? go->GetComponent<engine::Animator>() : nullptr; }

void ShowMainCamera(bool show) {
  GameManager* game = GameManager::Instance();
  if (game && game->MainCamera) SetActiveIfNot(&game->MainCamera->gameObject(), show);
}

}  // namespace

// ---- helpers ----------------------------------------------------------------------------------

std::vector<std::string> CharacterManager::SplitTransformation(const std::string& text) {
  // A transformation text has the form "cutscene:form:clip". "Cut1:FormB:Walk" gives those three
  // parts, and an empty part between two colons is kept, so the positions don't shift. Even an
  // empty text gives one empty part, which is why callers may read parts[0] without a test but
  // check the size for the others.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

// Reads the last two parts of a name cut at '_': "12-Bar_Bell_1.5_2" gives exercise 1.5 and hands
// 2. Counting from the end lets the name itself hold underscores. On false, spec is left as it
// was.
bool CharacterManager::ParseToolName(const std::string& templateName, ToolSpec& spec) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = templateName.find('_', start);
    parts.push_back(templateName.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  if (parts.size() < 3) return false;
  const std::string& exercise = parts[parts.size() - 2];
  const std::string& hands = parts.back();
  // Tables are read with the invariant culture: '.' is the decimal point.
  float value = 0;
  auto [p1, e1] = std::from_chars(exercise.data(), exercise.data() + exercise.size(), value);
  int count = 0;
  auto [p2, e2] = std::from_chars(hands.data(), hands.data() + hands.size(), count);
  // Each number has to use up its whole part. "2x" would otherwise pass as 2, because from_chars
  // stops at the first character it can't use.
  if (e1 != std::errc() || p1 != exercise.data() + exercise.size() || e2 != std::errc() ||
      p2 != hands.data() + hands.size())
    return false;
  spec.exercise = value;
  spec.hands = count;
  return true;
}

int CharacterManager::CurrentLevel() const {
  GameState* state = GameManager::CurrentState();
  return state ? state->Progress : 1;
}

// Looks the avatar up by path on each call instead of using focusingData, so it also works before
// the references are filled.
engine::GameObject* CharacterManager::TrainingAvatar() const {
  if (!trainingArea) return nullptr;
  engine::Transform* avatar = trainingArea->transform().Find("Character/Avatar");
  return avatar ? &avatar->gameObject() : nullptr;
}

engine::GameObject* CharacterManager::InstantiateAvatar(const std::string& templatePath, engine::GameObject* parent) {
  auto& resources = engine::Engine::Current().resources();
  if (!resources.HasTemplate(templatePath)) return nullptr;
  engine::GameObject* avatar = resources.Instantiate(templatePath, parent);
  if (!avatar) return nullptr;
  avatar->transform().SetLocalPosition(engine::Vec3::Zero());
  avatar->transform().SetLocalRotation(engine::Quat::Identity());
  avatar->transform().SetLocalScale(engine::Vec3::One());
  // Other methods find the avatar by this name, so a copy under the template's own name would be
  // missed.
  avatar->SetName(kAvatarName);
  return avatar;
}

void CharacterManager::ReplaceAvatar(engine::GameObject* oldAvatar, const std::string& templatePath) {
  // Parent, name and place among the siblings are read while the old avatar still exists, to be
  // used for the new one.
  engine::GameObject* parent = oldAvatar->parent();
  const std::string oldName = oldAvatar->name();
  const int sibling = oldAvatar->transform().GetSiblingIndex();
  engine::GameObject* fresh = InstantiateAvatar(templatePath, parent);
  // The old avatar is destroyed only after its successor exists. If the template can't be made,
  // the room keeps the avatar it has.
  if (!fresh) return;
  fresh->transform().SetSiblingIndex(sibling);
  // The cutscene tracks are moved over before the old avatar goes, because they are recognised by
  // the name of the object they are still bound to.
  UpdateCharacterTransformationTimelineManual(oldName, fresh);
  engine::Destroy(oldAvatar);
  CheckUpdateCharacterAvatarAnimatorRef();
}

void CharacterManager::RequestExercise(Exercise exercise) {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(exercise);
  exerciseRequested.Invoke(exercise);
}

// ---- start-up and skins -----------------------------------------------------------------------

void CharacterManager::Awake() {
  Singleton<CharacterManager>::Awake();
  // The listener holds a reference that can turn null instead of a bare this, so a scene event
  // after the manager's end does nothing.
  engine::Ref<CharacterManager> self = this;
  sceneListener_ = engine::Engine::Current().scenes().sceneLoaded.Add([self](engine::Scene& scene, engine::LoadSceneMode) {
    if (CharacterManager* manager = self.Get()) manager->OnSceneLoaded(scene);
  });
}

void CharacterManager::OnDestroy() {
  // The engine can already be gone at shutdown, and then there is no event list to leave.
  if (auto* eng = engine::Engine::CurrentOrNull()) eng->scenes().sceneLoaded.Remove(sceneListener_);
  Singleton<CharacterManager>::OnDestroy();
}

void CharacterManager::LoadingStartGame() {
  GameState* state = GameManager::CurrentState();
  // One entry in the saved list is enough to turn the skin on; its content isn't looked at.
  _isUnlockSkinSanta = state && !state->lsSkinModels.empty();
}

void CharacterManager::OnSceneLoaded(engine::Scene& scene) {
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    // The name alone isn't enough: the root must also carry a CharacterTraining. A scene without
    // such a root leaves the present room mapped.
    if (root->name() != "Training" || !root->GetComponent<CharacterTraining>()) continue;
    trainingArea = root;
    // The old references belong to the previous room, so they are dropped before the new room is
    // mapped.
    focusingData = {};
    MapRoomCharacterScene(true);
    // This has to follow the mapping, which clears all held tools and finds the character whose
    // hands the new ones go to.
    UpdateAccessory();
    return;
  }
}

void CharacterManager::UpdateCharacterBodyModelSkin(BodyAvatarType type) {
  CharacterModelHandler* handler = nullptr;
  if (engine::GameObject* avatar = TrainingAvatar()) handler = avatar->GetComponent<CharacterModelHandler>();
  // The search goes beyond the room only when its avatar has no handler.
  if (!handler) handler = engine::FindObjectOfType<CharacterModelHandler>(true);
  if (handler) handler->ActiveCharacterType(type);
}

void CharacterManager::SetUnlockSanta() {
  // The flag comes first, because UpdateCharacterAvatarTemplate reads it to choose the skin's
  // template over the level's form.
  _isUnlockSkinSanta = true;
  UpdateCharacterAvatarTemplate();
  if (engine::GameObject* avatar = TrainingAvatar()) {
    if (engine::Animator* animator = AnimatorOf(avatar)) {
      animator->keepAnimatorStateOnDisable = true;
      // Set directly, since CheckUpdateCharacterAvatarAnimatorRef fills only an empty reference
      // and would leave an older animator in place.
      focusingData.characterAvatarAnimator = animator;
    }
  }
  UpdateLevelAnim(CurrentLevel());
  RequestExercise(Exercise::Training);
}

// ---- form and transformation ------------------------------------------------------------------

void CharacterManager::MapRoomCharacterScene(bool reUpdateAvatar) {
  // Tools and effects were made for the earlier mapping, so they go before the references change.
  // reUpdateAvatar is true for a newly loaded room, whose avatar must be made from the right
  // template. ChangeCharacter passes false, because it has just put the right form in place and a
  // template copy would replace it.
  CleanAccessory();
  CleanupFX();
  if (!trainingArea) return;
  engine::Transform& area = trainingArea->transform();
  auto child = [&](const char* name) -> engine::GameObject* {
    engine::Transform* t = area.Find(name);
    return t ? &t->gameObject() : nullptr;
  };
  focusingData.nextForm = child("NextForm");
  focusingData.characterTransformCutscene = child("Transformation");
  focusingData.levelUpCamera = child("CM CamLevelUp");
  if (engine::GameObject* cam = child("CM CamTrainning"))
    focusingData.trainingCamera = cam->GetComponent<engine::VirtualCamera>();

  engine::GameObject* character = FindRoomCharacter(*trainingArea);
  if (!character) character = child("Character");
  if (!character) return;
  auto* player = character->GetComponent<engine::Animation>();
  // A character without an Animation is not taken over, so focusingData.character stays unchanged.
  if (!player) return;
  focusingData.character = character;
  focusingData.characterTransformClip.clear();
  for (const auto& [name, clip] : player->clips()) focusingData.characterTransformClip.push_back(clip);
  focusingData.characterTransformAnimation = player;
  // The avatar may be replaced here, which is why it is looked up by name again below instead of
  // being read beforehand.
  if (reUpdateAvatar) UpdateCharacterAvatarTemplate();
  if (engine::Transform* avatar = character->transform().Find(kAvatarName)) {
    if (engine::Animator* animator = AnimatorOf(&avatar->gameObject())) {
      // LevelUpTransformation switches the avatar off during a cutscene; with this set, the
      // animator keeps its state over that time.
      animator->keepAnimatorStateOnDisable = true;
      focusingData.characterAvatarAnimator = animator;
    }
  }
  // This can come back here through PlayTransformationClip and ChangeCharacter. The round ends
  // because ChangeCharacter takes the form out of "NextForm" and renames it, so the next search
  // for that form finds nothing and returns.
  UpdateLevelAnim(CurrentLevel(), false);
}

void CharacterManager::UpdateCharacterAvatarTemplate() {
  if (!trainingArea) return;
  auto* training = trainingArea->GetComponentInChildren<CharacterTraining>(true);
  engine::GameObject* avatar = TrainingAvatar();
  if (!training || !avatar) return;
  // Levels above 100 use the form of level 100: a player at 130 looks up row 100.
  const int level = std::min(CurrentLevel(), 100);
  GameState* state = GameManager::CurrentState();
  const auto row = MainDatabase::GetLevelTransform(Customer(), state ? state->Map : 1, level);
  // The row is needed even for the special skin; without one the avatar stays as it is.
  if (!row) return;
  std::string templatePath;
  if (_isUnlockSkinSanta) {
    templatePath = goCharacterSanta;
  } else {
    // Part 1 is the form's name: "FormB" in "Cut1:FormB:Walk".
    templatePath = training->TemplateOf(row->TransformationPart(1));
    if (templatePath.empty()) {
      engine::Log::Warning("[Character] No form template '{}'; the avatar stays", row->TransformationPart(1));
      return;
    }
  }
  ReplaceAvatar(avatar, templatePath);
}

void CharacterManager::CheckUpdateCharacterAvatarAnimatorRef() {
  if (trainingArea) {
    engine::Transform* character = trainingArea->transform().Find("Character");
    engine::Transform* avatar = character ? character->Find(kAvatarName) : nullptr;
    if (avatar) {
      // Only empty references are filled here. To have a new avatar picked up, the old reference
      // must be empty by then, as ChangeCharacter arranges with Reset.
      if (!focusingData.characterAvatarAnimator) {
        if (engine::Animator* animator = AnimatorOf(&avatar->gameObject())) {
          animator->keepAnimatorStateOnDisable = true;
          focusingData.characterAvatarAnimator = animator;
        }
      }
      if (!focusingData.characterTransformAnimation) {
        if (auto* player = character->gameObject().GetComponent<engine::Animation>()) {
          focusingData.characterTransformClip.clear();
          for (const auto& [name, clip] : player->clips()) focusingData.characterTransformClip.push_back(clip);
          focusingData.characterTransformAnimation = player;
        }
      }
    }
  }
  // Runs last, so that the tracks can be bound to an animator found just above.
  UpdateCharacterTransformationTimelineAuto();
}

namespace {
// Calls f for each living direct child with a director, and for none when the holder lacks a
// CharacterTransformation. Both timeline updates use it, so they reach the same cutscenes.
template <typename F>
void ForEachTransformationDirector(const engine::Ref<engine::GameObject>& holder, F&& f) {
  if (!holder) return;
  auto* transformation = holder->GetComponent<CharacterTransformation>();
  if (!transformation) return;
  for (const auto& child : transformation->gameObject().children()) {
    if (!child || !child->IsAlive()) continue;
    if (auto* director = child->GetComponent<engine::PlayableDirector>()) f(*director);
  }
}
}  // namespace

void CharacterManager::UpdateCharacterTransformationTimelineAuto() {
  engine::Animator* animator = focusingData.characterAvatarAnimator.Get();
  ForEachTransformationDirector(focusingData.characterTransformCutscene, [&](engine::PlayableDirector& director) {
    if (!director.playableAsset()) return;
    // A track that is already bound is left alone, so bindings moved by
    // UpdateCharacterTransformationTimelineManual aren't overwritten.
    for (const auto& track : director.playableAsset()->tracks())
      if (track.name == kAvatarTrackName && !director.GetGenericBinding(track.name))
        director.SetGenericBinding(track.name, animator);
  });
}

void CharacterManager::UpdateCharacterTransformationTimelineManual(const std::string& oldName,
                                                                    engine::GameObject* newOne) {
  ForEachTransformationDirector(focusingData.characterTransformCutscene, [&](engine::PlayableDirector& director) {
    if (!director.playableAsset()) return;
    for (const auto& track : director.playableAsset()->tracks()) {
      engine::Object* bound = director.GetGenericBinding(track.name);
      // A track may be bound to an object or to one of its components; both are brought down to
      // the object, whose name can be compared. An unbound track gives null in both casts and is
      // skipped.
      engine::GameObject* boundObject = dynamic_cast<engine::GameObject*>(bound);
      if (!boundObject)
        if (auto* component = dynamic_cast<engine::Component*>(bound)) boundObject = &component->gameObject();
      // The match is by name and not by identity, so each track bound to an object called oldName
      // moves to the new avatar.
      if (boundObject && boundObject->name() == oldName) director.SetGenericBinding(track.name, newOne);
    }
  });
}

void CharacterManager::UpdateLevelAnim(int level, bool /*equal*/) {
  GameState* state = GameManager::CurrentState();
  if (const auto row = MainDatabase::GetLevelTransform(Customer(), state ? state->Map : 1, level))
    PlayTransformationClip(row->Transformation);
}

void CharacterManager::PlayTransformationClip(const std::string& transformation) {
  if (_isUnlockSkinSanta) return;
  // The form comes from the row found for the current level, not from the argument, which supplies
  // only the clip. So the right body is in place before the clip starts.
  if (const auto last = MainDatabase::GetLevelTransformed(Customer(), CurrentLevel())) {
    const auto parts = SplitTransformation(last->Transformation);
    if (parts.size() > 1) ChangeCharacter(parts[1]);
  }
  CheckUpdateCharacterAvatarAnimatorRef();
  const auto parts = SplitTransformation(transformation);
  // Read after ChangeCharacter, which maps the room again and may renew this reference.
  engine::Animation* player = focusingData.characterTransformAnimation.Get();
  if (!player) return;
  // For "Cut1:FormB:Walk" this looks for "Walk". A text with fewer than three parts, or an unknown
  // name, gives a null clip: the player's clip is then cleared and nothing is started.
  engine::AnimationClipPtr clip = parts.size() > 2 ? GetTransformationClip(parts[2]) : nullptr;
  player->SetClip(clip);
  if (clip) player->Play(clip->name);
}

// Returns the cutscene's length in seconds. 0 means that no cutscene runs, though the clip may
// have started, as it does when cutscene is false.
float CharacterManager::PlayTransformationAnim(int level, bool cutscene) {
  if (_isUnlockSkinSanta) return 0;
  GameState* state = GameManager::CurrentState();
  const auto row = MainDatabase::GetLevelInfo(Customer(), state ? state->Map : 1, level);
  if (!row || !row->HasTransformation()) return 0;
  PlayTransformationClip(row->Transformation);
  if (!cutscene) return 0;
  const auto parts = SplitTransformation(row->Transformation);
  // Does nothing when PlayTransformationClip has already moved this form out of "NextForm".
  if (parts.size() > 1) ChangeCharacter(parts[1]);
  return PlayTransformationCutscene(parts[0]);
}

float CharacterManager::LevelUpAnim(bool cutscene) { return PlayTransformationAnim(CurrentLevel(), cutscene); }

void CharacterManager::ChangeCharacter(const std::string& form) {
  if (_isUnlockSkinSanta || !focusingData.nextForm || !focusingData.character) return;
  engine::Transform* next = nullptr;
  for (int i = 0; i < focusingData.nextForm->transform().childCount(); ++i) {
    engine::Transform& child = focusingData.nextForm->transform().GetChild(i);
    if (child.gameObject().name() == form) {
      next = &child;
      break;
    }
  }
  // Leaving before anything is destroyed keeps the present avatar when "NextForm" has no such
  // child.
  if (!next) return;
  engine::GameObject* old = nullptr;
  // The animator's object is preferred because it is the avatar in use; the name is the way to
  // find it when no animator is known.
  if (engine::Animator* animator = focusingData.characterAvatarAnimator.Get()) old = &animator->gameObject();
  else if (engine::Transform* avatar = focusingData.character->transform().Find(kAvatarName)) old = &avatar->gameObject();
  if (old) engine::Destroy(old);
  // The form is moved and not copied, so it can be taken from "NextForm" once per loaded room.
  next->SetParent(&focusingData.character->transform(), false);
  next->gameObject().SetName(kAvatarName);
  next->gameObject().SetActive(true);
  // Emptied before the new mapping, so CleanAccessory doesn't write to the old avatar's animator
  // and the new one can be taken up.
  focusingData.characterAvatarAnimator.Reset();
  MapRoomCharacterScene(false);
}

engine::AnimationClipPtr CharacterManager::GetTransformationClip(const std::string& clipName) const {
  for (const auto& clip : focusingData.characterTransformClip)
    if (clip && clip->name == clipName) return clip;
  return nullptr;
}

// Looks only at living direct children and compares the exact name. The result is also nullptr
// when the matching child has no director.
engine::PlayableDirector* CharacterManager::GetTransformationCutscene(const std::string& name) const {
  if (!focusingData.characterTransformCutscene || name.empty()) return nullptr;
  for (const auto& child : focusingData.characterTransformCutscene->children())
    if (child && child->IsAlive() && child->name() == name) return child->GetComponent<engine::PlayableDirector>();
  return nullptr;
}

float CharacterManager::PlayTransformationCutscene(const std::string& cutsceneName) {
  engine::PlayableDirector* director = GetTransformationCutscene(cutsceneName);
  if (!director) return 0;
  const float duration = static_cast<float>(director->duration());
  // The room can be unloaded before the timer fires, so the callback holds a reference it can
  // test.
  engine::Ref<engine::GameObject> cutscene = &director->gameObject();
  cutscene->SetActive(true);
  director->Play();
  Timer::DelayedCall(duration, [cutscene] { if (cutscene) cutscene->SetActive(false); }, this);
  return duration;
}

float CharacterManager::LevelUpTransformation() {
  // Remembers the avatar only when this call switched it off, so that CompleteTransformation knows
  // whether there is one to show again.
  engine::Ref<engine::GameObject> hidden;
  if (focusingData.characterTransformCutscene) {
    if (auto* transformation = focusingData.characterTransformCutscene->GetComponent<CharacterTransformation>()) {
      GameState* state = GameManager::CurrentState();
      const auto row = MainDatabase::GetLevelTransform(Customer(), state ? state->Map : 1, CurrentLevel());
      const std::string cutscene = row ? row->TransformationPart(0) : std::string();
      if (!cutscene.empty()) {
        const auto& data = transformation->data();
        auto it = data.find(cutscene);
        // A cutscene without an entry in the data hides the avatar, as does one with hideAvatar
        // set. Only an entry with hideAvatar off, or a row without a cutscene name, leaves it
        // visible.
        if (it == data.end() || it->second.hideAvatar) {
          if (engine::GameObject* avatar = TrainingAvatar()) {
            avatar->SetActive(false);
            hidden = avatar;
          }
        }
      }
    }
  }
  // Comes after the hiding, since it may put a form from "NextForm" in place. TrainingAvatar could
  // then return the new form, and that one would be hidden.
  const float length = PlayTransformationAnim(CurrentLevel(), true);
  if (length > 0) {
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, true, true);
    musicRequested.Invoke(Exercise::Transform);
  }
  // Scheduled even for length 0, because the avatar may have been hidden although no cutscene was
  // found. A 4-second cutscene runs this after 4 seconds. UpdateLevelAnim goes first: if it swaps
  // the form, the hidden avatar is destroyed and CompleteTransformation has nothing left to do.
  Timer::DelayedCall(length, [this, hidden] {
    UpdateLevelAnim(CurrentLevel());
    CompleteTransformation(hidden);
  }, this);
  return length;
}

void CharacterManager::CompleteTransformation(engine::Ref<engine::GameObject> hiddenAvatar) {
  if (!hiddenAvatar) return;  // nothing hidden, or a form from "NextForm" replaced it
  hiddenAvatar->SetActive(true);
  const auto next = MainDatabase::GetLevelHasTransform(Customer(), GameManager::CurrentState() ? GameManager::CurrentState()->Map : 1, CurrentLevel(), true);
  // From here on each early return leaves the avatar that was just shown in place.
  if (!next || _isUnlockSkinSanta) return;
  auto* training = engine::FindObjectOfType<CharacterTraining>(true);
  if (!training) return;
  const std::string templatePath = training->TemplateOf(next->TransformationPart(1));
  if (templatePath.empty()) return;
  // Destroys the avatar that hiddenAvatar refers to, so it must stay the last step.
  ReplaceAvatar(hiddenAvatar.Get(), templatePath);
}

void CharacterManager::UpdateMotion() {
  engine::Transform* found = avatar_.Find(focusingData.character.Get(), kAvatarName);
  engine::GameObject* avatar = found ? &found->gameObject() : nullptr;
  if (!avatar) return;
  // Raised on every training pass: the component search runs again only when the avatar changed.
  CharacterFaceHandler* face = lobbyFace_.Get();
  // A handler found earlier may sit on an avatar that has since been replaced, so its owner is
  // compared with the present one.
  if (!face || &face->gameObject() != avatar) {
    face = avatar->GetComponent<CharacterFaceHandler>();
    lobbyFace_ = engine::Ref<CharacterFaceHandler>(face);
  }
  if (face) face->SetFaceInLobby();
}

void CharacterManager::SetCharacterObjectInPositionScene() {
  if (!trainingArea || !focusingData.characterAvatarAnimator) return;
  engine::Transform* character = trainingArea->transform().Find("Character");
  // The avatar is put back only when its place is empty; otherwise the character would end up with
  // two.
  if (!character || character->Find(kAvatarName)) return;
  focusingData.characterAvatarAnimator->transform().SetParent(character, false);
}

// ---- tools ------------------------------------------------------------------------------------

engine::Transform* CharacterManager::GetCharacterNodeTrans(const std::string& path) const {
  // The path starts at the character and not at the avatar, so it has to include the avatar's own
  // name for nodes inside it.
  if (!focusingData.character) return nullptr;
  return focusingData.character->transform().Find(path);
}

void CharacterManager::CleanAccessory() {
  // The value goes back to 0 with the tools, so the animator doesn't keep the exercise of a tool
  // that is gone.
  if (engine::Animator* animator = focusingData.characterAvatarAnimator.Get()) animator->SetFloat("Exercise", 0);
  for (auto& tool : _accessories)
    if (tool) engine::Destroy(tool.Get());
  _accessories.clear();
}

std::string CharacterManager::GetAccessoryTemplate(const std::string& name) const {
  // The name comes from the save file or a downloaded table: it must stay a plain template name.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      !engine::Resources::IsSafePath(name)) {
    engine::Log::Warning("[Character] Refused tool name '{}'", name);
    return {};
  }
  HBAssetLoader* loader = HBAssetLoader::Instance();
  // Without a loader the path is empty as well, and callers treat that like an unknown tool.
  const std::string path = loader ? loader->LoadTool(name) : std::string();
  if (path.empty()) engine::Log::Warning("[Character] No tool template '{}'", name);
  return path;
}

std::vector<engine::Ref<engine::GameObject>> CharacterManager::HoldTool(const std::string& templatePath,
                                                                        const ToolSpec& spec,
                                                                        engine::Transform* right,
                                                                        engine::Transform* left, bool name) {
  std::vector<engine::Ref<engine::GameObject>> out;
  auto& resources = engine::Engine::Current().resources();
  auto put = [&](engine::Transform* hand) {
    // A missing hand is passed over, so a tool for two hands can give just one object. The caller
    // keeps the list, as it is the way to remove the tools later.
    if (!hand) return;
    engine::GameObject* tool = resources.Instantiate(templatePath, &hand->gameObject());
    if (!tool) return;
    if (name) tool->SetName("Tool");
    out.emplace_back(tool);
  };
  // Two hands get a copy each and one hand means the right. Other counts give an empty list.
  if (spec.hands == 2) {
    put(right);
    put(left);
  } else if (spec.hands == 1) {
    put(right);
  }
  return out;
}

void CharacterManager::UpdateAccessory(const std::string& accessory, bool isNew) {
  const std::string path = GetAccessoryTemplate(accessory);
  if (path.empty()) return;
  ToolSpec spec;
  if (!ParseToolName(CharacterTraining::TemplateObjectName(path), spec)) {
    engine::Log::Warning("[Character] Tool '{}' is not named <id>-<Name>_<exercise>_<hands>", accessory);
    return;
  }
  // The old tool goes only after the new name has passed both tests, so a bad name leaves the
  // hands as they were.
  CleanAccessory();
  for (auto& tool : HoldTool(path, spec, GetCharacterNodeTrans(m_CharacterWeaponR), GetCharacterNodeTrans(m_CharacterWeaponL), true))
    _accessories.push_back(tool);
  // Has to follow CleanAccessory, which sets the value to 0. A tool ending in "_1.5_2" sets 1.5
  // here.
  if (engine::Animator* animator = focusingData.characterAvatarAnimator.Get()) animator->SetFloat("Exercise", spec.exercise);
  if (isNew && accessory != _accessoryName) _accessoryName = accessory;
  UpdateMainCamPosition();
}

void CharacterManager::UpdateAccessory() {
  GameState* state = GameManager::CurrentState();
  // The tool chosen earlier comes first, which brings it back after a room change. Next comes the
  // saved one, and then the default.
  if (!_accessoryName.empty()) {
    UpdateAccessory(_accessoryName, false);
    return;
  }
  if (state && !state->CurrentEquipItem.empty()) {
    // A saved name without a template falls back to the default tool, which is then stored.
    if (!GetAccessoryTemplate(state->CurrentEquipItem).empty()) {
      UpdateAccessory(state->CurrentEquipItem, true);
      return;
    }
    engine::Log::Warning("[Character] Saved tool '{}' unknown; using '{}'", state->CurrentEquipItem, defaultEquipItem);
  }
  UpdateAccessory(defaultEquipItem, true);
  if (state) state->CurrentEquipItem = defaultEquipItem;
}

void CharacterManager::UpdateAccessoryHammer() {
  CleanAccessory();
  engine::Transform* right = GetCharacterNodeTrans(m_CharacterWeaponR);
  auto& resources = engine::Engine::Current().resources();
  // The earlier tools are already gone here, so without the hand or the template the hands stay
  // empty.
  if (!right || !resources.HasTemplate(m_CharacterAccessoriesHammer)) return;
  if (engine::GameObject* hammer = resources.Instantiate(m_CharacterAccessoriesHammer, &right->gameObject())) {
    hammer->SetName("Tool Hammer");
    // Kept in the common list, so the next CleanAccessory removes it. _accessoryName isn't
    // changed, and UpdateAccessory() can bring the usual tool back.
    _accessories.emplace_back(hammer);
  }
}

void CharacterManager::ShowBoxing() {
  if (engine::Transform* l = GetCharacterNodeTrans(m_CharacterBoxingL)) l->gameObject().SetActive(true);
  if (engine::Transform* r = GetCharacterNodeTrans(m_CharacterBoxingR)) r->gameObject().SetActive(true);
}

void CharacterManager::HideBoxing() {
  if (engine::Transform* l = GetCharacterNodeTrans(m_CharacterBoxingL)) l->gameObject().SetActive(false);
  if (engine::Transform* r = GetCharacterNodeTrans(m_CharacterBoxingR)) r->gameObject().SetActive(false);
}

void CharacterManager::UpdateAccessoryEquipmentCam() {
  if (!TrainingEquipmentCam) return;
  // An item without a record leaves the camera at its last position.
  if (const auto* record = TrainingIcon3DPositionConfig::GetTrainingIcon3DData(_accessoryName))
    TrainingEquipmentCam->transform().SetLocalPosition(record->position);
}

void CharacterManager::ActiveEquipment3DAvatar(bool isActive) {
  if (TrainingEquipmentCam) TrainingEquipmentCam->SetActive(isActive);
}

void CharacterManager::CleanupFX() {
  for (auto& [name, list] : _FXs)
    for (auto& fx : list)
      if (fx) engine::Destroy(fx.Get());
  _FXs.clear();
  _fxsSpeedUp.clear();
  // Both flags describe effects that no longer exist, so they go back together with the lists.
  _isInitSpeedUpVFX = false;
  _isPlayingSpeedupVFX = false;
}

void CharacterManager::UpdateMainCamPosition() {
  GameState* state = GameManager::CurrentState();
  const auto row = MainDatabase::GetLevelTransform(Customer(), state ? state->Map : 1, CurrentLevel());
  if (!row) {
    // Past the end of the level table: the camera stays where it is.
    engine::Log::Warning("[Character] No level row {} for the training camera", CurrentLevel());
    return;
  }
  if (!focusingData.character) return;
  auto* path = focusingData.character->GetComponentInChildren<engine::CameraPath>(true);
  if (!path) return;
  engine::Vec3 position{};
  // The key is the row's whole transformation text, not one of its parts.
  if (const auto* record = CameraTrainingConfig::GetCameraPosition(row->Transformation)) position = record->position;
  // The item's record is added to the base position and doesn't replace it: (0, 1, 4) with an
  // adjustment of (0, 0, 4) gives (0, 1, 8).
  if (state)
    if (const auto* adjust = CameraTrainingConfig_EquipmentAdjust::GetCameraPosition(state->CurrentEquipItem))
      position = position + adjust->position;
  path->transform().SetLocalPosition(position);
}

// ---- model preview ----------------------------------------------------------------------------

void CharacterManager::InitModelReviewSkinGO() {
  // One copy is made and kept. It stays switched off until ShowModelSkinReview, which needs its
  // handler and returns without storing onBack when this hasn't run.
  if (reviewModelSkin) return;
  auto& resources = engine::Engine::Current().resources();
  if (!resources.HasTemplate(reviewModelSkinGO)) return;
  engine::GameObject* copy = resources.Instantiate(reviewModelSkinGO, reviewModelSkinGOParent.Get());
  if (!copy) return;
  reviewModelSkin = copy;
  reviewModelSkinHandler = copy->GetComponentInChildren<NewModelTypeReviewHandler>(true);
  copy->SetActive(false);
}

void CharacterManager::ShowModelSkinReview(int index, std::function<void()> onBack) {
  if (!reviewModelSkinHandler) return;
  OnGoldMembershipPreviewPopupBack = std::move(onBack);
  // Read before the exercise changes below, and only from an animator that has this parameter.
  if (engine::Animator* animator = focusingData.characterAvatarAnimator.Get())
    if (animator->HasParameter("Speed")) reviewTrainingSpeed = animator->GetFloat("Speed");
  ShowMainCamera(false);
  RequestExercise(Exercise::Model_Review);
  if (MenuManager* hub = MenuManager::Instance()) {
    hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
    hub->MinigamesGroup(Exercise::Model_Review, true);
  }
  SetActiveIfNot(reviewModelSkin.Get(), true);
  // The preview object is switched on before its handler is given the state to show.
  reviewModelSkinHandler->ActiveReviewState(index);
  if (MenuManager* hub = MenuManager::Instance()) hub->HideGoldMembershipPopup();
}

void CharacterManager::IncreaseModelSkinReview() {
  if (!reviewModelSkinHandler) return;
  reviewModelSkinHandler->IncreaseReviewState();
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventPopupClick("gold_subscription_preview", "direct");
}

void CharacterManager::DecreaseModelSkinReview() {
  if (!reviewModelSkinHandler) return;
  reviewModelSkinHandler->DecreaseReviewState();
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventPopupClick("gold_subscription_preview", "direct");
}

void CharacterManager::HideModelSkinReviewScreen() {
  SetActiveIfNot(reviewModelSkin.Get(), false);
  ShowMainCamera(true);
  RequestExercise(Exercise::Training);
  if (MenuManager* hub = MenuManager::Instance()) {
    // At once: the tab the back action reopens asks for its own group in this frame, and of
    // two requests in a frame only the last would be kept.
    hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, false, false);
    hub->MinigamesGroup(Exercise::Model_Review, false);
    hub->DisplayGoldMembershipPopup(ShowSubscriptionBannerState::MainPopup, IAPImpressionSource::after_preview,
                                    IAPImpressionPosition::none, nullptr);
  }
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  // The function is copied before the call, so a back action that opens the preview again can
  // replace the member without destroying the function that is running.
  if (auto back = OnGoldMembershipPreviewPopupBack) back();
}
