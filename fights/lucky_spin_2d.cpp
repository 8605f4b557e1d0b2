/*
 * Turns the angle of a swinging arrow into one of five multiplier slots and shows the reward it
 * would pay. Create wires the bar into its popup and leaves it hidden; each enabling runs
 * InitSpin, which loads the multipliers and restarts the arrow. From then on LateUpdate reads the
 * arrow without stopping it, while a paused GetSpinResult freezes it and reports the slot. Both go
 * through ArrowAngle and Read, so the amount shown and the amount paid follow the same rule.
 */
#include "fights/lucky_spin_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "core/currency.h"
#include "engine/animation_clip.h"
#include "engine/ui/rect_transform.h"
#include "fights/lucky_spin_manager.h"
#include "fights/timing_bar_swing.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/ads_popup_menu.h"

namespace {
// Default stream formatting drops trailing zeros: 5 becomes "X5" and 2.5 becomes "X2.5".
std::string SlotText(float multiplier) {
  std::ostringstream text;
  text << "X" << multiplier;
  return text.str();
}
}  // namespace

// The host's text references are copied or used during this call, so setting them on the host
// afterwards has no effect on the bar.
LuckySpin2D* LuckySpin2D::Create(engine::GameObject& parent, AdsPopupMenu& host, ::LuckySpinType type,
                                 engine::GameObject* adButton) {
  using engine::GameObject;
  auto child = [](GameObject& under, const std::string& name) {
    GameObject* go = GameObject::Create(name, &under);
    engine::RectOf(*go);
    return go;
  };
  auto label = [&child](GameObject& under, const std::string& name) {
    return child(under, name)->AddComponent<engine::Text>();
  };
  GameObject* go = child(parent, "LuckySpin");
  auto* spin = go->AddComponent<LuckySpin2D>();
  spin->adsPopupMenu = &host;
  spin->luckySpinType = type;
  spin->isUpdateRewardExtraValue = true;
  spin->rewardExtraValue = host.m_rewardExtraValue;
  GameObject* slots = child(*go, "Slots");
  // Pointers to the members let the loop fill them in order, slot_1 with "Slot_1" and so on.
  engine::Ref<engine::Text>* slotRefs[] = {&spin->slot_1, &spin->slot_2, &spin->slot_3, &spin->slot_4, &spin->slot_5};
  for (int i = 0; i < 5; ++i) *slotRefs[i] = label(*slots, "Slot_" + std::to_string(i + 1));
  GameObject* arrow = child(*go, "Arrow");
  auto* animator = arrow->AddComponent<engine::Animator>();
  // Built on the first call and shared by every bar. The swing speed is set on each bar's own
  // animator in InitSpin, not here.
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddFloat("Speed", 1);
    c->AddState("Swing", engine::AnimationClip::Create("SpinSwing", 2.0f, true));
    return c;
  }();
  animator->SetController(controller);
  auto* swing = go->AddComponent<TimingBarSwing>();
  swing->bar = animator;
  swing->arrow = arrow;
  spin->anim = animator;
  spin->animArrow = arrow;
  GameObject* fx = child(*go, "SpinFX");
  fx->SetActive(false);
  spin->luckySpinFX = fx;
  spin->debugText_1 = label(*go, "Debug_1");
  spin->debugText_2 = label(*go, "Debug_2");
  // The two captions go into separate lists, one for the spin being off and one for it being on,
  // so the host can switch between them.
  if (adButton) {
    if (engine::Text* caption = host.defaultAdsContextTxt.Get()) host.defaultAdsButtonObjs.emplace_back(&caption->gameObject());
    engine::Text* spinCaption = label(*adButton, "SpinCaption");
    spinCaption->SetText("SPIN");
    host.spinAdsButtonObjs.emplace_back(&spinCaption->gameObject());
  }
  host.isUseLuckySpin = true;
  host.luckySpin2D = spin;
  go->SetActive(false);
  return spin;
}

void LuckySpin2D::OnEnable() { InitSpin(); }

void LuckySpin2D::Start() {
  for (auto* text : {debugText_1.Get(), debugText_2.Get()})
    if (text) text->gameObject().SetActive(false);
}

