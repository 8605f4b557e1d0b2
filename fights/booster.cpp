/*
 * Drives two booster buttons that a rewarded ad or a ticket pays for. Showing either one goes
 * through ShowButton, which restarts its shine routine and refreshes its free-ad badge, while
 * Update keeps the "Offline" looks in step with availability. Init should come first, as it hides
 * both buttons and finds the animations the shine plays.
 */
#include "fights/booster.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "fights/check_free_ads_ui.h"

// The free route is tested first, so a missing ads manager still leaves the boosters available to
// a player who needs no ad.
bool Booster::IsAvailable() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return CheckFreeAdsUI::IsFreeAdsValid() || (ads && ads->IsRewardedReady());
}

void Booster::Init() {
  ShowHealth(false);
  ShowDamage(false);
  m_healthAnim = m_health ? m_health->GetComponent<engine::Animation>() : nullptr;
  m_damageAnim = m_damage ? m_damage->GetComponent<engine::Animation>() : nullptr;
}

// Availability is applied here only; ShowHealth and ShowDamage called directly show a button
// without that test.
void Booster::Show(bool health, bool damage) {
  const bool available = IsAvailable();
  ShowHealth(available && health);
  ShowDamage(available && damage);
}

// The references are taken by value because the routine outlives the call that starts it. The loop
// ends when the effect is gone; hiding the button ends it through StopRoutine.
engine::Routine Booster::C_Shine(engine::Ref<engine::Animation> effect, engine::Ref<engine::Animation> buttonAnim) {
  // Every 2 s of real time while the button shows; slowed fight moments do not slow it.
  while (effect) {
    effect->Rewind();
    effect->Play();
    if (buttonAnim) buttonAnim->Play();
    co_await engine::WaitRealtime{2.0};
  }
}

void Booster::ShowButton(engine::GameObject* button, bool show, engine::RoutineId& routine,
                         const engine::Ref<engine::Animation>& effect, const engine::Ref<engine::Animation>& anim) {
  if (effect) effect->Rewind();
  if (!button) return;
  // The old loop is stopped before another may start; otherwise showing a button twice would leave
  // two shines running, with only the second one's id kept.
  if (routine.Valid()) StopRoutine(routine);
  routine = {};
  button->SetActive(show);
  // The routine runs on this component, so its own object must be active; if it is not, the button
  // appears without a shine.
  if (show && effect && gameObject().activeInHierarchy()) routine = StartRoutine(C_Shine(effect, anim));
  if (show)
    if (auto* badge = button->GetComponentInChildren<CheckFreeAdsUI>(true)) badge->CheckFreeUI();
}

void Booster::ShowHealth(bool health) {
  ShowButton(m_health.Get(), health, c_boostHealthEffect, m_healthShinyEffect, m_healthAnim);
}

void Booster::ShowDamage(bool damage) {
  ShowButton(m_damage.Get(), damage, c_boostDamageEffect, m_damageShinyEffect, m_damageAnim);
}

// Hidden buttons are skipped, since ShowButton refreshes the badge when they are next shown.
void Booster::CheckBoosterFreeAds() {
  for (engine::GameObject* button : {m_health.Get(), m_damage.Get()})
    if (button && button->activeSelf())
      if (auto* badge = button->GetComponentInChildren<CheckFreeAdsUI>(true)) badge->CheckFreeUI();
}

void Booster::OfflineUpdate(engine::GameObject* button, bool isOffline) {
  if (!button) return;
  if (engine::Transform* offline = button->transform().Find("Offline")) offline->gameObject().SetActive(isOffline);
}

void Booster::SetOffline(engine::GameObject* button, engine::Ref<engine::GameObject>& offline, bool isOffline) {
  if (!button) return;
  // Found by name once; again only when it is gone or no longer the button's child.
  engine::GameObject* look = offline.Get();
  if (!look || look->transform().parent() != &button->transform()) {
    engine::Transform* found = button->transform().Find("Offline");
    offline = found ? &found->gameObject() : nullptr;
    look = offline.Get();
  }
  if (look) look->SetActive(isOffline);
}

void Booster::Update() {
  // Asked once per frame, so both buttons agree.
  const bool unavailable = !IsAvailable();
  SetOffline(m_health.Get(), m_healthOffline, unavailable);
  SetOffline(m_damage.Get(), m_damageOffline, unavailable);
}
