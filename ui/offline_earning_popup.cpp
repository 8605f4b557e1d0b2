#include "ui/offline_earning_popup.h"

#include <algorithm>
#include <cmath>

#include "ads/game_ads_manager.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

void OfflineEarningPopup::OnSet(const std::string& timeText, float progress, double reward, double rewardX,
                                std::function<void()> ok, std::function<void()> back) {
  Set("Offline Earnings", reward, rewardX, std::move(ok), nullptr);
  onRewardX = std::move(back);
  if (m_time) m_time->SetText(timeText);
  // The claimable time may pass the capped share (cap times factor): the bar stops at full.
  if (m_progress) m_progress->SetValueWithoutNotify(std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f);
}

void OfflineEarningPopup::OnRewardClicked() {
  if (_timeRemaining > 0) return;
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  engine::Ref<OfflineEarningPopup> self(this);
  ads->ShowRewardedVideo(
      [self] {
        OfflineEarningPopup* me = self.Get();
        if (!me || !me->onRewardX) return;
        auto action = std::move(me->onRewardX);
        me->onRewardX = nullptr;
        action();
      },
      nullptr);
}

void OfflineEarningPopup::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<OfflineEarningPopup>();
    popup->m_title = engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>();
    popup->m_time = engine::GameObject::Create("Time", &root)->AddComponent<engine::Text>();
    popup->m_progress = engine::GameObject::Create("Progress", &root)->AddComponent<engine::Slider>();
    popup->m_rewardValue = engine::GameObject::Create("Reward", &root)->AddComponent<engine::Text>();
    popup->m_rewardExtraValue = engine::GameObject::Create("RewardX", &root)->AddComponent<engine::Text>();
    auto* claim = engine::GameObject::Create("Claim", &root)->AddComponent<engine::Button>();
    engine::Ref<OfflineEarningPopup> ref(popup);
    claim->onClick.Add([ref] {
      if (ref) ref->OnOK();
    });
    auto* ad = engine::GameObject::Create("WatchAd", &root)->AddComponent<engine::Button>();
    ad->onClick.Add([ref] {
      if (ref) ref->OnRewardClicked();
    });
    popup->reward = ad;
    popup->defaultAdsContextTxt = engine::GameObject::Create("Caption", &ad->gameObject())->AddComponent<engine::Text>();
  });
}
