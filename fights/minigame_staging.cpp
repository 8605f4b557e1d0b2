// The fight's staging: the timing bar in the area, the fighters' cameras and the shake, the
// special-move timelines (intros, outros, last hits), the circling between turns and the moves up
// to the defender and back home.
#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/timeline.h"
#include "engine/tween.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "room/character_face_handler.h"
#include "room/last_hit_handler.h"
#include "core/hb_asset_loader.h"
#include "progression/game_tutorial_manager.h"

namespace {

// A null root or an unknown path both give null, so callers can pass on an unchecked object and
// test only the result.
engine::GameObject* FindIn(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// Re-parents with local position zero, identity rotation and unit scale.
void PlaceUnder(engine::Transform& child, engine::Transform* parent) {
  // The parent changes first because the three values set after it are relative to the new parent.
  child.SetParent(parent, false);
  child.SetLocalPosition({});
  child.SetLocalRotation(engine::Quat::Identity());
  child.SetLocalScale(engine::Vec3::One());
}

}  // namespace

// The bar takes over the pose of the given parent completely. If either one is missing, the bar
// stays where it is.
void _Minigame::UpdateTimingBarOffset(engine::Transform* parent) {
  engine::Animator* bar = TimingAnimator.Get();
  if (!bar || !parent) return;
  PlaceUnder(bar->gameObject().transform(), parent);
}

// Only progress 1 or lower looks at the boss count: progress 1 with one boss passed gives
// "Intro_tutorial_2", with three passed it gives "Intro", and progress 2 gives "Intro" whatever
// the count.
std::string _Minigame::IntroKey(int progress, int passedTutorialBosses) {
  if (progress > 1) return "Intro";
  switch (passedTutorialBosses) {
    case 0: return "Intro_tutorial_1";
    case 1: return "Intro_tutorial_2";
    case 2: return "Intro_tutorial_3";
    default: return "Intro";
  }
}

// Binds both fighters, their cameras and the special moves to the area, then starts the turn with
// or without an intro. Dataset must be set before the call, as it is read without a null check.
// The player can act only once Me.Ready is set, which both paths do 0.2 s after TimingActive calls
// back.
void _Minigame::TurnSetup(engine::GameObject* area, engine::Animator* characterAnimator,
                          bool isTakeControlShowFightingPopup, CharacterFaceHandler* charFaceHandler, bool isPlayIntro,
                          std::function<void()> introFinish) {
  minigame3D = area;
  TimingActive(false, 0.7f);
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->gameObject().SetActive(false);
  Hit.Reset();

  Me.GO = characterAnimator ? &characterAnimator->gameObject() : nullptr;
  Me.Avatar = Me.GO;
  Me.Animator = characterAnimator;
  Me.CharFaceHandler = charFaceHandler;
  // The avatar's parent is what Approach and the circling move, so the home position and rotation
  // are read from the parent and not from the avatar.
  characterRoot_ = characterAnimator && characterAnimator->gameObject().transform().parent()
                       ? &characterAnimator->gameObject().transform().parent()->gameObject()
                       : nullptr;
  if (engine::GameObject* root = characterRoot_.Get()) {
    Me.Position = root->transform().localPosition();
    Me.Rotation = root->transform().localEulerAngles();
  }
  Me.IsTheLastChance = false;

  const GameMiniManager* host = GameMiniManager::Instance();
  auto bindCamera = [host](engine::GameObject* camera, TurnBase& fighter, engine::Ref<engine::VirtualCamera>& slot) {
    fighter.Camera = camera;
    slot = camera ? camera->GetComponent<engine::VirtualCamera>() : nullptr;
    fighter.NoisePerlin = slot;
    if (engine::VirtualCamera* cam = slot.Get()) {
      // The noise may be enabled here, but zero amplitude keeps the picture still until ShakeCam
      // raises it.
      cam->noise.enabled = !host || host->hasShakeNoiseSettings;
      cam->noise.amplitudeGain = 0;
    }
  };
  meCamera = FindIn(area, ME_CAM_PATH);
  // The parent of the player's camera also serves as home for the target camera, both here and in
  // Cleanup.
  if (meCamera) parentCamera = meCamera->transform().parent() ? &meCamera->transform().parent()->gameObject() : nullptr;
  bindCamera(meCamera.Get(), Me, meVirtualCam);
  // A camera left under the previous opponent goes home first.
  if (targetCamera && parentCamera) targetCamera->transform().SetParent(&parentCamera->transform(), false);
  targetCamera = FindIn(area, TARGET_CAM_PATH);
  bindCamera(targetCamera.Get(), Target, targetVirtualCam);

  Target.GO = nullptr;
  Target.Avatar = nullptr;
  Target.Animator = nullptr;
  engine::GameObject* enemy = nullptr;
  // A punch target is created from a template under "Target", and without a matching template
  // there is no opponent. Other data sets pick an object that already stands in the area under
  // "Target/" plus the name.
  if (dynamic_cast<const PunchDataSet*>(Dataset.get())) {
    engine::GameObject* holder = FindIn(area, "Target");
    if (holder && !Dataset->Target.empty()) {
      const std::string path = std::string(HBAssetLoader::kPunchTargetFolder) + Dataset->Target;
      if (engine::Engine::Current().resources().HasTemplate(path))
        enemy = engine::Engine::Current().resources().Instantiate(path, holder);
    }
  } else {
    enemy = FindIn(area, "Target/" + Dataset->Target);
  }
  EnemyTrans = enemy;
  if (enemy) {
    Target.GO = enemy;
    enemy->SetActive(true);
    Target.Position = enemy->transform().localPosition();
    Target.Rotation = enemy->transform().localEulerAngles();
    // A second copy of the starting pose is kept because Moving overwrites Target.Position after
    // each round of circling.
    TargetOriginPosition = Target.Position;
    TargetOriginRotation = Target.Rotation;
    // An opponent without an "Avatar" child is its own avatar and must carry the animator itself.
    if (engine::GameObject* avatar = FindIn(enemy, "Avatar")) {
      Target.Avatar = avatar;
      avatar->SetActive(true);
      Target.Animator = avatar->GetComponent<engine::Animator>();
    } else {
      Target.Avatar = enemy;
      Target.Animator = enemy->GetComponent<engine::Animator>();
    }
    if (engine::Animator* animator = Target.Animator.Get()) {
      animator->SetEnabled(true);
      if (engine::GameObject* cam = targetCamera.Get()) {
        // As a child of the opponent the camera travels with it, so its position and angles are
        // set relative to the opponent.
        cam->transform().SetParent(&enemy->transform(), false);
        cam->transform().SetLocalPosition(targetCamPos);
        cam->transform().SetLocalEulerAngles(targetCamRot);
      }
    }
  }

  if (engine::GameObject* moves = FindIn(area, "SpecialMove")) {
    for (int i = 0; i < moves->transform().childCount(); ++i) {
      engine::GameObject& move = moves->transform().GetChild(i).gameObject();
      // A name already listed keeps its first object, so Cleanup has to empty the list before
      // moves of the same name from another area can enter it.
      bool known = false;
      for (const auto& [name, object] : SpecialMove) known = known || name == move.name();
      if (!known) SpecialMove.emplace_back(move.name(), &move);
    }
  }

  const GameState* state = GameManager::CurrentState();
  // Without a player state the progress counts as 1 and the boss count as 0, which selects
  // "Intro_tutorial_1".
  const int progress = state ? state->Progress : 1;
  // The callbacks below may run after this component is gone, so they hold a Ref and test it
  // first.
  engine::Ref<_Minigame> self(this);
  auto barShown = [self, progress] {
    if (!self) return;
    const GameState* s = GameManager::CurrentState();
    GameTutorialManager* tutorial = GameTutorialManager::Instance();
    // The first beginning boss starts its tutorial, which leads the first tap; input goes off
    // only when the tutorial really started, so a missing or finished one leaves it on.
    if (tutorial && self->Id == ToString(MinigameType::Boss) && s && progress == tutorial->BossTutorialLevel &&
        s->PassedTutorialBossesCount == 0 && tutorial->StartNewTutorial(NewTutorialName::FirstBossTutorial))
      tutorial->SetInput(false);  // the tutorial's own lock, so its bound applies
    self->After(0.2f, [self] {
      if (self) self->Me.Ready = true;
    }, false);
  };
  if (isPlayIntro) {
    const std::string key = IntroKey(progress, state ? state->PassedTutorialBossesCount : 0);
    // Runs when the intro's time is up: the view goes to the player, the bar appears, and the
    // fight popup follows unless the caller has taken control of it. introFinish is called on this
    // path only.
    PlaySpecialMove(key, true, [self, isTakeControlShowFightingPopup, introFinish, barShown] {
      if (!self) return;
      self->CamActive(true);
      self->TimingActive(true, 0.7f, barShown);
      if (!isTakeControlShowFightingPopup) self->ShowFightingAndBoosterPopup(true);
      if (introFinish) introFinish();
    });
  } else {
    CamActive(true);
    auto start = [self] {
      if (self) self->TimingActive(true, 0.7f, [self] {
        if (self) self->After(0.2f, [self] {
          if (self) self->Me.Ready = true;
        }, false);
      });
    };
    // Clearing first drops a start held from an earlier setup. With holdStartUntilUncovered_ set,
    // the new start is stored instead of run, so the bar stays hidden and Me.Ready is not raised
    // until it is called.
    heldStart_ = nullptr;
    if (holdStartUntilUncovered_)
      heldStart_ = start;
    else
      start();
  }

  // An area with "Punch" in its name keeps its camera's own aim. Elsewhere the player's camera
  // follows the character's root, which is the object that moves, and looks at the opponent.
  if (meVirtualCam && !(area && area->name().find("Punch") != std::string::npos)) {
    if (engine::GameObject* root = characterRoot_.Get()) meVirtualCam->SetFollow(&root->transform());
    if (enemy) meVirtualCam->SetLookAt(&enemy->transform());
  }
}

void _Minigame::Cleanup() {
  // TurnSetup hung this camera under the opponent, so it is taken out again before the opponent
  // can be removed with its children.
  if (targetCamera && parentCamera) targetCamera->transform().SetParent(&parentCamera->transform(), false);
  SpecialMove.clear();
}

void _Minigame::CamActive(bool isMe) {
  if (engine::GameObject* cam = Me.Camera.Get()) cam->SetActive(isMe);
  if (engine::GameObject* cam = Target.Camera.Get()) cam->SetActive(!isMe);
}

void _Minigame::ShakeCam() {
  const GameMiniManager* host = GameMiniManager::Instance();
  if (host && !host->isUseCameraShake) return;
  // The shake goes to the camera of the fighter whose turn it is, the one CamActive shows when
  // called with the same flag.
  engine::VirtualCamera* cam = (IsMe ? Me : Target).NoisePerlin.Get();
  if (!cam) return;
  // The step lies at 4: a Hit.Current of 3 shakes with amplitude 5, a value of 4 with 15.
  cam->noise.amplitudeGain = Hit.Current < 4 ? 5.0f : 15.0f;
  cam->noise.frequencyGain = 2;
  engine::Ref<engine::VirtualCamera> ref(cam);
  After(0.2f, [ref] {
    if (!ref) return;
    ref->noise.amplitudeGain = 0;
    ref->noise.frequencyGain = 0;
  }, false);
}

// The key may be any part of the name, and the first match whose object still exists wins. Where
// several names contain the key, the order of the children under "SpecialMove" decides.
engine::GameObject* _Minigame::GetSpecialObjectWithKey(const std::string& key) const {
  for (const auto& [name, object] : SpecialMove)
    if (name.find(key) != std::string::npos && object) return object.Get();
  return nullptr;
}

// finish is scheduled even when no move matches or the move has no director; the duration is then
// 0. A flow waiting on finish therefore goes on without the timeline.
engine::GameObject* _Minigame::PlaySpecialMove(const std::string& key, bool autoHide, std::function<void()> finish) {
  engine::GameObject* move = GetSpecialObjectWithKey(key);
  double duration = 0;
  if (move) {
    if (key == P_OutroWinKey)
      if (engine::GameObject* outro = FindIn(minigame3D.Get(), OUTRO_WIN_PATH); outro && characterRoot_) {
        // The character may have circled or moved since the setup, so the outro is brought to
        // where it stands now. Local values are copied, so the two line up only if their parents
        // share the same frame.
        outro->transform().SetLocalPosition(characterRoot_->transform().localPosition());
        outro->transform().SetLocalRotation(characterRoot_->transform().localRotation());
      }
    move->SetActive(true);
    if (auto* director = move->GetComponent<engine::PlayableDirector>()) {
      duration = director->duration();
      // Rewinding lets a move that has played before start from its beginning again.
      director->SetTime(0);
      director->Play();
    }
  }
  engine::Ref<engine::GameObject> ref(move);
  After(static_cast<float>(duration), [ref, autoHide, finish = std::move(finish)] {
    if (autoHide && ref) ref->SetActive(false);
    if (finish) finish();
  }, false);
  return move;
}

void _Minigame::PlaySpecialMoveLastHit_Boss(const std::string& key, bool autoHide,
                                            std::function<void(engine::Transform*, engine::Transform*)> finish) {
  // The move is tested before its component: a missing move finishes at once.
  engine::GameObject* move = GetSpecialObjectWithKey(key);
  double duration = 0;
  // The parents are noted before the timeline plays, so finish receives these even if an avatar is
  // re-parented meanwhile. Either one reaches finish as null if it was missing or has been
  // destroyed by then.
  engine::Ref<engine::GameObject> characterParent, bossParent;
  if (move) {
    move->SetActive(true);
    if (Me.Avatar && Me.Avatar->transform().parent()) characterParent = &Me.Avatar->transform().parent()->gameObject();
    if (Target.Avatar && Target.Avatar->transform().parent()) bossParent = &Target.Avatar->transform().parent()->gameObject();
    if (auto* director = move->GetComponent<engine::PlayableDirector>()) {
      duration = director->duration();
      // The old binding is removed first, so the track is left unbound, not tied to an earlier
      // avatar, when the area has no "Character/Avatar". The track name must match the one in the
      // timeline.
      director->ClearGenericBinding("Animation Track (1)");
      if (engine::GameObject* avatar = FindIn(minigame3D.Get(), "Character/Avatar"))
        director->SetGenericBinding("Animation Track (1)", avatar);
      if (auto* handler = move->GetComponent<LastHitHandler>()) handler->SetLastHitTimeline(Me.Avatar.Get(), Target.Avatar.Get());
      director->SetTime(0);
      director->Play();
    }
  }
  engine::Ref<engine::GameObject> ref(move);
  After(static_cast<float>(duration), [ref, autoHide, characterParent, bossParent, finish = std::move(finish)] {
    if (autoHide && ref) ref->SetActive(false);
    if (finish)
      finish(characterParent ? &characterParent->transform() : nullptr, bossParent ? &bossParent->transform() : nullptr);
  }, false);
}

void _Minigame::HideSpecialMove(const std::string& key) {
  if (engine::GameObject* move = GetSpecialObjectWithKey(key)) move->SetActive(false);
}

// This only hides the objects. Timers already set by the play methods keep running, and their
// finish actions are still called.
void _Minigame::StopAllSpecialMove() {
  for (auto& [name, move] : SpecialMove)
    if (move) move->SetActive(false);
}

// Effects appear at the "FXHit" child if there is one, else at the object's own position; a null
// transform gives the default vector.
engine::Vec3 _Minigame::GetFXTransform(engine::Transform* transform) {
  if (!transform) return {};
  if (engine::Transform* fx = transform->Find("FXHit")) return fx->position();
  return transform->position();
}

// ---- Circling and moves ----

void _Minigame::StartMoving() {
  const GameMiniManager* host = GameMiniManager::Instance();
  if (host && !host->isUseIdleMoving) return;
  // c_Moving holds a single id, so a loop still running must end before a new one starts, or
  // nothing could stop it later.
  StopMoving();
  if (gameObject().activeInHierarchy()) c_Moving = StartRoutine(Moving());
}

void _Minigame::StopMoving() {
  if (c_Moving.Valid()) StopRoutine(c_Moving);
  c_Moving = {};
  // A stopped routine no longer reaches the lines that lower these flags, and Update would go on
  // sliding the fighters.
  IsPlayerUpdateLookingDir = false;
  IsTargetUpdateLookingDir = false;
}

// One round lasts 3.7 s. After a 2 s rest the player slides from 2.0 to 3.2 s and the opponent
// from 2.5 to 3.7 s, so both slide for 1.2 s, half a second apart. The loop goes on until
// StopMoving ends it or a finish action is waiting.
engine::Routine _Minigame::Moving() {
  while (true) {
    co_await engine::WaitSeconds{2.0};
    const GameMiniManager* host = GameMiniManager::Instance();
    isMoveLeft = engine::Engine::Current().random().Range(0, 2) == 0;
    if (host && host->CheatIdleMoveOneDirection) isMoveLeft = false;
    const char* trigger = isMoveLeft ? "isDodgeLeft" : "isDodgeRight";
    IsPlayerUpdateLookingDir = true;
    if (engine::Animator* animator = Me.Animator.Get()) animator->SetTrigger(trigger);
    co_await engine::WaitSeconds{0.5};
    IsTargetUpdateLookingDir = true;
    if (engine::Animator* animator = Target.Animator.Get()) animator->SetTrigger(trigger);
    co_await engine::WaitSeconds{0.7};
    IsPlayerUpdateLookingDir = false;
    co_await engine::WaitSeconds{0.5};
    IsTargetUpdateLookingDir = false;
    if (engine::GameObject* root = characterRoot_.Get()) {
      // The place where the circling ended becomes the new home, so MoveHome returns the fighter
      // here and not to its spot at setup.
      Me.Position = root->transform().localPosition();
      Me.Rotation = root->transform().localEulerAngles();
    }
    if (engine::GameObject* enemy = Target.GO.Get()) Target.Position = enemy->transform().localPosition();
    // A waiting action is taken up only at the end of a round, when both fighters stand still and
    // their saved positions are fresh.
    if (movingFinishAction) {
      auto action = std::move(movingFinishAction);
      // The action and the routine id are both cleared before the call. The action can then set a
      // new finish action or call StartMoving without its work being wiped or this routine, still
      // running, being stopped.
      movingFinishAction = nullptr;
      c_Moving = {};
      action(IsMe, Me, Target);
      co_return;
    }
  }
}

void _Minigame::Update() {
  if (!IsPlayerUpdateLookingDir && !IsTargetUpdateLookingDir) return;
  // Scaling by the frame time keeps the speed equal at different frame rates, and the sign turns
  // the step to the left.
  const float step = stepMove * engine::Time::deltaTime() * (isMoveLeft ? -1.0f : 1.0f);
  engine::GameObject* looking = lookingTarget.Get();
  auto slide = [step, looking](engine::Transform& t) {
    // Face the point both circle round (about the vertical), then step sideways.
    if (looking) {
      const engine::Vec3 to = looking->transform().position() - t.position();
      // Directly above or below the point there is no heading to compute, so the old rotation
      // stays. Otherwise atan2 gives the yaw in radians, turned into degrees: an offset of (1, 0,
      // 0) gives 90.
      if (to.x != 0 || to.z != 0)
        t.SetRotation(engine::Quat::Euler({0, std::atan2(to.x, to.z) * 57.29578f, 0}));
    }
    // The step follows the fighter's own sideways axis, so it has to come after the turn. Facing
    // the centre anew in each frame bends the straight steps into a circle.
    t.SetLocalPosition(t.localPosition() + t.localRotation().Rotate({1, 0, 0}) * step);
  };
  if (IsPlayerUpdateLookingDir)
    if (engine::GameObject* root = characterRoot_.Get()) slide(root->transform());
  if (IsTargetUpdateLookingDir)
    if (engine::GameObject* enemy = Target.GO.Get()) slide(enemy->transform());
}

// Picks the axis, in the defender's frame, on which the attacker stops. The tolerance is relative,
// about 0.00009 degrees at 90. Other angles fall through to +z, including 0 and also -90, which is
// not treated as 270.
engine::Vec3 _Minigame::CombatDirection(float areaYaw) {
  auto near = [areaYaw](float value) { return std::fabs(areaYaw - value) <= std::fabs(value) * 1e-6f; };
  if (near(90)) return {-1, 0, 0};
  if (near(180)) return {0, 0, -1};
  if (near(270)) return {1, 0, 0};
  return {0, 0, 1};
}

engine::Vec3 _Minigame::CalculateCombatPosition(engine::Transform& targetPos, float distance) const {
  const float yaw = minigame3D ? minigame3D->transform().rotation().EulerAngles().y : 0;
  // With the area turned by 180, a defender at (0, 0, 5) without rotation and a distance of 2, the
  // direction is (0, 0, -1) and the result (0, 0, 3). Without an area the yaw counts as 0.
  const engine::Vec3 direction = targetPos.localRotation().Rotate(CombatDirection(yaw));
  return targetPos.localPosition() + direction * distance;
}

void _Minigame::Approach(bool isMe) {
  engine::GameObject* root = characterRoot_.Get();
  engine::GameObject* enemy = Target.GO.Get();
  if (!root || !enemy) return;
  engine::Transform& mover = isMe ? root->transform() : enemy->transform();
  engine::Transform& defender = isMe ? enemy->transform() : root->transform();
  // The goal is computed once, at the start, so it does not follow a defender who moves later. It
  // comes from the defender's local position but is used as the mover's, so both need parents with
  // the same frame.
  engine::DOLocalMove(mover, CalculateCombatPosition(defender, distanceInCombatTurn), movingSpeedInCombatTurn)
      ->SetLink(&mover.gameObject());
}

void _Minigame::MoveHome(TurnBase& fighter) {
  engine::GameObject* go = fighter.GO.Get();
  if (!go) return;
  engine::Transform* parent = go->transform().parent();
  // The player's GO is the avatar, while its saved position belongs to the parent. The tag on the
  // parent tells the two cases apart, so the object that moves is the one whose position was
  // saved.
  engine::Transform& moved = parent && parent->gameObject().CompareTag("My_Character") ? *parent : go->transform();
  engine::DOLocalMove(moved, fighter.Position, movingSpeedInCombatTurn)->SetLink(&moved.gameObject());
}
