/*
 * Turns fight values into widget changes for both fighters. SetMe and SetTarget place one side's
 * portrait, number and live bar at once, while the animated routes count the number or let a
 * second bar catch up over one second. Both sides go through the same private helpers, and a
 * widget reference that is empty simply skips its part.
 */
#include "fights/fighting_popup_menu.h"

#include <charconv>
#include <memory>

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "core/ui_extensions.h"
#include "engine/tween.h"
#include "engine/ui/tween_ui.h"

// Blends each channel separately after clamping, so a ratio below 0 gives the start colour. With
// the default ends, 0.5 gives red 0.55, green 0.5 and blue 0.15.
engine::Color ColorGradient::Evaluate(float t) const {
  const float k = engine::mathf::Clamp01(t);
  // A full bar gets the exact end colour, without interpolation rounding.
  if (k >= 1) return end;
  return {engine::mathf::Lerp(start.r, end.r, k), engine::mathf::Lerp(start.g, end.g, k),
          engine::mathf::Lerp(start.b, end.b, k), engine::mathf::Lerp(start.a, end.a, k)};
}

// Switches the numbers back on because an animated drop to zero hides them. UpdateTargetHP does
// not do that for its own number, so the opponent's side depends on this call.
void FightingPopupMenu::Init() {
  if (m_HP) m_HP->gameObject().SetActive(true);
  if (m_HPTarget) m_HPTarget->gameObject().SetActive(true);
  for (engine::Slider* s : {m_HPRemainingLive.Get(), m_HPRemainingTargetLive.Get(), m_HPRemaining.Get(),
                            m_HPRemainingTarget.Get()})
    UIExtensions::SafeValue(s, 1);
}

void FightingPopupMenu::SetCoin(const std::string& coin) { UIExtensions::SafeText(m_CoinText.Get(), coin); }
void FightingPopupMenu::SetLevel(const std::string& level) { UIExtensions::SafeText(m_Level.Get(), level); }

const engine::Sprite* FightingPopupMenu::LoadSprite(const std::string& avatar) {
  GameManager* gm = GameManager::Instance();
  return gm && gm->ResourceManager ? gm->ResourceManager->LoadSprite(kAvatarFolder + avatar) : nullptr;
}

// An empty avatar name or a sprite that does not load keeps the portrait already displayed.
void FightingPopupMenu::SetMe(const std::string& avatar, int hp, float remaining) {
  if (!avatar.empty() && m_Avatar)
    if (const engine::Sprite* sprite = LoadSprite(avatar)) m_Avatar->sprite = *sprite;
  UpdateMeHP(hp, false);
  UpdateMeRemainingLive(remaining);
}

void FightingPopupMenu::SetTarget(const std::string& avatar, int hp, float remaining) {
  if (!avatar.empty() && m_AvatarTarget)
    if (const engine::Sprite* sprite = LoadSprite(avatar)) m_AvatarTarget->sprite = *sprite;
  UpdateTargetHP(hp, false);
  UpdateTargetRemainingLive(remaining);
}

// The animated path counts from the number on screen, not from a stored value: with "80" shown and
// hp 55 it runs from 80 to 55 in one second.
void FightingPopupMenu::UpdateHP(engine::Text* text, int hp, bool tween) {
  if (!text) return;
  if (!tween) {
    text->SetText(std::to_string(hp));
    return;
  }
  // Text that does not start with a number leaves this at 0, and the count then starts from 0.
  int shown = 0;
  const std::string& current = text->text;
  std::from_chars(current.data(), current.data() + current.size(), shown);
  // The tween callbacks run later, so they hold a checked reference instead of the raw pointer.
  engine::Ref<engine::Text> ref(text);
  engine::Tweens::Counter(shown, hp, 1.0f, [ref](int v) {
    if (ref) ref->SetText(std::to_string(v));
  })
      ->SetLink(text)
      .OnComplete([ref, hp] {
        // The number disappears only after an animated count has reached zero or less; the
        // immediate path leaves "0" visible.
        if (ref && hp <= 0) ref->gameObject().SetActive(false);
      });
}

void FightingPopupMenu::UpdateMeHP(int hp, bool tween) {
  if (m_HP) m_HP->gameObject().SetActive(true);
  UpdateHP(m_HP.Get(), hp, tween);
}

void FightingPopupMenu::UpdateTargetHP(int hp, bool tween) { UpdateHP(m_HPTarget.Get(), hp, tween); }

void FightingPopupMenu::UpdateLive(engine::Slider* slider, engine::Image* fill, float remaining) {
  if (!slider) return;
  slider->SetValue(remaining);
  if (fill) fill->color = m_Gradient.Evaluate(remaining);
}

void FightingPopupMenu::UpdateMeRemainingLive(float remaining) {
  UpdateLive(m_HPRemainingLive.Get(), m_HPImage.Get(), remaining);
}
void FightingPopupMenu::UpdateTargetRemainingLive(float remaining) {
  UpdateLive(m_HPRemainingTargetLive.Get(), m_HPTargetImage.Get(), remaining);
}

// The live bar jumps and the trailing bar follows, so a drop from 1.0 to 0.7 leaves a shrinking
// gap of 0.3 for a second.
void FightingPopupMenu::UpdateTrailing(engine::Slider* live, engine::Slider* trailing, float remaining) {
  UIExtensions::SafeValue(live, remaining);
  if (trailing) engine::DOValue(*trailing, remaining, 1.0f);
}

void FightingPopupMenu::UpdateMeRemaining(float remaining) {
  UpdateTrailing(m_HPRemainingLive.Get(), m_HPRemaining.Get(), remaining);
}
void FightingPopupMenu::UpdateTargetRemaining(float remaining) {
  UpdateTrailing(m_HPRemainingTargetLive.Get(), m_HPRemainingTarget.Get(), remaining);
}

void FightingPopupMenu::SetHited(bool isMe) {
  if (engine::Animator* bar = isMe ? m_Bar.Get() : m_BarTarget.Get()) bar->SetTrigger("Hit");
}

// Rewinding before Play makes a hit that lands during the animation start it again. A value of 1
// reads "Hit"; 0 and larger values read "Hits".
void FightingPopupMenu::PlayHitCount(int value) {
  UIExtensions::SafeText(m_HitCount.Get(), std::to_string(value));
  UIExtensions::SafeText(m_HitLable.Get(), value == 1 ? "Hit" : "Hits");
  if (engine::Animation* hit = m_Hit.Get()) {
    hit->Rewind();
    hit->gameObject().SetActive(true);
    hit->Play();
  }
}

void FightingPopupMenu::StopHitCount() {
  if (m_Hit) m_Hit->gameObject().SetActive(false);
}
