#pragma once
// On each fighter's avatar: the lobby face that follows the top bar's balance alert, and the
// fight faces by remaining health with a hurt texture on the face's shared material.
#include "engine/animator.h"
#include "engine/ref.h"
#include "engine/renderer.h"

class CharacterFaceHandler : public engine::Component {
 public:
  static constexpr const char* kFaceTextureProperty = "Texture2D_F9EA7A12";
  static constexpr float LOBBY_FACE_SAD = 1;
  static constexpr float LOBBY_FACE_NORMAL = 2;
  static constexpr float LOBBY_FACE_FUN = 3;

  engine::TexturePtr faceMidHpTexture, faceLowHpTexture;
  engine::Ref<engine::SkinnedMeshRenderer> faceRenderer;
  engine::Ref<engine::Animator> faceAnimator;
  float midHpMark = 0.6667f;
  float lowHpMark = 0.3333f;

  void Init(float midHpMark, float lowHpMark);
  void SetFaceBehaviourBaseOnHp(float hpRemain);
  void SetWinnerFace();
  void SetHitFace();
  void SetSeriousFace();
  void ResetFace();
  void SetFaceInLobby();
  void SetDefaultFace();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetFaceTexture(engine::TexturePtr texture);
  void Trigger(const char* name);
};
