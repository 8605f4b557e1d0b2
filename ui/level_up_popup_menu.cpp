/*
 * Presents a level-up: its reward, two progress bars and the damage and health counters going from
 * the current level to the next. SetProgress and SetLevelStatUpdate fill in the figures, and
 * MoveOnscreen holds the continue button back for a while. The player leaves through OnOK with the
 * plain reward, or through OnRewardClicked, which swaps in the multiplied reward once the ad has
 * paid out and then takes the same OnOK path. RegisterTemplate builds the object tree and binds
 * the fields that these methods test before use.
 */
#include "ui/level_up_popup_menu.h"

#include "engine/animation.h"

#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/timer.h"
#include "services/game_analytics_manager.h"
#include "core/currency_positions.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui/ui.h"

void LevelUpPopupMenu::SetProgress(float value) {
  // NaN has to be caught here because clamp would let it through to the bars.
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, 0.0f, 1.0f);
  if (m_progressLive) m_progressLive->SetValue(value);
  // The effect stays hidden while the bar moves and appears when the tween completes, or at once
  // when there is no bar.
  if (m_fx) m_fx->SetActive(false);
  engine::Slider* bar = m_progress.Get();
  if (!bar) {
    if (m_fx) m_fx->SetActive(true);
    return;
  }
  // A tween still running from an earlier call would write to the same slider, so it is stopped
  // first; SetTarget below is what ties the tween to the bar.
  engine::Tweens::Kill(bar);
  // A full bar starts over: from 1 to a value of 0.3 it jumps to 0 and rises, where it would
  // otherwise run backwards. From 0.5 to 0.3 it does move down.
  if (bar->value() > 0.99f) bar->SetValue(0);
  engine::Ref<engine::Slider> barRef(bar);
  engine::Ref<engine::GameObject> fx = m_fx;
  engine::Tweens::To<float>([barRef] { return barRef ? barRef->value() : 0.0f; },
                            [barRef](float v) {
                              if (barRef) barRef->SetValue(v);
                            },
                            value, 2.0f)
      ->SetTarget(bar)
      .OnComplete([fx] {
        if (fx) fx->SetActive(true);
      });
}

int LevelUpPopupMenu::LevelDamage(int level) {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  const float damage = MainDatabase::GetCharacterDamage(state->CurrentCustomer(), level).y +
                       static_cast<float>(state->GetBonusDamagePlayer());
  // With a base of 10 and a bonus of 2.5 the sum 12.5 gives 12, while 13.5 gives 14.
  return static_cast<int>(std::nearbyint(damage));  // the default rounding mode: halves to even
}

int LevelUpPopupMenu::LevelHealth(int level) {
  const GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  return MainDatabase::GetCharacterHP(state->CurrentCustomer(), level) + state->GetBonusHPPlayer();
}

void LevelUpPopupMenu::SetLevelStatUpdate() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  // At Progress 4 the rows count from the figures of level 4 to those of level 5.
  const int level = state->Progress;
  if (dmgUpdate) dmgUpdate->PlayUpdateAnim(LevelDamage(level), LevelDamage(level + 1));
  if (healthUpdate) healthUpdate->PlayUpdateAnim(LevelHealth(level), LevelHealth(level + 1));
}

void LevelUpPopupMenu::MoveOnscreen(bool autokill) {
  AdsPopupMenu::MoveOnscreen(autokill);
  if (!goContinue) return;
  // The button is hidden after the base class has started the move, and returns after
  // timerShowText seconds, 3 by default.
  goContinue->SetActive(false);
  engine::Ref<engine::GameObject> cont = goContinue;
  Timer::DelayedCall(timerShowText, [cont] {
    if (cont) cont->SetActive(true);
  }, this);
}

void LevelUpPopupMenu::OnOK() { ConfirmPopupMenu::OnOK(); }

void LevelUpPopupMenu::OnBack() { ConfirmPopupMenu::OnBack(); }

