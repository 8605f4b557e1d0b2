/*
 * Drives the face animator and the face texture for fights and for the lobby. Fight faces depend
 * on isUseFacialFighting, the lobby's triggers on isUseFacialTraining, and both count as on
 * without a GameMiniManager. The hurt texture sits on a shared material, so it outlasts this
 * component unless it is taken off.
 */
#include "room/character_face_handler.h"

#include "engine/scene.h"
#include "fights/game_mini_manager.h"
#include "room/head_menu.h"

namespace {
bool FacialFighting() {
  const GameMiniManager* host = GameMiniManager::Instance();
  return !host || host->isUseFacialFighting;
}
}  // namespace

void CharacterFaceHandler::Trigger(const char* name) {
  if (faceAnimator) faceAnimator->SetTrigger(name);
}

void CharacterFaceHandler::SetFaceTexture(engine::TexturePtr texture) {
  if (!faceRenderer) return;
  if (engine::MaterialPtr material = faceRenderer->sharedMaterial()) material->SetTexture(kFaceTextureProperty, std::move(texture));
}

void CharacterFaceHandler::Init(float mid, float low) {
  midHpMark = mid;
  lowHpMark = low;
}

void CharacterFaceHandler::SetFaceBehaviourBaseOnHp(float hp) {
  if (!FacialFighting()) return;
  const char* trigger = "FaceFullHp";
  int type = 0;
  engine::TexturePtr texture;
  // The lower mark is tested first, because a health below it is below the middle mark too. With
  // the default marks 0.3 gives type 2, 0.5 gives type 1, and 0.8 keeps type 0 with a null
  // texture, which clears an earlier hurt look.
  if (hp <= lowHpMark) {
    trigger = "FaceLowHp";
    type = 2;
    texture = faceLowHpTexture;
  } else if (hp <= midHpMark) {
    trigger = "FaceMidHp";
    type = 1;
    texture = faceMidHpTexture;
  }
  SetFaceTexture(texture);
  Trigger(trigger);
  if (faceAnimator) faceAnimator->SetInteger("FaceHpType", type);
}

void CharacterFaceHandler::SetWinnerFace() {
  if (FacialFighting()) Trigger("FaceWinner");
}
void CharacterFaceHandler::SetHitFace() {
  if (FacialFighting()) Trigger("FaceHit");
}
void CharacterFaceHandler::SetSeriousFace() {
  if (FacialFighting()) Trigger("FaceCool");
}
void CharacterFaceHandler::ResetFace() { SetFaceTexture(nullptr); }

void CharacterFaceHandler::SetFaceInLobby() {
  const HeadMenu* bar = HeadMenu::Instance();
  // Without the top bar the balance alert is unknown, so the face stays as it is.
  if (!bar) return;
  const bool alert = bar->IsAlertShown();
  if (faceAnimator) faceAnimator->SetFloat("Emotion", alert ? LOBBY_FACE_SAD : LOBBY_FACE_NORMAL);
  const GameMiniManager* host = GameMiniManager::Instance();
  // The switch holds back only the trigger; the "Emotion" value above is set either way.
  if (!host || host->isUseFacialTraining) Trigger(alert ? "Down" : "Up");
}

void CharacterFaceHandler::SetDefaultFace() {
  Trigger("Idle");
  if (faceAnimator) faceAnimator->SetFloat("Emotion", LOBBY_FACE_NORMAL);
}

void CharacterFaceHandler::OnEnable() {
  if (gameObject().scene() && gameObject().scene()->name() == "C1") SetDefaultFace();
}

// Other renderers with the same material would go on showing the hurt texture.
void CharacterFaceHandler::OnDestroy() { SetFaceTexture(nullptr); }