// Undoes what a paused GetSpinResult left behind: the animator runs again and the stop effect is
// hidden.
void LuckySpin2D::InitSpin() {
  if (engine::Animator* animator = anim.Get()) {
    animator->SetEnabled(true);
    animator->keepAnimatorStateOnDisable = true;
    animator->SetFloat("Speed", animSpeed);
  }
  if (engine::GameObject* fx = luckySpinFX.Get()) fx->SetActive(false);
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  spinData = spins ? spins->GetRewardData(luckySpinType) : LuckySpinRewardData{};
  multiplierValue_1 = spinData.multiplier1;
  multiplierValue_2 = spinData.multiplier2;
  multiplierValue_3 = spinData.multiplier3;
  // The texts mirror around the centre, so multipliers 2, 3 and 5 read X2 X3 X5 X3 X2. Read must
  // pair slots and multipliers in the same way.
  for (auto [text, value] : {std::pair{slot_1.Get(), multiplierValue_1}, std::pair{slot_2.Get(), multiplierValue_2},
                             std::pair{slot_3.Get(), multiplierValue_3}, std::pair{slot_4.Get(), multiplierValue_2},
                             std::pair{slot_5.Get(), multiplierValue_1}})
    if (text) text->SetText(SlotText(value));
  // The position labels the analytics events, so it is settled before the show event below. A new
  // spin type needs its own case here, or showing its bar throws.
  switch (luckySpinType) {
    case ::LuckySpinType::LEVEL_UP: rewardPosition = MoneyReceivePosition::level_up; break;
    case ::LuckySpinType::OFFLINE_EARNING: rewardPosition = MoneyReceivePosition::offline_earning; break;
    case ::LuckySpinType::MINIGAME: {
      const GameRoomManager* room = GameRoomManager::Instance();
      rewardPosition = room && room->CurrentExercise() == Exercise::Mini_Punch ? MoneyReceivePosition::minigame_punch
                                                                               : MoneyReceivePosition::minigame_hammer;
      break;
    }
    case ::LuckySpinType::BATTLEPASS: rewardPosition = MoneyReceivePosition::battlepass; break;
    case ::LuckySpinType::TRIVIA: rewardPosition = MoneyReceivePosition::trivia; break;
    default: throw std::out_of_range("LuckySpinType");
  }
  if (isSendEventShowWhenInit)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->LuckySpin2DShow(true, rewardPosition);
}

// fmod keeps the sign, so -10 is brought to 350 and 370 to 10. Without an arrow the answer is 0,
// which Read would take for the centre slot; callers therefore test the arrow first.
float LuckySpin2D::ArrowAngle() const {
  const engine::GameObject* arrow = animArrow.Get();
  if (!arrow) return 0;
  const float z = std::fmod(arrow->transform().localEulerAngles().z, 360.0f);
  return z < 0 ? z + 360 : z;
}

// Closeness is 1 for an upright arrow and falls to 0 at 15 degrees. With the default limits the
// centre slot covers less than 4.8 degrees either side and the next slots reach to about 12. An
// angle of 357.5 becomes -2.5, closeness 0.83, slot 3; an angle of 10 gives 0.33, slot 2.
// `maxRangeValue_1` must stay below `maxRangeValue_2`, or slots 2 and 4 can never be hit.
LuckySpin2D::Reading LuckySpin2D::Read(float degrees) const {
  float z = degrees;
  const bool right = z > kHalfWindow;
  if (right) z -= 360;
  const float closeness = std::max((kHalfWindow - std::fabs(z)) / kHalfWindow, 0.0f);
  if (closeness <= maxRangeValue_1) return {multiplierValue_1, right ? 5 : 1, right};
  if (closeness <= maxRangeValue_2) return {multiplierValue_2, right ? 4 : 2, right};
  return {multiplierValue_3, 3, right};
}

float LuckySpin2D::GetSpinResult(bool isPauseAnim) {
  // The animator stops before the angle is read, so the arrow stays on the slot that is paid and
  // later readings agree with it.
  if (isPauseAnim) {
    if (engine::Animator* animator = anim.Get()) animator->SetEnabled(false);
    if (engine::GameObject* fx = luckySpinFX.Get()) fx->SetActive(true);
  }
  // A bar without an arrow cannot be read: it pays its outer slot.
  const Reading reading = animArrow ? Read(ArrowAngle()) : Reading{multiplierValue_1, 1, false};
  isHaftRight = reading.rightHalf;
  // Only a stopping call sends the event; LateUpdate calls this every frame while the live amount
  // is on.
  if (isPauseAnim)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->LuckySpin2DReward(true, reading.slot, rewardPosition);
  return reading.multiplier;
}

// Uses Read directly rather than GetSpinResult, so asking for the text changes no state. Angles
// above 180 are shown as negative, 357.5 as -2.5.
std::string LuckySpin2D::Describe() const {
  if (!animArrow) return fmt::format("slot 1 {} (no arrow)", SlotText(multiplierValue_1));
  const float z = ArrowAngle();
  const Reading reading = Read(z);
  const engine::Animator* animator = anim.Get();
  const bool swinging = animator && animator->enabled();
  return fmt::format("slot {} {} (arrow at {:.1f} degrees, {})", reading.slot, SlotText(reading.multiplier),
                     z > 180 ? z - 360 : z, swinging ? "swinging" : "stopped");
}

// After the frame's updates, so the offered amount is the arrow's of the frame the player sees.
void LuckySpin2D::LateUpdate() {
  // With the spin switched off the text is left alone, so whatever the host wrote there stays.
  // Otherwise a reward of 1000 under an X3 slot is shown as the short form of 3000.
  if (!spinData.enable || !isUpdateRewardExtraValue) return;
  const AdsPopupMenu* host = adsPopupMenu.Get();
  if (engine::Text* text = rewardExtraValue.Get(); text && host)
    text->SetText(Currency::KiloFormat(host->RewardValue * GetSpinResult(false)));
}
