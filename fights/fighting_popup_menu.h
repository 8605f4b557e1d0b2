/*
 * Holds the widget references and the colour ramp of a HUD that treats the player and the opponent
 * alike. Public setters pick one side's widgets and pass them to private helpers, so a change in a
 * helper affects both sides. Init puts the sliders to 1 and must therefore come before SetMe and
 * SetTarget, or it overwrites their ratios.
 */
#pragma once
// The fight HUD: both fighters' avatars, HP numbers, a live bar (tinted by the ratio) and a
// trailing bar per side, the coins of the fight, the player's level and the hit counter.
#include <string>

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

// Colour by HP ratio 0 to 1, between two ends.
struct ColorGradient {
  // Colour of an empty bar, at ratio 0.
  engine::Color start{0.9f, 0.15f, 0.1f, 1};
  // Colour of a full bar, at ratio 1 and above.
  engine::Color end{0.2f, 0.85f, 0.2f, 1};
  engine::Color Evaluate(float t) const;
};

class FightingPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kAvatarFolder = "Sprites/Avatars/";

  engine::Ref<engine::Image> m_Avatar, m_AvatarTarget;
  engine::Ref<engine::Text> m_HP, m_HPTarget;
  // These take a new ratio immediately; the trailing pair below reaches it a second later.
  engine::Ref<engine::Slider> m_HPRemainingLive, m_HPRemainingTargetLive;
  engine::Ref<engine::Image> m_HPImage, m_HPTargetImage;
  engine::Ref<engine::Slider> m_HPRemaining, m_HPRemainingTarget;
  engine::Ref<engine::Animator> m_Bar, m_BarTarget;
  // One ramp tints both live bars, so equal ratios look the same on either side.
  ColorGradient m_Gradient;
  engine::Ref<engine::Text> m_CoinText;
  engine::Ref<engine::RectTransform> m_CoinIcon;
  engine::Ref<engine::Text> m_Level;
  engine::Ref<engine::Animation> m_Hit;
  engine::Ref<engine::Text> m_HitCount, m_HitLable;

  void Init() override;
  void SetCoin(const std::string& coin);
  void SetLevel(const std::string& level);
  void SetMe(const std::string& avatar, int hp, float remaining);
  void SetTarget(const std::string& avatar, int hp, float remaining);
  // Returns null without a game manager or its resource manager; callers copy the sprite and keep
  // no pointer.
  static const engine::Sprite* LoadSprite(const std::string& avatar);
  void UpdateMeHP(int hp, bool tween);
  void UpdateTargetHP(int hp, bool tween);
  void UpdateMeRemainingLive(float remaining);
  void UpdateTargetRemainingLive(float remaining);
  void UpdateMeRemaining(float remaining);
  void UpdateTargetRemaining(float remaining);
  void SetHited(bool isMe);
  void PlayHitCount(int value);
  void StopHitCount();
  // Null while no coin icon is assigned, so callers must check it.
  engine::RectTransform* Coin() const { return m_CoinIcon.Get(); }

 private:
  void UpdateHP(engine::Text* text, int hp, bool tween);
  void UpdateLive(engine::Slider* slider, engine::Image* fill, float remaining);
  void UpdateTrailing(engine::Slider* live, engine::Slider* trailing, float remaining);
};
