#pragma once
// One fighter of a timing fight, and the bookkeeping of the attack in progress.
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

class CharacterFaceHandler;

class TurnBase {
 public:
  engine::Ref<engine::GameObject> GO;      // the animated object (player: the avatar; opponent: its root)
  engine::Ref<engine::GameObject> Avatar;  // the visible avatar
  engine::Vec3 Position{};                 // home placement, local
  engine::Vec3 Rotation{};
  bool Ready = false;
  engine::Ref<engine::GameObject> Camera;
  engine::Ref<engine::VirtualCamera> NoisePerlin;  // the camera whose noise shakes
  float Remaining = 0;
  engine::Vec2 Damage{};  // min x, max y
  engine::Ref<engine::Animator> Animator;
  float Percentage = 0;
  bool IsTheLastChance = false;
  engine::Ref<CharacterFaceHandler> CharFaceHandler;

};

class Hit {
 public:
  float Damage = 0;
  int HitCount = 0;
  int Current = 0;
  int Delta = 2;
  float DefenderStart = 0;  // the defender's HP when the attack's first blow landed
  void Reset() {
    Current = 0;
    Damage = 0;
    HitCount = 0;
    DefenderStart = 0;
  }
};
