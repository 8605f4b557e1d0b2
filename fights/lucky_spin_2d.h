#pragma once
// The five-slot multiplier bar of a reward popup: an arrow swings over the slots, and the slot
// under it when the player presses the ad button multiplies the reward. The centre slot pays the
// third multiplier, the two beside it the second, the outer two the first.
#include <string>

#include "core/currency_positions.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "fights/lucky_spin_reward_data.h"
#include "fights/lucky_spin_type.h"

class AdsPopupMenu;

class LuckySpin2D : public engine::Component {
 public:
  static constexpr float kHalfWindow = 15;  // degrees either side of upright that pay above slot 1

  engine::Ref<AdsPopupMenu> adsPopupMenu;
  bool isUpdateRewardExtraValue = false;
  engine::Ref<engine::Text> rewardExtraValue;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> animArrow;
  engine::Ref<engine::GameObject> luckySpinFX;
  ::LuckySpinType luckySpinType = ::LuckySpinType::LEVEL_UP;
  float timeToDelay = 0.5f;
  float animSpeed = 1;
  bool isSendEventShowWhenInit = true;
  engine::Ref<engine::Text> slot_1, slot_2, slot_3, slot_4, slot_5;
  engine::Ref<engine::Text> debugText_1, debugText_2;
  LuckySpinRewardData spinData{false, 1, 1, 1};
  float multiplierValue_1 = 2, multiplierValue_2 = 3, multiplierValue_3 = 5;
  float maxRangeValue_1 = 0.198f;
  float maxRangeValue_2 = 0.68f;
  MoneyReceivePosition rewardPosition = MoneyReceivePosition::level_up;
  bool isHaftRight = false;

  // The bar as reward popups carry it, under `parent` in the popup `host`: five slot texts, the
  // swinging arrow and the stop effect; it shows its live amount in the host's extra-value text,
  // so `host.m_rewardExtraValue` is set first. Built hidden: the host shows it when its spin is on.
  // With `adButton`, the button reads "SPIN" while the spin is on and shows the host's default
  // caption (`defaultAdsContextTxt`, set first) while it is off.
  static LuckySpin2D* Create(engine::GameObject& parent, AdsPopupMenu& host, ::LuckySpinType type,
                             engine::GameObject* adButton = nullptr);

  ::LuckySpinType LuckySpinType() const { return luckySpinType; }
  float TimeDelayOfLuckySpin() const { return timeToDelay; }

  // Each showing: the arrow swings again, the multipliers and slot texts come from the manager.
  void InitSpin();
  // The multiplier under the arrow; with `isPauseAnim` the arrow also stops there.
  float GetSpinResult(bool isPauseAnim);

  struct Reading {
    float multiplier;
    int slot;  // 1 to 5, left to right
    bool rightHalf;
  };
  // The slot of an arrow at local z angle `degrees` (0 to 360).
  Reading Read(float degrees) const;
  float ArrowAngle() const;
  // What the player sees of the arrow: "slot 3 X5 (arrow at -2.5 degrees, swinging)".
  std::string Describe() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
};