void LevelUpPopupMenu::OnRewardClicked() {
  GameAdsManager* ads = GameAdsManager::Instance();
  // Clicks are ignored while the popup's guard time is still running.
  if (!ads || _timeRemaining > 0) return;
  engine::Ref<LevelUpPopupMenu> self(this);
  // The multiplied amount is fixed at the click and kept apart from RewardValue: 100 with a
  // multiplier of 3 stores 300 here, and RewardValue stays 100 unless the ad pays out.
  RewardExtraValue = RewardValue * TakeAdMultiplier(ads->levelUpDefaultMultiplier, MoneyReceivePosition::level_up);
  auto request = [self] {
    // The manager is looked up again because this request may run after a pause, when the earlier
    // pointer could be stale.
    GameAdsManager* a = GameAdsManager::Instance();
    if (!self || !a) return;
    a->ShowRewardedVideo(
        [self] {
          if (!self) return;
          // The amount and the flag must be set before OnOK, so that whatever handles the
          // confirmation sees the multiplied reward and that an ad paid for it.
          self->RewardValue = self->RewardExtraValue;
          self->RewardedWithAd = true;
          self->OnOK();
        },
        nullptr);
  };
  AfterSpinPause(request, this);
}

void LevelUpPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<LevelUpPopupMenu>();
    engine::Ref<LevelUpPopupMenu> ref(popup);
    // The hub fills the popup without a title, so the heading is the template's own text and
    // is not bound to m_title (which would blank it).
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("LEVEL UP!");
    popup->m_rewardValue = GameObject::Create("Reward", &root)->AddComponent<engine::Text>();
    popup->m_rewardExtraValue = GameObject::Create("RewardX", &root)->AddComponent<engine::Text>();
    popup->m_progress = GameObject::Create("Progress", &root)->AddComponent<engine::Slider>();
    popup->m_progressLive = GameObject::Create("ProgressLive", &root)->AddComponent<engine::Slider>();
    popup->m_fx = GameObject::Create("ProgressFx", &root);
    popup->m_fx->SetActive(false);
    // Both stat rows are built alike; slot points at the popup field that receives the finished
    // row.
    for (auto [name, slot] : {std::pair{"Damage", &popup->dmgUpdate}, std::pair{"Health", &popup->healthUpdate}}) {
      GameObject* row = GameObject::Create(name, &root);
      auto* stat = row->AddComponent<PopupStatsAnimationUpdate>();
      stat->currentText = GameObject::Create("Value", row)->AddComponent<engine::Text>();
      stat->addText = GameObject::Create("Add", row)->AddComponent<engine::Text>();
      // The row's clip counts one step per loop until the difference is used up.
      auto* player = row->AddComponent<engine::Animation>();
      player->playAutomatically = false;
      // At 0.05 s per loop, a difference that takes 20 steps counts up in about one second.
      auto clip = engine::AnimationClip::Create("StatCountUp", 0.05f, /*loop=*/true);
      clip->AddEvent(0.0f, "LevelUpPopupAnimUpdate");
      player->SetClip(clip);
      stat->_animation = player;
      *slot = stat;
    }
    auto* claim = GameObject::Create("Claim", &root)->AddComponent<engine::Button>();
    engine::Text* claimLabel = GameObject::Create("Label", &claim->gameObject())->AddComponent<engine::Text>();
    claimLabel->SetText("CLAIM");
    claim->onClick.Add([ref] {
      if (ref) ref->OnOK();
    });
    // The claim button doubles as goContinue, so it is the one MoveOnscreen hides at first.
    popup->goContinue = &claim->gameObject();
    auto* ad = GameObject::Create("WatchAd", &root)->AddComponent<engine::Button>();
    ad->onClick.Add([ref] {
      if (ref) ref->OnRewardClicked();
    });
    popup->reward = ad;
    popup->defaultAdsContextTxt = GameObject::Create("Caption", &ad->gameObject())->AddComponent<engine::Text>();
    LuckySpin2D::Create(root, *popup, LuckySpinType::LEVEL_UP, &ad->gameObject());
  });
}
