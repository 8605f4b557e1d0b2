#pragma once
// The fight's two booster buttons, health and damage, each paid with a rewarded ad. The fight says
// which to offer; the buttons show only while the ad can be paid for, shine every 2 s while shown,
// and wear their "Offline" look while no ad is ready and no ticket is held.
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"

class Booster : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_health, m_damage;
  engine::Ref<engine::Animation> m_healthShinyEffect, m_damageShinyEffect;

  void Init();
  void Show(bool health, bool damage);
  void ShowHealth(bool health);
  void ShowDamage(bool damage);
  void CheckBoosterFreeAds();
  static void OfflineUpdate(engine::GameObject* button, bool isOffline);
  // Gold member, or tickets held while tickets are on, or a rewarded ad ready.
  static bool IsAvailable();

 protected:
  void Update() override;

 private:
  engine::Routine C_Shine(engine::Ref<engine::Animation> effect, engine::Ref<engine::Animation> buttonAnim);
  void ShowButton(engine::GameObject* button, bool show, engine::RoutineId& routine,
                  const engine::Ref<engine::Animation>& effect, const engine::Ref<engine::Animation>& anim);

  // OfflineUpdate, every frame, with the button's "Offline" child kept between frames.
  static void SetOffline(engine::GameObject* button, engine::Ref<engine::GameObject>& offline, bool isOffline);

  engine::Ref<engine::Animation> m_healthAnim, m_damageAnim;
  engine::Ref<engine::GameObject> m_healthOffline, m_damageOffline;
  engine::RoutineId c_boostHealthEffect, c_boostDamageEffect;
};
